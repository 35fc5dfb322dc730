#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Anchor.h"

// The eight screen-edge points the view manager measures the real screen with: each a screen
// anchor on a child object of the same name, so that anchorRight's local x is half the screen
// width and anchorTop's local y half its height, in UI units.
class AnchorPoints : public engine::Component {
public:
    engine::Ref<engine::ui::Anchor> anchorTopLeft;
    engine::Ref<engine::ui::Anchor> anchorTop;
    engine::Ref<engine::ui::Anchor> anchorTopRight;
    engine::Ref<engine::ui::Anchor> anchorLeft;
    engine::Ref<engine::ui::Anchor> anchorRight;
    engine::Ref<engine::ui::Anchor> anchorBottomLeft;
    engine::Ref<engine::ui::Anchor> anchorBottom;
    engine::Ref<engine::ui::Anchor> anchorBottomRight;

    // Binds the eight fields to the children of those names.
    void AutoSetting();
    // Activates the eight objects and applies their anchors now.
    void UpdateAnchors();
    // The anchor of a side; null for the centre and for values outside the sides.
    engine::ui::Anchor* AnchorOf(engine::ui::Anchor::Side side) const;

    // Builds the component with its eight children under parent (the built-in template).
    static engine::GameObject* Build(engine::GameObject* parent);

    void Awake() override;
    void Start() override { UpdateAnchors(); }
};
