#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/Texture.h"

// Pictures of the popups fetched by address through the engine's HTTP client and kept in
// memory for the run. Only https addresses with a host are fetched, bodies above kMaxBytes are
// cut off, and only a PNG or JPEG whose header gives a size counts as a picture; anything else
// is refused and logged. A picture is shown on a texture widget by its address.
class PictureDownload {
public:
    static constexpr std::size_t kMaxBytes = 4u * 1024u * 1024u;

    // What the header of a picture says.
    struct Picture {
        std::string format;  // "png" or "jpeg"
        int width = 0;
        int height = 0;
    };

    using Callback = std::function<void(bool)>;

    // Shows the address's picture on the texture when it is in memory and returns true (the
    // callback is then not called). Otherwise starts or joins its download and returns false;
    // the callback comes once, with true, when the picture has arrived and is on the texture.
    // A refused address or a failed download calls nothing.
    static bool Load(engine::ui::Texture* texture, const std::string& address, Callback done);
    // The picture in memory for the address, or null.
    static const Picture* Cached(const std::string& address);
    // The format and size of a PNG or JPEG; nullopt for anything else.
    static std::optional<Picture> Inspect(std::string_view bytes);
    // Forgets every picture and every waiting caller (a download already running still ends).
    static void ResetForTests();
};
