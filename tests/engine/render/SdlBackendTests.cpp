#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/OffscreenTarget.h"
#include "engine/render/RenderList.h"
#include "engine/render/SdlWindow.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/InputReceiver.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "tests/support/TempFolder.h"

using namespace engine;
using namespace engine::render;

namespace {

TEST(WindowToScreen, MapsWindowPixelsToDesignScreenPixelsWithYUp) {
    struct Case {
        Vector2 window;
        int w, h;
        Vector2 screen;
    };
    const Case cases[] = {
        {{0.0f, 0.0f}, 432, 768, {0.0f, 1280.0f}},       // top-left of a 0.6 window
        {{432.0f, 768.0f}, 432, 768, {720.0f, 0.0f}},    // bottom-right
        {{216.0f, 384.0f}, 432, 768, {360.0f, 640.0f}},  // centre
        {{36.0f, 580.0f}, 360, 640, {72.0f, 120.0f}},    // a 0.5 window
        {{10.0f, 10.0f}, 720, 1280, {10.0f, 1270.0f}},   // full size
    };
    for (const auto& c : cases) {
        const Vector2 s = WindowToScreen(c.window, c.w, c.h);
        EXPECT_NEAR(s.x, c.screen.x, 1e-3f) << c.window.x << "," << c.window.y;
        EXPECT_NEAR(s.y, c.screen.y, 1e-3f) << c.window.x << "," << c.window.y;
        // And back: scripted clicks are placed with the inverse.
        const Vector2 w = ScreenToWindow(c.screen, c.w, c.h);
        EXPECT_NEAR(w.x, c.window.x, 1e-3f);
        EXPECT_NEAR(w.y, c.window.y, 1e-3f);
    }
}

TEST(ArtKeys, PlainNamesOnly) {
    for (const char* good : {"tile_red", "Board_tile-red", "icon 2", "bg.main"})
        EXPECT_TRUE(IsArtKey(good)) << good;
    for (const char* bad : {"", "../secret", "a/b", "a\\b", "/etc/passwd", ".hidden", "x..y", "c:name"})
        EXPECT_FALSE(IsArtKey(bad)) << bad;
}

// Counts the clicks its object gets.
class ClickCounter : public Component, public ui::InputReceiver {
public:
    void OnClick() override { ++clicks; }
    int clicks = 0;
};

// Notes the app's trips to the background.
class PauseNotes : public Component {
public:
    void OnApplicationPause(bool paused) override { notes.push_back(paused ? "pause" : "resume"); }
    std::vector<std::string> notes;
};

// A world with a UI root, a 200 x 200 button at the centre and a label.
struct SmallScene {
    std::unique_ptr<World> world = std::make_unique<World>();
    ClickCounter* counter = nullptr;

    SmallScene() {
        ui::Input::Reset();
        auto* root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>();
        root->AddComponent<ui::Panel>();
        auto* button = GameObject::Create("button", root);
        auto* sprite = button->AddComponent<ui::Sprite>();
        sprite->SetSpriteName("btn_ok");
        sprite->SetDimensions(200, 200);
        sprite->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
        button->AddComponent<ui::BoxCollider>();
        counter = button->AddComponent<ClickCounter>();
        auto* label = GameObject::Create("label", root);
        label->SetLocalPosition({0.0f, 300.0f, 0.0f});
        auto* l = label->AddComponent<ui::Label>();
        l->SetText("Connecting");
        l->SetFontSize(40);
        l->SetDimensions(400, 60);
    }
    ~SmallScene() { ui::Input::Reset(); }
};

SDL_Event MouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = 0;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// The window backend under SDL's off-screen video driver (no X server needed).
class OffscreenWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SdlWindow::Options options;
        options.scale = 0.5f;
        if (!window.Open(options)) GTEST_SKIP() << "no off-screen video driver: " << window.error();
    }
    void TearDown() override { Screen::SetSize(720, 1280); }

    SdlWindow window;
};

TEST_F(OffscreenWindowTest, ScreenshotIsAPngOfTheWindowSize) {
    SmallScene scene;
    testsupport::TempFolder temp("render_tests");
    const auto file = temp / "shot.png";
    EXPECT_EQ(window.Run(*scene.world, 3, file), 3);
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr) << IMG_GetError();
    EXPECT_EQ(image->w, 360);
    EXPECT_EQ(image->h, 640);
    // The button's placeholder, tinted red, is at the window's centre.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const auto* px = static_cast<const Uint8*>(rgba->pixels) + 320 * rgba->pitch + 180 * 4;
    EXPECT_GT(px[0], px[1] + 30);
    EXPECT_GT(px[0], px[2] + 30);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);
    EXPECT_FALSE(std::filesystem::exists(temp / "shot.png.part"));
}

TEST_F(OffscreenWindowTest, MouseClicksReachTheWidgetsAndEscapeIsTheBackKey) {
    SmallScene scene;
    // Press and release at the window's centre (the button), then off the button.
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 180, 320));
    scene.world->Step();
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 182, 322));
    scene.world->Step();
    EXPECT_EQ(scene.counter->clicks, 1);
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 10));
    window.HandleEvent(MouseButton(SDL_MOUSEBUTTONUP, 10, 10));
    scene.world->Step();
    EXPECT_EQ(scene.counter->clicks, 1);
    // SDL's mouse copy of a touch is not a second press.
    SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, 180, 320);
    copy.button.which = SDL_TOUCH_MOUSEID;
    window.HandleEvent(copy);
    scene.world->Step();
    EXPECT_FALSE(ui::Input::isTouching());

    SDL_Event key{};
    key.type = SDL_KEYUP;
    key.key.keysym.sym = SDLK_ESCAPE;
    window.HandleEvent(key);
    scene.world->Step();
    EXPECT_TRUE(ui::Input::GetKeyUp(ui::Key::Escape));

    // A posted click takes the same road: pressed with this frame's events, released with the next.
    window.PostClick({360.0f, 640.0f});
    ASSERT_TRUE(window.StepFrame(*scene.world));
    window.EndFrame(*scene.world);
    ASSERT_TRUE(window.StepFrame(*scene.world));
    window.EndFrame(*scene.world);
    scene.world->Step();
    EXPECT_EQ(scene.counter->clicks, 2);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    window.HandleEvent(quit);
    EXPECT_TRUE(window.closeRequested());
    EXPECT_EQ(window.Run(*scene.world, 10), 0);
}

// A picture of one green square, size x size pixels, as an art file.
bool WriteGreenArt(const std::filesystem::path& file, int size) {
    SDL_Surface* green = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
    if (!green) return false;
    SDL_FillRect(green, nullptr, SDL_MapRGBA(green->format, 0, 255, 0, 255));
    const bool saved = IMG_SavePNG(green, file.string().c_str()) == 0;
    SDL_FreeSurface(green);
    return saved;
}

TEST(OffscreenTarget, ArtByNameReplacesThePlaceholderAndLabelsDrawText) {
    Screen::SetSize(720, 1280);
    testsupport::TempFolder temp("render_art");
    ASSERT_TRUE(WriteGreenArt(temp / "btn_ok.png", 4));
    SmallScene scene;
    SdlCanvas::Options options;
    options.scale = 0.5f;
    options.artFolder = temp.Path();
    OffscreenTarget target(360, 640, options);
    ASSERT_TRUE(target.valid());
    target.Draw(RenderList::Build(*scene.world));
    const auto file = temp / "art.png";
    ASSERT_TRUE(target.SavePng(file));
    SDL_Surface* image = IMG_Load(file.string().c_str());
    ASSERT_NE(image, nullptr);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
    auto pixel = [rgba](int x, int y) {
        return static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
    };
    // The green art, tinted by the widget colour, is drawn instead of the placeholder.
    const Uint8* centre = pixel(180, 320);
    EXPECT_LT(centre[0], 40);
    EXPECT_GT(centre[1], 30);
    // Somewhere on the label's line there are text pixels brighter than the backdrop.
    int bright = 0;
    const int labelRow = 320 - static_cast<int>(300 * 1.125f * 0.5f);
    for (int x = 60; x < 300; ++x)
        if (pixel(x, labelRow)[0] > 150) ++bright;
    EXPECT_GT(bright, 5);
    EXPECT_GT(target.canvas()->glyphCacheSize(), 0u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(image);

    // A name that is a path is never looked up.
    EXPECT_EQ(target.canvas()->Art("../btn_ok"), nullptr);
}

// A radial-filled sprite with art draws its picture cut to the filled share of a turn from the
// top, clockwise (counter-clockwise inverted); without art, the ring placeholder in its share.
TEST(OffscreenTarget, RadialFillDrawsItsArtCutToTheFilledSector) {
    testsupport::TempFolder temp("render_radial");
    ASSERT_TRUE(WriteGreenArt(temp / "hud_gauge.png", 8));
    SdlCanvas::Options options;
    options.artFolder = temp.Path();
    OffscreenTarget target(100, 100, options);
    ASSERT_TRUE(target.valid());
    const auto greenAt = [&target](int x, int y) {
        const std::optional<ui::Picture> p = target.ReadPixels(x, y, 1, 1);
        return p && p->rgba[1] > 200 && p->rgba[0] < 60;
    };
    DrawCommand ring;
    ring.rect = {0.0f, 0.0f, 100.0f, 100.0f};
    ring.color = Color{1.0f, 1.0f, 1.0f, 1.0f};
    ring.radial = true;
    ring.atlas = "hud";
    ring.name = "gauge";
    struct Case {
        float fill;
        bool invert;
        bool topRight, bottomRight, bottomLeft, topLeft;
    };
    for (const Case& c :
         {Case{0.25f, false, true, false, false, false}, Case{0.25f, true, false, false, false, true},
          Case{0.6f, false, true, true, false, false}, Case{1.0f, false, true, true, true, true},
          Case{0.0f, false, false, false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "fill " << c.fill << (c.invert ? " inverted" : ""));
        ring.fillAmount = c.fill;
        ring.invert = c.invert;
        target.Draw({ring});
        EXPECT_EQ(greenAt(80, 20), c.topRight);
        EXPECT_EQ(greenAt(80, 80), c.bottomRight);
        EXPECT_EQ(greenAt(20, 80), c.bottomLeft);
        EXPECT_EQ(greenAt(20, 20), c.topLeft);
        // The box's corners are inside the sector when it passes them.
        EXPECT_EQ(greenAt(98, 1), c.topRight);
    }
    // Without art the filled share is the placeholder ring, never the green picture.
    ring.name = "no_such_gauge";
    ring.fillAmount = 1.0f;
    target.Draw({ring});
    EXPECT_FALSE(greenAt(80, 20));
}

TEST_F(OffscreenWindowTest, MinimisingPausesTheAppAndRestoringResumesIt) {
    SmallScene scene;
    auto* notes = GameObject::Create("notes")->AddComponent<PauseNotes>();
    ASSERT_TRUE(window.StepFrame(*scene.world));
    const int64_t frame = scene.world->frameCount();
    SDL_Event minimised{};
    minimised.type = SDL_WINDOWEVENT;
    minimised.window.event = SDL_WINDOWEVENT_MINIMIZED;
    window.HandleEvent(minimised);
    ASSERT_TRUE(window.StepFrame(*scene.world));
    ASSERT_TRUE(window.StepFrame(*scene.world));
    EXPECT_TRUE(window.paused());
    EXPECT_EQ(scene.world->frameCount(), frame) << "no frames in the background";
    SDL_Event restored = minimised;
    restored.window.event = SDL_WINDOWEVENT_RESTORED;
    window.HandleEvent(restored);
    ASSERT_TRUE(window.StepFrame(*scene.world));
    EXPECT_FALSE(window.paused());
    EXPECT_EQ(scene.world->frameCount(), frame + 1);
    EXPECT_EQ(notes->notes, (std::vector<std::string>{"pause", "resume"}));
}

}  // namespace
