/*
 * Cuts a script argument at every comma or colon into a SplitFieldList, keeping each field's text
 * and, where it holds one, the number readScriptNumber reads from it.
 */
#include "graphics/split_fields.h"

#include "core/numbers.h"

namespace veskar {

std::expected<SplitFieldList, std::string> SplitFields(std::string_view text) {
    SplitFieldList list;
    list.value.fill(kNoFieldValue);
    // Trailing line ends and blanks carry no field.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\r' || text.back() == '\n'))
        text.remove_suffix(1);
    if (text.empty()) return list;
    std::size_t start = 0;
    while (true) {
        while (start < text.size() && text[start] == ' ')
            ++start;
        // Separators are not merged: "a,,b" gives an empty middle field, and "a," gives an empty
        // last one.
        const std::size_t end = text.find_first_of(",:", start);
        const std::string_view field =
            text.substr(start, end == std::string_view::npos ? text.npos : end - start);
        if (list.count == kMaxSplitFields)
            return std::unexpected("more than " + std::to_string(kMaxSplitFields) + " fields");
        const auto i = static_cast<std::size_t>(list.count++);
        list.text[i] = std::string(field.substr(0, kSplitFieldLength));
        const std::int32_t n = readScriptNumber(list.text[i]);
        // A result of 0 counts as a number only when the field starts with "0"; any other 0 leaves
        // kNoFieldValue in place.
        if ((!list.text[i].empty() && list.text[i][0] == '0') || n != 0) list.value[i] = n;
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return list;
}

} // namespace veskar
