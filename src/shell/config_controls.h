#pragma once
// The controls of the configuration dialog as data: on which tab each stands,
// its caption, its kind and items or range, and the name it goes by in
// settings and in headless input files. Hosts build their dialog from it.
// Captions are UTF-8: they are only ever shown by a host.

#include <span>
#include <string_view>
#include <vector>

#include "platform/settings_dialogs.h"

namespace veskar {

enum class ConfigTab { System, Sound, Text, Answers };

enum class ConfigControlKind {
    Choice,      // one of `items`, the value is the item's index
    CheckBox,    // 0 or 1
    Volume,      // -3000 ... 0
    Number,      // minimum ... maximum
    ColourLevel, // 0 ... 255, shown on a slider running from -255 to 0
};

struct ConfigControl {
    ConfigSetting setting;
    std::string_view name; // "SMode", "Vol1" ...
    ConfigTab tab;
    ConfigControlKind kind;
    std::string_view caption;
    std::vector<std::string_view> items; // Choice
    int minimum = 0;
    int maximum = 1;
    // Shown in the group of that caption (empty: on the tab itself).
    std::string_view group = {};
};

// Every control in the order the dialog shows them.
std::span<const ConfigControl> configControls();
const ConfigControl& configControl(ConfigSetting setting);
// By name, ignoring letter case; null when there is no such control.
const ConfigControl* findConfigControl(std::string_view name);
// Within the control's range.
int clampToControl(const ConfigControl& control, int value);

// Captions of the dialog that belong to no control.
namespace config_text {
constexpr std::string_view kCaption = "設定";
constexpr std::string_view kSystemTab = "システム設定";
constexpr std::string_view kSoundTab = "音設定";
constexpr std::string_view kTextTab = "テキスト設定";
constexpr std::string_view kAnswersTab = "選択肢";
constexpr std::string_view kNoticeTab = "著作権表示";
constexpr std::string_view kEffectGroup = "効果音詳細設定";
constexpr std::string_view kVolumeGroup = "音量";
constexpr std::string_view kFontList = "フォント指定(※)";
constexpr std::string_view kWindowGroup = "テキスト背景";
constexpr std::string_view kDefaultButton = "Default";
constexpr std::string_view kVoiceButton = "ボイス";
constexpr std::string_view kCloseButton = "閉じる";
constexpr std::string_view kTextNote = "※. 問題が生ずる場合、readme.txt をご確認ください。";
constexpr std::string_view kVorbisNotice =
    "このソフトウェアは Ogg Vorbis の音声を Xiph.Org Foundation の libvorbis で再生します。\n\n"
    "libvorbis: Copyright (c) 2002-2020 Xiph.org Foundation\n"
    "BSD ライセンスに基づいて使用しています。";
} // namespace config_text

} // namespace veskar
