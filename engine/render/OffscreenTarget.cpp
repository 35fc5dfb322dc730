/*
 * Draws render commands into an SDL surface in memory and gives the result back as a PNG file or
 * as RGBA pixels. The constructor builds a chain of surface, software renderer and canvas, and a
 * failure at any link leaves the canvas null, which is what valid() reports and what turns Draw
 * into a no-op. WriteWorldPicture runs the whole path once: it sizes a target from the screen and
 * the scale, builds the world's command list, draws it and saves it.
 */
#include "engine/render/OffscreenTarget.h"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "engine/io/Log.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/World.h"

namespace engine::render {

OffscreenTarget::OffscreenTarget(int width, int height, SdlCanvas::Options options) {
    if (width <= 0 || height <= 0) {
        Log::Error("render: an off-screen target needs a positive size, got ", width, "x", height);
        return;
    }
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) {
        Log::Error("render: no off-screen target: ", SDL_GetError());
        return;
    }
    canvas_ = std::make_unique<SdlCanvas>(renderer_, std::move(options));
}

// Torn down in reverse order of creation: the canvas was given the renderer, and the renderer
// draws into the surface.
OffscreenTarget::~OffscreenTarget() {
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

void OffscreenTarget::Draw(const std::vector<DrawCommand>& commands) {
    if (!canvas_) return;
    canvas_->Draw(commands);
    SDL_RenderPresent(renderer_);
}

bool OffscreenTarget::SavePng(const std::filesystem::path& file) const {
    return SaveRendererPng(renderer_, file);
}

std::optional<ui::Picture> OffscreenTarget::ReadPixels(int x, int y, int width, int height) const {
    if (!surface_ || !renderer_ || width <= 0 || height <= 0) return std::nullopt;
    // SDL may still hold batched drawing; without the flush the surface could lack the latest
    // commands.
    SDL_RenderFlush(renderer_);
    ui::Picture picture;
    picture.width = width;
    picture.height = height;
    // Starting from zeros makes skipped pixels transparent. With x = -2 and width 5, columns 0 and
    // 1 stay zero and column 2 reads surface column 0.
    picture.rgba.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
    if (SDL_MUSTLOCK(surface_)) SDL_LockSurface(surface_);
    const auto* pixels = static_cast<const std::uint8_t*>(surface_->pixels);
    for (int row = 0; row < height; ++row) {
        const int sy = y + row;
        if (sy < 0 || sy >= surface_->h) continue;
        for (int col = 0; col < width; ++col) {
            const int sx = x + col;
            if (sx < 0 || sx >= surface_->w) continue;
            std::uint32_t value = 0;
            // Rows are pitch bytes apart, which can be more than width * 4. The copy avoids
            // reading a 32-bit value through a byte pointer.
            std::memcpy(&value,
                        pixels + static_cast<size_t>(sy) * static_cast<size_t>(surface_->pitch) +
                            static_cast<size_t>(sx) * 4,
                        4);
            std::uint8_t r = 0, g = 0, b = 0, a = 0;
            SDL_GetRGBA(value, surface_->format, &r, &g, &b, &a);
            std::uint8_t* out = &picture.rgba[(static_cast<size_t>(row) * static_cast<size_t>(width) +
                                               static_cast<size_t>(col)) *
                                              4];
            out[0] = r;
            out[1] = g;
            out[2] = b;
            out[3] = a;
        }
    }
    if (SDL_MUSTLOCK(surface_)) SDL_UnlockSurface(surface_);
    return picture;
}

bool OffscreenTarget::WriteWorldPicture(World& world, const std::filesystem::path& file, float scale,
                                        const std::filesystem::path& artFolder) {
    SdlCanvas::Options options;
    options.scale = scale;
    options.artFolder = artFolder;
    // The casts drop fractions: a 721 pixel side at scale 0.5 gives 360, not 361.
    OffscreenTarget target(static_cast<int>(static_cast<float>(Screen::width()) * scale),
                           static_cast<int>(static_cast<float>(Screen::height()) * scale), options);
    target.Draw(RenderList::Build(world));
    return target.SavePng(file);
}

}  // namespace engine::render
