#pragma once
// The player's settings, read at start-up from the game's own section of the
// settings store and written the moment they change.

#include <string>
#include <string_view>

#include "platform/host.h"
#include "platform/settings_store.h"
#include "shell/game_definition.h"

namespace veskar {

struct Settings {
    std::string CDDir = "NULL";
    int Left = 0, Top = 0;
    bool hasLeft = false, hasTop = false; // stored; a missing one centres the window that way
    int BGM_ENA = 1, SE_ENA = 1, Delay = 0, GMode = 0, SMode = 0, Clear = 0, Seen = 1, BreakonSelect = 1;
    int MemorySaveMode = 0;
    std::string FontName;
    int DirectSoundGlobal = 0, AnimQuality = 0, RC_MODE = 0, WHEEL_MODE = 0, CS_SWAP = 0, EFX_CUT = 1;
    int CONFIG_MODE = 0, DatePanel = 1, TXWStyle = 1, CV_THROUGH = 0, CV1 = 1, CV2 = 1;
    int SE[5] = {1, 1, 1, 1, 1};     // SE0 ... SE4
    int SE_LVL[5] = {0, 0, 0, 0, 0}; // SE_LVL0 ... SE_LVL4
    int Vol[4] = {0, 0, 0, 0};       // Vol1 ... Vol4
    int FONTAA = 0, FONTSIZE = 19, FONTBold = 0;
    std::string PlayerName, PlayerName2;
    int GV[10] = {}; // GV00 ... GV09
    int TXBG_R = 0, TXBG_G = 0, TXBG_B = 0, TXBG_A = 0, TXBG_A2 = 0;

    // The player's own settings, which no game reads or writes (player_settings.h).
    int TextSpeed = 4;      // typing pace 1 (slowest) ... 7 (fastest); 4 one character a pass
    int AutoSpeed = 5;      // the auto level auto mode starts with, 1 (fastest) ... 16
    int SelfVoicing = 0;    // != 0: pages, choices and menus are said aloud
    int SpeakOverVoice = 0; // != 0: pages are said even while the game's voice plays
    int AskFirst = 1; // != 0: ask before a save is overwritten or deleted and before unsaved play is left
};

// Reads and writes the settings of one game: the section the definition names.
class SettingsSection {
public:
    SettingsSection(SettingsStore& store, std::string keyPath, std::string section)
        : store_(store), keyPath_(std::move(keyPath)), section_(std::move(section)) {}

    // A missing value, or a number whose text is not a decimal integer, gives
    // the default.
    int readInt(std::string_view name, int fallback);
    std::string readText(std::string_view name, std::string_view fallback);
    // Whether a readable number is stored under the name.
    bool has(std::string_view name);
    // A value already stored as it is is not written again: every start
    // stores the same values, and each write goes to disk.
    void WriteSetting(std::string_view name, std::string_view value);
    void WriteSetting(std::string_view name, int value);
    // Several at once: what changed is written together.
    void WriteSettings(const SettingsStore::Values& values);

private:
    SettingsStore& store_;
    std::string keyPath_;
    std::string section_;
};

// Every value in the documented order, with the definition's defaults.
// `screenWidth` decides the SMode adjustment (0 becomes 2 on narrow screens).
Settings ReadSettings(SettingsSection& section, const GameDefinition& definition, int screenWidth);

// Where the window goes at start-up: the stored Left and Top, each missing
// one centred on the screen (half the difference, truncated toward zero).
Point windowStartPosition(const Settings& settings, Point screenSize, Point windowSize);

// The clear counter that `gameclr` keeps at a fixed location, whatever game runs.
constexpr std::string_view kClearCounterKeyPath = "Software\\Brinmark";
constexpr std::string_view kClearCounterSection = "pell";

// Counts one more cleared game at that fixed location; returns the new count.
int incrementClearCounter(SettingsStore& store);

} // namespace veskar
