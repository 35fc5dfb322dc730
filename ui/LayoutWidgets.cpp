/*
 * Positions, fades and binds parts of the view templates. The line layout and the alpha driver
 * work again at each update, the alpha driver writing only on a change; the anchor holder and the
 * blur layer look up their parts once and keep references to them.
 */
#include "ui/LayoutWidgets.h"

#include "engine/scene/World.h"
#include "engine/ui/UIRoot.h"
#include "ui/UIManager.h"

void LayoutPosSort::Sort() {
    engine::GameObject* self = gameObject();
    if (self->childCount() < 2) return;
    const engine::Vector3 first = self->GetChild(0)->position();
    for (size_t i = 1; i < self->childCount(); ++i) {
        // Steps count from the first child, not from the neighbour, so with Spacing 30 the third
        // child sits 60 away. No child is skipped for being inactive; it keeps its gap.
        const float step = static_cast<float>(i) * Spacing;
        engine::Vector3 p = first;
        if (SortType == SORT_TYPE::Horizontal)
            p.y -= step;
        else
            p.x -= step;
        self->GetChild(i)->SetPosition(p);
    }
}

void UIWidgetAlpha::Awake() {
    if (!widget) widget = engine::Ref<engine::ui::Widget>(GetComponent<engine::ui::Widget>());
}

// Each enabling starts opaque. Field and cache are set together, so the next update writes only if
// the animation has moved alpha since.
void UIWidgetAlpha::OnEnable() {
    if (!widget) return;
    widget->SetAlpha(1.0f);
    alpha = 1.0f;
    _cacheAlpha = 1.0f;
}

void UIWidgetAlpha::Update() {
    if (!widget || alpha == _cacheAlpha) return;
    widget->SetAlpha(alpha);
    _cacheAlpha = alpha;
}

void UIRotationAnchor::Awake() {
    _portraitAnchor = engine::Ref<PortraitAnchor>(GetComponent<PortraitAnchor>());
    _landscapeAnchor = engine::Ref<LandscapeAnchor>(GetComponent<LandscapeAnchor>());
}

void UIBlurTexture::AutoSetting() {
    panel = engine::Ref<engine::ui::Panel>(GetComponent<engine::ui::Panel>());
    engine::GameObject* child = gameObject()->Find("texBlur");
    // Without the child the reference stays empty, and the two methods below return at once.
    texBlur = engine::Ref<engine::ui::Texture>(child ? child->GetComponent<engine::ui::Texture>() : nullptr);
}

void UIBlurTexture::SetTexture(const std::string& texture) {
    if (!texBlur) return;
    texBlur->SetTexture(texture);
    UIManager* manager = UIManager::GetInstance();
    texBlur->SetDimensions(manager->GetFullWidth(), manager->GetFullHeight());
    distortion = size;
    // Height over width: a 1920 by 1080 screen gives 0.5625.
    ratio = static_cast<float>(engine::Screen::height()) / static_cast<float>(engine::Screen::width());
}

void UIBlurTexture::ApplyBlurAmount() {
    if (!texBlur) return;
    texBlur->gameObject()->SetActive(false);
    distortion = size;
    // Leaves the layer active even if it was inactive before the call.
    texBlur->gameObject()->SetActive(true);
}

engine::GameObject* UIBlurTexture::Build(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create("UIBlurTexture", parent);
    root->AddComponent<engine::ui::Panel>();
    engine::GameObject* tex = engine::GameObject::Create("texBlur", root);
    tex->AddComponent<engine::ui::Texture>();
    // Comes last because the binding looks for the panel and "texBlur", which must exist by then.
    root->AddComponent<UIBlurTexture>()->AutoSetting();
    return root;
}
