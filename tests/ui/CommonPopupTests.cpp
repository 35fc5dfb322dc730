/*
 * Opens common popups through the popup manager with various button types and extra info, then
 * checks buttons, labels, background, message position and the result string given to the caller.
 * Open queues a popup and runs frames until it shows; a tap or the back key closes it, and its
 * result is added to `seen`. The same view serves one popup after another, so what one popup
 * leaves behind can show in the next and the order of the cases matters.
 */
#include <string>
#include <vector>

#include "core/Util.h"
#include "popups/NoticePopupNoviewData.h"
#include "tests/support/ArtFolder.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/CommonPopup.h"

namespace {

class CommonPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // With the clock fixed, the time stored for a dismissed notice can be compared exactly, as
        // the text "1710072000".
        Util::SetDeviceClockForTests([] { return int64_t{1710072000}; });
    }
    void TearDown() override {
        // The test clock and the notice data are static and would carry over into the next test,
        // so they are reset before the base class takes its part down.
        Util::ResetForTests();
        NoticePopupNoviewData::ResetForTests();
        PopupWorldTest::TearDown();
    }
    // Queues a common popup and lets it show; the results go to `seen`.
    void Open(const std::string& buttonType, PopupManager::AddInfo info = {}, const std::string& text = "m") {
        // The popup gets a pointer to the parameter `info`, which lives until Open returns. Settle
        // runs before that, so the pointer holds while the popup is being shown.
        popups->OpenPopup("COMMON", "t", text, buttonType, &info,
                          [this](const std::string& result) { seen.push_back(result); });
        Settle();
    }
    bool Active(const std::string& path) const {
        // A missing object counts as not active, so false can mean hidden or absent. Only the
        // object's own flag is read, not those of its parents.
        const engine::GameObject* object = Find(path);
        return object && object->activeSelf();
    }
    std::string BgSprite() const {
        return Find("CommonPopup/frame/imgBg")->GetComponent<engine::ui::Sprite>()->spriteName;
    }
    float MessageY() const { return Find("CommonPopup/lblText")->localPosition().y; }

    std::vector<std::string> seen;
};

TEST_F(CommonPopupTest, ButtonTypesLabelsAndTheCloseButton) {
    // NONE leaves the close button as it finds it: it is shown in the first row but hidden in the
    // third, after CONFIRM has hidden it. Moving a row can therefore change the expected value of
    // the rows after it.
    struct Case {
        const char* type;
        const char* okLabel;  // empty: no OK button
        bool closeShown;      // after this popup, starting from the previous one's state
        const char* bg;
    };
    // Each case follows the previous one in the same view, so "unchanged" is visible.
    const Case cases[] = {
        {"NONE", "2305", true, "popup_bg_01"},   {"CONFIRM", "2303", false, "popup_bg_01"},
        {"NONE", "2305", false, "popup_bg_01"},  {"BUY", "523", true, "popup_bg_01"},
        {"OK", "2303", false, "popup_bg_01"},    {"Detail", "1501", false, "popup_bg_01"},
        {"Play", "2306", false, "popup_bg_01"},  {"ACCEPT", "", false, "L_popup_bg_04"},
        {"Close", "2305", false, "popup_bg_01"}, {"SOMETHING", "", false, "popup_bg_01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        Open(c.type);
        EXPECT_EQ(Active("CommonPopup/btnOk"), c.okLabel[0] != '\0');
        if (c.okLabel[0]) {
            EXPECT_EQ(LabelText("CommonPopup/btnOk/Label"), c.okLabel);
        }
        EXPECT_EQ(Active("CommonPopup/btnClose"), c.closeShown);
        EXPECT_EQ(Active("CommonPopup/btnAccept"), std::string(c.type) == "ACCEPT");
        EXPECT_EQ(BgSprite(), c.bg);
        BackKey();
    }
    // Ten cases must give exactly ten results, so a popup that reports twice or not at all fails
    // here too.
    EXPECT_EQ(seen, std::vector<std::string>(std::size(cases), "CLOSE")) << "the back key reports CLOSE";
}

TEST_F(CommonPopupTest, MainButtonsReportTheirResult) {
    Open("NONE");
    Tap("CommonPopup/btnOk");
    Open("CONFIRM");
    Tap("CommonPopup/btnOk");
    Open("YESNO");
    EXPECT_EQ(LabelText("CommonPopup/btnYes/Label"), "2301");
    Tap("CommonPopup/btnYes");
    Open("YESNO");
    Tap("CommonPopup/btnNo");
    Open("ACCEPT");
    Tap("CommonPopup/btnAccept");
    EXPECT_TRUE(Active("CommonPopup/btnAccept/Check"));
    Settle();
    // The results follow the taps. The same OK button reports CLOSE on a NONE popup and OK on a
    // CONFIRM popup; then come yes, no and accept.
    EXPECT_EQ(seen, (std::vector<std::string>{"CLOSE", "OK", "OK", "CLOSE", "OK"}));
    const auto sounds = Events("sound");
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds.front()["name"], "sound_ui_click");
}

TEST_F(CommonPopupTest, TheMessageStandsByItsOffsetsIconAndAnimation) {
    // The message height depends on what else the popup shows. A given lbltext_offset_y wins
    // (-70); without it an animation gives 5, an icon gives -45, and neither gives 90.
    // spine_offset_y moves the animation and has no effect on the message, even when no animation
    // is named.
    Open("NONE", {{"lbltext_offset_y", "-70"}, {"spine", "popup_heartfull"}, {"spine_offset_y", "50"}});
    EXPECT_FLOAT_EQ(MessageY(), -70.0f);
    BackKey();
    Open("NONE", {{"spine", "popup_heartfull"}, {"spine_offset_y", "50"}});
    EXPECT_FLOAT_EQ(MessageY(), 5.0f);
    auto* view = ui->GetpnlView<CommonPopup>(UI_VIEW::CommonPopup);
    ASSERT_NE(view->spine(), nullptr);
    EXPECT_FLOAT_EQ(view->spineObject()->localPosition().y, 50.0f);
    BackKey();
    Open("NONE", {{"spine_offset_y", "50"}});
    EXPECT_FLOAT_EQ(MessageY(), 90.0f);
    BackKey();
    // Declared before the popup that needs the picture and kept to the end of the test, so the art
    // is there when the icon is looked up.
    testsupport::ArtFolder art;
    art.Add("Popup", "icon_life", 84, 76);
    Open("NONE", {{"icon", "icon_life"}, {"spine_offset_y", "not a number"}});
    EXPECT_FLOAT_EQ(MessageY(), -45.0f) << "a value that is no number reads as the default";
    EXPECT_TRUE(Active("CommonPopup/imgIcon"));
    const auto* icon = Find("CommonPopup/imgIcon")->GetComponent<engine::ui::Sprite>();
    EXPECT_EQ(icon->width(), 84) << "the icon takes its picture's size";
    EXPECT_EQ(icon->height(), 76);
    BackKey();
    Open("NONE", {{"icon", "../etc/passwd"}});
    EXPECT_FALSE(Active("CommonPopup/imgIcon")) << "asset names are plain keys";
}

TEST_F(CommonPopupTest, TheNoViewButtonStoresTheKeyAndClosesHalfASecondLater) {
    Open("NONE", {{"NOTI_WAY", "AlwaysCheck"}, {"NOTI_KEY", "notice-7"}});
    ASSERT_TRUE(Active("CommonPopup/btnNoView"));
    EXPECT_EQ(LabelText("CommonPopup/btnNoView/lblTop"), "1502");
    // The tap goes straight to the input and the frames are run by hand, to look inside the delay:
    // after 3 + 20 = 23 frames the result must still be missing, and after Settle it must be
    // there.
    engine::ui::Input::Tap(engine::ui::Input::ScreenPositionOf(Find("CommonPopup/btnNoView")));
    world.RunFrames(3);
    EXPECT_TRUE(Active("CommonPopup/btnNoView/CheckBg/Check"));
    EXPECT_TRUE(LocalData::_noticeNoviewData->isNotiNoViewData("notice-7"));
    EXPECT_EQ(LocalData::_noticeNoviewData->Notice_SaveData.at("notice-7").noViewTime, "1710072000");
    world.RunFrames(20);
    EXPECT_TRUE(seen.empty()) << "not before 0.5 s";
    Settle();
    EXPECT_EQ(seen, std::vector<std::string>{"CLOSE"});

    // Without a key nothing is stored, and it still closes with CLOSE.
    Open("NONE", {{"NOTI_WAY", "AlwaysCheck"}});
    Tap("CommonPopup/btnNoView");
    Settle();
    EXPECT_EQ(seen, (std::vector<std::string>{"CLOSE", "CLOSE"}));
    // The one entry is still that of "notice-7" from the first popup.
    EXPECT_EQ(LocalData::_noticeNoviewData->Notice_SaveData.size(), 1u);
}

}  // namespace
