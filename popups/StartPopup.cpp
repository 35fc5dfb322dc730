/*
 * Drives the stage popup, which serves as start screen, success result and failure result.
 * SetDatas stores the mode in _subType and caches the stage and its record, so it must run before
 * Show, which fills the section for that mode. ShowAnimation then reveals the parts step by step
 * and calls OnCompleteShowAction, which starts the high score strip and may open a further popup.
 * OnClickClose and CallAndoirdBackKey lead out of the popup and mark a finished exit by setting
 * _subType to End. OnEnable and OnDisable pair the message listeners and put the effects away.
 */
#include "popups/StartPopup.h"

#include <algorithm>

#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "devtools/DebugManager.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "fx/EffectControl.h"
#include "fx/EffectManager.h"
#include "fx/SoundManager.h"
#include "popups/StartPopupBgFrame.h"
#include "popups/ViewParts.h"
#include "social/ChampionsLeagueData.h"
#include "social/TournamentData.h"
#include "social/UIHighScoreUsers.h"
#include "ui/ButtonBinding.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/PopupTypes.h"
#include "ui/RenderQueueModifier.h"
#include "ui/UIManager.h"
#include "worldmap/LobbyScene.h"

namespace eui = engine::ui;
using view_parts::SetActive;
using view_parts::SetText;

namespace {

// Only the presence of this key is tested, not its value; once it is stored, the notice does not
// open again.
constexpr const char* kStartItemNoticeKey = "StartItemOpenStage7";
constexpr int kStartItemNoticeStage = 107;

UIManager& Views() {
    return *UIManager::GetInstance();
}

void SetX(eui::Label* label, float x) {
    if (!label) return;
    engine::Vector3 position = label->gameObject()->localPosition();
    position.x = x;
    label->gameObject()->SetLocalPosition(position);
}

// Measures the text as it is currently printed, so a layout based on it must run after the text
// has been set. A null label counts as 0 wide.
float Width(eui::Label* label) {
    return label ? label->printedSize().x : 0.0f;
}

// Searches the current world on each call and can return null, for instance when the popup is open
// in the lobby; callers test the result.
IngameScene* FindIngameScene() {
    return engine::World::Current().FindObjectOfType<IngameScene>();
}

ChampionsLeagueData* League() {
    return LocalData::championsData.get();
}

}  // namespace

const std::array<const char*, StartPopup::MaxUIStartItem>& StartPopup::StartItemCodes() {
    // The position in this array is the slot index used throughout the popup, and both conversions
    // below rely on it. Reordering the codes would attach them to other slots.
    static const std::array<const char*, MaxUIStartItem> codes{"S_01_LADYBUG", "S_02_RANDOM_FORK",
                                                               "S_03_LIGHTNINGBALL", "S_04_SQUEEZER"};
    return codes;
}

std::string StartPopup::GetStartItemServerTag(int index) {
    // An index outside the range gives an empty string instead of reading past the array: 2 gives
    // "S_03_LIGHTNINGBALL", -1 gives "".
    if (index < 0 || index >= MaxUIStartItem) return {};
    return StartItemCodes()[static_cast<size_t>(index)];
}

int StartPopup::GetStartItemIndexBySeverTag(const std::string& code) {
    const auto& codes = StartItemCodes();
    for (size_t i = 0; i < codes.size(); ++i)
        if (code == codes[i]) return static_cast<int>(i);
    // An unknown code also yields 0, the index of the first item, so the result alone does not
    // tell the two cases apart.
    return 0;
}

// ---- Creation ----

void StartPopup::AutoSetting() {
    UIPnlView::AutoSetting();
    viewType = UI_VIEW::StartPopup;
    engine::GameObject* view = gameObject();
    const auto object = [view](const char* path) {
        return engine::Ref<engine::GameObject>(view->Find(path));
    };
    const auto part = [view]<class T>(const char* path, T*) {
        engine::GameObject* o = view->Find(path);
        return engine::Ref<T>(o ? o->GetComponent<T>() : nullptr);
    };
    bgFrame = part("bg", static_cast<StartPopupBgFrame*>(nullptr));
    if (StartPopupBgFrame* frame = bgFrame.get()) frame->AutoSetting();
    frontPanel = part("front", static_cast<eui::Panel*>(nullptr));
    stageInfo = object("front/stageInfo");
    lblStageText = part("front/stageInfo/stageText", static_cast<eui::Label*>(nullptr));
    lblStageNum = part("front/stageInfo/stageText/lblStageNum", static_cast<eui::Label*>(nullptr));
    imgTrophy = part("front/stageInfo/imgTrophy", static_cast<eui::Sprite*>(nullptr));
    starInfo = object("front/starInfo");
    starSkeleton = part("front/starInfo/pnlAniStar", static_cast<engine::anim::SkeletonAnimation*>(nullptr));
    // Clearing first keeps a second call from doubling the list. Positions that are not found are
    // left out, so the list can hold fewer than three entries.
    starPositions.clear();
    for (const char* name : {"front/starInfo/effpos_1", "front/starInfo/effpos_2", "front/starInfo/effpos_3"})
        if (engine::GameObject* position = view->Find(name)) starPositions.emplace_back(position);
    btnClose = part("btn/btnClose", static_cast<eui::Button*>(nullptr));
    startSection = object("front/start");
    for (int i = 0; i < MaxUIStartItem; ++i) {
        StartItemSlot& slot = slots[static_cast<size_t>(i)];
        // Slot 2, for example, lives under "front/start/startItem/startItem_02". Its toggle and
        // its button are two components of the same "enable" object.
        const std::string base = "front/start/startItem/startItem_0" + std::to_string(i);
        slot.root = object(base.c_str());
        slot.animator = part(base.c_str(), static_cast<engine::anim::Animator*>(nullptr));
        slot.disable = object((base + "/disable").c_str());
        slot.enable = object((base + "/enable").c_str());
        slot.toggle = part((base + "/enable").c_str(), static_cast<eui::Toggle*>(nullptr));
        slot.button = part((base + "/enable").c_str(), static_cast<eui::Button*>(nullptr));
        slot.imgIcon = part((base + "/enable/imgIcon").c_str(), static_cast<eui::Sprite*>(nullptr));
        slot.effectPos = object((base + "/enable/effectPos").c_str());
        slot.imgCheck = object((base + "/enable/imgCheck").c_str());
        slot.amount = object((base + "/enable/amount").c_str());
        slot.lblAmount = part((base + "/enable/amount/lblAmount").c_str(), static_cast<eui::Label*>(nullptr));
    }
    btnPlay = part("front/start/btnPlay", static_cast<eui::Button*>(nullptr));
    lblPlay = part("front/start/btnPlay/lblPlay", static_cast<eui::Label*>(nullptr));
    ladybugPos = object("front/start/btnPlay/ladybugPos");
    btnQuestion = part("front/start/btnQuestion", static_cast<eui::Button*>(nullptr));
    lbQuestionText = part("front/start/lbQuestionText", static_cast<eui::Label*>(nullptr));
    successSection = object("front/success");
    btnNext = part("front/success/btnNext", static_cast<eui::Button*>(nullptr));
    lblNext = part("front/success/btnNext/lblNext", static_cast<eui::Label*>(nullptr));
    scorePanel = part("front/success/score", static_cast<eui::Panel*>(nullptr));
    lblScore = part("front/success/score/lblScore", static_cast<eui::Label*>(nullptr));
    lblScoreDot = part("front/success/score/lblScoreDot", static_cast<eui::Label*>(nullptr));
    lblScoreDotOutLine =
        part("front/success/score/lblScoreDot/lblScoreDotOutLine", static_cast<eui::Label*>(nullptr));
    charPos = object("front/success/CharPos");
    failSection = object("front/fail");
    lblMissionFail = part("front/fail/stageInfo/missionFail", static_cast<eui::Label*>(nullptr));
    lblFailStageText = part("front/fail/stageInfo/stageText", static_cast<eui::Label*>(nullptr));
    lblFailStageNum = part("front/fail/stageInfo/stageText/lblStageNum", static_cast<eui::Label*>(nullptr));
    imgFailTrophy = part("front/fail/imgTrophy", static_cast<eui::Sprite*>(nullptr));
    btnRetry = part("front/fail/btnRetry", static_cast<eui::Button*>(nullptr));
    lblRetry = part("front/fail/btnRetry/lblRetry", static_cast<eui::Label*>(nullptr));
    btnFailClose = part("front/fail/btnClose", static_cast<eui::Button*>(nullptr));
    lblFailClose = part("front/fail/btnClose/lblClose", static_cast<eui::Label*>(nullptr));
    posJuiceFail = object("front/fail/posJuice_fail");
    posBreak = object("front/fail/posBreak");
    // The place in this array matters: the empty entries at index 5 and 7 hold positions without a
    // panel, so that objMonster keeps index 6.
    missionPanels = {
        object("front/fail/missionInfo/objBlockPercent"), object("front/fail/missionInfo/objBlockCount"),
        object("front/fail/missionInfo/objDice"),         object("front/fail/missionInfo/objKillGuardian"),
        object("front/fail/missionInfo/objScore"),        {},
        object("front/fail/missionInfo/objMonster"),      {}};
    missionGrid = part("front/fail/missionInfo/objBlockCount/Grid", static_cast<eui::Grid*>(nullptr));
    highScoreUsers = part("UIHighScoresUsers", static_cast<UIHighScoreUsers*>(nullptr));
    if (UIHighScoreUsers* strip = highScoreUsers.get()) strip->AutoSetting();

    AddButtonAction(btnClose.get(), this, &StartPopup::OnClickClose);
    AddButtonAction(btnPlay.get(), this, &StartPopup::OnClickPlay);
    AddButtonAction(btnQuestion.get(), this, &StartPopup::OnClickQuestion);
    AddButtonAction(btnNext.get(), this, &StartPopup::OnClickNext);
    AddButtonAction(btnRetry.get(), this, &StartPopup::OnClickRetry);
    AddButtonAction(btnFailClose.get(), this, &StartPopup::OnClickFailClose);
    // The slot handlers below copy both this Ref and the index i. The index must be copied,
    // because the loop variable is gone by the time a handler runs.
    const engine::Ref<StartPopup> self(this);
    for (int i = 0; i < MaxUIStartItem; ++i) {
        StartItemSlot& slot = slots[static_cast<size_t>(i)];
        if (eui::Toggle* toggle = slot.toggle.get())
            toggle->onChange.push_back([self, i](bool) {
                if (StartPopup* popup = self.get()) popup->OnChangeStartItem(i);
            });
        if (eui::Button* button = slot.button.get())
            button->AddOnClick([self, i] {
                if (StartPopup* popup = self.get()) popup->OnClickStartItem(i);
            });
    }
}

// ---- Callers ----

void StartPopup::SetDatas(SubType subType, int stageNum, bool isChampionsLeague) {
    _readyPlay = false;
    _subType = subType;
    _isChampionsLeague = isChampionsLeague;
    SetActive(imgTrophy, false);
    StageDataManager* stages = StageDataManager::PeekInstance();
    // A null _stageData marks a popup with nothing to present: Show then fills no section and
    // OnCompleteShowAction stops after its base call.
    _stageData = stages ? stages->GetStageDataByStageNum(stageNum) : nullptr;
    // Dropping the old record keeps the stars of the previous stage from appearing for this one.
    // An empty record means the stage has no result yet and is read as 0 stars.
    _stageProcess.reset();
    if (!_stageData) {
        engine::Log::Warning("stage popup: stage ", stageNum, " is not in the stage list");
        return;
    }
    SetActive(btnClose, true);
    if (const StageProcessData* records = LocalData::stageProcessData.get())
        if (const StageProcess* record = records->GetStageProcess(stageNum)) _stageProcess = *record;
    if (_isChampionsLeague && League()) {
        // After a success the number shown is one below the league's head stage: a head stage of 8
        // is shown as 7.
        int shown = League()->ChampionsLeagueHeadStage();
        if (_subType == SubType::Success) --shown;
        SetText(lblStageNum, std::to_string(shown));
        SetActive(imgTrophy, true);
        // The earlier trophy effect is removed before a new one starts, so repeated calls do not
        // pile effects on the trophy.
        if (EffectControl* old = _trophyEffect.get()) EffectManager::RemoveEffect(old);
        const int order = (frontPanel ? frontPanel->sortingOrder : 0) + 20;
        if (eui::Sprite* trophy = imgTrophy.get())
            _trophyEffect = engine::Ref<EffectControl>(EffectManager::GetInstance()->PlayPoolEffect(
                EffectType::fx_champ_tropy_02, trophy->gameObject(), engine::Vector3::Zero(),
                rootPanel ? rootPanel->sortingLayerName : std::string(), order, false, false));
    } else {
        // stageSequence counts from 0 and the label from 1, so sequence 6 is shown as 7.
        SetText(lblStageNum, std::to_string(_stageData->stageSequence + 1));
        SetActive(imgTrophy, false);
    }
    // In the single-scene debug mode a made-up record replaces the real one for both results. A
    // failure gets -1 stars, which SetStarCount handles like 0.
    if (DebugManager::IsOnlyOneSceneIngame() && (_subType == SubType::Success || _subType == SubType::Fail)) {
        StageProcess fake;
        fake.stageNum = 999;
        fake.score = 10000;
        fake.star = _subType == SubType::Success ? DebugManager::clearStart() : -1;
        _stageProcess = fake;
    }
}

void StartPopup::ShowStageResult(bool success, int stageNum, bool championsMode, Clear1Tag failedGoal) {
    UIManager& views = Views();
    auto* popup = views.GetpnlView<StartPopup>(UI_VIEW::StartPopup);
    if (!popup) {
        engine::Log::Warning("stage popup: this build cannot make the stage popup");
        return;
    }
    // SetDatas comes before ShowPanel because Show reads the mode and the stage it stores. The
    // failed goal is handed over after ShowPanel, and only for a failure.
    popup->SetDatas(success ? SubType::Success : SubType::Fail, stageNum, championsMode);
    views.ShowPanel(UI_VIEW::StartPopup);
    if (!success) popup->SetFinishFailedPopup(failedGoal);
}

void StartPopup::OnReturnWorldMap() {
    if (SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Lobby)
        LobbyScene::OnReturnWorldMap();
}

void StartPopup::HideHighScoreUsers() {
    SetActive(highScoreUsers, false);
}

// ---- Show ----

void StartPopup::Show(const VIEW_OPTIONS& showOptions) {
    UIPnlView::Show(showOptions);
    // The click flags are rearmed at each show; with isClickClose still set from the last time,
    // OnClickClose would return before leaving the popup.
    isClickNext = false;
    isClickClose = false;
    if (engine::anim::SkeletonAnimation* crown = _ladyBug.get()) crown->gameObject()->SetActive(false);
    engine::Trace::Event("startPopup.show", {{"mode", static_cast<int>(_subType)},
                                             {"stage", _stageData ? _stageData->stageNum : 0},
                                             {"league", _isChampionsLeague}});
    switch (_subType) {
        case SubType::Start:
            if (!_stageData) break;
            SetStartData();
            // The layout comes after the texts are written, because it works from their printed
            // widths. The success and failure cases keep the same order.
            StageLabelLayout(lblStageNum.get(), lblStageText.get());
            break;
        case SubType::Success:
            if (!_stageData) break;
            SetSuccessData();
            ScoreLayout();
            StageLabelLayout(lblStageNum.get(), lblStageText.get());
            break;
        case SubType::Fail:
            if (!_stageData) break;
            SetFailData();
            StageLabelLayout(lblFailStageNum.get(), lblFailStageText.get());
            break;
        case SubType::End:
            break;
    }
}

void StartPopup::SetStartData() {
    SetText(lbQuestionText, LocalizedString::GetString("1302"));
    SetText(lblPlay, LocalizedString::GetString("1320"));
    SetText(lblStageText, LocalizedString::GetString("1323"));
    SetActive(stageInfo, true);
    SetActive(starInfo, true);
    // A league stage starts without stars here whatever its record says. The background and the
    // star skeleton both receive this one value, so they agree.
    const int stars = IsLeagueStage() ? 0 : (_stageProcess ? _stageProcess->star : 0);
    if (StartPopupBgFrame* frame = bgFrame.get()) frame->SetBg(stars);
    SetStarCount(stars, false);
    SetActive(startSection, true);
    SetActive(successSection, false);
    SetActive(failSection, false);
    SetStartItem();
    ReturnCrownEffects(false);
}

// With a number 40 wide, a word 100 wide and a gap of 4, the number gets x = 70 + 4 = 74 and the
// word x = 74 - 40 - 4 = 30. Taking x as the right edge, the word spans -70 to 30 and the number
// 34 to 74.
void StartPopup::StageLabelLayout(eui::Label* number, eui::Label* word) {
    if (!number || !word) return;
    // The word and the number stand 4 units apart, the pair centred.
    const float gap = kStageLabelGap;
    const float numberWidth = Width(number);
    const float x = (numberWidth + Width(word)) / 2.0f + gap;
    SetX(number, x);
    SetX(word, x - numberWidth - gap);
}

void StartPopup::SetStarCount(int stars, bool isClearEvent) {
    engine::anim::SkeletonAnimation* skeleton = starSkeleton.get();
    // A star routine still running from an earlier call is stopped first, even when there is no
    // skeleton, so that it cannot go on beside the new state.
    StopStarAnim();
    if (!skeleton) return;
    skeleton->gameObject()->SetActive(true);
    RenderQueueModifier::SetSortingOrder(skeleton->gameObject(),
                                         (frontPanel ? frontPanel->sortingOrder : 0) + 2);
    engine::anim::AnimationState& state = skeleton->state();
    if (stars <= 0) {
        // Clearing the track alone leaves the skeleton in its last pose, so the setup pose is
        // restored to take away stars shown before.
        state.ClearTrack(0);
        skeleton->skeleton().SetToSetupPose();
        return;
    }
    // Animations are named for one to three stars only; a higher count leaves the skeleton as it
    // is.
    if (stars > 3) return;
    const std::string idle = "idle_0" + std::to_string(stars);
    if (!isClearEvent) {
        state.SetAnimation(0, idle, true);
        return;
    }
    // For a fresh clear with 2 stars, "star_02" plays once and the looping "idle_02" is queued
    // behind it. Without the event flag only the idle loop runs.
    state.SetAnimation(0, "star_0" + std::to_string(stars), false);
    state.AddAnimation(0, idle, true, 0.0f);
    _onStarAnim = StartCoroutine(StarEffect(stars));
}

engine::Routine StartPopup::ShowAnimation() {
    SetIsPlayAnimation(true);
    // The action buttons and the item slots stay hidden until the opening has played, so they
    // cannot be pressed halfway through it.
    SetActive(btnPlay, false);
    SetActive(btnRetry, false);
    SetActive(btnNext, false);
    SetActive(btnFailClose, false);
    for (StartItemSlot& slot : slots)
        SetActive(slot.root, false);
    StartPopupBgFrame* frame = bgFrame.get();
    // The background skeleton is initialised only once, with a frame's wait on either side. On
    // later shows it already exists and is just hidden for one frame.
    if (frame && frame->IsInitedSpineAnimation()) {
        frame->SetVisibleSpineAnimation(false);
        co_await engine::WaitEndOfFrame{};
    } else {
        co_await engine::WaitEndOfFrame{};
        if (frame) frame->InitSpineAnimation(rootPanel ? rootPanel->sortingOrder : 0);
        co_await engine::WaitEndOfFrame{};
    }
    PlayTweenAnimation(static_cast<int>(UITweenGroup::SHOW), true);
    if (engine::anim::Animator* animator = popupAnimator.get()) {
        if (_subType == SubType::Fail) {
            // OnDisable leaves the popup at scale 0, so the failure path sets full size directly
            // before its own animation starts.
            gameObject()->SetLocalScale(engine::Vector3::One());
            animator->SetTrigger("failStart");
        } else {
            animator->SetTrigger("start");
        }
    }
    // Gives the animator a frame to act on the trigger. Otherwise the wait for "FailStart" below
    // could find it not yet playing and end at once.
    co_await engine::WaitFrame{};
    if (frame) {
        if (_subType == SubType::Fail) {
            SetActive(starInfo, false);
            frame->PlayJuiceAnimation(-1);
        } else {
            const int stars = IsLeagueStage() ? (League() ? League()->ChampionsStarCount() : 0)
                                              : (_stageProcess ? _stageProcess->star : 0);
            // A record can carry a negative star count, and PlayJuiceAnimation receives -1 for a
            // failure, so other modes are held at 0 or more.
            frame->PlayJuiceAnimation(std::max(0, stars));
        }
    }
    if (_subType == SubType::Fail)
        co_await engine::WaitUntil([this] { return !IsAnimatorPlaying("FailStart"); });
    else
        co_await engine::WaitUntil([this] { return IsCompleteShowAnimation(); });
    if (_subType == SubType::Start) {
        co_await engine::WaitSeconds(0.3f);
        // The slots appear one after another, 0.05 s apart. With four slots this stage takes about
        // 0.3 + 4 * 0.05 + 0.1 = 0.6 s.
        for (StartItemSlot& slot : slots) {
            SetActive(slot.root, true);
            if (engine::anim::Animator* animator = slot.animator.get()) animator->SetTrigger("start");
            co_await engine::WaitSeconds(0.05f);
        }
        co_await engine::WaitSeconds(0.1f);
    } else if (_subType == SubType::Success) {
        const int stars = ResultStars();
        if (stars > 0) SetStarCount(stars, true);
        co_await engine::WaitSeconds(delayStarSound3);
    }
    const StageManager* stage = StageManager::PeekInstance();
    // A sequence number of 100000 or more counts as an event run. After a failed one the retry
    // button stays hidden and the close buttons are offered instead. Without a stage manager the
    // run counts as an ordinary one.
    const bool eventRun = stage && stage->GetStageInfo().GetSquenceNum() >= 100000;
    if (_subType == SubType::Fail && eventRun) {
        SetActive(btnClose, true);
        SetActive(btnFailClose, true);
        SetActive(btnRetry, false);
    } else {
        // All three buttons are switched on whatever the mode; each sits inside its own section,
        // so only the one in the active section can be seen. btnFailClose stays hidden on this
        // path.
        SetActive(btnPlay, true);
        SetActive(btnRetry, true);
        SetActive(btnNext, true);
        if (_subType == SubType::Start && _stageData) PlayLadyBugAnim();
    }
    co_await engine::WaitSeconds(0.2f);
    OnCompleteShowAction();
}

void StartPopup::OnCompleteShowAction() {
    UIPnlView::OnCompleteShowAction();
    if (!_stageData) return;
    LoadHighScore();
    if (_subType == SubType::Success) SuccessOpenAnimation(ResultStars());
    const bool inLobby = SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::Lobby;
    const int best = _stageProcess ? _stageProcess->star : 0;
    const TournamentData* league = LocalData::tournamentData.get();
    // The league hint needs an ordinary stage opened in the lobby, time left in the tournament and
    // a best result of 1 or 2 stars. The text names the stars still to win: a best of 2 gives "1".
    if (inLobby && _subType == SubType::Start && !IsLeagueStage() && league && league->leftTime() > 0 &&
        (best == 1 || best == 2)) {
        PopupManager::AddInfo info{{"spine", "popup_league"},
                                   {"spine_ani_name", "tournament"},
                                   {"spine_offset_y", "12"},
                                   {"spine_scale", "0.8"},
                                   {"effect_name", "fx_star_league_popup_backlight_001"},
                                   {"effect_offset_y", "70"},
                                   {"tempOffesetY", "18"}};
        PopupManager::OpenCommonPopup("5601", LocalizedString::GetString("5606", {std::to_string(3 - best)}),
                                      std::move(info), std::string(PopupButtonType::CONFIRM), nullptr);
    }
    PlayerData* player = LocalData::playerData.get();
    // The notice requires both the opened stage and the player's head stage to be the notice
    // stage, so returning to it after further progress does not open it.
    if (_stageData->stageNum == kStartItemNoticeStage && player &&
        player->headStage() == kStartItemNoticeStage &&
        !engine::io::PreferenceStore::HasKey(kStartItemNoticeKey)) {
        // The key is stored before the panel opens, so a second pass through this method finds it
        // and leaves the notice closed.
        engine::io::PreferenceStore::SetInt(kStartItemNoticeKey, 1);
        VIEW_OPTIONS plain;
        plain.isShowAnimation = false;
        plain.isHideAnimation = false;
        plain.isBackDimmedArea = false;
        Views().ShowPanel(UI_VIEW::StartItemOpenAlarmPopup, plain);
    }
}

void StartPopup::LoadHighScore() {
    UIHighScoreUsers* strip = highScoreUsers.get();
    if (!strip) return;
    // The strip is anchored only once, on the first show to get this far. That happens before the
    // league check, so a league stage can be the one that does it.
    if (!_initedAnchored) {
        strip->AnchorToBottom();
        _initedAnchored = true;
    }
    if (IsLeagueStage()) return;
    // A result waits 1.3 s before the strip appears. The start screen waits 1 s while the ladybug
    // animation is flagged and 0.1 s otherwise.
    const float wait = _subType == SubType::Start ? (_isLadyAnimPlay ? 1.0f : 0.1f) : 1.3f;
    // A delay still pending is stopped before a new one starts, so that two routines do not both
    // show the strip.
    if (_highScoreRoutine) StopCoroutine(_highScoreRoutine);
    _highScoreRoutine = StartCoroutine(HighScoreDelay(wait));
}

// Counts the delay routine as well as the strip's own movement, so the wait before the strip
// appears is also reported as settling.
bool StartPopup::HighScoreSettling() const {
    if (_highScoreRoutine) return true;
    const UIHighScoreUsers* strip = highScoreUsers.get();
    return strip && strip->Settling();
}

engine::Routine StartPopup::HighScoreDelay(float seconds) {
    co_await engine::WaitSeconds(seconds);
    // The strip is fetched again after the wait, because the Ref may have become empty in the
    // meantime.
    if (UIHighScoreUsers* strip = highScoreUsers.get())
        strip->Show(_stageData ? _stageData->stageNum : 0, false, static_cast<int>(_subType));
}

// ---- Hide ----

void StartPopup::Hide() {
    UIPnlView::Hide();
    // Bubbles and crown effects are dealt with as hiding begins, but the background skeleton stays
    // until OnCompleteHideAction, so it remains visible through the hide animation.
    if (StartPopupBgFrame* frame = bgFrame.get()) frame->SetBubbleEffect(0);
    ReturnCrownEffects(true);
}

engine::Routine StartPopup::HideAnimation() {
    SetIsPlayAnimation(true);
    // The pending strip is cancelled first, or it could slide in while the popup is closing.
    // Clearing the handle also keeps HighScoreSettling from reporting it.
    if (_highScoreRoutine) StopCoroutine(_highScoreRoutine);
    _highScoreRoutine = {};
    UIHighScoreUsers* strip = highScoreUsers.get();
    // In the Start and End modes the strip slides out and the popup waits for it; with a result
    // still in place it is switched off at once.
    if (strip && (_subType == SubType::Start || _subType == SubType::End)) {
        strip->Hide();
        co_await engine::WaitSeconds(strip->SlideDuration());
    }
    SetActive(highScoreUsers, false);
    co_await UIPnlView::HideAnimation();
}

void StartPopup::OnCompleteHideAction() {
    UIPnlView::OnCompleteHideAction();
    if (StartPopupBgFrame* frame = bgFrame.get()) frame->SetVisibleSpineAnimation(false);
    if (_subType == SubType::Start) {
        // The flag is raised around the resets because Set can fire the onChange handlers; it
        // marks these changes as made by code and not by a tap.
        _updatingToggles = true;
        for (StartItemSlot& slot : slots)
            if (eui::Toggle* toggle = slot.toggle.get()) toggle->Set(false);
        _updatingToggles = false;
    }
    SetActive(highScoreUsers, false);
    SetActive(_successCharacter, false);
}

void StartPopup::OnEnable() {
    const engine::Ref<StartPopup> self(this);
    // The listener ids are kept so that OnDisable can remove exactly these registrations. Without
    // that pairing, each time the popup is enabled would add another set.
    _buyListener =
        Messenger::AddListener<std::string>(MessengerEvent::CallbackSendBuy, [self](const std::string& code) {
            if (StartPopup* popup = self.get()) popup->CallbackSendBuyItem(code);
        });
    _startAdListener = Messenger::AddListener<bool>(MessengerEvent::StartShowAD, [self](bool ok) {
        if (StartPopup* popup = self.get()) popup->StartADEvent(ok);
    });
    _endAdListener = Messenger::AddListener<bool>(MessengerEvent::EndShowAD, [self](bool ok) {
        if (StartPopup* popup = self.get()) popup->EndADEvent(ok);
    });
    // OnDisable only switches the trophy effect off, so it can be switched on again here without
    // being played anew.
    if (EffectControl* trophy = _trophyEffect.get()) trophy->gameObject()->SetActive(true);
    SetActive(highScoreUsers, false);
}

void StartPopup::OnDisable() {
    Messenger::RemoveListener(MessengerEvent::CallbackSendBuy, _buyListener);
    Messenger::RemoveListener(MessengerEvent::StartShowAD, _startAdListener);
    Messenger::RemoveListener(MessengerEvent::EndShowAD, _endAdListener);
    _buyListener = _startAdListener = _endAdListener = 0;
    // The star glows are destroyed and their list emptied, while the selection, shine and trophy
    // effects below are only switched off and kept for later use.
    for (const auto& glow : _starGlows)
        if (engine::GameObject* g = glow.get()) engine::Destroy(g);
    _starGlows.clear();
    for (StartItemSlot& slot : slots)
        SetActive(slot.selectionEffect, false);
    if (EffectControl* shine = _shineEffect.get()) shine->gameObject()->SetActive(false);
    if (EffectControl* trophy = _trophyEffect.get()) trophy->gameObject()->SetActive(false);
    gameObject()->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
    // This is reached with mode Start when the start screen was closed in the lobby. An exit from
    // the game scene has changed the mode to End, so it normally skips this step.
    if (_subType == SubType::Start) OnReturnWorldMap();
    if (engine::GameObject* character = _failCharacter.get()) engine::Destroy(character);
    _failCharacter = {};
    SetActive(btnClose, true);
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetEnabled(true);
    _isLadyShow = false;
}

// ---- Close and the back key ----

bool StartPopup::InIngameScene() const {
    return SceneManager::GetInstance()->currentScene() == SceneManager::SceneName::InGame;
}

void StartPopup::StopStarAnim() {
    if (_onStarAnim) StopCoroutine(_onStarAnim);
    _onStarAnim = {};
}

// Does nothing when no game scene is present, so it can be called without checking the current
// scene.
void StartPopup::ToLobby() {
    if (IngameScene* scene = FindIngameScene()) scene->ChangeLobbySacene();
}

void StartPopup::TestSceneExit() {
    if (IngameScene* scene = FindIngameScene()) scene->IngameTestScene_OnExit();
}

void StartPopup::OnClickClose() {
    StopStarAnim();
    if (engine::anim::Animator* animator = popupAnimator.get()) animator->SetEnabled(true);
    // Hiding comes before the isClickClose test, so a repeated click may ask for it again, but the
    // exit steps after the test run once per show. A success popup is not hidden at this point.
    if (_subType != SubType::Success) Views().HidePanel(UI_VIEW::StartPopup);
    if (isClickClose) return;
    isClickClose = true;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    LocalData::clickedNextStage = false;
    if (DebugManager::IsOnlyOneSceneIngame()) {
        Views().HidePanel(UI_VIEW::StartPopup);
        TestSceneExit();
        return;
    }
    // League play ends with the popup: the local flag and the in-game mode held by the league data
    // are both reset before the exit below.
    if (IsLeagueStage()) {
        _isChampionsLeague = false;
        if (ChampionsLeagueData* league = League()) {
            league->GetChampionsIngameMode(false);
            league->SetClearChampionsLastData();
        }
    }
    switch (_subType) {
        case SubType::Fail:
            ToLobby();
            _subType = SubType::End;
            break;
        case SubType::Start:
            // In the lobby, closing the start screen only hides it and the mode stays Start, which
            // OnDisable relies on to call OnReturnWorldMap. In the game scene it leads to the
            // lobby.
            if (InIngameScene()) {
                ToLobby();
                _subType = SubType::End;
            }
            break;
        case SubType::Success:
            AfterClearExit();
            // While an advertisement has been started the mode stays Success; otherwise the exit
            // is complete and End keeps the back key from running another.
            if (!_adStarted) _subType = SubType::End;
            break;
        case SubType::End:
            break;
    }
}

// Returns true on every path, including a start screen in the lobby, where nothing else is done.
// End is tested first, so a second key press after an exit has no effect.
bool StartPopup::CallAndoirdBackKey() {
    if (_subType == SubType::End) return true;
    if (DebugManager::IsOnlyOneSceneIngame()) {
        TestSceneExit();
        _subType = SubType::End;
        return true;
    }
    if (_subType == SubType::Success || _subType == SubType::Fail ||
        (_subType == SubType::Start && InIngameScene())) {
        // The star routine is stopped before the scene changes, as in OnClickClose, and End is set
        // last to record that the exit has been made.
        StopStarAnim();
        ToLobby();
        _subType = SubType::End;
    }
    return true;
}

void StartPopup::OnClickQuestion() {
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    // The help panel is opened without hiding this popup, so the mode and the chosen items are
    // left as they are.
    Views().ShowPanel(UI_VIEW::StartItemHelpPopup);
}
