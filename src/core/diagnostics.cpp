/*
 * Writes the engine's messages to one stream, each distinct line once. Every public entry shapes
 * its text and passes it to write. That private method escapes control bytes through oneLine,
 * drops repeats through the seen_ set, prints and counts. Script messages take their place from
 * the callback given to setScriptLocation. The listener hears script problems and trace notes as
 * they arise; trace notes reach only the listener, never the stream.
 */
#include "core/diagnostics.h"

#include <iostream>

#include "core/sjis.h"

namespace veskar {

namespace {
// Past this many distinct messages the oldest are forgotten, so a script that
// makes endless new ones cannot grow the set without bound.
constexpr std::size_t kRememberedMessages = 4096;
} // namespace

std::string oneLine(std::string_view text) {
    std::string line;
    line.reserve(text.size());
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // Only bytes below 0x20 and 0x7f are escaped, so Shift-JIS and UTF-8 bytes (0x80 and up)
        // pass through; a line feed becomes "\x0a".
        if (byte >= 0x20 && byte != 0x7f) {
            line += c;
            continue;
        }
        constexpr char kHex[] = "0123456789abcdef";
        line += "\\x";
        line += kHex[byte >> 4];
        line += kHex[byte & 15];
    }
    return line;
}

// A null stream falls back to standard error, so out_ is never null.
Diagnostics::Diagnostics(std::ostream* out) : out_(out ? out : &std::cerr) {}

void Diagnostics::write(std::string message, bool prefixed) {
    std::string line = oneLine(message);
    // Repeats are matched on the escaped line, location included, so the same message from two
    // script lines prints twice.
    if (seen_.contains(line)) return;
    // The whole set is cleared at once, so every message seen before the clear may print again.
    if (seen_.size() >= kRememberedMessages) seen_.clear();
    *out_ << (prefixed ? "veskar: " : "") << line << '\n';
    // Flushing per line puts each message on the stream at once.
    out_->flush();
    seen_.insert(std::move(line));
    ++written_;
}

void Diagnostics::report(std::string_view message) { write(std::string(message)); }

void Diagnostics::definitionProblem(std::string_view problem) {
    // "NAME:LINE: message", the name without blanks.
    const std::size_t colon = problem.find(':');
    // digitsEnd is the second colon, found only when a first exists.
    const std::size_t digitsEnd = colon == std::string_view::npos ? colon : problem.find(':', colon + 1);
    // "start.def:12: bad key" has colon 9, digitsEnd 12, a blank-free name and digits "12", so it
    // is written unprefixed as "start.def:12:1: error: bad key"; "my file:3: x" has a blank and
    // goes through report.
    const bool located = colon != std::string_view::npos && colon > 0 &&
                         digitsEnd != std::string_view::npos && digitsEnd > colon + 1 &&
                         problem.substr(0, colon).find(' ') == std::string_view::npos &&
                         problem.substr(colon + 1, digitsEnd - colon - 1).find_first_not_of("0123456789") ==
                             std::string_view::npos &&
                         problem.substr(digitsEnd).starts_with(": ");
    if (!located) {
        report(problem);
        return;
    }
    write(std::string(problem.substr(0, digitsEnd)) +
              ":1: error: " + std::string(problem.substr(digitsEnd + 2)),
          false);
}

std::string Diagnostics::located(std::string_view message, std::string_view sjisText) const {
    // Without a locate callback the name is empty, so the message comes back as "error: message".
    const ScriptLocation where = locate_ ? locate_() : ScriptLocation{};
    if (where.script.empty()) return "error: " + std::string(message);
    // Characters before the text in its line; the whole line when it is not there.
    std::size_t column = 1;
    const std::size_t at = sjisText.empty() ? std::string_view::npos : where.text.find(sjisText);
    // Columns count characters: a printable ASCII byte is one, any other byte is taken as the lead
    // of a two-byte character. For "AB", one two-byte character, then "x", searching "x" (byte 4)
    // gives column 4.
    for (std::size_t i = 0; at != std::string_view::npos && i < at; ++column) {
        const auto b = static_cast<unsigned char>(where.text[i]);
        i += (b >= 0x20 && b <= 0x7E) ? 1 : 2;
    }
    return where.script + ":" + std::to_string(where.line) + ":" + std::to_string(column) +
           ": error: " + std::string(message);
}

void Diagnostics::scriptError(std::string_view message) {
    std::string line = located(message, {});
    // Only an unlocated line starts with "error: "; it gets the "veskar: " prefix, a located one
    // carries its own place.
    const bool inScript = !line.starts_with("error: ");
    write(std::move(line), !inScript);
}

void Diagnostics::scriptProblem(std::string_view message, std::string_view sjisText,
                                std::string_view engineWords) {
    // The listener hears the engine's words when given, else the English message, and hears it
    // even when the written line is a repeat.
    if (listener_.scriptProblem)
        listener_.scriptProblem(engineWords.empty() ? message : engineWords, sjisText);
    std::string line = located(message, sjisText);
    const bool inScript = !line.starts_with("error: ");
    line += ": ";
    // The quoted text is converted from Shift-JIS to UTF-8; write then escapes any control bytes
    // in it.
    line += cp932ToUtf8(sjisText);
    if (!engineWords.empty()) {
        line += " (";
        line += engineWords;
        line += ")";
    }
    write(std::move(line), !inScript);
}

void Diagnostics::traceNote(std::string_view message) {
    // Without a listener a note goes nowhere.
    if (listener_.note) listener_.note(message);
}

} // namespace veskar
