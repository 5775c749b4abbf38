// The selection tree's definition: read on its own, then shown in a tiny game
// with the pointer walked over both columns and a few clicks and keys.

#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_game.h"
#include "fuzz_targets.h"
#include "script/interpreter.h"
#include "script/tree_definition.h"

namespace veskar::fuzz {

namespace {
void check(bool promise) {
    if (!promise) __builtin_trap();
}

// Every top row and every sub row under the pointer, a click on each column,
// the arrow keys and a right click.
std::string walkInput() {
    std::string input;
    int t = 100;
    for (int y = 60; y < 600; y += 41) {
        input += std::to_string(t) + " move 300 " + std::to_string(y) + "\n";
        input += std::to_string(t + 10) + " move 600 " + std::to_string(y) + "\n";
        t += 20;
    }
    input += std::to_string(t) + " move 300 133\n";
    input += std::to_string(t + 10) + " key down Right\n";
    input += std::to_string(t + 20) + " key down Down\n";
    input += std::to_string(t + 30) + " click left 600 174\n";
    input += std::to_string(t + 200) + " key down Down\n";
    input += std::to_string(t + 210) + " click right 300 174\n";
    return input;
}
} // namespace

void selectionTree(Bytes data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const TreeDefinitions parsed = parseTreeDefinitions(text);
    check(parsed.trees.size() <= static_cast<std::size_t>(kMaxTrees));
    for (const TreeDefinition& tree : parsed.trees) {
        check(tree.entries.size() <= static_cast<std::size_t>(kMaxTreeEntries));
        for (const TreeEntry& e : tree.entries) {
            check(e.depth >= 0 && e.depth <= kMaxTreeDepth);
            check(e.text.size() <= kTreeTextMax);
            check(e.flag >= 0 && e.flag < kTreeFlagBits);
            if (!e.target.empty()) {
                const TreeTarget target = splitTreeTarget(e.target);
                check(!target.script.empty() && target.script.size() <= kScriptNameMax);
            }
        }
    }
    for (const std::string& problem : parsed.problems)
        check(!problem.empty() && problem.find('\n') == std::string::npos);

    static const std::string input = walkInput();
    fuzzGame().playWith("!T0001=1\n!T0002=1\n!V022=0\n:again\n*seltree 0\n*seltree 1\n*go again\n", "seltree",
                        text, input, 1500);
}

} // namespace veskar::fuzz
