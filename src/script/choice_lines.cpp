/*
 * Turns the block after a choice command into ChoiceLine records. readChoiceLines walks the
 * NUL-separated lines from the given offset and hands the text after each "{" to parseChoiceLine.
 * parseChoiceLine first peels off an optional parenthesised condition, then makes a slot,
 * automatic or plain text choice of what remains.
 */
#include "script/choice_lines.h"

#include <cstring>

#include "core/numbers.h"
#include "core/sjis.h"

namespace veskar {

namespace {

// The closing parenthesis that matches the one at text[0], or npos.
std::size_t matchingParen(std::string_view text) {
    // Depth counts from text[0], so nested parentheses close at the outer one: for "((a)b)x" the
    // result is 5, not 3.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(') ++depth;
        if (text[i] == ')' && --depth == 0) return i;
    }
    return std::string_view::npos;
}

ChoiceLine parseChoiceLine(std::string_view body, bool autoChoices) {
    ChoiceLine choice;
    if (!body.empty() && body[0] == '(') {
        const std::size_t close = matchingParen(body);
        // An unclosed condition takes the rest of the line, which leaves an empty body and so an
        // empty text choice.
        if (close == std::string_view::npos) {
            choice.condition = body;
            body = {};
        } else {
            choice.condition = body.substr(0, close + 1);
            body.remove_prefix(close + 1);
        }
    }
    if (!body.empty() && body[0] == '$') {
        choice.kind = ChoiceLine::Kind::Slot;
        const char d = body.size() > 1 ? body[1] : '0';
        choice.slot = d >= '0' && d <= '9' ? d - '0' : 0;
        return choice;
    }
    // Without autoChoices, a line such as "{@5" is plain text and reads "@5".
    if (autoChoices && !body.empty() && body[0] == '@') {
        choice.kind = ChoiceLine::Kind::Auto;
        choice.count = readScriptNumber(body.substr(1));
        return choice;
    }
    choice.text = cutText(body, kChoiceTextMax);
    return choice;
}

} // namespace

std::vector<ChoiceLine> readChoiceLines(std::span<const std::uint8_t> script, std::int32_t from,
                                        bool autoChoices) {
    std::vector<ChoiceLine> lines;
    const auto size = static_cast<std::int32_t>(script.size());
    // A negative start offset is treated as the end of the script, so no lines are read.
    std::int32_t pos = from < 0 ? size : from;
    while (pos < size) {
        const char* start = reinterpret_cast<const char*>(script.data()) + pos;
        // strnlen bounds the last line by the script's end when no NUL follows it.
        const std::string_view line{start, strnlen(start, static_cast<std::size_t>(size - pos))};
        const std::int32_t next = pos + static_cast<std::int32_t>(line.size()) + 1;
        if (!line.empty() && line[0] == '}') break;
        if (!line.empty() && line[0] == '{') {
            ChoiceLine choice = parseChoiceLine(line.substr(1), autoChoices);
            // For such a last line next is size + 1, so the body start is held to size.
            choice.bodyStart = next < size ? next : size;
            lines.push_back(choice);
        }
        pos = next;
    }
    return lines;
}

} // namespace veskar
