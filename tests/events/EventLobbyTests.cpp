// The event lobby (view 11) over its map, opened from the real lobby: the first opening's how-to
// notice with the map held on its first frame until it closes, the step after a clear (the
// player's marker and the cleared node's stars), the run's countdown either side of a day, and a
// run that ends while the view is open.

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "app/AppTemplates.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/codec/JsonRecord.h"
#include "engine/ui/Label.h"
#include "events/EventLobbyScene.h"
#include "events/EventStageData.h"
#include "events/EventWorldMap.h"
#include "popups/UIReward.h"
#include "tests/worldmap/WorldMapTestSupport.h"
#include "ui/LocalizedString.h"
#include "worldmap/LobbyScene.h"
#include "worldmap/StageProfile.h"

namespace {

// 2026-06-01 00:00:00 UTC.
constexpr int64_t kNow = 1780272000;

std::string Stamp(int64_t seconds) {
    const UtcDateTime t = UtcDateTime::FromUnixSeconds(seconds);
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour,
                  t.minute, t.second);
    return text;
}

class EventLobbyTest : public worldmap_test::WheelTest {
protected:
    void SetUp() override {
        WheelTest::SetUp();
        Util::SetDeviceClockForTests([this] { return now; });
        UISetting::LoadUISettingText();
        RegisterAppTemplates();
    }
    void TearDown() override {
        Util::ResetForTests();
        WheelTest::TearDown();
    }

    // A run of five event stages that started a minute ago and ends `left` seconds from now. The
    // test stage file has no event stages: a run whose nodes must find their stages takes its
    // stages from the chapters (`first` on).
    EventStageData& Run(int64_t left, int first = 100001) {
        P_EventInfo info;
        std::string stages;
        for (int k = 0; k < 5; ++k)
            stages += ",\"STAGE" + std::to_string(k + 1) + "\":\"" + std::to_string(first + k) + "\"";
        const std::string json = R"({"event_code":"EVENT_STAGE","add_info":{"PREIOD":")" + Stamp(now - 60) +
                                 "~" + Stamp(now + left) + "\"" + stages + R"(,"REWARD":"RUBY:5"}})";
        EXPECT_TRUE(engine::codec::ParseRecord(json, info)) << json;
        LocalData::SetEventInfo({info}, true);
        return *LocalData::eventStageData;
    }

    // Opens the event lobby as the lobby's event icon does when coming back from a stage.
    EventLobbyScene* Open() {
        EventLobbyScene::OpenFromLobby(true);
        world.RunFrames(60);
        EventLobbyScene* view = EventLobbyScene::Find();
        EXPECT_NE(view, nullptr);
        EXPECT_TRUE(view && view->gameObject()->activeInHierarchy());
        return view;
    }

    UIPnlView* View(UI_VIEW id) const { return UIManager::GetInstance()->GetpnlView(id); }
    bool OnStack(UI_VIEW id) const { return UIManager::GetInstance()->IsContaineViewStack(id); }
    void Tap(UI_VIEW id, const char* button) {
        UIPnlView* view = View(id);
        ASSERT_NE(view, nullptr);
        engine::GameObject* object = view->gameObject()->Find(button);
        ASSERT_NE(object, nullptr) << button;
        ASSERT_TRUE(object->activeInHierarchy()) << button;
        engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(object));
    }

    // The map's animation layers with the entry their track 0 plays.
    std::vector<engine::anim::SkeletonAnimation*> Layers() const {
        EventWorldMap* map = EventWorldMap::instance();
        engine::GameObject* spines = map ? map->gameObject()->Find("spines") : nullptr;
        return spines ? spines->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true)
                      : std::vector<engine::anim::SkeletonAnimation*>{};
    }

    int64_t now = kNow;
};

TEST_F(EventLobbyTest, TheFirstOpeningExplainsTheRunAndHoldsTheMapUntilTheNoticeCloses) {
    EventStageData& run = Run(7 * 86400);
    ASSERT_TRUE(run.firstDownEvent);
    Open();
    std::vector<nlohmann::json> notices;
    for (const nlohmann::json& popup : Events("ui.popup"))
        if (popup.value("type", "") == "MEDIUMNOTICE") notices.push_back(popup);
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0]["title"], LocalizedString::GetString("903"));
    EXPECT_EQ(notices[0]["text"], LocalizedString::GetString("904"));
    EXPECT_TRUE(OnStack(UI_VIEW::MediumNoticePopup));

    const std::vector<engine::anim::SkeletonAnimation*> layers = Layers();
    ASSERT_FALSE(layers.empty());
    const auto startTimes = [&] {
        std::vector<float> times;
        for (engine::anim::SkeletonAnimation* layer : layers) {
            const auto entry = layer->state().GetCurrent(0);
            EXPECT_TRUE(entry && entry->animationName() == "start") << layer->gameObject()->name();
            times.push_back(entry ? entry->trackTime() : -1.0f);
        }
        return times;
    };
    const std::vector<float> still(layers.size(), 0.0f);
    world.RunFrames(100);
    EXPECT_EQ(startTimes(), still) << "the map stands on its first frame behind the notice";

    Tap(UI_VIEW::MediumNoticePopup, "btnOk");
    world.RunFrames(30);
    EXPECT_FALSE(run.firstDownEvent) << "closing the notice marks the run explained";
    EXPECT_FALSE(OnStack(UI_VIEW::MediumNoticePopup));
    for (const float time : startTimes())
        EXPECT_GT(time, 0.0f) << "the start animation runs once the notice is closed";
    // Then every layer goes on to the "idle" queued behind its "start".
    const auto idle = [&] {
        for (engine::anim::SkeletonAnimation* layer : layers) {
            const auto entry = layer->state().GetCurrent(0);
            if (!entry || entry->animationName() != "idle") return false;
        }
        return true;
    };
    for (int frame = 0; frame < 1500 && !idle(); ++frame)
        world.RunFrames(1);
    EXPECT_TRUE(idle()) << "\"idle\" follows \"start\" on every layer";

    // Opened again, the run is explained: no notice.
    EventLobbyScene::Find()->GoLobbySceneImmediate();
    world.RunFrames(2);
    Events("ui.popup");
    Open();
    EXPECT_TRUE(Events("ui.popup").empty());
}

// Back from the second stage of the run: the second node stamps the stars just won, and the
// player's own marker (with its picture, at the size it keeps on any node) goes from that node to
// the third, which then takes it; an opening without a clear finds it on the open node.
TEST_F(EventLobbyTest, AfterAClearThePlayersMarkerTravelsToTheNextNodeAndTheClearedNodeStampsItsStars) {
    EventStageData& run = Run(7 * 86400, 111);
    run.firstDownEvent = false;
    LocalData::SetLastStageScoreData(111, 1000, 3);
    run.RecordStageProcess(true);
    LocalData::SetLastStageScoreData(112, 900, 2);
    run.RecordStageProcess(true);
    ASSERT_EQ(run.currentStageIndex(), 2);
    ASSERT_TRUE(LocalData::successStageEvent);
    EventLobbyScene::OpenFromLobby(true);
    world.RunFrames(3);
    EventWorldMap* map = EventWorldMap::instance();
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->stages().size(), 5u);
    EventStageNode* last = map->stages()[1].get();
    EventStageNode* next = map->stages()[2].get();
    StageProfile* marker = last->stageProfile();
    ASSERT_NE(marker, nullptr) << "the marker starts on the cleared node";
    EXPECT_TRUE(marker->isMy());
    EXPECT_EQ(marker->imgPhoto->spriteName,
              Util::GetGuestPicture(LocalData::playerData->guestProfileIndex()));
    EXPECT_TRUE(marker->imgBox->gameObject()->activeSelf()) << "the player's own frame";
    EXPECT_EQ(marker->gameObject()->localScale(), next->profileNormalScale) << "scaled to the next node";
    EXPECT_EQ(next->stageProfile(), nullptr);
    EXPECT_TRUE(next->isLocked());

    std::vector<nlohmann::json> steps;
    const auto reached = [&](const char* step) {
        for (const nlohmann::json& line : Events("event.map"))
            steps.push_back(line);
        for (const nlohmann::json& line : steps)
            if (line.value("step", "") == step) return true;
        return false;
    };
    for (int frame = 0; frame < 100 && !reached("star"); ++frame)
        world.RunFrames(1);
    ASSERT_TRUE(reached("star"));
    for (const nlohmann::json& line : steps)
        if (line.value("step", "") == "star") {
            EXPECT_EQ(line["node"], 2);
            EXPECT_EQ(line["stars"], 2);
            EXPECT_EQ(line["effect"], "lobby_stage_star_02");
        }
    world.RunFrames(40);
    EXPECT_EQ(last->shownStars(), 2) << "the stars show once stamped";

    for (int frame = 0; frame < 400 && !reached("marker"); ++frame)
        world.RunFrames(1);
    ASSERT_TRUE(reached("marker"));
    EXPECT_EQ(last->stageProfile(), nullptr);
    ASSERT_EQ(next->stageProfile(), marker) << "the next node takes the marker";
    EXPECT_EQ(marker->gameObject()->parent(), next->gameObject());
    EXPECT_EQ(marker->node(), next);
    const engine::Vector3 at = marker->gameObject()->position();
    const engine::Vector3 place = next->gameObject()->TransformPoint(marker->initLocalPos);
    EXPECT_NEAR(at.x, place.x, 0.01f);
    EXPECT_NEAR(at.y, place.y, 0.01f);
    EXPECT_TRUE(marker->_isRotation) << "it turns upright on its node";
    for (int frame = 0; frame < 200 && !reached("popup"); ++frame)
        world.RunFrames(1);
    ASSERT_TRUE(reached("popup"));
    EXPECT_EQ(next->stageProfile(), marker) << "opening the node keeps its marker";
    EXPECT_TRUE(next->isOpen());

    UIManager::GetInstance()->HidePanel(UI_VIEW::StartPopup);
    world.RunFrames(30);
    EventLobbyScene::Find()->GoLobbySceneImmediate();
    world.RunFrames(2);
    Open();
    map = EventWorldMap::instance();
    ASSERT_NE(map, nullptr);
    for (size_t i = 0; i < map->stages().size(); ++i)
        EXPECT_EQ(map->stages()[i]->stageProfile() != nullptr, i == 2) << "node " << i + 1;
}

// The event lobby's ruby-sale badge: shown while the "RUBY" sale runs, with its light (made once),
// the days beside their image or the clock on the last day, each at its own place.
// The gift box at a run's end lays its rewards out as the shared reward cell, with the amount.
TEST_F(EventLobbyTest, TheGiftBoxShowsEachRewardInTheSharedRewardCell) {
    Run(3600);
    EventLobbyScene* view = Open();
    ASSERT_NE(view, nullptr);
    view->OpenGiftBoxEvent();
    for (int frame = 0; frame < 300 && view->_uiRewardList.empty(); ++frame)
        world.RunFrames(1);
    ASSERT_EQ(view->_uiRewardList.size(), 1u) << "one reward, RUBY:5";
    ASSERT_NE(view->_uiRewardList[0].get(), nullptr);
    const UIReward* cell = view->_uiRewardList[0]->GetComponent<UIReward>();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->lblAmount.get(), nullptr);
    ASSERT_NE(cell->imgReward.get(), nullptr);
    EXPECT_EQ(cell->lblAmount->text(), "x5");
    EXPECT_TRUE(cell->imgReward->gameObject()->activeInHierarchy());
}

// Full lives read "Full" beside the heart, as in the lobby; fewer show the time to the next one.
TEST_F(EventLobbyTest, FullLivesReadAsTheLobbySaysIt) {
    Run(7 * 86400);
    EventLobbyScene* view = Open();
    ASSERT_NE(view, nullptr);
    auto* time =
        view->gameObject()->Find("heartAndRuby/heart/lblHeartTime")->GetComponent<engine::ui::Label>();
    ASSERT_NE(time, nullptr);
    LocalData::playerData->lifeCount(PlayerData::cMaxLife);
    view->SetDatas();
    EXPECT_EQ(time->text(), LocalizedString::GetString(LobbyScene::kLifeFullText));
    LocalData::playerData->lifeCount(PlayerData::cMaxLife - 1);
    view->SetDatas();
    EXPECT_EQ(time->text(), Util::GetTimeString(LocalData::playerData->displayLeftTime()));
}

TEST_F(EventLobbyTest, TheRubySaleBadgeShowsItsDaysOrItsClockAtTheirPlaces) {
    Run(7 * 86400);
    EventLobbyScene* view = Open();
    ASSERT_NE(view, nullptr);
    engine::GameObject* badge = view->gameObject()->Find("heartAndRuby/ruby/saleEvent");
    ASSERT_NE(badge, nullptr);
    const auto sale = [&](int64_t left) {
        LocalData::SetPriceTime(
            std::map<std::string, std::string>{{"RUBY", Stamp(now - 60) + "~" + Stamp(now + left)}});
        view->SetDatas();
    };
    sale(3 * 86400 + 100);
    ASSERT_TRUE(badge->activeSelf());
    auto* time = badge->Find("lblTime")->GetComponent<engine::ui::Label>();
    EXPECT_TRUE(badge->Find("imgDyasLeft")->activeSelf());
    EXPECT_EQ(time->text(), "3");
    EXPECT_EQ(time->gameObject()->localPosition().x, -14.0f);
    EXPECT_EQ(time->gameObject()->localPosition().y, 23.0f);
    sale(2 * 3600);
    EXPECT_FALSE(badge->Find("imgDyasLeft")->activeSelf());
    EXPECT_EQ(time->text(), Util::GetTimeString(2 * 3600, false));
    EXPECT_EQ(time->gameObject()->localPosition().x, 15.0f);
    int lights = 0;
    for (const nlohmann::json& line : Events("fx"))
        lights += line.value("name", "") == "lobby_sale";
    EXPECT_EQ(lights, 1) << "the light is made once";
    LocalData::SetPriceTime(std::map<std::string, std::string>{});
    view->SetDatas();
    EXPECT_FALSE(badge->activeSelf()) << "no sale, no badge";
}

TEST_F(EventLobbyTest, TheCountdownShowsDaysBesideItsImageAndTheClockWithinTheLastDay) {
    Run(86410).firstDownEvent = false;
    EventLobbyScene* view = Open();
    ASSERT_NE(view, nullptr);
    engine::GameObject* label = view->lblLeftTime->gameObject();
    engine::GameObject* days = view->imgDaysLeft.get();
    ASSERT_NE(days, nullptr);
    EXPECT_EQ(view->lblLeftTime->text(), "1" + LocalizedString::GetString("2504"));
    EXPECT_TRUE(days->activeSelf());
    EXPECT_FLOAT_EQ(label->localPosition().x, -105.0f);

    now += 11;  // 86,399 s left
    world.RunFrames(1);
    EXPECT_EQ(view->lblLeftTime->text(), "23:59:59");
    EXPECT_FALSE(days->activeSelf());
    EXPECT_FLOAT_EQ(label->localPosition().x, -30.0f);
    now += 1;
    world.RunFrames(1);
    EXPECT_EQ(view->lblLeftTime->text(), "23:59:58");
    EXPECT_FLOAT_EQ(label->localPosition().x, -30.0f);
}

TEST_F(EventLobbyTest, ARunThatEndsWhileTheEventLobbyIsOpenSaysSoAndLeadsBackToTheLobby) {
    EventStageData& run = Run(120);
    run.firstDownEvent = false;
    Open();
    Events("ui.popup");
    now += 121;
    world.RunFrames(30);
    std::vector<nlohmann::json> fails;
    for (const nlohmann::json& popup : Events("ui.popup"))
        if (popup.value("type", "") == "EVENT_FAIL") fails.push_back(popup);
    ASSERT_EQ(fails.size(), 1u) << "one notice, however many frames read the ended run";
    EXPECT_EQ(fails[0]["text"], LocalizedString::GetString("913"));
    EXPECT_TRUE(run.eventStageNumList.empty()) << "the run is removed";
    EXPECT_TRUE(OnStack(UI_VIEW::EventLobbyScene)) << "the view waits for the notice";

    Tap(UI_VIEW::EventFailPopup, "btnOk");
    world.RunFrames(120);
    EXPECT_FALSE(OnStack(UI_VIEW::EventFailPopup));
    EXPECT_FALSE(OnStack(UI_VIEW::EventLobbyScene));
    EXPECT_EQ(EventWorldMap::instance(), nullptr) << "the event map goes with it";
    LobbyScene* lobby = LobbyScene::Find();
    ASSERT_NE(lobby, nullptr);
    EXPECT_TRUE(lobby->gameObject()->activeInHierarchy());
}

}  // namespace
