#pragma once
// The line between the engine and the page's HTML dialogs (web/dialogs.js).
// The engine opens a dialog with a description in JSON, then waits for what
// the player does in it, one event at a time; while it waits, the page has
// control (the program is built with ASYNCIFY), so the dialog takes input
// and the page keeps painting and playing sound.

#include <functional>
#include <string>
#include <string_view>

namespace veskar {

// What the player did in a dialog. The numbers are the page's too.
enum class DialogEventKind {
    Close = 0,   // Escape, a close or cancel button
    Accept = 1,  // OK; `number` a message box's answer or a menu's item, `text`/`text2` the fields
    Change = 2,  // a setting's control: `number` the setting, `value` its new value
    Font = 3,    // a face chosen from the list: `text`
    Default = 4, // the window colour's "Default"
    Voice = 5,   // the voice sample's button
    Select = 6,  // a row of the save list: `number`
    Act = 7,     // the save list's action on row `number`, comment `text`
    Comment = 8, // "コメント登録" for row `number` with `text`
    Delete = 9,  // "削除" on row `number`
    Sort = 10,   // a click on column `number`'s header
};

struct DialogEvent {
    DialogEventKind kind = DialogEventKind::Close;
    int number = 0;
    int value = 0;
    std::string text;  // UTF-8
    std::string text2; // UTF-8
};

class WebDialogChannel {
public:
    // `whileWaiting` runs about every 50 ms while a dialog waits for the
    // player (the host hands the sound mixed meanwhile to the page).
    explicit WebDialogChannel(std::function<void()> whileWaiting) : whileWaiting_(std::move(whileWaiting)) {}

    // Shows a modal dialog; `description` is a JSON object whose "kind"
    // names it. Events left over from an earlier dialog are dropped.
    void open(const std::string& description);
    // Changes what the open dialog shows (fields named as in open()).
    void update(const std::string& changes);
    // The small picture of the save list, 24-bit BGR rows; none clears it.
    void showPicture(const unsigned char* bgr, int width, int height);
    // Takes the dialog off the screen for a while (the game asks something
    // on its own screen) and puts it back.
    void hide();
    void show();
    void close();
    // Waits for the player's next event in the open dialog.
    DialogEvent next();

private:
    std::function<void()> whileWaiting_;
};

// A JSON string literal holding `utf8`.
std::string jsonString(std::string_view utf8);

} // namespace veskar
