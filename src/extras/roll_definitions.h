#pragma once
// The definition scripts of the closing sequences, read into plain values:
//
// A roll definition (any name) is a captioned slide show. Lines starting with
// "*" or "@" are commands, every other line is caption text:
//
//   *MUSIC 3             *GRA EV01,2          *WIN 200,380,600,560
//   *CENTER XY           *PUT 1               *ERA 1
//   *RESET               *WAIT 30             *HOOK
//
// "sroll" is the staff list, one line per row, up to a line "}".
//
// "endroll" holds the frame period in ms on its first line, a list of
// name,number lines up to a line "*" (read and not used), then the credit
// lines up to the next line starting with "*".
//
// Lines end at NUL or LF (a CR before the end is dropped). A line that cannot
// be used is left out and described in `problems`.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

// The caption box of a roll, in screen pixels; x1 < x2, y1 < y2, inside 800 x 600.
struct RollRect {
    int x1 = 200;
    int y1 = 200;
    int x2 = 600;
    int y2 = 600;
    int width() const { return x2 - x1; }
    int height() const { return y2 - y1; }
    bool operator==(const RollRect&) const = default;
};

// What is wrong with a line of a definition (line 0: with the script as a whole).
struct DefinitionProblem {
    int line = 0;
    std::string what; // one line, UTF-8
    bool operator==(const DefinitionProblem&) const = default;
};

// "NAME:LINE: what" ("NAME: what" for the whole script), NAME given in Shift-JIS.
std::string describeProblem(std::string_view name, const DefinitionProblem& problem);

struct RollStep {
    enum class Kind { Music, Picture, Box, Put, Erase, Reset, Wait, Align, Text };
    Kind kind = Kind::Text;
    int line = 0;     // 1-based line of the definition
    int number = 0;   // MUSIC track, GRA mode, PUT/ERA form, WAIT tenths of a second
    std::string text; // GRA picture name (upper-cased), caption text (Shift-JIS)
    RollRect box;     // WIN
    int align = 1;    // CENTER: 0 left, 1 centred, 2 right
    bool vcentre = true;
    bool newCaption = false; // a text line after a command line starts a new caption
    bool operator==(const RollStep&) const = default;
};

struct RollDefinition {
    std::vector<RollStep> steps;
    std::vector<DefinitionProblem> problems;
};

// Limits that keep a mistyped number from holding the game or asking for
// enormous pictures.
constexpr int kMaxRollWait = 6000;        // tenths of a second: ten minutes
constexpr int kMaxPictureNameLength = 64; // GRA names
constexpr int kMaxRollMusic = 9999;       // MUSIC n; -n fades out over n steps
constexpr std::size_t kMaxCreditLines = 1000;
constexpr std::size_t kMaxCreditBytes = 100; // bytes of a credit line that are used
constexpr int kMaxEndRollPeriod = 1000;      // ms per frame

RollDefinition parseRollDefinition(std::string_view text);

struct StaffList {
    std::vector<std::string> lines;
    std::vector<DefinitionProblem> problems;
};

StaffList parseStaffList(std::string_view text);

struct EndRollDefinition {
    int period = 30; // ms per frame, 1 ... kMaxEndRollPeriod
    std::vector<std::string> credits;
    std::vector<DefinitionProblem> problems;
};

// Refused whole when the first line is not a usable frame period.
std::expected<EndRollDefinition, DefinitionProblem> parseEndRoll(std::string_view text);

} // namespace veskar
