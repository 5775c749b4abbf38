// The closing sequences on the headless host in virtual time: where a
// caption lands, how long fades and waits take, the close request during a
// roll, the staff scroll's end and its click, the end roll's column, the
// special sequences and what skip mode does to each.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "backends/headless/headless_host.h"
#include "backends/headless/ini_settings_store.h"
#include "backends/headless/virtual_audio_device.h"
#include "core/bounded_numbers.h"
#include "graphics/packed_picture.h"
#include "platform/font_source.h"
#include "script/command_table.h"
#include "script/registers.h"
#include "shell/engine.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

constexpr Colour kWhite = makeColour(255, 255, 255);
constexpr Colour kBlack = 0;
constexpr Colour kGrey = makeColour(90, 100, 110);
constexpr Colour kBlue = makeColour(20, 40, 200);

// Every glyph a solid box: a one-byte character half the size wide, a
// two-byte one the size wide, the size high from the pen's top.
class BoxFont : public FontSource {
public:
    void selectFace(const std::string& name, int pixelSize, bool) override {
        face = name;
        size = pixelSize;
    }
    FontMetrics metrics() override { return {size, 0, size}; }
    GlyphRaster glyph(std::uint16_t code) override {
        GlyphRaster r;
        r.advance = code < 0x100 ? size / 2 : size;
        if (code == ' ') return r;
        r.width = r.advance;
        r.height = size;
        r.originY = size;
        r.levels.assign(static_cast<std::size_t>(r.width * r.height), 64);
        return r;
    }
    std::string face;
    int size = 0;
};

class RollHost : public HeadlessHost {
public:
    RollHost() : HeadlessHost({}) {}
    void processMessages() override {
        HeadlessHost::processMessages();
        if (hook) hook(clock().tickCount());
    }
    MessageAnswer messageBox(const std::string&, const std::string&, MessageIcon, MessageButtons) override {
        ++questions;
        pausedDuringQuestion = engine->rolls.RollPause;
        return answer;
    }
    void present(const Rect& r) override {
        HeadlessHost::present(r);
        shown.push_back({clock().tickCount(), windowPicture().pixel(probe.x, probe.y)});
    }
    // The colour the probe showed at time t.
    Colour at(std::uint32_t t) const {
        Colour c = 0;
        for (const auto& s : shown)
            if (s.time <= t) c = s.colour;
        return c;
    }
    struct Shown {
        std::uint32_t time;
        Colour colour;
    };
    std::vector<Shown> shown;
    Point probe{400, 100};
    std::function<void(std::uint32_t now)> hook;
    Engine* engine = nullptr;
    MessageAnswer answer = MessageAnswer::Cancel;
    int questions = 0;
    bool pausedDuringQuestion = false;
};

std::vector<std::uint8_t> solid(int w, int h, Colour c) {
    Picture p(w, h);
    p.fill(c);
    return *EncodePackedPicture(p);
}

struct RollRig {
    explicit RollRig(const std::function<void(test::FixtureGame&)>& scripts) {
        game.addScript("main", "");
        game.addEntry("vk_gra.vsk", "GREY", solid(800, 600, kGrey));
        game.addEntry("vk_gra.vsk", "BLUE", solid(800, 600, kBlue));
        scripts(game);
        game.write();
        engine = std::make_unique<Engine>(Platform{host, host.clock(), store, audio, &fonts, nullptr, &log},
                                          EngineOptions{game.path(), 1});
        host.attach(*engine);
        host.engine = engine.get();
        engine->FormCreate();
        auto& p = engine->pictures;
        p.LoadPicture("GREY", p.sceneBuffer);
        p.nextScreen = p.sceneBuffer;
        p.bgPicture = p.sceneBuffer;
        host.windowPicture() = p.nextScreen;
        host.clock().sleep(10'000); // a tick count well away from zero
        host.shown.clear();
    }
    std::uint32_t now() { return host.clock().tickCount(); }
    // Runs `what` and returns the virtual ms it took.
    std::uint32_t timed(const std::function<void()>& what) {
        const std::uint32_t start = now();
        what();
        return now() - start;
    }

    test::FixtureGame game;
    RollHost host;
    IniSettingsStore store{std::nullopt};
    VirtualAudioDevice audio{host.clock()};
    BoxFont fonts;
    std::ostringstream log;
    std::unique_ptr<Engine> engine;
};

// --- roll -------------------------------------------------------------------

// Where each caption line's top-left corner lands on the screen, by the
// alignment letters: lines "A" (16 wide), "ABCD" (64) and three two-byte
// characters (96), 32 rows apart, in the default 400 x 400 box at (200, 200).
TEST(RollSequence, CaptionLinesAreAlignedInTheBox) {
    const struct {
        const char* center; // the CENTER line, or none
        Point first, second, third;
    } cases[] = {
        {"", {392, 352}, {368, 384}, {352, 416}}, // the default: centred both ways
        {"*CENTER XY\n", {392, 352}, {368, 384}, {352, 416}},
        {"*CENTER\n", {200, 200}, {200, 232}, {200, 264}},
        {"*CENTER R\n", {584, 200}, {536, 232}, {504, 264}},
        {"*CENTER Y\n", {200, 352}, {200, 384}, {200, 416}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.center);
        RollRig rig([&](test::FixtureGame& g) {
            g.addScript("R1", std::string(c.center) + "A\nABCD\nあああ\n*PUT 0\n");
        });
        rig.engine->rolls.RunRollSequence("R1");
        const Picture& screen = rig.engine->pictures.nextScreen;
        for (const auto& [p, width] : {std::pair{c.first, 16}, {c.second, 64}, {c.third, 96}}) {
            EXPECT_EQ(screen.pixel(p.x, p.y), kWhite) << p.x << "," << p.y;
            EXPECT_EQ(screen.pixel(p.x + width - 1, p.y + 31), kWhite);
            EXPECT_NE(screen.pixel(p.x - 1, p.y), kWhite);
            // The shadow, two pixels down and right.
            if (p.x + width + 1 < 600) {
                EXPECT_EQ(screen.pixel(p.x + width + 1, p.y + 2), kBlack);
            }
        }
        EXPECT_EQ(rig.fonts.size, 32);
        EXPECT_EQ(rig.host.windowPicture(), screen);
        EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kPlay);
    }
}

// GRA fades in steps of 16 (mode 1) or 8 (mode 2) per 30 ms period, other
// modes cut; a WAIT counts from the last RESET, however long the fades took.
TEST(RollSequence, FadesAndWaitsKeepTheirTime) {
    const struct {
        const char* script;
        std::uint32_t ms;
    } cases[] = {
        {"*GRA BLUE,1\n", 480},
        {"*GRA BLUE\n", 480},
        {"*GRA BLUE,2\n", 960},
        {"*GRA BLUE,0\n", 0},
        {"*GRA BLUE,7\n", 0},
        {"*RESET\n*GRA BLUE,2\n*WAIT 30\n", 3000},
        {"*WAIT 30\n", 0}, // nothing to count from yet
        {"*WAIT 30\n*WAIT 10\n", 1000},
        {"*RESET\n*PUT 1\n*ERA 1\n*WAIT 20\n", 2000},
        {"*PUT 1\n", 960},
        {"*PUT 5\n*ERA 3\n", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        RollRig rig([&](test::FixtureGame& g) { g.addScript("R1", c.script); });
        const auto took = rig.timed([&] { rig.engine->rolls.RunRollSequence("R1"); });
        EXPECT_NEAR(static_cast<double>(took), c.ms, 30.0);
    }
}

TEST(RollSequence, PictureCrossFadesThroughItsSteps) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("R1", "*GRA BLUE,2\n"); });
    rig.engine->rolls.RunRollSequence("R1");
    std::set<Colour> seen;
    for (const auto& s : rig.host.shown)
        seen.insert(s.colour);
    EXPECT_GE(seen.size(), 30u); // grey, 31 blends, blue
    EXPECT_EQ(rig.host.shown.back().colour, kBlue);
    EXPECT_EQ(rig.engine->pictures.nextScreen.pixel(10, 10), kBlue);
    EXPECT_EQ(rig.engine->pictures.sceneBuffer.pixel(10, 10), kBlue);
}

// A caption fades in, is erased with a fade, and the box shows the scene again.
TEST(RollSequence, CaptionFadesInAndOut) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("R1", "*WIN 300,90,500,130\nAB\n*PUT 1\n*ERA 1\n"); });
    rig.host.probe = {390, 100}; // inside "AB", centred in the box
    rig.engine->rolls.RunRollSequence("R1");
    const auto& shown = rig.host.shown;
    std::size_t whiteAt = 0;
    for (std::size_t i = 0; i < shown.size(); ++i)
        if (shown[i].colour == kWhite) whiteAt = i;
    ASSERT_GT(whiteAt, 0u);
    EXPECT_EQ(shown.back().colour, kGrey);
    // Part-way colours on both sides of the full caption.
    const auto between = [](Colour c) { return c != kGrey && c != kWhite; };
    EXPECT_TRUE(std::any_of(shown.begin(), shown.begin() + static_cast<long>(whiteAt),
                            [&](const auto& s) { return between(s.colour); }));
    EXPECT_TRUE(std::any_of(shown.begin() + static_cast<long>(whiteAt), shown.end(),
                            [&](const auto& s) { return between(s.colour); }));
    EXPECT_EQ(rig.engine->pictures.nextScreen, rig.engine->pictures.sceneBuffer);
}

// The close request pauses the roll while the question is up; Cancel
// resumes it where it was, OK cancels it inside its wait.
TEST(RollSequence, CloseRequestPausesCancelsAndResumes) {
    for (const MessageAnswer answer : {MessageAnswer::Cancel, MessageAnswer::Ok}) {
        const bool ok = answer == MessageAnswer::Ok;
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        RollRig rig([](test::FixtureGame& g) { g.addScript("R1", "*RESET\n*WAIT 50\n*GRA BLUE,0\n"); });
        const std::uint32_t start = rig.now();
        rig.host.answer = answer;
        bool asked = false;
        rig.host.hook = [&](std::uint32_t now) {
            if (asked || now < start + 1000) return;
            asked = true;
            EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kRoll);
            EXPECT_EQ(rig.engine->FormCloseQuery(), ok);
        };
        const auto took = rig.timed([&] { rig.engine->rolls.RunRollSequence("R1"); });
        EXPECT_EQ(rig.host.questions, 1);
        EXPECT_TRUE(rig.host.pausedDuringQuestion);
        EXPECT_FALSE(rig.engine->rolls.RollPause);
        EXPECT_EQ(rig.engine->rolls.RollCancel, ok);
        EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kPlay);
        EXPECT_FALSE(rig.engine->run.CommandsLocked);
        if (ok) {
            EXPECT_LE(took, 1200u);
            EXPECT_NE(rig.engine->pictures.nextScreen.pixel(0, 0), kBlue);
        } else {
            EXPECT_NEAR(static_cast<double>(took), 5000, 100);
            EXPECT_EQ(rig.engine->pictures.nextScreen.pixel(0, 0), kBlue);
        }
    }
}

// While paused the roll holds after its current line until it is resumed.
TEST(RollSequence, PauseHoldsBetweenLines) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("R1", "*RESET\n*WAIT 10\n*GRA BLUE,0\n"); });
    const std::uint32_t start = rig.now();
    rig.host.probe = {10, 10};
    rig.host.hook = [&](std::uint32_t now) {
        if (now >= start + 500 && now < start + 600) rig.engine->rolls.RollControl(2);
        if (now >= start + 4000) rig.engine->rolls.RollControl(3);
    };
    rig.engine->rolls.RunRollSequence("R1");
    ASSERT_FALSE(rig.host.shown.empty());
    EXPECT_GE(rig.host.shown.front().time, start + 4000);
    EXPECT_EQ(rig.host.shown.back().colour, kBlue);
}

TEST(RollSequence, MissingOrDamagedDefinitions) {
    RollRig rig([](test::FixtureGame& g) {
        g.addScript("R1", "*WIN 0,0,900,600\n*WAIT\n*GRA NOWHERE,0\nA\n*PUT 0\n");
    });
    rig.engine->rolls.RunRollSequence("NONE");
    EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kPlay);
    EXPECT_NE(rig.log.str().find("'NONE' not found"), std::string::npos);
    rig.engine->rolls.RunRollSequence("R1 ");
    const std::string log = rig.log.str();
    EXPECT_NE(log.find("R1:1:1: error: WIN 0,0,900,600 is not a box"), std::string::npos) << log;
    EXPECT_NE(log.find("R1:2:1: error: WAIT needs a number"), std::string::npos) << log;
    // The default box is kept and the caption still shows, over the scene kept.
    EXPECT_EQ(rig.engine->pictures.nextScreen.pixel(392, 384), kWhite);
    EXPECT_EQ(rig.engine->pictures.nextScreen.pixel(10, 10), kGrey);
}

// --- sroll ------------------------------------------------------------------

std::string staffLines(int n) {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += "N" + std::to_string(i) + "\n";
    return text + "}\nafter\n";
}

// 30 lines scroll from row 0 to row 480 of the 720-row strip, one row per
// 30 ms; a click ends it early only once the game has been cleared.
TEST(StaffScroll, ScrollsToItsEndAndTakesAClickOnlyAfterAClear) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared" : "not cleared");
        RollRig rig([](test::FixtureGame& g) { g.addScript("sroll", staffLines(30)); });
        if (cleared) rig.engine->vars.E.set(999);
        const std::uint32_t start = rig.now();
        rig.host.hook = [&](std::uint32_t now) {
            EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kStaffRoll);
            EXPECT_TRUE(rig.engine->run.CommandsLocked);
            if (now >= start + 3000 && now < start + 3040)
                rig.engine->mouseDown(MouseButton::Left, {400, 300});
        };
        const auto took = rig.timed([&] { rig.engine->rolls.StaffScroll(); });
        const Picture& window = rig.host.windowPicture();
        if (cleared) {
            EXPECT_LT(took, 3100u);
        } else {
            EXPECT_NEAR(static_cast<double>(took), 480 * 30, 60);
            // The last view starts at row 480: line 20 at the top of the view.
            EXPECT_EQ(window.pixel(270, 20), kWhite);
            EXPECT_EQ(window.pixel(270, 20 + 19), kWhite);
            EXPECT_EQ(window.pixel(270, 20 + 21), kBlack);
            // Below the strip's end the view is black.
            EXPECT_EQ(window.pixel(270, 20 + 250), kBlack);
        }
        EXPECT_EQ(window.pixel(100, 100), kBlack);
        EXPECT_EQ(rig.fonts.size, 20);
        EXPECT_EQ(rig.engine->run.ScreenMode, screen_mode::kPlay);
        EXPECT_FALSE(rig.engine->run.CommandsLocked);
    }
}

TEST(StaffScroll, ShortAndMissingLists) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("sroll", "only\n"); });
    // One line and no "}": it shows at once (nothing to scroll) and says so.
    EXPECT_EQ(rig.timed([&] { rig.engine->rolls.StaffScroll(); }), 0u);
    EXPECT_NE(rig.log.str().find("sroll: no line \"}\""), std::string::npos);
    RollRig none([](test::FixtureGame&) {});
    none.engine->rolls.StaffScroll();
    EXPECT_EQ(none.engine->run.ScreenMode, screen_mode::kPlay);
    EXPECT_NE(none.log.str().find("'sroll' not found"), std::string::npos);
}

// --- special ----------------------------------------------------------------

TEST(EndRoll, ColumnHasSoftEdgesAndBlackPastTheCredits) {
    Picture credits(kCreditsWidth, 600 + 32 * 40);
    credits.fill(kWhite);
    Picture column;
    StaffRolls::ComposeEndRollColumn(credits, 0, column);
    ASSERT_EQ(column.width(), 256);
    ASSERT_EQ(column.height(), 600);
    for (const auto& [row, level] : {std::pair{0, 0},
                                     {1, 2},
                                     {10, 20},
                                     {127, 254},
                                     {128, 255},
                                     {300, 255},
                                     {471, 255},
                                     {472, 254},
                                     {589, 20},
                                     {599, 0}})
        EXPECT_EQ(column.pixel(100, row), makeColour(level, level, level)) << row;
    // 1000 rows from the end only 280 rows of credits are left.
    StaffRolls::ComposeEndRollColumn(credits, credits.height() - 280, column);
    EXPECT_EQ(column.pixel(5, 279), makeColour(255, 255, 255));
    EXPECT_EQ(column.pixel(5, 280), kBlack);
    // Only the picture's columns 64 ... 319 are shown.
    Picture left(kCreditsWidth, 1200);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 64; ++x)
            left.setPixel(x, y, kWhite);
    StaffRolls::ComposeEndRollColumn(left, 0, column);
    EXPECT_EQ(column.pixel(0, 300), kBlack);
}

// The end roll: the background's left part, the credits rising 2 rows a
// frame until the last has left the top; closing the window ends it.
TEST(EndRoll, RisesTwoRowsAFrameUntilTheLastLineHasLeft) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("endroll", "10\nA,1\n*\nCREDIT\n\nMORE\n*\n"); });
    rig.host.windowPicture().fill(kBlue);
    rig.host.probe = {544 + 10, 300};
    const std::uint32_t start = rig.now();
    const auto took = rig.timed([&] { rig.engine->rolls.RunSpecial("5"); });
    EXPECT_NEAR(static_cast<double>(took), (32 * 3 + 600) / 2 * 10, 20);
    EXPECT_EQ(rig.host.windowPicture().pixel(0, 0), kGrey);
    EXPECT_EQ(rig.host.windowPicture().pixel(543, 599), kGrey);
    // The first line's text (its columns past 64) crosses the middle at 300 rows of travel.
    EXPECT_EQ(rig.host.at(start + 150 * 10 + 5), kWhite);
    EXPECT_EQ(rig.host.at(start + 100 * 10), kBlack);
    EXPECT_EQ(rig.host.shown.back().colour, kBlack);
    EXPECT_EQ(rig.fonts.size, 30);
    EXPECT_FALSE(rig.engine->run.Busy);
    EXPECT_FALSE(rig.engine->run.InEffect);
}

TEST(EndRoll, DamagedDefinitionDoesNothing) {
    RollRig rig([](test::FixtureGame& g) { g.addScript("endroll", "0\n*\nA\n"); });
    EXPECT_EQ(rig.timed([&] { rig.engine->rolls.RunSpecial("5"); }), 0u);
    EXPECT_NE(rig.log.str().find("endroll:1:1: error: the first line must be the frame period"),
              std::string::npos);
    EXPECT_FALSE(rig.engine->run.Busy);
}

TEST(SpecialSequences, BandsDarkenOutsideTheRows) {
    const struct {
        const char* text;
        int top, bottom; // rows left alone: top ... bottom - 1
        int c;
    } cases[] = {
        {"2 100,500,8", 100, 500, 8},   {"2,0,600,0", 0, 600, 0},    {"2 100,500,0", 100, 500, 0},
        {"2 100,500,32", 100, 500, 32}, {"2 -50,9000,0", 0, 600, 0}, {"2 700,-3,0", 600, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RollRig rig([](test::FixtureGame&) {});
        rig.engine->rolls.RunSpecial(c.text);
        const Picture& next = rig.engine->pictures.nextScreen;
        const auto scaled = [&](int byte) { return static_cast<int>((byte * c.c) >> 4) & 0xFF; };
        const Colour dark = makeColour(scaled(90), scaled(100), scaled(110));
        for (const int y : {0, 99, 100, 499, 500, 599}) {
            const bool kept = y >= c.top && y < c.bottom;
            EXPECT_EQ(next.pixel(5, y), kept ? kGrey : dark) << y;
        }
        EXPECT_EQ(rig.host.windowPicture(), next);
    }
}

TEST(SpecialSequences, CompletionFigure) {
    RollRig rig([](test::FixtureGame&) {});
    // 57 of the 228 scene bits, spread over the ranges; bits outside them do not count.
    for (int n = 1; n <= 38; ++n)
        rig.engine->vars.E.set(n);
    for (int n = 601; n <= 607; ++n)
        rig.engine->vars.E.set(n);
    for (int n = 201; n <= 212; ++n)
        rig.engine->vars.E.set(n);
    for (const int n : {0, 39, 100, 999})
        rig.engine->vars.E.set(n);
    rig.engine->rolls.RunSpecial("6");
    // "25": two boxes 16 wide and 32 high, ending at x = 570, from y = 12.
    const Picture& window = rig.host.windowPicture();
    EXPECT_EQ(window.pixel(538, 12), kWhite);
    EXPECT_EQ(window.pixel(569, 43), kWhite);
    EXPECT_EQ(window.pixel(537, 12), kGrey);
    EXPECT_EQ(window.pixel(570, 12), kGrey);
    EXPECT_EQ(rig.fonts.size, 32);
}

TEST(SpecialSequences, FlashAndShakeEndWhereTheyBegan) {
    RollRig rig([](test::FixtureGame&) {});
    rig.host.setWindowPosition({100, 200});
    const Picture before = rig.host.windowPicture();
    const auto flashed = rig.timed([&] { rig.engine->rolls.RunSpecial("0"); });
    EXPECT_EQ(flashed, 7u * 40);
    EXPECT_EQ(rig.host.windowPicture(), before);
    EXPECT_EQ(std::count_if(rig.host.shown.begin(), rig.host.shown.end(),
                            [](const auto& s) { return s.colour == kWhite; }),
              7);
    const auto shook = rig.timed([&] { rig.engine->rolls.RunSpecial("1"); });
    EXPECT_EQ(shook, 10u * 50);
    const auto& positions = rig.host.positions();
    ASSERT_GE(positions.size(), 11u);
    EXPECT_EQ(positions[positions.size() - 11], (Point{100, 180})); // c = 20: bit 1 clear
    EXPECT_EQ(positions[positions.size() - 10], (Point{100, 220})); // c = 18: bit 1 set
    EXPECT_EQ(positions.back(), (Point{100, 200}));
    EXPECT_EQ(rig.timed([&] { rig.engine->rolls.RunSpecial("9"); }), 0u);
}

TEST(SpecialSequences, AShakeOfAWindowAtTheEndsOfIntStaysInRange) {
    for (const int top : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        RollRig rig([](test::FixtureGame&) {});
        rig.host.setWindowPosition({7, top});
        rig.engine->rolls.RunSpecial("1");
        const auto& positions = rig.host.positions();
        ASSERT_GE(positions.size(), 11u);
        EXPECT_EQ(positions[positions.size() - 11],
                  (Point{7, top > 0 ? kCoordinateLimit : -kCoordinateLimit}));
        EXPECT_EQ(positions.back(), (Point{7, top}));
    }
}

// --- through the commands ---------------------------------------------------

constexpr const char* kEndRoll = "10\n*\nCREDIT\n\nMORE\n*\n"; // (3 x 32 + 600) / 2 frames of 10 ms

// "special" is cut in skip mode when the player cuts effects; "roll" ends skip
// mode and plays; "sroll" plays whatever the mode.
TEST(ClosingCommands, SkipModeCutsOnlyTheSpecialSequences) {
    const struct {
        const char* keyword;
        const char* line;
        bool skip;
        int efxCut;
        std::uint32_t ms;
        bool skipAfter;
    } cases[] = {
        {"special ", "*special 5", true, 1, 0, true},      {"special ", "*special 5", true, 0, 3480, true},
        {"special ", "*special 5", false, 1, 3480, false}, {"special ", "*special 0", true, 1, 0, true},
        {"roll ", "*roll R1", true, 1, 2000, false},       {"sroll", "*sroll", true, 1, 48 * 30, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.skip ? " skipping" : "") + " EFX_CUT " +
                     std::to_string(c.efxCut));
        RollRig rig([](test::FixtureGame& g) {
            g.addScript("endroll", kEndRoll);
            g.addScript("R1", "*RESET\n*WAIT 20\n");
            g.addScript("sroll", staffLines(12));
        });
        auto& e = *rig.engine;
        e.run.SkipActive = c.skip;
        e.settings.EFX_CUT = c.efxCut;
        Flow result = Flow::GoOn;
        const auto took =
            rig.timed([&] { result = e.interp.commands.runCommand(*commandNumber(c.keyword), c.line); });
        EXPECT_NEAR(static_cast<double>(took), c.ms, 20);
        EXPECT_EQ(result, Flow::EndStep);
        EXPECT_EQ(e.run.SkipActive, c.skipAfter);
    }
}

// Closing the window during the end roll ends it at once and asks whether to
// quit; a click only waits for the credits' end.
TEST(ClosingCommands, CloseDuringTheEndRollEndsItAndAsks) {
    const struct {
        const char* what;
        MessageAnswer answer;
        bool click;
        std::uint32_t ms;
        int questions;
        bool quit;
    } cases[] = {
        {"close, OK", MessageAnswer::Ok, false, 1000, 1, true},
        {"close, Cancel", MessageAnswer::Cancel, false, 1000, 1, false},
        {"click", MessageAnswer::Ok, true, 3480, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RollRig rig([](test::FixtureGame& g) { g.addScript("endroll", kEndRoll); });
        auto& e = *rig.engine;
        rig.host.answer = c.answer;
        const std::uint32_t start = rig.now();
        bool done = false;
        rig.host.hook = [&](std::uint32_t now) {
            if (done || now < start + 1000) return;
            done = true;
            EXPECT_TRUE(e.run.Busy);
            EXPECT_TRUE(e.run.CommandsLocked);
            if (c.click)
                e.mouseDown(MouseButton::Right, {400, 300});
            else
                EXPECT_FALSE(e.FormCloseQuery());
        };
        const auto took =
            rig.timed([&] { e.interp.commands.runCommand(*commandNumber("special "), "*special 5"); });
        EXPECT_NEAR(static_cast<double>(took), c.ms, 20);
        EXPECT_EQ(rig.host.questions, c.questions);
        EXPECT_EQ(e.run.QuitRequested, c.quit);
        EXPECT_EQ(e.run.EffectInterrupt, 0);
        EXPECT_FALSE(e.run.Busy);
        EXPECT_FALSE(e.run.InEffect);
        EXPECT_FALSE(e.run.CommandsLocked);
        EXPECT_EQ(rig.host.menusShown(), 0);
    }
}

} // namespace
} // namespace veskar
