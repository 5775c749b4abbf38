#pragma once
// What the configuration dialog works on: each control's value from the
// settings store (the engine's value where nothing is stored), and every
// change written at once and put into effect.

#include <string>
#include <vector>

#include "platform/settings_dialogs.h"

namespace veskar {

class Engine;

class ConfigDialog : public ConfigDialogController {
public:
    explicit ConfigDialog(Engine& engine) : engine_(engine) {}

    int value(ConfigSetting setting) const override;
    void change(ConfigSetting setting, int value) override;
    std::string fontName() const override;
    void changeFont(const std::string& faceName) override;
    std::vector<std::string> preferredFonts() const override;
    void restoreWindowColour() override;
    void playVoiceSample() override;
    bool offersSimpleScreenSwitch() const override;

    // A text or window control changed: closing rebuilds the message window.
    bool appearanceChanged() const { return appearanceChanged_; }

private:
    // The engine's copy of a stored setting; null for those held elsewhere.
    int* engineValue(ConfigSetting setting) const;
    void write(ConfigSetting setting, int value);

    Engine& engine_;
    bool appearanceChanged_ = false;
};

} // namespace veskar
