/*
 * Builds the icon's object tree, finds its parts again by name and switches its look between ready
 * and waiting. Build leaves the object inactive; SetEventInfos then decides whether it shows,
 * loads the animation when there is none yet and starts the countdown, whose display is
 * UpdateUITime. The remaining wait and the offer are read afresh from LocalData::adData each time,
 * so the icon holds no copy of them.
 */
#include "shop/AdShowIcon.h"

#include "app/MessengerEvent.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/ui/Panel.h"
#include "fx/SoundManager.h"
#include "shop/ADData.h"
#include "shop/RowWidgets.h"
#include "ui/PopupViewTemplates.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;

namespace {

constexpr const char* kButtonKey = "BTN_AD";

// Without ad data the wait is 0, which alone would read as ready; LobbyAdOffered is false in that
// case, so SetEventInfos hides the icon.
int64_t LobbyAdWait() {
    const ADData* ads = LocalData::adData.get();
    return ads ? ads->GetADLeftTime(ADType::LOBBY_AD_REWARD1) : 0;
}

bool LobbyAdOffered() {
    const ADData* ads = LocalData::adData.get();
    return ads && ads->isUseAdCheck(ADUseName(ADUse::LOBBY_AD_USE)) &&
           ads->isEnableAdCheck(ADMaxCount::LOBBY_COUNT);
}

// Walks up from the parent, so a panel on the object itself is not counted. The nearest panel
// wins, and 0 stands for no panel at all.
int ParentPanelOrder(engine::GameObject* object) {
    for (engine::GameObject* at = object ? object->parent() : nullptr; at; at = at->parent())
        if (auto* panel = at->GetComponent<eui::Panel>()) return panel->sortingOrder;
    return 0;
}

}  // namespace

engine::GameObject* AdShowIcon::Build(engine::GameObject* parent) {
    using engine::Vector3;
    eui::Button* button = popup_template::AddButton(parent, kObjectName, Vector3::Zero(), 110, 110, nullptr);
    engine::GameObject* icon = button->gameObject();
    engine::GameObject::Create("pos", icon);
    // The frame and the time label start hidden; UpdateUITime switches both together once it knows
    // whether a wait is running.
    popup_template::AddSprite(icon, "imgLeftTimeFrame", Vector3(0.0f, -45.0f, 0.0f), 110, 32, 3)
        ->gameObject()
        ->SetActive(false);
    engine::GameObject* left = engine::GameObject::Create("LeftTime", icon);
    left->SetLocalPosition(Vector3(0.0f, -45.0f, 0.0f));
    popup_template::AddLabel(left, "lblLeftTime", Vector3::Zero(), 110, 30, 20);
    left->SetActive(false);
    icon->AddComponent<AdShowIcon>();
    icon->SetActive(false);
    return icon;
}

// The names looked up here must match those given in Build, including the nested path
// "LeftTime/lblLeftTime".
void AdShowIcon::AutoSetting() {
    engine::GameObject* icon = gameObject();
    btnAd = engine::Ref<eui::Button>(icon->GetComponent<eui::Button>());
    _pos = engine::Ref<engine::GameObject>(icon->Find("pos"));
    trLeftTime = engine::Ref<engine::GameObject>(icon->Find("LeftTime"));
    lblLeftTime = shop_widgets::PartOf<eui::Label>(icon, "LeftTime/lblLeftTime");
    leftTimeFrame = engine::Ref<engine::GameObject>(icon->Find("imgLeftTimeFrame"));
    if (eui::Button* button = btnAd.get()) {
        const engine::Ref<AdShowIcon> self(this);
        // Clearing first keeps a second run from leaving two handlers, which would handle one
        // press twice. The handler holds a Ref and checks it, so a press after the icon is gone
        // does nothing.
        button->onClick.clear();
        button->AddOnClick([self] {
            if (AdShowIcon* ad = self.get()) ad->OnClickAd();
        });
    }
}

// The listener id is kept because OnDisable needs it to remove exactly this registration.
void AdShowIcon::OnEnable() {
    _refreshListener = Messenger::AddListener(MessengerEvent::ADRefresh, this, &AdShowIcon::RefreshIcon);
}

void AdShowIcon::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::ADRefresh, _refreshListener);
    _refreshListener = 0;
}

engine::anim::SkeletonAnimation* AdShowIcon::Animation() const {
    engine::GameObject* spine = _spine.get();
    return spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
}

bool AdShowIcon::SetEventInfos() {
    if (!LocalData::GetButtonConfigEventValue(kButtonKey) || !LobbyAdOffered()) {
        gameObject()->SetActive(false);
        return false;
    }
    gameObject()->SetActive(true);
    // The countdown runs during a wait, so the icon comes back to "idle" when it ends.
    const bool made = static_cast<bool>(_spine);
    // A failed load leaves _spine empty, so the next call tries again; once loaded, the same
    // object is reused.
    if (!made)
        if (engine::GameObject* at = _pos.get())
            _spine = engine::Ref<engine::GameObject>(shop_widgets::LoadSpine(kSpineName, at));
    if (!made && _spine) {
        Play(LobbyAdWait() <= 0 ? "idle" : "idle_off");
        // Two orders above the enclosing panel: on a panel with order 10 the animation gets 12. It
        // is set just once, when the animation is made.
        RenderQueueModifier::SetSortingOrder(_spine.get(), ParentPanelOrder(gameObject()) + 2);
    }
    PlayTimeUpdate();
    return true;
}

void AdShowIcon::Play(const char* name) {
    engine::anim::SkeletonAnimation* animation = Animation();
    if (!animation) return;
    // UpdateUITime asks for the same animation repeatedly. Without this test each call would
    // restart the loop from its first frame.
    if (entry && entry->animationName() == name && !entry->hasEnded()) return;
    entry = animation->state().SetAnimation(0, name, true);
}

void AdShowIcon::RefreshIcon() {
    gameObject()->SetActive(LobbyAdOffered());
}

void AdShowIcon::OnClickAd() {
    if (LocalData::InputLockLobbyEvent()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The click sound has already played by now, so a press during the wait is heard but opens
    // nothing.
    if (LobbyAdWait() <= 0) UIManager::GetInstance()->ShowPanel(UI_VIEW::LobbyADpopup);
}

void AdShowIcon::PlayTimeUpdate() {
    EventIcon::PlayTimeUpdate(LobbyAdWait());
}

void AdShowIcon::UpdateUITime() {
    // Without a loaded animation the frame and the time label are left untouched as well.
    if (!Animation()) return;
    const int64_t wait = LobbyAdWait();
    const bool waiting = wait > 0;
    if (engine::GameObject* frame = leftTimeFrame.get()) frame->SetActive(waiting);
    if (engine::GameObject* left = trLeftTime.get()) left->SetActive(waiting);
    if (waiting) {
        if (eui::Label* label = lblLeftTime.get()) label->SetText(Util::GetTimeString(wait));
        Play("idle_off");
    } else {
        Play("idle");
    }
}
