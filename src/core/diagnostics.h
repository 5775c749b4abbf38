#pragma once
// Where the engine reports what a game author or a maintainer needs to know:
// damaged files, script problems, fall-backs taken. The player never sees it.
// Each distinct message is written once; script problems also reach the
// trace, next to the line they arose in.

#include <cstddef>
#include <functional>
#include <iosfwd>
#include <set>
#include <string>
#include <string_view>

namespace veskar {

// `text` with its control characters (line ends, escapes, NULs) written as
// \xNN, so a message that quotes bytes from a file stays on one line.
std::string oneLine(std::string_view text);

class Diagnostics {
public:
    // Writes to `out` (standard error when none is given).
    explicit Diagnostics(std::ostream* out = nullptr);

    // A problem of the program or of a file (UTF-8), written as "veskar: message".
    void report(std::string_view message);

    // A problem a definition script's reader found, "SCRIPT:LINE: message":
    // written in the form of every script problem, "SCRIPT:LINE:1: error:
    // message" (other texts as by report).
    void definitionProblem(std::string_view problem);

    // A problem of script text: the message in English (UTF-8), the text as
    // the script holds it (Shift-JIS) and the engine's own words for it where
    // it has them ("無効数式"). Written as "SCRIPT:LINE:COLUMN: error: message:
    // text (engine words)", the column that of the text in its line; the
    // trace hears the engine's words.
    void scriptProblem(std::string_view message, std::string_view sjisText,
                       std::string_view engineWords = {});

    // A problem of the running script (UTF-8), written as "SCRIPT:LINE:1: error: message"
    // where the script location is known, "veskar: error: message" before a script runs.
    void scriptError(std::string_view message);

    // Where the running script is: its name (UTF-8), the line number and the
    // line as the script holds it; an empty name before a script runs.
    struct ScriptLocation {
        std::string script;
        int line = 0;
        std::string_view text;
        // SCRIPT:LINE, as messages about a whole line give it.
        std::string place() const { return script + ":" + std::to_string(line); }
    };
    void setScriptLocation(std::function<ScriptLocation()> locate) { locate_ = std::move(locate); }

    // A note for the trace alone (UTF-8), such as a call that was refused.
    void traceNote(std::string_view message);

    // Receives script problems and notes as they arise (the trace listens here).
    struct Listener {
        std::function<void(std::string_view message, std::string_view sjisText)> scriptProblem;
        std::function<void(std::string_view message)> note;
    };
    void setListener(Listener listener) { listener_ = std::move(listener); }

    // How many messages were written (repeats not counted).
    std::size_t written() const { return written_; }

private:
    // `message` on one line, each distinct one once; "veskar: " goes before
    // messages that do not begin with their own location.
    void write(std::string message, bool prefixed = true);
    // "SCRIPT:LINE:COLUMN: error: message", the column that of `sjisText` in the line.
    std::string located(std::string_view message, std::string_view sjisText) const;

    std::ostream* out_;
    Listener listener_;
    std::function<ScriptLocation()> locate_;
    std::set<std::string> seen_;
    std::size_t written_ = 0;
};

} // namespace veskar
