/*
 * Tests how the view manager stacks views, raises their depths and sorting orders, moves the
 * backdrop beneath the top view, and plays shows, hides and slider notices over time. Views are
 * shown and hidden by their UI_VIEW value, after which the stack, the backdrop and the panels are
 * read back. Most timing is given in frames of 0.02 s, so 15 frames make 0.3 s. The depth checks
 * depend on the state left by earlier shows, starting from a lobby whose top depth is 5.
 */
#include <functional>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "core/Util.h"
#include "engine/ui/UiDump.h"
#include "fx/SoundManager.h"
#include "ui/UIDimmedArea.h"
#include "ui/UISliderPopup.h"

namespace {

using Views = std::vector<UI_VIEW>;

class ViewManagerTest : public ViewWorldTest {};

// The numbers follow from the top depth and the highest sorting order before a show. Over the
// lobby (5 and 10) the backdrop goes to depth 6 and order 10, and A's panels 0, 1, 2 are raised by
// 8 to 8, 9, 10, its order by 10 to 11. B then starts from 10 and 11: backdrop 11 and 11, panels
// from 13 up to 17, order 12.
TEST_F(ViewManagerTest, ViewsOverTheLobbyStackTheirDepthsAndSortingOrdersAndHidingRestoresThem) {
    ASSERT_EQ(ui->viewStack(), Views{UI_VIEW::LobbyScene});
    ASSERT_EQ(ui->topPanelDepth, 5) << "the lobby found at set-up sets the top depth to its own";
    struct Step {
        const char* what;
        std::function<void()> act;
        Views stack;
        int topPanelDepth;
        int dimmedDepth;
        int dimmedSortingOrder;
        int dimmedCount;
        UI_VIEW view;  // the view whose panels are checked
        std::vector<int> depths;
        int highSortingOrder;
    };
    const UI_VIEW A = UI_VIEW::HeartPopup, B = UI_VIEW::MailPopup;
    // B shown over A over the lobby lays out the same each time.
    const auto BOverA = [&](const char* what) {
        // The action is stored in the step and runs later in the loop, not while the table is
        // being built.
        return Step{what,
                    [&] { ui->ShowPanel(B); },
                    {UI_VIEW::LobbyScene, A, B},
                    17,
                    11,
                    11,
                    2,
                    B,
                    {13, 14, 15, 16, 17},
                    12};
    };
    const Step steps[] = {
        {"show A", [&] { ui->ShowPanel(A); }, {UI_VIEW::LobbyScene, A}, 10, 6, 10, 1, A, {8, 9, 10}, 11},
        BOverA("show B"),
        {"hide B", [&] { ui->HidePanel(B); }, {UI_VIEW::LobbyScene, A}, 10, 7, 10, 1, B, {0, 1, 2, 3, 4}, 1},
        {"A again", [&] { ui->ShowPanel(A); }, {UI_VIEW::LobbyScene, A}, 10, 7, 10, 1, A, {8, 9, 10}, 11},
        BOverA("B again"),
        // A stands lower in the stack: it is pushed a second time and keeps only the new raise.
        {"A over B",
         [&] { ui->ShowPanel(A); },
         {UI_VIEW::LobbyScene, A, B, A},
         22,
         18,
         12,
         3,
         A,
         {20, 21, 22},
         13},
        // A's one object has taken its raise off, so the backdrop takes A's sorting order as laid
        // out, and under B it goes below A's root panel as laid out.
        {"hide A", [&] { ui->HidePanel(A); }, {UI_VIEW::LobbyScene, A, B}, 17, 12, 1, 2, A, {0, 1, 2}, 1},
        {"hide B", [&] { ui->HidePanel(B); }, {UI_VIEW::LobbyScene, A}, 10, -1, 10, 1, B, {0, 1, 2, 3, 4}, 1},
        {"hide A", [&] { ui->HidePanel(A); }, {UI_VIEW::LobbyScene}, 5, -1, 10, 0, A, {0, 1, 2}, 1},
    };
    // Each step starts from the stack left by the one before, so rows cannot be reordered, removed
    // or run alone without working out the numbers again. After "hide B", for example, the
    // backdrop stands at 7, one below A's root panel at 8.
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(ui->viewStack(), step.stack);
        EXPECT_EQ(ui->topPanelDepth, step.topPanelDepth);
        EXPECT_EQ(ui->GetDimmedAreaCount(), step.dimmedCount);
        EXPECT_EQ(ui->GetDimmedArea()->GetDepth(), step.dimmedDepth);
        EXPECT_EQ(ui->GetDimmedArea()->GetSoringOrder(), step.dimmedSortingOrder);
        EXPECT_EQ(Depths(step.view), step.depths);
        EXPECT_EQ(View(step.view)->GetHighSortingOrder(), step.highSortingOrder);
    }
    // The lobby itself never moved.
    EXPECT_EQ(Depths(UI_VIEW::LobbyScene), (std::vector<int>{0, 1, 3, 5}));
    EXPECT_EQ(View(UI_VIEW::LobbyScene)->GetHighSortingOrder(), 10);
    // The last hide fades the backdrop out and switches it off.
    world.RunFrames(20);
    EXPECT_FALSE(ui->GetDimmedArea()->gameObject()->activeSelf());
    EXPECT_FALSE(ui->onBackDimmedArea);
}

TEST_F(ViewManagerTest, ShowingTheTopViewAgainOrAnUnknownViewReturnsNullAndChangesNothing) {
    ASSERT_NE(ui->ShowPanel(UI_VIEW::HeartPopup), nullptr);
    EXPECT_EQ(ui->ShowPanel(UI_VIEW::HeartPopup), nullptr);
    EXPECT_EQ(ui->ShowPanel(UI_VIEW::deletePopupIngameBuyItem), nullptr) << "no template";
    EXPECT_EQ(ui->GetViewStackCount(), 2);
    EXPECT_EQ(ui->topPanelDepth, 10);
    ui->HidePanel(UI_VIEW::LobbyScene);  // not on top: ignored
    EXPECT_EQ(ui->GetViewStackCount(), 2);
    // An unknown view name is ignored and leaves the top view alone. In a known one, the text
    // after the first colon goes to the view's openMoveInfo with the remaining colon removed, so
    // "tab:2" arrives as "tab2".
    ui->ActionGameUI("NoSuchView:x");
    EXPECT_EQ(ui->GetTopViewType(), UI_VIEW::HeartPopup);
    ui->ActionGameUI("MailPopup:tab:2");
    EXPECT_EQ(ui->GetTopViewType(), UI_VIEW::MailPopup);
    EXPECT_EQ(View(UI_VIEW::MailPopup)->openMoveInfo, "tab2");
    // The lobby survives this call: the popups go, and the top depth returns to the lobby's 5.
    ui->HideAllPanels();
    EXPECT_EQ(ui->viewStack(), Views{UI_VIEW::LobbyScene});
    EXPECT_EQ(ui->topPanelDepth, 5);
}

TEST_F(ViewManagerTest, AShowRequestWaitsForARunningAnimationAndTakesItsDepthsWhenShown) {
    ASSERT_NE(ui->ShowPanel(UI_VIEW::SettingPopup), nullptr);
    EXPECT_EQ(ui->GetActionPanelCount(), 1);
    // The slow popup is still animating: the next request is returned but waits.
    UIPnlView* waiting = ui->ShowPanel(UI_VIEW::HeartPopup);
    ASSERT_NE(waiting, nullptr);
    EXPECT_EQ(ui->GetWaitShowCount(), 1);
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::HeartPopup));
    EXPECT_FALSE(waiting->gameObject()->activeSelf());
    world.RunFrames(10);
    EXPECT_EQ(ui->GetActionPanelCount(), 0);
    EXPECT_EQ(ui->GetWaitShowCount(), 0);
    EXPECT_EQ(ui->GetTopViewType(), UI_VIEW::HeartPopup);
    // Straight over the lobby this popup would start at 8. It starts at 13, three above the top
    // depth of 10, because the slow popup now lies beneath it.
    EXPECT_EQ(Depths(UI_VIEW::HeartPopup), (std::vector<int>{13, 14, 15}));
    EXPECT_EQ(View(UI_VIEW::SettingPopup)->gameObject()->localScale().x, 1.0f) << "the show tween landed";
}

TEST_F(ViewManagerTest, ShowsAndHidesAreTracedWithTheirDepths) {
    // Discards what set-up has traced, including the lines of views shown there.
    engine::Trace::TakeCaptured();
    ui->ShowPanel(UI_VIEW::HeartPopup);
    ui->HidePanel(UI_VIEW::HeartPopup);
    world.RunFrames(1);
    std::vector<std::string> seen;
    for (const nlohmann::json& line : engine::Trace::TakeCaptured()) {
        // The defaults make a missing field show up in the compared text as an empty name or -99
        // instead of throwing.
        const std::string ev = line.value("ev", "");
        if (ev != "ui.show" && ev != "ui.hide") continue;
        seen.push_back(ev + " " + line.value("view", "") + " " + std::to_string(line.value("depth", -99)) +
                       " " + std::to_string(line.value("sortingOrder", -99)));
    }
    // The hide line carries the raised values 8 and 11, so it has to be traced before the view's
    // depths and orders are put back.
    EXPECT_EQ(seen, (std::vector<std::string>{"ui.show HeartPopup 8 11", "ui.hide HeartPopup 8 11"}));
}

TEST_F(ViewManagerTest, TheBackdropFadesInOnShowAndOutBeforeSwitchingOff) {
    ui->ShowPanel(UI_VIEW::HeartPopup);
    UIDimmedArea* area = ui->GetDimmedArea();
    ASSERT_NE(area, nullptr);
    EXPECT_FLOAT_EQ(area->alpha(), 0.0f);
    world.RunFrames(15);  // 0.3 s
    EXPECT_FALSE(area->inFade());
    EXPECT_NEAR(area->alpha(), 200.0f / 255.0f, 1e-6);
    // Ten frames take this fade-out 0.2 s into its 0.3 s. The new fade then replaces it, and the
    // 20 frames after that go well past the moment when the old one would have switched the
    // backdrop off.
    area->OffDimmedAreaWithFadeOut();
    world.RunFrames(10);
    area->OnFade(area->alpha(), 0.5f, 0.1f);  // a new fade before the end keeps it on
    world.RunFrames(20);
    EXPECT_TRUE(area->gameObject()->activeSelf());
    EXPECT_NEAR(area->alpha(), 0.5f, 1e-6);
    area->OffDimmedAreaWithFadeOut();
    // 14 frames are 0.28 s, still inside the fade; the fifteenth completes 0.3 s and switches the
    // object off.
    world.RunFrames(14);
    EXPECT_TRUE(area->gameObject()->activeSelf());
    world.RunFrames(1);
    EXPECT_FALSE(area->gameObject()->activeSelf());
    EXPECT_NEAR(area->alpha(), 0.0f, 1e-6);
}

TEST_F(ViewManagerTest, SliderNoticesShowOneAtATimeForTheirDuration) {
    UISliderPopup* slider = ui->GetSliderPopup();
    ASSERT_NE(slider, nullptr);
    ui->OpenSliderPopup("first", false, 3.0f);
    ui->OpenSliderPopup("second", false, 1.0f);
    EXPECT_EQ(slider->lblMessage->text(), "first");
    EXPECT_EQ(ui->GetSliderPopupCount(), 2);
    // The flag asks for the notice to open now. "first" goes back to waiting and later gets its
    // full 3 s again, not the time it had left.
    ui->OpenSliderPopup("urgent", true, 0.5f);
    EXPECT_EQ(slider->lblMessage->text(), "urgent") << "a notice opened now replaces the one on screen";
    world.RunFrames(26);  // 0.52 s: past 0.5 s
    EXPECT_EQ(slider->lblMessage->text(), "first") << "the replaced notice opens again from its start";
    world.RunFrames(150);  // exactly 3 s: not past it
    EXPECT_EQ(slider->lblMessage->text(), "first");
    world.RunFrames(1);
    EXPECT_EQ(slider->lblMessage->text(), "second");
    // 60 frames are 1.2 s, past the 1 s of the last notice, so the queue is empty and the strip is
    // switched off.
    world.RunFrames(60);
    EXPECT_EQ(ui->GetSliderPopupCount(), 0);
    EXPECT_FALSE(slider->gameObject()->activeSelf());
}

// Each notice stamps as it opens; on a screen with a notch the strip slides in 80 units lower and
// its background is 80 units taller.
class SliderNoticeTest : public ViewManagerTest {
protected:
    // Runs two notices with or without a notch. The notch source has to be set before the first
    // notice opens, because opening is what places the strip.
    void Check(bool notch) {
        Util::SetIPhoneXSource([notch] { return notch; });
        SoundManager::GetInstance();
        world.RunFrames(1);  // the sound manager takes its sources
        UISliderPopup* slider = ui->GetSliderPopup();
        ASSERT_NE(slider, nullptr);
        // Taken before any notice opens, since opening overwrites the tween's ends with converted
        // screen positions and makes the background taller.
        const engine::Vector3 from = slider->tweener->from;
        const engine::Vector3 to = slider->tweener->to;
        const int height = slider->_backgroup->height();
        // Called to discard earlier sounds: a call hands over the events since the previous one,
        // which is why stamps() is 1 both times below and not 2 at the end.
        Events("sound");
        const auto stamps = [&] {
            int count = 0;
            for (const auto& event : Events("sound"))
                if (event["name"] == "sound_ui_stamp") ++count;
            return count;
        };
        ui->OpenSliderPopup("first", false, 0.1f);
        ui->OpenSliderPopup("second", false, 0.1f);
        EXPECT_EQ(stamps(), 1) << "the first opens at once, the second waits";
        world.RunFrames(1);
        const float shift = notch ? UISliderPopup::kNotchShift : 0.0f;
        const auto top = engine::ui::Anchor::Side::Top;
        EXPECT_NEAR(slider->tweener->from.y, ui->ConvertAnchorUIPos(top, from).y - shift, 1e-3f);
        EXPECT_NEAR(slider->tweener->to.y, ui->ConvertAnchorUIPos(top, to).y - shift, 1e-3f);
        EXPECT_EQ(slider->_backgroup->height(), height + static_cast<int>(shift));
        // Enough time for the first notice to pass its 0.1 s and for the second to open. The
        // height check then shows that the shift was not added a second time.
        world.RunFrames(10);
        EXPECT_EQ(slider->lblMessage->text(), "second");
        EXPECT_EQ(stamps(), 1) << "the next stamps as it opens";
        EXPECT_EQ(slider->_backgroup->height(), height + static_cast<int>(shift)) << "placed once";
    }
    void TearDown() override {
        // The source is set through a static call and would otherwise still be in place for the
        // next test.
        Util::SetIPhoneXSource(nullptr);
        ViewManagerTest::TearDown();
    }
};

TEST_F(SliderNoticeTest, NoticesStampAsTheyOpen) {
    Check(false);
}

TEST_F(SliderNoticeTest, BelowANotchTheStripSlidesInLower) {
    Check(true);
}

TEST_F(ViewManagerTest, TheUiDumpListsTheVisibleViewsOnly) {
    ui->ShowPanel(UI_VIEW::HeartPopup);
    ui->HidePanel(UI_VIEW::HeartPopup);
    // Lets the hide finish first, so that the popup is switched off when the dump is taken.
    world.RunFrames(20);
    const std::string dump = engine::ui::UiDumpJson(world).dump();
    EXPECT_NE(dump.find("LobbyScene/sidePos/sideIcons/setting/btnSetting"), std::string::npos);
    EXPECT_EQ(dump.find("TestPopupA"), std::string::npos);
    EXPECT_EQ(dump.find("UILoadingProgress"), std::string::npos);
}

// The Connect scene without views placed in it: set-up shows the start-up view.
class ConnectSceneTest : public ViewWorldTest {
protected:
    // The constructor runs before SetUp, so the flag is already off when the world is prepared.
    ConnectSceneTest() { placeLobby = false; }
};

TEST_F(ConnectSceneTest, SetUpShowsTheStartUpViewWithTheBackdrop) {
    EXPECT_EQ(ui->viewStack(), Views{UI_VIEW::ConnectScene});
    UIPnlView* view = View(UI_VIEW::ConnectScene);
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->gameObject()->activeInHierarchy());
    EXPECT_EQ(view->GetRootDepth(), 3);
    // The backdrop is counted here although no other view lies beneath this one.
    EXPECT_EQ(ui->GetDimmedAreaCount(), 1);
    const std::string dump = engine::ui::UiDumpJson(world).dump();
    EXPECT_NE(dump.find("Connecting"), std::string::npos);
}

}  // namespace

namespace {

// A popup whose show and hide are played by a "Popup" animator: "start" and "end" last 0.2 s.
engine::GameObject* MakeAnimatedPopup(engine::GameObject* parent) {
    engine::GameObject* root = ViewWorldTest::MakeTestPopupFor(parent, "TestPopupAnim", 1);
    auto controller = std::make_shared<engine::anim::AnimatorController>("Popup");
    controller->AddLayer("Base");
    controller->AddState(0, "idle", true, 1.0f);
    controller->AddState(0, "start", false, 0.2f);
    controller->AddState(0, "shown", true, 1.0f);
    controller->AddState(0, "end", false, 0.2f);
    // The moves into "start" and "end" wait for a trigger of the same name. The two that follow
    // them have an exit time of 1, so they happen once the state has played to its end, without a
    // trigger.
    controller->AddTransition(0, "", "start", "start");
    controller->AddTransition(0, "start", "shown").exitTime = 1.0f;
    controller->AddTransition(0, "", "end", "end");
    controller->AddTransition(0, "end", "idle").exitTime = 1.0f;
    root->AddComponent<engine::anim::Animator>()->SetController(controller);
    return root;
}

TEST_F(ViewManagerTest, APopupAnimatorViewWaitsForItsStartAndEndStates) {
    // Both parts are needed before ShowPanel: the template builds the object, and the settings
    // entry ties its name to the ProfilePopup value.
    ViewTemplates::Register("TestPopupAnim", MakeAnimatedPopup);
    items.push_back({"TestPopupAnim", UI_VIEW::ProfilePopup});
    UISetting::SetUISettingData(items);
    UIPnlView* view = ui->ShowPanel(UI_VIEW::ProfilePopup);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->popupAnimator);
    EXPECT_EQ(view->gameObject()->localScale().x, 0.0f) << "the animator brings the view in";
    EXPECT_TRUE(view->isPlayAnimation());
    // Three frames are 0.06 s, inside the 0.2 s start state; the 15 after them bring the total to
    // 0.36 s, when the view no longer counts as animating. The hide below is timed the same way.
    world.RunFrames(3);
    EXPECT_EQ(ui->GetActionPanelCount(), 1);
    world.RunFrames(15);
    EXPECT_EQ(ui->GetActionPanelCount(), 0);
    EXPECT_FALSE(view->isPlayAnimation());

    ui->HidePanel(UI_VIEW::ProfilePopup);
    world.RunFrames(3);
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "the end state is still playing";
    world.RunFrames(15);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    EXPECT_EQ(ui->GetActionPanelCount(), 0);
    // The template registry is static, so the entry is removed to keep it out of later tests.
    ViewTemplates::Unregister("TestPopupAnim");
}

}  // namespace
