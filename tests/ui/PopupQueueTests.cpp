/*
 * Drives the popup queue through a headless UI world: popups are opened by type, by helper or from
 * server rows, frames are run until animations end, then buttons are tapped and labels, callback
 * results, trace events and queue length are checked. Requests wait in one queue owned by the
 * popup manager, and closing the popup on screen brings up the next. A callback's result tells how
 * its popup ended, while a missing one shows that the queue was dropped. Tests that replace
 * process-wide state, such as view templates or the picture loader, put it back themselves; the
 * fixture resets the rest.
 */
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/SceneManager.h"
#include "core/TimeData.h"
#include "core/UtcDateTime.h"
#include "core/Util.h"
#include "events/EventStageData.h"
#include "popups/ImagePopup.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/CommonPopup.h"
#include "ui/ViewTemplates.h"

namespace {

// Collects callback results as "name:result" in the order they arrive, so an empty result still
// leaves a trace, as in "reward:". The recorders keep a pointer to this object, which must
// therefore outlive the callbacks queued with them and must not be copied or moved meanwhile.
struct Results {
    std::vector<std::string> seen;
    PopupManager::ResultCallback Recorder(std::string name) {
        return [this, name = std::move(name)](const std::string& result) {
            seen.push_back(name + ":" + result);
        };
    }
};

using PopupQueueTest = PopupWorldTest;

TEST_F(PopupQueueTest, PopupsShowOneAtATimeAndReportTheirButton) {
    Results results;
    popups->OpenPopup("COMMON", "First", "Hello", "CONFIRM", nullptr, results.Recorder("first"));
    popups->OpenPopup("COMMON", "Second", "World", "YESNO", nullptr, results.Recorder("second"));
    Settle();
    // The popup on screen still counts as part of the queue, so one shown and one waiting make 2.
    EXPECT_EQ(popups->GetPopupCount(), 2);
    EXPECT_EQ(LabelText("CommonPopup/titile"), "First");
    EXPECT_EQ(LabelText("CommonPopup/lblText"), "Hello");
    EXPECT_FALSE(Find("CommonPopup/btnNo")->activeSelf()) << "CONFIRM shows OK only";

    Tap("CommonPopup/btnOk");
    EXPECT_EQ(results.seen, std::vector<std::string>{"first:OK"});
    ASSERT_TRUE(Shown("CommonPopup")) << "the second popup follows";
    EXPECT_EQ(LabelText("CommonPopup/titile"), "Second");
    EXPECT_EQ(LabelText("CommonPopup/btnNo/Label"), "2302") << "labels are text ids";

    // On a YESNO popup the back key reports CLOSE, not a "no" answer, so callers can tell the two
    // apart.
    BackKey();
    EXPECT_EQ(results.seen, (std::vector<std::string>{"first:OK", "second:CLOSE"}));
    EXPECT_FALSE(Shown("CommonPopup"));
    EXPECT_EQ(popups->GetPopupCount(), 0);

    // Event names are matched whole: "ui.popup" yields the two openings and leaves out the two
    // "ui.popup.result" lines.
    const auto shown = Events("ui.popup");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0]["type"], "COMMON");
    EXPECT_EQ(shown[0]["title"], "First");
    EXPECT_EQ(shown[0]["text"], "Hello");
    const auto closed = Events("ui.popup.result");
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[0]["result"], "OK");
    EXPECT_EQ(closed[1]["result"], "CLOSE");
}

TEST_F(PopupQueueTest, TitlesAndTextsAreLookedUpAsTextIds) {
    // Loads a small text table so that the ids have entries. Without one, a label shows the string
    // it was given, which is why other tests can use plain titles such as "First" and expect bare
    // ids such as "2302" on buttons.
    DataReader block;
    LocalizedString::WriteBlock(block, {{"text", {{"607", "Lives full"}, {"608", "Come back later"}}}});
    // The block has just been written, so its position must go back to the start before Load reads
    // it.
    block.SetPosition(0);
    LocalizedString::Load(&block);
    Results results;
    PopupManager::OpenLifeFullPopup(results.Recorder("life"));
    Settle();
    EXPECT_EQ(LabelText("CommonPopup/titile"), "Lives full");
    EXPECT_EQ(LabelText("CommonPopup/lblText"), "Come back later");
    const PopupData* shown = popups->nowPopupData();
    ASSERT_NE(shown, nullptr);
    // The popup's picture travels as string entries in add_info; the view turns the "spine" entry
    // into the skeleton asset checked below.
    EXPECT_EQ(shown->add_info.at("spine"), "popup_heartfull");
    EXPECT_EQ(shown->add_info.at("spine_offset_y"), "-22");
    auto* view = ui->GetpnlView<CommonPopup>(UI_VIEW::CommonPopup);
    ASSERT_NE(view->spine(), nullptr);
    EXPECT_EQ(view->spine()->skeletonDataAsset, "popup_heartfull");
    Tap("CommonPopup/btnClose");
    EXPECT_EQ(results.seen, std::vector<std::string>{"life:CLOSE"});
}

TEST_F(PopupQueueTest, AHeadPopupOpensOverTheCurrentOneWhichThenClosesNormally) {
    Results results;
    popups->OpenPopup("COMMON", "Earlier", "waiting", "", nullptr, results.Recorder("earlier"));
    Settle();
    // The MOVE_TO entry with HEAD puts this popup in front of the one already on screen. The
    // displaced popup stays in the queue and its callback does not run yet, so "urgent:OK" is the
    // first result.
    PopupManager::OpenCommonPopup("Urgent", "now", {{"MOVE_TO", "HEAD"}}, "CONFIRM",
                                  results.Recorder("urgent"));
    Settle();
    EXPECT_EQ(LabelText("CommonPopup/titile"), "Urgent");
    Tap("CommonPopup/btnOk");
    EXPECT_EQ(results.seen, std::vector<std::string>{"urgent:OK"});
    ASSERT_TRUE(Shown("CommonPopup")) << "the earlier popup is shown again";
    EXPECT_EQ(LabelText("CommonPopup/titile"), "Earlier");
    EXPECT_FALSE(Find("CommonPopup/btnClose")->activeSelf())
        << "NONE keeps the close button as CONFIRM left it";
    // With an empty button type the OK button reports CLOSE, whereas the CONFIRM popup above
    // reported OK for the same tap.
    Tap("CommonPopup/btnOk");
    EXPECT_EQ(results.seen, (std::vector<std::string>{"urgent:OK", "earlier:CLOSE"}));
    EXPECT_EQ(popups->GetPopupCount(), 0);
    // Two popups give three openings, because "Earlier" is traced again when it comes back after
    // "Urgent".
    EXPECT_EQ(Events("ui.popup").size(), 3u);
}

TEST_F(PopupQueueTest, TypesWithoutTheirOwnViewFallBack) {
    Results results;
    // A reward popup has a view of its own, whose OK reports no result.
    popups->OpenPopup("CLIENT_REV_ITEM", "Reward", "", "NONE", nullptr, results.Recorder("reward"));
    Settle();
    EXPECT_EQ(LabelText("RewardPopup/Title"), "Reward");
    Tap("RewardPopup/btnOk");

    // An unknown type asks for an update.
    popups->OpenPopup("REV_SPECIAL_ITEM", "", "", "", nullptr, results.Recorder("special"));
    Settle();
    EXPECT_EQ(LabelText("CommonPopup/lblText"),
              "REV_SPECIAL_ITEM처리 할 수 없는 팝업입니다. \n 최신 버전으로 업데이트 해주세요!");
    Tap("CommonPopup/btnOk");

    // A star box without a running event is skipped through the normal close.
    popups->OpenPopup("STAR_BOX", "", "", "", nullptr, results.Recorder("stars"));
    EXPECT_EQ(results.seen, (std::vector<std::string>{"reward:", "special:CLOSE", "stars:"}));

    // A view name without a view in this build asks for an update too.
    popups->OpenPopup("deletePopupIngameBuyItem", "", "", "", nullptr, results.Recorder("no view"));
    Settle();
    // rfind with position 0 tests for a prefix: the message must begin with the type that could
    // not be shown.
    EXPECT_EQ(LabelText("CommonPopup/lblText").rfind("deletePopupIngameBuyItem", 0), 0u);
    Tap("CommonPopup/btnOk");

    // With a view, it opens and the whole queue is dropped without callbacks.
    ViewTemplates::Register("deletePopupIngameBuyItem", [](engine::GameObject* parent) {
        engine::GameObject* root = engine::GameObject::Create("deletePopupIngameBuyItem", parent);
        root->AddComponent<engine::ui::Panel>();
        root->AddComponent<UIPnlView>();
        return root;
    });
    // "before" is closed by a tap and reports CLOSE. The view then takes its turn and empties the
    // queue, so neither "friends" nor "later" adds a result and the count falls to 0.
    popups->OpenPopup("COMMON", "before", "", "", nullptr, results.Recorder("before"));
    popups->OpenPopup("deletePopupIngameBuyItem", "", "", "", nullptr, results.Recorder("friends"));
    popups->OpenPopup("COMMON", "later", "", "", nullptr, results.Recorder("later"));
    Settle();
    Tap("CommonPopup/btnOk");
    // The fixture's TearDown does not remove templates, so this one would stay registered for
    // later tests. By now the tap has let the view be built.
    ViewTemplates::Unregister("deletePopupIngameBuyItem");
    EXPECT_TRUE(Shown("deletePopupIngameBuyItem"));
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_EQ(results.seen, (std::vector<std::string>{"reward:", "special:CLOSE", "stars:", "no view:CLOSE",
                                                      "before:CLOSE"}));
}

TEST_F(PopupQueueTest, AConfirmedEventAreaNoticeQueuesTheFailNotice) {
    Results results;
    popups->OpenPopup("EVENT_AREA", "", "", "", nullptr, results.Recorder("no run"));
    EXPECT_EQ(results.seen, std::vector<std::string>{"no run:"}) << "skipped without a running event";

    EventStageData& events = *LocalData::eventStageData;
    // These two fields make an event count as running here: a list of stages and an end time one
    // hour (3600 s) ahead of the current UTC time.
    events.eventStageNumList = {"101"};
    events.endTime = UtcDateTime::FromUnixSeconds(Util::GetCurrentUTCTime() + 3600);
    // The leading blank is deliberate: the record's url and the address handed to the picture
    // loader are both expected without it.
    const PopupManager::AddInfo info{{"EVENT_IMG", " https://a.example/e.png"}};
    // The announcement shows in the image popup; its picture is not fetched here.
    const ImagePopup::PictureLoad fetch = ImagePopup::pictureLoad();
    std::vector<std::string> asked;
    ImagePopup::pictureLoad() = [&asked](engine::ui::Texture*, const std::string& address,
                                         std::function<void(bool)>) {
        asked.push_back(address);
        return false;
    };
    popups->OpenPopup("EVENT_AREA", "Event", "", "", &info, results.Recorder("run"));
    // Queued behind the notice to show that confirming it empties the queue: "dropped" never
    // reports, and the one record left at the end is the fail notice.
    popups->OpenPopup("COMMON", "dropped", "", "", nullptr, results.Recorder("dropped"));
    Settle();
    EXPECT_EQ(LabelText("ImagePopup/btnDetail/tweLbl/lblTop"), "2306") << "the play button";
    EXPECT_EQ(popups->nowPopupData()->url, "https://a.example/e.png");
    EXPECT_EQ(asked, std::vector<std::string>{"https://a.example/e.png"});
    Tap("ImagePopup/btnDetail");
    ImagePopup::pictureLoad() = fetch;
    EXPECT_EQ(results.seen, (std::vector<std::string>{"no run:", "run:OK"}));
    ASSERT_TRUE(Shown("EventFailPopup"));
    EXPECT_EQ(LabelText("EventFailPopup/lblText"), "913");
    ASSERT_EQ(popups->GetPopupCount(), 1);
    EXPECT_EQ(popups->GetQueue()[0].type, "EVENT_FAIL");
}

TEST_F(PopupQueueTest, TheQuitPopupOpensOnceAndQuitsOnOk) {
    ui->OpenPopupQuit();
    // The second request comes before the first popup has settled and still adds nothing, so the
    // count stays at 1.
    ui->OpenPopupQuit();
    Settle();
    EXPECT_EQ(popups->GetPopupCount(), 1);
    ASSERT_TRUE(Shown("QuitPopup"));
    // The back key closes the popup without quitting; quitRequested turns true after the tap on
    // btnQuit further down.
    BackKey();
    EXPECT_FALSE(Shown("QuitPopup"));
    EXPECT_FALSE(world.quitRequested());

    ui->OpenPopupQuit();
    Settle();
    ASSERT_TRUE(Shown("QuitPopup")) << "it opens again once closed";
    Tap("QuitPopup/btnQuit");
    EXPECT_TRUE(world.quitRequested());
    EXPECT_EQ(Events("ui.popup.result").back()["result"], "OK");
}

TEST_F(PopupQueueTest, TheRestartPopupRestartsOnItsButtonOnly) {
    std::vector<std::string> calls;
    // The hooks write to the local list by reference, so they must not run after this test; the
    // fixture's TearDown clears them. Each one just records its name, which makes the order of the
    // restart steps visible.
    PopupManager::restartHooks() = {
        [&] { calls.push_back("unlock"); }, [&] { calls.push_back("disconnect"); },
        [&] { calls.push_back("connect scene"); }, [&] { calls.push_back("in place"); }};
    // Set beforehand so that the check after the tap can see the restart clear it.
    LocalData::timeData->isTimeSet = true;
    // A popup already on screen must not hold the restart back: "Connection lost" is shown while
    // "Other" is still unfinished, and the restart then clears both.
    popups->OpenPopup("COMMON", "Other", "", "", nullptr, nullptr);
    Settle();
    PopupManager::OpenRestartPopup("Connection lost", "OK");
    Settle();
    EXPECT_EQ(LabelText("CommonPopup/lblText"), "Connection lost");
    EXPECT_EQ(LabelText("CommonPopup/titile"), "");

    BackKey();
    ASSERT_TRUE(Shown("CommonPopup")) << "the back key does not dismiss a restart";
    EXPECT_TRUE(calls.empty());

    Tap("CommonPopup/btnOk");
    EXPECT_EQ(calls, (std::vector<std::string>{"unlock", "disconnect", "in place"}))
        << "in the Connect scene";
    EXPECT_FALSE(LocalData::timeData->isTimeSet);
    EXPECT_EQ(popups->GetPopupCount(), 0) << "the queue is emptied";

    // Calling OnRestart directly in another scene repeats the first two steps, unlock and
    // disconnect; the last one changes from restarting in place to loading the Connect scene.
    calls.clear();
    SceneManager::GetInstance()->SetCurrentScene(SceneManager::SceneName::Lobby);
    popups->OnRestart();
    EXPECT_EQ(calls, (std::vector<std::string>{"unlock", "disconnect", "connect scene"}));
}

TEST_F(PopupQueueTest, ServerAddressesOpenOnlyWhenHttpsWithAHost) {
    struct Case {
        const char* linkType;
        const char* address;
        bool opens;
    };
    const Case cases[] = {
        {"Web", "https://example.com/notice?id=3", true},
        {"Web", "  https://example.com:8443/x  ", true},
        {"Link", "HTTPS://shop.example.com", true},
        {"Web", "http://example.com", false},
        {"Web", "javascript:alert(1)", false},
        {"Link", "file:///etc/passwd", false},
        {"Web", "https:///path-only", false},
        {"Link", "https://user@example.com", false},
        {"Web", "https://exa mple.com", false},
        {"Link", "intent://scan/#Intent;end", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        // The same fake web view serves all cases, so both lists are emptied first; otherwise an
        // address opened by an earlier case would be counted again.
        webView->opened.clear();
        webView->external.clear();
        popups->OpenPopupServerData(P_PopupInfo{"TEXT",
                                                "t",
                                                "m",
                                                {{"NOTI_TYPE", "TEXT"},
                                                 {"BUTTON_TYPE", "Detail"},
                                                 {"LINK_TYPE", c.linkType},
                                                 {"LINK_URL", c.address}}},
                                    nullptr);
        Settle();
        Tap("CommonPopup/btnOk");
        const bool web = std::string(c.linkType) == "Web";
        if (web && c.opens) {
            ASSERT_TRUE(Shown("WebViewPopup"));
            Tap("WebViewPopup/btnClose");
            EXPECT_EQ(webView->closeCount > 0, true);
        }
        // A refused address leaves its list empty, yet the popup must still close normally and
        // leave nothing queued.
        EXPECT_EQ((web ? webView->opened : webView->external).size(), c.opens ? 1u : 0u);
        EXPECT_EQ(popups->GetPopupCount(), 0);
    }

    // CLOSE runs no action.
    popups->OpenPopupServerData(P_PopupInfo{"TEXT",
                                            "t",
                                            "m",
                                            {{"NOTI_TYPE", "TEXT"},
                                             {"BUTTON_TYPE", "Detail"},
                                             {"LINK_TYPE", "Web"},
                                             {"LINK_URL", "https://a.example"}}},
                                nullptr);
    Settle();
    // Emptied just before the tap, so whatever is found afterwards can only come from closing the
    // popup.
    webView->opened.clear();
    Tap("CommonPopup/btnClose");
    EXPECT_FALSE(Shown("WebViewPopup"));
    EXPECT_TRUE(webView->opened.empty());
}

TEST_F(PopupQueueTest, AGameActionOpensOnlyKnownViews) {
    Results results;
    for (const char* target : {"../../etc", "NoSuchView", "None"}) {
        popups->OpenPopupServerData(P_PopupInfo{"TEXT",
                                                "",
                                                "m",
                                                {{"NOTI_TYPE", "TEXT"},
                                                 {"BUTTON_TYPE", "Detail"},
                                                 {"LINK_TYPE", "Game"},
                                                 {"LINK_URL", target}}},
                                    results.Recorder(target));
        // Stands behind the server popup to prove that a refused target does not stop the queue:
        // the first tap must bring this one up, the second closes it.
        popups->OpenPopup("COMMON", "next", "", "", nullptr, results.Recorder("next"));
        Settle();
        Tap("CommonPopup/btnOk");
        EXPECT_TRUE(Shown("CommonPopup")) << target << ": the queue goes on";
        Tap("CommonPopup/btnOk");
    }
    // Three targets with two popups each give six results, so both callbacks ran in each round.
    EXPECT_EQ(results.seen.size(), 6u);

    // The same row with a view name that is known. It carries no callback, so the count of six
    // could grow only through "dropped", which is discarded when the view opens.
    popups->OpenPopupServerData(P_PopupInfo{"TEXT",
                                            "",
                                            "m",
                                            {{"NOTI_TYPE", "TEXT"},
                                             {"BUTTON_TYPE", "Detail"},
                                             {"LINK_TYPE", "Game"},
                                             {"LINK_URL", "QuitPopup"}}},
                                nullptr);
    popups->OpenPopup("COMMON", "dropped", "", "", nullptr, results.Recorder("dropped"));
    Settle();
    Tap("CommonPopup/btnOk");
    EXPECT_TRUE(Shown("QuitPopup"));
    EXPECT_EQ(results.seen.size(), 6u) << "the queue was emptied for the view";
}

TEST_F(PopupQueueTest, ASceneLoadDropsTheQueueWithoutCallbacks) {
    Results results;
    // An empty builder is enough: the scene only has to exist under this name for LoadScene to
    // switch to it.
    world.RegisterScene("Lobby", [](engine::Scene&) {});
    popups->OpenPopup("COMMON", "a", "", "", nullptr, results.Recorder("a"));
    popups->OpenPopup("COMMON", "b", "", "", nullptr, results.Recorder("b"));
    world.LoadScene("Lobby");
    Settle();
    EXPECT_EQ(popups->GetPopupCount(), 0);
    EXPECT_EQ(popups->nowPopupData(), nullptr);
    EXPECT_TRUE(results.seen.empty());
}

}  // namespace
