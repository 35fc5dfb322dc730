// The stage popup's start mode: the start items, the lady-bug crown and the play request.
#include <algorithm>

#include "app/SceneManager.h"
#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/VariableManager.h"
#include "engine/io/Log.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "events/LadyBugCrownData.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "popups/BuyItemPopup.h"
#include "popups/StartPopup.h"
#include "popups/ViewParts.h"
#include "shop/ADManager.h"
#include "social/ChampionsLeagueData.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"

namespace eui = engine::ui;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

// Takes the player from choosing start items to the loading of the game scene. SetStartItem
// rebuilds _startItem from the toggles and the owned counts, toggle changes and purchases keep it
// current, OnClickPlay sends it with the stage, and LoadInGame hands it to StageManager. Meanwhile
// PlayLadyBugAnim puts the crown at the play button, with a flight for certain level steps and an
// idle loop otherwise, and keeps its effects in _ladyBugEffects. _readyPlay is set by Play and
// cleared on a refusal; while it is set, the item list is not rebuilt and the delayed crown
// effects do not start. Callbacks that may outlive the popup hold a Ref and test it first.
constexpr const char* kCrownObject = "Triple_ladybug";
// Counted from the start of the flight until PlayEffectLadybugFly adds its effects.
constexpr float kCrownFlyEffectDelay = 0.5f;

// The result is used without a check, so the UI manager must exist before the popup handles any
// input.
UIManager& Views() {
    return *UIManager::GetInstance();
}

// "{0:D2}" of a level.
std::string TwoDigits(int value) {
    // 0 becomes "00", 3 becomes "03" and 12 stays "12"; a negative number gets no padding. The
    // crown's animation names start with this text, as in "00_fly".
    return (value >= 0 && value < 10 ? "0" : "") + std::to_string(value);
}

}  // namespace

// ---- Start items ----

void StartPopup::SetStartItem() {
    // Once Play has been pressed, the list has been passed to PlayGame by address, so it must not
    // be cleared and rebuilt under the request.
    if (_readyPlay) return;
    _startItem.clear();
    const PlayerData* player = LocalData::playerData.get();
    // Switching a toggle off below can report a change; the flag makes OnChangeStartItem ignore it
    // while the list is being rebuilt here.
    _updatingToggles = true;
    for (int i = 0; i < MaxUIStartItem; ++i) {
        StartItemSlot& slot = slots[static_cast<size_t>(i)];
        SetActive(slot.disable, false);
        SetActive(slot.enable, true);
        // Without player data each count is 0, which clears the toggles and leaves the list empty.
        const int count = player ? player->GetItemCount(GetStartItemServerTag(i)) : 0;
        eui::Toggle* toggle = slot.toggle.get();
        // An item counts as chosen only if it is both switched on and owned. A toggle left on with
        // a count of 0 takes the other branch, shows "0" and is switched off; a toggle that is off
        // with a count of 3 just shows "3".
        if (toggle && toggle->value() && count >= 1) {
            _startItem.push_back(GetStartItemServerTag(i));
            SetActive(slot.amount, false);
            SetActive(slot.imgCheck, true);
        } else {
            SetActive(slot.amount, true);
            if (eui::Label* label = slot.lblAmount.get()) label->SetText(std::to_string(count));
            SetActive(slot.imgCheck, false);
            if (toggle && count == 0) toggle->Set(false);
        }
    }
    _updatingToggles = false;
    // Comes after the loop because the loop enables every slot and would undo these locks. Without
    // stage data the list is asked for stage 0.
    if (const VariableManager* variables = VariableManager::PeekInstance())
        for (StartItemType type : variables->GetStartItemDisableList(_stageData ? _stageData->stageNum : 0)) {
            const int index = static_cast<int>(type);
            // A type that has no slot in this popup is skipped, which keeps the index within the
            // array.
            if (index < 0 || index >= MaxUIStartItem) continue;
            SetActive(slots[static_cast<size_t>(index)].disable, true);
            SetActive(slots[static_cast<size_t>(index)].enable, false);
        }
}

// Makes the slot's selection effect on the first choice and afterwards only shows it again, since
// deselecting merely hides it. If the anchor or the effect is missing, nothing is stored and the
// next choice tries again. The caller has already checked the slot's range.
void StartPopup::EnsureSelectionEffect(int slot) {
    StartItemSlot& s = slots[static_cast<size_t>(slot)];
    if (engine::GameObject* effect = s.selectionEffect.get()) {
        effect->SetActive(true);
        return;
    }
    engine::GameObject* anchor = s.effectPos.get();
    if (!anchor) return;
    EffectControl* made = EffectManager::GetInstance()->PlayEffectLocalPos(
        EffectType::popup_start_item_01, anchor, engine::Vector3::Zero(),
        rootPanel ? rootPanel->sortingLayerName : std::string(), 0, false);
    if (!made) return;
    s.selectionEffect = engine::Ref<engine::GameObject>(made->gameObject());
    RenderQueueModifier::AddToObject(made->gameObject(), s.imgIcon.get(),
                                     RenderQueueModifier::RenderType::BACK,
                                     rootPanel ? rootPanel->sortingOrder : 0);
}

// Brings the list and the slot's look into line with a changed toggle. Owned and on adds the item,
// owned and off removes it, and not owned but on switches the toggle back. Should that last step
// report a change in turn, the toggle is off with a count of 0, so no branch applies and the calls
// end.
void StartPopup::OnChangeStartItem(int slot) {
    if (_updatingToggles) return;
    const PlayerData* player = LocalData::playerData.get();
    if (!player || slot < 0 || slot >= MaxUIStartItem) return;
    StartItemSlot& s = slots[static_cast<size_t>(slot)];
    eui::Toggle* toggle = s.toggle.get();
    if (!toggle) return;
    const std::string code = GetStartItemServerTag(slot);
    const int count = player->GetItemCount(code);
    if (count >= 1 && toggle->value()) {
        // CallbackSendBuyItem can call this for a toggle that is already on, so the code may be
        // listed already and must not go in twice.
        if (std::find(_startItem.begin(), _startItem.end(), code) == _startItem.end())
            _startItem.push_back(code);
        SetActive(s.amount, false);
        SetActive(s.imgCheck, true);
        EnsureSelectionEffect(slot);
    } else if (count >= 1) {
        std::erase(_startItem, code);
        SetActive(s.amount, true);
        if (eui::Label* label = s.lblAmount.get()) label->SetText(std::to_string(count));
        SetActive(s.imgCheck, false);
        SetActive(s.selectionEffect, false);
    } else if (toggle->value()) {
        toggle->Set(false);
    }
}

// Leaves the choice itself to the toggle and offers the purchase when the player owns none. The
// slot number is cast to StartItemType, so the order of the slots and the enum's values must
// agree.
void StartPopup::OnClickStartItem(int slot) {
    if (slot < 0 || slot >= MaxUIStartItem) return;
    StartItemSlot& s = slots[static_cast<size_t>(slot)];
    if (engine::anim::Animator* animator = s.animator.get()) animator->SetTrigger("choice");
    const PlayerData* player = LocalData::playerData.get();
    if (!player || player->GetItemCount(GetStartItemServerTag(slot)) <= 0) {
        if (auto* buy = Views().GetpnlView<BuyItemPopup>(UI_VIEW::BuyItemPopup)) {
            // The item type is set first, so the purchase popup already knows what it sells when
            // it opens.
            buy->SetStartItemType(static_cast<StartItemType>(slot));
            Views().ShowPanel(UI_VIEW::BuyItemPopup);
        }
    }
    SoundManager::PlayEffectSound(EffectSound::sound_ui_booster_click);
}

// Selects an item that has just been bought. A toggle that is already on has no change to report,
// so the handler is called directly; otherwise switching it on sets off the change. If the count
// is still below 1, nothing happens.
void StartPopup::CallbackSendBuyItem(const std::string& itemCode) {
    const PlayerData* player = LocalData::playerData.get();
    if (!player || player->GetItemCount(itemCode) < 1) return;
    const int slot = GetStartItemIndexBySeverTag(itemCode);
    if (eui::Toggle* toggle = slots[static_cast<size_t>(slot)].toggle.get()) {
        if (toggle->value())
            OnChangeStartItem(slot);
        else
            toggle->Set(true);
    }
}

// ---- The crown ----

void StartPopup::ReturnCrownEffects(bool all) {
    // A partial return covers just the first two effects and leaves entries 2 and 3, the last
    // being the idle effect. Each entry is emptied after removal, so a second call finds nothing
    // to remove.
    const size_t count = all ? _ladyBugEffects.size() : 2;
    for (size_t i = 0; i < count; ++i) {
        if (EffectControl* effect = _ladyBugEffects[i].get()) EffectManager::RemoveEffect(effect);
        _ladyBugEffects[i] = {};
    }
    // A pending flight call would otherwise add new effects after all of them were returned. 0
    // means that no call is waiting.
    if (all && _ladyFlyCall != 0) {
        CancelInvoke(_ladyFlyCall);
        _ladyFlyCall = 0;
    }
}

// Chooses between a flight and an idle loop by comparing the crown's level with its backup, the
// level recorded at the last showing. With level 2 and backup 1 it plays "01_fly" and then loops
// "02_idle"; the next call finds both at 2 and only idles. The skeleton is fetched from the pool
// once and then kept.
void StartPopup::PlayLadyBugAnim() {
    LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    const int stageNum = _stageData ? _stageData->stageNum : 0;
    if (!crown || !crown->IsCurrStageLadyBug(stageNum)) {
        // Leaving the crown's stage resets the flag, so a later crown may fly again.
        _isLadyShow = false;
        return;
    }
    const int level = crown->GetCrownLevel();
    const int backup = crown->GetBackupCrownLeve();
    engine::GameObject* anchor = ladybugPos.get();
    engine::GameObject* play = btnPlay ? btnPlay->gameObject() : nullptr;
    engine::GameObject* playParent = play ? play->parent() : nullptr;
    if (!anchor || !playParent) return;
    const int topOrder = GetHighSortingOrder();
    if (!_ladyBug) {
        ObjPoolManager* pools = ObjPoolManager::Ensure();
        engine::GameObject* object = pools ? pools->GetObject(kCrownObject, playParent) : nullptr;
        auto* skeleton = object ? object->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        if (!skeleton) {
            engine::Log::Warning("stage popup: the crown skeleton \"", kCrownObject, "\" cannot be made");
            return;
        }
        _ladyBug = engine::Ref<engine::anim::SkeletonAnimation>(skeleton);
        const engine::Ref<StartPopup> self(this);
        // Added only when the skeleton is first fetched, as adding it on each call would pile up
        // handlers. Complete also fires at the end of each idle loop, hence the test for "fly".
        // After the flight the crown moves under the anchor and from then on follows the play
        // button.
        skeleton->state().Complete.Add([self](engine::anim::TrackEntry& entry) {
            StartPopup* popup = self.get();
            if (!popup || entry.animationName().find("fly") == std::string::npos) return;
            if (engine::anim::SkeletonAnimation* crownSkeleton = popup->_ladyBug.get()) {
                crownSkeleton->gameObject()->SetParent(popup->ladybugPos.get(), false);
                crownSkeleton->gameObject()->SetLocalPosition(engine::Vector3::Zero());
                crownSkeleton->gameObject()->SetLocalScale(engine::Vector3::One());
            }
        });
        object->SetPosition(anchor->position());
    } else {
        _ladyBug->gameObject()->SetParent(anchor->parent(), false);
        _ladyBug->gameObject()->SetLocalPosition(anchor->localPosition());
    }
    engine::GameObject* crownObject = _ladyBug->gameObject();
    crownObject->SetLocalScale(anchor->localScale());
    crownObject->SetActive(true);
    RenderQueueModifier::SetSortingOrder(crownObject, topOrder);
    engine::anim::AnimationState& state = _ladyBug->state();

    // The steps that fly are 0 to 1, 1 to 2 and 2 to 3, and also a repeated 3. A jump such as 1 to
    // 3 matches none and goes straight to the idle loop.
    const bool flightPair = (level == 1 && backup == 0) || (level == 2 && backup == 1) ||
                            (level == 3 && backup == 2) || (level == 3 && backup == 3);
    if (backup != -1 && !_isLadyShow && flightPair) {
        // The flight runs beside the play button, not inside it; the Complete handler attaches the
        // crown to the button's anchor at the end.
        crownObject->SetParent(playParent, false);
        crownObject->SetLocalScale(anchor->localScale());
        // The flight is named after the old level and the idle after the new one. The idle is
        // queued, so it begins when the flight ends.
        state.SetAnimation(0, TwoDigits(backup) + "_fly", false);
        state.AddAnimation(0, TwoDigits(level) + "_idle", true, 0.0f);
        // Advancing by zero applies the first pose at once, so the crown is not drawn in an
        // earlier pose.
        _ladyBug->Advance(0.0f);
        _ladyBugEffects[0] = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayPoolEffect(
            EffectType::fx_lucky_ladybug_fly_on_button_01, playParent, anchor->position(), "UI", topOrder,
            true, false));
        SoundManager::PlayEffectSound(EffectSound::sound_ui_3buff);
        const engine::Ref<StartPopup> self(this);
        // The id is kept so that ReturnCrownEffects can cancel the call.
        _ladyFlyCall = Invoke(kCrownFlyEffectDelay, [self] {
            if (StartPopup* popup = self.get()) popup->PlayEffectLadybugFly();
        });
        _isLadyShow = true;
        _isLadyAnimPlay = true;
        crown->SetCorwnLevel(level);
        // Recording the level as its own backup uses up the step: 1 over 0 becomes 1 over 1, which
        // does not fly. 3 over 3 still matches, so there it is _isLadyShow that holds back a
        // second flight.
        crown->SetBackupCorwnLevel(level);
        engine::Trace::Event("startPopup.crown", {{"level", level}, {"fly", TwoDigits(backup) + "_fly"}});
        return;
    }
    // A crown that has been shown already, or whose backup is -1, sits directly on the anchor with
    // no offset.
    if (backup == -1 || _isLadyShow) {
        _isLadyShow = true;
        crownObject->SetParent(anchor, false);
        crownObject->SetLocalPosition(engine::Vector3::Zero());
        crownObject->SetLocalScale(engine::Vector3::One());
    }
    state.SetAnimation(0, TwoDigits(level) + "_idle", true);
    _ladyBug->Advance(0.0f);
    // The entry holds a single effect; overwriting it without this removal would lose the only
    // handle kept here to the old one.
    if (EffectControl* old = _ladyBugEffects[3].get()) EffectManager::RemoveEffect(old);
    _ladyBugEffects[3] = engine::Ref<EffectControl>(
        EffectManager::GetInstance()->PlayPoolEffect(EffectType::fx_lucky_ladybug_idle_on_playbutton, play,
                                                     anchor->position(), "UI", topOrder, true, true));
    crown->SetCorwnLevel(level);
    crown->SetBackupCorwnLevel(level);
    engine::Trace::Event("startPopup.crown", {{"level", level}, {"fly", ""}});
}

void StartPopup::PlayEffectLadybugFly() {
    // The call has now fired, so its id is cleared before any early return; ReturnCrownEffects
    // then has nothing stale to cancel.
    _ladyFlyCall = 0;
    engine::anim::SkeletonAnimation* crown = _ladyBug.get();
    if (!crown || _readyPlay) return;
    engine::GameObject* anchor = ladybugPos.get();
    engine::GameObject* play = btnPlay ? btnPlay->gameObject() : nullptr;
    engine::GameObject* playParent = play ? play->parent() : nullptr;
    if (!anchor || !playParent) return;
    const int topOrder = GetHighSortingOrder();
    EffectManager* effects = EffectManager::GetInstance();
    engine::Vector3 below = anchor->position();
    // The effects share one sorting order, so z offsets of 0.01 in opposite directions keep them
    // apart. One stands at the anchor, the other at the crown's present place in its flight.
    below.z -= 0.01f;
    _ladyBugEffects[1] = engine::Ref<EffectControl>(effects->PlayPoolEffect(
        EffectType::fx_lucky_ladybug_fly_on_button_02, playParent, below, "UI", topOrder, true, false));
    engine::Vector3 above = crown->gameObject()->position();
    above.z += 0.01f;
    _ladyBugEffects[2] = engine::Ref<EffectControl>(effects->PlayPoolEffect(
        EffectType::fx_lucky_ladybug_fly_on_button_03, playParent, above, "UI", topOrder, true, false));
    // An idle effect that is already running is kept, so the button does not carry two.
    if (!_ladyBugEffects[3])
        _ladyBugEffects[3] = engine::Ref<EffectControl>(
            effects->PlayPoolEffect(EffectType::fx_lucky_ladybug_idle_on_playbutton, play, anchor->position(),
                                    "UI", topOrder, true, true));
}

// ---- Play ----

const char* StartPopup::PlayMode(int stageNum, bool league) {
    // The league decides first, whatever the stage number. The last normal stage itself still
    // counts as normal; only higher numbers are event stages.
    if (league) return CHAMPION_MAP;
    return stageNum > StageDataManager::cLastNormalStageNum ? EVENT_MAP : NORMAT_MAP;
}

void StartPopup::OnClickPlay() {
    if (!_stageData) return;
    // Loading is requested before the hearts are checked, so even a press that cannot start a game
    // prepares the ads. ADCheck later shows the clear ad only if it is loaded by then.
    if (!ADManager::IsInterADLoad(ADType::CLEAR_AD_INGAME))
        ADManager::InterstitialADLoad(ADType::CLEAR_AD_INGAME);
    ADManager::RewardLoad();
    const PlayerData* player = LocalData::playerData.get();
    if (!player || !player->CanPlayGame()) {
        SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
        Views().ShowPanel(UI_VIEW::HeartPopup);
        return;
    }
    // Set only after the hearts check, so a player sent to the heart popup returns to a popup that
    // still works.
    _readyPlay = true;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_play);
    SetDisableButtons();
    bool leaguePlay = false;
    if (ChampionsLeagueData* league = LocalData::championsData.get();
        league && league->GetChampionsIngameMode()) {
        if (league->leftTime() <= 0 || league->RetryNextLeagueCheck()) {
            // The league is over, or a new one began since the player joined: the popup closes.
            _isChampionsLeague = true;
            OnClickClose();
            return;
        }
        leaguePlay = true;
    }
    const std::string mode = PlayMode(_stageData->stageNum, leaguePlay);
    const engine::Ref<StartPopup> self(this);
    // The stage and the item list go in as pointers, so both must stay alive and unchanged for as
    // long as PlayGame reads them. The answer may arrive after the popup has gone, hence the Ref.
    NetworkConnector::GetInstance()->PlayGame(
        mode, _stageData, &_startItem, [self](const std::string& packetName, const std::string& result) {
            if (StartPopup* popup = self.get()) popup->LoadInGame(packetName, result);
        });
}

void StartPopup::LoadInGame(const std::string& packetName, const std::string& /*result*/) {
    if (packetName != ToC_PLAY_GAME::kName) {
        // The play was refused. Play left the popup ready and its buttons disabled; both are
        // undone, so that Close and Play answer again.
        _readyPlay = false;
        SetEnableButtons();
        PopupManager::OpenCommonPopup("", "200001", std::string(PopupButtonType::NONE), nullptr);
        return;
    }
    // Read once before the scene changes, because both the release of the running game and the
    // clearing of the last-played data depend on it.
    const bool fromIngame = SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::InGame;
    if (fromIngame)
        if (IngameScene* scene = engine::World::Current().FindObjectOfType<IngameScene>()) scene->Release();
    const int failCount = _stageProcess ? _stageProcess->failCount : 0;
    const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get();
    // A crown that belongs to another stage counts as level 0 in this game.
    const int crownLevel =
        crown && crown->IsCurrStageLadyBug(_stageData->stageNum) ? crown->GetCrownLevel() : 0;
    // OnClickRetry sets this flag when the hearts have run out; a game that really starts
    // withdraws it.
    LocalData::exitGameSceneHeartShortage = false;
    StageManager* stage = StageManager::GetInstance();
    stage->SaveStageNum(_stageData->stageNum, _stageData->stageSequence);
    // A played stage takes its sub-stage by the fail count: no editor choice.
    constexpr int kNoEditSubStage = -1;
    constexpr int kNoEditorFailCount = -1;
    stage->AfterSendStartGame(true, _startItem, crownLevel, failCount, kNoEditSubStage, kNoEditorFailCount);
    engine::Trace::Event("startPopup.play", {{"stage", _stageData->stageNum},
                                             {"startItems", _startItem},
                                             {"crownLevel", crownLevel},
                                             {"failCount", failCount},
                                             {"editSubStageIndex", kNoEditSubStage},
                                             {"editorFailCount", kNoEditorFailCount}});
    if (ObjPoolManager* pools = ObjPoolManager::GetInstance()) pools->ReleasePool();
    // The last-played data is cleared only when coming from outside the game, so a stage started
    // from within it keeps that data.
    if (!fromIngame) {
        LocalData::SetClearLastPlayedData();
        if (ChampionsLeagueData* league = LocalData::championsData.get()) league->SetClearChampionsLastData();
    }
    SceneManager::GetInstance()->LoadScene(SceneManager::SceneName::InGame,
                                           SceneManager::SceneChangeEffect::FadeInOutItem);
    SoundManager::StopBGM();
}
