/*
 * Opens one SDL window, feeds its input to the UI and runs the world's frames in it. Run
 * alternates StepFrame, which pumps events, steps the world and may draw it, with EndFrame, which
 * presents the picture and waits until the next frame is due. HandleEvent turns mouse and finger
 * positions into screen points; the Post methods convert the other way and push SDL events, so
 * synthetic input passes through the same checks. The flags drawn_ and stepped_ carry the outcome
 * of StepFrame to the code after it. Until Open succeeds, StepFrame returns false and the Post
 * methods do nothing.
 */
#include "engine/render/SdlWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "engine/io/Log.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"

namespace engine::render {

// Scales each axis on its own and flips y. In a 432 x 768 window on a 720 x 1280 screen, pixel
// (216, 192) gives x = 216 / 0.6 = 360 and y = (768 - 192) / 0.6 = 960. A window size of zero is
// divided as 1, and points outside the window are not clamped.
Vector2 WindowToScreen(Vector2 windowPixel, int windowWidth, int windowHeight, int screenWidth,
                       int screenHeight) {
    const float sx = static_cast<float>(screenWidth) / static_cast<float>(std::max(1, windowWidth));
    const float sy = static_cast<float>(screenHeight) / static_cast<float>(std::max(1, windowHeight));
    return {windowPixel.x * sx, (static_cast<float>(windowHeight) - windowPixel.y) * sy};
}

std::optional<float> ParseWindowScale(const std::string& text) {
    try {
        size_t used = 0;
        const float scale = std::stof(text, &used);
        // stof stops at the first character it cannot use, so the length check turns down text
        // such as "0.5x". NaN fails the comparisons; text without a number, or with one beyond
        // float's range, throws and also ends as empty.
        if (used == text.size() && scale > 0.0f && scale <= 4.0f) return scale;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

Vector2 ScreenToWindow(Vector2 screenPoint, int windowWidth, int windowHeight, int screenWidth,
                       int screenHeight) {
    const float sx = static_cast<float>(windowWidth) / static_cast<float>(std::max(1, screenWidth));
    const float sy = static_cast<float>(windowHeight) / static_cast<float>(std::max(1, screenHeight));
    // Scales before flipping, the reverse order of WindowToScreen: y = 960 on a 1280 screen gives
    // 768 - 960 * 0.6 = 192 in a window 768 high. The result stays fractional; the Post methods
    // round it when they fill an event.
    return {screenPoint.x * sx, static_cast<float>(windowHeight) - screenPoint.y * sy};
}

namespace {

// The keys the game reads besides Escape and A (keypad keys by their place on the keyboard).
std::optional<ui::Key> KeyOf(const SDL_Keysym& keysym) {
    // Keypad keys are settled by scancode first, so they stay distinct from the main keys whatever
    // the layout or Num Lock. The rest go by keysym, which follows the keyboard layout.
    switch (keysym.scancode) {
        case SDL_SCANCODE_KP_PLUS:
            return ui::Key::KeypadPlus;
        case SDL_SCANCODE_KP_MINUS:
            return ui::Key::KeypadMinus;
        case SDL_SCANCODE_KP_ENTER:
            return ui::Key::KeypadEnter;
        case SDL_SCANCODE_KP_DIVIDE:
            return ui::Key::KeypadDivide;
        case SDL_SCANCODE_KP_MULTIPLY:
            return ui::Key::KeypadMultiply;
        case SDL_SCANCODE_KP_4:
            return ui::Key::Keypad4;
        case SDL_SCANCODE_KP_6:
            return ui::Key::Keypad6;
        default:
            break;
    }
    switch (keysym.sym) {
        case SDLK_PLUS:
        case SDLK_EQUALS:  // plus is shift and this key on most layouts
            return ui::Key::Plus;
        case SDLK_MINUS:
            return ui::Key::Minus;
        case SDLK_RETURN:
            return ui::Key::Return;
        case SDLK_BACKSPACE:
            return ui::Key::Backspace;
        case SDLK_F1:
            return ui::Key::F1;
        default:
            return std::nullopt;
    }
}

// A left-button press or release at a window pixel, as SDL reports a mouse click.
SDL_Event LeftButtonEvent(Uint32 type, Vector2 windowPixel) {
    // Zeroing the event leaves button.which at 0, which is not SDL_TOUCH_MOUSEID, so HandleEvent
    // takes the click as one from a mouse.
    SDL_Event event{};
    event.type = type;
    event.button.button = SDL_BUTTON_LEFT;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.x = static_cast<int>(std::lround(windowPixel.x));
    event.button.y = static_cast<int>(std::lround(windowPixel.y));
    return event;
}

}  // namespace

SdlWindow::SdlWindow() = default;

SdlWindow::~SdlWindow() {
    // Teardown runs against the order of Open: the canvas was built on the renderer and the
    // renderer on the window, so each goes before what it stands on. The checks let this run after
    // an Open that failed partway.
    canvas_.reset();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool SdlWindow::Open(const Options& options) {
    // A second call keeps the open window and ignores the new options.
    if (window_) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("no display available (") + SDL_GetError() + ")";
        return false;
    }
    videoStarted_ = true;
    // Without a display SDL falls back to its picture-in-memory drivers; a window there shows
    // nobody anything, so it counts as no display unless SDL_VIDEODRIVER asked for it.
    const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // With SDL_VIDEODRIVER=dummy and the dummy driver running, the names match and the window
    // opens; with the variable unset, the same driver counts as a failure.
    if ((driver == "offscreen" || driver == "dummy") && (!asked || driver != asked)) {
        error_ = "no display available (only SDL's " + driver + " video driver started)";
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        // Cleared so that the destructor does not quit the subsystem a second time.
        videoStarted_ = false;
        return false;
    }
    // Zero, negative, infinite and NaN scales fall back to the default; NaN already fails the
    // first comparison.
    float scale = options.scale > 0.0f && std::isfinite(options.scale) ? options.scale : kDefaultWindowScale;
    // The window shows the screen the run was given (the design screen unless set).
    screenWidth_ = std::max(1, Screen::width());
    screenHeight_ = std::max(1, Screen::height());
    // Scaled down to fit the display when the asked size would not.
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        // The tighter axis decides, which keeps the proportions. A 720 x 1280 screen on a usable
        // area of 1920 x 1040 gives min(2.67, 0.8125), so a scale of 1 becomes 0.8125 and the
        // window 585 x 1040. A smaller scale is left alone.
        const float fit = std::min(static_cast<float>(usable.w) / static_cast<float>(screenWidth_),
                                   static_cast<float>(usable.h) / static_cast<float>(screenHeight_));
        if (scale > fit) scale = fit;
    }
    width_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenWidth_) * scale)));
    height_ = std::max(1, static_cast<int>(std::lround(static_cast<float>(screenHeight_) * scale)));
    window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width_,
                               height_, SDL_WINDOW_SHOWN);
    if (!window_) {
        error_ = std::string("cannot open the window (") + SDL_GetError() + ")";
        return false;
    }
    vsync_ = options.vsync;
    paced_ = options.paced;
    paceWhile_ = options.paceWhile;
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync_ ? SDL_RENDERER_PRESENTVSYNC : 0);
    renderer_ = SDL_CreateRenderer(window_, -1, flags);
    if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer_) {
        error_ = std::string("cannot draw into the window (") + SDL_GetError() + ")";
        SDL_DestroyWindow(window_);
        // isOpen() tests this pointer, so it must be null again after the failure.
        window_ = nullptr;
        return false;
    }
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
    SdlCanvas::Options canvasOptions;
    // Taken from the renderer's real output width, not from the asked scale, since rounding to
    // whole pixels or the display may have changed it.
    canvasOptions.scale = static_cast<float>(width_) / static_cast<float>(screenWidth_);
    canvasOptions.artFolder = options.artFolder;
    canvas_ = std::make_unique<SdlCanvas>(renderer_, canvasOptions);
    Screen::SetSize(screenWidth_, screenHeight_);
    // Typed text reaches the text fields as text events.
    SDL_StartTextInput();
    Log::Info("window: ", width_, "x", height_, " (scale ", canvasOptions.scale, ")",
              vsync_ ? ", vertical sync" : "");
    return true;
}

void SdlWindow::HandleEvent(const SDL_Event& event) {
    auto toScreen = [this](float x, float y) {
        return WindowToScreen({x, y}, width_, height_, screenWidth_, screenHeight_);
    };
    switch (event.type) {
        case SDL_QUIT:
            closeRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
            // Minimising sends the app to the background; restoring brings it back.
            if (event.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
            if (event.window.event == SDL_WINDOWEVENT_RESTORED) minimized_ = false;
            break;
        case SDL_KEYUP:
            // Escape and A act on release alone: KeyOf does not know them, so their key-down
            // events do nothing and holding them does not repeat. The other keys report both down
            // and up.
            if (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.sym == SDLK_AC_BACK)
                ui::Input::PressBackKey();
            else if (event.key.keysym.sym == SDLK_a)
                ui::Input::PressKey(ui::Key::A);
            else if (const std::optional<ui::Key> key = KeyOf(event.key.keysym))
                ui::Input::KeyUp(*key);
            break;
        case SDL_KEYDOWN:
            // SDL sends further key-down events while a key is held, and they are passed on as
            // well.
            if (const std::optional<ui::Key> key = KeyOf(event.key.keysym)) ui::Input::KeyDown(*key);
            break;
        case SDL_TEXTINPUT:
            ui::Input::TypeText(event.text.text);
            break;
        case SDL_MOUSEBUTTONDOWN:
            // Touches come as finger events; SDL's mouse copies of them are skipped.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            // Motion and release count only while this is set, so a drag that began with another
            // button or a release without its press never reaches the UI.
            mouseDown_ = true;
            ui::Input::Press(
                toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            ui::Input::Move(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT ||
                !mouseDown_)
                break;
            mouseDown_ = false;
            ui::Input::Release(
                toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y)));
            break;
        case SDL_FINGERDOWN:
            if (fingerId_ >= 0 || mouseDown_) break;  // one touch at a time
            // The first finger owns the touch until it lifts; HandleEvent skips the motion and
            // release of other fingers because their ids differ. -1 means no finger is down.
            fingerId_ = static_cast<long long>(event.tfinger.fingerId);
            // SDL gives finger positions as fractions of the window, so they are scaled to pixels
            // first: 0.5 across a width of 432 is pixel 216.
            ui::Input::Press(toScreen(event.tfinger.x * static_cast<float>(width_),
                                      event.tfinger.y * static_cast<float>(height_)));
            break;
        case SDL_FINGERMOTION:
            if (static_cast<long long>(event.tfinger.fingerId) != fingerId_) break;
            ui::Input::Move(toScreen(event.tfinger.x * static_cast<float>(width_),
                                     event.tfinger.y * static_cast<float>(height_)));
            break;
        case SDL_FINGERUP:
            if (static_cast<long long>(event.tfinger.fingerId) != fingerId_) break;
            fingerId_ = -1;
            ui::Input::Release(toScreen(event.tfinger.x * static_cast<float>(width_),
                                        event.tfinger.y * static_cast<float>(height_)));
            break;
        default:
            break;
    }
}

bool SdlWindow::PumpEvents() {
    SDL_Event event;
    // The queue is emptied even after a close request. closeRequested_ is not reset here, so later
    // calls return false too.
    while (SDL_PollEvent(&event))
        HandleEvent(event);
    return !closeRequested_;
}

void SdlWindow::Draw(World& world) {
    if (!canvas_) return;
    // The kept list must be brought up to date before its commands are read, or the canvas would
    // draw the previous frame's state.
    kept_.Update(world);
    canvas_->Draw(kept_.commands());
}

void SdlWindow::Present() {
    if (renderer_) SDL_RenderPresent(renderer_);
}

bool SdlWindow::SaveScreenshot(const std::filesystem::path& file) {
    screenshotWritten_ = SaveRendererPng(renderer_, file);
    return screenshotWritten_;
}

bool SdlWindow::StepFrame(World& world) {
    if (!isOpen() || world.quitRequested()) return false;
    if (!pacingStarted_) {
        // The first deadline starts from now; EndFrame moves it on frame by frame.
        nextFrameTicks_ = SDL_GetPerformanceCounter();
        pacingStarted_ = true;
    }
    // The held release is queued before the pump, so it is handled in this call, behind the press
    // that PostClick queued earlier.
    if (pendingRelease_) {
        SDL_Event up = LeftButtonEvent(SDL_MOUSEBUTTONUP, pendingReleaseAt_);
        SDL_PushEvent(&up);
        pendingRelease_ = false;
    }
    if (!PumpEvents()) return false;
    // Compared after all events are taken, so the world hears of a change once, and not at all
    // when a minimise and a restore arrive together.
    if (minimized_ != paused_) {
        paused_ = minimized_;
        world.Pause(paused_);
        if (!paused_) pacingStarted_ = false;  // no catching up on the time away
    }
    stepped_ = !paused_;
    // Returning true keeps the caller's loop alive. With drawn_ false EndFrame does nothing, and
    // the delay keeps the loop from spinning.
    if (paused_) {
        drawn_ = false;
        SDL_Delay(kPausedPollMs);
        return true;
    }
    world.Step();
    // Unpaced, a frame is drawn only when one is due to be shown.
    const Uint64 now = SDL_GetPerformanceCounter();
    // A fiftieth of a second must have passed since the last present: with a counter of
    // 1,000,000,000 ticks per second that is 20,000,000 ticks, or 20 ms. paceWhile_ is asked anew
    // each frame and may be empty.
    drawn_ = paced_ || (paceWhile_ && paceWhile_()) ||
             now - lastShownTicks_ >= SDL_GetPerformanceFrequency() / kUnpacedShowsPerSecond;
    if (drawn_) Draw(world);
    return true;
}

void SdlWindow::PostClick(Vector2 screenPoint) {
    if (!isOpen()) return;
    const Vector2 at = ScreenToWindow(screenPoint, width_, height_, screenWidth_, screenHeight_);
    SDL_Event down = LeftButtonEvent(SDL_MOUSEBUTTONDOWN, at);
    SDL_PushEvent(&down);
    pendingRelease_ = true;
    pendingReleaseAt_ = at;
}

void SdlWindow::PostMouse(MouseEvent kind, Vector2 screenPoint) {
    if (!isOpen()) return;
    const Vector2 at = ScreenToWindow(screenPoint, width_, height_, screenWidth_, screenHeight_);
    SDL_Event event{};
    // HandleEvent accepts a move or a release only after a press, so callers must post Press
    // first.
    if (kind == MouseEvent::Move) {
        event.type = SDL_MOUSEMOTION;
        event.motion.state = SDL_BUTTON_LMASK;
        event.motion.x = static_cast<int>(std::lround(at.x));
        event.motion.y = static_cast<int>(std::lround(at.y));
    } else {
        event = LeftButtonEvent(kind == MouseEvent::Press ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP, at);
    }
    SDL_PushEvent(&event);
}

void SdlWindow::PostEscape() {
    if (!isOpen()) return;
    // The up event is the one that triggers the back key in HandleEvent.
    for (const Uint32 type : {static_cast<Uint32>(SDL_KEYDOWN), static_cast<Uint32>(SDL_KEYUP)}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&event);
    }
}

void SdlWindow::EndFrame(const World& world) {
    // An undrawn frame has nothing to show and must not wait, or unpaced runs would slow down.
    if (!drawn_) return;
    Present();
    lastShownTicks_ = SDL_GetPerformanceCounter();
    // With vertical sync the present itself does the waiting.
    if (vsync_) return;
    if (!paced_ && !(paceWhile_ && paceWhile_())) {
        // Keeps the deadline at the present moment, so that pacing which sets in later starts from
        // here.
        nextFrameTicks_ = SDL_GetPerformanceCounter();
        return;
    }
    const int fps = world.targetFrameRate() > 0 ? world.targetFrameRate() : 50;
    // The deadline moves by a fixed step instead of restarting from now, so small delay errors do
    // not add up. At 50 frames per second the step is 20 ms; if 12 ms of it are used, the wait is
    // 8 ms.
    nextFrameTicks_ += SDL_GetPerformanceFrequency() / static_cast<Uint64>(fps);
    const Uint64 now = SDL_GetPerformanceCounter();
    if (nextFrameTicks_ > now)
        SDL_Delay(static_cast<Uint32>((nextFrameTicks_ - now) * 1000 / SDL_GetPerformanceFrequency()));
    else
        nextFrameTicks_ = now;  // behind: do not try to catch up
}

int SdlWindow::Run(World& world, int frames, const std::filesystem::path& screenshot) {
    if (!isOpen()) return 0;
    int run = 0;
    bool saved = false;
    // The count is tested first, so no extra step runs once the asked frames are done.
    while ((frames < 0 || run < frames) && StepFrame(world)) {
        if (!stepped_) continue;  // in the background: no frame, nothing to show
        ++run;
        // The picture is read before it is shown: after a present the back buffer is undefined.
        const bool last = frames >= 0 && run == frames;
        if (last && !screenshot.empty()) {
            // An unpaced run may have skipped drawing its last frame. Drawing here makes the
            // picture match the last step; drawn_ stays false, so EndFrame does not present it.
            if (!drawn_) Draw(world);
            SaveScreenshot(screenshot);  // a failure is logged; it is not tried again
            saved = true;
        }
        EndFrame(world);
    }
    if (!screenshot.empty() && !saved) {
        // Ended early (closed or quit) or no frames asked for: the screenshot shows the last state.
        Draw(world);
        SaveScreenshot(screenshot);
    }
    return run;
}

}  // namespace engine::render
