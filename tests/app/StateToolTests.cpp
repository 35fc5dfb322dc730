/*
 * Checks the state tool from its flags to its output: a run applies a folder of recorded server
 * replies to the game state and prints that state as JSON. Each run test reads the exit code, the
 * JSON on the output stream or the messages on the error stream. The last test calls the envelope
 * parser directly and reads its reason text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Messenger.h"
#include "app/StateTool.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/codec/Base64.h"
#include "engine/io/CredentialStore.h"
#include "engine/io/Folders.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "tests/app/GameRunSupport.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class StateToolTest : public GameRunTest {
protected:
    StateToolTest() : GameRunTest("state-tool") {}

    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // a run reads it. It creates no directories and fails silently, so "replies" must already
        // exist.
        std::ofstream(dir / "replies" / name) << text;
    }
};

TEST_F(StateToolTest, AppliesTheFolderInNameOrderAndPrintsTheState) {
    // Written before 01_auth on purpose of order: orange goes 10, 20, then 25 from 09_finish when
    // the files are taken by name.
    Envelope("02_life_tick", "ToC_LIFE_TICK", {{"orange", 20}, {"life", {{"life", 3}, {"next_time", 900}}}});
    Envelope("01_auth", "ToC_AUTH", {{"server_time", 1700000000}, {"orange", 10}, {"ruby", {{"ruby", 44}}}});
    Envelope("03_error", "ToC_ERROR", {{"orange", 0}, {"code", "100"}});
    Envelope(
        "04_init", "ToC_INIT",
        {{"head_stage", 103}, {"max_area", 1}, {"stage_info", {{"s101", {{"score", 500}, {"star", 3}}}}}});
    // Four kinds of damage follow: cut-off JSON, data that is not Base64, an empty reply name, and
    // data that decodes to valid JSON but to an array instead of an object.
    Write("05_not_json", "{\"cmd\": ");
    Write("06_bad_base64", Json{{"cmd", "ToC_INIT"}, {"data", "%%%"}}.dump());
    Envelope("07_no_name", "", {{"orange", 99}});
    Write("08_array_reply", Json{{"cmd", "ToC_INIT"}, {"data", engine::codec::Base64Encode("[1]")}}.dump());
    Envelope("09_finish", "ToC_FINISH_GAME", {{"orange", 25}, {"head_stage", 103}});
    // A directory among the replies must be passed over without a message.
    fs::create_directories(dir / "replies" / "10_folder");

    const Result result = Run({"--apply-replies", (dir / "replies").string(), "--dump-state"});
    // Damaged files do not fail the run; they are only reported on the error stream.
    ASSERT_EQ(result.code, 0) << result.err;
    const Json state = Json::parse(result.out);
    EXPECT_EQ(state["PlayerData"]["orange"], 25)
        << "the files in name order; the error reply changes nothing";
    EXPECT_EQ(state["PlayerData"]["rubyAmount"], 44);
    EXPECT_EQ(state["PlayerData"]["lifeCount"], 3);
    EXPECT_EQ(state["PlayerData"]["leftTime"], 900);
    EXPECT_EQ(state["TimeData"]["isTimeSet"], true);
    EXPECT_EQ(state["TimeData"]["curSeconds"], 1700000000);
    EXPECT_EQ(state["StageProcessData"]["_serverHeadStage"], 103);
    // The reply's key "s101" is stored under the stage number "101".
    EXPECT_EQ(state["StageProcessData"]["_stageProcessDic"]["101"]["star"], 3);
    EXPECT_EQ(state["LocalData"]["maxChapter"], 1);
    for (const char* holder :
         {"StageClearRewardData", "MailProcessData", "FriendsData", "ChampionsLeagueData", "TournamentData",
          "StarRewardData", "EventStageData", "ADData", "PiggyBankData", "DecorationData"})
        EXPECT_TRUE(state.contains(holder)) << holder;

    for (const char* damaged : {"05_not_json", "06_bad_base64", "07_no_name", "08_array_reply"})
        EXPECT_NE(result.err.find(damaged), std::string::npos) << damaged << "\n" << result.err;
    // The error reply counts as well formed, so its name must not be reported either.
    for (const char* good : {"01_auth", "02_life_tick", "03_error", "04_init", "09_finish", "10_folder"})
        EXPECT_EQ(result.err.find(good), std::string::npos) << good << "\n" << result.err;
}

TEST_F(StateToolTest, AFolderThatCannotBeReadEndsWithExitCodeTwo) {
    const Result result = Run({"--apply-replies", (dir / "missing").string(), "--dump-state"});
    EXPECT_EQ(result.code, 2);
    EXPECT_NE(result.err.find("missing"), std::string::npos) << result.err;
    // Here another flag stands where the folder belongs.
    EXPECT_EQ(Run({"--apply-replies", "--dump-state"}).code, 2) << "the flag needs a folder";
}

TEST_F(StateToolTest, WithoutRepliesItPrintsAFreshState) {
    const Result result = Run({"--dump-state"});
    ASSERT_EQ(result.code, 0) << result.err;
    const Json state = Json::parse(result.out);
    // Before any reply sets it, orange is -1, which differs from a real balance of 0.
    EXPECT_EQ(state["PlayerData"]["orange"], -1);
    EXPECT_EQ(state["PlayerData"]["lifeCount"], 5);
    EXPECT_EQ(state["TimeData"]["isTimeSet"], false);
    EXPECT_TRUE(state["LocalData"]["_event_infoDic"].empty());
}

TEST_F(StateToolTest, ADamagedEnvelopeAppliesNothing) {
    std::string reason;
    EXPECT_FALSE(StateTool::ApplyEnvelope(R"({"cmd": "ToC_AUTH", "data": 7})", reason));
    EXPECT_NE(reason.find("data"), std::string::npos);
    // The same string is reused, so this call must write its own reason for the next check to find
    // "cmd".
    EXPECT_FALSE(StateTool::ApplyEnvelope(R"({"cmd": 1, "data": ""})", reason));
    EXPECT_NE(reason.find("cmd"), std::string::npos);
}

}  // namespace
