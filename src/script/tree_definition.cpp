/*
 * Turns the text of the "seltree" definition into trees of entries, plus readable problem
 * messages. Each non-empty line is an entry, END closes a tree and ALLEND stops reading. An
 * entry's leading spaces give its depth, and its fields are the text, the T bit and the target; a
 * tree's first entry is its title, whose bit is not read. A bad line is skipped with a message,
 * and the number of trees, the number of entries and the text length are held to their limits.
 */
#include "script/tree_definition.h"

#include <expected>

#include "archive/script_loader.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "core/text_lines.h"
#include "script/interpreter.h"

namespace veskar {

namespace {

std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

std::string where(int line) { return "seltree:" + std::to_string(line) + ": "; }

// An entry line as the tree keeps it, or why it cannot be one.
std::expected<TreeEntry, std::string> readEntry(std::string_view line, bool title) {
    TreeEntry entry;
    // Only the first kMaxTreeDepth spaces count as depth; any further ones stay in the line.
    while (entry.depth < kMaxTreeDepth && !line.empty() && line.front() == ' ') {
        line.remove_prefix(1);
        ++entry.depth;
    }
    entry.text = std::string(FieldOf(line, 0));
    entry.target = std::string(FieldOf(line, 2));
    // The title's number is never read.
    if (!title) {
        const std::string_view field = FieldOf(line, 1);
        // Blanks and tabs around the number are allowed, but a number outside 0 to kTreeFlagBits -
        // 1 rejects the line.
        const auto n = parseWholeInteger(trimBlanks(field));
        if (!n) return std::unexpected("'" + cp932ToUtf8(field) + "' is not a T bit number");
        if (*n < 0 || *n >= kTreeFlagBits)
            return std::unexpected("T bit " + std::to_string(*n) + " is outside 0-" +
                                   std::to_string(kTreeFlagBits - 1));
        entry.flag = *n;
    }
    if (!entry.target.empty()) {
        // A target such as ":top" names no script and is refused, as is a script part longer than
        // kScriptNameMax bytes.
        const TreeTarget target = splitTreeTarget(entry.target);
        if (target.script.empty())
            return std::unexpected("the target '" + cp932ToUtf8(entry.target) + "' names no script");
        if (target.script.size() > kScriptNameMax)
            return std::unexpected("the script name '" + cp932ToUtf8(target.script) + "' is longer than " +
                                   std::to_string(kScriptNameMax) + " bytes");
    }
    return entry;
}

} // namespace

// Splits at the first colon: "sub:top" gives script "sub" and label "top", "sub" gives no label,
// and "sub:" has a label that is empty.
TreeTarget splitTreeTarget(std::string_view target) {
    const std::size_t colon = target.find(':');
    if (colon == std::string_view::npos) return {target, {}, false};
    return {target.substr(0, colon), target.substr(colon + 1), true};
}

TreeDefinitions parseTreeDefinitions(std::string_view text) {
    TreeDefinitions out;
    TextLines lines(text);
    std::string_view line;
    TreeDefinition tree;
    bool open = false; // a tree has begun and not been closed
    auto close = [&] {
        out.trees.push_back(std::move(tree));
        tree = {};
        open = false;
    };
    // Reading stops once kMaxTrees trees are stored. A line of only blanks is not empty and is
    // read as an entry, and END and ALLEND match in any letter case. Each END stores a tree, even
    // one with no entries.
    while (out.trees.size() < static_cast<std::size_t>(kMaxTrees) && lines.next(line)) {
        if (line.empty()) continue;
        const std::string word = upperAscii(line);
        if (word == "ALLEND") break;
        if (word == "END") {
            close();
            continue;
        }
        const bool title = tree.entries.empty();
        auto entry = readEntry(line, title);
        if (!entry) {
            out.problems.push_back(where(lines.number()) + entry.error() + "; the line is skipped");
            continue;
        }
        if (entry->text.size() > kTreeTextMax) {
            entry->text = cutText(entry->text, kTreeTextMax);
            out.problems.push_back(where(lines.number()) + "the text is longer than " +
                                   std::to_string(kTreeTextMax) + " bytes; it is cut");
        }
        tree.entries.push_back(std::move(*entry));
        open = true;
        if (tree.entries.size() == static_cast<std::size_t>(kMaxTreeEntries)) {
            // A full tree ends here; the next line already belongs to the next one.
            out.problems.push_back(where(lines.number()) + "tree " + std::to_string(out.trees.size()) +
                                   " reaches " + std::to_string(kMaxTreeEntries) +
                                   " entries; the lines after it start the next tree");
            close();
        }
    }
    // A definition may end without END: the tree read so far stands.
    if (open && out.trees.size() < static_cast<std::size_t>(kMaxTrees)) close();
    // Once the limit is reached, the first non-empty line left decides: ALLEND ends quietly, and
    // anything else gives one problem covering all the rest.
    if (out.trees.size() == static_cast<std::size_t>(kMaxTrees)) {
        while (lines.next(line)) {
            if (line.empty()) continue;
            if (upperAscii(line) != "ALLEND")
                out.problems.push_back(where(lines.number()) + "a definition holds at most " +
                                       std::to_string(kMaxTrees) + " trees; the rest is ignored");
            break;
        }
    }
    return out;
}

} // namespace veskar
