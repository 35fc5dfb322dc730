// The scene helpers: sorting orders that skip inactive objects and keep the layer unless one is
// named, a material's "_Color" alpha, a handler list replaced by one call, the anchor box's
// place and the developer's label.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/UtilScene.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace {

using engine::GameObject;
using engine::anim::Renderer;

class UtilSceneTest : public ::testing::Test {
protected:
    // The objects are created without naming a world, so one has to exist before the first Create.
    // As a member it is new for each test.
    engine::World world;
};

TEST_F(UtilSceneTest, SortingOrdersSkipInactiveObjectsAndKeepTheLayerUnlessOneIsNamed) {
    GameObject* root = GameObject::Create("root");
    auto* own = root->AddComponent<Renderer>();
    GameObject* child = GameObject::Create("child", root);
    auto* shown = child->AddComponent<Renderer>();
    shown->sortingLayerName = "Effect";
    GameObject* off = GameObject::Create("off", root);
    auto* hidden = off->AddComponent<Renderer>();
    auto* under = GameObject::Create("under", off)->AddComponent<Renderer>();
    // Just "off" is switched off. "under" keeps its own active flag, so it is skipped because the
    // walk does not go below an inactive object.
    off->SetActive(false);

    UtilScene::SetSortingOrder(root, 7);
    EXPECT_EQ(own->sortingOrder, 7);
    EXPECT_EQ(shown->sortingOrder, 7);
    EXPECT_EQ(own->sortingLayerName, Renderer::kDefaultLayer) << "no name: each keeps its layer";
    EXPECT_EQ(shown->sortingLayerName, "Effect");
    EXPECT_EQ(hidden->sortingOrder, 0) << "an inactive object is skipped";
    EXPECT_EQ(under->sortingOrder, 0) << "and what is under it";

    UtilScene::SetSortingOrder(root, 3, "UiLayer");
    EXPECT_EQ(own->sortingLayerName, "UiLayer");
    EXPECT_EQ(shown->sortingLayerName, "UiLayer");
    EXPECT_EQ(shown->sortingOrder, 3);
    // Naming a layer does not widen the walk: the inactive object keeps its layer as well as its
    // order.
    EXPECT_EQ(hidden->sortingLayerName, Renderer::kDefaultLayer);
    UtilScene::SetSortingOrder(nullptr, 1);  // nothing to sort
}

TEST_F(UtilSceneTest, AlphaGoesToTheMaterialsColorOnly) {
    engine::anim::Material tinted;
    tinted.SetColor("_Color", engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    UtilScene::SetAlpha(&tinted, 0.25f);
    // Red, green and blue are carried over and the fourth number alone goes from 1 to 0.25.
    EXPECT_EQ(tinted.GetColor("_Color"), (engine::Color{0.2f, 0.4f, 0.6f, 0.25f}));
    engine::anim::Material plain;
    UtilScene::SetAlpha(&plain, 0.25f);
    EXPECT_FALSE(plain.HasColor("_Color")) << "a material without the colour is left alone";
    // The material's color member is separate from the "_Color" entry and must not serve as a
    // substitute when that entry is absent.
    EXPECT_EQ(plain.color, engine::Color::White());
    UtilScene::SetAlpha(nullptr, 0.5f);
}

// Records each call as "name:count", so one comparison checks the number of calls, their order and
// both arguments.
struct Counter : engine::Component {
    std::vector<std::string> calls;
    void Take(std::string name, int count) { calls.push_back(name + ":" + std::to_string(count)); }
};

TEST_F(UtilSceneTest, SetEventReplacesTheHandlersWithOneCallOfTheTargetsMethod) {
    GameObject* object = GameObject::Create("target");
    auto* counter = object->AddComponent<Counter>();
    auto* button = GameObject::Create("button")->AddComponent<engine::ui::Button>();
    int earlier = 0;
    // Two handlers are added so that replacing just one of them would still leave a count behind.
    button->AddOnClick([&earlier] { ++earlier; });
    button->AddOnClick([&earlier] { ++earlier; });
    // The arguments are bound now and used when the handler runs, so "gift" and 3 come back as
    // "gift:3".
    UtilScene::SetEvent(counter, &Counter::Take, button->onClick, std::string("gift"), 3);
    ASSERT_EQ(button->onClick.size(), 1u);
    for (const auto& handler : button->onClick)
        handler();
    EXPECT_EQ(earlier, 0);
    EXPECT_EQ(counter->calls, (std::vector<std::string>{"gift:3"}));
    // The handler outlives its target, so it has to check that the target still exists when it is
    // called. From here on counter dangles and must not be read.
    engine::DestroyImmediate(object);
    for (const auto& handler : button->onClick)
        handler();  // the target is gone: nothing happens
}

TEST_F(UtilSceneTest, TheAnchorBoxPlaceAndTheDevelopersLabel) {
    // The expected x and y equal the box's extent times the third pair: (0.75 - 0.25) * 0.5 = 0.25
    // and (1 - 0) * 0.25 = 0.25. The first corner is not added, and the last argument becomes z
    // unchanged.
    EXPECT_EQ(UtilScene::GetRectTransformPositi({0.25f, 0.0f}, {0.75f, 1.0f}, {0.5f, 0.25f}, -3.0f),
              (engine::Vector3{0.25f, 0.25f, -3.0f}));
    GameObject* parent = GameObject::Create("parent");
    parent->SetLocalScale({2.0f, 2.0f, 2.0f});
    engine::ui::Label* label = UtilScene::AddDebugLable("fps 50", parent, {10.0f, -4.0f, 0.0f},
                                                        engine::Color{1.0f, 1.0f, 0.0f, 1.0f});
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->gameObject()->name(), "DebugLable");
    EXPECT_EQ(label->gameObject()->parent(), parent);
    // The position is local to the parent and is not corrected for the parent's scale of 2.
    EXPECT_EQ(label->gameObject()->localPosition(), (engine::Vector3{10.0f, -4.0f, 0.0f}));
    // The local scale is 1, so the label still grows with its parent.
    EXPECT_EQ(label->gameObject()->localScale(), engine::Vector3::One());
    EXPECT_EQ(label->text(), "fps 50");
    EXPECT_EQ(label->font, "Arial.ttf");
    EXPECT_EQ(label->depth, 500);
    EXPECT_EQ(label->color(), (engine::Color{1.0f, 1.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(label->outline);
    EXPECT_EQ(label->outlineColor, engine::Color::Black());
}

}  // namespace
