// The rows of the ruby shop and the package shop: ruby packs (badge, ribbon, bonus, price) and
// packages (countdown, sold-out look, price, banner picture).

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ShopTestSupport.h"
#include "core/LocalData.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/SpriteAtlas.h"
#include "events/EventSkinData.h"
#include "net/Packets.h"
#include "shop/UIRubyItem.h"
#include "shop/UISpecialShopItem.h"
#include "social/PhotoDownManager.h"
#include "tests/support/ArtFolder.h"
#include "tests/support/TempFolder.h"
#include "ui/LocalizedString.h"
#include "ui/PopupFrame.h"

namespace {

using shop_test::ShopTest;

// Rows are built in the test world under one parent. gtest makes a new fixture for each test, so
// every test starts with a freshly initialised LocalData: the constructor runs before SetUp, and
// the destructor resets LocalData after TearDown but before the base class is destroyed.
class ShopRowTest : public ShopTest {
protected:
    ShopRowTest() { LocalData::Init(); }
    ~ShopRowTest() override { LocalData::Reset(); }

    // Created on the first call and reused after that, so all rows of a test are siblings; the
    // tests tell them apart by the name they pass to BuildRow.
    engine::GameObject* Root() {
        if (!root_) root_ = engine::GameObject::Create("rows", nullptr);
        return root_;
    }

    engine::GameObject* root_ = nullptr;
};

TEST_F(ShopRowTest, ARubyRowShowsItsBadgeRibbonBonusAndPrice) {
    // The first two fields are what the server sends, the rest what the row must show. An empty
    // badgeText goes with a hidden badge, and an empty ribbonSprite means the ribbon is hidden.
    struct Case {
        const char* iconType;
        const char* ribbon;
        bool badge;
        const char* badgeText;
        engine::Color outline;
        const char* ribbonSprite;
        const char* background;
    };
    // The outline expected where the badge code brings no colour of its own; only NEW and HOT
    // recolour it.
    const engine::Color unchanged = engine::Color::Black();
    // An unlisted code such as SOMETHING still gets a badge, with the same text as EVENT; only
    // NONE hides it. "None" and an empty ribbon colour both mean no ribbon. The background follows
    // the ribbon, not the badge: img_jamnumber_bg_03 with one, img_jamnumber_bg04 without.
    const Case cases[] = {
        {"NEW",
         "PINK",
         true,
         "526",
         {118 / 255.0f, 53 / 255.0f, 0, 1},
         "img_sale_purple",
         "img_jamnumber_bg_03"},
        {"HOT", "None", true, "525", {131 / 255.0f, 37 / 255.0f, 0, 1}, "", "img_jamnumber_bg04"},
        {"EVENT", "", true, "524", unchanged, "", "img_jamnumber_bg04"},
        {"SOMETHING", "GREEN", true, "524", unchanged, "img_sale_blue", "img_jamnumber_bg_03"},
        {"NONE", "ORANGE", false, "", unchanged, "img_sale_red", "img_jamnumber_bg_03"},
    };
    // The pack's icon takes its picture's size.
    testsupport::ArtFolder art;
    // The probe row is built only to learn which atlas the icon draws from. The picture has to be
    // in place before SetData runs on the rows below, since they are checked for its 96 x 80.
    art.Add(UIRubyItem::BuildRow(Root(), "probe")->imgIcon->GetAtlas(), "img_jam2", 96, 80);
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iconType);
        RubyPrice pack;
        pack.amount = 55;
        pack.p_code = "ruby_pack_02";
        pack._price = "4.99";
        pack.icon_type = c.iconType;
        pack.ribbon_color = c.ribbon;
        pack.ribbon_text = "BONUS\\n+10%";
        UIRubyItem* row = UIRubyItem::BuildRow(Root(), std::to_string(index));
        // The second argument is a zero-based position: 1 gives product code RUBY02 and icon
        // img_jam2. The product code comes from that position and not from p_code, which is
        // ruby_pack_02 here.
        row->SetData(&pack, 1);
        EXPECT_EQ(row->_productCode, "RUBY02");
        EXPECT_EQ(row->imgIcon->spriteName, "img_jam2");
        EXPECT_EQ(row->imgIcon->width(), 96);
        EXPECT_EQ(row->imgIcon->height(), 80);
        EXPECT_EQ(row->lblAmount->text(), "55");
        EXPECT_EQ(row->lblEvent->gameObject()->activeSelf(), c.badge);
        // The text and outline are compared only for a shown badge; what a hidden label holds is
        // left open.
        if (c.badge) {
            EXPECT_EQ(row->lblEvent->text(), LocalizedString::GetString(c.badgeText));
            EXPECT_EQ(row->lblEvent->outlineColor, c.outline);
        }
        EXPECT_EQ(row->imgEventRibon->gameObject()->activeSelf(), std::string(c.ribbonSprite) != "");
        if (*c.ribbonSprite) {
            EXPECT_EQ(row->imgEventRibon->spriteName, c.ribbonSprite);
        }
        EXPECT_EQ(row->imgBg->spriteName, c.background);
        // The pack's text holds a backslash and an n as two characters, and the row must turn them
        // into a real line break.
        EXPECT_EQ(row->lblBounsText->text(), "BONUS\n+10%");
        EXPECT_EQ(row->lblPrice->text(), "$4.99")
            << "an id the store does not list shows $ and the raw price";
        ++index;
    }
    // A gap in the server's numbering gives a row without texts, whose button does nothing.
    UIRubyItem* empty = UIRubyItem::BuildRow(Root(), "gap");
    // With no pack the row still knows its place: position 2 gives RUBY03, while the amount and
    // price stay empty and the bonus is hidden.
    empty->SetData(nullptr, 2);
    EXPECT_EQ(empty->_productCode, "RUBY03");
    EXPECT_EQ(empty->lblAmount->text(), "");
    EXPECT_EQ(empty->lblPrice->text(), "");
    EXPECT_FALSE(empty->bonus->activeSelf());
}

TEST_F(ShopRowTest, APackageRowCountsDownAndShowsSoldOutPackagesTintedAndDisabled) {
    // From one day up only whole days are shown: 277,200 seconds is 3 days and 5 hours, and the
    // hours are dropped.
    EXPECT_EQ(UISpecialShopItem::LeftTimeText(3 * 86400 + 5 * 3600),
              "3" + LocalizedString::GetString("2504"));
    // Below a day the text is a clock with two-digit minutes and seconds: 18,189 seconds reads
    // 5:03:09. Below an hour the hours go too, so 42 seconds reads 0:42.
    EXPECT_EQ(UISpecialShopItem::LeftTimeText(5 * 3600 + 3 * 60 + 9), "5:03:09");
    EXPECT_EQ(UISpecialShopItem::LeftTimeText(42), "0:42");

    P_PackageInfo package;
    package.pcode = "package_starter";
    package.price = "2.99";
    package.price_type = "PAYMENT";
    package.available = "1";
    // kNow is 2019-03-10 12:00:00; the sale ends 3 days and 5 hours later.
    package.period = "2019-03-01 00:00:00~2019-03-13 17:00:00";
    UISpecialShopItem* row = UISpecialShopItem::BuildRow(Root(), "0");
    row->SetSpecialData("PACKAGE01", package, 0);
    EXPECT_EQ(row->GetLeftTime(), 3 * 86400 + 5 * 3600);
    EXPECT_EQ(row->_lblTime->text(), "3" + LocalizedString::GetString("2504"));
    EXPECT_FALSE(row->_soldOut->activeSelf());
    EXPECT_TRUE(row->_btnBuy->isEnabled());
    // White is the untinted colour; the sold-out case below expects kSoldOutTint on the same
    // picture.
    EXPECT_EQ(row->_photo->color(), engine::Color::White());
    EXPECT_EQ(row->_lblPrice->text(), "$2.99");
    EXPECT_FALSE(row->_spCoin->gameObject()->activeSelf());

    package.available = "0";
    package.price_type = "RUBY";
    package.price = "1500";
    // The same row is filled again, so this also checks that a second set-up replaces the first
    // look. The period is unchanged and still has days left, so it is available "0" alone that
    // makes the package sold out.
    row->SetSpecialData("PACKAGE02", package, 0);
    // A price in rubies is a count beside the ruby, never money ("$50" it read).
    EXPECT_EQ(row->_lblPrice->text(), "1,500");
    EXPECT_TRUE(row->_soldOut->activeSelf());
    EXPECT_FALSE(row->_btnBuy->isEnabled());
    EXPECT_EQ(row->_photo->color(), UISpecialShopItem::kSoldOutTint);
    EXPECT_EQ(row->_spriteTime->color(), UISpecialShopItem::kSoldOutTint);
    EXPECT_EQ(row->_spriteTimeSecond->color(), UISpecialShopItem::kSoldOutTint);
    EXPECT_TRUE(row->_spCoin->gameObject()->activeSelf());
    EXPECT_FALSE(row->_lblCurrencyType->gameObject()->activeSelf());

    // The ad row offers the video instead.
    row->SetSpecialData("PACKAGEAD", P_PackageInfo{}, 0);
    // The package passed in is a default one, so the key PACKAGEAD is what selects this look. The
    // buy button is hidden here, not merely disabled as for a sold-out package.
    EXPECT_TRUE(row->group_ad->activeSelf());
    EXPECT_FALSE(row->_btnBuy->gameObject()->activeSelf());
    EXPECT_EQ(row->_lblBtnAd->text(), LocalizedString::GetString("6502"));
    EXPECT_EQ(row->_lblADTitle->text(), LocalizedString::GetString("6623"));
}

// The banner comes through the photo cache, once per set-up. The title, badge and contents show
// whether or not it comes (they waited for it, so a row without a banner had no name for good);
// a row without a banner shows no loading marker.
TEST_F(ShopRowTest, APackageRowShowsItsTitleBadgeAndContentsWithOrWithoutItsBanner) {
    testsupport::TempFolder data{"shop-banner"};
    engine::io::Folders::SetPersistent(data.Path());
    std::map<std::string, std::shared_ptr<engine::net::HttpRequest>> gets;
    // Requests are handed out unfinished and kept by address, so the test decides when and how
    // each one ends. The function holds a reference to gets and must be removed before gets goes
    // out of scope.
    PhotoDownManager::SetFetch([&gets](const std::string& url) {
        auto request = std::make_shared<engine::net::HttpRequest>();
        gets[url] = request;
        return request;
    });
    PhotoDownManager::GetInstance()->downloadInit();
    engine::ui::Picture banner;
    banner.width = 320;
    banner.height = 120;
    banner.rgba.assign(320u * 120u * 4u, 0x80);
    const std::string png = *engine::render::EncodePng(banner);

    // The second address is fetched with status 200 but its body is no picture, so fetched and
    // drawn differ. The plain http address and the empty one are never requested.
    const struct {
        std::string address;
        bool fetched;
        bool drawn;
    } cases[] = {
        {"https://cdn.test/banner/starter.png", true, true},
        {"https://cdn.test/banner/broken.png", true, false},
        {"http://cdn.test/banner/plain.png", false, false},
        {"", false, false},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        P_PackageInfo package;
        package.name = "1106";
        package.ad_mark = "1107";
        package.available = "1";
        package.addinfo = c.address;
        package.rewards = {{"RUBY", 30}, {"B_01_HAMMER", 2}, {"UNKNOWN_CODE", 1}};
        UISpecialShopItem* row = UISpecialShopItem::BuildRow(Root(), std::to_string(index++));
        row->SetSpecialData("PACKAGE01", package, 0);
        // These frames let the row start its request before the test looks for it.
        world.RunFrames(3);
        // This must stop the test on a mismatch: indexing gets with a missing address would insert
        // a null request, and the lines below would dereference it.
        ASSERT_EQ(gets.contains(c.address), c.fetched);
        if (c.fetched) {
            gets[c.address]->status = 200;
            gets[c.address]->response = c.drawn ? png : std::string("<html>no picture</html>");
            gets[c.address]->done = true;
        }
        world.RunFrames(6);
        EXPECT_TRUE(row->_titleLbl->gameObject()->activeSelf());
        EXPECT_TRUE(row->_tip->activeSelf());
        EXPECT_EQ(row->_titleLbl->text(), LocalizedString::GetString("1106"));
        EXPECT_EQ(row->_tipLbl->text(), LocalizedString::GetString("1107"));
        // The hammers come first and the rubies last, whatever order the rewards were written in.
        // Items use text 7042 with a name and a count, rubies use 7040 with the count alone.
        EXPECT_EQ(row->ContentsText(),
                  LocalizedString::GetString("7042", {LocalizedString::GetString("104"), "2"}) + ", " +
                      LocalizedString::GetString("7040", {"30"}))
            << "a code without a name is left out";
        // The marker stays on for the broken picture and also for the http address that was never
        // requested. It is off for the drawn banner and for the empty address.
        EXPECT_EQ(row->_loading->activeSelf(), !c.address.empty() && !c.drawn)
            << "the loading marker only for a banner not drawn";
        if (!c.drawn) continue;
        EXPECT_EQ(row->_photo->mainTexture(), c.address);
        EXPECT_EQ(row->_photo->width(), 320);
    }
    // Once per set-up: the drawn banner is not asked for again.
    EXPECT_EQ(gets.size(), 2u);
    PhotoDownManager::SetFetch(nullptr);
    engine::ui::RuntimePictures::Clear();
    engine::io::Folders::SetPersistent({});
}

// With a skin event open, a package whose evt_cbx is "1" shows its title and badge in the
// event's look when the atlas holds the event's tag and tip sprites ("uispecialtag_" and
// "uispecialtip_" with the event's code); any other package, a missing sprite or no skin event
// keeps the plain look. Both labels of each pair carry the text.
TEST_F(ShopRowTest, APackageRowTakesTheSkinEventsLookOnlyWhenItAsksAndTheAtlasHasIt) {
    // The event look needs all three conditions, so only the first case has it; each of the others
    // takes one away.
    const struct {
        bool skinOpen;
        const char* evtCbx;
        bool atlasHas;
        bool eventLook;
    } cases[] = {
        {true, "1", true, true},   {true, "", true, false},   {true, "0", true, false},
        {true, "1", false, false}, {false, "1", true, false},
    };
    std::vector<std::string> asked;
    // Only the xmas sprites exist, whichever atlas is asked about. A case without the sprites
    // therefore uses the event code spring. The function refers to the local asked list, so the
    // services are reset before the test ends.
    PopupFrame::services().atlasHasSprite = [&](const std::string&, const std::string& sprite) {
        asked.push_back(sprite);
        return sprite == "uispecialtag_xmas" || sprite == "uispecialtip_xmas";
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "open " << c.skinOpen << ", evt_cbx '" << c.evtCbx << "', atlas " << c.atlasHas);
        // A new object for each case drops the previous case's event; without the EventParse call
        // below, no skin event is open.
        LocalData::eventSkinData = std::make_unique<EventSkinData>();
        if (c.skinOpen) {
            P_EventInfo info;
            info.event_code = "EVT_SKIN";
            info.add_info["EVENT_KEY"] = c.atlasHas ? "xmas" : "spring";
            info.add_info["PREIOD"] = "2000-01-01 00:00:00~2099-01-01 00:00:00";
            LocalData::eventSkinData->EventParse(&info);
        }
        P_PackageInfo package;
        package.name = "1106";
        package.ad_mark = "1107";
        package.available = "1";
        package.evt_cbx = c.evtCbx;
        UISpecialShopItem* row = UISpecialShopItem::BuildRow(Root(), std::to_string(index++));
        row->SetSpecialData("PACKAGE01", package, 0);
        EXPECT_FALSE(row->_titleLblEvent->gameObject()->activeSelf()) << "hidden until the banner is drawn";
        // The package has no banner address, so the end of the download is reported by hand to
        // bring up the title and badge.
        row->FinishDownload(true);
        EXPECT_EQ(row->_titleLbl->gameObject()->activeSelf(), !c.eventLook);
        EXPECT_EQ(row->_titleLblEvent->gameObject()->activeSelf(), c.eventLook);
        EXPECT_EQ(row->_spriteTip->gameObject()->activeSelf(), !c.eventLook);
        EXPECT_EQ(row->_tipLbl->gameObject()->activeSelf(), !c.eventLook);
        EXPECT_EQ(row->_spriteTip_Event->gameObject()->activeSelf(), c.eventLook);
        EXPECT_EQ(row->_tipLblEvent->gameObject()->activeSelf(), c.eventLook);
        EXPECT_TRUE(row->_tip->activeSelf());
        const std::string code = c.atlasHas ? "xmas" : "spring";
        // The event sprites are named from the event's code whenever a skin event is open, even
        // when the row keeps the plain look, as with uispecialtag_spring.
        if (c.skinOpen) {
            EXPECT_EQ(row->_titleTag->spriteName, "uispecialtag_" + code);
            EXPECT_EQ(row->_spriteTip_Event->spriteName, "uispecialtip_" + code);
        }
        for (const auto* label : {row->_titleLbl.get(), row->_titleLblEvent.get()})
            EXPECT_EQ(label->text(), LocalizedString::GetString("1106"));
        for (const auto* label : {row->_tipLbl.get(), row->_tipLblEvent.get()})
            EXPECT_EQ(label->text(), LocalizedString::GetString("1107"));
    }
    EXPECT_FALSE(asked.empty());
    PopupFrame::ResetServices();
}

// The tag takes the size of its picture from the packaged art ("<atlas>_<sprite>.png"), and the
// atlas holding the picture is what turns the event look on. Without a picture the tag keeps the
// size its template gives it (the placeholder's) and the row keeps the plain look.
TEST_F(ShopRowTest, TheEventTagTakesTheSizeOfItsPictureAndKeepsItsOwnWithoutOne) {
    testsupport::TempFolder art("shop-art");
    // The template's size is read from a row built before the art folder is set, so no picture can
    // have changed it.
    UISpecialShopItem* probe = UISpecialShopItem::BuildRow(Root(), "probe");
    const std::string atlas = probe->_titleTag->GetAtlas();
    const int templateWidth = probe->_titleTag->width();
    const int templateHeight = probe->_titleTag->height();
    // A PNG header is all the size needs.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // Width and height as big-endian 32-bit numbers: 0x58 is 88 and 0x24 is 36, the size expected
    // below. The explicit length is needed because the zero bytes would otherwise end the string
    // at once.
    png += std::string("\0\0\0\x58\0\0\0\x24", 8);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // atlas is pointed at the folder.
    std::ofstream(art / (atlas + "_uispecialtag_xmas.png"), std::ios::binary) << png;
    engine::ui::SpriteAtlas::SetArtFolder(art.Path());

    int index = 0;
    for (const char* code : {"xmas", "spring"}) {
        SCOPED_TRACE(code);
        const bool held = std::string(code) == "xmas";
        LocalData::eventSkinData = std::make_unique<EventSkinData>();
        P_EventInfo info;
        info.event_code = "EVT_SKIN";
        info.add_info["EVENT_KEY"] = code;
        info.add_info["PREIOD"] = "2000-01-01 00:00:00~2099-01-01 00:00:00";
        LocalData::eventSkinData->EventParse(&info);
        P_PackageInfo package;
        package.name = "1106";
        package.available = "1";
        package.evt_cbx = "1";
        UISpecialShopItem* row = UISpecialShopItem::BuildRow(Root(), std::to_string(index++));
        row->SetSpecialData("PACKAGE01", package, 0);
        row->FinishDownload(true);
        // Only the tag's picture was written, none for the tip, so this checks the title and its
        // tag and leaves the badge out.
        EXPECT_EQ(row->_titleLblEvent->gameObject()->activeSelf(), held);
        EXPECT_EQ(row->_titleTag->width(), held ? 88 : templateWidth);
        EXPECT_EQ(row->_titleTag->height(), held ? 36 : templateHeight);
    }
    // The art folder setting is shared by all atlases, so it is cleared before the temporary
    // folder goes out of scope.
    engine::ui::SpriteAtlas::ResetForTests();
}

}  // namespace
