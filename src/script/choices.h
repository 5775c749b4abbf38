#pragma once
// Choices: `select` shows up to 32 text choices as bars, `clickmap` turns
// regions of the screen into choices. Both read their choices from the block
// after the command, wait for the player and continue in the chosen body.
// The selection tree shares the choice state and the choose operation.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/picture.h"
#include "platform/host.h"
#include "script/choice_lines.h"
#include "script/clickmap_regions.h"

namespace veskar {

class Engine;
enum class MouseButton;

// What `ChoiceMode` holds.
namespace choice_mode {
constexpr int kNone = 0;
constexpr int kWindow = 1;     // `select` over the message window
constexpr int kFullScreen = 2; // `select` in full-screen text mode
constexpr int kClickmap = 4;
constexpr int kTree = 6; // the selection tree
} // namespace choice_mode

struct ChoiceRect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool containsStrictly(Point p) const { return x1 < p.x && p.x < x2 && y1 < p.y && p.y < y2; }
    Rect area() const { return {x1, y1, x2 - x1, y2 - y1}; }
    bool operator==(const ChoiceRect&) const = default;
};

class Choices {
public:
    explicit Choices(Engine& engine);

    // What a saved game holds of a choice on screen.
    struct State {
        int choiceCount = 0;
        std::array<std::string, kMaxChoices> choiceText; // Shift-JIS, at most 64 bytes
        std::array<std::int32_t, kMaxChoices> choiceTarget{};
        std::array<ChoiceRect, kMaxChoices> choiceRect{};
        int hoverIndex = 0; // 1-based; 0 none
        int autoChoice = 0;
        int autoTicks = 0;
        int choiceListTop = 0;
        int choiceBarWidth = 0;
        int choiceBarLeft = 0;
    };
    const State& state() const { return st_; }

    // The `select` command: the block after the current line.
    void runSelect();
    // The `clickmap` command: the regions of section `name` of "map".
    void runClickmap(std::string_view name);
    // The pointer is at `p`: highlights the choice under it.
    void updateHover(Point p);
    // A click while a choice is on screen.
    void choose(MouseButton button);
    // Takes choice `item` (1-based, among the choices shown) of a `select` or
    // `clickmap` as a click on it would; false when there is no such choice.
    bool takeChoice(int item);
    // Shows the screen as it was before the choices were drawn.
    void restoreChoiceScreen();
    // Every timer tick while a choice is on screen: the automatic choice.
    void choiceTick();
    // Forgets the choice (a script is entered, a game is loaded).
    void clear();

    // Where the pointer goes to point at choice `index` (0-based) of a window
    // choice: the keyboard moves it there.
    Point pointerForChoice(int index) const;

    // The choices made while a recollection scene was recorded, in order; a
    // replay of the scene takes them again.
    static constexpr int kMaxRecordedChoices = 1000;
    std::vector<int> recordedChoices;
    // While a recollection scene is recorded (S151 = 1), `item` (1-based) is
    // added to its choices; the map's destinations count as choices too.
    void recordChoice(int item);

private:
    // Reads the choice lines after the command into the choice state. For a
    // click map they name the regions already read, in order.
    void collectChoices(bool clickmap);
    void setUpFullScreenBars();
    void setUpWindowBars();
    // The area a choice lights up in.
    ChoiceRect hoverArea(int index) const;
    void drawChoice(int index, bool highlighted);
    int choiceAt(Point p) const;
    int clickmapChoiceAt(Point p) const;
    void clickmapHoverChanged(int left, int entered);
    void blinkChosenBar();
    void playChooseSound();
    // Continues the script in the chosen body.
    void enterChosenBody();

    Engine& engine_;
    State st_;
    std::vector<ClickmapRegion> regions_;
    Picture savedScreen_;
    Picture highlightScreen_;
};

} // namespace veskar
