/*
 * Opens the config and name-entry dialogs modally on their controllers, parented to the main
 * window only while it is visible. On screenless platforms it logs to stderr and returns without
 * touching the controller.
 */
#include "backends/qt/qt_settings_dialogs.h"

#include <QGuiApplication>
#include <iostream>

#include "backends/qt/config_dialog.h"
#include "backends/qt/name_dialog.h"

namespace veskar {

namespace {
bool platformHasNoScreen() {
    const QString name = QGuiApplication::platformName();
    return name == "offscreen" || name == "minimal";
}
} // namespace

QWidget* QtSettingsDialogs::parentWidget() const {
    // The QPointer turns null if the parent widget is destroyed, so a destroyed or hidden parent
    // gives a parentless dialog.
    return parent_ && parent_->isVisible() ? parent_.data() : nullptr;
}

void QtSettingsDialogs::showConfigDialog(ConfigDialogController& controller) {
    if (platformHasNoScreen()) {
        std::cerr << "veskar: dialog [設定] not shown: no screen; closed unchanged\n";
        return;
    }
    TForm11 dialog(controller, parentWidget());
    dialog.exec();
}

void QtSettingsDialogs::showNameDialog(NameEntryController& controller) {
    if (platformHasNoScreen()) {
        std::cerr << "veskar: dialog [名前の変更] not shown: no screen; closed unchanged\n";
        return;
    }
    TForm2 dialog(controller, parentWidget());
    dialog.exec();
}

} // namespace veskar
