#include "core/sjis.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <optional>
#include <utility>

#include "core/utf8.h"

namespace veskar {

// The second byte of a two-byte character may fall in a-z; it must not be
// changed, or two different characters would compare equal.
static bool isCp932LeadByte(char c) { return isLeadByte(static_cast<unsigned char>(c)); }

static char upperChar(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string upperAscii(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); ++i) {
        if (isCp932LeadByte(out[i]))
            ++i;
        else
            out[i] = upperChar(out[i]);
    }
    return out;
}

bool equalsIgnoreAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (isCp932LeadByte(a[i])) {
            // Both must hold the same two-byte character here, byte for byte.
            if (a[i] != b[i]) return false;
            ++i;
            if (i < a.size() && a[i] != b[i]) return false;
            continue;
        }
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    }
    return true;
}

bool startsWithIgnoreAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && equalsIgnoreAsciiCase(text.substr(0, prefix.size()), prefix);
}

namespace {

class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Iconv() {
        if (ok()) iconv_close(cd_);
    }
    Iconv(Iconv&& other) noexcept : cd_(std::exchange(other.cd_, reinterpret_cast<iconv_t>(-1))) {}
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() const { return cd_; }

private:
    iconv_t cd_;
};

// Where CP932 differs from the plain Shift_JIS of a C library that has no
// CP932 converter (musl's, in the browser build): the characters Windows maps
// to other code points, and NEC's row 13 (circled numbers, Roman numerals)
// that Windows games use and plain Shift_JIS lacks.
struct Cp932Difference {
    std::uint16_t code;
    char32_t unicode;
};
constexpr Cp932Difference kCp932Differences[] = {
    {0x815F, 0xFF3C}, {0x8160, 0xFF5E}, {0x8161, 0x2225}, {0x817C, 0xFF0D},
    {0x8191, 0xFFE0}, {0x8192, 0xFFE1}, {0x81CA, 0xFFE2},
};

std::optional<char32_t> cp932Special(std::uint16_t code) {
    for (const auto& d : kCp932Differences)
        if (d.code == code) return d.unicode;
    if (code >= 0x8740 && code <= 0x8753) return U'\u2460' + (code - 0x8740); // (1) to (20)
    if (code >= 0x8754 && code <= 0x875D) return U'\u2160' + (code - 0x8754); // I to X
    return std::nullopt;
}

std::optional<std::uint16_t> cp932SpecialCode(char32_t unicode) {
    for (const auto& d : kCp932Differences)
        if (d.unicode == unicode) return d.code;
    if (unicode >= 0x2460 && unicode <= 0x2473)
        return static_cast<std::uint16_t>(0x8740 + (unicode - 0x2460));
    if (unicode >= 0x2160 && unicode <= 0x2169)
        return static_cast<std::uint16_t>(0x8754 + (unicode - 0x2160));
    return std::nullopt;
}

// The C library's CP932 converter, or its Shift_JIS one with the
// differences above applied by hand.
struct Cp932Converter {
    Iconv cd;
    bool plainShiftJis;
};

Cp932Converter openCp932(bool toCp932) {
    {
        Iconv cp932(toCp932 ? "CP932" : "UTF-8", toCp932 ? "UTF-8" : "CP932");
        if (cp932.ok()) return {std::move(cp932), false};
    }
    return {Iconv(toCp932 ? "SHIFT_JIS" : "UTF-8", toCp932 ? "UTF-8" : "SHIFT_JIS"), true};
}

} // namespace

std::string cp932ToUtf8(std::string_view cp932) {
    Cp932Converter converter = openCp932(false);
    Iconv& cd = converter.cd;
    std::string out;
    if (!cd.ok()) {
        for (unsigned char c : cp932)
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        return out;
    }
    std::size_t i = 0;
    while (i < cp932.size()) {
        // Convert one character at a time so that a bad byte costs only itself.
        const unsigned char c = static_cast<unsigned char>(cp932[i]);
        std::size_t len = (c < 0x80 || (c >= 0xA1 && c <= 0xDF)) ? 1 : 2;
        if (i + len > cp932.size()) len = 1;
        if (len == 2 && converter.plainShiftJis) {
            const auto code = static_cast<std::uint16_t>(c << 8 | static_cast<unsigned char>(cp932[i + 1]));
            if (const auto special = cp932Special(code)) {
                appendUtf8(out, *special);
                i += 2;
                continue;
            }
        }
        char in[2] = {cp932[i], len == 2 ? cp932[i + 1] : '\0'};
        char buf[8];
        char* inPtr = in;
        std::size_t inLeft = len;
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        if (iconv(cd.get(), &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1)) {
            out += "\xEF\xBF\xBD";
            iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        } else {
            out.append(buf, static_cast<std::size_t>(outPtr - buf));
        }
        i += len;
    }
    return out;
}

std::expected<std::string, ConversionError> utf8ToCp932(std::string_view utf8) {
    Cp932Converter converter = openCp932(true);
    Iconv& cd = converter.cd;
    if (!cd.ok()) return std::unexpected(ConversionError{0, "this system's iconv has no CP932 converter"});
    std::string out;
    std::string input(utf8);
    char* inPtr = input.data();
    std::size_t inLeft = input.size();
    while (inLeft > 0) {
        if (converter.plainShiftJis) {
            // The characters plain Shift_JIS lacks or maps elsewhere, by hand.
            const auto* b = reinterpret_cast<const unsigned char*>(inPtr);
            char32_t cp = 0;
            std::size_t length = 0;
            if (inLeft >= 3 && (b[0] & 0xF0) == 0xE0 && (b[1] & 0xC0) == 0x80 && (b[2] & 0xC0) == 0x80) {
                cp = static_cast<char32_t>((b[0] & 0x0F) << 12 | (b[1] & 0x3F) << 6 | (b[2] & 0x3F));
                length = 3;
            }
            if (length != 0) {
                if (const auto code = cp932SpecialCode(cp)) {
                    out.push_back(static_cast<char>(*code >> 8));
                    out.push_back(static_cast<char>(*code & 0xFF));
                    inPtr += length;
                    inLeft -= length;
                    continue;
                }
            }
        }
        char buf[256];
        char* outPtr = buf;
        std::size_t outLeft = sizeof buf;
        // Plain Shift_JIS goes one character at a time, so that the hand-made
        // characters above are seen wherever they stand.
        std::size_t chunk = inLeft;
        if (converter.plainShiftJis) {
            const auto lead = static_cast<unsigned char>(*inPtr);
            chunk = std::min<std::size_t>(inLeft, lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4);
        }
        std::size_t chunkLeft = chunk;
        const std::size_t r = iconv(cd.get(), &inPtr, &chunkLeft, &outPtr, &outLeft);
        inLeft -= chunk - chunkLeft;
        out.append(buf, static_cast<std::size_t>(outPtr - buf));
        if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
            const std::size_t offset = static_cast<std::size_t>(inPtr - input.data());
            return std::unexpected(ConversionError{offset, errno == EILSEQ
                                                               ? "character cannot be written in CP932"
                                                               : "incomplete UTF-8 sequence"});
        }
    }
    return out;
}

} // namespace veskar

namespace veskar {
std::string sjisText(std::string_view utf8) {
    auto converted = utf8ToCp932(utf8);
    return converted ? *converted : std::string(utf8);
}
} // namespace veskar

namespace veskar {
std::string cutText(std::string_view text, std::size_t maxBytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t len = charLength(text.substr(end));
        if (end + len > maxBytes) break;
        end += len;
    }
    return std::string(text.substr(0, end));
}
} // namespace veskar
