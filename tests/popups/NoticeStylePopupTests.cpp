/*
 * Opens the popup types ANOTHER_COMMON and MEDIUMNOTICE through the popup manager and checks their
 * texts, visible parts, positions and results. The add-info map given to Open carries the options
 * of a popup, such as its countdown end, picture, icon or animation. Every result that a popup
 * reports is appended to one list, which the button tests compare as a whole at their end, so each
 * tap or back key counts in order. A popup is closed before the next one is opened.
 */
#include <string>
#include <vector>

#include "core/Util.h"
#include "popups/AnotherCommonPopup.h"
#include "popups/MediumNoticePopup.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

constexpr int64_t kNow = 1710072000;

class NoticeStylePopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The clock reads the member on every call, so a test moves time by changing it and
        // running a frame.
        Util::SetDeviceClockForTests([this] { return now; });
    }
    void TearDown() override {
        // The clock function captures this fixture, so it is dropped before the fixture goes.
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }
    // The map is passed by value and handed on by address, so that address is good only until Open
    // returns.
    void Open(const char* type, const std::string& title, const std::string& text, const std::string& buttons,
              PopupManager::AddInfo info = {}) {
        popups->OpenPopup(type, title, text, buttons, &info,
                          [this](const std::string& r) { seen.push_back(r); });
        Settle();
    }
    bool Active(const std::string& path) const {
        const engine::GameObject* object = Find(path);
        // A path that finds no object reads as inactive instead of crashing.
        return object && object->activeSelf();
    }
    // The object must exist, since the result of Find is used unchecked.
    float Y(const std::string& path) const { return Find(path)->localPosition().y; }

    int64_t now = kNow;
    std::vector<std::string> seen;
};

TEST_F(NoticeStylePopupTest, AnotherCommonCountsDownAndRestartsAtTheEnd) {
    int restarts = 0;
    PopupManager::restartHooks().restartConnectInPlace = [&] { ++restarts; };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds; the seconds are dropped from the text.
    // While time is left the numbers have no leading zero, but at the end both read 00.
    Open("ANOTHER_COMMON", "Mail", "{0}h {1}m left", "CONFIRM", {{"left_time", std::to_string(kNow + 3725)}});
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "1h 2m left");
    EXPECT_EQ(LabelText("AnotherCommonPopup/title/lblTitle_top"), "Mail");
    EXPECT_EQ(LabelText("AnotherCommonPopup/title/lblTitle_bottom"), "Mail");
    now += 125;  // 3600 s left
    world.RunFrames(1);
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "1h 0m left") << "each frame shows the current values";
    EXPECT_EQ(restarts, 0);
    now += 3600;
    world.RunFrames(1);
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "00h 00m left");
    EXPECT_EQ(restarts, 1) << "the end of the countdown restarts the game";
    BackKey();

    Open("ANOTHER_COMMON", "0", "{0}:{1}", "CONFIRM", {{"left_time", "soon"}});
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "00:00");
    EXPECT_FALSE(Active("AnotherCommonPopup/title")) << "a title of \"0\" is hidden";
    // A left_time of "soon" must not be taken as a countdown that ended long ago, so even a large
    // jump of the clock leaves the restart count at 1.
    now += 100000;
    world.RunFrames(2);
    EXPECT_EQ(restarts, 1) << "no countdown for a value that is no number";
    BackKey();
    Open("ANOTHER_COMMON", "t", "{0}:{1}", "CONFIRM", {{"left_time", ""}});
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "00:00");
    BackKey();
    // The brace is never closed, so formatting fails and the raw text is shown, although the
    // countdown itself is valid.
    Open("ANOTHER_COMMON", "t", "Bad {pattern", "CONFIRM", {{"left_time", std::to_string(now + 60)}});
    EXPECT_EQ(LabelText("AnotherCommonPopup/lblText"), "Bad {pattern") << "a bad pattern stays unformatted";
}

TEST_F(NoticeStylePopupTest, AnotherCommonButtonLayouts) {
    Open("ANOTHER_COMMON", "t", "m", "NONE");
    EXPECT_EQ(LabelText("AnotherCommonPopup/btnOk/Label"), "2303");
    Tap("AnotherCommonPopup/btnOk");
    Open("ANOTHER_COMMON", "t", "m", "PERMISSION");
    EXPECT_EQ(LabelText("AnotherCommonPopup/btnYes/LabelYes"), "6017");
    EXPECT_EQ(LabelText("AnotherCommonPopup/btnYes/LabelYesBg"), "6017");
    EXPECT_EQ(LabelText("AnotherCommonPopup/btnNo/LabelNo"), "6016");
    Tap("AnotherCommonPopup/btnYes");
    Open("ANOTHER_COMMON", "t", "m", "DELETE");
    EXPECT_EQ(LabelText("AnotherCommonPopup/btnDelete/Label"), "617");
    EXPECT_TRUE(Active("AnotherCommonPopup/btnClose"));
    Tap("AnotherCommonPopup/btnDelete");
    Open("ANOTHER_COMMON", "t", "m", "YESNO");
    Tap("AnotherCommonPopup/btnNo");
    // An unknown button type shows no OK button, so the back key is what closes this popup.
    Open("ANOTHER_COMMON", "t", "m", "WHATEVER");
    EXPECT_FALSE(Active("AnotherCommonPopup/btnOk"));
    BackKey();
    // In order: OK of NONE reports CLOSE, Yes of PERMISSION and Delete report OK, No of YESNO
    // reports CLOSE, and the back key reports CLOSE.
    EXPECT_EQ(seen, (std::vector<std::string>{"CLOSE", "OK", "OK", "CLOSE", "CLOSE"}));
}

TEST_F(NoticeStylePopupTest, MediumNoticeLaysOutItsPictureIconAndMessage) {
    // A picture pushes the message down to -140, while an icon puts it at -15 with the icon itself
    // at 43. Further down, imageY and messageY replace those two defaults.
    Open("MEDIUMNOTICE", "t", "m", "NONE", {{"Texture", "notice_pic"}});
    EXPECT_FLOAT_EQ(Y("MediumNoticePopup/lblMessage"), -140.0f);
    EXPECT_TRUE(Active("MediumNoticePopup/textureIcon"));
    EXPECT_FALSE(Active("MediumNoticePopup/imgIcon"));
    Tap("MediumNoticePopup/btnOk");
    Open("MEDIUMNOTICE", "t", "m", "NONE", {{"icon", "icon_ruby"}});
    EXPECT_FLOAT_EQ(Y("MediumNoticePopup/lblMessage"), -15.0f);
    EXPECT_FLOAT_EQ(Y("MediumNoticePopup/imgIcon"), 43.0f);
    Tap("MediumNoticePopup/btnOk");
    Open("MEDIUMNOTICE", "t", "m", "NONE", {{"icon", "icon_ruby"}, {"imageY", "10"}, {"messageY", "-99"}});
    EXPECT_FLOAT_EQ(Y("MediumNoticePopup/imgIcon"), 10.0f);
    EXPECT_FLOAT_EQ(Y("MediumNoticePopup/lblMessage"), -99.0f);
    BackKey();
    // The empty title hides the title object even though a title_image is given.
    Open("MEDIUMNOTICE", "", "m", "CONFIRM", {{"title_image", "x"}});
    EXPECT_FALSE(Active("MediumNoticePopup/title"));
    EXPECT_FALSE(Active("MediumNoticePopup/btnClose"));
    Tap("MediumNoticePopup/btnOk");
    Open("MEDIUMNOTICE", "t", "m", "YESNO");
    Tap("MediumNoticePopup/btnNo");
    EXPECT_EQ(seen, (std::vector<std::string>{"OK", "OK", "CLOSE", "OK", "CLOSE"}))
        << "NONE's OK reports OK here";
}

TEST_F(NoticeStylePopupTest, MediumNoticeShowsOneAnimationAtATime) {
    Open("MEDIUMNOTICE", "t", "m", "NONE", {{"spine", "popup_heartfull"}, {"spine_offset_y", "12"}});
    // The pointer is used again after the popup is closed, so the view outlives its hide and only
    // the animation object is destroyed.
    auto* view = ui->GetpnlView<MediumNoticePopup>(UI_VIEW::MediumNoticePopup);
    ASSERT_NE(view->spineObject(), nullptr);
    EXPECT_FLOAT_EQ(view->spineObject()->localPosition().y, 12.0f);
    Tap("MediumNoticePopup/btnOk");
    EXPECT_EQ(view->spineObject(), nullptr) << "destroyed when the hide is complete";
    Open("MEDIUMNOTICE", "t", "m", "NONE", {{"spine", "popup_heartfull"}});
    int spines = 0;
    // Counts the animations directly under the popup. One left over from the first opening would
    // make it two.
    for (const auto& child : Find("MediumNoticePopup")->children())
        spines += child->GetComponent<engine::anim::SkeletonAnimation>() != nullptr;
    EXPECT_EQ(spines, 1);
}

}  // namespace
