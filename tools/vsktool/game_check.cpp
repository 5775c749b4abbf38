/*
 * Checks a whole game's scripts and the pictures and sounds they name against what the engine
 * accepts, without running it, and returns every problem as a Finding. checkGame builds a Checker
 * whose run first encodes each script to CP932, splits it into NUL-ended lines, indexes its labels
 * and maps scripts by name. Then each script gets its size, _CONFIG, closing-sequence, block and
 * per-line checks. Line checks dispatch on the first character to assignment, command, label and
 * text checks, which also record into member sets the pictures, labels, sprites and first places
 * of text and *select they meet. Only after every script do checkSystemPictures and warnUnused
 * read those sets, so the order of steps in run matters.
 */
#include "game_check.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <sstream>
#include <string_view>

#include "archive/script_loader.h"
#include "archive/script_source.h"
#include "block_check.h"
#include "command_form_check.h"
#include "core/diagnostics.h"
#include "core/numbers.h"
#include "core/random.h"
#include "core/sjis.h"
#include "did_you_mean.h"
#include "extras/roll_definitions.h"
#include "graphics/pictures.h"
#include "graphics/scene_args.h"
#include "script/command_table.h"
#include "script/inline_tags.h"
#include "script/label_index.h"
#include "script/variables.h"
#include "shell/game_definition.h"

namespace vsktool {

namespace fs = std::filesystem;

namespace {

constexpr bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Highest transition mode checkTransition accepts; anything outside 0 to this is an error, e.g. 23
// gives "transition 23 is out of range 0-22".
constexpr int kLastTransition = 22;
// Highest [col] text colour accepted; the range check is in checkText.
constexpr int kLastTextColour = 7;

// Lines end at NUL; the loop stops at the end of the text, so a final NUL adds no empty line,
// while "a\0\0b\0" gives "a", "" and "b". The views point into `decoded`, which must outlive them.
std::vector<std::string_view> splitLines(std::string_view decoded) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < decoded.size()) {
        std::size_t end = decoded.find('\0', pos);
        if (end == std::string_view::npos) end = decoded.size();
        lines.push_back(decoded.substr(pos, end - pos));
        pos = end + 1;
    }
    return lines;
}

// Characters before byte `at` of a CP932 line.
std::size_t columnOf(std::string_view line, std::size_t at) {
    // In CP932 a byte below 0x80 or in 0xA1-0xDF is a whole character and any other byte leads a
    // two-byte one. For a line holding one two-byte character then "x", at 2 steps i from 0 to 2
    // once and returns column 2.
    std::size_t column = 1;
    for (std::size_t i = 0; i < at && i < line.size(); ++column) {
        const auto b = static_cast<unsigned char>(line[i]);
        i += (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) ? 1 : 2;
    }
    return column;
}

std::string utf8(std::string_view cp932) { return veskar::cp932ToUtf8(cp932); }

// Only trailing blanks and tabs are dropped; leading ones stay.
std::string_view trimRight(std::string_view text) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Runs the engine's own evaluator on `text`; true when it found nothing wrong.
template <typename Run>
bool evaluatesCleanly(Run run) {
    // The evaluator's diagnostics go into a throwaway stream and only their count is read; fresh
    // Variables each time keep one check's results out of the next.
    std::ostringstream sink;
    veskar::Diagnostics diagnostics(&sink);
    veskar::Random random;
    veskar::Variables vars(random, diagnostics);
    run(vars);
    return diagnostics.written() == 0;
}

// Scripts the engine reads as tables rather than runs: the ones whose names
// begin with "_" and the named sections of the extras and click maps.
bool isDefinitionScript(std::string_view upperName) {
    // Compared exactly against upper-cased names, so only a whole name such as "MAP" matches, not
    // "MAP2".
    static constexpr std::string_view kTables[] = {"MAP",          "EFFECT",  "VIEW",  "SELTREE",
                                                   "SYS_FLASHBAK", "MAPCTRL", "SROLL", "ENDROLL"};
    if (upperName.starts_with("_")) return true;
    for (std::string_view table : kTables)
        if (upperName == table) return true;
    return false;
}

// `decoded` owns the bytes; `lines`, `labels` and the label names all derive from it, and line
// views stay valid only while it is neither changed nor moved.
struct ParsedScript {
    const GameSources::Script* source = nullptr;
    std::string decoded; // CP932 lines, each ended by NUL
    std::vector<std::string_view> lines;
    veskar::LabelIndex labels;
    std::vector<std::string> labelNames; // UTF-8, for "did you mean"
};

class Checker {
public:
    explicit Checker(const GameSources& sources) : sources_(sources) {}

    std::vector<Finding> run() {
        // byName_, current_ and each DefinedLabel also hold pointers to elements, and moving a
        // short string can move its bytes; reserving the full count means emplace_back never
        // reallocates.
        parsed_.reserve(sources_.scripts.size()); // the line views point into each script's text
        for (const auto& script : sources_.scripts) {
            // Characters CP932 cannot hold were reported while encoding and are left out here.
            auto& parsed = parsed_.emplace_back();
            parsed.source = &script;
            parsed.decoded = veskar::encodeScriptChecked(script.text).lines;
            parsed.lines = splitLines(parsed.decoded);
            // The label index works on the raw encoded bytes, so label lookups use CP932 text, not
            // UTF-8.
            parsed.labels.build(
                {reinterpret_cast<const std::uint8_t*>(parsed.decoded.data()), parsed.decoded.size()});
            // Both ":name" and "{:name" lines are collected, only to suggest names when a jump
            // target is missing.
            for (const std::string_view line : parsed.lines) {
                if (line.starts_with(':')) parsed.labelNames.push_back(utf8(trimRight(line.substr(1))));
                if (line.starts_with("{:")) parsed.labelNames.push_back(utf8(trimRight(line.substr(2))));
            }
        }
        // A script of vk_data2 wins over one of the same name in vk_data.
        for (auto& parsed : parsed_)
            byName_[parsed.source->name] = &parsed;

        // Must come before the checking loop: checkClosingDefinition reads rollNames_ to know
        // which scripts are roll definitions.
        collectRollDefinitions();

        if (!byName_.contains("MAIN"))
            add(sources_.dataFolder / "main.txt", 0, 0, true,
                "the game has no script 'main' (main.txt), which it starts with");
        // Each script is checked on its own; only the sets filled here carry over to the checks
        // after the loop.
        for (auto& parsed : parsed_) {
            // here() and checkLine read current_, so it is set before any check of this script.
            current_ = &parsed;
            checkScriptSize(parsed);
            if (parsed.source->name == "_CONFIG") {
                checkDefinition(parsed);
                continue;
            }
            // Closing sequences and roll definitions are fully handled there and get no block or
            // line checks.
            if (checkClosingDefinition(parsed)) continue;
            if (isDefinitionScript(parsed.source->name)) continue;
            // Each block problem carries a 1-based line and a byte offset in it, turned into a
            // character column on that line.
            for (const auto& problem : checkBlocks(parsed.decoded, parsed.lines, parsed.labels))
                add(parsed.source->file, problem.line, columnOf(parsed.lines[problem.line - 1], problem.at),
                    problem.error, problem.message);
            for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
                // here() and at() read lineNo_ and lineText_, so both are set before the line is
                // checked.
                lineNo_ = i + 1;
                lineText_ = parsed.lines[i];
                checkLine(lineText_, 0);
            }
        }
        checkSystemPictures();
        warnUnused();
        return std::move(findings_);
    }

private:
    void add(const fs::path& file, std::size_t line, std::size_t column, bool error, std::string message) {
        findings_.push_back({file, line, column, error, std::move(message)});
    }
    // A finding on the current line at byte `at` of it.
    void here(std::size_t at, bool error, std::string message) {
        // `at` is a byte offset in lineText_; columnOf turns it into a character column.
        add(current_->source->file, lineNo_, columnOf(lineText_, at), error, std::move(message));
    }
    std::size_t at(std::string_view part) const {
        // Valid only for views that lie inside lineText_, such as command arguments or *if targets
        // cut from it.
        return static_cast<std::size_t>(part.data() - lineText_.data());
    }

    // `text` lies inside lineText_ (an `if` hands its target here).
    void checkLine(std::string_view text, int depth) {
        // depth counts nested *if targets; at depth 4 a further command is not checked, so nesting
        // cannot recurse without end.
        if (text.empty()) return;
        switch (text[0]) {
        case '!':
            checkAssignment(text.substr(1));
            return;
        case '*':
        case '@':
            if (depth < 4) checkCommand(text, depth);
            return;
        case ':':
            // Labels are kept with their line for the unused-label warning; the name is trimmed
            // and upper-cased only when compared.
            if (current_->source->name != "_CONFIG")
                labelsDefined_.push_back({current_, lineNo_, text.substr(1)});
            return;
        // Lines starting with any of these characters get no check at all.
        case ';':
        case '}':
        case '{':
        case '\\':
        case '~':
        case '+':
        case '=':
            return;
        // A ">" line counts as window text, but its tags are not checked.
        case '>':
            noteWindowText();
            return;
        default:
            // Any other line is message text: it marks where text first appears and its inline
            // tags are checked.
            noteWindowText();
            checkText(text);
        }
    }

    void checkAssignment(std::string_view statement) {
        // The error points at the start of the statement, just after the "!".
        if (!evaluatesCleanly([&](veskar::Variables& v) { v.runAssignment(statement); }))
            here(at(statement), true, "assignment '" + utf8(statement) + "' does not parse");
    }

    void checkExpression(std::string_view expression) {
        if (!evaluatesCleanly([&](veskar::Variables& v) { v.evalExpression(expression); }))
            here(at(expression), true, "expression '" + utf8(expression) + "' does not parse");
    }

    void checkCondition(std::string_view condition) {
        if (!evaluatesCleanly([&](veskar::Variables& v) { v.evalCondition(condition); }))
            here(at(condition), true, "condition '" + utf8(condition) + "' does not parse");
    }

    void checkPicture(std::string_view name, std::string_view where) {
        // Empty names, "-" and names starting with "#" are not looked up.
        if (name.empty() || name == "-" || name.starts_with('#')) return;
        const std::string key = veskar::upperAscii(name);
        // Every name is recorded, found or not, so warnUnused does not also call its picture
        // unused; names are kept upper-case.
        named_.insert(key);
        if (!sources_.pictures.contains(key))
            here(at(name), true, "no picture archive holds '" + utf8(name) + "'");
        (void)where;
    }

    void checkSound(std::string_view name) {
        // Trailing blanks are trimmed first, so "se01  " still matches "SE01".
        name = trimRight(name);
        if (name.empty()) return;
        if (!sources_.sounds.contains(veskar::upperAscii(name)))
            here(at(name), true, "no sound archive holds '" + utf8(name) + "'");
    }

    void checkTransition(int mode, std::string_view text) {
        if (mode < 0 || mode > kLastTransition)
            here(at(text), true,
                 "transition " + std::to_string(mode) + " is out of range 0-" +
                     std::to_string(kLastTransition));
    }

    void checkLabel(const ParsedScript& script, std::string_view label, std::string_view text) {
        label = trimRight(label);
        // The use is recorded even when the label is missing; findLabel returns a negative index
        // for an absent label.
        usedLabels_.insert({&script, veskar::upperAscii(label)});
        if (script.labels.findLabel(label) < 0)
            here(at(text), true,
                 "label '" + utf8(label) + "' does not exist in script '" +
                     script.source->file.stem().string() + "'" + didYouMean(utf8(label), script.labelNames));
    }

    // `chain` and `call`: a script name, then ":" and a label.
    void checkScriptTarget(std::string_view args) {
        if (args.starts_with('$')) return; // named by a string slot at run time
        // The name ends at the first blank or colon: "sub:start" names script SUB and label
        // "start", "sub" alone names only the script.
        const std::size_t end = args.find_first_of(" :");
        const std::string_view name = args.substr(0, end);
        const auto target = byName_.find(veskar::upperAscii(name));
        if (target == byName_.end()) {
            here(at(name), true, "script '" + utf8(name) + "' does not exist");
            return;
        }
        // Without a colon, no label is checked and the script's start is taken as the target.
        if (end != std::string_view::npos && args[end] == ':')
            checkLabel(*target->second, args.substr(end + 1), args.substr(end + 1));
    }

    // Scripts named by `roll` commands are slide-show definitions, not scripts to run.
    void collectRollDefinitions() {
        // Definition scripts are skipped so their own lines are not taken for commands; names are
        // trimmed and upper-cased to match byName_ keys.
        for (const auto& parsed : parsed_) {
            if (isDefinitionScript(parsed.source->name)) continue;
            for (const std::string_view line : parsed.lines) {
                if (line.empty() || (line[0] != '*' && line[0] != '@')) continue;
                const auto index = veskar::matchCommand(line);
                if (index &&
                    trimRight(veskar::kCommandTable[static_cast<std::size_t>(*index)].keyword) == "roll")
                    rollNames_.insert(veskar::upperAscii(trimRight(veskar::commandArgs(*index, line))));
            }
        }
    }

    // The closing sequences' definitions, read as the engine reads them.
    bool checkClosingDefinition(const ParsedScript& parsed) {
        // Returns true when the script is a closing sequence or roll definition and has been fully
        // checked here, false to send it on to the ordinary checks.
        const std::string& name = parsed.source->name;
        const fs::path& file = parsed.source->file;
        const auto report = [&](const veskar::DefinitionProblem& p) {
            // Definition problems are warnings at column 1, or column 0 when they concern no line.
            add(file, static_cast<std::size_t>(p.line), p.line > 0 ? 1 : 0, false, p.what);
        };
        if (name == "SROLL") {
            for (const auto& p : veskar::parseStaffList(parsed.decoded).problems)
                report(p);
            return true;
        }
        if (name == "ENDROLL") {
            const auto roll = veskar::parseEndRoll(parsed.decoded);
            if (!roll) {
                // A failed ENDROLL parse is the one error here; its problems are not reported.
                add(file, static_cast<std::size_t>(roll.error().line), 1, true, roll.error().what);
                return true;
            }
            for (const auto& p : roll->problems)
                report(p);
            return true;
        }
        if (!rollNames_.contains(name)) return false;
        const auto roll = veskar::parseRollDefinition(parsed.decoded);
        for (const auto& p : roll.problems)
            report(p);
        // Picture steps must name a picture held by an archive.
        for (const auto& step : roll.steps)
            if (step.kind == veskar::RollStep::Kind::Picture && !sources_.pictures.contains(step.text))
                add(file, static_cast<std::size_t>(step.line), 1, true,
                    "no picture archive holds '" + utf8(step.text) + "'");
        return true;
    }

    void checkCommand(std::string_view text, int depth) {
        const auto index = veskar::matchCommand(text);
        if (!index) {
            // The column is moved past the "*" or "@" to point at the unknown keyword.
            here(at(text) + 1, true, unknownCommandMessage(text));
            return;
        }
        const std::string_view keyword =
            trimRight(veskar::kCommandTable[static_cast<std::size_t>(*index)].keyword);
        const std::string_view args = veskar::commandArgs(*index, text);
        const auto argumentProblems = checkCommandArguments(*index, text);
        for (const auto& problem : argumentProblems)
            here(at(text) + problem.at, true, problem.message);
        // A command with malformed arguments reports only those problems; the checks below would
        // read arguments that do not fit their form.
        if (!argumentProblems.empty()) return;
        if (keyword == "select") usesSelect(args);
        // A non-zero *mode anywhere sets full-screen mode, which later silences the
        // missing-window-picture warning.
        if (keyword == "mode" && veskar::readScriptNumber(args) != 0) fullScreenMode_ = true;
        if (keyword == "go") {
            checkLabel(*current_, args, args);
        } else if (keyword == "chain" || keyword == "call") {
            checkScriptTarget(args);
        } else if (keyword == "roll") {
            const std::string_view name = trimRight(args);
            if (!byName_.contains(veskar::upperAscii(name)))
                here(at(text), true, "roll definition '" + utf8(name) + "' does not exist");
        } else if (keyword == "if") {
            // Without parentheses the error shows the fixed form: args "a=1 done" give condition
            // "a=1", target "done" and "*if (a=1) done".
            if (!args.starts_with('(')) {
                const std::string_view condition = trimRight(args).substr(0, args.find(' '));
                std::string_view target = args.substr(condition.size());
                while (target.starts_with(' '))
                    target.remove_prefix(1);
                here(at(args), true,
                     "the condition of *if must be in parentheses: *if (" + utf8(condition) + ") " +
                         utf8(trimRight(target)));
                return;
            }
            // Without a ")" the condition check gets the rest of the line and the target is
            // skipped.
            const std::size_t close = args.find(')');
            checkCondition(args.substr(0, close));
            if (close == std::string_view::npos) return;
            std::string_view target = args.substr(close + 1);
            while (!target.empty() && target[0] == ' ')
                target.remove_prefix(1);
            if (target.empty()) return;
            // A command or assignment target is checked as a line one level deeper; any other
            // target is a label of this script.
            if (target[0] == '*' || target[0] == '@' || target[0] == '!')
                checkLine(target, depth + 1);
            else
                checkLabel(*current_, target, target);
        } else if (keyword == "cjmp") {
            if (!trimRight(args).empty()) checkExpression(args);
        } else if (keyword == "calc") {
            checkAssignment(args);
        } else if (keyword == "gra" || keyword == "grb" || keyword == "bg") {
            const auto picture = veskar::scanPictureArgs(args, keyword != "bg");
            // Colour names are not pictures and are not looked up; only `bg` also checks the
            // picture's size.
            if (!veskar::isColourName(picture.name)) {
                checkPicture(args.substr(0, picture.name.size()), keyword);
                if (keyword == "bg") checkBackgroundSize(picture.name, args);
            }
            // A mode of -1 is not checked as a transition.
            if (picture.mode != -1) checkTransition(picture.mode, args);
        } else if (keyword == "music") {
            checkMusic(args);
        } else if (keyword == "spr") {
            checkSprites(args);
        } else if (keyword == "ovr") {
            const auto overlay = veskar::scanOverlayArgs(args);
            // "off" in any case removes the overlay and names no picture; the transition is
            // checked either way.
            if (!veskar::equalsIgnoreAsciiCase(overlay.name, "off"))
                checkPicture(args.substr(0, overlay.name.size()), keyword);
            checkTransition(overlay.mode, args);
        } else if (keyword == "wipeset") {
            checkPicture(trimRight(args), keyword);
        } else if (keyword == "se" || keyword == "seloop" || keyword == "cv") {
            checkSound(args);
        } else if (keyword == "string") {
            // A slot digit and a blank must come first, e.g. "3 hello"; "12 hi" and "3hello" are
            // errors.
            if (args.size() < 2 || !isDigit(args[0]) || args[1] != ' ')
                here(at(text), true, "string takes a slot 0-9, a blank and the text");
        }
    }

    // The engine refuses a script larger than its script buffer; say on which
    // line the script passes it.
    void checkScriptSize(const ParsedScript& parsed) {
        // The size is that of the decoded text, each line counted with its NUL.
        if (parsed.decoded.size() <= veskar::kScriptBufferSize) return;
        std::size_t line = 0;
        // Finds the first line whose end, its NUL included, lies past the buffer: a line of 5
        // bytes starting 3 bytes before the buffer's end passes it and is reported.
        for (; line < parsed.lines.size(); ++line)
            if (static_cast<std::size_t>(parsed.lines[line].data() - parsed.decoded.data()) +
                    parsed.lines[line].size() + 1 >
                veskar::kScriptBufferSize)
                break;
        add(parsed.source->file, line + 1, 1, true,
            "the script is " + std::to_string(parsed.decoded.size()) + " bytes and passes the engine's " +
                std::to_string(veskar::kScriptBufferSize) +
                "-byte script buffer on this line; the engine would not load it: split it with *chain or "
                "*call");
    }

    void checkMusic(std::string_view args) {
        // Music numbers are formatted with at least two digits: 1 gives "M01", 12 gives "M12", 123
        // gives "M123".
        const int n = veskar::readScriptNumber(args);
        if (n <= 0) return; // 0 stops the music, -N fades it out
        char name[16];
        std::snprintf(name, sizeof name, "M%02d", n);
        // The listed names help when the number is off, e.g. "*music 3" in a game holding only M01
        // and M02.
        if (!sources_.music.contains(name))
            here(at(args), true,
                 "*music " + std::to_string(n) + " plays '" + name + "', which vk_bgm does not hold" +
                     (sources_.music.empty() ? std::string() : " (it holds " + listOf(sources_.music) + ")"));
    }

    // Names come out in the set's sorted order, comma-separated.
    static std::string listOf(const std::set<std::string>& names) {
        std::string out;
        for (const auto& name : names)
            out += (out.empty() ? "" : ", ") + utf8(name);
        return out;
    }

    void checkBackgroundSize(std::string_view name, std::string_view args) {
        const auto size = sources_.pictureSizes.find(veskar::upperAscii(name));
        // Pictures of unknown size are not checked.
        if (size == sources_.pictureSizes.end()) return;
        const auto [w, h] = size->second;
        if (w == veskar::kScreenWidth && h == veskar::kScreenHeight) return;
        // Too small in either dimension is an error because part of the screen stays black; larger
        // in both is only a warning.
        const bool smaller = w < veskar::kScreenWidth || h < veskar::kScreenHeight;
        here(at(args), smaller,
             "background '" + utf8(name) + "' is " + std::to_string(w) + " x " + std::to_string(h) +
                 ", not 800 x 600: " +
                 (smaller ? "the rest of the screen stays black" : "only 800 x 600 of it is shown"));
    }

    // The window and choice pictures the engine loads at start-up and draws
    // with; a game without them shows no window or choices nobody can see.
    void noteWindowText() {
        // Only the first place is kept; that line carries the missing-window warning.
        if (!firstText_) firstText_ = Place{current_->source->file, lineNo_};
    }
    void usesSelect(std::string_view) {
        if (!firstSelect_) firstSelect_ = Place{current_->source->file, lineNo_};
    }
    void checkSystemPictures() {
        const auto need = [&](const std::optional<Place>& place, const char* picture, const char* what,
                              bool error, const char* without) {
            // Nothing is reported when the feature is never used (no place recorded) or the
            // picture exists.
            if (!place || sources_.pictures.contains(veskar::upperAscii(picture))) return;
            add(place->file, place->line, 1, error,
                std::string(what) + " needs picture '" + picture + "', which no picture archive holds; " +
                    without);
        };
        // Text without its window can still be read; choices without their
        // bars cannot be clicked. A game that shows its text full-screen may
        // have no window picture.
        if (!fullScreenMode_)
            need(firstText_, "sys_tw", "the message window", false, "the text is shown without a window");
        const char* unclickable = "without it the choices cannot be clicked";
        need(firstSelect_, "sys_sw", "*select", true, unclickable);
        need(firstSelect_, "sys_sw2", "*select", true, "without it no choice lights up");
        // selectExpand_ comes from _CONFIG through checkWindowLayout, which ran during the script
        // loop.
        if (selectExpand_) {
            need(firstSelect_, "sys_sww", "*select with SELECT_EXPAND", true, unclickable);
            need(firstSelect_, "sys_sww2", "*select with SELECT_EXPAND", true,
                 "without it no choice lights up");
        }
    }

    void checkSprites(std::string_view list) {
        std::vector<std::string_view> fields;
        // Fields split on commas: "a,b,3" gives "a", "b" and "3".
        for (std::size_t start = 0;;) {
            const std::size_t comma = list.find(',', start);
            fields.push_back(list.substr(start, comma == std::string_view::npos ? comma : comma - start));
            if (comma == std::string_view::npos) break;
            start = comma + 1;
        }
        // A last field starting with a digit is a transition mode, not a sprite, and is removed
        // before the pictures are checked.
        if (!fields.empty() && !fields.back().empty() && isDigit(fields.back()[0])) {
            checkTransition(veskar::readScriptNumber(fields.back()), fields.back());
            fields.pop_back();
        }
        for (const auto field : fields) {
            checkPicture(trimRight(field), "spr");
            // Sprite names are kept for the even-width check in warnUnused.
            spriteNames_.insert(veskar::upperAscii(trimRight(field)));
        }
    }

    void checkText(std::string_view text) {
        // Steps one CP932 character at a time, so a trail byte equal to "[" inside a two-byte
        // character does not open a tag.
        for (std::size_t i = 0; i < text.size();) {
            const auto b = static_cast<unsigned char>(text[i]);
            if (b != '[') {
                i += (b < 0x80 || (b >= 0xA1 && b <= 0xDF)) ? 1 : 2;
                continue;
            }
            const std::size_t close = text.find(']', i);
            const std::string_view after = text.substr(i + 1);
            const auto tag = veskar::matchInlineTag(after);
            if (!tag) {
                // The unknown tag's name runs to the first blank or "]", or to the end of the
                // line.
                const std::string_view name =
                    after.substr(0, std::min(after.find_first_of(" ]"), after.size()));
                here(i, true, "unknown tag '[" + utf8(name) + "'");
            } else {
                // Each tag's arguments start at a fixed offset from its "[" and run to the next
                // "]".
                const std::size_t argsAt = i + veskar::kInlineTags[static_cast<std::size_t>(*tag)].argsAt;
                std::string_view args = argsAt < text.size() ? text.substr(argsAt) : std::string_view{};
                args = args.substr(0, std::min(args.find(']'), args.size()));
                if (*tag == veskar::kTagGra) {
                    const auto picture = veskar::scanPictureArgs(args, true);
                    if (!veskar::isColourName(picture.name))
                        checkPicture(args.substr(0, picture.name.size()), "gra");
                    if (picture.mode != -1) checkTransition(picture.mode, args);
                } else if (*tag == veskar::kTagCol) {
                    const int colour = veskar::readScriptNumber(args);
                    if (colour < 0 || colour > kLastTextColour)
                        here(at(args), true,
                             "text colour " + std::to_string(colour) + " is out of range 0-" +
                                 std::to_string(kLastTextColour));
                } else if (*tag == veskar::kTagValue) {
                    checkExpression(args);
                } else if (*tag == veskar::kTagCv) {
                    checkSound(args);
                } else if (*tag == veskar::kTagString) {
                    const int slot = veskar::readScriptNumber(args);
                    if (slot < 0 || slot > 9)
                        here(at(args), true, "string slot " + std::to_string(slot) + " is out of range 0-9");
                }
            }
            // An unclosed tag ends the scan of the rest of the line.
            if (close == std::string_view::npos) return;
            i = close + 1;
        }
    }

    // --- the game definition ---

    void checkDefinition(const ParsedScript& parsed) {
        // Every key line is parsed alone so that a parse error can be pinned to its line; the
        // whole file is parsed again at the end for the window layout.
        bool ended = false;
        std::size_t endLine = 0;
        for (std::size_t i = 0; i < parsed.lines.size(); ++i) {
            lineNo_ = i + 1;
            lineText_ = parsed.lines[i];
            const std::string_view line = lineText_;
            // Blank lines and lines starting with ";" or "*" are skipped, even after END.
            if (line.empty() || line[0] == ';' || line[0] == '*') continue;
            if (ended) {
                here(0, false, "line after END is not read");
                continue;
            }
            if (line == "END") {
                ended = true;
                endLine = lineNo_;
                continue;
            }
            const std::size_t colon = line.find(':');
            if (colon == std::string_view::npos) {
                here(0, true, "not a KEY:VALUE line");
                continue;
            }
            const std::string_view key = line.substr(0, colon);
            if (!veskar::isGameDefinitionKey(key)) {
                here(0, true,
                     "unknown key '" + utf8(key) + "'" + didYouMean(utf8(key), veskar::gameDefinitionKeys()));
                continue;
            }
            const std::string upperKey = veskar::upperAscii(key);
            const std::string_view value = line.substr(colon + 1);
            // The line is given to the parser in the same NUL-ended form as the whole decoded
            // text.
            const std::string one = std::string(line) + '\0';
            auto read = veskar::parseGameDefinition(one);
            if (!read) {
                const std::string& message = read.error().message; // "'TEXT' ..."
                // The quoted text runs from the second character to the last quote: "'abc' is not
                // ..." has its last quote at 4 and gives "abc".
                const std::size_t quote = message.rfind('\'');
                const std::string offending = quote > 1 ? message.substr(1, quote - 1) : std::string();
                here(colon + 1, true, upperKey + ": '" + utf8(offending) + "' is not an integer");
                continue;
            }
            for (const auto& note : read->notes)
                here(colon + 1, true, note);
            if (upperKey == "NAME") checkSpeakerColour(value);
            if (upperKey.starts_with("TXW_COLOR_") || upperKey.starts_with("TXW_ALPHA")) {
                const auto n = veskar::parseWholeInteger(value);
                // Only values that read as whole integers are range-checked, e.g. TXW_ALPHA 300 is
                // an error.
                if (n && (*n < 0 || *n > 255))
                    here(colon + 1, true, upperKey + " " + std::to_string(*n) + " is out of range 0-255");
            }
        }
        auto whole = veskar::parseGameDefinition(parsed.decoded);
        if (whole) checkWindowLayout(parsed, *whole, endLine ? endLine : 1);
    }

    void checkSpeakerColour(std::string_view value) {
        // The colour is the NAME value's field 2; empty is allowed, otherwise exactly three
        // characters each 0-9 or A-G in any case, so "f80" passes and "FF" and "H00" fail.
        const std::string_view colour = veskar::FieldOf(value, 2);
        bool good = colour.empty() || colour.size() == 3;
        for (const char c : colour) {
            const char u = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
            good = good && (isDigit(u) || (u >= 'A' && u <= 'G'));
        }
        if (!good)
            here(at(colour), true,
                 "NAME colour '" + utf8(colour) + "': three characters R, G, B, each 0-9, A-F or G");
    }

    void checkWindowLayout(const ParsedScript& parsed, const veskar::GameDefinition& d, std::size_t line) {
        // TACHI_TYPE and SELECT_EXPAND are kept for warnUnused and checkSystemPictures, which run
        // after every script.
        tachiType_ = d.TACHI_TYPE;
        selectExpand_ = d.SELECT_EXPAND != 0;
        // The window counts as used when either size is set or a SYS_TW picture exists; otherwise
        // no layout is checked.
        const bool window = d.TXW_SIZE_X > 0 || d.TXW_SIZE_Y > 0 || sources_.pictures.contains("SYS_TW");
        if (!window) return;
        if (const auto size = sources_.pictureSizes.find("SYS_TW"); size != sources_.pictureSizes.end()) {
            const auto [w, h] = size->second;
            // The picture must be TXW_SIZE_X wide and twice TXW_SIZE_Y high: sizes 700 and 150
            // need a 700 x 300 picture.
            if (w != d.TXW_SIZE_X || h != 2 * d.TXW_SIZE_Y)
                add(sources_.pictureFiles.at("SYS_TW"), 0, 0, false,
                    "the window picture is " + std::to_string(w) + " x " + std::to_string(h) +
                        "; TXW_SIZE_X x " + "2*TXW_SIZE_Y is " + std::to_string(d.TXW_SIZE_X) + " x " +
                        std::to_string(2 * d.TXW_SIZE_Y));
        }
        const std::pair<const char*, int> needed[] = {
            {"TXW_SIZE_X", d.TXW_SIZE_X}, {"TXW_SIZE_Y", d.TXW_SIZE_Y}, {"TX_PITCH_X", d.TX_PITCH_X},
            {"TX_PITCH_Y", d.TX_PITCH_Y}, {"MOJI_MAX_X", d.MOJI_MAX_X}, {"MOJI_MAX_Y", d.MOJI_MAX_Y},
        };
        // Each of the six values must be above 0; every missing one is its own error on the given
        // line.
        for (const auto& [key, value] : needed)
            if (value <= 0)
                add(parsed.source->file, line, 1, true,
                    std::string("the message window needs ") + key +
                        " (a number above 0); without it the text is drawn in one place");
    }

    // --- warnings ---

    void warnUnused() {
        // A sprite drawn as picture and mask side by side has an even width.
        if (tachiType_ == 1)
            for (const auto& name : spriteNames_)
                if (const auto size = sources_.pictureSizes.find(name);
                    size != sources_.pictureSizes.end() && size->second.first % 2 != 0)
                    add(sources_.pictureFiles.at(name), 0, 0, false,
                        "sprite picture is " + std::to_string(size->second.first) +
                            " pixels wide: picture and mask halves need an even width");
        // A label counts as used when the same script named it, compared upper-cased and trimmed.
        for (const auto& label : labelsDefined_) {
            if (usedLabels_.contains({label.script, veskar::upperAscii(trimRight(label.name))})) continue;
            // The effect definition's sections are named by `effect` commands, not jumped to.
            if (veskar::upperAscii(label.script->source->file.stem().string()) == "EFFECT") continue;
            add(label.script->source->file, label.line, 1, false,
                "label '" + utf8(label.name) + "' is never used");
        }
        // Upper-cased text of every script, searched for picture names that no command or tag
        // named directly.
        std::string allText;
        for (const auto& parsed : parsed_)
            allText += veskar::upperAscii(parsed.decoded);
        for (const auto& picture : sources_.pictures) {
            // Pictures named by a command or tag, and those starting with "SYS_" or "NP", are not
            // reported.
            if (named_.contains(picture) || picture.starts_with("SYS_") || picture.starts_with("NP"))
                continue;
            // The map's own pictures: the `map` command loads them by these names.
            // The map's, the recollection menu's and the selection tree's own pictures, loaded by these
            // names.
            static constexpr std::string_view kOwnPictures[] = {
                "MAP1",      "MAP2",       "MAP_BALL", "MAP_ARW", "MAP_FLAG", "MAP_NUM", "SS_KAISO",
                "SS_KAISO2", "SS_KAISO_P", "TREE1A",   "TREE1B",  "TREE2A",   "TREE2B",  "TREELV0",
                "TREELV1",   "TREELV2",    "TREELV3",  "TREELV4", "TREELV5"};
            if (std::find(std::begin(kOwnPictures), std::end(kOwnPictures), picture) !=
                std::end(kOwnPictures))
                continue;
            // The mask of a sprite kept in two files: the sprite's name with M first.
            if (picture.starts_with("M") &&
                std::any_of(sources_.pictures.begin(), sources_.pictures.end(), [&](const std::string& n) {
                    return n != picture && n.size() == picture.size() && n.substr(1) == picture.substr(1) &&
                           (named_.contains(n) || allText.find(n) != std::string::npos);
                }))
                continue;
            // A plain substring search of all script text, so any occurrence of the name counts.
            if (allText.find(picture) != std::string::npos) continue; // named some other way
            // A numbered frame of an `efxanim` series: BASE_000, BASE_001 ...
            if (picture.size() > 4 && picture[picture.size() - 4] == '_' &&
                std::all_of(picture.end() - 3, picture.end(),
                            [](char ch) { return ch >= '0' && ch <= '9'; }) &&
                allText.find(picture.substr(0, picture.size() - 4)) != std::string::npos)
                continue;
            const auto file = sources_.pictureFiles.find(picture);
            // The data folder stands in as the path when no file is known for the picture.
            const fs::path where = file != sources_.pictureFiles.end() ? file->second : sources_.dataFolder;
            add(where, 0, 0, false, "picture '" + where.stem().string() + "' is never shown");
        }
    }

    // `name` points into its script's decoded text, valid while parsed_ is unchanged.
    struct DefinedLabel {
        const ParsedScript* script;
        std::size_t line;
        std::string_view name;
    };

    // Held by reference: the sources must outlive the Checker.
    const GameSources& sources_;
    std::vector<ParsedScript> parsed_;
    // Keyed by script name; lookups use upper-cased names.
    std::map<std::string, ParsedScript*> byName_;
    ParsedScript* current_ = nullptr;
    std::size_t lineNo_ = 0;
    std::string_view lineText_;
    std::vector<Finding> findings_;
    std::vector<DefinedLabel> labelsDefined_;
    // Pairs of script and upper-cased, trimmed label name; labelsDefined_ is checked against
    // these.
    std::set<std::pair<const ParsedScript*, std::string>> usedLabels_;
    // Upper-cased picture names from commands, tags and sprite lists.
    std::set<std::string> named_;
    std::set<std::string> rollNames_; // upper-cased
    std::set<std::string> spriteNames_;
    int tachiType_ = 0;
    struct Place {
        fs::path file;
        std::size_t line;
    };
    // First places where message text and *select appear; they carry the missing-system-picture
    // findings.
    std::optional<Place> firstText_, firstSelect_;
    bool fullScreenMode_ = false;
    bool selectExpand_ = false;
};

} // namespace

// A fresh Checker per call: run moves its findings out, so each Checker is run once.
std::vector<Finding> checkGame(const GameSources& sources) { return Checker(sources).run(); }

} // namespace vsktool
