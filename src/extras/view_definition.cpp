/*
 * Parses the gallery view definition into a ViewScript or a single ViewDefinition, and derives the
 * start-up picture and scene lists from a parsed view. LineReader hands out upper-cased, numbered
 * lines; ViewReader reads them block by block: first a header block of KEY:VALUE lines, then up to
 * SET page blocks. Each value is checked as it is read. A failing line is dropped, one message
 * naming its line goes to the shared problems list, and reading goes on. ":VIEW_0" and the named
 * view are each found by a separate scan from the start of the text, so their order in the file
 * does not matter.
 */
#include "extras/view_definition.h"

#include "archive/script_loader.h"
#include "core/numbers.h"
#include "core/sjis.h"
#include "core/text_lines.h"

namespace veskar {

namespace {

// Strips spaces and tabs at both ends, and a trailing CR too, so a field such as " 12\r" parses as
// 12.
std::string_view trimBlanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The definition's lines, upper-cased, each with its number.
class LineReader {
public:
    explicit LineReader(std::string_view text) : lines_(text) {}

    bool atEnd() const { return lines_.atEnd(); }
    int lineNumber() const { return lines_.number(); }

    // Returns an empty string both for an empty line and at the end of the text; callers tell the
    // two apart with atEnd().
    std::string next() {
        std::string_view line;
        if (!lines_.next(line)) return {};
        return upperAscii(line);
    }

    // Reads up to the line exactly `line`; false at the end of the text.
    bool seek(std::string_view line) {
        // The matched label line is consumed, so the next read starts on the line after it. The
        // comparison is exact after upper-casing.
        while (!atEnd())
            if (next() == line) return true;
        return false;
    }

private:
    TextLines lines_;
};

struct KeyValue {
    std::string_view key, value;
};

// Splits at the first colon only, so a value may itself hold colons, as in a "script:label" scene
// field. A line without a colon becomes a key with an empty value.
KeyValue split(std::string_view line) {
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) return {line, {}};
    return {line.substr(0, colon), line.substr(colon + 1)};
}

// Reads the lines of a block; `take` sees every line but "{", empty ones and
// "}", which ends the block. `limit` counts every line read.
template <typename Take>
void readBlock(LineReader& in, int limit, Take take) {
    // The count includes skipped "{" and empty lines. When the limit runs out before "}", the
    // block simply stops, and the lines after it are read as the next block.
    for (int n = 0; n < limit && !in.atEnd(); ++n) {
        const std::string line = in.next();
        if (line.empty() || line == "{") continue;
        if (line == "}") return;
        take(line);
    }
}

class ViewReader {
public:
    ViewReader(LineReader& in, std::vector<std::string>& problems) : in_(in), problems_(problems) {}

    // Uses the number of the line last read. That is the line being handled, because each line is
    // processed right after next() returns it.
    void bad(const std::string& what) {
        problems_.push_back("view:" + std::to_string(in_.lineNumber()) + ": " + what +
                            "; the line is left out");
    }

    // `count` decimal integers from field `first` on; nothing (said) when one is not.
    template <std::size_t N>
    std::optional<std::array<int, N>> numbers(std::string_view key, std::string_view value, int first = 0) {
        std::array<int, N> out{};
        for (std::size_t i = 0; i < N; ++i) {
            // Each field is trimmed before parsing, so "SET: 2" reads as 2.
            const std::string_view field = trimBlanks(FieldOf(value, first + static_cast<int>(i)));
            const auto n = parseWholeInteger(field);
            // The first bad field fails the whole call; no partly filled array is returned.
            if (!n) {
                bad(cp932ToUtf8(key) + ": '" + cp932ToUtf8(field) + "' is not a whole number");
                return std::nullopt;
            }
            out[i] = *n;
        }
        return out;
    }

    // Screen positions and sizes, each within the coordinate limit.
    template <std::size_t N>
    std::optional<std::array<int, N>> coordinates(std::string_view key, std::string_view value) {
        const auto n = numbers<N>(key, value);
        if (!n) return std::nullopt;
        for (const int v : *n)
            if (v < -kViewCoordinateLimit || v > kViewCoordinateLimit) {
                bad(cp932ToUtf8(key) + ": " + std::to_string(v) + " is beyond -" +
                    std::to_string(kViewCoordinateLimit) + " ... " + std::to_string(kViewCoordinateLimit));
                return std::nullopt;
            }
        return n;
    }

    std::optional<ViewRect> rect(std::string_view key, std::string_view value) {
        const auto n = coordinates<4>(key, value);
        if (!n) return std::nullopt;
        return ViewRect{(*n)[0], (*n)[1], (*n)[2], (*n)[3]};
    }

    // Fields 4 and 5 (from, to) when field 4 is given; 0 and 99 otherwise.
    bool pages(std::string_view key, std::string_view value, ViewButton& button) {
        // With field 4 empty, the button keeps the from/to it already has (0 and 99 for a fresh
        // button). Otherwise fields 4 and 5 must both be whole numbers, and a bad one drops the
        // whole button line.
        if (FieldOf(value, 4).empty()) return true;
        const auto n = numbers<2>(key, value, 4);
        if (!n) return false;
        button.from = (*n)[0];
        button.to = (*n)[1];
        return true;
    }

    std::optional<ViewButton> modeButton(std::string_view key, std::string_view value) {
        const auto r = rect(key, value);
        if (!r) return std::nullopt;
        ViewButton b{*r};
        if (!pages(key, value, b)) return std::nullopt;
        return b;
    }

    // An M line: the digit of its key, or nothing (said) when the key has none.
    std::optional<int> modeDigit(std::string_view key) {
        // Only two-character keys count: "M3" gives 3, while "M10" is reported.
        if (key.size() == 2 && isDigit(key[1])) return key[1] - '0';
        bad("mode button '" + cp932ToUtf8(key) + "' has no digit 0 ... 9");
        return std::nullopt;
    }

    void header(ViewDefinition& v) {
        // 1 << 30 leaves the header unbounded in practice; it ends at "}" or at the end of the
        // text.
        readBlock(in_, 1 << 30, [&](const std::string& line) { headerLine(v, line); });
    }

    void headerLine(ViewDefinition& v, std::string_view line) {
        const auto [key, value] = split(line);
        // A line starting with a colon, such as the next view's label, has an empty key and is
        // skipped here.
        if (key.empty()) return;
        if (key == "TYPE") {
            const auto n = numbers<1>(key, value);
            if (!n) return;
            if ((*n)[0] < 0 || (*n)[0] >= kViewTypes)
                return bad("TYPE " + std::to_string((*n)[0]) + " is not 0 ... 3");
            v.type = (*n)[0];
        } else if (key == "GRA") {
            // The value is stored as written, comma list and all; it is not split here.
            v.gra = std::string(value);
        } else if (key == "PLATE") {
            v.plate = std::string(value);
        } else if (key == "PLATE2") {
            v.plate2 = std::string(value);
        } else if (key == "SET") {
            const auto n = numbers<1>(key, value);
            if (!n) return;
            if ((*n)[0] < 1 || (*n)[0] > kViewPages)
                return bad("SET " + std::to_string((*n)[0]) + " is not 1 ... " + std::to_string(kViewPages));
            v.pageCount = (*n)[0];
        } else if (key == "MUSIC") {
            const auto n = numbers<1>(key, value);
            // A bad MUSIC number is reported by numbers(), and the view keeps no music.
            if (n) v.music = (*n)[0];
        } else if (key == "THM_SIZE") {
            const auto n = coordinates<2>(key, value);
            if (!n) return;
            if ((*n)[0] < 0 || (*n)[1] < 0) return bad("THM_SIZE must not be negative");
            v.thumbSize = std::pair{(*n)[0], (*n)[1]};
        } else if (key == "NEXT" || key == "PREV" || key == "EXIT" || key == "CAPTION") {
            const auto r = rect(key, value);
            if (!r) return;
            (key == "NEXT" ? v.next : key == "PREV" ? v.prev : key == "EXIT" ? v.exit : v.caption) = *r;
        } else if (key == "PER_NUM") {
            v.perNum = std::string(value);
        } else if (key == "PER_POS") {
            const auto n = coordinates<2>(key, value);
            if (!n) return;
            v.perX = (*n)[0];
            v.perY = (*n)[1];
        } else if (key[0] == 'P') {
            pageButton(v, key, value);
        } else if (key[0] == 'M') {
            const auto digit = modeDigit(key);
            if (!digit) return;
            if (auto b = modeButton(key, value)) v.modeButtons[static_cast<std::size_t>(*digit)] = *b;
        } else if (isDigit(key[0])) {
            const auto k = entryNumber(key);
            if (!k) return;
            const auto n = coordinates<2>(key, value);
            if (!n) return;
            v.entryX[static_cast<std::size_t>(*k)] = (*n)[0];
            v.entryY[static_cast<std::size_t>(*k)] = (*n)[1];
        }
    }

    void pageButton(ViewDefinition& v, std::string_view key, std::string_view value) {
        if (key.size() < 2 || !isDigit(key[1])) return; // not a page button: ignored like any unknown key
        int index = key[1] - '0';
        // "P7" gives 7 and "P12" gives 12. The check below then rejects 18 and 19.
        if (key.size() == 3 && isDigit(key[2])) index = 10 * index + (key[2] - '0');
        if (index >= kViewPageButtons)
            return bad("page button " + std::to_string(index) + " is not 0 ... " +
                       std::to_string(kViewPageButtons - 1));
        const auto r = rect(key, value);
        if (!r) return;
        // The target defaults to the button's own index, so "P3" shows page 3 unless field 6 names
        // another page.
        ViewButton b{*r, 0, 99, index};
        if (!pages(key, value, b)) return;
        if (!FieldOf(value, 6).empty()) {
            const auto t = numbers<1>(key, value, 6);
            if (!t) return;
            b.target = (*t)[0];
        }
        if (b.target < 0 || b.target >= kViewPages)
            return bad("page button " + std::to_string(index) + " leads to page " + std::to_string(b.target) +
                       ", not 0 ... " + std::to_string(kViewPages - 1));
        v.pageButtons[static_cast<std::size_t>(index)] = b;
        // The line number is kept for the check in pageBlocks. That check runs only after the
        // whole header is read, once SET is known.
        pageButtonLines_[static_cast<std::size_t>(index)] = in_.lineNumber();
    }

    std::optional<int> entryNumber(std::string_view key) {
        // The key is trimmed, so an entry line written as "12 :..." still reads as entry 12.
        const auto k = parseWholeInteger(trimBlanks(key));
        if (!k || *k < 1 || *k > kViewEntries) {
            bad("entry '" + cp932ToUtf8(key) + "' is not 1 ... " + std::to_string(kViewEntries));
            return std::nullopt;
        }
        return *k;
    }

    void pageBlocks(ViewDefinition& v) {
        // Stops after pageCount blocks or at the end of the text. Each block read is pushed even
        // when it is empty or read past, so pages holds one element per block found.
        for (int i = 0; i < v.pageCount && !in_.atEnd(); ++i) {
            ViewPageBlock page;
            readBlock(in_, kViewPageBlockLines, [&](const std::string& line) {
                // The type is already known here, because the header block is read before any page
                // block.
                if (v.type == view_type::kMusicRoom) return; // read past
                pageLine(v, page, line);
            });
            v.pages.push_back(std::move(page));
        }
        // A page button may only lead to a page the view has.
        for (std::size_t n = 0; n < v.pageButtons.size(); ++n) {
            ViewButton& b = v.pageButtons[n];
            // A rect of all -1 marks a button that no line set; such buttons are skipped.
            if (b.rect.x1 == -1 && b.rect.y1 == -1 && b.rect.x2 == -1 && b.rect.y2 == -1) continue;
            // Example: with SET:2, a button leading to page 2 is reported and cleared. With no SET
            // line, pageCount is 0, yet max(..., 1) still allows page 0.
            if (b.target < std::max(v.pageCount, 1)) continue;
            problems_.push_back("view:" + std::to_string(pageButtonLines_[n]) + ": page button " +
                                std::to_string(n) + " leads to page " + std::to_string(b.target) +
                                " of a view with " + std::to_string(v.pageCount) +
                                " pages; the line is left out");
            // Resetting to the default makes the button unset again (rect all -1) for every later
            // reader.
            b = ViewButton{};
        }
    }

    void pageLine(const ViewDefinition& v, ViewPageBlock& page, std::string_view line) {
        const auto [key, value] = split(line);
        if (key == "GRA") {
            page.gra = std::string(value);
            return;
        }
        // Keys that are neither GRA nor start with a digit are ignored without a message.
        if (key.empty() || !isDigit(key[0])) return;
        const auto k = entryNumber(key);
        if (!k) return;
        ViewEntryLine e;
        e.entry = *k;
        e.line = in_.lineNumber();
        e.value = std::string(value);
        if (v.type == view_type::kPictures) {
            for (int f = 0; f < kViewPicturesPerEntry; ++f) {
                const std::string_view name = FieldOf(value, f);
                // Names stop at the first empty field, so a gap ends the list.
                if (name.empty()) break;
                e.pictures.emplace_back(name);
            }
            // A 51st field gets one message, but the entry is still kept with its first 50 names.
            if (!FieldOf(value, kViewPicturesPerEntry).empty())
                problems_.push_back("view:" + std::to_string(in_.lineNumber()) + ": entry " +
                                    std::to_string(*k) + " names more than " +
                                    std::to_string(kViewPicturesPerEntry) +
                                    " pictures; the rest are left out");
        } else if (v.type == view_type::kScenes) {
            // A scene line reads field 0 as its E bit, field 1 as its script and field 2 as its
            // caption. Any failure returns before the push, so the whole entry is dropped.
            const auto bit = numbers<1>(key, value);
            if (!bit) return;
            if ((*bit)[0] < 0 || (*bit)[0] >= kViewSceneBits)
                return bad("scene bit " + std::to_string((*bit)[0]) + " is not 0 ... " +
                           std::to_string(kViewSceneBits - 1));
            const std::string_view script = FieldOf(value, 1);
            if (script.empty()) return bad("entry " + std::to_string(*k) + " names no scene script");
            // The 29-byte limit covers the whole field, including any ":label" part.
            if (script.size() > kViewSceneFieldMax)
                return bad("scene '" + cp932ToUtf8(script) + "' is longer than " +
                           std::to_string(kViewSceneFieldMax) + " bytes");
            e.sceneBit = (*bit)[0];
            e.script = std::string(script);
            e.title = std::string(FieldOf(value, 2));
        }
        // Entries of the music types keep only their raw value.
        page.entries.push_back(std::move(e));
    }

    void sharedModes(std::array<ViewButton, kViewModeButtons>& modes) {
        readBlock(in_, 1 << 30, [&](const std::string& line) {
            const auto [key, value] = split(line);
            // Only M lines count in the ":VIEW_0" block; every other key is ignored without a
            // message.
            if (key.empty() || key[0] != 'M') return;
            const auto digit = modeDigit(key);
            if (!digit) return;
            if (auto b = modeButton(key, value)) modes[static_cast<std::size_t>(*digit)] = *b;
        });
    }

private:
    LineReader& in_;
    std::vector<std::string>& problems_;
    std::array<int, kViewPageButtons> pageButtonLines_{};
};

std::optional<ViewDefinition> readView(std::string_view text, std::string_view name,
                                       std::vector<std::string>& problems) {
    LineReader in(text);
    ViewDefinition v;
    v.name = upperAscii(name);
    // Returns nothing when the label is absent, and no other problem is recorded in that case.
    if (!in.seek(":" + v.name)) return std::nullopt;
    // Filled before the header is read, so an entry with no position line stays at
    // kViewNoPosition.
    v.entryX.fill(kViewNoPosition);
    v.entryY.fill(kViewNoPosition);
    ViewReader reader(in, problems);
    reader.header(v);
    reader.pageBlocks(v);
    // A view is returned even when its page blocks are missing or cut short; whatever was read is
    // kept.
    return v;
}

} // namespace

std::expected<ViewScript, std::string> parseViewScript(std::string_view text, std::string_view name) {
    ViewScript script;
    LineReader in(text);
    if (!in.seek(":VIEW_0")) return std::unexpected("view: no line ':VIEW_0'");
    ViewReader(in, script.problems).sharedModes(script.sharedModes);
    // readView scans again with its own LineReader from the start of the text, so ":VIEW_0" may
    // come before or after the view.
    auto view = readView(text, name, script.problems);
    if (!view) return std::unexpected("view: no line ':" + cp932ToUtf8(upperAscii(name)) + "'");
    script.view = std::move(*view);
    return script;
}

std::optional<ViewDefinition> parseViewOnly(std::string_view text, std::string_view name,
                                            std::vector<std::string>& problems) {
    return readView(text, name, problems);
}

// Names are re-read from each entry's raw value rather than from pictures, in definition order
// with duplicates kept. Pages of the music room type have no entries and add nothing.
std::vector<std::string> galleryPictureNames(const ViewDefinition& view) {
    std::vector<std::string> names;
    for (const auto& page : view.pages)
        for (const auto& e : page.entries)
            for (int f = 0; f < kViewPicturesPerEntry; ++f) {
                const std::string_view name = FieldOf(e.value, f);
                if (name.empty()) break;
                names.emplace_back(name);
            }
    return names;
}

std::vector<SceneListEntry> sceneListOf(const ViewDefinition& view) {
    std::vector<SceneListEntry> scenes;
    for (const auto& page : view.pages)
        for (const auto& e : page.entries) {
            // Re-parses the raw value and skips any entry whose field 0 is not a bit 0 ... 1023 or
            // whose field 1 is empty.
            const auto bit = parseWholeInteger(trimBlanks(FieldOf(e.value, 0)));
            const std::string_view script = FieldOf(e.value, 1);
            if (!bit || *bit < 0 || *bit >= kViewSceneBits || script.empty()) continue;
            scenes.push_back({std::string(script), *bit});
        }
    return scenes;
}

} // namespace veskar
