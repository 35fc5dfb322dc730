/*
 * Plays the piggy bank's fill after a clear as one timed run. Show prepares labels, spine and
 * lights and starts a short slide, with the spine held still at alpha 0; Update fades it in and
 * then lets the animation go. The spine's event starts the count and the coin effect, and its
 * completion calls StartClosing, which fades out and ends in SetHideAni. The frozen full animation
 * brings no completion, so Show starts the closing itself. _fade tells Update which way to fade,
 * while _counted and _closing let the count and the closing run once per showing.
 */
#include "ingame_ui/IngamePiggyPopup.h"

#include <algorithm>

#include "app/SceneManager.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/World.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Tweens.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/EffectType.h"
#include "fx/SoundManager.h"
#include "shop/PiggyBankData.h"
#include "ui/LocalizedString.h"
#include "ui/PopupViewTemplates.h"
#include "ui/UIManager.h"

namespace {

namespace eui = engine::ui;

// Null while no bank data is held, so callers test the result before using it.
const PiggyBankData* Piggy() {
    return LocalData::_piggyBankData.get();
}

// Looks at the count from before the clear. Update uses it to bring up the full panel once the
// fade-in is done.
bool FullBefore(const PiggyBankData& piggy) {
    return piggy.prePiggyCoin() >= piggy.maxStackCoin();
}

// Full and with nothing added by this clear. With a maximum of 1000, 1000 before and 1000 now
// gives true; 900 before and 1000 now gives false, because there is still a fill to play.
bool AlreadyFull(const PiggyBankData& piggy) {
    return piggy.currentPiggyCoin() >= piggy.maxStackCoin() &&
           piggy.currentPiggyCoin() == piggy.prePiggyCoin();
}

}  // namespace

// Builds a plain layout when the view has no "spinePos", then looks the parts up by name. The
// names created here must match the Find calls below. A part that isn't found leaves its reference
// empty, and the other methods test for that.
void IngamePiggyPopup::AutoSetting() {
    engine::GameObject* root = gameObject();
    if (!root->Find("spinePos")) {
        // A card: the title over the bank, its count under it and a line of what it is for.
        popup_template::AddFrame(root, 520, 560);
        popup_template::AddLabel(root, "lblTitle", {0.0f, 225.0f, 0.0f}, 440, 60, 40);
        engine::GameObject::Create("spinePos", root);
        // Both panels share one position, since they stand in for each other: coinInfo carries the
        // running count and coinInfoFull the full text.
        for (const char* name : {"coinInfo", "coinInfoFull"}) {
            engine::GameObject* panel = engine::GameObject::Create(name, root);
            panel->SetLocalPosition({0.0f, -150.0f, 0.0f});
            panel->AddComponent<eui::Panel>();
            auto* label = engine::GameObject::Create("lblCoin", panel)->AddComponent<eui::Label>();
            label->SetDimensions(240, 50);
            label->SetFontSize(36);
            label->alignment = eui::Label::Alignment::Center;
        }
        popup_template::AddLabel(root, "lblDesc", {0.0f, -215.0f, 0.0f}, 440, 60, 26);
    }
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::IngamePiggyPopup;
    panelCoinfo = root->Find("coinInfo");
    panelCoinfoFull = root->Find("coinInfoFull");
    spinePos_ = root->Find("spinePos");
    // Looked up by path because both panels have a child of the same name.
    if (engine::GameObject* coin = root->Find("coinInfo/lblCoin")) lblCoin = coin->GetComponent<eui::Label>();
    if (engine::GameObject* full = root->Find("coinInfoFull/lblCoin"))
        lblCoinFull = full->GetComponent<eui::Label>();
    if (engine::GameObject* title = root->Find("lblTitle")) lblTitle = title->GetComponent<eui::Label>();
    if (engine::GameObject* desc = root->Find("lblDesc")) lblDesc = desc->GetComponent<eui::Label>();
}

std::string IngamePiggyPopup::coinText() const {
    return lblCoin ? lblCoin->text() : std::string();
}

bool IngamePiggyPopup::fullPanelShown() const {
    return panelCoinfoFull && panelCoinfoFull->activeSelf();
}

// The closing steps are pending Invokes that use this view directly, so they are cancelled when it
// goes inactive. Otherwise a view hidden early would still reach SetHideAni and open the stage
// popup.
void IngamePiggyPopup::OnDisable() {
    CancelInvoke();
    _fade = 0;
}

// The view can be shown again: the spine and its handlers are kept from the first time, while
// flags, texts, effects and positions are set anew.
void IngamePiggyPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    const PiggyBankData* piggy = Piggy();
    // Stands in when there is no bank data, so the code below needs no null checks.
    PiggyBankData none;
    const PiggyBankData& bank = piggy ? *piggy : none;
    _counted = false;
    _closing = false;
    // Title and line: the bank, and that clears fill it (or that it is full now).
    if (lblTitle) lblTitle->SetText(LocalizedString::GetString("6701"));
    if (lblDesc)
        lblDesc->SetText(
            LocalizedString::GetString(bank.currentPiggyCoin() < bank.maxStackCoin() ? "6705" : "6704"));
    // Label.
    if (bank.currentPiggyCoin() < bank.maxStackCoin()) {
        // Starts at the count from before the clear; OnUpdateCoin raises it from there when the
        // event fires.
        if (lblCoin) lblCoin->SetText(std::to_string(bank.prePiggyCoin()));
    } else {
        const std::string full = LocalizedString::GetString("6620");
        if (lblCoin) lblCoin->SetText(full);
        if (lblCoinFull) lblCoinFull->SetText(full);
    }
    // The bank's figure, made once.
    if (!_spineAni && spinePos_) {
        engine::GameObject* holder = engine::GameObject::Create(kSpineName, spinePos_.get());
        holder->SetLocalScale({kSpineScale, kSpineScale, 1.0f});
        holder->AddComponent<engine::anim::MeshRenderer>();
        _spineAni = holder->AddComponent<engine::anim::SkeletonAnimation>(kSpineName);
        _spineAni->Initialize(true);
        // The handlers outlive a single showing, so they go through a Ref and test it rather than
        // hold a bare pointer to the popup.
        const engine::Ref<IngamePiggyPopup> self(this);
        _spineAni->state().EventFired.Add(
            [self](engine::anim::TrackEntry&, const engine::anim::AnimationEventData& event) {
                if (IngamePiggyPopup* popup = self.get()) popup->HandleEvent(event.name);
            });
        _spineAni->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            if (IngamePiggyPopup* popup = self.get()) popup->OnCompleteAni(entry.animationName());
        });
    }
    _animationName = bank.IngameSpineName();
    const int rootOrder = rootPanel ? rootPanel->sortingOrder : 0;
    if (engine::anim::SkeletonAnimation* spine = _spineAni.get()) {
        // Over the card, on the views' layer (a bank on a layer below would lie under the dim).
        if (auto* renderer = spine->gameObject()->GetComponent<engine::anim::MeshRenderer>()) {
            renderer->sortingLayerName = std::string(eui::Panel::kUiLayer);
            // Order within the view, counted from the root panel: back light +1, bank +2, front
            // light +4, counts +5. Changing one of them can put the bank over its own numbers.
            renderer->sortingOrder = rootOrder + 2;
        }
        spine->gameObject()->SetLocalPosition({});
        // Clears the pose left by an earlier showing before the new animation is set.
        spine->skeleton().SetToSetupPose();
        spine->state().SetAnimation(0, _animationName, false);
        spine->gameObject()->SetActive(true);
        // Holds the animation at its start while the bank is still fading in, so that its event
        // and count aren't spent unseen. Update sets the scale to 1 when the fade ends.
        spine->timeScale = 0.0f;
    }
    SetAlpha(0.0f);
    // "idle_03" stays at time scale 0 and so never completes; its closing runs on time alone. The
    // fade-out starts 1.5 s after Show and SetHideAni follows at 1.7 s.
    if (_animationName == "idle_03") StartClosing(1.5f, 0.2f);
    // Sorting: the counts over the bank.
    for (engine::GameObject* info : {panelCoinfo.get(), panelCoinfoFull.get()})
        if (auto* panel = info ? info->GetComponent<eui::Panel>() : nullptr)
            panel->sortingOrder = rootOrder + 5;
    // Reset.
    for (engine::Ref<EffectControl>* effect : {&effectInsert, &effectFullBack, &effectFullFront}) {
        // Removes what an earlier showing left. The empty references also matter later, as the
        // effects are made only while their reference is empty.
        if (EffectControl* control = effect->get()) engine::Destroy(control->gameObject());
        *effect = {};
    }
    // A bank that began below the maximum shows its count. One that began full shows neither panel
    // until Update has finished the fade-in.
    if (panelCoinfo) panelCoinfo->SetActive(bank.prePiggyCoin() < bank.maxStackCoin());
    if (panelCoinfoFull) panelCoinfoFull->SetActive(false);
    const bool alreadyFull = AlreadyFull(bank);
    if (engine::GameObject* pos = spinePos_.get()) {
        // Starts a little high and slides down in 0.2 s, the default fade-in time: from 35 to -22
        // for a bank already full, otherwise from 15 to -13.
        pos->SetLocalPosition({0.0f, alreadyFull ? 35.0f : 15.0f, 0.0f});
        const int order = rootPanel ? rootPanel->sortingOrder : 0;
        if (alreadyFull)
            if (EffectManager* effects = EffectManager::PeekInstance()) {
                if (!effectFullFront)
                    effectFullFront =
                        effects->PlayEffectLocalPos(EffectType::fx_Pig_full_light_backlabel_01, pos,
                                                    {0.0f, 23.0f, 0.0f}, "UI", order + 4, false);
                if (!effectFullBack)
                    effectFullBack =
                        effects->PlayEffectLocalPos(EffectType::fx_Pig_full_light_backlabel_02, pos,
                                                    {0.0f, 38.0f, 0.0f}, "UI", order + 1, false);
                // The lights aren't part of SetAlpha, so they stay off until the bank is fully
                // visible.
                for (EffectControl* light : {effectFullFront.get(), effectFullBack.get()})
                    if (light) light->gameObject()->SetActive(false);
            }
        eui::Tweens::LocalMoveTo(pos, {0.0f, alreadyFull ? -22.0f : -13.0f, 0.0f}, 0.2f)
            .SetEase(eui::Ease::OutCubic);
    }
    _fade = 1;
}

// Fades the bank and the count panel. The full panel and the lights don't follow the alpha; they
// are switched on and off at the ends of the fades.
void IngamePiggyPopup::SetAlpha(float alpha) {
    _alpha = alpha;
    if (_spineAni) _spineAni->skeleton().color.a = alpha;
    if (panelCoinfo)
        if (auto* panel = panelCoinfo->GetComponent<eui::Panel>()) panel->SetAlpha(alpha);
}

void IngamePiggyPopup::Update() {
    const float step = engine::Time::deltaTime();
    if (_fade > 0) {
        // timer is the length of the whole fade. With 0.2 and a frame of 0.05 s the alpha grows by
        // 0.25, so the fourth frame reaches 1 and takes the other branch, which runs the
        // end-of-fade steps once.
        if (_alpha + step / timer < 1.0f) {
            SetAlpha(_alpha + step / timer);
        } else {
            SetAlpha(1.0f);
            _fade = 0;
            if (_spineAni && _animationName != "idle_03") _spineAni->timeScale = 1.0f;
            for (EffectControl* light : {effectFullFront.get(), effectFullBack.get()})
                if (light) light->gameObject()->SetActive(true);
            const PiggyBankData* piggy = Piggy();
            if (piggy && FullBefore(*piggy) && panelCoinfoFull) panelCoinfoFull->SetActive(true);
        }
    } else if (_fade < 0) {
        if (_alpha - step / timer1 > 0.0f) {
            SetAlpha(_alpha - step / timer1);
        } else {
            SetAlpha(0.0f);
            _fade = 0;
            if (panelCoinfoFull) panelCoinfoFull->SetActive(false);
        }
    }
    // The insert effect follows the bank's bone.
    if (EffectControl* insert = effectInsert.get(); insert && _spineAni)
        if (const engine::anim::Bone* bone = _spineAni->skeleton().FindBone(kEventFx)) {
            // The world position is set afresh from the bone each frame before _offset is added in
            // local space, so the offset doesn't pile up.
            insert->gameObject()->SetPosition(bone->GetWorldPosition(*_spineAni->gameObject()));
            insert->gameObject()->SetLocalPosition(insert->gameObject()->localPosition() + _offset);
        }
}

// The flag is set before the data is read, so a repeated event in the same showing neither
// restarts the count nor replays the sound.
void IngamePiggyPopup::HandleEvent(const std::string& name) {
    if (name != kEventFx || _counted) return;
    _counted = true;
    const PiggyBankData* piggy = Piggy();
    if (!piggy) return;
    const engine::Ref<IngamePiggyPopup> self(this);
    // From 120 to 150 the value passes 135 after 0.25 s.
    eui::Tweens::To(static_cast<float>(piggy->prePiggyCoin()), static_cast<float>(piggy->currentPiggyCoin()),
                    kCountTime,
                    [self](float value) {
                        if (IngamePiggyPopup* popup = self.get()) popup->OnUpdateCoin(value);
                    })
        .SetEase(eui::Ease::Linear);
    if (!effectInsert)
        if (EffectManager* effects = EffectManager::PeekInstance())
            effectInsert = effects->PlayEffectLocalPos(EffectType::fx_Piggy_coin_insert_01, gameObject(), {},
                                                       "UI", GetHighSortingOrder() + 3, false);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_piggy_bank);
}

// Cuts the fraction off, so 149.9 still reads 149. The full text takes over as soon as the value
// reaches the maximum.
void IngamePiggyPopup::OnUpdateCoin(float value) {
    const PiggyBankData* piggy = Piggy();
    const int coins = static_cast<int>(value);
    if (!lblCoin) return;
    lblCoin->SetText(piggy && coins >= piggy->maxStackCoin() ? LocalizedString::GetString("6620")
                                                             : std::to_string(coins));
}

void IngamePiggyPopup::OnCompleteAni(const std::string& animation) {
    if (animation != "idle_03") StartClosing(0.5f, 0.4f);
}

// The first call wins until the next Show. afterFade runs from the start of the fade-out, not its
// end, so it has to be longer than timer1 for the fade to be seen whole: 0.2 and 0.4 against the
// default 0.1.
void IngamePiggyPopup::StartClosing(float wait, float afterFade) {
    if (_closing) return;
    _closing = true;
    Invoke(wait, [this, afterFade] {
        for (EffectControl* light : {effectFullFront.get(), effectFullBack.get()})
            if (light) light->gameObject()->SetActive(false);
        _fade = -1;
        Invoke(afterFade, [this] { SetHideAni(); });
    });
}

// Hides the view in either case. The hand-over to the stage manager needs the in-game scene as
// well as a living manager.
void IngamePiggyPopup::SetHideAni() {
    SceneManager* scenes = SceneManager::PeekInstance();
    StageManager* manager = StageManager::PeekInstance();
    if (scenes && manager && scenes->currentScene() == SceneManager::SceneName::InGame) {
        // The stage popup follows and this view goes.
        if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngamePiggyPopup);
        manager->PiggyResultOnStartPopup();
        return;
    }
    if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngamePiggyPopup);
}
