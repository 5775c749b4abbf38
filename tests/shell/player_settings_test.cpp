// The player's own settings: text speed and auto speed change the pacing in
// virtual time, a game's own pace wins, and the stored values are held to
// their ranges.

#include <gtest/gtest.h>

#include "backends/headless/ini_settings_store.h"
#include "script/registers.h"
#include "shell/player_settings.h"
#include "support/fixture_game.h"
#include "support/headless_rig.h"

namespace veskar {
namespace {

constexpr std::string_view kDefinition =
    "MAKER_REG:Software\\Maker\nGAME_ID:game\n"
    "TXW_OFS_X:20\nTXW_OFS_Y:430\nTX_OFS_X:30\nTX_OFS_Y:24\nTX_PITCH_X:13\nTX_PITCH_Y:32\n"
    "MOJI_MAX_X:40\nMOJI_MAX_Y:5\nEND\n";

// 30 characters, then a page wait.
constexpr std::string_view kPage = "abcdefghijklmnopqrstuvwxyzabcd\n\\\n";

struct Run {
    std::uint32_t typingMs; // from the first pass to the page wait
    int lastAutoLevel;      // S027 after start-up
};

// Plays the page in virtual time with the given values stored, as the
// headless host would: idle passes when due, the 55 ms timer between them.
Run play(std::vector<std::pair<std::string, std::string>> stored, std::string_view page) {
    test::FixtureGame game;
    game.addScript("main", page).addScript("_config", kDefinition).addEntry("vk_gra.vsk", "blank", "x");
    test::HeadlessRig rig(game.write());
    for (const auto& [name, value] : stored)
        rig.store.write("Software\\Maker", "game", name, value);
    Engine& e = rig.engine;
    e.FormCreate();
    auto& clock = rig.host.clock();
    std::uint32_t nextTick = clock.tickCount() + 55;
    e.AppIdle(); // the first pass loads the script
    const std::uint32_t start = clock.tickCount();
    for (int pass = 0; pass < 10000 && e.run.ClickWaitKind == 0; ++pass) {
        const std::uint32_t due = e.AppIdle();
        while (static_cast<std::int32_t>(due - nextTick) >= 0) {
            clock.advanceTo(nextTick);
            e.Timer1Timer();
            nextTick += 55;
        }
        clock.advanceTo(due);
    }
    return {clock.tickCount() - start, e.vars.S(reg::kLastAutoLevel)};
}

TEST(PlayerSettings, TextSpeedPacesTheTypingAndTheGamesOwnPaceWins) {
    const std::uint32_t normal = play({}, kPage).typingMs;
    EXPECT_NEAR(normal, 30 * 20, 40) << "one character every 20 ms pass, as games have always had";
    struct Case {
        const char* what;
        const char* stored;
        std::string_view page;
        double ratio; // of the normal time
    } cases[] = {
        {"the middle of the slider is the normal pace", "4", kPage, 1.0},
        {"slowest: 80 ms a character", "1", kPage, 4.0},
        {"slower: 40 ms a character", "3", kPage, 2.0},
        {"faster: two characters a pass", "5", kPage, 0.5},
        {"fastest: five characters a pass", "7", kPage, 0.2},
        {"a value past the slider is held to its end", "99", kPage, 0.2},
        {"text is not a number: the normal pace", "fast", kPage, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const double ms = play({{"VeskarTextSpeed", c.stored}}, c.page).typingMs;
        // A pass or two of its own besides the typing: a tenth either way.
        EXPECT_NEAR(ms / normal, c.ratio, 0.1 * c.ratio + 0.1) << ms << " ms against " << normal;
    }
    // A game that paces its text with [delay] keeps that pace at any speed.
    const std::string own = std::string("[delay 3]") + std::string(kPage);
    const std::uint32_t gamePace = play({}, own).typingMs;
    EXPECT_GT(gamePace, 2 * normal);
    EXPECT_EQ(play({{"VeskarTextSpeed", "7"}}, own).typingMs, gamePace);
    EXPECT_EQ(play({{"VeskarTextSpeed", "1"}}, own).typingMs, gamePace);
}

TEST(PlayerSettings, AutoSpeedIsTheLevelAutoModeStartsWith) {
    EXPECT_EQ(play({}, kPage).lastAutoLevel, 5);
    EXPECT_EQ(play({{"VeskarAutoSpeed", "12"}}, kPage).lastAutoLevel, 12);
    EXPECT_EQ(play({{"VeskarAutoSpeed", "0"}}, kPage).lastAutoLevel, 1);
    EXPECT_EQ(play({{"VeskarAutoSpeed", "40"}}, kPage).lastAutoLevel, 16);
}

} // namespace
} // namespace veskar
