/*
 * Plays a small hand-made stage to idle with the trace captured, then rebuilds the goal notice's
 * course from the records: which came first, in which frame and how far apart. Timed steps are
 * compared in seconds with a tolerance, while steps that belong together must share a frame
 * number. After that the test turns to the live notice object for its icon sizes, label offsets
 * and character, which it reads directly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "HandMadeStage.h"
#include "board/IngameScene.h"
#include "board/StageManager.h"
#include "core/LocalData.h"
#include "devtools/StageRunner.h"
#include "engine/scene/Trace.h"
#include "engine/scene/World.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "ingame_ui/IngameFrontNode.h"
#include "missions/MissionNoticePopup.h"
#include "pieces/Candy.h"
#include "social/ChampionsLeagueData.h"

// The goal notice at a stage's start, read from the run's trace: it opens, starts its animation a
// second later with its sound and effect, pops its icons one after another, and hands over to
// play (the board's first-tap preparation, then the start) when its animation ends.

namespace {

// A record's time in seconds and its frame number. Frame -1 means that no record was found, so
// checking f >= 0 is the test for presence.
struct Seen {
    double t = -1.0;
    int64_t f = -1;
    nlohmann::json event;
};

// Returns the earliest record of that kind which passes `match`; with no `match` the kind alone
// decides. The predicate runs only after the kind has matched, so the ones below can index "name"
// directly as long as sound, fx and stage.state records carry it.
Seen First(const std::vector<nlohmann::json>& events, const std::string& name,
           const std::function<bool(const nlohmann::json&)>& match = {}) {
    for (const nlohmann::json& event : events)
        if (event.value("ev", "") == name && (!match || match(event)))
            return {event.value("t", 0.0), event.value("f", int64_t{-1}), event};
    return {};
}

TEST(GoalNoticeRun, TheNoticeStartsASecondLatePopsItsIconsAndHandsOverToPlay) {
    handmade::Stage stage;
    stage.drawing = {"g r g b", "r g b r", "g r g b"};
    // Mission keys with their counts: red candy, glass cup and dish. Three goals should give three
    // icons.
    stage.goal = {{113, 2}, {70, 1}, {31, 1}};
    // Owns the temporary folder with the packed stage, so it is declared before the runner and
    // outlives it. Its first stage is number 101.
    const handmade::StageFile file({stage});
    ASSERT_TRUE(file.packed());
    StageRunner::Options options;
    options.stage = 101;
    options.stageFile = file.path();
    StageRunner runner(options);
    // Has to be on before Start, or the opening of the notice could be missed.
    engine::Trace::CaptureForTests(true);
    ASSERT_TRUE(runner.Start()) << runner.error();
    ASSERT_TRUE(runner.WaitIdle()) << runner.Busy().dump();
    const std::vector<nlohmann::json> events = engine::Trace::TakeCaptured();
    engine::Trace::CaptureForTests(false);

    // The defaults differ on purpose: a record without "open" counts as closed here and as open in
    // the search for `close`, so it matches neither.
    const Seen open = First(events, "stage.notice", [](const auto& e) { return e.value("open", false); });
    const Seen start = First(events, "stage.notice.start");
    const Seen sound =
        First(events, "sound", [](const auto& e) { return e["name"] == "sound_stage_mission"; });
    const Seen effect =
        First(events, "fx", [](const auto& e) { return e["name"] == "Ingame_mission_popup_01"; });
    const Seen close = First(events, "stage.notice", [](const auto& e) { return !e.value("open", true); });
    const Seen firstTap =
        First(events, "fx", [](const auto& e) { return e["name"] == "block_v2_remove_pink"; });
    const Seen direction =
        First(events, "stage.state", [](const auto& e) { return e["name"] == "StartDirection"; });
    const Seen orders = First(events, "stage.notice.orders");
    ASSERT_GE(open.f, 0);
    ASSERT_GE(start.f, 0) << "the animation starts";
    EXPECT_NEAR(start.t - open.t, MissionNoticePopup::kStartDelay, 0.03) << "a second after it opens";
    // start.f is known to be at least 0 by now, so equality also proves that the sound was found.
    // The same holds for the effect, and further down for the two checks against close.f.
    EXPECT_EQ(sound.f, start.f);
    EXPECT_EQ(effect.f, start.f);
    ASSERT_GE(orders.f, 0);
    // The layers take consecutive orders from the backdrop up: with the backdrop at 10 the panel
    // is at 14.
    const int a = orders.event["backdrop"];
    EXPECT_EQ(orders.event["background"], a + 1);
    EXPECT_EQ(orders.event["banner"], a + 2);
    EXPECT_EQ(orders.event["character"], a + 3);
    EXPECT_EQ(orders.event["panel"], a + 4);
    EXPECT_EQ(effect.event["order"], a + 4) << "the effect plays at the notice's own order";
    EXPECT_EQ(orders.event["characterName"], "Cha_A");

    std::vector<nlohmann::json> icons;
    for (const nlohmann::json& event : events)
        if (event.value("ev", "") == "stage.notice.icon") icons.push_back(event);
    // Must stop the test when it fails, since icons.back() is used below and is undefined on an
    // empty vector.
    ASSERT_EQ(icons.size(), 3u) << "one pop per target";
    for (size_t slot = 0; slot < icons.size(); ++slot) {
        EXPECT_EQ(icons[slot]["slot"], static_cast<int>(slot));
        // The delays are 0, 0.1 and 0.2 s, yet each record is written at the same moment after the
        // start. The stagger is in the "delay" field, not in the record's time.
        EXPECT_NEAR(icons[slot]["delay"].get<double>(), 0.1 * static_cast<double>(slot), 1e-6);
        EXPECT_NEAR(icons[slot]["t"].get<double>() - start.t, MissionNoticePopup::kIconMoment, 0.03);
    }
    ASSERT_GE(close.f, 0);
    EXPECT_GT(close.t, icons.back()["t"].get<double>());
    EXPECT_EQ(firstTap.f, close.f) << "the first tap is prepared as the notice closes";
    EXPECT_EQ(direction.f, close.f) << "and the game starts then";
    EXPECT_EQ(engine::World::Current().timeScale(), 1.0f);

    // The glass cup's count sits under its cup; the dish's icon is as big as the last other one.
    MissionNoticePopup* notice = runner.scene()->GetFrontNode()->missionNotice();
    ASSERT_NE(notice, nullptr);
    const engine::ui::Sprite* other = nullptr;
    std::vector<const engine::ui::Sprite*> dishes;
    for (int slot = 0; slot < MissionNoticePopup::kIconCount; ++slot) {
        const engine::ui::Sprite* icon = notice->icon(slot);
        // Slots without a goal may have no icon or an inactive one; neither takes part in the
        // checks.
        if (!icon || !icon->gameObject()->activeSelf()) continue;
        const bool cup = icon->spriteName == Candy::GetMissionIconSpriteName(70);
        EXPECT_EQ(notice->labelOffsets(slot),
                  cup ? std::pair(MissionNoticePopup::kCupLabelLeft, MissionNoticePopup::kCupLabelRight)
                      : std::pair(0, 0))
            << slot;
        if (icon->spriteName == Candy::GetMissionIconSpriteName(31)) {
            dishes.push_back(icon);
        } else {
            // Overwritten on each pass, so it ends up as the last active icon that is not a dish.
            other = icon;
        }
    }
    ASSERT_EQ(dishes.size(), 1u);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(dishes[0]->width(), other->width());
    EXPECT_EQ(dishes[0]->height(), other->height());

    // A champions-league play shows the league's character.
    LocalData::championsData->GetChampionsIngameMode(true);
    // The character is chosen when SetData runs, so the league mode has to be switched on before
    // this call.
    notice->SetData(Clear1Tag::COMPLETE1_BLOCKCOUNT);
    EXPECT_EQ(notice->characterName(), "Cha_B");
    // championsData is shared through LocalData, so the mode is put back or it would carry over
    // into later tests in the same process.
    LocalData::championsData->GetChampionsIngameMode(false);
    notice->gameObject()->SetActive(false);
    EXPECT_EQ(engine::World::Current().timeScale(), 1.0f);
}

}  // namespace
