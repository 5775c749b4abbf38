/*
 * Finds script lines whose blocks are never closed and returns them as line problems. checkBlocks
 * runs one BlockChecker over the decoded text, its split lines and a LabelIndex, visiting each
 * line once. A '*' or '@' command line is checked only for switch, select, clickmap and cjmp. A
 * '{:' line needs a later '}:' line with the same name, and a plain '{' line needs some later '}'
 * line. Each lookup passes the LabelIndex a byte offset computed from a line's position, so the
 * lines must be views into decoded.
 */
#include "block_check.h"

#include "core/sjis.h"
#include "script/command_table.h"
#include "tool_support.h"

namespace vsktool {

namespace {

class BlockChecker {
public:
    BlockChecker(std::string_view decoded, const std::vector<std::string_view>& lines,
                 const veskar::LabelIndex& index)
        : decoded_(decoded), lines_(lines), index_(index) {}

    std::vector<LineProblem> run() {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const std::string_view line = lines_[i];
            if (line.starts_with('*') || line.starts_with('@'))
                checkCommand(i, line);
            else if (line.starts_with("{:"))
                checkNamedBlock(i, line);
            else if (line.starts_with('{'))
                checkBlock(i);
        }
        return std::move(problems_);
    }

private:
    std::int32_t after(std::size_t i) const {
        // Gives the offset just past line i and a one-byte line break. For a line at offset 100
        // with 10 bytes, this is 111.
        return static_cast<std::int32_t>(lines_[i].data() - decoded_.data() + lines_[i].size() + 1);
    }
    void error(std::size_t i, std::size_t at, std::string message) {
        // Stores the line number counting from 1.
        problems_.push_back({i + 1, at, true, std::move(message)});
    }

    void checkCommand(std::size_t i, std::string_view line) {
        const auto number = veskar::matchCommand(line);
        if (!number) return;
        const std::string_view keyword =
            trimRight(veskar::kCommandTable[static_cast<std::size_t>(*number)].keyword);
        const std::string_view args = trimRight(veskar::commandArgs(*number, line));
        const bool choices = keyword == "select" || keyword == "clickmap";
        // A switch with a name needs a matching '}:name' line. A switch without one falls through
        // to the plain '}' check below.
        if (keyword == "switch" && !args.empty()) {
            if (index_.findNamedBlockEnd(after(i), args) < 0)
                error(i, 1,
                      "*switch " + veskar::cp932ToUtf8(args) + " has no line '}:" +
                          veskar::cp932ToUtf8(args) + "' after it; at run time the script ends here");
            return;
        }
        // Only select, clickmap, cjmp and a switch without a name go on past this point.
        if (!choices && keyword != "cjmp" && keyword != "switch") return;
        const std::int32_t close = index_.nextLineStartingWith(after(i), '}');
        if (close < 0) {
            error(i, 1,
                  "*" + std::string(keyword) + " has no line '}' after it to close its " +
                      (choices ? "choices" : "cases") + "; at run time the script ends here");
            // Setting this flag keeps checkBlock from repeating the same unclosed-block error for
            // later lines.
            unclosedSaid_ = true;
            return;
        }
        if (!choices) return;
        const std::int32_t first = index_.nextLineStartingWith(after(i), '{');
        // A choice must open before the closing '}'. For example, if the '}' is at offset 500 and
        // the next '{' is at 520, the command has no choices.
        if (first < 0 || first > close)
            error(i, 1,
                  "*" + std::string(keyword) +
                      " has no choices: each choice is a line '{' with its text, before the closing '}'");
    }

    void checkNamedBlock(std::size_t i, std::string_view line) {
        std::string_view name = line.substr(2);
        // The name ends at '(' and loses its trailing blanks, so "{:Intro(1)" looks for "}:Intro".
        name = trimRight(name.substr(0, name.find('(')));
        if (index_.findNamedBlockEnd(after(i), name) < 0)
            error(i, 0,
                  "block '{:" + veskar::cp932ToUtf8(name) + "' has no line '}:" + veskar::cp932ToUtf8(name) +
                      "' after it; at run time the script ends here");
    }

    void checkBlock(std::size_t i) {
        // Once one block is open to the end, every later one is too: say it once.
        if (unclosedSaid_ || index_.nextLineStartingWith(after(i), '}') >= 0) return;
        error(i, 0, "block '{' has no line '}' after it; at run time the script ends here");
        unclosedSaid_ = true;
    }

    std::string_view decoded_;
    const std::vector<std::string_view>& lines_;
    const veskar::LabelIndex& index_;
    std::vector<LineProblem> problems_;
    // This flag is shared by checkCommand and checkBlock, so the unclosed-block message is given
    // at most once per run.
    bool unclosedSaid_ = false;
};

} // namespace

std::vector<LineProblem> checkBlocks(std::string_view decoded, const std::vector<std::string_view>& lines,
                                     const veskar::LabelIndex& index) {
    return BlockChecker(decoded, lines, index).run();
}

} // namespace vsktool
