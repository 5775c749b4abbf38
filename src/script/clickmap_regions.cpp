/*
 * Parses one section of the map definition into ClickmapRegion records. readClickmapRegions finds
 * the ":section" line with Lines, reads a count line, and hands each following line to
 * parseRegion. parseRegion splits the name from its comma list through numbersAfter, then fills
 * either a colour key or the rectangle fields, depending on the name's first character.
 */
#include "script/clickmap_regions.h"

#include <algorithm>
#include <utility>

#include "core/bounded_numbers.h"
#include "core/numbers.h"
#include "core/sjis.h"

namespace veskar {

namespace {

class Lines {
public:
    explicit Lines(std::string_view text) : text_(text) {}
    bool atEnd() const { return pos_ >= text_.size(); }
    // A final line without a NUL ends at the text's end, and after it atEnd holds.
    std::string_view next() {
        const std::size_t end = std::min(text_.find('\0', pos_), text_.size());
        const std::string_view line = text_.substr(pos_, end - pos_);
        pos_ = end + 1;
        return line;
    }
    void rewind() { pos_ = 0; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// The comma-separated numbers after the name, read as script numbers and held
// to the range of screen coordinates.
std::vector<int> numbersAfter(std::string_view rest) {
    std::vector<int> numbers;
    while (!rest.empty()) {
        // A trailing comma ends the list: "10," gives one number, and an empty rest gives none.
        numbers.push_back(clampCoordinate(readScriptNumber(rest)));
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return numbers;
}

ClickmapRegion parseRegion(std::string_view line) {
    ClickmapRegion region;
    const std::size_t comma = line.find(',');
    std::string_view name = line.substr(0, comma);
    region.name = cutText(name, kChoiceTextMax);
    const std::vector<int> n =
        numbersAfter(comma == std::string_view::npos ? std::string_view{} : line.substr(comma + 1));
    // Missing numbers read as 0: "door,100,200" gives 100,200,0,0, which the swaps below turn into
    // 0,0,100,200.
    const auto at = [&](std::size_t i) { return i < n.size() ? n[i] : 0; };

    if (!name.empty() && name[0] == '$') {
        region.colourKeyed = true;
        const auto digit = [&](std::size_t i) {
            return static_cast<std::uint32_t>(hexDigit(i < name.size() ? name[i] : '0'));
        };
        // Each hex digit fills the high nibble of one colour byte, so "$F80" gives 0xF08000;
        // missing or non-hex digits count as 0.
        region.keyColour = digit(1) * 0x100000u + digit(2) * 0x1000u + digit(3) * 0x10u;
        region.cursor = at(0);
        return region;
    }
    region.x1 = at(0);
    region.y1 = at(1);
    region.x2 = at(2);
    region.y2 = at(3);
    if (region.x1 > region.x2) std::swap(region.x1, region.x2);
    if (region.y1 > region.y2) std::swap(region.y1, region.y2);
    if (!name.empty() && name[0] == '#') {
        region.sx1 = at(4);
        region.sy1 = at(5);
        region.sx2 = at(6);
        region.sy2 = at(7);
        // The destination is read only when ten or more numbers are given; with nine, the ninth is
        // ignored and the source corner becomes the destination.
        region.dx = n.size() > 9 ? at(8) : region.sx1;
        region.dy = n.size() > 9 ? at(9) : region.sy1;
    }
    return region;
}

} // namespace

std::vector<ClickmapRegion> readClickmapRegions(std::string_view text, std::string_view section) {
    Lines lines(text);
    bool found = false;
    while (!lines.atEnd()) {
        const std::string_view line = lines.next();
        // Sections match by prefix, ignoring ASCII case, so ":Room2" serves a request for "room"
        // if it comes first.
        if (!line.empty() && line[0] == ':' && startsWithIgnoreAsciiCase(line.substr(1), section)) {
            found = true;
            break;
        }
    }
    if (!found) lines.rewind();
    if (lines.atEnd()) return {};
    // The count line is clamped to 0 to 32, and reading stops early when the lines run out.
    const int count = std::clamp(readScriptNumber(lines.next()), 0, kMaxChoices);
    std::vector<ClickmapRegion> regions;
    for (int j = 0; j < count && !lines.atEnd(); ++j)
        regions.push_back(parseRegion(lines.next()));
    return regions;
}

} // namespace veskar
