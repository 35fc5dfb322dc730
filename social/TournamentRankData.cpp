/*
 * Holds one ranking as a map keyed by row number and as a list that gives the places, and turns it
 * into save data and back. A fresh ranking enters through SetTournament and a saved one through
 * LoadSaveData; both empty the holder and pass each row through Add, which keeps the two
 * containers in step. Of these two, only SetTournament asks for a save, through a hook shared by
 * all instances.
 */
#include "social/TournamentRankData.h"

#include <algorithm>
#include <utility>

#include "core/SaveFiles.h"
#include "core/Util.h"
#include "engine/io/Log.h"
#include "social/SocialSources.h"

TournamentRankData::Hooks& TournamentRankData::GetHooks() {
    static Hooks hooks;
    return hooks;
}

void TournamentRankData::SetHooks(Hooks hooks) {
    GetHooks() = std::move(hooks);
}

void TournamentRankData::ResetForTests() {
    GetHooks() = Hooks{};
}

void TournamentRankData::Clear() {
    _tournamentRankDic.clear();
    _tournamentRankList.clear();
}

void TournamentRankData::Add(const P_TournamentInfo& row) {
    // emplace leaves an existing entry untouched, so testing its result before the push keeps a
    // repeated num out of the list as well: nums 4, 7, 4 leave two rows, and the second 4 takes no
    // place.
    if (!_tournamentRankDic.emplace(std::to_string(row.num), row).second) {
        engine::Log::Warning("star-league ranking repeats row ", row.num, "; the later row is dropped");
        return;
    }
    _tournamentRankList.push_back(row);
}

void TournamentRankData::SetTournament(const std::vector<P_TournamentInfo>& rows) {
    Clear();
    for (const P_TournamentInfo& row : rows)
        Add(row);
    // The hook runs last, so that a save made from it sees the complete new ranking.
    if (const std::function<void()>& requestSave = GetHooks().requestSave) requestSave();
}

const std::vector<P_TournamentInfo>* TournamentRankData::GetTournamentList() const {
    return _tournamentRankList.empty() ? nullptr : &_tournamentRankList;
}

int TournamentRankData::GetMyRank() const {
    const std::string userId = SocialSources::GetPlayer().userId;
    // Without an id there is no one to look for, and a row whose user_id is empty must not match.
    if (userId.empty()) return 0;
    for (size_t k = 0; k < _tournamentRankList.size(); ++k)
        if (_tournamentRankList[k].user_id == userId) return static_cast<int>(k) + 1;
    return 0;
}

SaveTournamentDictionary TournamentRankData::GetSaveData() const {
    SaveTournamentDictionary saveData;
    for (const auto& [key, row] : _tournamentRankDic)
        saveData.items[key] = SaveTournamentRank{row.num,  row.user_id,  row.star,    row.head_stage,
                                                 row.time, row.playform, row.nickname};
    return saveData;
}

void TournamentRankData::LoadSaveData(const SaveTournamentDictionary& saveData) {
    Clear();
    std::vector<const SaveTournamentRank*> items;
    items.reserve(saveData.items.size());
    for (const auto& entry : saveData.items)
        items.push_back(&entry.second);
    // The map orders its keys as text, which puts "10" before "2", so the rows are sorted by
    // number before Add gives them their places.
    std::stable_sort(
        items.begin(), items.end(),
        [](const SaveTournamentRank* a, const SaveTournamentRank* b) { return a->num < b->num; });
    for (const SaveTournamentRank* item : items) {
        P_TournamentInfo row;
        row.num = item->num;
        row.user_id = item->user_id;
        row.nickname = item->nickname;
        row.playform = item->playform;
        row.star = item->star;
        row.head_stage = item->head_stage;
        row.time = item->time;
        Add(row);
    }
}

std::string_view TournamentRankData::GetSaveFileName(std::string_view userId) {
    return Util::IsGuestAccount(userId) ? kGuestSaveFileName : kSaveFileName;
}

void TournamentRankData::SetDeleteTournamentRankData() {
    const std::string userId = SocialSources::GetPlayer().userId;
    const std::string folder = SocialSources::GetSaveFolder(userId);
    if (folder.empty()) return;
    const std::string_view file = GetSaveFileName(userId);
    if (!SaveFiles::ExistsSaveFile(folder, file)) return;
    if (!SaveFiles::DeleteSaveFile(folder, file))
        engine::Log::Warning("could not delete the star-league ranking file ", file, " of ", folder);
    Clear();
}
