/*
 * Keeps one league group in the server's order and reads the player's rank from the row's index,
 * so nothing may reorder the rows.
 */
#include "social/ChampionsLeagueRankData.h"

#include <string>

#include "social/SocialSources.h"

void ChampionsLeagueRankData::SetChampions(const std::vector<P_LeagueInfo>& rows) {
    _championsRankList = rows;
}

const std::vector<P_LeagueInfo>* ChampionsLeagueRankData::GetChampionsList() const {
    return _championsRankList.empty() ? nullptr : &_championsRankList;
}

int ChampionsLeagueRankData::GetMyRank() const {
    const std::string userId = SocialSources::GetPlayer().userId;
    // Without this test a player with no id would match a row whose id is empty.
    if (userId.empty()) return 0;
    for (size_t k = 0; k < _championsRankList.size(); ++k)
        if (_championsRankList[k].user_id == userId) return static_cast<int>(k) + 1;
    return 0;
}
