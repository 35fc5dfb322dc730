/*
 * Checks where widgets land on screens of different sizes, which template a view uses, and how a
 * wrapping scroll list finds its centre. The anchor cases resize the screen, run a frame so that
 * the anchor points follow, and then convert positions; the sort and list cases build small object
 * trees in a world of their own. The view settings are static, so their fixture clears them after
 * each test. The enum checks belong with these, since the setting text names views by their enum
 * members.
 */
#include <fstream>
#include <string>
#include <vector>

#include "ViewTestSupport.h"
#include "engine/io/Folders.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollView.h"
#include "ui/LayoutWidgets.h"
#include "ui/ScrollLists.h"

namespace {

using Side = engine::ui::Anchor::Side;
using engine::Vector3;

class AnchorTest : public ViewWorldTest {
protected:
    // A screen of this many pixels; the anchor points follow in the next frame.
    void ScreenOf(int width, int height) {
        engine::Screen::SetSize(width, height);
        world.RunFrames(1);
    }
};

TEST_F(AnchorTest, OnAHalfSizeDesignScreenNothingMoves) {
    ScreenOf(320, 568);
    EXPECT_EQ(ui->GetFullWidth(), 640);
    EXPECT_EQ(ui->GetFullHeight(), 1136);
    // The values 0 to 8 are the nine sides. Half the full height is 568, the same as the design's,
    // so the ratio is 1 and each side must hand back its input, z included.
    for (int side = 0; side <= 8; ++side) {
        SCOPED_TRACE(side);
        const Vector3 p = ui->ConvertAnchorUIPos(static_cast<Side>(side), {123.0f, -45.0f, 7.0f});
        EXPECT_FLOAT_EQ(p.x, 123.0f);
        EXPECT_FLOAT_EQ(p.y, -45.0f);
        EXPECT_FLOAT_EQ(p.z, 7.0f);
        const Vector3 b = ui->ConvertAnchorUIPosBaseBottom(static_cast<Side>(side));
        EXPECT_FLOAT_EQ(b.x, 0.0f);
        EXPECT_FLOAT_EQ(b.y, -568.0f);
    }
}

TEST_F(AnchorTest, OnATallerScreenOfTheDesignWidthPositionsMoveTowardTheirSide) {
    ScreenOf(320, 700);  // half of 640 x 1400: R = 320, U = 700
    EXPECT_EQ(ui->GetFullWidth(), 640);
    EXPECT_EQ(ui->GetFullHeight(), 1400);
    EXPECT_FLOAT_EQ(ui->GetUIPosition(Side::Top).y, 700.0f);
    EXPECT_FLOAT_EQ(ui->GetUIPosition(Side::Right).x, 320.0f);
    struct Case {
        Side side;
        Vector3 in;
        Vector3 out;
    };
    // Half the new height over half the design height, about 1.232. A point on the anchor's own
    // half of the screen is multiplied by ry, one on the opposite half by 2 - ry, about 0.768.
    // Bottom mirrors Top with the signs swapped.
    const float ry = 700.0f / 568.0f;
    // Left keeps x because the width still equals the design's 640, and it does not scale y
    // either, so 50 stays 50. Center passes its input through, and so does 12, a value outside the
    // nine sides.
    const Case cases[] = {
        {Side::Top, {0.0f, 500.0f, 0.0f}, {0.0f, 500.0f * ry, 0.0f}},             // 616.2
        {Side::Top, {0.0f, -100.0f, 0.0f}, {0.0f, -100.0f * (2.0f - ry), 0.0f}},  // -76.8
        {Side::Bottom, {0.0f, -500.0f, 0.0f}, {0.0f, -500.0f * ry, 0.0f}},
        {Side::Bottom, {0.0f, 100.0f, 0.0f}, {0.0f, 100.0f * (2.0f - ry), 0.0f}},
        {Side::Left, {100.0f, 0.0f, 0.0f}, {100.0f, 0.0f, 0.0f}},
        {Side::Left, {-100.0f, 50.0f, 0.0f}, {-100.0f, 50.0f, 0.0f}},
        {Side::Center, {10.0f, 20.0f, 3.0f}, {10.0f, 20.0f, 3.0f}},
        {static_cast<Side>(12), {10.0f, 500.0f, 0.0f}, {10.0f, 500.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.side));
        const Vector3 p = ui->ConvertAnchorUIPos(c.side, c.in);
        EXPECT_NEAR(p.x, c.out.x, 1e-3);
        EXPECT_NEAR(p.y, c.out.y, 1e-3);
        EXPECT_NEAR(p.z, c.out.z, 1e-3);
    }
    // The table computes its expectations from ry, so a wrong ry could go unnoticed there; these
    // literal results do not depend on it.
    EXPECT_NEAR(ui->ConvertAnchorUIPos(Side::Top, {0.0f, 500.0f, 0.0f}).y, 616.2f, 0.05f);
    EXPECT_NEAR(ui->ConvertAnchorUIPos(Side::Top, {0.0f, -100.0f, 0.0f}).y, -76.8f, 0.05f);
    struct BottomCase {
        Side side;
        float y;
    };
    // The extra half height is 700 - 568 = 132. Starting from -568, Bottom goes down by all of it
    // to -700, Top goes up by all of it to -436, Center goes up by half, 66, to -502, and Left
    // stays.
    for (const BottomCase& c : {BottomCase{Side::Bottom, -700.0f}, BottomCase{Side::Top, -436.0f},
                                BottomCase{Side::Center, -502.0f}, BottomCase{Side::Left, -568.0f}}) {
        SCOPED_TRACE(static_cast<int>(c.side));
        EXPECT_FLOAT_EQ(ui->ConvertAnchorUIPosBaseBottom(c.side).y, c.y);
    }
}

TEST(LayoutPosSortTest, HorizontalStacksDownwardAndVerticalLinesUpToTheLeft) {
    engine::World world;
    engine::GameObject* root = engine::GameObject::Create("list");
    auto* sort = root->AddComponent<LayoutPosSort>();
    const Vector3 places[] = {{10.0f, 20.0f, 0.0f}, {300.0f, -5.0f, 0.0f}, {-40.0f, 90.0f, 0.0f}};
    for (int i = 0; i < 3; ++i)
        engine::GameObject::Create("item" + std::to_string(i), root)->SetLocalPosition(places[i]);
    // The first item sets the start at (10, 20). The others take its x and sit 30 lower each time,
    // so y runs 20, -10, -40 whatever places they had before.
    sort->Sort();
    EXPECT_FLOAT_EQ(root->GetChild(1)->position().x, 10.0f);
    EXPECT_FLOAT_EQ(root->GetChild(1)->position().y, -10.0f);
    EXPECT_FLOAT_EQ(root->GetChild(2)->position().y, -40.0f);
    // Now x runs 10, -20, -50 while y is 20 throughout. Mind the names: Vertical makes a row and
    // Horizontal makes a column.
    sort->SortType = LayoutPosSort::SORT_TYPE::Vertical;
    sort->Sort();
    EXPECT_FLOAT_EQ(root->GetChild(2)->position().x, -50.0f);
    EXPECT_FLOAT_EQ(root->GetChild(2)->position().y, 20.0f);
}

class UISettingTest : public ::testing::Test {
protected:
    // Without this, rows set by one test would still answer the lookups of the next.
    void TearDown() override { UISetting::Clear(); }
};

TEST_F(UISettingTest, ThePackagedTextServesUntilDownloadedRowsReplaceIt) {
    // The packaged table names the start-up and lobby views' templates.
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::ConnectScene), "ConnectScene");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::LobbyScene), "LobbyScene");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::deletePopupIngameBuyItem), "");
    for (const auto& [view, asset] : UISetting::items()) {
        SCOPED_TRACE(asset);
        EXPECT_TRUE(ViewTemplates::Has(asset)) << "every packaged row names a template";
    }

    // Passing rows replaces the whole table and does not merge into it, so ConnectScene loses its
    // name here. Passing an empty list goes back to the packaged text.
    UISetting::SetUISettingData({{"LobbyV2", UI_VIEW::LobbyScene}});
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::LobbyScene), "LobbyV2");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::ConnectScene), "") << "the packaged text is not read again";
    UISetting::SetUISettingData({});
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::ConnectScene), "ConnectScene") << "no rows: the packaged text";
}

TEST_F(UISettingTest, TextRowsAreCheckedAndTemplateNamesAreKeysNeverPaths) {
    // Two of these lines survive. HeartPopup loses its carriage return, and the second MailPopup
    // line keeps two fields and ignores the third. Blank lines, an unknown view, a missing asset,
    // a missing view and a name with slashes are skipped without losing the rows that follow.
    UISetting::LoadUISettingText(
        "  \nHeartPopup\tHeartV1\r\nNoSuchView\tX\nMailPopup\n\tOrphan\nMailPopup\tMail\textra\n"
        "SettingPopup\t../../etc/passwd\n  ");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::HeartPopup), "HeartV1");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::MailPopup), "Mail");
    EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::SettingPopup), "");
    EXPECT_EQ(UISetting::items().size(), 2u);

    // Slashes, backslashes, an empty name and a leading dot are refused. A dot further in is
    // allowed, as Fine_Name-1.v2 shows.
    const char* refused[] = {"../LobbyScene", "UIPrefab/LobbyScene", "/abs/Lobby", "C:\\Lobby", "a\\b", "",
                             ".hidden"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        // The good row comes second to show that a refusal drops one row and not the rest of the
        // batch.
        UISetting::SetUISettingData({{name, UI_VIEW::LobbyScene}, {"Fine_Name-1.v2", UI_VIEW::HeartPopup}});
        EXPECT_EQ(UISetting::items().count(UI_VIEW::LobbyScene), 0u);
        EXPECT_EQ(UISetting::GetAssetName(UI_VIEW::HeartPopup), "Fine_Name-1.v2");
    }
}

TEST(UiViewTest, MemberNamesRoundTripThroughTheOneTable) {
    EXPECT_EQ(UiViewNames().size(), 76u);
    for (int id = 0; id < kUiViewCount; ++id) {
        const auto view = static_cast<UI_VIEW>(id);
        EXPECT_EQ(UiViewFromName(UiViewName(view)), view) << id;
    }
    EXPECT_EQ(UiViewName(UI_VIEW::EventRewardPoppup), "EventRewardPoppup");
    EXPECT_EQ(UiViewName(UI_VIEW::DecorationPurchasePopup), "DecorationPurchasePopup");
    // Pins the number as well as the name: a member inserted or removed earlier in the enum would
    // shift this one away from 75.
    EXPECT_EQ(static_cast<int>(UI_VIEW::DecorationPurchasePopup), 75);
    EXPECT_EQ(UiViewFromName("lobbyscene"), std::nullopt);
    EXPECT_EQ(UiViewName(static_cast<UI_VIEW>(76)), "");
}

}  // namespace

namespace {

TEST(UIWrapContentExTest, TheCentreIndexFollowsTheRowsAndAFarMoveRelaysThem) {
    engine::World world;
    engine::GameObject* list = engine::GameObject::Create("list");
    auto* panel = list->AddComponent<engine::ui::Panel>();
    panel->clipping = engine::ui::Clipping::SoftClip;
    panel->SetClipRegion({0.0f, 0.0f}, {4000.0f, 400.0f});
    list->AddComponent<engine::ui::ScrollView>()->movement = engine::ui::ScrollView::Movement::Horizontal;
    engine::GameObject* grid = engine::GameObject::Create("grid", list);
    auto* wrap = grid->AddComponent<UIWrapContentEx>();
    wrap->itemSize = 100;
    wrap->cullContent = false;
    // With no rows the method still returns, but the number is no usable index; make sure there
    // are rows before treating it as one.
    EXPECT_EQ(wrap->GetCenterIndex(), 1073741823) << "no rows yet";
    for (int i = 0; i < 5; ++i)
        engine::GameObject::Create("row" + std::to_string(i), grid)
            ->SetLocalPosition({100.0f * i, 0.0f, 0.0f});
    world.RunFrames(1);
    // The rows have wrapped around the window's centre: indices -2 to 2.
    wrap->WrapRows();
    // Five rows of 100 span 500, so those more than 250 from the centre shift by 500: 300 becomes
    // -200 and 400 becomes -100. That leaves row0 in the middle.
    EXPECT_EQ(wrap->centerIndex, 0);
    ASSERT_NE(wrap->GetCenterTranform(), nullptr);
    EXPECT_EQ(wrap->GetCenterTranform()->name(), "row0");

    // The rows end up at 2000 to 2400 and the list moves by -20 * 100 = -2000. The two cancel,
    // which puts index 20 where index 0 was.
    wrap->MoveIndex(20, 0.0f);
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ(wrap->rows()[i]->localPosition().x, 100.0f * (20 + i)) << i;
    EXPECT_FLOAT_EQ(list->localPosition().x, -2000.0f);
}

}  // namespace
