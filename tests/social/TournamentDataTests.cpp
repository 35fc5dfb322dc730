/*
 * Checks how a league event becomes a period, a stage range and a reward table, and how the
 * ranking list is kept, saved and deleted. The event data is also written to the preferences, from
 * which a fresh object restores it to show the result after the league has ended. The ranking
 * follows a path of its own: a reply replaces the list and triggers a save, while loading a save
 * record does not. Both fixtures depend on the current player, whose id is part of a preference
 * key and picks the own rank and the file to delete. The time is simulated, so periods are
 * measured from kNow.
 */
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/codec/JsonRecord.h"
#include "social/TournamentData.h"
#include "social/TournamentRankData.h"
#include "tests/social/SocialTestSupport.h"

namespace {

using engine::io::PreferenceStore;

// Base for both groups of tests. The tests move time through the inherited now, which starts at
// noon on the day the sample league ends.
class TournamentDataTest : public SocialTest {
protected:
    // The player is set first because the stored end time is kept under a key that ends in the
    // user id.
    void SetUp() override {
        SocialTest::SetUp();
        SetPlayer("u42");
        tournament.InitData();
    }

    // A league running until 13:00 today, ranks 1 to 10 rewarded.
    static std::map<std::string, std::string> League(const std::string& thirdAmount = "300") {
        std::map<std::string, std::string> settings = {
            {"PREIOD", "2024-03-03 00:00:00~2024-03-10 13:00:00"},
            {"TM_MIN_STAGE", "1"},
            {"TM_MAX_STAGE", "15"},
            {"TM_REWARD1", "B_01_HAMMER:3"},
            {"TM_REWARD2", "RUBY:500"},
            {"TM_REWARD3", "RUBY:" + thirdAmount},
        };
        // Amounts fall by ten from rank to rank: 110 - 4 * 10 = 70 for rank 4, down to 10 for rank
        // 10.
        for (int rank = 4; rank <= 10; ++rank)
            settings["TM_REWARD" + std::to_string(rank)] = "RUBY:" + std::to_string(110 - rank * 10);
        return settings;
    }

    TournamentData tournament;
};

TEST_F(TournamentDataTest, TheLeagueEventSetsPeriodRangeAndRewards) {
    // The prefix makes it visible which names pass through the icon source. The hammer comes back
    // with it, while the original name and the coin pictures do not have it.
    SocialSources::SetIconNameSource([](const std::string& code) { return "icon_" + code; });
    EXPECT_FALSE(tournament.LobbyButtonEnable()) << "not announced";
    tournament.LoadData(Event("TOURNAMENT", League()));

    EXPECT_TRUE(tournament.isStarLeagueOpen);
    EXPECT_EQ(tournament.leftTime(), 3600);
    EXPECT_TRUE(tournament.LobbyButtonEnable());
    // One second past the end, where a plain subtraction would give -1.
    now = kNow + 3601;
    EXPECT_EQ(tournament.leftTime(), 0) << "never negative";
    EXPECT_FALSE(tournament.LobbyButtonEnable());

    EXPECT_EQ(tournament.GetRewardIconName(1), "icon_B_01_HAMMER");
    EXPECT_EQ(tournament.GetOriginalRewardIconName(1), "B_01_HAMMER");
    EXPECT_EQ(tournament.GetRewardCount(1), "3");
    EXPECT_EQ(tournament.GetRewardIconName(3), "img_league_coin_3");
    EXPECT_EQ(tournament.GetRewardCount(3), "300");
    EXPECT_EQ(tournament.GetRewardIconName(5), "") << "a ruby has an icon on ranks 1 to 3 only";
    EXPECT_EQ(tournament.GetRewardCount(5), "60");
    // Ranks count from 1. One past the table, zero and a negative rank all read as an empty string
    // instead of reaching outside the lists.
    for (int rank : {11, 0, -1}) {
        EXPECT_EQ(tournament.GetRewardIconName(rank), "") << rank;
        EXPECT_EQ(tournament.GetOriginalRewardIconName(rank), "") << rank;
        EXPECT_EQ(tournament.GetRewardCount(rank), "") << rank;
    }

    // The range 1 to 15 is in running numbers, while the argument is a packed stage: 101 is 1, 115
    // is 15, and 201 is 16, the first one outside.
    EXPECT_TRUE(tournament.GetStageStarLeague(101));
    EXPECT_TRUE(tournament.GetStageStarLeague(115));
    EXPECT_FALSE(tournament.GetStageStarLeague(201));

    // Stored for the result window: the end for this user and ten entries each.
    EXPECT_EQ(Pref("TournamentEndTimeu42"), std::to_string(kNow + 3600));
    EXPECT_EQ(Pref("TournamentReward"), "B_01_HAMMER,RUBY,RUBY,RUBY,RUBY,RUBY,RUBY,RUBY,RUBY,RUBY");
    EXPECT_EQ(Pref("TournamentCount"), "3,500,300,70,60,50,40,30,20,10");

    // The same event again with a changed amount, and without the range: the old range stays.
    auto changed = League("333");
    changed.erase("TM_MIN_STAGE");
    // The two limits test different cases: an absent key leaves the old minimum of 1, while a text
    // that is no number turns the maximum into 0.
    changed["TM_MAX_STAGE"] = "x";
    tournament.LoadData(Event("TOURNAMENT", changed));
    // Ten and not twenty: loading an event again replaces the lists and does not append to them.
    EXPECT_EQ(tournament.m_reward_IconName_list.size(), 10u);
    EXPECT_EQ(tournament.m_reward_countlist.size(), 10u);
    EXPECT_EQ(tournament.GetRewardCount(3), "333");
    EXPECT_EQ(Pref("TournamentCount"), "3,500,333,70,60,50,40,30,20,10");
    EXPECT_EQ(tournament.m_stage_min, 1);
    EXPECT_EQ(tournament.m_stage_max, 0);
}

TEST_F(TournamentDataTest, RanksTheEventLeavesOutReadAsNoReward) {
    // One kind of gap per rank: 2 is absent, 3 has no colon and so no amount, 4 has no item code,
    // and 5 has a second colon that stays in the amount.
    tournament.LoadData(Event("TOURNAMENT", {{"TM_REWARD1", "RUBY:100"},
                                             {"TM_REWARD3", "LIFE"},
                                             {"TM_REWARD4", ":5"},
                                             {"TM_REWARD5", "RUBY:1:2"}}));
    EXPECT_EQ(tournament.GetRewardIconName(1), "img_league_coin_1");
    EXPECT_EQ(tournament.GetOriginalRewardIconName(2), "") << "rank 2 keeps its place";
    EXPECT_EQ(tournament.GetRewardCount(2), "");
    EXPECT_EQ(tournament.GetOriginalRewardIconName(3), "LIFE");
    EXPECT_EQ(tournament.GetRewardCount(3), "");
    EXPECT_EQ(tournament.GetRewardIconName(4), "") << "no item code, no reward";
    EXPECT_EQ(tournament.GetRewardCount(5), "1:2") << "split at the first colon";
    EXPECT_EQ(tournament.leftTime(), 0) << "no period: the league counts as ended";
    // Ten places joined by nine commas. Empty places are written too, because the position in the
    // text is the rank; leaving out rank 2 would move LIFE up to it.
    EXPECT_EQ(Pref("TournamentReward"), "RUBY,,LIFE,,RUBY,,,,,");

    // Read back, the places hold.
    TournamentData back;
    // This object has seen no event, so what it returns can only come from the preferences.
    back.SetSaveDataLoad();
    EXPECT_TRUE(back.saveDataLoad);
    EXPECT_EQ(back.GetOriginalRewardIconName(3), "LIFE");
    EXPECT_EQ(back.GetRewardCount(5), "1:2");

    // A stored table cut short is read as far as it goes.
    PreferenceStore::SetString("TournamentReward", "RUBY,LIFE");
    PreferenceStore::SetString("TournamentCount", "");
    // Loading again on the same object also clears what the shorter table lacks: rank 3 was LIFE
    // before and now reads empty.
    back.SetSaveDataLoad();
    EXPECT_EQ(back.GetOriginalRewardIconName(2), "LIFE");
    EXPECT_EQ(back.GetOriginalRewardIconName(3), "");
    EXPECT_EQ(back.GetRewardCount(1), "");
}

TEST_F(TournamentDataTest, TheResultStaysShownFor48HoursAfterTheStoredEnd) {
    struct Case {
        int64_t endedAgo;
        bool shown;
        int64_t left;
    };
    // The window is 48 h from the stored end. An end 47 h ago leaves 48 - 47 = 1 h, or 3600 s; an
    // end 49 h ago is past it, and the time left stops at 0.
    const Case cases[] = {{47 * 3600, true, 3600}, {49 * 3600, false, 0}};
    for (const Case& c : cases) {
        // All three keys are written anew for each case, since the call under test empties them
        // once the window is over.
        PreferenceStore::SetString("TournamentEndTimeu42", std::to_string(kNow - c.endedAgo));
        PreferenceStore::SetString("TournamentReward", "RUBY");
        PreferenceStore::SetString("TournamentCount", "9");
        TournamentData fresh;
        EXPECT_EQ(fresh.GetShowEventEndTime(), 0) << "nothing loaded yet";
        // This call does the loading as well as the check, so it has to come before the reads of
        // the time left and the rewards. When the window is over it clears the preferences but
        // keeps the lists in memory, so the rewards can still be read from this object.
        EXPECT_EQ(fresh.EndTournamentLeft(), c.shown) << c.endedAgo;
        EXPECT_TRUE(fresh.saveDataLoad);
        EXPECT_EQ(fresh.GetShowEventEndTime(), c.left);
        EXPECT_EQ(fresh.GetRewardCount(1), "9") << "the lists stay";
        const bool emptied = Pref("TournamentEndTimeu42").empty() && Pref("TournamentReward").empty() &&
                             Pref("TournamentCount").empty();
        EXPECT_EQ(emptied, !c.shown);
    }

    // Another user's end time is not this user's.
    SetPlayer("u43");
    TournamentData other;
    // With no end time stored for the current user the call stops before loading, and asking must
    // not create the key either.
    EXPECT_FALSE(other.EndTournamentLeft());
    EXPECT_FALSE(other.saveDataLoad);
    EXPECT_FALSE(PreferenceStore::HasKey("TournamentEndTimeu43")) << "nothing is written";
}

// Adds a ranking store to the league fixture. The save hook only counts its calls, so a test can
// tell when a write would be triggered without any file.
class TournamentRankDataTest : public TournamentDataTest {
protected:
    void SetUp() override {
        TournamentDataTest::SetUp();
        TournamentRankData::SetHooks({[this] { ++saves; }});
    }

    // User ids in list order. A null list gives an empty vector, so an empty ranking can be
    // compared like any other.
    static std::vector<std::string> Users(const TournamentRankData& data) {
        std::vector<std::string> users;
        if (const auto* list = data.GetTournamentList())
            for (const P_TournamentInfo& row : *list)
                users.push_back(row.user_id);
        return users;
    }

    int saves = 0;
    TournamentRankData ranks;
};

TEST_F(TournamentRankDataTest, ARankingReplyReplacesTheListAndSavesIt) {
    // The second and third rows leave out fields such as nickname, time and playform; such rows
    // must still be taken.
    const auto reply = Reply<ToC_GET_TOURNAMENT>(R"({"tournament_grade": 2, "tournament_info": [
        {"num": 1, "user_id": "u7", "nickname": "Ann", "playform": "F", "star": 90, "head_stage": 415, "time": 5},
        {"num": 2, "user_id": "u42", "playform": "G", "star": 60, "head_stage": 301},
        {"num": 3, "user_id": "u9", "star": 10, "head_stage": 102}]})");
    ranks.SetTournament(reply.tournament_info);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(Users(ranks), (std::vector<std::string>{"u7", "u42", "u9"}));
    // The current player is u42 from the base SetUp, found in the row with num 2. A player who is
    // not in the list gets 0, which is no valid rank.
    EXPECT_EQ(ranks.GetMyRank(), 2);
    SetPlayer("nobody");
    EXPECT_EQ(ranks.GetMyRank(), 0);

    // A repeated num would split the map from the list: the later row is dropped.
    auto repeated = reply.tournament_info;
    repeated.push_back(repeated.front());
    // The copy keeps num 1 but gets its own user id; otherwise the comparison could not tell which
    // of the two rows was kept.
    repeated.back().user_id = "dup";
    ranks.SetTournament(repeated);
    EXPECT_EQ(Users(ranks), (std::vector<std::string>{"u7", "u42", "u9"}));

    // An absent list empties the ranking, and the file is still written: with an empty "items".
    ranks.SetTournament(Reply<ToC_GET_TOURNAMENT>("{}").tournament_info);
    // One save for each of the three SetTournament calls, the emptying one included.
    EXPECT_EQ(saves, 3);
    // An empty ranking is reported as a null pointer and not as an empty list, so callers have to
    // check before they use it.
    EXPECT_EQ(ranks.GetTournamentList(), nullptr);
    EXPECT_EQ(engine::codec::ToJsonText(ranks.GetSaveData()), R"({"items":{}})");
}

TEST_F(TournamentRankDataTest, TheSaveRecordRoundTripsInRankOrder) {
    std::vector<P_TournamentInfo> rows;
    // Twelve rows, because the order only differs with two-digit numbers: sorted as text, "10"
    // comes before "2".
    for (int num = 1; num <= 12; ++num) {
        P_TournamentInfo row;
        row.num = num;
        row.user_id = "u" + std::to_string(num);
        row.nickname = "n" + std::to_string(num);
        row.playform = num % 2 ? "G" : "F";
        row.star = 100 - num;
        row.head_stage = 100 + num;
        row.time = 1000 + num;
        rows.push_back(row);
    }
    ranks.SetTournament(rows);
    const std::string json = engine::codec::ToJsonText(ranks.GetSaveData());
    // The record of row 10, worked out from the loop: an even num gives F, star is 100 - 10 = 90,
    // head_stage 100 + 10 = 110 and time 1000 + 10 = 1010. The map key is the num as text.
    EXPECT_NE(json.find(R"("10":{"head_stage":110,"nickname":"n10","num":10,"playform":"F","star":90,)"
                        R"("time":1010,"user_id":"u10"})"),
              std::string::npos)
        << json;

    // Loaded twice (a second login): the same twelve rows, ranked by num and not as text.
    SaveTournamentDictionary saved;
    ASSERT_TRUE(engine::codec::ParseRecord(json, saved));
    TournamentRankData loaded;
    loaded.LoadSaveData(saved);
    // The second load must replace the first; appending would give 24 rows.
    loaded.LoadSaveData(saved);
    ASSERT_NE(loaded.GetTournamentList(), nullptr);
    const std::vector<P_TournamentInfo>& list = *loaded.GetTournamentList();
    ASSERT_EQ(list.size(), 12u);
    for (size_t k = 0; k < list.size(); ++k) {
        EXPECT_EQ(list[k].num, rows[k].num);
        EXPECT_EQ(list[k].user_id, rows[k].user_id);
        EXPECT_EQ(list[k].nickname, rows[k].nickname);
        EXPECT_EQ(list[k].playform, rows[k].playform);
        EXPECT_EQ(list[k].star, rows[k].star);
        EXPECT_EQ(list[k].head_stage, rows[k].head_stage);
        EXPECT_EQ(list[k].time, rows[k].time);
    }
    EXPECT_EQ(loaded.GetSaveData(), ranks.GetSaveData());
    // The one save comes from SetTournament on ranks above; the two loads add none.
    EXPECT_EQ(saves, 1) << "loading does not write";
}

TEST_F(TournamentRankDataTest, DeletingRemovesTheUsersFileAndOnlyThenTheRanking) {
    // The save folder source returns a relative path, which is resolved below the persistent
    // folder. Both must point into scratch before anything is deleted.
    engine::io::Folders::SetPersistent(scratch);
    SocialSources::SetSaveFolderSource([](const std::string& userId) { return "datafiles/" + userId; });
    // The file name depends on the kind of account: an id starting with G gets the guest file, a
    // numeric one the plain file.
    EXPECT_EQ(TournamentRankData::GetSaveFileName("G12"), "tournamentrankGuest");
    EXPECT_EQ(TournamentRankData::GetSaveFileName("1234"), "tournamentrank");

    P_TournamentInfo row;
    row.num = 1;
    row.user_id = "G12";
    SetPlayer("G12");
    ranks.SetTournament({row});

    // The user's folder does not exist yet, so there is no file to remove and the ranking in
    // memory has to stay.
    ranks.SetDeleteTournamentRankData();
    EXPECT_NE(ranks.GetTournamentList(), nullptr) << "no file, nothing changes";

    const std::filesystem::path folder = scratch / "datafiles" / "G12";
    std::filesystem::create_directories(folder);
    // Both kinds of file are laid down, so that the test can see which one goes. Each stream is a
    // temporary and closes at the end of its statement, before the deletion runs.
    std::ofstream(folder / "tournamentrank") << "{}";
    std::ofstream(folder / "tournamentrankGuest") << "{}";
    ranks.SetDeleteTournamentRankData();
    EXPECT_EQ(ranks.GetTournamentList(), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder / "tournamentrankGuest"));
    EXPECT_TRUE(std::filesystem::exists(folder / "tournamentrank")) << "a guest's file only";
}

}  // namespace
