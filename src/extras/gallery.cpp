/*
 * Builds the gallery's start-up lists from the `view` definition and runs the open viewer's pages.
 * BuildGalleryPictureList and BuildSceneList fill the lists that the Mark functions consult during
 * play to set gallery and E bits. OpenGallery parses one view; readHeader and readPages then copy
 * its buttons, positions and entries into members and derive each entry's state from those bits,
 * and DrawGalleryPage composes the page. After that, GalleryMouseMove and GalleryTick share
 * HoverCode_ and Glow_ to highlight the entry or button under the pointer and fade the others
 * back, with GalleryHitTest deciding what a point means.
 */
#include "extras/gallery.h"

#include <algorithm>

#include "core/sjis.h"
#include "graphics/kernels.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// A rectangle equal to the default-built ViewRect counts as not given by the definition.
bool unset(const ViewRect& r) { return r == ViewRect{}; }
// ViewRect holds two corners and Rect an origin and a size, so {10, 20, 110, 70} becomes {10, 20,
// 100, 50}.
Rect toRect(const ViewRect& r) { return {r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1}; }
} // namespace

// --- Start-up lists ------------------------------------------------------------

void Gallery::reportProblems(const std::vector<std::string>& problems) {
    for (const auto& p : problems)
        engine_.diagnostics.definitionProblem(p);
}

void Gallery::BuildGalleryPictureList(std::string_view viewName) {
    GalleryPictureList_.clear();
    View1Count_ = 0;
    // The list stays empty when the definition cannot be loaded or the view is not found.
    if (!engine_.scripts.LoadDefinition("view")) return;
    std::vector<std::string> problems;
    const auto view = parseViewOnly(engine_.scripts.definitionText(), viewName, problems);
    reportProblems(problems);
    if (!view) return;
    for (auto& name : galleryPictureNames(*view))
        GalleryPictureList_.push_back(upperAscii(name));
    // readPages starts numbering the pictures of the view named "2_VIEW_1" at this count, so its
    // bits come after the bits of this list.
    View1Count_ = static_cast<int>(GalleryPictureList_.size());
}

void Gallery::BuildSceneList(std::string_view viewName) {
    SceneList_.clear();
    if (!engine_.scripts.LoadDefinition("view")) return;
    std::vector<std::string> problems;
    const auto view = parseViewOnly(engine_.scripts.definitionText(), viewName, problems);
    reportProblems(problems);
    // On failure the list stays empty, and markSceneLoaded then sets no bit.
    if (view) SceneList_ = sceneListOf(*view);
}

void Gallery::MarkGalleryPicture(std::string_view name) {
    const std::string key = upperAscii(name);
    const auto it = std::find(GalleryPictureList_.begin(), GalleryPictureList_.end(), key);
    // A name not in the list sets nothing.
    if (it != GalleryPictureList_.end())
        engine_.vars.gallery.set(static_cast<int>(it - GalleryPictureList_.begin()));
}

void Gallery::markSceneLoaded(std::string_view name) {
    const std::string key = upperAscii(name);
    for (const auto& scene : SceneList_)
        if (scene.script == key) {
            engine_.vars.E.set(scene.bit);
            return;
        }
}

void Gallery::markAllPicturesSeen() {
    for (int i = 0; i < static_cast<int>(GalleryPictureList_.size()); ++i)
        engine_.vars.gallery.set(i);
}

// --- Opening a view --------------------------------------------------------------

Gallery::Entry& Gallery::entry(int page, int k) {
    // An out-of-range page or entry is clamped to the nearest slot instead of indexing past the
    // arrays; entries are numbered from 1, so anything below lands in slot 0.
    return entries_[static_cast<std::size_t>(std::clamp(page, 0, kViewPages - 1))]
                   [static_cast<std::size_t>(std::clamp(k, 0, kViewEntries))];
}
const Gallery::Entry& Gallery::entry(int page, int k) const {
    return entries_[static_cast<std::size_t>(std::clamp(page, 0, kViewPages - 1))]
                   [static_cast<std::size_t>(std::clamp(k, 0, kViewEntries))];
}

int Gallery::entryState(int page, int k) const {
    // Unlike entry(), an index out of range reads as state 0 rather than as the nearest slot.
    if (page < 0 || page >= kViewPages || k < 0 || k > kViewEntries) return 0;
    return entry(page, k).state;
}

bool Gallery::OpenGallery(std::string_view name) {
    auto& run = engine_.run;
    // Without its own definition no view opens (another script's lines are no view).
    if (!engine_.scripts.LoadDefinition("view")) {
        engine_.diagnostics.report("viewer: the game has no 'view' definition");
        return false;
    }
    const auto script = parseViewScript(engine_.scripts.definitionText(), name);
    if (!script) {
        engine_.diagnostics.definitionProblem(script.error());
        return false;
    }
    // Problems that did not stop the parse are still reported, and the view opens.
    reportProblems(script->problems);
    // The previous view's plates, digit sheet and viewed picture are dropped before readHeader
    // loads the new ones.
    freeViewPictures();
    // The shared mode buttons go in first; readHeader then replaces those the view defines itself.
    modeButtons_ = script->sharedModes;
    // Set before readPages, which checks the name to choose its first gallery bit.
    ViewName_ = upperAscii(name);
    PlayingTrack_ = 0;
    LastTrack_ = 0;
    engine_.vars.S(reg::kSaveLoadRestriction) = 2;
    // Saving and loading are withdrawn while the view is open; leaveView gives them back.
    engine_.input.offerSaveAndLoad(false);
    readHeader(*script);
    readPages(script->view);
    // The music room starts no music on opening; its tracks start from clicks.
    if (ViewType_ != view_type::kMusicRoom) engine_.music.PlayMusicNumber(ViewMusic_);
    CurrentPage_ = 0;
    Viewing_ = false;
    run.ScreenMode = screen_mode::kGallery;
    HoverCode_ = 0;
    DrawGalleryPage();
    // Cleared only after the first page is drawn.
    GalleryBusy_ = false;
    return true;
}

void Gallery::readHeader(const ViewScript& script) {
    const ViewDefinition& v = script.view;
    ViewType_ = v.type;
    PageCount_ = v.pageCount;
    perX_ = v.perX;
    perY_ = v.perY;
    // Cleared so that DrawDigit draws nothing when the view has no digit sheet or it fails to
    // load.
    DigitW_ = DigitH_ = 0;
    next_ = v.next;
    prev_ = v.prev;
    exit_ = v.exit;
    caption_ = v.caption;
    pageButtons_ = v.pageButtons;
    for (std::size_t i = 0; i < modeButtons_.size(); ++i)
        if (v.modeButtons[i]) modeButtons_[i] = *v.modeButtons[i];
    EntryX_ = v.entryX;
    EntryY_ = v.entryY;
    // Without a second plate, any seen picture of an entry makes all of its pictures count as seen
    // (see readPages).
    UnlockAll_ = !(v.plate2 && !v.plate2->empty());
    // A view that names no music keeps the number of the view opened before.
    if (v.music) ViewMusic_ = *v.music;
    if (v.thumbSize) std::tie(ThumbW_, ThumbH_) = *v.thumbSize;
    // The view's picture set goes to page 0; readPages may replace it per page.
    if (v.gra) PageGra_[0] = *v.gra;
    if (v.plate) engine_.pictures.LoadPicture(*v.plate, PlatePicture_);
    if (v.plate2) engine_.pictures.LoadPicture(*v.plate2, Plate2Picture_);
    if (v.perNum && engine_.pictures.LoadPicture(*v.perNum, DigitPicture_)) {
        // The digit sheet has two columns (image, mask) of ten bands, so a 32 x 200 sheet gives 16
        // x 20 digits.
        DigitW_ = DigitPicture_.width() / 2;
        DigitH_ = DigitPicture_.height() / 10;
    }
}

void Gallery::readPages(const ViewDefinition& v) {
    auto& bits = engine_.vars.gallery;
    PictureTotal_ = PictureSeen_ = 0;
    // Each picture gets the next gallery bit in order of pages, entries and pictures, counted from
    // 0, or for "2_VIEW_1" from the end of the picture list.
    int counter = ViewName_ == "2_VIEW_1" ? View1Count_ : 0;
    for (int i = 0; i < PageCount_; ++i) {
        // Slots are cleared for every page the view counts, even pages the definition does not
        // fill.
        for (auto& e : entries_[static_cast<std::size_t>(i)])
            e = Entry{};
        if (static_cast<std::size_t>(i) >= v.pages.size()) continue;
        const ViewPageBlock& page = v.pages[static_cast<std::size_t>(i)];
        // In the music room the pages keep PageGra_ as it is.
        if (page.gra && ViewType_ != view_type::kMusicRoom) PageGra_[static_cast<std::size_t>(i)] = *page.gra;
        for (const ViewEntryLine& line : page.entries) {
            Entry& e = entry(i, line.entry);
            switch (ViewType_) {
            case view_type::kPictures: {
                // A second line for the same entry replaces the first instead of adding to it.
                e = Entry{};
                e.text = line.value;
                e.pictures = line.pictures;
                int seen = 0;
                for (std::size_t f = 0; f < line.pictures.size(); ++f) {
                    e.bits.push_back(counter);
                    if (bits.test(counter)) ++seen;
                    ++counter;
                }
                const int n = static_cast<int>(e.bits.size());
                // With UnlockAll_, one seen picture sets the bits of all the entry's pictures.
                // E.g. 3 pictures with 1 seen: all three bits are set and seen becomes 3.
                if (UnlockAll_ && seen > 0) {
                    for (const int b : e.bits)
                        bits.set(b);
                    seen = n;
                }
                PictureTotal_ += n;
                PictureSeen_ += seen;
                // E.g. 3 pictures: 0 seen gives 1, 1 or 2 seen give 2, 3 seen give 3. An entry
                // with no pictures has seen 0, so it gets 1.
                e.state = seen == 0 ? 1 : seen == n ? 3 : 2;
                break;
            }
            case view_type::kScenes:
                e.text = line.script;
                e.title = line.title;
                ++PictureTotal_;
                e.state = 1;
                // The scene's E bit, which markSceneLoaded sets, chooses between 1 and 3.
                if (engine_.vars.E.test(line.sceneBit)) {
                    e.state = 3;
                    ++PictureSeen_;
                }
                break;
            case view_type::kMusicList:
                e.text = line.value;
                // Music entries are always available.
                e.state = 2;
                break;
            default:
                break;
            }
        }
    }
}

// --- Drawing ----------------------------------------------------------------------

void Gallery::DrawGalleryPage() {
    auto& pictures = engine_.pictures;
    Glow_.fill(0);
    // The page's picture set is a field list: field 0, the plain page, goes into sceneBuffer and
    // field 1, the highlighted version, into bgPicture.
    const std::string& gra = PageGra_[static_cast<std::size_t>(std::clamp(CurrentPage_, 0, kViewPages - 1))];
    pictures.LoadPicture(FieldOf(gra, 0), pictures.sceneBuffer);
    pictures.LoadPicture(FieldOf(gra, 1), pictures.bgPicture);
    // fxBuffer keeps the highlighted page without plates; a music list click copies from it.
    pictures.fxBuffer = pictures.bgPicture;
    if (ViewType_ == view_type::kMusicRoom) {
        for (int k = 1; k <= kViewEntries; ++k)
            entry(0, k).state = 2;
    } else {
        for (int k = 1; k <= kViewEntries; ++k) {
            const int state = entry(CurrentPage_, k).state;
            const int x = EntryX_[static_cast<std::size_t>(k)], y = EntryY_[static_cast<std::size_t>(k)];
            // The first plate goes only on the plain layer; state 1 entries never answer the hit
            // test, so their highlight is never shown.
            if (state == 1 && !PlatePicture_.empty())
                DrawHalfMaskedH(pictures.sceneBuffer, x, PlatePicture_, y);
            // The second plate goes on both layers so that it stays visible while the entry is
            // highlighted.
            if (state == 2 && !Plate2Picture_.empty()) {
                DrawHalfMaskedH(pictures.sceneBuffer, x, Plate2Picture_, y);
                DrawHalfMaskedH(pictures.bgPicture, x, Plate2Picture_, y);
            }
        }
    }
    if (ViewType_ == view_type::kPictures) drawPercentage();
    // nextScreen becomes the composed page; highlights later copy parts of bgPicture over it.
    pictures.nextScreen = pictures.sceneBuffer;
    engine_.screen.show(pictures.nextScreen);
}

std::array<int, 3> percentagePlaces(int seen, int total) {
    // E.g. 37 of 120: p = 30, places {-1, 3, 0}; 5 of 120: p = 4, places {-1, -1, 4}.
    if (seen >= total) return {1, 0, 0};
    const int p = 100 * seen / total;
    return {-1, p > 9 ? p / 10 : -1, p % 10};
}

void Gallery::drawPercentage() {
    const auto places = percentagePlaces(PictureSeen_, PictureTotal_);
    // Each place has a fixed slot one digit width apart, so an empty place leaves a gap instead of
    // shifting the digits left.
    for (int i = 0; i < 3; ++i)
        if (places[static_cast<std::size_t>(i)] >= 0)
            DrawDigit(perX_ + i * DigitW_, perY_, places[static_cast<std::size_t>(i)]);
}

// The digit sheet holds 0 (top) to 9 (bottom), each band its image on the
// left and its mask on the right. Rows or columns that would fall outside the
// page are not drawn.
void Gallery::DrawDigit(int x, int y, int d) {
    if (DigitPicture_.width() == 0 || DigitW_ == 0 || DigitH_ == 0) return;
    Picture& page = engine_.pictures.sceneBuffer;
    // Three bytes per pixel, blended eight bytes at a time: a digit 16 pixels wide is 48 bytes,
    // which is 6 groups.
    const int groups = 3 * DigitW_ / 8;
    // A digit that would cross the page's right edge is skipped whole, while rows outside the page
    // are skipped one at a time.
    if (x < 0 || x * 3 + groups * 8 > page.rowBytes()) return;
    for (int r = 0; r < DigitH_; ++r) {
        // Digit d starts d bands down the sheet.
        const int row = y + r, source = d * DigitH_ + r;
        if (row < 0 || row >= page.height() || source >= DigitPicture_.height()) continue;
        std::uint8_t* under = page.row(row) + x * 3;
        const std::uint8_t* digit = DigitPicture_.row(source);
        // The mask half starts DigitW_ pixels into the same source row; the blend is written back
        // over the page.
        MaskBlendRow(under, digit, digit + DigitW_ * 3, groups, under);
    }
}

ViewRect Gallery::entryRect(int k) const {
    const int x = EntryX_[static_cast<std::size_t>(std::clamp(k, 0, kViewEntries))];
    const int y = EntryY_[static_cast<std::size_t>(std::clamp(k, 0, kViewEntries))];
    // Each entry's rectangle has the view's thumbnail size at that entry's own position.
    return {x, y, x + ThumbW_, y + ThumbH_};
}

const ViewRect* Gallery::buttonRect(int code) const {
    // Points into the members, so the caller sees the current rectangles; entries and mode buttons
    // give null.
    if (code == kNext) return &next_;
    if (code == kPrev) return &prev_;
    if (code == kExit) return &exit_;
    if (code >= kPageButton && code < kPageButton + kViewPageButtons)
        return &pageButtons_[static_cast<std::size_t>(code - kPageButton)].rect;
    return nullptr;
}

// The highlight fades back to the page over 16 passes, in groups of 8 pixels.
void Gallery::GlowBlend(int g, const ViewRect& r) {
    auto& pictures = engine_.pictures;
    const Picture& lit = pictures.bgPicture;
    const Picture& plain = pictures.sceneBuffer;
    Picture& out = pictures.nextScreen;
    // Rows outside the pictures are trimmed, but a rectangle starting left of the picture is not
    // drawn at all.
    if (r.x1 < 0 || r.x2 <= r.x1) return;
    const int width = std::min({lit.width(), plain.width(), out.width()});
    const int height = std::min({lit.height(), plain.height(), out.height()});
    // The width is rounded up to whole 8-pixel blocks and counted in 8-byte groups: 100 pixels
    // give 13 blocks, 39 groups, 312 bytes, 104 pixels.
    int groups = (r.x2 - r.x1 + 7) / 8 * 3;
    // Capped so that no group runs past the right edge of the narrowest picture.
    groups = std::min(groups, (width * 3 - r.x1 * 3) / 8);
    if (groups <= 0) return;
    // The weight 8 * g runs from 120 down to 0 as GalleryTick counts g down from 16.
    for (int row = std::max(r.y1, 0); row < std::min(r.y2, height); ++row)
        CrossFadeRow(lit.row(row) + r.x1 * 3, plain.row(row) + r.x1 * 3, 8 * g, groups,
                     out.row(row) + r.x1 * 3);
}

void Gallery::copyHighlight(const ViewRect& r) {
    auto& pictures = engine_.pictures;
    // The highlight layer's area is copied onto nextScreen, and only that area is shown.
    pictures.nextScreen.copyFrom(pictures.bgPicture, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, r.x1, r.y1);
    engine_.screen.showArea(pictures.nextScreen, toRect(r));
}

// --- Hit test, pointer and tick ---------------------------------------------------------

int Gallery::GalleryHitTest(int x, int y) const {
    // An entry answers only when it is seen or available (state above 1) and has a position.
    for (int k = 1; k <= kViewEntries; ++k)
        if (entry(CurrentPage_, k).state > 1 && EntryX_[static_cast<std::size_t>(k)] != kViewNoPosition &&
            entryRect(k).contains(x, y))
            return k;
    // Among next, previous and exit, the later test wins where they overlap; a page or mode button
    // active on this page wins over all three.
    int code = 0;
    if (next_.contains(x, y)) code = kNext;
    if (prev_.contains(x, y)) code = kPrev;
    if (exit_.contains(x, y)) code = kExit;
    for (int n = 0; n < kViewPageButtons; ++n) {
        const ViewButton& b = pageButtons_[static_cast<std::size_t>(n)];
        if (b.rect.contains(x, y) && b.activeOn(CurrentPage_)) return kPageButton + n;
    }
    // A view's own mode button does not respond ("VIEW_1" keeps M1 quiet).
    const int own = ViewName_.size() > 5 ? ViewName_[5] - '0' : -1;
    for (int i = 0; i < kViewModeButtons; ++i) {
        if (i == own) continue;
        const ViewButton& b = modeButtons_[static_cast<std::size_t>(i)];
        if (b.rect.contains(x, y) && b.activeOn(CurrentPage_)) return kModeButton + i;
    }
    return code;
}

std::vector<Rect> Gallery::keyTargets() const {
    std::vector<Rect> targets;
    // Nothing is offered while a picture fills the screen or another screen mode is on.
    if (Viewing_ || engine_.run.ScreenMode != screen_mode::kGallery) return targets;
    // A rectangle counts when its middle answers with its own code: an entry
    // or button hidden under another cannot be pointed at by the mouse either.
    auto add = [&](const ViewRect& r, int code) {
        // Unset or empty rectangles are skipped.
        if (unset(r) || r.x2 <= r.x1 || r.y2 <= r.y1) return;
        const Rect rect = toRect(r);
        const Point middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
        if (GalleryHitTest(middle.x, middle.y) == code) targets.push_back(rect);
    };
    for (int k = 1; k <= kViewEntries; ++k)
        if (entry(CurrentPage_, k).state > 1 && EntryX_[static_cast<std::size_t>(k)] != kViewNoPosition)
            add(entryRect(k), k);
    // With one page, the page turns lead nowhere.
    if (PageCount_ != 1) {
        add(prev_, kPrev);
        add(next_, kNext);
    }
    for (int n = 0; n < kViewPageButtons; ++n)
        add(pageButtons_[static_cast<std::size_t>(n)].rect, kPageButton + n);
    for (int i = 0; i < kViewModeButtons; ++i)
        add(modeButtons_[static_cast<std::size_t>(i)].rect, kModeButton + i);
    add(exit_, kExit);
    return targets;
}

std::optional<Rect> Gallery::leaveTarget() const {
    // There is no exit while a picture is viewed, when the view has no exit, or when something
    // else answers at its middle.
    if (Viewing_ || unset(exit_)) return std::nullopt;
    const Rect rect = toRect(exit_);
    if (GalleryHitTest(rect.x + rect.width / 2, rect.y + rect.height / 2) != kExit) return std::nullopt;
    return rect;
}

void Gallery::drawCaption(int c) {
    auto& pictures = engine_.pictures;
    const ViewRect& r = caption_;
    // The caption area is first restored from the plain page, which clears the previous title.
    pictures.nextScreen.copyFrom(pictures.sceneBuffer, r.x1, r.y1, r.x2 - r.x1, r.y2 - r.y1, r.x1, r.y1);
    if (c != 0) {
        const int cx = (r.x1 + r.x2) / 2 - 10;
        // Centred vertically for the font size, then moved up 3 pixels: an area from y 500 to 540
        // with a 24-pixel font gives 505. The text centre lies 10 pixels left of the area's
        // middle.
        const int y = (r.y2 - r.y1 - engine_.definition.FONT_SIZE) / 2 + r.y1 - 3;
        engine_.glyphs.DrawTextCentred(entry(CurrentPage_, c).title, cx, pictures.nextScreen, 0, y);
    }
    engine_.screen.showArea(pictures.nextScreen, toRect(r));
}

// What self-voicing says for a code under the pointer: an entry's title (its
// text when it has none), or the button's name.
std::string Gallery::spokenName(int code) const {
    if (code >= 1 && code <= kViewEntries) {
        const Entry& e = entry(CurrentPage_, code);
        // Empty entries say nothing; mode buttons also end with nothing below.
        if (e.state == 0) return {};
        return e.title.empty() ? e.text : e.title;
    }
    if (code == kNext) return sjisText("次へ");
    if (code == kPrev) return sjisText("前へ");
    if (code == kExit) return sjisText("戻る");
    if (code >= kPageButton && code < kModeButton)
        return sjisText("ページ") + " " + std::to_string(code - kPageButton + 1);
    return {};
}

void Gallery::GalleryMouseMove(Point at) {
    if (Viewing_ || GalleryBusy_) return;
    const int c = GalleryHitTest(at.x, at.y);
    if (c == 0) {
        // Moving off everything clears the caption when the view has one (x1 >= 0).
        if (caption_.x1 >= 0) drawCaption(0);
    } else if (c <= kViewEntries) {
        copyHighlight(entryRect(c));
        // In a scene list the title is redrawn only when the pointer reaches another entry.
        if (ViewType_ == view_type::kScenes && c != HoverCode_ && caption_.x1 >= 0) drawCaption(c);
    } else if (((c == kNext || c == kPrev) && PageCount_ != 1) || c == kExit ||
               (c >= kPageButton && c < kModeButton)) {
        // With one page the page turns are not highlighted, as keyTargets also leaves them out.
        if (const ViewRect* r = buttonRect(c); r && !unset(*r)) copyHighlight(*r);
    }
    // A code under the pointer is lit at full glow, and GalleryTick fades it once the pointer
    // leaves; codes from kGlowCodes on have no glow slot.
    if (c != 0 && c < kGlowCodes) Glow_[static_cast<std::size_t>(c)] = 16;
    // Self-voicing hears only a change of code, so moving within one entry says nothing again.
    if (c != HoverCode_) engine_.narrator.itemReached(spokenName(c));
    HoverCode_ = c;
}

void Gallery::GalleryTick() {
    if (Viewing_) return;
    const std::uint32_t q = tickCount_++;
    // In the music room every 32nd tick relights the next button and the playing track's entry;
    // the entry's 32 takes twice as long to fade.
    if (ViewType_ == view_type::kMusicRoom && q % 32 == 31 && PlayingTrack_ != 0) {
        Glow_[kNext] = 16;
        Glow_[static_cast<std::size_t>(PlayingTrack_)] = 32;
    }
    bool blended = false;
    const auto fade = [&](int code, const ViewRect& r) {
        int& g = Glow_[static_cast<std::size_t>(code)];
        // The item under the pointer keeps its highlight. g is counted down before blending, so 16
        // gives blends at 15 down to 0.
        if (g == 0 || code == HoverCode_) return;
        --g;
        GlowBlend(g, r);
        blended = true;
    };
    for (int k = 1; k <= kViewEntries; ++k)
        fade(k, entryRect(k));
    // buttonRect gives a rectangle for each of kNext, kPrev and kExit, so the pointer is not null
    // here.
    for (int code = kNext; code <= kExit; ++code)
        fade(code, *buttonRect(code));
    for (int n = 0; n < kViewPageButtons; ++n)
        fade(kPageButton + n, pageButtons_[static_cast<std::size_t>(n)].rect);
    // The screen is updated at most once per tick, and only when some glow changed.
    if (blended) engine_.screen.show(engine_.pictures.nextScreen);
}

} // namespace veskar
