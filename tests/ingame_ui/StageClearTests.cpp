#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "app/SceneManager.h"
#include "board/StageHud.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ingame_ui/DirectingGetOrange.h"
#include "ingame_ui/IngamePiggyPopup.h"
#include "ingame_ui/IngameScoringPopup.h"
#include "shop/PiggyBankData.h"
#include "social/ChampionsLeagueData.h"
#include "tests/ingame_ui/SceneFixture.h"
#include "ui/LocalizedString.h"

namespace {

// The screens after a clear: the banner, the oranges gained and the piggy bank.
class StageClearTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LocalData::Init();
        engine::Trace::CaptureForTests(true);
    }
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        SceneTest::TearDown();
        LocalData::Reset();
        events.clear();
        reporter.shows.clear();
        reporter.reports.clear();
    }
    // The names of the traced events of a kind so far.
    std::vector<std::string> Traced(const char* kind) {
        for (nlohmann::json& event : engine::Trace::TakeCaptured())
            events.push_back(std::move(event));
        std::vector<std::string> names;
        for (const nlohmann::json& event : events)
            if (event["ev"] == kind) names.push_back(event.value("name", ""));
        return names;
    }
    // The frame of the first traced event of a kind (and name, unless empty) so far, or -1.
    int64_t FrameOf(const char* kind, const std::string& name) {
        Traced(kind);
        for (const nlohmann::json& event : events)
            if (event["ev"] == kind && (name.empty() || event.value("name", "") == name))
                return event.value("f", int64_t{-1});
        return -1;
    }
    static bool Has(const std::vector<std::string>& names, const std::string& name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
    // Builds the stage and lets the scene settle.
    bool BuildSettled() {
        return Build(9, 9) && StepUntil([&] { return Settled(); }) >= 0;
    }
    DirectingGetOrange* StartOranges(int before, int after) {
        LocalData::playerData->orange(before);
        LocalData::playerData->orange(after);
        if (!StageHud::StartDirectingGetOrange()) return nullptr;
        return UIManager::GetInstance()->GetpnlView<DirectingGetOrange>(UI_VIEW::DirectingGetOrange);
    }
    void OpenPiggyEvent(int pre, int current) {
        P_EventInfo event;
        event.event_code = "PIGGY_BANK";
        event.add_info = {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"},
                          {"MAX_STACK_COIN", "300"},
                          {"BUY_STACK_COIN", "100"}};
        PiggyBankData& piggy = *LocalData::_piggyBankData;
        piggy.ParseEvent(event);
        piggy.prePiggyCoin(pre);
        piggy.currentPiggyCoin(current);
    }
    std::vector<nlohmann::json> events;
};

}  // namespace

// The banner of each kind of stage: its character, sound and lights; the end of "idle" starts
// the scoring and hides the banner, in modes 1 and 2 too.
TEST_F(StageClearTest, TheBannerHandsOverToTheScoring) {
    const struct {
        bool league;
        const char* character;
        const char* sound;
        const char* firstShine;
    } cases[] = {
        {false, "Character_clear_normal", "sound_mission_clear", "normal_clear_shine"},
        {true, "Character_clear_league", "sound_mission_clear_chams", "normal_clear_shine"},
    };
    for (const auto& c : cases) {
        ASSERT_NE(Build(9, 9), nullptr);
        LocalData::championsData->GetChampionsIngameMode(c.league);
        ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
        manager->ReserveFinishGame(ReservedFinishType::FinishSuccessed);
        UIManager* views = UIManager::GetInstance();
        ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::IngameScoringPopup); }), 0);
        auto* banner = views->GetpnlView<IngameScoringPopup>(UI_VIEW::IngameScoringPopup);
        ASSERT_NE(banner, nullptr);
        ASSERT_NE(banner->character(), nullptr) << c.character;
        EXPECT_EQ(banner->character()->skeletonDataAsset, c.character);
        EXPECT_TRUE(Has(Traced("sound"), c.sound)) << c.character;
        // The music stops as the clear sound starts.
        EXPECT_EQ(FrameOf("bgm.stop", ""), FrameOf("sound", c.sound)) << c.character;
        EXPECT_GE(FrameOf("bgm.stop", ""), 0) << c.character;
        const int frames =
            StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::IngameScoringPopup); });
        EXPECT_GE(frames, 49) << c.character;  // "idle" of the table, 1 s
        EXPECT_LE(frames, 52) << c.character;
        EXPECT_GE(manager->GetGameState(), GameState::ScoringConvert) << c.character;
        const std::vector<std::string> effects = Traced("fx");
        EXPECT_TRUE(Has(effects, c.firstShine)) << c.character;
        EXPECT_TRUE(Has(effects, "normal_clear_shine01")) << c.character;
        EXPECT_TRUE(Has(effects, "clear_normal")) << c.character;
        TearDown();
        SetUp();
    }
}

// The developer previews: the boss banner with its own lights and sound; earthquake and balance
// show their pooled characters without lights or sound.
TEST_F(StageClearTest, ThePreviewsShowEachModesBanner) {
    ASSERT_NE(Build(9, 9), nullptr);
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    UIManager* views = UIManager::GetInstance();
    auto* banner = dynamic_cast<IngameScoringPopup*>(views->ShowPanel(UI_VIEW::IngameScoringPopup));
    ASSERT_NE(banner, nullptr);
    Traced("sound");
    events.clear();
    banner->StartKillguardian();
    ASSERT_NE(banner->character(), nullptr);
    EXPECT_EQ(banner->character()->skeletonDataAsset, "Character_clear_boss");
    EXPECT_EQ(banner->character()->gameObject()->parent()->name(), "PosBose");
    EXPECT_TRUE(Has(Traced("sound"), "sound_mission_clear_boss"));
    EXPECT_TRUE(Has(Traced("fx"), "clear_shine"));
    EXPECT_FALSE(Has(Traced("fx"), "clear_normal"));
    events.clear();
    banner->StartEarthquake();
    EXPECT_TRUE(Traced("sound").empty());
    EXPECT_TRUE(Traced("fx").empty());
    ASSERT_NE(banner->character(), nullptr);
    EXPECT_EQ(banner->character()->skeletonDataAsset, "Character_clear_earthquake");
    // A developer preview neither starts the scoring nor hides the banner.
    StepUntil([] { return false; }, 80);
    EXPECT_TRUE(views->IsContaineViewStack(UI_VIEW::IngameScoringPopup));
    EXPECT_EQ(manager->GetGameState(), GameState::Started);
}

// 25 oranges over a balance of 75: ten copies, the counter through all 26 values from 1.1 s on,
// "+25" from y -30 to -72, and the stage popup 1.5 s after the last value.
TEST_F(StageClearTest, OrangesCountUpAndTheStagePopupFollows) {
    ASSERT_TRUE(BuildSettled());
    DirectingGetOrange* show = StartOranges(75, 100);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->copies().size(), 10u);
    ASSERT_EQ(StepUntil([&] { return !show->countValues().empty(); }), 55);  // 1.1 s
    EXPECT_EQ(show->countValues().front(), "75");
    engine::GameObject* plus = show->gameObject()->Find("Count/PlusCount");
    EXPECT_FLOAT_EQ(plus->localPosition().y, -30.0f);
    const int counted = StepUntil([&] { return show->countValues().size() == 26; });
    EXPECT_GE(counted, 37);
    EXPECT_LE(counted, 38);  // 25 steps of 0.03 s
    EXPECT_EQ(show->countValues().back(), "100");
    EXPECT_EQ(plus->GetComponent<engine::ui::Label>()->text(), "+25");
    EXPECT_EQ(show->lastTrigger(), "Multi");
    ASSERT_TRUE(reporter.shows.empty());
    const int next = StepUntil([&] { return !reporter.shows.empty(); });
    EXPECT_GE(next, 75);
    EXPECT_LE(next, 78);
    EXPECT_FLOAT_EQ(plus->localPosition().y, -72.0f);
    EXPECT_FALSE(reporter.shows.back().startMode);
}

// One orange flies straight up with the trigger "One" and two values; three fly at 0, 120 and
// 240 degrees.
TEST_F(StageClearTest, FewOrangesFlyTheirOwnWays) {
    ASSERT_TRUE(BuildSettled());
    DirectingGetOrange* show = StartOranges(9, 10);
    ASSERT_NE(show, nullptr);
    EXPECT_EQ(show->copies().size(), 1u);
    StepUntil([&] { return !reporter.shows.empty(); });
    EXPECT_EQ(show->lastTrigger(), "One");
    EXPECT_EQ(show->countValues(), (std::vector<std::string>{"9", "10"}));
    TearDown();
    SetUp();
    ASSERT_TRUE(BuildSettled());
    show = StartOranges(10, 13);
    ASSERT_NE(show, nullptr);
    ASSERT_EQ(show->copies().size(), 3u);
    StepUntil([] { return false; }, 12);  // all three out at their burst points
    const float expected[][2] = {{0.0f, 250.0f}, {-216.5f, -125.0f}, {216.5f, -125.0f}};
    for (size_t i = 0; i < 3; ++i) {
        const engine::Vector3 at = show->copies()[i]->gameObject()->localPosition();
        const engine::Vector3 direction =
            DirectingGetOrange::AngleToDirection(120.0f * static_cast<float>(i));
        EXPECT_NEAR(direction.x * 250.0f, expected[i][0], 0.5f) << i;
        EXPECT_NEAR(direction.y * 250.0f, expected[i][1], 0.5f) << i;
        // On its way out along its direction.
        EXPECT_GT(at.x * direction.x + at.y * direction.y, 0.0f) << i;
    }
}

// The oranges go on to the piggy bank when its event is open and this stage fills it.
TEST_F(StageClearTest, OrangesLeadToThePiggyBankWhenTheStageFillsIt) {
    for (const bool fills : {true, false}) {
        ASSERT_TRUE(BuildSettled());
        OpenPiggyEvent(40, 45);
        LocalData::_piggyBankData->enablePiggyStage(fills);
        ASSERT_NE(StartOranges(0, 1), nullptr);
        UIManager* views = UIManager::GetInstance();
        StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::DirectingGetOrange); });
        EXPECT_EQ(views->IsContaineViewStack(UI_VIEW::IngamePiggyPopup), fills);
        EXPECT_EQ(reporter.shows.empty(), fills);
        TearDown();
        SetUp();
    }
}

// A won stage's result popup takes the piggy bank off the screen when its event is open (the
// skip banner stays), else the skip banner; a lost stage's takes neither.
TEST_F(StageClearTest, TheResultOfAWinHidesThePiggyBankOrElseTheSkipBanner) {
    // The view that is to go is shown last, on top (the view manager hides only its top view).
    struct Case {
        bool open;
        bool success;
        UI_VIEW top;
        bool topLeft;
    };
    for (const Case& c : {Case{true, true, UI_VIEW::IngamePiggyPopup, false},
                          Case{false, true, UI_VIEW::IngameSkipNode, false},
                          Case{true, false, UI_VIEW::IngamePiggyPopup, true}}) {
        SCOPED_TRACE(std::to_string(c.open) + " " + std::to_string(c.success));
        ASSERT_TRUE(BuildSettled());
        if (c.open) OpenPiggyEvent(40, 45);
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
        UIManager* views = UIManager::GetInstance();
        const UI_VIEW below =
            c.top == UI_VIEW::IngamePiggyPopup ? UI_VIEW::IngameSkipNode : UI_VIEW::IngamePiggyPopup;
        for (const UI_VIEW view : {below, c.top}) {
            ASSERT_NE(views->ShowPanel(view), nullptr);
            ASSERT_GE(StepUntil([&] { return views->IsContaineViewStack(view); }, 50), 0);
        }
        manager->setSavedSuccessGame(c.success);
        manager->OnResultFinishGameToShowPopup();
        EXPECT_FALSE(reporter.shows.empty());
        // Well before the bank would close itself (its count-up and hand-over take longer).
        StepUntil([] { return false; }, 5);
        EXPECT_EQ(views->IsContaineViewStack(c.top), c.topLeft);
        EXPECT_TRUE(views->IsContaineViewStack(below)) << "the other one stays";
        TearDown();
        SetUp();
    }
}

// The piggy bank: below the buy threshold "idle_01", the count-up at its "fx_01", then the
// stage popup; already full: from (0, 35) to (0, -22), frozen, closed 1.7 s after showing.
TEST_F(StageClearTest, ThePiggyBankCountsUpAndHandsOver) {
    for (const bool full : {false, true}) {
        ASSERT_TRUE(BuildSettled());
        OpenPiggyEvent(full ? 300 : 40, full ? 300 : 45);
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
        UIManager* views = UIManager::GetInstance();
        auto* popup = dynamic_cast<IngamePiggyPopup*>(views->ShowPanel(UI_VIEW::IngamePiggyPopup));
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->animationName(), full ? "idle_03" : "idle_01");
        if (full) {
            EXPECT_FLOAT_EQ(popup->spinePos()->localPosition().y, 35.0f);
        }
        const int closed = StepUntil([&] { return !reporter.shows.empty(); });
        if (full) {
            EXPECT_GE(closed, 84);  // 1.5 s + 0.2 s
            EXPECT_LE(closed, 86);
            EXPECT_FLOAT_EQ(popup->spinePos()->localPosition().y, -22.0f);
            EXPECT_EQ(popup->coinText(), LocalizedString::GetString("6620"));
        } else {
            EXPECT_EQ(popup->coinText(), "45");
            EXPECT_TRUE(Has(Traced("sound"), "sound_ui_piggy_bank"));
        }
        EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngamePiggyPopup));
        TearDown();
        SetUp();
    }
}

// The bank is a card over the dim: its title, the bank, the count and the line of what fills it
// (that it is full, once it is), all drawn above the dimmed backdrop.
TEST_F(StageClearTest, ThePiggyBankShowsItsTitleBankCountAndLineOverTheDim) {
    for (const bool full : {false, true}) {
        SCOPED_TRACE(full);
        ASSERT_TRUE(BuildSettled());
        OpenPiggyEvent(40, full ? 300 : 45);
        SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::InGame);
        ASSERT_NE(UIManager::GetInstance()->ShowPanel(UI_VIEW::IngamePiggyPopup), nullptr);
        StepUntil([] { return false; }, 15);  // faded in
        const std::vector<engine::render::DrawCommand> list = engine::render::RenderList::Build(*world, true);
        int dim = -1, bank = -1, title = -1, line = -1, count = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            const engine::render::DrawCommand& cmd = list[i];
            const int at = static_cast<int>(i);
            if (cmd.path.find("IngamePiggyPopup") == std::string::npos) {
                if (cmd.path.find("Dim") != std::string::npos ||
                    cmd.path.find("Backdrop") != std::string::npos)
                    dim = at;
                continue;
            }
            if (cmd.kind == engine::render::DrawKind::SkeletonBox &&
                cmd.path.find("UI_coinbank") != std::string::npos)
                bank = at;
            if (cmd.text == LocalizedString::GetString("6701")) title = at;
            if (cmd.text == LocalizedString::GetString(full ? "6704" : "6705")) line = at;
            if (cmd.path.find("coinInfo/lblCoin") != std::string::npos) count = at;
        }
        EXPECT_GE(title, 0);
        EXPECT_GE(line, 0);
        EXPECT_GE(count, 0);
        ASSERT_GE(bank, 0);
        ASSERT_GE(dim, 0);
        EXPECT_GT(bank, dim) << "the bank lies over the dim";
        EXPECT_GT(bank, title) << "and over its card";
        TearDown();
        SetUp();
    }
}

// Filled by this stage: "6620" from the maximum on; outside the in-game scene it only hides.
TEST_F(StageClearTest, AFilledBankShowsItsFullTextAndHidesOutsideTheStage) {
    ASSERT_TRUE(BuildSettled());
    OpenPiggyEvent(290, 300);
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    UIManager* views = UIManager::GetInstance();
    auto* popup = dynamic_cast<IngamePiggyPopup*>(views->ShowPanel(UI_VIEW::IngamePiggyPopup));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->animationName(), "idle");
    EXPECT_EQ(popup->coinText(), LocalizedString::GetString("6620"));
    StepUntil([&] { return !views->IsContaineViewStack(UI_VIEW::IngamePiggyPopup); });
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::IngamePiggyPopup));
    EXPECT_EQ(popup->coinText(), LocalizedString::GetString("6620"));
    EXPECT_TRUE(reporter.shows.empty());
}
