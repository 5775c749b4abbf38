#pragma once
// The settings dialogs of the desktop, shown modally over the main window.

#include <QPointer>
#include <QWidget>

#include "platform/settings_dialogs.h"

namespace veskar {

class QtSettingsDialogs : public SettingsDialogs {
public:
    explicit QtSettingsDialogs(QWidget* parent = nullptr) : parent_(parent) {}

    // On a platform with no screen (offscreen, minimal) a dialog is not shown:
    // stderr says so and it closes unchanged.
    void showConfigDialog(ConfigDialogController& controller) override;
    void showNameDialog(NameEntryController& controller) override;

private:
    QWidget* parentWidget() const;

    QPointer<QWidget> parent_;
};

} // namespace veskar
