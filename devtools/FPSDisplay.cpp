/*
 * Measures the frame rate, shows it as a label and turns key presses into time-scale changes.
 * Awake derives the rectangle and style from the screen size, Update counts frames and rebuilds
 * the text, and OnGUI draws the text built last. ShowFps guards Update and OnGUI alike, so
 * counting pauses while the overlay is off.
 */
#include "devtools/FPSDisplay.h"

#include <cstdio>

#include "app/BuildSetting.h"
#include "devtools/ReporterCommend.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace {

// On the build target real nothing of the overlays acts, whatever the switch says.
bool ShowFps() {
    if (BuildSetting::instance().targetServer == SERVER::real) return false;
    const ReporterCommend* reporter = ReporterCommend::GetInstance();
    return reporter && reporter->showFPS;
}

}  // namespace

void FPSDisplay::Awake() {
    const int width = engine::Screen::width();
    const int height = engine::Screen::height();
    // Integer division comes before the casts: a 1080 by 1920 screen gives x 108, y 1820, height
    // 25 and font size 38.
    rect = {static_cast<float>(width) / 10.0f, static_cast<float>(height - 100), static_cast<float>(width),
            static_cast<float>((2 * height) / 150)};
    style.alignment = engine::ui::GuiTextAnchor::UpperLeft;
    style.fontSize = (3 * height) / 150;
    style.textColor = {1.0f, 0.0f, 0.5f, 1.0f};
}

void FPSDisplay::Update() {
    if (!ShowFps()) return;
    using engine::ui::Input;
    using engine::ui::Key;
    engine::World& world = engine::World::Current();
    ++frameCount;
    elapsed += world.unscaledDeltaTime();
    if (elapsed > 1.0f) {
        frameTime = elapsed / static_cast<float>(frameCount);
        // Subtracting a second keeps the overshoot: a report at 1.02 s starts the next interval at
        // 0.02 s.
        elapsed -= 1.0f;
        char buffer[96];
        std::snprintf(buffer, sizeof buffer, "FPS : %d, Fram : %.2f ms, %.1f", frameCount,
                      frameTime * 1000.0f, world.timeScale());
        text = buffer;
        frameCount = 0;
    }
    if (fOneTick > 0.0f) {
        fOneTick -= world.unscaledDeltaTime();
        if (fOneTick <= 0.0f) {
            world.SetTimeScale(0.0f);
            fOneTick = -1.0f;
        }
    }
    if (Input::GetKeyUp(Key::KeypadEnter)) {
        world.SetTimeScale(1.0f);
        // The countdown check above has already run in this Update, so the next one uses up this
        // tiny value and stops time again.
        fOneTick = 0.00001f;
    }
    if (Input::GetKeyDown(Key::Plus) || Input::GetKeyDown(Key::KeypadPlus)) {
        world.SetTimeScale(world.timeScale() + 0.1f);
    } else if (Input::GetKeyDown(Key::Minus) || Input::GetKeyDown(Key::KeypadMinus)) {
        if (world.timeScale() >= 0.1f) world.SetTimeScale(world.timeScale() - 0.1f);
    } else if (Input::GetKeyUp(Key::KeypadDivide)) {
        world.SetTimeScale(0.0f);
    } else if (Input::GetKeyUp(Key::KeypadMultiply)) {
        world.SetTimeScale(1.0f);
    }
}

void FPSDisplay::OnGUI() {
    if (ShowFps()) engine::ui::Gui::Label(rect, text, style);
}
