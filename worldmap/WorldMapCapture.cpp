// The world map's pictures: the scenery alone for the chapter-clear popup, and the whole screen.
#include <cmath>

#include "engine/io/Log.h"
#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "worldmap/StageBus.h"
#include "worldmap/WorldMapScroll.h"

namespace {

// In UI units: a window 640 wide and 560 tall whose lower edge lies 130 above the bottom of the
// screen. ReturnCaptureArea turns these into pixels.
constexpr float kAreaWidth = 640.0f;
constexpr float kAreaHeight = 560.0f;
constexpr float kAreaBottom = 130.0f;

// Rounds each value to one decimal for the trace, so 106.666 is written as 106.7.
nlohmann::json AreaJson(const WorldMapScroll::CaptureRect& area) {
    const auto tenth = [](float v) { return std::round(v * 10.0f) / 10.0f; };
    return nlohmann::json::array({tenth(area.x), tenth(area.y), tenth(area.width), tenth(area.height)});
}

}  // namespace

// The window is centred across and measured from the bottom. A 1080x1920 screen over a 720x1280 UI
// has 1.5 pixels per unit, which gives width 960, height 840, x (1080 - 960) / 2 = 60 and y 195. A
// UI size of zero gives an empty area, which TakePicture refuses.
WorldMapScroll::CaptureRect WorldMapScroll::ReturnCaptureArea(float screenWidth, float screenHeight,
                                                              float uiWidth, float uiHeight) {
    // Screen pixels per UI unit, across and up.
    const float across = uiWidth > 0.0f ? screenWidth / uiWidth : 0.0f;
    const float up = uiHeight > 0.0f ? screenHeight / uiHeight : 0.0f;
    CaptureRect area;
    area.width = kAreaWidth * across;
    area.height = kAreaHeight * up;
    area.x = (screenWidth - area.width) * 0.5f;
    area.y = kAreaBottom * up;
    return area;
}

WorldMapScroll::CaptureRect WorldMapScroll::ReturnCaptureArea() {
    // The UI's size in whole units, as the UI root gives it.
    return ReturnCaptureArea(static_cast<float>(engine::Screen::width()),
                             static_cast<float>(engine::Screen::height()),
                             static_cast<float>(engine::ui::UIRoot::GetFullWidth()),
                             static_cast<float>(engine::ui::UIRoot::GetFullHeight()));
}

// Only notes the request; LateUpdateCapture takes the picture. A second call before then replaces
// the area.
void WorldMapScroll::SetCapture(CaptureRect area) {
    _captureAreaRect = area;
    _lateUpdateCapture = true;
}

// The flag is cleared first, so a picture that fails is not tried again and leaves _textureCapture
// null.
void WorldMapScroll::LateUpdateCapture() {
    if (!_lateUpdateCapture) return;
    _lateUpdateCapture = false;
    _textureCapture = TakePicture(_captureAreaRect, false);
}

// Draws at once and leaves a request waiting in SetCapture, and its result, untouched.
WorldMapScroll::Picture WorldMapScroll::GetCaptureTest(CaptureRect captureArea) {
    return TakePicture(captureArea, false);
}

// Keeps the bus in the picture; the chapter roots are still left out, as TakePicture hides them
// either way.
WorldMapScroll::Picture WorldMapScroll::GetScreenShotTexture() {
    return TakePicture(CaptureRect{0.0f, 0.0f, static_cast<float>(engine::Screen::width()),
                                   static_cast<float>(engine::Screen::height())},
                       true);
}

WorldMapScroll::Picture WorldMapScroll::TakePicture(CaptureRect area, bool withBus) {
    // The picture's size is the area's, cut toward zero.
    const int width = static_cast<int>(area.width);
    const int height = static_cast<int>(area.height);
    // Stands before anything is hidden, so this return has nothing to restore.
    if (width <= 0 || height <= 0 || !std::isfinite(area.x) || !std::isfinite(area.y)) {
        engine::Log::Warning("the world map takes no picture of an empty area");
        return nullptr;
    }
    // The nodes and lines (the chapter roots) and, unless asked for, the bus leave the picture
    // for this one drawing.
    std::vector<engine::Ref<engine::GameObject>> hidden;
    // Only roots that are active now are listed, so one that was already off stays off afterwards.
    for (const auto& [chapter, roots] : _scrollTransfromDic)
        if (engine::GameObject* root = roots.scroll.get(); root && root->activeSelf()) {
            root->SetActive(false);
            hidden.emplace_back(root);
        }
    engine::GameObject* bus = stageBus ? stageBus->gameObject() : nullptr;
    const bool busShown = bus && bus->activeSelf();
    if (!withBus && busShown) bus->SetActive(false);

    const int screenWidth = std::max(1, engine::Screen::width());
    const int screenHeight = std::max(1, engine::Screen::height());
    engine::render::SdlCanvas::Options options;
    options.scale = 1.0f;
    Picture picture;
    {
        engine::render::OffscreenTarget target(screenWidth, screenHeight, options);
        if (target.valid()) {
            // Draws only the tree under this object, at the size of the whole screen; the area is
            // cut out when the pixels are read.
            target.Draw(engine::render::RenderList::Build(gameObject()));
            // The area's origin is the bottom-left corner; the target's rows run from the top.
            const int x = static_cast<int>(area.x);
            // For a screen 1920 high, y 195 and height 840, the first row is 1920 - 195 - 840 =
            // 885.
            const int top = screenHeight - static_cast<int>(area.y) - height;
            if (std::optional<engine::ui::Picture> read = target.ReadPixels(x, top, width, height))
                picture = std::make_shared<const engine::ui::Picture>(std::move(*read));
        }
    }

    // Reached whether or not the drawing worked, so a failed picture does not leave the map
    // without its bus or nodes.
    if (!withBus && busShown && bus) bus->SetActive(true);
    for (const engine::Ref<engine::GameObject>& root : hidden)
        if (root) root->SetActive(true);
    // Written for failures too, with "taken" false; an empty area returns earlier and leaves only
    // the warning.
    engine::Trace::Event("map.capture", {{"area", AreaJson(area)},
                                         {"size", {width, height}},
                                         {"bus", withBus},
                                         {"taken", picture != nullptr}});
    if (!picture) engine::Log::Warning("the world map could not take its picture");
    return picture;
}
