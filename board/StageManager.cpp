/*
 * Runs one stage from loading to its end: it opens the stage record, picks a sub-stage, builds the
 * live phase boards and drives the game state machine frame by frame. AfterSendStartGame clears
 * the old game and loads the definition and phases, InitGame builds a PhaseState for each phase
 * that has a container, StartGame begins the opening direction, and UpdateCandyPool then
 * dispatches on _gameState. Goals report back through callbacks bound by BindGoalCallbacks, which
 * reserve the end of the game or finish a phase. Flying copies, container moves and finish changes
 * raise _isLastUpdated or _isLastMoved. The phase definitions and phase states sit in parallel
 * vectors, and _currPhaseState points into the second.
 */
#include "board/StageManager.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "board/DelayRemovePos.h"
#include "board/EndTurnActionManager.h"
#include "board/PhaseInfo.h"
#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageRecord.h"
#include "board/StageResultReport.h"
#include "board/SumBlockRuleManager.h"
#include "core/LocalData.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Input.h"
#include "fx/EffectManager.h"
#include "fx/EffectSound.h"
#include "fx/SoundManager.h"
#include "pieces/FakeCandy.h"
#include "pieces/MissionKey.h"
#include "pieces/SimpleCandies.h"
#include "shop/ServerLogManager.h"
#include "social/ChampionsLeagueData.h"

namespace {

// The number a mission-data field reads as; text that is not a number reads as 0.
int FieldNumber(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12" reads as 12, while "12a", " 12", an empty text and a
    // value too large for int all give 0.
    if (error != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

// Empty parts are kept, so "a||b" split at '|' gives three parts and an empty text gives one empty
// part. The parts are views into the text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        parts.push_back(
            text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

}  // namespace

// Returns string literals, so the caller has nothing to free. The switch has no default label,
// which lets a compiler warn when a new state is not named here; a value outside the enumerators
// falls through to "Unknown".
const char* StageManager::GameStateName(GameState state) {
    switch (state) {
        case GameState::None:
            return "None";
        case GameState::Nope:
            return "Nope";
        case GameState::TutorialStarted:
            return "TutorialStarted";
        case GameState::StartDirection:
            return "StartDirection";
        case GameState::StartItemDirection:
            return "StartItemDirection";
        case GameState::Started:
            return "Started";
        case GameState::ShuffleColorCandy:
            return "ShuffleColorCandy";
        case GameState::Puased:
            return "Puased";
        case GameState::SelectMissionItem:
            return "SelectMissionItem";
        case GameState::UseMissionItem:
            return "UseMissionItem";
        case GameState::WaitForMissionItem:
            return "WaitForMissionItem";
        case GameState::MissionFailActing:
            return "MissionFailActing";
        case GameState::ScoringStartPopup:
            return "ScoringStartPopup";
        case GameState::ScoringConvert:
            return "ScoringConvert";
        case GameState::ScoringActivate:
            return "ScoringActivate";
        case GameState::ScoringSurplusConvert:
            return "ScoringSurplusConvert";
        case GameState::ScoringRemove:
            return "ScoringRemove";
        case GameState::ScoringAllClear:
            return "ScoringAllClear";
        case GameState::GameEnding:
            return "GameEnding";
        case GameState::Finished:
            return "Finished";
    }
    return "Unknown";
}

StageManager::StageManager() {
    _stageInfo.Init();
    _stageState.Init();
}

StageManager::~StageManager() = default;

void StageManager::Awake() {
    cSingletonObject<StageManager>::Awake();
    // The base Awake has to run first, because this test relies on the instance it settles.
    // Returning here keeps a second copy from taking over the mission board or clearing the
    // end-of-turn actions of the game in play.
    if (PeekInstance() != this) return;  // a second copy: it destroys itself
    MissionBoard::SetCurrent(this);
    if (EndTurnActionManager* actions = EndTurnActionManager::PeekInstance()) actions->Clear();
    PlugStageQueries();
}

void StageManager::PlugStageQueries() {
    // The sound and effect managers read the stage being played through the live controller.
    auto stageInfo = []() -> const StageInfo* {
        // The instance is looked up on every call instead of capturing this, so a query made after
        // the controller is gone answers null and does not reach a dead object. The other queries
        // follow the same pattern, with false or an empty map as their answer.
        const StageManager* manager = PeekInstance();
        return manager ? &manager->GetStageInfo() : nullptr;
    };
    auto phaseInfo = [](int index) -> const PhaseInfo* {
        const StageManager* manager = PeekInstance();
        return manager ? manager->GetPhaseInfo(index) : nullptr;
    };
    SoundManager::SetStageQueries({stageInfo,
                                   [](CandyType type) {
                                       const StageManager* manager = PeekInstance();
                                       return manager && manager->IsPossibleCandyType(type);
                                   },
                                   phaseInfo});
    EffectManager::SetStageQueries({stageInfo, phaseInfo, []() {
                                        const StageManager* manager = PeekInstance();
                                        return manager ? manager->GetDicPossibleCandyType()
                                                       : std::map<CandyType, int>{};
                                    }});
}

void StageManager::OnDestroy() {
    // The board is released only by the controller that holds it; a second copy being destroyed
    // leaves the first one's registration in place.
    if (MissionBoard::Current() == this) MissionBoard::SetCurrent(nullptr);
}

// ---- State machine ----

void StageManager::ChangeState(GameState gameState) {
    // Entering the state already held still restarts its passage time and drops the shuffle flag.
    // Only the trace event is limited to real changes, which is why the old state is saved before
    // the assignment.
    const GameState from = _gameState;
    _gameState = gameState;
    _gameStatePassageTime = 0.0f;
    _shuffleColorCandy = false;
    if (from != gameState && engine::Trace::Enabled())
        engine::Trace::Event("stage.state", {{"from", static_cast<int>(from)},
                                             {"to", static_cast<int>(gameState)},
                                             {"name", GameStateName(gameState)}});
}

void StageManager::SetGameState(GameState gameState) {
    ChangeState(gameState);
}

// _isLastUpdated is raised only when a finish was really reserved, so a caller that needs the flag
// in any case must set it itself, as InitGame does.
void StageManager::ClearReservedFinish() {
    if (_reservedFinishType != ReservedFinishType::FinishNone) {
        _isLastUpdated = true;
        _reservedFinishType = ReservedFinishType::FinishNone;
    }
}

void StageManager::AfterSendStartGame(bool /*isSuccess*/, const std::vector<std::string>& startItems,
                                      int ladyBugLevel, int /*failCount*/, int editSubStageIndex,
                                      int editorFailCount) {
    // A negative saved number means there is no stage to open, and the current game is then left
    // untouched.
    if (_savedSendStageNum < 0 || _savedSendSequencNum < 0) return;
    // Clearing comes before loading and before the start items: ClearGame empties both the phase
    // definitions and the start item list, so in a later place it would wipe what the next steps
    // add.
    ClearGame();
    Loading_StageDataAndPhaseInfo(_savedSendStageNum, editSubStageIndex, editorFailCount);
    _candyIndex = 0;
    for (const std::string& code : startItems) {
        if (code == "S_01_LADYBUG")
            AddStartItem(StartItemType::StartItemType_LadyBug);
        else if (code == "S_02_RANDOM_FORK")
            AddStartItem(StartItemType::StartItemType_RandomFork);
        else if (code == "S_03_LIGHTNINGBALL")
            AddStartItem(StartItemType::StartItemType_LightningBall);
        else if (code == "S_04_SQUEEZER")
            AddStartItem(StartItemType::StartItemType_Squeezer);
    }
    using enum StartItemType;
    // The level's bundle comes on top of the items picked by code. Level 2 with "S_02_RANDOM_FORK"
    // in the list, for example, calls AddStartItem for a random fork twice. Levels outside 1 to 3
    // add nothing.
    switch (ladyBugLevel) {
        case 3:
            for (StartItemType item :
                 {StartItemType_LightningBall, StartItemType_LightningBall, StartItemType_RandomFork,
                  StartItemType_RandomFork, StartItemType_LadyBug})
                AddStartItem(item);
            break;
        case 2:
            for (StartItemType item :
                 {StartItemType_LightningBall, StartItemType_RandomFork, StartItemType_LadyBug})
                AddStartItem(item);
            break;
        case 1:
            AddStartItem(StartItemType_LadyBug);
            break;
        default:
            break;
    }
}

// Picks the sub-stage in rising order of priority: 0, then the rules applied to the league's or
// the player's fail count, then the editor's fail count, then the editor's explicit index. A
// negative editor argument means no override. Returns false when the stage has no entry, reader,
// header, definition or sub-stage.
bool StageManager::Loading_StageDataAndPhaseInfo(int stageNum, int editSubStageIndex, int editorFailCount) {
    StageDataManager* manager = StageDataManager::GetInstance();
    StageData* entry = manager ? manager->GetStageDataByStageNum(stageNum) : nullptr;
    if (!entry) return false;
    DataReader* reader = entry->GetPhaseReader();
    if (!reader) return false;
    // The reader belongs to the entry and may stand anywhere after earlier use, while the header
    // is read from the start of the record.
    reader->SetPosition(0);
    const std::optional<StageRecord::Header> header = StageRecord::ReadHeader(*reader);
    if (!header) return false;
    // The record's own version is set before the definition is asked for, because the entry may
    // read it from the record at that moment, and stage blocks are read under the versions the
    // manager holds.
    if (header->wrapped) manager->SetSubVersion(header->recordVersion);

    // The definition starts as the entry's (read from its record when first asked for, with its
    // sub-stage rules); a stage whose definition cannot be read does not open.
    _stageInfo = entry->stageInfo();
    if (!_stageInfo.IsStageLoaded()) return false;
    int chosen = 0;
    // A league play follows the league's own fail count, and only when the league allows
    // boosters; else it plays the first sub-stage.
    const ChampionsLeagueData* league = LocalData::championsData.get();
    if (league && league->GetChampionsIngameMode()) {
        // In a league play without this permission chosen stays 0, and the player's own fail count
        // is not consulted, since that branch belongs to the else of the league test.
        if (league->ChampionsUseTan())
            chosen = _stageInfo.GetChoiceSubStageNum(ChampionsLeagueData::GetMissionFailCount());
    } else if (const StageProcess* progress = LocalData::stageProcessData
                                                  ? LocalData::stageProcessData->GetStageProcess(stageNum)
                                                  : nullptr) {
        chosen = _stageInfo.GetChoiceSubStageNum(progress->failCount);
    }
    // This makes a new choice that replaces the one above. The rules involve a random draw, so two
    // calls with the same fail count can give different sub-stages.
    if (editorFailCount >= 0) chosen = _stageInfo.GetChoiceSubStageNum(editorFailCount);
    if (editSubStageIndex >= 0) chosen = editSubStageIndex;
    // An index the record does not have falls back to the first sub-stage: with 3 sub-stages, 0 to
    // 2 are kept and 3 becomes 0.
    if (chosen < 0 || chosen >= header->subStageCount) chosen = 0;
    _subStageNum = chosen;
    // With no sub-stages the fallback to 0 names nothing that exists, so the load has to stop
    // before the reader is sent to it.
    if (header->subStageCount < 1) return false;

    // The phases are gathered in a local list, so _pPhaseInfoVec is replaced only after the chosen
    // sub-stage has been read in full.
    std::vector<PhaseInfo> phases;
    if (!StageRecord::LoadChosenSubStage(*reader, *header, chosen, entry->stageSequence, stageNum,
                                         StageFormat::Current(), _stageInfo, phases))
        return false;
    // Moving the member into SetStage is sound because the parameter is taken by value: the
    // definition goes into the parameter first and is then moved back, so it is not a move onto
    // itself.
    SetStage(std::move(_stageInfo), std::move(phases));
    return true;
}

// Takes ownership of a definition and its phases and derives what depends on them. It builds no
// boards; that is left to InitGame, which needs the containers.
void StageManager::SetStage(StageInfo stageInfo, std::vector<PhaseInfo> phases) {
    _stageInfo = std::move(stageInfo);
    _pPhaseInfoVec = std::move(phases);
    _stageState.SetStageInfo(_stageInfo);
    // The tally adds up, so without this the counts of the previous stage would mix with the new
    // ones. Types made by several phases are summed over those phases.
    _dicPossibleCandyType.clear();
    for (const PhaseInfo& phase : _pPhaseInfoVec) {
        if (!phase._pCandyGenerator) continue;
        phase._pCandyGenerator->TallyPossibleCandyTypes(
            phase.GetBossCounterPresetIndex(),
            [this](CandyType type, int add) { AddPossibleCandyType(type, add); });
    }
    // Binding comes last because it walks the goals held by the members assigned above.
    BindGoalCallbacks();
}

// The stage's goal reserves the end of the whole game, while a phase's goal finishes that phase.
// The callbacks capture this, so the goals must not call them after the controller is gone. A
// stage or phase without a goal is skipped.
void StageManager::BindGoalCallbacks() {
    if (FinishInfo* goal = _stageInfo.GetFinishInfo())
        goal->AddFinishMissionCallback([this](ReservedFinishType type) { ReserveFinishGame(type); });
    for (PhaseInfo& phase : _pPhaseInfoVec) {
        if (FinishInfo* goal = phase.GetFinishInfo())
            goal->AddFinishMissionCallback([this](ReservedFinishType type) { FinishPhase(type); });
    }
}

void StageManager::ClearGame() {
    // The delayed removal is stopped before InitStageState empties _delayRemoveVec, so the
    // coroutine does not resume on a list cleared under it.
    if (_onDelayRemoveCandy) StopCoroutine(_onDelayRemoveCandy);
    _onDelayRemoveCandy = {};
    ClearReservedFinish();
    _failCauseMatrix = CandyMatrix(-1, -1);
    // The phase states are dropped here, ahead of the phase definitions at the end of this method.
    // _stageInfo is kept; loading or SetStage replaces it.
    InitStageState();
    _stageState.Init();
    ClearUINodeLink();
    ClearStartItem();
    _pPhaseInfoVec.clear();
}

// The reset shared by ClearGame and InitGame. It covers the values of one run and leaves the stage
// definition, the phase definitions, the game state and the start items alone.
void StageManager::InitStageState() {
    ServerLogManager::GetInstance()->InitIngameLog();
    _phaseIndex = 0;
    _isAfterPressed = false;
    _isAfterUseItem = false;
    _octopusShotCount = 0;
    _octopusShotFakeCandyCount = 0;
    _pPhaseStateVec.clear();
    // This is a plain pointer to an object owned by _pPhaseStateVec, so it has to be nulled
    // together with the clearing of that vector or it would dangle.
    _currPhaseState = nullptr;
    _comboMultiplier = 1;
    _curScoringConvertTime = 0.25f;
    _savedSuccessGame = false;
    _scoreMultiplier = 1.0f;
    _delayDropTime = 0.0f;
    _bMoveingMidNode = false;
    _lastReducedIceTurn = 0;
    _lastReducedBadBlockTurn = 0;
    _isPlayingBossModeMoveAttactCandy = false;
    _activateChainVec.clear();
    _lstActivityCandy.clear();
    _lstVirtualCandy.clear();
    _delayRemoveVec.clear();
    _lstDropCandy.clear();
    _dicDropCandy.clear();
    _lstWaitingDropCandy.clear();
    _resultShown = false;
    // The play log of the game.
    _finishLogged = false;
    if (SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance()) rules->Release();
    _bonusLog = {};
    AllCloseTrailEffect();
}

// Builds the boards for the definition and phases that SetStage left in place, so a stage has to
// be set first. It ends in state Nope; play begins with StartGame.
void StageManager::InitGame(const std::vector<IngameMidNode*>& pMidNodeVec, IngameFrontNode* pFrontNode) {
    ++_gameSerial;
    InitStageState();
    _stageState.Init();
    _stageState.SetStageInfo(_stageInfo);
    ClearUINodeLink();
    AllCloseTrailEffect();
    _bossState = BossState::State_Idle;
    _pFrontUINodeLink = StageHud::Link(pFrontNode);
    BindGoalCallbacks();

    _missionCandyTypeSet = ParseMissionData(_stageInfo.GetMissionData());

    int totalCandyCount = 0;
    // Phases and containers are paired by index and the shorter list decides: 3 phases with 2
    // containers give 2 boards. GetPlayablePhaseCount later relies on this.
    const size_t count = std::min(_pPhaseInfoVec.size(), pMidNodeVec.size());
    for (size_t index = 0; index < count; ++index) {
        _pPhaseInfoVec[index].InitPhaseInfo();
        auto phase = std::make_unique<PhaseState>();
        phase->Init();
        // The plain pointer stays valid after the move: the vector holds unique_ptrs, so its
        // growth moves the pointers and not the PhaseState itself.
        PhaseState* live = phase.get();
        _pPhaseStateVec.push_back(std::move(phase));
        // The first phase is already listed and current when its InitPhaseState runs, so
        // GetPhaseState(0) and _currPhaseState can be used during that call.
        if (index == 0) _currPhaseState = live;
        live->InitPhaseState(static_cast<int>(index), pMidNodeVec[index]);
        totalCandyCount += live->GetPhaseCandyCount();
    }

    // The lamps' colour cycle, when a phase can make lamps.
    const bool lamps = std::any_of(_pPhaseInfoVec.begin(), _pPhaseInfoVec.end(), [](const PhaseInfo& phase) {
        const std::vector<int> keys = phase.GetPossibleGenerateCandyTypeVec();
        return std::any_of(keys.begin(), keys.end(), [](int key) {
            return MissionKey::ConvertCandyType(key) == CandyType::CandyType_StandColor;
        });
    });
    if (lamps) StandColorControl::GetInstance()->Init();
    if (EndTurnActionManager* actions = EndTurnActionManager::GetInstance()) actions->CreateData();
    _stageState.SetTotalCandyCount(totalCandyCount);
    // The dice goal counts the dice placed when the stage is set up.
    int totalDiceCount = 0;
    // Counted in a second loop, after every board has been initialised, since the dice are there
    // only once InitPhaseState has run.
    for (const std::unique_ptr<PhaseState>& phase : _pPhaseStateVec)
        if (phase) totalDiceCount += phase->GetDiceCount();
    _stageState.SetTotalDiceCount(totalDiceCount);
    StageHud::InitIngameFront(GetIngameFrontNode());

    // Nope stands for no state to return to; ResumeGame reads it that way and goes to Started.
    _lastGameState = GameState::Nope;
    ChangeState(GameState::Nope);
    ClearReservedFinish();
    _speechBubbleCheckTime = 0.0f;
    _isShowStageItem = false;
    _isShowOptionPopup = false;
    _isPlayingContainerAnimation = false;
    _collectAnimationCount = 0;
    _lastReducedIceTurn = 0;
    _lastReducedBadBlockTurn = 0;
    _failCauseMatrix = CandyMatrix(-1, -1);
    _activateChainVec.clear();

    if (_ccChangePositionCandyContainer)
        _ccChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_Clear);

    // Set outright, because ClearReservedFinish above raises the flag only when a finish was
    // pending.
    _isLastUpdated = true;
    _isLastMoved = true;
    _savedSuccessGame = false;
    _continueItemCount = 0;
    _isNeedChangePosition = true;
    _isNeedCheckTutorial = true;
}

// Reads "key-value" pairs separated by '|': "3-10|5-20" gives {3: 10, 5: 20}. A part without '-'
// is skipped, fields after the second are ignored, and a field that is not a number counts as 0,
// so "x-4" gives {0: 4}.
std::map<int, int> StageManager::ParseMissionData(const std::string& missionData) {
    std::map<int, int> missions;
    if (missionData.empty()) return missions;
    for (std::string_view part : Split(missionData, '|')) {
        const std::vector<std::string_view> fields = Split(part, '-');
        if (fields.size() < 2) continue;
        // A repeated key is a fault of the stage data; the first one stays.
        missions.emplace(FieldNumber(fields[0]), FieldNumber(fields[1]));
    }
    return missions;
}

// Shows the opening and leaves the game in StartDirection, from where UpdateCandyPool carries it
// on. The cat intro is left out in the boss mode, and the limit direction plays only for a turn
// limit.
void StageManager::StartGame() {
    IngameFrontNode* hud = GetIngameFrontNode();
    StageHud::ShowMissionIcon(hud);
    StageHud::StartEnterAnimation(hud);
    ChangeState(GameState::StartDirection);
    if (_stageInfo.GetGameMode() != GameMode::GAMEMODE_KILLGUARDIAN) StageHud::StartCatIntro(hud);
    if (_stageInfo.GetLimitType() == Clear2Tag::COMPLETE2_TURN) StageHud::StartLimitDirection(hud);
}

void StageManager::ResumeGame() {
    // The stored state is used once: it is set back to Nope below, so a second resume without a
    // new stored state goes to Started.
    ChangeState(_lastGameState == GameState::Nope ? GameState::Started : _lastGameState);
    _lastGameState = GameState::Nope;
    _isLastUpdated = true;
    StageHud::ResumeCompnents(GetIngameFrontNode());
}

void StageManager::ClearUINodeLink() {
    // Every copy still in flight goes back to its pool without its callback.
    const std::vector<FakeCandyRef> copies = _fakeCandyVec;
    for (const FakeCandyRef& copy : copies)
        if (FakeCandy* alive = copy.get()) alive->Release();
    _fakeCandyVec.clear();
    _fakeCandyIndices.clear();
    _gameModeFakeCandyQueue.clear();
}

void StageManager::InitCallbackFunc() {
    _ccMissionItemWaiter = nullptr;
    _ccNotifyTutorial = nullptr;
    _ccChangePositionCandyContainer = nullptr;
}

// The frame step. The three if tests read _gameState anew each time, so a state entered by one of
// them can still be served by a later test or by the switch in the same frame. Moving them into
// the switch would delay such changes by a frame.
void StageManager::UpdateCandyPool(float delta) {
    // The chain delays count down in every state, also while the game is paused or scoring.
    for (ActivateChainTime& chain : _activateChainVec)
        chain._delayTime -= delta;

    // The stage clock: seconds of play, not while the pause popup or the continue offer is open.
    if (_gameState == GameState::Started && !_isShowOptionPopup && !_isShowMissionFallItem)
        _stageState.AddTime(delta);

    if (_gameState == GameState::Started) UpdateGameStarted(delta);
    if (_gameState == GameState::ShuffleColorCandy) UpdateGameShuffleColorCandy(delta);
    if (_gameState == GameState::StartDirection) UpdateGameStartDirection();

    switch (_gameState) {
        case GameState::TutorialStarted:
            UpdateGameTutorial();
            break;
        case GameState::StartItemDirection:
            UpdateGameStartItem();
            break;
        case GameState::UseMissionItem:
            UpdateGameUsingMissionItem();
            break;
        case GameState::ScoringConvert:
            UpdateGameScoringConvert(delta);
            break;
        case GameState::ScoringActivate:
            UpdateGameScoringActivate();
            break;
        case GameState::ScoringSurplusConvert:
            UpdateGameScoringSurplusConvert(delta);
            break;
        case GameState::ScoringRemove:
            UpdateGameScoringRemove(delta);
            break;
        case GameState::GameEnding:
            // The stage counts as won only when the reserved finish is FinishSuccessed; no
            // reservation or any other type reports a failure.
            FinishStageWithResult(_reservedFinishType == ReservedFinishType::FinishSuccessed);
            break;
        default:
            break;
    }

    // A held touch skips the rest of the bonus scoring.
    if (engine::ui::Input::isTouching()) CheckScoreingSkip();

    // Falls started during the bonus scoring's removal step land too.
    if (_gameState <= GameState::ScoringRemove && _currPhaseState) DropMoveUpdate(delta);
}

// ---- Accessors ----

int StageManager::GetPlayablePhaseCount() const {
    const int definitions = static_cast<int>(_pPhaseInfoVec.size());
    // Before InitGame there are no boards, so the definitions alone give the count. Afterwards the
    // smaller number holds: 3 definitions with 2 boards give 2.
    if (_pPhaseStateVec.empty()) return definitions;
    return std::min(definitions, static_cast<int>(_pPhaseStateVec.size()));
}

bool StageManager::IsLastPhase() const {
    // Phase definitions without a container get no board: the last board is the last phase.
    return _phaseIndex + 1 >= GetPlayablePhaseCount();
}

PhaseInfo* StageManager::GetPhaseInfo(int index) const {
    if (index < 0 || index >= static_cast<int>(_pPhaseInfoVec.size())) return nullptr;
    // The const_cast lets a const method hand out a writable phase. The pointer goes stale as soon
    // as SetStage or ClearGame replaces or empties the vector, so callers should not keep it
    // across a load.
    return const_cast<PhaseInfo*>(&_pPhaseInfoVec[static_cast<size_t>(index)]);
}

PhaseState* StageManager::GetPhaseState(int index) const {
    if (index < 0 || index >= static_cast<int>(_pPhaseStateVec.size())) return nullptr;
    // The state stays owned by the manager, and InitStageState destroys it.
    return _pPhaseStateVec[static_cast<size_t>(index)].get();
}

IngameMidNode* StageManager::GetCurMidNode() const {
    return _currPhaseState ? _currPhaseState->GetIngameMidNode() : nullptr;
}

BossMissionNode* StageManager::GetBossMissionNode() const {
    return StageHud::GetBossMissionNode(GetIngameFrontNode());
}

void StageManager::AddPossibleCandyType(CandyType type, int add) {
    // A type not seen before starts at 0, so the first call stores add itself.
    _dicPossibleCandyType[type] += add;
}

int StageManager::GetPossibleCandyType(CandyType type) const {
    // find is used because operator[] would insert an entry and cannot be called in a const
    // method.
    const auto found = _dicPossibleCandyType.find(type);
    return found == _dicPossibleCandyType.end() ? 0 : found->second;
}

// ---- MissionBoard ----

int StageManager::GetCurPhaseArrayDiceCount(int diceNum) const {
    return _currPhaseState ? _currPhaseState->GetArrayDiceCount(diceNum) : 0;
}

int StageManager::GetCurPhaseDiceCount() const {
    if (!_currPhaseState) return 0;
    int count = 0;
    // The total is the sum over faces 1 to 6, each asked of the current phase.
    for (int face = 1; face <= 6; ++face)
        count += _currPhaseState->GetArrayDiceCount(face);
    return count;
}

bool StageManager::IsDropCandyPending() const {
    return IsDropingCandys();
}

bool StageManager::IsBossWaittingCandy() const {
    return StageHud::IsBossWaittingCandy(GetIngameFrontNode());
}

bool StageManager::IsPlayingButterfly() const {
    const SumBlockRuleManager* rules = SumBlockRuleManager::PeekInstance();
    return rules && rules->IsPlayingButterfly();
}

bool StageManager::IsFakeCandyAlive() const {
    return IsFakeCandy();
}

bool StageManager::IsOctopusShotPending() const {
    // Either counter alone keeps the shot pending: the shots themselves or their flying copies.
    return _octopusShotCount > 0 || _octopusShotFakeCandyCount > 0;
}

void StageManager::PlayEffectSound(EffectSound sound) {
    StageHud::PlayEffectSound(sound);
}

// ---- Boss and flying copies ----

bool StageManager::CheckBossModeFakeCandyVec() const {
    // Outside the boss mode this is false whatever the list holds. It looks at _lstActivityCandy,
    // not at the list of flying copies.
    return _stageInfo.GetGameMode() == GameMode::GAMEMODE_KILLGUARDIAN && !_lstActivityCandy.empty();
}

void StageManager::AddFakeCandy(FakeCandy* pFakeCandy) {
    if (!pFakeCandy) return;
    // The reference and the number go into two parallel vectors, so position i means the same copy
    // in both; any change to one must be made to the other. The number is stored apart so that it
    // can be compared without reaching the copy.
    _fakeCandyVec.push_back(FakeCandyRef(pFakeCandy));
    _fakeCandyIndices.push_back(pFakeCandy->GetIndex());
}

void StageManager::RemoveFakeCandyList(int index) {
    // A copy is numbered when it is taken, just before it is listed, and keeps its number while
    // it is listed.
    for (size_t i = 0; i < _fakeCandyIndices.size(); ++i) {
        if (_fakeCandyIndices[i] != index || !_fakeCandyVec[i].get()) continue;
        // Both vectors lose the same position: with numbers {4, 7, 9}, removing 7 erases position
        // 1 in each and leaves {4, 9}. The loop must stop after that, since the later positions
        // have shifted.
        _fakeCandyVec.erase(_fakeCandyVec.begin() + static_cast<std::ptrdiff_t>(i));
        _fakeCandyIndices.erase(_fakeCandyIndices.begin() + static_cast<std::ptrdiff_t>(i));
        break;
    }
    // The flags are raised whenever the list is empty at this point, even if the number matched
    // nothing.
    if (_fakeCandyVec.empty()) {
        _isLastUpdated = true;
        _isLastMoved = true;
    }
}

bool StageManager::IsFakeCandy() const {
    // The references are tested, not the size of the list, so entries whose copy is gone do not
    // count as flying.
    return std::any_of(_fakeCandyVec.begin(), _fakeCandyVec.end(),
                       [](const FakeCandyRef& copy) { return copy.get() != nullptr; });
}

FakeCandy* StageManager::MakeFakeCandy() {
    if (!GetIngameFrontNode()) return nullptr;
    return FakeCandy::MakeFakeCandy();
}

void StageManager::AfterCollectFakeCandy(FakeCandy* pCandy) {
    if (!pCandy) return;
    // The count goes down before the phase test, so a landing without a current phase is still
    // taken off and the count can reach 0.
    ReduceCollectAnimationCount(1);
    if (!_currPhaseState) return;
    _stageState.RecordRemovedCandyCountForUI(pCandy->GetCandyType(), pCandy->GetColorType(), 1);
    _currPhaseState->RecordRemovedCandyCountForUI(pCandy->GetCandyType(), pCandy->GetColorType(), 1);
    // Evaluated after the reduction: a count of 2 before this landing leaves 1, which is not the
    // last; a count of 1 leaves 0, which is.
    const bool lastLanding = _collectAnimationCount <= 0;
    // Where rescue candies are possible, the goals are checked only after the last copy has
    // landed, the phase's goal before the stage's.
    if (lastLanding && IsPossibleCandyType(CandyType::CandyType_RescueCandy)) {
        if (PhaseInfo* phase = GetCurPhaseInfo()) phase->CheckFinishInfo();
        CheckFinishInfo();
    }
    StageHud::StartCatHappy(GetIngameFrontNode(), false);
    if (lastLanding) _isLastUpdated = true;
    if (_gameState == GameState::Started) StageHud::PlayEffectSound(EffectSound::sound_ui_block_gain);
}

// Takes the copy out of the queue, so two calls give two different entries. References whose copy
// is gone are dropped on the way; null means the queue ran out.
FakeCandy* StageManager::GetFrontGameModeFakeCandy() {
    while (!_gameModeFakeCandyQueue.empty()) {
        FakeCandy* copy = _gameModeFakeCandyQueue.front().get();
        _gameModeFakeCandyQueue.pop_front();
        if (copy) return copy;
    }
    return nullptr;
}

// ---- Scene and phase containers ----

void StageManager::ChangePositionCandyContainer(CandyContainerMoveType moveType) {
    // Without a listener nobody would report the end of the move, so the animation flag must not
    // be raised.
    if (!_ccChangePositionCandyContainer) return;
    // The flag is raised before the call, so a listener that completes at once through
    // OnChangePositionCandyContainerComplete leaves it lowered. A Clear move does not count as an
    // animation.
    if (moveType != CandyContainerMoveType::CandyContainerMoveType_Clear) _isPlayingContainerAnimation = true;
    _ccChangePositionCandyContainer(moveType);
}

void StageManager::OnChangePositionCandyContainerComplete() {
    _isPlayingContainerAnimation = false;
    _isLastMoved = true;
}

void StageManager::ChangePositionScreenRotate() {
    if (!_ccChangePositionCandyContainer) return;
    // Before the start the containers are just put in place with a Clear move, without the flag.
    // In other states the Direct move counts as an animation until its completion is reported.
    if (_gameState == GameState::Nope) {
        _ccChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_Clear);
        return;
    }
    _isPlayingContainerAnimation = true;
    _ccChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_Direct);
}
