// The character loop of a text line: escapes, waits, page marks, inserted
// names and typewriter pacing.

#include <algorithm>

#include "core/numbers.h"
#include "core/sjis.h"
#include "script/interpreter.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "shell/player_settings.h"

namespace veskar {

namespace {
// Each mark is a two-byte character compared with `code`, which holds the byte at linePos in its
// high half and the byte after it in its low half.
constexpr std::uint16_t kPageEndMark = 0x81A5; // ▼
constexpr std::uint16_t kNewPageMark = 0x81A4; // ▽
constexpr std::uint16_t kMidWaitMark = 0x81AC; // 〓
constexpr std::uint16_t kInsertMark = 0x8190;  // ＄
// Shown, but kept out of the backlog.
constexpr bool unlogged(std::uint16_t code) { return code == 0x819F || code == 0x8198 || code == 0x81E3; }

} // namespace

void Interpreter::unappendLog(std::size_t count) { engine_.backlog.unappend(count); }

// This replaces any text still being inserted. textLoop drains insertBuffer from insertPos before
// it reads the line's next byte, and text longer than kStringSlotMax is cut first.
void Interpreter::insertText(std::string_view text) {
    insertBuffer = cutText(text, kStringSlotMax);
    insertPos = 0;
}

// Keeps a wait within 0 to kLongestWaitTicks and reports any change, quoting the script text only
// up to its first ']' or NUL; for example, -5 becomes 0.
std::int32_t Interpreter::heldWait(std::int32_t ticks, std::string_view text) {
    // A negative wait would never be counted down.
    const std::int32_t held = std::clamp(ticks, 0, kLongestWaitTicks);
    if (held != ticks)
        engine_.diagnostics.scriptProblem("a wait or typing delay of " + std::to_string(ticks) +
                                              " ticks is held to 0 ... " + std::to_string(kLongestWaitTicks) +
                                              " (an hour)",
                                          text.substr(0, text.find_first_of(std::string_view("]\0", 2))));
    return held;
}

// Returns true when the step should end after the character just emitted. There is no pause for a
// name inserted as text, a zero delay, a hurry or skipping, nor unless the player's Delay is 0 or
// the kAutoLevel register is non-zero.
bool Interpreter::typewriterPause() {
    const auto& run = engine_.run;
    if (nameAsText || st_.charDelay == 0 || TextHurry || run.SkipActive) return false;
    const bool typewriter = engine_.settings.Delay == 0 || engine_.vars.S(reg::kAutoLevel) != 0;
    if (!typewriter) return false;
    if (st_.charDelay != 1) {
        // The game's own pace: extra timer ticks after each character.
        engine_.run.WaitTicks = std::max(0, st_.charDelay - 1);
        return true;
    }
    // The normal pace is the player's text speed.
    const TypingPace pace = typingPace(engine_.settings.TextSpeed);
    // The count carries across calls. With charactersPerPass at 2, the first character goes on,
    // and the second resets the count and pauses for passesBetween passes.
    if (++typedInPass_ < pace.charactersPerPass) return false;
    typedInPass_ = 0;
    engine_.run.WaitTicks = 0;
    engine_.run.TypingPasses = pace.passesBetween;
    return true;
}

// Runs until something ends the step: a wait, a click, a page, a typing pause or the line's end.
// Any inserted text is always emitted before the line's next byte.
Flow Interpreter::textLoop() {
    auto& run = engine_.run;
    const std::string_view text = line();
    const auto byteAt = [&](std::int32_t i) -> std::uint8_t {
        return i >= 0 && static_cast<std::size_t>(i) < text.size() ? static_cast<std::uint8_t>(text[i]) : 0;
    };
    for (;;) {
        if (insertPos < insertBuffer.size()) {
            const std::string_view rest = std::string_view(insertBuffer).substr(insertPos);
            const std::size_t width = charLength(rest);
            const std::string_view ch = rest.substr(0, width);
            insertPos += width;
            appendLog(ch);
            emitChar(ch);
            if (typewriterPause()) return Flow::EndStep;
            continue;
        }

        const std::uint8_t b = byteAt(st_.linePos);
        const std::uint16_t code = static_cast<std::uint16_t>(b << 8 | byteAt(st_.linePos + 1));
        if (b == '%') {
            const std::string_view waitText = text.substr(static_cast<std::size_t>(st_.linePos));
            std::size_t consumed = 0;
            std::int32_t n =
                readScriptNumber(text.substr(static_cast<std::size_t>(st_.linePos) + 1), &consumed);
            // A number of 0 falls back to 10 ticks and consumes only the '%'. While skipping, the
            // step still ends, just without a wait.
            if (n != 0) {
                st_.linePos += 1 + static_cast<std::int32_t>(consumed);
            } else {
                n = 10;
                st_.linePos += 1;
            }
            if (!run.SkipActive) run.WaitTicks = heldWait(n, waitText);
            return Flow::EndStep;
        }
        if (b == '[') {
            const Flow flow = inlineTag();
            if (flow != Flow::Redispatch) return flow;
            continue;
        }
        if (b == '<') {
            const Flow flow = ruby();
            if (flow != Flow::Redispatch) return flow;
            continue;
        }
        // The line's end closes its log entry and asks for the next line. While skipping, the
        // caller goes straight on instead of ending the step.
        if (b == 0) {
            closeLogEntry();
            st_.needLine = true;
            engine_.layout.nextRow();
            nameAsText = false;
            return run.SkipActive ? Flow::GoOn : Flow::EndStep;
        }
        // needLine means the rest of this line is not read again, so linePos can stay on the mark.
        if (code == kPageEndMark) {
            closeLogEntry();
            beginClickWait(1);
            st_.needLine = true;
            return Flow::EndStep;
        }
        if (code == kNewPageMark) {
            closeLogEntry();
            newPage();
            st_.needLine = true;
            return Flow::EndStep;
        }
        if (code == kMidWaitMark) {
            beginClickWait(2);
            // At the line's very start the mark ends the line; anywhere else the next step resumes
            // two bytes on, past the mark.
            if (st_.linePos == 0)
                st_.needLine = true;
            else
                st_.linePos += 2;
            return Flow::EndStep;
        }
        if (code == kInsertMark) {
            const std::uint8_t lead = byteAt(st_.linePos + 2);
            const std::uint8_t digit = byteAt(st_.linePos + 3);
            // The two bytes after the mark pick string slot d, the second byte minus 0x4F, from 0
            // to 9; for example, 0x82 0x51 picks slot 2. While bit 28 of bank F is set, slots 0
            // and 1 give a fixed text instead, and any other pair inserts nothing.
            if (lead == 0x82 && digit >= 0x4F && digit <= 0x58) {
                const int d = digit - 0x4F;
                if (d <= 1 && engine_.vars.F.test(28))
                    insertText(sjisText("へたれ"));
                else
                    insertText(st_.stringTable[static_cast<std::size_t>(d)]);
            }
            // The mark and what follows it take four bytes, but never past the line's end.
            st_.linePos = std::min<std::int32_t>(st_.linePos + 4, static_cast<std::int32_t>(text.size()));
            continue;
        }

        const std::string_view rest = text.substr(static_cast<std::size_t>(st_.linePos));
        const std::size_t width = charLength(rest);
        const std::string_view ch = rest.substr(0, width);
        const bool single = width == 1;
        st_.linePos += static_cast<std::int32_t>(width);
        // The character is logged first and taken back only for the listed two-byte codes, so
        // single-byte characters always stay in the backlog.
        const std::size_t logged = engine_.backlog.append(ch);
        if (!single && unlogged(code)) unappendLog(logged);
        emitChar(ch);
        if (typewriterPause()) return Flow::EndStep;
    }
}

// Draws the text between '<' and '>' as ruby and resumes after the '>'. With no '>', the rest of
// the line is drawn and the line ends.
Flow Interpreter::ruby() {
    const std::string_view text = line();
    const std::size_t start = static_cast<std::size_t>(st_.linePos) + 1;
    const std::size_t close = text.find('>', start);
    DrawRuby(text.substr(start, close == std::string_view::npos ? std::string_view::npos : close - start));
    if (close == std::string_view::npos) {
        st_.needLine = true;
        return Flow::GoOn;
    }
    st_.linePos = static_cast<std::int32_t>(close + 1);
    return Flow::Redispatch; // the character loop continues
}

} // namespace veskar
