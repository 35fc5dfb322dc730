#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "board/PhaseState.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Trace.h"
#include "engine/ui/Button.h"
#include "engine/ui/Input.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRoot.h"
#include "events/LadyBugCrownData.h"
#include "ingame_ui/IngameLadybugExitPopup.h"
#include "ingame_ui/IngameMissionItemPopup.h"
#include "pieces/Candy.h"
#include "shop/ADData.h"
#include "tests/ingame_ui/SceneFixture.h"
#include "ui/LocalizedString.h"
#include "ui/PopupData.h"
#include "ui/PopupManager.h"

namespace {

constexpr const char* kNoSale = "";

// The continue offer of a failed stage, outside the developer mode unless asked, with the
// player's rubies and the "C_01_MOVE5" row of the test.
class ContinueOfferTest : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        LocalData::Init();
        engine::Trace::CaptureForTests(true);
    }
    void TearDown() override {
        engine::Trace::CaptureForTests(false);
        events.clear();
        SceneTest::TearDown();
        LocalData::Reset();
        LadyBugCrownData::ResetForTests();
    }

    static void SetPrice(int price, int original, const std::string& salePeriod) {
        PriceTable table;
        if (price > 0) table["CONTINUE"]["C_01_MOVE5"] = {P_Price{price, original, 1, 1, "RUBY", {}}};
        LocalData::SetPriceData(table, false);
        std::map<std::string, std::string> periods;
        if (!salePeriod.empty()) periods["CONTINUE"] = salePeriod;
        LocalData::SetPriceTime(periods);
    }
    static void SetAds(bool on, int64_t waitSeconds) {
        P_EventInfo config;
        config.event_code = "AD_CONFIG";
        config.add_info = {{"CONTINUE_AD_USE", on ? "1" : "0"}, {"CONTINUE_COUNT", "5"}};
        LocalData::adData->ParseADData(config);
        LocalData::adData->ParseAdCurrentCount({{"continue", 0}});
        LocalData::adData->ParseAdNextTime(
            {{"continue1", static_cast<int32_t>(Util::GetCurrentUTCTime() + waitSeconds)}});
    }

    // A stage that carries the lady-bug crown at `level`, with the price row of the test.
    static void CrownStage(int level) {
        SetPrice(1200, 0, kNoSale);
        LadyBugCrownData::SetHooks({[] { return true; }, {}, {}});
        P_EventInfo event;
        event.event_code = "THREE_SUPPORT";
        event.add_info = {{"PREIOD", "2000-01-01 00:00:00~2099-01-01 00:00:00"}};
        LocalData::_ladyBugCrown->SetEventData(event);
        LocalData::_ladyBugCrown->SetCorwnLevel(level);
    }

    // Builds the stage, fails it out of moves and waits until the offer has finished showing.
    IngameMissionItemPopup* OpenOffer(ReservedFinishType failure = ReservedFinishType::FailedTurnOver) {
        nlohmann::json stage = StageJson(9, 9);
        stage["subStages"][0]["stageInfo"]["eGameMode"] = static_cast<int>(gameMode);
        if (!ingame_test::BuildSingleStageScene(*world, stage, reporter)) return nullptr;
        manager = StageManager::GetInstance();
        DebugManager::_OnlyOneSceneIngame = developerMode;
        if (StepUntil([&] { return Settled(); }) < 0) return nullptr;
        manager->ReserveFinishGame(failure);
        UIManager* views = UIManager::GetInstance();
        StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); });
        auto* offer = views->GetpnlView<IngameMissionItemPopup>(UI_VIEW::PopupIngameMissionItem);
        if (offer) StepUntil([&] { return !offer->isPlayAnimation(); });
        return offer;
    }
    // The traced events so far.
    const std::vector<nlohmann::json>& Events() {
        for (nlohmann::json& event : engine::Trace::TakeCaptured())
            events.push_back(std::move(event));
        return events;
    }
    bool Sent(const std::string& request) {
        for (const nlohmann::json& event : Events())
            if (event["ev"] == "net.request" && event.value("cmd", "") == request) return true;
        return false;
    }

    // Taps the screen at a UI point and lets the press and the release land.
    void TapAt(engine::Vector3 ui) {
        engine::ui::Input::Tap(engine::ui::UIRoot::UiToScreen({ui.x, ui.y}));
        StepUntil([] { return false; }, 3);
    }

    bool developerMode = false;
    GameMode gameMode = GameMode::GAMEMODE_NORMAL;
    std::vector<nlohmann::json> events;
};

}  // namespace

// The price label shows what is charged; the old price and its badge only during a sale.
TEST_F(ContinueOfferTest, ThePriceShownIsThePriceCharged) {
    const struct {
        int price;
        int original;
        const char* period;
        const char* label;
        const char* oldPrice;
    } cases[] = {
        {1200, 1500, "2000-01-01 00:00:00~2099-01-01 00:00:00", "1,200", "1500"},
        {1200, 1500, "2000-01-01 00:00:00~2001-01-01 00:00:00", "1,200", ""},
        {1200, 1500, kNoSale, "1,200", ""},
        {1200, 0, "2000-01-01 00:00:00~2099-01-01 00:00:00", "1,200", ""},
    };
    for (const auto& c : cases) {
        SetPrice(c.price, c.original, c.period);
        IngameMissionItemPopup* offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->priceLabel(), c.label) << c.period;
        EXPECT_EQ(offer->salePriceLabel(), c.oldPrice) << c.period;
        EXPECT_EQ(offer->saleShown(), std::string(c.oldPrice) != "") << c.period;
        EXPECT_TRUE(offer->purchaseEnabled());
        TearDown();
        SetUp();
    }
}

// While the offer pops in (its animator's "MissionFail"), presses on buy, close and the board
// view do nothing; once it has ended they act, and the bubble comes 1.5 s later. The two show
// effects start with the showing.
TEST_F(ContinueOfferTest, TheOfferTakesNoPressUntilItsPopInHasEnded) {
    SetPrice(1200, 0, kNoSale);
    LocalData::playerData->rubyAmount(5000);
    nlohmann::json stage = StageJson(9, 9);
    ASSERT_TRUE(ingame_test::BuildSingleStageScene(*world, stage, reporter));
    manager = StageManager::GetInstance();
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    manager->ReserveFinishGame(ReservedFinishType::FailedTurnOver);
    UIManager* views = UIManager::GetInstance();
    ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); }), 0);
    auto* offer = views->GetpnlView<IngameMissionItemPopup>(UI_VIEW::PopupIngameMissionItem);
    ASSERT_NE(offer, nullptr);
    auto* animator = offer->GetComponent<engine::anim::Animator>();
    ASSERT_NE(animator, nullptr);
    ASSERT_GE(StepUntil([&] {
                  return animator->GetCurrentAnimatorStateInfo(0).IsName(IngameMissionItemPopup::kShowState);
              }),
              0);
    ASSERT_TRUE(offer->isPlayAnimation());
    int fx = 0;
    for (const nlohmann::json& event : Events())
        if (event["ev"] == "fx")
            fx += event.value("name", "") == "fx_buy_5Turns_popup" ||
                  event.value("name", "") == "fx_buy_5Turns_popup_5";
    EXPECT_EQ(fx, 2) << "both show effects";
    for (const char* path :
         {"ItemBuyPopup/btnPurchase", "ItemBuyPopup/btnClose", "ItemBuyPopup/btnShowGameScene"})
        offer->gameObject()->Find(path)->GetComponent<engine::ui::Button>()->Click();
    world->Step();
    EXPECT_EQ(offer->answer(), "") << "a press during the pop-in buys nothing";
    EXPECT_FALSE(Sent("ToS_BUY_ITEM"));
    EXPECT_EQ(offer->visibleState(), IngameMissionItemPopup::VisibleState::NormalPopup);
    EXPECT_TRUE(views->IsTopView(UI_VIEW::PopupIngameMissionItem));

    ASSERT_GE(StepUntil([&] { return !offer->isPlayAnimation(); }), 0);
    const auto bubbles = [&] {
        int count = 0;
        for (const nlohmann::json& event : Events())
            count += event["ev"] == "fx" && event.value("name", "") == "popup_small";
        return count;
    };
    EXPECT_EQ(bubbles(), 0);
    const int frames = StepUntil([&] { return bubbles() > 0; });
    EXPECT_NEAR(frames, 75, 2) << "1.5 s after the pop-in";
    offer->gameObject()->Find("ItemBuyPopup/btnShowGameScene")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_EQ(offer->visibleState(), IngameMissionItemPopup::VisibleState::ShowBackground);
}

// Without a price row there is nothing to send: the buy button is off, the decline still works.
TEST_F(ContinueOfferTest, WithoutAPriceRowNothingIsSentAndDecliningStillWorks) {
    SetPrice(0, 0, kNoSale);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_FALSE(offer->purchaseEnabled());
    EXPECT_EQ(offer->priceLabel(), "");
    offer->OnClickPurchase();
    StepUntil([] { return false; }, 3);
    EXPECT_FALSE(Sent("ToS_BUY_ITEM"));
    offer->OnClickClose();
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
    EXPECT_GE(manager->GetGameState(), GameState::MissionFailActing);
}

// One ruby short: no request, the ruby shop in its stand-in, the offer kept underneath.
TEST_F(ContinueOfferTest, TooFewRubiesOpenTheRubyShopAndSendNothing) {
    SetPrice(1200, 0, kNoSale);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    LocalData::playerData->rubyAmount(1199);
    offer->OnClickPurchase();
    StepUntil([] { return false; }, 3);
    EXPECT_FALSE(Sent("ToS_BUY_ITEM"));
    UIManager* views = UIManager::GetInstance();
    EXPECT_TRUE(views->IsTopView(UI_VIEW::RubyShopPopup));
    EXPECT_TRUE(views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
    EXPECT_FALSE(offer->continued());
    EXPECT_EQ(manager->continueItemCount(), 0);
    // Closing the shop comes back to the offer.
    views->HidePanel(UI_VIEW::RubyShopPopup);
    StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); });
    EXPECT_TRUE(views->IsTopView(UI_VIEW::PopupIngameMissionItem));
    EXPECT_FALSE(offer->continued());
}

// Ads off or none left: the short layout; on: the layout with the ad group.
TEST_F(ContinueOfferTest, TheAdGroupSetsTheLayout) {
    for (const bool on : {false, true}) {
        SetPrice(1200, 0, kNoSale);
        SetAds(on, 0);
        IngameMissionItemPopup* offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        engine::GameObject* root = offer->gameObject();
        EXPECT_EQ(offer->adGroupShown(), on);
        EXPECT_FLOAT_EQ(root->Find("ItemBuyPopup/btnPurchase")->localPosition().y, on ? -63.9f : -94.0f);
        EXPECT_FLOAT_EQ(root->Find("ItemBuyPopup/btnShowGameScene")->localPosition().y,
                        on ? -485.6f : -407.2f);
        EXPECT_FLOAT_EQ(root->Find("GameView/btnBackMovePopup")->localPosition().y, on ? -485.6f : -407.2f);
        EXPECT_EQ(
            root->Find("ItemBuyPopup/Back_Panel/Background")->GetComponent<engine::ui::Sprite>()->height(),
            on ? 718 : 577);
        TearDown();
        SetUp();
    }
}

// The waiting time of the next ad, with the buttons off.
TEST_F(ContinueOfferTest, TheAdWaitingTimeShowsOnBothButtons) {
    const struct {
        int64_t seconds;
        const char* text;
    } cases[] = {{65, "1:05"}, {605, "10:05"}, {3725, "1:02:05"}};
    for (const auto& c : cases) {
        SetPrice(1200, 0, kNoSale);
        SetAds(true, c.seconds);
        IngameMissionItemPopup* offer = OpenOffer();
        ASSERT_NE(offer, nullptr);
        engine::GameObject* root = offer->gameObject();
        const auto label = [&](const char* path) {
            return root->Find(path)->GetComponent<engine::ui::Label>()->text();
        };
        const auto sprite = [&](const char* path) {
            return root->Find(path)->GetComponent<engine::ui::Sprite>()->spriteName;
        };
        // The clock may have turned a second since the offer opened.
        const std::string shown = label("ItemBuyPopup/groupAD/ad1/btnAd/coolTime");
        EXPECT_TRUE(shown == c.text || shown == Util::GetTimeString(c.seconds - 1)) << shown;
        EXPECT_EQ(Util::GetTimeString(c.seconds), c.text);
        EXPECT_EQ(label("ItemBuyPopup/groupAD/ad2/btnAd/coolTime"), shown);
        EXPECT_EQ(sprite("ItemBuyPopup/groupAD/ad1/btnAd/btnName/icon"), "img_btn_ads_off");
        EXPECT_EQ(sprite("ItemBuyPopup/groupAD/ad2/btnAd/icon"), "img_btn_ads_offx2");
        EXPECT_FALSE(
            root->Find("ItemBuyPopup/groupAD/ad1/btnAd")->GetComponent<engine::ui::Button>()->isEnabled());
        TearDown();
        SetUp();
    }
}

// No video loaded: the ad button only shows the notice; the offer can still be declined.
TEST_F(ContinueOfferTest, WithoutAVideoTheAdButtonShowsTheNotice) {
    SetPrice(1200, 0, kNoSale);
    SetAds(true, 0);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    offer->OnClickADShow();
    StepUntil([] { return false; }, 2);
    PopupManager* popups = PopupManager::PeekInstance();
    ASSERT_NE(popups, nullptr);
    const PopupData* shown = popups->nowPopupData();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->message, LocalizedString::GetString("6508"));
    EXPECT_EQ(shown->buttonType, "Close");
    EXPECT_EQ(shown->add_info.at("MOVE_TO"), "HEAD");
    EXPECT_FALSE(offer->isShowAD);
    EXPECT_FALSE(Sent("ToS_START_AD"));
}

// An ad flow on its way keeps the offer: the close button and the back key do nothing.
TEST_F(ContinueOfferTest, AnAdOnItsWayKeepsTheOffer) {
    SetPrice(1200, 0, kNoSale);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    offer->isShowAD = true;
    offer->OnClickClose();
    EXPECT_FALSE(offer->CallAndoirdBackKey());
    EXPECT_TRUE(UIManager::GetInstance()->IsTopView(UI_VIEW::PopupIngameMissionItem));
    offer->EndADEvent(false);
    EXPECT_FALSE(offer->isShowAD);
    offer->OnClickClose();
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
}

// Any other failure kind shows and hides the view in the same step and starts the fail acting.
TEST_F(ContinueOfferTest, OtherFailuresGetNoOffer) {
    if (!Build(9, 9)) FAIL();
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    manager->ReserveFinishGame(ReservedFinishType::FailedTimeOver);
    UIManager* views = UIManager::GetInstance();
    bool everShown = false;
    const int frames = StepUntil([&] {
        everShown = everShown || views->IsTopView(UI_VIEW::PopupIngameMissionItem);
        return manager->GetGameState() >= GameState::MissionFailActing;
    });
    EXPECT_GE(frames, 0);
    EXPECT_FALSE(everShown);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
    auto* offer = views->GetpnlView<IngameMissionItemPopup>(UI_VIEW::PopupIngameMissionItem);
    ASSERT_NE(offer, nullptr);
    EXPECT_EQ(offer->savedFinishType(), ReservedFinishType::FailedTimeOver);
}

// The developer single-stage mode grants the continue without a request; a real build never.
TEST_F(ContinueOfferTest, TheFreeContinueIsTheDevelopersOnly) {
    developerMode = true;
    SetPrice(1200, 0, kNoSale);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->rubyFree());
    EXPECT_EQ(offer->priceLabel(), "");
    offer->OnClickPurchase();
    EXPECT_TRUE(offer->continued());
    EXPECT_FALSE(Sent("ToS_BUY_ITEM"));
    EXPECT_EQ(manager->continueItemCount(), 1);
    EXPECT_TRUE(LocalData::playerData->IsUsedContinueItem("C_01_MOVE5"));
    bool traced = false;
    for (const nlohmann::json& event : Events())
        traced = traced || (event["ev"] == "stage.continue" && event["item"] == "C_01_MOVE5" &&
                            event["moves"] == 5 && event["via"] == "free");
    EXPECT_TRUE(traced);
}

// A balance stage's continue adds no moves: the cross item is proposed at the board's middle with
// the use button off; a touch of the board moves it and switches the button on, and using it
// clears once every piece of its row and column through the board's removal, counted for the
// goals, and plays on.
TEST_F(ContinueOfferTest, ABalanceStagesContinueIsTheCrossItem) {
    developerMode = true;
    gameMode = GameMode::GAMEMODE_BALANCE;
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    const int turns = manager->GetStageState().GetTurn();
    offer->OnClickPurchase();
    using Item = IngameMissionItemPopup::MissionItemType;
    EXPECT_EQ(offer->savedMissionItem(), Item::MissionItemType_CrossDestroy);
    EXPECT_EQ(offer->visibleState(), IngameMissionItemPopup::VisibleState::ActivateItem);
    EXPECT_EQ(offer->savedRow(), 4);
    EXPECT_EQ(offer->savedColumn(), 4);
    EXPECT_FALSE(offer->useItemEnabled());
    EXPECT_EQ(manager->continueItemCount(), 1);
    PhaseState* phase = manager->GetCurPhaseState();
    ASSERT_NE(phase, nullptr);
    ASSERT_NE(offer->crossMarker(), nullptr);
    EXPECT_EQ(offer->crossMarker()->gameObject()->position(), phase->CandyWorldPosition(4, 4));

    TapAt(phase->CandyWorldPosition(2, 6));
    EXPECT_EQ(offer->savedRow(), 2);
    EXPECT_EQ(offer->savedColumn(), 6);
    EXPECT_TRUE(offer->useItemEnabled());
    EXPECT_EQ(offer->crossMarker()->gameObject()->position(), phase->CandyWorldPosition(2, 6));

    // What the cross takes: column 6 whole, row 2 but its crossing cell.
    int reds = 0;
    for (int i = 0; i < 9; ++i) {
        for (const Candy* candy : {phase->GetCandy(i, 6), i == 6 ? nullptr : phase->GetCandy(2, i)})
            if (candy && candy->GetMissionKey() == 113) ++reds;
    }
    const StageState& stage = manager->GetStageState();
    const int removed = stage.GetRemovedCandyCount();
    const int redsCounted = stage.GetRemovedCandyCount(static_cast<CandyType>(113));
    engine::GameObject* use = offer->gameObject()->Find("UseItem/btnUseItem");
    ASSERT_NE(use, nullptr);
    TapAt(use->position());
    EXPECT_FALSE(UIManager::GetInstance()->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
    ASSERT_GE(StepUntil([&] { return Settled(); }), 0);
    EXPECT_EQ(stage.GetRemovedCandyCount() - removed, 17);
    EXPECT_EQ(stage.GetRemovedCandyCount(static_cast<CandyType>(113)) - redsCounted, reds);
    EXPECT_EQ(manager->GetStageState().GetTurn(), turns);
    EXPECT_EQ(manager->GetReservedFinishGame(), ReservedFinishType::FinishNone);
    EXPECT_LT(manager->GetGameState(), GameState::MissionFailActing);
}

// The crown warning's lady-bug flies off with the figure: "effect_start" makes the fly-away effect
// (restarted, not made again, the next time), which follows the figure's bone "fx" until
// "effect_end" and goes 0.5 s after it. The warning shows its small bubble while shown.
TEST_F(ContinueOfferTest, TheCrownWarningsLadyBugFollowsTheFigureUntilItsEffectEnds) {
    CrownStage(1);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    UIManager* views = UIManager::GetInstance();
    offer->OnClickClose();
    ASSERT_GE(StepUntil([&] { return views->IsTopView(UI_VIEW::IngameLadybugExitPopup); }, 100), 0);
    auto* warning = views->GetpnlView<IngameLadybugExitPopup>(UI_VIEW::IngameLadybugExitPopup);
    ASSERT_NE(warning, nullptr);
    ASSERT_NE(warning->popupBubble(), nullptr);
    EXPECT_TRUE(warning->popupBubble()->activeSelf()) << "the small bubble";
    auto* figure =
        warning->gameObject()->GetComponentsInChildren<engine::anim::SkeletonAnimation>(true).front();
    figure->timeScale = 0.0f;  // the figure's own events stay out of the way
    figure->skeleton().SetBone("fx", 40.0f, 25.0f);
    warning->OnEvent("effect_start");
    engine::GameObject* effect = warning->ladybugEffect();
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->name(), "fx_ladybug_fly_on_giveup_button_01");
    world->Step();
    world->Step();
    world->Step();
    const auto follows = [&] {
        const engine::anim::Bone* bone = figure->skeleton().FindBone("fx");
        const engine::Vector3 at = bone->GetWorldPosition(*figure->gameObject());
        return std::fabs(effect->position().x - at.x) < 1e-3f &&
               std::fabs(effect->position().y - at.y) < 1e-3f;
    };
    EXPECT_TRUE(follows());
    figure->skeleton().SetBone("fx", -30.0f, 60.0f);
    StepUntil([&] { return follows(); }, 4);
    EXPECT_TRUE(follows()) << "it follows the bone as it moves";
    warning->OnEvent("effect_start");
    EXPECT_EQ(warning->ladybugEffect(), effect) << "restarted, not made again";
    warning->OnEvent("effect_end");
    StepUntil([] { return false; }, 20);
    EXPECT_NE(warning->ladybugEffect(), nullptr) << "still there before 0.5 s";
    StepUntil([] { return false; }, 10);
    EXPECT_EQ(warning->ladybugEffect(), nullptr) << "gone 0.5 s after the end";
    warning->gameObject()->Find("btnNo")->GetComponent<engine::ui::Button>()->Click();
    StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); }, 100);
    EXPECT_FALSE(warning->popupBubble() && warning->popupBubble()->activeSelf()) << "hidden with the warning";
}

// On a crown stage the decline asks first (view 55: "6303", Yes 2301, No 2302): No and the back
// key bring the offer back as it was (no new opening), Yes starts the fail acting.
TEST_F(ContinueOfferTest, OnACrownStageTheDeclineAsksFirst) {
    CrownStage(2);
    IngameMissionItemPopup* offer = OpenOffer();
    ASSERT_NE(offer, nullptr);
    UIManager* views = UIManager::GetInstance();
    auto* warning = views->GetpnlView<IngameLadybugExitPopup>(UI_VIEW::IngameLadybugExitPopup);
    ASSERT_NE(warning, nullptr);
    const auto text = [&](const char* path) {
        return warning->gameObject()->Find(path)->GetComponent<engine::ui::Label>()->text();
    };
    for (const bool backKey : {false, true}) {
        offer->OnClickClose();
        StepUntil([&] { return views->IsTopView(UI_VIEW::IngameLadybugExitPopup); }, 100);
        ASSERT_TRUE(views->IsTopView(UI_VIEW::IngameLadybugExitPopup)) << backKey;
        EXPECT_EQ(text("lblText"), LocalizedString::GetString("6303"));
        EXPECT_EQ(text("btnYes/lbl"), LocalizedString::GetString("2301"));
        EXPECT_EQ(text("btnNo/lbl"), LocalizedString::GetString("2302"));
        EXPECT_LT(manager->GetGameState(), GameState::MissionFailActing);
        if (backKey)
            warning->CallAndoirdBackKey();
        else
            warning->gameObject()->Find("btnNo")->GetComponent<engine::ui::Button>()->Click();
        StepUntil([&] { return views->IsTopView(UI_VIEW::PopupIngameMissionItem); }, 100);
        ASSERT_TRUE(views->IsTopView(UI_VIEW::PopupIngameMissionItem)) << backKey;
        EXPECT_EQ(offer->answer(), "decline") << "the offer was not opened again";
        EXPECT_EQ(offer->savedFinishType(), ReservedFinishType::FailedTurnOver);
        EXPECT_LT(manager->GetGameState(), GameState::MissionFailActing);
        StepUntil([&] { return !offer->isPlayAnimation(); }, 100);
    }
    offer->OnClickClose();
    StepUntil([&] { return views->IsTopView(UI_VIEW::IngameLadybugExitPopup); }, 100);
    warning->gameObject()->Find("btnYes")->GetComponent<engine::ui::Button>()->Click();
    EXPECT_GE(StepUntil([&] { return manager->GetGameState() >= GameState::MissionFailActing; }, 100), 0);
    EXPECT_FALSE(views->IsContaineViewStack(UI_VIEW::PopupIngameMissionItem));
}
