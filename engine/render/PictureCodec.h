#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/ui/RuntimePictures.h"

namespace engine::render {

enum class PictureFormat : int { None = 0, Png = 1, Jpeg = 2 };

// The format by the file's signature.
PictureFormat SniffPictureFormat(std::string_view bytes);

struct PictureSize {
    int width = 0;
    int height = 0;
};
// Width and height from a PNG or JPEG header, without decoding; nullopt when the header does not
// read. Lets a caller refuse an oversized picture before any pixel is unpacked.
std::optional<PictureSize> ReadPictureSize(std::string_view bytes);

// Decodes a PNG or JPEG; nullopt for anything else or a damaged file.
std::optional<ui::Picture> DecodePicture(std::string_view bytes);
// The PNG encoding of a picture; nullopt when it has no pixels or encoding fails.
std::optional<std::string> EncodePng(const ui::Picture& picture);

}  // namespace engine::render
