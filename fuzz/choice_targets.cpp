#include <string_view>

#include "fuzz_targets.h"
#include "script/choice_lines.h"
#include "script/clickmap_regions.h"

namespace veskar::fuzz {

namespace {
// What the readers promise their callers: texts within their fields, bodies
// inside the script, never more regions than choices.
void check(bool promise) {
    if (!promise) __builtin_trap();
}
} // namespace

void choices(Bytes data) {
    const auto size = static_cast<std::int32_t>(data.size());
    for (const bool clickmap : {false, true}) {
        for (const ChoiceLine& line : readChoiceLines(data, 0, clickmap)) {
            check(line.text.size() <= kChoiceTextMax);
            check(line.bodyStart >= 0 && line.bodyStart <= size);
            check(line.slot >= 0 && line.slot <= 9);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    const auto regions = readClickmapRegions(text, text.substr(0, std::min<std::size_t>(text.size(), 4)));
    check(regions.size() <= static_cast<std::size_t>(kMaxChoices));
    for (const ClickmapRegion& region : regions) {
        check(region.name.size() <= kChoiceTextMax);
        check(region.x1 <= region.x2 && region.y1 <= region.y2);
    }
}

} // namespace veskar::fuzz
