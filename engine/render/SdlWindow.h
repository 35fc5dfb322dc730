#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/KeptRenderList.h"
#include "engine/render/SdlCanvas.h"
#include "engine/scene/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine {
class World;
}

namespace engine::render {

// The portrait design screen the window shows, in screen pixels (engine::Screen).
inline constexpr int kDesignScreenWidth = 720;
inline constexpr int kDesignScreenHeight = 1280;
inline constexpr float kDefaultWindowScale = 0.6f;

// A window pixel (origin top-left, y down, window of windowWidth x windowHeight) as a point of
// the design screen in screen pixels (origin bottom-left, y up), which engine::ui::Input takes.
Vector2 WindowToScreen(Vector2 windowPixel, int windowWidth, int windowHeight,
                       int screenWidth = kDesignScreenWidth, int screenHeight = kDesignScreenHeight);

// A window scale as the command line gives it: a number above 0 and at most 4; empty otherwise.
std::optional<float> ParseWindowScale(const std::string& text);

// The inverse: a design-screen point (screen pixels, y up) as a window pixel (y down).
Vector2 ScreenToWindow(Vector2 screenPoint, int windowWidth, int windowHeight,
                       int screenWidth = kDesignScreenWidth, int screenHeight = kDesignScreenHeight);

// The desktop window: one window showing the design screen scaled, the frame loop at the
// world's target frame rate (vertical sync when the world's vSyncCount asks for it), the
// render list drawn each frame, mouse and touch as engine::ui::Input touches, Escape as the back
// key, closing the window as quit. Shows engine::Screen as it is when the window opens (the
// design size unless a run set another).
class SdlWindow {
public:
    struct Options {
        float scale = kDefaultWindowScale;
        bool vsync = false;
        // False: frames are not paced to the target frame rate but run as fast as the world
        // steps, and the window shows at most one of them every 20 ms of the clock; while
        // `paceWhile` says so they are paced (and shown) as usual.
        bool paced = true;
        std::function<bool()> paceWhile;
        std::string title = "Candy Puzzle";
        std::filesystem::path artFolder;
    };

    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL video and opens the window; false with error() set when there is no display.
    bool Open(const Options& options);
    bool isOpen() const { return window_ != nullptr; }
    const std::string& error() const { return error_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Takes the pending window events: touches and keys to engine::ui::Input; false once the
    // window was closed.
    bool PumpEvents();
    // Draws the world's render list (not yet shown).
    void Draw(World& world);
    // Shows what was drawn.
    void Present();
    // The picture last drawn, as PNG.
    bool SaveScreenshot(const std::filesystem::path& file);

    // The frame loop: events, one world step, draw, present, paced to the target frame rate
    // unless vertical sync paces it. Runs until the window closes, the world quits, or
    // `frames` frames (< 0: no limit); then writes the screenshot when a file is given.
    // Returns the frames run.
    int Run(World& world, int frames, const std::filesystem::path& screenshot = {});
    // One frame of that loop in two halves: events, one world step and the draw (false, and no
    // step, once the window was closed or the world quit); then showing it, paced to the
    // world's target frame rate unless vertical sync paces it. Minimising the window pauses the
    // world (no steps, a short wait instead) and restoring it resumes the world.
    bool StepFrame(World& world);
    void EndFrame(const World& world);
    // Whether the last StepFrame drew the world (unpaced frames are not all drawn).
    bool drawn() const { return drawn_; }
    // Queues a left click at a design-screen point as window events (press now, release with the
    // next frame's events), so it takes the same road as a click of the mouse.
    void PostClick(Vector2 screenPoint);
    // Queues one left-button event at a design-screen point as a window event (a press, a move
    // with the button held, a release), taken with the next frame's events like the mouse's own.
    enum class MouseEvent : int { Press = 0, Move = 1, Release = 2 };
    void PostMouse(MouseEvent kind, Vector2 screenPoint);
    // Queues a stroke of the Escape key (down, then up) as window events: the back key.
    void PostEscape();

    bool closeRequested() const { return closeRequested_; }
    // The window is minimised: the world is paused (OnApplicationPause) and frames wait.
    bool paused() const { return paused_; }
    // Whether the last screenshot asked for was written.
    bool screenshotWritten() const { return screenshotWritten_; }

    // Handles one event (exposed for tests that feed synthetic events).
    void HandleEvent(const SDL_Event& event);

private:
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlCanvas> canvas_;
    // The render list, kept from frame to frame: a frame where nothing drawn changed reuses it
    // whole, and a change writes only the commands it touches.
    KeptRenderList kept_;
    std::string error_;
    int width_ = 0;
    int height_ = 0;
    // The screen (engine::Screen, in pixels) the window shows, fixed when it opens.
    int screenWidth_ = kDesignScreenWidth;
    int screenHeight_ = kDesignScreenHeight;
    bool vsync_ = false;
    bool paced_ = true;
    std::function<bool()> paceWhile_;
    bool drawn_ = false;
    unsigned long long lastShownTicks_ = 0;
    bool mouseDown_ = false;
    long long fingerId_ = -1;
    bool closeRequested_ = false;
    bool minimized_ = false;
    bool paused_ = false;
    // The last StepFrame stepped the world (false while paused).
    bool stepped_ = false;
    static constexpr unsigned kPausedPollMs = 20;
    static constexpr unsigned kUnpacedShowsPerSecond = 50;
    bool videoStarted_ = false;
    bool screenshotWritten_ = false;
    bool pacingStarted_ = false;
    unsigned long long nextFrameTicks_ = 0;
    // A posted click's release, sent with the events of the frame after its press.
    bool pendingRelease_ = false;
    Vector2 pendingReleaseAt_;
};

}  // namespace engine::render
