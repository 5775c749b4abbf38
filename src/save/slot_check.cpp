/*
 * Decides whether a slot file's bytes may be loaded, returning the first problem found as a
 * readable sentence, or nothing when every check passes. The checks run in a fixed order. The
 * exact size comes first, so every later offset stays inside the buffer. Next, the interpreter
 * record's words are tested against fixed ranges, and then each name field must hold a NUL. Only
 * after that are names read as text and passed to the caller's lookup, so a lookup never sees an
 * unterminated name. Saved positions are compared against the size the lookup gives for the script
 * they point into.
 */
#include "save/slot_check.h"

#include <cstdint>
#include <cstring>

#include "core/diagnostics.h"
#include "save/slot_layout.h"
#include "script/interpreter.h"
#include "script/registers.h"

namespace veskar {

namespace {

// Builds the index-th 32-bit word of the interpreter record byte by byte, least significant first,
// so the result does not depend on the host's byte order or alignment. For example, bytes 01 00 00
// 80 give 0x80000001, which reads back as -2147483647 and fails any range with a low of 0.
std::int32_t word(std::span<const std::uint8_t> bytes, std::size_t index) {
    const std::size_t at = slot::kInterpreterRecord + index * 4;
    const std::uint32_t u =
        static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
        static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    return static_cast<std::int32_t>(u);
}

// A field without a zero byte within its size would run past its end when read as text.
bool hasNul(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    return std::memchr(bytes.data() + at, 0, size) != nullptr;
}

// Reads up to the first NUL, or the whole field when there is none; strnlen never looks beyond
// size.
std::string text(std::span<const std::uint8_t> bytes, std::size_t at, std::size_t size) {
    const auto* chars = reinterpret_cast<const char*>(bytes.data() + at);
    return std::string(chars, strnlen(chars, size));
}

// Play, and the activities that leave their state in the file and give way
// to play when it is loaded: the hidden message window, the recollection
// menu and the page recall. The others run inside a command, or need
// pictures and state the file does not hold; nothing in the engine saves
// while they run, and a game resumed in one of them would never go on.
bool resumableScreenMode(std::int32_t mode) {
    return mode == screen_mode::kPlay || mode == screen_mode::kWindowHidden ||
           mode == screen_mode::kRecollection || mode == screen_mode::kPageRecall;
}

// One interpreter-record word, given by index, with its name for the message and its bounds. The
// bounds are 64-bit so that values like kLineBufferSize - 1 compare without overflow.
struct Range {
    const char* what;
    std::size_t word;
    std::int64_t low, high; // inclusive
};

} // namespace

std::expected<void, std::string> checkSlotFile(std::span<const std::uint8_t> bytes,
                                               const ScriptSizeLookup& scriptSize) {
    using std::unexpected;
    // The size is checked first, because every offset read below assumes the full layout is there.
    if (bytes.size() != slot::kFileSize)
        return unexpected("a slot file holds " + std::to_string(slot::kFileSize) + " bytes, this one " +
                          std::to_string(bytes.size()));

    // Call depth is bounded here before the caller loop below uses it. A depth above
    // kCallStackSize would make that loop read names and return words beyond the call stack.
    const Range ranges[] = {
        {"call depth", 0, 0, kCallStackSize},
        {"wait", 11, 0, kLongestWaitTicks},
        {"typing delay", 12, 0, kLongestWaitTicks},
        {"click wait kind", 13, 0, 5},
        {"screen mode", 14, 0, 9},
        {"text column", 17, 0, 99},
        {"text row", 18, 0, 99},
        {"text colour", 20, 0, 7},
        {"backlog entry count", 21, 0, slot::kBacklogLines},
        {"line position", 28, 0, static_cast<std::int64_t>(kLineBufferSize) - 1},
    };
    for (const Range& r : ranges) {
        const std::int32_t v = word(bytes, r.word);
        if (v < r.low || v > r.high)
            return unexpected(std::string("its ") + r.what + " " + std::to_string(v) + " is out of range");
    }
    // Kind 3 lies inside the 0-5 range but is not a kind, so it is refused on its own.
    if (word(bytes, 13) == 3) return unexpected(std::string("its click wait kind 3 does not exist"));
    if (const std::int32_t mode = word(bytes, 14); !resumableScreenMode(mode))
        return unexpected("its screen mode " + std::to_string(mode) + " cannot be resumed");
    // With 2 entries, the write position must lie from 2 × line size to 3 × line size − 1. The
    // range check above keeps entries within kBacklogLines, and 64-bit values keep the product
    // from overflowing.
    const std::int64_t entries = word(bytes, 21), writePos = word(bytes, 22);
    const std::int64_t lineSize = static_cast<std::int64_t>(slot::kBacklogLineSize);
    // The write position lies in the entry being written, before its last byte (kept for the NUL).
    if (writePos < entries * lineSize || writePos > entries * lineSize + lineSize - 1)
        return unexpected("its backlog write position " + std::to_string(writePos) +
                          " is outside the entry being written");

    if (!hasNul(bytes, slot::kLineBuffer, slot::kLineBufferSize))
        return unexpected(std::string("its line buffer has no end"));
    struct Field {
        const char* what;
        std::size_t at, size;
    };
    const std::size_t names = slot::kNamesRecord;
    const Field fields[] = {
        {"current script", names + 270, slot::kNameSize},
        {"loaded script", names + 300, slot::kNameSize},
        {"background", names + 330, slot::kNameSize},
        {"sprite list", names + 360, slot::kSpriteListSize},
        {"overlay", names + 420, slot::kNameSize},
        {"recollection record", names + 450, slot::kNameSize},
        {"looping effect", names + 480, slot::kNameSize},
        {"last voice", names + 510, slot::kNameSize},
        {"name plate", names + 540, slot::kNameplateSize},
    };
    for (const Field& f : fields)
        if (!hasNul(bytes, f.at, f.size))
            return unexpected(std::string("its ") + f.what + " name has no end");
    // Every call-stack name must be terminated, including those beyond the saved depth.
    for (std::size_t i = 0; i < static_cast<std::size_t>(kCallStackSize); ++i)
        if (!hasNul(bytes, names + i * slot::kNameSize, slot::kNameSize))
            return unexpected("the script name of its call " + std::to_string(i) + " has no end");
    for (std::size_t i = 0; i < static_cast<std::size_t>(kStringSlots); ++i)
        if (!hasNul(bytes, slot::kStringTable + i * slot::kStringSlotSize, slot::kStringSlotSize))
            return unexpected("its string slot " + std::to_string(i) + " has no end");

    // The loaded script is the one the line start and resume position point into. An empty name is
    // refused because nothing could be loaded.
    const std::string script = text(bytes, names + 300, slot::kNameSize);
    const std::string shown = oneLine(script);
    if (script.empty()) return unexpected(std::string("it names no script"));
    const auto size = scriptSize(script);
    if (!size) return unexpected("its script '" + shown + "' is not in the game");
    const std::int64_t end = static_cast<std::int64_t>(*size);
    // A position equal to the script size, its very end, is accepted.
    for (const auto& [what, index] : {std::pair{"line start", 25}, std::pair{"resume position", 26}}) {
        const std::int32_t v = word(bytes, static_cast<std::size_t>(index));
        if (v < 0 || v > end)
            return unexpected(std::string("its ") + what + " " + std::to_string(v) +
                              " lies outside the script '" + shown + "' (" + std::to_string(end) + " bytes)");
    }
    // The script a `call` returns to next: a missing one would leave the game
    // standing at the end of the called script.
    const std::string current = text(bytes, names + 270, slot::kNameSize);
    // An empty name, or the loaded script's own name (already looked up above), needs no further
    // lookup.
    if (!current.empty() && current != script && !scriptSize(current))
        return unexpected("its current script '" + oneLine(current) + "' is not in the game");
    // The range check limits depth to 0 through kCallStackSize, so each i names a stored caller.
    // Its return position is word 1 + i, right after the depth word.
    const std::int32_t depth = word(bytes, 0);
    for (std::int32_t i = 0; i < depth; ++i) {
        const std::string caller =
            text(bytes, names + static_cast<std::size_t>(i) * slot::kNameSize, slot::kNameSize);
        const auto callerSize = scriptSize(caller);
        if (caller.empty() || !callerSize)
            return unexpected("the script '" + oneLine(caller) + "' its call " + std::to_string(i) +
                              " returns to is not in the game");
        const std::int32_t ret = word(bytes, 1 + static_cast<std::size_t>(i));
        if (ret < 0 || ret > static_cast<std::int64_t>(*callerSize))
            return unexpected("the return position " + std::to_string(ret) + " of its call " +
                              std::to_string(i) + " lies outside the script '" + oneLine(caller) + "' (" +
                              std::to_string(*callerSize) + " bytes)");
    }
    return {};
}

} // namespace veskar
