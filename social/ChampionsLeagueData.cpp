/*
 * Turns the settings of a league event into limits, reward rows and orange milestones, answers
 * rank and stage lookups from them, and mirrors the reward table into the preferences. LoadData
 * fills the members but stores the table only while no league key is stored; a stored key that
 * differs from the current one is how GetChampionsNewData recognises a new league. The stored copy
 * stays until SetClearData empties it, after which a later LoadData can store the next table.
 * Reward lookups read the members alone, so SetChampionLoadData has to run first when the stored
 * rewards are wanted.
 */
#include "social/ChampionsLeagueData.h"

#include <algorithm>
#include <optional>

#include "content/PatchSystemManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/StorePage.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/Trace.h"
#include "social/SocialSources.h"
#include "ui/PopupManager.h"

namespace {

using engine::io::PreferenceStore;

// The value of a key of the event's settings, or nullopt when the key is absent.
std::optional<std::string> Setting(const P_EventInfo& eventInfo, const std::string& key) {
    // A key that is present with an empty value still counts as present; only a missing key gives
    // nullopt.
    const auto found = eventInfo.add_info.find(key);
    if (found == eventInfo.add_info.end()) return std::nullopt;
    return found->second;
}

// At most max_reward entries joined by ",".
template <class T, class ToText>
std::string JoinRows(const std::vector<T>& values, ToText toText) {
    // Values must not hold a comma themselves, since SplitRows cuts at each one when the text is
    // read back.
    std::string joined;
    const size_t count = std::min(values.size(), static_cast<size_t>(ChampionsLeagueData::max_reward));
    for (size_t k = 0; k < count; ++k) {
        if (k > 0) joined += ',';
        joined += toText(values[k]);
    }
    return joined;
}

// The non-empty parts of a ","-separated text, at most max_reward of them.
std::vector<std::string> SplitRows(std::string_view text) {
    std::vector<std::string> parts;
    size_t begin = 0;
    // When no comma is left, the end of the text serves as one, which yields the last part and
    // then ends the loop. For "5,,7" the cuts are at 1, 2 and 4: "5" is taken, the empty part
    // skipped, "7" taken, and begin becomes 5, past the size of 4. An empty text gives no parts.
    while (begin <= text.size() && parts.size() < static_cast<size_t>(ChampionsLeagueData::max_reward)) {
        const size_t comma = std::min(text.find(',', begin), text.size());
        if (comma > begin) parts.emplace_back(text.substr(begin, comma - begin));
        begin = comma + 1;
    }
    return parts;
}

}  // namespace

void ChampionsLeagueData::LoadData(const P_EventInfo& eventInfo) {
    Util::GetEventTimeParsing(eventInfo.add_info, startTime, endTime);

    // An absent key leaves the field as it was, so an event with fewer settings merges into the
    // values of the previous one. InitData is what resets them.
    const auto readNumber = [&eventInfo](const char* key, int& field) {
        if (const std::optional<std::string> value = Setting(eventInfo, key))
            field = Util::StringToInt(*value);
    };
    const auto readText = [&eventInfo](const char* key, std::string& field) {
        if (const std::optional<std::string> value = Setting(eventInfo, key)) field = *value;
    };
    readNumber("stage_start", m_stage_min);
    readNumber("stage_end", m_stage_max);
    // Any number other than 1 switches this off; an absent key keeps the current value.
    if (const std::optional<std::string> value = Setting(eventInfo, "tan_usable"))
        m_use_tan = Util::StringToInt(*value) == 1;
    readNumber("group_len", m_max_rank);
    readNumber("open_chapter", m_open_chapter);
    readText("open_version", m_open_version);
    readText("evt_code", m_event_code);
    readText("league_key", m_league_key);
    readNumber("minus_turn", m_minus_turn);

    // Unlike the single settings, the reward rows are rebuilt from nothing, so a shorter table
    // leaves no rows of the former one behind.
    m_reward_IconName_list.clear();
    m_reward_countlist.clear();
    m_range_startlist.clear();
    m_range_endlist.clear();
    for (int i = 0; i < max_reward; ++i) {
        const std::string prefix = "reward" + std::to_string(i);
        if (const std::optional<std::string> code = Setting(eventInfo, prefix + "_code"))
            m_reward_IconName_list.push_back(*code);
        if (const std::optional<std::string> count = Setting(eventInfo, prefix + "_count"))
            m_reward_countlist.push_back(*count);
        if (const std::optional<std::string> first = Setting(eventInfo, prefix + "_start"))
            m_range_startlist.push_back(Util::StringToInt(*first));
        if (const std::optional<std::string> last = Setting(eventInfo, prefix + "_end"))
            m_range_endlist.push_back(Util::StringToInt(*last));
    }

    _championsOrangeReward.clear();
    for (int i = 0; i < 100; ++i) {
        const std::optional<std::string> stage = Setting(eventInfo, "orange_stage" + std::to_string(i));
        const std::optional<std::string> count = Setting(eventInfo, "orange_count" + std::to_string(i));
        // Milestones are numbered from 0 without gaps: with numbers 0, 1 and 3 sent, reading ends
        // at 2 and two are kept.
        if (!stage || !count) break;
        _championsOrangeReward.push_back({Util::StringToInt(*stage), Util::StringToInt(*count)});
    }
    // GetOrangeReward returns the first milestone above a stage, which is the nearest one only in
    // ascending order. Being stable, the sort keeps milestones of equal stage in their numbered
    // order, so the lower number wins.
    std::stable_sort(_championsOrangeReward.begin(), _championsOrangeReward.end(),
                     [](const ChampionsOrangeReward& a, const ChampionsOrangeReward& b) {
                         return a._stageNum < b._stageNum;
                     });

    dataLoad = true;
    // A table already stored is left alone even if it belongs to another league; overwriting it
    // here would hide the change from GetChampionsNewData.
    if (PreferenceStore::GetString(kLeagueKeyPref).empty()) SetChampionSaveData();
}

// Clears the members only; the stored table is untouched. With dataLoad false,
// IsOpenChampionsLeague answers false until the next LoadData.
void ChampionsLeagueData::InitData() {
    m_max_rank = 0;
    m_open_chapter = 0;
    m_stage_min = 0;
    m_stage_max = 0;
    m_minus_turn = 0;
    m_use_tan = false;
    m_event_code.clear();
    m_league_key.clear();
    m_open_version.clear();
    m_reward_IconName_list.clear();
    m_reward_countlist.clear();
    m_range_startlist.clear();
    m_range_endlist.clear();
    isNewChampionsLeague = false;
    isRewardPopup = false;
    isTitleReward = false;
    currentIngameMode = false;
    dataLoad = false;
    currentStageNum = -1;
    isPopupInfoOpen = true;
    starcount = 0;
    resultScore = 0;
    championsHeadStage = 1;
    championsMyRank = 0;
}

bool ChampionsLeagueData::IsOpenChampionsLeague() const {
    if (!dataLoad || ClientVersionCheck()) return false;
    const std::optional<int> mapChapters = SocialSources::GetWorldMapChapterCount();
    // An unknown chapter count closes the league just as an equal count does.
    if (!mapChapters || *mapChapters == LocalData::maxChapter) return false;
    return PatchSystemManager::GetInstance()->IsAllStageDownload();
}

bool ChampionsLeagueData::IsAttendChampionsLeague() const {
    return IsOpenChampionsLeague() && SocialSources::GetPlayer().isAllClear;
}

int64_t ChampionsLeagueData::leftTime() const {
    // The clamp covers a period that is over: 30 seconds past the end gives 0, not -30.
    return std::max<int64_t>(0, endTime.ToUnixSeconds() - Util::GetCurrentUTCTime());
}

bool ChampionsLeagueData::ClientVersionCheck() const {
    return Util::NeedForceUpdate(m_open_version);
}

bool ChampionsLeagueData::RetryNextLeagueCheck() const {
    // Without a current league this is true as soon as any key is stored, where
    // GetChampionsNewData would answer false. Two empty keys compare equal and give false.
    return PreferenceStore::GetString(kLeagueKeyPref) != m_league_key;
}

bool ChampionsLeagueData::GetChampionsNewData() {
    isNewChampionsLeague =
        !m_league_key.empty() && PreferenceStore::GetString(kLeagueKeyPref) != m_league_key;
    return isNewChampionsLeague;
}

bool ChampionsLeagueData::IsOpenChapterCheck() const {
    const std::string stored = PreferenceStore::GetString(kPreOpenChapterPref);
    // The empty test keeps "nothing stored" apart from a stored chapter 0.
    return !stored.empty() && Util::StringToInt(stored) == m_open_chapter;
}

int ChampionsLeagueData::FindRewardRow(int rank) const {
    // Only rows with both ends count. With starts 1, 2, 4 and ends 1, 3, rank 3 is in row 1, while
    // rank 4 gets -1 because the third row has no end. Where ranges overlap, the earlier row wins.
    const size_t rows = std::min(m_range_startlist.size(), m_range_endlist.size());
    for (size_t row = 0; row < rows; ++row)
        if (m_range_startlist[row] <= rank && rank <= m_range_endlist[row]) return static_cast<int>(row);
    return -1;
}

std::string ChampionsLeagueData::GetRewardIconName(int rank) const {
    const std::string code = GetOriginalRewardIconName(rank);
    if (code.empty()) return {};
    return SocialSources::GetLeagueRewardIconName(code, rank);
}

std::string ChampionsLeagueData::GetOriginalRewardIconName(int rank) const {
    const int row = FindRewardRow(rank);
    // The row index comes from the range lists alone, so it may lie past the end of a shorter code
    // list.
    if (row < 0 || static_cast<size_t>(row) >= m_reward_IconName_list.size()) return {};
    return m_reward_IconName_list[static_cast<size_t>(row)];
}

std::string ChampionsLeagueData::GetRewardCount(int rank) const {
    const int row = FindRewardRow(rank);
    if (row < 0 || static_cast<size_t>(row) >= m_reward_countlist.size()) return {};
    return m_reward_countlist[static_cast<size_t>(row)];
}

ChampionsLeagueData::ChampionsOrangeReward ChampionsLeagueData::GetOrangeReward(int stage) const {
    // The comparison is strict, so a milestone just reached is no longer the next one: with
    // milestones at 10 and 20, stage 10 gives 20 and stage 20 gives (0, 0).
    for (const ChampionsOrangeReward& milestone : _championsOrangeReward)
        if (milestone._stageNum > stage) return milestone;
    return {};
}

void ChampionsLeagueData::SetChampionSaveData() const {
    if (m_league_key.empty()) return;
    const auto text = [](const std::string& value) { return value; };
    const auto number = [](int value) { return std::to_string(value); };
    PreferenceStore::SetString(kRewardIconNamePref, JoinRows(m_reward_IconName_list, text));
    PreferenceStore::SetString(kRewardCountPref, JoinRows(m_reward_countlist, text));
    PreferenceStore::SetString(kRankStartPref, JoinRows(m_range_startlist, number));
    PreferenceStore::SetString(kRankEndPref, JoinRows(m_range_endlist, number));
    // A non-empty key marks a table as stored, and LoadData will not replace it until SetClearData
    // has run.
    PreferenceStore::SetString(kLeagueKeyPref, m_league_key);
    PreferenceStore::SetString(kPreOpenChapterPref, std::to_string(m_open_chapter));
}

void ChampionsLeagueData::SetChampionLoadData() {
    const std::string codes = PreferenceStore::GetString(kRewardIconNamePref);
    const std::string counts = PreferenceStore::GetString(kRewardCountPref);
    const std::string firsts = PreferenceStore::GetString(kRankStartPref);
    const std::string lasts = PreferenceStore::GetString(kRankEndPref);
    // All four texts are checked before any list changes, so an incomplete stored table leaves the
    // current rows whole. The league key and opening chapter are not read back into the members.
    if (codes.empty() || counts.empty() || firsts.empty() || lasts.empty()) return;
    m_reward_IconName_list = SplitRows(codes);
    m_reward_countlist = SplitRows(counts);
    m_range_startlist.clear();
    for (const std::string& part : SplitRows(firsts))
        m_range_startlist.push_back(Util::StringToInt(part));
    m_range_endlist.clear();
    for (const std::string& part : SplitRows(lasts))
        m_range_endlist.push_back(Util::StringToInt(part));
}

void ChampionsLeagueData::SetClearData() {
    // The keys are set to empty texts, not removed; the readers here treat an empty text as
    // nothing stored.
    for (std::string_view key : {kRewardIconNamePref, kRewardCountPref, kRankStartPref, kRankEndPref,
                                 kLeagueKeyPref, kPreOpenChapterPref})
        PreferenceStore::SetString(key, "");
}

void ChampionsLeagueData::SetRewardPopupUpdateCheck() {
    // The comparison needs the stored key, so it must come before SetClearData; afterwards any
    // current league would look new.
    const bool isNew = GetChampionsNewData();
    SetClearData();
    const PopupManager::AddInfo head{{"MOVE_TO", "HEAD"}};
    const auto restart = [](const std::string&) {
        // The popup manager is looked up when the popup closes and may be gone by then, hence the
        // null test.
        if (PopupManager* popups = PopupManager::PeekInstance()) popups->OnRestart();
    };
    if (isNew) {
        // Stores the new league at once, so the next comparison finds it known. Without a new
        // league the preferences stay empty.
        SetChampionSaveData();
        if (UpdateCheck()) {
            engine::Trace::Event("champions.prompt", {{"text", "6114"}, {"new", true}});
            PopupManager::OpenCommonPopup("", "6114", head, "CONFIRM",
                                          [](const std::string&) { StorePage::Open(); });
            return;
        }
    }
    engine::Trace::Event("champions.prompt", {{"text", "6115"}, {"new", isNew}});
    PopupManager::OpenCommonPopup("", "6115", head, "CONFIRM", restart);
}

void ChampionsLeagueData::SetNormalStageClearDataCheck() const {
    // Player data may not exist yet, so the pointer is tested before it is used.
    if (m_league_key.empty() || !LocalData::playerData || !LocalData::playerData->IsAllClear()) return;
    if (UpdateCheck()) {
        PopupManager::OpenCommonPopup("", "6114", "CONFIRM", [](const std::string&) {
            // Clearing waits for the popup's callback, so the stored table survives until the
            // player answers. SetClearData is static, and the callback therefore holds no pointer
            // to this object.
            SetClearData();
            StorePage::Open();
        });
        return;
    }
    PopupManager::OpenCommonPopup("", "6115", "CONFIRM", [](const std::string&) {
        SetClearData();
        if (PopupManager* popups = PopupManager::PeekInstance()) popups->OnRestart();
    });
}

int ChampionsLeagueData::GetMissionFailCount() {
    // Reads 0 until a count has been stored.
    return PreferenceStore::GetInt(kStageFailCountPref, 0);
}

void ChampionsLeagueData::SetMissionFailCount(int count) {
    PreferenceStore::SetInt(kStageFailCountPref, count);
}
