/*
 * Converts between the UTF-8 text authors edit and the CP932 lines the script archives hold.
 * encodeScriptChecked splits the text on LF, rejects lines with a bare CR or a NUL, and has
 * encodeLine convert the rest, writing out byte escapes and collecting every problem rather than
 * stopping at the first; encodeScriptLines keeps the first problem and encodeScriptSource also
 * negates the result. decodeScriptSource negates back, splits on NUL and encodes each line again,
 * turning any character that would not return as its bytes into a byte escape.
 */
#include "archive/script_source.h"

#include <algorithm>
#include <cstdio>

#include "archive/script_loader.h"
#include "core/sjis.h"

namespace veskar {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
// The UTF-8 bytes of U+FFFD, compared against each decoded character to spot bytes cp932ToUtf8
// could not map.
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Counts lead bytes before `offset` to give a 1-based character column: in "éa" the 'a' at byte
// offset 2 is column 2.
std::size_t columnAt(std::string_view line, std::size_t offset) {
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < line.size(); ++i)
        if (!isContinuation(static_cast<unsigned char>(line[i]))) ++column;
    return column;
}

// "'X' (U+XXXX)" for the character starting at `offset`, when it is whole UTF-8.
std::string describeCharacter(std::string_view line, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(line[offset]);
    // A stray continuation byte (0x80 to 0xBF) has length 0 and gets no description, so the caller
    // reports invalid UTF-8.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || offset + length > line.size()) return {};
    // The lead keeps its payload bits: for a two-byte lead 0x7F >> 2 is 0x1F, so 0xC3 gives 3, and
    // after the continuation byte 0xA9 the code is 3 << 6 | 0x29 = 0xE9.
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto c = static_cast<unsigned char>(line[offset + i]);
        if (!isContinuation(c)) return {};
        code = (code << 6) | (c & 0x3F);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
    return "'" + std::string(line.substr(offset, length)) + "' (" + hex + ")";
}

bool isHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

int hexValue(char c) { return c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10; }

std::size_t utf8Length(std::string_view line, std::size_t offset) {
    const auto lead = static_cast<unsigned char>(line[offset]);
    // Stops at the first byte that is not a continuation, so a cut-short sequence does not swallow
    // the next character; the result is at least 1, so the scan always moves on.
    const std::size_t length = lead < 0xC0 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::size_t n = 1;
    while (n < length && offset + n < line.size() &&
           isContinuation(static_cast<unsigned char>(line[offset + n])))
        ++n;
    return n;
}

// The bytes of one source line in CP932, with byte escapes written out as
// they stand. Every character that cannot be written is noted in `problems`
// and left out, so that one pass finds them all.
std::string encodeLine(std::string_view line, std::size_t lineNumber,
                       std::vector<ScriptSourceError>& problems) {
    std::string out;
    std::size_t pos = 0;
    // `<=` lets a line that ends right after an escape, or an empty line, pass once more and
    // return through the npos branch.
    while (pos <= line.size()) {
        const std::size_t open = line.find(kByteEscapeOpen, pos);
        const std::size_t plainEnd = open == std::string_view::npos ? line.size() : open;
        while (pos < plainEnd) {
            // Tries the whole plain run at once; on failure it keeps the converted prefix, notes
            // the bad character and resumes after it.
            auto converted = utf8ToCp932(line.substr(pos, plainEnd - pos));
            if (converted) {
                out += *converted;
                break;
            }
            const std::size_t at = pos + converted.error().offset;
            auto good = utf8ToCp932(line.substr(pos, at - pos));
            if (good) out += *good;
            const std::string what = at < line.size() ? describeCharacter(line, at) : std::string();
            problems.push_back(
                {lineNumber, columnAt(line, at),
                 what.empty() ? "invalid UTF-8" : "character " + what + " cannot be written in CP932"});
            if (at >= plainEnd) break;
            pos = at + utf8Length(line, at);
        }
        if (open == std::string_view::npos) return out;

        const std::size_t digits = open + kByteEscapeOpen.size();
        const std::size_t close = line.find(kByteEscapeClose, digits);
        const std::string_view hex =
            line.substr(digits, close == std::string_view::npos ? 0 : close - digits);
        // Example: "⦃8790⦄" is well formed and adds the bytes 0x87 and 0x90; "⦃879⦄" has an odd
        // digit count and is reported.
        const bool wellFormed = close != std::string_view::npos && !hex.empty() && hex.size() % 2 == 0 &&
                                std::all_of(hex.begin(), hex.end(), isHexDigit);
        if (!wellFormed) {
            problems.push_back({lineNumber, columnAt(line, open),
                                "a byte escape holds pairs of hex digits between '⦃' and '⦄'"});
            // With no closing mark the rest of the line is left out; otherwise scanning resumes
            // after the close.
            if (close == std::string_view::npos) return out;
            pos = close + kByteEscapeClose.size();
            continue;
        }
        // A 00 pair is left out while the other bytes of the escape are kept, and the escape is
        // reported once however many it holds.
        bool nul = false;
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            const auto byte = static_cast<char>(hexValue(hex[i]) << 4 | hexValue(hex[i + 1]));
            // A NUL would end the line.
            if (byte == '\0')
                nul = true;
            else
                out.push_back(byte);
        }
        if (nul) problems.push_back({lineNumber, columnAt(line, open), "a byte escape cannot hold 00"});
        pos = close + kByteEscapeClose.size();
    }
    return out;
}

// Bytes of the CP932 character at `pos`, split as cp932ToUtf8 splits them.
std::size_t characterLength(std::string_view line, std::size_t pos) {
    const auto c = static_cast<unsigned char>(line[pos]);
    // ASCII and 0xA1 to 0xDF are single-byte; other bytes start a pair, except at the line's end,
    // where a lone byte counts as one so `pos` never passes the size.
    const std::size_t length = (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) ? 1 : 2;
    return pos + length > line.size() ? 1 : length;
}

std::string hexOf(std::string_view bytes, std::string_view separator) {
    std::string out;
    for (const char c : bytes) {
        char digits[3];
        std::snprintf(digits, sizeof digits, "%02X", static_cast<unsigned>(static_cast<unsigned char>(c)));
        if (!out.empty()) out += separator;
        out += digits;
    }
    return out;
}

} // namespace

// Lines are split on LF, so "a\nb\n" gives two lines and "a\nb" the same two; each line, even a
// rejected one, ends with one NUL, keeping the stored line numbers equal to the text's.
CheckedScript encodeScriptChecked(std::string_view utf8) {
    CheckedScript result;
    if (utf8.starts_with(kByteOrderMark)) utf8.remove_prefix(kByteOrderMark.size());
    std::size_t lineNumber = 0;
    while (!utf8.empty()) {
        ++lineNumber;
        const std::size_t lf = utf8.find('\n');
        std::string_view line = utf8.substr(0, lf);
        utf8.remove_prefix(lf == std::string_view::npos ? utf8.size() : lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);

        // Both would end a line early or be read as the start of a two-byte character.
        bool broken = false;
        if (const auto at = line.find('\r'); at != std::string_view::npos) {
            result.problems.push_back(
                {lineNumber, columnAt(line, at), "carriage return without a line feed"});
            broken = true;
        }
        if (const auto at = line.find('\0'); at != std::string_view::npos) {
            result.problems.push_back({lineNumber, columnAt(line, at), "NUL character"});
            broken = true;
        }
        if (!broken) result.lines += encodeLine(line, lineNumber, result.problems);
        result.lines.push_back('\0');
    }
    return result;
}

std::expected<std::string, ScriptSourceError> encodeScriptLines(std::string_view utf8) {
    auto checked = encodeScriptChecked(utf8);
    if (!checked.problems.empty()) return std::unexpected(std::move(checked.problems.front()));
    return std::move(checked.lines);
}

std::expected<std::vector<std::uint8_t>, ScriptSourceError> encodeScriptSource(std::string_view utf8) {
    auto lines = encodeScriptLines(utf8);
    if (!lines) return std::unexpected(lines.error());
    std::vector<std::uint8_t> bytes(lines->begin(), lines->end());
    negateBytes(bytes);
    return bytes;
}

DecodedScript decodeScriptSource(std::span<const std::uint8_t> stored) {
    std::string plain(stored.begin(), stored.end());
    negateBytes({reinterpret_cast<std::uint8_t*>(plain.data()), plain.size()});

    DecodedScript result;
    std::size_t lineNumber = 0;
    std::string_view rest = plain;
    while (!rest.empty()) {
        ++lineNumber;
        const std::size_t nul = rest.find('\0');
        const std::string_view line = rest.substr(0, nul);
        rest.remove_prefix(nul == std::string_view::npos ? rest.size() : nul + 1);
        const auto problem = [&](std::size_t column, std::string message) {
            result.problems.push_back({lineNumber, column, std::move(message)});
        };

        std::string text = cp932ToUtf8(line);
        std::size_t columns = 0;
        const auto back = utf8ToCp932(text);
        // Fast path: when the whole line comes back unchanged only the columns are counted, and
        // these serve just to place the missing-NUL problem.
        if (back && *back == line) {
            for (std::size_t pos = 0; pos < line.size(); pos += characterLength(line, pos))
                ++columns;
        } else {
            // Character by character: which ones do not come back as they were?
            text.clear();
            // `columns` counts characters already taken, so problem(columns + 1) names the column
            // of the current one.
            for (std::size_t pos = 0; pos < line.size(); ++columns) {
                const std::string_view bytes = line.substr(pos, characterLength(line, pos));
                pos += bytes.size();
                const std::string character = cp932ToUtf8(bytes);
                // CP932 never maps to U+FFFD, so one marks bytes it could not map.
                if (character == kReplacement) {
                    problem(columns + 1, "bytes " + hexOf(bytes, " ") + " are not CP932 (written as U+FFFD)");
                    text += character;
                    continue;
                }
                const auto again = utf8ToCp932(character);
                if (again && *again == bytes) {
                    text += character;
                    continue;
                }
                // The bytes are written as an escape so that encoding the text gives them back;
                // two bytes 87 90 would become "⦃8790⦄".
                const std::string escape =
                    std::string(kByteEscapeOpen) + hexOf(bytes, "") + std::string(kByteEscapeClose);
                problem(columns + 1,
                        "'" + character + "' (" + hexOf(bytes, " ") + ") would be written back as " +
                            (again ? hexOf(*again, " ") : std::string("nothing")) + "; kept as " + escape);
                text += escape;
            }
        }
        // A CR or LF byte inside a stored line would end the line early once written as text; its
        // column counts CP932 characters before it.
        if (const auto at = line.find_first_of("\r\n"); at != std::string_view::npos) {
            std::size_t column = 1;
            for (std::size_t pos = 0; pos < at; pos += characterLength(line, pos))
                ++column;
            problem(column, "a line-break byte splits the line");
        }
        if (nul == std::string_view::npos) problem(columns + 1, "the last line is not ended by NUL");
        result.text += text;
        // Every line, the last too, gets one LF, so lines "a" and "b" decode to "a\nb\n".
        result.text.push_back('\n');
    }
    return result;
}

} // namespace veskar
