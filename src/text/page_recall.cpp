/*
 * Records each finished page and lets the player step back through earlier ones. RecordPage copies
 * the layout's page grid, the scene's picture names, the overlay opacity, the text mode, the slot
 * registers and the voices collected for the page into a RecordedPage, then hands it to the
 * backlog. OpenPageRecall saves what the game is showing and switches the screen mode.
 * PageRecallStep moves RecallDepth and calls DrawRecalledPage, which rebuilds the scene, window
 * and text from one record. ClosePageRecall gives back the saved state. Depth counts back from
 * `newest`, which is PageCounter plus midPageWait().
 */
#include "text/page_recall.h"

#include <algorithm>

#include "graphics/scene_args.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
constexpr int kRecallTextColour = 4; // yellow
constexpr std::size_t kVoiceNameMax = 128;
constexpr int kCloseTransition = 1;

// The characters of grid rows [first, last) in reading order. A cell a
// character does not fill holds 0, and no byte of a character is 0.
std::string gridText(const std::array<std::uint8_t, kHistoryTextBytes>& text, int first, int last) {
    std::string out;
    for (int r = first; r < last; ++r)
        for (int c = 0; c < kPageColumns; ++c)
            if (const auto b = text[static_cast<std::size_t>(r * kPageColumns + c)]; b != 0)
                out += static_cast<char>(b);
    return out;
}
} // namespace

bool PageRecall::open() const { return engine_.run.ScreenMode == screen_mode::kPageRecall; }

// Folds the register to 0 or 1 so it can be added straight onto PageCounter.
int PageRecall::midPageWait() const { return engine_.vars.S(reg::kMidPageWait) != 0 ? 1 : 0; }

void PageRecall::RecordPage(bool stillOpen) {
    auto& vars = engine_.vars;
    RecordedPage page;
    const PageGrid& grid = engine_.layout.state().pageGrid;
    // Grid row r lands at offset r * kPageColumns of the flat text array, so the grid's rows times
    // kPageColumns must fit kHistoryTextBytes.
    for (std::size_t r = 0; r < grid.size(); ++r)
        std::copy(grid[r].begin(), grid[r].end(),
                  page.text.begin() + static_cast<std::ptrdiff_t>(r * kPageColumns));
    // Stored as "background,sprites"; DrawRecalledPage splits this at the first comma.
    page.pictures = engine_.scene.bgName + "," + engine_.scene.spriteList;
    page.overlayOpacity = vars.S(reg::kOverlayOpacity);
    page.fullScreenText = vars.S(reg::kFullScreenText);
    for (int i = 0; i < kHistorySlotRegisters; ++i) {
        page.slotX[static_cast<std::size_t>(i)] = vars.S(reg::kSlotX + i);
        page.slotY[static_cast<std::size_t>(i)] = vars.S(reg::kSlotY + i);
    }
    page.voices = engine_.sound.PageVoiceList;
    engine_.backlog.RecordPage(std::move(page));
    // Cleared only after the copy, so the next page starts its own voice list.
    engine_.sound.PageVoiceList.clear();
    vars.S(reg::kMidPageWait) = 0;
    if (stillOpen) engine_.backlog.reopenLastPage();
}

bool PageRecall::OpenPageRecall() {
    auto& vars = engine_.vars;
    auto& run = engine_.run;
    if (vars.S(reg::kSavingAllowed) == 0) return false;
    if (run.ScreenMode != screen_mode::kPlay || run.BacklogOpen) return false;
    // Without an earlier page there is nothing to look back at.
    const std::int64_t newest = std::int64_t{engine_.backlog.PageCounter} + midPageWait();
    if (newest < 2) return false;

    // Saved before DrawRecalledPage overwrites the slot registers, the full-screen flag, the
    // background and the sprites.
    rememberedFullScreen_ = vars.S(reg::kFullScreenText);
    rememberedBackground_ = engine_.pictures.bgPicture;
    rememberedSprites_ = engine_.scene.spriteList;
    for (int i = 0; i < kHistorySlotRegisters; ++i) {
        rememberedSlotX_[static_cast<std::size_t>(i)] = vars.S(reg::kSlotX + i);
        rememberedSlotY_[static_cast<std::size_t>(i)] = vars.S(reg::kSlotY + i);
    }
    engine_.input.UpdateCommandAvailability();
    RecallDepth = 2;
    run.ScreenMode = screen_mode::kPageRecall;
    DrawRecalledPage(newest - RecallDepth);
    return true;
}

// Only the sign of `direction` counts. Going back stops at kHistoryPages or when the slot would
// drop below 0: with newest 6, depth 6 draws slot 0 and the next step back does nothing. Going
// forward from depth 2 reaches 1, which is the page already on screen, so the recall closes.
void PageRecall::PageRecallStep(int direction) {
    if (!open() || direction == 0) return;
    const std::int64_t newest = std::int64_t{engine_.backlog.PageCounter} + midPageWait();
    if (direction < 0) {
        if (RecallDepth >= kHistoryPages || newest - RecallDepth <= 0) return;
        ++RecallDepth;
    } else {
        --RecallDepth;
        if (RecallDepth <= 1) {
            ClosePageRecall();
            return;
        }
    }
    DrawRecalledPage(newest - RecallDepth);
}

void PageRecall::DrawRecalledPage(std::int64_t k) {
    auto& vars = engine_.vars;
    auto& pictures = engine_.pictures;
    auto& window = engine_.window;
    auto& scene = engine_.scene;
    const RecordedPage& page = engine_.backlog.recordedPage(k);

    for (int i = 0; i < kHistorySlotRegisters; ++i) {
        vars.S(reg::kSlotX + i) = page.slotX[static_cast<std::size_t>(i)];
        vars.S(reg::kSlotY + i) = page.slotY[static_cast<std::size_t>(i)];
    }
    const std::string_view description = page.pictures;
    // With no comma, the whole string names the background and the sprite list is empty.
    const std::size_t comma = description.find(',');
    const std::string_view background = description.substr(0, comma);
    const std::string_view sprites =
        comma == std::string_view::npos ? std::string_view() : description.substr(comma + 1);
    scene.loadBackground(background);
    scene.SetSprites(sprites);
    scene.ComposeScene();
    if (!isColourName(background)) scene.ApplyScreenFilter();

    // Cleared so ComposeMessageWindow builds the window over the newly composed scene instead of
    // reusing the cached one.
    window.ComposedWindowValid = false;
    vars.S(reg::kFullScreenText) = page.fullScreenText;
    // In full-screen mode ComposeMessageWindow fills DarkenedScreen, which becomes the screen. In
    // window mode nextScreen must hold the scene before the composed window is copied onto it at
    // the window offset.
    if (engine_.layout.fullScreenText()) {
        window.ComposeMessageWindow();
        pictures.nextScreen = window.DarkenedScreen;
    } else {
        pictures.nextScreen = pictures.sceneBuffer;
        window.ComposeMessageWindow();
        const auto& d = engine_.definition;
        const Picture& composed = window.ComposedWindow;
        pictures.nextScreen.copyFrom(composed, 0, 0, composed.width(), composed.height(), d.TXW_OFS_X,
                                     d.TXW_OFS_Y);
    }
    // The bar stood on the page as it was read.
    engine_.quickBar.DrawQuickBar(0);

    PageGrid grid{};
    for (std::size_t r = 0; r < grid.size(); ++r)
        std::copy_n(page.text.begin() + static_cast<std::ptrdiff_t>(r * kPageColumns), kPageColumns,
                    grid[r].begin());
    // The recall colour is set only around drawPage and then reset to 0.
    engine_.glyphs.SetTextColour(kRecallTextColour);
    engine_.layout.drawPage(grid);
    engine_.glyphs.SetTextColour(0);
    // The first row holds the speaker's name unless the text fills the screen.
    const bool named = !engine_.layout.fullScreenText();
    engine_.narrator.pageRecalled(named ? gridText(page.text, 0, 1) : std::string(),
                                  gridText(page.text, named ? 1 : 0, kPageRows));

    const std::string_view voices = page.voices;
    // The first voice runs up to the first space, at most kVoiceNameMax bytes. If there is no
    // space, find gives npos and the whole list is taken up to that cap. For example, "v01 v02"
    // plays "v01".
    const std::string_view voice = voices.substr(0, std::min(voices.find(' '), kVoiceNameMax));
    if (!voice.empty()) engine_.sound.PlaySoundByName(voice);
    engine_.screen.show(pictures.nextScreen);
}

// Restores registers, background, sprites and text mode before leaving recall mode, so
// UpdateScreen redraws the game as it stood.
void PageRecall::ClosePageRecall() {
    if (!open()) return;
    auto& vars = engine_.vars;
    engine_.glyphs.resetTextColour();
    vars.S(reg::kQuickSkipLit) = 0;
    for (int i = 0; i < kHistorySlotRegisters; ++i) {
        vars.S(reg::kSlotX + i) = rememberedSlotX_[static_cast<std::size_t>(i)];
        vars.S(reg::kSlotY + i) = rememberedSlotY_[static_cast<std::size_t>(i)];
    }
    // The background as it stood, whether or not a name can load it again.
    engine_.pictures.bgPicture = std::move(rememberedBackground_);
    // The moved-from picture is reassigned, so no state from this recall is kept for the next one.
    rememberedBackground_ = Picture();
    engine_.scene.SetSprites(rememberedSprites_);
    vars.S(reg::kFullScreenText) = rememberedFullScreen_;
    engine_.run.ScreenMode = screen_mode::kPlay;
    RecallDepth = 0;
    engine_.screen.UpdateScreen(kCloseTransition);
    engine_.input.UpdateCommandAvailability();
}

} // namespace veskar
