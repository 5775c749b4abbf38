#pragma once
// The timed events of a headless run, read from an --input file.
//
//   # a comment
//   500 click left 400 300      move there, press and release a button
//   500 press right 10 20       press only; `release` lets go
//   600 move 120 80             move the pointer
//   700 key down Ctrl           keys: a letter or digit, or Ctrl, Shift, Return,
//   900 key up Ctrl             Space, Escape, Backspace, Tab, Delete, Up, Down,
//                               Left, Right, PageUp, PageDown, Home, End, F1-F12;
//                               Alt+NAME holds Alt (Alt+Return: full screen,
//                               Alt+V: self-voicing on or off)
//   800 wheel -120 400 300      wheel turned (negative: towards the player)
//   1000 close                  the player closes the window
//   1200 menu スキップ          the first popup menu shown from then on picks the
//                               item with this caption (UTF-8); a menu with no
//                               pick stays open until the next click
//   answer cancel               the next message box or dialog is answered so
//                               (ok, cancel, yes, no); answers are used in order
//   dialog config Vol3 -1500 Delay 1 ok
//                               the next configuration dialog: each setting
//                               changed in turn (FontName "ＭＳ 明朝" takes a
//                               quoted face), `default` presses "Default",
//                               `voice` the voice button; it then closes
//   dialog name 山田 太郎          the next name entry: "ＯＫ" with these names;
//                               `dialog name default` presses "デフォルト"
//                               first, `dialog name close` closes it unchanged
//   dialog slotname ok "夜の灯台"  the next recollection slot naming dialog: OK with
//   dialog slotname cancel      this text (quoted when it has blanks), or Cancel
//   dialog save 3               the save/load list's actions, used in order while
//   dialog load 3               it is open: save or load a slot (closes it), a
//   dialog comment 3 TEXT       slot's comment, delete a slot, close it
//   dialog delete 3
//   dialog cancel

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "backends/headless/headless_save_list.h"
#include "platform/host.h"
#include "shell/engine.h"

namespace veskar {

// An input file is a few lines a second of play; one past this is not one.
constexpr std::uint64_t kMaxInputScriptBytes = 16ull << 20;

struct InputEvent {
    enum class Kind { Press, Release, Move, KeyDown, KeyUp, Wheel, Close };
    std::uint32_t time = 0;
    Kind kind = Kind::Move;
    MouseButton button = MouseButton::Left;
    Point position;
    int key = 0;
    bool alt = false; // "Alt+NAME": the key with Alt held
    int delta = 0;
};

// An item to pick in a popup menu shown at or after `time`.
struct MenuPick {
    std::uint32_t time = 0;
    std::string caption; // UTF-8
};

// One answer to the configuration dialog: its actions in order.
struct ConfigDialogAnswer {
    struct Step {
        enum class Kind { Change, Font, Default, Voice };
        Kind kind = Kind::Change;
        std::string name; // the setting (Change)
        int value = 0;
        std::string text; // the face, UTF-8 (Font)
    };
    std::vector<Step> steps;
};

// One answer to the name entry (names in UTF-8).
struct NameDialogAnswer {
    enum class Kind { Names, Default, Close };
    Kind kind = Kind::Close;
    std::string family, given;
};

// One answer to the recollection slot naming dialog (text in UTF-8).
struct SlotNameAnswer {
    bool ok = false;
    std::string text;
};

struct InputScript {
    std::vector<InputEvent> events; // sorted by time, file order kept for equal times
    std::vector<MessageAnswer> answers;
    std::vector<MenuPick> menuPicks; // in file order
    std::vector<ConfigDialogAnswer> configAnswers;
    std::vector<NameDialogAnswer> nameAnswers;
    std::vector<SlotNameAnswer> slotNameAnswers;
    std::vector<DialogAction> dialogs;
};

// The character a key types when pressed without modifiers, or 0 (Return,
// Backspace, Escape, Tab, Space, letters in lower case, digits).
int typedCharacter(int key);

// Errors name the line: "line 3: unknown event 'clack'".
std::expected<InputScript, std::string> parseInputScript(std::string_view text);

} // namespace veskar
