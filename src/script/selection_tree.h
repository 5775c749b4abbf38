#pragma once
// The selection tree: a two-level menu of scenes that `seltree` shows. A
// column of bars on a panel lists the visible top entries; pointing at one
// without a target opens its sub level in a second column; choosing a bar
// with a target calls that script. Which bars appear follows bank T, so the
// menu grows as the story goes on.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "core/picture.h"
#include "platform/host.h"
#include "script/tree_definition.h"

namespace veskar {

class Engine;

constexpr int kTreePanels = 6;
// Rows of a column: the title and 14 entries on the top level, 15 entries on a sub level.
constexpr int kTreeRows = 15;

class SelectionTree {
public:
    explicit SelectionTree(Engine& engine);

    // Start-up: reads "seltree" and, when it exists, the tree pictures.
    void loadTrees();
    // The `seltree` command: shows tree `n` and waits for the player.
    void runSeltree(int n);
    // The pointer moved to `p` while the tree is shown.
    void treeHover(Point p);
    // A click while the tree is shown: the bar under the pointer, if it has a
    // target, is called like `call`, and the tree leaves the screen.
    void treeChoose();
    // Where the arrow keys put the pointer: Up and Down along the column the
    // pointer is in, Right into the open sub level, Left back to the row that
    // opened it. Nothing when there is nowhere to go.
    std::optional<Point> pointerForKey(int key, Point pointer) const;

    int treeCount() const { return static_cast<int>(trees_.size()); }
    const TreeDefinition& tree(int n) const { return trees_.at(static_cast<std::size_t>(n)); }

    // What the shown tree looks like; scratch, never saved: a game saved
    // while the tree is shown resumes at the `seltree` line.
    struct Shown {
        int treeNumber = 0;
        std::array<int, kTreeRows> topRows{}; // row 0 is the title (entry 0)
        int topRowCount = 0;                  // the title row included
        std::array<int, kTreeRows> subRows{}; // 0 ends the list
        int subListOffset = 0;                // pixels
        int subOpenedBy = -1;                 // the top row whose sub level is open; -1 none
        std::string treeTarget;               // under the pointer; empty when none
    };
    const Shown& shown() const { return shown_; }

private:
    const TreeEntry& entry(int index) const;
    bool visible(const TreeEntry& e) const;
    void drawBar(Picture& on, int x, int y, int row, int index, bool highlighted);
    void hoverTopLevel(Point p);
    void hoverSubLevel(Point p);
    // Collects the sub level under entry `e` hovered on top row `r` and draws it on nextScreen.
    void openSubLevel(int e, int r);
    int subRowCount() const;
    void callTarget(const std::string& target);

    Engine& engine_;
    std::vector<TreeDefinition> trees_;
    std::array<Picture, kTreePanels> panels_; // treelv0 ... treelv5
    Picture tree1a_, tree1b_, tree2a_, tree2b_;
    Picture treePicture_; // the tree without highlights or sub level
    Shown shown_;
};

} // namespace veskar
