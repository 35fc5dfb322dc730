/*
 * Keeps the game's session state in static members and turns server replies into changes to it.
 * Init creates the data holders and plugs the hooks through which they reach each other; Reset
 * drops them again. A reply enters as text, its shared fields go through ParseBasePacket, and the
 * init, event info and finish game replies then go through a parser of their own. Setters for
 * events and prices broadcast messages so that views refresh, and some also save to disk. Holders
 * may be null before Init and after Reset, which is why the code checks them before use.
 */
#include "core/LocalData.h"

#include <array>
#include <limits>
#include <map>
#include <optional>
#include <utility>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "content/PatchSystemManager.h"
#include "core/ConstData.h"
#include "core/FlatCommonReply.h"
#include "core/PlayerData.h"
#include "core/SaveFiles.h"
#include "core/StageClearRewardData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/TimeData.h"
#include "core/Util.h"
#include "deco/DecoNotiData.h"
#include "deco/DecorationData.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "events/EventLobbyScene.h"
#include "events/EventSkinData.h"
#include "events/EventStageData.h"
#include "events/LadyBugCrownData.h"
#include "events/StarRewardData.h"
#include "popups/MailProcessData.h"
#include "popups/NoticeDataGroup.h"
#include "popups/NoticePopupNoviewData.h"
#include "shop/ADData.h"
#include "shop/PackagePriceData.h"
#include "shop/PiggyBankData.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/SocialSources.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "ui/PopupManager.h"
#include "ui/UIManager.h"

// These holders are null until Init and again after Reset. Init replaces the objects, so a raw
// pointer taken from one of them does not survive a second Init.
std::unique_ptr<PlayerData> LocalData::playerData;
std::unique_ptr<FriendsData> LocalData::friendsData;
std::unique_ptr<StageProcessData> LocalData::stageProcessData;
std::unique_ptr<MailProcessData> LocalData::mailProcessData;
std::unique_ptr<StageClearRewardData> LocalData::stageClearRewardData;
std::unique_ptr<StarRewardData> LocalData::starRewardData;
std::unique_ptr<EventStageData> LocalData::eventStageData;
std::unique_ptr<TournamentData> LocalData::tournamentData;
std::map<std::string, std::string> LocalData::_kakaoInvitedList;
std::map<std::string, PriceTime> LocalData::_priceTimeData;
PriceTable LocalData::_price_data;
std::map<std::string, RubyPrice> LocalData::_rubyPirceData;
std::map<std::string, std::string> LocalData::_initOptionDic;
std::map<std::string, std::string> LocalData::_settingDic;
// Has three states: no list at all after Reset, an empty list after Init, and a list of popups
// waiting for the lobby.
std::optional<std::vector<P_PopupInfo>> LocalData::enterLobbyPopupList;
std::map<std::string, P_EventInfo> LocalData::_event_infoDic;
std::unique_ptr<TournamentRankData> LocalData::_tournamentInfo;
std::unique_ptr<TimeData> LocalData::timeData;
std::vector<P_RankInfo> LocalData::_commonRankList;
std::unique_ptr<ChampionsLeagueData> LocalData::championsData;
std::unique_ptr<ChampionsLeagueRankData> LocalData::_championsInfo;
std::unique_ptr<LadyBugCrownData> LocalData::_ladyBugCrown;
std::unique_ptr<PackagePriceData> LocalData::packagePriceData;
std::unique_ptr<NoticeDataGroup> LocalData::_noticeDataGrop;
std::unique_ptr<NoticePopupNoviewData> LocalData::_noticeNoviewData;
std::unique_ptr<ADData> LocalData::adData;
std::unique_ptr<PiggyBankData> LocalData::_piggyBankData;
std::unique_ptr<EventSkinData> LocalData::eventSkinData;
std::unique_ptr<DecorationData> LocalData::decorationData;
std::unique_ptr<DecoNotiData> LocalData::_decoNotiData;
// Init leaves this map and the button list below as they are; Reset clears both.
std::map<std::string, SkuData> LocalData::_skuDataDic;
std::map<std::string, int> LocalData::_buttonEventList;

namespace {

// The preference names are the keys of values already stored on devices, so renaming one loses the
// stored choice.
constexpr std::string_view kFacebookAccountPref = "FacebookAccount";
constexpr std::string_view kRewardFacebookLoggedInPref = "RewardFacebookLoggedIn";
constexpr std::string_view kSettingPushPref = "SettingPush";
constexpr std::string_view kOpenReviewPopupPref = "OpenReviewPopup";

// Indexed by the numeric value of ButtonConfigEvent, so the names must stay in the order of that
// enum.
constexpr std::array<std::string_view, 7> kButtonConfigNames = {
    "BTN_SHOP", "BTN_RANKING", "BTN_AD", "BTN_MAIL", "BTN_MINIMAP", "BTN_INVITE", "BTN_DECO",
};

// The replies whose requests do not pass through the common handler.
constexpr std::array<std::string_view, 5> kWithoutCommonHandler = {
    ToC_GET_TOURNAMENT::kName, ToC_GET_RANK::kName, ToC_CHECK_VER::kName,
    ToC_EXIST_USER::kName,     ToC_TRANSFER::kName,
};

// A static inside the function is built on the first call, so the handler can be set or read at
// any time, whatever the order of static initialisation. The reference lets callers assign to it.
std::function<void(const std::string&)>& PriceCurrencyCodeHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}

// The reply carries the key with a value (null counts as absent).
bool Has(const nlohmann::json& reply, const char* key) {
    // Looks the key up with find, because indexing a const JSON object with a missing key is
    // undefined.
    const auto it = reply.find(key);
    return it != reply.end() && !it->is_null();
}

// The reply carries a list or map that was read into the field.
template <class Container>
bool HasContainer(const nlohmann::json& reply, const char* key, const Container& field) {
    // Both tests are needed: a key can be present with a value that did not read into the field,
    // and applying that field would replace good data with nothing.
    return Has(reply, key) && !field.IsNull();
}

// The reply carries a whole number that fits the 32-bit field.
bool HasInt32(const nlohmann::json& reply, const char* key) {
    // The unsigned case comes first because the library also reports unsigned numbers as integers,
    // and one above the 64-bit signed range would turn negative when read as int64_t. So
    // 2147483647 passes, 2147483648 does not, and 1.0 fails because it is stored as a
    // floating-point number.
    const auto it = reply.find(key);
    if (it == reply.end()) return false;
    if (it->is_number_unsigned())
        return it->get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max());
    if (!it->is_number_integer()) return false;
    const int64_t value = it->get<int64_t>();
    return value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max();
}

// Copies the wire containers into standard ones. A category without items still gets its empty
// entry, since table[category] creates it before the inner loop.
PriceTable ToPriceTable(const WireMap<WireMap<WireList<P_Price>>>& wire) {
    PriceTable table;
    for (const auto& [category, items] : wire) {
        auto& codes = table[category];
        for (const auto& [code, prices] : items)
            codes[code] = std::vector<P_Price>(prices.begin(), prices.end());
    }
    return table;
}

// The last match wins: among a league, a tournament and a second league reward, asking for
// "league" gives the second one. Without a match the value passed in comes back, so a reply
// without such a reward keeps the one already held.
std::optional<P_RewardInfo> LastRewardOfType(const std::vector<P_RewardInfo>& rewards, std::string_view type,
                                             std::optional<P_RewardInfo> current) {
    for (const P_RewardInfo& reward : rewards)
        if (reward.type == type) current = reward;
    return current;
}

// Without a scene manager the answer is Connect, which is not the lobby, so popups arriving that
// early are held rather than opened.
SceneManager::SceneName CurrentScene() {
    if (const SceneManager* scenes = SceneManager::PeekInstance()) return scenes->currentScene();
    return SceneManager::SceneName::Connect;
}

// Gives the hooks and the button checks a usable stage number even while no player exists.
int HeadStageOrFirst() {
    return LocalData::playerData ? LocalData::playerData->headStage() : ConstData::firstStageNum;
}

}  // namespace

// Values outside 0 to 6 give an empty name instead of reading past the table.
std::string_view ButtonConfigEventName(ButtonConfigEvent button) {
    const int value = static_cast<int>(button);
    if (value < 0 || value >= static_cast<int>(kButtonConfigNames.size())) return {};
    return kButtonConfigNames[static_cast<size_t>(value)];
}

// ---- Creation and flags ----

void LocalData::Init() {
    playerData = std::make_unique<PlayerData>();
    playerData->Init();
    friendsData = std::make_unique<FriendsData>();
    stageProcessData = std::make_unique<StageProcessData>();
    mailProcessData = std::make_unique<MailProcessData>();
    stageClearRewardData = std::make_unique<StageClearRewardData>();
    starRewardData = std::make_unique<StarRewardData>();
    starRewardData->InitData();
    eventStageData = std::make_unique<EventStageData>();
    eventStageData->InitData();
    tournamentData = std::make_unique<TournamentData>();
    tournamentData->InitData();
    _kakaoInvitedList.clear();
    _priceTimeData.clear();
    _price_data.clear();
    _rubyPirceData.clear();
    _initOptionDic.clear();
    _settingDic.clear();
    // Creates an empty list rather than leaving the optional without a value.
    enterLobbyPopupList.emplace();
    _event_infoDic.clear();
    _tournamentInfo = std::make_unique<TournamentRankData>();
    timeData = std::make_unique<TimeData>();
    _commonRankList.clear();
    championsData = std::make_unique<ChampionsLeagueData>();
    championsData->InitData();
    _championsInfo = std::make_unique<ChampionsLeagueRankData>();
    _ladyBugCrown = std::make_unique<LadyBugCrownData>();
    packagePriceData = std::make_unique<PackagePriceData>();
    _noticeDataGrop = std::make_unique<NoticeDataGroup>();
    _noticeNoviewData = std::make_unique<NoticePopupNoviewData>();
    adData = std::make_unique<ADData>();
    _piggyBankData = std::make_unique<PiggyBankData>();
    eventSkinData = std::make_unique<EventSkinData>();
    decorationData = std::make_unique<DecorationData>();
    _decoNotiData = std::make_unique<DecoNotiData>();
    // On a first Init the InitData calls above run before any hook is plugged, so they cannot
    // count on one. The hooks look the static holders up when they are called, not now, so they
    // keep working after a later Init has replaced the objects.
    PlugHooks();
}

void LocalData::PlugHooks() {
    // Gives no time until the time data is marked as set, so that the caller can tell a missing
    // server clock from a real time.
    Util::SetServerClockSource([]() -> std::optional<int64_t> {
        if (timeData && timeData->isTimeSet) return timeData->GetUtcCurrentSeconds();
        return std::nullopt;
    });
    SkuData::SetLookup([](const std::string& storeId) { return GetSkuData(storeId); });
    MailProcessData::SetHooks(MailProcessData::Hooks{
        [](const std::string& userId) -> const FriendInfo* {
            return friendsData ? std::as_const(*friendsData).GetFriendInfo(userId) : nullptr;
        },
        {},
    });
    TournamentRankData::SetHooks({[] { SaveFiles::Save(SaveFileType::TournamentRankData); }});
    NoticePopupNoviewData::SetHooks({[] { SaveFiles::Save(SaveFileType::NoticeNoviewTimeData); }});
    DecoNotiData::SetHooks({[] { SaveFiles::Save(SaveFileType::DecoNotiData); }});
    // The finished stage is read from the three last-play fields when the hook is called.
    // FinishGame therefore fills those fields before it has the event stage recorded.
    EventStageData::SetHooks(EventStageData::Hooks{
        [] {
            return EventStageData::FinishedStage{_lastPlayFinishStageNum, _lastPlayFinishStageScore,
                                                 _lastPlayFinishStageStar};
        },
        [](bool value) { SetSuccessStageEvent(value); },
        [] { SaveFiles::Save(SaveFileType::EventStageData); },
        [] {
            // The exit popup is opened only when the event lobby is on the view stack and its
            // object can be found; otherwise the request is dropped.
            UIManager* views = UIManager::PeekInstance();
            if (!views || !views->IsContaineViewStack(UI_VIEW::EventLobbyScene)) return;
            if (EventLobbyScene* lobby = EventLobbyScene::Find()) lobby->OpenEventExitPopup();
        },
    });
    // Hands out the position of the head stage in the stage sequence, not its number.
    StarRewardData::SetHooks(StarRewardData::Hooks{
        [] { return StageDataManager::GetInstance()->GetStageIndexBySequenceNum(HeadStageOrFirst()); },
        [] { SaveFiles::Save(SaveFileType::StarRewardData); },
    });
    LadyBugCrownData::SetHooks(LadyBugCrownData::Hooks{
        [] { return championsData && championsData->GetChampionsIngameMode(); },
        [] { return HeadStageOrFirst(); },
        [](int stageNum) -> std::optional<int> {
            // No value means that the stage has no record, which differs from a record with a
            // score of 0.
            if (!stageProcessData) return std::nullopt;
            const StageProcess* record = stageProcessData->GetStageProcess(stageNum);
            return record ? std::optional<int>(record->score) : std::nullopt;
        },
    });
    // The hooks are filled by position, and the empty braces leave the second one unset. A change
    // to the order of the fields in Hooks has to be repeated here.
    PiggyBankData::SetHooks(PiggyBankData::Hooks{
        [] { return CurrentScene() == SceneManager::SceneName::InGame; },
        {},
        [](const std::string& itemCode, int amount) {
            return PopupManager::GetRewardAddInfo(itemCode, amount, "");
        },
    });
    // Builds a fresh profile on each call, so it shows the player as of that moment. Without a
    // player the default profile is returned, and without stage records the star sum is 0.
    SocialSources::SetPlayerSource([] {
        SocialSources::PlayerProfile player;
        if (!playerData) return player;
        player.userId = playerData->userId();
        player.pictureUrl = playerData->pictureUrl;
        player.playerProfileId = playerData->playerProfileId;
        player.starSum = stageProcessData ? stageProcessData->GetMyStarSum() : 0;
        player.headStage = playerData->headStage();
        player.isAllClear = playerData->IsAllClear();
        return player;
    });
    SocialSources::SetSaveFolderSource(
        [](const std::string& userId) { return SaveFiles::GetDirectoryName(userId); });
    // A friend's name and picture are those of the Facebook record of the same id: the player's app
    // friends as the friends query found them (none before a Facebook login).
    SocialSources::SetFacebookUserSource(
        [](const std::string& userId) -> std::optional<SocialSources::FacebookProfile> {
            // Both the manager and the user record can be missing; either way the caller gets no
            // profile.
            const FacebookManager* facebook = FacebookManager::PeekInstance();
            const FacebookManager::FacebookUser* user =
                facebook ? facebook->GetFacebookUser(userId) : nullptr;
            if (!user) return std::nullopt;
            return SocialSources::FacebookProfile{user->name, user->pictureUrl};
        });
}

// Takes the state back to before Init, including the flags, the pending rewards and the last
// finished stage. Stored preferences stay. The plugged hooks stay too, so they have to cope with
// null holders, as their checks do.
void LocalData::Reset() {
    playerData.reset();
    friendsData.reset();
    stageProcessData.reset();
    mailProcessData.reset();
    stageClearRewardData.reset();
    starRewardData.reset();
    eventStageData.reset();
    tournamentData.reset();
    _kakaoInvitedList.clear();
    _priceTimeData.clear();
    _price_data.clear();
    _rubyPirceData.clear();
    _initOptionDic.clear();
    _settingDic.clear();
    enterLobbyPopupList.reset();
    _event_infoDic.clear();
    _tournamentInfo.reset();
    timeData.reset();
    _commonRankList.clear();
    championsData.reset();
    _championsInfo.reset();
    _ladyBugCrown.reset();
    packagePriceData.reset();
    _noticeDataGrop.reset();
    _noticeNoviewData.reset();
    adData.reset();
    _piggyBankData.reset();
    eventSkinData.reset();
    decorationData.reset();
    _decoNotiData.reset();
    _skuDataDic.clear();
    _buttonEventList.clear();
    _review_version = false;
    _stage_effect = StageEffectType::ALL_EFFECT;
    maxChapter = -1;
    successStageEvent = false;
    successStageChampions = false;
    sceneLoading = false;
    clickedNextStage = false;
    exitGameSceneHeartShortage = false;
    gameStartTime.reset();
    currBuyData.reset();
    currPaymentData.reset();
    marketURL.clear();
    noticeURL.clear();
    termsURL.clear();
    facebookLoginRewardCount = 0;
    tournament_reward.reset();
    champions_reward.reset();
    ad_reward.reset();
    _lastPlayFinishStageNum = 0;
    _lastPlayFinishStageScore = 0;
    _lastPlayFinishStageStar = 0;
    // Assigning an empty function also releases whatever the old handler had captured.
    PriceCurrencyCodeHandler() = {};
}

bool LocalData::facebookAccount() {
    // Just the stored value 1 counts as true, which is what the setter writes.
    return engine::io::PreferenceStore::GetInt(kFacebookAccountPref) == 1;
}

void LocalData::facebookAccount(bool value) {
    engine::io::PreferenceStore::SetInt(kFacebookAccountPref, value ? 1 : 0);
}

bool LocalData::rewardFacebookLoggedIn() {
    return engine::io::PreferenceStore::GetInt(kRewardFacebookLoggedInPref) == 1;
}

void LocalData::rewardFacebookLoggedIn(bool value) {
    engine::io::PreferenceStore::SetInt(kRewardFacebookLoggedInPref, value ? 1 : 0);
}

// The three values belong to one game and are set together, because the event stage hook hands
// them out as one record.
void LocalData::SetLastStageScoreData(int num, int score, int star) {
    _lastPlayFinishStageNum = num;
    _lastPlayFinishStageScore = score;
    _lastPlayFinishStageStar = star;
}

void LocalData::ClearPlayData() {
    SetClearLastPlayedData();
    clickedNextStage = false;
    successStageEvent = false;
}

// Empties the popup list but keeps the list itself; when there is none, none is created.
void LocalData::ClearLocalData() {
    ClearPlayData();
    if (enterLobbyPopupList) enterLobbyPopupList->clear();
}

// Empties the stage records and events in place. The holders are not recreated, so pointers to
// them stay valid.
void LocalData::InitAccoutDatas() {
    ClearLocalData();
    _event_infoDic.clear();
    const int chapter = StageDataManager::GetInstance()->GetMaxChapter();
    if (stageProcessData) {
        stageProcessData->ALLClear();
        stageProcessData->RemoveStageProcessByMaxChapter(chapter);
    }
}

// Stores -1 as the head stage. ParseInitReply does this before it sets the number from the reply,
// and FinishGame after it has recorded a stage.
void LocalData::ResetHeadStage() {
    if (playerData) playerData->headStage(-1);
}

void LocalData::SetHeadStage(int headStage) {
    if (playerData) playerData->headStage(headStage);
}

void LocalData::ResetFriendsData() {
    if (friendsData) friendsData->ResetFriendsDatas();
}

// ---- Settings ----

void LocalData::SetPush(bool value) {
    // Writes "0" for off rather than an empty text, because IsPush takes an empty text to mean
    // that nothing was chosen yet. Turning push off also cancels the alarms; turning it on
    // schedules nothing here.
    engine::io::PreferenceStore::SetString(kSettingPushPref, value ? "1" : "0");
    if (value) return;
    // Alarms are scheduled by the service object; without one nothing is scheduled.
    if (AppManager* app = AppManager::PeekInstance()) app->CancelAllAlarms();
}

bool LocalData::IsPush() {
    const std::string value = engine::io::PreferenceStore::GetString(kSettingPushPref);
    // This getter can write: with no choice stored, it stores "on" and reports it, so later calls
    // find a value.
    if (value.empty()) {
        SetPush(true);
        return true;
    }
    // Anything but "0" counts as on.
    return value != "0";
}

// Changes the map in memory and nothing else, unlike SetPush, which writes to the preference
// store.
void LocalData::SetNightPush(bool value) {
    _settingDic["night_push"] = value ? "1" : "0";
}

void LocalData::SetServerPush(bool value) {
    _settingDic["server_push"] = value ? "1" : "0";
}

void LocalData::SetSetting(const std::string& key, int value) {
    // The readers compare the text with "1", so a value such as 2 would read as off.
    _settingDic[key] = std::to_string(value);
}

// A setting that is missing counts as on, so night push is on until the settings say otherwise.
// IsServerPush follows the same rule.
bool LocalData::IsNightPush() {
    const auto it = _settingDic.find("night_push");
    return it == _settingDic.end() || it->second == "1";
}

bool LocalData::IsServerPush() {
    const auto it = _settingDic.find("server_push");
    return it == _settingDic.end() || it->second == "1";
}

bool LocalData::IsKakaoStatePuplic() {
    // Until the Facebook service exists, the account flag stands for its logged-in state.
    if (!facebookAccount()) return false;
    const auto it = _settingDic.find("hide_info");
    return it == _settingDic.end() || it->second == "1";
}

// ---- Button unlocks ----

bool LocalData::GetButtonConfigEventValue(std::string_view key) {
    // The map is searched with a std::string, so one is made from the view.
    const auto it = _buttonEventList.find(std::string(key));
    // A button without an entry is open to everyone. For the others the entry is compared with the
    // head stage's position in the sequence: with 10 stored, the button opens once that position
    // is 10 or more.
    if (it == _buttonEventList.end()) return true;
    const int headIndex = StageDataManager::GetInstance()->GetStageIndexBySequenceNum(HeadStageOrFirst());
    return headIndex >= it->second;
}

// Gives 0 for a button without an entry, in line with GetButtonConfigEventValue, which treats it
// as open.
int LocalData::GetButtonConfigOpenValue(std::string_view key) {
    const auto it = _buttonEventList.find(std::string(key));
    return it == _buttonEventList.end() ? 0 : it->second;
}

// ---- Events ----

const P_EventInfo* LocalData::GetEventInfo(const std::string& eventCode) {
    // The pointer leads into the map. Later replies with the same code change the record in place,
    // but removing the event or clearing the map leaves the pointer dangling, so it should not be
    // kept.
    const auto it = _event_infoDic.find(eventCode);
    return it == _event_infoDic.end() ? nullptr : &it->second;
}

void LocalData::RemoveEventInfo(const std::string& eventCode) {
    // When nothing was removed no message goes out, which spares the views a refresh without a
    // change.
    if (_event_infoDic.erase(eventCode) == 0) return;
    Messenger::Broadcast(MessengerEvent::RefreshEventInfo);
}

// ---- Prices and store products ----

const P_Price* LocalData::GetPriceItem(const std::string& itemCategory, const std::string& itemCode,
                                       int amount) {
    // Uses find at both levels, so that asking for an unknown item does not add empty entries to
    // the table. The amount has to match exactly. The pointer holds until SetPriceData replaces
    // the table.
    const auto category = _price_data.find(itemCategory);
    if (category == _price_data.end()) return nullptr;
    const auto code = category->second.find(itemCode);
    if (code == category->second.end()) return nullptr;
    for (const P_Price& price : code->second)
        if (price.amount == amount) return &price;
    return nullptr;
}

std::vector<P_Price> LocalData::GetPriceItemList(const std::string& itemCategory,
                                                 const std::string& itemCode) {
    // Returns a copy, which stays usable after the price table has been replaced, unlike the
    // pointer from GetPriceItem.
    const auto category = _price_data.find(itemCategory);
    if (category == _price_data.end()) return {};
    const auto code = category->second.find(itemCode);
    if (code == category->second.end()) return {};
    return code->second;
}

const PriceTime* LocalData::GetPriceTime(const std::string& tag) {
    const auto it = _priceTimeData.find(tag);
    return it == _priceTimeData.end() ? nullptr : &it->second;
}

const RubyPrice* LocalData::GetRubyPriceData(const std::string& key) {
    const auto it = _rubyPirceData.find(key);
    return it == _rubyPirceData.end() ? nullptr : &it->second;
}

// Lists the codes in the order of the map's keys and leaves out entries without a code.
std::vector<std::string> LocalData::GetRubyPriceCodeList() {
    std::vector<std::string> codes;
    for (const auto& [key, price] : _rubyPirceData)
        if (!price.p_code.empty()) codes.push_back(price.p_code);
    return codes;
}

void LocalData::SetSkuDataDic(const std::vector<SkuData>& skuDataList) {
    // An empty list must stop here, since the handler call below reads the first element.
    if (skuDataList.empty()) return;
    // Merges into the products already known: the same store id is overwritten, the others stay.
    // The currency code is taken from the first product and stands for the whole list.
    for (const SkuData& sku : skuDataList)
        _skuDataDic.insert_or_assign(sku.storeId, sku);
    if (const auto& handler = PriceCurrencyCodeHandler()) handler(skuDataList.front().price_currency_code);
}

const SkuData* LocalData::GetSkuData(const std::string& storeId) {
    const auto it = _skuDataDic.find(storeId);
    return it == _skuDataDic.end() ? nullptr : &it->second;
}

// Searches the piggy bank, then the ruby shop, then the packages, and the first match wins. The
// check for an empty piggy bank code keeps an empty store id from matching a bank that has no
// product.
std::string LocalData::GetItemServerTag(const std::string& store_id) {
    if (_piggyBankData && !_piggyBankData->pcode().empty() && store_id == _piggyBankData->pcode())
        return "PIGGY_BANK";
    for (const auto& [key, price] : _rubyPirceData)
        if (price.p_code == store_id) return key;
    return packagePriceData ? packagePriceData->GetFinePriceID(store_id) : std::string();
}

// Describes one reward, the last entry of the list, with its amount turned from text into a
// number. No value means that there is no reward or that its list is empty.
std::optional<std::map<std::string, std::string>> LocalData::GetChampionsLeagueReward() {
    if (!champions_reward || champions_reward->rewards.empty()) return std::nullopt;
    const auto& [itemId, amount] = *champions_reward->rewards.rbegin();
    return PopupManager::GetRewardAddInfo(itemId, Util::StringToInt(amount), "");
}

void LocalData::SetPriceCurrencyCodeHandler(std::function<void(const std::string&)> handler) {
    PriceCurrencyCodeHandler() = std::move(handler);
}

// ---- Invitations ----

void LocalData::SetInvitedInfo(const std::vector<std::string>* list) {
    // Clears first, so a null list empties the invitations and a given list replaces them instead
    // of adding to them.
    _kakaoInvitedList.clear();
    if (!list) return;
    for (const std::string& userId : *list)
        _kakaoInvitedList.insert_or_assign(userId, userId);
}

// The map serves as a set: the id is both key and value, and just the keys are checked here.
// Adding an id a second time changes nothing.
void LocalData::SetInviteUserId(const std::string& userId) {
    _kakaoInvitedList.try_emplace(userId, userId);
}

bool LocalData::GetCheckEnableInvite(const std::string& userId) {
    return !_kakaoInvitedList.contains(userId);
}

bool LocalData::GetCheckRecommend(const std::string& userId) {
    return SocialSources::GetFacebookUser(userId).has_value();
}

// ---- Reply application ----

namespace {

// The reply text as a JSON object, or none (logged).
std::optional<nlohmann::json> ReadReply(std::string_view replyName, std::string_view replyJson) {
    // Texts that parse to a list or a single number are refused as well, because the parsers look
    // fields up by key.
    std::optional<nlohmann::json> reply = engine::codec::ParseJson(replyJson);
    if (reply && reply->is_object()) return reply;
    engine::Log::Warning("reply ", replyName, " is not a JSON object; nothing applied");
    return std::nullopt;
}

// The JSON reader keeps an object's keys sorted, so the common handler has applied the packages
// in key order. Among packages of equal order the reply's own listing decides: this puts the
// catalogue in the order the reply text lists the packages, when the catalogue holds just the
// reply's packages (a field that did not read leaves an older catalogue, which is not touched).
void KeepPackagesAsListed(const nlohmann::json& reply, std::string_view replyText) {
    // With the text listing "b" before "a", the common handler stores a, b and this step stores b,
    // a. It has to run after the common handler, whose result it rearranges.
    PackagePriceData* catalogue = LocalData::packagePriceData.get();
    const auto field = reply.find("pkg_price_data");
    // With fewer than two packages there is no order to restore.
    if (!catalogue || field == reply.end() || !field->is_object() || field->size() < 2) return;
    const std::vector<std::string> listed = engine::codec::ObjectKeyOrder(replyText, "pkg_price_data");
    // Works on copies of the packages, so the catalogue stays whole if one of the checks below
    // gives up.
    std::map<std::string, P_PackageInfo> held;
    for (const auto& [key, package] : catalogue->GetPackageInfo())
        held.emplace(key, package);
    if (held.size() != listed.size()) return;
    PackagePriceData::PackageList inReplyOrder;
    inReplyOrder.reserve(held.size());
    for (const std::string& key : listed) {
        // A listed key that is not held means that the catalogue is not this reply's, so nothing
        // is stored. Because used entries are erased, a key listed twice also ends here.
        const auto found = held.find(key);
        if (found == held.end()) return;
        inReplyOrder.emplace_back(found->first, std::move(found->second));
        held.erase(found);
    }
    catalogue->SetParsing(inReplyOrder);
}

}  // namespace

// Compares against a short fixed list of reply names. ApplyReply uses the answer to skip the
// shared fields but still tries the reply's own parser.
bool LocalData::SkipsCommonReplyHandler(std::string_view replyName) {
    for (const std::string_view skipped : kWithoutCommonHandler)
        if (replyName == skipped) return true;
    return false;
}

bool LocalData::ApplyCommonReply(std::string_view replyName, std::string_view replyJson) {
    // An error reply changes nothing and reports false, even if it carries shared fields.
    if (replyName == ToC_ERROR::kName) return false;
    // A small flat reply (a life tick's) is read straight from its text.
    if (ApplyFlatCommonReply(replyJson)) return true;
    const std::optional<nlohmann::json> reply = ReadReply(replyName, replyJson);
    if (!reply || !ApplyCommonFields(replyName, *reply)) return false;
    // Comes after the shared fields, because it rearranges the catalogue that they have just
    // filled.
    KeepPackagesAsListed(*reply, replyJson);
    return true;
}

bool LocalData::ApplyReplyParser(std::string_view replyName, std::string_view replyJson) {
    // Checks the name before reading the text, so replies without a parser of their own cost no
    // JSON parsing.
    if (replyName != ToC_INIT::kName && replyName != ToC_EVENT_INFO::kName &&
        replyName != ToC_FINISH_GAME::kName)
        return false;
    const std::optional<nlohmann::json> reply = ReadReply(replyName, replyJson);
    return reply && ApplyOwnParser(replyName, *reply, replyJson);
}

// Parses the text once and uses it for both steps. The shared fields come first, so the own parser
// finds, for example, the reply's events already loaded. The result is true for any JSON object,
// even when the reply has no parser of its own.
bool LocalData::ApplyReply(std::string_view replyName, std::string_view replyJson) {
    const std::optional<nlohmann::json> reply = ReadReply(replyName, replyJson);
    if (!reply) return false;
    if (!SkipsCommonReplyHandler(replyName) && ApplyCommonFields(replyName, *reply))
        KeepPackagesAsListed(*reply, replyJson);
    ApplyOwnParser(replyName, *reply, replyJson);
    return true;
}

bool LocalData::ApplyCommonFields(std::string_view replyName, const nlohmann::json& reply) {
    if (replyName == ToC_ERROR::kName) return false;
    ToC_PACKETBASE packet;
    from_json(reply, packet);
    // The last argument is true for the init reply alone; it makes SetEventInfo drop the earlier
    // events instead of adding to them.
    ParseBasePacket(packet, reply, replyName == ToC_INIT::kName);
    return true;
}

// Builds the packet type that belongs to the reply name and passes the JSON along, since the
// packet by itself cannot show whether a field was present. False means that the name has no
// parser here.
bool LocalData::ApplyOwnParser(std::string_view replyName, const nlohmann::json& reply,
                               std::string_view replyText) {
    if (replyName == ToC_INIT::kName) {
        ToC_INIT packet;
        from_json(reply, packet);
        ParseInitReply(packet, reply, replyText);
    } else if (replyName == ToC_EVENT_INFO::kName) {
        ToC_EVENT_INFO packet;
        from_json(reply, packet);
        ParseEventInfoReply(packet, reply);
    } else if (replyName == ToC_FINISH_GAME::kName) {
        ToC_FINISH_GAME packet;
        from_json(reply, packet);
        ParseFinishGameReply(packet, reply, replyText);
        // Runs after the parser, so the reward check sees the values that this reply has set.
        if (successStageEvent && stageClearRewardData) stageClearRewardData->CheckReward(true);
    } else {
        return false;
    }
    return true;
}

// Applies the shared fields in a fixed order. The JSON is needed beside the packet to tell an
// absent field from a zero: without that test, a reply lacking "orange" would overwrite the
// player's count with the packet's default. ApplyFlatReplyFields repeats part of this order, so a
// change to one of its fields has to be made in both places.
void LocalData::ParseBasePacket(const ToC_PACKETBASE& packetData, const nlohmann::json& reply,
                                bool initPacketAndClearEventData) {
    // 1. The clock restarts at every server time.
    if (HasInt32(reply, "server_time") && packetData.server_time > 0 && timeData) {
        timeData->isTimeSet = false;
        if (AppManager* app = AppManager::PeekInstance()) app->syncClientTime = false;
        timeData->LoadData(packetData.server_time);
    }
    // 2. Prices.
    if (HasContainer(reply, "price_data", packetData.price_data))
        SetPriceData(ToPriceTable(packetData.price_data), false);
    // 3. Rubies.
    if (HasContainer(reply, "ruby", packetData.ruby) && playerData) {
        // Amounts not named in the reply stay as they are, and unknown keys are ignored.
        for (const auto& [key, value] : packetData.ruby) {
            if (key == "ruby") {
                playerData->rubyAmount(value);
            } else if (key == "free") {
                playerData->rubyFreeAmount(value);
            }
        }
    }
    // 4. Sale periods.
    if (HasContainer(reply, "price_time", packetData.price_time)) SetPriceTime(packetData.price_time);
    // 5. Server events.
    if (HasContainer(reply, "event_info", packetData.event_info))
        SetEventInfo(packetData.event_info, initPacketAndClearEventData);
    // 6. The ruby shop.
    if (HasContainer(reply, "ruby_price_data", packetData.ruby_price_data))
        SetRubyPriceData(packetData.ruby_price_data);
    // 7. New mail (the mail holder leaves the count for 0 and -1).
    if (HasInt32(reply, "new_mail_count") && mailProcessData)
        mailProcessData->ApplyReplyNewMailCount(packetData.new_mail_count);
    // 8. Lives.
    if (HasContainer(reply, "life", packetData.life) && playerData)
        playerData->SetLifeDataFromWebGLServer(packetData.life);
    // 9. Items.
    if (HasContainer(reply, "item_data", packetData.item_data) && playerData)
        playerData->SetItemData(packetData.item_data);
    // 10. Server popups: held for the lobby, or shown at once in it.
    if (HasContainer(reply, "popups", packetData.popups)) {
        if (IsSaveEnterLobbyPopup()) {
            // The new list replaces the popups held so far; it is not appended to them.
            SaveEnterLobbyPopupList(packetData.popups);
        } else {
            PopupManager::GetInstance()->OpenSeverPopupList(&packetData.popups);
        }
    }
    // 11. Packages.
    if (HasContainer(reply, "pkg_price_data", packetData.pkg_price_data) && packagePriceData) {
        // The std::map puts the packages in key order. KeepPackagesAsListed restores the reply's
        // order afterwards, when the reply came in as text.
        std::map<std::string, P_PackageInfo> packages(packetData.pkg_price_data.begin(),
                                                      packetData.pkg_price_data.end());
        packagePriceData->SetParsing(packages);
    }
    // 12. Oranges.
    if (HasInt32(reply, "orange") && playerData) playerData->orange(packetData.orange);
}

// For callers that already have the packet. If the text is not a JSON object, an empty one stands
// in: fields that need proof of presence are skipped, while the others are still applied from the
// packet.
void LocalData::ParseInitPacket(const ToC_INIT& packetData, std::string_view result) {
    const std::optional<nlohmann::json> reply = engine::codec::ParseJson(result);
    ParseInitReply(packetData, reply && reply->is_object() ? *reply : nlohmann::json::object(), result);
}

// Resets the head stage first and sets it to the server's number after the area limit, the server
// head stage and the patch check have been dealt with. Fields without a presence check, such as
// max_area and head_stage, are applied even when the reply lacks them, with the packet's default.
void LocalData::ParseInitReply(const ToC_INIT& packetData, const nlohmann::json& reply,
                               std::string_view replyText) {
    if (friendsData)
        friendsData->SetFriendDatasInOrder(InReplyOrder(packetData.friends_info, replyText, "friends_info"));
    ResetHeadStage();
    SetMaxArea(packetData.max_area);
    if (stageProcessData) {
        stageProcessData->SetServerHeadStage(packetData.head_stage);
        stageProcessData->RemoveStageProcessByMaxChapter(packetData.max_area);
    }
    PatchSystemManager* patches = PatchSystemManager::GetInstance();
    // Decided by the head stage from the reply, because the player's own is still reset at this
    // point.
    if (patches->IsNextChapterDownload_HeadStage(packetData.head_stage)) patches->SaveAllStageDownload();
    SetHeadStage(packetData.head_stage);
    if (championsData) {
        championsData->ChampionsLeagueHeadStage(packetData.league_head_stage);
        championsData->ChampionsLeagueMyRank(packetData.league_grade);
        championsData->ChampionsCurStageNum(packetData.league_stage_num);
    }
    if (stageProcessData) {
        // A reply without stage_info is not the same as one with records: it resets the server's
        // stage information instead of updating it.
        if (HasContainer(reply, "stage_info", packetData.stage_info)) {
            stageProcessData->ServerUpdateStageInfo(packetData.stage_info);
        } else {
            stageProcessData->InitServerStageInfo();
        }
    }
    if (HasContainer(reply, "init_options", packetData.init_options)) SetInitOption(packetData.init_options);
    if (HasContainer(reply, "settings", packetData.settings)) SetSettings(packetData.settings);
    if (HasContainer(reply, "league_info", packetData.league_info)) {
        if (championsData) championsData->IsRewardPopupOpen(true);
        if (_championsInfo) _championsInfo->SetChampions(packetData.league_info);
        // Keeps the earlier league reward when this reply lists none, since the current value is
        // passed in as the fallback.
        champions_reward = LastRewardOfType(packetData.reward_info, "league", champions_reward);
    }
    if (HasContainer(reply, "mail_list", packetData.mail_list) && mailProcessData) {
        // A mail list replaces the whole mailbox, so the old mails go first. A reply without a
        // list leaves the mailbox untouched.
        mailProcessData->ClearMailData();
        mailProcessData->SetMailData(packetData.mail_list);
    }
}

// Follows ParseInitPacket: a text that is not a JSON object counts as one without fields.
void LocalData::ParseEventInfo(const ToC_EVENT_INFO& packetData, std::string_view result) {
    const std::optional<nlohmann::json> reply = engine::codec::ParseJson(result);
    ParseEventInfoReply(packetData, reply && reply->is_object() ? *reply : nlohmann::json::object());
}

void LocalData::ParseEventInfoReply(const ToC_EVENT_INFO& packetData, const nlohmann::json& reply) {
    // The three values here are taken without a presence check, so a reply that lacks one sets the
    // packet's default.
    if (_ladyBugCrown) _ladyBugCrown->SetCorwnLevel(packetData.three_support);
    if (tournamentData) tournamentData->StarLeagueMyRank(packetData.tournament_grade);
    if (starRewardData) starRewardData->currentStarCount(packetData.star_box_num);
    if (HasContainer(reply, "tournament_info", packetData.tournament_info)) {
        if (_tournamentInfo) _tournamentInfo->SetTournament(packetData.tournament_info);
        tournament_reward = LastRewardOfType(packetData.reward_info, "tournament", tournament_reward);
    }
    if (adData) {
        if (HasContainer(reply, "ad_counts", packetData.ad_counts))
            adData->ParseAdCurrentCount(packetData.ad_counts);
        if (HasContainer(reply, "ad_next_time", packetData.ad_next_time))
            adData->ParseAdNextTime(packetData.ad_next_time);
    }
    // A coin count of 0 counts as not sent, so it does not overwrite the stored one.
    if (packetData.piggy_coin != 0 && _piggyBankData) _piggyBankData->currentPiggyCoin(packetData.piggy_coin);
    if (decorationData) decorationData->IsTutorial(packetData.deco_tuto == 1);
}

void LocalData::ParseFinishGame(const ToC_FINISH_GAME& packetData, std::string_view result) {
    const std::optional<nlohmann::json> reply = engine::codec::ParseJson(result);
    ParseFinishGameReply(packetData, reply && reply->is_object() ? *reply : nlohmann::json::object(), result);
}

// The reply's head_stage has two meanings. In league mode it becomes the league's head stage;
// otherwise it becomes the server head stage of the normal stages. The mode therefore has to be
// unchanged since the game ended.
void LocalData::ParseFinishGameReply(const ToC_FINISH_GAME& packetData, const nlohmann::json& reply,
                                     std::string_view replyText) {
    if (championsData) championsData->ChampionsCurStageNum(packetData.league_stage_num);
    if (championsData && championsData->GetChampionsIngameMode()) {
        championsData->ChampionsLeagueMyRank(packetData.league_grade);
        championsData->ChampionsLeagueHeadStage(packetData.head_stage);
    } else {
        if (tournamentData) tournamentData->StarLeagueMyRank(packetData.tournament_grade);
        // Starts the league data afresh when the player has cleared everything and less than one
        // unit of the league's time is left.
        if (championsData && playerData && playerData->IsAllClear() && championsData->leftTime() < 1) {
            championsData->InitData();
            championsData->SetClearChampionsLastData();
        }
        if (stageProcessData) stageProcessData->SetServerHeadStage(packetData.head_stage);
    }
    // Updates the listed friends one by one in the order of the reply's text, where the init reply
    // hands over its friends as one list.
    if (HasContainer(reply, "updated_friend_info", packetData.updated_friend_info) && friendsData)
        for (const auto& [userId, row] :
             InReplyOrder(packetData.updated_friend_info, replyText, "updated_friend_info"))
            friendsData->SetFriendData(userId, row);
    // An empty map is skipped here, so it cannot disturb the counts; ParseEventInfoReply passes an
    // empty one on.
    if (HasContainer(reply, "ad_counts", packetData.ad_counts) && !packetData.ad_counts.empty() && adData)
        adData->ParseAdCurrentCount(packetData.ad_counts);
    if (packetData.piggy_coin != 0 && _piggyBankData) _piggyBankData->currentPiggyCoin(packetData.piggy_coin);
    if (HasContainer(reply, "league_info", packetData.league_info)) {
        if (championsData) championsData->IsRewardPopupOpen(true);
        if (_championsInfo) _championsInfo->SetChampions(packetData.league_info);
        champions_reward = LastRewardOfType(packetData.reward_info, "league", champions_reward);
    }
    if (starRewardData) {
        // The old count must be saved before the new one is written, or both would be equal. Going
        // from 12 to 15 stars leaves 12 in prevStarCount and 15 as the current count.
        starRewardData->prevStarCount = starRewardData->currentStarCount();
        starRewardData->currentStarCount(packetData.star_num);
    }
    if (_ladyBugCrown) _ladyBugCrown->SetCorwnLevel(packetData.three_support);
}

// Merges the events by code and passes the known ones to their holders. Codes without a branch are
// still stored and can be read through GetEventInfo.
void LocalData::SetEventInfo(const std::vector<P_EventInfo>& eventInfoList,
                             bool initPacketAndClearEventData) {
    if (initPacketAndClearEventData) _event_infoDic.clear();
    for (const P_EventInfo& info : eventInfoList) {
        // If a code appears twice, the later entry is the one that stays, though a holder is given
        // both in turn.
        _event_infoDic.insert_or_assign(info.event_code, info);
        const std::string& code = info.event_code;
        if (code == "EVENT_STAGE") {
            if (eventStageData) eventStageData->LoadData(info);
        } else if (code == "FACEBOOK_SHARE_REWARD") {
            if (stageProcessData) stageProcessData->SetChapterClearRewardDatas(&info.add_info);
        } else if (code == "STAR_REWARDS") {
            if (starRewardData) starRewardData->LoadData(info);
        } else if (code == "TOURNAMENT") {
            if (tournamentData) tournamentData->LoadData(info);
        } else if (code == "LEAGUE") {
            if (championsData) championsData->LoadData(info);
        } else if (code == "OPTION_SETTING") {
            // A missing key leaves the address from an earlier reply in place.
            if (const auto notice = info.add_info.find("NOTICE"); notice != info.add_info.end())
                noticeURL = notice->second;
            if (const auto terms = info.add_info.find("TERMS"); terms != info.add_info.end())
                termsURL = terms->second;
        } else if (code == "THREE_SUPPORT") {
            if (_ladyBugCrown) _ladyBugCrown->SetEventData(info);
        } else if (code == "NOTICE_BOARD") {
            if (_noticeDataGrop) _noticeDataGrop->SetEventData(info);
        } else if (code == "STAGE_CLEAR_REWARDS") {
            if (stageClearRewardData) stageClearRewardData->ParseTarvoChest(info);
        } else if (code == "AD_CONFIG") {
            if (adData) adData->ParseADData(info);
        } else if (code == "PIGGY_BANK") {
            if (_piggyBankData) _piggyBankData->ParseEvent(info);
        } else if (code == "BTN_CONFIG") {
            // The first value stored for a button stays until Reset, because try_emplace does not
            // overwrite. An empty value becomes 1, and "25" becomes 25.
            for (const auto& [key, value] : info.add_info)
                _buttonEventList.try_emplace(key, value.empty() ? 1 : Util::StringToInt(value));
        } else if (code == "EVT_SKIN") {
            if (eventSkinData) eventSkinData->EventParse(&info);
        }
    }
    // Sent once after the loop, so listeners see the complete set of events. It goes out for an
    // empty list as well.
    Messenger::Broadcast(MessengerEvent::RefreshEventInfo);
}

void LocalData::SetPriceData(const PriceTable& priceData, bool localLoad) {
    _price_data.clear();
    _price_data = priceData;
    // With localLoad set, the table is taken over without being written back to disk and without a
    // message to the views.
    if (localLoad) return;
    SaveFiles::SavePriceData(&_price_data);
    Messenger::Broadcast(MessengerEvent::RefreshPrice);
}

// Replaces all periods. An empty text is passed over silently, and one that cannot be read is
// logged and skipped, so a bad entry does not cost the others.
void LocalData::SetPriceTime(const std::map<std::string, std::string>& price_time) {
    _priceTimeData.clear();
    for (const auto& [tag, text] : price_time) {
        if (text.empty()) continue;
        if (std::optional<PriceTime> period = PriceTime::FromText(text)) {
            _priceTimeData.insert_or_assign(tag, *period);
        } else {
            engine::Log::Warning("sale period of '", tag, "' is not two dates joined by '~'; skipped");
        }
    }
    SaveFiles::SavePriceTime(&_priceTimeData);
    Messenger::Broadcast(MessengerEvent::RefreshPriceTime);
    // A sale period can change the price on display, so the price views are told as well.
    Messenger::Broadcast(MessengerEvent::RefreshPrice);
}

// Takes periods that are already parsed. Unlike the text version it does not save them, and it
// announces the periods alone.
void LocalData::SetPriceTime(std::map<std::string, PriceTime> priceTime) {
    _priceTimeData = std::move(priceTime);
    Messenger::Broadcast(MessengerEvent::RefreshPriceTime);
}

void LocalData::SetRubyPriceData(const std::map<std::string, P_Ruby_Price>& rubyPirceData) {
    // Replaces the whole shop, so products missing from the new data disappear. Nothing is saved
    // or broadcast here.
    _rubyPirceData.clear();
    for (const auto& [key, record] : rubyPirceData)
        _rubyPirceData.emplace(key, RubyPrice::FromServer(record));
}

bool LocalData::IsSaveEnterLobbyPopup() {
    return CurrentScene() != SceneManager::SceneName::Lobby;
}

// Drops popups the player has already dealt with and keeps the order of the rest. The input list
// is not changed.
std::vector<P_PopupInfo> LocalData::FilterLobbyPopups(const std::vector<P_PopupInfo>& popupList) {
    const bool reviewAnswered = engine::io::PreferenceStore::GetInt(kOpenReviewPopupPref) == 1;
    std::vector<P_PopupInfo> kept;
    for (const P_PopupInfo& popup : popupList) {
        if (popup.type == "NOTICE") {
            const auto way = popup.add_info.find("NOTI_WAY");
            const auto key = popup.add_info.find("NOTI_KEY");
            // A notice is hidden only if it is of the "AlwaysCheck" kind, has a key, and that key
            // is marked as not to be shown. If any of these is missing, the notice stays.
            if (way != popup.add_info.end() && way->second == "AlwaysCheck" && key != popup.add_info.end() &&
                _noticeNoviewData && _noticeNoviewData->isNotiNoViewData(key->second))
                continue;
        }
        if (popup.type == "REVIEW" && reviewAnswered) continue;
        kept.push_back(popup);
    }
    return kept;
}

// Replaces the held list, even with an empty one when the filter removes everything.
void LocalData::SaveEnterLobbyPopupList(const std::vector<P_PopupInfo>& popupList) {
    enterLobbyPopupList = FilterLobbyPopups(popupList);
}

void LocalData::AddEnterLobbyPopupList(const std::vector<P_PopupInfo>& popupList) {
    std::vector<P_PopupInfo> kept = FilterLobbyPopups(popupList);
    // After Reset there is no list to append to, so one is created first.
    if (!enterLobbyPopupList) enterLobbyPopupList.emplace();
    enterLobbyPopupList->insert(enterLobbyPopupList->end(), kept.begin(), kept.end());
}

// ---- Finished games ----

void LocalData::FinishGame(int stageNum, int score, int star, bool bUpdateServerStageInfo, bool) {
    // A league game touches the league data alone: the stage number is set to 0 and the method
    // returns before any stage record is written or saved.
    if (championsData && championsData->GetChampionsIngameMode()) {
        _lastPlayFinishStageNum = 0;
        championsData->ChampionsStarCount(star);
        championsData->ChampionsScore(score);
        // No stars means a failed game, which raises the count of failures by 1; a win sets it
        // back to 0.
        if (star <= 0) {
            ChampionsLeagueData::SetMissionFailCount(ChampionsLeagueData::GetMissionFailCount() + 1);
        } else {
            successStageChampions = true;
            ChampionsLeagueData::SetMissionFailCount(0);
        }
        return;
    }
    // Has to come before the event stage is recorded, because that data fetches the finished stage
    // through the hook set in PlugHooks.
    SetLastStageScoreData(stageNum, score, star);
    // Stage numbers from 100000 up are event stages; they go to the event data and skip the normal
    // records and their save.
    if (stageNum > 99999) {
        if (eventStageData) eventStageData->RecordStageProcess(star > 0);
        return;
    }
    if (!stageProcessData) return;
    // One star is enough to count as cleared: a star count of 0 passes false.
    stageProcessData->RecordStageProcess(star > 0, bUpdateServerStageInfo);
    ResetHeadStage();
    // Saved last, so the file contains the stage that was just recorded.
    SaveFiles::Save(SaveFileType::StageProcess);
}
