#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "core/UtcDateTime.h"
#include "net/Payloads.h"

// The piggy-bank event on the client: its settings from the server event "PIGGY_BANK", the
// rubies the server has counted into it, and the flags of the stage being played and of the
// purchase. The server decides every count; this holder mirrors it.
class PiggyBankData {
public:
    // What the holder needs of later subsystems. Unplugged: never in game, nothing registered,
    // and the reward keys built by DefaultRewardAddInfo.
    struct Hooks {
        // The in-game scene is the current one (SceneManager).
        std::function<bool()> isInGameScene;
        // Registers the piggy-bank product with the store at once (AppManager.SetSkuPiggyBank).
        std::function<void()> setSkuPiggyBank;
        // The reward-popup keys of one item (PopupManager.GetRewardAddInfo with an empty title).
        std::function<std::map<std::string, std::string>(const std::string& itemCode, int amount)>
            getRewardAddInfo;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();
    // The reward keys without the icon table: "reward_icon_0" the item code itself,
    // "reward_time_0" the duration of an unlimited-lives code (ConstData::_dicLifeFreeItem),
    // "reward_amount_0" the amount when above 0 and "5" for "LIFE_01_FULL".
    static std::map<std::string, std::string> DefaultRewardAddInfo(const std::string& itemCode, int amount);

    // Reads the settings of the "PIGGY_BANK" event: "PREIOD" (always; without it the event is
    // over), and when present "P_CODE", "EVT_STAGE", "EVT_CODE", "MAX_STACK_COIN",
    // "BUY_STACK_COIN" and a non-empty "ADD_REWARD" (item code ':' amount). A missing key keeps
    // the earlier value; numbers that do not parse read as 0; an "ADD_REWARD" without ':' is
    // ignored.
    void ParseEvent(const P_EventInfo& info);

    // Whole seconds from the server-synchronised now to the end of the period; never below 0.
    int64_t leftTime() const;
    // Time is left and the piggy bank has not been bought. The start time plays no part.
    bool IsOpenPiggyEvent() const;

    const std::string& pcode() const { return p_code; }
    int eventStage() const { return event_stage; }
    const std::string& eventCode() const { return event_code; }
    int maxStackCoin() const { return max_stack_coin; }
    int buyStackCoin() const { return buy_stack_coin; }
    const UtcDateTime& startTime() const { return _startTime; }
    const UtcDateTime& endTime() const { return _endTime; }

    // The rubies in the piggy bank now (the replies' piggy_coin; the reply application leaves the
    // count alone when that is 0).
    int currentPiggyCoin() const { return cur_piggy_coin; }
    void currentPiggyCoin(int value) { cur_piggy_coin = value; }
    // The rubies when the current stage was started (copied by the stage-start reply).
    int prePiggyCoin() const { return pre_piggy_coin; }
    void prePiggyCoin(int value) { pre_piggy_coin = value; }
    // The stage being played adds to the piggy bank.
    bool enablePiggyStage() const { return isNoPiggyStage; }
    void enablePiggyStage(bool value) { isNoPiggyStage = value; }
    // The stage-start rule: while the event is open, a champions-league stage always adds; any
    // other stage adds exactly when it is at or past the head stage and has no stars yet
    // (stageStars 0 also for a stage without a progress record). While closed the flag stays.
    void UpdateEnablePiggyStage(bool championsLeagueMode, int stageNum, int headStage, int stageStars);
    // Marks the piggy bank bought (the payment reply for "PIGGY_BANK").
    void piggyPurchase(bool value) { isPiggyPurchase = value; }
    bool piggyPurchase() const { return isPiggyPurchase; }

    // The display keys of the extra reward of a full piggy bank, or null when there is none.
    const std::map<std::string, std::string>* GetAddReward() const;

    // "01" below the buy threshold, "02" below the maximum, else "03".
    std::string popupAniName() const;
    // From the rubies at the stage start: "idle_01" below the buy threshold, "idle" below the
    // maximum, else "idle_03".
    std::string IngameSpineName() const;
    // The text "6702" with the buy threshold as its first argument, "6703" below the maximum,
    // else "6704" (texts of Util::GetLanguageText).
    std::string popupDesc() const;

private:
    UtcDateTime _startTime;
    UtcDateTime _endTime;
    std::string p_code;
    int event_stage = 0;
    std::string event_code;
    int max_stack_coin = 0;
    int buy_stack_coin = 0;
    int cur_piggy_coin = 0;
    int pre_piggy_coin = 0;
    bool isNoPiggyStage = false;
    bool isPiggyPurchase = false;
    std::map<std::string, std::string> addRewardDic;
};
