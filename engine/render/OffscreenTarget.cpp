#include "engine/render/OffscreenTarget.h"

#include <SDL.h>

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

bool OffscreenTarget::WriteWorldPicture(World& world, const std::filesystem::path& file, float scale,
                                        const std::filesystem::path& artFolder) {
    SdlCanvas::Options options;
    options.scale = scale;
    options.artFolder = artFolder;
    OffscreenTarget target(static_cast<int>(static_cast<float>(Screen::width()) * scale),
                           static_cast<int>(static_cast<float>(Screen::height()) * scale), options);
    target.Draw(RenderList::Build(world));
    return target.SavePng(file);
}

}  // namespace engine::render
