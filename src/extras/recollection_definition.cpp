/*
 * Parses the text of the recollection definition script into category label lists and two parallel
 * lists, RecollectionTexts and RecollectionScripts, noting each problem in `notes` and carrying on
 * instead of failing. Every line is upper-cased first, and lines before the first ':' line are
 * categories: comma-separated labels, each stored with a ':' in front so it can match a list
 * heading. A ":SETTING" line clears the categories gathered so far. From the first other ':' line
 * on, each line is one list position: a ':' or '*' heading kept whole, or a scene split into its
 * text and script. An ":END" line stops the reading.
 */
#include "extras/recollection_definition.h"

#include "archive/script_loader.h"
#include "core/sjis.h"

namespace veskar {

// The first position whose text matches ignoring ASCII case, or -1. Category labels carry their
// ':' prefix, so they find list heading lines.
int RecollectionDefinition::positionOf(std::string_view label) const {
    for (std::size_t i = 0; i < RecollectionTexts.size(); ++i)
        if (equalsIgnoreAsciiCase(RecollectionTexts[i], label)) return static_cast<int>(i);
    return -1;
}

// Headings (':' or '*') are not scenes and neither is a position out of range; an empty text
// counts as a scene.
bool RecollectionDefinition::isScene(int i) const {
    if (i < 0 || i >= static_cast<int>(RecollectionTexts.size())) return false;
    const std::string& text = RecollectionTexts[static_cast<std::size_t>(i)];
    return text.empty() || (text[0] != ':' && text[0] != '*');
}

RecollectionDefinition parseRecollectionDefinition(std::string_view text, std::string_view scriptName,
                                                   std::vector<std::string>& notes) {
    RecollectionDefinition d;
    const std::string name = cp932ToUtf8(scriptName);
    int lineNumber = 0;
    const auto note = [&](const std::string& what) {
        notes.push_back(name + ":" + std::to_string(lineNumber) + ": " + what);
    };
    bool inLists = false;
    bool ended = false;
    std::size_t at = 0;
    while (at < text.size() && !ended) {
        std::size_t end = text.find_first_of(std::string_view("\0\n", 2), at);
        if (end == std::string_view::npos) end = text.size();
        // Upper-casing here makes every later comparison of labels and script names case-blind. A
        // trailing '\r' is stripped so CRLF files parse alike, and blank lines still count towards
        // lineNumber so that notes name the right line.
        std::string line = upperAscii(text.substr(at, end - at));
        at = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;

        if (!inLists) {
            if (line.starts_with(":SETTING")) {
                d.CategoryLabels.clear();
                continue;
            }
            if (line[0] != ':') {
                // Categories past kCategories are skipped one by one, each with its own note.
                if (d.CategoryCount() >= recollection::kCategories) {
                    note("more than " + std::to_string(recollection::kCategories) +
                         " categories; this one is skipped");
                    continue;
                }
                std::vector<std::string> labels;
                bool dropped = false;
                // Using <= lets a trailing comma yield an empty last part. For example "A,,B"
                // keeps ":A" and ":B", sets `dropped` for the empty middle part and adds one note.
                for (std::size_t from = 0; from <= line.size();) {
                    std::size_t comma = line.find(',', from);
                    if (comma == std::string::npos) comma = line.size();
                    const std::string_view part = std::string_view(line).substr(from, comma - from);
                    from = comma + 1;
                    // An empty label names no list.
                    if (part.empty() || static_cast<int>(labels.size()) >= recollection::kLabels)
                        dropped = true;
                    else
                        labels.push_back(":" + std::string(part));
                }
                if (dropped)
                    note("a category keeps at most " + std::to_string(recollection::kLabels) +
                         " labels, none empty; the others are dropped");
                if (labels.empty()) {
                    note("a category without labels is skipped");
                    continue;
                }
                d.CategoryLabels.push_back(std::move(labels));
                continue;
            }
            inLists = true;
        }

        // Stops the whole parse: the lists never grow past kBits positions, so every bit index
        // stays within that range.
        if (static_cast<int>(d.RecollectionTexts.size()) >= recollection::kBits) {
            note("the lists hold at most " + std::to_string(recollection::kBits) +
                 " lines; this line and those after it are ignored");
            break;
        }
        // Headings get an empty script so that both vectors stay the same length, index for index.
        if (line[0] == ':' || line[0] == '*') {
            d.RecollectionTexts.push_back(line);
            d.RecollectionScripts.emplace_back();
            if (line == ":END") ended = true;
            continue;
        }
        const std::string_view script = FieldOf(line, 1);
        // RegisterRecollection passes over empty script names, so such a scene is kept but stays
        // locked.
        if (script.empty()) note("a scene without a script name can never be unlocked");
        d.RecollectionTexts.emplace_back(FieldOf(line, 0));
        d.RecollectionScripts.emplace_back(script);
    }
    // The missing-:END note is only given when something was read; lineNumber moves one past the
    // last line so the note points after it.
    if (!ended && (inLists || d.CategoryCount() > 0)) {
        ++lineNumber;
        note("no :END line; the lists end with the script");
    }
    // Every label that matches no list position is gathered into one note instead of one note per
    // label.
    std::string missing;
    for (const auto& labels : d.CategoryLabels)
        for (const std::string& label : labels)
            if (d.positionOf(label) < 0) missing += (missing.empty() ? "" : " ") + cp932ToUtf8(label);
    if (!missing.empty()) notes.push_back(name + ": labels that name no list show none: " + missing);
    return d;
}

} // namespace veskar
