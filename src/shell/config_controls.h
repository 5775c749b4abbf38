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
    Speed,       // minimum ... maximum on a slider, faster to the right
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
    // Speed: the smallest value is the fastest (auto levels), shown at the right.
    bool fastestFirst = false;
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
constexpr std::string_view kSlow = "遅い";
constexpr std::string_view kFast = "速い";
constexpr std::string_view kTextNote = "※. 問題が生ずる場合、readme.txt をご確認ください。";
// The notice tab: every library and font the program uses, with its licence
// and the credits those licences ask for.
constexpr std::string_view kVorbisNotice =
    "このソフトウェアは次のライブラリとフォントを使用しています。\n"
    "各ライセンスの全文は /usr/share/doc/パッケージ名/copyright にあります。\n\n"
    "Qt 6 — LGPL-3.0\n"
    "  Copyright (C) The Qt Company Ltd.\n"
    "FFmpeg (libavformat, libavcodec, libavutil, libswscale, libswresample) — LGPL-2.1+\n"
    "  Copyright (C) the FFmpeg developers\n"
    "OpenAL Soft — LGPL-2.0+\n"
    "  Copyright (C) 1999-2014 the OpenAL team, 2009-2015 Chris Robinson\n"
    "FreeType — FTL (FreeType License) または GPL-2.0+\n"
    "  Portions of this software are copyright (C) The FreeType Project (www.freetype.org).\n"
    "  All rights reserved.\n"
    "Fontconfig — MIT 型ライセンス\n"
    "  Copyright (C) 2001, 2003 Keith Packard\n"
    "libjpeg-turbo — IJG ライセンス、BSD-3-Clause、zlib ライセンス\n"
    "  This software is based in part on the work of the Independent JPEG Group.\n"
    "libvorbis, libvorbisfile — BSD-3-Clause\n"
    "  Copyright (C) 2002-2020 Xiph.Org Foundation\n"
    "libogg — BSD-3-Clause\n"
    "  Copyright (C) 1994-2020 Xiph.Org Foundation\n"
    "libpng — libpng ライセンス\n"
    "  Copyright (C) 1995-2022 The PNG Reference Library Authors\n"
    "zlib — zlib ライセンス\n"
    "  Copyright (C) 1995-2013 Jean-loup Gailly and Mark Adler\n"
    "GNU C ライブラリ (iconv) — LGPL-2.1+\n"
    "  Copyright (C) Free Software Foundation, Inc.\n"
    "IPA フォント (IPAゴシック、IPA明朝) — IPA フォントライセンス v1.0\n"
    "  Copyright (C) Information-technology Promotion Agency, Japan (IPA)\n";
} // namespace config_text

} // namespace veskar
