/*
 * Checks how a league event's text settings become the league's state, reward table and open or
 * closed verdict, and how a ranking reply yields the player's place. LoadData fills parallel lists
 * of reward codes, counts, first ranks and last ranks, and the reward getters search the ranges
 * for a rank. A league with a key also writes its table to the preferences when none is stored, so
 * the stored table may belong to an earlier league than the loaded one. SetChampionLoadData brings
 * that stored table back into memory. Build version, chapter counts and player state come from
 * shared settings and source callbacks that the tests change between calls.
 */
#include <string>
#include <vector>

#include "social/ChampionsLeagueData.h"
#include "social/ChampionsLeagueRankData.h"
#include "tests/social/SocialTestSupport.h"

namespace {

using engine::io::PreferenceStore;

class ChampionsLeagueDataTest : public SocialTest {
protected:
    // A league of five reward rows: ranks 1, 2, 3, 4 to 10 and 11 to 50.
    static std::map<std::string, std::string> FullLeague() {
        // Values are text even where they mean numbers, because the loader does the parsing. The
        // period ends an hour after the test clock's start, which is where the 3600 seconds left
        // come from.
        std::map<std::string, std::string> settings = {
            {"PREIOD", "2024-03-01 00:00:00~2024-03-10 13:00:00"},
            {"stage_start", "5"},
            {"stage_end", " 90 "},
            {"tan_usable", "1"},
            {"group_len", "50"},
            {"open_chapter", "12"},
            {"open_version", "1.2.10"},
            {"evt_code", "LG1"},
            {"league_key", "L-2024-03"},
            {"minus_turn", "-3"},
        };
        const char* codes[] = {"RUBY", "RUBY", "RUBY", "B_01_HAMMER", "RUBY"};
        const char* counts[] = {"300", "200", "100", "3", "10"};
        const int firsts[] = {1, 2, 3, 4, 11};
        const int lasts[] = {1, 2, 3, 10, 50};
        // Each pass writes the four keys of one row. For i = 3 these are reward3_code =
        // B_01_HAMMER, reward3_count = 3, reward3_start = 4 and reward3_end = 10, so ranks 4 to 10
        // share one row.
        for (int i = 0; i < 5; ++i) {
            const std::string prefix = "reward" + std::to_string(i);
            settings[prefix + "_code"] = codes[i];
            settings[prefix + "_count"] = counts[i];
            settings[prefix + "_start"] = std::to_string(firsts[i]);
            settings[prefix + "_end"] = std::to_string(lasts[i]);
        }
        return settings;
    }

    // Checks the three reward getters together, since each has to find the row for the rank. Three
    // empty texts mean that the rank has no reward.
    void ExpectRank(int rank, const std::string& icon, const std::string& code,
                    const std::string& count) const {
        EXPECT_EQ(league.GetRewardIconName(rank), icon) << "rank " << rank;
        EXPECT_EQ(league.GetOriginalRewardIconName(rank), code) << "rank " << rank;
        EXPECT_EQ(league.GetRewardCount(rank), count) << "rank " << rank;
    }

    ChampionsLeagueData league;
};

TEST_F(ChampionsLeagueDataTest, TheLeagueEventSetsItsSettingsAndStoresTheFirstTable) {
    BuildSetting::instance().buildVersion = "1.3.0";
    league.LoadData(Event("LEAGUE", FullLeague()));

    EXPECT_EQ(league.m_stage_min, 5);
    EXPECT_EQ(league.m_stage_max, 90) << "surrounding blanks are allowed";
    EXPECT_TRUE(league.m_use_tan);
    EXPECT_EQ(league.m_max_rank, 50);
    EXPECT_EQ(league.m_open_chapter, 12);
    EXPECT_EQ(league.m_open_version, "1.2.10");
    EXPECT_EQ(league.m_event_code, "LG1");
    EXPECT_EQ(league.m_league_key, "L-2024-03");
    EXPECT_EQ(league.ChampionsMinusTurn(), -3);
    EXPECT_TRUE(league.ChampionsUseTan());
    EXPECT_TRUE(league.IsDataLoaded());
    EXPECT_EQ(league.leftTime(), 3600);
    EXPECT_TRUE(league.NewChampionsLeagueStart());

    // No table was stored, so this league's is.
    EXPECT_EQ(Pref("ChampionsLeagueKey"), "L-2024-03");
    EXPECT_EQ(Pref("ChampionsPreOpenChapter"), "12");
    // The table is stored as four comma-joined lists in which the same position means the same
    // row. The fourth entries together read B_01_HAMMER, 3, from rank 4 to rank 10.
    EXPECT_EQ(Pref("ChampionsRewardIconName"), "RUBY,RUBY,RUBY,B_01_HAMMER,RUBY");
    EXPECT_EQ(Pref("ChampionsRewardCount"), "300,200,100,3,10");
    EXPECT_EQ(Pref("ChampionsRankStart"), "1,2,3,4,11");
    EXPECT_EQ(Pref("ChampionsRankEnd"), "1,2,3,10,50");
    // The stored key equals the loaded one, so neither check reports a new league. After the later
    // event the loaded L-2024-04 differs from the stored L-2024-03, and both do.
    EXPECT_FALSE(league.RetryNextLeagueCheck());
    EXPECT_FALSE(league.GetChampionsNewData());
    EXPECT_TRUE(league.IsOpenChapterCheck());

    // A later event: absent keys keep their values, text that is not a number reads 0, and a
    // stored table is not overwritten.
    league.LoadData(
        Event("LEAGUE", {{"league_key", "L-2024-04"}, {"group_len", "many"}, {"tan_usable", "2"}}));
    EXPECT_EQ(league.m_stage_max, 90);
    EXPECT_EQ(league.m_max_rank, 0);
    // The setting is compared with 1 and not taken as any nonzero number, so 2 switches it off.
    EXPECT_FALSE(league.m_use_tan);
    // The period and the reward rows are not carried over like the plain settings: an event
    // without their keys leaves the league without them.
    EXPECT_EQ(league.leftTime(), 0) << "no period";
    EXPECT_TRUE(league.m_reward_IconName_list.empty()) << "the rows are the new event's: none";
    EXPECT_EQ(Pref("ChampionsLeagueKey"), "L-2024-03");
    EXPECT_TRUE(league.RetryNextLeagueCheck());
    EXPECT_TRUE(league.GetChampionsNewData());
    EXPECT_TRUE(league.isNewChampionsLeague);
}

TEST_F(ChampionsLeagueDataTest, ClientVersionGate) {
    struct Case {
        const char* build;
        const char* open;
        bool older;
    };
    // Versions compare part by part as numbers, so 1.2.9 is older than 1.2.10 although it sorts
    // after it as text. An empty open version lets every build in.
    const Case cases[] = {
        {"1.2.9", "1.2.10", true}, {"1.2.10", "1.2.10", false}, {"1.10.0", "1.9.9", false},
        {"0.9.99", "1.0.0", true}, {"1.2.9", "", false},
    };
    for (const Case& c : cases) {
        BuildSetting::instance().buildVersion = c.build;
        // Setting the field directly is enough, because both checks compare the versions when
        // called rather than when an event is loaded.
        league.m_open_version = c.open;
        // True means that the build is too old to take part, not that it passes.
        EXPECT_EQ(league.ClientVersionCheck(), c.older) << c.build << " vs " << c.open;
        EXPECT_EQ(league.UpdateCheck(), c.older) << c.build << " vs " << c.open;
    }
}

TEST_F(ChampionsLeagueDataTest, OpenNeedsEveryConditionAndAttendNeedsEveryStageCleared) {
    BuildSetting::instance().buildVersion = "1.2.10";
    PreferenceStore::SetInt("AllStageDownload", 1);
    LocalData::maxChapter = 20;
    // The map needs more chapters than maxChapter, the extra one being the league's: 21 against 20
    // leaves one, 21 against 21 leaves none.
    SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(21); });
    bool allClear = true;
    // The flag is captured by reference, so changing it later alters the next answer without
    // setting the source again.
    SocialSources::SetPlayerSource([&allClear] {
        SocialSources::PlayerProfile player;
        player.isAllClear = allClear;
        return player;
    });

    // The other conditions already hold at this point, so the missing event is what keeps the
    // league closed.
    EXPECT_FALSE(league.IsOpenChampionsLeague()) << "no event read";
    league.LoadData(Event("LEAGUE", FullLeague()));
    // One hour past the end of the period. The time left stops at 0 here instead of going
    // negative.
    now = kNow + 7200;
    EXPECT_EQ(league.leftTime(), 0);
    EXPECT_TRUE(league.IsOpenChampionsLeague()) << "the period is not part of the test";
    EXPECT_TRUE(league.IsAttendChampionsLeague());
    // The flag stays false from here on, yet the league opens again further down: uncleared stages
    // block attending, not opening.
    allClear = false;
    EXPECT_FALSE(league.IsAttendChampionsLeague());

    // From here each condition is broken alone and restored before the next, so that each refusal
    // has a single cause.
    LocalData::maxChapter = 21;
    EXPECT_FALSE(league.IsOpenChampionsLeague()) << "the map has no league chapter";
    LocalData::maxChapter = 20;
    SocialSources::SetWorldMapChapterCountSource(nullptr);
    EXPECT_FALSE(league.IsOpenChampionsLeague()) << "no map layout";
    SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(21); });
    BuildSetting::instance().buildVersion = "1.2.9";
    EXPECT_FALSE(league.IsOpenChampionsLeague()) << "build too old";
    BuildSetting::instance().buildVersion = "1.2.10";
    EXPECT_TRUE(league.IsOpenChampionsLeague());
    league.InitData();
    EXPECT_FALSE(league.IsOpenChampionsLeague()) << "reset to no league";
}

TEST_F(ChampionsLeagueDataTest, OpenNeedsEveryStageDownloaded) {
    LocalData::maxChapter = 20;
    SocialSources::SetWorldMapChapterCountSource([] { return std::optional<int>(21); });
    // The event names no open version, so the build cannot be the obstacle. What differs from the
    // test above is that AllStageDownload is never set.
    league.LoadData(Event("LEAGUE", {{"league_key", "L"}}));
    EXPECT_FALSE(league.IsOpenChampionsLeague());
}

TEST_F(ChampionsLeagueDataTest, RewardsByRank) {
    SocialSources::SetIconNameSource([](const std::string& code) { return "icon_" + code; });
    league.LoadData(Event("LEAGUE", FullLeague()));
    // A ruby reward in the first three places gets a coin picture numbered by the rank, bypassing
    // the icon source that serves the other codes.
    ExpectRank(1, "img_league_coin_1", "RUBY", "300");
    ExpectRank(2, "img_league_coin_2", "RUBY", "200");
    ExpectRank(3, "img_league_coin_3", "RUBY", "100");
    ExpectRank(4, "icon_B_01_HAMMER", "B_01_HAMMER", "3");
    // Both ends of a range belong to it: 4 and 10 find the same row, and 11 starts the next.
    ExpectRank(10, "icon_B_01_HAMMER", "B_01_HAMMER", "3");
    ExpectRank(11, "", "RUBY", "10");  // a ruby below the third place shows no icon
    ExpectRank(60, "", "", "");
    ExpectRank(0, "", "", "");

    ChampionsLeagueData empty;
    EXPECT_EQ(empty.GetRewardIconName(1), "");
}

TEST_F(ChampionsLeagueDataTest, ShortAndRaggedTablesReadAsNoReward) {
    // Two complete rows; row 2 has a range but no code or amount; row 3 has only a first rank.
    league.LoadData(Event("LEAGUE", {{"reward0_code", "RUBY"},
                                     {"reward0_count", "50"},
                                     {"reward0_start", "1"},
                                     {"reward0_end", "1"},
                                     {"reward1_code", "S_01_LADYBUG"},
                                     {"reward1_count", "2"},
                                     {"reward1_start", "2"},
                                     {"reward1_end", "5"},
                                     {"reward2_start", "6"},
                                     {"reward2_end", "9"},
                                     {"reward3_start", "10"}}));
    ExpectRank(1, "img_league_coin_1", "RUBY", "50");
    // This test sets no icon source, and the reward code itself comes back as the icon name.
    ExpectRank(5, "S_01_LADYBUG", "S_01_LADYBUG", "2");
    // Rank 7 lies in row 2's range of 6 to 9, but the code and count lists hold just two entries,
    // so index 2 is past their end. Rank 12 is after row 3's first rank, but that row has no last
    // rank to complete a range.
    ExpectRank(7, "", "", "");
    ExpectRank(12, "", "", "");

    // Stored and read back as far as it goes.
    league.m_league_key = "L";
    league.SetChampionSaveData();
    EXPECT_EQ(Pref("ChampionsRewardIconName"), "RUBY,S_01_LADYBUG");
    // The lists keep their different lengths when stored: four first ranks beside two codes. The
    // getters must therefore check each list's own length after reading back as well.
    EXPECT_EQ(Pref("ChampionsRankStart"), "1,2,6,10");
    ChampionsLeagueData back;
    back.SetChampionLoadData();
    EXPECT_EQ(back.m_reward_IconName_list, league.m_reward_IconName_list);
    EXPECT_EQ(back.m_range_startlist, league.m_range_startlist);
    EXPECT_EQ(back.m_range_endlist, league.m_range_endlist);
    EXPECT_EQ(back.GetRewardCount(5), "2");
    EXPECT_EQ(back.GetRewardCount(7), "");
}

TEST_F(ChampionsLeagueDataTest, TheStoredTableRoundTripsAndIsKeptApartFromTheFailCount) {
    league.LoadData(Event("LEAGUE", FullLeague()));
    ChampionsLeagueData other;
    // This event fills one row in memory but leaves the stored five-row table alone, since a table
    // is already there.
    other.LoadData(Event("LEAGUE", {{"league_key", "next"},
                                    {"reward0_code", "LIFE"},
                                    {"reward0_count", "1"},
                                    {"reward0_start", "1"},
                                    {"reward0_end", "50"}}));
    // Replaces the single LIFE row with the stored table. Rank 11 then reads 10 from the fifth
    // row, where the event's own row covering 1 to 50 would have given 1.
    other.SetChampionLoadData();
    EXPECT_EQ(other.m_reward_IconName_list, league.m_reward_IconName_list);
    EXPECT_EQ(other.m_reward_countlist, league.m_reward_countlist);
    EXPECT_EQ(other.m_range_startlist, league.m_range_startlist);
    EXPECT_EQ(other.m_range_endlist, league.m_range_endlist);
    EXPECT_EQ(other.GetRewardCount(11), "10") << "the fifth row too";

    // Set before clearing, so that a clear reaching too far would show up as a lost count.
    ChampionsLeagueData::SetMissionFailCount(2);
    ChampionsLeagueData::SetClearData();
    for (const char* key : {"ChampionsLeagueKey", "ChampionsPreOpenChapter", "ChampionsRewardIconName",
                            "ChampionsRewardCount", "ChampionsRankStart", "ChampionsRankEnd"})
        EXPECT_EQ(Pref(key), "") << key;
    EXPECT_EQ(ChampionsLeagueData::GetMissionFailCount(), 2);
    // The league object still holds its key and rows in memory. These checks look at the
    // preferences, which are now empty.
    EXPECT_FALSE(league.IsOpenChapterCheck()) << "nothing stored";
    EXPECT_TRUE(league.RetryNextLeagueCheck()) << "an empty stored key refuses a league play";

    // An empty stored text leaves the rows as they are.
    ChampionsLeagueData keep;
    keep.LoadData(Event("LEAGUE", {{"reward0_code", "LIFE"}, {"reward0_start", "1"}, {"reward0_end", "3"}}));
    keep.SetChampionLoadData();
    EXPECT_EQ(keep.GetOriginalRewardIconName(2), "LIFE");

    ChampionsLeagueData noKey;
    noKey.LoadData(Event("LEAGUE", {{"reward0_code", "LIFE"}}));
    EXPECT_EQ(Pref("ChampionsRewardIconName"), "") << "a league without a key stores nothing";
    // The loaded and the stored key are both empty here, and that does not count as a new league.
    EXPECT_FALSE(noKey.GetChampionsNewData());
}

TEST_F(ChampionsLeagueDataTest, OrangeMilestonesStopAtTheFirstGap) {
    league.LoadData(Event("LEAGUE", {{"orange_stage0", "10"},
                                     {"orange_count0", "100"},
                                     {"orange_stage1", "5"},
                                     {"orange_count1", "50"},
                                     {"orange_stage2", "15"},
                                     {"orange_count2", "x"},
                                     {"orange_stage3", "20"},
                                     {"orange_stage4", "25"},
                                     {"orange_count4", "250"}}));
    // Reading stops at index 3, which has no count, so the complete entry at index 4 is never
    // reached. Index 2 is kept: its count is present and, not being a number, reads 0.
    ASSERT_EQ(league._championsOrangeReward.size(), 3u);
    using Reward = ChampionsLeagueData::ChampionsOrangeReward;
    // The result is the nearest milestone strictly above the given stage, whatever the order of
    // the entries: 4 gives 5, while 5 itself already gives 10. Past the last milestone the result
    // is all zeros.
    EXPECT_EQ(league.GetOrangeReward(4), (Reward{5, 50}));
    EXPECT_EQ(league.GetOrangeReward(5), (Reward{10, 100}));
    EXPECT_EQ(league.GetOrangeReward(10), (Reward{15, 0}));
    EXPECT_EQ(league.GetOrangeReward(15), (Reward{0, 0}));
}

TEST_F(ChampionsLeagueDataTest, InitDataResetsThePlayersStateButKeepsPeriodAndMilestones) {
    league.LoadData(Event("LEAGUE", FullLeague()));
    // The second event adds a milestone and repeats the period, which would otherwise be lost. The
    // league key and the other plain settings stay from the first event.
    league.LoadData(Event("LEAGUE", {{"PREIOD", "2024-03-01 00:00:00~2024-03-10 13:00:00"},
                                     {"orange_stage0", "3"},
                                     {"orange_count0", "30"}}));
    // Called with an argument these methods set a value, without one they read it. The values
    // differ from what a reset gives, so a field that InitData missed would show.
    league.ChampionsLeagueHeadStage(9);
    league.ChampionsLeagueMyRank(4);
    league.ChampionsCurStageNum(17);
    league.GetChampionsIngameMode(true);
    league.ChampionsStarCount(3);
    league.ChampionsScore(900);
    league.IsRewardPopupOpen(true);
    league.IsFirstInfoPopupOpen(false);
    league.isStartOpenChampionsLeague = true;

    league.InitData();
    EXPECT_EQ(league.m_league_key, "");
    EXPECT_EQ(league.m_open_chapter, 0);
    EXPECT_FALSE(league.IsDataLoaded());
    // The reset values are not all zero: the head stage goes to 1, the current stage to -1, and
    // the first info popup flag to true.
    EXPECT_EQ(league.ChampionsLeagueHeadStage(), 1);
    EXPECT_EQ(league.ChampionsLeagueMyRank(), 0);
    EXPECT_EQ(league.ChampionsCurStageNum(), -1);
    EXPECT_FALSE(league.GetChampionsIngameMode());
    EXPECT_EQ(league.ChampionsStarCount(), 0);
    EXPECT_EQ(league.ChampionsScore(), 0);
    EXPECT_FALSE(league.IsRewardPopupOpen());
    EXPECT_TRUE(league.IsFirstInfoPopupOpen());
    EXPECT_TRUE(league.isStartOpenChampionsLeague);
    EXPECT_EQ(league.leftTime(), 3600);
    EXPECT_EQ(league.GetOrangeReward(0), (ChampionsLeagueData::ChampionsOrangeReward{3, 30}));

    league.ChampionsLeagueHeadStage(0);
    EXPECT_EQ(league.ChampionsLeagueHeadStage(), 1) << "a stored 0 reads as 1";
}

TEST_F(ChampionsLeagueDataTest, RankListKeepsTheReplyOrderAndFindsThePlayer) {
    SetPlayer("me");
    ChampionsLeagueRankData ranks;
    EXPECT_EQ(ranks.GetChampionsList(), nullptr);
    EXPECT_EQ(ranks.GetMyRank(), 0);

    // The player appears twice, with numbers that disagree with the positions. The first match
    // counts, which gives place 2, neither the 3 in num nor the later third place.
    const auto reply = Reply<ToC_GET_LEAGUE>(R"({"result": 2, "league_grade": 2, "league_info": [
        {"num": 9, "user_id": "u1", "nickname": "Ann", "playform": "F", "head_stage": 30},
        {"num": 3, "user_id": "me", "playform": "G", "head_stage": 12},
        {"num": 1, "user_id": "me", "head_stage": 2}]})");
    ranks.SetChampions(reply.league_info);
    ASSERT_NE(ranks.GetChampionsList(), nullptr);
    EXPECT_TRUE(ranks.GetIsChampionsRankData());
    EXPECT_EQ(ranks.GetChampionsList()->front().nickname, "Ann");
    EXPECT_EQ(ranks.GetMyRank(), 2) << "the list order is the rank, not num";

    SetPlayer("stranger");
    EXPECT_EQ(ranks.GetMyRank(), 0);
    // A reply without league_info replaces the old list with an empty one, which reads as no list:
    // the getter returns null, so callers must check before using it.
    ranks.SetChampions(Reply<ToC_GET_LEAGUE>("{}").league_info);
    EXPECT_EQ(ranks.GetChampionsList(), nullptr);
    EXPECT_FALSE(ranks.GetIsChampionsRankData());
}

}  // namespace
