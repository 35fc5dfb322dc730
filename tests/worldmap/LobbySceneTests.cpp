/*
 * Runs the lobby scene in a stepped world and checks what it leaves behind: label texts, active
 * objects, open views, queued popups and trace events. Tests first put values into shared state
 * such as LocalData, the preferences, the build setting or the device clock, then have the lobby
 * read them through SetDatas, Show or a server reply. Slides, coins and popups take time, so
 * frames are run before the results are read, at 0.02 seconds a frame. Overrides of global state
 * are undone by small guard structs or by a reset at the end.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "WorldMapTestSupport.h"
#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/StageClearRewardData.h"
#include "core/Util.h"
#include "engine/codec/JsonRecord.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TweenPosition.h"
#include "events/EventSkinData.h"
#include "events/StarRewardData.h"
#include "events/StarRewardIcon.h"
#include "fx/CoinObject.h"
#include "fx/EffectManager.h"
#include "fx/EffectTemplates.h"
#include "popups/RewardBoxEventPopup.h"
#include "popups/UIReward.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalizedString.h"
#include "ui/PopupManager.h"
#include "ui/UIDimmedArea.h"
#include "worldmap/LobbyScene.h"

using worldmap_test::WheelTest;

namespace {

// Adds to the wheel fixture a pointer to its lobby, a reader for labels by path, and a star-box
// event that a test can switch on.
class LobbyTest : public WheelTest {
protected:
    // The base must be set up first, as the lobby is looked up in the scene it makes.
    void SetUp() override {
        WheelTest::SetUp();
        lobby = LobbyScene::Find();
        ASSERT_NE(lobby, nullptr);
    }
    std::string Text(const char* path) const {
        engine::GameObject* object = lobby->gameObject()->Find(path);
        auto* label = object ? object->GetComponent<engine::ui::Label>() : nullptr;
        return label ? label->text() : "<none>";
    }
    // A star-box event of three boxes needing nine stars, shown from the first stage.
    void StarBoxEvent() {
        P_EventInfo info;
        // The record goes through the same parsing as a server event. The three boxes differ in
        // their rewards, so a test can tell from the reward which one was opened. An assertion
        // that fails here leaves this helper, not the test that called it.
        ASSERT_TRUE(engine::codec::ParseRecord(
            R"({"event_code":"STAR_REWARDS","add_info":{"PREIOD":"2026-01-01 00:00:00~2036-12-31 23:59:59",
                "START_STAGE":"1","REQ_STAR":"9","PROB_ON_0":"5","REWARD_ON_0":"RUBY:5",
                "PROB_ON_1":"3","REWARD_ON_1":"RUBY:10,B_01_HAMMER:1","PROB_ON_2":"2","REWARD_ON_2":"RUBY:20"}})",
            info));
        // The event is only stored here; a lobby that is already showing picks it up at the next
        // SetDatas.
        LocalData::starRewardData->LoadData(info);
    }

    LobbyScene* lobby = nullptr;
};

TEST_F(LobbyTest, TheWalletLabelsShowLivesTheirCountdownAndTheTip) {
    PlayerData& player = *LocalData::playerData;
    // Five lives count as full, so the row shows the full text in place of a countdown.
    player.lifeCount(5);
    lobby->SetDatas();
    EXPECT_EQ(Text("menuIcons/heartAndRuby/heart/lblHeartFull"),
              LocalizedString::GetString(LobbyScene::kLifeFullText));
    EXPECT_EQ(Text("menuIcons/heartAndRuby/heart/lblHeartAmount"), "5");
    // While lives are free, "~" takes the place of the number. SetLifeCount alone is enough to
    // refresh the label.
    player.IsLifeFree(true);
    lobby->SetLifeCount();
    EXPECT_EQ(Text("menuIcons/heartAndRuby/heart/lblHeartAmount"), "~");
    // Minutes have no leading zero, and the hours part appears once a full hour is reached: 600
    // seconds give 10:00, 3600 give 1:00:00.
    EXPECT_EQ(Util::GetTimeString(59), "0:59");
    EXPECT_EQ(Util::GetTimeString(600), "10:00");
    EXPECT_EQ(Util::GetTimeString(3600), "1:00:00");

    // The tip's text is worked out from the argument alone, without a scene: 3 gives a visible tip
    // with its gauge width, 6 gives none.
    const LobbyScene::TipText tip = LobbyScene::MakeTipText(3);
    EXPECT_TRUE(tip.visible);
    EXPECT_EQ(tip.description, "36" + LocalizedString::GetString("5105"));
    EXPECT_EQ(tip.gaugeWidth, 81);
    EXPECT_FALSE(LobbyScene::MakeTipText(6).visible);
}

// The head-stage button glows under its "Icon", one glow at a time: a refresh while it plays
// makes no second one. The tutorial tip's backlight lights its outer layer only for a newly
// reached stage, and a press on the tip opens the chest popup of the next stage-clear chest.
TEST_F(LobbyTest, TheHeadStageButtonGlowsOnceAndTheTipLightsAndOpensTheNextChest) {
    // The effect manager is created and given a frame before the lobby asks for its glow.
    EffectManager::GetInstance();
    world.RunFrames(1);
    // The result is dropped on purpose: taking the events empties what was captured so far, so the
    // count below starts with the two refreshes.
    Events("fx");
    lobby->SetDatas();
    lobby->SetDatas();
    int glows = 0;
    // Events without a name fall back to an empty string and are not counted.
    for (const nlohmann::json& line : Events("fx"))
        glows += line.value("name", "") == "fx_lobby_stage_button_001";
    EXPECT_EQ(glows, 1) << "a new glow only once the last has gone";
    engine::GameObject* icon =
        lobby->gameObject()->Find("sidePos/sideIcons/selectStage/btnHeadStageOpen/Icon");
    ASSERT_NE(icon->Find("fx_lobby_stage_button_001"), nullptr);

    // The tip: head stage 105 is index 4; the stored index 2 makes it a newly reached stage.
    EffectTemplates::Register("fx_Tutorial_Backlight_001",
                              [](const std::string& name, engine::GameObject* parent) {
                                  engine::GameObject* root = engine::GameObject::Create(name, parent);
                                  engine::GameObject::Create("fx_Tutorial_Backlight_03", root);
                                  return root;
                              });
    // Resets the templates when the test ends, also when a failed assertion leaves it early.
    struct EffectsBack {
        ~EffectsBack() { EffectTemplates::Reset(); }
    } effectsBack;
    // The stage reached has index 4. A stored 2 is behind it, so the layer is lit; a stored 4
    // means that the stage is already known, and it stays dark.
    for (const auto& [stored, lit] : {std::pair{2, true}, std::pair{4, false}}) {
        SCOPED_TRACE(stored);
        // Must be set again in each round, since SetTutoTipTween overwrites it with the current
        // index, 4.
        engine::io::PreferenceStore::SetInt("Tutorial_Stage_Index", stored);
        lobby->SetTutoTipTween();
        engine::GameObject* tip = lobby->gameObject()->Find("tutorialTip/LobbyTutorialTip");
        ASSERT_TRUE(tip->activeSelf());
        engine::GameObject* light = tip->Find("fx_Tutorial_Backlight_001");
        ASSERT_NE(light, nullptr);
        EXPECT_EQ(light->Find("fx_Tutorial_Backlight_03")->activeSelf(), lit);
        EXPECT_EQ(engine::io::PreferenceStore::GetInt("Tutorial_Stage_Index"), 4);
    }
    // The preference outlives the lobby, so it is removed before other tests can read it.
    engine::io::PreferenceStore::DeleteKey("Tutorial_Stage_Index");
    // Empties earlier popup events, so that exactly one is left after the click.
    Events("lobby.chestPopup");
    lobby->gameObject()
        ->Find("tutorialTip/LobbyTutorialTip/btnBox")
        ->GetComponent<engine::ui::Button>()
        ->Click();
    const auto chests = Events("lobby.chestPopup");
    ASSERT_EQ(chests.size(), 1u);
    EXPECT_EQ(chests[0]["stageIndex"], LocalData::stageClearRewardData->GetOpenStageIndex());
}

// Until a server reply brings the orange balance (offline, or before the login) the player
// holds -1 oranges, which is no count: the label stays empty; a known balance shows with
// thousands separators, 0 included.
TEST_F(LobbyTest, TheOrangeLabelIsEmptyUntilTheBalanceIsKnown) {
    // Init puts the balance back to -1, the unknown state, whatever a test before it left behind.
    LocalData::playerData->Init();
    ASSERT_EQ(LocalData::playerData->orange(), -1);
    lobby->SetDatas();
    EXPECT_EQ(Text("menuIcons/heartAndRuby/orange/lblOrangeAmount"), "");
    const struct {
        int balance;
        const char* shown;
    } cases[] = {{0, "0"}, {7, "7"}, {1234, "1,234"}};
    // No SetDatas is called in this loop, so the label must follow the broadcast by itself. The
    // cases cover zero, a plain number and one that needs a separator.
    for (const auto& c : cases) {
        LocalData::playerData->orange(c.balance);  // broadcasts "RefreshOrangeAmout"
        EXPECT_EQ(Text("menuIcons/heartAndRuby/orange/lblOrangeAmount"), c.shown) << c.balance;
    }
}

TEST_F(LobbyTest, HidingTheHudSlidesItsPartsAwayAndShowingBringsThemBack) {
    engine::GameObject* wallet = lobby->gameObject()->Find("menuIcons/heartAndRuby");
    engine::GameObject* side = lobby->gameObject()->Find("sidePos/sideIcons");
    // The resting places are noted first, so the slide can be checked as an offset from them and
    // the return as an exact match.
    const engine::Vector3 walletHome = wallet->localPosition();
    const engine::Vector3 sideHome = side->localPosition();
    lobby->HideUI();
    EXPECT_FALSE(lobby->isShowUI());
    // The half rounds the number of frames to the nearest whole one. A quotient that came out as
    // 14.999 would be cut to 14 by the cast and stop the slide a frame short; with the half added
    // it gives 15.
    world.RunFrames(static_cast<int>(LobbyScene::kHudSlideSeconds / 0.02f + 0.5f));
    // The wallet leaves along y and the side icons along x, both by the same distance.
    EXPECT_FLOAT_EQ(wallet->localPosition().y, walletHome.y + LobbyScene::kHudSlideDistance);
    EXPECT_FLOAT_EQ(side->localPosition().x, sideHome.x + LobbyScene::kHudSlideDistance);
    EXPECT_TRUE(wallet->activeInHierarchy()) << "the parts slide, they stay active";
    lobby->ShowUI();
    world.RunFrames(static_cast<int>(LobbyScene::kHudSlideSeconds / 0.02f + 0.5f));
    EXPECT_EQ(wallet->localPosition(), walletHome);
    EXPECT_EQ(side->localPosition(), sideHome);
}

TEST_F(LobbyTest, TwelveRubiesFlyInAsFiveCoinsAndTheLabelCountsUp) {
    // 12 / 5 gives 2 for each coin, and the last one also takes the remainder of 2, so the shares
    // add up to 12 again.
    EXPECT_EQ(LobbyScene::CoinShares(12), (std::vector<int>{2, 2, 2, 2, 4}));
    // This is the balance from which the label starts counting, so it must be set before the coins
    // are made.
    LocalData::playerData->PreRubyAmount(1000);
    // Empties the trace, so the landings read below belong to this flight alone.
    engine::Trace::TakeCaptured();
    lobby->SetCoinSpine(12);
    // The label is read before any frame has run: the coins are there, but none has landed, so
    // nothing is added yet.
    EXPECT_EQ(Text("menuIcons/heartAndRuby/ruby/lblRubyAmount"), "1,000") << "the balance before the reward";
    EXPECT_EQ(lobby->gameObject()->GetComponentsInChildren<CoinObject>().size(), 5u);
    world.RunFrames(80);  // every coin lands within 1.2 s
    std::vector<int> landed;
    for (const nlohmann::json& line : Events("lobby.coin"))
        landed.push_back(line["count"]);
    // The order in which the coins land is not part of the check, so the shares are sorted before
    // they are compared.
    std::sort(landed.begin(), landed.end());
    EXPECT_EQ(landed, (std::vector<int>{2, 2, 2, 2, 4}));
    EXPECT_EQ(Text("menuIcons/heartAndRuby/ruby/lblRubyAmount"), "1,012");
    // The stored starting balance has moved on with the label, so another reward would count from
    // 1012.
    EXPECT_EQ(LocalData::playerData->PreRubyAmount(), 1012);
    EXPECT_EQ(lobby->getCoinCount, 0) << "the count starts again after the last coin";
    EXPECT_TRUE(lobby->gameObject()->GetComponentsInChildren<CoinObject>().empty());
}

TEST_F(LobbyTest, AClaimedStarBoxOpensThePickedBoxAndAnEmptyAnswerConsumesNothing) {
    StarBoxEvent();
    StarRewardData& box = *LocalData::starRewardData;
    // Nine is exactly the number of stars the event asks for, so the box can be opened.
    box.currentStarCount(9);
    ASSERT_TRUE(box.IsOpenReward());
    lobby->SetDatas();
    engine::GameObject* icon = lobby->gameObject()->Find("eventPos/eventIcons/btnStarReward");
    ASSERT_NE(icon, nullptr);
    EXPECT_TRUE(icon->activeSelf()) << "the star-box icon shows while the event runs";
    EXPECT_EQ(Text("eventPos/eventIcons/btnStarReward/lblStarCount"), "9 / 9");
    EXPECT_TRUE(icon->Find("imgArrow")->activeSelf()) << "a full box shows its arrow";

    // Nothing picked: the stars stay, no reward popup.
    lobby->OnStarRewardReply("ToC_REWARD_STARBOX", R"({"result":0,"star_num":9})");
    // A result of 0 means that no box was picked, so neither the stars nor the views change.
    EXPECT_EQ(box.currentStarCount(), 9);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    // The body looks like a picked box, but the command is an error, so the result in it is
    // ignored.
    lobby->OnStarRewardReply("ToC_ERROR", R"({"result":2})");
    EXPECT_EQ(box.currentStarCount(), 9);

    // Box 2 of the reply is the second kept box (index 1).
    engine::Trace::TakeCaptured();
    // The reply numbers the boxes from 1 and the kept list starts at 0, so 2 becomes index 1.
    // star_num is the balance after the claim and replaces the count.
    lobby->OnStarRewardReply("ToC_REWARD_STARBOX", R"({"result":2,"star_num":0})");
    EXPECT_EQ(box.pickBoxNumber(), 1);
    EXPECT_EQ(box.currentStarCount(), 0) << "the stars are consumed";
    // The popup gets a frame to open before the view stack is read.
    world.RunFrames(1);
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    EXPECT_FALSE(lobby->isShowUI());
    const auto shown = Events("lobby.starReward");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]["look"], StarRewardIcon::kBoxStyle);
    // Box 2 carries two rewards in one text, "RUBY:10,B_01_HAMMER:1"; they arrive as two entries
    // in the same order.
    EXPECT_EQ(shown[0]["rewards"],
              nlohmann::json::parse(R"([{"code":"RUBY","amount":10},{"code":"B_01_HAMMER","amount":1}])"));
    // The flag stays set while the reward waits to be received; the next test sees it cleared
    // after the receive button.
    EXPECT_TRUE(LocalData::stageClearRewardData->isOpenRewardBoxEvent);
}

// The claimed box's road through the reward box (view 42): the HUD slides away, the map stands
// still under a 0.72 backdrop, the box shows look 4; once received it asks the event column to
// refresh, the HUD comes back and the map moves again.
TEST_F(LobbyTest, TheClaimedStarBoxIsReceivedThroughTheRewardBox) {
    // The wheel is made so that there is a map whose pause can be followed from the claim to the
    // end.
    WorldMapScroll* map = MakeWheel();
    StarBoxEvent();
    StarRewardData& box = *LocalData::starRewardData;
    box.currentStarCount(9);
    // Set by hand so that the claim can be seen to clear it.
    box.needOpenBox = true;
    lobby->SetDatas();
    int refreshes = 0;
    // The listener writes to a local counter, so it is removed at the end of the test, before the
    // counter goes out of scope.
    const auto listener =
        Messenger::AddListener<>(MessengerEvent::RefreshEventInfo, [&refreshes] { ++refreshes; });
    lobby->OnStarRewardReply("ToC_REWARD_STARBOX", R"({"result":1,"star_num":0})");
    world.RunFrames(1);
    UIManager* views = UIManager::GetInstance();
    EXPECT_EQ(views->GetTopViewType(), UI_VIEW::RewardBoxEventPopup);
    auto* popup = views->GetpnlView<RewardBoxEventPopup>(UI_VIEW::RewardBoxEventPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->_boxNumber, StarRewardIcon::kBoxStyle);
    ASSERT_EQ(popup->_rewardDataList.size(), 1u);
    // This time the result is 1, which leads to index 0 and its five rubies.
    EXPECT_EQ(popup->_rewardDataList[0].amount, 5) << "box 1 of the reply is the first kept box";
    EXPECT_FALSE(box.needOpenBox);
    EXPECT_TRUE(map->isPaused());
    EXPECT_FALSE(lobby->isShowUI());
    // 15 frames are 0.3 seconds, enough for the backdrop to fade in. The small tolerance allows
    // for rounding in the float alpha.
    world.RunFrames(15);
    EXPECT_GE(views->GetDimmedArea()->alpha(), 0.72f - 1e-4) << "the backdrop is up";
    // The reward flies out of the box as the shared reward cell, with its amount.
    for (int frame = 0; frame < 250 && !popup->btnReceiveStep2->gameObject()->activeSelf(); ++frame)
        world.RunFrames(1);
    ASSERT_TRUE(popup->btnReceiveStep2->gameObject()->activeSelf());
    ASSERT_EQ(popup->_uiRewardList.size(), 1u);
    // The pointers are checked one after the other, so a missing cell or label fails the test here
    // instead of being dereferenced.
    ASSERT_NE(popup->_uiRewardList[0].get(), nullptr);
    const UIReward* cell = popup->_uiRewardList[0]->GetComponent<UIReward>();
    ASSERT_NE(cell, nullptr);
    ASSERT_NE(cell->lblAmount.get(), nullptr);
    ASSERT_NE(cell->imgReward.get(), nullptr);
    EXPECT_EQ(cell->lblAmount->text(), "x5");
    EXPECT_TRUE(cell->imgReward->gameObject()->activeInHierarchy());
    // Refreshes may have been sent before this point, so the check counts from here and expects
    // one more.
    const int before = refreshes;

    popup->OnClickReceiveStep2();
    // Gives the popup time to close. The view, the pause and the HUD are all restored by then.
    world.RunFrames(12);
    EXPECT_EQ(refreshes, before + 1) << "the on-received action";
    EXPECT_FALSE(LocalData::stageClearRewardData->isOpenRewardBoxEvent);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::RewardBoxEventPopup));
    EXPECT_FALSE(map->isPaused());
    EXPECT_TRUE(lobby->isShowUI());
    Messenger::RemoveListener(MessengerEvent::RefreshEventInfo, listener);
}

TEST_F(LobbyTest, ButtonsAreDeadWhileTheLobbyInputIsLocked) {
    StarBoxEvent();
    // A pending stage success is what locks the input. The assertion makes sure that the lock is
    // really on, since the checks below would prove little without it.
    LocalData::successStageEvent = true;
    ASSERT_TRUE(LocalData::InputLockLobbyEvent());
    lobby->OnClickStarReward();
    lobby->OnClickHeadStageOpen();
    // A view needs a frame to open, so checking without one would pass even if a click had got
    // through.
    world.RunFrames(1);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::StarChestPopup));
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::StartPopup));
    // Lifts the lock. The same handler now opens its popup, which shows that it was the lock that
    // stopped it, and the shared flag is left off for later tests.
    LocalData::successStageEvent = false;
    lobby->OnClickStarReward();  // too few stars: the star-chest popup
    world.RunFrames(1);
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::StarChestPopup));
}

// The popups that waited for the player's arrival open one second after the show; with server
// popups pending, a heart shortage from the stage opens nothing beside them.
TEST_F(LobbyTest, ServerPopupsOpenASecondAfterTheShowAndTheHeartShortageWaits) {
    P_PopupInfo notice;
    notice.type = "COMMON";
    notice.title = "News";
    notice.message = "Welcome back";
    // The list is optional: one that is present means popups are waiting, and it is empty again
    // once the lobby has handed them over.
    LocalData::enterLobbyPopupList = std::vector<P_PopupInfo>{notice};
    LocalData::exitGameSceneHeartShortage = true;
    PopupManager* popups = PopupManager::GetInstance();
    // The queue must start empty, as the checks below use plain counts.
    ASSERT_EQ(popups->GetPopupCount(), 0);
    lobby->OnCompleteShowAction();
    // 49 frames make 0.98 seconds; the one after the check completes the full second.
    world.RunFrames(49);
    EXPECT_EQ(popups->GetPopupCount(), 0) << "nothing before the second is up";
    world.RunFrames(1);
    const std::vector<PopupData> queue = popups->GetQueue();
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_EQ(queue[0].message, "Welcome back");
    // A few more frames give the heart popup its chance to open, so its absence is a result and
    // not a matter of timing.
    world.RunFrames(5);
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::HeartPopup));
    EXPECT_FALSE(LocalData::enterLobbyPopupList) << "the server's list is handed over once";
}

// The developer test commands and the stage-reload subscription exist on the development
// servers' builds only.
TEST_F(LobbyTest, DeveloperCommandsAreRefusedOnTheRealServersBuild) {
    // The same commands run once for the refused build and once for an allowed one, starting each
    // time from a reset build setting.
    for (const SERVER target : {SERVER::real, SERVER::alpha}) {
        SCOPED_TRACE(std::string(ServerText(target)));
        BuildSetting::ResetForTests();
        BuildSetting::instance().targetServer = target;
        const bool allowed = target != SERVER::real;
        PopupManager* popups = PopupManager::GetInstance();
        const int before = popups->GetPopupCount();
        // Each command reports whether it was allowed to run. Together the four add three popups
        // to the queue on the allowed build and none on the other.
        EXPECT_EQ(lobby->OpenPiggyCompletePopup(), allowed);
        EXPECT_EQ(lobby->TestPurchasePopup(), allowed);
        EXPECT_EQ(lobby->TestNormalTest(), allowed);
        EXPECT_EQ(lobby->OpenStartItemPopup(), allowed);
        EXPECT_EQ(popups->GetPopupCount() - before, allowed ? 3 : 0);
        if (allowed) {
            const std::vector<PopupData> queue = popups->GetQueue();
            ASSERT_GE(queue.size(), 3u);
            // Counted from the end, so entries that were in the queue before do not matter: the
            // piggy popup came first of the three, and the last one has text 316.
            const PopupData& piggy = queue[queue.size() - 3];
            EXPECT_EQ(piggy.message, LocalizedString::GetString("6713"));
            EXPECT_EQ(piggy.add_info.at("spine_ani_name"), "03_finish");
            EXPECT_EQ(piggy.add_info.at("piggy_popup"), "complete");
            EXPECT_EQ(queue[queue.size() - 1].message, LocalizedString::GetString("316"));
        }
        // The lobby listens for the developer stage reload only where the tools exist.
        const size_t listeners = Messenger::ListenerCount(MessengerEvent::ConnectComplete);
        lobby->OnCompleteShowAction();
        EXPECT_EQ(Messenger::ListenerCount(MessengerEvent::ConnectComplete) - listeners, allowed ? 1u : 0u);
        // Empties the queue so that the popups of one round do not reach the next.
        popups->ClearQueue();
    }
    BuildSetting::ResetForTests();
}

}  // namespace

namespace {

TEST_F(LobbyTest, TheRubyCounterCarriesTheSaleBadgeWhileTheRubySaleRuns) {
    // The clock is fixed, so the time left in the sale is the same on every run.
    Util::SetDeviceClockForTests([] { return int64_t{1710072000}; });  // 2024-03-10 12:00:00 UTC
    // Gives the real clock back when the test ends, also after an early exit.
    struct ClockBack {
        ~ClockBack() { Util::ResetForTests(); }
    } clockBack;
    engine::GameObject* badge = lobby->gameObject()->Find("menuIcons/heartAndRuby/ruby/saleEvent");
    ASSERT_NE(badge, nullptr);
    lobby->SetDatas();
    EXPECT_FALSE(badge->activeSelf()) << "no sale";
    // From noon on 10 March to 17:00 on 12 March is two days and five hours; the label gives the
    // whole days, 2, followed by their unit.
    LocalData::SetPriceTime(
        std::map<std::string, std::string>{{"RUBY", "2024-03-01 00:00:00~2024-03-12 17:00:00"}});
    lobby->SetDatas();
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(Text("menuIcons/heartAndRuby/ruby/saleEvent/lblTime"),
              "2" + LocalizedString::GetString("2504"));
    // An empty map takes the sale away, which hides the badge and also leaves no sale behind for
    // other tests.
    LocalData::SetPriceTime(std::map<std::string, std::string>{});
    lobby->SetDatas();
    EXPECT_FALSE(badge->activeSelf()) << "the sale is over";
}

// While a skin event runs, each side button whose themed art the atlas holds gives way to its
// twin ("lobby_<kind>_" + the key); the others stay plain. Once the skin is over every button is
// plain again, and the twins press as their buttons do.
TEST_F(LobbyTest, ASkinEventPutsTheSideButtonsThemedTwinsWhereTheirArtExists) {
    testsupport::TempFolder art("lobby-art");
    // A PNG header is all the atlas check reads.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // The lengths are given because the text holds zero bytes: without them the string would end
    // at the first one.
    png += std::string("\0\0\0\x60\0\0\0\x60", 8);
    // Art is written for two of the sprite names and the rest stay without. The file name is the
    // atlas name, an underscore and the sprite name. Binary mode keeps the line-break bytes in the
    // header unchanged.
    for (const char* sprite : {"lobby_plus_xmas", "lobby_ranking_xmas"})
        std::ofstream(art / (std::string(LobbyScene::kSkinAtlas) + "_" + sprite + ".png"), std::ios::binary)
            << png;
    engine::ui::SpriteAtlas::SetArtFolder(art.Path());
    // Declared after the folder, so it is destroyed first: the atlas lets go of the art folder
    // before the folder object itself goes.
    struct ArtBack {
        ~ArtBack() { engine::ui::SpriteAtlas::ResetForTests(); }
    } artBack;
    // Each call replaces the whole skin record and keeps the key "xmas", so the period is the one
    // thing that differs between the calls.
    const auto skin = [](const char* period) {
        P_EventInfo info;
        info.event_code = "EVT_SKIN";
        info.add_info["EVENT_KEY"] = "xmas";
        info.add_info["PREIOD"] = period;
        LocalData::eventSkinData = std::make_unique<EventSkinData>();
        LocalData::eventSkinData->EventParse(&info);
    };
    // The order matters: the expected lists below are read by position. The twin of each button
    // has the same path with "_event" added.
    const char* buttons[] = {
        "menuIcons/heartAndRuby/heart/btnHeartPlus", "menuIcons/heartAndRuby/ruby/btnRubyPlus",
        "sidePos/sideIcons/setting/btnSetting",      "sidePos/sideIcons/mail/btnMail",
        "sidePos/sideIcons/ranking/btnRank",         "sidePos/sideIcons/minimap/btnMinimap",
        "sidePos/sideIcons/invite/btnInvite"};
    // Which twins show, in the order of `buttons`.
    const auto twinsShown = [&] {
        // Also checks that exactly one of each pair is active. If an object is missing, the list
        // is returned short, which avoids a null access and cannot equal an expected list of
        // seven.
        std::vector<bool> shown;
        for (const char* path : buttons) {
            engine::GameObject* plain = lobby->gameObject()->Find(path);
            engine::GameObject* twin = lobby->gameObject()->Find(std::string(path) + "_event");
            EXPECT_TRUE(plain && twin) << path;
            if (!plain || !twin) return shown;
            EXPECT_NE(plain->activeSelf(), twin->activeSelf()) << path << ": one of the pair shows";
            shown.push_back(twin->activeSelf());
        }
        return shown;
    };
    const std::vector<bool> plain(7, false);
    EXPECT_EQ(twinsShown(), plain) << "no skin";

    skin("2000-01-01 00:00:00~2099-01-01 00:00:00");
    lobby->Show({});
    // Both plus buttons use the same sprite, so one art file brings out the twins of hearts and
    // rubies; the third is the ranking button.
    EXPECT_EQ(twinsShown(), (std::vector<bool>{true, true, false, false, true, false, false}));
    // Reads the name from the twin itself, so it also works for a twin that is hidden.
    const auto sprite = [&](const char* path) {
        engine::GameObject* twin = lobby->gameObject()->Find(std::string(path) + "_event");
        return twin->GetComponent<engine::ui::Sprite>()->spriteName;
    };
    EXPECT_EQ(sprite(buttons[0]), "lobby_plus_xmas");
    EXPECT_EQ(sprite(buttons[2]), "lobby_setting_xmas") << "named, though its art is missing";
    EXPECT_EQ(sprite(buttons[4]), "lobby_ranking_xmas");
    // The tap is aimed at where the twin stands on the screen, so the lobby gets 40 frames to
    // settle after the show.
    world.RunFrames(40);
    engine::GameObject* twin = lobby->gameObject()->Find("menuIcons/heartAndRuby/heart/btnHeartPlus_event");
    // The tap goes through the input, not straight to a handler, so the twin must be active,
    // within reach and wired up to open the popup.
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(twin));
    world.RunFrames(2);
    EXPECT_TRUE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::HeartPopup))
        << "the twin opens hearts";

    // The key and the art are the same as before and the period alone lies in the past, so the
    // plain buttons return because of the date.
    skin("2000-01-01 00:00:00~2001-01-01 00:00:00");
    lobby->Show({});
    EXPECT_EQ(twinsShown(), plain) << "the skin is over";
}

}  // namespace
