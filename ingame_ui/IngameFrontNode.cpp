/*
 * Builds and drives the in-game HUD: score, moves, goals, character, boosters, pause button and
 * boss display. BuildTemplate creates the object tree; AutoSetting later finds the parts in it by
 * name, and InitIngameFront fills them from the current stage and registers the observers that
 * refresh goals and boss charge. Most methods then forward to a sub-node held by reference, doing
 * nothing or returning null when it is absent. Stage results branch here into the scoring banner,
 * the continue offer or the fail acting, and StageManager is told when to go on. Start items run
 * as staggered coroutines that share the list of cells already taken.
 */
#include "ingame_ui/IngameFrontNode.h"

#include <algorithm>
#include <optional>

#include "board/GenerateCandyData.h"
#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/IngameConstData.h"
#include "core/LocalData.h"
#include "core/ObjPoolManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/TutorialData.h"
#include "core/VariableManager.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Ease.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenScale.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "ingame_ui/IngameFrontScoreNode.h"
#include "ingame_ui/IngameSideTooltipNode.h"
#include "ingame_ui/IngameTutorialPopup.h"
#include "ingame_ui/IngameTweenManager.h"
#include "ingame_ui/IngameWarningLimitNode.h"
#include "missions/BossMissionNode.h"
#include "missions/IngameStageItemNode.h"
#include "missions/MissionFailActingJackNode.h"
#include "missions/MissionNode.h"
#include "missions/MissionNoticePopup.h"
#include "missions/MissionPanelNode.h"
#include "missions/UseStageItem.h"
#include "pieces/Candy.h"
#include "social/ChampionsLeagueData.h"
#include "ui/UIDimmedArea.h"
#include "ui/UIManager.h"

namespace {

using engine::GameObject;
using GameState = StageManager::GameState;

// Where the HUD's parts sit on the 640 x 1136 design screen (origin at its centre).
// The score ring, the goals and the moves share the band over the board; the character and the
// pause button stand in the strip between that band and the board's top; the side tooltip's bubble
// hangs from its top-left corner in that strip, clear of the board.
constexpr engine::Vector3 kScorePosition{-225.0f, 450.0f, 0.0f};
// With the origin at the centre, x runs from -320 to 320 and y from -568 to 568, up being
// positive. The goals at y 470 therefore sit 98 units below the top edge.
constexpr engine::Vector3 kGoalsPosition{-50.0f, 470.0f, 0.0f};
constexpr engine::Vector3 kLimitPosition{240.0f, 450.0f, 0.0f};
constexpr engine::Vector3 kCatPosition{-200.0f, 315.0f, 0.0f};
// The button's face is 64 x 64, so around x 265 it covers 233 to 297 and stays 23 units inside the
// right edge at 320.
constexpr engine::Vector3 kPausePosition{265.0f, 320.0f, 0.0f};
constexpr engine::Vector3 kWarningPosition{60.0f, 320.0f, 0.0f};
constexpr engine::Vector3 kSideTooltipPosition{-160.0f, 370.0f, 0.0f};

// Missing league data counts as not ended. With data, a remaining time of exactly 0 already counts
// as ended.
bool LeagueHasEnded() {
    const ChampionsLeagueData* league = LocalData::championsData.get();
    return league && league->leftTime() <= 0;
}

}  // namespace

// The object names given here are a contract: AutoSetting looks up "btnStop",
// "MissionFailActionNode" and the sub-nodes' kObjectName values directly under this root, so
// renaming one in a single place leaves its reference empty. The returned component has no
// references yet; they are filled by AutoSetting.
IngameFrontNode* IngameFrontNode::BuildTemplate(GameObject* parent) {
    GameObject* root = GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 10;
    IngameFrontScoreNode::BuildTemplate(root)->gameObject()->SetLocalPosition(kScorePosition);
    IngameFrontLimitNode::BuildTemplate(root)->gameObject()->SetLocalPosition(kLimitPosition);
    IngameWarningLimitNode::BuildTemplate(root)->gameObject()->SetLocalPosition(kWarningPosition);
    IngameSideTooltipNode::BuildTemplate(root)->gameObject()->SetLocalPosition(kSideTooltipPosition);
    CatNode::BuildTemplate(root)->gameObject()->SetLocalPosition(kCatPosition);
    MissionPanelNode* goals = MissionPanelNode::Build(root);
    // These goal displays all get the same spot, since they are alternatives inside one panel
    // tree. A path that is not found is skipped, so the list may name more nodes than the panel
    // has.
    for (const char* node : {"Pos/RemoveMissionNode", "Pos/MissionNode0", "Pos/MissionNode2",
                             "Pos/MissionNode4", "Pos/MissionNode6", "Pos/MissionNode7"})
        if (GameObject* display = goals->gameObject()->Find(node)) display->SetLocalPosition(kGoalsPosition);
    IngameStageItemNode::Build(root);
    GameObject::Create("MissionFailActionNode", root);
    GameObject* pause = GameObject::Create("btnStop", root);
    pause->SetLocalPosition(kPausePosition);
    auto* face = pause->AddComponent<engine::ui::Sprite>();
    face->atlas = "ingame_ui";
    face->spriteName = "btn_pause";
    face->SetDimensions(64, 64);
    face->depth = 2;
    pause->AddComponent<engine::ui::BoxCollider>();
    pause->AddComponent<engine::ui::Button>();
    auto* label = GameObject::Create("lblPause", pause)->AddComponent<engine::ui::Label>();
    label->SetText("II");
    label->SetFontSize(34);
    label->SetDimensions(60, 40);
    label->depth = 3;
    return root->AddComponent<IngameFrontNode>();
}

// Two sources can say yes: the live league data's own flag, or the record of the stage whose
// number the manager has saved. The second is asked whenever the first is missing or false.
bool IngameFrontNode::IsChampionsIngameMode() {
    if (const ChampionsLeagueData* league = LocalData::championsData.get();
        league && league->GetChampionsIngameMode())
        return true;
    const StageManager* manager = StageManager::PeekInstance();
    const StageDataManager* stages = StageDataManager::PeekInstance();
    // Both managers are needed for the lookup. Without either, data stays null and the answer is
    // false.
    const StageData* data =
        manager && stages ? stages->GetStageDataByStageNum(manager->GetSavedSendStageNum()) : nullptr;
    return data && data->isChampionLeagueStage;
}

// Resolves the references by name and may run more than once: InitIngameFront calls it on each
// set-up. Apart from the fail-acting container, a part that is not found leaves its reference as
// it was, so users of these references must still check for null.
void IngameFrontNode::AutoSetting() {
    GameObject* root = gameObject();
    // 1.
    if (GameObject* tooltip = root->Find(IngameSideTooltipNode::kObjectName)) {
        _sideTooltipNode = tooltip->GetComponent<IngameSideTooltipNode>();
        if (IngameSideTooltipNode* node = _sideTooltipNode.get()) node->AutoSetting();
    }
    // 2.
    if (GameObject* warning = root->Find(IngameWarningLimitNode::kObjectName)) {
        _warningLimitNode = warning->GetComponent<IngameWarningLimitNode>();
        if (IngameWarningLimitNode* node = _warningLimitNode.get()) node->AutoSetting();
    }
    // 3.
    _trmMissionFailAction = root->Find("MissionFailActionNode");
    // 4. The pause button's one click handler.
    GameObject* pause = root->Find("btnStop");
    if (engine::ui::Button* button = pause ? pause->GetComponent<engine::ui::Button>() : nullptr) {
        _btnStop = button;
        // Clearing first keeps a repeated run from stacking handlers; after two runs without it,
        // one click would call OnClickStop twice.
        button->onClick.clear();
        // The handler holds a Ref and resolves it at click time, so a click that arrives after the
        // HUD is gone does nothing.
        button->AddOnClick([handle = engine::Ref<IngameFrontNode>(this)] {
            if (IngameFrontNode* hud = handle.get()) hud->OnClickStop();
        });
    }
    // 5.
    if (auto* panel = root->GetComponent<engine::ui::Panel>()) panel->sortingOrder = kSortingOrder;
    // The sub-nodes the board reaches before the first set-up.
    if (GameObject* limit = root->Find(IngameFrontLimitNode::kObjectName))
        _limitNode = limit->GetComponent<IngameFrontLimitNode>();
    if (GameObject* cat = root->Find(CatNode::kObjectName)) _catNode = cat->GetComponent<CatNode>();
    if (GameObject* panel = root->Find(MissionPanelNode::kObjectName))
        _missionPanelNode = panel->GetComponent<MissionPanelNode>();
    if (GameObject* bar = root->Find(IngameStageItemNode::kObjectName))
        _stageItemNode = bar->GetComponent<IngameStageItemNode>();
    if (GameObject* score = root->Find(IngameFrontScoreNode::kObjectName))
        _scoreNode = score->GetComponent<IngameFrontScoreNode>();
}

// Decided by the stage's finish type. The boss panel set-up, the charge refresh and the continue
// delay test the game mode instead, so a change to what counts as a boss stage has to consider
// both fields.
bool IngameFrontNode::IsBossStage() const {
    StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetStageInfo().GetFinishType() == Clear1Tag::COMPLETE1_KILLGUARDIAN;
}

// ---- Set-up ----

void IngameFrontNode::InitIngameFront() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageInfo& stage = manager->GetStageInfo();
    // 1. The sub-nodes, by name, placed for the screen.
    AutoSetting();
    // Anchoring comes after AutoSetting, which supplies the nodes, and before the move counter's
    // world position is stored below, so that the stored point is the one after placement.
    UpdateAnchors();
    // 2.
    const Clear1Tag finish = stage.GetFinishType();
    const GameMode mode = stage.GetGameMode();
    // 3.
    if (IngameFrontScoreNode* score = _scoreNode.get()) score->SetScoreInfo(stage.GetGradeScoreVec());
    // 4. The character waits, unseen, for its intro; boss stages have none.
    if (CatNode* cat = _catNode.get()) {
        // The finish type alone decides this. On a boss stage the character is hidden and neither
        // its resources nor its first emotion are loaded here.
        const bool shown = finish != Clear1Tag::COMPLETE1_KILLGUARDIAN;
        cat->Show(shown);
        if (shown) {
            cat->LoadResourceChar(mode);
            cat->StartEmotion(CatNode::CatEmotionType::CatEmotionType_Define);
        }
    }
    // 5.
    if (IngameFrontLimitNode* limit = _limitNode.get()) _limitNodeWorldPos = limit->GetWorldPos();
    // 6.
    if (MissionPanelNode* panel = _missionPanelNode.get()) panel->InitMissionList();
    // 7.
    InitGameModeInfo();
    // Runs after the character's resources and first emotion are set, because it may clear the
    // character's intro callback.
    InitGenerateInfo();
    // 8.
    if (IngameSideTooltipNode* tooltip = _sideTooltipNode.get()) {
        const VariableManager* variables = VariableManager::GetInstance();
        // A stage without tooltip data gives a null pointer, which is passed on as an empty
        // optional. The tooltip is thus told about the lack of text too, and does not keep what an
        // earlier set-up gave it.
        const SideTooltipInfo* info =
            variables ? variables->GetSideTooltipInfo(stage.GetStageNum()) : nullptr;
        tooltip->SetTooltip(info ? std::optional<SideTooltipInfo>(*info) : std::nullopt);
    }
    if (IngameWarningLimitNode* warning = _warningLimitNode.get()) warning->SetLimitNode();
    // 9.
    if (IngameFrontLimitNode* limit = _limitNode.get()) {
        limit->gameObject()->SetActive(true);
        // The flag is true for a stage limited by turns and false for every other limit type.
        limit->Init(stage.GetLimitType() == Clear2Tag::COMPLETE2_TURN);
    }
    // 10.
    if (IngameStageItemNode* bar = _stageItemNode.get()) bar->Init();
    // 11.
    _lstStartItem.clear();

    // Registered at the end, once the nodes that the callbacks reach have been set up. The state
    // object belongs to the manager and not to the HUD, so the callbacks hold a Ref and OnDestroy
    // replaces them with empty ones.
    manager->GetStageState().SetObserverRefreshMission([handle = engine::Ref<IngameFrontNode>(this)] {
        if (IngameFrontNode* hud = handle.get()) hud->RefreshMission();
    });
    manager->GetStageState().SetObserverRefreshGameMode([handle = engine::Ref<IngameFrontNode>(this)] {
        if (IngameFrontNode* hud = handle.get()) hud->RefreshGameModeInfo();
    });
}

// Only the guardian game mode has anything to pass on: the boss's shield count. It runs after
// InitMissionList, so the panel has built its list before it receives boss data.
void IngameFrontNode::InitGameModeInfo() {
    StageManager* manager = StageManager::PeekInstance();
    MissionPanelNode* panel = _missionPanelNode.get();
    if (!manager || !panel || manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN)
        return;
    panel->SetBossInfo(manager->GetStageInfo().GetBossShieldNum());
}

void IngameFrontNode::InitGenerateInfo() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseInfo* phase = manager ? manager->GetCurPhaseInfo() : nullptr;
    // Stages that regenerate by quantity leave here, which keeps whatever intro callback the
    // character has. With any other type, or with no current phase, the callback is cleared below.
    if (phase && phase->GetGenerateType() == GenerateTag::REGEN_QUANTITY) {
        // The quantities are read and nothing shows them.
        RefreshGenerateInfo();
        return;
    }
    if (CatNode* cat = _catNode.get()) cat->SetFuncFinishIntro(nullptr);
}

void IngameFrontNode::RefreshGenerateInfo() {
    StageManager* manager = StageManager::PeekInstance();
    PhaseInfo* phase = manager ? manager->GetCurPhaseInfo() : nullptr;
    if (!phase || phase->GetGenerateType() != GenerateTag::REGEN_QUANTITY) return;
    int min = 0;
    int max = 0;
    phase->GetGenerateInfo(min, max);
}

void IngameFrontNode::OpenStartMissionPopup() {
    if (MissionPanelNode* panel = _missionPanelNode.get()) {
        // The panel now owns the start of the game, hence the return: falling through would call
        // StartGame while the goal presentation has only begun.
        panel->OpenStartMissionPopup();
        return;
    }
    // Without a goal panel the game starts at once, as at the presentation's end.
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartGame();
}

void IngameFrontNode::ShowMissionIcon() {
    if (MissionPanelNode* panel = _missionPanelNode.get()) panel->ShowMissionIcon();
}

void IngameFrontNode::StartEnterAnimation() {
    if (MissionPanelNode* panel = _missionPanelNode.get()) panel->StartEnterAnimation();
}

MissionNoticePopup* IngameFrontNode::missionNotice() const {
    const MissionPanelNode* panel = _missionPanelNode.get();
    return panel ? panel->missionNoticePopup() : nullptr;
}

// Takes over from the HUD of the other orientation. The score and booster nodes stay this HUD's
// own and are refreshed, while the move counter, the character and the goal panel come from the
// previous HUD so that their running state carries on. A null or identical previous HUD changes
// nothing.
void IngameFrontNode::AutoRotation(IngameFrontNode* previous) {
    if (!previous || previous == this) return;
    StageManager* manager = StageManager::PeekInstance();
    if (IngameFrontScoreNode* score = _scoreNode.get(); score && manager)
        score->SetScoreInfo(manager->GetStageInfo().GetGradeScoreVec());
    if (previous->_limitNode) {
        _limitNode = previous->_limitNode;
        // The move counter changes hands completely, so only one HUD refers to it afterwards. The
        // character and the goal panel below are merely shared: the previous HUD keeps its
        // references to them.
        previous->_limitNode = {};
    }
    if (previous->_catNode) _catNode = previous->_catNode;
    if (previous->_missionPanelNode) {
        _missionPanelNode = previous->_missionPanelNode;
        if (MissionPanelNode* panel = _missionPanelNode.get()) panel->AutoRotation();
    }
    // Called after the references have been taken over, so the character that is told about the
    // rotation is the one now in use.
    if (IngameStageItemNode* bar = _stageItemNode.get()) bar->AutoRotation();
    if (CatNode* cat = _catNode.get()) cat->AutoRotation();
}

// The stage state can outlive the HUD, so its two observers are replaced by empty functions. The
// manager itself may already be gone at this point, hence the null check.
void IngameFrontNode::OnDestroy() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !_missionPanelNode) return;
    manager->GetStageState().SetObserverRefreshMission({});
    manager->GetStageState().SetObserverRefreshGameMode({});
}

// ---- Tutorials ----

bool IngameFrontNode::OpenTutorialPopup(const TutorialData* tutorial) {
    if (!tutorial || !tutorial->GetSequence(0)) return false;
    UIManager* views = UIManager::PeekInstance();
    if (!views) return false;
    ShowBigCat(false);
    // The tutorial dims the board itself (its covers leave the step's pieces to tap).
    UIPnlView::VIEW_OPTIONS options;
    options.isBackDimmedArea = false;
    auto* popup = dynamic_cast<IngameTutorialPopup*>(views->ShowPanel(UI_VIEW::PopupIngameTutorial, options));
    if (!popup) return false;
    popup->Open(tutorial);
    return true;
}

// Two conditions must hold: the tutorial view is in the view stack, and the popup itself reports
// that its text is showing. A tutorial step without text therefore gives false.
bool IngameFrontNode::IsTutorialShowTextPopup() const {
    UIManager* views = UIManager::PeekInstance();
    if (!views || !views->IsContaineViewStack(UI_VIEW::PopupIngameTutorial)) return false;
    auto* popup = views->GetpnlView<IngameTutorialPopup>(UI_VIEW::PopupIngameTutorial);
    return popup && popup->IsShowTextPopup();
}

UseStageItem* IngameFrontNode::OpenTutorialStageItemPopup(StageItemType itemType, int targetRow,
                                                          int targetColumn, std::function<void()> callBack,
                                                          ColorType candyColor) {
    if (itemType == StageItemType::StageItemType_None) return nullptr;
    UIManager* views = UIManager::PeekInstance();
    // Animations, loading, dimming and popup style are all switched off, so the booster panel
    // appears at once and leaves the board visible for the tutorial.
    VIEW_OPTIONS options;
    options.isShowAnimation = false;
    options.isHideAnimation = false;
    options.isLoading = false;
    options.isBackDimmedArea = false;
    options.isPopupStyle = false;
    auto* popup =
        views ? dynamic_cast<UseStageItem*>(views->ShowPanel(UI_VIEW::PopupUseStageItem, options)) : nullptr;
    if (popup) {
        // The panel gets its item and target cell before it is activated. callBack is moved into
        // it and must not be used afterwards.
        popup->SetTutorialItemType(itemType, targetRow, targetColumn, std::move(callBack), candyColor);
        popup->gameObject()->SetActive(true);
    }
    // FinishStageItemPopup is the counterpart that brings the booster bar back.
    HideStageItemNode();
    return popup;
}

// ---- Character ----

void IngameFrontNode::ShowBigCat(bool show) {
    if (CatNode* cat = _catNode.get()) cat->Show(show);
}

// The gate for emotions during play: they are dropped while a tutorial runs and on boss stages, so
// callers need not test for either.
void IngameFrontNode::BigCatState(CatNode::CatEmotionType emotion) {
    CatNode* cat = _catNode.get();
    StageManager* manager = StageManager::PeekInstance();
    if (!cat || !manager) return;
    if (manager->GetGameState() == GameState::TutorialStarted || IsBossStage()) return;
    cat->StartEmotion(emotion);
}

void IngameFrontNode::StartCatHappy(bool isFinishStage) {
    BigCatState(isFinishStage ? CatNode::CatEmotionType::CatEmotionType_HappyEndless
                              : CatNode::CatEmotionType::CatEmotionType_Happy);
}

bool IngameFrontNode::IsCatIntroFinished() const {
    // No intro end comes from a character that is not there or not shown: nothing to wait for.
    const CatNode* cat = _catNode.get();
    // The first three tests answer true for a character that can never report an end: none, an
    // inactive one, or one without loaded resources. Without them, a caller waiting on this would
    // wait forever, for example after ShowBigCat(false).
    return !cat || !cat->gameObject()->activeInHierarchy() || !cat->HasCharacter() || cat->IsFinishIntro();
}

void IngameFrontNode::StartCatIntro() {
    // Shown before the intro starts, because set-up may have left the character hidden and
    // IsCatIntroFinished treats a hidden one as finished.
    ShowBigCat(true);
    BigCatState(CatNode::CatEmotionType::CatEmotionType_Intro);
}

// ---- Results ----

void IngameFrontNode::OpenPopupReservedFinish(ReservedFinishType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    UIManager* views = UIManager::PeekInstance();
    // Success is dealt with completely in this branch. Every other type falls through to the
    // failure path below, where the type only travels along to the coroutine.
    if (type == ReservedFinishType::FinishSuccessed) {
        // 1. An open pause popup goes first.
        if (views && views->IsContaineViewStack(UI_VIEW::IngameOptionPopup)) {
            UIPnlView* pause = views->GetpnlView(UI_VIEW::IngameOptionPopup);
            // Being in the view stack is not enough; the pause popup is hidden only if it is also
            // active in the scene.
            if (pause && pause->gameObject()->activeInHierarchy())
                views->HidePanel(UI_VIEW::IngameOptionPopup);
        }
        // 2.-3. The banner's end starts the scoring; without a banner view it starts at once.
        UIPnlView* banner = views ? views->ShowPanel(UI_VIEW::IngameScoringPopup) : nullptr;
        if (!banner) {
            manager->StartScoring();
            return;
        }
        // 4.
        if (UIDimmedArea* dim = views->GetDimmedArea()) dim->OnFade(0.0f, kClearDimAlpha, kClearDimTime);
        return;
    }
    // 1. A league that has ended takes no continue and no acting.
    if (IsChampionsIngameMode() && LeagueHasEnded()) {
        // Both conditions are needed. A league stage with 60 left on the clock still gets the
        // normal offer; at 0 or below it is closed as failed straight away.
        manager->FinishStageWithResult(false);
        return;
    }
    // 2. Without the current phase's record there is no offer to make: the fail acting follows.
    if (!manager->GetCurPhaseInfo()) {
        manager->DoMissionFailActing();
        return;
    }
    // Boss stages have their own waiting time before the continue offer opens.
    const float delay = manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN
                            ? kContinueOfferDelayBoss
                            : kContinueOfferDelay;
    StartCoroutine(OpenMissionItemPopup(type, delay));
    // Calls the character directly and not through BigCatState, so the filter for tutorials and
    // boss stages does not apply. It starts at once, while the offer is still waiting for its
    // delay.
    if (CatNode* cat = _catNode.get()) cat->StartEmotion(CatNode::CatEmotionType::CatEmotionType_Disappoint);
}

// Managers and views are looked up after the wait and not passed in, since the scene may change
// during the delay. If the manager has gone by then, the routine ends without showing anything.
engine::Routine IngameFrontNode::OpenMissionItemPopup(ReservedFinishType /*finishType*/, float delay) {
    co_await engine::WaitSeconds(delay);
    StageManager* manager = StageManager::PeekInstance();
    UIManager* views = UIManager::PeekInstance();
    if (!manager) co_return;
    // 2. An open booster panel closes first.
    if (views) {
        UIPnlView* booster = views->GetpnlView(UI_VIEW::PopupUseStageItem);
        // The cast yields null both for a view that does not exist and for one of another type, so
        // a single test covers both. The active check skips a panel that exists but is not open.
        if (auto* panel = dynamic_cast<UseStageItem*>(booster);
            panel && panel->gameObject()->activeInHierarchy())
            panel->Close();
    }
    // 3.-4.
    VIEW_OPTIONS options;
    options.isShowAnimation = true;
    options.isHideAnimation = false;
    options.isLoading = false;
    options.isBackDimmedArea = true;
    options.isPopupStyle = false;
    UIPnlView* offer = views ? views->ShowPanel(UI_VIEW::PopupIngameMissionItem, options) : nullptr;
    // Without the offer the player has declined it.
    if (!offer) {
        // Keeps the stage moving: with no offer on screen, no player choice could ever lead on to
        // the fail acting.
        manager->DoMissionFailActing();
        co_return;
    }
    // 5.
    if (manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN)
        SoundManager::PlayEffectSound(EffectSound::sound_mission_fail);
}

// Plays what follows a failure. The stage waits for FinishMissionFailActing, which is called here
// when there is nothing to play, and is left to the acting itself when the jack's scene has
// started.
void IngameFrontNode::OpenMissionFailActing(ReservedFinishType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    switch (type) {
        case ReservedFinishType::FailedJackOver: {
            // One acting at a time: an earlier one goes.
            if (GameObject* old = _missionFailActionJackNode.get()) engine::Destroy(old);
            // If the container was not found by AutoSetting, the acting hangs directly under the
            // HUD.
            GameObject* parent = _trmMissionFailAction ? _trmMissionFailAction.get() : gameObject();
            GameObject* node = GameObject::Create("MissionFailActingJackNode", parent);
            // Remembered before the acting starts, so that a later call can find this node and
            // remove it.
            _missionFailActionJackNode = node;
            // The acting ends the stage when the jack has left; without a jack on the fail-cause
            // cell there is nothing to play and the stage ends now.
            if (!node->AddComponent<MissionFailActingJackNode>()->StartFailAction()) {
                engine::Destroy(node);
                manager->FinishMissionFailActing();
            }
            return;
        }
        case ReservedFinishType::FailedBalanceOver:
            return;
        case ReservedFinishType::FailedFullCandy:
            // On earthquake stages the jack's acting leaves first. Nothing else ends the acting
            // yet, so the stage goes on to its end here too rather than waiting for good.
            if (manager->GetStageInfo().GetGameMode() == GameMode::GAMEMODE_EARTHQUAKE)
                if (GameObject* jack = _missionFailActionJackNode.get()) engine::Destroy(jack);
            manager->FinishMissionFailActing();
            return;
        default:
            // Failure types without an acting of their own end at once, so a newly added type does
            // not leave the stage waiting.
            manager->FinishMissionFailActing();
            return;
    }
}

// ---- Pause ----

void IngameFrontNode::OnClickStop() {
    StageManager* manager = StageManager::PeekInstance();
    // Pausing is possible only in normal play. Clicks are dropped in every other game state, and
    // also while the manager still has a tutorial check to make.
    if (!manager || manager->GetGameState() != GameState::Started || manager->isNeedCheckTutorial()) return;
    UIManager* views = UIManager::PeekInstance();
    // The manager's flag is set only when the popup really opened; otherwise the game would
    // believe that an option popup is up. The click sound plays in either case.
    if (views && views->ShowPanel(UI_VIEW::IngameOptionPopup)) manager->setShowOptionPopup(true);
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
}

// ---- Goals, boss, moves and boosters ----

void IngameFrontNode::RefreshMission() {
    // Reached through the observer registered in InitIngameFront as well as by direct calls. The
    // current node is asked for each time and not cached, so a panel that switches nodes needs no
    // extra handling.
    if (MissionNode* node = currMissionNode()) node->RefreshMission();
}

MissionNode* IngameFrontNode::currMissionNode() const {
    const MissionPanelNode* panel = _missionPanelNode.get();
    return panel ? panel->currMissionNode() : nullptr;
}

// The single way to the boss display. The boss methods below all use it and do nothing, or return
// null, when there is no goal panel or the panel has no boss node.
BossMissionNode* IngameFrontNode::GetBossMissionNode() const {
    const MissionPanelNode* panel = _missionPanelNode.get();
    return panel ? panel->bossNode() : nullptr;
}

void IngameFrontNode::RefreshGameModeInfo() {
    StageManager* manager = StageManager::PeekInstance();
    BossMissionNode* boss = GetBossMissionNode();
    if (!manager || !boss || manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) return;
    // The charge is read from the stage state at the moment of the call, so the observer needs to
    // carry no value.
    boss->RefreshBossInfoAttackCharge(manager->GetStageState().GetAttackCharge());
}

void IngameFrontNode::ResumeCompnents() {
    if (BossMissionNode* boss = GetBossMissionNode()) boss->ResumeBoss();
}

GameObject* IngameFrontNode::GetBossMouthWorldPos() const {
    BossMissionNode* boss = GetBossMissionNode();
    return boss ? boss->GetBossMouthWorldPos() : nullptr;
}

GameObject* IngameFrontNode::GetBossDefWorldPos() const {
    BossMissionNode* boss = GetBossMissionNode();
    return boss ? boss->GetBossDefWorldPos() : nullptr;
}

GameObject* IngameFrontNode::GetBossBasketWorldPos() const {
    BossMissionNode* boss = GetBossMissionNode();
    return boss ? boss->GetWaitingBasketPos() : nullptr;
}

void IngameFrontNode::StartBossDamagedAnimation(bool dies, CandyType candyType) {
    if (BossMissionNode* boss = GetBossMissionNode()) boss->StartBossEatOrDiedAnimation(dies, candyType);
}

void IngameFrontNode::StartBossAttackAnimation(CandyType candyType) {
    if (BossMissionNode* boss = GetBossMissionNode()) boss->StartBossAttackAnimation(candyType);
}

void IngameFrontNode::StartBossDefenseAnimation(CandyType candyType) {
    if (BossMissionNode* boss = GetBossMissionNode()) boss->StartBossDefenseAnimation(candyType);
}

// Null means that there is no current goal node, or that the node has no such icon, so callers
// must test the result before they use it as a target.
GameObject* IngameFrontNode::GetMissionIconPosition(int slot) const {
    const MissionNode* node = currMissionNode();
    return node ? node->GetMissionIconPosition(slot) : nullptr;
}

GameObject* IngameFrontNode::GetMissionIconPositionCandyType(CandyType candyType) const {
    const MissionNode* node = currMissionNode();
    return node ? node->GetMissionIconPositionCandyType(static_cast<int>(candyType)) : nullptr;
}

// Zero, a negative value or a missing counter leaves everything untouched, the booster bar
// included. A value of 5, for example, is handed to the counter and then the bar is hidden.
void IngameFrontNode::AddExtraLimitInfo(int value) {
    IngameFrontLimitNode* limit = _limitNode.get();
    if (value <= 0 || !limit) return;
    limit->AddExtraLimitInfo(value);
    HideStageItemNode();
}

void IngameFrontNode::HideStageItemNode() {
    if (IngameStageItemNode* bar = _stageItemNode.get()) bar->gameObject()->SetActive(false);
}

void IngameFrontNode::FinishStageItemPopup() {
    if (IngameStageItemNode* bar = _stageItemNode.get()) bar->gameObject()->SetActive(true);
}

// ---- Start items ----

bool IngameFrontNode::StartItem(int index, StartItemType item, CandyType candyType) {
    // Reserves a random plain candy for one start item and schedules its replacement. False means
    // no phase or no free candy, and then nothing has been recorded or started.
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    // 1.-2. Columns ascending, rows ascending within each.
    std::vector<Candy*> candidates;
    // Only the enabled columns are scanned, with the upper bound excluded: for a range of 9 to 18,
    // columns 9 to 17 are looked at. A negative lower bound is raised to 0.
    for (int column = std::max(0, phase->GetEnableColumnCount()); column < phase->GetEnableColumnMaxCount();
         ++column) {
        for (int row = 0; row < phase->GetCandyRowCount(); ++row) {
            Candy* candy = phase->GetCandy(row, column);
            // A candy that is locked or busy animating cannot be replaced. The animation flag also
            // excludes the candies chosen by earlier calls, because it is set on them below.
            if (!candy || candy->GetCandyType() != CandyType::CandyType_Color || candy->IsLockState() ||
                candy->IsPlayingAnimation())
                continue;
            const bool taken =
                std::any_of(_lstStartItem.begin(), _lstStartItem.end(), [&](const StartItemData& d) {
                    // The cell is compared as well as the candy, because the chosen candy is later
                    // removed and its flag goes with it. Entries stay in the list until
                    // InitIngameFront clears it, so a cell is used once per set-up.
                    return d._startItemRow == row && d._startItemColumn == column;
                });
            if (!taken) candidates.push_back(candy);
        }
    }
    // 3.
    if (candidates.empty()) return false;
    // 4.-5.
    Candy* chosen = candidates[static_cast<size_t>(
        engine::World::Current().random().Range(0, static_cast<int>(candidates.size())))];
    // Marks the candy as busy from now on, although its replacement may come only after the delay.
    // The draw above is valid because an empty list has already returned.
    chosen->SetPlayingAnimation(true);
    // 6.-7. A squeezer keeps the candy's colour.
    StartItemData data;
    data._startItemRow = chosen->GetRow();
    data._startItemColumn = chosen->GetColumn();
    data._startItemType = item;
    data._startItemCandyType = candyType;
    data._startItemColorType =
        candyType == CandyType::CandyType_Balloon ? chosen->GetColorType() : ColorType::ColorType_None;
    // Recorded before the coroutine starts, so the next call already sees this cell as taken.
    _lstStartItem.push_back(data);
    engine::Trace::Event("hud.startItem", {{"index", index},
                                           {"row", data._startItemRow},
                                           {"column", data._startItemColumn},
                                           {"kind", static_cast<int>(candyType)}});
    // 8.
    StartCoroutine(OnCreateStartItem(static_cast<float>(index) * kStartItemInterval, data));
    return true;
}

// data is taken by value: the coroutine outlives the call in StartItem, and a reference to the
// local there would dangle after the first wait.
engine::Routine IngameFrontNode::OnCreateStartItem(float delay, StartItemData data) {
    // Index 0 gives a delay of 0 and starts without waiting. With an interval of 0.3 seconds,
    // index 2 would start after 0.6, so the items appear one after another.
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) co_return;
    // The old candy leaves its cell before the new piece is created in the same place.
    phase->RemoveCandyPos(data._startItemRow, data._startItemColumn, false, false);
    GenerateCandyData made;
    made.SetData(data._startItemCandyType, data._startItemColorType, data._startItemColumn,
                 data._startItemRow);
    // Held as a Ref because the piece may be destroyed during the waits below; it is resolved anew
    // after each one.
    const engine::Ref<Candy> candy(
        manager->AppearCandy(phase->GetIndex(), data._startItemRow, data._startItemColumn, made, true));
    if (!candy) {
        // The item is reported as done even though no piece appeared, just as on the normal path,
        // so the manager does not keep waiting for it.
        manager->RemoveStartItem(data._startItemType);
        co_return;
    }
    candy->gameObject()->SetLocalScale({0.0f, 0.0f, 1.0f});
    float scale = 0.0f;
    // Grows the piece by elapsed time, so the speed does not depend on the frame rate. With a
    // growth of 5, frames of 0.1 seconds and a maximum of 1.5, the scales shown are 0, 0.5 and
    // 1.0; the next value ends the loop, and the exact maximum is set after it.
    while (scale < kStartItemMaxScale) {
        Candy* piece = candy.get();
        if (!piece) break;
        piece->gameObject()->SetLocalScale({scale, scale, 1.0f});
        scale += kStartItemGrowth * engine::Time::deltaTime();
        co_await engine::WaitFrame{};
    }
    // Runs before the piece is checked, so the item is taken off even if the piece vanished while
    // growing. The manager is fetched again because frames have passed.
    if (StageManager* stage = StageManager::PeekInstance()) stage->RemoveStartItem(data._startItemType);
    Candy* piece = candy.get();
    if (!piece) co_return;
    piece->gameObject()->SetLocalScale({kStartItemMaxScale, kStartItemMaxScale, kStartItemMaxScale});
    auto* settle =
        engine::ui::TweenScale::Begin(piece->gameObject(), kStartItemSettleTime, engine::Vector3::One());
    if (settle) {
        settle->method = engine::ui::TweenMethod::EaseIn;
        // The finishing step waits for the piece to settle at normal size. The callback holds Refs
        // to both the HUD and the piece; a lost piece arrives as null and OnFinishStartItem
        // ignores it.
        settle->AddOnFinished(
            [handle = engine::Ref<IngameFrontNode>(this), candy] {
                if (IngameFrontNode* hud = handle.get()) hud->OnFinishStartItem(candy.get());
            },
            true);
    } else {
        // Without a tween there is no end to wait for, so the final size and the finishing step
        // follow immediately.
        piece->gameObject()->SetLocalScale(engine::Vector3::One());
        OnFinishStartItem(piece);
    }
    SoundManager::PlayEffectSound(EffectSound::sound_startitem_bomb);
}

// Gives the new piece its impact: pushes the candies around it, plays the effect and passes its
// cell to the rule manager. The position is read from the piece itself and not from the list, so
// it is the cell where it is now.
void IngameFrontNode::OnFinishStartItem(Candy* candy) {
    if (_lstStartItem.empty() || !candy) return;
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return;
    const int row = candy->GetRow();
    const int column = candy->GetColumn();
    // The neighbours are pushed out and back; the centre is the new piece, never a plain candy.
    for (size_t i = 0; i < IngameConstData::cBossAttackRow.size(); ++i) {
        // The offset and push tables are read with the same index, so they must stay equally long
        // and in the same order. For a piece at row 4, column 5, an offset of -1, 0 looks at row
        // 3, column 5.
        Candy* near = phase->GetCandy(row + IngameConstData::cBossAttackRow[i],
                                      column + IngameConstData::cBossAttackColumn[i]);
        // Candies that are already moving, claimed by an owner (0 or above), left of the first
        // enabled column or not plain coloured ones are left alone, so the push does not disturb
        // another animation or a special piece.
        if (!near || near->IsPlayingAnimation() || near->IsSubDirectioAniamtion() ||
            near->GetPreoccufiedOwner() >= 0 || near->GetColumn() < phase->GetEnableColumnCount() ||
            near->GetCandyType() != CandyType::CandyType_Color)
            continue;
        near->StartMoveBackAnimation(IngameTweenManager::TweenType::BOSSATTACK_CANDY_OUTIN,
                                     IngameConstData::cBossAttackMoveRowGab[i],
                                     IngameConstData::cBossAttackMoveColumnGab[i], true, nullptr);
    }
    if (EffectManager* effects = EffectManager::GetInstance()) {
        ObjPoolManager* pools = ObjPoolManager::GetInstance();
        // The effect is placed at the piece's world position and parented to the pool object, not
        // to the piece, so it does not depend on how long the piece lives.
        effects->PlayEffect(EffectType::fx_start_Item_spotshot_001, pools ? pools->gameObject() : nullptr,
                            candy->gameObject()->position(), "", kStartItemEffectSortingOrder);
    }
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance())
        rules->SetUpDownLeftRightMarkUpdate(row, column);
}
