#pragma once
// A small game for the ways of looking back and the quick-button bar: its
// own message window, button sheets, scroll bar and voice icons, two voices,
// a picture background, a sprite and colour backgrounds, and a story of as
// many one-line pages as a test asks for. The engine runs it on the headless
// host, driven by hand.

#include <memory>
#include <string>
#include <vector>

#include "support/fixture_game.h"
#include "support/headless_rig.h"

namespace veskar::test {

// Geometry of the game definition.
constexpr int kLookBackWindowX = 40, kLookBackWindowY = 440;
constexpr int kLookBackWindowW = 672, kLookBackWindowH = 150;
// The voices' lengths in bytes of 16-bit mono PCM, to tell them apart.
constexpr std::size_t kVoiceOneBytes = 2000, kVoiceTwoBytes = 3000;

// The story (saving and hiding the window allowed): page 1 (sea, the girl, voice V001, speaker ナギ), page 2
// (a colour background, with a mid-page wait), page 3 (sea, two girls, voice V002), then `extraPages`
// one-line pages "行NN" in page 3's scene, and a last page on a colour background.
std::string lookBackScript(int extraPages);

class LookBackGame {
public:
    // `windowWidth`: a window wide enough reaches under the quick-button column.
    explicit LookBackGame(int extraPages = 0, FontSource* fonts = nullptr,
                          int windowWidth = kLookBackWindowW);

    Engine& engine() { return rig->engine; }
    HeadlessRig& headless() { return *rig; }
    Picture& display() { return rig->host.windowPicture(); }

    // Runs the script until it waits for a click.
    void toWait();
    // A click that releases the wait, as the player's would.
    void click();
    // Through `waits` click waits (a mid-page wait counts as one), to the next.
    void throughWaits(int waits);

    FixtureGame game;
    std::unique_ptr<HeadlessRig> rig;
};

} // namespace veskar::test
