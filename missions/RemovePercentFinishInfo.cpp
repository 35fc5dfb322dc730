/*
 * Loads, stores and judges a goal of removing a percentage of the board. The percent is one byte
 * in the binary form and "_removePercent" in JSON, so each reading method must stay in step with
 * its writing one. CheckFinishInfo only reads percentages kept by the stage or the current phase,
 * and its outcome leaves as a finish reserved on the board or through OnFinishMission.
 */
#include "missions/RemovePercentFinishInfo.h"

#include <string>

#include "board/RecordJson.h"
#include "fx/EffectSound.h"
#include "missions/GoalCounters.h"

bool RemovePercentFinishInfo::SetFinishInfo(DataReader& pReader) {
    _removePercent = pReader.ReadByte();
    // The field is already assigned when a short read is noticed, so after false _removePercent
    // must not be relied on.
    return !pReader.overran();
}

void RemovePercentFinishInfo::WriteFinishInfo(DataReader& writer) const {
    writer.WriteByte(_removePercent);
}

nlohmann::json RemovePercentFinishInfo::ToJson() const {
    nlohmann::json json = FinishInfo::ToJson();
    json["_removePercent"] = _removePercent;
    return json;
}

// The base fields are read first, and if they fail _removePercent keeps its value. The range
// matches the single byte WriteFinishInfo puts out.
bool RemovePercentFinishInfo::ReadJsonFields(const nlohmann::json& json) {
    return FinishInfo::ReadJsonFields(json) && RecordJson::Int(json, "_removePercent", RecordJson::kByteMin,
                                                               RecordJson::kByteMax, _removePercent);
}

int RemovePercentFinishInfo::GetRemovePercent(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    return stage ? stage->GetRemovedPercent() : 0;
}

bool RemovePercentFinishInfo::CheckFinishInfo(MissionBoard& board) {
    if (!CanCheck(board)) return false;
    float lostPercent = 0.0f;
    int removedPercent = 0;
    if (_isPhaseMission) {
        const PhaseState* phase = board.GetCurPhaseState();
        lostPercent = phase->GetRemovedUnCountPercent();
        removedPercent = phase->GetRemovedPercent();
    } else {
        const StageState* stage = board.GetStageState();
        if (!stage) return false;
        lostPercent = stage->GetRemovedUnCountPercent();
        removedPercent = stage->GetRemovedPercent();
    }
    // Too many pieces went uncounted for the goal to be reachable: the stage fails, also for a
    // phase goal, and only while nothing is reserved.
    if (lostPercent > static_cast<float>(100 - _removePercent) && !board.IsReservedFinishGame()) {
        // With a goal of 80 the margin is 100 - 80 = 20: a lost share of 20.0 passes on, 20.5 ends
        // here. Returning skips the success test, so failure wins when both hold in one call.
        board.ReserveFinishGame(ReservedFinishType::FailedLostCandy);
        return true;
    }
    // Equality is enough: a goal of 80 is met at 80. Once success is reserved, later calls fall
    // through to false and the sound is not repeated.
    if (_removePercent <= removedPercent &&
        board.GetReservedFinishGame() != ReservedFinishType::FinishSuccessed) {
        board.PlayEffectSound(EffectSound::sound_ui_block_gain_ok);
        OnFinishMission(ReservedFinishType::FinishSuccessed);
        return true;
    }
    return false;
}

std::string RemovePercentFinishInfo::GetMissionData(const MissionBoard* board) {
    return std::to_string(_removePercent) + "|" + std::to_string(GetRemovePercent(board));
}

std::string RemovePercentFinishInfo::GetRemainMissionLog(const MissionBoard* board) {
    return std::to_string(_removePercent) + ":" + std::to_string(GetRemovePercent(board));
}
