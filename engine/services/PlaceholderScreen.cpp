/*
 * Builds a captioned full-screen sheet from UI components and ends it by click, timeout, Close or
 * destruction. All these ways meet in Finish, where `closed_` lets the callback run just once.
 */
#include "engine/services/PlaceholderScreen.h"

#include <utility>

#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"

namespace engine::services {

namespace {

// Above every view and overlay of the game.
constexpr int kDepth = 5000;
constexpr int kSortingOrder = 5000;

}  // namespace

PlaceholderScreen* PlaceholderScreen::Open(const std::string& name, const std::string& caption, float seconds,
                                           bool closableByClick, std::function<void()> onClosed) {
    // Under the UI root when there is one, so it lays out and draws with the views.
    ui::UIRoot* uiRoot = ui::UIRoot::Current();
    GameObject* root = GameObject::Create(name, uiRoot ? uiRoot->gameObject() : nullptr);
    auto* panel = root->AddComponent<ui::Panel>();
    panel->depth = kDepth;
    panel->sortingOrder = kSortingOrder;
    GameObject* sheet = GameObject::Create("imgSheet", root);
    auto* sprite = sheet->AddComponent<ui::Sprite>();
    sprite->atlas = "Common";
    sprite->spriteName = "placeholder_sheet";
    sprite->SetDimensions(960, 1704);
    sprite->SetColor({0.1f, 0.1f, 0.15f, 1.0f});
    sheet->AddComponent<ui::BoxCollider>();
    auto* button = sheet->AddComponent<ui::Button>();
    GameObject* text = GameObject::Create("lblCaption", root);
    auto* label = text->AddComponent<ui::Label>();
    label->SetText(caption);
    label->depth = 1;
    label->overflow = ui::Label::Overflow::ResizeFreely;

    auto* screen = root->AddComponent<PlaceholderScreen>();
    screen->seconds_ = seconds;
    screen->onClosed_ = std::move(onClosed);
    if (closableByClick) {
        // The handler tests its Ref before use, so a click arriving after the screen is gone does
        // nothing.
        Ref<PlaceholderScreen> self(screen);
        button->AddOnClick([self] {
            if (self) self->Close();
        });
    }
    return screen;
}

void PlaceholderScreen::Update() {
    // Zero or negative seconds mean no timeout.
    if (closed_ || seconds_ <= 0.0f) return;
    // Unscaled time keeps the countdown running when game time is slowed or paused.
    shown_ += Time::unscaledDeltaTime();
    if (shown_ >= seconds_) Close();
}

void PlaceholderScreen::OnDestroy() {
    Finish();
}

void PlaceholderScreen::Close() {
    if (closed_) return;
    // Finish comes before Destroy, so the later OnDestroy finds `closed_` set and does not report
    // a second time.
    Finish();
    Destroy(gameObject());
}

void PlaceholderScreen::Finish() {
    if (closed_) return;
    // Set before the callback, so a callback that calls Close again returns at once. Moving the
    // function to a local keeps it alive while it runs.
    closed_ = true;
    if (std::function<void()> done = std::move(onClosed_)) done();
}

}  // namespace engine::services
