// The click map: regions of the screen as choices, lit from the parts picture.

#include "script/choices.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// Only the high nibble of each colour byte is compared, so pixels that differ in their low nibbles
// still match a colour region.
constexpr std::uint32_t kKeyMask = 0xF0F0F0;
// String slots of the region sound: slot 7's sound plays when slot 6 is set.
constexpr int kRegionSoundSwitchSlot = 6;
constexpr int kRegionSoundSlot = 7;
} // namespace

void Choices::runClickmap(std::string_view name) {
    // Only the name up to the first space counts: "room extra" reads "room".
    std::size_t end = 0;
    while (end < name.size() && name[end] != ' ')
        ++end;
    name = name.substr(0, end);
    regions_.clear();
    // When the definition does not load there are no regions, and the choice lines alone decide
    // the count.
    if (engine_.scripts.LoadDefinition("map"))
        regions_ = readClickmapRegions(engine_.scripts.definitionText(), name);
    st_.choiceCount = static_cast<int>(regions_.size());
    for (int j = 0; j < st_.choiceCount; ++j) {
        const ClickmapRegion& region = regions_[static_cast<std::size_t>(j)];
        st_.choiceText[j] = region.name;
        st_.choiceRect[j] = {region.x1, region.y1, region.x2, region.y2};
        // Each region's body starts at the block until a choice line gives it one of its own.
        st_.choiceTarget[j] = engine_.interp.state().readPos;
    }

    // The choice lines give the regions, in order, their texts and bodies; an
    // automatic choice beyond the regions is still taken.
    collectChoices(true);

    // Unlike select's -1, 0 means the updateHover below lights nothing while the pointer is on no
    // region.
    st_.hoverIndex = 0;
    engine_.run.ChoiceMode = choice_mode::kClickmap;
    engine_.host.setCursorShape(0);
    engine_.narrator.choicesShown(st_.choiceCount);
    updateHover(engine_.input.pointerPosition());
}

int Choices::clickmapChoiceAt(Point p) const {
    const Picture& parts = engine_.pictures.partsSheet;
    int hit = 0;
    int cursor = 0;
    // The first matching region wins, so earlier lines of the section take precedence. Only
    // regions read from the map are tested; extra choices from the lines can be reached only by
    // the automatic choice or by takeChoice.
    for (std::size_t j = 0; j < regions_.size() && hit == 0; ++j) {
        const ClickmapRegion& region = regions_[j];
        if (region.colourKeyed) {
            const bool inside = p.x >= 0 && p.y >= 0 && p.x < parts.width() && p.y < parts.height();
            if (inside && (parts.pixel(p.x, p.y) & kKeyMask) == region.keyColour) {
                hit = static_cast<int>(j) + 1;
                cursor = region.cursor;
            }
        } else if (st_.choiceRect[j].containsStrictly(p)) {
            hit = static_cast<int>(j) + 1;
        }
    }
    // The pointer shape is set on every test: a colour region's own shape when one is hit,
    // otherwise 0.
    engine_.host.setCursorShape(cursor);
    return hit;
}

void Choices::clickmapHoverChanged(int left, int entered) {
    const auto& interp = engine_.interp;
    const auto lights = [&](int index) {
        const std::string& text = st_.choiceText[index - 1];
        return !text.empty() && (text[0] == '*' || text[0] == '#');
    };
    if (left > 0 && left <= st_.choiceCount && lights(left))
        engine_.screen.showArea(engine_.pictures.nextScreen, st_.choiceRect[left - 1].area());
    // Off every region, the whole nextScreen is shown, which clears any light.
    if (entered <= 0 || entered > st_.choiceCount) {
        engine_.screen.show(engine_.pictures.nextScreen);
        return;
    }
    if (!interp.stringSlot(kRegionSoundSwitchSlot).empty())
        engine_.sound.PlaySoundByName(interp.stringSlot(kRegionSoundSlot));
    const std::string& text = st_.choiceText[entered - 1];
    // Whether a region lights up depends on its final text, which a choice line may have replaced.
    if (text.empty() || (text[0] != '*' && text[0] != '#')) return;
    const Picture& parts = engine_.pictures.partsSheet;
    engine_.screen.showArea(parts, st_.choiceRect[entered - 1].area());
    // The bound matters for choices beyond the regions, which have no source rectangle.
    if (text[0] == '#' && static_cast<std::size_t>(entered) <= regions_.size()) {
        const ClickmapRegion& r = regions_[static_cast<std::size_t>(entered) - 1];
        engine_.screen.showAreaAt(parts, {r.sx1, r.sy1, r.sx2 - r.sx1, r.sy2 - r.sy1}, r.dx, r.dy);
    }
}

} // namespace veskar
