/*
 * Turns the three closing-sequence definition scripts into plain values. splitLines cuts the text
 * into views. RollReader then walks them once, turning each '*' or '@' line into a command step
 * and every other line into a caption text step, while parseStaffList and parseEndRoll read their
 * fixed layouts directly. Problems are appended with their 1-based line instead of stopping the
 * read; only parseEndRoll refuses a whole script, when its first line is not a usable period. The
 * views from splitLines point into the caller's text, so steps and list lines copy their bytes
 * into std::string.
 */
#include "extras/roll_definitions.h"

#include <optional>

#include "core/numbers.h"
#include "core/sjis.h"

namespace veskar {

namespace {

// Lines end at NUL or LF; a CR before the end is dropped; the text after the
// last line end is a line when it is not empty.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        // The explicit length of 2 puts the NUL into the search set; a plain "\0\n" view would
        // have length 0 and match nothing.
        std::size_t end = text.find_first_of(std::string_view("\0\n", 2), start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        // Stepping past the terminator means "a\n" gives one line with no trailing empty one,
        // while "a\n\nb" keeps its empty middle line.
        start = end + 1;
    }
    return lines;
}

// CR counts too, since splitLines drops only one CR at the very end of a line.
bool isSeparator(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// A number as scripts write it (leading blanks, a sign, digits), and where it
// ends; nothing when there are no digits.
std::optional<std::int32_t> leadingNumber(std::string_view text, std::size_t* end = nullptr) {
    std::size_t consumed = 0;
    // readScriptNumber reports in consumed how many characters it took; zero means no digits were
    // found.
    const std::int32_t n = readScriptNumber(text, &consumed);
    if (consumed == 0) return std::nullopt;
    // Digits so long that they wrapped are not a number either.
    std::size_t digits = 0;
    // Only digit characters are counted, so blanks and a sign are free: " -123456789" passes with
    // 9 digits, "1234567890" is refused with 10.
    for (std::size_t i = 0; i < consumed; ++i)
        if (text[i] >= '0' && text[i] <= '9') ++digits;
    if (digits > 9) return std::nullopt;
    // end is written only on success, so a caller's offset is left alone when no number is found.
    if (end) *end = consumed;
    return n;
}

// Collects steps and problems into out during one read call. The command helpers fill a RollStep
// and push it only when the whole command is valid, so a rejected command adds just a problem.
class RollReader {
public:
    void read(std::string_view text) {
        int number = 0;
        // Starts true so the script's first text line also begins a caption.
        bool afterCommand = true;
        for (const std::string_view line : splitLines(text)) {
            // Every line is counted, empty ones included, so problem lines match the script.
            ++number;
            // An empty line is caption text, not a command; substr(1) drops the marker character.
            if (!line.empty() && (line[0] == '*' || line[0] == '@')) {
                command(line.substr(1), number);
                afterCommand = true;
            } else {
                RollStep step;
                step.kind = RollStep::Kind::Text;
                step.line = number;
                step.text = std::string(line);
                // A run of text lines forms one caption: runRollStep clears the caption lines only
                // at the first text line after a command.
                step.newCaption = afterCommand;
                out.steps.push_back(std::move(step));
                afterCommand = false;
            }
        }
    }

    RollDefinition out;

private:
    void problem(int line, const std::string& what) { out.problems.push_back({line, what}); }

    void command(std::string_view rest, int line) {
        std::size_t k = 0;
        while (k < rest.size() && !isSeparator(rest[k]))
            ++k;
        // Upper-casing makes keywords case-insensitive: "*music 3" and "@Music 3" both match
        // MUSIC.
        const std::string keyword = upperAscii(rest.substr(0, k));
        const std::string shown = cp932ToUtf8(keyword);
        if (keyword.empty()) return problem(line, "a command line without a keyword");
        // No known keyword is longer than six letters, so a longer word is reported as unknown at
        // once.
        if (keyword.size() > 10) return problem(line, "unknown roll command '" + shown + "'");
        // arg begins after exactly one separator character; any further leading blanks are left
        // for leadingNumber to skip.
        const std::string_view arg = k < rest.size() ? rest.substr(k + 1) : std::string_view{};
        RollStep step;
        step.line = line;
        // Pushes nothing when the number is missing or outside [low, high]; "*WAIT 7000" reports
        // "WAIT 7000 is outside 0 ... 6000".
        const auto needsNumber = [&](RollStep::Kind kind, int low, int high) {
            const auto n = leadingNumber(arg);
            if (!n) return problem(line, shown + " needs a number on its own line");
            if (*n < low || *n > high)
                return problem(line, shown + " " + std::to_string(*n) + " is outside " + std::to_string(low) +
                                         " ... " + std::to_string(high));
            step.kind = kind;
            step.number = *n;
            out.steps.push_back(step);
        };
        // Negative tracks are accepted because -n asks for a fade-out.
        if (keyword == "MUSIC") return needsNumber(RollStep::Kind::Music, -kMaxRollMusic, kMaxRollMusic);
        // PUT and ERA take any number up to nine digits; putCaption and eraseCaption treat only 0
        // and 1 specially.
        if (keyword == "PUT") return needsNumber(RollStep::Kind::Put, INT32_MIN, INT32_MAX);
        if (keyword == "ERA") return needsNumber(RollStep::Kind::Erase, INT32_MIN, INT32_MAX);
        if (keyword == "WAIT") return needsNumber(RollStep::Kind::Wait, 0, kMaxRollWait);
        if (keyword == "RESET" || keyword == "HOOK") {
            step.kind = RollStep::Kind::Reset;
            out.steps.push_back(step);
            return;
        }
        // GRA and WIN receive the step by value with only its line set.
        if (keyword == "GRA") return picture(arg, step);
        if (keyword == "WIN") return box(arg, step);
        // Starts from left-aligned and top-aligned, whatever RollStep's defaults are. Each letter
        // found sets its field, so in "RX" the later X wins and gives centred; "XY" gives centred
        // both ways.
        if (keyword == "CENTER") {
            step.kind = RollStep::Kind::Align;
            step.align = 0;
            step.vcentre = false;
            for (const char c : arg) {
                if (c == 'X' || c == 'x') step.align = 1;
                if (c == 'R' || c == 'r') step.align = 2;
                if (c == 'Y' || c == 'y') step.vcentre = true;
            }
            out.steps.push_back(step);
            return;
        }
        problem(line, "unknown roll command '" + shown + "'");
    }

    void picture(std::string_view arg, RollStep step) {
        std::size_t end = 0;
        while (end < arg.size() && !isSeparator(arg[end]) && arg[end] != ',')
            ++end;
        if (end == 0) return problem(step.line, "GRA needs a picture name on its own line");
        if (end > static_cast<std::size_t>(kMaxPictureNameLength))
            return problem(step.line, "GRA picture name longer than " +
                                          std::to_string(kMaxPictureNameLength) + " characters");
        step.kind = RollStep::Kind::Picture;
        step.text = upperAscii(arg.substr(0, end));
        // Without a comma the mode is 1, the faster of the two fades in showRollPicture.
        step.number = 1;
        if (end < arg.size() && arg[end] == ',') {
            // The mode is not range-checked here; showRollPicture fades only for 1 and 2 and shows
            // any other mode at once.
            const auto mode = leadingNumber(arg.substr(end + 1));
            if (!mode) return problem(step.line, "GRA mode after the comma is not a number");
            step.number = *mode;
        }
        out.steps.push_back(std::move(step));
    }

    void box(std::string_view arg, RollStep step) {
        int v[4] = {};
        std::size_t at = 0;
        for (int i = 0; i < 4; ++i) {
            std::size_t used = 0;
            const auto n = leadingNumber(arg.substr(std::min(at, arg.size())), &used);
            if (!n) return problem(step.line, "WIN needs four numbers x1,y1,x2,y2");
            v[i] = *n;
            // used covers the blanks and sign before the digits; text after the fourth number is
            // ignored.
            at += used;
            if (i < 3) {
                if (at >= arg.size() || arg[at] != ',')
                    return problem(step.line, "WIN needs four numbers x1,y1,x2,y2");
                ++at;
            }
        }
        const RollRect r{v[0], v[1], v[2], v[3]};
        // "200,380,600,560" passes; "600,380,200,560" is refused because x1 >= x2, and any edge
        // past 800 x 600 is refused too.
        if (r.x1 < 0 || r.y1 < 0 || r.x2 > 800 || r.y2 > 600 || r.x1 >= r.x2 || r.y1 >= r.y2)
            return problem(step.line, "WIN " + std::to_string(r.x1) + "," + std::to_string(r.y1) + "," +
                                          std::to_string(r.x2) + "," + std::to_string(r.y2) +
                                          " is not a box inside the 800 x 600 screen");
        step.kind = RollStep::Kind::Box;
        step.box = r;
        out.steps.push_back(std::move(step));
    }
};

} // namespace

std::string describeProblem(std::string_view name, const DefinitionProblem& problem) {
    std::string text = cp932ToUtf8(name);
    if (problem.line > 0) text += ":" + std::to_string(problem.line);
    return text + ": " + problem.what;
}

RollDefinition parseRollDefinition(std::string_view text) {
    RollReader reader;
    reader.read(text);
    return std::move(reader.out);
}

StaffList parseStaffList(std::string_view text) {
    StaffList list;
    const auto lines = splitLines(text);
    bool closed = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The match must be exact, so " }" is a staff row, not the end.
        if (lines[i] == "}") {
            closed = true;
            break;
        }
        // Checked before each push, so exactly kMaxCreditLines rows are kept and the problem names
        // the first row left out.
        if (list.lines.size() == kMaxCreditLines) {
            list.problems.push_back({static_cast<int>(i + 1), "more than " + std::to_string(kMaxCreditLines) +
                                                                  " lines; the rest are left out"});
            // Marks the list closed so the missing-"}" problem is not added as well.
            closed = true;
            break;
        }
        list.lines.emplace_back(lines[i]);
    }
    if (!closed) list.problems.push_back({0, "no line \"}\" ends the list; it ends with the script"});
    return list;
}

std::expected<EndRollDefinition, DefinitionProblem> parseEndRoll(std::string_view text) {
    const auto lines = splitLines(text);
    EndRollDefinition roll;
    // An empty script has no first line and fails the same period check.
    const auto period = lines.empty() ? std::nullopt : leadingNumber(lines[0]);
    if (!period || *period < 1 || *period > kMaxEndRollPeriod)
        return std::unexpected(DefinitionProblem{1, "the first line must be the frame period in ms, 1 ... " +
                                                        std::to_string(kMaxEndRollPeriod)});
    roll.period = *period;
    std::size_t i = 1;
    // The name list is read past and not used.
    while (i < lines.size() && lines[i] != "*")
        ++i;
    // Returned as a success that keeps its period but has no credits.
    if (i == lines.size()) {
        roll.problems.push_back({0, "no line \"*\" ends the name list; there are no credits"});
        return roll;
    }
    // Credits run from the line after "*" up to the next line starting with "*", or to the
    // script's end; an empty line is a blank credit.
    for (++i; i < lines.size() && !(lines[i].size() > 0 && lines[i][0] == '*'); ++i) {
        if (roll.credits.size() == kMaxCreditLines) {
            roll.problems.push_back({static_cast<int>(i + 1), "more than " + std::to_string(kMaxCreditLines) +
                                                                  " credit lines; the rest are left out"});
            break;
        }
        // Only the first kMaxCreditBytes bytes are kept; shorter lines are kept whole.
        roll.credits.emplace_back(lines[i].substr(0, kMaxCreditBytes));
    }
    return roll;
}

} // namespace veskar
