/*
 * Implements a goal met when the dice show one required face, over the current phase or the whole
 * stage. The face is loaded from binary or JSON data, and CheckFinishInfo compares the matching
 * dice with the total to reserve or withdraw success. The text methods report the remaining dice
 * through DiceLeft, which counts over the whole stage even for a phase goal.
 */
#include "missions/DiceFinishInfo.h"

#include <algorithm>
#include <string>

#include "board/RecordJson.h"
#include "missions/GoalCounters.h"

bool DiceFinishInfo::SetFinishInfo(DataReader& pReader) {
    // The face is stored before the overrun test, so a false result can leave it changed.
    _diceNum = pReader.ReadByte();
    return !pReader.overran();
}

void DiceFinishInfo::WriteFinishInfo(DataReader& writer) const {
    writer.WriteByte(_diceNum);
}

nlohmann::json DiceFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["_diceNum"] = _diceNum;
    return json;
}

bool DiceFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    // The base fields are read first; if they fail, the face is left untouched.
    return FinishInfo::ReadJsonFields(json) &&
           RecordJson::Int(json, "_diceNum", RecordJson::kByteMin, RecordJson::kByteMax, _diceNum);
}

int DiceFinishInfo::DiceLeft(const MissionBoard* board, int diceNum) {
    if (!board) return 0;
    const StageState* stage = board->GetStageState();
    const int total = stage ? stage->GetTotalDiceCount() : 0;
    // With 5 dice and 3 showing the face, 2 are left. A missing stage counts as a total of 0, and
    // the clamp keeps the result from going negative.
    return std::max(0, total - board->GetArrayDiceCount(diceNum));
}

bool DiceFinishInfo::CheckFinishInfo(MissionBoard& board) {
    if (!CanCheck(board)) return false;
    bool reached = false;
    if (_isPhaseMission) {
        // Every die of this phase shows the face.
        reached = board.GetCurPhaseArrayDiceCount(_diceNum) == board.GetCurPhaseDiceCount();
    } else {
        const StageState* stage = board.GetStageState();
        if (!stage) return false;
        reached = board.GetArrayDiceCount(_diceNum) == stage->GetTotalDiceCount();
    }
    if (reached) {
        OnFinishMission(ReservedFinishType::FinishSuccessed);
        return true;
    }
    // A die turned away again: a reserved success is taken back.
    if (board.GetReservedFinishGame() == ReservedFinishType::FinishSuccessed)
        OnFinishMission(ReservedFinishType::FinishNone);
    return false;
}

std::string DiceFinishInfo::GetLobbyMissionData(const MissionBoard* board) {
    // Face 6 with 4 dice left reads "6-4".
    return std::to_string(_diceNum) + "-" + std::to_string(DiceLeft(board, _diceNum));
}

std::string DiceFinishInfo::GetMissionData(const MissionBoard* board) {
    // Without a current phase the face is reported as 0 too, unlike the lobby text, which keeps
    // it.
    if (!board || !board->GetCurPhaseState()) return "0-0";
    return GetLobbyMissionData(board);
}

std::string DiceFinishInfo::GetRemainMissionLog(const MissionBoard* board) {
    return std::to_string(DiceLeft(board, _diceNum));
}
