/*
 * Checks where GridLayout puts its children and how it can resize its own container. A
 * parameterised test runs the same five children through different column and row settings and
 * works out the expected rects itself; the others cover inactive children, fitting and drawing.
 * Positions are written by Apply, which a test calls directly or leaves to DrawList. Canvas y
 * grows upwards, so later rows have smaller y values.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "UiTestScene.h"

namespace eng::ui {
namespace {

using test::Near;
using test::UiScene;

struct GridCase {
    const char* name;
    // Zero leaves a count open. Fixed columns fill row by row and fixed rows column by column;
    // with both at zero the container's width decides.
    int columns, rows;
    std::vector<std::pair<int, int>> cells;  // (column, row) of the five children in order
};

class GridTable : public ::testing::TestWithParam<GridCase> {};

// A 400 x 300 container at the canvas's top-left corner; cells 100 x 50, spacing 10 x 5,
// padding left 20 and top 10.
TEST_P(GridTable, ChildrenTakeTheirCellsInSiblingOrder) {
    const GridCase& c = GetParam();
    UiScene scene;
    GameObject& box = scene.Add("grid", nullptr, {{0, 1}, {0, 1}, {0, 1}, {0, 0}, {400, 300}});
    GridLayout& grid = box.AddComponent<GridLayout>();
    grid.cellSize = {100, 50};
    grid.spacing = {10, 5};
    // The order is left, right, top, bottom.
    grid.padding = {20, 0, 10, 0};
    grid.columns = c.columns;
    grid.rows = c.rows;
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5; ++i) {
        // Arbitrary starting rects and pivots: the grid owns the place, the pivot stays.
        kids.push_back(&scene.Add("cell" + std::to_string(i), &box,
                                  {{0.3f, 0.3f}, {0.6f, 0.9f}, {0.25f * i, 0.5f}, {7, 7}, {1, 1}}));
    }
    grid.Apply();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const auto [col, row] = c.cells[i];
        const float x = 20 + 110.0f * static_cast<float>(col);
        // A row is 50 high plus 5 spacing, counted down from 10 below the canvas top. Cell (1, 1)
        // has x = 130 and top = 655, and as a rect is given by its lower edge, its y is 605.
        const float top = 720 - 10 - 55.0f * static_cast<float>(row);
        EXPECT_TRUE(Near(RectTransform::Of(*kids[i]).CanvasRect(), {x, top - 50, 100, 50}))
            << "child " << i;
        // The pivots differ from child to child, so a grid that placed children without allowing
        // for the pivot would miss the rects above.
        EXPECT_EQ(RectTransform::Of(*kids[i]).pivot.x, 0.25f * static_cast<float>(i));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fills, GridTable,
    ::testing::Values(
        GridCase{"TwoColumnsRowByRow", 2, 0, {{0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 2}}},
        GridCase{"TwoRowsColumnByColumn", 0, 2, {{0, 0}, {0, 1}, {1, 0}, {1, 1}, {2, 0}}},
        // (400 - 20 + 10) / 110 → 3 columns fit the width
        GridCase{"AsManyColumnsAsFit", 0, 0, {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {1, 1}}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return std::string(info.param.name); });

TEST(GridLayout, InactiveChildrenTakeNoCellAndTheContainerCanFitTheRows) {
    UiScene scene;
    GameObject& box = scene.Add("grid", nullptr, {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 0}});
    GridLayout& grid = box.AddComponent<GridLayout>();
    grid.cellSize = {100, 100};
    grid.columns = 1;
    grid.spacing = {0, 10};
    grid.padding = {0, 0, 5, 5};
    grid.fit = GridFit::Vertical;
    GameObject& a = scene.Add("a", &box, {});
    GameObject& hidden = scene.Add("hidden", &box, {});
    GameObject& b = scene.Add("b", &box, {});
    // The hidden child sits between the other two. If it took a cell, b would be a further 110
    // lower, at 395.
    hidden.SetActive(false);
    // The first cell's top is 720 - 5 = 715, so its y is 615; the next is 100 + 10 lower, at 505.
    grid.Apply();
    EXPECT_TRUE(Near(RectTransform::Of(a).CanvasRect(), {0, 615, 100, 100}));
    EXPECT_TRUE(Near(RectTransform::Of(b).CanvasRect(), {0, 505, 100, 100}));
    // 5 + 100 + 10 + 100 + 5, hanging from the top edge across the full width
    EXPECT_TRUE(Near(RectTransform::Of(box).CanvasRect(), {0, 500, 1280, 220}));
}

TEST(GridLayout, TheDrawListPlacesCellsAddedSinceTheLastApply) {
    UiScene scene;
    GameObject& box = scene.Add("grid", nullptr, {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {300, 300}});
    GridLayout& grid = box.AddComponent<GridLayout>();
    grid.columns = 3;
    for (int i = 0; i < 4; ++i)
        scene.AddImage("cell" + std::to_string(i), &box, {}, "s" + std::to_string(i));
    // No Apply is called here: asking for the draw list has to lay out the grid first. The second
    // row of the 300 high box spans y from 100 to 200.
    const std::vector<DrawCommand> list = scene.Ui().DrawList();
    ASSERT_EQ(list.size(), 4u);
    EXPECT_TRUE(Near(list[3].rect, {0, 100, 100, 100})) << "fourth cell: second row";
}

}  // namespace
}  // namespace eng::ui
