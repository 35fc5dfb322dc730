// The layout of the two shop lists (the ruby shop, view 14, and the package shop, view 24): the
// package rows (the ad offer among them) and the ruby-pack rows in one table inside a clipped
// scroll window under the shop's title.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "core/LocalData.h"
#include "core/Util.h"
#include "engine/io/Folders.h"
#include "engine/net/HttpRequest.h"
#include "engine/render/PictureCodec.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/Panel.h"
#include "engine/ui/RuntimePictures.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Table.h"
#include "engine/ui/UiWalk.h"
#include "fx/SoundManager.h"
#include "net/Payloads.h"
#include "shop/PackagePriceData.h"
#include "shop/RubyshopPopup.h"
#include "shop/SpecialShopPopup.h"
#include "social/PhotoDownManager.h"
#include "tests/support/TempFolder.h"
#include "tests/ui/PopupTestSupport.h"

namespace {

namespace eui = engine::ui;

// 2024-03-10 12:00:00 UTC.
constexpr int64_t kNow = 1710072000;
constexpr const char* kBanner = "https://cdn.test/banner/tall.png";

P_PackageInfo Package(int order, const char* priceType, const char* banner = "") {
    P_PackageInfo package;
    package.order = order;
    package.available = "1";
    package.price_type = priceType;
    package.price = "50";
    package.name = "1106";
    package.ad_mark = "1107";
    package.addinfo = banner;
    package.period = "2024-03-01 00:00:00~2024-03-12 17:00:00";
    return package;
}

P_Ruby_Price Pack(int amount, const char* ribbon, const char* badge, const char* bonus) {
    P_Ruby_Price pack;
    pack.amount = amount;
    pack.p_code = "ruby_pack";
    pack.price = "0.99";
    pack.ribbon_color = ribbon;
    pack.icon_type = badge;
    pack.ribbon_text = bonus;
    return pack;
}

// The bounds of every shown widget under a row, in world units.
eui::Rect WorldBounds(const engine::GameObject* row) {
    eui::Rect r{};
    bool any = false;
    eui::AddWidgetBounds(row, eui::NodeTransform::Of(row), r, any);
    return r;
}

bool Under(const engine::GameObject* object, const engine::GameObject* ancestor) {
    for (const engine::GameObject* o = object; o; o = o->parent())
        if (o == ancestor) return true;
    return false;
}

class ShopListLayoutTest : public PopupWorldTest {
protected:
    void SetUp() override {
        PopupWorldTest::SetUp();
        Util::SetDeviceClockForTests([] { return kNow; });
        SoundManager::GetInstance();
        engine::io::Folders::SetPersistent(data.Path());
        // The second package's banner is a picture taller than the row.
        PhotoDownManager::SetFetch([this](const std::string& url) {
            auto request = std::make_shared<engine::net::HttpRequest>();
            if (url == kBanner) {
                request->status = 200;
                request->response = TallBanner();
                request->done = true;
            }
            ++fetched[url];
            return request;
        });
        PhotoDownManager::GetInstance()->downloadInit();
        std::map<std::string, P_PackageInfo> packages = {{"PACKAGEAD", Package(0, "AD")},
                                                         {"PACKAGE01", Package(1, "PAYMENT")},
                                                         {"PACKAGE02", Package(2, "RUBY", kBanner)}};
        LocalData::packagePriceData->SetParsing(packages);
        // Rows with and without the ribbon, the badge and the bonus.
        LocalData::SetRubyPriceData({{"RUBY01", Pack(10, "", "", "")},
                                     {"RUBY02", Pack(55, "PINK", "HOT", "+10%")},
                                     {"RUBY03", Pack(120, "GREEN", "NEW", "+20%")},
                                     {"RUBY04", Pack(260, "ORANGE", "", "BONUS\\n+30%")},
                                     {"RUBY05", Pack(600, "", "EVENT", "")}});
        world.RunFrames(1);
    }
    void TearDown() override {
        PhotoDownManager::SetFetch(nullptr);
        eui::RuntimePictures::Clear();
        engine::io::Folders::SetPersistent({});
        engine::Screen::SetSize(720, 1280);
        Util::ResetForTests();
        PopupWorldTest::TearDown();
    }

    static std::string TallBanner() {
        eui::Picture banner;
        banner.width = 560;
        banner.height = 400;
        banner.rgba.assign(560u * 400u * 4u, 0x80);
        return *engine::render::EncodePng(banner);
    }

    bool RunUntil(const std::function<bool()>& done, int frames = 300) {
        for (int i = 0; i < frames && !done(); ++i)
            world.RunFrames(1);
        return done();
    }

    testsupport::TempFolder data{"shop-list-layout"};
    std::map<std::string, int> fetched;
};

struct ShopCase {
    const char* name;
    UI_VIEW view;
    const char* list;
    const char* table;
    // The widgets above the list: the title and the like, never under a row.
    std::vector<const char*> header;
    std::function<bool(UIManager*)> built;
};

const std::vector<ShopCase>& Shops() {
    static const std::vector<ShopCase> shops = {
        {"ruby shop",
         UI_VIEW::RubyShopPopup,
         "RubyShopPopup/scrollView",
         "RubyShopPopup/scrollView/Table",
         {"RubyShopPopup/Title", "RubyShopPopup/coin", "RubyShopPopup/coin/Label", "RubyShopPopup/btnClose"},
         [](UIManager* ui) {
             auto* shop = ui->GetpnlView<RubyshopPopup>(UI_VIEW::RubyShopPopup);
             return shop && shop->_specialShopListInit;
         }},
        {"package shop",
         UI_VIEW::SpecialShopPopup,
         "SpecialShopPopup/scrollView",
         "SpecialShopPopup/scrollView/wrapContent",
         {"SpecialShopPopup/Title", "SpecialShopPopup/lblDesc", "SpecialShopPopup/topPanel/btnClose"},
         [](UIManager* ui) {
             auto* shop = ui->GetpnlView<SpecialShopPopup>(UI_VIEW::SpecialShopPopup);
             return shop && shop->_specialShopListInit;
         }},
    };
    return shops;
}

// The rows stand one under another in the list's order, each centred in the window and inside
// it, none over another; the first starts at the window's top. What the draw list gives of the
// list lies inside the window and is marked clipped to it; a row wholly outside the window gives
// nothing; and the header stays clear of the window. Checked as the list opens, after the tall
// banner has made its row taller, and scrolled to the end. The shop stays open.
void ExpectTheListLaidOut(engine::World& world, UIManager* ui, const ShopCase& shop,
                          const std::map<std::string, int>& fetched) {
    const auto Find = [ui](const std::string& path) { return ui->cameraObject()->Find(path); };
    // The banner lands and the list settles.
    world.RunFrames(20);
    const auto banner = fetched.find(kBanner);
    EXPECT_TRUE(banner != fetched.end() && banner->second == 1) << "the banner is fetched once";

    engine::GameObject* list = Find(shop.list);
    engine::GameObject* tableObject = Find(shop.table);
    ASSERT_NE(list, nullptr);
    ASSERT_NE(tableObject, nullptr);
    auto* panel = list->GetComponent<eui::Panel>();
    auto* scroll = list->GetComponent<eui::ScrollView>();
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(scroll, nullptr);
    ASSERT_TRUE(panel->hasClipping()) << "the list clips its rows";

    std::vector<const engine::GameObject*> rows;
    for (const auto& child : tableObject->children())
        if (!child->isDestroying()) rows.push_back(child.get());
    ASSERT_EQ(rows.size(), 8u) << "three package rows and five ruby packs";

    // The header's widgets, where they are drawn.
    std::vector<eui::Rect> header;
    for (const eui::DrawItem& item : eui::DrawList::Collect(world, true))
        for (const char* path : shop.header)
            if (item.widget && item.widget->gameObject() == Find(path)) header.push_back(item.worldRect);
    ASSERT_EQ(header.size(), shop.header.size()) << "the header is drawn";

    const auto check = [&](const char* when, bool atTop) {
        SCOPED_TRACE(when);
        const eui::Rect window = panel->worldClipRect();
        for (const eui::Rect& widget : header)
            EXPECT_FALSE(widget.Overlaps(window)) << "the header stays clear of the list's window";
        std::vector<eui::Rect> bounds;
        for (const engine::GameObject* row : rows)
            bounds.push_back(WorldBounds(row));
        EXPECT_GT(bounds[2].height(), bounds[1].height() + 100.0f) << "the tall banner's row is taller";
        for (size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE("row " + std::to_string(i));
            EXPECT_GE(bounds[i].xMin, window.xMin);
            EXPECT_LE(bounds[i].xMax, window.xMax);
            EXPECT_NEAR(bounds[i].center().x, window.center().x, 0.01f) << "centred in the window";
            if (i + 1 < rows.size()) {
                EXPECT_GE(bounds[i].yMin, bounds[i + 1].yMax) << "a row stands above the next, apart";
            }
        }
        if (atTop) {
            EXPECT_LE(bounds.front().yMax, window.yMax + 0.01f);
            EXPECT_GT(bounds.front().yMax, window.yMax - 10.0f) << "the first row starts at the top";
        } else {
            EXPECT_GE(bounds.back().yMin, window.yMin - 0.01f) << "the last row shows whole";
            EXPECT_LT(bounds.back().yMin, window.yMin + 10.0f);
        }
        const std::vector<eui::DrawItem> items = eui::DrawList::Collect(world);
        std::vector<bool> drawn(rows.size(), false);
        for (const eui::DrawItem& item : items) {
            const engine::GameObject* object = item.widget ? item.widget->gameObject() : nullptr;
            if (!object || !Under(object, list)) continue;
            EXPECT_TRUE(item.clipped) << object->Path();
            EXPECT_NEAR(item.clipRect.yMax, window.yMax, 0.01f) << object->Path();
            EXPECT_NEAR(item.clipRect.yMin, window.yMin, 0.01f) << object->Path();
            EXPECT_TRUE(item.worldRect.Overlaps(window)) << object->Path() << " lies outside the window";
            for (size_t i = 0; i < rows.size(); ++i)
                if (Under(object, rows[i])) drawn[i] = true;
        }
        int outside = 0;
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool inWindow = bounds[i].Overlaps(window);
            EXPECT_EQ(drawn[i], inWindow) << "row " << i << (inWindow ? " in the window" : " outside it");
            if (!inWindow) ++outside;
        }
        EXPECT_GT(outside, 0) << "the list is longer than its window";
    };
    check("opened", true);
    scroll->SetDragAmount(0.0f, 1.0f);
    world.RunFrames(2);
    check("scrolled to the end", false);
}

TEST_F(ShopListLayoutTest, RowsStackInsideTheClippedWindowUnderTheTitleAndRowsOutsideAreNotDrawn) {
    for (const ShopCase& shop : Shops()) {
        SCOPED_TRACE(shop.name);
        ui->ShowPanel(shop.view);
        ASSERT_TRUE(RunUntil([&] { return shop.built(ui); })) << "the rows are built";
        ExpectTheListLaidOut(world, ui, shop, fetched);
        ui->HidePanel(shop.view);
        Settle();
    }
}

// On screens taller than the design the ruby shop moves its list down and makes its window taller
// by h / 600 (h: half the UI's height), as the title moves up with the screen; the frame keeps its
// size, so the window grows only as far as the frame allows: it ends inside the frame, no nearer to
// its edges than on the design screen, and no row is drawn past the frame. The list keeps its
// layout under the title.
struct TallScreen {
    int height;
    // Whether the grown window's top is held at the frame's inside edge (530, as far from the
    // middle as the design window's bottom, -530) instead of growing by h / 600 from 300. The
    // bottom is always held: grown, it would end at -618 for h 700 and at -1060 for h 1200, past
    // the frame's -550.
    bool topHeld;
};

void PrintTo(const TallScreen& screen, std::ostream* out) {
    *out << "height " << screen.height << (screen.topHeld ? ", top held" : "");
}

class TallShopListLayoutTest : public ShopListLayoutTest, public ::testing::WithParamInterface<TallScreen> {};

TEST_P(TallShopListLayoutTest, OnATallScreenTheRubyShopsWindowGrowsWithTheScreenInsideTheFrame) {
    // The window as the view's template lays it out for the design screen.
    engine::GameObject* design = engine::GameObject::Create("design", nullptr);
    RubyshopPopup::Build(design);
    const auto* designPanel = design->Find("RubyShopPopup/scrollView")->GetComponent<eui::Panel>();
    const float designY = designPanel->gameObject()->localPosition().y;
    const engine::Vector2 designClip = designPanel->clipSize;
    const float designTop = designY + designClip.y / 2.0f;
    const float designBottom = designY - designClip.y / 2.0f;
    engine::DestroyImmediate(design);

    const TallScreen screen = GetParam();
    engine::Screen::SetSize(640, screen.height);
    world.RunFrames(2);
    ASSERT_EQ(ui->GetFullHeight(), screen.height);
    const float h = screen.height / 2.0f;
    const float scale = h / 600.0f;
    const ShopCase& shop = Shops().front();
    ui->ShowPanel(shop.view);
    ASSERT_TRUE(RunUntil([&] { return shop.built(ui); })) << "the rows are built";
    const auto* panel = Find(shop.list)->GetComponent<eui::Panel>();
    EXPECT_NEAR(panel->clipSize.x, designClip.x, 0.01f);
    // Where the list rests before it scrolls: the panel's position less the scroll it made.
    const float restY = panel->gameObject()->localPosition().y + panel->clipOffset.y;
    EXPECT_NEAR(restY, designY * scale, 0.01f);
    EXPECT_NEAR(restY + panel->clipCenter.y + panel->clipSize.y / 2.0f,
                screen.topHeld ? -designBottom : designTop * scale, 0.01f);
    EXPECT_NEAR(restY + panel->clipCenter.y - panel->clipSize.y / 2.0f, designBottom, 0.01f);
    EXPECT_NEAR(Find("RubyShopPopup/Title")->localPosition().y, h - 250.0f * scale, 0.01f);

    const eui::Rect window = panel->worldClipRect();
    eui::Rect frame{};
    for (const eui::DrawItem& item : eui::DrawList::Collect(world))
        if (item.widget && item.widget->gameObject() == Find("RubyShopPopup/frame/imgBg"))
            frame = item.worldRect;
    ASSERT_GT(frame.height(), 0.0f) << "the frame is drawn";
    EXPECT_GE(window.yMin, frame.yMin) << "the window ends inside the frame";
    EXPECT_LE(window.yMax, frame.yMax);
    ExpectTheListLaidOut(world, ui, shop, fetched);
    // Scrolled to the end (where ExpectTheListLaidOut leaves it), nothing of the list is drawn past
    // the frame.
    for (const eui::DrawItem& item : eui::DrawList::Collect(world)) {
        const engine::GameObject* object = item.widget ? item.widget->gameObject() : nullptr;
        if (!object || !Under(object, Find(shop.list))) continue;
        EXPECT_GE(item.clipRect.yMin, frame.yMin) << object->Path();
        EXPECT_LE(item.clipRect.yMax, frame.yMax) << object->Path();
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, TallShopListLayoutTest,
                         ::testing::Values(TallScreen{1400, false}, TallScreen{2400, true}),
                         [](const ::testing::TestParamInfo<TallScreen>& info) {
                             return "Height" + std::to_string(info.param.height);
                         });

// A ruby pack's badge (80 x 80) stands clear of the pack's icon and of its amount, inside the row;
// a row without a badge shows its amount in the middle beside the icon.
TEST_F(ShopListLayoutTest, ARubyRowsBadgeLeavesThePacksIconAndAmountClear) {
    ui->ShowPanel(UI_VIEW::RubyShopPopup);
    ASSERT_TRUE(RunUntil([&] { return Shops().front().built(ui); })) << "the rows are built";
    world.RunFrames(2);
    const engine::GameObject* table = Find("RubyShopPopup/scrollView/Table");
    ASSERT_NE(table, nullptr);
    int badges = 0;
    for (const auto& child : table->children()) {
        const engine::GameObject* row = child.get();
        const engine::GameObject* badge = row->Find("contents/events/imgBadge");
        if (!badge) continue;  // a package row
        SCOPED_TRACE(row->Path());
        const eui::Rect icon = WorldBounds(row->Find("contents/money/imgIcon"));
        const eui::Rect amount = WorldBounds(row->Find("contents/money/lblAmount"));
        const eui::Rect background = WorldBounds(row->Find("contents/imgRowBg"));
        if (!badge->activeInHierarchy()) {
            EXPECT_NEAR(amount.center().y, icon.center().y, 0.01f) << "beside the icon";
            continue;
        }
        ++badges;
        const eui::Rect at = WorldBounds(badge);
        EXPECT_NEAR(at.width(), 80.0f, 0.01f);
        EXPECT_NEAR(at.height(), 80.0f, 0.01f);
        EXPECT_FALSE(at.Overlaps(icon)) << "the badge leaves the icon clear";
        EXPECT_FALSE(at.Overlaps(amount)) << "and the amount";
        EXPECT_GE(at.xMin, background.xMin);
        EXPECT_LE(at.xMax, background.xMax);
        EXPECT_GE(at.yMin, background.yMin);
        EXPECT_LE(at.yMax, background.yMax);
    }
    EXPECT_EQ(badges, 3) << "HOT, NEW and EVENT";
    // Its text is drawn over it, for the rows in the window.
    Find("RubyShopPopup/scrollView")->GetComponent<eui::ScrollView>()->SetDragAmount(0.0f, 1.0f);
    world.RunFrames(2);
    std::map<const engine::GameObject*, size_t> order;
    const std::vector<eui::DrawItem> items = eui::DrawList::Collect(world);
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].widget) order[items[i].widget->gameObject()] = i;
    int labelled = 0;
    for (const auto& child : table->children()) {
        const engine::GameObject* badge = child->Find("contents/events/imgBadge");
        const engine::GameObject* text = child->Find("contents/events/Label");
        if (!badge || !order.contains(badge)) continue;
        ++labelled;
        ASSERT_TRUE(order.contains(text)) << child->Path();
        EXPECT_GT(order[text], order[badge]) << child->Path() << ": the badge's text over the badge";
    }
    EXPECT_GT(labelled, 0) << "a badge in the window";
}

}  // namespace
