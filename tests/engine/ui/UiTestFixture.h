#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Input.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

// A fresh world with a UI root at the origin and a 720 x 1280 screen.
class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetSize(720, 1280);
        world = std::make_unique<engine::World>();
        engine::ui::Input::Reset();
        root = engine::GameObject::Create("UIRoot");
        root->AddComponent<engine::ui::UIRoot>();
        rootPanel = root->AddComponent<engine::ui::Panel>();
    }
    void TearDown() override {
        engine::ui::Input::Reset();
        world.reset();
        engine::Screen::SetSize(720, 1280);
    }

    // A child object with a widget of a size at a local position.
    template <class W = engine::ui::Widget>
    W* AddWidget(engine::GameObject* parent, std::string name, engine::Vector2 pos, int w, int h,
                 int depth = 0) {
        auto* go = engine::GameObject::Create(std::move(name), parent);
        go->SetLocalPosition(engine::Vector3(pos));
        auto* widget = go->AddComponent<W>();
        widget->SetDimensions(w, h);
        widget->depth = depth;
        return widget;
    }

    std::unique_ptr<engine::World> world;
    engine::GameObject* root = nullptr;
    engine::ui::Panel* rootPanel = nullptr;
};
