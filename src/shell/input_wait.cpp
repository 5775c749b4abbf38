/*
 * Lets a caller other than the mouse and keys see what the engine waits for and take an open
 * choice. openChoice reports a choice that may be taken now, or none while the engine is busy or
 * the yes/no band, the text log or the settings screen covers it. takeOpenChoice takes an item on
 * the map or among the choices and returns words for it. inputWait names in words the input the
 * engine waits for, or nothing when it will go on by itself.
 */
#include "shell/input_wait.h"

#include "core/sjis.h"
#include "script/registers.h"
#include "shell/engine.h"

namespace veskar {

namespace {
bool choiceCovered(Engine& engine) {
    const RunState& run = engine.run;
    return run.Busy || run.ConfirmKind != 0 || run.BacklogOpen || engine.config.simpleScreenShown();
}
} // namespace

std::optional<OpenChoice> openChoice(Engine& engine) {
    const RunState& run = engine.run;
    if (choiceCovered(engine)) return std::nullopt;
    // On the map the exits are offered only once its pictures are loaded.
    if (run.ScreenMode == screen_mode::kMap) {
        if (!engine.map.picturesLoaded()) return std::nullopt;
        return OpenChoice{engine.map.exitCount(), engine.map.firstNewExit()};
    }
    if (run.ScreenMode != screen_mode::kPlay) return std::nullopt;
    const int mode = run.ChoiceMode;
    if (mode != choice_mode::kWindow && mode != choice_mode::kFullScreen && mode != choice_mode::kClickmap)
        return std::nullopt;
    const Choices::State& shown = engine.choices.state();
    // A choice the game makes by itself, or one with no items, is not offered.
    if (shown.autoChoice != 0 || shown.choiceCount == 0) return std::nullopt;
    return OpenChoice{shown.choiceCount, 1};
}

std::optional<std::string> takeOpenChoice(Engine& engine, int item) {
    if (engine.run.ScreenMode == screen_mode::kMap) {
        if (!engine.map.takeExit(item)) return std::nullopt;
        // Map item 0 is the return area. Choice items count from 1, and the text is converted from
        // CP932 to UTF-8 before the choice is taken.
        return item == 0 ? "the return area" : "exit " + std::to_string(item);
    }
    if (item < 1 || item > engine.choices.state().choiceCount) return std::nullopt;
    std::string text = cp932ToUtf8(engine.choices.state().choiceText[static_cast<std::size_t>(item - 1)]);
    if (!engine.choices.takeChoice(item)) return std::nullopt;
    return text;
}

// The yes/no band, the text log and the settings screen are checked before the screen mode, and
// Busy silences only play mode.
std::optional<std::string_view> inputWait(Engine& engine) {
    const RunState& run = engine.run;
    if (run.ConfirmKind != 0) return "an answer to the question on screen";
    if (run.BacklogOpen) return "the text log to close";
    if (engine.config.simpleScreenShown()) return "the settings screen to close";
    switch (run.ScreenMode) {
    case screen_mode::kPlay:
        break;
    case screen_mode::kWindowHidden:
        return "a click to show the message window again";
    case screen_mode::kMap:
        return "a place on the map";
    case screen_mode::kGallery:
        return "a click in the gallery";
    case screen_mode::kRecollection:
        return "a scene of the recollection menu";
    case screen_mode::kPageRecall:
        return "the page recall to close";
    default:
        return std::nullopt; // rolls and scrolls end by themselves
    }
    if (run.Busy) return std::nullopt;
    switch (run.ChoiceMode) {
    case choice_mode::kNone:
        break;
    case choice_mode::kTree:
        return "a bar of the selection tree";
    case choice_mode::kClickmap:
        if (engine.choices.state().autoChoice != 0) return std::nullopt;
        return "a region of the click map";
    default:
        if (engine.choices.state().autoChoice != 0) return std::nullopt;
        return "a choice";
    }
    // Timed waits and voice waits end by themselves.
    if (run.WaitTicks != 0 || run.WaitVoice) return std::nullopt;
    if (run.ClickWaitKind != click_wait::kNone) {
        // Skip mode passes every click wait, auto mode turns the page by itself.
        if (run.SkipActive || engine.options.holdSkip || engine.vars.S(reg::kAutoLevel) != 0)
            return std::nullopt;
        return "a click";
    }
    // Only a negative WaitPasses waits for a click; zero or a positive count gives nothing.
    if (run.WaitPasses < 0) return "a click";
    return std::nullopt;
}

} // namespace veskar
