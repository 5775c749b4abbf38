/*
 * Checks a command line's arguments against its command's form in the table, and words the
 * messages for command lines that go wrong. splitArguments cuts the text the way the form implies,
 * checkCommandArguments counts the pieces against the form's limits and tests number arguments,
 * and every message ends with commandUsage's text. Reported positions are byte offsets into the
 * line.
 */
#include "command_form_check.h"

#include "core/sjis.h"
#include "did_you_mean.h"
#include "script/command_table.h"
#include "tool_support.h"

namespace vsktool {

namespace {

const veskar::CommandRow& rowOf(int number) {
    return veskar::kCommandTable[static_cast<std::size_t>(number)];
}

std::string_view keywordOf(int number) { return trimRight(rowOf(number).keyword); }

struct Argument {
    std::string_view text;
    std::size_t at; // byte of the argument text
};

// The arguments, split where the command's reader splits them.
std::vector<Argument> splitArguments(std::string_view args, const veskar::CommandForm& form) {
    // A comma anywhere in the usage means commas separate arguments and the blanks around them are
    // trimmed off; otherwise runs of blanks and tabs separate them and are skipped.
    const bool commas = form.usage.find(',') != std::string_view::npos;
    const std::string_view separators = commas ? "," : " \t";
    std::vector<Argument> out;
    std::size_t pos = 0;
    while (pos < args.size()) {
        if (!commas) {
            pos = args.find_first_not_of(separators, pos);
            if (pos == std::string_view::npos) break;
        }
        std::size_t end = args.find_first_of(separators, pos);
        if (end == std::string_view::npos) end = args.size();
        // The last argument of a command that reads to the end of the line takes the rest.
        if (form.maxArgs == veskar::kRestOfLine &&
            static_cast<int>(out.size()) + 1 >= std::max(form.minArgs, 1))
            end = args.size();
        // When a rest-of-line form needs 2 arguments, the second one (out.size() + 1 == 2) ends at
        // args.size(), so blank-separated "a b c" splits into "a" and "b c".
        std::string_view text = args.substr(pos, end - pos);
        const std::size_t lead = text.find_first_not_of(" \t");
        // An all-blank piece becomes an empty argument placed at its start; any other argument is
        // placed at its first non-blank byte.
        const std::size_t at = pos + (lead == std::string_view::npos ? 0 : lead);
        text = trimRight(lead == std::string_view::npos ? std::string_view{} : text.substr(lead));
        out.push_back({text, at});
        pos = end + 1;
    }
    // "a," is two arguments, the second empty; a trailing blank is none.
    if (commas && !args.empty() && trimRight(args).ends_with(',')) out.push_back({{}, args.size()});
    return out;
}

// A decimal number as the engine reads one: an optional sign, then digits.
bool readsAsNumber(std::string_view text) {
    // Only the first character after the optional sign is tested, so "12x" passes while "-" and
    // "x1" fail.
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
    return !text.empty() && text[0] >= '0' && text[0] <= '9';
}

} // namespace

std::string commandUsage(int number) {
    const auto& form = rowOf(number).form;
    std::string usage = "*" + std::string(keywordOf(number));
    if (form.usage.empty()) return usage + " takes no arguments";
    return usage + " needs " + std::string(form.usage);
}

std::vector<ArgumentProblem> checkCommandArguments(int number, std::string_view line) {
    const auto& row = rowOf(number);
    const auto& form = row.form;
    const std::size_t argsAt = static_cast<std::size_t>(veskar::commandArgsAt(number, line));
    std::vector<ArgumentProblem> problems;
    if (form.usage == veskar::kUncounted.usage) return problems;
    if (form.usage.empty()) {
        // "*endgame" is "end" to the engine, with "game" never read.
        const std::size_t after = row.keyword.size() + 1;
        const std::string_view rest =
            trimRight(after < line.size() ? line.substr(after) : std::string_view{});
        const std::size_t lead = rest.find_first_not_of(" \t");
        if (lead != std::string_view::npos)
            problems.push_back(
                {after + lead,
                 commandUsage(number) + "; '" + veskar::cp932ToUtf8(rest.substr(lead)) + "' is never read"});
        return problems;
    }
    const std::string_view args = argsAt < line.size() ? line.substr(argsAt) : std::string_view{};
    const auto found = splitArguments(args, form);
    const int given = static_cast<int>(found.size());
    // Too few arguments: the problem points at the arguments when some are given, otherwise at
    // byte 1, just past the '*'. One of two given adds "(1 of 2 given)".
    if (given < form.minArgs) {
        std::string message = commandUsage(number);
        if (given > 0)
            message += " (" + std::to_string(given) + " of " + std::to_string(form.minArgs) + " given)";
        problems.push_back({given > 0 ? argsAt : 1, message});
        return problems;
    }
    // Only the first extra argument, found[maxArgs], is reported, and the number checks below
    // still run.
    if (form.maxArgs != veskar::kRestOfLine && given > form.maxArgs) {
        const Argument& extra = found[static_cast<std::size_t>(form.maxArgs)];
        problems.push_back({argsAt + extra.at, "extra argument '" + veskar::cp932ToUtf8(extra.text) +
                                                   "': " + commandUsage(number)});
    }
    for (std::size_t i = 0; i < found.size() && !form.kinds.empty(); ++i) {
        // The last kind letter stands for every later argument. Arguments past maxArgs are not
        // tested, and empty ones are never called non-numbers.
        const char kind = form.kinds[std::min(i, form.kinds.size() - 1)];
        if (form.maxArgs != veskar::kRestOfLine && static_cast<int>(i) >= form.maxArgs) break;
        if (kind == 'n' && !found[i].text.empty() && !readsAsNumber(found[i].text))
            problems.push_back({argsAt + found[i].at, "'" + veskar::cp932ToUtf8(found[i].text) +
                                                          "' is not a number: " + commandUsage(number)});
    }
    return problems;
}

std::string unknownCommandMessage(std::string_view line) {
    // The word runs from after the leading character to the first space, so line must hold at
    // least that character or substr throws.
    std::string_view word = line.substr(1);
    word = trimRight(word.substr(0, word.find(' ')));
    std::vector<std::string> keywords;
    for (int i = 0; i < veskar::kCommandCount; ++i) {
        const std::string_view keyword = keywordOf(i);
        // The keyword of a command that needs a blank, given without one: its arguments are missing.
        if (veskar::equalsIgnoreAsciiCase(word, keyword)) return commandUsage(i);
        keywords.emplace_back(keyword);
    }
    return "unknown command '" + veskar::cp932ToUtf8(word) + "'" + didYouMean(word, keywords);
}

} // namespace vsktool
