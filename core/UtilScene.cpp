/*
 * Stateless helpers that change how scene objects are drawn, work out an anchor-based position and
 * build an outlined text label in code; none calls another, so call order is free.
 */
#include "core/UtilScene.h"

#include "engine/anim/Renderer.h"
#include "engine/ui/Label.h"

namespace {

constexpr std::string_view kMaterialColor = "_Color";

}  // namespace

// Every renderer found gets the same order, so differences between them are lost.
void UtilScene::SetSortingOrder(engine::GameObject* object, int order, std::string_view layerName) {
    if (!object) return;
    for (engine::anim::Renderer* renderer : object->GetComponentsInChildren<engine::anim::Renderer>(false)) {
        // An empty name leaves each renderer on its current layer.
        if (!layerName.empty()) renderer->sortingLayerName = std::string(layerName);
        renderer->sortingOrder = order;
    }
}

void UtilScene::SetAlpha(engine::anim::Material* material, float alpha) {
    // Materials without the colour property stay untouched.
    if (!material || !material->HasColor(kMaterialColor)) return;
    engine::Color color = material->GetColor(kMaterialColor);
    // Only alpha changes, unclamped; red, green and blue are written back as read.
    color.a = alpha;
    material->SetColor(kMaterialColor, color);
}

engine::Vector3 UtilScene::GetRectTransformPositi(engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                                  engine::Vector2 pivot, float worldZ) {
    // The anchor span is scaled by the pivot, without adding anchorMin: spans (1, 0.5) and pivot
    // (0.5, 0.5) give (0.5, 0.25, worldZ).
    return {(anchorMax.x - anchorMin.x) * pivot.x, (anchorMax.y - anchorMin.y) * pivot.y, worldZ};
}

engine::ui::Label* UtilScene::AddDebugLable(const std::string& text, engine::GameObject* parent,
                                            engine::Vector3 localPosition, engine::Color color) {
    engine::GameObject* object = engine::GameObject::Create("DebugLable", parent);
    object->SetLocalPosition(localPosition);
    object->SetLocalScale(engine::Vector3::One());
    auto* label = object->AddComponent<engine::ui::Label>();
    label->font = "Arial.ttf";
    label->depth = 500;
    label->SetText(text);
    label->SetColor(color);
    label->outline = true;
    label->outlineColor = engine::Color::Black();
    return label;
}
