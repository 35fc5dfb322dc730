#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/SavePrice.h"
#include "core/UtcDateTime.h"
#include "net/Packets.h"
#include "net/Payloads.h"
#include "shop/PaymentData.h"
#include "shop/PriceTime.h"
#include "shop/RewardData.h"
#include "shop/RubyPrice.h"
#include "shop/SkuData.h"

class PlayerData;
class TimeData;
class StageProcessData;
class StageClearRewardData;
class FriendsData;
class MailProcessData;
class NoticeDataGroup;
class NoticePopupNoviewData;
class ChampionsLeagueData;
class ChampionsLeagueRankData;
class TournamentData;
class TournamentRankData;
class PackagePriceData;
class ADData;
class PiggyBankData;
class DecorationData;
class DecoNotiData;
class EventStageData;
class StarRewardData;
class LadyBugCrownData;
class EventSkinData;

// How much of the world map's stage-opened effect to play.
enum class StageEffectType : int {
    NONE = 0,
    ONE_EFFECT = 1,
    ALL_EFFECT = 2,
};

// The buttons and features that the server event "BTN_CONFIG" unlocks by head stage.
enum class ButtonConfigEvent : int {
    BTN_SHOP = 0,
    BTN_RANKING = 1,
    BTN_AD = 2,
    BTN_MAIL = 3,
    BTN_MINIMAP = 4,
    BTN_INVITE = 5,
    BTN_DECO = 6,
};
// The member name, which is the event's setting key; the empty text for a value outside the enum.
std::string_view ButtonConfigEventName(ButtonConfigEvent button);

// The one process-wide holder of the client state: the player, the clock, stage progress, prices
// and store products, server events, friends, leagues, mail, notices, ads, decorations, the
// lobby's pending server popups, flags that carry from one scene to the next and the server's
// per-user settings. Static members only. Server replies are applied here (ApplyReply and the
// parsers below) before any view sees them; views refresh on the bus. Each sub-holder owns its
// own rules. Main thread only; tests call Reset.
class LocalData {
public:
    // ---- Sub-holders made by Init (none before it) ----
    static std::unique_ptr<PlayerData> playerData;
    static std::unique_ptr<FriendsData> friendsData;
    static std::unique_ptr<StageProcessData> stageProcessData;
    static std::unique_ptr<MailProcessData> mailProcessData;
    static std::unique_ptr<StageClearRewardData> stageClearRewardData;
    static std::unique_ptr<StarRewardData> starRewardData;
    static std::unique_ptr<EventStageData> eventStageData;
    static std::unique_ptr<TournamentData> tournamentData;
    // Invited user ids (key = value).
    static std::map<std::string, std::string> _kakaoInvitedList;
    // Price tag to sale period.
    static std::map<std::string, PriceTime> _priceTimeData;
    static PriceTable _price_data;
    // Ruby-shop product key to pack.
    static std::map<std::string, RubyPrice> _rubyPirceData;
    // The login reply's `init_options` and `settings`.
    static std::map<std::string, std::string> _initOptionDic;
    static std::map<std::string, std::string> _settingDic;
    // Server popups held for the next lobby entry; none once the lobby has taken them.
    static std::optional<std::vector<P_PopupInfo>> enterLobbyPopupList;
    // Event code to the event as last received.
    static std::map<std::string, P_EventInfo> _event_infoDic;
    static std::unique_ptr<TournamentRankData> _tournamentInfo;
    static std::unique_ptr<TimeData> timeData;
    // The last ranking page received.
    static std::vector<P_RankInfo> _commonRankList;
    static std::unique_ptr<ChampionsLeagueData> championsData;
    static std::unique_ptr<ChampionsLeagueRankData> _championsInfo;
    static std::unique_ptr<LadyBugCrownData> _ladyBugCrown;
    static std::unique_ptr<PackagePriceData> packagePriceData;
    static std::unique_ptr<NoticeDataGroup> _noticeDataGrop;
    static std::unique_ptr<NoticePopupNoviewData> _noticeNoviewData;
    static std::unique_ptr<ADData> adData;
    static std::unique_ptr<PiggyBankData> _piggyBankData;
    static std::unique_ptr<EventSkinData> eventSkinData;
    static std::unique_ptr<DecorationData> decorationData;
    static std::unique_ptr<DecoNotiData> _decoNotiData;

    // ---- Members set at type initialisation (Init leaves them) ----
    // Store product id to the store's details.
    static std::map<std::string, SkuData> _skuDataDic;
    // "BTN_CONFIG" unlock values; a key keeps its first value for the process.
    static std::map<std::string, int> _buttonEventList;
    static inline bool _review_version = false;
    static inline StageEffectType _stage_effect = StageEffectType::ALL_EFFECT;
    // The server's highest open chapter; -1 for no limit (the stage arithmetic reads it).
    static inline int maxChapter = -1;
    static inline bool successStageEvent = false;
    static inline bool successStageChampions = false;
    static inline bool sceneLoading = false;
    static inline bool clickedNextStage = false;
    static inline bool exitGameSceneHeartShortage = false;
    static inline std::optional<UtcDateTime> gameStartTime;
    static inline std::optional<RewardData> currBuyData;
    static inline std::optional<PaymentData> currPaymentData;
    static inline std::string marketURL;
    static inline std::string noticeURL;
    static inline std::string termsURL;
    static inline int facebookLoginRewardCount = 0;
    static inline std::optional<P_RewardInfo> tournament_reward;
    static inline std::optional<P_RewardInfo> champions_reward;
    static inline std::optional<P_RewardInfo> ad_reward;

    // ---- Creation and flags ----
    // Makes every sub-holder in its order (replacing earlier ones) and plugs the holders' hooks
    // and the server clock into their users.
    static void Init();
    // Drops every sub-holder and returns every member to its start value (tests).
    static void Reset();

    static void SetMaxArea(int maxArea) { maxChapter = maxArea; }
    // The preference "FacebookAccount" (1 or 0).
    static bool facebookAccount();
    static void facebookAccount(bool value);
    // The preference "RewardFacebookLoggedIn" (1 or 0).
    static bool rewardFacebookLoggedIn();
    static void rewardFacebookLoggedIn(bool value);
    static bool InputLockLobbyEvent() { return successStageEvent || sceneLoading; }
    static int lastPlayFinishStageNum() { return _lastPlayFinishStageNum; }
    static int lastPlayFinishStageScore() { return _lastPlayFinishStageScore; }
    static int lastPlayFinishStageStar() { return _lastPlayFinishStageStar; }
    static void SetLastStageScoreData(int num, int score, int star);
    static void SetClearLastPlayedData() { SetLastStageScoreData(0, 0, 0); }
    static bool isReview_version() { return _review_version; }
    static void isReview_version(bool value) { _review_version = value; }
    static void SetSuccessStageEvent(bool value) { successStageEvent = value; }
    static void SetSceneLoading(bool value) { sceneLoading = value; }
    static void ClearPlayData();
    // ClearPlayData and the held lobby popups emptied.
    static void ClearLocalData();
    // For a newly chosen account: ClearLocalData, the event table emptied, the stage progress
    // emptied and cut to the highest available chapter.
    static void InitAccoutDatas();
    static void ResetHeadStage();
    static void SetHeadStage(int headStage);
    static void ResetFriendsData();
    static void ClearCommonRankData() { _commonRankList.clear(); }

    // ---- Settings ----
    // Writes "SettingPush"; false also cancels every scheduled local notification.
    static void SetPush(bool value);
    // An absent or empty "SettingPush" is first written as "1"; otherwise true unless "0".
    static bool IsPush();
    static void SetNightPush(bool value);
    static void SetServerPush(bool value);
    static void SetSetting(const std::string& key, int value);
    // True when the key is absent, else whether it is "1".
    static bool IsNightPush();
    static bool IsServerPush();
    static bool IsKakaoStatePuplic();

    // ---- Button unlocks ----
    // True unless the key is configured and the head stage's index is below its value.
    static bool GetButtonConfigEventValue(std::string_view key);
    static int GetButtonConfigOpenValue(std::string_view key);

    // ---- Events ----
    static const P_EventInfo* GetEventInfo(const std::string& eventCode);
    // Removes the event and broadcasts "RefreshEventInfo" when present.
    static void RemoveEventInfo(const std::string& eventCode);

    // ---- Prices and store products ----
    static const P_Price* GetPriceItem(const std::string& itemCategory, const std::string& itemCode,
                                       int amount);
    static std::vector<P_Price> GetPriceItemList(const std::string& itemCategory,
                                                 const std::string& itemCode);
    static const PriceTime* GetPriceTime(const std::string& tag);
    static const RubyPrice* GetRubyPriceData(const std::string& key);
    static int GetRubyPriceCount() { return static_cast<int>(_rubyPirceData.size()); }
    static std::vector<std::string> GetRubyPriceCodeList();
    // Stores each under its storeId; a non-empty list hands its first currency code to the
    // install-attribution wrapper.
    static void SetSkuDataDic(const std::vector<SkuData>& skuDataList);
    static const SkuData* GetSkuData(const std::string& storeId);
    static const std::map<std::string, SkuData>& GetSkuDatas() { return _skuDataDic; }
    // "PIGGY_BANK", else a ruby-pack key, else a package key (empty when none).
    static std::string GetItemServerTag(const std::string& store_id);
    // The reward-popup details of the last entry of champions_reward's rewards; none without one.
    static std::optional<std::map<std::string, std::string>> GetChampionsLeagueReward();
    // Where SetSkuDataDic hands the currency code (the install-attribution wrapper plugs in here).
    static void SetPriceCurrencyCodeHandler(std::function<void(const std::string&)> handler);

    // ---- Invitations ----
    static void SetInvitedInfo(const std::vector<std::string>* list);
    static void SetInviteUserId(const std::string& userId);
    static bool GetCheckEnableInvite(const std::string& userId);
    static bool GetCheckRecommend(const std::string& userId);

    // ---- Reply application ----
    // The request layer's chains call these, in the orders of their requests.
    //
    // The common reply handler: reads the reply JSON as the shared reply fields and applies those
    // the JSON carries (ParseBasePacket; the event table is emptied first for "ToC_INIT"). An error
    // reply ("ToC_ERROR") and text that is not a JSON object change nothing. False when nothing
    // was applied.
    static bool ApplyCommonReply(std::string_view replyName, std::string_view replyJson);
    // The client state's own parser of a reply: ParseInitPacket for "ToC_INIT", ParseEventInfo for
    // "ToC_EVENT_INFO", ParseFinishGame for "ToC_FINISH_GAME" followed, when the finish advanced
    // the player, by the chest check (StageClearRewardData::CheckReward(true)). Any other name
    // does nothing. False when nothing was applied.
    static bool ApplyReplyParser(std::string_view replyName, std::string_view replyJson);
    // A whole reply as the chains apply it: the common handler (not for the replies whose
    // requests skip it: "ToC_GET_TOURNAMENT", "ToC_GET_RANK", "ToC_CHECK_VER", "ToC_EXIST_USER",
    // "ToC_TRANSFER"), then the own parser. False for text that is not a JSON object.
    static bool ApplyReply(std::string_view replyName, std::string_view replyJson);
    // The replies whose requests do not pass through the common handler.
    static bool SkipsCommonReplyHandler(std::string_view replyName);

    // The shared reply fields, in the order of the twelve steps; each is applied only when the
    // reply JSON carries it (a list or map that is null counts as absent).
    static void ParseBasePacket(const ToC_PACKETBASE& packetData, const nlohmann::json& replyJson,
                                bool initPacketAndClearEventData);
    static void ParseInitPacket(const ToC_INIT& packetData, std::string_view result);
    static void ParseEventInfo(const ToC_EVENT_INFO& packetData, std::string_view result);
    static void ParseFinishGame(const ToC_FINISH_GAME& packetData, std::string_view result);
    static void SetEventInfo(const std::vector<P_EventInfo>& eventInfoList, bool initPacketAndClearEventData);
    static void SetPriceData(const PriceTable& priceData, bool localLoad);
    static void SetPriceTime(const std::map<std::string, std::string>& price_time);
    static void SetPriceTime(std::map<std::string, PriceTime> priceTime);
    static void SetRubyPriceData(const std::map<std::string, P_Ruby_Price>& rubyPirceData);
    static bool IsSaveEnterLobbyPopup();
    static void SaveEnterLobbyPopupList(const std::vector<P_PopupInfo>& popupList);
    static void AddEnterLobbyPopupList(const std::vector<P_PopupInfo>& popupList);
    static void SetInitOption(const std::map<std::string, std::string>& initOptions) {
        _initOptionDic = initOptions;
    }
    static void SetSettings(const std::map<std::string, std::string>& settings) { _settingDic = settings; }

    // ---- Finished games ----
    // The local record of a finished game, made just before the finish report is sent: the
    // champions league's result, an event-run stage, or the stage progress (then the head stage
    // is recomputed on its next read and the progress is saved, so the fail counts that pick
    // sub-stages survive a crash). The two flags change nothing.
    static void FinishGame(int stageNum, int score, int star, bool bUpdateServerStageInfo, bool bOnline);

private:
    static inline int _lastPlayFinishStageNum = 0;
    static inline int _lastPlayFinishStageScore = 0;
    static inline int _lastPlayFinishStageStar = 0;

    // The two halves over reply JSON already read.
    static bool ApplyCommonFields(std::string_view replyName, const nlohmann::json& reply);
    // The reply's text gives the order of the maps whose order counts (the friends').
    static bool ApplyOwnParser(std::string_view replyName, const nlohmann::json& reply,
                               std::string_view replyText);
    // The parsers over the reply JSON already read (its keys tell which lists and maps it carries).
    static void ParseInitReply(const ToC_INIT& packetData, const nlohmann::json& reply,
                               std::string_view replyText);
    static void ParseEventInfoReply(const ToC_EVENT_INFO& packetData, const nlohmann::json& reply);
    static void ParseFinishGameReply(const ToC_FINISH_GAME& packetData, const nlohmann::json& reply,
                                     std::string_view replyText);
    static std::vector<P_PopupInfo> FilterLobbyPopups(const std::vector<P_PopupInfo>& popupList);
    static void PlugHooks();
};
