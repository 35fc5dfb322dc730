/*
 * Loads, stores and judges a limit on moves. GetGoalTurn gives the allowance after the board's
 * champions deduction, and both CheckLimitInfo and GetRemain build on it, so the number shown and
 * the failure test agree.
 */
#include "missions/TurnLimitInfo.h"

#include <algorithm>

#include "board/RecordJson.h"
#include "board/StageState.h"
#include "missions/FinishInfo.h"

bool TurnLimitInfo::SetLimitInfo(DataReader& pReader) {
    _goalTurn = pReader.ReadShort();
    return !pReader.overran();
}

void TurnLimitInfo::WriteLimitInfo(DataReader& writer) const {
    writer.WriteShort(_goalTurn);
}

nlohmann::json TurnLimitInfo::ToJson() const {
    nlohmann::json json = LimitInfo::ToJson();
    json["_goalTurn"] = _goalTurn;
    return json;
}

bool TurnLimitInfo::ReadJsonFields(const nlohmann::json& json) {
    return RecordJson::Int(json, "_goalTurn", RecordJson::kShortMin, RecordJson::kShortMax, _goalTurn);
}

int TurnLimitInfo::GetGoalTurn(const MissionBoard* board) const {
    // A stored limit of 20 with a deduction of 3 allows 17; without a board nothing is deducted.
    return _goalTurn - (board ? board->GetChampionsMinusTurn() : 0);
}

bool TurnLimitInfo::CheckLimitInfo(MissionBoard& board) {
    const StageState* stage = board.GetStageState();
    if (!stage) return false;
    // With 17 allowed and 5 extra, the 22nd turn used reaches the limit.
    if (stage->GetTurn() < GetGoalTurn(&board) + stage->GetExtraTurn()) return false;
    // Everything the last move set going lands first, and may still meet the goal.
    if (board.IsReservedFinishGame() || board.GetIsPlayingBossStateDieOrAttack() ||
        board.IsDropCandyPending() || board.IsBossWaittingCandy() || board.IsPlayingButterfly() ||
        board.IsFakeCandyAlive() || board.IsOctopusShotPending())
        return false;
    board.ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    return true;
}

int TurnLimitInfo::GetRemain(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    const int extra = stage ? stage->GetExtraTurn() : 0;
    const int used = stage ? stage->GetTurn() : 0;
    // For instance 17 + 5 - 10 leaves 12. The floor keeps the result from going negative when more
    // turns are used than allowed.
    return std::max(0, GetGoalTurn(board) + extra - used);
}
