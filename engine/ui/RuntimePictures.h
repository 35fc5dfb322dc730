#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine::ui {

// A decoded picture: 8-bit RGBA rows, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

// Pictures that arrive while the game runs (downloads), by the name a texture widget or a sprite
// renderer carries (the download's address). The window draws a widget whose texture name is
// here from these pixels. Main thread.
class RuntimePictures {
public:
    static void Put(const std::string& name, std::shared_ptr<const Picture> picture);
    static void Remove(const std::string& name);
    // Null when there is none.
    static std::shared_ptr<const Picture> Find(const std::string& name);
    static std::size_t Count();
    static void Clear();
};

}  // namespace engine::ui
