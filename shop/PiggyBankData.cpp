/*
 * Holds the state of the piggy bank event and derives from it whether the event is open and which
 * animation and text to show. ParseEvent takes over the server's settings, and the getters compare
 * the coin counts with buy_stack_coin and max_stack_coin. Calls into the rest of the game go
 * through one set of hooks shared by all instances; a hook that is not set is skipped or replaced
 * by a default.
 */
#include "shop/PiggyBankData.h"

#include <optional>
#include <utility>
#include <vector>

#include "core/ConstData.h"
#include "core/ServerTag.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "shop/TextSplit.h"

namespace {

PiggyBankData::Hooks& HookSlot() {
    // Created on first use, so hooks can be set during static initialisation too.
    static PiggyBankData::Hooks hooks;
    return hooks;
}

const std::string* Setting(const P_EventInfo& info, const char* key) {
    const auto found = info.add_info.find(key);
    return found == info.add_info.end() ? nullptr : &found->second;
}

}  // namespace

void PiggyBankData::SetHooks(Hooks hooks) {
    HookSlot() = std::move(hooks);
}

void PiggyBankData::ResetForTests() {
    HookSlot() = Hooks{};
}

std::map<std::string, std::string> PiggyBankData::DefaultRewardAddInfo(const std::string& itemCode,
                                                                       int amount) {
    std::map<std::string, std::string> keys;
    keys["reward_icon_0"] = itemCode;
    if (itemCode.find(ServerTag::LIFE_FREE) != std::string::npos) {
        const auto duration = ConstData::_dicLifeFreeItem.find(itemCode);
        if (duration != ConstData::_dicLifeFreeItem.end()) keys["reward_time_0"] = duration->second;
    }
    // An amount of 0 or less writes no amount key.
    if (amount > 0) keys["reward_amount_0"] = std::to_string(amount);
    // Comes last because it overrides the amount given: a call with 3 writes "3" first and ends
    // with "5".
    if (itemCode == ServerTag::LIFE_01_FULL) keys["reward_amount_0"] = "5";
    return keys;
}

// A setting missing from the event leaves the earlier value in place, so a partial update is
// possible.
void PiggyBankData::ParseEvent(const P_EventInfo& info) {
    Util::GetEventTimeParsing(info.add_info, _startTime, _endTime);
    const Hooks& hooks = HookSlot();
    if (const std::string* code = Setting(info, "P_CODE")) {
        // Stored before the hook is called, so the hook already finds the new code.
        p_code = *code;
        if (hooks.isInGameScene && hooks.isInGameScene() && hooks.setSkuPiggyBank) hooks.setSkuPiggyBank();
    }
    if (const std::string* stage = Setting(info, "EVT_STAGE")) event_stage = Util::StringToInt(*stage);
    if (const std::string* code = Setting(info, "EVT_CODE")) event_code = *code;
    if (const std::string* coins = Setting(info, "MAX_STACK_COIN"))
        max_stack_coin = Util::StringToInt(*coins);
    if (const std::string* coins = Setting(info, "BUY_STACK_COIN"))
        buy_stack_coin = Util::StringToInt(*coins);
    const std::string* reward = Setting(info, "ADD_REWARD");
    if (!reward || reward->empty()) return;
    // "ITEM:3" gives item code "ITEM" and amount 3; parts after the second are ignored.
    const std::vector<std::string_view> parts = SplitText(*reward, ':');
    if (parts.size() < 2) {
        engine::Log::Warning("piggy bank: extra reward '", *reward, "' has no amount; kept the earlier one");
        return;
    }
    const std::string itemCode(parts[0]);
    const int amount = Util::StringToInt(parts[1]);
    addRewardDic = hooks.getRewardAddInfo ? hooks.getRewardAddInfo(itemCode, amount)
                                          : DefaultRewardAddInfo(itemCode, amount);
}

// Seconds until the event ends, held at 0 once the end has passed.
int64_t PiggyBankData::leftTime() const {
    const int64_t seconds = _endTime.ToUnixSeconds() - Util::GetCurrentUTCTime();
    return seconds < 0 ? 0 : seconds;
}

bool PiggyBankData::IsOpenPiggyEvent() const {
    return leftTime() > 0 && !isPiggyPurchase;
}

void PiggyBankData::UpdateEnablePiggyStage(bool championsLeagueMode, int stageNum, int headStage,
                                           int stageStars) {
    // While the event is closed the flag keeps its last value.
    if (!IsOpenPiggyEvent()) return;
    // With head stage 12, stage 12 without stars sets the flag, while stage 11, or stage 12 with 2
    // stars, clears it outside the champions league mode.
    isNoPiggyStage = championsLeagueMode || (stageNum >= headStage && stageStars <= 0);
}

const std::map<std::string, std::string>* PiggyBankData::GetAddReward() const {
    return addRewardDic.empty() ? nullptr : &addRewardDic;
}

// Each threshold belongs to the step above it: with 100 to buy and a maximum of 300, 99 coins give
// "01", 100 give "02" and 300 give "03".
std::string PiggyBankData::popupAniName() const {
    if (cur_piggy_coin < buy_stack_coin) return "01";
    if (cur_piggy_coin < max_stack_coin) return "02";
    return "03";
}

// Uses the same thresholds but compares pre_piggy_coin, so it can differ from the popup's step.
std::string PiggyBankData::IngameSpineName() const {
    if (pre_piggy_coin < buy_stack_coin) return "idle_01";
    if (pre_piggy_coin < max_stack_coin) return "idle";
    return "idle_03";
}

std::string PiggyBankData::popupDesc() const {
    if (cur_piggy_coin < buy_stack_coin) {
        const std::string pattern = Util::GetLanguageText("6702");
        // If the text cannot be formatted, the raw pattern is shown instead.
        return Util::FormatText(pattern, {std::to_string(buy_stack_coin)}).value_or(pattern);
    }
    if (cur_piggy_coin < max_stack_coin) return Util::GetLanguageText("6703");
    return Util::GetLanguageText("6704");
}
