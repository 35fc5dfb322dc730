#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyMatrix.h"
#include "board/PhaseInfo.h"
#include "board/StageInfo.h"
#include "board/StageState.h"
#include "core/ItemTypes.h"
#include "core/cSingletonObject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "missions/FinishInfo.h"
#include "missions/MissionBoard.h"
#include "pieces/CandyType.h"
#include "pieces/ColorType.h"

class Candy;
class FakeCandy;
class PhaseState;
class IngameMidNode;
class IngameFrontNode;
class BossMissionNode;
class BossFakeCandy;
class TrailRemainEffect;
class StageResultReporter;
struct GenerateCandyData;
struct DelayRemovePos;
enum class AnimationType : int;

// The board engine's copy of the boss's state.
enum class BossState : int {
    State_None = 0,
    State_Idle = 1,
    State_Appear = 2,
    State_Eat = 3,
    State_Attack = 4,
    State_Attack_Shot = 5,
    State_Defense = 6,
    State_Happy = 7,
    State_End = 8,
};

// How the phase containers are to be moved (argument of the container callback).
enum class CandyContainerMoveType : int {
    CandyContainerMoveType_Clear = 0,
    CandyContainerMoveType_Normal = 1,
    CandyContainerMoveType_FinishPhase = 2,
    CandyContainerMoveType_Direct = 3,
};

// The single controller of the stage being played: the stage's definition and live counters, the
// phases with their live boards, the state machine driven once a frame by the in-game scene
// (UpdateCandyPool), the flags and lists through which taps, removals, drops and animations tell
// it that the board changed, and the reserved result. One instance serves every stage played
// while the app runs; each stage resets it.
//
// The operations are defined in several files, one per topic: StageManager.cpp (life cycle and
// state machine), StageManagerSettle.cpp, StageManagerFinish.cpp, StageManagerPieces.cpp,
// StageManagerTap.cpp, StageManagerChain.cpp, StageManagerDrop.cpp, StageManagerShuffle.cpp and
// the scene's files. References to pieces kept across frames are weak handles. The in-game
// interface is reached through StageHud (null-safe: headless runs have no HUD), the end of a
// game goes out through a StageResultReporter.
class StageManager : public cSingletonObject<StageManager>, public MissionBoard {
public:
    using CandyRef = engine::Ref<Candy>;
    using FakeCandyRef = engine::Ref<FakeCandy>;

    enum class GameState : int {
        None = 0,
        Nope = 1,
        TutorialStarted = 2,
        StartDirection = 3,
        StartItemDirection = 4,
        Started = 5,
        ShuffleColorCandy = 6,
        Puased = 7,
        SelectMissionItem = 8,
        UseMissionItem = 9,
        WaitForMissionItem = 10,
        MissionFailActing = 11,
        ScoringStartPopup = 12,
        ScoringConvert = 13,
        ScoringActivate = 14,
        ScoringSurplusConvert = 15,
        ScoringRemove = 16,
        ScoringAllClear = 17,
        GameEnding = 18,
        Finished = 19,
    };
    // The readable name of a state ("Started", ...), for traces and dumps.
    static const char* GameStateName(GameState state);

    // One pending chained activation.
    struct ActivateChainTime {
        int _index = 0;
        float _delayTime = 0.0f;
    };

    using OnChangePositionCandyContainer = std::function<void(CandyContainerMoveType)>;

    StageManager();
    ~StageManager() override;

    // ---------------------------------------------------------------------------------------
    // State machine
    // ---------------------------------------------------------------------------------------
    void Awake() override;
    void OnDestroy() override;

    // Prepares the stage saved by SaveStageNum once the start of the game is accepted: reads its
    // record and queues the start items. Nothing without a saved stage.
    void AfterSendStartGame(bool isSuccess, const std::vector<std::string>& startItems, int ladyBugLevel,
                            int failCount, int editSubStageIndex = -1, int editorFailCount = -1);
    // Reads the chosen sub-stage of the stage's record into the definition and the phase list.
    // False, with nothing loaded, when the stage has no entry or its record is damaged.
    bool Loading_StageDataAndPhaseInfo(int stageNum, int editSubStageIndex, int editorFailCount);
    // Takes a stage definition and its phases as the stage to play (the record reader's end;
    // tools and tests hand them in directly), tallies the piece kinds the phases can make and
    // links the goals' callbacks.
    void SetStage(StageInfo stageInfo, std::vector<PhaseInfo> phases);
    // Ends the previous game's data.
    void ClearGame();
    // Resets the per-game fields.
    void InitStageState();
    // Builds the live boards (one per phase definition that has a container) and links the HUD.
    void InitGame(const std::vector<IngameMidNode*>& pMidNodeVec, IngameFrontNode* pFrontNode);
    // Starts the start direction (the mission notice's end calls it).
    void StartGame();
    // Returns from a tutorial step: always to Started.
    void ResumeGame();
    // The state change used by other subsystems; restarts the time spent in the state.
    void SetGameState(GameState gameState);
    GameState GetGameState() const { return _gameState; }
    float GetGameStatePassageTime() const { return _gameStatePassageTime; }
    // Returns the flying copies of pieces to their pools.
    void ClearUINodeLink();
    // Clears the mission-item, tutorial and container callbacks.
    void InitCallbackFunc();
    // The per-frame step, delta in seconds.
    void UpdateCandyPool(float delta);

    // Definitions, phases and live counters.
    const StageInfo& GetStageInfo() const { return _stageInfo; }
    StageInfo& GetStageInfo() { return _stageInfo; }
    StageState& GetStageState() { return _stageState; }
    int GetPhaseCount() const { return static_cast<int>(_pPhaseInfoVec.size()); }
    int GetPhaseIndex() const { return _phaseIndex; }
    // The phases that are played: those with both a definition and a live board (the
    // definitions before InitGame).
    int GetPlayablePhaseCount() const;
    // The current phase is the last one played.
    bool IsLastPhase() const override;
    // Null when index is not below the list's count.
    PhaseInfo* GetPhaseInfo(int index) const;
    PhaseState* GetPhaseState(int index) const;
    PhaseInfo* GetCurPhaseInfo() const { return GetPhaseInfo(_phaseIndex); }
    PhaseState* GetCurPhaseState() { return _currPhaseState; }
    // The phase definitions, filled by the stage record reader.
    std::vector<PhaseInfo>& GetPhaseInfoVec() { return _pPhaseInfoVec; }
    // The current phase's container; null without a current phase.
    IngameMidNode* GetCurMidNode() const;
    IngameFrontNode* GetIngameFrontNode() const { return _pFrontUINodeLink.get(); }
    BossMissionNode* GetBossMissionNode() const;

    void SetIsPlayingContainerAnimtion(bool playing) { _isPlayingContainerAnimation = playing; }
    bool IsPlayingContainerAnimtion() const { return _isPlayingContainerAnimation; }
    void SetCollectAnimationCount(int count) { _collectAnimationCount = count; }
    int GetCollectAnimationCount() const { return _collectAnimationCount; }
    void AddCollectAnimationCount(int count) { _collectAnimationCount += count; }
    void ReduceCollectAnimationCount(int count) { _collectAnimationCount -= count; }
    void CandyAnimationFinished() {
        _isLastUpdated = true;
        _isLastMoved = true;
    }
    void SetLastUpdated(bool updated) { _isLastUpdated = updated; }
    void SetLastMoved(bool moved) { _isLastMoved = moved; }
    bool IsLastUpdated() const { return _isLastUpdated; }
    bool IsLastMoved() const { return _isLastMoved; }
    // A piece of the board's window stands over a gap it can fall into.
    bool HasOpenFall() const;
    // No piece acts and the board has settled: a booster may be used.
    bool IsPossibleUsingStageItemTiming() const { return _lstActivityCandy.empty() && !_isLastUpdated; }
    int GetFakeCandyIndex() { return _fakeCandyIndex++; }
    bool GetIsPlayingBossStateDieOrAttack() const override { return _isPlayingBossStateDieOrAttack; }
    void SetIsPlayingBossStateDieOrAttack(bool playing) { _isPlayingBossStateDieOrAttack = playing; }
    BossState bossState() const { return _bossState; }
    void SetBossState(BossState state) { _bossState = state; }
    void SetShowStageItem(bool show) {
        _isShowStageItem = show;
        _speechBubbleCheckTime = 0.0f;
    }
    bool IsShowStageItem() const { return _isShowStageItem; }
    void SetShowMissionFailItem(bool show) { _isShowMissionFallItem = show; }
    bool isShowOptionPopup() const { return _isShowOptionPopup; }
    void setShowOptionPopup(bool show) { _isShowOptionPopup = show; }
    void AfterAllTutorialSequence() { _isLastUpdated = true; }
    void AddNotifyTutorial(std::function<void()> callback) { _ccNotifyTutorial = std::move(callback); }
    bool MoveingMidNode() const { return _bMoveingMidNode; }
    void SetMoveingMidNode(bool moving) { _bMoveingMidNode = moving; }
    int GetPastTurn() const { return _stageState.GetTurn(); }
    int lastReducedIceTurn() const { return _lastReducedIceTurn; }
    int lastReducedBadBlockTurn() const { return _lastReducedBadBlockTurn; }
    void SaveLastIceTurn() { _lastReducedIceTurn = GetPastTurn(); }
    void SaveLastReducedBadBlockTurn() { _lastReducedBadBlockTurn = GetPastTurn(); }
    bool isAfterUseItem() const { return _isAfterUseItem; }
    void setAfterUseItem(bool used) { _isAfterUseItem = used; }
    void SetAfterPressed(bool pressed) { _isAfterPressed = pressed; }
    bool GetAfterPressed() const { return _isAfterPressed; }
    // Seconds of play of this stage (the stage clock: time in Started, not while paused or in
    // popups).
    float GetTime() const { return _stageState.GetTime(); }
    bool isNeedCheckTutorial() const { return _isNeedCheckTutorial; }
    int subStageIndex() const { return _subStageNum; }
    void setSubStageIndex(int index) { _subStageNum = index; }
    int GetAddCandyIndex() { return ++_candyIndex; }
    int GetAddReplayIndex() { return ++_replayCandyIndex; }
    int GetComboMultiplier() const { return _comboMultiplier; }
    void SetComboMultiplier(int combo) { _comboMultiplier = combo; }
    float GetScoreMultiplier() const { return _scoreMultiplier; }
    void SetScoreMultiplier(float multiplier) { _scoreMultiplier = multiplier; }
    const std::vector<int>& GetStartItemVec() const { return _startItemVec; }

    // Piece kinds that can appear in this stage (filled by the record reader).
    void AddPossibleCandyType(CandyType type, int add);
    const std::map<CandyType, int>& GetDicPossibleCandyType() const { return _dicPossibleCandyType; }
    int GetPossibleCandyType(CandyType type) const;
    bool IsPossibleCandyType(CandyType type) const { return _dicPossibleCandyType.contains(type); }

    // ---------------------------------------------------------------------------------------
    // Settle
    // ---------------------------------------------------------------------------------------
    // The settle step of Started.
    void UpdateGameStarted(float delta);
    void UpdateGameTutorial();
    void UpdateGameStartItem();
    void UpdateGameStartDirection();
    void UpdateGameUsingMissionItem();
    bool CheckTutorial();
    bool CheckStartItem();
    bool CheckReserveFinishStage(bool isForced);
    bool FinishTurnActionCandy();
    bool CheckFinishBoosterItem();
    bool CallProfiler(const std::function<bool()>& check, const char* name);
    // Ends the turn.
    void InitDataWhenDoNotMoreAction();
    void AddStartItem(StartItemType type);
    void RemoveStartItem(StartItemType type);
    bool IsUsingStartItem(StartItemType type) const;
    void ClearStartItem();
    void MissionItemStartState(std::function<void()> callback);
    // The idle hint hook; shows nothing.
    void ShowSpeechBubble() {}
    float GetSpeechBubbleCheckTime() const { return _speechBubbleCheckTime; }

    // ---------------------------------------------------------------------------------------
    // Finish and report
    // ---------------------------------------------------------------------------------------
    ReservedFinishType GetReservedFinishGame() const override { return _reservedFinishType; }
    using MissionBoard::IsReservedFinishGame;
    void ReserveFinishGame(ReservedFinishType reservedType) override;
    void FinishPhase(ReservedFinishType type);
    bool CheckFinishInfo();
    void DoMissionFailActing();
    void FinishMissionFailActing();
    void FinishStageWithResult(bool isSuccess);
    void SendFinishGame(bool isSuccess);
    void ResultFinishGameSuccess(const std::string& packetName, const std::string& result);
    void ResultFinishGame(const std::string& packetName, const std::string& result);
    void OnResultFinishGameToShowPopup();
    void PiggyResultOnStartPopup();
    void AppsStateClear();
    void SaveStageNum(int stageNum, int sequenceNum);
    int GetSavedSendStageNum() const { return _savedSendStageNum; }
    int GetSavedSendSequenceNum() const { return _savedSendSequencNum; }
    int savedBackupHeadStage() const { return _savedBackupHeadStage; }
    int savedBackupScore() const { return _savedBackupScore; }
    int savedBackupStar() const { return _savedBackupStar; }
    bool savedSuccessGame() const { return _savedSuccessGame; }
    void setSavedSuccessGame(bool success) { _savedSuccessGame = success; }
    void AddCountContinueItem() { ++_continueItemCount; }
    int continueItemCount() const { return _continueItemCount; }
    void SetFailCauseCandyMatrix(int row, int column) { _failCauseMatrix = CandyMatrix(row, column); }
    CandyMatrix GetFailCauseCandyMatrix() const { return _failCauseMatrix; }
    // The finish option map of this game's play log.
    std::map<std::string, std::string> GetIngameFinishOption() const;
    // Counts a shuffle of this game for the play log.
    void AddShuffleCount();
    // Where the finish report goes; null restores the default (the request layer). Not owned.
    void SetResultReporter(StageResultReporter* reporter) { _resultReporter = reporter; }
    StageResultReporter* GetResultReporter() const;
    // The mission keys and counts of a goal's mission text: parts split at "|", each part's
    // first two fields (split at "-") a key and a count (text that is not a number reads as 0);
    // parts with fewer fields are skipped, a repeated key keeps its first count.
    static std::map<int, int> ParseMissionData(const std::string& missionData);
    // The stage goal's mission keys and counts, parsed at InitGame.
    const std::map<int, int>& GetMissionCandyTypeSet() const { return _missionCandyTypeSet; }
    bool IsMissionCandyTypeSet(int missionKey) const { return _missionCandyTypeSet.contains(missionKey); }

    // MissionBoard, as the goals and limits read the stage.
    const StageState* GetStageState() const override { return &_stageState; }
    const PhaseState* GetCurPhaseState() const override { return _currPhaseState; }
    int GetCurPhaseArrayDiceCount(int diceNum) const override;
    int GetCurPhaseDiceCount() const override;
    bool IsDropCandyPending() const override;
    bool IsBossWaittingCandy() const override;
    bool IsPlayingButterfly() const override;
    bool IsFakeCandyAlive() const override;
    bool IsOctopusShotPending() const override;
    // The league's moves taken off the limit while the league's stage is played, else 0.
    int GetChampionsMinusTurn() const override;
    void PlayEffectSound(EffectSound sound) override;

    // ---------------------------------------------------------------------------------------
    // Score
    // ---------------------------------------------------------------------------------------
    // Adds score × the score multiplier (truncated) to the stage and the current phase; a label
    // unless notDcolumn. scoreType is the label's kind (GainScoreLabel::ScoreType as int).
    void AddScore(int score, const engine::Vector3& position, int scoreType, bool notDcolumn);
    // Adds a non-zero score to the stage score only (no multiplier, no phase score, no label).
    void AddScore2(int score);
    // ---------------------------------------------------------------------------------------
    // Bonus scoring
    // ---------------------------------------------------------------------------------------
    // What the bonus scoring of the game did (for the stage runner and tests).
    struct BonusLog {
        std::vector<int> states;  // the states it went through, from ScoringStartPopup
        int converted = 0;        // moves carried to candies by trails
        int paidMoves = 0;        // moves paid out as points
        int startScore = -1;      // the score when it started (-1: it did not run)
        bool skipped = false;     // a held touch ended it
    };
    // Called when the stage-clear banner ends (ScoringStartPopup): starts the bonus scoring.
    void StartScoring();
    void UpdateGameScoringConvert(float delta);
    void UpdateGameScoringActivate();
    void UpdateGameScoringSurplusConvert(float delta);
    void UpdateGameScoringRemove(float delta);
    bool ConvertRemainLimitInfo();
    bool CheckRemainActivateCandy();
    void StartSurplusConvertOrRemove();
    bool ConvertSurplusRemainLimitInfo();
    bool CheckRemainColorCandy();
    bool IsPossibleRemainActivateCandy();
    bool IsPossibleAllClearScoring();
    void StartAllClearScoring();
    void OnfinishClear20000();
    // The skip of a held touch (states 13 to 17): pays the rest at once and ends the game.
    void CheckScoreingSkip();
    // Ends every remaining-move trail and empties the list.
    void AllCloseTrailEffect();
    const BonusLog& GetBonusLog() const { return _bonusLog; }
    int GetTrailEffectCount() const { return static_cast<int>(_lstTrailEffect.size()); }

    // ---------------------------------------------------------------------------------------
    // Making, moving and removing pieces
    // ---------------------------------------------------------------------------------------
    Candy* AppearCandy(int phaseIndex, int row, int column, const GenerateCandyData& candyData,
                       bool uiUpdate);
    void RemoveCandy(Candy* pTargetCandy, bool isNeedNearbyActivate, bool isRemoveIncrease, int removeCount,
                     bool waitingBossRule, bool playSound);
    void RemoveCandy(int row, int column, bool isNeedNearbyActivate, bool isRemoveIncrease, bool playSound);
    void RemoveCandyNotSound(Candy* pTargetCandy, bool isNeedNearbyActivate, int removeCount,
                             bool waitingBossRule);
    void MoveCandy(int sourceRow, int sourceColumn, int destinationRow, int destinationColumn,
                   AnimationType animType, bool isCompulsionMove, std::function<void()> callback);
    bool SwitchCandy(int sourceRow, int sourceColumn, int destinationRow, int destinationColumn,
                     AnimationType animType);
    void ActivateAndRemoveCandy(int row, int column);
    int GetArrayDiceCount(int diceNum) const override;
    // While a NoCountScope lives, RemoveCandy leaves every stage and phase counter untouched
    // (the dry run before the first tap). Scopes nest.
    class NoCountScope {
    public:
        explicit NoCountScope(StageManager& manager) : _manager(manager) { ++_manager._noCountDepth; }
        ~NoCountScope() { --_manager._noCountDepth; }
        NoCountScope(const NoCountScope&) = delete;
        NoCountScope& operator=(const NoCountScope&) = delete;

    private:
        StageManager& _manager;
    };
    bool IsRemovalCounting() const { return _noCountDepth == 0; }
    // A removed plain candy that is no goal piece goes to the boss (boss stage in play, boss
    // neither beaten nor gone).
    bool FeedsTheBoss(CandyType type) const;
    // Sends a removed goal piece to its goal icon: the piece itself flies in the first copy,
    // amount - 1 copies of it follow, each counted in the collect count; false (nothing sent)
    // when no copy can be had.
    bool SendToMissionIcon(Candy* pTargetCandy, int slot, int amount);

    // ---------------------------------------------------------------------------------------
    // Tap road
    // ---------------------------------------------------------------------------------------
    void NotifyCandyPressed(Candy* pTargetCandy);
    bool ActivateCandy(Candy* pTargetCandy, bool isChain, int rootCandyIndex);
    void SearchAndDestroySameCandy(Candy* pTargetCandy);
    int GetLinkedColorCandyCount(Candy* pTargetCandy, int enableColumnGab);
    int GetLinkedColorCandyCount(Candy* pTargetCandy, std::vector<int>& lstFoundIndexSet);
    bool CheckCanPressedActionable(Candy* pTargetCandy, int enableColumnGab);
    bool IsTouchWaiting();
    int GetCanEraseCandyScores(Candy* curCandy);
    void ActivateDamagedJack(Candy* pSourceCandy);
    void ComplementOfTheFirstClick();
    // The colour monsters a plain group stirs as it clears: every jack, slime and die beside a
    // member (left, right, above; below inside the window), unlocked and idle, once per group,
    // with the number of members it touches. Gathered before the group leaves, stirred after:
    // a jack dives (its jump when it cannot), a slime eats what touches it and will spit as many
    // candies, a die turns to the group's size (at most 6).
    struct MonsterBesideGroup {
        CandyRef candy;
        int touching = 0;
    };
    std::vector<MonsterBesideGroup> GatherMonstersBesideGroup(const std::vector<CandyRef>& group) const;
    void StirMonstersBesideGroup(const std::vector<MonsterBesideGroup>& monsters, ColorType color,
                                 int groupSize);
    // The jack that got away: when the moves or the time ran out and no continue was taken
    // (DoMissionFailActing) while a jack stands in the top row of the window, the failure
    // becomes FailedJackOver with that jack's cell as its cause. The first such jack, scanning
    // the top row from row 0; false when none stands there.
    bool FindJackOver(CandyMatrix& cell) const;
    // The floating "x2" over a doubling piece met by the group search.
    void ShowDoubleLabel(Candy* candy);
    // Remaining goal counts per key for COMPLETE1_BLOCKCOUNT; empty for other goal kinds.
    std::map<int, int> GetLiveMissionState(Clear1Tag tag);

    // ---------------------------------------------------------------------------------------
    // Chains, activity and delayed removal
    // ---------------------------------------------------------------------------------------
    void AddActivateChain(int index, float delayTime);
    void RemoveActivateChain(int index);
    bool IsActivateChain(int index) const;
    bool IsActivateChain() const { return !_activateChainVec.empty(); }
    bool CheckNearbyActivateChain();
    void LineDelete(Candy* candy);
    void AddActivityCandy(Candy* candy);
    void RemoveActivityCandy(Candy* candy);
    bool IsActivityCandys(Candy* candy) const;
    bool IsActivityCandys() const { return !_lstActivityCandy.empty(); }
    void AddVirtualCandy(Candy* candy);
    void RemoveVirtualCandy(Candy* candy);
    bool IsVirtualCandys() const { return !_lstVirtualCandy.empty(); }
    void AddDelayRemoveVec(const DelayRemovePos& data);
    void AddDelayRemoveVec(int rootCandyIndex, int row, int column, Candy* candy, float time,
                           bool unconditionalDelete, bool playSound);
    void DeleteDelayRemoveVec(const DelayRemovePos& deletePos);
    int DelayRemoveCount() const;
    engine::Routine OnDelayRemoveCandy();
    // One due record of the delayed-removal routine, looked up on the phase it was queued on.
    void ApplyDelayRemove(const DelayRemovePos& record, int phaseIndex);
    void SetNullCandy(int row, int column);
    void SetVirtualCandyPos(int row, int column, Candy* candy);
    void SetOcclusionCullingCandy();
    void ClearAllCandyTurnValues();
    void RemoveTrailEffect(int index);
    engine::Routine OnRemoveActionLinkCandy(int row, int column, float delayTime, int preoccufiedOwnerIndex,
                                            bool isForced);
    // Acting pieces are not listed per row: always null.
    const std::vector<CandyRef>* GetActivateCandyRow(int /*row*/, int /*column*/) const { return nullptr; }

    // ---------------------------------------------------------------------------------------
    // Drops
    // ---------------------------------------------------------------------------------------
    bool CheckDropableCandy();
    int GetCandyDropableColumn(int row, int column, const engine::Vector3& pos, int candyIndex);
    void DropMoveUpdate(float delta);
    void AddDropCandy(Candy* candy);
    void AddWaitingDropCandy(Candy* candy);
    void RemoveDropCandy(Candy* candy);
    void RemoveWaitingDropCandy(Candy* candy);
    bool DropToWaitingDropCandy();
    // The row's falling pieces; null when the row has none.
    const std::vector<CandyRef>* GetDropCandyRow(int row) const;
    std::vector<CandyRef> GetLstDropCandy() const;
    bool IsDropingCandys() const { return !_lstDropCandy.empty() || !_lstWaitingDropCandy.empty(); }
    Candy* GetFindDropCandy(int row, int column) const;
    int GetGenerateDropCandyUpCount(int row, int enableColumnNum) const;
    bool IsDropCandyHoney(int row) const;
    bool IsPlayCheckDropableCandy() const { return _playCheckDropableCandy; }
    void SetDelayDropTime(float time) { _delayDropTime = time; }
    bool IsDelayDropTime() const { return _delayDropTime > 0.0f; }
    int GetDcolumnDelayTime(int /*row*/) const { return 0; }
    void ClearRowDelay();
    bool IsDropRow(int row, int column);
    bool IsDropableRow(int row, int column);
    static int SortDropColumn(Candy* a, Candy* b);
    // An acting left destroyer drawn right of pos or right destroyer drawn left of it, above it.
    bool CheckActiviteForkDown(const engine::Vector3& pos) const;
    // The column of the last acting line destroyer at or below pos's height, or bomb near pos;
    // -1 when none.
    int GetStopColumnActivityCandy(const engine::Vector3& pos) const;

    // ---------------------------------------------------------------------------------------
    // Shuffle
    // ---------------------------------------------------------------------------------------
    bool IsWaitingCandyAction();
    bool CheckCanNotAction();
    void UpdateGameShuffleColorCandy(float delta);
    engine::Routine OnShuffleCandy(std::vector<CandyRef> lst, std::vector<CandyMatrix> lstPos);
    engine::Routine OnShuffleFail();
    std::vector<Candy*> GetLinkedColorCandy(Candy* pTargetCandy);
    int GetTweBlockAndLinkedSumCandy(Candy* pTargetCandy, std::vector<Candy*>& pLinkedColorCandy);
    bool CheckPreoccupieCandy();
    bool CheckInPlayingAnimationShowingCandy();
    bool CheckNeedChangePosition();
    void SetTurnZero();
    bool CheckSlimeCandy();
    bool CheckTutorialSlimeCandy();
    int GetActionableGabColumn();
    bool CheckDistance() const { return false; }

    // ---------------------------------------------------------------------------------------
    // End-of-turn actions
    // ---------------------------------------------------------------------------------------
    // (EndTurnActionManager holds the actions; the settle step calls it.)

    // ---------------------------------------------------------------------------------------
    // Boss and flying copies (this round: the counters and lists the board reads; the copies'
    // flights and the boss's reactions come with the boss)
    // ---------------------------------------------------------------------------------------
    // One cell the boss's last shot hit: its kind (0 for ice) and the ice it brought.
    struct BossAttackHit {
        int row = 0;
        int column = 0;
        int ice = 0;
        int kind = 0;
    };
    // True on a boss stage while any piece acts.
    bool CheckBossModeFakeCandyVec() const;
    // The cells the boss's shots hit since the list was last cleared (the stage runner reads
    // and clears it per tap).
    const std::vector<BossAttackHit>& GetLastBossAttack() const { return _lastBossAttack; }
    void ClearLastBossAttack() { _lastBossAttack.clear(); }
    bool IsPlayingBossModeMoveAttactCandy() const { return _isPlayingBossModeMoveAttactCandy; }
    void AskBossAttackOrDamage(int attackCount, CandyType candyType);
    void GoBossBasket(Candy* pTargetCandy, bool isNeedNearbyActivate);
    void CandyFlyingToBoss(Candy* candy, bool isNeedNearbyActivate, bool isEat);
    void AfterBossAttackAnimation();
    void AfterBossAttackGoCandyAnimation(FakeCandy* pTargetCandy);
    void AfterBossDieAnimation();
    // A plain flying copy from the pool "FakeCandy", numbered and listed; null without a HUD.
    FakeCandy* MakeFakeCandy();
    // The landing of a flight to a mission icon.
    void AfterCollectFakeCandy(FakeCandy* pCandy);
    FakeCandy* GetFrontGameModeFakeCandy();
    bool IsSumRule() const;
    void AddFakeCandy(FakeCandy* pFakeCandy);
    void RemoveFakeCandyList(int index);
    bool IsFakeCandy() const;
    const std::vector<FakeCandyRef>& GetFakeCandys() const { return _fakeCandyVec; }
    int GetFakeCandyCount() const { return static_cast<int>(_fakeCandyVec.size()); }
    void AddOctopusShotCount(int count) { _octopusShotCount += count; }
    void MinusOctopusShotCount(int count) { _octopusShotCount -= count; }
    bool IsOctopusShot() const { return _octopusShotCount > 0; }
    void AddOctopusShotFakeCandyCount(int count) { _octopusShotFakeCandyCount += count; }
    void MinusOctopusShotFakeCandyCount(int count) { _octopusShotFakeCandyCount -= count; }
    int GetLiveOctopusShotFakeCandyCount() const { return _octopusShotFakeCandyCount; }

    // ---------------------------------------------------------------------------------------
    // Scene and phase containers
    // ---------------------------------------------------------------------------------------
    void AddChangePositionCandyContainer(OnChangePositionCandyContainer callback) {
        _ccChangePositionCandyContainer = std::move(callback);
    }
    void ChangePositionCandyContainer(CandyContainerMoveType moveType);
    void OnChangePositionCandyContainerComplete();
    void ChangePositionScreenRotate();

private:
    // Copies a piece sends to the boss: the combo for a group activation, else 1.
    int BossCopyCount(bool isNeedNearbyActivate) const;
    // A boss copy showing the piece, on the flying depth at the piece's scale; null without one.
    BossFakeCandy* MakeBossCopyOf(Candy* candy);
    // Every change of the state goes through here (trace, passage time, shuffle flag).
    void ChangeState(GameState gameState);
    void ClearReservedFinish();
    void PlugStageQueries();
    // The stage goal reserves the finish, the phase goals move the board on.
    void BindGoalCallbacks();
    // Settle helpers: one drop and refill pass (true when something moved or appeared), the
    // board animations the chain waits for, the first container scroll, the check chain and
    // the idle-hint timer.
    bool SettleDropsAndGeneration(bool useDropDelay);
    bool IsPlayingBoardAnimation() const;
    bool DoFirstContainerScroll();
    void RunCheckChain();
    void UpdateSpeechBubble(float delta);

    // Stage identity and result bookkeeping.
    int _savedSendStageNum = -1;
    int _savedSendSequencNum = -1;
    bool _savedSuccessGame = false;
    int _savedBackupHeadStage = 0;
    int _savedBackupScore = 0;
    int _savedBackupStar = 0;
    int _continueItemCount = 0;

    // Stage and phases.
    StageInfo _stageInfo;
    StageState _stageState;
    int _phaseIndex = 0;
    std::vector<PhaseInfo> _pPhaseInfoVec;
    std::vector<std::unique_ptr<PhaseState>> _pPhaseStateVec;
    PhaseState* _currPhaseState = nullptr;
    int _subStageNum = -1;
    std::map<CandyType, int> _dicPossibleCandyType;
    std::map<int, int> _missionCandyTypeSet;

    // State machine.
    GameState _gameState = GameState::None;
    GameState _lastGameState = GameState::None;
    float _gameStatePassageTime = 0.0f;
    bool _shuffleColorCandy = false;
    bool _isLastUpdated = false;
    bool _isLastMoved = false;
    bool _isAfterPressed = false;
    bool _isAfterUseItem = false;
    ReservedFinishType _reservedFinishType = ReservedFinishType::FinishNone;
    CandyMatrix _failCauseMatrix{};

    // Turn and animation flags.
    bool _isPlayingContainerAnimation = false;
    bool _bMoveingMidNode = false;
    int _collectAnimationCount = 0;
    bool _isNeedChangePosition = false;
    bool _isNeedCheckTutorial = false;
    bool _isShowStageItem = false;
    bool _isShowMissionFallItem = false;
    bool _isShowOptionPopup = false;
    float _speechBubbleCheckTime = 0.0f;
    int _lastReducedIceTurn = 0;
    int _lastReducedBadBlockTurn = 0;
    bool _needTimerActivity = false;

    // Turns used and moves left when the result was applied (the finish options).
    void LogFinishTurn();
    bool _finishLogged = false;

    // Score.
    int _comboMultiplier = 1;
    float _scoreMultiplier = 0.0f;
    float _curScoringConvertTime = 0.0f;
    std::vector<engine::Ref<TrailRemainEffect>> _lstTrailEffect;
    BonusLog _bonusLog;
    // Scoring helpers: a move or time limit; what the limit has left; one move (or second) used.
    bool HasTimeOrTurnLimit() const;
    int RemainLimit();
    void UseOneLimit();
    bool IsScoringPaused() const;
    void EnterScoringState(GameState state);

    // Start items (StartItemType values).
    std::vector<int> _startItemVec;

    // Chains, activity, virtual pieces and delayed removal.
    std::vector<ActivateChainTime> _activateChainVec;
    std::vector<DelayRemovePos> _delayRemoveVec;
    engine::RoutineHandle _onDelayRemoveCandy;
    std::vector<CandyRef> _lstActivityCandy;
    std::vector<CandyRef> _lstVirtualCandy;

    // Drops.
    std::vector<CandyRef> _lstDropCandy;
    std::vector<CandyRef> _lstWaitingDropCandy;
    std::map<int, std::vector<CandyRef>> _dicDropCandy;
    std::vector<int> _rowDelayVec = std::vector<int>(9, -1);
    int _lastRowDelay = 0;
    float _delayDropTime = 0.0f;
    bool _playCheckDropableCandy = false;

    // Boss and flying copies.
    BossState _bossState = BossState::State_Idle;
    bool _isPlayingBossStateDieOrAttack = false;
    bool _isPlayingBossModeMoveAttactCandy = false;
    std::vector<BossAttackHit> _lastBossAttack;
    int _octopusShotCount = 0;
    int _octopusShotFakeCandyCount = 0;
    int _fakeCandyIndex = 0;
    int _deleteCandyIndex = 0;
    std::vector<FakeCandyRef> _fakeCandyVec;
    // Each listed copy's number as it was listed, beside it (found without reading the copies).
    std::vector<int> _fakeCandyIndices;
    std::deque<FakeCandyRef> _gameModeFakeCandyQueue;

    // Search scratch of the tap road (insertion order kept).
    std::vector<CandyRef> _linkedSameColorCandySet;
    std::vector<CandyRef> _linkedIceCandySet;
    std::vector<CandyRef> _linkedPrezelCandySet;
    std::vector<CandyRef> _lstTwiseSet;
    std::vector<CandyRef> _lstEggCandy;
    std::vector<CandyRef> _lstFiveCandy;
    std::vector<int> _linkImpact;
    std::deque<CandyRef> _needSearchCandyList;

    // Piece ids.
    int _candyIndex = 0;
    int _replayCandyIndex = 0;

    // Callbacks and links.
    OnChangePositionCandyContainer _ccChangePositionCandyContainer;
    std::function<void()> _ccMissionItemWaiter;
    std::function<void()> _ccNotifyTutorial;
    engine::Ref<IngameFrontNode> _pFrontUINodeLink;
    std::vector<engine::Ref<IngameMidNode>> _midNodeVec;

    StageResultReporter* _resultReporter = nullptr;
    // The result popup was shown for this game.
    bool _resultShown = false;
    // Counts the games set up (InitGame), so that a late finish reply finds its own game.
    int _gameSerial = 0;

    // Making, moving and removing pieces: open NoCountScopes.
    int _noCountDepth = 0;
};
