#pragma once

#include <vector>

#include "net/Payloads.h"

// The player's champions-league group as the server last sent it. A row's place in the list,
// counted from 1, is its rank.
class ChampionsLeagueRankData {
public:
    // Replaces the list with the rows in the reply's order (an absent list reads as empty).
    void SetChampions(const std::vector<P_LeagueInfo>& rows);
    // The list, or null while it holds no row.
    const std::vector<P_LeagueInfo>* GetChampionsList() const;
    bool GetIsChampionsRankData() const { return !_championsRankList.empty(); }
    // The place of the player's first row (by the player's user id), 0 when there is none.
    int GetMyRank() const;

private:
    std::vector<P_LeagueInfo> _championsRankList;
};
