/*
 * Shows the mailbox and the reward popup in a test world where no server answers, and checks what
 * they display and send. Mails enter as wire records through LocalData::mailProcessData, frames
 * are run until the panels settle, and the tests then read rows, labels, popup records and queued
 * packet names. The fixture's clock stands still unless a test changes now, so expiry can be
 * stepped exactly. MailItemPopupTest builds on the same fixture but hands a MailData straight to
 * the popup and counts calls of its receive callback.
 */
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "app/Messenger.h"
#include "app/MessengerEvent.h"
#include "core/LocalData.h"
#include "core/PlayerData.h"
#include "core/Util.h"
#include "core/VariableManager.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Texture.h"
#include "net/ServerConnector.h"
#include "popups/MailItemPopup.h"
#include "popups/MailPopup.h"
#include "popups/MailProcessData.h"
#include "popups/UIMailItem.h"
#include "social/FriendInfo.h"
#include "social/FriendsData.h"
#include "tests/popups/ScriptedPhotos.h"
#include "tests/support/ArtFolder.h"
#include "tests/ui/PopupTestSupport.h"
#include "ui/ImageNameData.h"

namespace {

constexpr int64_t kNow = 1710072000;

// The mailbox over a store filled as a mail-list reply fills it, on a fixed clock.
class MailPopupTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        // The lambda reads now at each call, so a test moves time by changing the member. It
        // captures this and must not be called once the fixture is gone.
        Util::SetDeviceClockForTests([this] { return now; });
    }
    void TearDown() override {
        // One test gives the shared ad service a lambda that refers to its local counter, so the
        // service is reset before another test can reach it. The base fixture is torn down last,
        // the reverse of SetUp.
        MailPopup::ResetAdService();
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }

    // An endTime of 0 stands for a mail that never expires. The mails share one mail_time, so it
    // cannot decide their order, and tests find a row by its id, type or sender where the order is
    // not the point.
    static P_CMail Mail(const std::string& id, const std::string& type, int32_t endTime = 0) {
        P_CMail mail;
        mail.mail_id = id;
        mail.mail_type = type;
        mail.title = "title " + id;
        mail.message = "message " + id;
        mail.mail_time = static_cast<int32_t>(kNow);
        mail.end_time = endTime;
        return mail;
    }
    // Shows the mailbox and answers its list request with the mails.
    void Open(const std::vector<P_CMail>& mails) {
        // The panel goes up before the list is stored, as when a reply reaches an open mailbox.
        // The store merges by id, so opening twice with the same ids replaces those mails and adds
        // no rows.
        ui->ShowPanel(UI_VIEW::MailPopup);
        WireList<P_CMail> list;
        list = mails;
        LocalData::mailProcessData->SetMailData(list);
        Settle();
    }
    MailPopup* view() { return ui->GetpnlView<MailPopup>(UI_VIEW::MailPopup); }
    UIMailItem* Row(int index) {
        // Rows are children of the grid named by their number. The result is null when there is no
        // such child or it carries no UIMailItem.
        engine::GameObject* row = Find("MailPopup/scrollView/grid/" + std::to_string(index));
        return row ? row->GetComponent<UIMailItem>() : nullptr;
    }
    // Requests sent or waiting to be sent (no server answers here).
    static size_t Requests(const std::string& cmd) {
        // Peeking does not count on a transport being there: without one, nothing can be queued
        // and the count is 0. Packets pile up in the queue, so a test whose earlier steps already
        // sent some compares with a count taken beforehand.
        const ServerConnector* transport = ServerConnector::PeekInstance();
        if (!transport) return 0;
        const std::vector<std::string> names = transport->queuedPacketNames();
        return static_cast<size_t>(std::count(names.begin(), names.end(), cmd));
    }
    std::vector<std::string> PopupTexts() {
        // Messages come out in queue order, so comparing the whole vector also catches a popup too
        // many.
        std::vector<std::string> texts;
        for (const PopupData& record : popups->GetQueue())
            texts.push_back(record.message);
        return texts;
    }
    static std::string Text(const std::string& id) { return LocalizedString::GetString(id); }

    int64_t now = kNow;
};

TEST_F(MailPopupTest, AcceptResultsKeepOrRemoveTheMail) {
    Open({Mail("m1", "MESSAGE"), Mail("m2", "MESSAGE"), Mail("m3", "MESSAGE")});
    // Returns a copy, because accepting with result 2 removes the stored record while the call
    // still works on its argument. The id must be in the store, since the pointer is dereferenced
    // unchecked.
    const auto mail = [](const std::string& id) { return *LocalData::mailProcessData->GetMailData(id); };
    // Taken after Open, since showing the mailbox asks for the list itself.
    const size_t loads = Requests("ToS_LOAD_MAIL");

    UIMailItem::CommonAccept(mail("m1"), "ToC_ACCEPT_MAIL", R"({"result": 0})");
    EXPECT_NE(LocalData::mailProcessData->GetMailData("m1"), nullptr) << "0 keeps the mail";
    UIMailItem::CommonAccept(mail("m2"), "ToC_ACCEPT_MAIL", R"({"result": 2})");
    EXPECT_EQ(LocalData::mailProcessData->GetMailData("m2"), nullptr) << "2 removes it";
    EXPECT_EQ(Requests("ToS_LOAD_MAIL"), loads + 1) << "and asks for the list again";
    UIMailItem::CommonAccept(mail("m3"), "ToC_ACCEPT_MAIL", R"({"result": 5})");
    UIMailItem::CommonAccept(mail("m3"), "ToC_ERROR", R"({"result": 1})");
    EXPECT_NE(LocalData::mailProcessData->GetMailData("m3"), nullptr) << "5 and errors do nothing";
    // Four replies leave exactly two messages, 625 and then 626, so result 5 and the error reply
    // are silent as well as without effect on the mail.
    EXPECT_EQ(PopupTexts(), (std::vector<std::string>{Text("625"), Text("626")}));
}

TEST_F(MailPopupTest, HeartMailsCountAndStopAtFullLives) {
    P_CMail life = Mail("m1", "LIFE");
    P_CMail item = Mail("m2", "ITEM");
    item.sub_type = "invite_heart";
    item.rewards = {{"LIFE", 2}};
    Open({life, item, Mail("m3", "REQ_LIFE")});
    // The test rests on full lives: below the maximum, the taps further down would be free to send
    // an accept request.
    ASSERT_EQ(LocalData::playerData->lifeCount(), PlayerData::cMaxLife);
    MailData lifeMail = *LocalData::mailProcessData->GetMailData("m1");
    EXPECT_EQ(UIMailItem::GetAddLifeCount(lifeMail), 1) << "a life mail without a LIFE reward";
    EXPECT_EQ(UIMailItem::GetAddLifeCount(*LocalData::mailProcessData->GetMailData("m2")), 2);

    // Rows by kind: life mails first ("ETC" ties), all three wait on a tap.
    std::vector<std::string> kinds;
    for (int i = 0; i < 3; ++i)
        kinds.push_back(Row(i)->_mailData->mail_type);
    for (int i = 0; i < 3; ++i) {
        // A heart request is left out here because it is answered even at full lives, which would
        // spoil the count of 0 below. The second half taps it alone.
        if (Row(i)->_mailData->mail_type == "REQ_LIFE") continue;
        Tap("MailPopup/scrollView/grid/" + std::to_string(i) + "/btnAction");
    }
    EXPECT_EQ(Requests("ToS_ACCEPT_MAIL"), 0u) << "full lives send nothing";
    ASSERT_FALSE(popups->GetQueue().empty());
    EXPECT_EQ(popups->GetQueue().front().title, Text("607"));
    EXPECT_EQ(popups->GetQueue().front().message, Text("608"));
    // Clears the full-lives popup and closes the mailbox, so that nothing lies over the rows when
    // the second half taps them.
    popups->ClearQueue();
    ui->HideAllPanels();
    Settle();

    Open({life, item, Mail("m3", "REQ_LIFE")});
    for (int i = 0; i < 3; ++i)
        if (Row(i)->_mailData->mail_type == "REQ_LIFE")
            Tap("MailPopup/scrollView/grid/" + std::to_string(i) + "/btnAction");
    // The absolute count works because the first half sent nothing.
    EXPECT_EQ(Requests("ToS_ACCEPT_MAIL"), 1u) << "a heart request is answered at full lives";
}

TEST_F(MailPopupTest, ExpiryLabelsButtonPlaceAndOneDeletePerExpiredMail) {
    Open({Mail("a", "MESSAGE", static_cast<int32_t>(kNow + 59)),
          Mail("b", "MESSAGE", static_cast<int32_t>(kNow + 3600)),
          Mail("c", "MESSAGE", static_cast<int32_t>(kNow + 90000)), Mail("d", "MESSAGE")});
    // Labels are gathered by mail id, so the check does not depend on row order. A label shows two
    // neighbouring units: 90000 seconds are one day of 86400 and 3600 left over, giving "1d : 1h",
    // while 59 seconds give "0m : 59s".
    std::map<std::string, std::string> labels;
    for (int i = 0; i < 4; ++i) {
        const UIMailItem* row = Row(i);
        ASSERT_NE(row, nullptr);
        labels[row->_mailData->mail_id] = row->expire->activeSelf() ? row->lblTime->text() : "<none>";
        if (row->_mailData->mail_id == "d") {
            // Mail d has no end time, so its expiry part is hidden and the button sits at
            // btnOffset instead.
            EXPECT_EQ(row->btnAction->gameObject()->localPosition(), UIMailItem::btnOffset);
        }
    }
    EXPECT_EQ(labels, (std::map<std::string, std::string>{
                          {"a", "0m : 59s"}, {"b", "1h : 0m"}, {"c", "1d : 1h"}, {"d", "<none>"}}));

    const size_t loads = Requests("ToS_LOAD_MAIL");
    // Mail a had 59 seconds left and is now one second past its end. Mails b and c still have 3540
    // and 89940 seconds, so a single deletion is due. The 20 frames give a repeated request the
    // chance to show up.
    now += 60;
    world.RunFrames(20);
    EXPECT_EQ(Requests("ToS_LOAD_MAIL"), loads + 1) << "once for the expired mail, not every frame";
    EXPECT_EQ(LocalData::mailProcessData->GetMailData("a"), nullptr);
}

TEST_F(MailPopupTest, LeagueMailsShowTheirGrade) {
    P_CMail league = Mail("m1", "ITEM");
    league.sub_type = "league";
    league.message = "Rank {0}";
    league.options = {{"GRADE", "3"}};
    // Copied while the message still holds its {0}. With the options cleared there is no GRADE to
    // put in, and the row falls back to 0.
    P_CMail noGrade = league;
    noGrade.mail_id = "m2";
    noGrade.options.clear();
    Open({league, noGrade});
    std::map<std::string, std::string> messages;
    for (int i = 0; i < 2; ++i)
        messages[Row(i)->_mailData->mail_id] = Row(i)->_mailData->message;
    EXPECT_EQ(messages, (std::map<std::string, std::string>{{"m1", "Rank 3"}, {"m2", "Rank 0"}}));
}

TEST_F(MailPopupTest, EmptyAndLongListsAndRowsOutsideTheList) {
    // Starts above 0 so that the check below can tell a cleared count from one that was never set.
    LocalData::mailProcessData->newMailCount(4);
    Open({});
    EXPECT_TRUE(Shown("MailPopup/lblEmpty"));
    EXPECT_EQ(LabelText("MailPopup/lblEmpty"), Text("611"));
    EXPECT_EQ(LocalData::mailProcessData->newMailCount(), 0);
    ASSERT_NE(view()->spine.get(), nullptr);
    EXPECT_EQ(view()->spine->state().GetCurrent(0)->animationName(), "empty_start");
    // The start animation plays once and hands over to the idle one; 60 frames are enough for
    // that.
    world.RunFrames(60);
    EXPECT_EQ(view()->spine->state().GetCurrent(0)->animationName(), "empty_idle");

    std::vector<P_CMail> nine;
    for (int i = 0; i < 9; ++i)
        nine.push_back(Mail("m" + std::to_string(i), "MESSAGE"));
    // The list goes to the store directly because the mailbox is already open: it has to refresh
    // from the store's notification, without being shown again.
    WireList<P_CMail> list;
    list = nine;
    LocalData::mailProcessData->SetMailData(list);
    Settle();
    EXPECT_FALSE(Shown("MailPopup/lblEmpty"));
    EXPECT_EQ(view()->Rows().size(), static_cast<size_t>(MailPopup::UiMaxList));
    // List indexes run downwards from 0, so nine mails span 0 to -8. The rows are fewer than an
    // unlimited list would need and are reused for other indexes; -9, asked for below, would be a
    // tenth mail.
    EXPECT_EQ(view()->wrapContent->minIndex, -8);
    EXPECT_EQ(view()->spine->state().GetCurrent(0)->animationName(), "full_start");

    // A row asked for an index past the list stays empty; the mailbox stays open.
    engine::GameObject* row = Find("MailPopup/scrollView/grid/7");
    view()->OnMessageInitializeItem(row, 7, -9);
    EXPECT_FALSE(row->activeSelf());
    EXPECT_TRUE(Shown("MailPopup"));
}

TEST_F(MailPopupTest, OnlyTheRowThatAskedForTheVideoAnswersTheAdStart) {
    int shows = 0;
    MailPopup::adService().isRewardADLoad = [] { return true; };
    // Reports success before returning, so the accept request is already queued when the broadcast
    // comes back.
    MailPopup::adService().rewardADShow = [&](auto callback) {
        ++shows;
        callback(true, "test-network");
    };
    P_CMail first = Mail("a1", "AD", static_cast<int32_t>(kNow + 600));
    first.rewards = {{"RUBY", 1}};
    P_CMail second = first;
    second.mail_id = "a2";
    Open({first, second});
    Tap("MailPopup/scrollView/grid/1/btnAd");
    EXPECT_TRUE(Row(1)->isShowAd);
    EXPECT_FALSE(Row(0)->isShowAd);
    // The tap has only marked row 1. The broadcast names no row, so the mark decides who answers:
    // if both rows did, shows would be 2. It is cleared afterwards, so a later start is not
    // answered again.
    Messenger::Broadcast(MessengerEvent::StartShowAD, true);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Requests("ToS_ACCEPT_MAIL"), 1u);
    EXPECT_FALSE(Row(1)->isShowAd);
}

// A friend's photo on a mail row is the downloaded picture, drawn from the photo cache over the
// friend's guest picture, which shows until then (and for good when the photo cannot be had);
// a friend without a photo and a stranger keep their default pictures.
TEST_F(MailPopupTest, AFriendsPhotoIsDrawnFromThePhotoCacheAndOthersKeepTheDefaultPicture) {
    ScriptedPhotos photos;
    ScriptedPhotos::Reset();
    photos.missing = {"https://photos.example/gone.png"};
    ASSERT_TRUE(LocalData::friendsData);
    for (const auto& [id, url] : {std::pair{"F11", "https://photos.example/f11.png"},
                                  std::pair{"F12", "https://photos.example/gone.png"}, std::pair{"F13", ""},
                                  std::pair{"F14", "http://photos.example/plain.png"}}) {
        // The friend has to be stored before its record can be fetched and given an address. S99
        // is never added and so plays the stranger.
        LocalData::friendsData->SetFriendData(id, P_FriendInfo{});
        LocalData::friendsData->GetFriendInfo(id)->pictureUrl = url;
    }
    std::vector<P_CMail> mails;
    for (const char* sender : {"F11", "F12", "F13", "F14", "S99"}) {
        P_CMail mail = Mail(std::string("m") + sender, "MESSAGE");
        mail.sender_id = sender;
        mails.push_back(mail);
    }
    Open(mails);
    struct Look {
        const char* sender;
        bool photo;
        const char* defaultPicture;  // null: hidden
    };
    // F11 alone gets its photo. F12's download fails, F13 has no address, and F14's address is
    // plain http, which also ends with the default picture.
    const Look looks[] = {{"F11", true, nullptr},
                          {"F12", false, "profile_02"},
                          {"F13", false, "profile_03"},
                          {"F14", false, "profile_04"},
                          {"S99", false, "profile_02"}};
    std::map<std::string, UIMailItem*> rows;
    for (int i = 0; i < 5; ++i)
        if (UIMailItem* row = Row(i); row && row->_mailData) rows[row->_mailData->sender_id] = row;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(looks[i].sender);
        // A sender without a row yields null here, since indexing the map inserts an empty entry,
        // and the assertion below stops the test before it is used.
        UIMailItem* row = rows[looks[i].sender];
        ASSERT_NE(row, nullptr);
        const engine::ui::Texture* photo = row->texPhoto.get();
        ASSERT_NE(photo, nullptr);
        // Both conditions matter: an active object with its texture disabled draws nothing, and
        // neither does an enabled texture under a hidden parent.
        const bool drawn = photo->gameObject()->activeInHierarchy() && photo->enabled();
        EXPECT_EQ(drawn, looks[i].photo);
        if (drawn) {
            EXPECT_EQ(photo->mainTexture(), "https://photos.example/f11.png");
        }
        const engine::ui::Sprite* fallback = row->imgDefault.get();
        ASSERT_NE(fallback, nullptr);
        // Photo and default picture exclude each other, so the default must be hidden as soon as
        // the photo is drawn.
        EXPECT_EQ(fallback->gameObject()->activeSelf(), looks[i].defaultPicture != nullptr);
        if (looks[i].defaultPicture) {
            EXPECT_EQ(fallback->spriteName, looks[i].defaultPicture);
        }
    }
}

// Adds the reward popup to the mailbox fixture. The popup works on a mail passed by address, so
// these tests need no mail in the store.
class MailItemPopupTest : public MailPopupTest {
protected:
    void TearDown() override {
        VariableManager::VariableUpdate empty;
        // An engaged but empty table replaces the decorations a test applied. VariableManager is
        // shared, so they would otherwise still be there for later tests.
        empty.decorations.emplace();
        VariableManager::GetInstance()->ApplyVariableData(std::move(empty));
        MailPopupTest::TearDown();
    }
    MailItemPopup* item() { return ui->GetpnlView<MailItemPopup>(UI_VIEW::MailItemPopup); }
    std::vector<std::string> Codes() {
        std::vector<std::string> codes;
        for (const auto& [code, amount] : item()->_rewards)
            codes.push_back(code);
        return codes;
    }
    // Passes on the address of the caller's mail and a callback holding this, so both must live as
    // long as the popup may use them.
    void ShowMail(MailData& mail) {
        ui->ShowPanel(UI_VIEW::MailItemPopup);
        item()->SetData(&mail, [this] { ++received; });
        Settle();
    }
    int received = 0;
};

TEST_F(MailItemPopupTest, RewardOrderSlotsAndTheReceiveButton) {
    MailData mail;
    mail.mail_id = "m1";
    mail.rewards = {{"B_01_HAMMER", 1}, {"LIFE_FREE_10", 1}, {"RUBY", 100}};
    // An icon takes its picture's size, then 0.8 of it; one without a picture 0.8 of the slot's.
    testsupport::ArtFolder art;
    art.Add("Popup", ImageNameData::GetIconName("RUBY"), 100, 90);
    const auto sizes = [this] {
        std::vector<std::pair<int, int>> found;
        for (const auto& slot : item()->_lstItems)
            found.emplace_back(slot._sprite->width(), slot._sprite->height());
        return found;
    };
    // RUBY's 100 by 90 picture becomes 80 by 72. The other two have no picture in the art folder
    // and get 88 by 88, which is 0.8 of 110. The picture must be added before the popup is shown.
    const std::vector<std::pair<int, int>> expected{{80, 72}, {88, 88}, {88, 88}};
    ShowMail(mail);
    EXPECT_EQ(Codes(), (std::vector<std::string>{"RUBY", "LIFE_FREE_10", "B_01_HAMMER"}));
    ASSERT_EQ(item()->_lstItems.size(), 3u);
    EXPECT_EQ(sizes(), expected);
    EXPECT_EQ(item()->_lstItems[0]._tweLabel->text(), "x100");
    // A timed life reward shows the length from its code, not its amount of 1.
    EXPECT_EQ(item()->_lstItems[1]._tweLabel->text(), "10m");
    EXPECT_EQ(item()->anchorTitle->pixelOffset.y, MailItemPopup::DEFAULT_ANCHOR_TITLE);
    Tap("MailItemPopup/anchorBtn/btnReceive");
    EXPECT_EQ(received, 1);
    EXPECT_FALSE(Shown("MailItemPopup"));

    EXPECT_EQ(MailItemPopup::SertItem({{"B_01_HAMMER", 1}, {"RUBY01", 5}}),
              (MailItemPopup::RewardList{{"B_01_HAMMER", 1}, {"RUBY01", 5}}))
        << "only \"RUBY\" itself goes first";
    // The same slots are filled a second time. Scaling from the current size instead of the
    // picture's would make the first icon 64 wide.
    ShowMail(mail);
    EXPECT_EQ(sizes(), expected) << "shown again, the icons do not shrink further";
    Tap("MailItemPopup/btnClose");
    EXPECT_EQ(received, 1) << "close sends nothing";
}

TEST_F(MailItemPopupTest, ADecorationTakesNoSlotAndMovesTheLayout) {
    VariableManager::VariableUpdate update;
    update.decorations.emplace();
    for (const char* id : {"D_TREE", "D_BENCH"}) {
        DecorationTableData row;
        row.decoId = id;
        row.layer = 0;
        row.fileName = "deco_tree";
        // A decoration is entered in three places: by layer, by id and in the id order. They have
        // to agree, so each row goes into all of them.
        update.decorations->byLayer[row.layer].push_back(row);
        update.decorations->byId.try_emplace(row.decoId, row);
        update.decorations->idOrder.push_back(row.decoId);
    }
    // Applied before the popup is shown, so that D_TREE is already known as a decoration when the
    // rewards are sorted into slots.
    VariableManager::GetInstance()->ApplyVariableData(std::move(update));
    MailData mail;
    mail.rewards = {{"B_01_HAMMER", 1}, {"D_TREE", 1}, {"RUBY", 3}};
    ShowMail(mail);
    EXPECT_EQ(item()->_lstItems.size(), 2u);
    EXPECT_TRUE(Find("MailItemPopup/deco")->activeSelf());
    EXPECT_EQ(item()->anchorTitle->pixelOffset.y, MailItemPopup::DECO_ANCHOR_TITLE);
    EXPECT_EQ(item()->grid->gameObject()->localPosition().y, MailItemPopup::DECO_GRID_Y);

    // Two decorations: one slot per item, no empty one.
    mail.rewards = {{"D_BENCH", 1}, {"D_TREE", 1}, {"RUBY", 3}};
    ShowMail(mail);
    // Three rewards less two decorations leave one slot, and the second slot from the first
    // showing must not linger.
    ASSERT_EQ(item()->_lstItems.size(), 1u);
    EXPECT_EQ(item()->_lstItems[0]._tweLabel->text(), "x3");
}

}  // namespace
