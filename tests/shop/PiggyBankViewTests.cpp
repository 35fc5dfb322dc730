// The piggy bank's lobby icon, its popup (view 64) and its help (view 65).

#include <gtest/gtest.h>

#include <string>

#include "app/SceneManager.h"
#include "content/ResourceLoaderManager.h"
#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Sprite.h"
#include "fx/SoundManager.h"
#include "shop/PiggyBankData.h"
#include "shop/PiggyBankHelpPopup.h"
#include "shop/PiggyBankIcon.h"
#include "shop/PiggyBankPopup.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1710072000;

// Runs the piggy bank views on the bank held by LocalData, with a fixed device clock and an open
// event already parsed. A test sets the coin count or the purchase flag on that bank first and
// then shows the view.
class PiggyBankViewTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The clock is fixed before the event is parsed, so the time left is the same in each run:
        // 183,600 s, or two days and three hours.
        Util::SetDeviceClockForTests([] { return kNow; });
        SoundManager::GetInstance();
        // Buy from 50, full at 150, two days and three hours left.
        P_EventInfo event;
        event.event_code = "PIGGY_BANK";
        event.add_info = {{"PREIOD", "2024-03-01 00:00:00~2024-03-12 15:00:00"},
                          {"P_CODE", "piggy_bank"},
                          {"MAX_STACK_COIN", "150"},
                          {"BUY_STACK_COIN", "50"}};
        LocalData::_piggyBankData->ParseEvent(event);
        world.RunFrames(1);
    }
    void TearDown() override {
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    // Looks the bank up at each call, because one test replaces the object and a stored reference
    // would dangle.
    PiggyBankData& piggy() { return *LocalData::_piggyBankData; }
    PiggyBankPopup* popup() { return ui->GetpnlView<PiggyBankPopup>(UI_VIEW::PiggyBankPopup); }
    std::string Animation(engine::GameObject* spine) {
        auto* skeleton = spine ? spine->GetComponent<engine::anim::SkeletonAnimation>() : nullptr;
        auto entry = skeleton ? skeleton->state().GetCurrent(0) : nullptr;
        return entry ? entry->animationName() + (entry->loop ? " loop" : " once") : "<none>";
    }
};

TEST_F(PiggyBankViewTest, ThePopupFollowsTheFillOfTheBank) {
    struct Case {
        int coin;
        bool gauge;
        float value;
        bool canBuy;
        const char* face;
        const char* animation;
    };
    // 75 of 150 coins fill half the gauge. 10 is below the 50 needed to buy, and at 150 the gauge
    // is hidden, so the 0.0f of that case is never compared.
    for (const Case& c : {Case{75, true, 0.5f, true, "img_won", "02 once"},
                          Case{10, true, 10.0f / 150.0f, false, "img_won_disable", "01 once"},
                          Case{150, false, 0.0f, true, "img_won", "03 loop"}}) {
        SCOPED_TRACE(c.coin);
        // The count is set before the popup is shown, so each round opens the popup on its own
        // fill.
        piggy().currentPiggyCoin(c.coin);
        ui->ShowPanel(UI_VIEW::PiggyBankPopup);
        Settle();
        PiggyBankPopup* view = popup();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->trGuage->activeSelf(), c.gauge);
        EXPECT_EQ(view->btnBuy->isEnabled(), c.canBuy);
        EXPECT_EQ(view->spriteType->spriteName, c.face);
        EXPECT_EQ(view->lblbtnBuyEnable->gameObject()->activeSelf(), c.canBuy);
        EXPECT_EQ(view->lblbtnBuynDisable->gameObject()->activeSelf(), !c.canBuy);
        EXPECT_EQ(Animation(view->piggySpine.get()), c.animation);
        EXPECT_EQ(view->lblCoin->text(), std::to_string(c.coin));
        if (c.gauge) {
            EXPECT_FLOAT_EQ(view->coinSlider->value(), c.value);
            // The same position is expected at 10 and at 75 coins, so this coin does not move with
            // the fill.
            EXPECT_FLOAT_EQ(view->trCoin2->localPosition().x, -53.0f);
            EXPECT_EQ(view->trCoin->localScale(), engine::Vector3::One());
        } else {
            // A full bank has its own layout, with the coin a quarter larger and the button and
            // main part at fixed places.
            EXPECT_EQ(view->trCoin->localScale(), (engine::Vector3{1.25f, 1.25f, 1.0f}));
            EXPECT_EQ(view->trCoin->localPosition(), (engine::Vector3{0.0f, 16.0f, 0.0f}));
            EXPECT_EQ(view->btnBuy->gameObject()->localPosition(), (engine::Vector3{0.0f, -316.0f, 0.0f}));
            EXPECT_EQ(view->trMain->localPosition(), (engine::Vector3{0.0f, -71.0f, 0.0f}));
        }
        // Two days and three hours read as "2": the hours are dropped, not rounded up.
        EXPECT_EQ(view->lblLeftTime->text(), "2" + LocalizedString::GetString("2504"));
        // Closed again so that the next case opens the popup afresh.
        view->OnClickClose();
        Settle();
    }
}

// Only an open bank is sold: without its event, or once bought, the buy button stays off.
TEST_F(PiggyBankViewTest, AClosedBankIsNotSold) {
    // The bought case must run first: it needs the open event from SetUp, which the second case
    // throws away with the bank.
    for (const bool bought : {true, false}) {
        SCOPED_TRACE(bought ? "bought" : "no event");
        if (!bought) LocalData::_piggyBankData = std::make_unique<PiggyBankData>();
        piggy().piggyPurchase(bought);
        // The bought bank is full, so the coin count would allow a sale and only the purchase
        // prevents it.
        piggy().currentPiggyCoin(bought ? 150 : 0);
        ui->ShowPanel(UI_VIEW::PiggyBankPopup);
        Settle();
        PiggyBankPopup* view = popup();
        ASSERT_NE(view, nullptr);
        EXPECT_FALSE(view->btnBuy->isEnabled());
        EXPECT_EQ(view->spriteType->spriteName, "img_won_disable");
        // Clears what was traced so far, so that the check below sees only what the click causes.
        trace.Forget();
        // Calls the handler directly, past the disabled button, to show that the handler itself
        // starts no purchase.
        view->OnClickBuy();
        EXPECT_TRUE(trace.Events("purchase.step").empty());
        view->OnClickClose();
        Settle();
    }
}

TEST_F(PiggyBankViewTest, TheIconShowsTheCountAndTheTimeLeft) {
    // The icon is built below an object of this name, which is why the label paths and the tap
    // begin with "eventIcons".
    engine::GameObject* column = engine::GameObject::Create("eventIcons", ui->cameraObject());
    column->AddComponent<engine::ui::Panel>()->depth = 50;
    engine::GameObject* object = PiggyBankIcon::Build(column);
    auto* icon = object->GetComponent<PiggyBankIcon>();
    // Comes before SetEventInfos, which fills the labels read below.
    icon->AutoSetting();
    const auto label = [&](const char* path) {
        return LabelText("eventIcons/btnPiggyBank/" + std::string(path));
    };

    piggy().currentPiggyCoin(120);
    ASSERT_TRUE(icon->SetEventInfos());
    EXPECT_EQ(label("lblStarCount"), "120");
    EXPECT_EQ(label("leftTime/lblTime"), "2" + LocalizedString::GetString("2504"));
    EXPECT_TRUE(icon->effectObj) << "past the buy threshold the lights come on";
    piggy().currentPiggyCoin(150);
    icon->SetEventInfos();
    // At the maximum of 150 a text takes the place of the number.
    EXPECT_EQ(label("lblStarCount"), LocalizedString::GetString("6620"));

    // Under a day: the clock, every second.
    Util::SetDeviceClockForTests([] { return kNow + 2 * 86400 + 3 * 3600 - 86399; });
    // The clock now stands 86,399 s before the end, one second short of a day, and the icon is
    // told to read it again.
    icon->SetEventInfos();
    EXPECT_EQ(label("leftTime/lblTime"), "23:59:59");
    // The device clock of the test stands still, so the second that passes here comes from the
    // frames alone.
    world.RunFrames(50);
    EXPECT_EQ(label("leftTime/lblTime"), "23:59:58");

    Tap("eventIcons/btnPiggyBank");
    EXPECT_TRUE(ui->IsTopView(UI_VIEW::PiggyBankPopup));

    // Bought: the icon goes.
    piggy().piggyPurchase(true);
    // The return value and the object's active state must agree: false means that the icon has
    // hidden itself.
    EXPECT_FALSE(icon->SetEventInfos());
    EXPECT_FALSE(object->activeSelf());
}

TEST_F(PiggyBankViewTest, TheHelpRevealsItsLinesAndClosesBackToTheBankOnlyAtItsEnd) {
    piggy().currentPiggyCoin(60);
    ui->ShowPanel(UI_VIEW::PiggyBankPopup);
    Settle();
    // The help is opened from the bank, so the bank is what closing it must return to.
    Tap("PiggyBankPopup/main/coinInfo/help");
    ASSERT_TRUE(ui->IsTopView(UI_VIEW::PiggyBankHelpPopup));
    auto* help = ui->GetpnlView<PiggyBankHelpPopup>(UI_VIEW::PiggyBankHelpPopup);
    const auto shown = [&](const engine::Ref<engine::ui::Label>& line) {
        return line->gameObject()->activeSelf();
    };
    // The lines come at the animation's events 0.6, 1.2 and 1.8 s after its start; a tap before
    // the end (2.4 s) does nothing.
    EXPECT_FALSE(shown(help->lblBank));
    Tap("PiggyBankHelpPopup/btnClose");
    EXPECT_TRUE(ui->IsTopView(UI_VIEW::PiggyBankHelpPopup));
    EXPECT_TRUE(shown(help->lblStage));
    // Forty frames are 0.8 s at 50 frames a second. They must carry the animation past its event
    // at 1.8 s but not to its end at 2.4 s.
    world.RunFrames(40);
    EXPECT_TRUE(shown(help->lblCoin));
    EXPECT_TRUE(shown(help->lblBank));
    EXPECT_FALSE(shown(help->lblContinue));
    // This flag and the continue line belong together: neither is on until the animation has
    // ended.
    EXPECT_FALSE(help->isButton);
    // At least 1.8 s had passed, so another 0.8 s reaches 2.6 s, beyond the end.
    world.RunFrames(40);
    EXPECT_TRUE(shown(help->lblContinue));
    Tap("PiggyBankHelpPopup/btnClose");
    EXPECT_TRUE(ui->IsTopView(UI_VIEW::PiggyBankPopup)) << "closing the help reopens the bank";
}

// Outside the start-up, with no asset tables (a developer run), the content gives no help
// animation; the help then plays the popups' named placeholder: its lines still come at the
// events, and its end lets a tap close it.
TEST_F(PiggyBankViewTest, TheHelpPlaysAndClosesWhenTheContentDoesNotListItsAnimation) {
    // The scene manager is a singleton, so the scene set here is put back to Connect at the end of
    // the test.
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    engine::GameObject* scratch = engine::GameObject::Create("scratch");
    // A precondition of the test: if the content did give this animation, the placeholder would
    // not be what plays below.
    EXPECT_EQ(ResourceLoaderManager::GetInstance()->LoadSpineObject("popup_coinbank", scratch), nullptr)
        << "the content does not list it";
    ui->ShowPanel(UI_VIEW::PiggyBankHelpPopup);
    // 130 frames are 2.6 s, enough for all three events and the end at 2.4 s.
    world.RunFrames(130);
    auto* help = ui->GetpnlView<PiggyBankHelpPopup>(UI_VIEW::PiggyBankHelpPopup);
    for (const auto* line :
         {help->lblStage.get(), help->lblCoin.get(), help->lblBank.get(), help->lblContinue.get()})
        EXPECT_TRUE(line->gameObject()->activeSelf()) << line->gameObject()->name();
    Tap("PiggyBankHelpPopup/btnClose");
    // The help was opened without the bank, so the check is that it has left the view stack, not
    // that the bank is on top.
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::PiggyBankHelpPopup));
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Connect);
}

}  // namespace
