// Reading and writing the player's settings.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "backends/headless/ini_settings_store.h"
#include "shell/settings.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

// Gives each field the defaults come from a value of its own (the four volumes -100 to -400, three
// distinct colour and alpha numbers), so a test can tell which field a setting was taken from.
GameDefinition demoDefinition() {
    GameDefinition d;
    d.MAKER_REG = "Software\\Maker";
    d.GAME_ID = "game";
    d.DEFAULT_NAME = "Taro";
    d.DEFAULT_NAME2 = "Hanako";
    d.FONT_NAME = "Face";
    d.VOLUME1 = -100;
    d.VOLUME2 = -200;
    d.VOLUME3 = -300;
    d.VOLUME4 = -400;
    d.TXW_COLOR_R = 10;
    d.TXW_ALPHA = 128;
    d.TXW_ALPHA2 = 200;
    return d;
}

// With nothing written, each setting falls back: CDDir to "NULL", the switches and SE entries to
// 1, the font size to 19, and the names, font, volumes and text-window colour and alpha to the
// definition's values. Left and Top are reported absent rather than given a number.
TEST(Settings, AFreshStoreGivesTheDefaults) {
    IniSettingsStore store;
    const GameDefinition d = demoDefinition();
    SettingsSection section(store, d.MAKER_REG, d.GAME_ID);
    // The third argument is the screen width that SMode depends on; 1920 is wide enough to leave
    // SMode at its stored or default value.
    const Settings s = ReadSettings(section, d, 1920);
    EXPECT_EQ(s.CDDir, "NULL");
    EXPECT_FALSE(s.hasLeft);
    EXPECT_FALSE(s.hasTop);
    EXPECT_EQ(s.BGM_ENA, 1);
    EXPECT_EQ(s.SE_ENA, 1);
    EXPECT_EQ(s.CV1, 1);
    EXPECT_EQ(s.CV2, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(s.SE[i], 1) << i;
    EXPECT_EQ(s.Seen, 1);
    EXPECT_EQ(s.BreakonSelect, 1);
    EXPECT_EQ(s.EFX_CUT, 1);
    EXPECT_EQ(s.FONTSIZE, 19);
    EXPECT_EQ(s.FontName, "Face");
    EXPECT_EQ(s.PlayerName, "Taro");
    EXPECT_EQ(s.PlayerName2, "Hanako");
    EXPECT_EQ(s.Vol[0], -100);
    EXPECT_EQ(s.Vol[3], -400);
    EXPECT_EQ(s.TXBG_R, 10);
    EXPECT_EQ(s.TXBG_A, 128);
    EXPECT_EQ(s.TXBG_A2, 200);
    EXPECT_EQ(s.SMode, 0);
}

// Reads are scoped to the definition's key path and GAME_ID, so a Delay written under section
// "other" stays unseen and reads 0. A value that is not a number gives the default (VOLUME1's
// -100), a negative number parses, and Left alone sets hasLeft but not hasTop.
TEST(Settings, StoredValuesComeFromTheGamesOwnSection) {
    IniSettingsStore store;
    const GameDefinition d = demoDefinition();
    store.write("Software\\Maker", "game", "FONTSIZE", "24");
    store.write("Software\\Maker", "other", "Delay", "1");  // another game's section
    store.write("Software\\Maker", "game", "Vol1", "loud"); // not a number: the default
    store.write("Software\\Maker", "game", "GV07", "-3");
    store.write("Software\\Maker", "game", "Left", "40");
    SettingsSection section(store, d.MAKER_REG, d.GAME_ID);
    const Settings s = ReadSettings(section, d, 1920);
    EXPECT_EQ(s.FONTSIZE, 24);
    EXPECT_EQ(s.Delay, 0);
    EXPECT_EQ(s.Vol[0], -100);
    EXPECT_EQ(s.GV[7], -3);
    EXPECT_TRUE(s.hasLeft);
    EXPECT_FALSE(s.hasTop);
}

TEST(Settings, LeftAndTopEachHaveTheirOwnDefault) {
    struct Case {
        const char* what;
        const char* left; // nullptr: not stored
        const char* top;
        Point expected;
    } cases[] = {
        {"neither stored: centred", nullptr, nullptr, {556, 214}},
        {"both stored", "40", "50", {40, 50}},
        {"only Left: centred vertically", "40", nullptr, {40, 214}},
        {"only Top: centred horizontally", nullptr, "50", {556, 50}},
        {"Left not a number: centred that way", "west", "50", {556, 50}},
    };
    // Each axis is centred on its own when its value is missing or not a number. Worked: (1920 -
    // 808) / 2 = 556 and (1080 - 651) / 2 = 214.5, which comes out as 214.
    for (const auto& c : cases) {
        IniSettingsStore store;
        const GameDefinition d = demoDefinition();
        // A null pointer in a case means the key is never written at all, which is not the same as
        // writing an empty value.
        if (c.left) store.write(d.MAKER_REG, d.GAME_ID, "Left", c.left);
        if (c.top) store.write(d.MAKER_REG, d.GAME_ID, "Top", c.top);
        SettingsSection section(store, d.MAKER_REG, d.GAME_ID);
        const Settings s = ReadSettings(section, d, 1920);
        // A 1920 x 1080 screen and an 808 x 651 window.
        EXPECT_EQ(windowStartPosition(s, {1920, 1080}, {808, 651}), c.expected) << c.what;
    }
}

// Runs the engine's start-up on a fixture game and reads three registers afterwards. S006 becomes
// 1 only when a stored name differs from the definition's default; storing the default names
// leaves it at 0. DatePanel and TXWStyle show up in S050 and S051, which are 1 when nothing is
// stored.
TEST(Settings, RegistersDerivedFromStoredSettingsSurviveStartUp) {
    struct Case {
        const char* what;
        std::vector<std::pair<const char*, const char*>> stored;
        int s006, s050, s051;
    } cases[] = {
        {"fresh store", {}, 0, 1, 1},
        {"renamed first character", {{"PlayerName", "Jiro"}}, 1, 1, 1},
        {"renamed second character", {{"PlayerName2", "Yuki"}}, 1, 1, 1},
        {"stored default names", {{"PlayerName", "Taro"}, {"PlayerName2", "Hanako"}}, 0, 1, 1},
        {"date panel and window style", {{"DatePanel", "0"}, {"TXWStyle", "3"}}, 0, 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::FixtureGame game;
        game.addScript("main", "")
            .addScript(
                "_config",
                "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:Taro\nDEFAULT_NAME2:Hanako\nEND\n");
        test::HeadlessRig rig(game.write());
        for (const auto& [name, value] : c.stored)
            rig.store.write("Software\\Maker", "game", name, value);
        rig.engine.FormCreate();
        EXPECT_EQ(rig.engine.vars.S(6), c.s006);
        EXPECT_EQ(rig.engine.vars.S(50), c.s050);
        EXPECT_EQ(rig.engine.vars.S(51), c.s051);
    }
}

// A stored SMode of 0 becomes 2 on a screen 600 pixels wide or narrower and stays 0 at 601; a
// nonzero stored mode is kept at any width.
TEST(Settings, NarrowScreensUseTheCornerLayout) {
    const std::tuple<const char*, int, int> cases[] = {
        {"0", 600, 2},
        {"0", 601, 0},
        {"1", 600, 1},
        {"7", 1920, 7},
    };
    for (const auto& [stored, width, expected] : cases) {
        IniSettingsStore store;
        const GameDefinition d = demoDefinition();
        store.write(d.MAKER_REG, d.GAME_ID, "SMode", stored);
        SettingsSection section(store, d.MAKER_REG, d.GAME_ID);
        EXPECT_EQ(ReadSettings(section, d, width).SMode, expected) << stored << " at " << width;
    }
}

// WriteSetting takes a number or text and reaches the store at once: the raw store already holds
// "3", and readText returns "Jiro" without falling back to "x".
TEST(Settings, WriteSettingWritesAtOnce) {
    IniSettingsStore store;
    SettingsSection section(store, "Software\\Maker", "game");
    section.WriteSetting("RC_MODE", 3);
    section.WriteSetting("PlayerName", "Jiro");
    EXPECT_EQ(store.read("Software\\Maker", "game", "RC_MODE"), "3");
    EXPECT_EQ(section.readText("PlayerName", "x"), "Jiro");
}

// Keeps what each call to the store carried: each call is a write to disk.
struct CountingStore : SettingsStore {
    // values holds the real data so that reads see earlier writes, and calls keeps one entry for
    // every write that reached the store.
    IniSettingsStore values;
    std::vector<Values> calls;
    std::optional<std::string> read(std::string_view keyPath, std::string_view section,
                                    std::string_view name) override {
        return values.read(keyPath, section, name);
    }
    void write(std::string_view keyPath, std::string_view section, std::string_view name,
               std::string_view value) override {
        // A single write is recorded as a one-pair Values, so both kinds of call can be counted
        // and compared the same way.
        calls.push_back({{std::string(name), std::string(value)}});
        values.write(keyPath, section, name, value);
    }
    void writeAll(std::string_view keyPath, std::string_view section, const Values& v) override {
        calls.push_back(v);
        values.writeAll(keyPath, section, v);
    }
};

// The same value written three times, as a number and as text, reaches the store once, so the
// change test compares text forms ("3" either way). WriteSettings then drops the unchanged RC_MODE
// and sends GV00 and GV01 together in one call.
TEST(Settings, OnlyChangedValuesAreWrittenAndSeveralGoTogether) {
    CountingStore store;
    SettingsSection section(store, "Software\\Maker", "game");
    section.WriteSetting("RC_MODE", 3);
    section.WriteSetting("RC_MODE", 3);
    section.WriteSetting("RC_MODE", "3");
    EXPECT_EQ(store.calls.size(), 1u);

    section.WriteSettings({{"GV00", "1"}, {"RC_MODE", "3"}, {"GV01", "2"}});
    ASSERT_EQ(store.calls.size(), 2u);
    EXPECT_EQ(store.calls[1], (SettingsStore::Values{{"GV00", "1"}, {"GV01", "2"}}));
    // Repeating the batch with nothing changed makes no call at all, not an empty writeAll.
    section.WriteSettings({{"GV00", "1"}, {"GV01", "2"}});
    EXPECT_EQ(store.calls.size(), 2u) << "nothing changed";

    // A negative number goes to the store as a change of its own and reads back as -2, while GV00
    // keeps its value from the batch.
    section.WriteSetting("GV01", -2);
    EXPECT_EQ(store.calls.size(), 3u);
    EXPECT_EQ(section.readInt("GV01", 0), -2);
    EXPECT_EQ(section.readInt("GV00", 0), 1);
}

// The counter takes only the store, so its key path and section are fixed and independent of any
// game definition. It starts at 1 on an empty store and counts up, and a stored value that is not
// a number counts as 0, so the next count is 1.
TEST(Settings, ClearCounterLivesAtItsFixedPlace) {
    IniSettingsStore store;
    EXPECT_EQ(incrementClearCounter(store), 1);
    EXPECT_EQ(incrementClearCounter(store), 2);
    EXPECT_EQ(store.read("Software\\Brinmark", "pell", "Clear"), "2");
    store.write("Software\\Brinmark", "pell", "Clear", "many");
    EXPECT_EQ(incrementClearCounter(store), 1) << "a value that is not a number counts as 0";
}

} // namespace
} // namespace veskar
