// The in-game HUD on screens of other shapes: the band over the board keeps its distance from
// the top edge, the backdrop's top and bottom bands reach the screen's edges, and the board and
// the booster bar under it stay in the middle.

#include "tests/ingame_ui/SceneFixture.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiRect.h"

namespace {

struct HudScreen {
    int width;
    int height;
};

class HudAnchorTest : public SceneTest, public ::testing::WithParamInterface<HudScreen> {
protected:
    void SetUp() override {
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        SceneTest::SetUp();
    }
    void TearDown() override {
        SceneTest::TearDown();
        engine::Screen::SetSize(720, 1280);
    }

    engine::GameObject* Hud(const char* path) const {
        engine::GameObject* object = view->Find(std::string("IngameFrontNode/") + path);
        EXPECT_NE(object, nullptr) << path;
        return object;
    }
    // A sprite's top or bottom edge in the view's units.
    float Edge(const char* path, bool top) const {
        engine::GameObject* object = view->Find(path);
        EXPECT_NE(object, nullptr) << path;
        const auto* sprite = object ? object->GetComponent<engine::ui::Sprite>() : nullptr;
        if (!sprite) return 0.0f;
        const float y = view->InverseTransformPoint(object->position()).y;
        const float below = sprite->pivotOffset().y * static_cast<float>(sprite->height());
        return top ? y - below + static_cast<float>(sprite->height()) : y - below;
    }

    engine::GameObject* view = nullptr;
};

TEST_P(HudAnchorTest, TheHudKeepsToTheTopAndTheBackdropReachesBothEdges) {
    IngameScene* scene = Build(9, 9);
    ASSERT_NE(scene, nullptr);
    view = scene->gameObject();
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    const float top = static_cast<float>(UIManager::GetInstance()->GetFullHeight()) * 0.5f;
    // Each part of the band stands as far below the top edge as on the design screen.
    const std::pair<const char*, float> band[] = {
        {"ScoreProgress", 568.0f - 450.0f}, {"LimitNode", 568.0f - 450.0f}, {"btnStop", 568.0f - 320.0f}};
    for (const auto& [path, below] : band) {
        if (engine::GameObject* part = Hud(path)) {
            EXPECT_NEAR(top - part->localPosition().y, below, 0.5f) << path;
        }
    }
    // The booster bar and the board do not move.
    if (engine::GameObject* bar = Hud("IngameStageItemNode")) {
        EXPECT_FLOAT_EQ(bar->localPosition().y, -470.0f);
    }
    // The bands cover the edges (the design's reach a unit or two past a 16:9 screen's).
    EXPECT_GE(Edge("BackGround/Pos/Top", true), top);
    EXPECT_LE(Edge("BackGround/Pos/Top", true), top + 2.0f);
    EXPECT_LE(Edge("BackGround/Pos/Bottom", false), -top);
    EXPECT_GE(Edge("BackGround/Pos/Bottom", false), -top - 2.0f);
}

std::string HudScreenName(const ::testing::TestParamInfo<HudScreen>& info) {
    return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, HudAnchorTest,
                         ::testing::Values(HudScreen{720, 1280}, HudScreen{720, 1560}, HudScreen{1080, 1920},
                                           HudScreen{1536, 2048}),
                         HudScreenName);

}  // namespace
