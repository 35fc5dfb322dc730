#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Renderer.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/render/KeptRenderList.h"
#include "engine/render/RenderList.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Tile.h"
#include "engine/ui/UIRoot.h"
#include "tests/engine/render/DrawCommandText.h"

using namespace engine;
using namespace engine::render;
using engine::ui::Panel;

namespace {

// A fresh world with a UI root on a 720 x 1280 screen (640 x 1136 design: 1.125 pixels a unit).
class RenderListTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(720, 1280);
        world = std::make_unique<World>();
        root = GameObject::Create("UI Root");
        root->AddComponent<ui::UIRoot>();
        root->AddComponent<Panel>();
    }
    void TearDown() override { world.reset(); }

    Panel* AddPanel(GameObject* parent, const std::string& name, int depth, int order = 0,
                    std::string layer = std::string(Panel::kUiLayer)) {
        auto* panel = GameObject::Create(name, parent)->AddComponent<Panel>();
        panel->depth = depth;
        panel->sortingOrder = order;
        panel->sortingLayerName = std::move(layer);
        return panel;
    }
    template <class W = ui::Sprite>
    W* Add(GameObject* parent, const std::string& name, Vector2 pos = {}, int w = 100, int h = 100,
           int depth = 0) {
        auto* go = GameObject::Create(name, parent);
        go->SetLocalPosition(Vector3(pos));
        auto* widget = go->AddComponent<W>();
        widget->SetDimensions(w, h);
        widget->depth = depth;
        if constexpr (std::is_same_v<W, ui::Sprite>) widget->SetSpriteName(name);
        return widget;
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& cmd : RenderList::Build(*world))
            names.push_back(cmd.kind == DrawKind::Label ? cmd.text : cmd.name);
        return names;
    }
    const DrawCommand* Find(const std::vector<DrawCommand>& list, const std::string& name) {
        for (const auto& cmd : list)
            if (cmd.name == name || cmd.text == name) return &cmd;
        return nullptr;
    }

    std::unique_ptr<World> world;
    GameObject* root = nullptr;
};

TEST_F(RenderListTest, WidgetRectsAreScreenPixelsFromTheTopLeft) {
    Add(root, "centre");
    Add(root, "topLeft", {-270.0f, 518.0f}, 100, 100);
    const auto list = RenderList::Build(*world);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].rect, (PixelRect{303.75f, 583.75f, 112.5f, 112.5f}));
    // Higher in the UI is nearer the top of the screen.
    EXPECT_NEAR(list[1].rect.x, (-320.0f) * 1.125f + 360.0f, 0.01f);
    EXPECT_NEAR(list[1].rect.y, 640.0f - 568.0f * 1.125f, 0.01f);
}

TEST_F(RenderListTest, DrawOrderFollowsLayerOrderPanelDepthWidgetDepthThenHierarchy) {
    // Added in reverse of the expected order wherever a key decides.
    Panel* later = AddPanel(root, "d10", 10);
    Add(later->gameObject(), "depth 10");
    Panel* lowLayer = AddPanel(root, "low", 50, 50, "Default");
    Add(lowLayer->gameObject(), "layer Default");
    Panel* order2 = AddPanel(root, "o2", 0, 2);
    Add(order2->gameObject(), "order 2");
    Panel* order1 = AddPanel(root, "o1", 9, 1);
    Add(order1->gameObject(), "order 1");
    Panel* deep = AddPanel(root, "d5", 5);
    Add(deep->gameObject(), "depth 5");
    Panel* shallow = AddPanel(root, "d3", 3);
    Add(shallow->gameObject(), "depth 3 widget 7", {}, 100, 100, 7);
    Add(shallow->gameObject(), "depth 3 widget 2 first", {}, 100, 100, 2);
    Add(shallow->gameObject(), "depth 3 widget 2 second", {}, 100, 100, 2);
    // Animation renderers sort by their own layer and order, with their panel's depth.
    auto* skeletonObject = GameObject::Create("hero", shallow->gameObject());
    auto* skeleton = skeletonObject->AddComponent<anim::SkeletonAnimation>("hero");
    skeleton->state().SetAnimation(0, "idle", true);
    skeletonObject->GetComponent<anim::MeshRenderer>()->sortingLayerName = "UiLayer";
    skeletonObject->GetComponent<anim::MeshRenderer>()->sortingOrder = 1;
    auto* effect = GameObject::Create("spark", root);
    effect->AddComponent<anim::ParticleSystem>()->duration = 5.0f;
    effect->AddComponent<anim::ParticleSystemRenderer>();  // "Default" layer: below every panel here
    world->Step();

    EXPECT_EQ(Names(), (std::vector<std::string>{"spark", "layer Default", "depth 3 widget 2 first",
                                                 "depth 3 widget 2 second", "depth 3 widget 7", "depth 5",
                                                 "depth 10", "idle", "order 1", "order 2"}));
}

TEST_F(RenderListTest, ClippingPanelDropsOrClipsWidgets) {
    Panel* clip = AddPanel(root, "clip", 1);
    clip->clipping = ui::Clipping::SoftClip;
    clip->SetClipRegion({0.0f, 0.0f}, {200.0f, 200.0f});
    GameObject* area = clip->gameObject();
    Add(area, "inside", {0.0f, 0.0f}, 100, 100);
    Add(area, "partly", {120.0f, 0.0f}, 100, 100);
    Add(area, "outside", {400.0f, 0.0f}, 100, 100);
    Add(area, "touchingEdge", {150.0f, 0.0f}, 100, 100);  // right on the edge: nothing shows
    Add(root, "unclipped", {400.0f, 0.0f}, 100, 100);
    const auto list = RenderList::Build(*world);

    const PixelRect clipPixels = RenderList::ToPixels(ui::Rect{-100.0f, -100.0f, 100.0f, 100.0f});
    struct Case {
        const char* name;
        bool shown;
        bool clipped;
        PixelRect visible;
    };
    const Case cases[] = {
        {"inside", true, true, RenderList::ToPixels(ui::Rect{-50.0f, -50.0f, 50.0f, 50.0f})},
        {"partly", true, true, RenderList::ToPixels(ui::Rect{70.0f, -50.0f, 100.0f, 50.0f})},
        {"outside", false, false, {}},
        {"touchingEdge", false, false, {}},
        {"unclipped", true, false, RenderList::ToPixels(ui::Rect{350.0f, -50.0f, 450.0f, 50.0f})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const DrawCommand* cmd = Find(list, c.name);
        ASSERT_EQ(cmd != nullptr, c.shown);
        if (!cmd) continue;
        EXPECT_EQ(cmd->clipped, c.clipped);
        if (c.clipped) {
            EXPECT_EQ(cmd->clip, clipPixels);
        }
        const PixelRect v = cmd->visibleRect();
        EXPECT_NEAR(v.x, c.visible.x, 0.01f);
        EXPECT_NEAR(v.y, c.visible.y, 0.01f);
        EXPECT_NEAR(v.w, c.visible.w, 0.01f);
        EXPECT_NEAR(v.h, c.visible.h, 0.01f);
    }
}

TEST_F(RenderListTest, NestedClipRegionsIntersectAndClipAnimationsToo) {
    Panel* outer = AddPanel(root, "outer", 1);
    outer->clipping = ui::Clipping::SoftClip;
    outer->SetClipRegion({0.0f, 0.0f}, {200.0f, 200.0f});
    Panel* inner = AddPanel(outer->gameObject(), "inner", 2);
    inner->gameObject()->SetLocalPosition({100.0f, 0.0f, 0.0f});
    inner->clipping = ui::Clipping::SoftClip;
    inner->SetClipRegion({0.0f, 0.0f}, {200.0f, 200.0f});
    Add(inner->gameObject(), "tile", {0.0f, 0.0f}, 300, 300);
    auto* far = GameObject::Create("farSkeleton", inner->gameObject());
    far->SetLocalPosition({900.0f, 0.0f, 0.0f});
    far->AddComponent<anim::SkeletonAnimation>("far");
    auto* near = GameObject::Create("nearSkeleton", inner->gameObject());
    near->AddComponent<anim::SkeletonAnimation>("near");
    const auto list = RenderList::Build(*world);

    const PixelRect both = RenderList::ToPixels(ui::Rect{0.0f, -100.0f, 100.0f, 100.0f});
    const DrawCommand* tile = Find(list, "tile");
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->clip, both);
    const DrawCommand* skeleton = Find(list, "near");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_TRUE(skeleton->clipped);
    EXPECT_EQ(skeleton->clip, both);
    EXPECT_EQ(Find(list, "far"), nullptr);
}

TEST_F(RenderListTest, FinalAlphaMultipliesThroughThePanelChain) {
    Panel* a = AddPanel(root, "a", 1);
    a->SetAlpha(0.5f);
    Panel* b = AddPanel(a->gameObject(), "b", 2);
    b->SetAlpha(0.5f);
    auto* sprite = Add(b->gameObject(), "tinted");
    sprite->SetColor({1.0f, 0.5f, 0.25f, 0.8f});
    auto* skeletonObject = GameObject::Create("s", b->gameObject());
    skeletonObject->AddComponent<anim::SkeletonAnimation>("ghost");
    Panel* hidden = AddPanel(root, "hidden", 3);
    hidden->SetAlpha(0.0f);
    Add(hidden->gameObject(), "invisible");
    const auto list = RenderList::Build(*world);

    const DrawCommand* cmd = Find(list, "tinted");
    ASSERT_NE(cmd, nullptr);
    EXPECT_FLOAT_EQ(cmd->color.a, 0.2f);
    EXPECT_FLOAT_EQ(cmd->color.g, 0.5f);
    const DrawCommand* ghost = Find(list, "ghost");
    ASSERT_NE(ghost, nullptr);
    EXPECT_FLOAT_EQ(ghost->color.a, 0.25f);
    EXPECT_EQ(Find(list, "invisible"), nullptr);
}

TEST_F(RenderListTest, PlaceholderKindsComeFromWhatTheObjectsAre) {
    auto* sprite = Add(root, "tile_red");
    sprite->SetAtlas("Board");
    auto* label = Add<ui::Label>(root, "label", {}, 300, 40);
    label->SetText("Connecting");
    label->SetFontSize(32);
    Add<ui::Texture>(root, "texture")->SetTexture("bg_main");
    Add<ui::Texture>(root, "emptyTexture");  // no texture: draws nothing
    auto* hero = GameObject::Create("hero", root);
    auto* skeleton = hero->AddComponent<anim::SkeletonAnimation>("hero");
    skeleton->animationName = "appear";  // shown until a track plays
    auto* burst = GameObject::Create("burst", root);
    auto* particles = burst->AddComponent<anim::ParticleSystem>();
    particles->duration = 0.2f;
    particles->startLifetime = 0.2f;
    burst->AddComponent<anim::ParticleSystemRenderer>();
    auto* tile = Add<ui::Tile>(root, "piece", {}, 66, 70);
    tile->mark = "L";
    tile->artName = "block_red";
    tile->SetColor({0.9f, 0.2f, 0.2f, 1.0f});
    world->Step();

    struct Case {
        const char* name;
        DrawKind kind;
    };
    auto list = RenderList::Build(*world);
    for (const Case& c : {Case{"tile_red", DrawKind::SpriteBox}, Case{"Connecting", DrawKind::Label},
                          Case{"bg_main", DrawKind::Texture}, Case{"appear", DrawKind::SkeletonBox},
                          Case{"burst", DrawKind::Ring}, Case{"block_red", DrawKind::Tile}}) {
        SCOPED_TRACE(c.name);
        const DrawCommand* cmd = Find(list, c.name);
        ASSERT_NE(cmd, nullptr);
        EXPECT_EQ(cmd->kind, c.kind);
    }
    EXPECT_EQ(list.size(), 6u);
    EXPECT_EQ(Find(list, "tile_red")->atlas, "Board");
    // A tile carries its colour and its mark; its art name is the picture tried first.
    EXPECT_EQ(Find(list, "block_red")->text, "L");
    EXPECT_FLOAT_EQ(Find(list, "block_red")->color.r, 0.9f);
    EXPECT_EQ(Find(list, "Connecting")->fontSize, 36);  // 32 UI units at 1.125 pixels a unit

    // The skeleton shows its current animation; the ring is gone once the effect has ended.
    skeleton->state().SetAnimation(0, "idle", true);
    world->RunFrames(25);
    list = RenderList::Build(*world);
    EXPECT_NE(Find(list, "idle"), nullptr);
    EXPECT_EQ(Find(list, "burst"), nullptr);
}

// A list kept from build to build ends as a fresh one does, whatever its commands held before:
// widgets and animation commands change places, the list grows and shrinks.
TEST_F(RenderListTest, KeptListMatchesAFreshOne) {
    Panel* board = AddPanel(root, "board", 1);
    ui::Sprite* tile = Add(board->gameObject(), "tile", {0, 0}, 60, 60, 2);
    auto* label = Add<ui::Label>(board->gameObject(), "score", {0, 100}, 120, 30, 1);
    label->SetText("1200");
    label->outline = true;
    auto* hero = GameObject::Create("hero", board->gameObject());
    hero->AddComponent<anim::SkeletonAnimation>("hero");
    auto* burst = GameObject::Create("burst", root);
    burst->AddComponent<anim::ParticleSystem>()->duration = 5.0f;
    burst->AddComponent<anim::ParticleSystemRenderer>();
    world->Step();

    std::vector<DrawCommand> kept;
    auto expectSame = [&](bool withPaths) {
        RenderList::Build(*world, kept, withPaths);
        EXPECT_EQ(DescribeCommands(kept), DescribeCommands(RenderList::Build(*world, withPaths)));
    };
    expectSame(true);
    tile->depth = -3;
    board->depth = -1;
    expectSame(false);
    Add<ui::Texture>(root, "picture", {10, 10}, 40, 40)->SetTexture("picture");
    expectSame(true);
    hero->SetActive(false);
    label->gameObject()->SetActive(false);
    expectSame(false);
    EXPECT_EQ(kept.size(), 3u);
}

// The window's kept render list equals a fresh build after every kind of change, the ones its
// kept draw list does not see included (a sprite's material, a label's scale, the screen) and
// the animation renderers moving with time; a frame where nothing changed keeps the widgets.
TEST_F(RenderListTest, TheWindowsKeptListEqualsAFreshBuildFrameByFrame) {
    Panel* board = AddPanel(root, "board", 1);
    ui::Sprite* tile = Add(board->gameObject(), "tile", {0, 0}, 60, 60, 2);
    auto* label = Add<ui::Label>(board->gameObject(), "score", {0, 100}, 120, 30, 1);
    label->SetText("1200");
    ui::Sprite* sky = Add(root, "sky", {0, -200}, 200, 100);
    auto material = std::make_shared<anim::Material>("sky");
    material->SetFloat("_Alpha", 1.0f);
    sky->gameObject()->AddComponent<anim::SpriteRenderer>()->SetSharedMaterial(material);
    auto* hero = GameObject::Create("hero", board->gameObject());
    hero->AddComponent<anim::SkeletonAnimation>("hero")->state().SetAnimation(0, "idle", true);
    auto* burst = GameObject::Create("burst", root);
    burst->AddComponent<anim::ParticleSystem>()->duration = 5.0f;
    burst->AddComponent<anim::ParticleSystemRenderer>();
    world->Step();

    KeptRenderList kept;
    auto expectSame = [&](const char* what) {
        SCOPED_TRACE(what);
        kept.Update(*world);
        EXPECT_EQ(DescribeCommands(kept.commands()), DescribeCommands(RenderList::Build(*world)));
    };
    expectSame("first");
    expectSame("nothing changed");
    EXPECT_EQ(kept.widgets(), ui::KeptDrawList::Outcome::Unchanged);
    world->RunFrames(3);
    expectSame("time passed: the skeleton and the ring move");
    tile->spriteName = "tile2";
    expectSame("a sprite name");
    EXPECT_EQ(kept.widgets(), ui::KeptDrawList::Outcome::Rewritten);
    material->SetFloat("_Alpha", 0.5f);
    expectSame("a sprite's material");
    label->gameObject()->SetLocalScale({1, 2, 1});
    expectSame("a label's scale");
    Screen::SetSize(1080, 1920);
    world->Step();
    expectSame("the screen");
    tile->depth = -3;
    expectSame("a depth");
    hero->SetActive(false);
    expectSame("a skeleton switched off");
    burst->SetActive(false);
    expectSame("no animation left");
    Add<ui::Texture>(root, "picture", {10, 10}, 40, 40)->SetTexture("picture");
    expectSame("a widget added");
    auto* button = tile->gameObject()->AddComponent<ui::Button>();
    Add<ui::Label>(tile->gameObject(), "caption")->SetText("Go");
    expectSame("a button");
    button->OnPress(true);
    expectSame("the button held down");
    expectSame("the button still held down");
    button->OnPress(false);
    expectSame("the button let go");
    Screen::SetSize(720, 1280);
}

// A button held down without a pressed sprite is drawn 2 px lower; its caption 6 % darker (its
// sprite takes the button's own pressed tint); with a pressed sprite it is left as it is.
TEST_F(RenderListTest, AButtonHeldDownIsDrawnLowerAndItsCaptionDarker) {
    auto* sprite = Add(root, "btn_ok", {0.0f, 0.0f}, 200, 80);
    auto* caption = Add<ui::Label>(sprite->gameObject(), "lbl");
    caption->SetText("OK");
    auto* button = sprite->gameObject()->AddComponent<ui::Button>();
    const auto find = [this](DrawKind kind) {
        for (const DrawCommand& cmd : RenderList::Build(*world))
            if (cmd.kind == kind) return cmd;
        return DrawCommand{};
    };
    const DrawCommand up = find(DrawKind::SpriteBox), upText = find(DrawKind::Label);
    button->OnPress(true);
    const DrawCommand down = find(DrawKind::SpriteBox), downText = find(DrawKind::Label);
    EXPECT_FLOAT_EQ(down.rect.y, up.rect.y + 2.0f);
    EXPECT_FLOAT_EQ(downText.rect.y, upText.rect.y + 2.0f);
    EXPECT_FLOAT_EQ(down.color.r, button->pressedColor.r) << "the sprite keeps the button's own tint";
    EXPECT_FLOAT_EQ(downText.color.r, upText.color.r * 0.94f);
    EXPECT_FLOAT_EQ(downText.color.a, upText.color.a);
    button->OnPress(false);
    EXPECT_FLOAT_EQ(find(DrawKind::Label).rect.y, upText.rect.y);
    EXPECT_TRUE(ui::Button::HeldDown().empty());

    button->pressedSprite = "btn_ok_down";
    button->OnPress(true);
    EXPECT_FLOAT_EQ(find(DrawKind::Label).rect.y, upText.rect.y) << "its own pressed sprite shows the press";
    engine::Destroy(sprite->gameObject());
    world->Step();
    EXPECT_TRUE(ui::Button::HeldDown().empty()) << "a button destroyed while held is forgotten";
}

TEST(RenderRing, GrowsOverEachLifetime) {
    EXPECT_FLOAT_EQ(RenderList::RingGrowth(0.0f, 1.0f), 0.3f);
    EXPECT_FLOAT_EQ(RenderList::RingGrowth(0.5f, 1.0f), 0.65f);
    EXPECT_FLOAT_EQ(RenderList::RingGrowth(1.5f, 1.0f), 0.65f);  // looping effects start again
    EXPECT_FLOAT_EQ(RenderList::RingGrowth(-1.0f, 1.0f), 0.3f);
    EXPECT_FLOAT_EQ(RenderList::RingGrowth(3.0f, 0.0f), 1.0f);
}

}  // namespace
