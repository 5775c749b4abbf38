// Reference frames of looking back and of the quick-button bar, with the font
// pinned to one file: a page as it was read and the same page recalled (its
// text in yellow), the text log at its newest lines and scrolled to its
// oldest with a voice icon lit, and the bar pointed at, pressed, with skip
// and auto lit and the auto gauge at both ends of its range.

#include <gtest/gtest.h>

#include "backends/freetype/freetype_font_source.h"
#include "frames/frame_runner.h"
#include "script/registers.h"
#include "support/look_back_game.h"

namespace veskar {
namespace {

constexpr const char* kFontFile = "/usr/share/fonts/opentype/ipafont-gothic/ipag.ttf";

// The screen above the message window and the bar.
bool sameAboveWindow(const Picture& a, const Picture& b) {
    for (int y = 0; y < test::kLookBackWindowY - 20; ++y)
        for (int x = 0; x < 800; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) return false;
    return true;
}

TEST(LookBackFrames, PagesLogAndBar) {
    FreeTypeFontSource fonts{std::filesystem::path(kFontFile)};
    test::LookBackGame g(40, &fonts);
    Engine& e = g.engine();

    g.throughWaits(3); // the end of page 3: two girls on the sea, ナギ speaking
    const Picture asRead = g.display();
    frames::compareWithReference(asRead, "lookback-page3-as-read");

    g.throughWaits(10);
    ASSERT_TRUE(e.pageRecall.OpenPageRecall());
    while (e.pageRecall.RecallDepth < e.backlog.PageCounter - 2)
        e.pageRecall.PageRecallStep(-1);
    const Picture recalled = g.display();
    frames::compareWithReference(recalled, "lookback-page3-recalled");
    EXPECT_TRUE(sameAboveWindow(recalled, asRead)) << "the scene exactly as it was read";
    EXPECT_NE(recalled, asRead) << "the text in yellow";
    e.pageRecall.ClosePageRecall();

    ASSERT_TRUE(e.textLog.OpenTextLog());
    frames::compareWithReference(g.display(), "lookback-log-newest");
    for (int i = 0; i < 30; ++i)
        e.textLog.TextLogWheel(120);
    e.textLog.TextLogMouseMove({100, 10 + 19 * 7 + 5}); // "@V002" on row 7
    frames::compareWithReference(g.display(), "lookback-log-oldest-voice-lit");
    e.textLog.CloseTextLog();

    auto& vars = e.vars;
    e.quickBar.QuickBarHover({722 + 20, 421 + 14}); // the log button
    vars.S(reg::kQuickSaveLit) = 2;
    e.quickBar.DrawQuickBar(1);
    frames::compareWithReference(g.display(), "quickbar-pointed-and-pressed");

    vars.S(reg::kQuickSaveLit) = 0;
    vars.S(reg::kQuickLogLit) = 0;
    vars.S(reg::kQuickWindowLit) = 1;
    e.run.SkipActive = true;
    vars.S(reg::kAutoLevel) = 1;
    e.quickBar.DrawQuickBar(1);
    frames::compareWithReference(g.display(), "quickbar-skip-auto-lit-fastest");

    e.run.SkipActive = false;
    vars.S(reg::kQuickSkipLit) = 0;
    vars.S(reg::kQuickWindowLit) = 2;
    vars.S(reg::kAutoLevel) = 16;
    e.quickBar.DrawQuickBar(1);
    frames::compareWithReference(g.display(), "quickbar-auto-slowest");
}

} // namespace
} // namespace veskar
