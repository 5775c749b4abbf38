// The diagnostics sink: every message is one line on standard error, written once.

#include <gtest/gtest.h>

#include <sstream>

#include "core/diagnostics.h"

namespace veskar {
namespace {

TEST(Diagnostics, BytesQuotedFromFilesCannotBreakTheLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain text", "plain text"},
        {"two\nlines", "two\\x0alines"},
        {std::string("nul\0end", 7), "nul\\x00end"},
        {"\r\t\x1b[2J\x7f", "\\x0d\\x09\\x1b[2J\\x7f"},
        {"日本語 and \x82\xa0", "日本語 and \x82\xa0"}, // bytes of 0x80 and above stay as they are
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(oneLine(text), expected) << expected;

    std::ostringstream out;
    Diagnostics diagnostics(&out);
    diagnostics.report("its script 'ma\nin' is not in the game");
    diagnostics.report("its script 'ma\nin' is not in the game");
    EXPECT_EQ(out.str(), "veskar: its script 'ma\\x0ain' is not in the game\n");
    EXPECT_EQ(diagnostics.written(), 1u);
}

} // namespace
} // namespace veskar
