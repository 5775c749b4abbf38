/*
 * Holds the configuration dialog's controls as one fixed table and answers lookups on it: the
 * whole list in dialog order, the row of a setting, the row of a name regardless of case, and a
 * value clamped to a row's range. The table is built once, on the first lookup, and every later
 * call reads the same rows. Hosts build their dialog from the list. The settings store and input
 * files find a control through its name.
 */
#include "shell/config_controls.h"

#include <algorithm>
#include <array>

#include "core/sjis.h"
#include "shell/player_settings.h"

namespace veskar {

namespace {
using S = ConfigSetting;
using K = ConfigControlKind;
using T = ConfigTab;

// A function-local static is built on first use, which the language makes thread-safe. It lives
// until the program ends, so the spans and pointers handed out stay valid.
const std::vector<ConfigControl>& table() {
    // Each row gives setting, name, tab, kind, caption, items, minimum and maximum, optionally
    // followed by a group caption and fastestFirst. AutoSpeed lists kFastestAuto as its minimum
    // and sets fastestFirst, so std::clamp still sees minimum before maximum. The group strings of
    // the sound and text rows match kEffectGroup, kVolumeGroup and kWindowGroup in config_text.
    static const std::vector<ConfigControl> rows = {
        {S::SMode, "SMode", T::System, K::Choice, "スクリーンモード", {"ウィンドウ", "全画面"}, 0, 1},
        {S::GMode, "GMode", T::System, K::Choice, "グラフィック表示", {"通常", "高速"}, 0, 1},
        {S::Delay, "Delay", T::System, K::Choice, "文字表示速度", {"通常", "高速"}, 0, 1},
        {S::TextSpeed,
         player_setting::kTextSpeed,
         T::System,
         K::Speed,
         "文字の速さ（通常）",
         {},
         player_setting::kSlowestText,
         player_setting::kFastestText},
        {S::AutoSpeed,
         player_setting::kAutoSpeed,
         T::System,
         K::Speed,
         "オートモードの速さ",
         {},
         player_setting::kFastestAuto,
         player_setting::kSlowestAuto,
         {},
         true},
        {S::RC_MODE,
         "RC_MODE",
         T::System,
         K::Choice,
         "右クリック割り当て",
         {"メニュー", "枠消し", "スキップ", "オート", "パニック"},
         0,
         4},
        {S::WHEEL_MODE,
         "WHEEL_MODE",
         T::System,
         K::Choice,
         "ホイール割り当て",
         {"シーン巻き戻し", "バックログ"},
         0,
         1},
        {S::CS_SWAP,
         "CS_SWAP",
         T::System,
         K::Choice,
         "Ctrl Shift",
         {"Ctrl-スキップ Shift-オート", "Ctrl-オート Shift-スキップ"},
         0,
         1},
        {S::Seen, "Seen", T::System, K::CheckBox, "未読でスキップ等を止める", {}, 0, 1},
        {S::BreakonSelect, "BreakonSelect", T::System, K::CheckBox, "選択時にスキップ等を解除", {}, 0, 1},
        {S::MemorySaveMode,
         "MemorySaveMode",
         T::System,
         K::CheckBox,
         "メモリ使用を節約する（推奨しません）",
         {},
         0,
         1},
        {S::EFX_CUT, "EFX_CUT", T::System, K::CheckBox, "スキップ時、揺らし等を抑制", {}, 0, 1},
        {S::CONFIG_MODE, "CONFIG_MODE", T::System, K::CheckBox, "簡易設定を使わない", {}, 0, 1},
        {S::AskFirst,
         player_setting::kAskFirst,
         T::System,
         K::CheckBox,
         "セーブの上書き・削除と、セーブしていない進行を捨てるロードの前に確認する",
         {},
         0,
         1},
        {S::SelfVoicing,
         player_setting::kSelfVoicing,
         T::System,
         K::CheckBox,
         "文章・選択肢・メニューを読み上げる（Alt+V）",
         {},
         0,
         1,
         "読み上げ"},
        {S::SpeakOverVoice,
         player_setting::kSpeakOverVoice,
         T::System,
         K::CheckBox,
         "ボイスのある台詞も読み上げる",
         {},
         0,
         1,
         "読み上げ"},
        {S::BGM_ENA, "BGM_ENA", T::Sound, K::CheckBox, "BGM", {}, 0, 1},
        {S::CV1, "CV1", T::Sound, K::CheckBox, "ボイス", {}, 0, 1},
        {S::CV2, "CV2", T::Sound, K::CheckBox, "男声", {}, 0, 1},
        {S::SE_ENA, "SE_ENA", T::Sound, K::CheckBox, "効果音", {}, 0, 1},
        {S::CV_THROUGH, "CV_THROUGH", T::Sound, K::CheckBox, "クリックで音声再生を止めない", {}, 0, 1},
        {S::SE0, "SE0", T::Sound, K::CheckBox, "効果音１", {}, 0, 1, "効果音詳細設定"},
        {S::SE1, "SE1", T::Sound, K::CheckBox, "効果音２", {}, 0, 1, "効果音詳細設定"},
        {S::SE2, "SE2", T::Sound, K::CheckBox, "効果音３", {}, 0, 1, "効果音詳細設定"},
        {S::SE3, "SE3", T::Sound, K::CheckBox, "効果音４", {}, 0, 1, "効果音詳細設定"},
        {S::SE4, "SE4", T::Sound, K::CheckBox, "効果音５", {}, 0, 1, "効果音詳細設定"},
        {S::MasterVolume, "MasterVolume", T::Sound, K::Volume, "全体音量", {}, -3000, 0, "音量"},
        {S::Vol1, "Vol1", T::Sound, K::Volume, "ボイス", {}, -3000, 0, "音量"},
        {S::Vol2, "Vol2", T::Sound, K::Volume, "その他", {}, -3000, 0, "音量"},
        {S::Vol3, "Vol3", T::Sound, K::Volume, "BGM", {}, -3000, 0, "音量"},
        {S::FONTBold, "FONTBold", T::Text, K::CheckBox, "太字", {}, 0, 1},
        {S::FONTSIZE, "FONTSIZE", T::Text, K::Number, "フォントサイズ", {}, 18, 24},
        {S::FONTAA,
         "FONTAA",
         T::Text,
         K::Choice,
         "フォント描画方法",
         {"アンチ処理あり（※）", "アンチ処理なし"},
         0,
         1},
        {S::TXBG_R, "TXBG_R", T::Text, K::ColourLevel, "赤", {}, 0, 255, "テキスト背景"},
        {S::TXBG_G, "TXBG_G", T::Text, K::ColourLevel, "緑", {}, 0, 255, "テキスト背景"},
        {S::TXBG_B, "TXBG_B", T::Text, K::ColourLevel, "青", {}, 0, 255, "テキスト背景"},
        {S::TXBG_A, "TXBG_A", T::Text, K::ColourLevel, "不透明度", {}, 0, 255, "テキスト背景"},
        {S::TXBG_A2, "TXBG_A2", T::Text, K::ColourLevel, "ノベルモード透過", {}, 0, 255, "テキスト背景"},
        {S::V200, "V200", T::Answers, K::Choice, "選択肢１", {"選択肢を表示", "回答Ａ", "回答Ｂ"}, 0, 2},
        {S::V201, "V201", T::Answers, K::Choice, "選択肢２", {"選択肢を表示", "回答Ａ", "回答Ｂ"}, 0, 2},
        {S::V202, "V202", T::Answers, K::Choice, "選択肢３", {"選択肢を表示", "回答Ａ", "回答Ｂ"}, 0, 2},
    };
    return rows;
}
} // namespace

// The span views the static vector directly.
std::span<const ConfigControl> configControls() { return table(); }

// A linear search over the table; the first row whose setting matches is returned.
const ConfigControl& configControl(ConfigSetting setting) {
    for (const ConfigControl& c : table())
        if (c.setting == setting) return c;
    // The fallback is the SMode row, so a setting without a row would read and write under the
    // name "SMode".
    return table().front(); // every setting has a row
}

const ConfigControl* findConfigControl(std::string_view name) {
    // An ASCII-only case fold, so "smode" or "vol1" finds its row. Player_setting names are
    // compared the same way.
    for (const ConfigControl& c : table())
        if (equalsIgnoreAsciiCase(c.name, name)) return &c;
    return nullptr;
}

int clampToControl(const ConfigControl& control, int value) {
    // For example, FONTSIZE 30 becomes 24 and 10 becomes 18, and a Choice index past its last item
    // becomes the last one.
    return std::clamp(value, control.minimum, control.maximum);
}

} // namespace veskar
