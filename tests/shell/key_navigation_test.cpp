// Where the arrow keys go among the things a screen offers to point at.

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

#include "platform/keys.h"
#include "shell/key_navigation.h"

namespace veskar {
namespace {

// A 3 x 2 grid of 100 x 50 cells with gaps, as thumbnails lie on a page:
//   0 1 2
//   3 4 5
std::vector<Rect> grid() {
    std::vector<Rect> cells;
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 3; ++col)
            cells.push_back({20 + 120 * col, 30 + 70 * row, 100, 50});
    return cells;
}

Point on(const std::vector<Rect>& targets, std::size_t i) { return centreOf(targets[i]); }

TEST(KeyNavigation, ArrowsMoveAlongRowsAndColumnsAndRoundTheEdges) {
    const auto cells = grid();
    struct Case {
        const char* what;
        std::size_t from;
        int key;
        std::size_t to;
    };
    const Case cases[] = {
        {"Right keeps to the row", 0, keys::Right, 1},
        {"Down keeps to the column", 1, keys::Down, 4},
        {"Left keeps to the row", 5, keys::Left, 4},
        {"Up keeps to the column", 3, keys::Up, 0},
        {"Right at the row's end goes round to its start", 2, keys::Right, 0},
        {"Left at the row's start goes round to its end", 3, keys::Left, 5},
        {"Down at the bottom goes round to the top of the column", 4, keys::Down, 1},
        {"Up at the top goes round to the bottom of the column", 2, keys::Up, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(targetForArrow(cells, on(cells, c.from), c.key), c.to);
    }
}

TEST(KeyNavigation, FromNowhereTheFirstAndWithNothingNothing) {
    const auto cells = grid();
    EXPECT_EQ(targetForArrow(cells, {700, 500}, keys::Left), 0u) << "the pointer on none of them";
    EXPECT_EQ(targetForArrow({}, {0, 0}, keys::Down), std::nullopt);
    EXPECT_EQ(targetForArrow(cells, on(cells, 0), keys::Return), std::nullopt) << "not an arrow";
    const std::vector<Rect> one{{10, 10, 40, 40}};
    EXPECT_EQ(targetForArrow(one, {20, 20}, keys::Right), 0u) << "a single target stays";
}

// Whatever the layout, the arrows reach every target from the first: a
// player with the keyboard alone misses nothing a mouse could point at.
TEST(KeyNavigation, EveryTargetCanBeReached) {
    const std::vector<std::vector<Rect>> layouts = {
        grid(),
        // The island map: three places scattered and the return area in a corner.
        {{340, 150, 120, 100}, {540, 300, 120, 100}, {150, 300, 100, 120}, {10, 535, 160, 60}},
        // A menu: a column of tabs, a list beside them, a row of buttons below.
        {{20, 20, 178, 30},
         {20, 50, 178, 30},
         {25, 230, 166, 15},
         {191, 230, 166, 15},
         {357, 230, 166, 15},
         {25, 245, 166, 15},
         {705, 517, 80, 80},
         {558, 545, 128, 45},
         {718, 0, 84, 32}},
        // Overlapping and lined-up odd sizes.
        {{0, 0, 800, 20}, {0, 580, 800, 20}, {390, 290, 20, 20}, {0, 290, 20, 20}, {780, 290, 20, 20}},
    };
    for (std::size_t l = 0; l < layouts.size(); ++l) {
        SCOPED_TRACE(l);
        const auto& targets = layouts[l];
        std::set<std::size_t> seen{0};
        std::vector<std::size_t> open{0};
        while (!open.empty()) {
            const std::size_t at = open.back();
            open.pop_back();
            for (int key : {keys::Left, keys::Up, keys::Right, keys::Down}) {
                const auto next = targetForArrow(targets, on(targets, at), key);
                ASSERT_TRUE(next.has_value());
                if (seen.insert(*next).second) open.push_back(*next);
            }
        }
        EXPECT_EQ(seen.size(), targets.size());
    }
}

} // namespace
} // namespace veskar
