// The settle step of the stage controller and its fixed chain of end-of-turn checks, the
// tutorial and start-item steps, the start direction and the application of a reserved result.

#include <algorithm>

#include "board/CandyGenerator.h"
#include "board/EndTurnActionManager.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/SumBlockRuleManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/VariableManager.h"
#include "devtools/DebugManager.h"
#include "engine/scene/World.h"
#include "missions/BossMissionNode.h"
#include "pieces/Candy.h"
#include "ui/UI_VIEW.h"

namespace {

// The hint bubble's timer wraps after this many idle seconds.
constexpr float kSpeechBubbleWrapSeconds = 7.0f;

bool IsFusionRunning() {
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    return rules && rules->IsFusion();
}

// The phase's generator refills the board when it is of the kind asked for; true when it placed
// pieces.
bool CheckDropGenerate(PhaseInfo& phase, GenerateTag kind) {
    CandyGenerator* generator = phase._pCandyGenerator.get();
    return generator && generator->GetGenerateType() == kind && generator->CheckDropGenerate();
}

bool IsButterflyPlaying() {
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    return rules && rules->IsPlayingButterfly();
}

// Whether a piece that can fall stands right over an empty cell of the board's window.
bool HasOpenFall(const PhaseState* board) {
    if (!board || !board->IsEnableColumnMade()) return false;
    const int end = board->GetEnableColumnMaxCount();
    for (int row = 0; row < board->GetCandyRowCount(); ++row) {
        for (int column = std::max(board->GetEnableColumnCount(), 0); column + 1 < end; ++column) {
            if (!board->IsInCandyTile(row, column) || board->GetCandy(row, column)) continue;
            const Candy* above = board->GetCandy(row, column + 1);
            if (above && above->IsDropable() && !above->IsPlayingAnimation()) return true;
        }
    }
    return false;
}

}  // namespace

bool StageManager::HasOpenFall() const {
    return ::HasOpenFall(_currPhaseState);
}

bool StageManager::CallProfiler(const std::function<bool()>& check, const char* /*name*/) {
    return check();
}

void StageManager::UpdateGameStarted(float delta) {
    if (_delayDropTime > 0.0f) {
        _delayDropTime -= delta;
        if (_delayDropTime <= 0.0f) {
            _isLastUpdated = true;
            _isLastMoved = true;
        }
    }

    // The end of a board scroll (the next phase's board coming into view) marks the board as
    // moved only: when that board has pieces over gaps, their falls need a settle pass.
    if (_isLastMoved && !_isLastUpdated && !_isPlayingContainerAnimation && ::HasOpenFall(_currPhaseState))
        _isLastUpdated = true;

    const bool open = _isLastUpdated && !IsFusionRunning() && !CheckNearbyActivateChain() &&
                      !CheckBossModeFakeCandyVec() && _lstActivityCandy.empty();
    if (open) {
        PhaseInfo* phaseInfo = GetCurPhaseInfo();
        if (!_currPhaseState || !phaseInfo) return;
        if (EndTurnActionManager* actions = EndTurnActionManager::PeekInstance())
            actions->BeforeDropAndFinishTurnActionCandy();
        if (SettleDropsAndGeneration(true)) {
            UpdateSpeechBubble(delta);
            return;
        }
        RunCheckChain();
    }
    UpdateSpeechBubble(delta);
}

bool StageManager::SettleDropsAndGeneration(bool useDropDelay) {
    if (!_isLastMoved) return false;
    _isLastMoved = false;
    ClearRowDelay();
    if ((!useDropDelay || _delayDropTime <= 0.0f) && CheckDropableCandy()) _isLastMoved = true;
    if (_currPhaseState && _currPhaseState->GetEnableColumnCount() != 0) {
        const bool first = !_currPhaseState->IsEnableColumnMade();
        _currPhaseState->MakeEnableColumnCount();
        // The drop pass above ran before the board had a window, so it moved nothing: gaps of the
        // initial board fall in the next pass.
        if (first) _isLastMoved = true;
    }
    PhaseInfo* phaseInfo = GetCurPhaseInfo();
    if (phaseInfo && CheckDropGenerate(*phaseInfo, GenerateTag::REGEN_AUTO)) {
        _isLastMoved = true;
        return true;
    }
    return _isLastMoved;
}

bool StageManager::IsPlayingBoardAnimation() const {
    return _isPlayingContainerAnimation || _octopusShotFakeCandyCount > 0 ||
           (_currPhaseState && _currPhaseState->IsPlayingPhaseAnimation());
}

bool StageManager::DoFirstContainerScroll() {
    return CheckNeedChangePosition();
}

void StageManager::RunCheckChain() {
    // 1: pieces still act; the settle step runs again with the board still marked.
    if (!_lstActivityCandy.empty()) return;
    if (!_lstVirtualCandy.empty() || _isShowStageItem) return;
    // 2: container scrolls, octopus shots and phase animations.
    if (IsPlayingBoardAnimation()) return;
    _isLastUpdated = false;

    const bool wait =
        CallProfiler([this] { return DoFirstContainerScroll(); }, "ChangePosition") ||
        CallProfiler([] { return IsButterflyPlaying(); }, "Butterfly") ||
        CallProfiler([this] { return CheckTutorial(); }, "CheckTutorial") ||
        CallProfiler([this] { return CheckStartItem(); }, "CheckStartItem") ||
        _isPlayingBossStateDieOrAttack ||
        CallProfiler([this] { return CheckSlimeCandy(); }, "CheckSlimeCandy") ||
        CallProfiler([this] { return CheckReserveFinishStage(false); }, "CheckReserveFinishStage") ||
        CallProfiler([this] { return _stageInfo.CheckLimitInfo(); }, "CheckLimitInfo") ||
        CallProfiler([this] { return FinishTurnActionCandy(); }, "FinishTurnActionCandy") ||
        CallProfiler([this] { return CheckFinishBoosterItem(); }, "CheckFinishBoosterItem") ||
        CallProfiler([this] { return CheckCanNotAction(); }, "CheckCanNotAction");
    if (wait) {
        _isLastUpdated = true;
        _speechBubbleCheckTime = 0.0f;
        return;
    }
    // The board has settled: a turn in progress ends here.
    if (_isAfterPressed) InitDataWhenDoNotMoreAction();
}

void StageManager::UpdateSpeechBubble(float delta) {
    if (_isLastUpdated || _isShowStageItem || _gameState != GameState::Started || _isShowOptionPopup ||
        _isShowMissionFallItem)
        return;
    _speechBubbleCheckTime += delta;
    if (_speechBubbleCheckTime > kSpeechBubbleWrapSeconds) _speechBubbleCheckTime = 0.0f;
}

void StageManager::InitDataWhenDoNotMoreAction() {
    _comboMultiplier = 1;
    _isAfterPressed = false;
    _isLastUpdated = true;
    ClearAllCandyTurnValues();
    if (_currPhaseState) _currPhaseState->ClearTurnRemovedCandyCountMap();
    _stageState.ClearTurnRemovedCandyCountMap();
    _stageState.ClearTrunEatCount();
    // The boss's eat counts are per turn too.
    if (BossMissionNode* boss = GetBossMissionNode()) boss->NextTurnInitData();
    if (_gameState == GameState::TutorialStarted) StageHud::HideView(UI_VIEW::PopupIngameTutorial);
}

bool StageManager::CheckTutorial() {
    if (!_isNeedCheckTutorial) return false;
    _isNeedCheckTutorial = false;

    VariableManager* variables = VariableManager::GetInstance();
    if (!variables) return false;
    const int stageNum = _stageInfo.GetStageNum();
    const int headStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
    const std::vector<int>& unlockStages = variables->GetBoosterUnlock();
    if (unlockStages.size() != 5) return false;
    const bool isUnlockStage =
        std::find(unlockStages.begin(), unlockStages.end(), stageNum) != unlockStages.end();
    if (stageNum < headStage && isUnlockStage) return false;

    const TutorialData* tutorial = variables->GetTutorialData(stageNum);
    // An auto-play run plays its stages without their tutorials.
    if (!tutorial || DebugManager::IsAutoPlay()) return true;
    ChangeState(GameState::TutorialStarted);
    // A tutorial that no popup takes (no HUD, or no first step) would hold the stage in
    // TutorialStarted for ever: play on instead.
    if (!StageHud::OpenTutorialPopup(GetIngameFrontNode(), tutorial) &&
        _gameState == GameState::TutorialStarted)
        ResumeGame();
    return true;
}

bool StageManager::CheckStartItem() {
    if (_startItemVec.empty()) return false;
    ChangeState(GameState::StartItemDirection);
    std::vector<int> items;
    items.swap(_startItemVec);
    for (size_t index = 0; index < items.size(); ++index) {
        const auto item = static_cast<StartItemType>(items[index]);
        CandyType candyType = CandyType::CandyType_Empty;
        switch (item) {
            case StartItemType::StartItemType_LadyBug:
                candyType = CandyType::CandyType_Butterfly;
                break;
            case StartItemType::StartItemType_RandomFork:
                candyType = engine::World::Current().random().Range(0, 2) == 0
                                ? CandyType::CandyType_WidthDestroyer
                                : CandyType::CandyType_HeightDestroyer;
                break;
            case StartItemType::StartItemType_LightningBall:
                candyType = CandyType::CandyType_Bomb;
                break;
            case StartItemType::StartItemType_Squeezer:
                candyType = CandyType::CandyType_Balloon;
                break;
            default:
                continue;
        }
        if (StageHud::StartItem(GetIngameFrontNode(), static_cast<int>(index), item, candyType))
            _startItemVec.push_back(items[index]);
    }
    return true;
}

void StageManager::UpdateGameStartItem() {
    if (!_startItemVec.empty()) return;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->SetMarkUpdate(-1, -1);
    ChangeState(GameState::Started);
}

void StageManager::UpdateGameStartDirection() {
    IngameFrontNode* hud = GetIngameFrontNode();
    if (_stageInfo.GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN) {
        // The boss's entrance ends the direction; without a boss node nothing would.
        if (!StageHud::GetBossMissionNode(hud)) ChangeState(GameState::Started);
        return;
    }
    // Balance stages end their direction like the others, when the character's intro is over.
    if (StageHud::IsCatIntroFinished(hud)) ChangeState(GameState::Started);
}

bool StageManager::CheckReserveFinishStage(bool isForced) {
    PhaseInfo* phaseInfo = GetCurPhaseInfo();
    if (!isForced) {
        if (_stageInfo.IsNeedWaitFinish()) return true;
        // A stage ends no sooner than a second after the last nest, can box or coconut went.
        if (_currPhaseState && _currPhaseState->IsNeedWaitBigNodeFinish()) return true;
        if (_stageInfo.GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN &&
            (IsBossWaittingCandy() || StageHud::IsBossBasketBusy(GetIngameFrontNode()) ||
             StageHud::IsBossAttacking(GetIngameFrontNode())))
            return true;
        if (phaseInfo) phaseInfo->CheckFinishInfo();
        _stageInfo.CheckFinishInfo();
    }
    if (!IsReservedFinishGame()) return false;

    if (phaseInfo) phaseInfo->CheckFinishInfo();
    _stageInfo.CheckFinishInfo();
    InitDataWhenDoNotMoreAction();

    const ReservedFinishType reserved = _reservedFinishType;
    LogFinishTurn();
    if (reserved >= ReservedFinishType::FailedTurnOver) {
        ChangeState(GameState::SelectMissionItem);
    } else if (reserved == ReservedFinishType::FinishSuccessed) {
        ChangeState(GameState::ScoringStartPopup);
        if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->DeleteMarkImage();
        StageHud::HideView(UI_VIEW::IngameNotSlidTouchPopup);
    }

    if (!StageHud::OpenPopupReservedFinish(GetIngameFrontNode(), reserved)) {
        // Without an interface there is no clear banner and no continue offer: a success goes
        // on to its scoring, a failure to its fail acting.
        if (reserved == ReservedFinishType::FinishSuccessed)
            StartScoring();
        else if (reserved >= ReservedFinishType::FailedTurnOver)
            DoMissionFailActing();
    }
    return true;
}

bool StageManager::FinishTurnActionCandy() {
    EndTurnActionManager* actions = EndTurnActionManager::PeekInstance();
    return actions && actions->AfterDropAndFinishTurnActionCandy();
}

bool StageManager::CheckFinishBoosterItem() {
    if (_isAfterUseItem) {
        _isAfterUseItem = false;
        ClearAllCandyTurnValues();
        if (EndTurnActionManager* actions = EndTurnActionManager::PeekInstance())
            actions->FinishBoosterItemAndOctopusCandyActionCandy();
    }
    return false;
}

void StageManager::UpdateGameTutorial() {
    // The end of a board scroll (the next phase's board coming into view) marks the board as
    // moved only: when that board has pieces over gaps, their falls need a settle pass.
    if (_isLastMoved && !_isLastUpdated && !_isPlayingContainerAnimation && ::HasOpenFall(_currPhaseState))
        _isLastUpdated = true;

    const bool open = _isLastUpdated && !IsFusionRunning() && !CheckNearbyActivateChain() &&
                      !CheckBossModeFakeCandyVec() && _lstActivityCandy.empty();
    if (!open) return;
    if (!_currPhaseState || !GetCurPhaseInfo()) return;
    if (EndTurnActionManager* actions = EndTurnActionManager::PeekInstance())
        actions->BeforeDropAndFinishTurnActionCandy();
    if (SettleDropsAndGeneration(false)) return;
    if (IsPlayingBoardAnimation()) return;

    _isLastUpdated = false;
    if (DoFirstContainerScroll()) {
        _isLastUpdated = true;
        return;
    }
    const bool wait = IsButterflyPlaying() || CheckTutorial() || FinishTurnActionCandy() ||
                      CheckCanNotAction() || _stageInfo.CheckLimitInfo() || CheckReserveFinishStage(false);
    if (wait) {
        _isLastUpdated = true;
        return;
    }
    if (!_ccNotifyTutorial) return;
    if (_collectAnimationCount > 0) {
        _isLastUpdated = true;
        return;
    }
    ClearAllCandyTurnValues();
    std::function<void()> notify = std::move(_ccNotifyTutorial);
    _ccNotifyTutorial = nullptr;
    notify();
}

void StageManager::UpdateGameUsingMissionItem() {
    if (!_isLastUpdated || CheckNearbyActivateChain()) return;
    if (!_currPhaseState || !GetCurPhaseInfo()) return;
    if (SettleDropsAndGeneration(false)) return;
    if (IsPlayingBoardAnimation()) return;

    _isLastUpdated = false;
    if (CheckBossModeFakeCandyVec()) {
        _isLastUpdated = true;
        return;
    }
    if (DoFirstContainerScroll()) {
        _isLastUpdated = true;
        return;
    }
    ChangeState(GameState::SelectMissionItem);
    ClearAllCandyTurnValues();
    std::function<void()> waiter = std::move(_ccMissionItemWaiter);
    _ccMissionItemWaiter = nullptr;
    if (waiter) waiter();
}

void StageManager::AddStartItem(StartItemType type) {
    _startItemVec.push_back(static_cast<int>(type));
}

void StageManager::RemoveStartItem(StartItemType type) {
    const auto found = std::find(_startItemVec.begin(), _startItemVec.end(), static_cast<int>(type));
    if (found != _startItemVec.end()) _startItemVec.erase(found);
}

bool StageManager::IsUsingStartItem(StartItemType type) const {
    return std::find(_startItemVec.begin(), _startItemVec.end(), static_cast<int>(type)) !=
           _startItemVec.end();
}

void StageManager::ClearStartItem() {
    _startItemVec.clear();
}

void StageManager::MissionItemStartState(std::function<void()> callback) {
    ClearAllCandyTurnValues();
    if (callback) _ccMissionItemWaiter = std::move(callback);
}
