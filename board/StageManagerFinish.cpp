// The end of a stage: reservation of the result, the phase change, the fail acting, the end of
// the game, the finish report and its reply, the result popup, the bookkeeping of the stage
// being played, and the score operations.

#include <algorithm>
#include <cmath>

#include "board/PhaseState.h"
#include "board/StageHud.h"
#include "board/StageManager.h"
#include "board/StageResultReport.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/ServerTag.h"
#include "core/StageData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "devtools/DebugManager.h"
#include "engine/scene/Trace.h"
#include "net/Packets.h"
#include "shop/AppsFlyerManager.h"
#include "shop/PiggyBankData.h"
#include "shop/ServerLogManager.h"
#include "social/ChampionsLeagueData.h"

namespace {

// The boosters whose owned counts go with the first-clear event.
constexpr const char* kBoosterCodes[] = {"B_01_HAMMER", "B_02_H_FIREWORK", "B_03_V_FIREWORK", "B_04_P_BRUSH",
                                         "B_05_SHUFFLE"};

float ScoreLabelScale(int points) {
    if (points < 400) return 1.0f;
    if (points < 700) return 1.05f;
    if (points <= 2000) return 1.1f;
    if (points <= 2700) return 1.2f;
    return 1.3f;
}

}  // namespace

// ---- Finish and report ----

void StageManager::ReserveFinishGame(ReservedFinishType reservedType) {
    if (reservedType == _reservedFinishType) return;
    _reservedFinishType = reservedType;
    _isLastUpdated = true;
}

void StageManager::FinishPhase(ReservedFinishType type) {
    if (type == ReservedFinishType::FinishNone) return;
    PhaseInfo* phaseInfo = GetCurPhaseInfo();
    if (!phaseInfo || phaseInfo->IsNeedWaitFinish()) return;
    const int before = _phaseIndex;
    if (!IsLastPhase()) ++_phaseIndex;
    _currPhaseState = GetPhaseState(_phaseIndex);
    if (_phaseIndex != before) {
        if (_currPhaseState) _currPhaseState->MakeEnableColumnCount();
        if (_ccChangePositionCandyContainer) {
            _isPlayingContainerAnimation = true;
            _ccChangePositionCandyContainer(CandyContainerMoveType::CandyContainerMoveType_FinishPhase);
        }
        if (PhaseInfo* next = GetCurPhaseInfo()) next->SetLastGenerateTurn(GetPastTurn());
        if (engine::Trace::Enabled())
            engine::Trace::Event("stage.phase", {{"from", before}, {"to", _phaseIndex}});
    }
    _currPhaseState = GetPhaseState(_phaseIndex);
}

bool StageManager::CheckFinishInfo() {
    return _stageInfo.CheckFinishInfo();
}

void StageManager::DoMissionFailActing() {
    ChangeState(GameState::MissionFailActing);
    // Moves or time ran out, no continue was taken, and a jack holds the top row of the window:
    // the jack got away, and the failure is its own.
    if (_reservedFinishType == ReservedFinishType::FailedTurnOver ||
        _reservedFinishType == ReservedFinishType::FailedTimeOver) {
        CandyMatrix jack;
        if (FindJackOver(jack)) {
            SetFailCauseCandyMatrix(jack.row, jack.column);
            _reservedFinishType = ReservedFinishType::FailedJackOver;
            if (engine::Trace::Enabled())
                engine::Trace::Event("stage.jackOver", {{"row", jack.row}, {"column", jack.column}});
        }
    }
    switch (_reservedFinishType) {
        case ReservedFinishType::FailedBalanceOver:
        case ReservedFinishType::FailedJackOver:
        case ReservedFinishType::FailedFullCandy:
            // The HUD plays the kind's fail animation and ends the acting; without a HUD nothing
            // would, so the game ends at once.
            if (StageHud::OpenMissionFailActing(GetIngameFrontNode(), _reservedFinishType)) return;
            ChangeState(GameState::GameEnding);
            return;
        default:
            ChangeState(GameState::GameEnding);
            return;
    }
}

void StageManager::FinishMissionFailActing() {
    ChangeState(GameState::GameEnding);
}

void StageManager::FinishStageWithResult(bool isSuccess) {
    // The game ends once: a second call (an exit popup after the end) sends nothing again.
    if (_gameState == GameState::Finished) return;
    _stageState.SetSuccess(isSuccess);
    // A game left without an applied result (an exit popup) logs its moves as they stand.
    if (!_finishLogged) LogFinishTurn();
    ChangeState(GameState::Finished);
    SendFinishGame(isSuccess);
}

std::map<std::string, std::string> StageManager::GetIngameFinishOption() const {
    return ServerLogManager::GetInstance()->GetIngameFinishOption();
}

void StageManager::AddShuffleCount() {
    ServerLogManager::GetInstance()->AddShuffleCount();
}

void StageManager::LogFinishTurn() {
    _finishLogged = true;
    ServerLogManager::GetInstance()->SetTurn(GetPastTurn(), _stageInfo.GetRemainLimitCount());
    AppsFlyerManager::GetInstance()->SetTurn(GetPastTurn(), _stageInfo.GetRemainLimitCount());
}

StageResultReporter* StageManager::GetResultReporter() const {
    return _resultReporter ? _resultReporter : &StageResultReporter::Default();
}

void StageManager::SendFinishGame(bool isSuccess) {
    _savedSuccessGame = isSuccess;
    StageFinishReport report;
    report.success = isSuccess;
    report.stageNumber = _stageInfo.GetStageNum();
    report.score = _stageState.GetScore();
    if (isSuccess)
        report.stars = std::max(1, _stageState.GetScoreStarNum());
    else
        report.stars = _reservedFinishType == ReservedFinishType::FailedUserCancel ? -1 : 0;
    report.options = GetIngameFinishOption();
    if (engine::Trace::Enabled())
        engine::Trace::Event("stage.finish", {{"type", static_cast<int>(_reservedFinishType)},
                                              {"stars", report.stars},
                                              {"score", report.score},
                                              {"turns", GetPastTurn()}});

    engine::Ref<StageManager> self(this);
    const int game = _gameSerial;
    StageResultReporter::ReplyCallback reply = [self, isSuccess, game](const std::string& name,
                                                                       const std::string& result) {
        StageManager* manager = self.get();
        // A reply that comes after the next game has started is no longer this game's.
        if (!manager || manager->_gameSerial != game) return;
        if (isSuccess)
            manager->ResultFinishGameSuccess(name, result);
        else
            manager->ResultFinishGame(name, result);
    };
    // The developer single-stage mode sends no finish report and records nothing: without a
    // reporter of its own (a runner's) the result popup opens at once.
    const bool reported = !(DebugManager::IsOnlyOneSceneIngame() && !_resultReporter) &&
                          GetResultReporter()->SendFinishGame(report, std::move(reply));
    if (!reported) OnResultFinishGameToShowPopup();
}

void StageManager::ResultFinishGameSuccess(const std::string& packetName, const std::string& /*result*/) {
    if (packetName != ToC_FINISH_GAME::kName) {
        // An error reply: the request layer reports the error; the player still gets the result
        // popup, the one way out of the stage.
        OnResultFinishGameToShowPopup();
        return;
    }
    AppsStateClear();
    // Oranges gained: their show, which then chooses the piggy bank or the stage popup; else the
    // piggy bank when this stage filled it; else the stage popup.
    const PlayerData* player = LocalData::playerData.get();
    if (player && player->addOrange() > 0 && StageHud::StartDirectingGetOrange()) return;
    const PiggyBankData* piggy = LocalData::_piggyBankData.get();
    if (piggy && piggy->IsOpenPiggyEvent() && piggy->enablePiggyStage() &&
        StageHud::TryShowView(UI_VIEW::IngamePiggyPopup))
        return;
    OnResultFinishGameToShowPopup();
}

void StageManager::ResultFinishGame(const std::string& packetName, const std::string& /*result*/) {
    if (packetName == ToC_FINISH_GAME::kName) AppsStateClear();
    OnResultFinishGameToShowPopup();
}

void StageManager::OnResultFinishGameToShowPopup() {
    if (_resultShown) return;
    _resultShown = true;
    const PiggyBankData* piggy = LocalData::_piggyBankData.get();
    if (_savedSuccessGame)
        StageHud::HideView(piggy && piggy->IsOpenPiggyEvent() ? UI_VIEW::IngamePiggyPopup
                                                              : UI_VIEW::IngameSkipNode);
    StageResultShow show;
    show.success = _savedSuccessGame;
    show.stageNumber = _stageInfo.GetStageNum();
    // A league win shows as the league's stage (its own number and the trophy).
    show.championsMode =
        _savedSuccessGame && LocalData::championsData && LocalData::championsData->GetChampionsIngameMode();
    show.failedGoal = _stageInfo.GetFinishType();
    GetResultReporter()->ShowResult(show);
    StageHud::HideMidNode(GetCurMidNode());
}

void StageManager::PiggyResultOnStartPopup() {
    OnResultFinishGameToShowPopup();
}

int StageManager::GetChampionsMinusTurn() const {
    const ChampionsLeagueData* league = LocalData::championsData.get();
    return league && league->GetChampionsIngameMode() ? league->ChampionsMinusTurn() : 0;
}

void StageManager::AppsStateClear() {
    if (_savedBackupScore != 0 || !_savedSuccessGame) return;
    StageClearEvent event;
    event.stageNumber = _savedSendStageNum;
    const StageDataManager* stages = StageDataManager::PeekInstance();
    const StageData* stage = stages ? stages->GetStageDataByStageNum(_savedSendStageNum) : nullptr;
    event.stageSequence = stage && stage->stageSequence >= 0 ? stage->stageSequence : _savedSendSequencNum;
    event.championsLeague = LocalData::championsData && LocalData::championsData->GetChampionsIngameMode();
    event.score = _stageState.GetScore();
    event.stars = _stageState.GetScoreStarNum();
    event.continueCount = _continueItemCount;
    for (const auto& phase : _pPhaseStateVec)
        event.boostersUsed += phase->GetUsingStageItemCount();
    if (LocalData::playerData) {
        for (const char* code : kBoosterCodes)
            event.boostersOwned += LocalData::playerData->GetItemCount(code);
    }
    GetResultReporter()->SendFirstClear(event);
}

void StageManager::SaveStageNum(int stageNum, int sequenceNum) {
    _savedSendStageNum = stageNum;
    _savedSendSequencNum = sequenceNum;
    const StageProcess* progress =
        LocalData::stageProcessData ? LocalData::stageProcessData->GetStageProcess(stageNum) : nullptr;
    _savedBackupScore = progress ? progress->score : 0;
    _savedBackupStar = progress ? progress->star : 0;
    _savedBackupHeadStage = LocalData::playerData ? LocalData::playerData->headStage() : 0;
}

// ---- Score ----

void StageManager::AddScore(int score, const engine::Vector3& position, int scoreType, bool notDcolumn) {
    // Once the finish report has gone the score is the one reported: pieces set off before a skip
    // that land after it (a one-direction piece's flight, a chain) add nothing to what the result
    // popup shows and the server stored.
    if (score == 0 || _gameState == GameState::Finished) return;
    const int points = static_cast<int>(std::trunc(static_cast<double>(score) * _scoreMultiplier));
    _stageState.AddScore(points);
    if (_currPhaseState) _currPhaseState->AddScore(points);
    if (notDcolumn) return;
    StageHud::ShowScoreLabel(GetCurMidNode(), scoreType, Util::GetCommaNumber(points),
                             ScoreLabelScale(points), 1.2f, position);
    if (_stageInfo.GetFinishType() == Clear1Tag::COMPLETE1_SCORE) {
        StageHud::StartCatHappy(GetIngameFrontNode(), false);
        if (PhaseInfo* phaseInfo = GetCurPhaseInfo()) phaseInfo->CheckFinishInfo();
        _stageInfo.CheckFinishInfo();
    }
}

void StageManager::AddScore2(int score) {
    if (score == 0 || _gameState == GameState::Finished) return;  // the reported score stays (AddScore)
    _stageState.AddScore(score);
}
