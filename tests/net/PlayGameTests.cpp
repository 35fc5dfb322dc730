// The play request (`NetworkConnector::PlayGame`) against a scripted peer: the stage it sends by
// mode, the piggy bank's rule for the play, the session age and the decoration unlock check.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/StageData.h"
#include "core/StageProcessData.h"
#include "core/Util.h"
#include "deco/DecorationData.h"
#include "engine/codec/JsonRecord.h"
#include "shop/PiggyBankData.h"
#include "social/ChampionsLeagueData.h"
#include "tests/net/NetHarness.h"

namespace {

using nettest::CannedServer;

class PlayGameTest : public ::testing::Test {
protected:
    static constexpr int64_t kNow = 1710072000;  // 2024-03-10 12:00:00 UTC

    void SetUp() override {
        NetworkConnector::_alphaConnURL = server.url();
        NetworkConnector::SetGameServerUrl(server.url());
        server.SetScript([](const CannedServer::Received& in) {
            if (in.cmd == "ToS_PLAY_GAME")
                return CannedServer::Answer{200,
                                            nettest::Envelope("ToC_PLAY_GAME", {{"play_session", "S-1"}})};
            return CannedServer::Default(in);
        });
        Util::SetDeviceClockForTests([this] { return now; });
        LocalData::playerData->headStage(205);
        LocalData::championsData->ChampionsLeagueHeadStage(37);
    }
    void TearDown() override { Util::ResetForTests(); }

    // Plays `stage` in `mode` and waits for the reply; the stage number the request carried.
    int Play(const std::string& mode, int stage) {
        const StageData data(0, stage);
        bool replied = false;
        const size_t before = server.received("ToS_PLAY_GAME").size();
        h.network()->PlayGame(mode, &data, nullptr,
                              [&](const std::string&, const std::string&) { replied = true; });
        EXPECT_TRUE(h.StepUntil([&] { return replied; }));
        const auto sent = server.received("ToS_PLAY_GAME");
        if (sent.size() != before + 1) return -1;
        return sent.back().packet.value("stage_number", -1);
    }
    static void OpenPiggyBank(bool open) {
        P_EventInfo event;
        ASSERT_TRUE(engine::codec::ParseRecord(
            open
                ? R"({"event_code":"PIGGY_BANK","add_info":{"PREIOD":"2024-03-01 00:00:00~2024-03-31 23:59:59",
                       "MAX_STACK_COIN":"150","BUY_STACK_COIN":"50"}})"
                : R"({"event_code":"PIGGY_BANK","add_info":{"PREIOD":"2024-01-01 00:00:00~2024-01-31 23:59:59",
                       "MAX_STACK_COIN":"150","BUY_STACK_COIN":"50"}})",
            event));
        LocalData::_piggyBankData->ParseEvent(event);
        ASSERT_EQ(LocalData::_piggyBankData->IsOpenPiggyEvent(), open);
    }

    CannedServer server;
    nettest::Harness h;
    int64_t now = kNow;
};

// Mode "L" sends the league's own head stage, every other mode the stage's number; the reply
// keeps its play session and, outside the league, checks the decorations the stage unlocks.
TEST_F(PlayGameTest, TheModeChoosesTheStageSentAndTheReplyChecksTheUnlocksOutsideTheLeague) {
    struct Case {
        const char* mode;
        int stage;
        int sent;
        bool lockCheck;
    };
    const Case cases[] = {
        {"N", 204, 204, true},
        {"E", 100002, 100002, true},
        {"L", 204, 37, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        now += 1000;
        // A marker row: the unlock check starts the list afresh.
        LocalData::decorationData->SetUnLockTableData({DecorationTableData{}});
        EXPECT_EQ(Play(c.mode, c.stage), c.sent);
        EXPECT_EQ(h.network()->playSession(), "S-1");
        EXPECT_EQ(LocalData::decorationData->IsCheckUnLockData(), !c.lockCheck);
    }
}

// The play request applies the piggy bank's own rule: while the event is open a league play and
// a first play at or past the head stage fill it, a replay below the head stage or of a starred
// stage does not; while the event is closed the flag stays as it was.
TEST_F(PlayGameTest, ThePiggyBankCountsThePlayByItsOwnRule) {
    LocalData::stageProcessData->ServerUpdateStageInfo({{"s205", P_StageInfo{900, 2}}});
    LocalData::playerData->headStage(205);
    struct Case {
        const char* name;
        bool open;
        const char* mode;
        int stage;
        bool before;
        bool after;
    };
    const Case cases[] = {
        {"the next stage", true, "N", 206, false, true},
        {"below the head stage", true, "N", 204, true, false},
        {"the head stage, starred", true, "N", 205, true, false},
        {"a league play", true, "L", 204, false, true},
        {"closed: the flag stays", false, "N", 206, true, true},
        {"closed: the flag stays off", false, "L", 206, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenPiggyBank(c.open);
        LocalData::_piggyBankData->enablePiggyStage(c.before);
        Play(c.mode, c.stage);
        EXPECT_EQ(LocalData::_piggyBankData->enablePiggyStage(), c.after);
    }
}

}  // namespace
