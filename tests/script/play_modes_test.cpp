// Skip mode as the player uses it: Ctrl held pages through text already read
// and stops at the first passage that was not.

#include <gtest/gtest.h>

#include "platform/keys.h"
#include "script_rig.h"

namespace veskar {
namespace {
using test::ScriptRig;

int count(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(SkipMode, StopsAtAPassageNotReadBeforeAndPassesItTheSecondTime) {
    ScriptRig rig;
    rig.script("main", "first page\n\\\n:top\n*mark 3\npage A\n\\\npage B\n\\\n*go top\n");
    Engine& e = rig.start();
    e.settings.Seen = 1;
    const auto passes = [&](int n) {
        for (int i = 0; i < n; ++i) {
            e.run.WaitTicks = 0;
            e.AppIdle();
        }
    };

    e.keyDown(keys::Control);
    ASSERT_TRUE(e.run.SkipActive);
    passes(40);
    EXPECT_FALSE(e.run.SkipActive) << "mark 3 had not been read";
    EXPECT_TRUE(e.vars.readMarks.test(3));
    EXPECT_EQ(count(rig.trace(), "page A"), 1);
    EXPECT_EQ(count(rig.trace(), "page B"), 0) << "the player reads page A";

    // Skipping again: the passage has been read now, so skip mode goes round.
    e.keyUp(keys::Control);
    e.keyDown(keys::Control);
    passes(40);
    EXPECT_TRUE(e.run.SkipActive);
    EXPECT_GE(count(rig.trace(), "page A"), 3);
    e.keyUp(keys::Control);
    EXPECT_FALSE(e.run.SkipActive) << "releasing Ctrl ends skip mode";
}

TEST(SkipMode, WithSeenOffSkipsUnreadPassagesToo) {
    ScriptRig rig;
    rig.script("main", "first page\n\\\n:top\n*mark 3\npage A\n\\\npage B\n\\\n*go top\n");
    Engine& e = rig.start();
    e.settings.Seen = 0;
    e.keyDown(keys::Control);
    for (int i = 0; i < 40; ++i)
        e.AppIdle();
    EXPECT_TRUE(e.run.SkipActive);
    EXPECT_GE(count(rig.trace(), "page B"), 2);
}

} // namespace
} // namespace veskar
