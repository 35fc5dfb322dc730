/*
 * Holds the crown's period and levels and answers whether the crown counts for a stage. Expiry is
 * worked out on reading: the stored level stays as received, while GetCrownLevel reports 0 once
 * leftTime reaches 0. League, player and progress facts come through one shared set of hooks.
 */
#include "events/LadyBugCrownData.h"

#include <utility>

#include "core/ConstData.h"
#include "core/Util.h"

namespace {

LadyBugCrownData::Hooks& HookSlot() {
    static LadyBugCrownData::Hooks hooks;
    return hooks;
}

}  // namespace

void LadyBugCrownData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void LadyBugCrownData::ResetForTests() {
    HookSlot() = Hooks{};
}

void LadyBugCrownData::SetEventData(const P_EventInfo& info) {
    Util::GetEventTimeParsing(info.add_info, startTime, endTime);
    // Without the key the earlier sequence stays, 0 on a new object.
    if (const auto found = info.add_info.find("MIN_STAGE"); found != info.add_info.end())
        _openStageSequence = Util::StringToInt(found->second);
}

void LadyBugCrownData::SetCorwnLevel(int level) {
    _backupCrownLevel = _crownLevel;
    _crownLevel = level;
}

int LadyBugCrownData::GetCrownLevel() const {
    return leftTime() <= 0 ? 0 : _crownLevel;
}

int64_t LadyBugCrownData::leftTime() const {
    const int64_t seconds = endTime.ToUnixSeconds() - Util::GetCurrentUTCTime();
    return seconds < 0 ? 0 : seconds;
}

bool LadyBugCrownData::IsCurrStageLadyBug(int stageNum) const {
    if (GetCrownLevel() <= 0) return false;
    const Hooks& hooks = HookSlot();
    // In this mode the stage number is not looked at; a level above 0 is enough.
    if (hooks.isChampionsIngameMode && hooks.isChampionsIngameMode()) return true;
    const int headStage = hooks.headStage ? hooks.headStage() : ConstData::firstStageNum;
    if (stageNum != headStage) return false;
    const std::optional<int> score = hooks.stageScore ? hooks.stageScore(stageNum) : std::nullopt;
    return !score || *score == 0;
}
