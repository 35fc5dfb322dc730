/*
 * Loads, stores and judges a limit on seconds of play. CheckLimitInfo and GetRemain both read the
 * stage's clock and extra time afresh at each call, so extra seconds granted during play count at
 * once.
 */
#include "missions/TimeLimitInfo.h"

#include <algorithm>

#include "board/RecordJson.h"
#include "board/StageState.h"
#include "missions/FinishInfo.h"

bool TimeLimitInfo::SetLimitInfo(DataReader& pReader) {
    _goalTime = pReader.ReadShort();
    return !pReader.overran();
}

void TimeLimitInfo::WriteLimitInfo(DataReader& writer) const {
    writer.WriteShort(_goalTime);
}

nlohmann::json TimeLimitInfo::ToJson() const {
    nlohmann::json json = LimitInfo::ToJson();
    json["_goalTime"] = _goalTime;
    return json;
}

bool TimeLimitInfo::ReadJsonFields(const nlohmann::json& json) {
    return RecordJson::Int(json, "_goalTime", RecordJson::kShortMin, RecordJson::kShortMax, _goalTime);
}

bool TimeLimitInfo::CheckLimitInfo(MissionBoard& board) {
    const StageState* stage = board.GetStageState();
    if (!stage) return false;
    // With 60 seconds allowed and 5 extra, 64.9 is still in time and 65.0 is over.
    if (stage->GetTime() < static_cast<float>(_goalTime) + stage->GetExtraTime()) return false;
    // Nothing is remembered here, so a time-out held back by the boss is found again at a later
    // call.
    if (board.IsReservedFinishGame() || board.GetIsPlayingBossStateDieOrAttack()) return false;
    board.ReserveFinishGame(ReservedFinishType::FailedTimeOver);
    return true;
}

int TimeLimitInfo::GetRemain(const MissionBoard* board) {
    const StageState* stage = board ? board->GetStageState() : nullptr;
    const float elapsed = stage ? stage->GetTime() : 0.0f;
    const float extra = stage ? stage->GetExtraTime() : 0.0f;
    // The cut drops fractions: 60 - 12.5 + 5 = 52.5 gives 52, and 0 already shows during the last
    // second before the limit. Without a stage the full allowance is returned.
    return std::max(0, static_cast<int>(static_cast<float>(_goalTime) - elapsed + extra));
}
