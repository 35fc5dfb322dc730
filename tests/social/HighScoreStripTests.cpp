// The friends' scores strip of the stage popup and its overtaken sequence, in a headless UI world;
// the server's reply is handed to the strip's reply handler.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/AppManager.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "app/SceneManager.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/scene/World.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "net/NetworkConnector.h"
#include "net/Packets.h"
#include "net/ServerConnector.h"
#include "popups/StartPopup.h"
#include "social/FacebookManager.h"
#include "social/FriendsData.h"
#include "social/UIHighScoreUserItem.h"
#include "social/UIHighScoreUsers.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// Cases that give 300 as the backed-up head stage put this stage far behind the player, so the
// game is a replay; a backed-up head stage equal to it makes the game a first clear.
constexpr int kStage = 105;
constexpr const char* kMe = "G1234";

using Entries = std::vector<std::pair<std::string, int>>;

// Keeps the given order and sends no rank, so the strip has to number the entries by position; the
// tests therefore list them from the highest score down. The stage number in the reply is kStage
// even where a test shows a later stage, and the rows are expected there all the same.
std::string ReplyJson(const Entries& entries) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& [id, score] : entries)
        list.push_back({{"friend_id", id}, {"score", score}});
    return nlohmann::json{{"score_list", list}, {"stage_num", kStage}, {"options", nlohmann::json::object()}}
        .dump();
}

// Leaves rank and marker at their defaults, so what Listed prints for them was set by the strip.
// The entries go straight to TakeScores, with no JSON and no request.
std::vector<StageScore> Scores(const Entries& entries) {
    std::vector<StageScore> scores;
    for (const auto& [id, score] : entries) {
        StageScore entry;
        entry.friend_id = id;
        entry.score = score;
        scores.push_back(entry);
    }
    return scores;
}

// "id:rank" of each entry, with "*" for the new-rank marker.
std::vector<std::string> Listed(const std::vector<StageScore>& list) {
    std::vector<std::string> shown;
    for (const StageScore& entry : list)
        shown.push_back(entry.friend_id + ":" + std::to_string(entry.rank) + (entry._newRank ? "*" : ""));
    return shown;
}

class HighScoreStripTest : public PopupWorldTest {
protected:
    // The base set-up comes first because the holder hangs under its ui. The scene, the player and
    // the friends are in place before the strip is built and takes its settings.
    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
        SeedPlayerAndFriends();
        // Reads last at the moment the strip asks, so a test can set the previous game's result
        // just before it hands over the scores. The function holds this fixture's address and must
        // not be called after the test.
        UIHighScoreUsers::lastGameSource() = [this] { return last; };
        engine::GameObject* holder = engine::GameObject::Create("holder", ui->cameraObject());
        // The second position is where the slide in ends: the empty-list test expects y -520 once
        // the background has arrived.
        UIHighScoreUsers::Build(holder, {0.0f, -760.0f, 0.0f}, {0.0f, -520.0f, 0.0f}, 0.3f);
        strip = holder->Find("UIHighScoresUsers")->GetComponent<UIHighScoreUsers>();
        strip->AutoSetting();
    }
    // The strip and the account are reset while the UI world still exists, so the base tear-down
    // goes last. Clearing the account drops the fake one that the login test installs.
    void TearDown() override {
        UIHighScoreUsers::ResetForTests();
        engine::services::SocialAccount::SetCurrent(nullptr);
        PopupWorldTest::TearDown();
    }

    // Static and free of fixture state, so a test can call it again after the client state is made
    // anew. Every friend id that the tests put in a reply is among these; the two-digit ones run
    // from Z10 to Z39.
    static void SeedPlayerAndFriends() {
        LocalData::playerData->InitAccount(kMe, "", "");
        std::map<std::string, P_FriendInfo> friends;
        for (const char* id : {"A1", "B2", "C3", "D4", "E5", "F6", "H7"})
            friends[id] = P_FriendInfo{};
        for (int i = 10; i < 40; ++i)
            friends["Z" + std::to_string(i)] = P_FriendInfo{};
        LocalData::friendsData->SetFriendDatas(friends);
    }
    // Shows the strip in a mode and answers its request with the entries.
    void ShowWith(const Entries& entries, StartPopup::SubType mode = StartPopup::SubType::Start) {
        // Show names the stage and the mode, then the handler plays the server's part. No frame
        // runs here, so a test that wants to see rows has to run the frames itself.
        strip->Show(kStage, false, static_cast<int>(mode));
        UIHighScoreUsers::StageScoreCallback("ToC_STAGE_SCORE", ReplyJson(entries));
    }
    // Scroll position in row widths, negative once the list has moved on. At -3 three entries lie
    // before the first slot and the fourth entry stands in it.
    float Slots() const { return strip->ScrollOffset() / static_cast<float>(strip->rowWidth()); }
    // Looks at the scroll view alone; the strip's own object can be active with its background in
    // place while this is false.
    bool ListShown() const { return Find("holder/UIHighScoresUsers/scrollView")->activeSelf(); }
    // Adds 1 for each event so far in the test whose request flag is true; an event without the
    // flag adds 0. This is what the strip recorded, not the server queue, which other tests read
    // from the connector.
    size_t RequestsSent() {
        size_t n = 0;
        for (const auto& event : Events("highscore.show"))
            n += event.value("request", false);
        return n;
    }

    testsupport::TempFolder scratch{"highscore-strip"};
    UIHighScoreUsers::LastGame last;
    UIHighScoreUsers* strip = nullptr;
};

// One finished game and the reply that follows it. The backup values are the head stage and the
// best score from before the game; the check holds the player's new score against that old best to
// find who was passed.
struct OvertakenCase {
    const char* name;
    Entries received;
    bool won;
    int backupHeadStage;
    int backupScore;
    bool overtaken;
    // The list shown while the sequence runs (or as received when none runs).
    std::vector<std::string> shown;
    // The rank of the player's entry, which is taken out of the list for the sequence; 0 stands
    // for no separate entry, as when no sequence runs.
    int meRank;
    // Compared for the overtaken cases alone: "One" where the player is now first, "Two" where a
    // friend stays ahead.
    const char* trigger;
};

// A friend is passed when their score is below the player's new one and not below the old best.
// With 7000 now and 5500 before, D4 (6500) and E5 (6000) are passed, while F6 (5000) was behind
// already. The list for the sequence begins with the friend just ahead, C3, and goes on with the
// passed ones, ranked as if the player were absent: 3, 4, 5. The player's own entry is held apart
// with the new rank, 4.
TEST_F(HighScoreStripTest, TheOvertakenCheckTrimsTheOldRankingAroundThePlayer) {
    const Entries seven = {{"A1", 9000}, {"B2", 8000}, {"C3", 7500}, {kMe, 7000},
                           {"D4", 6500}, {"E5", 6000}, {"F6", 5000}};
    const std::string me = kMe;
    // Where no sequence runs the whole list stays, and the marker tells the cases apart. The
    // player gets it for a first clear or for beating the old best, 8000 against 7500, but not
    // when the reply still equals the old best, 8000 against 8000, nor after a lost game.
    const std::vector<OvertakenCase> cases = {
        {"three passed", seven, true, 300, 5500, true, {"C3:3", "D4:4", "E5:5"}, 4, "Two"},
        {"a friend on the old best counts as passed",
         {{"A1", 900}, {kMe, 850}, {"B2", 700}},
         true,
         300,
         700,
         true,
         {"A1:1", "B2:2"},
         2,
         "Two"},
        {"the player first", {{kMe, 900}, {"B2", 800}}, true, 300, 700, true, {"B2:1"}, 1, "One"},
        {"a lost game marks nothing",
         seven,
         false,
         300,
         5500,
         false,
         {"A1:1", "B2:2", "C3:3", me + ":4", "D4:5", "E5:6", "F6:7"},
         0,
         ""},
        {"a first clear at the end only marks the player",
         {{"A1", 900}, {"B2", 800}, {kMe, 700}},
         true,
         kStage,
         0,
         false,
         {"A1:1", "B2:2", me + ":3*"},
         0,
         ""},
        {"a better score passing nobody only marks the player",
         {{"A1", 9000}, {kMe, 8000}, {"B2", 7000}},
         true,
         300,
         7500,
         false,
         {"A1:1", me + ":2*", "B2:3"},
         0,
         ""},
        {"a replay below the old best marks nothing",
         {{"A1", 9000}, {kMe, 8000}, {"B2", 7000}},
         true,
         300,
         8000,
         false,
         {"A1:1", me + ":2", "B2:3"},
         0,
         ""},
        {"without the player's entry the list shows as it came",
         {{"A1", 9000}, {"B2", 7000}},
         true,
         300,
         8000,
         false,
         {"A1:1", "B2:2"},
         0,
         ""},
    };
    for (const OvertakenCase& c : cases) {
        SCOPED_TRACE(c.name);
        last = {c.won, c.backupHeadStage, c.backupScore};
        // One strip serves all the cases in turn, so TakeScores must replace everything the case
        // before left behind: list, ranks, markers and the player's entry.
        strip->TakeScores(Scores(c.received));
        EXPECT_EQ(strip->isOvertaken(), c.overtaken);
        EXPECT_EQ(Listed(strip->stageScoreList()), c.shown);
        EXPECT_EQ(strip->hasMeData() ? strip->meData().rank : 0, c.meRank);
        if (c.overtaken) {
            // Events of earlier cases are still recorded, so the last one is the one that belongs
            // to this case.
            EXPECT_EQ(Events("strip.overtaken").back().value("trigger", ""), c.trigger);
            // The copy the restore brings back: the server's ranks, the player marked.
            for (const StageScore& entry : strip->turnOvertakenList())
                EXPECT_EQ(entry._newRank, entry.friend_id == kMe);
        }
    }
}

TEST_F(HighScoreStripTest, MoreThanTenEntriesShowTheFirstNineFriendsDuringTheSequence) {
    Entries received = {{"A1", 9000}, {kMe, 8900}};
    for (int i = 10; i < 22; ++i)
        received.emplace_back("Z" + std::to_string(i), 8000 - i);
    // An old best of 10 lies below all twelve Z scores, so each of those friends was passed. A1
    // and the twelve would make thirteen; cut to nine, the list ends with the eighth of them, Z17.
    last = {true, 300, 10};
    strip->TakeScores(Scores(received));
    ASSERT_TRUE(strip->isOvertaken());
    EXPECT_EQ(strip->stageScoreList().size(), 9u);
    EXPECT_EQ(strip->stageScoreList().back().friend_id, "Z17");
    EXPECT_EQ(strip->meData().rank, 2);
}

// Row n is made in frame 1 + 15 * (n - 1): the first in frame 1, the second in frame 16, the
// fifteenth in frame 211, which is where the 1 + 14 + 1 + 195 frames below end. Entries 16 to 20
// get no objects of their own and are shown by reused ones after a scroll.
TEST_F(HighScoreStripTest, RowsAreMadeApartAndReuseFifteenObjectsForTwentyEntries) {
    Entries received;
    for (int i = 10; i < 30; ++i)
        received.emplace_back("Z" + std::to_string(i), 100000 - i);
    ShowWith(received);
    EXPECT_FALSE(ListShown());
    world.RunFrames(1);
    EXPECT_EQ(strip->Rows().size(), 1u);
    world.RunFrames(14);
    EXPECT_EQ(strip->Rows().size(), 1u) << "the next row 0.3 s later";
    world.RunFrames(1);
    EXPECT_EQ(strip->Rows().size(), 2u);
    world.RunFrames(15 * 13);
    EXPECT_EQ(strip->Rows().size(), 15u);
    EXPECT_FALSE(ListShown()) << "the rows are made while the list is hidden";
    // Without the cap these 30 frames would add two more rows, so the count is checked again once
    // the list is visible.
    world.RunFrames(30);
    EXPECT_TRUE(ListShown());
    EXPECT_EQ(strip->Rows().size(), 15u);
    EXPECT_EQ(Slots(), 0.0f);

    // The index counts from 0, so 15 asks for the entry of rank 16.
    strip->MoveIndexPicture(15, false);
    world.RunFrames(2);
    std::vector<int> ranks;
    for (const UIHighScoreUserItem* row : strip->Rows())
        ranks.push_back(row->ranking());
    // Searches all the rows for each rank, so the test does not depend on which object took over
    // which entry.
    for (int rank = 16; rank <= 20; ++rank)
        EXPECT_NE(std::find(ranks.begin(), ranks.end(), rank), ranks.end()) << rank;
}

// The offset follows from the player's index less one: at index 4 three entries move out, D4 takes
// the first slot and the offset is -3. At index 0 there is nobody to put in front, and the list
// stays at 0.
TEST_F(HighScoreStripTest, ThePlayersEntryComesToTheSecondSlot) {
    const Entries fifth = {{"A1", 900}, {"B2", 800}, {"C3", 700}, {"D4", 600}, {kMe, 500}, {"E5", 400}};
    ShowWith(fifth);
    // The sixth row is made in frame 76, so 99 frames cover all six with some to spare.
    world.RunFrames(16 * 6 + 3);
    EXPECT_EQ(Slots(), -3.0f) << "start mode: at once, before the slide";

    ShowWith({{kMe, 900}, {"A1", 800}, {"B2", 700}});
    world.RunFrames(200);
    EXPECT_EQ(Slots(), 0.0f) << "the player first: no scroll";

    // Another stage keeps the list cached for kStage out of play. In this mode the scroll is held
    // back: after 99 frames it is still at 0, 15 frames later it is on its way, and 25 after that
    // it has arrived.
    strip->Show(kStage + 1, false, static_cast<int>(StartPopup::SubType::Success));
    UIHighScoreUsers::StageScoreCallback("ToC_STAGE_SCORE", ReplyJson(fifth));
    world.RunFrames(16 * 6 + 3);
    EXPECT_EQ(Slots(), 0.0f) << "success mode: after the slide";
    world.RunFrames(15);
    EXPECT_GT(Slots(), -3.0f);
    EXPECT_LT(Slots(), 0.0f);
    world.RunFrames(25);
    EXPECT_EQ(Slots(), -3.0f);
}

TEST_F(HighScoreStripTest, AnEmptyListSlidesInOnlyTheBackgroundAndAsksAgainNextTime) {
    ShowWith({});
    world.RunFrames(40);
    EXPECT_FALSE(ListShown());
    EXPECT_TRUE(strip->Rows().empty());
    EXPECT_EQ(strip->gameObject()->localPosition().y, -520.0f) << "the background slid in";
    // An empty reply is not kept as an answer, so showing the same stage again raises the count to
    // 2.
    strip->Show(kStage, false, 0);
    EXPECT_EQ(RequestsSent(), 2u);

    UIHighScoreUsers::StageScoreCallback("ToC_STAGE_SCORE", ReplyJson({{"A1", 10}}));
    world.RunFrames(40);
    strip->Show(kStage, false, 0);
    EXPECT_EQ(RequestsSent(), 2u) << "a cached list of the same stage needs no request";
    // An error in place of the scores leaves the cached list alone; the row of A1 is still there
    // afterwards.
    UIHighScoreUsers::StageScoreCallback("ToC_ERROR", "{}");
    world.RunFrames(40);
    EXPECT_EQ(strip->Rows().size(), 1u);
}

// Without a game-server login (a stage played on its own) the strip asks the server nothing: a
// request that is never answered would hold up the stage popup's play request behind it.
TEST_F(HighScoreStripTest, OnlyAPlayerLoggedInToTheGameServerAsksForTheStagesScores) {
    const struct {
        const char* session;
        size_t sent;
    } cases[] = {{"", 0}, {"session-1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("session \"") + c.session + "\"");
        NetworkConnector::GetInstance()->sessionToken(c.session);
        // The expected count doubles as the stage offset, so the cases show stages 105 and 106 and
        // the second cannot lean on anything kept for the first.
        strip->Show(kStage + static_cast<int>(c.sent), false, 0);
        // A null connector is read as an empty queue. Nothing clears the queue between the cases,
        // so the counts are totals: 0, then 1.
        const ServerConnector* transport = ServerConnector::PeekInstance();
        const std::vector<std::string> queued =
            transport ? transport->queuedPacketNames() : std::vector<std::string>{};
        EXPECT_EQ(static_cast<size_t>(std::count(queued.begin(), queued.end(), "ToS_STAGE_SCORE")), c.sent);
        EXPECT_FALSE(ListShown()) << "nothing to show until a reply comes";
    }
}

TEST_F(HighScoreStripTest, MedalsWithShinesForTheFirstThreeAndNumbersAfter) {
    ShowWith({{"A1", 900}, {"B2", 800}, {kMe, 700}, {"C3", 600}});
    world.RunFrames(100);
    const std::vector<UIHighScoreUserItem*> rows = strip->Rows();
    // Four rows need 46 frames, well within the 100 run above. The size is asserted because the
    // rows are indexed below, with rows[rank - 1] holding that rank.
    ASSERT_EQ(rows.size(), 4u);
    for (int rank = 1; rank <= 3; ++rank) {
        const UIHighScoreUserItem* row = rows[static_cast<size_t>(rank - 1)];
        EXPECT_EQ(row->imgRankIcon->spriteName, "popup_medal_" + std::to_string(rank));
        EXPECT_TRUE(row->imgRankIcon->gameObject()->activeSelf());
        ASSERT_NE(row->shine(1), nullptr) << rank;
        EXPECT_TRUE(row->shine(2)->activeSelf());
    }
    EXPECT_EQ(rows[3]->lblRankNum->text(), "4");
    EXPECT_FALSE(rows[3]->imgRankIcon->gameObject()->activeSelf());
    EXPECT_EQ(rows[3]->shine(1), nullptr);
    EXPECT_EQ(rows[2]->imgGuest->spriteName, "profile_04") << "a guest's own row: the guest picture";
    EXPECT_EQ(rows[0]->lblScore->text(), "900");

    // The app service object makes the client state anew.
    AppManager::GetInstance()->_IsLowQualityDevice = true;
    SeedPlayerAndFriends();
    // A new stage, so that the row checked below is built with the low-quality flag already set.
    strip->Show(kStage + 1, false, 0);
    UIHighScoreUsers::StageScoreCallback("ToC_STAGE_SCORE", ReplyJson({{"A1", 1900}}));
    world.RunFrames(40);
    ASSERT_EQ(strip->Rows().size(), 1u);
    EXPECT_EQ(strip->Rows()[0]->imgRankIcon->spriteName, "popup_medal_1");
    EXPECT_EQ(strip->Rows()[0]->shine(1), nullptr) << "no shines on a low-quality device";
    // The flag sits on a shared instance and is put back for the tests that follow.
    AppManager::GetInstance()->_IsLowQualityDevice = false;
}

// On a screen wider than the design the lobby's rows take taps over the wider slot they stand
// in; the in-game strip keeps its rows' boxes.
TEST_F(HighScoreStripTest, RowsInTheLobbyWidenTheirTouchBoxesWithTheScreen) {
    // The screen size is shared by all tests, so it is remembered here and set again at the end.
    const int screenWidth = engine::Screen::width();
    const int screenHeight = engine::Screen::height();
    engine::Screen::SetSize(768, 1024);
    world.RunFrames(1);
    const float s = static_cast<float>(ui->GetFullWidth()) / 640.0f;
    // Guards the meaning of the test: at s = 1 both scenes would expect 120 and a missing widening
    // would pass. At s = 1.25 a lobby box is 150 wide and an in-game box still 120; the height is
    // 150 in both.
    ASSERT_GT(s, 1.2f);
    const struct {
        SceneManager::SceneName scene;
        float width;
    } cases[] = {{SceneManager::SceneName::Lobby, 120.0f * s}, {SceneManager::SceneName::InGame, 120.0f}};
    // Each scene gets a stage number of its own, so its rows are not taken from the list cached
    // for the scene before.
    int stage = kStage;
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.scene));
        SceneManager::GetInstance()->SetCurrentScene(c.scene);
        strip->Show(stage, false, 0);
        UIHighScoreUsers::StageScoreCallback("ToC_STAGE_SCORE", ReplyJson({{"A1", 900}, {"B2", 800}}));
        world.RunFrames(40);
        ASSERT_EQ(strip->Rows().size(), 2u);
        for (const UIHighScoreUserItem* row : strip->Rows()) {
            const auto* box = row->gameObject()->GetComponent<engine::ui::BoxCollider>();
            ASSERT_NE(box, nullptr);
            EXPECT_FLOAT_EQ(box->size.x, c.width);
            EXPECT_FLOAT_EQ(box->size.y, 150.0f);
        }
        ++stage;
    }
    engine::Screen::SetSize(screenWidth, screenHeight);
}

// A Facebook login into the same account and a completed reconnect ask for the shown stage's
// scores again; a stage beyond the player's head stage slides the strip out instead. A login into
// another account, or a strip not shown, changes nothing.
TEST_F(HighScoreStripTest, ALoginOrAReconnectAsksForTheShownStagesScoresAgain) {
    using engine::services::ScriptedReply;
    auto account = std::make_unique<engine::services::FakeSocialAccount>();
    // The raw pointer is taken before the move and stays usable after it, as the fake lives on as
    // the current account until TearDown clears it.
    engine::services::FakeSocialAccount* social = account.get();
    engine::services::SocialAccount::SetCurrent(std::move(account));
    FacebookManager* facebook = FacebookManager::GetInstance();
    facebook->Init([] {});
    world.RunFrames(2);
    // Makes the given id the known Facebook player; for fb77 the scripted answer reads
    // {"id":"fb77","name":"Ann"}. The callback writes to a local, so it has to run within the two
    // frames, before the lambda returns. A failed ASSERT in here leaves the lambda, not the whole
    // test.
    const auto facebookPlayer = [&](const std::string& id) {
        social->loggedIn = true;
        social->script.Script("GraphQuery", ScriptedReply::Answer(R"({"id":")" + id + R"(","name":"Ann"})"));
        bool found = false;
        facebook->GetPlayerInfo([&](bool ok) { found = ok; });
        world.RunFrames(2);
        ASSERT_TRUE(found);
        ASSERT_EQ(facebook->player().id, id);
    };
    // Counts the requests of earlier cases too, so callers compare the number before a message
    // with the number after it.
    const auto queued = [] {
        const ServerConnector* transport = ServerConnector::PeekInstance();
        const std::vector<std::string> names =
            transport ? transport->queuedPacketNames() : std::vector<std::string>{};
        return std::count(names.begin(), names.end(), "ToS_STAGE_SCORE");
    };
    const auto login = [] { Messenger::Broadcast<bool>(MessengerEvent::FacebookLoginSuccess, false); };
    const auto reconnect = [] { Messenger::Broadcast(MessengerEvent::ConnectComplete); };

    // Same account means that the Facebook id equals the player's account id. The strip shows
    // stage 105: a head stage of 105 or 108 covers it and the scores are asked for, while 104 does
    // not and the strip leaves without asking.
    const struct {
        const char* name;
        std::string facebookId;
        bool reconnect;
        int headStage;
        bool asks;
        bool slidesOut;
    } cases[] = {
        {"login, same account", kMe, false, kStage, true, false},
        {"reconnect", kMe, true, kStage + 3, true, false},
        {"login, stage beyond the head stage", kMe, false, kStage - 1, false, true},
        {"reconnect, stage beyond the head stage", kMe, true, kStage - 1, false, true},
        {"login, another account", "fb77", false, kStage, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        facebookPlayer(c.facebookId);
        LocalData::playerData->headStage(c.headStage);
        NetworkConnector::GetInstance()->sessionToken("");
        ShowWith({{"A1", 900}, {kMe, 800}});
        world.RunFrames(40);
        ASSERT_EQ(strip->Rows().size(), 2u);
        // The session is set just before the message, and the count is taken after that, so the
        // difference is what the message itself caused.
        NetworkConnector::GetInstance()->sessionToken("session-1");
        // Set to true as a probe, so that clearing it can be seen; a login has to leave it as it
        // is.
        LocalData::clickedNextStage = true;
        const auto before = queued();
        c.reconnect ? reconnect() : login();
        EXPECT_EQ(queued() - before, c.asks ? 1 : 0);
        EXPECT_EQ(LocalData::clickedNextStage, !c.reconnect) << "a reconnect clears the last game's values";
        // Sliding out takes time: right after the message the object is active in every case, and
        // 30 frames later it is switched off where the strip had to leave.
        EXPECT_TRUE(strip->gameObject()->activeSelf());
        world.RunFrames(30);
        EXPECT_EQ(strip->gameObject()->activeSelf(), !c.slidesOut);
        // Lets the next case start from a hidden strip, and after the last case provides the
        // hidden strip for the check below.
        strip->gameObject()->SetActive(false);
    }

    // Not shown: nothing.
    facebookPlayer(kMe);
    // The head stage covers the strip's stage and the session is still set, so being hidden is the
    // reason left for not asking.
    LocalData::playerData->headStage(kStage);
    const auto before = queued();
    login();
    reconnect();
    EXPECT_EQ(queued(), before);
    LocalData::clickedNextStage = false;
    NetworkConnector::GetInstance()->sessionToken("");
}

TEST_F(HighScoreStripTest, TheSequenceCarriesThePlayerPastTheFriendsAndRestoresTheNewRanking) {
    // The same numbers as the "three passed" case: the rows of the sequence are C3, D4 and E5, and
    // the player's picture is a row outside Rows().
    last = {true, 300, 5500};
    ShowWith(
        {{"A1", 9000}, {"B2", 8000}, {"C3", 7500}, {kMe, 7000}, {"D4", 6500}, {"E5", 6000}, {"F6", 5000}},
        StartPopup::SubType::Success);
    world.RunFrames(16 * 3 + 3);
    ASSERT_EQ(strip->Rows().size(), 3u);
    ASSERT_NE(strip->meRow(), nullptr);
    EXPECT_FALSE(strip->meRow()->rankNum->activeSelf()) << "the picture travels without its rank";
    EXPECT_EQ(Slots(), -3.0f) << "the friends wait before the first slot";
    world.RunFrames(15 + 50);
    EXPECT_EQ(Slots(), 0.0f);
    EXPECT_EQ(strip->lastTrigger(), "Two");
    world.RunFrames(1);
    EXPECT_TRUE(strip->isLinkObject());
    // During these frames the link ends, the travelling row goes away and the full list of seven
    // replaces the three. From then on the player is an ordinary row in the list.
    world.RunFrames(70);
    EXPECT_FALSE(strip->isLinkObject());
    EXPECT_EQ(strip->meRow(), nullptr);
    EXPECT_EQ(strip->Rows().size(), 7u);
    // The player's index is 3, so standing in the second slot means -(3 - 1) = -2.
    EXPECT_EQ(Slots(), -2.0f) << "C in the first slot, the player in the second";
    const UIHighScoreUserItem* mine = nullptr;
    for (const UIHighScoreUserItem* row : strip->Rows())
        if (row->stageScore().friend_id == kMe) mine = row;
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->ranking(), 4);
    EXPECT_TRUE(mine->_newRank->activeSelf());
    // The overtaken state outlasts the restored list by a few frames and is the last thing to be
    // cleared.
    world.RunFrames(12);
    EXPECT_FALSE(strip->isOvertaken());
}

}  // namespace
