/*
 * Carries a choice from its display to the chosen body. runSelect and runClickmap fill the State
 * through collectChoices. The select bar setup draws every choice twice, plain into nextScreen and
 * lit into highlightScreen_, so updateHover only has to copy one choice's area from either picture
 * as the pointer moves. Outside the tree, a choice made by choose, takeChoice or choiceTick ends
 * in enterChosenBody, which jumps the interpreter to the stored body offset. hoverIndex is
 * 1-based, and 0 or -1 means no choice is under the pointer.
 */
#include "script/choices.h"

#include <algorithm>

#include "core/bounded_numbers.h"
#include "graphics/kernels.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
// blinkChosenBar waits this long after each frame, lit on even frames and plain on odd ones, so
// both frame counts end on the plain bar.
constexpr int kBlinkPeriodMs = 100;
constexpr int kBlinkFrames = 4;
constexpr int kReplayBlinkFrames = 14;
// Where the keyboard puts the pointer on a window choice bar.
constexpr int kPointerFromBarRight = 57;
// pointerForChoice puts the pointer 57 pixels left of the bar's right end and 31 below the
// choice's top: bar left 200, width 400, list top 225 and pitch 50 give (543, 306) for index 1.
constexpr int kPointerBelowBarTop = 31;
// String slots that name the choice sounds: a choice made plays slot 8's
// sound when slot 7 names one.
constexpr int kChooseSoundSwitchSlot = 7;
constexpr int kChooseSoundSlot = 8;
} // namespace

Choices::Choices(Engine& engine) : engine_(engine) {}

// choiceCount, the texts and the targets stay in place; the next select or click map sets them
// again.
void Choices::clear() {
    engine_.run.ChoiceMode = choice_mode::kNone;
    st_.autoChoice = 0;
    st_.autoTicks = 0;
    st_.hoverIndex = 0;
}

// A choice whose condition fails is left out without a gap.
void Choices::collectChoices(bool clickmap) {
    auto& interp = engine_.interp;
    const std::span<const std::uint8_t> script(interp.MainScriptBuffer->data(),
                                               static_cast<std::size_t>(interp.state().scriptSize));
    st_.autoChoice = st_.autoTicks = 0;
    int n = 0;
    for (const ChoiceLine& line : readChoiceLines(script, interp.state().readPos, clickmap)) {
        if (n >= kMaxChoices) break;
        // A failing condition skips the line without using up a number, so later choices move up:
        // if the second of three fails, the third becomes choice 2.
        if (!line.condition.empty() && !engine_.vars.evalCondition(line.condition)) continue;
        switch (line.kind) {
        case ChoiceLine::Kind::Text:
            // A click map's region keeps its name where the line gives no text.
            if (!clickmap || !line.text.empty()) st_.choiceText[n] = line.text;
            break;
        case ChoiceLine::Kind::Slot:
            st_.choiceText[n] = interp.stringSlot(line.slot);
            break;
        // An automatic line takes a choice number of its own, n + 1, and leaves that number's text
        // as it was.
        case ChoiceLine::Kind::Auto:
            st_.autoChoice = n + 1;
            // The clamp keeps count × 20 within int, at most 107374182 × 20 = 2147483640 ticks. A
            // negative count gives 0, which choiceTick takes on its first tick; "@5" gives 100.
            st_.autoTicks = std::clamp(line.count, 0, 0x7FFFFFFF / 20) * 20;
            break;
        }
        st_.choiceTarget[n] = line.bodyStart;
        ++n;
    }
    // For a click map, n counts the lines matched to the regions in order, and the larger count is
    // kept. Regions without a line stay choosable, and three regions with four lines, the last one
    // "@", give four choices.
    st_.choiceCount = clickmap ? std::max(st_.choiceCount, n) : n;
}

void Choices::runSelect() {
    auto& run = engine_.run;
    engine_.sound.PlaySoundByName("SSE02");
    run.Busy = 1;
    const bool fullScreen = engine_.vars.S(reg::kFullScreenText) == 1;
    run.ChoiceMode = fullScreen ? choice_mode::kFullScreen : choice_mode::kWindow;
    collectChoices(false);
    // This is saved before either bar setup draws, so restoreChoiceScreen can put back the screen
    // without bars.
    savedScreen_ = engine_.pictures.nextScreen;
    if (fullScreen)
        setUpFullScreenBars();
    else
        setUpWindowBars();

    auto& S = engine_.vars;
    // In a replay, a mark outside the recorded list falls back to choice 1. The mark advances
    // either way, so each later select in the scene reads the next recorded entry.
    if (S.S(reg::kRecollectionState) == 2) {
        // A recollection replay takes the choice the player made when the scene was recorded.
        const int step = S.S(reg::kRecollectionMark);
        const bool recorded = step >= 0 && step < static_cast<int>(recordedChoices.size());
        st_.hoverIndex = recorded ? recordedChoices[static_cast<std::size_t>(step)] : 1;
        S.S(reg::kRecollectionMark) = step + 1;
        run.Busy = 0;
        choose(MouseButton::Left);
        return;
    }
    engine_.narrator.choicesShown(st_.choiceCount);
    // -1 equals no result of choiceAt, not even 0, so the updateHover below always redraws every
    // bar once.
    st_.hoverIndex = -1;
    updateHover(engine_.input.pointerPosition());
    run.Busy = 0;
}

void Choices::setUpFullScreenBars() {
    auto& pics = engine_.pictures;
    const auto& d = engine_.definition;
    Picture& next = pics.nextScreen;
    highlightScreen_ = next;
    // Full-screen choices use the wide bars; a game without them gets the narrow ones.
    const bool wide = !pics.sys_sww.empty();
    const Picture& bar = wide ? pics.sys_sww : pics.sys_sw;
    const Picture& lit = wide ? pics.sys_sww2 : pics.sys_sw2;
    const int w = bar.width(), h = bar.height();
    const int firstRow = engine_.layout.state().textRow;
    for (int n = 0; n < st_.choiceCount; ++n) {
        ChoiceRect& r = st_.choiceRect[n];
        r.x1 = (800 - w) / 2;
        r.x2 = r.x1 + w;
        // The row is computed in 64 bits before clamping. Choice n sits on text row textRow + n,
        // so an offset of 100, a pitch of 40 and textRow 2 put choice 0 at 180.
        r.y1 = clampCoordinate(static_cast<std::int64_t>(d.TX2_OFS_Y) +
                               static_cast<std::int64_t>(firstRow + n) * d.TX2_PITCH_Y);
        r.y2 = r.y1 + h / 2;
        DrawHalfMaskedV(next, r.x1, bar, r.y1);
        DrawHalfMaskedV(highlightScreen_, r.x1, lit, r.y1);
        const int cx = (r.x1 + r.x2) / 2;
        engine_.glyphs.DrawTextCentred(st_.choiceText[n], cx, next, 7, r.y1 + 5);
        engine_.glyphs.DrawTextCentred(st_.choiceText[n], cx, highlightScreen_, 4, r.y1 + 5);
    }
    engine_.glyphs.SetTextColour(0);
    engine_.screen.show(next);
}

void Choices::setUpWindowBars() {
    auto& pics = engine_.pictures;
    const auto& d = engine_.definition;
    Picture& next = pics.nextScreen;
    // The list is centred on SELECT_Y_POS with the half pitch truncated: position 300, pitch 50
    // and three choices give a top of 225, and pitch 51 gives the same.
    st_.choiceListTop = clampCoordinate(static_cast<std::int64_t>(d.SELECT_Y_POS) -
                                        static_cast<std::int64_t>(d.SELECT_Y_PITCH / 2) * st_.choiceCount);
    highlightScreen_ = next;
    std::size_t longest = 0;
    for (int n = 0; n < st_.choiceCount; ++n)
        longest = std::max(longest, st_.choiceText[n].size());
    // The wide bars exist only in games that ask for them (SELECT_EXPAND).
    const bool wide = d.SELECT_EXPAND != 0 &&
                      static_cast<std::int64_t>(longest) >= 2 * static_cast<std::int64_t>(d.SELECT_EXPAND);
    const Picture& bar = wide ? pics.sys_sww : pics.sys_sw;
    const Picture& lit = wide ? pics.sys_sww2 : pics.sys_sw2;
    st_.choiceBarWidth = bar.width();
    st_.choiceBarLeft = (800 - st_.choiceBarWidth) / 2;
    for (int n = 0; n < st_.choiceCount; ++n) {
        const int y = clampCoordinate(static_cast<std::int64_t>(n) * d.SELECT_Y_PITCH + st_.choiceListTop);
        DrawHalfMaskedV(next, st_.choiceBarLeft, bar, y);
        DrawHalfMaskedV(highlightScreen_, st_.choiceBarLeft, lit, y);
        const int textY = y + bar.height() / 4 - d.FONT_SIZE / 2 - 3;
        engine_.glyphs.DrawTextCentred(st_.choiceText[n], 400, next, 0, textY);
        engine_.glyphs.DrawTextCentred(st_.choiceText[n], 400, highlightScreen_, 2, textY);
    }
    engine_.glyphs.SetTextColour(0);
    engine_.screen.show(next);
}

ChoiceRect Choices::hoverArea(int index) const {
    // Full-screen and click-map choices light up in their own rectangles. A window choice's area
    // runs the full pitch from its row top across the bar width, so neighbouring areas meet
    // without a gap.
    if (engine_.run.ChoiceMode != choice_mode::kWindow) return st_.choiceRect[index];
    const int pitch = engine_.definition.SELECT_Y_PITCH;
    const int top = st_.choiceListTop + index * pitch;
    return {400 - st_.choiceBarWidth / 2, top, 400 + st_.choiceBarWidth / 2, top + pitch};
}

int Choices::choiceAt(Point p) const {
    const int mode = engine_.run.ChoiceMode;
    if (mode == choice_mode::kWindow) {
        const int pitch = engine_.definition.SELECT_Y_PITCH;
        const int w = st_.choiceBarWidth;
        const std::int64_t bottom = st_.choiceListTop + static_cast<std::int64_t>(pitch) * st_.choiceCount;
        // A zero or negative pitch matches nothing, which also keeps the division below from
        // dividing by zero. The comparisons are strict, so a point on the list's top edge or on a
        // bar's side misses.
        if (pitch <= 0 || !(400 - w / 2 < p.x && p.x < 400 + w / 2) ||
            !(st_.choiceListTop < p.y && p.y < bottom))
            return 0;
        // With top 225 and pitch 50, y 280 gives 55 / 50 + 1 = 2.
        return (p.y - st_.choiceListTop) / pitch + 1;
    }
    if (mode == choice_mode::kClickmap) return clickmapChoiceAt(p);
    for (int n = 0; n < st_.choiceCount; ++n)
        if (st_.choiceRect[n].containsStrictly(p)) return n + 1;
    return 0;
}

void Choices::drawChoice(int index, bool highlighted) {
    engine_.screen.showArea(highlighted ? highlightScreen_ : engine_.pictures.nextScreen,
                            hoverArea(index).area());
}

void Choices::updateHover(Point p) {
    const int mode = engine_.run.ChoiceMode;
    if (mode != choice_mode::kWindow && mode != choice_mode::kFullScreen && mode != choice_mode::kClickmap)
        return;
    const int hovered = choiceAt(p);
    // Nothing is drawn again while the pointer stays over the same choice, or over none.
    if (hovered == st_.hoverIndex) return;
    const int left = st_.hoverIndex;
    st_.hoverIndex = hovered;
    if (hovered >= 1 && hovered <= st_.choiceCount) {
        std::string_view text = st_.choiceText[hovered - 1];
        // A click map's lines may keep the region's own marks ("*", "#") before the text.
        if (mode == choice_mode::kClickmap)
            text.remove_prefix(std::min(text.find_first_not_of("*#"), text.size()));
        engine_.narrator.itemReached(text);
    }
    if (mode == choice_mode::kClickmap) {
        clickmapHoverChanged(left, hovered);
        return;
    }
    // Every bar is drawn again, the hovered one from the lit picture and the rest from nextScreen.
    for (int n = 0; n < st_.choiceCount; ++n)
        drawChoice(n, n + 1 == hovered);
}

Point Choices::pointerForChoice(int index) const {
    const int pitch = engine_.definition.SELECT_Y_PITCH;
    const int right = st_.choiceBarLeft + st_.choiceBarWidth;
    return {right - kPointerFromBarRight, st_.choiceListTop + kPointerBelowBarTop + index * pitch};
}

void Choices::playChooseSound() {
    const auto& interp = engine_.interp;
    if (!interp.stringSlot(kChooseSoundSwitchSlot).empty())
        engine_.sound.PlaySoundByName(interp.stringSlot(kChooseSoundSlot));
    else
        engine_.sound.PlaySoundByName("SSE01");
}

void Choices::blinkChosenBar() {
    auto& run = engine_.run;
    const int frames = engine_.vars.S(reg::kRecollectionState) == 2 ? kReplayBlinkFrames : kBlinkFrames;
    const int chosen = st_.hoverIndex - 1;
    run.Busy = 1;
    engine_.frameTimer.FrameTimerStart();
    for (int i = 0; i < frames && !run.closeRequested(); ++i) {
        drawChoice(chosen, i % 2 == 0);
        engine_.frameTimer.FrameTimerWait(kBlinkPeriodMs);
    }
    run.Busy = 0;
}

void Choices::recordChoice(int item) {
    auto& S = engine_.vars;
    if (S.S(reg::kRecollectionState) != 1) return;
    const int at = S.S(reg::kRecollectionStep);
    // Steps outside 0 to 999 record nothing and leave the step where it is.
    if (at < 0 || at >= kMaxRecordedChoices) return;
    // The list grows to reach the step, and any entries skipped on the way hold 0.
    if (recordedChoices.size() <= static_cast<std::size_t>(at))
        recordedChoices.resize(static_cast<std::size_t>(at) + 1);
    recordedChoices[static_cast<std::size_t>(at)] = item;
    S.S(reg::kRecollectionStep) = at + 1;
}

void Choices::choose(MouseButton) {
    auto& run = engine_.run;
    auto& S = engine_.vars;
    const int mode = run.ChoiceMode;
    if (mode == choice_mode::kTree) {
        // Every click on the tree sounds; the tree itself decides whether a bar was chosen. It
        // records nothing for a recollection scene: a replay never shows the tree again to take it.
        playChooseSound();
        st_.autoChoice = st_.autoTicks = 0;
        engine_.tree.treeChoose();
        return;
    }
    // A click on no choice plays no sound, records nothing and leaves the choice on screen.
    if (st_.hoverIndex <= 0 || st_.hoverIndex > st_.choiceCount) return;

    playChooseSound();
    recordChoice(st_.hoverIndex);
    st_.autoChoice = st_.autoTicks = 0;

    // The window bars blink, then the screen without bars returns, and a new page starts when the
    // window is up.
    if (mode == choice_mode::kWindow) {
        blinkChosenBar();
        S.S(reg::kSecondParts) = 0;
        run.ChoiceMode = choice_mode::kNone;
        restoreChoiceScreen();
        if (run.WindowShown) engine_.layout.newPage();
    } else if (mode == choice_mode::kFullScreen) {
        S.S(reg::kSecondParts) = 0;
        engine_.layout.newPage();
    } else if (mode == choice_mode::kClickmap) {
        // With second parts on, the chosen region's area is copied from secondPartsSheet into
        // nextScreen, so the region keeps that look whenever nextScreen is shown again. Otherwise
        // the whole nextScreen is shown, which clears any region lit from the parts picture.
        const ChoiceRect& r = st_.choiceRect[st_.hoverIndex - 1];
        if (S.S(reg::kSecondParts) == 1) {
            const Rect area = r.area();
            engine_.pictures.nextScreen.copyFrom(engine_.pictures.secondPartsSheet, area.x, area.y,
                                                 area.width, area.height, area.x, area.y);
            engine_.screen.showArea(engine_.pictures.secondPartsSheet, area);
        } else {
            engine_.screen.show(engine_.pictures.nextScreen);
        }
        S.S(reg::kSecondParts) = 0;
        engine_.host.setCursorShape(0);
    }
    enterChosenBody();
}

bool Choices::takeChoice(int item) {
    const int mode = engine_.run.ChoiceMode;
    if (mode != choice_mode::kWindow && mode != choice_mode::kFullScreen && mode != choice_mode::kClickmap)
        return false;
    if (item < 1 || item > st_.choiceCount) return false;
    st_.hoverIndex = item;
    choose(MouseButton::Left);
    return true;
}

void Choices::enterChosenBody() {
    // hoverIndex must lie in 1 to choiceCount here; choose and choiceTick check this before
    // calling.
    engine_.interp.jumpTo(st_.choiceTarget[st_.hoverIndex - 1]);
    engine_.vars.S(reg::kBacktoPoint) = 0;
    engine_.run.ChoiceMode = choice_mode::kNone;
}

// The screen without the bars, also in nextScreen: whatever shows the screen
// again later (the window shown again, the text log closing, the title's
// window) must not bring the bars back.
void Choices::restoreChoiceScreen() {
    if (savedScreen_.empty()) return;
    engine_.pictures.nextScreen = savedScreen_;
    engine_.screen.show(savedScreen_);
}

void Choices::choiceTick() {
    if (st_.autoChoice == 0) return;
    // The count goes down before the test, so 100 ticks fire on the hundredth call, and 0 ticks
    // fire on the first call, since the count falls to -1.
    if (--st_.autoTicks > 0) return;
    st_.hoverIndex = std::clamp(st_.autoChoice, 1, std::max(1, st_.choiceCount));
    st_.autoChoice = st_.autoTicks = 0;
    engine_.vars.S(reg::kSecondParts) = 0;
    // Unlike choose, an automatic choice plays no sound, records nothing and does not blink; with
    // no choices, the countdown ends without a jump.
    if (st_.choiceCount == 0) return;
    enterChosenBody();
}

} // namespace veskar
