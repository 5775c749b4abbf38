#pragma once
// The "seltree" definition script: up to seven selection trees, each a run of
// entry lines closed by "END"; "ALLEND" closes the whole definition.
//
//   灯台守の夜,0,
//   第一夜,1,
//    岬の景色,1,tour
//    塔の上,2,tower:top
//   END
//   ALLEND
//
// An entry's leading blanks give its depth (at most 9); then the text on its
// bar, the T bit that shows it and its target: empty for an entry that opens
// a sub level, otherwise a script name with an optional ":label". The first
// entry of a tree is its title, shown whatever its bit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

constexpr int kMaxTrees = 7;
constexpr int kMaxTreeEntries = 500;
constexpr int kMaxTreeDepth = 9;
// The bits of bank T, which the entries' numbers index.
constexpr int kTreeFlagBits = 10000;
// A bar holds about 20 characters; longer texts are cut to this many bytes.
constexpr std::size_t kTreeTextMax = 128;

struct TreeEntry {
    std::string text;   // Shift-JIS, at most kTreeTextMax bytes
    int flag = 0;       // a T bit, 0-9999 (the title's is never read and kept as 0)
    std::string target; // empty: the entry opens a sub level
    int depth = 0;      // 0-9
    bool operator==(const TreeEntry&) const = default;
};

struct TreeDefinition {
    std::vector<TreeEntry> entries; // entry 0 is the title
};

struct TreeDefinitions {
    std::vector<TreeDefinition> trees; // at most kMaxTrees
    // One line per line that was skipped or cut short, naming the line (UTF-8).
    std::vector<std::string> problems;
};

// Reads the definition text (lines ended by NUL or LF). A line that cannot be
// an entry — no number, a number outside bank T, a target whose script name
// cannot be loaded — is skipped and named in `problems` (so is a text cut
// short); reading stops at
// "ALLEND", after the seventh tree, or at the end of the text.
TreeDefinitions parseTreeDefinitions(std::string_view text);

// A target split at its first ":" into script name and label.
struct TreeTarget {
    std::string_view script;
    std::string_view label;
    bool hasLabel = false;
};
TreeTarget splitTreeTarget(std::string_view target);

} // namespace veskar
