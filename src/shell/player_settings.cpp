/*
 * Loads the player's own settings from the settings section, holding each number to its range and
 * each switch to 0 or 1, and turns a text speed into a typing pace for the main loop.
 */
#include "shell/player_settings.h"

#include <algorithm>
#include <array>

#include "shell/settings.h"

namespace veskar {

using namespace player_setting;

void readPlayerSettings(SettingsSection& section, Settings& settings) {
    settings.TextSpeed = std::clamp(section.readInt(kTextSpeed, kNormalText), kSlowestText, kFastestText);
    settings.AutoSpeed = std::clamp(section.readInt(kAutoSpeed, kNormalAuto), kFastestAuto, kSlowestAuto);
    settings.AskFirst = section.readInt(kAskFirst, 1) != 0 ? 1 : 0;
    settings.SelfVoicing = section.readInt(kSelfVoicing, 0) != 0 ? 1 : 0;
    settings.SpeakOverVoice = section.readInt(kSpeakOverVoice, 0) != 0 ? 1 : 0;
}

TypingPace typingPace(int textSpeed) {
    // A pass is 20 ms: from 80 ms a character down to five characters a pass.
    static constexpr std::array<TypingPace, kFastestText> kPaces{
        {{1, 3}, {1, 2}, {1, 1}, {1, 0}, {2, 0}, {3, 0}, {5, 0}}};
    // Speed 4 takes entry 3, one character a pass with no wait. An out-of-range 9 is held to 7,
    // five characters a pass.
    return kPaces[static_cast<std::size_t>(std::clamp(textSpeed, kSlowestText, kFastestText) - 1)];
}

} // namespace veskar
