#pragma once
// The Host of the desktop: the main window, its picture, Qt message boxes and
// full screen.

#include <QString>

class QMessageBox;
#include <functional>
#include <optional>

#include "backends/qt/desktop_language.h"
#include "backends/qt/qt_save_list_dialog.h"
#include "platform/host.h"

namespace veskar {

class MainWindow;
class EngineDriver;

// A message box as the player would see it, texts already in Unicode.
struct MessageBoxRequest {
    QString text;
    QString caption;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Lays out a box for `request`: its texts, icon and buttons, each button named
// for screen readers.
void setUpMessageBox(QMessageBox& box, const MessageBoxRequest& request);

// Answers message boxes without showing them (tests).
using MessageBoxAnswerer = std::function<MessageAnswer(const MessageBoxRequest&)>;

class QtHost : public Host {
public:
    // Without an answerer, boxes are shown, except on platforms with no screen
    // to show them on (offscreen, minimal): there they are printed to stderr
    // and answered with their first button.
    explicit QtHost(MainWindow& window, MessageBoxAnswerer answerer = {});

    void attach(EngineDriver& driver) { driver_ = &driver; }

    Picture& windowPicture() override;
    using Host::present;
    void present(const Rect& changed) override;
    void showFrame(const Picture& frame) override;
    bool showCrossFade(const Picture& a, const Picture& b, int weight) override;
    void processMessages() override;
    MessageAnswer messageBox(const std::string& text, const std::string& caption, MessageIcon icon,
                             MessageButtons buttons) override;
    void requestClose() override;
    void setCaption(const std::string& title) override;
    Point windowPosition() override;
    void setWindowPosition(Point topLeft) override;
    Point windowSize() override;
    Point screenSize() override;
    bool enterFullScreen(int mode) override;
    void leaveFullScreen() override;
    MenuChoice popupMenu(const std::vector<MenuItem>& items, MenuPlace place, Point at) override;
    void setToolStrip(const ToolStripState& state) override;
    void showToolStripInFullScreen(bool shown) override;
    void setCursorPosition(Point gamePoint) override;
    void setCursorShape(int shape) override;
    SaveListDialog* saveListDialog() override { return &saveList_; }
    std::optional<std::string> editRecollectionSlotName(const std::string& name) override;
    QtSaveListDialog& saveList() { return saveList_; }
    std::filesystem::path userDataFolder() override;

    // Qt's own words, Japanese while the game's are.
    const DesktopLanguage& language() const { return language_; }

    // An error that escaped an engine handler (UTF-8 or plain ASCII text).
    void showError(const std::string& message);

private:
    MessageAnswer ask(const MessageBoxRequest& request);

    MainWindow& window_;
    MessageBoxAnswerer answerer_;
    EngineDriver* driver_ = nullptr;
    bool closePosted_ = false;
    QtSaveListDialog saveList_;
    DesktopLanguage language_;
};

} // namespace veskar
