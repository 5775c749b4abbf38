// "設定": the choice between the in-game screen and the dialog, every dialog
// control from the player's change to the stored setting to what the player
// sees or hears, the in-game screen's clicks and drags, and the screen mode
// switch when either closes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "graphics/packed_picture.h"
#include "shell/config_dialog.h"
#include "shell/simple_screen_layout.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

// These match MAKER_REG and GAME_ID in the definition, which is where Driver::stored reads
// settings back.
constexpr const char* kKey = "Software\\Maker";
constexpr const char* kSection = "game";

// The colour of TXW_COLOR_R/G/B. kFace and kLit fill the face and lit pictures that CFG_GRA names.
const Colour kWindowBlue = makeColour(0, 0, 255);
const Colour kFace = makeColour(10, 20, 30);
const Colour kLit = makeColour(200, 100, 50);

Picture filled(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return p;
}

// A game whose message window covers the lower third in opaque blue, with an
// in-game configuration screen of two flat pictures when `simpleScreen`.
std::string definition(bool simpleScreen) {
    // The message window spans y 400 to 600, so sampled points such as (400, 550) fall inside it.
    // VOLUME1 to VOLUME3 are the defaults that the default-volume area brings back: -100, -200 and
    // -300.
    std::string d = "MAKER_REG:Software\\Maker\nGAME_ID:game\n"
                    "TXW_OFS_X:0\nTXW_OFS_Y:400\nTXW_SIZE_X:800\nTXW_SIZE_Y:200\n"
                    "TXW_COLOR_R:0\nTXW_COLOR_G:0\nTXW_COLOR_B:255\nTXW_ALPHA:192\nTXW_ALPHA2:100\n"
                    "TX_PITCH_X:13\nTX_PITCH_Y:36\nMOJI_MAX_X:60\nMOJI_MAX_Y:4\n"
                    "VOLUME1:-100\nVOLUME2:-200\nVOLUME3:-300\n";
    // Each area is x1,y1,x2,y2. The volume bars start at x 300 on rows 370, 410, 450 and 490.
    // CFG_VOL_BAR gives them a length of 320 and a height of 28.
    if (simpleScreen)
        d += "CFG_GRA:face,lit\nCFG_WM_WIN:300,120,450,160\nCFG_WM_FULL:470,120,620,160\n"
             "CFG_GM_NORMAL:300,180,450,220\nCFG_GM_FAST:470,180,620,220\n"
             "CFG_TM_NORMAL:300,240,450,280\nCFG_TM_FAST:470,240,620,280\n"
             "CFG_MS_STOP:300,300,450,340\nCFG_MS_NONE:470,300,620,340\n"
             "CFG_CLOSE:420,540,590,580\nCFG_DETAIL:610,540,760,580\n"
             "CFG_VOL_CVTEST:640,410,760,438\nCFG_VOL_DEFAULT:640,490,760,518\n"
             "CFG_VOL_BAR:320,28\nCFG_VOL_KNOB:knob\n"
             "CFG_VOL1:300,370\nCFG_VOL2:300,410\nCFG_VOL3:300,450\nCFG_VOL4:300,490\n";
    // END closes the definition. The geometry test replaces this END to add lines after everything
    // else.
    return d + "END\n";
}

// Runs passes and timer ticks in virtual time, as the headless host does.
class Driver {
public:
    Driver(const std::string& config, const std::string& main, HeadlessOptions options = {}) {
        // The upper 200 rows are the window's blue. The lower 200 rows are its mask, white, so the
        // window is opaque.
        Picture tw(800, 400);
        tw.fill(kWindowBlue);
        for (int y = 200; y < 400; ++y)
            for (int x = 0; x < 800; ++x)
                tw.setPixel(x, y, makeColour(255, 255, 255)); // opaque
        // The knob is 48 x 28: a yellow left half of 24 pixels over a white right half that is its
        // mask.
        Picture knob = filled(48, 28, makeColour(255, 255, 0));
        for (int y = 0; y < 28; ++y)
            for (int x = 24; x < 48; ++x)
                knob.setPixel(x, y, makeColour(255, 255, 255));
        game.addScript("_config", config).addScript("main", main);
        game.addEntry("vk_gra.vsk", "sys_tw", *EncodePackedPicture(tw));
        game.addEntry("vk_gra.vsk", "sys_tw1", *EncodePackedPicture(Picture(800, 200)));
        game.addEntry("vk_gra.vsk", "face", *EncodePackedPicture(filled(800, 600, kFace)));
        game.addEntry("vk_gra.vsk", "lit", *EncodePackedPicture(filled(800, 600, kLit)));
        game.addEntry("vk_gra.vsk", "knob", *EncodePackedPicture(knob));
        rig = std::make_unique<test::HeadlessRig>(game.write(), std::move(options));
        // Only FormCreate runs here. The first pass waits for runUntil, since nextPass_ starts at
        // 0.
        engine().FormCreate();
    }

    Engine& engine() { return rig->engine; }
    std::optional<std::string> stored(const char* name) { return rig->store.read(kKey, kSection, name); }

    void runUntil(std::uint32_t t) {
        auto& clock = rig->host.clock();
        // Times compare by their signed difference, so the order holds across a wrap of the 32-bit
        // count. 0xFFFFFFF0 is before 0x10, because the difference is -32.
        const auto before = [](std::uint32_t a, std::uint32_t b) {
            return static_cast<std::int32_t>(a - b) < 0;
        };
        while (before(clock.tickCount(), t)) {
            // A due timer tick runs before a due pass. Ticks come every 55 virtual ms, and AppIdle
            // returns when the next pass is due.
            if (!before(clock.tickCount(), nextTick_)) {
                engine().Timer1Timer();
                nextTick_ += 55;
            } else if (!before(clock.tickCount(), nextPass_)) {
                nextPass_ = engine().AppIdle();
            } else {
                // With nothing due, the clock jumps to the earlier of the next pass and the next
                // tick, but never past t, so the loop ends exactly at t.
                std::uint32_t next = before(nextPass_, nextTick_) ? nextPass_ : nextTick_;
                clock.advanceTo(before(next, t) ? next : t);
            }
        }
    }

    // Both are public so the tests can reach the store, the host, the audio device and the
    // dialogs.
    test::FixtureGame game;
    std::unique_ptr<test::HeadlessRig> rig;

private:
    std::uint32_t nextPass_ = 0;
    std::uint32_t nextTick_ = 55;
};

// These are the scripted answers the headless config dialog plays when it is shown.
HeadlessOptions answering(std::vector<ConfigDialogAnswer> answers) {
    HeadlessOptions options;
    options.input.configAnswers = std::move(answers);
    return options;
}

// Each pair becomes one Change step, in the order given.
ConfigDialogAnswer changes(std::vector<std::pair<const char*, int>> settings) {
    ConfigDialogAnswer a;
    for (auto& [name, value] : settings)
        a.steps.push_back({ConfigDialogAnswer::Step::Kind::Change, name, value, {}});
    return a;
}

TEST(OpenSettings, ChoosesTheInGameScreenOrTheDialog) {
    const struct {
        const char* what;
        const char* cfgGra; // empty: no CFG_GRA line
        const char* storedMode;
        bool simpleScreen;
    } cases[] = {
        {"both pictures, mode 0", "face,lit", nullptr, true},
        {"both pictures, mode 1", "face,lit", "1", false},
        {"no lit picture", "face,", nullptr, false},
        {"no pictures", "", nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string config = definition(true);
        const std::string gra = std::string("CFG_GRA:") + c.cfgGra + "\n";
        // The 17 characters "CFG_GRA:face,lit\n" are replaced with the case's CFG_GRA line, or
        // removed when cfgGra is empty.
        config.replace(config.find("CFG_GRA:face,lit\n"), 17, *c.cfgGra ? gra : std::string());
        HeadlessOptions options;
        test::FixtureGame unused;
        Driver d(config, "\\\n");
        // A stored mode of 1 is written to the store, and the setting is also set in memory.
        if (c.storedMode) {
            d.rig->store.write(kKey, kSection, "CONFIG_MODE", c.storedMode);
            d.engine().settings.CONFIG_MODE = 1;
        }
        d.runUntil(100);
        auto& run = d.engine().run;
        d.engine().config.OpenSettings();
        // Only with both pictures and mode 0 is the in-game screen shown. Every other case opens
        // the dialog once instead.
        EXPECT_EQ(d.engine().config.simpleScreenShown(), c.simpleScreen);
        EXPECT_EQ(d.rig->dialogs.configShown(), c.simpleScreen ? 0 : 1);
        EXPECT_EQ(run.Busy, 0);
        // The script stays stopped and the commands locked while the in-game screen is up.
        EXPECT_EQ(run.ScriptRunning, !c.simpleScreen);
        EXPECT_EQ(run.CommandsLocked, c.simpleScreen);
    }
}

// effect runs after the dialog has closed and checks what the player sees or hears.
struct ControlCase {
    const char* what;
    ConfigDialogAnswer answer;
    const char* key;    // the stored setting
    const char* stored; // what it holds after the dialog; null: nothing stored
    std::function<void(Driver&)> effect;
};

TEST(ConfigDialog, EachControlIsStoredAndTakesEffect) {
    using Step = ConfigDialogAnswer::Step;
    const ControlCase cases[] = {
        {"voice volume", changes({{"Vol1", -1500}}), "Vol1", "-1500",
         [](Driver& d) { EXPECT_EQ(d.rig->audio.volume(0), -1500); }},
        {"effect volume", changes({{"Vol2", -2500}}), "Vol2", "-2500",
         [](Driver& d) {
             // One effect volume drives both audio channels 1 and 2.
             EXPECT_EQ(d.rig->audio.volume(1), -2500);
             EXPECT_EQ(d.rig->audio.volume(2), -2500);
         }},
        {"volumes are clamped", changes({{"Vol3", -5000}}), "Vol3", "-3000",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.Vol[2], -3000); }},
        {"master volume is not stored", changes({{"MasterVolume", -2000}}), "MasterVolume", nullptr,
         [](Driver& d) { EXPECT_EQ(d.rig->audio.masterVolume(), -2000); }},
        {"font size, clamped", changes({{"FONTSIZE", 30}}), "FONTSIZE", "24",
         [](Driver& d) { EXPECT_EQ(d.engine().glyphs.renderer.font.pixelSize, glyphPixelSize(24)); }},
        {"bold", changes({{"FONTBold", 1}}), "FONTBold", "1",
         [](Driver& d) { EXPECT_TRUE(d.engine().glyphs.renderer.font.bold); }},
        {"right click", changes({{"RC_MODE", 3}}), "RC_MODE", "3",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.RC_MODE, 3); }},
        {"effect category", changes({{"SE3", 0}}), "SE3", "0",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.SE[3], 0); }},
        {"music off", changes({{"BGM_ENA", 0}}), "BGM_ENA", "0",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.BGM_ENA, 0); }},
        {"preset answer", changes({{"V201", 2}}), "V201", nullptr,
         [](Driver& d) { EXPECT_EQ(d.engine().vars.V(201), 2); }},
        {"graphics, on close", changes({{"GMode", 1}}), "GMode", "1",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.GMode, 1); }},
        {"screen mode, on close", changes({{"SMode", 1}}), "SMode", "1",
         [](Driver& d) {
             EXPECT_EQ(d.rig->host.fullScreenMode(), 1);
             EXPECT_EQ(d.engine().run.FullScreenState, 1);
         }},
        {"the player's text speed, held to the slider", changes({{"VeskarTextSpeed", 9}}), "VeskarTextSpeed",
         "7", [](Driver& d) { EXPECT_EQ(d.engine().settings.TextSpeed, 7); }},
        {"the player's auto speed is the level auto mode comes back with", changes({{"VeskarAutoSpeed", 12}}),
         "VeskarAutoSpeed", "12",
         [](Driver& d) {
             EXPECT_EQ(d.engine().settings.AutoSpeed, 12);
             EXPECT_EQ(d.engine().vars.S(27), 12);
             EXPECT_EQ(d.engine().vars.S(26), 0) << "auto mode stays off";
         }},
        {"the questions before a save is lost, off", changes({{"VeskarAskFirst", 0}}), "VeskarAskFirst", "0",
         [](Driver& d) { EXPECT_EQ(d.engine().settings.AskFirst, 0); }},
        {"window colour", changes({{"TXBG_R", 255}, {"TXBG_B", 0}}), "TXBG_R", "255",
         [](Driver& d) {
             // The window is rebuilt and shown at once.
             EXPECT_EQ(d.engine().pictures.nextScreen.pixel(400, 550), makeColour(254, 0, 0));
             // The window is rebuilt in red and reaches the host window at once. Blending through
             // the mask loses one step, so 255 shows as 254.
             EXPECT_EQ(d.rig->host.windowPicture().pixel(400, 550), makeColour(254, 0, 0));
         }},
        {"window opacity", changes({{"TXBG_A", 0}}), "TXBG_A", "0",
         [](Driver& d) { EXPECT_EQ(d.engine().pictures.nextScreen.pixel(400, 550), makeColour(0, 0, 0)); }},
        {"Default restores the window but not the novel opacity",
         ConfigDialogAnswer{{{Step::Kind::Change, "TXBG_R", 90, {}},
                             {Step::Kind::Change, "TXBG_A2", 50, {}},
                             {Step::Kind::Default, "", 0, {}}}},
         "TXBG_R", "0",
         [](Driver& d) {
             // Default restores the window colour (TXBG_R back to 0 and TXBG_B to 255), but the 50
             // given to TXBG_A2 is kept.
             EXPECT_EQ(d.stored("TXBG_A2"), "50");
             EXPECT_EQ(d.stored("TXBG_B"), "255");
             EXPECT_EQ(d.engine().pictures.nextScreen.pixel(400, 550), makeColour(0, 0, 254));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The window is open over a black scene when the dialog opens.
        Driver d(definition(false), "*win_open\n\\\n", answering({c.answer}));
        d.runUntil(1000);
        ASSERT_TRUE(d.engine().run.WindowShown);
        ASSERT_EQ(d.engine().pictures.nextScreen.pixel(400, 550), makeColour(0, 0, 254));
        d.engine().config.OpenSettings();
        EXPECT_EQ(d.rig->dialogs.configShown(), 1);
        // A null stored means the setting must not be written to the store at all.
        if (c.stored)
            EXPECT_EQ(d.stored(c.key), c.stored);
        else
            EXPECT_FALSE(d.stored(c.key));
        c.effect(d);
    }
}

TEST(ConfigDialog, ScreenModeAndTextSpeedWaitForTheDialogToClose) {
    Driver d(definition(false), "\\\n");
    d.runUntil(100);
    ConfigDialog dialog(d.engine());
    // Both are stored at once, but they reach the settings and the screen only through
    // ApplySettings.
    dialog.change(ConfigSetting::SMode, 1);
    dialog.change(ConfigSetting::Delay, 1);
    EXPECT_EQ(d.stored("SMode"), "1");
    EXPECT_EQ(dialog.value(ConfigSetting::SMode), 1) << "the dialog shows what is stored";
    EXPECT_EQ(d.engine().settings.SMode, 0);
    EXPECT_EQ(d.engine().settings.Delay, 0);
    EXPECT_EQ(d.rig->host.fullScreenMode(), 0);

    d.engine().config.ApplySettings();
    EXPECT_EQ(d.engine().settings.Delay, 1);
    EXPECT_EQ(d.rig->host.fullScreenMode(), 1);
    EXPECT_EQ(d.engine().run.FullScreenState, 1);

    // The mode switches back when the dialog closes again, and the stored value follows.
    dialog.change(ConfigSetting::SMode, 0);
    d.engine().config.ApplySettings();
    EXPECT_EQ(d.rig->host.fullScreenMode(), 0);
    EXPECT_EQ(d.engine().run.FullScreenState, 0);
    EXPECT_EQ(d.stored("SMode"), "0");
    EXPECT_EQ(d.engine().run.Busy, 0);
}

// Virtual milliseconds from the first character of a 20-character line to the last.
std::uint32_t typingTime(int delay) {
    // The answer sets Delay when the dialog opens at 20 ms, before any text is typed.
    Driver d(definition(false), "*win_open\nあいうえおかきくけこさしすせそたちつてと\n\\\n",
             answering({changes({{"Delay", delay}})}));
    d.runUntil(20);
    d.engine().config.OpenSettings();
    std::uint32_t first = 0;
    // The line is sampled every 5 virtual ms from 40 on, so first is never a real time of 0. 99999
    // means the line never finished before 5000.
    for (std::uint32_t t = 40; t < 5000; t += 5) {
        d.runUntil(t);
        const int shown = d.engine().layout.pageChars;
        if (shown > 0 && first == 0) first = t;
        if (shown >= 20) return t - first;
    }
    return 99999;
}

TEST(ConfigDialog, TextSpeedDecidesHowFastALineAppears) {
    const std::uint32_t typed = typingTime(0);
    const std::uint32_t atOnce = typingTime(1);
    EXPECT_EQ(atOnce, 0u) << "the whole line in one pass";
    // Typed out: one character a pass, 50 characters a virtual second.
    EXPECT_GE(typed, 19u * 20u);
    EXPECT_LT(typed, 99999u);
}

class SimpleScreen : public ::testing::Test {
protected:
    // The game screen is copied before the in-game screen opens, so the tests can check that
    // closing brings exactly that screen back.
    SimpleScreen() : d(definition(true), "*win_open\n\\\n") {
        d.runUntil(1000);
        screenBefore = d.engine().pictures.nextScreen;
        d.engine().config.OpenSettings();
    }
    Engine& engine() { return d.engine(); }
    ConfigScreens& screen() { return d.engine().config; }
    // This reads the host's window picture, which is what the player sees.
    Colour shown(int x, int y) { return d.rig->host.windowPicture().pixel(x, y); }
    void click(int x, int y) {
        screen().SimpleScreenMouseMove({x, y});
        screen().SimpleScreenMouseDown(MouseButton::Left, {x, y});
        screen().SimpleScreenMouseUp({x, y});
    }

    Driver d;
    Picture screenBefore;
};

// Lit areas are the current choices: window mode, typed-out text and stopping at unread text. The
// points outside any area show the face picture.
TEST_F(SimpleScreen, ShowsTheCurrentChoicesLit) {
    ASSERT_TRUE(screen().simpleScreenShown());
    EXPECT_EQ(shown(10, 10), kFace);
    EXPECT_EQ(shown(310, 130), kLit) << "window mode";
    EXPECT_EQ(shown(480, 130), kFace);
    EXPECT_EQ(shown(310, 250), kLit) << "text typed out";
    EXPECT_EQ(shown(310, 310), kLit) << "stops at unread text";
    // Knobs at full volume sit at the right end of their bars.
    EXPECT_EQ(shown(300 + 296 + 5, 380), makeColour(254, 254, 0));
}

TEST_F(SimpleScreen, ClicksChangeSettingsInMemoryUntilItCloses) {
    // x 480 picks the second choice in each row: full screen, fast graphics, fast text and no stop
    // at unread text (Seen 0).
    click(480, 130);
    click(480, 190);
    click(480, 250);
    click(480, 310);
    EXPECT_EQ(engine().settings.SMode, 1);
    EXPECT_EQ(engine().settings.GMode, 1);
    EXPECT_EQ(engine().settings.Delay, 1);
    EXPECT_EQ(engine().settings.Seen, 0);
    EXPECT_EQ(shown(480, 130), kLit);
    EXPECT_EQ(shown(310, 130), kFace);
    EXPECT_FALSE(d.stored("SMode"));

    // (700, 560) lies in the CFG_DETAIL rectangle. The next tests show the CFG_CLOSE rectangle
    // opening the dialog instead.
    click(700, 560); // back to the game
    EXPECT_FALSE(screen().simpleScreenShown());
    EXPECT_EQ(d.stored("SMode"), "1");
    EXPECT_EQ(d.stored("GMode"), "1");
    EXPECT_EQ(d.stored("Delay"), "1");
    EXPECT_EQ(d.stored("Seen"), "0");
    // Untouched volumes are stored too on close, so Vol1 holds its VOLUME1 default.
    EXPECT_EQ(d.stored("Vol1"), "-100");
    EXPECT_EQ(d.rig->host.fullScreenMode(), 1) << "the screen mode is switched on close";
    EXPECT_TRUE(engine().pictures.nextScreen == screenBefore) << "the game screen comes back";
    EXPECT_EQ(shown(400, 550), makeColour(0, 0, 254));
    EXPECT_TRUE(engine().run.ScriptRunning);
    EXPECT_FALSE(engine().run.CommandsLocked);
}

TEST_F(SimpleScreen, OpeningItAgainKeepsTheGameScreenToGoBackTo) {
    // A second OpenSettings while the screen is up opens no dialog. It also does not replace the
    // saved game screen with the configuration picture.
    screen().OpenSettings();
    EXPECT_EQ(d.rig->dialogs.configShown(), 0);
    screen().CloseSimpleScreen();
    EXPECT_TRUE(engine().pictures.nextScreen == screenBefore);
}

TEST_F(SimpleScreen, ButtonsLightUnderThePointer) {
    screen().SimpleScreenMouseMove({450, 560});
    EXPECT_EQ(shown(450, 560), kLit);
    // (450, 560) lies in the CFG_CLOSE rectangle, which lights under the pointer and counts as the
    // dialog area.
    EXPECT_EQ(screen().hoverArea(), kAreaDialog);
    screen().SimpleScreenMouseMove({100, 560});
    EXPECT_EQ(shown(450, 560), kFace);
    // Choices do not light up when merely pointed at.
    screen().SimpleScreenMouseMove({480, 190});
    EXPECT_EQ(shown(480, 190), kFace);
}

TEST_F(SimpleScreen, DraggingABarSetsItsVolumeAtOnce) {
    // Bar 3 is the effects' volume (Vol2).
    screen().SimpleScreenMouseMove({305, 460});
    // Pressing near the bar's left end gives the lowest volume, -3000, and starts a drag of bar 3.
    screen().SimpleScreenMouseDown(MouseButton::Left, {305, 460});
    EXPECT_EQ(engine().settings.Vol[1], -3000);
    EXPECT_EQ(d.rig->audio.volume(1), -3000) << "heard at once";
    EXPECT_EQ(screen().draggedBar(), 3);
    screen().SimpleScreenMouseMove({460, 460});
    // x 460 gives -1500, halfway between -3000 and 0.
    EXPECT_EQ(engine().settings.Vol[1], -1500);
    screen().SimpleScreenMouseMove({790, 100}); // past the end, off the bar
    // Once a drag has begun, the pointer can leave the bar: past the right end the volume stays at
    // its top, 0.
    EXPECT_EQ(engine().settings.Vol[1], 0);
    screen().SimpleScreenMouseUp({790, 100});
    screen().SimpleScreenMouseMove({305, 460});
    EXPECT_EQ(engine().settings.Vol[1], 0) << "no drag after the button is let go";

    // Bar 1 is the master volume, never stored.
    click(305, 380);
    // Bar 1 drives the master volume, in memory and on the audio device.
    EXPECT_EQ(engine().sound.MasterVolume, -3000);
    EXPECT_EQ(d.rig->audio.masterVolume(), -3000);

    // (700, 500) lies in CFG_VOL_DEFAULT. It resets the three stored volumes to the VOLUME1 to
    // VOLUME3 values and leaves the master volume where it was.
    click(700, 500); // the default volumes
    EXPECT_EQ(engine().settings.Vol[0], -100);
    EXPECT_EQ(engine().settings.Vol[1], -200);
    EXPECT_EQ(engine().settings.Vol[2], -300);
    EXPECT_EQ(engine().sound.MasterVolume, -3000) << "the master volume keeps its place";
    EXPECT_EQ(d.rig->audio.volume(1), -200);
}

TEST_F(SimpleScreen, TheDialogAreaClosesTheScreenAndOpensTheDialog) {
    // The click lands in the CFG_CLOSE rectangle. It closes the in-game screen, lets the script
    // run again and opens the dialog.
    click(450, 560);
    EXPECT_FALSE(screen().simpleScreenShown());
    EXPECT_EQ(d.rig->dialogs.configShown(), 1);
    EXPECT_TRUE(engine().run.ScriptRunning);
    EXPECT_EQ(engine().run.Busy, 0);
}

TEST_F(SimpleScreen, TimerTicksLeaveTheScreenAlone) {
    // Timer ticks keep running for 2000 more virtual ms while the screen is shown. The window must
    // not change.
    const Picture before = d.rig->host.windowPicture();
    d.runUntil(3000);
    EXPECT_TRUE(d.rig->host.windowPicture() == before) << "no click-wait icon over the screen";
}

TEST(SimpleScreenGeometry, ExtremeNumbersFromTheDefinitionAreHandledSafely) {
    std::string config = definition(true);
    // These lines come after the normal ones and replace them. CFG_WM_WIN spans the whole 32-bit
    // range, and the bar and two of its rows take the extreme values too.
    const std::string extreme = "CFG_WM_WIN:-2147483648,-2147483648,2147483647,2147483647\n"
                                "CFG_VOL_BAR:2147483647,-2147483648\nCFG_VOL2:2147483647,-2147483648\n"
                                "CFG_VOL3:-2147483648,0\nEND\n";
    config.replace(config.find("END\n"), 4, extreme);
    Driver d(config, "\\\n");
    d.runUntil(100);
    ConfigScreens& screen = d.engine().config;
    screen.OpenSettings();
    ASSERT_TRUE(screen.simpleScreenShown());
    // Kept within the coordinate range, the whole screen is the window-mode area.
    EXPECT_EQ(screen.hoverArea(), kAreaNone);
    // Presses, drags and releases run at the screen's corners and at a point left of it, each
    // dragged 100 pixels to the right.
    for (const Point p : {Point{0, 0}, Point{799, 599}, Point{-5, 3}}) {
        screen.SimpleScreenMouseDown(MouseButton::Left, p);
        screen.SimpleScreenMouseMove({p.x + 100, p.y});
        screen.SimpleScreenMouseUp(p);
    }
    // The window-mode area, kept within the coordinate range, now covers every point, so the last
    // pointer position counts as in it.
    EXPECT_EQ(screen.hoverArea(), kAreaWindowed);
    for (int bar = 1; bar <= 4; ++bar) {
        // Even with the extreme bar numbers, the volume for each of the four bars stays within
        // -3000 to 0.
        const int v = volumeAtPointer(d.engine().definition, 24, bar, 400);
        EXPECT_GE(v, -3000);
        EXPECT_LE(v, 0);
    }
    screen.CloseSimpleScreen();
    EXPECT_FALSE(screen.simpleScreenShown());
}

} // namespace
} // namespace veskar
