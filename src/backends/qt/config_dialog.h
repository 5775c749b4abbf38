#pragma once
// The configuration dialog "設定": tabs of every setting, each control
// handing its changes at once to the engine's controller.

#include <QDialog>
#include <map>

#include "platform/settings_dialogs.h"

class QComboBox;
class QFrame;
class QWidget;

namespace veskar {

struct ConfigControl;

class TForm11 : public QDialog {
public:
    TForm11(ConfigDialogController& controller, QWidget* parent = nullptr);

    // The widget of a control (QComboBox, QCheckBox, QSlider or QSpinBox), for tests.
    QWidget* controlWidget(ConfigSetting setting) const;
    QComboBox* fontList() const { return fontList_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QWidget* makeControl(const ConfigControl& control);
    QWidget* buildTab(int tab);
    void fillFontList();
    // Sets every control from the controller; no change is reported meanwhile.
    void loadValues();
    void connectControls();
    void updatePreview();

    ConfigDialogController& controller_;
    std::map<ConfigSetting, QWidget*> controls_;
    QComboBox* fontList_ = nullptr;
    QFrame* preview_ = nullptr;
};

} // namespace veskar
