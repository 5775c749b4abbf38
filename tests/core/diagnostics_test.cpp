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

// Script problems take the form of the build's: SCRIPT:LINE:COLUMN, "error:",
// the English first and the engine's own words after it.
TEST(Diagnostics, ScriptProblemsAreWrittenWithTheirScriptLineAndColumn) {
    std::ostringstream out;
    Diagnostics diagnostics(&out);
    std::string heard;
    diagnostics.setListener({[&](std::string_view message, std::string_view) { heard = message; }, {}});
    diagnostics.scriptError("before any script");
    diagnostics.setScriptLocation([] {
        return Diagnostics::ScriptLocation{"main", 41, "\x92\x6c[?V001+#]"}; // 値[?V001+#]
    });
    diagnostics.scriptProblem("expression does not parse", "V001+#]", "無効数式");
    diagnostics.scriptError("label 'park' not found in script 'main'");
    diagnostics.definitionProblem("seltree:532: a tree line without a label");
    diagnostics.definitionProblem("sroll: no line \"}\" ends the list");
    EXPECT_EQ(out.str(), "veskar: error: before any script\n"
                         "main:41:4: error: expression does not parse: V001+#] (無効数式)\n"
                         "main:41:1: error: label 'park' not found in script 'main'\n"
                         "seltree:532:1: error: a tree line without a label\n"
                         "veskar: sroll: no line \"}\" ends the list\n");
    EXPECT_EQ(heard, "無効数式") << "the trace hears the engine's own words";
}

} // namespace
} // namespace veskar
