#pragma once
// The two settings dialogs a host shows modally: the configuration dialog
// with every setting, and the name entry for the hero's two names. The engine
// hands each dialog a controller; the dialog reads its controls' values from
// it and tells it every change the moment the player makes it. Texts are
// Shift-JIS bytes, as the engine keeps them.

#include <string>
#include <vector>

namespace veskar {

// One control of the configuration dialog; the value of each is an integer.
enum class ConfigSetting {
    SMode,
    GMode,
    Delay,
    TextSpeed, // the player's own settings: no game knows them
    AutoSpeed,
    AskFirst,
    SelfVoicing,
    SpeakOverVoice,
    RC_MODE,
    WHEEL_MODE,
    CS_SWAP,
    Seen,
    BreakonSelect,
    MemorySaveMode,
    EFX_CUT,
    CONFIG_MODE,
    BGM_ENA,
    CV1,
    CV2,
    SE_ENA,
    CV_THROUGH,
    SE0,
    SE1,
    SE2,
    SE3,
    SE4,
    MasterVolume,
    Vol1,
    Vol2,
    Vol3,
    FONTBold,
    FONTSIZE,
    FONTAA,
    TXBG_R,
    TXBG_G,
    TXBG_B,
    TXBG_A,
    TXBG_A2,
    V200,
    V201,
    V202,
};
constexpr int kConfigSettingCount = static_cast<int>(ConfigSetting::V202) + 1;

class ConfigDialogController {
public:
    virtual ~ConfigDialogController() = default;
    virtual int value(ConfigSetting setting) const = 0;
    // Stores the value (clamped to the control's range) and updates the game.
    virtual void change(ConfigSetting setting, int value) = 0;
    virtual std::string fontName() const = 0;
    virtual void changeFont(const std::string& faceName) = 0;
    // Faces to list before the installed ones (the game's own first).
    virtual std::vector<std::string> preferredFonts() const = 0;
    // "Default": the window colour and opacity back to the game's.
    virtual void restoreWindowColour() = 0;
    // "ボイス": plays the voice sample.
    virtual void playVoiceSample() = 0;
    // Whether the check box that turns the in-game screen off is offered.
    virtual bool offersSimpleScreenSwitch() const = 0;
};

class NameEntryController {
public:
    virtual ~NameEntryController() = default;
    // The names the fields start with: the current family and given name.
    virtual std::string familyName() const = 0;
    virtual std::string givenName() const = 0;
    virtual std::string defaultFamilyName() const = 0;
    virtual std::string defaultGivenName() const = 0;

    struct Outcome {
        bool accepted = false;
        // When refused: which field (0 family, 1 given), the text it gets back
        // and why, for the player.
        int refusedField = -1;
        std::string restoredText;
        std::string reason;
    };
    // "ＯＫ" with the fields' texts. Accepted: the names are stored and the
    // dialog closes.
    virtual Outcome confirm(const std::string& family, const std::string& given) = 0;
};

class SettingsDialogs {
public:
    virtual ~SettingsDialogs() = default;
    // Both return when the dialog has closed.
    virtual void showConfigDialog(ConfigDialogController& controller) = 0;
    virtual void showNameDialog(NameEntryController& controller) = 0;
};

} // namespace veskar
