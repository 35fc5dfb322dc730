#include <gtest/gtest.h>

#include "WorldMapTestSupport.h"
#include "app/DeveloperSceneSwitch.h"
#include "core/StageProcessData.h"
#include "worldmap/StageBus.h"

using worldmap_test::WheelTest;

namespace {

class ReturnTest : public WheelTest {
protected:
    // Finishes the stages as the developer switch does, then runs the lobby's wheel until the
    // return has ended; the trace lines of the run.
    std::vector<nlohmann::json> Return(int from, int to, int stars) {
        DeveloperSceneSwitch::FinishStages({from, to, stars}, false);
        map = MakeWheel();
        for (int frame = 0; frame < 1500 && (map->lockSuccessEvent() || map->isTweening()); ++frame) {
            world.RunFrames(1);
            // The chapter-clear popup closes by the back key, as a player would.
            if (UIManager::GetInstance()->GetTopViewType() == UI_VIEW::ChapterClearPopup) {
                engine::ui::Input::PressBackKey();
            }
        }
        return engine::Trace::TakeCaptured();
    }

    static std::vector<nlohmann::json> Of(const std::vector<nlohmann::json>& lines, const std::string& ev) {
        std::vector<nlohmann::json> out;
        for (const nlohmann::json& line : lines)
            if (line.value("ev", "") == ev) out.push_back(line);
        return out;
    }
    static std::vector<std::string> Steps(const std::vector<nlohmann::json>& lines) {
        std::vector<std::string> out;
        for (const nlohmann::json& line : Of(lines, "map.seq"))
            out.push_back(line["step"]);
        return out;
    }
    static bool Sound(const std::vector<nlohmann::json>& lines, const std::string& name) {
        for (const nlohmann::json& line : Of(lines, "sound"))
            if (line.value("name", "") == name) return true;
        return false;
    }

    WorldMapScroll* map = nullptr;
};

TEST_F(ReturnTest, AClearInsideAChapterOpensTheNextNode) {
    LocalData::playerData->headStage(101);
    const auto lines = Return(101, 105, 3);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "move", "marker", "open", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq"))
        if (line["step"] == "move" || line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 0.6);
        }
    EXPECT_TRUE(Sound(lines, "sound_ui_stageopen"));
    EXPECT_TRUE(Sound(lines, "sound_ui_lobby_star_stamp3"));
    EXPECT_FALSE(LocalData::InputLockLobbyEvent()) << "every branch ends with input unlocked";
    ASSERT_NE(map->GetClosetStage(), nullptr);
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 106);
    EXPECT_TRUE(map->GetStage(106)->hasOpenEffectOne()) << "the new head node plays both open effects";
}

TEST_F(ReturnTest, AChapterClearShowsItsPopupFirstThenMovesLonger) {
    LocalData::playerData->headStage(101);
    const auto lines = Return(101, 115, 3);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"start", "star", "chapterClear", "move", "marker",
                                                      "open", "background", "end"}));
    for (const nlohmann::json& line : Of(lines, "map.seq"))
        if (line["step"] == "move" || line["step"] == "marker") {
            EXPECT_EQ(line["durations"][0], 0.9);
        }
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 201);
}

TEST_F(ReturnTest, AFailedStageSlidesBackOntoItWithTheBusFailing) {
    LocalData::playerData->headStage(103);
    const auto lines = Return(101, 101, 0);
    EXPECT_TRUE(Steps(lines).empty()) << "no sequence";
    const auto moves = Of(lines, "map.move");
    ASSERT_FALSE(moves.empty());
    EXPECT_NEAR(moves.back()["to"].get<double>() - moves.back()["from"].get<double>(), 8.0, 1e-3);
    EXPECT_EQ(moves.back()["duration"], 0.7);
    EXPECT_EQ(map->stageBus->busState(), StageBus::BusState::Fail);
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 101);
}

TEST_F(ReturnTest, WithNoStagePlayedTheWheelSlidesOntoTheHeadStage) {
    map = MakeWheel();
    const auto lines = engine::Trace::TakeCaptured();
    EXPECT_EQ(map->GetClosetStage()->stageNum(), 105);
    EXPECT_TRUE(Sound(lines, "sound_ui_friends_clear"));
    bool intro = false;
    for (const nlohmann::json& line : Of(lines, "bus.state"))
        intro = intro || line["state"] == "Intro";
    EXPECT_TRUE(intro);
}

TEST_F(ReturnTest, AHeadStageWithoutANodeEndsTheSequenceInsteadOfWaitingForEver) {
    LocalData::playerData->headStage(101);
    setting->_stagesDataList[0].stagePositions.resize(5);  // nodes for n = 1 to 5 only
    const auto lines = Return(101, 105, 2);
    EXPECT_EQ(Steps(lines), (std::vector<std::string>{"end"}));
    EXPECT_FALSE(map->lockSuccessEvent());
    EXPECT_FALSE(LocalData::InputLockLobbyEvent());
}

}  // namespace
