#pragma once
// The settings that belong to the player and to no game: how fast text is
// typed, the speed auto mode starts with, whether the engine asks before
// a save could be lost, and self-voicing (off unless the player turns it on). They live in the game's
// settings section under names of their own that no game knows, and what a game sets for itself wins:
//   - text speed paces only text the game leaves at its normal pace (a
//     [delay] of 1, the default); any other [delay] is the game's own pace;
//   - auto speed is the level auto mode comes back with (S027) at start-up
//     and whenever the player moves it; a game that writes S026 or S027
//     itself is obeyed until the player next changes the speed.

#include <string_view>

namespace veskar {

class SettingsSection;
struct Settings;

namespace player_setting {
constexpr std::string_view kTextSpeed = "VeskarTextSpeed";
constexpr std::string_view kAutoSpeed = "VeskarAutoSpeed";
constexpr std::string_view kAskFirst = "VeskarAskFirst";
constexpr std::string_view kSelfVoicing = "VeskarSelfVoicing";
constexpr std::string_view kSpeakOverVoice = "VeskarSpeakOverVoice";

constexpr int kSlowestText = 1, kNormalText = 4, kFastestText = 7;
constexpr int kFastestAuto = 1, kNormalAuto = 5, kSlowestAuto = 16;
} // namespace player_setting

// Reads them all, each held to its range.
void readPlayerSettings(SettingsSection& section, Settings& settings);

// How text of the normal pace is typed at a text speed: characters typed in
// one pass of the main loop, then passes waited before the next one.
struct TypingPace {
    int charactersPerPass = 1;
    int passesBetween = 0;
};
TypingPace typingPace(int textSpeed);

} // namespace veskar
