/*
 * Reads and changes the configuration dialog's settings on behalf of a host. Most settings are
 * kept in two places: the settings store, which holds the player's last choice, and the engine's
 * Settings, which holds what is in effect. change clamps a value, writes it to the store and,
 * unless the setting waits for the dialog to close, puts it into the engine and starts whatever
 * that setting needs. MasterVolume and the preset answers V200 to V202 instead live in the sound
 * output and in bank V. The font face is handled like a setting under the name "FontName".
 */
#include "shell/config_dialog.h"

#include "script/registers.h"
#include "shell/config_controls.h"
#include "shell/engine.h"

namespace veskar {

namespace {
using S = ConfigSetting;

// Settings whose dialog change only reaches the store; closing the dialog
// applies them.
bool appliedOnClose(S s) { return s == S::SMode || s == S::GMode || s == S::Delay; }

// MasterVolume is not among these; change handles it on its own before this is asked.
bool isVolume(S s) { return s == S::Vol1 || s == S::Vol2 || s == S::Vol3; }

// These settings set appearanceChanged_; nothing here clears that flag.
bool changesAppearance(S s) {
    switch (s) {
    case S::FONTBold:
    case S::FONTSIZE:
    case S::FONTAA:
    case S::TXBG_R:
    case S::TXBG_G:
    case S::TXBG_B:
    case S::TXBG_A:
    case S::TXBG_A2:
        return true;
    default:
        return false;
    }
}

// Only the font settings rebuild the glyph cache at once; the text background colours only mark
// the appearance as changed.
bool rebuildsGlyphs(S s) { return s == S::FONTBold || s == S::FONTSIZE || s == S::FONTAA; }
} // namespace

// Points into engine_.settings. It is null for MasterVolume and V200 to V202, which value and
// change handle before they dereference, and for a value outside the enum.
int* ConfigDialog::engineValue(ConfigSetting setting) const {
    Settings& st = engine_.settings;
    switch (setting) {
    case S::SMode:
        return &st.SMode;
    case S::GMode:
        return &st.GMode;
    case S::Delay:
        return &st.Delay;
    case S::TextSpeed:
        return &st.TextSpeed;
    case S::AutoSpeed:
        return &st.AutoSpeed;
    case S::AskFirst:
        return &st.AskFirst;
    case S::SelfVoicing:
        return &st.SelfVoicing;
    case S::SpeakOverVoice:
        return &st.SpeakOverVoice;
    case S::RC_MODE:
        return &st.RC_MODE;
    case S::WHEEL_MODE:
        return &st.WHEEL_MODE;
    case S::CS_SWAP:
        return &st.CS_SWAP;
    case S::Seen:
        return &st.Seen;
    case S::BreakonSelect:
        return &st.BreakonSelect;
    case S::MemorySaveMode:
        return &st.MemorySaveMode;
    case S::EFX_CUT:
        return &st.EFX_CUT;
    case S::CONFIG_MODE:
        return &st.CONFIG_MODE;
    case S::BGM_ENA:
        return &st.BGM_ENA;
    case S::CV1:
        return &st.CV1;
    case S::CV2:
        return &st.CV2;
    case S::SE_ENA:
        return &st.SE_ENA;
    case S::CV_THROUGH:
        return &st.CV_THROUGH;
    case S::SE0:
    case S::SE1:
    case S::SE2:
    case S::SE3:
    case S::SE4:
        // Relies on SE0 to SE4 being consecutive enumerators, so SE3 maps to SE[3].
        return &st.SE[static_cast<int>(setting) - static_cast<int>(S::SE0)];
    case S::Vol1:
    case S::Vol2:
    case S::Vol3:
        // Vol1 to Vol3 map to Vol[0] to Vol[2].
        return &st.Vol[static_cast<int>(setting) - static_cast<int>(S::Vol1)];
    case S::FONTBold:
        return &st.FONTBold;
    case S::FONTSIZE:
        return &st.FONTSIZE;
    case S::FONTAA:
        return &st.FONTAA;
    case S::TXBG_R:
        return &st.TXBG_R;
    case S::TXBG_G:
        return &st.TXBG_G;
    case S::TXBG_B:
        return &st.TXBG_B;
    case S::TXBG_A:
        return &st.TXBG_A;
    case S::TXBG_A2:
        return &st.TXBG_A2;
    case S::MasterVolume:
    case S::V200:
    case S::V201:
    case S::V202:
        return nullptr;
    }
    return nullptr;
}

int ConfigDialog::value(ConfigSetting setting) const {
    if (setting == S::MasterVolume) return engine_.sound.MasterVolume;
    // Relies on V200 to V202 being the last enumerators; V201 reads V(201).
    if (setting >= S::V200)
        return engine_.vars.V(200 + static_cast<int>(setting) - static_cast<int>(S::V200));
    // Safe only because the two cases with a null pointer have returned above.
    const int current = *engineValue(setting);
    if (!engine_.settingsSection) return current;
    // The store is what the player set last; the engine's value stands in
    // for a setting never stored.
    return engine_.settingsSection->readInt(configControl(setting).name, current);
}

// Without a settings section nothing is kept; the engine value is left alone either way.
void ConfigDialog::write(ConfigSetting setting, int value) {
    if (engine_.settingsSection) engine_.settingsSection->WriteSetting(configControl(setting).name, value);
}

void ConfigDialog::change(ConfigSetting setting, int raw) {
    // Clamped first, so the store and the engine get the same value; for example TXBG_R 300
    // becomes 255.
    const int v = clampToControl(configControl(setting), raw);
    if (setting == S::MasterVolume) {
        // The output's overall level; never stored.
        engine_.sound.MasterVolume = v;
        engine_.sound.ApplyVolumes();
        return;
    }
    if (setting >= S::V200) {
        // Preset answers live with the game's variables, saved with a game.
        engine_.vars.V(200 + static_cast<int>(setting) - static_cast<int>(S::V200)) = v;
        return;
    }
    // The store is written before the close check, so SMode, GMode and Delay keep the new value in
    // the store while the engine keeps the old one until the dialog closes.
    write(setting, v);
    if (appliedOnClose(setting)) return;
    *engineValue(setting) = v;
    // The engine value is set first, so ApplyVolumes picks up the new level.
    if (isVolume(setting)) engine_.sound.ApplyVolumes();
    if (setting == S::BGM_ENA) engine_.music.RestartMusic();
    if (setting == S::AutoSpeed) {
        // Auto mode comes back at the new speed, and a running one takes it now.
        engine_.vars.S(reg::kLastAutoLevel) = v;
        // S(kAutoLevel) is 0 when auto mode is off; only a running auto mode is moved to the new
        // level.
        if (engine_.vars.S(reg::kAutoLevel) != 0) engine_.vars.S(reg::kAutoLevel) = v;
        // The quick bar is redrawn only on the play screen.
        if (engine_.run.ScreenMode == screen_mode::kPlay) engine_.quickBar.DrawQuickBar(1);
    }
    if (setting == S::SelfVoicing || setting == S::SpeakOverVoice) engine_.applySelfVoicingSettings(true);
    // Runs after the engine value has changed, so the cache is built with the new font settings.
    if (rebuildsGlyphs(setting)) engine_.glyphs.RebuildGlyphCache();
    if (changesAppearance(setting)) appearanceChanged_ = true;
}

std::string ConfigDialog::fontName() const {
    // Same fallback as value: the engine's font when nothing is stored.
    if (!engine_.settingsSection) return engine_.settings.FontName;
    return engine_.settingsSection->readText("FontName", engine_.settings.FontName);
}

void ConfigDialog::changeFont(const std::string& faceName) {
    // An empty face is ignored outright: nothing is stored, nothing is rebuilt.
    if (faceName.empty()) return;
    if (engine_.settingsSection) engine_.settingsSection->WriteSetting("FontName", faceName);
    engine_.settings.FontName = faceName;
    engine_.glyphs.RebuildGlyphCache();
    appearanceChanged_ = true;
}

std::vector<std::string> ConfigDialog::preferredFonts() const {
    std::vector<std::string> faces;
    const auto add = [&](const std::string& face) {
        // Faces starting with '@' and faces already listed are dropped, so the definition's
        // FONT_NAME comes first and the stored face follows only if it differs.
        if (face.empty() || face.front() == '@') return;
        for (const std::string& f : faces)
            if (f == face) return;
        faces.push_back(face);
    };
    add(engine_.definition.FONT_NAME);
    add(fontName());
    return faces;
}

// Each colour goes through change, so it is clamped, stored, applied and marks the appearance as
// changed. TXBG_A2 is left as it is.
void ConfigDialog::restoreWindowColour() {
    const GameDefinition& d = engine_.definition;
    change(S::TXBG_R, d.TXW_COLOR_R);
    change(S::TXBG_G, d.TXW_COLOR_G);
    change(S::TXBG_B, d.TXW_COLOR_B);
    change(S::TXBG_A, d.TXW_ALPHA);
}

// Plays the sound named "SAMPLECV" through the sound output's own lookup.
void ConfigDialog::playVoiceSample() { engine_.sound.FindAndPlaySound("SAMPLECV"); }

// The switch to the simple screen is offered only when the first CFG_GRA entry is not empty.
bool ConfigDialog::offersSimpleScreenSwitch() const { return !engine_.definition.CFG_GRA[0].empty(); }

} // namespace veskar
