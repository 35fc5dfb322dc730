/*
 * Checks where Grid, Table and Anchor put things. Grid and table cases build a container with
 * children, call Reposition once and compare local positions. The anchor test changes the screen
 * size and reads world positions, at first after a direct UpdateAnchor and then after world steps.
 * The last test calls Anchor's static conversions with plain numbers and needs no scene.
 */
#include <vector>

#include "UiTestFixture.h"

#include "engine/ui/Anchor.h"
#include "engine/ui/Grid.h"
#include "engine/ui/Table.h"

using namespace engine;
using namespace engine::ui;

TEST_F(UiTest, GridRepositionsChildren) {
    struct Case {
        Grid::Arrangement arrangement;
        int maxPerLine;
        int hiddenChild;                // -1: none
        std::vector<Vector2> expected;  // of the shown children, in order
    };
    // Cells are 100 by 50 and y falls from line to line. With two per line, child 2 starts the
    // second line: {0, -50} across, {100, 0} down. A limit of 0 gives one unbroken line. With
    // child 1 hidden, child 2 takes its cell at {100, 0}.
    const Case cases[] = {
        {Grid::Arrangement::Horizontal, 2, -1, {{0, 0}, {100, 0}, {0, -50}, {100, -50}, {0, -100}}},
        {Grid::Arrangement::Vertical, 2, -1, {{0, 0}, {0, -50}, {100, 0}, {100, -50}, {200, 0}}},
        {Grid::Arrangement::Horizontal, 0, -1, {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {400, 0}}},
        {Grid::Arrangement::Horizontal, 2, 1, {{0, 0}, {100, 0}, {0, -50}, {100, -50}}},
    };
    for (const Case& c : cases) {
        auto* gridObject = GameObject::Create("Grid", root);
        auto* grid = gridObject->AddComponent<Grid>();
        grid->arrangement = c.arrangement;
        grid->maxPerLine = c.maxPerLine;
        grid->cellWidth = 100;
        grid->cellHeight = 50;
        std::vector<GameObject*> shown;
        for (int i = 0; i < 5; ++i) {
            auto* child = GameObject::Create("c" + std::to_string(i), gridObject);
            // An off-grid start shows that x and y are replaced, while the z of 3 must survive.
            child->SetLocalPosition({7, 7, 3});
            if (i == c.hiddenChild)
                child->SetActive(false);
            else
                shown.push_back(child);
        }
        grid->Reposition();
        ASSERT_EQ(shown.size(), c.expected.size());
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i]->localPosition(), Vector3(c.expected[i].x, c.expected[i].y, 3.0f)) << i;
        }
        DestroyImmediate(gridObject);
    }
}

TEST_F(UiTest, TableRepositionsByChildSizes) {
    struct Case {
        Table::Direction direction;
        // With 5 of padding on each side, the first column is 100 + 10 = 110 wide and the second
        // 60 + 10 = 70, so the second cell is centred at 110 + 35 = 145. The first row is 80 + 10
        // = 90 high, which puts the third cell at -(90 + 5 + 10) = -105. It sits at the left of
        // its column, at 5 + 25 = 30. Up flips the sign of y.
        std::vector<Vector2> expected;
    };
    // Cells 100x40, 60x80 in the first row and 50x20 in the second; widgets centred.
    const Case cases[] = {
        {Table::Direction::Down, {{55, -25}, {145, -45}, {30, -105}}},
        {Table::Direction::Up, {{55, 25}, {145, 45}, {30, 105}}},
    };
    for (const Case& c : cases) {
        auto* tableObject = GameObject::Create("Table", root);
        auto* table = tableObject->AddComponent<Table>();
        table->columns = 2;
        table->direction = c.direction;
        table->padding = {5, 5};
        std::vector<GameObject*> cells;
        const Vector2 sizes[] = {{100, 40}, {60, 80}, {50, 20}};
        for (const Vector2& s : sizes)
            cells.push_back(
                AddWidget(tableObject, "cell", {0, 0}, static_cast<int>(s.x), static_cast<int>(s.y))
                    ->gameObject());
        table->Reposition();
        for (size_t i = 0; i < cells.size(); ++i)
            EXPECT_EQ(cells[i]->localPosition().xy(), c.expected[i]) << i;
        DestroyImmediate(tableObject);
    }
}

TEST_F(UiTest, AnchorsFollowTheScreen) {
    Screen::SetSize(360, 640);
    // The UI keeps its size in units on a half-size screen; one unit is half as many pixels.
    EXPECT_EQ(UIRoot::GetFullWidth(), 640);
    // 640 pixels times 640 / 360 units per pixel gives 1137.8, rounded here. FullHeight() keeps
    // the fraction, which the sums below need.
    EXPECT_EQ(UIRoot::GetFullHeight(), 1138);
    const float halfH = UIRoot::FullHeight() * 0.5f;

    auto* topRight = GameObject::Create("TopRight", root);
    auto* anchor = topRight->AddComponent<Anchor>();
    anchor->side = Anchor::Side::TopRight;
    anchor->pixelOffset = {-10, -20};
    anchor->UpdateAnchor();
    EXPECT_NEAR(topRight->position().x, 310.0f, 1e-3f);
    EXPECT_NEAR(topRight->position().y, halfH - 20.0f, 1e-3f);
    const Vector2 screen = UIRoot::UiToScreen(topRight->position().xy());
    // Screen points count from a corner, so half the screen, 180, is added to 310 units at 360 /
    // 640 = 0.5625 pixels each.
    EXPECT_NEAR(screen.x, 180.0f + 310.0f * 0.5625f, 1e-2f);
    EXPECT_NEAR(screen.y, 320.0f + (halfH - 20.0f) * 0.5625f, 1e-2f);

    auto* bottom = GameObject::Create("Bottom", root);
    auto* bottomAnchor = bottom->AddComponent<Anchor>();
    bottomAnchor->side = Anchor::Side::Bottom;
    bottomAnchor->relativeOffset = {0.25f, 0.0f};
    world->Step();
    EXPECT_NEAR(bottom->position().x, 160.0f, 1e-3f);
    EXPECT_NEAR(bottom->position().y, -halfH, 1e-3f);

    // A taller screen gives more units of height; anchors move on the next frame.
    Screen::SetSize(720, 1560);
    world->Step();
    EXPECT_NEAR(topRight->position().y, 1560.0f / 1.125f * 0.5f - 20.0f, 1e-2f);
    EXPECT_NEAR(bottom->position().y, -1560.0f / 1.125f * 0.5f, 1e-2f);
}

TEST(AnchorConvert, RescalesTowardTheSide) {
    struct Case {
        // A plain int, so that a row can hold 9, which is no side and must leave the point as it
        // was.
        int side;
        Vector3 in;
        Vector3 out;
    };
    // Real screen 1.25 times the design screen each way.
    const Case cases[] = {
        {static_cast<int>(Anchor::Side::BottomLeft), {-100, -100, 4}, {-125, -125, 4}},
        {static_cast<int>(Anchor::Side::BottomLeft), {100, 100, 0}, {75, 75, 0}},
        {static_cast<int>(Anchor::Side::TopRight), {100, 100, 0}, {125, 125, 0}},
        {static_cast<int>(Anchor::Side::TopRight), {-100, -100, 0}, {-75, -75, 0}},
        {static_cast<int>(Anchor::Side::Top), {100, -100, 0}, {100, -75, 0}},
        {static_cast<int>(Anchor::Side::Right), {-100, 100, 0}, {-75, 100, 0}},
        {static_cast<int>(Anchor::Side::Center), {100, 100, 0}, {100, 100, 0}},
        {9, {100, 100, 0}, {100, 100, 0}},
    };
    for (const Case& c : cases) {
        // Each coordinate moves toward the side by a quarter of its distance from the centre: for
        // TopRight 100 becomes 125 and -100 becomes -75. Top affects y alone, Right x alone, and z
        // stays.
        const Vector3 got =
            Anchor::ConvertPosition(static_cast<Anchor::Side>(c.side), c.in, {320, 568}, {400, 710});
        EXPECT_NEAR(got.x, c.out.x, 1e-3f) << c.side;
        EXPECT_NEAR(got.y, c.out.y, 1e-3f) << c.side;
        EXPECT_EQ(got.z, c.out.z) << c.side;
    }
    EXPECT_EQ(Anchor::SidePoint(Anchor::Side::BottomRight, {320, 568}), Vector2(320, -568));
    EXPECT_EQ(Anchor::SidePoint(static_cast<Anchor::Side>(-1), {320, 568}), Vector2(0, 0));
}
