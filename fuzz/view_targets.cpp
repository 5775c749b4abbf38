/*
 * Parses view text under four view names, both as a full script and as a bare view, and aborts
 * when a result breaks a bound the viewer indexes with. checkView ties each number to the table it
 * selects and requires every problem message to be one non-empty line.
 */
#include <cstdlib>
#include <string_view>

#include "extras/view_definition.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

namespace {
void check(bool promise) {
    if (!promise) std::abort();
}

// What the viewer relies on: every number already checked against the table it indexes.
void checkView(const ViewDefinition& v, const std::vector<std::string>& problems) {
    check(v.type >= 0 && v.type < kViewTypes);
    check(v.pageCount >= 0 && v.pageCount <= kViewPages);
    // Fewer page blocks than pageCount pass; more abort.
    check(v.pages.size() <= static_cast<std::size_t>(v.pageCount));
    for (const ViewButton& b : v.pageButtons)
        check(b.target >= 0 && b.target < std::max(v.pageCount, 1));
    for (const ViewPageBlock& page : v.pages) {
        check(page.entries.size() <= static_cast<std::size_t>(kViewPageBlockLines));
        for (const ViewEntryLine& e : page.entries) {
            // Entry numbers count from 1 up to kViewEntries inclusive.
            check(e.entry >= 1 && e.entry <= kViewEntries);
            check(e.pictures.size() <= static_cast<std::size_t>(kViewPicturesPerEntry));
            check(e.sceneBit >= 0 && e.sceneBit < kViewSceneBits);
            check(e.script.size() <= kViewSceneFieldMax);
        }
    }
    for (const SceneListEntry& s : sceneListOf(v))
        check(s.bit >= 0 && s.bit < kViewSceneBits);
    for (const std::string& p : problems)
        check(!p.empty() && p.find('\n') == std::string::npos);
}
} // namespace

void viewDefinition(Bytes data) {
    const std::string_view text(reinterpret_cast<const char*>(data.data()), data.size());
    for (const char* name : {"VIEW_1", "VIEW_2", "VIEW_3", "2_VIEW_1"}) {
        if (const auto script = parseViewScript(text, name)) {
            checkView(script->view, script->problems);
        } else {
            check(!script.error().empty() && script.error().find('\n') == std::string::npos);
        }
        std::vector<std::string> problems;
        if (const auto view = parseViewOnly(text, name, problems)) {
            checkView(*view, problems);
            // The result is discarded; the call is made only to run the picture-name derivation on
            // an accepted view.
            galleryPictureNames(*view);
        }
    }
}

} // namespace veskar::fuzz
