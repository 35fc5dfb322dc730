/*
 * Replays stored replies into the client state and prints that state as JSON. Run is the way in:
 * it picks a data folder, builds an engine world, fills the LocalData statics with Init, sends a
 * folder of envelopes through ApplyFolder and ApplyEnvelope, and writes what DumpState returns.
 * The statics of LocalData are the state both halves share, so Init has to come first, then the
 * replies, then the dump. The helpers in the unnamed namespace each turn one part of that state
 * into an ordered JSON value, which keeps its keys in the order they are written here.
 */
#include "app/StateTool.h"

#include <unistd.h>

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StageClearRewardData.h"
#include "core/StageDataManager.h"
#include "core/StageProcessData.h"
#include "core/TimeData.h"
#include "deco/DecoNotiData.h"
#include "deco/DecorationData.h"
#include "engine/codec/Base64.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/CommandLine.h"
#include "engine/io/Files.h"
#include "engine/io/Folders.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/scene/World.h"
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
#include "shop/SaveDateTime.h"
#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/PhotoDownManager.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"

namespace {

using Json = nlohmann::ordered_json;

// A date that is not set becomes an empty text, not null, so the field has the same JSON type in
// every record.
std::string DateText(const std::optional<UtcDateTime>& value) {
    return value ? SaveDateTime::ToText(*value) : std::string();
}

// For record types that nlohmann::json can convert by itself. The fields are not listed here, so a
// field added to such a conversion shows up in the dump without a change in this file.
template <class Record>
Json RecordJson(const Record& record) {
    // Two steps on purpose: the record converts to the plain json type first and that value is
    // then copied into the ordered one. The plain type sorts its keys, so the fields of these
    // records come out in alphabetical order, unlike the tables written by hand below.
    const nlohmann::json plain = record;
    return Json(plain);
}

Json RewardsJson(const std::vector<RewardData>& rewards) {
    // Starts as an explicit array so that an empty reward list prints as [] and not as null, which
    // is what a default Json value would give.
    Json list = Json::array();
    for (const RewardData& reward : rewards)
        list.push_back({{"itemCode", reward.itemCode}, {"amount", reward.amount}});
    return list;
}

// leftLifeFreeTime is asked for only while IsLifeFree holds and is written as 0 otherwise, so read
// the two fields together: 0 alone does not tell an unset time from one that has run down.
Json PlayerJson(PlayerData& player) {
    Json items = Json::object();
    for (const auto& [code, count] : player.GetItemDic())
        items[code] = count;
    return {
        {"userId", player.userId()},
        {"lifeCount", player.lifeCount()},
        {"leftTime", player.leftTime()},
        {"IsLifeFree", player.IsLifeFree()},
        {"leftLifeFreeTime", player.IsLifeFree() ? player.leftLifeFreeTime() : 0},
        {"lifeFreeItemCode", player.lifeFreeItemCode},
        {"displayLeftTime", player.displayLeftTime()},
        {"rubyAmount", player.rubyAmount()},
        {"rubyFreeAmount", player.rubyFreeAmount()},
        {"orange", player.orange()},
        {"addOrange", player.addOrange()},
        {"headStage", player.headStage()},
        {"backupHeadStage", player.backupHeadStage()},
        {"itemDic", items},
    };
}

Json TimeJson(TimeData& time) {
    return {
        {"isTimeSet", time.isTimeSet},
        {"curSeconds", time.curSeconds},
        {"deviceTick", time.deviceTick},
        {"pauseTick", time.pauseTick},
        {"currentUtcTime", SaveDateTime::ToText(time.GetUtcCurrentTime())},
    };
}

// Joins the per-stage records, the sums the class works out itself and the chapter reward slots.
// The keys carry the names of the members or getters they come from, so a dump can be searched for
// in the code.
Json StageProcessJson(StageProcessData& progress) {
    Json items = Json::object();
    // Stages keep the order GetSortedStageProcessList gives them, because the ordered type does
    // not sort keys; sorted as text, "10" would come before "2". If two records had the same
    // stageNum, the later one would replace the earlier under one key.
    for (const StageProcess& record : progress.GetSortedStageProcessList())
        items[std::to_string(record.stageNum)] = {
            {"stageNum", record.stageNum},
            {"score", record.score},
            {"star", record.star},
            {"successCount", record.successCount},
            {"failCount", record.failCount},
            {"continuityFailCount", record.continuityFailCount},
            {"firstClearStartTime", DateText(record.firstClearStartTime)},
            {"firstClearEndTime", DateText(record.firstClearEndTime)},
        };
    // Three cases stay apart in the output: null when there are no slots at all, [] when the slot
    // list exists but is empty, and an array with one entry per slot otherwise.
    Json rewards = nullptr;
    if (const auto& slots = progress.chapterClearRewards()) {
        rewards = Json::array();
        for (size_t i = 0; i < slots->size(); ++i) {
            // The percents are a list of their own, matched to the slots by index, and may be
            // shorter. With three filled slots and percents 50 and 30, the weights come out as 50,
            // 30 and 0.
            const int weight = i < progress.chapterClearRewardPercents()->size()
                                   ? (*progress.chapterClearRewardPercents())[i]
                                   : 0;
            if (const std::optional<RewardData>& slot = (*slots)[i]) {
                rewards.push_back(
                    {{"itemCode", slot->itemCode}, {"amount", slot->amount}, {"weight", weight}});
            } else {
                // An empty slot still takes its place as null, so the position in the array stays
                // the slot index. Skipping it would shift the later slots and pair them with the
                // wrong position.
                rewards.push_back(nullptr);
            }
        }
    }
    return {
        {"_serverHeadStage", progress.GetServerHeadStage()},
        {"GetHeadStageNum", progress.GetHeadStageNum()},
        {"GetMyStarSum", progress.GetMyStarSum()},
        {"GetThreeStarStageCount", progress.GetThreeStarStageCount()},
        {"_stageProcessDic", items},
        {"_chapterClearRewards", rewards},
    };
}

Json ChestJson(const StageClearRewardData& chests) {
    // JSON object keys must be text, so the integer index is converted; index 3 is found under
    // "3".
    Json table = Json::object();
    for (const auto& [index, rewards] : chests.GetOnlineRewardDataDic())
        table[std::to_string(index)] = RewardsJson(rewards);
    return {
        {"_rewardStageIndexes", chests.GetRewardStageIndexes()},
        {"_onlineRewardDataDic", table},
        {"bOnlineMode", chests.bOnlineMode},
        {"GetOpenStageIndex", chests.GetOpenStageIndex()},
    };
}

// Covers what LocalData holds directly in its static members. The data objects it points to get
// sections of their own in DumpState.
Json LocalDataJson() {
    Json events = Json::object();
    for (const auto& [code, info] : LocalData::_event_infoDic)
        events[code] = RecordJson(info);
    Json prices = Json::object();
    // Three levels deep: category, then item code, then the list of price steps. The steps stay an
    // array because their order is part of the data.
    for (const auto& [category, items] : LocalData::_price_data) {
        Json codes = Json::object();
        for (const auto& [code, steps] : items) {
            Json list = Json::array();
            for (const P_Price& step : steps)
                list.push_back(RecordJson(step));
            codes[code] = list;
        }
        prices[category] = codes;
    }
    Json periods = Json::object();
    for (const auto& [tag, period] : LocalData::_priceTimeData)
        periods[tag] = {{"startTime", SaveDateTime::ToText(period.startTime)},
                        {"endTime", SaveDateTime::ToText(period.endTime)}};
    Json rubies = Json::object();
    for (const auto& [key, pack] : LocalData::_rubyPirceData)
        rubies[key] = {{"p_code", pack.p_code},
                       {"price", pack._price},
                       {"amount", pack.amount},
                       {"icon_type", pack.icon_type},
                       {"ribbon_color", pack.ribbon_color},
                       {"ribbon_text", pack.ribbon_text}};
    // Null means that no popup list has been set, [] that a list was set and holds nothing.
    Json popups = nullptr;
    if (LocalData::enterLobbyPopupList) {
        popups = Json::array();
        for (const P_PopupInfo& popup : *LocalData::enterLobbyPopupList)
            popups.push_back(RecordJson(popup));
    }
    // Both arms have to be of type Json for the conditional to compile, hence the explicit
    // Json(nullptr). A reward that is not there prints as null, so its key is still present.
    auto reward = [](const std::optional<P_RewardInfo>& value) {
        return value ? RecordJson(*value) : Json(nullptr);
    };
    return {
        {"maxChapter", LocalData::maxChapter},
        {"successStageEvent", LocalData::successStageEvent},
        {"successStageChampions", LocalData::successStageChampions},
        {"_stage_effect", static_cast<int>(LocalData::_stage_effect)},
        {"lastPlayFinishStageNum", LocalData::lastPlayFinishStageNum()},
        {"lastPlayFinishStageScore", LocalData::lastPlayFinishStageScore()},
        {"lastPlayFinishStageStar", LocalData::lastPlayFinishStageStar()},
        {"noticeURL", LocalData::noticeURL},
        {"termsURL", LocalData::termsURL},
        {"_event_infoDic", events},
        {"_price_data", prices},
        {"_priceTimeData", periods},
        {"_rubyPirceData", rubies},
        {"_initOptionDic", LocalData::_initOptionDic},
        {"_settingDic", LocalData::_settingDic},
        {"_buttonEventList", LocalData::_buttonEventList},
        {"enterLobbyPopupList", popups},
        {"tournament_reward", reward(LocalData::tournament_reward)},
        {"champions_reward", reward(LocalData::champions_reward)},
    };
}

}  // namespace

// Either option alone is enough. With only dump-state the dump shows the state as Init leaves it;
// with only apply-replies the run prints no state and serves to check that the replies can be
// applied.
bool StateTool::Wants(const engine::io::CommandLine& commandLine) {
    return commandLine.Has("apply-replies") || commandLine.Has("dump-state");
}

// Takes {"cmd": name, "data": Base64 text}, where the decoded text must itself be a JSON object.
// For example data "e30=" decodes to {} and is passed on, while "W10=" decodes to [] and is
// refused. Every check comes before the one call that changes state, so a refused envelope leaves
// LocalData as it was. reason is written only when the result is false.
bool StateTool::ApplyEnvelope(std::string_view envelope, std::string& reason) {
    const std::optional<nlohmann::json> json = engine::codec::ParseJson(envelope);
    if (!json || !json->is_object()) {
        reason = "the envelope is not a JSON object";
        return false;
    }
    const auto cmd = json->find("cmd");
    const auto data = json->find("data");
    // The order of the tests matters: the iterator must be compared with end() before it is
    // followed, and get_ref throws if the value is not a string. An empty name is refused like a
    // missing one.
    if (cmd == json->end() || !cmd->is_string() || cmd->get_ref<const std::string&>().empty()) {
        reason = "the envelope has no reply name (\"cmd\")";
        return false;
    }
    if (data == json->end() || !data->is_string()) {
        reason = "the envelope has no Base64 text (\"data\")";
        return false;
    }
    const engine::codec::DecodeResult decoded =
        engine::codec::Base64Decode(data->get_ref<const std::string&>());
    if (!decoded) {
        reason = "bad Base64 in \"data\": " + decoded.error;
        return false;
    }
    // Parsed only as a gate, so that broken text is reported here with a reason; the parsed value
    // itself is not used further.
    const std::optional<nlohmann::json> reply = engine::codec::ParseJson(decoded.data);
    if (!reply || !reply->is_object()) {
        reason = "the reply in \"data\" is not a JSON object";
        return false;
    }
    // The handler gets the decoded text, not the parsed object. True therefore means that a
    // well-formed reply was handed over; it says nothing about what the handler did with it.
    LocalData::ApplyReply(cmd->get_ref<const std::string&>(), decoded.data);
    return true;
}

// Returns false only when the folder itself cannot be listed. A file that cannot be read or is
// refused gets one line on err and is skipped, the others are still applied, and the result stays
// true. An empty folder is a success that changes nothing.
bool StateTool::ApplyFolder(const std::filesystem::path& folder, std::ostream& err) {
    std::error_code error;
    std::vector<std::filesystem::path> files;
    // The overload with an error code reports a missing or unreadable folder through error instead
    // of throwing.
    std::filesystem::directory_iterator it(folder, error);
    if (error) {
        err << "cannot read the reply folder " << folder.string() << ": " << error.message() << "\n";
        return false;
    }
    for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
        if (error) break;
        // A separate code keeps a failed type check on one entry from looking like a failed
        // listing. is_regular_file returns false in that case, so the entry is just left out.
        // Subfolders are left out too and are not entered.
        std::error_code kindError;
        if (it->is_regular_file(kindError)) files.push_back(it->path());
    }
    // A failed increment turns the iterator into the end iterator, which ends the loop as if the
    // listing were complete. This test tells the two apart, and since no file has been applied
    // yet, a partial listing changes no state.
    if (error) {
        err << "cannot read the reply folder " << folder.string() << ": " << error.message() << "\n";
        return false;
    }
    // The order of a directory listing is unspecified, and a later reply can build on or replace
    // what an earlier one set, so the files are sorted to give the same result on each run. Names
    // compare as text: "10.json" comes before "2.json", so numbered files need leading zeros, as
    // in "02.json".
    std::sort(files.begin(), files.end(),
              [](const auto& a, const auto& b) { return a.filename().string() < b.filename().string(); });
    for (const std::filesystem::path& file : files) {
        const std::optional<std::string> text = engine::io::ReadFile(file);
        std::string reason;
        if (!text) {
            reason = "the file cannot be read";
        } else if (ApplyEnvelope(*text, reason)) {
            // Success goes straight to the next file; both kinds of failure fall through to the
            // message below, with reason filled in by whichever branch failed.
            continue;
        }
        err << file.filename().string() << ": " << reason << "; skipped\n";
    }
    return true;
}

// A section is written only if its object exists, so a missing section means "not created", which
// differs from a section with empty contents. LocalData and SocialPreferences are there in every
// dump. The sections appear in the order of the statements below, so moving one changes the text
// of the dump and any comparison with a stored one.
nlohmann::ordered_json StateTool::DumpState() {
    Json state = Json::object();
    if (LocalData::playerData) state["PlayerData"] = PlayerJson(*LocalData::playerData);
    if (LocalData::timeData) state["TimeData"] = TimeJson(*LocalData::timeData);
    if (LocalData::stageProcessData)
        state["StageProcessData"] = StageProcessJson(*LocalData::stageProcessData);
    if (LocalData::stageClearRewardData)
        state["StageClearRewardData"] = ChestJson(*LocalData::stageClearRewardData);
    state["LocalData"] = LocalDataJson();
    if (const MailProcessData* mail = LocalData::mailProcessData.get()) {
        // Only the ids are listed, in list order; the contents of a mail are not part of the dump.
        Json ids = Json::array();
        for (const MailData& item : mail->GetMailDataList())
            ids.push_back(item.mail_id);
        state["MailProcessData"] = {{"newMailCount", mail->newMailCount()}, {"mails", ids}};
    }
    if (const FriendsData* friends = LocalData::friendsData.get()) {
        Json list = Json::object();
        // An id for which GetFriendInfo returns null is dropped, so this object can have fewer
        // entries than the id list.
        for (const std::string& userId : friends->GetFriendUserIdList())
            if (const FriendInfo* info = friends->GetFriendInfo(userId))
                list[userId] = {{"headStage", info->headStage},
                                {"leagueHeadStage", info->leagueHeadStage},
                                {"starSum", info->starSum},
                                {"heartLeftTime", info->heartLeftTime}};
        state["FriendsData"] = {{"friends", list}};
    }
    if (const FacebookManager* facebook = FacebookManager::PeekInstance()) {
        // The account as the views see it; the token never leaves the account.
        Json friends = Json::array();
        for (const FacebookManager::FacebookUser& person : facebook->appFriends())
            friends.push_back({{"id", person.id}, {"name", person.name}, {"pictureUrl", person.pictureUrl}});
        state["Facebook"] = {{"isLoggedIn", facebook->IsLoggedIn()},
                             {"player",
                              {{"id", facebook->player().id},
                               {"name", facebook->player().name},
                               {"pictureUrl", facebook->player().pictureUrl}}},
                             {"friends", friends}};
    }
    if (const PhotoDownManager* photos = PhotoDownManager::PeekInstance())
        state["PhotoDownManager"] = {{"state", static_cast<int>(photos->state())},
                                     {"_dicWaitURL", photos->GetDicWaitURL()},
                                     {"downloading", photos->GetDownloading()},
                                     {"photoDatabaseCount", photos->GetPhotoDatabaseCount()},
                                     {"_localFileList", photos->localFileList()}};
    {
        // The preferences of the friends' and leagues' views that are set.
        Json prefs = Json::object();
        // Part of one preference key below: for user id "42" the key is "TournamentEndTime42".
        // Without player data the id is empty and the key is looked up with no suffix.
        const std::string userId = LocalData::playerData ? LocalData::playerData->userId() : std::string();
        for (const std::string& key :
             {std::string("Guest_profile_id"), std::string("FacebookAccount"),
              std::string("RewardFacebookLoggedIn"), std::string("ChampionsLeagueKey"),
              std::string("ChampionsPreOpenChapter"), std::string("ChampionsRewardIconName"),
              std::string("ChampionsRewardCount"), std::string("ChampionsRankStart"),
              std::string("ChampionsRankEnd"), std::string("ChampionsStageFailCount"),
              "TournamentEndTime" + userId, std::string("TournamentReward"), std::string("TournamentCount")})
            if (engine::io::PreferenceStore::HasKey(key)) {
                // The store is asked for text first, and an empty answer is taken to mean a
                // number, which is then read with GetInt64. Keys that are not set never get here,
                // so a 0 in the dump belongs to a key that exists.
                const std::string text = engine::io::PreferenceStore::GetString(key);
                if (text.empty())
                    prefs[key] = engine::io::PreferenceStore::GetInt64(key);
                else
                    prefs[key] = text;
            }
        state["SocialPreferences"] = prefs;
    }
    if (const ChampionsLeagueData* league = LocalData::championsData.get())
        state["ChampionsLeagueData"] = {{"m_league_key", league->m_league_key},
                                        {"ChampionsLeagueHeadStage", league->ChampionsLeagueHeadStage()},
                                        {"ChampionsLeagueMyRank", league->ChampionsLeagueMyRank()},
                                        {"ChampionsCurStageNum", league->ChampionsCurStageNum()},
                                        {"IsRewardPopupOpen", league->IsRewardPopupOpen()}};
    if (const ChampionsLeagueRankData* ranks = LocalData::_championsInfo.get()) {
        Json rows = Json::array();
        // The list pointer can be null while its owner exists; the rows then stay [] and the
        // section is still written.
        if (const auto* list = ranks->GetChampionsList())
            for (const P_LeagueInfo& row : *list)
                rows.push_back(RecordJson(row));
        state["ChampionsLeagueRankData"] = {{"_championsRankList", rows}};
    }
    if (const TournamentData* league = LocalData::tournamentData.get())
        state["TournamentData"] = {{"isStarLeagueOpen", league->isStarLeagueOpen},
                                   {"m_stage_min", league->m_stage_min},
                                   {"m_stage_max", league->m_stage_max},
                                   {"StarLeagueMyRank", league->StarLeagueMyRank()}};
    if (const TournamentRankData* ranks = LocalData::_tournamentInfo.get()) {
        Json rows = Json::array();
        // Same rule as for the champions list: no list gives an empty array, not a missing
        // section.
        if (const auto* list = ranks->GetTournamentList())
            for (const P_TournamentInfo& row : *list)
                rows.push_back(RecordJson(row));
        state["TournamentRankData"] = {{"_tournamentRankList", rows}};
    }
    if (StarRewardData* box = LocalData::starRewardData.get())
        state["StarRewardData"] = {{"reqStarCount", box->reqStarCount},
                                   {"reqHeadStageIndex", box->reqHeadStageIndex},
                                   {"currentStarCount", box->currentStarCount()},
                                   {"prevStarCount", box->prevStarCount},
                                   {"boxes", box->GetRewardItemList().size()}};
    if (const EventStageData* run = LocalData::eventStageData.get())
        state["EventStageData"] = {{"eventStageNumList", run->eventStageNumList},
                                   {"currentStageIndex", run->currentStageIndex()},
                                   {"rewardDataList", RewardsJson(run->rewardDataList)}};
    if (const LadyBugCrownData* crown = LocalData::_ladyBugCrown.get())
        state["LadyBugCrownData"] = {{"GetBackupCrownLeve", crown->GetBackupCrownLeve()},
                                     {"GetOpenStageSequence", crown->GetOpenStageSequence()}};
    if (const EventSkinData* skin = LocalData::eventSkinData.get())
        state["EventSkinData"] = {{"GetCode", skin->GetCode()}, {"GetChamsKey", skin->GetChamsKey()}};
    if (const PackagePriceData* packages = LocalData::packagePriceData.get()) {
        // Only the package keys are collected; the price details behind them are left out of the
        // dump.
        Json keys = Json::array();
        for (const auto& [key, info] : packages->GetPackageInfo())
            keys.push_back(key);
        state["PackagePriceData"] = {{"_dicData", keys}};
    }
    if (const ADData* ads = LocalData::adData.get())
        // The ad session's key itself never leaves the client state.
        state["ADData"] = {{"hasSessionKey", !ads->sessionKey().empty()},
                           {"lobbyBeforeHeadStage", ads->lobbyBeforeHeadStage()},
                           {"ingameClearHeadStage", ads->ingameClearHeadStage()}};
    if (const PiggyBankData* piggy = LocalData::_piggyBankData.get())
        state["PiggyBankData"] = {{"pcode", piggy->pcode()},
                                  {"currentPiggyCoin", piggy->currentPiggyCoin()},
                                  {"maxStackCoin", piggy->maxStackCoin()}};
    if (const NoticeDataGroup* notices = LocalData::_noticeDataGrop.get())
        state["NoticeDataGroup"] = {{"GetDataSize", notices->GetDataSize()},
                                    {"IsNewAlarm", notices->IsNewAlarm()}};
    if (const NoticePopupNoviewData* marks = LocalData::_noticeNoviewData.get()) {
        Json keys = Json::array();
        for (const auto& [key, mark] : marks->Notice_SaveData)
            keys.push_back(key);
        state["NoticePopupNoviewData"] = {{"Notice_SaveData", keys}};
    }
    if (const DecorationData* deco = LocalData::decorationData.get()) {
        Json held = Json::array();
        // The held decorations are reduced to their ids, while the plate decorations further down
        // are written out with their values.
        for (const auto& [id, unused] : deco->HoldDecos())
            held.push_back(id);
        state["DecorationData"] = {{"IsDecoDataLoad", deco->IsDecoDataLoad()},
                                   {"IsTutorial", deco->IsTutorial()},
                                   {"_dicHoldDeco", held},
                                   {"_dicPlateDeco", deco->PlateDecos()}};
    }
    if (const DecoNotiData* notices = LocalData::_decoNotiData.get()) {
        Json layers = Json::array();
        // Lists which layers have saved notices, not the notices themselves.
        for (const auto& [layer, list] : notices->GetSaveData().items)
            layers.push_back(layer);
        state["DecoNotiData"] = {{"decoNotiSaveData", layers}};
    }
    return state;
}

// Returns 0 on success and 2 when the folder option has no value or the folder cannot be listed;
// skipped reply files do not change the result. The JSON goes to out and the messages to err, so
// out can be fed straight to another program.
int StateTool::Run(const engine::io::CommandLine& commandLine, std::ostream& out, std::ostream& err) {
    std::optional<std::filesystem::path> folder;
    if (commandLine.Has("apply-replies")) {
        const std::optional<std::string> value = commandLine.Value("apply-replies");
        // Checked before any folder or world is set up, so a wrong command line ends here with
        // nothing to undo.
        if (!value || value->empty()) {
            err << "--apply-replies needs a folder\n";
            return 2;
        }
        folder = *value;
    }

    // A fresh state: an empty data folder of its own unless one was given.
    std::optional<std::filesystem::path> scratch;
    // A folder given by the caller is used as it is, and is neither emptied here nor removed at
    // the end. Only the scratch folder belongs to this function, and scratch being set is what
    // marks that ownership for the cleanup below.
    if (!commandLine.Has("data-dir")) {
        // The process id keeps tools running at the same time apart: process 4321 gets
        // "game-state-tool-4321" in the system's temporary folder.
        scratch = std::filesystem::temp_directory_path() / ("game-state-tool-" + std::to_string(::getpid()));
        std::error_code ignored;
        // Process ids are reused, so a folder of this name may be left from a run that ended
        // early. Its contents would otherwise leak into the fresh state. The usual case, that
        // there is no such folder, is not an error.
        std::filesystem::remove_all(*scratch, ignored);
        // Has to come before the block below, so that the world and LocalData::Init already find
        // the new folder in place.
        engine::io::Folders::SetPersistent(*scratch);
    }

    int result = 0;
    {
        engine::WorldOptions options;
        options.fixedStep = true;
        // Without a "seed" setting the seed is 0, so repeated runs start from the same one. A
        // negative setting wraps around in the cast: -1 becomes 18446744073709551615.
        options.seed = static_cast<uint64_t>(engine::io::Settings::Global().GetInt("seed", 0));
        // Declared ahead of Init, the replies and the dump, and destroyed at the closing brace, so
        // all three run while the world exists.
        engine::World world(options);
        LocalData::Init();
        StageDataManager* stages = StageDataManager::GetInstance();
        // The callback passes the stage data on only if it has any; with a size of 0 LoadStageData
        // is not called. The pointer is captured by value, so the callback does not depend on the
        // local variable.
        stages->LoadStageDataFromLocal([stages](const StageArrData& data) {
            if (data._size > 0) stages->LoadStageData(data);
        });
        // Without a folder the state stays as Init left it and result stays 0. An unreadable
        // folder sets 2, which also holds back the dump on the next line, so no half-filled state
        // is printed as if it were the answer.
        if (folder && !ApplyFolder(*folder, err)) result = 2;
        if (result == 0 && commandLine.Has("dump-state")) out << DumpState().dump(2) << "\n";
        out.flush();
    }

    // Runs after the block has ended, so the world's destructor has finished before the folder
    // disappears from under it.
    if (scratch) {
        std::error_code ignored;
        std::filesystem::remove_all(*scratch, ignored);
        // Replaces the path set at the start, so that the process does not go on using the name of
        // a folder that has just been removed.
        engine::io::Folders::SetPersistent({});
    }
    return result;
}
