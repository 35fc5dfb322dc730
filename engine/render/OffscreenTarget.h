#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "engine/render/RenderList.h"
#include "engine/render/SdlCanvas.h"
#include "engine/ui/RuntimePictures.h"

struct SDL_Surface;

namespace engine::render {

// A picture in memory drawn by SDL's software renderer: no window and no video driver needed
// (benchmarks, and screenshots of a run without a display).
class OffscreenTarget {
public:
    // width x height target pixels; screen pixels are scaled by options.scale into them.
    OffscreenTarget(int width, int height, SdlCanvas::Options options);
    ~OffscreenTarget();
    OffscreenTarget(const OffscreenTarget&) = delete;
    OffscreenTarget& operator=(const OffscreenTarget&) = delete;

    bool valid() const { return canvas_ != nullptr; }
    void Draw(const std::vector<DrawCommand>& commands);
    bool SavePng(const std::filesystem::path& file) const;
    // The pixels of a rectangle of the target (top-left origin, y down), as 8-bit RGBA rows, top
    // row first; the part outside the target reads transparent. nullopt without a target or for
    // an empty rectangle.
    std::optional<ui::Picture> ReadPixels(int x, int y, int width, int height) const;
    SdlCanvas* canvas() { return canvas_.get(); }

    // The picture a window of that scale would show of the world (the design screen times the
    // scale), drawn off-screen and written as PNG; false when it cannot be written.
    static bool WriteWorldPicture(World& world, const std::filesystem::path& file, float scale,
                                  const std::filesystem::path& artFolder);

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
};

}  // namespace engine::render
