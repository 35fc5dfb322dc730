/*
 * Start finds the UI root and the object's own widget, then Stretch converts the root's full size
 * into the widget's local units and centres it there.
 */
#include "ingame_ui/IngameWidget.h"

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/Widget.h"

void IngameWidget::Start() {
    // A preset _objRoot also skips the widget lookup, so code that fills one must fill both.
    if (!_objRoot) {
        engine::ui::UIRoot* root = engine::ui::UIRoot::Current();
        _objRoot = root ? root->gameObject() : gameObject()->root();
        _uiwidget = GetComponent<engine::ui::Widget>();
    }
    Stretch();
}

void IngameWidget::Stretch() {
    engine::ui::Widget* widget = _uiwidget.get();
    engine::GameObject* root = _objRoot.get();
    if (!widget || !root) return;
    // All four edges on the root's: the root's full size, centred on it.
    const engine::Vector3 scale = gameObject()->lossyScale();
    const engine::Vector3 rootScale = root->lossyScale();
    // Dimensions are local: root scale 1 over own scale 0.5 gives factor 2. A zero scale falls
    // back to 1.
    const float sx = scale.x != 0.0f ? std::fabs(rootScale.x / scale.x) : 1.0f;
    const float sy = scale.y != 0.0f ? std::fabs(rootScale.y / scale.y) : 1.0f;
    widget->SetDimensions(static_cast<int>(std::lround(engine::ui::UIRoot::FullWidth() * sx)),
                          static_cast<int>(std::lround(engine::ui::UIRoot::FullHeight() * sy)));
    widget->pivot = engine::ui::Pivot::Center;
    gameObject()->SetPosition(root->position());
}
