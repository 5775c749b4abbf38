#pragma once
// The command set: one row per command, in the order lines are matched against
// the keywords. A row's position is the command's number in the trace.

#include <array>
#include <optional>
#include <string_view>

#include "script/flow.h"

namespace veskar {

class Commands;
struct CommandRow;

// What a handler gets: the whole line, its arguments (from the row's offset)
// and the row itself.
struct CommandCall {
    std::string_view line;
    std::string_view args;
    const CommandRow& row;
};

using CommandHandler = Flow (Commands::*)(const CommandCall&);

// How a command is written, for the author's tools: the arguments its reader
// takes apart. Arguments are separated by commas when the usage shows commas,
// otherwise by blanks.
struct CommandForm {
    std::string_view usage; // "NAME [MODE]"; empty for a command without arguments
    int minArgs = 0;
    int maxArgs = 0;        // kRestOfLine: the last argument runs to the end of the line
    std::string_view kinds; // per argument, the last repeated: 'n' a decimal number, 'w' any text
};
constexpr int kRestOfLine = -1;
// Commands whose arguments are read in ways too varied to count.
constexpr CommandForm kUncounted{"...", 0, kRestOfLine, "w"};
constexpr CommandForm kNoArguments{"", 0, 0, ""};

struct CommandRow {
    std::string_view keyword; // a trailing blank is part of the keyword
    int argsAt;               // byte offset of the arguments from the line start; 0 none
    Flow result;              // the result when the command is accepted without effect
    CommandHandler handler;
    CommandForm form;
};

constexpr int kCommandCount = 65;
extern const std::array<CommandRow, kCommandCount> kCommandTable;

// The first row whose keyword the text after the line's first byte starts
// with (letter case ignored), or nothing.
std::optional<int> matchCommand(std::string_view line);

// The row of the command spelled `keyword` exactly (for tests and tools).
std::optional<int> commandNumber(std::string_view keyword);

// Offset of the arguments of command `index` on `line` (the "q" form of
// `anim` takes them two bytes later).
int commandArgsAt(int index, std::string_view line);

// The argument text of command `index` on `line` (empty when the line is shorter).
std::string_view commandArgs(int index, std::string_view line);

} // namespace veskar
