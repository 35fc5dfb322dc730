/*
 * Runs the score label and the flying coin in a world of 0.02 s frames and checks where they end
 * and when they leave the screen. The label test takes a label from the pool, starts its show and
 * steps until the object goes inactive, which marks its return. The coin test draws the expected
 * flight from a copy of the world's random generator and compares the real flight with it. That
 * copy has to be made before the coin draws its own numbers, or the two sequences no longer match.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/GameObjectPool.h"
#include "engine/anim/AnimationTable.h"
#include "engine/anim/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TweenAlpha.h"
#include "engine/ui/TweenPosition.h"
#include "engine/ui/TweenScale.h"
#include "fx/CoinObject.h"
#include "fx/GainScoreLabel.h"

using engine::GameObject;
using engine::Ref;
using engine::Vector3;
using engine::World;
using engine::ui::Label;
using engine::ui::TweenAlpha;
using engine::ui::TweenPosition;
using engine::ui::TweenScale;

namespace {

template <class T>
T* AddTween(GameObject* object, float duration) {
    auto* tween = object->AddComponent<T>();
    tween->duration = duration;
    tween->SetEnabled(false);  // played by the show, not by activation
    return tween;
}

// The score-label template: a number label and the "x2" sprite, each with move, scale and alpha
// tweens (idle until a show plays them); the alpha tweens end first.
GameObject* MakeScoreLabel(bool test) {
    GameObject* root = GameObject::Create("ScoreLabel");
    // Kept inactive while it is built, so the children and _test are in place before TakeLabel
    // activates it.
    root->SetActive(false);
    AddTween<TweenPosition>(root, 0.4f);
    AddTween<TweenScale>(root, 0.3f);
    AddTween<TweenAlpha>(root, 0.2f);
    GameObject::Create("ScoreLabelNormal", root)->AddComponent<Label>();
    GameObject* doubleSprite = GameObject::Create("Double", root);
    doubleSprite->AddComponent<engine::anim::SpriteRenderer>();
    AddTween<TweenPosition>(doubleSprite, 0.3f);
    AddTween<TweenScale>(doubleSprite, 0.5f);
    AddTween<TweenAlpha>(doubleSprite, 0.1f);
    root->AddComponent<GainScoreLabel>()->_test = test;
    return root;
}

class ScoreCoinTest : public ::testing::Test {
protected:
    void TearDown() override { engine::anim::AnimationTable::Reset(); }

    GainScoreLabel* TakeLabel(bool test) {
        GameObjectPool* pool = GameObjectPool::GetInstance();
        // The maker captures test, so each case needs its own registration; the case loop
        // deregisters the key at its end to make way for the next one.
        pool->RegisterObject(
            GainScoreLabel::kPoolKey, [test](const std::string&) { return MakeScoreLabel(test); }, 1);
        GameObject* object = pool->GetObject(GainScoreLabel::kPoolKey);
        object->SetParent(board, false);
        object->SetActive(true);
        return object->GetComponent<GainScoreLabel>();
    }

    // Declared ahead of board because members are initialised in order, and the world has to exist
    // when board is created.
    World world{engine::WorldOptions{true, 0.02f, 5}};
    GameObject* board = GameObject::Create("Middle");
};

TEST_F(ScoreCoinTest, ScoreLabelRisesAndGoesBackAfterItsMoveAndScale) {
    struct Case {
        const char* name;
        GainScoreLabel::ScoreType type;
        bool test;
        // The later of move and scale, divided by 0.02: max(0.4, 0.3) gives frame 20 for the
        // number and max(0.3, 0.5) gives 25 for the sprite. The alpha tweens end at frames 10 and
        // 5, so a return tied to them would be caught.
        int returnFrame;  // -1: stays out
    };
    const std::vector<Case> cases = {
        {"number: back after the later of move and scale", GainScoreLabel::ScoreType_Normal, false, 20},
        {"x2 sprite: back after its own move and scale", GainScoreLabel::ScoreType_Double, false, 25},
        {"a test label stays on screen", GainScoreLabel::ScoreType_Normal, true, -1},
    };
    // A board depth of 2 turns the label's world z of 3 into a local z of 1, which shows whether
    // the position was converted.
    board->SetPosition({0, 0, 2});
    for (const Case& c : cases) {
        GainScoreLabel* label = TakeLabel(c.test);
        GameObject* object = label->gameObject();
        label->SetScoreLabel(c.type, "1,234", 1.1f, 0.0f, {5, 10, 3});
        GameObject* doubleObject = object->Find("Double");
        Label* number = label->labels().at(0).get();
        if (c.type == GainScoreLabel::ScoreType_Double) {
            EXPECT_FALSE(number->gameObject()->activeSelf()) << c.name;
            EXPECT_TRUE(label->doubleSprite()->enabled()) << c.name;
            EXPECT_EQ(label->doubleSprite()->sortingOrder, GainScoreLabel::kDoubleSortingOrder);
            auto* rise = doubleObject->GetComponent<TweenPosition>();
            EXPECT_EQ(rise->from, Vector3::Zero()) << c.name;
            EXPECT_EQ(rise->to, (Vector3{0, 75, 0})) << c.name;
        } else {
            EXPECT_TRUE(number->gameObject()->activeSelf()) << c.name;
            EXPECT_FALSE(label->doubleSprite()->enabled()) << c.name;
            EXPECT_EQ(number->text(), "1,234") << c.name;
            EXPECT_EQ(number->alpha(), 1.0f) << c.name;
            auto* rise = object->GetComponent<TweenPosition>();
            EXPECT_EQ(rise->from, (Vector3{5, 10, 1})) << c.name;  // local to the board
            // The rise is 75 units, from y = 10 to 85, and z ends at 0 instead of keeping the 1 it
            // starts with.
            EXPECT_EQ(rise->to, (Vector3{5, 85, 0})) << c.name;
        }

        int returnedAt = -1;
        // 40 frames lie beyond both 20 and 25, so a label still active at the end counts as
        // staying out and returnedAt keeps its -1.
        for (int frame = 1; frame <= 40 && returnedAt < 0; ++frame) {
            world.Step();
            if (!object->activeSelf()) returnedAt = frame;
        }
        EXPECT_EQ(returnedAt, c.returnFrame) << c.name;
        GameObjectPool* pool = GameObjectPool::GetInstance();
        EXPECT_EQ(pool->GetWaitingCount(GainScoreLabel::kPoolKey), c.returnFrame < 0 ? 0 : 1) << c.name;
        EXPECT_EQ(pool->GetUserCount(GainScoreLabel::kPoolKey), c.returnFrame < 0 ? 1 : 0) << c.name;
        if (c.type == GainScoreLabel::ScoreType_Normal) {
            EXPECT_EQ(object->localPosition(), (Vector3{5, 85, 0})) << c.name;
        }
        pool->DeregisterObject(GainScoreLabel::kPoolKey, true);
        world.Step();
    }
}

TEST_F(ScoreCoinTest, CoinFliesTwoRandomLegsGrowsAndReportsOnceOnLanding) {
    auto* panelObject = GameObject::Create("Lobby");
    auto* panel = panelObject->AddComponent<engine::ui::Panel>();
    panel->sortingOrder = 30;
    GameObject* coinObject = GameObject::Create("CoinObject", panelObject);
    coinObject->SetPosition({100, 50, 0});
    auto* grow = coinObject->AddComponent<TweenScale>();
    grow->from = {0.5f, 0.5f, 0.5f};
    grow->to = {1.2f, 1.2f, 1.2f};
    auto* coin = coinObject->AddComponent<CoinObject>();
    // Set before the first step, in which the coin's Start runs; its renderer then sorts at 31,
    // one above the panel's 30.
    coin->rootPanel = panel;
    EXPECT_FALSE(grow->enabled());
    world.Step();  // Start loads the coin's skeleton
    ASSERT_NE(coin->spineAni(), nullptr);
    EXPECT_EQ(coin->spineAni()->state().GetCurrent(0)->animationName(), "idle");
    auto* renderer = coin->spineAni()->GetComponent<engine::anim::MeshRenderer>();
    EXPECT_EQ(renderer->sortingOrder, 31);
    EXPECT_EQ(renderer->sortingLayerName, "UiLayer");

    // Held by value, so drawing from it leaves the world's generator alone and yields the numbers
    // the coin will draw. The order has to match the coin's: bend x, bend y, first leg, second
    // leg. The bend lies within 0.2 of the start at (100, 50), and the legs last 0.4 s and 0.6 s,
    // each give or take 0.1.
    engine::Random replay = world.random();
    const float bendX = replay.Range(99.8f, 100.2f);
    const float bendY = replay.Range(49.8f, 50.2f);
    const float first = 0.4f + replay.Range(-0.1f, 0.1f);
    const float second = 0.6f + replay.Range(-0.1f, 0.1f);

    std::vector<int> reported;
    const Ref<GameObject> alive(coinObject);
    const int64_t start = world.frameCount();
    coin->CoinMoveToFirst({-200, 300, 0}, 7, [&](int amount) { reported.push_back(amount); });
    EXPECT_EQ(coin->CenterPos, (Vector3{bendX, bendY, 0}));
    EXPECT_EQ(coin->secondMoveTime, second);
    // One growth spans both legs, so its duration is their sum, between 0.8 and 1.2 s.
    EXPECT_EQ(grow->duration, first + second);
    EXPECT_GE(first, 0.3f);
    EXPECT_LE(first, 0.5f);
    EXPECT_GE(second, 0.5f);
    EXPECT_LE(second, 0.7f);

    Vector3 landedAt;
    float landedScale = 0.0f;
    int64_t landedFrame = -1;
    // 100 frames are 2 s, more than the longest flight of 1.2 s. Position and scale are taken on
    // the step that first reports, because the coin no longer exists once the loop is done.
    for (int i = 0; i < 100 && alive; ++i) {
        world.Step();
        if (!reported.empty() && landedFrame < 0) {
            landedFrame = world.frameCount();
            landedAt = coinObject->position();
            landedScale = coinObject->localScale().x;
        }
    }
    EXPECT_EQ(reported, std::vector<int>{7});
    EXPECT_FALSE(alive);
    const float flight = (landedFrame - start) * 0.02f;
    EXPECT_GE(flight, first + second - 1e-4f);
    // Landing is observed in whole frames, so three of them (0.06 s) and a little rounding are
    // allowed on top of the computed time.
    EXPECT_LE(flight, first + second + 0.061f);
    EXPECT_NEAR(landedAt.x, -200.0f, 1e-3f);
    EXPECT_NEAR(landedAt.y, 300.0f - CoinObject::kEndDrop, 1e-3f);
    EXPECT_GT(landedScale, 1.0f);
}

}  // namespace
