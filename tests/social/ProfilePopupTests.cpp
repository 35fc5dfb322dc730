// The guest profile popup (view 47) in a headless UI world, clicked with the mouse.

#include <gtest/gtest.h>

#include <string>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/io/PreferenceStore.h"
#include "engine/ui/Sprite.h"
#include "social/ProfilePopup.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// Preferences live in a temporary folder and are reset before every test, so a test starts with no
// stored picture. The id G1237 ends in 7, which is where the first expected picture,
// profile_img_07, comes from.
class ProfilePopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        engine::io::PreferenceStore::ResetForTests(scratch.Path() / "prefs.json");
        LocalData::playerData->InitAccount("G1237", "", "");
    }
    ProfilePopup* Open() {
        auto* popup = ui->GetpnlView<ProfilePopup>(UI_VIEW::ProfilePopup);
        EXPECT_NE(popup, nullptr);
        // Assigning replaces the callback of an earlier Open, so opening the popup twice in one
        // test still counts a redraw once.
        if (popup) popup->stageProfile = [this] { ++redrawn; };
        ui->ShowPanel(UI_VIEW::ProfilePopup);
        Settle();
        return popup;
    }
    std::string Preview() const {
        const engine::GameObject* object = Find("ProfilePopup/select/imgProfile");
        return object ? object->GetComponent<engine::ui::Sprite>()->spriteName : "<none>";
    }

    testsupport::TempFolder scratch{"profile-popup"};
    int redrawn = 0;
};

TEST_F(ProfilePopupTest, OpensOnTheStoredChoiceStoresOkAndCloseKeepsIt) {
    Open();
    EXPECT_EQ(Preview(), "profile_img_07") << "no stored choice: the last digit of the user id";
    EXPECT_EQ(LabelText("ProfilePopup/select/lblName"), LocalizedString::GetString("5010"));
    EXPECT_EQ(LabelText("ProfilePopup/Title"), LocalizedString::GetString("5001"));

    Tap("ProfilePopup/guests/btnGutest_10");
    EXPECT_EQ(Preview(), "profile_img_10");
    Tap("ProfilePopup/btnOk");
    EXPECT_FALSE(Shown("ProfilePopup"));
    EXPECT_EQ(engine::io::PreferenceStore::GetString("Guest_profile_id"), "10");
    EXPECT_EQ(redrawn, 1);
    EXPECT_EQ(Util::GetGuestPicture(LocalData::playerData->guestProfileIndex()), "profile_10");

    Open();
    EXPECT_EQ(Preview(), "profile_img_10");
    Tap("ProfilePopup/guests/btnGutest_03");
    EXPECT_EQ(Preview(), "profile_img_03");
    Tap("ProfilePopup/btnClose");
    EXPECT_FALSE(Shown("ProfilePopup"));
    // Tapping 03 changed only the preview. The store still holds 10 and the redraw count stays at
    // 1, because a choice takes effect with btnOk and btnClose drops it.
    EXPECT_EQ(engine::io::PreferenceStore::GetString("Guest_profile_id"), "10");
    EXPECT_EQ(redrawn, 1);
}

}  // namespace
