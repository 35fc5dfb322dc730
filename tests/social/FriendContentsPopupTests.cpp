// The heart-request popup (view 16) in a headless UI world: its list of friends with their marks,
// select all, the send button's state and the invite share.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "engine/services/FakeAppPlugin.h"
#include "social/FriendContentsPopup.h"
#include "social/FriendsData.h"
#include "social/UIFriendItem.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

// The player's account id, a guest like the friends, but not among the ids the tests store.
constexpr const char* kMe = "G2222";

// Adds a fake app plugin and a logged-in guest to the popup world. A test stores friends first and
// then calls Open, because the popup builds its rows when it is opened.
class FriendContentsPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        // The base comes first, as it sets up the world that the lines below change; TearDown goes
        // the other way round.
        PopupWorldTest::SetUp();
        auto plugin = std::make_unique<engine::services::FakeAppPlugin>();
        // Taken before the move, which leaves `plugin` null.
        appPlugin = plugin.get();
        engine::services::AppPlugin::SetCurrent(std::move(plugin));
        LocalData::playerData->InitAccount(kMe, "", "");
    }
    void TearDown() override {
        engine::services::AppPlugin::SetCurrent(nullptr);
        PopupWorldTest::TearDown();
    }

    // Replaces the whole friends list, so an empty vector removes everyone. The rows are keyed by
    // id: they are stored in sorted order, and a repeated id would count once.
    void Friends(const std::vector<std::string>& ids) {
        std::map<std::string, P_FriendInfo> rows;
        for (const std::string& id : ids) {
            P_FriendInfo row;
            row.head_stage = 110;
            rows[id] = row;
        }
        LocalData::friendsData->SetFriendDatas(rows);
    }
    FriendContentsPopup* Open() {
        popup = ui->GetpnlView<FriendContentsPopup>(UI_VIEW::FriendContentsPopup);
        // Does not stop the test when the popup is missing, because a function that returns a
        // value cannot use ASSERT.
        EXPECT_NE(popup, nullptr);
        ui->ShowPanel(UI_VIEW::FriendContentsPopup);
        Settle();
        world.RunFrames(30);  // the list is built half a second after the opening
        return popup;
    }
    // The selection of the visible rows, in row order. Inactive rows are skipped, so the size of
    // the result is also the number of friends on screen.
    std::vector<bool> Marks() const {
        std::vector<bool> marks;
        for (const UIFriendItem* row : popup->Rows())
            if (row->gameObject()->activeSelf()) marks.push_back(row->selected());
        return marks;
    }
    // Finds a row by friend id, since its position depends on the sorting. Gives null when no row
    // shows that friend.
    UIFriendItem* RowOf(const std::string& id) const {
        for (UIFriendItem* row : popup->Rows())
            if (row->_friendInfo && row->_friendInfo->userId == id) return row;
        return nullptr;
    }
    // The two labels, the button's state and its sprite are separate objects, so all four have to
    // agree before the button counts as enabled.
    bool SendShowsEnabled() const {
        return Shown("FriendContentsPopup/btnSend/lblEnable") &&
               !Shown("FriendContentsPopup/btnSend/lblDisable") && popup->btnSend->isEnabled() &&
               popup->sprSend->spriteName == "popup_btn_green_M";
    }

    engine::services::FakeAppPlugin* appPlugin = nullptr;
    FriendContentsPopup* popup = nullptr;
};

TEST_F(FriendContentsPopupTest, EveryFriendStartsSelectedAndTheMarksFollowRowsAndSelectAll) {
    Friends({"G10001", "G10002", "G10003"});
    Open();
    EXPECT_EQ(LabelText("FriendContentsPopup/Title"), LocalizedString::GetString("410"));
    EXPECT_EQ(LabelText("FriendContentsPopup/btnInvite/Label"), LocalizedString::GetString("5802"));
    EXPECT_EQ(LabelText("FriendContentsPopup/btnSelectAll/Label"), LocalizedString::GetString("1704"));
    EXPECT_EQ(LabelText("FriendContentsPopup/btnSend/lblEnable"), LocalizedString::GetString("1705"));
    EXPECT_FALSE(Shown("FriendContentsPopup/imgLoading"));
    ASSERT_EQ(popup->Rows().size(), 3u) << "the player's own record is left out";
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(Shown("FriendContentsPopup/btnSelectAll/imgCheck"));
    EXPECT_TRUE(SendShowsEnabled());
    // The id ends in 2, which selects "profile_02".
    UIFriendItem* second = RowOf("G10002");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->imgGuestPicture->spriteName, "profile_02")
        << "the guest picture of the id's last digit";
    EXPECT_EQ(second->lblName->text(), Util::GetGuestUserNicName("G10002"));

    // Deselecting one clears the select-all mark; selecting it again sets it.
    Tap("FriendContentsPopup/scrollView/grid/" + second->gameObject()->name());
    EXPECT_FALSE(second->selected());
    EXPECT_FALSE(Shown("FriendContentsPopup/btnSelectAll/imgCheck"));
    // Three were selected and one was taken out, which leaves two.
    EXPECT_EQ(popup->_sendInviteUserId.size(), 2u);
    Tap("FriendContentsPopup/scrollView/grid/" + second->gameObject()->name());
    EXPECT_TRUE(Shown("FriendContentsPopup/btnSelectAll/imgCheck"));
    // A friend selected again goes to the end of the list, so its order is that of selecting and
    // not that of the rows.
    EXPECT_EQ(popup->_sendInviteUserId.back(), "G10002");

    // Select all from all selected deselects everyone; Send is disabled and sends nothing.
    Tap("FriendContentsPopup/btnSelectAll");
    EXPECT_EQ(Marks(), (std::vector<bool>{false, false, false}));
    EXPECT_TRUE(popup->_sendInviteUserId.empty());
    EXPECT_FALSE(Shown("FriendContentsPopup/btnSend/lblEnable"));
    EXPECT_TRUE(Shown("FriendContentsPopup/btnSend/lblDisable"));
    EXPECT_FALSE(popup->btnSend->isEnabled());
    EXPECT_EQ(popup->sprSend->spriteName, "popup_btn_disable_M");
    // Calls the handler directly, because a tap on a disabled button might never reach it. The
    // handler itself has to refuse an empty selection.
    popup->OnClickSend();
    EXPECT_TRUE(Events("friends.heartRequest").empty());
    Tap("FriendContentsPopup/btnSelectAll");
    EXPECT_EQ(Marks(), (std::vector<bool>{true, true, true}));
    EXPECT_TRUE(SendShowsEnabled());
    popup->OnClickSend();
    // One request carries all three friends; it is not split into one per friend.
    ASSERT_EQ(Events("friends.heartRequest").size(), 1u);
    EXPECT_EQ(Events("friends.heartRequest")[0]["to"].size(), 3u);
    EXPECT_TRUE(Shown("FriendContentsPopup")) << "open until the server answers";
}

TEST_F(FriendContentsPopupTest, OneFriendIsOneRowAndNoFriendIsNone) {
    Friends({"G10005"});
    Open();
    ASSERT_EQ(popup->Rows().size(), 1u);
    EXPECT_EQ(Marks(), (std::vector<bool>{true}));
    // The popup is closed so that the next Open builds the rows again from the changed list.
    Tap("FriendContentsPopup/btnClose");

    Friends({});
    Open();
    EXPECT_TRUE(popup->Rows().empty());
    // A guest without friends reads that there are none yet, with nothing to select.
    EXPECT_TRUE(Shown("FriendContentsPopup/lblNoFriends"));
    EXPECT_FALSE(Shown("FriendContentsPopup/btnSelectAll"));
    EXPECT_FALSE(Shown("FriendContentsPopup/btnSend/lblEnable"));
    // Calls the handler directly again: with no friends there is no selection, and nothing may be
    // sent.
    popup->OnClickSend();
    EXPECT_TRUE(Events("friends.heartRequest").empty());
}

TEST_F(FriendContentsPopupTest, InviteSharesTheInvitationText) {
    // No friends are stored here: the invitation works without any.
    Open();
    Tap("FriendContentsPopup/btnInvite");
    EXPECT_EQ(appPlugin->script.LastArgs("ShareText"),
              (std::vector<std::string>{LocalizedString::GetString("1707")}));
    EXPECT_TRUE(Shown("FriendContentsPopup")) << "sharing keeps the popup open";
}

}  // namespace
