#pragma once
// What self-voicing says for each area of the in-game settings screen: the
// control's name and its value as it stands. The screen is the game's own
// picture, so the words are the engine's; they follow the dialog's captions.

#include <string>

#include "shell/settings.h"

namespace veskar {

// Shift-JIS text for area 1-16 (simple_screen_layout.h): a switch says which
// setting and value it is and "選択中" when it is the one set; a volume bar
// says its volume in percent. Empty for any other area.
std::string simpleAreaSpeech(int area, const Settings& settings, int masterVolume);

// A volume (-3000 ... 0) as the percent a bar shows: 0 ... 100.
int volumePercent(int volume);

} // namespace veskar
