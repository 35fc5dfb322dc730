#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "net/Payloads.h"
#include "social/SaveTournamentRank.h"

// The last star-league ranking received, kept in a save file. The rows are held by their `num`
// in decimal and as a list in the order received; a row's place in the list, counted from 1, is
// the rank the views show. Both always hold the same rows: a row whose `num` repeats an earlier
// one is dropped.
class TournamentRankData {
public:
    static constexpr std::string_view kSaveFileName = "tournamentrank";
    static constexpr std::string_view kGuestSaveFileName = "tournamentrankGuest";

    // What the holder needs of the save files. Unplugged, nothing is saved.
    struct Hooks {
        // Writes save kind TournamentRankData (SaveFiles.Save), which reads GetSaveData.
        std::function<void()> requestSave;
    };
    static void SetHooks(Hooks hooks);
    static void ResetForTests();

    // Replaces the ranking (an absent list reads as empty) and writes the save file.
    void SetTournament(const std::vector<P_TournamentInfo>& rows);
    // The list itself, or null while it holds no row.
    const std::vector<P_TournamentInfo>* GetTournamentList() const;
    // The player's place in the list (by the player's user id), 0 when absent.
    int GetMyRank() const;

    SaveTournamentDictionary GetSaveData() const;
    // Replaces the ranking with the saved rows, in ascending `num`.
    void LoadSaveData(const SaveTournamentDictionary& saveData);

    // The save file's name for a user id: the guest name for a guest id.
    static std::string_view GetSaveFileName(std::string_view userId);
    // Deletes the current user's save file; when there was one, the ranking is emptied too.
    void SetDeleteTournamentRankData();

private:
    void Clear();
    void Add(const P_TournamentInfo& row);

    std::map<std::string, P_TournamentInfo> _tournamentRankDic;
    std::vector<P_TournamentInfo> _tournamentRankList;
    static Hooks& GetHooks();
};
