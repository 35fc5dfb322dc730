#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "UiTestFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Table.h"
#include "engine/ui/WrapContent.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A vertical scroll view: a 400 x 400 window at the origin, with a content object whose top is
// at the window's top.
struct ScrollRig {
    GameObject* panelObject;
    ScrollView* scroll;
    GameObject* content;
};

ScrollRig MakeScroll(GameObject* parent) {
    auto* panelObject = GameObject::Create("Scroll", parent);
    auto* panel = panelObject->AddComponent<Panel>();
    panel->clipping = Clipping::SoftClip;
    panel->SetClipRegion({0, 0}, {400, 400});
    auto* scroll = panelObject->AddComponent<ScrollView>();
    scroll->movement = ScrollView::Movement::Vertical;
    auto* content = GameObject::Create("Content", panelObject);
    content->SetLocalPosition({0, 150, 0});
    return {panelObject, scroll, content};
}

}  // namespace

TEST_F(UiTest, ScrollViewDragsWithinBounds) {
    ScrollRig rig = MakeScroll(root);
    rig.scroll->dragEffect = ScrollView::DragEffect::None;
    int clicks = 0;
    for (int i = 0; i < 10; ++i) {
        auto* item =
            AddWidget(rig.content, "Item" + std::to_string(i), {0, -100.0f * i}, 400, 100)->gameObject();
        item->AddComponent<Button>()->AddOnClick([&] { ++clicks; });
    }
    world->Step();
    const float pixelsPerUnit = 1.0f / UIRoot::PixelSizeAdjustment();
    const Vector2 start = Input::ScreenPositionOf(rig.content->GetChild(1));

    // Dragging an item up by 100 units moves the list and does not click the item.
    Input::Drag(start, start + Vector2{0, 100 * pixelsPerUnit});
    world->RunFrames(7);
    EXPECT_NEAR(rig.panelObject->localPosition().y, 100.0f, 1e-2f);
    EXPECT_EQ(clicks, 0);
    // The window stays where it was on screen.
    EXPECT_NEAR(rig.panelObject->GetComponent<Panel>()->worldClipRect().center().y, 0.0f, 1e-2f);

    // Dragged past the top edge, the list goes back inside when released.
    Input::Drag(start, start - Vector2{0, 300 * pixelsPerUnit});
    world->RunFrames(7);
    EXPECT_NEAR(rig.panelObject->localPosition().y, 0.0f, 1e-2f);

    // A tap still clicks.
    Input::Tap(Input::ScreenPositionOf(rig.content->GetChild(0)));
    world->RunFrames(2);
    EXPECT_EQ(clicks, 1);

    // Drag amounts: 1 shows the end of the list (1000 tall in a 400 window), 0 the start.
    rig.scroll->SetDragAmount(0, 1);
    EXPECT_NEAR(rig.panelObject->localPosition().y, 600.0f, 1e-2f);
    rig.scroll->ResetPosition();
    EXPECT_NEAR(rig.panelObject->localPosition().y, 0.0f, 1e-2f);
}

// A table of rows of different heights in the window of a clipping scroll view: the rows stack
// down from the window's top with their padding, the draw list gives only the rows that reach
// into the window, each marked clipped to it, and a scroll brings the others in while the window
// stays in place.
TEST_F(UiTest, TableRowsInAClippedScrollViewAreDrawnOnlyInsideTheWindow) {
    ScrollRig rig = MakeScroll(root);
    auto* table = rig.content->AddComponent<Table>();
    table->columns = 1;
    table->padding = {0, 5};
    rig.content->SetLocalPosition({-150, 200, 0});
    const int heights[] = {150, 60, 220, 90, 130};
    std::vector<GameObject*> rows;
    for (int h : heights) {
        GameObject* row = GameObject::Create("Row" + std::to_string(rows.size()), rig.content);
        AddWidget<Sprite>(row, "bg", {0, 0}, 300, h);
        rows.push_back(row);
    }
    table->Reposition();

    // World tops and bottoms: 10 units between rows, the first 5 below the window's top at 200.
    const std::vector<std::pair<float, float>> stacked = {
        {195, 45}, {35, -25}, {-35, -255}, {-265, -355}, {-365, -495}};
    const auto drawnRows = [&] {
        std::vector<std::string> names;
        for (const DrawItem& item : DrawList::Collect(*world)) {
            const GameObject* row = item.widget->gameObject()->parent();
            if (row->parent() != rig.content) continue;
            EXPECT_TRUE(item.clipped) << row->name();
            EXPECT_EQ(item.clipRect, Rect::FromCenterSize({0, 0}, {400, 400})) << row->name();
            EXPECT_TRUE(item.worldRect.Overlaps(item.clipRect)) << row->name();
            names.push_back(row->name());
        }
        return names;
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Vector3 at = rows[i]->position();
        EXPECT_NEAR(at.x, 0.0f, 1e-3f) << i;
        EXPECT_NEAR(at.y + heights[i] / 2.0f, stacked[i].first, 1e-3f) << i;
        EXPECT_NEAR(at.y - heights[i] / 2.0f, stacked[i].second, 1e-3f) << i;
    }
    EXPECT_EQ(drawnRows(), (std::vector<std::string>{"Row0", "Row1", "Row2"}));

    // 300 units further down the list: the first two rows are above the window, the rest in it.
    rig.scroll->MoveRelative({0, 300, 0});
    EXPECT_EQ(drawnRows(), (std::vector<std::string>{"Row2", "Row3", "Row4"}));
}

TEST_F(UiTest, WrapContentReusesRowsWithRealIndices) {
    ScrollRig rig = MakeScroll(root);
    auto* wrap = rig.content->AddComponent<WrapContent>();
    wrap->itemSize = 100;
    wrap->minIndex = -19;  // 20 rows, going down
    wrap->maxIndex = 0;
    std::vector<std::tuple<GameObject*, int, int>> calls;
    wrap->onInitializeItem = [&](GameObject* row, int wrapIndex, int realIndex) {
        calls.emplace_back(row, wrapIndex, realIndex);
    };
    std::vector<GameObject*> rows;
    for (int i = 0; i < 6; ++i)
        rows.push_back(AddWidget(rig.content, "Row" + std::to_string(i), {0, 0}, 400, 100)->gameObject());
    world->Step();
    ASSERT_EQ(calls.size(), 6u);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(calls[i], std::make_tuple(rows[i], i, -i));

    // Scrolling down by 250 moves the top row to the bottom as row 6.
    calls.clear();
    rig.scroll->MoveRelative({0, 250, 0});
    world->Step();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], std::make_tuple(rows[0], 0, -6));
    EXPECT_EQ(wrap->RealIndexOf(rows[0]), -6);

    // Far down the list only the six rows are ever used, and nothing passes the last index.
    calls.clear();
    for (int i = 0; i < 30; ++i) {
        rig.scroll->MoveRelative({0, 100, 0});
        world->Step();
    }
    EXPECT_EQ(rig.content->childCount(), 6u);
    std::set<int> seen;
    for (const auto& [row, wrapIndex, realIndex] : calls) {
        EXPECT_GE(realIndex, -19);
        EXPECT_LE(realIndex, 0);
        seen.insert(realIndex);
    }
    EXPECT_EQ(*seen.begin(), -19);
    // Pushed past its last row, the list springs back: row -19 ends at the window's bottom.
    world->RunFrames(60);
    EXPECT_NEAR(rig.panelObject->localPosition().y, 1600.0f, 0.5f);
}

TEST_F(UiTest, WrapContentTakesBackTheRowsItHidWhenSortedAgain) {
    ScrollRig rig = MakeScroll(root);
    auto* wrap = rig.content->AddComponent<WrapContent>();
    wrap->itemSize = 100;
    wrap->minIndex = -3;  // four rows fill the window
    wrap->maxIndex = 0;
    std::vector<GameObject*> rows;
    for (int i = 0; i < 4; ++i)
        rows.push_back(AddWidget(rig.content, "Row" + std::to_string(i), {0, 0}, 400, 100)->gameObject());
    auto* mine = AddWidget(rig.content, "HiddenByTheCaller", {0, 0}, 400, 100)->gameObject();
    mine->SetActive(false);
    world->Step();

    // Scrolled down before the rows are placed, the top two are out of the window and hidden.
    rig.scroll->MoveRelative({0, 300, 0});
    wrap->SortBasedOnScrollMovement();
    EXPECT_FALSE(rows[0]->activeSelf());
    EXPECT_FALSE(rows[1]->activeSelf());
    // Back at the start and sorted again (as a list does when it starts), every row comes back;
    // a child the caller hid stays out.
    rig.scroll->ResetPosition();
    wrap->SortBasedOnScrollMovement();
    world->Step();
    ASSERT_EQ(wrap->rows().size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(rows[i]->activeSelf()) << i;
        EXPECT_EQ(wrap->RealIndexOf(rows[i]), -i);
    }
    EXPECT_FALSE(mine->activeSelf());
}
