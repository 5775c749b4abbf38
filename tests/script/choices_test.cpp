// Choices: the lines of a choice block, the regions of a click map, and
// `select` and `clickmap` played in a small game.

#include <gtest/gtest.h>

#include "graphics/packed_picture.h"
#include "platform/keys.h"
#include "script/choices.h"
#include "script/clickmap_regions.h"
#include "script/registers.h"
#include "script_rig.h"

namespace veskar {
namespace {
using test::ScriptRig;
using test::sjis;

// Each newline becomes a zero byte, the line end the readers take in these tests.
std::vector<std::uint8_t> scriptBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (auto& b : bytes)
        if (b == '\n') b = 0;
    return bytes;
}

// Start 8 is just past "*select" and its zero byte. The first choice line "{(V001=1)yes" and its
// end are 13 bytes, so the body starts at 8 + 13. "body" is not a choice line, and "{after" lies
// past the brace, which leaves four lines.
TEST(ChoiceLines, ReadsEachKindOfLineUpToTheClosingBrace) {
    const auto script = scriptBytes("*select\n{(V001=1)yes\nbody\n{$3\n{@5\n{plain\n}\n{after\n");
    const auto lines = readChoiceLines(script, 8, true);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].condition, "(V001=1)");
    EXPECT_EQ(lines[0].text, "yes");
    EXPECT_EQ(lines[0].bodyStart, 8 + 13);
    EXPECT_EQ(lines[1].kind, ChoiceLine::Kind::Slot);
    EXPECT_EQ(lines[1].slot, 3);
    EXPECT_EQ(lines[2].kind, ChoiceLine::Kind::Auto);
    EXPECT_EQ(lines[2].count, 5);
    EXPECT_EQ(lines[3].text, "plain");
    // Without auto choices an "@" line is text.
    EXPECT_EQ(readChoiceLines(script, 8, false)[2].text, "@5");
}

// The length case cuts 70 bytes to 64. In the last case, 63 bytes followed by a two-byte character
// would make 65, so the whole character is dropped and 63 remain.
TEST(ChoiceLines, EdgesOfTheLine) {
    struct Case {
        const char* what;
        std::string line;
        std::string condition, text;
    };
    const std::string longText(70, 'a');
    const Case cases[] = {
        {"nested parentheses", "{((V1+1)*2=4)go", "((V1+1)*2=4)", "go"},
        {"an unclosed condition takes the line", "{(V1=1 oops", "(V1=1 oops", ""},
        {"64 bytes at most", "{" + longText, "", std::string(64, 'a')},
        {"never half a character", "{" + std::string(63, 'a') + "\x82\xa0", "", std::string(63, 'a')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto script = scriptBytes(c.line + "\n}\n");
        const auto lines = readChoiceLines(script, 0, false);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].condition, c.condition);
        EXPECT_EQ(lines[0].text, c.text);
    }
    // A block that never closes ends with the script; a negative start reads nothing.
    EXPECT_EQ(readChoiceLines(scriptBytes("{a\n{b"), 0, false).size(), 2u);
    EXPECT_TRUE(readChoiceLines(scriptBytes("{a\n"), -5, false).empty());
}

// The same newline-to-zero change as scriptBytes, kept as a string for readClickmapRegions.
std::string definition(std::string_view text) {
    std::string out(text);
    for (auto& c : out)
        if (c == '\n') c = '\0';
    return out;
}

// The header is written "Harbour" and asked for as "harbour", and the ":other" section before it
// is passed over. The key "$F80" puts F, 8 and 0 into the high nibbles at bits 20, 12 and 4:
// 0xF00000 + 0x8000 + 0.
TEST(ClickmapRegions, RectanglesColoursAndCopies) {
    const auto regions = readClickmapRegions(definition(":other\n1\nx,0,0,1,1\n:Harbour\n4\n"
                                                        "door,300,400,100,200\n"
                                                        "$F80,13\n"
                                                        "#box,0,0,50,50,10,20,30,40\n"
                                                        "#moved,0,0,50,50,10,20,30,40,500,600\n"),
                                             "harbour");
    ASSERT_EQ(regions.size(), 4u);
    EXPECT_EQ(regions[0].name, "door");
    EXPECT_EQ((std::array{regions[0].x1, regions[0].y1, regions[0].x2, regions[0].y2}),
              (std::array{100, 200, 300, 400}))
        << "corners given the wrong way round are swapped";
    EXPECT_TRUE(regions[1].colourKeyed);
    EXPECT_EQ(regions[1].keyColour, 0xF00000u + 0x8000u);
    EXPECT_EQ(regions[1].cursor, 13);
    // In "#box", the last four numbers are the source 10,20,30,40. With no destination given,
    // dx,dy copy sx1,sy1.
    EXPECT_EQ((std::array{regions[2].sx1, regions[2].sy2, regions[2].dx, regions[2].dy}),
              (std::array{10, 40, 10, 20}))
        << "without a destination the source's corner is used";
    EXPECT_EQ((std::array{regions[3].dx, regions[3].dy}), (std::array{500, 600}));
}

// Count 999 with one line gives one region, count −4 gives none, and empty input gives none. The
// huge x is held at or below 1 << 24 = 16777216.
TEST(ClickmapRegions, BadSectionsReadSafely) {
    // A missing section is read from the top of the script.
    EXPECT_EQ(readClickmapRegions(definition("2\na,1,2,3,4\nb,5,6,7,8\n"), "none").size(), 2u);
    // Counts beyond 32, or beyond the lines there are, read what there is.
    EXPECT_EQ(readClickmapRegions(definition(":m\n999\na,1,2,3,4\n"), "m").size(), 1u);
    EXPECT_EQ(readClickmapRegions(definition(":m\n-4\na,1,2,3,4\n"), "m").size(), 0u);
    EXPECT_TRUE(readClickmapRegions({}, "m").empty());
    // Huge numbers are held to the coordinate range.
    const auto r = readClickmapRegions(definition(":m\n1\na,99999999999,0,0,0\n"), "m");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_LE(r[0].x2, 1 << 24);
}

// A bar picture over its mask: `w` wide, 20 high (10 + 10).
std::vector<std::uint8_t> bar(int w, Colour c) {
    Picture p(w, 20);
    p.fill(c);
    for (int y = 10; y < 20; ++y)
        for (int x = 0; x < w; ++x)
            p.setPixel(x, y, makeColour(255, 255, 255));
    return *EncodePackedPicture(p);
}

// In the select tests, three choices give choiceListTop 240 and bars down to 360. That span is
// three pitches of 40, 120 pixels, with SELECT_Y_POS 300 at its middle.
constexpr std::string_view kChoiceDefinition =
    "SELECT_Y_POS:300\nSELECT_Y_PITCH:40\nFONT_SIZE:20\nTXW_OFS_X:20\nTXW_OFS_Y:430\nTX_OFS_X:30\n"
    "TX_OFS_Y:24\nTX_PITCH_X:13\nTX_PITCH_Y:32\nMOJI_MAX_X:40\nMOJI_MAX_Y:5\nTX2_OFS_X:60\nTX2_OFS_Y:60\n"
    "TX2_PITCH_X:13\nTX2_PITCH_Y:36\nMOJI_MAX2_X:40\nMOJI_MAX2_Y:14\nEND\n";

// Registers _config, main and, if given, map. It then adds two bar pictures, sys_sw in blue and
// sys_sw2 in yellow, both 200 wide, and starts the game.
struct ChoiceGame {
    ScriptRig rig;
    explicit ChoiceGame(std::string_view main, std::string_view map = {}) {
        rig.script("_config", kChoiceDefinition).script("main", main);
        if (!map.empty()) rig.script("map", map);
        rig.entry("vk_gra.vsk", "sys_sw", bar(200, makeColour(0, 0, 200)));
        rig.entry("vk_gra.vsk", "sys_sw2", bar(200, makeColour(200, 200, 0)));
        rig.start();
    }
    Engine& e() { return rig.engine(); }
    // Steps at most 50 times, stopping as soon as a choice mode is set.
    void runUntilChoice() {
        for (int i = 0; i < 50 && e().run.ChoiceMode == 0; ++i)
            rig.step();
    }
    // ClickGuard is zeroed before each click. Move, down and up follow in order, so the press
    // lands where the pointer hovers.
    void click(int x, int y) {
        e().run.ClickGuard = 0;
        e().mouseMove({x, y});
        e().mouseDown(MouseButton::Left, {x, y});
        e().mouseUp(MouseButton::Left, {x, y});
    }
    int V(int n) { return e().vars.V(n); }
};

// V009 is never set here, so the "hidden" line is left out. After the brace, V002 becomes 7 and
// the long sleep holds the game.
constexpr std::string_view kThreeChoices = "*select\n"
                                           "{first\n!V001=1\n"
                                           "{(V009=1)hidden\n!V001=9\n"
                                           "{second\n!V001=2\n"
                                           "{third\n!V001=3\n"
                                           "}\n!V002=7\n*sleep 100000\n";

TEST(Select, ThreeBarsAroundTheirPositionAndTheChosenBody) {
    ChoiceGame game(kThreeChoices);
    game.runUntilChoice();
    ASSERT_EQ(game.e().run.ChoiceMode, choice_mode::kWindow);
    const auto& st = game.e().choices.state();
    EXPECT_EQ(st.choiceCount, 3) << "the choice whose condition fails is left out without a gap";
    EXPECT_EQ(st.choiceText[1], "second");
    EXPECT_EQ(st.choiceListTop, 240);

    // 240 to 360: the top edge itself is on no choice.
    struct Hover {
        Point p;
        int expected;
    };
    // The first bar starts at y 241 and y 360 is past the last. The bar picture is 200 wide, and x
    // 300 falls outside while 301 is inside.
    for (const Hover h :
         {Hover{{400, 240}, 0}, Hover{{400, 241}, 1}, Hover{{400, 280}, 2}, Hover{{400, 359}, 3},
          Hover{{400, 360}, 0}, Hover{{300, 300}, 0}, Hover{{301, 300}, 2}}) {
        game.e().mouseMove(h.p);
        EXPECT_EQ(st.hoverIndex, h.expected) << h.p.x << "," << h.p.y;
    }
    // y 290 lies on the second bar. Its body sets V001 to 2, then "{third" skips to the brace,
    // where V002 becomes 7.
    game.click(400, 290);
    EXPECT_EQ(game.e().run.ChoiceMode, 0);
    for (int i = 0; i < 5; ++i)
        game.rig.step();
    EXPECT_EQ(game.V(1), 2) << "the second choice's body ran";
    EXPECT_EQ(game.V(2), 7) << "its body ends at the next choice line, which skips to the brace";
}

TEST(Select, HoverShowsTheLitBarOnTheWindow) {
    ChoiceGame game(kThreeChoices);
    game.runUntilChoice();
    const Picture& window = game.rig.host().windowPicture();
    const int x = 400, y = 245; // inside the first bar's picture
    const Colour normal = window.pixel(x, y);
    game.e().mouseMove({x, y});
    EXPECT_NE(window.pixel(x, y), normal);
    game.e().mouseMove({x, 10});
    EXPECT_EQ(window.pixel(x, y), normal);
}

// Down with nothing hovered jumps to the last bar, and Up stops at the first. The pointer is then
// set 57 left of the bar's right end at 500 and 31 below 240, giving 443,271.
TEST(Select, KeysMoveThePointerOntoTheBarsAndReturnChooses) {
    ChoiceGame game(kThreeChoices);
    game.runUntilChoice();
    const auto& st = game.e().choices.state();
    game.e().keyDown(keys::Down);
    EXPECT_EQ(st.hoverIndex, 3) << "Down with nothing hovered goes to the last";
    game.e().keyDown(keys::Up);
    EXPECT_EQ(st.hoverIndex, 2);
    game.e().keyDown(keys::Up);
    game.e().keyDown(keys::Up);
    EXPECT_EQ(st.hoverIndex, 1) << "Up stops at the first";
    EXPECT_EQ(game.rig.host().cursorPosition(), (Point{500 - 57, 240 + 31}))
        << "57 pixels left of the bar's right end, 31 below its top";
    game.e().run.ClickGuard = 0;
    // Return chooses the hovered first bar, so its body sets V001 to 1.
    game.e().keyPress(keys::Return);
    for (int i = 0; i < 3; ++i)
        game.rig.step();
    EXPECT_EQ(game.V(1), 1);
}

TEST(Select, ReturningToTheTitleTakesTheBarsOffTheScreen) {
    ChoiceGame game(kThreeChoices);
    game.runUntilChoice();
    const Picture& window = game.rig.host().windowPicture();
    const Colour bar = window.pixel(400, 245);
    // The title return clears the choice mode and hover and takes the bars off both the window and
    // nextScreen.
    game.e().screens.returnToTitle();
    EXPECT_EQ(game.e().run.ChoiceMode, 0);
    EXPECT_EQ(game.e().choices.state().hoverIndex, 0);
    EXPECT_NE(window.pixel(400, 245), bar) << "the screen without the bars";
    EXPECT_NE(game.e().pictures.nextScreen.pixel(400, 245), bar)
        << "and the screen the title's window opens over";
}

// The screen a choice leaves behind is the one without its bars, for
// everything that shows the screen again afterwards: hiding and showing the
// window, the text log closing.
TEST(Select, TheBarsDoNotComeBackAfterTheChoice) {
    ChoiceGame game(kThreeChoices);
    game.runUntilChoice();
    const Picture& window = game.rig.host().windowPicture();
    const Colour bar = window.pixel(400, 245);
    game.click(400, 290);
    ASSERT_EQ(game.e().run.ChoiceMode, 0);
    EXPECT_NE(window.pixel(400, 245), bar);
    EXPECT_NE(game.e().pictures.nextScreen.pixel(400, 245), bar);
    // Two presses of W hide and show the window again. Neither that nor PBPaint may bring the bars
    // back.
    game.e().keyPress('w');
    game.e().keyPress('w');
    EXPECT_NE(window.pixel(400, 245), bar) << "W, then W again";
    game.e().PBPaint();
    EXPECT_NE(window.pixel(400, 245), bar) << "a repaint";
}

// With BreakonSelect 0, skipping and auto level 3 survive the choice; with 1, both are cleared.
TEST(Select, StopsSkipAndAutoModeWhenThePlayerAsksForIt) {
    for (int breakOnSelect : {0, 1}) {
        SCOPED_TRACE(breakOnSelect);
        ChoiceGame game(kThreeChoices);
        game.e().settings.BreakonSelect = breakOnSelect;
        game.e().run.SkipActive = true;
        game.e().vars.S(reg::kAutoLevel) = 3;
        game.runUntilChoice();
        EXPECT_EQ(game.e().run.SkipActive, breakOnSelect == 0);
        EXPECT_EQ(game.e().vars.S(reg::kAutoLevel), breakOnSelect == 0 ? 3 : 0);
    }
}

// State 2 replays recorded choice 3 without a click, so V001 is 3 and the mark advances to 1.
TEST(Select, ARecollectionReplayTakesTheRecordedChoice) {
    ChoiceGame game(kThreeChoices);
    game.e().vars.S(reg::kRecollectionState) = 2;
    game.e().vars.S(reg::kRecollectionMark) = 0;
    game.e().choices.recordedChoices = {3};
    game.runUntilChoice();
    for (int i = 0; i < 5; ++i)
        game.rig.step();
    EXPECT_EQ(game.V(1), 3);
    EXPECT_EQ(game.e().vars.S(reg::kRecollectionMark), 1);
}

// y 330 lies on the third bar, so with state 1 the choice number 3 is recorded and the step
// becomes 1.
TEST(Select, RecordsTheChoiceWhileARecollectionSceneIsRecorded) {
    ChoiceGame game(kThreeChoices);
    game.e().vars.S(reg::kRecollectionState) = 1;
    game.runUntilChoice();
    game.click(400, 330);
    EXPECT_EQ(game.e().choices.recordedChoices, std::vector<int>{3});
    EXPECT_EQ(game.e().vars.S(reg::kRecollectionStep), 1);
}

constexpr std::string_view kMap = ":yard\n2\n*gate,100,100,200,200\nwall,300,100,400,200\n";

// 150,150 lies inside gate's 100 to 200 square, and x 200 is its outside edge. The "{@5" line
// fires after 5 × 20 = 100 ticks: 99 ticks leave the map open and the 100th closes it, after which
// V001 is 2.
TEST(Clickmap, RegionsChooseAndAnAutomaticChoiceFires) {
    ChoiceGame game("*clickmap yard\n{gate\n!V001=1\n{@5\n!V001=2\n}\n*sleep 100000\n", kMap);
    game.runUntilChoice();
    ASSERT_EQ(game.e().run.ChoiceMode, choice_mode::kClickmap);
    game.e().mouseMove({150, 150});
    EXPECT_EQ(game.e().choices.state().hoverIndex, 1);
    game.e().mouseMove({200, 150});
    EXPECT_EQ(game.e().choices.state().hoverIndex, 0) << "the edge is outside";

    // Nobody chooses: after 5 x 20 ticks the second region is taken.
    for (int tick = 0; tick < 99; ++tick)
        game.e().choices.choiceTick();
    EXPECT_EQ(game.e().run.ChoiceMode, choice_mode::kClickmap);
    game.e().choices.choiceTick();
    EXPECT_EQ(game.e().run.ChoiceMode, 0);
    for (int i = 0; i < 3; ++i)
        game.rig.step();
    EXPECT_EQ(game.V(1), 2);
}

TEST(Clickmap, ARightClickChoosesToo) {
    ChoiceGame game("*clickmap yard\n{gate\n!V001=1\n{wall\n!V001=2\n}\n*sleep 100000\n", kMap);
    game.runUntilChoice();
    // The right press is on wall's 300 to 400 square, so wall's body sets V001 to 2.
    game.e().mouseMove({350, 150});
    game.e().mouseDown(MouseButton::Right, {350, 150});
    for (int i = 0; i < 3; ++i)
        game.rig.step();
    EXPECT_EQ(game.V(1), 2);
}

TEST(Clickmap, AColourRegionIsHitWhereThePartsPictureHasItsColour) {
    // The key "$F80" is blue F0, green 80 and red 00 in the high nibbles of a pixel.
    Picture parts(800, 600);
    // Black everywhere except a 20 × 20 patch at 100 to 119 across and 300 to 319 down. The
    // patch's high nibbles are 0, 8 and F, which match the key, while its low nibbles do not, so
    // only the high nibbles decide the hit.
    parts.fill(makeColour(0, 0, 0));
    for (int y = 300; y < 320; ++y)
        for (int x = 100; x < 120; ++x)
            parts.setPixel(x, y, makeColour(0x0C, 0x8F, 0xF5));
    ScriptRig rig;
    rig.script("_config", kChoiceDefinition)
        .script("main", "*partsload P01\n*clickmap pond\n{pond\n!V001=1\n}\n*sleep 100000\n")
        .script("map", ":pond\n1\n$F80,13\n")
        .entry("vk_gra.vsk", "P01", *EncodePackedPicture(parts));
    Engine& e = rig.start();
    for (int i = 0; i < 10 && e.run.ChoiceMode == 0; ++i)
        rig.step();
    ASSERT_EQ(e.run.ChoiceMode, choice_mode::kClickmap);
    // Inside the patch, the region is hovered and the pointer takes shape 13. At x 130, past the
    // patch, both go back to 0.
    e.mouseMove({110, 310});
    EXPECT_EQ(e.choices.state().hoverIndex, 1);
    EXPECT_EQ(rig.host().cursorShape(), 13) << "the region's pointer shape";
    e.mouseMove({130, 310});
    EXPECT_EQ(e.choices.state().hoverIndex, 0);
    EXPECT_EQ(rig.host().cursorShape(), 0);
}

} // namespace
} // namespace veskar
