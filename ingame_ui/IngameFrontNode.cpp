#include "ingame_ui/IngameFrontNode.h"

#include <algorithm>

#include "board/GenerateCandyData.h"
#include "board/PhaseState.h"
#include "board/StageManager.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "engine/anim/AnimationTable.h"
#include "engine/scene/World.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "ingame_ui/IngameFrontLimitNode.h"
#include "missions/BossMissionNode.h"
#include "missions/IngameStageItemNode.h"
#include "missions/MissionNode.h"
#include "missions/MissionNoticePopup.h"
#include "missions/MissionPanelNode.h"
#include "pieces/Candy.h"
#include "pieces/PieceFactory.h"
#include "ui/UIManager.h"

namespace {

using GameState = StageManager::GameState;

engine::GameObject* Child(engine::GameObject* parent, const char* name) {
    return engine::GameObject::Create(name, parent);
}

bool IsChampionsStage(const StageManager& manager) {
    StageDataManager* stages = StageDataManager::PeekInstance();
    const StageData* data = stages ? stages->GetStageDataByStageNum(manager.GetSavedSendStageNum()) : nullptr;
    return data && data->isChampionLeagueStage;
}

bool ShowView(UI_VIEW view) {
    UIManager* views = UIManager::PeekInstance();
    return views && views->ShowPanel(view) != nullptr;
}

}  // namespace

IngameFrontNode* IngameFrontNode::BuildTemplate(engine::GameObject* parent) {
    engine::GameObject* root = engine::GameObject::Create(kObjectName, parent);
    root->AddComponent<engine::ui::Panel>()->depth = 10;
    Child(root, "LimitNode")->AddComponent<IngameFrontLimitNode>();
    Child(root, "CatNode")->AddComponent<CatNode>();
    MissionPanelNode::Build(root);
    IngameStageItemNode::Build(root);
    Child(root, "MissionFailActionNode");
    engine::GameObject* pause = Child(root, "BtnPause");
    pause->AddComponent<engine::ui::BoxCollider>();
    pause->AddComponent<engine::ui::Button>();
    Child(root, "SideTooltip")->SetActive(false);
    Child(root, "Warning")->SetActive(false);
    return root->AddComponent<IngameFrontNode>();
}

void IngameFrontNode::AutoSetting() {
    engine::GameObject* root = gameObject();
    auto find = [root](const char* name) { return root->Find(name); };
    if (engine::GameObject* limit = find("LimitNode"))
        _limitNode = limit->GetComponent<IngameFrontLimitNode>();
    if (engine::GameObject* cat = find("CatNode")) _catNode = cat->GetComponent<CatNode>();
    if (engine::GameObject* notice = find("MissionNoticePopup"))
        _missionNotice = notice->GetComponent<MissionNoticePopup>();
    if (engine::GameObject* panel = find(MissionPanelNode::kObjectName)) {
        _missionPanel = panel->GetComponent<MissionPanelNode>();
        if (MissionPanelNode* bound = _missionPanel.get()) _missionNotice = bound->missionNoticePopup();
    }
    _failActionNode = find("MissionFailActionNode");
    if (engine::GameObject* bar = find(IngameStageItemNode::kObjectName))
        _stageItemNode = bar->GetComponent<IngameStageItemNode>();
    _sideTooltip = find("SideTooltip");
    _warning = find("Warning");
    engine::GameObject* pause = find("BtnPause");
    engine::ui::Button* button = pause ? pause->GetComponent<engine::ui::Button>() : nullptr;
    if (button && !_btnPause) {
        _btnPause = button;
        button->AddOnClick([handle = engine::Ref<IngameFrontNode>(this)] {
            if (IngameFrontNode* hud = handle.get()) hud->OnClickStop();
        });
    }
}

bool IngameFrontNode::IsBossStage() const {
    StageManager* manager = StageManager::PeekInstance();
    return manager && manager->GetStageInfo().GetFinishType() == Clear1Tag::COMPLETE1_KILLGUARDIAN;
}

// ---- Set-up ----

void IngameFrontNode::InitIngameFront() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    const StageInfo& stage = manager->GetStageInfo();
    _gradeScores = {};
    const std::vector<int>& grades = stage.GetGradeScoreVec();
    for (size_t i = 0; i < grades.size() && i < _gradeScores.size(); ++i)
        _gradeScores[i] = grades[i];

    const bool boss = IsBossStage();
    if (CatNode* cat = _catNode.get()) cat->Show(!boss);
    if (IngameFrontLimitNode* limit = _limitNode.get()) {
        limit->Init();
        _limitNodeWorldPos = limit->gameObject()->position();
    }

    // The goal display of the stage's goal kind; its counts follow the stage's panel records.
    _bossMissionNode = {};
    if (MissionPanelNode* panel = _missionPanel.get()) {
        panel->InitMissionList();
        _bossMissionNode = panel->bossNode();
        if (boss) panel->SetBossInfo(stage.GetBossShieldNum());
    }
    if (IngameStageItemNode* bar = _stageItemNode.get()) bar->Init();
    manager->GetStageState().SetObserverRefreshMission([handle = engine::Ref<IngameFrontNode>(this)] {
        if (IngameFrontNode* hud = handle.get()) hud->RefreshMission();
    });
    manager->GetStageState().SetObserverRefreshGameMode([handle = engine::Ref<IngameFrontNode>(this)] {
        if (IngameFrontNode* hud = handle.get()) hud->RefreshGameModeInfo();
    });
    _boardDimAlpha = 0.0f;
}

void IngameFrontNode::OpenStartMissionPopup() {
    if (MissionNoticePopup* notice = _missionNotice.get()) {
        notice->Open();
        return;
    }
    // Without a notice the game starts at once, as at the notice's end.
    if (StageManager* manager = StageManager::PeekInstance()) manager->StartGame();
}

void IngameFrontNode::ShowMissionIcon() {
    if (MissionPanelNode* panel = _missionPanel.get()) panel->ShowMissionIcon();
}

void IngameFrontNode::StartEnterAnimation() {
    if (MissionPanelNode* panel = _missionPanel.get()) panel->StartEnterAnimation();
}

void IngameFrontNode::OnDestroy() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || !_missionPanel) return;
    manager->GetStageState().SetObserverRefreshMission({});
    manager->GetStageState().SetObserverRefreshGameMode({});
}

bool IngameFrontNode::OpenTutorialPopup(const TutorialData* /*tutorial*/) {
    return false;
}

// ---- Character ----

void IngameFrontNode::ShowBigCat(bool show) {
    if (CatNode* cat = _catNode.get()) cat->Show(show);
}

void IngameFrontNode::BigCatState(CatNode::CatEmotionType emotion) {
    CatNode* cat = _catNode.get();
    StageManager* manager = StageManager::PeekInstance();
    if (!cat || !manager) return;
    if (manager->GetGameState() == GameState::TutorialStarted || IsBossStage()) return;
    cat->PlayEmotion(emotion);
}

void IngameFrontNode::StartCatHappy(bool isFinishStage) {
    BigCatState(isFinishStage ? CatNode::CatEmotionType::CatEmotionType_HappyEndless
                              : CatNode::CatEmotionType::CatEmotionType_Happy);
}

bool IngameFrontNode::IsCatIntroFinished() const {
    const CatNode* cat = _catNode.get();
    return !cat || !cat->gameObject()->activeInHierarchy() || cat->IsFinishIntro();
}

void IngameFrontNode::StartCatIntro() {
    ShowBigCat(true);
    BigCatState(CatNode::CatEmotionType::CatEmotionType_Intro);
}

// ---- Results ----

void IngameFrontNode::OpenPopupReservedFinish(ReservedFinishType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    if (type == ReservedFinishType::FinishSuccessed) {
        if (manager->isShowOptionPopup()) {
            if (UIManager* views = UIManager::PeekInstance()) views->HidePanel(UI_VIEW::IngameOptionPopup);
            manager->setShowOptionPopup(false);
        }
        _boardDimAlpha = kClearDimAlpha;
        // The banner's end starts the scoring; without a banner it starts at once.
        if (!ShowView(UI_VIEW::IngameScoringPopup)) manager->StartScoring();
        return;
    }
    if (type == ReservedFinishType::FailedTimeOver && IsChampionsStage(*manager)) {
        manager->FinishStageWithResult(false);
        return;
    }
    if (!manager->GetCurPhaseInfo()) {
        manager->DoMissionFailActing();
        return;
    }
    BigCatState(CatNode::CatEmotionType::CatEmotionType_Disappoint);
    Invoke(IsBossStage() ? kContinueOfferDelayBoss : kContinueOfferDelay, [this] { OpenContinueOffer(); });
}

void IngameFrontNode::OpenContinueOffer() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    // Without the offer the player has declined it.
    if (!ShowView(UI_VIEW::PopupIngameMissionItem)) manager->DoMissionFailActing();
}

void IngameFrontNode::OpenMissionFailActing(ReservedFinishType type) {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager) return;
    switch (type) {
        case ReservedFinishType::FailedJackOver: {
            // One acting at a time: an earlier one goes.
            if (engine::GameObject* old = _jackActing.get()) engine::Destroy(old);
            // Without a jack on the fail-cause cell there is nothing to play: the stage ends now.
            const CandyMatrix cause = manager->GetFailCauseCandyMatrix();
            const PhaseState* phase = manager->GetCurPhaseState();
            const Candy* jack = phase ? phase->GetCandy(cause.row, cause.column) : nullptr;
            if (!jack || jack->GetCandyType() != CandyType::CandyType_ColorMonster_Jack) {
                manager->FinishMissionFailActing();
                return;
            }
            engine::GameObject* parent = _failActionNode ? _failActionNode.get() : gameObject();
            engine::GameObject* acting = Child(parent, "MissionFailActingJackNode");
            _jackActing = acting;
            Invoke(engine::anim::AnimationTable::Duration("MissionFailActingJackNode", "fail"), [] {
                if (StageManager* stage = StageManager::PeekInstance()) stage->FinishMissionFailActing();
            });
            return;
        }
        case ReservedFinishType::FailedBalanceOver:
            return;
        case ReservedFinishType::FailedFullCandy:
            if (engine::GameObject* jack = _jackActing.get()) engine::Destroy(jack);
            // The earthquake's jack leaves; the game still goes on to its end.
            manager->FinishMissionFailActing();
            return;
        default:
            manager->FinishMissionFailActing();
            return;
    }
}

// ---- Pause ----

void IngameFrontNode::OnClickStop() {
    StageManager* manager = StageManager::PeekInstance();
    if (!manager || manager->GetGameState() != GameState::Started || manager->isNeedCheckTutorial()) return;
    SoundManager::PlayEffectSound(EffectSound::sound_ui_click);
    if (ShowView(UI_VIEW::IngameOptionPopup)) manager->setShowOptionPopup(true);
}

// ---- Goals, boss and moves ----

void IngameFrontNode::RefreshMission() {
    if (MissionNode* node = currMissionNode()) node->RefreshMission();
}

MissionNode* IngameFrontNode::currMissionNode() const {
    const MissionPanelNode* panel = _missionPanel.get();
    return panel ? panel->currMissionNode() : nullptr;
}

void IngameFrontNode::RefreshGameModeInfo() {
    StageManager* manager = StageManager::PeekInstance();
    BossMissionNode* boss = _bossMissionNode.get();
    if (!manager || !boss || manager->GetStageInfo().GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) return;
    boss->RefreshBossInfoAttackCharge(manager->GetStageState().GetAttackCharge());
}

void IngameFrontNode::ResumeCompnents() {
    if (BossMissionNode* boss = _bossMissionNode.get()) boss->ResumeBoss();
}

engine::GameObject* IngameFrontNode::GetBossMouthWorldPos() const {
    BossMissionNode* boss = _bossMissionNode.get();
    return boss ? boss->GetBossMouthWorldPos() : nullptr;
}

engine::GameObject* IngameFrontNode::GetBossDefWorldPos() const {
    BossMissionNode* boss = _bossMissionNode.get();
    return boss ? boss->GetBossDefWorldPos() : nullptr;
}

engine::GameObject* IngameFrontNode::GetBossBasketWorldPos() const {
    BossMissionNode* boss = _bossMissionNode.get();
    return boss ? boss->GetWaitingBasketPos() : nullptr;
}

void IngameFrontNode::StartBossDamagedAnimation(bool dies, CandyType candyType) {
    if (BossMissionNode* boss = _bossMissionNode.get()) boss->StartBossEatOrDiedAnimation(dies, candyType);
}

void IngameFrontNode::StartBossAttackAnimation(CandyType candyType) {
    if (BossMissionNode* boss = _bossMissionNode.get()) boss->StartBossAttackAnimation(candyType);
}

void IngameFrontNode::StartBossDefenseAnimation(CandyType candyType) {
    if (BossMissionNode* boss = _bossMissionNode.get()) boss->StartBossDefenseAnimation(candyType);
}

engine::GameObject* IngameFrontNode::GetMissionIconPosition(int slot) const {
    const MissionNode* node = currMissionNode();
    return node ? node->GetMissionIconPosition(slot) : nullptr;
}

engine::GameObject* IngameFrontNode::GetMissionIconPositionCandyType(CandyType candyType) const {
    const MissionNode* node = currMissionNode();
    return node ? node->GetMissionIconPositionCandyType(static_cast<int>(candyType)) : nullptr;
}

// ---- Start items ----

bool IngameFrontNode::StartItem(int index, StartItemType item, CandyType candyType) {
    StageManager* manager = StageManager::PeekInstance();
    PhaseState* phase = manager ? manager->GetCurPhaseState() : nullptr;
    if (!phase) return false;
    std::vector<Candy*> candidates;
    for (const engine::Ref<Candy>& ref : phase->GetEnableColorCandyList()) {
        Candy* candy = ref.get();
        if (!candy || candy->IsLockState() || candy->IsPlayingAnimation()) continue;
        if (std::find(_startItemChosen.begin(), _startItemChosen.end(), candy->GetIndex()) !=
            _startItemChosen.end())
            continue;
        candidates.push_back(candy);
    }
    if (candidates.empty()) return false;
    Candy* chosen = candidates[static_cast<size_t>(
        engine::World::Current().random().Range(0, static_cast<int>(candidates.size())))];
    _startItemChosen.push_back(chosen->GetIndex());
    const engine::Ref<Candy> target(chosen);
    Invoke(static_cast<float>(index) * 0.1f, [target, item, candyType] {
        StageManager* stage = StageManager::PeekInstance();
        Candy* candy = target.get();
        PhaseState* board = stage ? stage->GetCurPhaseState() : nullptr;
        if (stage && candy && board) {
            GenerateCandyData data;
            data.SetData(candyType, candy->GetColorType(), candy->GetColumn(), candy->GetRow());
            const int row = candy->GetRow();
            const int column = candy->GetColumn();
            board->ReleaseCandyPos(row, column, candy->GetIndex());
            PieceFactory::ReturnCandy(candy);
            stage->AppearCandy(board->GetIndex(), row, column, data, true);
        }
        if (stage) stage->RemoveStartItem(item);
    });
    return true;
}
