#pragma once
// What the engine needs from the window that shows it. A host (the Qt desktop
// window, or the headless runner) owns the window picture and delivers the
// engine's events: idle passes, timer ticks, paints, input and close requests.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/picture.h"

namespace veskar {

class SaveListDialog;

enum class MessageIcon { None, Information, Warning, Error, Question };
enum class MessageButtons { Ok, OkCancel, YesNo };
enum class MessageAnswer { Ok, Cancel, Yes, No };

struct Point {
    int x = 0;
    int y = 0;
    bool operator==(const Point&) const = default;
};

// A rectangle of the window picture, in its pixels.
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect&) const = default;
};

constexpr Rect kWholeWindow{0, 0, 800, 600};

// One item of a popup menu; the caption is Shift-JIS.
struct MenuItem {
    std::string caption;
    bool enabled = true;
};

// Where a popup menu opens: at a point of the game screen, or under the
// tool strip's first button.
enum class MenuPlace { AtPoint, UnderToolStrip };

// What the player did with a popup menu: the index of the item chosen, or -1.
// `dismissed` tells that the menu is gone without a choice (a host whose
// menus stay open until the next click reports neither).
struct MenuChoice {
    int index = -1;
    bool dismissed = false;
};

// Which tool-strip buttons may be used: the strip as a whole and "終了",
// "読込", "記録", "設定".
struct ToolStripState {
    bool strip = true;
    bool quit = true;
    bool load = true;
    bool save = true;
    bool config = true;
    bool operator==(const ToolStripState&) const = default;
};

// Where a host tells what its own menus and dialogs light up or ask, so that
// the engine can say it aloud to a player who cannot see the screen. Texts
// are Shift-JIS.
class HostNarration {
public:
    virtual ~HostNarration() = default;
    // A menu item, tool-strip button or list entry the player reached.
    virtual void itemReached(const std::string& text) = 0;
    // A question or message the host puts up.
    virtual void announce(const std::string& text) = 0;
};

class Host {
public:
    virtual ~Host() = default;

    // Self-voicing listens here; none when nothing listens.
    void setNarration(HostNarration* narration) { narration_ = narration; }
    HostNarration* narration() const { return narration_; }

    // The 800 x 600 picture the player sees ("PB"). Drawing to the window means
    // writing into it and presenting the rectangle that changed; the player
    // sees the window picture as it stands after each present.
    virtual Picture& windowPicture() = 0;
    virtual void present(const Rect& changed) = 0;
    void present() { present(kWholeWindow); }
    // Shows a whole frame drawn elsewhere (a fade's buffer): the window
    // picture becomes `frame` (its top-left part when sizes differ). A host
    // may show it straight from `frame`, without copying it first.
    virtual void showFrame(const Picture& frame) {
        windowPicture().copyFrom(frame, 0, 0, frame.width(), frame.height(), 0, 0);
        present({0, 0, frame.width(), frame.height()});
    }
    // Shows the cross-fade of two whole frames at `weight` (0 ... 256), per
    // byte (a * weight + b * (256 - weight)) / 256: the window picture
    // becomes that blend. A host that blends straight into what the display
    // shows does so and returns true; false leaves the blend to the caller.
    virtual bool showCrossFade(const Picture& /*a*/, const Picture& /*b*/, int /*weight*/) { return false; }

    // Delivers pending timer ticks, paints and input, but never an idle pass.
    // Blocking operations call it between their frames.
    virtual void processMessages() = 0;

    // Texts are Shift-JIS bytes, as the engine keeps them.
    virtual MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                                     MessageButtons buttons) = 0;

    // Ask the main window to close; it goes through the engine's close query.
    virtual void requestClose() = 0;

    virtual void setCaption(const std::string& title) = 0;

    // Outer position of the main window on the desktop (moved by `shake`).
    virtual Point windowPosition() = 0;
    virtual void setWindowPosition(Point topLeft) = 0;
    // Outer size of the main window, and the size of the screen it is on.
    virtual Point windowSize() = 0;
    virtual Point screenSize() = 0;

    // Borderless full screen with the game scaled to fit (mode 1) or the
    // borderless window at the screen's corner (mode 2). Returns false when the
    // host cannot do it; the window then stays as it was.
    virtual bool enterFullScreen(int mode) = 0;
    virtual void leaveFullScreen() = 0;

    // Shows a popup menu and waits for the player.
    virtual MenuChoice popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) {
        (void)items, (void)place, (void)at;
        return {-1, true};
    }
    virtual void setToolStrip(const ToolStripState& state) { (void)state; }
    // Shows or hides the tool strip in full screen (the pointer came near it).
    virtual void showToolStripInFullScreen(bool shown) { (void)shown; }
    // Moves the pointer to a point of the game screen (keyboard choices).
    virtual void setCursorPosition(Point gamePoint) { (void)gamePoint; }
    // A pointer shape by number; 0, and numbers the platform does not have,
    // give the default pointer.
    virtual void setCursorShape(int shape) { (void)shape; }
    // The save/load list; none when the host cannot show one (the list then
    // does nothing).
    virtual SaveListDialog* saveListDialog() { return nullptr; }
    // The recollection slot's naming dialog "回想スロット", shown modally
    // with `name` (Shift-JIS) in its field: the text on OK, nothing on Cancel
    // (or when the host cannot show it).
    virtual std::optional<std::string> editRecollectionSlotName(const std::string& name) {
        (void)name;
        return std::nullopt;
    }
    // A yes/no question of the engine's band, answered by the host itself
    // (a headless input file's next answer line); nothing when the player
    // answers it on the band.
    virtual std::optional<bool> scriptedAnswer(const std::string& question) {
        (void)question;
        return std::nullopt;
    }
    // Whether the player can still click: false once a headless input file
    // has no event left, so that nothing waits for a click that never comes.
    virtual bool moreInputComing() { return true; }
    // The user's data folder (the saves go below it when the game folder
    // cannot be written); empty for the engine's own choice ($XDG_DATA_HOME).
    virtual std::filesystem::path userDataFolder() { return {}; }

protected:
    void narrateItem(const std::string& text) {
        if (narration_ != nullptr) narration_->itemReached(text);
    }
    void narrateAnnouncement(const std::string& text) {
        if (narration_ != nullptr) narration_->announce(text);
    }

private:
    HostNarration* narration_ = nullptr;
};

} // namespace veskar
