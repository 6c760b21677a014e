// The wall's geometry as the canvas, the screens and the view apply it.
#include <gtest/gtest.h>

#include <vector>

#include "plugins/Panox/Wall/WallGeometry.h"

namespace wall_geometry_test {

using Rects = std::vector<std::vector<int>>;

// RECT has no equality operator of its own, so the tests compare lists of left, top, right and
// bottom, which gtest can also print when they differ.
Rects AsList(const std::vector<RECT>& rects) {
    Rects out;
    for (const RECT& r : rects) {
        out.push_back({static_cast<int>(r.left), static_cast<int>(r.top),
                       static_cast<int>(r.right), static_cast<int>(r.bottom)});
    }
    return out;
}

// 1000 / 3 is 333, so the last column runs from 666 to 1000 and is 334 wide; 601 / 2 is 300, so
// the last row is 301 high.
TEST(WallGeometryTest, TheLastColumnAndRowTakeTheRemainder) {
    EXPECT_EQ(AsList(panox::WallCells(1000, 601, 3, 2)),
              (Rects{{0, 0, 333, 300}, {333, 0, 666, 300}, {666, 0, 1000, 300},
                     {0, 300, 333, 601}, {333, 300, 666, 601}, {666, 300, 1000, 601}}));
}

TEST(WallGeometryTest, AWallOfNoneOrMoreThanSixtyFourMonitorsHasNoCells) {
    // 9 x 8 is 72, over the limit. -2 x -2 has a positive product, and 65536 x 65536 does not fit
    // a 32-bit int, so checking the product alone would not be enough.
    const int walls[][2] = {{9, 8}, {0, 3}, {3, 0}, {-2, -2}, {65, 1}, {1 << 16, 1 << 16}};
    for (const auto& w : walls)
        EXPECT_TRUE(panox::WallCells(1000, 600, w[0], w[1]).empty()) << w[0] << "x" << w[1];
    // 64 itself is still allowed.
    EXPECT_EQ(panox::WallCells(1000, 600, 8, 8).size(), 64u);
}

TEST(WallGeometryTest, SquareGridSides) {
    // Pairs of a count and the smallest side whose square holds it: 5 needs 3, because 2 x 2 holds
    // only 4. Counts below 1 or above 64 give 0.
    const int table[][2] = {{1, 1}, {2, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {16, 4}, {17, 5},
                            {25, 5}, {26, 6}, {36, 6}, {37, 7}, {49, 7}, {50, 8}, {64, 8},
                            {0, 0}, {-1, 0}, {65, 0}};
    for (const auto& t : table) EXPECT_EQ(panox::GridSide(t[0]), t[1]) << t[0];
    // The same rounding up, but a screen's split ends at 16 cells, so 17 gives 0.
    const int modes[][2] = {{1, 1}, {3, 2}, {4, 2}, {5, 3}, {9, 3}, {10, 4}, {16, 4},
                            {0, 0}, {-4, 0}, {17, 0}};
    for (const auto& m : modes) EXPECT_EQ(panox::SplitMode(m[0]), m[1]) << m[0];
}

TEST(WallGeometryTest, FiveOutputsOnATwoByTwoWallLieOnAThreeByThreeGrid) {
    const std::vector<RECT> cells = panox::WallCells(900, 600, 2, 2);
    const int k = panox::GridSide(5);
    // Five outputs do not fit the wall's four cells, which is the case where the grid is used
    // instead.
    ASSERT_GT(5u, cells.size());
    const Rects grid = AsList(panox::SplitGrid(RECT{0, 0, 900, 600}, k, k));
    ASSERT_EQ(grid.size(), 9u);
    // The grid runs row by row, so index 4 is the middle cell: 900 / 3 is 300 wide and 600 / 3 is
    // 200 high.
    EXPECT_EQ(grid[0], (std::vector<int>{0, 0, 300, 200}));
    EXPECT_EQ(grid[4], (std::vector<int>{300, 200, 600, 400}));
    EXPECT_EQ(grid[8], (std::vector<int>{600, 400, 900, 600}));
}

TEST(WallGeometryTest, AScreenSplitTwoByTwoUnderItsTitle) {
    // The cells share the area from 1 to 299 across and from 21 to 199 down, under the title and
    // inside a one-pixel border. Its halves, 149 and 89, put the inner edges at 150 and 110.
    const std::vector<RECT> cells = panox::SplitCellArea(300, 200, 2);
    EXPECT_EQ(AsList(cells), (Rects{{1, 21, 150, 110}, {150, 21, 299, 110},
                                    {1, 110, 150, 199}, {150, 110, 299, 199}}));
    Rects windows;
    // Each window lies one pixel inside its cell: {1, 21, 150, 110} becomes {2, 22, 149, 109}.
    for (const RECT& s : cells) windows.push_back(AsList({panox::CellWindowRect(s)})[0]);
    EXPECT_EQ(windows, (Rects{{2, 22, 149, 109}, {151, 22, 298, 109}, {2, 111, 149, 198},
                              {151, 111, 298, 198}}));
    const RECT title = panox::ScreenTitleRect(300);
    EXPECT_EQ(AsList({title})[0], (std::vector<int>{1, 1, 299, 21}));
    EXPECT_TRUE(panox::SplitCellArea(300, 200, 0).empty());
    EXPECT_TRUE(panox::SplitCellArea(300, 200, 5).empty());
}

TEST(WallGeometryTest, TheCanvasTakesTheWallsAspectInsideTheFrame) {
    // A margin of 14 on each side leaves 972 x 572 of a 1000 x 600 client. At 4:1 the height is
    // 972 / 4 = 243 and the top is (600 - 243) / 2, truncated to 178.
    struct Case {
        RECT client;
        int wallWidth, wallLength;
        std::vector<int> canvas;
    } cases[] = {
        {{0, 0, 1000, 600}, 4, 1, {14, 178, 986, 421}},       // full width, centred vertically
        {{0, 0, 1000, 600}, 1920, 1080, {14, 27, 986, 573}},  // 972 x 546.75, truncated
        {{0, 0, 1000, 600}, 1, 2, {357, 14, 643, 586}},       // full height, centred across
        {{0, 0, 1028, 528}, 2, 1, {14, 14, 1014, 514}},       // the same ratio fills it
    };
    for (const Case& c : cases) {
        RECT canvas{};
        ASSERT_TRUE(panox::CanvasRect(c.client, c.wallWidth, c.wallLength, &canvas));
        EXPECT_EQ(AsList({canvas})[0], c.canvas) << c.wallWidth << "x" << c.wallLength;
    }
    // On refusal the caller's rectangle must keep its old values.
    RECT untouched{1, 2, 3, 4};
    EXPECT_FALSE(panox::CanvasRect(RECT{0, 0, 1000, 600}, 0, 1080, &untouched));
    EXPECT_FALSE(panox::CanvasRect(RECT{0, 0, 1000, 600}, 1920, 0, &untouched));
    EXPECT_EQ(untouched.left, 1);
}

TEST(WallGeometryTest, StrategyUnitsAndCanvasPixelsBothWays) {
    RECT pixels{};
    // The strategy's size comes before the canvas's: 960 * 960 / 1920 is 480 and 540 * 540 / 1080
    // is 270.
    ASSERT_TRUE(panox::OutputToPixels(RECT{960, 540, 1920, 1080}, 1920, 1080, 960, 540, &pixels));
    EXPECT_EQ(AsList({pixels})[0], (std::vector<int>{480, 270, 960, 540}));
    EXPECT_FALSE(panox::OutputToPixels(RECT{0, 0, 10, 10}, 0, 1080, 960, 540, &pixels));
    // A drag on a 960 x 540 canvas of a 1920 x 1080 strategy stores doubled values.
    int units[4] = {};
    ASSERT_TRUE(panox::PixelsToOutput(RECT{100, 50, 400, 250}, 1920, 1080, 960, 540, units));
    // The result is left, top, width and height, not four edges: the width is (400 - 100) * 2 =
    // 600.
    EXPECT_EQ(std::vector<int>(units, units + 4), (std::vector<int>{200, 100, 600, 400}));
    // A canvas without width or height stores nothing.
    int kept[4] = {7, 7, 7, 7};
    EXPECT_FALSE(panox::PixelsToOutput(RECT{0, 0, 10, 10}, 1920, 1080, 0, 540, kept));
    EXPECT_FALSE(panox::PixelsToOutput(RECT{0, 0, 10, 10}, 1920, 1080, 960, 0, kept));
    EXPECT_EQ(kept[0], 7);
}

}  // namespace wall_geometry_test
