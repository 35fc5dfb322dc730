#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine::ui {
class Widget;
}

// Stretches the widget on its object over the whole UI root, whatever the screen size: before
// the first frame it is anchored to the root with all four edges at offset 0.
class IngameWidget : public engine::Component {
public:
    void Start() override;
    // Sizes the widget to the root's current full size now.
    void Stretch();

    engine::Ref<engine::GameObject> _objRoot;
    engine::Ref<engine::ui::Widget> _uiwidget;
};
