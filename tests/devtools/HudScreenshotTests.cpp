#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/StageRunner.h"
#include "engine/render/RenderList.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::render::DrawCommand;
using engine::render::DrawKind;

bool Has(const std::vector<DrawCommand>& list, DrawKind kind, const std::string& pathPart,
         const std::string& name = "") {
    return std::any_of(list.begin(), list.end(), [&](const DrawCommand& cmd) {
        const std::string& shown = kind == DrawKind::Label ? cmd.text : cmd.name;
        return cmd.kind == kind && cmd.path.find(pathPart) != std::string::npos &&
               (name.empty() || shown == name);
    });
}

// The picture of stage 102 after 200 frames (as `game --test-stage 102 --frames 200 --screenshot
// hud.png` makes it): the HUD's ring, marks, score, moves and character are drawn.
TEST(HudScreenshot, TheStageShowsRingMarksScoreMovesAndCharacter) {
    StageRunner::Options options;
    options.stage = 102;
    options.frameBound = 200;
    StageRunner runner(options);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle());
    ASSERT_TRUE(runner.RunUntilFrame(200));

    const std::vector<DrawCommand> list = engine::render::RenderList::Build(runner.world(), true);
    const auto ring = std::find_if(list.begin(), list.end(), [](const DrawCommand& cmd) {
        return cmd.path.find("ScoreProgressBar/Foreground") != std::string::npos;
    });
    ASSERT_NE(ring, list.end());
    EXPECT_TRUE(ring->radial);
    for (const char* star : {"StarGroup1/Star", "StarGroup2/Star", "StarGroup3/Star"})
        EXPECT_TRUE(Has(list, DrawKind::SpriteBox, star)) << star;
    EXPECT_TRUE(Has(list, DrawKind::Label, "ScoreProgress/Pos/lblScore", "0"));
    EXPECT_TRUE(Has(list, DrawKind::Label, "lblTurnNum", "20"));
    EXPECT_TRUE(Has(list, DrawKind::SkeletonBox, "CatNode/Pos"));
    EXPECT_TRUE(Has(list, DrawKind::SpriteBox, "BackGround/Pos/Mid", "Ingame_bg_01_1"));
    EXPECT_TRUE(Has(list, DrawKind::SpriteBox, "btnStop"));

    testsupport::TempFolder folder("hud_shot");
    const std::filesystem::path file = folder / "hud.png";
    ASSERT_TRUE(runner.SaveScreenshot(file));
    EXPECT_GT(std::filesystem::file_size(file), 1000u);
}

}  // namespace
