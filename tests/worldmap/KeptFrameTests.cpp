#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "WorldMapTestSupport.h"
#include "core/StageDataManager.h"
#include "engine/render/KeptRenderList.h"
#include "engine/render/RenderList.h"
#include "tests/engine/render/DrawCommandText.h"
#include "worldmap/LobbyScene.h"

using worldmap_test::WheelTest;

namespace {

// Frame after frame of the lobby — at rest, the wheel gliding to another chapter and back, coins
// flying into the wallet — the window's kept render list is what a fresh build draws. (A frame
// where two fresh builds in a row differ, a label taking its size from a new text, is left out:
// a fresh build then differs from itself.)
TEST_F(WheelTest, TheLobbysKeptFramesAreTheFreshOnes) {
    WorldMapScroll* map = MakeWheel();
    LobbyScene* lobby = LobbyScene::Find();
    ASSERT_NE(lobby, nullptr);
    engine::render::KeptRenderList kept;
    int compared = 0;
    int unchanged = 0;
    for (int frame = 0; frame < 240; ++frame) {
        if (frame == 20)
            map->MoveToStage(StageDataManager::GetInstance()->GetStartStageIndex(3), false, 0.7f, true);
        if (frame == 90)
            map->MoveToStage(StageDataManager::GetInstance()->GetStartStageIndex(1), false, 0.7f, true);
        if (frame == 160) lobby->SetCoinSpine(12);
        world.RunFrames(1);
        const std::vector<std::string> fresh = DescribeCommands(engine::render::RenderList::Build(world));
        kept.Update(world);
        const std::vector<std::string> again = DescribeCommands(engine::render::RenderList::Build(world));
        unchanged += kept.widgets() == engine::ui::KeptDrawList::Outcome::Unchanged;
        if (fresh != again) continue;
        ++compared;
        ASSERT_EQ(DescribeCommands(kept.commands()), again) << "frame " << frame;
    }
    EXPECT_GT(compared, 200);
    EXPECT_GT(unchanged, 0) << "some frames hold still";
}

}  // namespace
