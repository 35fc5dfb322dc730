#include <gtest/gtest.h>

#include "WorldMapTestSupport.h"
#include "engine/ui/BoxCollider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TweenPosition.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/StageBus.h"

namespace {

// Where the lobby's HUD groups and the wheel's bottom stand after the first frame, on a screen:
// each keeps its distance from its screen edges (world units, the screen's centre at 0).
struct Layout {
    int width;
    int height;
    engine::Vector2 wallet;      // "menuIcons"
    engine::Vector2 side;        // "sidePos"
    engine::Vector2 column;      // "eventPos"
    engine::Vector2 rank;        // "ChampionsRankPos"
    engine::Vector2 headStage;   // the head-stage button
    engine::Vector2 decoration;  // the decoration icon's touch area
    float bottom;                // the wheel's "bottom" group
    float bottomScale;
    engine::Vector2 sky;  // the sky's size
};

const Layout kLayouts[] = {
    // The design's shape: everything where the design put it (the screen is 1.8 units taller).
    {720,
     1280,
     {0, 520.9f},
     {250, 250.9f},
     {-250, 251},
     {0, 420.9f},
     {-250, -450.9f},
     {-130, -450.9f},
     -568.9f,
     1,
     {640, 1138}},
    // A tall phone: the top groups rise by half the extra height, the corner and the ground go down.
    {720,
     1560,
     {0, 645.3f},
     {250, 375.3f},
     {-250, 375.5f},
     {0, 545.3f},
     {-250, -575.3f},
     {-130, -575.3f},
     -693.3f,
     1,
     {640, 1387}},
    {1080,
     1920,
     {0, 520.9f},
     {250, 250.9f},
     {-250, 251},
     {0, 420.9f},
     {-250, -450.9f},
     {-130, -450.9f},
     -568.9f,
     1,
     {640, 1138}},
    // A wide screen (a tablet): the side groups move out to the edges, the ground grows by the
    // width factor 852 / 640 and comes (k - 1) x 193 down.
    {1536,
     2048,
     {0, 520},
     {356, 250},
     {-356, 250},
     {0, 420},
     {-356, -450},
     {-236, -450},
     -631.9f,
     1.33125f,
     {852, 1136}},
};

class ScreenAnchorTest : public worldmap_test::WheelTest, public ::testing::WithParamInterface<Layout> {
protected:
    std::pair<int, int> ScreenPixels() const override { return {GetParam().width, GetParam().height}; }

    static engine::Vector2 At(engine::GameObject* root, const char* path) {
        engine::GameObject* object = root->Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->position().xy() : engine::Vector2{};
    }
};

void ExpectNear(engine::Vector2 actual, engine::Vector2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.1f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.1f) << what;
}

TEST_P(ScreenAnchorTest, TheLobbyAndTheWheelKeepTheirPartsAtTheirScreenEdges) {
    const Layout& layout = GetParam();
    LobbyScene* lobby = LobbyScene::Find();
    ASSERT_NE(lobby, nullptr);
    engine::GameObject* root = lobby->gameObject();
    ExpectNear(At(root, "menuIcons"), layout.wallet, "wallet row");
    ExpectNear(At(root, "sidePos"), layout.side, "side buttons");
    ExpectNear(At(root, "eventPos"), layout.column, "event column");
    ExpectNear(At(root, "ChampionsRankPos"), layout.rank, "league rank");
    ExpectNear(At(root, "sidePos/sideIcons/selectStage/btnHeadStageOpen"), layout.headStage,
               "head-stage button");
    engine::GameObject* decoration = root->Find("eventPos/eventIcons/btnDecoration");
    ASSERT_NE(decoration, nullptr);
    const auto* area = decoration->GetComponent<engine::ui::BoxCollider>();
    ExpectNear((decoration->position() + engine::Vector3(area->center)).xy(), layout.decoration,
               "decoration icon");
    // The slides keep their length: the league rank's slide starts where it stands.
    const auto* slide = root->Find("ChampionsRankPos")->GetComponent<engine::ui::TweenPosition>();
    ASSERT_NE(slide, nullptr);
    EXPECT_NEAR(slide->from.y, layout.rank.y, 0.1f);
    EXPECT_NEAR(slide->to.y - slide->from.y, LobbyScene::kHudSlideDistance, 0.1f);

    WorldMapScroll* map = MakeWheel();
    engine::GameObject* bottom = map->gameObject()->Find("bottom");
    EXPECT_NEAR(bottom->position().y, layout.bottom, 0.1f);
    EXPECT_NEAR(bottom->localScale().x, layout.bottomScale, 1e-4f);
    // The bus keeps its size on the grown ground.
    EXPECT_NEAR(bottom->Find("StageBus")->lossyScale().x, 1.0f, 1e-4f);
    const auto* sky = map->gameObject()->Find("skyBg")->GetComponent<engine::ui::Sprite>();
    EXPECT_EQ(sky->width(), static_cast<int>(layout.sky.x));
    EXPECT_EQ(sky->height(), static_cast<int>(layout.sky.y));
}

std::string SizeName(const ::testing::TestParamInfo<Layout>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenAnchorTest, ::testing::ValuesIn(kLayouts), SizeName);

}  // namespace
