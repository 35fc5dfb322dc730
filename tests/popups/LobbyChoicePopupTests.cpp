/*
 * Covers the settings, agreement, consent, review, quit and language popups, from button presses
 * down to stored preferences, opened pages and quit requests. Each test shows a view through the
 * fixture, taps it or calls its reply handler, and reads the outcome from the view, the trace, the
 * popup queue or the scripted services. Delayed actions are checked by counting frames on both
 * sides of the delay. The fixture gives each test its own preference folder and afterwards resets
 * the global account, settings and build information.
 */
#include <string>
#include <vector>

#include "app/BuildSetting.h"
#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/DataReader.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "engine/io/PreferenceStore.h"
#include "engine/io/Settings.h"
#include "engine/services/FakeMoviePlayer.h"
#include "engine/services/FakeSocialAccount.h"
#include "engine/ui/Input.h"
#include "fx/SoundManager.h"
#include "popups/AgreePopup.h"
#include "popups/ReviewPopup.h"
#include "popups/SelectLanguagePopup.h"
#include "popups/SettingPopup.h"
#include "popups/UseConsentFormPopup.h"
#include "social/FacebookManager.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/PopupFrame.h"
#include "ui/QuitPopup.h"
#include "ui/UIDimmedArea.h"
#include "ui/ViewTemplates.h"
#include "ui/WebviewPopup.h"

namespace {

// The lobby's settings and choice popups, and the start-up's agreement and consent popups, with
// preferences that never reach the disk.
class LobbyChoicePopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        // A store of its own that starts empty (the agreement saves it), in a folder of this
        // test's own: the suite's tests run side by side.
        engine::io::PreferenceStore::ResetForTests(prefsFolder / "prefs.json");
        PopupWorldTest::SetUp();
        // The template registry outlasts a single test, so each builder is registered only if its
        // name is not there yet.
        for (const auto& [name, builder] :
             {std::pair<const char*, ViewTemplates::Builder>{AgreePopup::kTemplateName,
                                                             &AgreePopup::BuildTemplate},
              {UseConsentFormPopup::kTemplateName, &UseConsentFormPopup::BuildTemplate}})
            if (!ViewTemplates::Has(name)) ViewTemplates::Register(name, builder);
    }
    // The base goes down first, while the scripted account, the settings and the preference store
    // are still in place; only then are these globals reset.
    void TearDown() override {
        PopupWorldTest::TearDown();
        engine::services::SocialAccount::SetCurrent(nullptr);
        engine::io::Settings::ResetForTests();
        BuildSetting::ResetForTests();
        engine::io::PreferenceStore::ResetForTests();
    }
    // A member, so the folder exists before SetUp uses it and is destroyed only after TearDown has
    // let go of the store.
    testsupport::TempFolder prefsFolder{"lobby_choice_tests"};
    // The texts of the slider messages in the order they were traced; one without a text counts as
    // an empty string, so the size is still the number of messages.
    std::vector<std::string> Sliders() {
        std::vector<std::string> texts;
        for (const auto& event : Events("ui.slider"))
            texts.push_back(event.value("text", ""));
        return texts;
    }
    // Expected texts come from the same string table the views use, so the tests compare ids and
    // arguments instead of fixed wording.
    static std::string Text(const std::string& id, std::vector<std::string> args = {}) {
        return LocalizedString::GetString(id, args);
    }
    // T has to be the class that belongs to `view`. The panel is settled before it is returned, so
    // show animations are over.
    template <class T>
    T* Show(UI_VIEW view) {
        ui->ShowPanel(view);
        Settle();
        return ui->GetpnlView<T>(view);
    }
};

TEST_F(LobbyChoicePopupTest, ARealBuildShowsTheVersionAloneAndNoLanguageRow) {
    // The target is set before BuildSetting is reset, and both come before the popup is shown, so
    // the popup fills its labels and rows as a real build.
    engine::io::Settings::Global().Set("buildTarget", "real");
    BuildSetting::ResetForTests();
    SettingPopup* view = Show<SettingPopup>(UI_VIEW::SettingPopup);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(LabelText("SettingPopup/accountInfo/lblVersion"),
              Text("1015", {BuildSetting::GetBuildVersion()}));
    EXPECT_FALSE(view->trSelectLanguage->activeSelf());
    // Outside Japanese the social link hides and the toggles take its room.
    EXPECT_FALSE(view->btnTwitter->gameObject()->activeSelf());
    EXPECT_EQ(view->trSound->localPosition(), SettingPopup::soundOffset);
    EXPECT_EQ(view->trBgm->localPosition(), SettingPopup::bgmOffset);
    EXPECT_FALSE(view->_touchLock->activeSelf()) << "off once the show animation is done";
}

TEST_F(LobbyChoicePopupTest, PushRepliesShowTheDatedMessageOrPutTheOldValueBack) {
    SettingPopup* view = Show<SettingPopup>(UI_VIEW::SettingPopup);
    ASSERT_TRUE(LocalData::IsServerPush());
    Tap("SettingPopup/CheckButtons/CheckButton1");
    // The stored value and the mark change with the tap itself, before any reply has come.
    EXPECT_FALSE(LocalData::IsServerPush());
    EXPECT_FALSE(view->_pushOn->activeSelf());
    view->OnResultServer("ToC_SETTING", true);
    ASSERT_EQ(Sliders().size(), 1u);
    // Only the first eight bytes are compared, because the rest carries the date; the text with
    // empty arguments supplies the fixed beginning.
    EXPECT_EQ(Sliders()[0].substr(0, 8), Text("6220", {"", "", ""}).substr(0, 8));

    // An error reply: the old value comes back with "6254".
    LocalData::SetServerPush(true);
    // The flags are put back to on by hand while the mark is still off from the tap, so the mark
    // coming on below is the work of the error reply.
    LocalData::SetPush(true);
    view->OnResultServer("ToC_ERROR", false);
    EXPECT_TRUE(view->_pushOn->activeSelf());
    ASSERT_FALSE(popups->GetQueue().empty());
    EXPECT_EQ(popups->GetQueue().back().message, Text("6254"));
}

TEST_F(LobbyChoicePopupTest, TheFacebookButtonsFollowTheAccountAndGoThroughItsManager) {
    using engine::services::ScriptedReply;
    auto account = std::make_unique<engine::services::FakeSocialAccount>();
    // The raw pointer is taken before ownership moves to the global slot. It stays usable until
    // TearDown empties that slot.
    engine::services::FakeSocialAccount* social = account.get();
    engine::services::SocialAccount::SetCurrent(std::move(account));
    FacebookManager* facebook = FacebookManager::GetInstance();
    bool started = false;
    facebook->Init([&] { started = true; });
    world.RunFrames(2);
    ASSERT_TRUE(started);
    LocalData::facebookLoginRewardCount = 30;
    // "G1234" is the id that the login cases at the end compare with, so it must be set before
    // them.
    LocalData::playerData->InitAccount("G1234", "", "");
    // The buttons are set when the popup is shown, so each change of account state needs a hide
    // and a new show before it is visible.
    const auto reshow = [&] {
        ui->HidePanel(UI_VIEW::SettingPopup);
        Settle();
        return Show<SettingPopup>(UI_VIEW::SettingPopup);
    };

    // A guest: the login button with its reward badge.
    SettingPopup* view = reshow();
    EXPECT_TRUE(view->btnFbLogin->gameObject()->activeSelf());
    EXPECT_FALSE(view->btnFbLogout->gameObject()->activeSelf());
    EXPECT_TRUE(view->fbLoginReward->activeSelf());
    EXPECT_EQ(LabelText("SettingPopup/accountButtons/btnFbLogin/Reward/Count"), "x30");
    EXPECT_EQ(LabelText("SettingPopup/accountButtons/btnFbLogin/lblFbLoginTop"), Text("206"));
    // A login that gets no answer: the test checks only that the manager was asked, and takes the
    // loading mark away itself afterwards.
    social->script.Script("LogInWithRead", ScriptedReply::Silence());
    Tap("SettingPopup/accountButtons/btnFbLogin");
    EXPECT_EQ(social->script.Count("LogInWithRead"), 1) << "the login starts through the manager";
    ui->HideLoadingProgress();
    LocalData::rewardFacebookLoggedIn(true);
    reshow();
    EXPECT_FALSE(view->fbLoginReward->activeSelf()) << "the reward was given once";

    // Logged in: the logout button, which logs out and offers the restart ("328"/"329").
    social->loggedIn = true;
    // The fake was switched to logged in directly, without a login message, so the buttons change
    // only through this new showing.
    reshow();
    EXPECT_FALSE(view->btnFbLogin->gameObject()->activeSelf());
    EXPECT_TRUE(view->btnFbLogout->gameObject()->activeSelf());
    EXPECT_EQ(LabelText("SettingPopup/accountButtons/btnFbLogout/lblFbLogoutTop"), Text("6215"));
    // Emptied so that the front entry after the tap is the restart offer.
    popups->ClearQueue();
    Tap("SettingPopup/accountButtons/btnFbLogout");
    EXPECT_EQ(social->script.Count("LogOut"), 1);
    ASSERT_FALSE(popups->GetQueue().empty());
    EXPECT_EQ(popups->GetQueue().front().message, Text("329"));

    // A login heard while the popup is open: another account restarts the client ("1018"),
    // the same one does nothing.
    struct Case {
        const char* facebookId;
        bool restart;
    };
    // The first id equals the player's account and must stay quiet; "fb77" differs and must ask
    // for the restart.
    for (const Case c : {Case{"G1234", false}, Case{"fb77", true}}) {
        SCOPED_TRACE(c.facebookId);
        popups->ClearQueue();
        reshow();
        // Set again for each case, since the logout button was pressed before this loop.
        social->loggedIn = true;
        social->script.Script("GraphQuery", ScriptedReply::Answer(std::string(R"({"id":")") + c.facebookId +
                                                                  R"(","name":"Ann"})"));
        bool found = false;
        // The player's data has to arrive before the broadcast below, so that the manager knows
        // the new id when the popup hears of the login.
        facebook->GetPlayerInfo([&](bool ok) { found = ok; });
        world.RunFrames(2);
        ASSERT_TRUE(found);
        Messenger::Broadcast<bool>(MessengerEvent::FacebookLoginSuccess, false);
        const auto queue = popups->GetQueue();
        // The condition asks for the restart message itself, so some other queued popup would not
        // count as a restart.
        EXPECT_EQ(!queue.empty() && queue.back().message == Text("1018"), c.restart);
    }
}

TEST_F(LobbyChoicePopupTest, AgreeToAllTicksBothAndGoesOnHalfASecondLater) {
    AgreePopup* view = Show<AgreePopup>(UI_VIEW::AgreePopup);
    ASSERT_NE(view, nullptr);
    int agreed = 0;
    view->onAgreed = [&] { ++agreed; };
    // Both pushes start off, so finding them on at the end is the effect of the agreement.
    LocalData::SetPush(false);
    LocalData::SetNightPush(false);
    // A raw tap, so the frames up to the delayed callback can be counted exactly.
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(Find("AgreePopup/btnAgree")));
    // Twenty-four frames stay just below the half second and four more pass it, which holds the
    // delay between two close bounds.
    world.RunFrames(24);
    EXPECT_EQ(agreed, 0) << "the start-up goes on half a second after the tap";
    world.RunFrames(4);
    EXPECT_EQ(agreed, 1);
    // A second press after the agreement must change nothing: the message and the callback both
    // stay at one.
    Tap("AgreePopup/btnAgree");
    EXPECT_EQ(Sliders().size(), 1u) << "\"305\" once";
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("AllAgreement", 0), 1);
    EXPECT_TRUE(view->toggleGameAgreement->value());
    EXPECT_TRUE(view->togglePersonalAgreement->value());
    EXPECT_TRUE(LocalData::IsPush());
    EXPECT_TRUE(LocalData::IsNightPush());
    EXPECT_EQ(agreed, 1);
}

// The settings' guide and terms and the agreements' pages open in the web popup (view 8: its bar,
// back, forward and close over the page), never in the bare web view; an address that is not
// https with a host opens nothing.
TEST_F(LobbyChoicePopupTest, ThePagesOfTheSettingsAndTheAgreementsOpenInTheWebPopup) {
    DataReader block;
    // The page addresses are localized strings, so the test loads its own: "1505" for the guide,
    // "1503" for the game terms and "1504", plain http, for the personal agreement.
    LocalizedString::WriteBlock(block, {{"text",
                                         {{"1505", "https://guide.example/help"},
                                          {"1503", "https://terms.example/game"},
                                          {"1504", "http://terms.example/privacy"}}}});
    // Writing leaves the position at the end of the block, so it has to go back to the start
    // before Load can read it.
    block.SetPosition(0);
    LocalizedString::Load(&block);
    const auto opensInThePopup = [&](const std::string& button, const std::string& address) {
        SCOPED_TRACE(button);
        // Cleared for each button, so the comparison sees only the address opened by this one.
        webView->opened.clear();
        Tap(button);
        ASSERT_TRUE(ui->IsTopView(UI_VIEW::WebViewPopup));
        for (const char* part : {"WebViewPopup/imgBg", "WebViewPopup/btnBack", "WebViewPopup/btnNext"})
            EXPECT_TRUE(Shown(part)) << part;
        EXPECT_EQ(webView->opened, std::vector<std::string>{address});
        Tap("WebViewPopup/btnClose");
        EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::WebViewPopup));
    };
    Show<SettingPopup>(UI_VIEW::SettingPopup);
    opensInThePopup("SettingPopup/extraButtons/btnGuide", "https://guide.example/help");
    opensInThePopup("SettingPopup/extraButtons/btnTerms", "https://terms.example/game");
    // The settings are closed first, so the agreement popup is tested on its own and not on top of
    // them.
    ui->HidePanel(UI_VIEW::SettingPopup);
    Settle();
    Show<AgreePopup>(UI_VIEW::AgreePopup);
    opensInThePopup("AgreePopup/gameAgreement/btnGameAgreement", "https://terms.example/game");
    // Emptied, because the game terms page is still listed and would hide whether the refused
    // address was opened.
    webView->opened.clear();
    Tap("AgreePopup/personalAgreement/btnPersonalAgreement");
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::WebViewPopup)) << "http is refused";
    EXPECT_TRUE(webView->opened.empty());
}

TEST_F(LobbyChoicePopupTest, TickingAndUntickingTheGameAgreementSlidesBothMessages) {
    AgreePopup* view = Show<AgreePopup>(UI_VIEW::AgreePopup);
    // Set directly on the toggle, without a tap: each change of value slides one message, "305"
    // for on and "306" for off.
    view->toggleGameAgreement->Set(true);
    view->toggleGameAgreement->Set(false);
    const auto texts = Sliders();
    ASSERT_EQ(texts.size(), 2u);
    // Four bytes are enough to tell the messages apart without depending on the rest of the text.
    EXPECT_EQ(texts[0].substr(0, 4), Text("305").substr(0, 4));
    EXPECT_EQ(texts[1].substr(0, 4), Text("306").substr(0, 4));
    // The default is 0 too, so this holds whether the key was left out or stored as 0.
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("AllAgreement", 0), 0);
}

TEST_F(LobbyChoicePopupTest, ThePermissionConsentRunsItsActionOnYesAndQuitsOnNo) {
    auto* view = Show<UseConsentFormPopup>(UI_VIEW::UseConsentFormPopup);
    int actions = 0;
    view->SetButtonType("PERMISSION", [&] { ++actions; });
    Settle();
    Tap("UseConsentFormPopup/btnYes");
    EXPECT_EQ(actions, 1);
    EXPECT_TRUE(Shown("UseConsentFormPopup")) << "Yes leaves it open";
    EXPECT_FALSE(world.quitRequested());
    // Possible in the same showing because Yes did not close the popup. The quit is only requested
    // from the world, so the test can go on and read the flag.
    Tap("UseConsentFormPopup/btnNo");
    EXPECT_TRUE(world.quitRequested());
}

// The consent popup's button types: "ACCEPT" the agree button alone, "PERMISSION" Yes and No,
// any other type none; its frame is the small one. Agree ticks the check mark, clicks, hides the
// popup and runs the action half a second later.
TEST_F(LobbyChoicePopupTest, TheConsentPopupsButtonTypesAndItsAgree) {
    SoundManager::GetInstance();  // the click is heard (its sources come in its first frame)
    world.RunFrames(1);
    auto* view = Show<UseConsentFormPopup>(UI_VIEW::UseConsentFormPopup);
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->popupFrame.get(), nullptr);
    EXPECT_EQ(view->popupFrame->sizeType, PopupFrame::SizeType::Small);
    struct Case {
        const char* type;
        bool accept;
        bool yesNo;
    };
    for (const Case& c :
         {Case{"ACCEPT", true, false}, Case{"PERMISSION", false, true}, Case{"OTHER", false, false}}) {
        // No action is passed, since these cases look only at the buttons. Reusing one view also
        // shows that each type hides what the previous one showed.
        view->SetButtonType(c.type, nullptr);
        EXPECT_EQ(Shown("UseConsentFormPopup/btnAccept"), c.accept) << c.type;
        EXPECT_EQ(Shown("UseConsentFormPopup/btnYes"), c.yesNo) << c.type;
        EXPECT_EQ(Shown("UseConsentFormPopup/btnNo"), c.yesNo) << c.type;
        EXPECT_FALSE(Shown("UseConsentFormPopup/btnAccept/Check")) << c.type;
    }
    int actions = 0;
    // Set again because the loop ended on "OTHER", which shows no button and has no action.
    view->SetButtonType("ACCEPT", [&] { ++actions; });
    // Earlier events are dropped, so the first sound found below belongs to this tap.
    trace.Forget();
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(Find("UseConsentFormPopup/btnAccept")));
    world.RunFrames(2);
    // The popup has already left the stack here, so the mark's own flag is read instead of its
    // visibility on screen.
    EXPECT_TRUE(view->imgCheck->gameObject()->activeSelf()) << "the check mark";
    EXPECT_FALSE(ui->IsContaineViewStack(UI_VIEW::UseConsentFormPopup));
    ASSERT_FALSE(Events("sound").empty());
    EXPECT_EQ(Events("sound").front()["name"], "sound_ui_click");
    // With the two frames above this makes 22, still short of the half second; the next ten go
    // past it.
    world.RunFrames(20);
    EXPECT_EQ(actions, 0) << "not before half a second";
    world.RunFrames(10);
    EXPECT_EQ(actions, 1);
}

TEST_F(LobbyChoicePopupTest, ReviewYesOpensItsAddressAndTheBoxStopsTheNextOnes) {
    PopupData record;
    record.type = "REVIEW";
    record.add_info = {{"URL", "https://store.example.com/game"}};
    popups->OpenPopup(record);
    Settle();
    Tap("ReviewPopup/btnYes");
    // The address goes to the external browser list, not to the web popup used by the settings
    // pages.
    EXPECT_EQ(webView->external, (std::vector<std::string>{"https://store.example.com/game"}));
    EXPECT_EQ(Events("ui.popup.result").back()["result"], "OK");

    popups->OpenPopup(record);
    Settle();
    // The same record opens a second time because Yes stored no refusal. Ticking the box closes
    // the popup by itself and stores 1.
    Tap("ReviewPopup/checkAgain/toggleCheck");
    EXPECT_EQ(Events("ui.popup.result").back()["result"], "CLOSE");
    EXPECT_EQ(engine::io::PreferenceStore::GetInt("OpenReviewPopup", 0), 1);
}

TEST_F(LobbyChoicePopupTest, TheQuitPopupSortsAHundredAboveWhileShownAndOpensOnce) {
    ui->OpenPopupQuit();
    world.RunFrames(3);
    auto* view = ui->GetpnlView<QuitPopup>(UI_VIEW::QuitPopup);
    ASSERT_NE(view, nullptr);
    Settle();
    // The view remembers the order it had before being raised, so the expected value is that one
    // plus the fixed raise.
    EXPECT_EQ(view->rootPanel->sortingOrder, view->_prevSortingOrder + QuitPopup::kSortingRaise);
    EXPECT_EQ(LabelText("QuitPopup/btnQuit/tweLblQuit"), Text("1901"));
    // Asked for while the first one is still open; the count must stay at one.
    ui->OpenPopupQuit();
    Settle();
    EXPECT_EQ(popups->GetPopupCount(), 1) << "no second quit popup";
    Tap("QuitPopup/btnContinue");
    // Closing has to give the earlier order back, or each further showing would start from an
    // already raised one.
    EXPECT_EQ(view->rootPanel->sortingOrder, view->_prevSortingOrder);
    EXPECT_FALSE(world.quitRequested());
}

TEST_F(LobbyChoicePopupTest, TheIntroMovieHidesTheSettingsAndBringsThemBackWhenSkipped) {
    auto fake = std::make_unique<engine::services::FakeMoviePlayer>();
    engine::services::FakeMoviePlayer* player = fake.get();
    engine::services::MoviePlayer::SetCurrent(std::move(fake));
    SettingPopup* view = Show<SettingPopup>(UI_VIEW::SettingPopup);
    // A copy of the stack, compared after the movie to show that the settings were hidden and
    // shown again without being pushed once more.
    const std::vector<UI_VIEW> stack = ui->viewStack();
    Tap("SettingPopup/extraButtons/btnVideo");
    EXPECT_TRUE(player->playing);
    EXPECT_FALSE(view->gameObject()->activeSelf());
    // The dimmed area is hidden along with the popup, as it would otherwise remain over the movie.
    EXPECT_FALSE(ui->GetDimmedArea()->gameObject()->activeSelf());
    // The back key skips the movie; the popup stays.
    BackKey();
    EXPECT_FALSE(player->playing);
    world.RunFrames(25);
    EXPECT_TRUE(view->gameObject()->activeSelf()) << "back one second after the skip";
    EXPECT_TRUE(ui->GetDimmedArea()->gameObject()->activeSelf());
    EXPECT_EQ(ui->viewStack(), stack) << "nothing shown twice";
    // The popup returns before the movie object is gone, so more frames are needed until its
    // reference reads as empty.
    world.RunFrames(30);
    EXPECT_FALSE(view->_video) << "the movie object removes itself";
    // TearDown does not empty the movie player slot, so it is done here; `player` must not be used
    // after this.
    engine::services::MoviePlayer::SetCurrent(nullptr);
}

TEST_F(LobbyChoicePopupTest, TheLanguagePopupStartsAtNoneAndAppliesNothing) {
    // Taken before the popup opens, so it can be compared after OK.
    const Language before = LanguageManager::GetInstance()->language();
    auto* view = Show<SelectLanguagePopup>(UI_VIEW::SelectLanguagePopup);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->imgSelectLanguage->spriteName, "langguage_none");
    Tap("SelectLanguagePopup/btnKor");
    // The choice changes only the picture; the language itself is compared after OK and is still
    // the old one.
    EXPECT_EQ(view->imgSelectLanguage->spriteName, "langguage_kor");
    Tap("SelectLanguagePopup/btnOk");
    EXPECT_EQ(LanguageManager::GetInstance()->language(), before);
    // OK moves on to the connect scene even though the chosen language was not applied.
    EXPECT_TRUE(ui->IsContaineViewStack(UI_VIEW::ConnectScene));
}

}  // namespace
