// The render-queue modifier that keeps effects in front of or behind a widget.

#include <gtest/gtest.h>

#include "engine/anim/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "ui/RenderQueueModifier.h"

namespace {

// An order of -1 takes the order the widget is drawn at: its panel's, or 0 without a widget or
// a panel; any other order stays as given. No object, no modifier.
TEST(RenderQueueModifier, OrderMinusOneTakesTheWidgetsDrawOrder) {
    engine::World world;
    engine::GameObject* panelObject = engine::GameObject::Create("panel");
    panelObject->AddComponent<engine::ui::Panel>()->sortingOrder = 37;
    auto* drawn = engine::GameObject::Create("drawn", panelObject)->AddComponent<engine::ui::Sprite>();
    auto* loose = engine::GameObject::Create("loose")->AddComponent<engine::ui::Sprite>();
    const auto order = [](engine::ui::Widget* widget, int given) {
        engine::GameObject* effect = engine::GameObject::Create("effect");
        effect->AddComponent<engine::anim::Renderer>();
        return RenderQueueModifier::AddToObject(effect, widget, RenderQueueModifier::RenderType::FRONT, given)
            ->sortingOrder;
    };
    EXPECT_EQ(order(drawn, -1), 37);
    EXPECT_EQ(order(loose, -1), 0) << "a widget without a panel";
    EXPECT_EQ(order(nullptr, -1), 0) << "no widget";
    EXPECT_EQ(order(drawn, 12), 12);
    EXPECT_EQ(RenderQueueModifier::AddToObject(nullptr, drawn, RenderQueueModifier::RenderType::BACK, 3),
              nullptr);
}

}  // namespace
