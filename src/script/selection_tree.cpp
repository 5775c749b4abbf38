#include "script/selection_tree.h"

#include <algorithm>
#include <cstdint>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "platform/keys.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// Where the panel and the two columns stand. Bar k of a column is at
// kRowTop + kRowPitch * k (the sub level moved by its offset); its text
// kTextDrop lower, centred on the column's text x.
constexpr int kPanelX = 39, kPanelY = 11;
constexpr int kTopBarX = 178, kTopTextX = 316;
constexpr int kSubBarX = 442, kSubTextX = 580;
constexpr int kRowTop = 72, kRowPitch = 41, kTextDrop = 5;
// The pointer: left of kPanelLeft (or above the first row) is off the
// panel; the top level reaches to kSubLeft, the sub level from there to kSubRight.
constexpr int kPanelLeft = 227, kSubLeft = 491, kSubRight = 703;
// The part of the tree picture a sub level is drawn over.
constexpr Rect kSubArea{442, 72, 283, 659};
// A sub level ends no lower than top row 11.
constexpr int kLastSubRow = 12;
// Text colour numbers of plain and highlighted bars.
constexpr int kPlainText = 0, kLitText = 2;
// The pointer goes this far below a bar's top when a key moves it.
constexpr int kKeyPointerDrop = 20;

static_assert(kTreeFlagBits == decltype(Variables::T)::kBits, "entries index bank T");

// Row under `y` of a column whose row 0 starts at `top`.
std::int64_t rowAt(std::int64_t y, std::int64_t top) {
    return y - top < kRowPitch ? 0 : (y - top - kRowPitch) / kRowPitch + 1;
}
} // namespace

SelectionTree::SelectionTree(Engine& engine) : engine_(engine) {}

void SelectionTree::loadTrees() {
    trees_.clear();
    auto& scripts = engine_.scripts;
    if (!scripts.LoadDefinition("seltree")) return;
    auto& pictures = engine_.pictures;
    for (int i = 0; i < kTreePanels; ++i)
        pictures.LoadPicture("treelv" + std::to_string(i), panels_[static_cast<std::size_t>(i)]);
    pictures.LoadPicture("tree1a", tree1a_);
    pictures.LoadPicture("tree1b", tree1b_);
    pictures.LoadPicture("tree2a", tree2a_);
    pictures.LoadPicture("tree2b", tree2b_);
    TreeDefinitions parsed = parseTreeDefinitions(scripts.definitionText());
    for (const std::string& problem : parsed.problems)
        engine_.diagnostics.definitionProblem(problem);
    trees_ = std::move(parsed.trees);
}

const TreeEntry& SelectionTree::entry(int index) const {
    static const TreeEntry kNone;
    const auto& entries = trees_[static_cast<std::size_t>(shown_.treeNumber)].entries;
    if (index < 0 || static_cast<std::size_t>(index) >= entries.size()) return kNone;
    return entries[static_cast<std::size_t>(index)];
}

bool SelectionTree::visible(const TreeEntry& e) const { return engine_.vars.T.test(e.flag); }

void SelectionTree::drawBar(Picture& on, int x, int y, int row, int index, bool highlighted) {
    const Picture& bar = row == 0 ? (highlighted ? tree1b_ : tree1a_) : (highlighted ? tree2b_ : tree2a_);
    DrawHalfMaskedV(on, x, bar, y);
    const int textX = x == kTopBarX ? kTopTextX : kSubTextX;
    engine_.glyphs.DrawTextCentred(entry(index).text, textX, on, highlighted ? kLitText : kPlainText,
                                   y + kTextDrop);
}

void SelectionTree::runSeltree(int n) {
    if (n < 0 || n >= treeCount()) {
        engine_.diagnostics.scriptError(trees_.empty() ? "seltree: the game defines no selection tree"
                                                       : "seltree " + std::to_string(n) +
                                                             ": no such tree (the definition has " +
                                                             std::to_string(treeCount()) + ")");
        return;
    }
    auto& run = engine_.run;
    auto& next = engine_.pictures.nextScreen;
    // Nothing of an earlier choice (an automatic one above all) outlives it.
    engine_.choices.clear();
    engine_.window.CloseMessageWindow();
    run.Busy = 1;
    treePicture_ = next;
    const int panel = engine_.vars.V(vreg::kTreePanel);
    if (panel >= 0 && panel < kTreePanels)
        DrawHalfMaskedV(treePicture_, kPanelX, panels_[static_cast<std::size_t>(panel)], kPanelY);
    else
        engine_.diagnostics.scriptError("seltree: V022 = " + std::to_string(panel) +
                                        " names no panel (0-5); the tree stands without one");

    shown_ = {};
    shown_.treeNumber = n;
    drawBar(treePicture_, kTopBarX, kRowTop, 0, 0, false);
    const auto& entries = trees_[static_cast<std::size_t>(n)].entries;
    int j = 1;
    for (std::size_t i = 1; i < entries.size(); ++i) {
        if (entries[i].depth != 0 || !visible(entries[i])) continue;
        if (j == kTreeRows) {
            engine_.diagnostics.scriptError("seltree " + std::to_string(n) + ": more than " +
                                            std::to_string(kTreeRows - 1) +
                                            " visible top entries; the rest are not shown");
            break;
        }
        drawBar(treePicture_, kTopBarX, kRowTop + kRowPitch * j, j, static_cast<int>(i), false);
        shown_.topRows[static_cast<std::size_t>(j)] = static_cast<int>(i);
        ++j;
    }
    shown_.topRowCount = j;
    engine_.glyphs.SetTextColour(0);
    next = treePicture_;
    engine_.screen.show(next);
    run.ChoiceMode = choice_mode::kTree;
    run.Busy = 0;
}

void SelectionTree::treeHover(Point p) {
    if (engine_.run.ChoiceMode != choice_mode::kTree) return;
    auto& next = engine_.pictures.nextScreen;
    if (p.x < kPanelLeft || p.y < kRowTop) {
        // Off the panel: highlights and the sub level go.
        next = treePicture_;
        shown_.treeTarget.clear();
        shown_.subRows = {};
        shown_.subOpenedBy = -1;
        engine_.screen.show(next);
        return;
    }
    if (p.x < kSubLeft && static_cast<std::int64_t>(p.y) < kRowTop + kRowPitch * shown_.topRowCount) {
        hoverTopLevel(p);
        return;
    }
    if (p.x >= kSubLeft && p.x < kSubRight) {
        hoverSubLevel(p);
        return;
    }
    shown_.treeTarget.clear();
}

void SelectionTree::hoverTopLevel(Point p) {
    auto& next = engine_.pictures.nextScreen;
    next = treePicture_;
    const int r = static_cast<int>(
        std::clamp<std::int64_t>(rowAt(p.y, kRowTop), 0, std::max(0, shown_.topRowCount - 1)));
    const int e = shown_.topRows[static_cast<std::size_t>(r)];
    drawBar(next, kTopBarX, kRowTop + kRowPitch * r, r, e, true);
    // What the sub column shows is what this row opens, or nothing.
    shown_.subRows = {};
    shown_.subOpenedBy = -1;
    if (entry(e).target.empty()) openSubLevel(e, r);
    engine_.glyphs.SetTextColour(0);
    engine_.screen.show(next);
    shown_.treeTarget = entry(e).target;
    engine_.narrator.itemReached(entry(e).text);
}

// The entries after `e` at the depth of the one that follows it, up to the
// first entry less deep: normally e's children, passing over their own
// children. After an entry whose next one is as deep as itself, that is the
// rest of its level.
void SelectionTree::openSubLevel(int e, int r) {
    const auto& entries = trees_[static_cast<std::size_t>(shown_.treeNumber)].entries;
    const std::size_t first = static_cast<std::size_t>(e) + 1;
    int c = 0;
    if (first < entries.size()) {
        const int d = entries[first].depth;
        for (std::size_t i = first; i < entries.size() && entries[i].depth >= d; ++i) {
            if (entries[i].depth != d || !visible(entries[i])) continue;
            if (c == kTreeRows) {
                engine_.diagnostics.scriptError("seltree " + std::to_string(shown_.treeNumber) +
                                                ": a sub level has more than " + std::to_string(kTreeRows) +
                                                " visible entries; the rest are not shown");
                break;
            }
            shown_.subRows[static_cast<std::size_t>(c++)] = static_cast<int>(i);
        }
    }
    shown_.subListOffset = r + c > kLastSubRow ? (kLastSubRow - c) * kRowPitch : r * kRowPitch;
    auto& next = engine_.pictures.nextScreen;
    for (int k = 0; k < c; ++k)
        drawBar(next, kSubBarX, kRowTop + shown_.subListOffset + kRowPitch * k, k,
                shown_.subRows[static_cast<std::size_t>(k)], false);
    if (c > 0) shown_.subOpenedBy = r;
}

int SelectionTree::subRowCount() const {
    int c = 0;
    while (c < kTreeRows && shown_.subRows[static_cast<std::size_t>(c)] > 0)
        ++c;
    return c;
}

void SelectionTree::hoverSubLevel(Point p) {
    auto& next = engine_.pictures.nextScreen;
    next.copyFrom(treePicture_, kSubArea.x, kSubArea.y, kSubArea.width, kSubArea.height, kSubArea.x,
                  kSubArea.y);
    shown_.treeTarget.clear();
    const std::int64_t top = kRowTop + shown_.subListOffset;
    if (p.y < top) return;
    const std::int64_t s = rowAt(p.y, top);
    const int c = subRowCount();
    for (int k = 0; k < c; ++k) {
        const int index = shown_.subRows[static_cast<std::size_t>(k)];
        const bool lit = k == s;
        drawBar(next, kSubBarX, static_cast<int>(top) + kRowPitch * k, k, index, lit);
        if (lit) shown_.treeTarget = entry(index).target;
        if (lit) engine_.narrator.itemReached(entry(index).text);
    }
    engine_.glyphs.SetTextColour(0);
    engine_.screen.show(next);
}

void SelectionTree::treeChoose() {
    auto& run = engine_.run;
    if (run.ChoiceMode != choice_mode::kTree || shown_.treeTarget.empty()) return;
    callTarget(shown_.treeTarget);
    // Whether or not the script was there, the tree leaves the screen.
    auto& pictures = engine_.pictures;
    engine_.screen.show(pictures.sceneBuffer);
    pictures.nextScreen = pictures.sceneBuffer;
    run.ChoiceMode = choice_mode::kNone;
}

// As `call`: the caller goes on at the line after `seltree` when the called script ends.
void SelectionTree::callTarget(const std::string& target) {
    auto& interp = engine_.interp;
    auto& st = interp.state();
    const TreeTarget split = splitTreeTarget(target);
    const std::string name(split.script);
    engine_.diagnostics.traceNote("selection tree: call " + cp932ToUtf8(target));
    if (st.callDepth < 0 || st.callDepth >= kCallStackSize) {
        engine_.diagnostics.scriptError("calls nest deeper than " + std::to_string(kCallStackSize) +
                                        "; the selection tree's call of '" + cp932ToUtf8(name) +
                                        "' is refused");
        return;
    }
    auto& caller = st.callStack[static_cast<std::size_t>(st.callDepth)];
    caller.script = st.currentScript;
    caller.returnOffset = st.readPos;
    if (!interp.loadMainScript(name)) return;
    st.currentScript = name;
    interp.resetScriptWaits();
    ++st.callDepth;
    if (split.hasLabel) interp.gotoLabel(split.label);
    engine_.glyphs.SetTextColour(0);
}

std::optional<Point> SelectionTree::pointerForKey(int key, Point pointer) const {
    if (engine_.run.ChoiceMode != choice_mode::kTree) return std::nullopt;
    const int subCount = subRowCount();
    const std::int64_t subTop = kRowTop + shown_.subListOffset;
    auto subPoint = [&](std::int64_t k) -> std::optional<Point> {
        const std::int64_t y = subTop + kRowPitch * k + kKeyPointerDrop;
        if (k < 0 || k >= subCount || y < kRowTop || y >= kScreenHeight) return std::nullopt;
        return Point{kSubTextX, static_cast<int>(y)};
    };
    auto topPoint = [](int r) { return Point{kTopTextX, kRowTop + kRowPitch * r + kKeyPointerDrop}; };
    const bool inSub = subCount > 0 && pointer.x >= kSubLeft && pointer.x < kSubRight && pointer.y >= subTop;

    if (key == keys::Right) {
        for (int k = 0; k < subCount; ++k)
            if (auto p = subPoint(k)) return p;
        return std::nullopt;
    }
    if (key == keys::Left) {
        if (!inSub || shown_.subOpenedBy < 0) return std::nullopt;
        return topPoint(shown_.subOpenedBy);
    }
    if (key != keys::Up && key != keys::Down) return std::nullopt;
    const int step = key == keys::Up ? -1 : 1;
    if (inSub) {
        const std::int64_t s = rowAt(pointer.y, subTop);
        if (s >= subCount) return subPoint(subCount - 1);
        // Rows pushed above the panel cannot be pointed at; stay on the last one that can.
        if (auto p = subPoint(s + step)) return p;
        return subPoint(s);
    }
    // The top level's entries, rows 1 onwards; the title row is left to the mouse.
    const int last = shown_.topRowCount - 1;
    if (last < 1) return std::nullopt;
    const bool onTop = pointer.x >= kPanelLeft && pointer.x < kSubLeft && pointer.y >= kRowTop &&
                       static_cast<std::int64_t>(pointer.y) < kRowTop + kRowPitch * shown_.topRowCount;
    if (!onTop) return topPoint(1);
    const int r = static_cast<int>(rowAt(pointer.y, kRowTop));
    return topPoint(std::clamp(r + step, 1, last));
}

} // namespace veskar
