#pragma once
// A command line's arguments against the command's form in the engine's
// command table: how many, and which must be numbers.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vsktool {

struct ArgumentProblem {
    std::size_t at = 0; // byte of the line
    std::string message;
};

// "*bg needs NAME [MODE]".
std::string commandUsage(int number);

// Problems of the arguments of `line`, which is command `number`.
std::vector<ArgumentProblem> checkCommandArguments(int number, std::string_view line);

// What to say about a command line the table does not match: the form of the
// command it names without its arguments ("*bg needs NAME [MODE]"), or
// "unknown command 'X'" with a close keyword when there is one.
std::string unknownCommandMessage(std::string_view line);

} // namespace vsktool
