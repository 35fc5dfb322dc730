#pragma once

// Small layout components of the view templates.

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Texture.h"
#include "engine/ui/Widget.h"

// Lays its children out in a line every frame: the first child keeps its world position P, the
// i-th further child goes to P - (0, i x Spacing) with Horizontal (a downward stack) and to
// P - (i x Spacing, 0) with Vertical (a line to the left).
class LayoutPosSort : public engine::Component {
public:
    enum class SORT_TYPE : int { Horizontal = 0, Vertical = 1 };

    SORT_TYPE SortType = SORT_TYPE::Horizontal;
    float Spacing = 30.0f;
    bool SizeSpacing = false;  // not read

    void Sort();
    void Update() override { Sort(); }
};

// Drives a widget's alpha from its alpha field, which an animation changes: the widget is
// written only when the value changed.
class UIWidgetAlpha : public engine::Component {
public:
    float alpha = 1.0f;
    engine::Ref<engine::ui::Widget> widget;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    float _cacheAlpha = 1.0f;
};

// Two named kinds of screen anchor, for portrait and landscape layouts.
class PortraitAnchor : public engine::ui::Anchor {};
class LandscapeAnchor : public engine::ui::Anchor {};

// Takes the two anchors of its object when created; which one is active comes with the template.
class UIRotationAnchor : public engine::Component {
public:
    engine::Ref<PortraitAnchor> _portraitAnchor;
    engine::Ref<LandscapeAnchor> _landscapeAnchor;

    void Awake() override;
};

// The blurred background layer shown behind a screenshot.
class UIBlurTexture : public engine::Component {
public:
    engine::Ref<engine::ui::Panel> panel;
    engine::Ref<engine::ui::Texture> texBlur;
    float size = 0.005f;
    // The material values the layer would hand its shader.
    float distortion = 0.0f;
    float ratio = 0.0f;

    // Binds the panel and the child "texBlur".
    void AutoSetting();
    // Shows the texture over the full screen.
    void SetTexture(const std::string& texture);
    void ApplyBlurAmount();

    static engine::GameObject* Build(engine::GameObject* parent);
};
