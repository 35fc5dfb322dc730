#pragma once

#include <optional>
#include <string_view>
#include <type_traits>

#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ui/BuiltinViews.h"
#include "ui/ScrollLists.h"
#include "ui/TweLabel.h"

// The templates of the popup layer's views: "CommonPopup", "QuitPopup" and "WebViewPopup".
void RegisterPopupViewTemplates(const TemplateSink& add);
// Registers each of them that the view registry does not hold yet.
void EnsurePopupViewTemplates();

// Template helpers shared by the popup views.
namespace popup_template {
// A root object with a Panel; the caller adds the view component.
engine::GameObject* MakeRoot(const char* name, engine::GameObject* parent);
// A child with a frame ("frame" holding the sprites "imgBg" and "imgBg_event") of a size.
engine::GameObject* AddFrame(engine::GameObject* root, int width, int height);
engine::ui::Label* AddLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                            int height, int fontSize);
// A two-layer label (TweLabel) laid out as AddLabel lays out a plain one.
TweLabel* AddTweLabel(engine::GameObject* parent, const char* name, engine::Vector3 position, int width,
                      int height, int fontSize);
engine::ui::Sprite* AddSprite(engine::GameObject* parent, const char* name, engine::Vector3 position,
                              int width, int height, int depth);
// A button with a sprite, a collider and, when labelName is given, a label child.
engine::ui::Button* AddButton(engine::GameObject* parent, const char* name, engine::Vector3 position,
                              int width, int height, const char* labelName);
// A vertical scroll list "scrollView" (a clipping panel of width x height at depth 1) at y, with
// its wrapping row container (rows of rowHeight, culled outside the clip) named wrapName, whose
// first row sits at the top; the container.
UIWrapContentEx* AddScrollList(engine::GameObject* root, const char* wrapName, float y, int width, int height,
                               int rowHeight);
// Show and hide scale tweens on the root.
void AddShowHideTweens(engine::GameObject* root);
// Shows or hides a part found by the view (an object, or the object of a component); nothing when
// the part is missing.
template <class T>
void SetPartActive(const engine::Ref<T>& part, bool active) {
    if (T* p = part.get()) {
        if constexpr (std::is_same_v<T, engine::GameObject>)
            p->SetActive(active);
        else
            p->gameObject()->SetActive(active);
    }
}
// A decimal number with a point as separator ("0.9", "-70"); nullopt for any other text.
std::optional<float> ParseDecimal(std::string_view text);
}  // namespace popup_template
