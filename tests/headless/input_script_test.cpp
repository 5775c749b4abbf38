// The --input file of headless runs.

#include <gtest/gtest.h>

#include "backends/headless/input_script.h"
#include "platform/keys.h"

namespace veskar {
namespace {

TEST(InputScript, ReadsEveryEventKind) {
    // Timed lines are written out of order (300, 100, 200 and so on) so that the check on the
    // result shows events sorted by their time. Each click line yields a Press and a Release,
    // which is why seven timed lines give eight events. The two `answer` lines carry no time and
    // go to a separate list.
    const auto parsed = parseInputScript(R"(# comment
        300 key down Ctrl
        100 click right 10 20   # press and release
        200 move 5 6
        300 key up a
        400 wheel -120 1 2
        500 close
        600 key down alt+Return
        answer cancel
        answer YES
    )");
    ASSERT_TRUE(parsed) << parsed.error();
    const auto& e = parsed->events;
    // Traced by time: Press and Release (100), Move (200), KeyDown Ctrl and KeyUp a (both 300, in
    // file order), wheel (400), Close (500), then alt+Return (600).
    ASSERT_EQ(e.size(), 8u);
    EXPECT_EQ(e[0].kind, InputEvent::Kind::Press);
    EXPECT_EQ(e[0].button, MouseButton::Right);
    EXPECT_EQ(e[0].position, (Point{10, 20}));
    EXPECT_EQ(e[1].kind, InputEvent::Kind::Release);
    EXPECT_EQ(e[2].kind, InputEvent::Kind::Move);
    // Equal times keep their order in the file.
    EXPECT_EQ(e[3].kind, InputEvent::Kind::KeyDown);
    EXPECT_EQ(e[3].key, keys::Control);
    EXPECT_EQ(e[4].kind, InputEvent::Kind::KeyUp);
    // A lower-case letter key in the file is stored as its upper-case character code.
    EXPECT_EQ(e[4].key, 'A');
    EXPECT_EQ(e[5].delta, -120);
    EXPECT_EQ(e[6].kind, InputEvent::Kind::Close);
    // Only an `alt+` prefix sets the alt flag. A plain Ctrl press leaves it false, and the
    // prefixed event keeps the key named after the plus.
    EXPECT_FALSE(e[3].alt);
    EXPECT_TRUE(e[7].alt);
    EXPECT_EQ(e[7].key, keys::Return);
    // Answers keep file order, and their words ignore letter case, as `YES` shows.
    EXPECT_EQ(parsed->answers, (std::vector<MessageAnswer>{MessageAnswer::Cancel, MessageAnswer::Yes}));
}

TEST(InputScript, DialogLinesAreKeptInOrderWithTheCommentAsWritten) {
    // An upper-case `DIALOG` keyword is accepted. The comment's text keeps its inner double space
    // but loses the trailing one.
    const auto parsed = parseInputScript("dialog save 3\n"
                                         "dialog comment 12  two  words \n"
                                         "DIALOG delete 1\n"
                                         "dialog load 99\n"
                                         "dialog cancel\n");
    ASSERT_TRUE(parsed) << parsed.error();
    using K = DialogAction::Kind;
    const auto& d = parsed->dialogs;
    ASSERT_EQ(d.size(), 5u);
    // Cancel carries no slot, so its slot reads 0 and its text is empty. The other kinds leave the
    // text empty unless they are a comment.
    const std::tuple<K, int, std::string> expected[] = {{K::Save, 3, ""},
                                                        {K::Comment, 12, "two  words"},
                                                        {K::Delete, 1, ""},
                                                        {K::Load, 99, ""},
                                                        {K::Cancel, 0, ""}};
    for (std::size_t i = 0; i < d.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(d[i].kind, std::get<0>(expected[i]));
        EXPECT_EQ(d[i].slot, std::get<1>(expected[i]));
        EXPECT_EQ(d[i].text, std::get<2>(expected[i]));
    }
    // Dialog lines go only to the dialogs list and never become timed events.
    EXPECT_TRUE(parsed->events.empty());
}

TEST(InputScript, NamesTheLineOfAnError) {
    const std::pair<const char*, const char*> cases[] = {
        {"100 clack left 1 2", "line 1: unknown event 'clack'"},
        {"\n100 click left 1", "line 2: expected x and y after the button"},
        {"x click left 1 2", "line 1: expected a time in milliseconds or 'answer', found 'x'"},
        {"100 key down Hyper", "line 1: unknown key 'Hyper'"},
        {"100 key down Alt+Hyper", "line 1: unknown key 'Alt+Hyper'"},
        {"answer maybe", "line 1: unknown answer 'maybe' (ok, cancel, yes or no)"},
        {"-5 close", "line 1: expected a time in milliseconds or 'answer', found '-5'"},
        {"dialog save", "line 1: expected 'dialog save|load|comment|delete SLOT' (1-99) or 'dialog cancel'"},
        {"dialog load 100",
         "line 1: expected 'dialog save|load|comment|delete SLOT' (1-99) or 'dialog cancel'"},
        {"dialog open 3",
         "line 1: expected 'dialog save|load|comment|delete SLOT' (1-99) or 'dialog cancel'"},
        {"dialog delete 3 4", "line 1: 'dialog delete' takes only a slot number"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = parseInputScript(text);
        // ASSERT stops the whole test at the first case that parses without an error.
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), message);
    }
}

TEST(InputScript, ReadsDialogAnswersInOrder) {
    // One config line holds a name/value change, a `default`, a `voice` and a quoted font name,
    // then ends with `ok`. The quoted text may hold spaces. A bare `dialog config` still counts as
    // an answer, one with no steps.
    const auto parsed = parseInputScript(R"(
        dialog config Vol3 -1500 delay 1 default voice FontName "ＭＳ 明朝" ok
        dialog name 山田 花子
        dialog config
        dialog name default
        dialog name close
        dialog slotname ok "夜の 灯台"
        dialog slotname cancel
    )");
    ASSERT_TRUE(parsed) << parsed.error();
    using Kind = ConfigDialogAnswer::Step::Kind;
    // Two config lines give two answers. `ok` ends the first answer without being a step of its
    // own.
    ASSERT_EQ(parsed->configAnswers.size(), 2u);
    const auto& steps = parsed->configAnswers[0].steps;
    ASSERT_EQ(steps.size(), 5u);
    EXPECT_EQ(steps[0].kind, Kind::Change);
    EXPECT_EQ(steps[0].name, "Vol3");
    EXPECT_EQ(steps[0].value, -1500);
    // Setting names are matched without regard to letter case and stored in their listed spelling,
    // so `delay` becomes `Delay`.
    EXPECT_EQ(steps[1].name, "Delay") << "setting names ignore letter case";
    EXPECT_EQ(steps[2].kind, Kind::Default);
    EXPECT_EQ(steps[3].kind, Kind::Voice);
    EXPECT_EQ(steps[4].kind, Kind::Font);
    EXPECT_EQ(steps[4].text, "ＭＳ 明朝");
    EXPECT_TRUE(parsed->configAnswers[1].steps.empty());
    // `dialog name` takes two words as family and given names; `default` and `close` select the
    // other kinds.
    ASSERT_EQ(parsed->nameAnswers.size(), 3u);
    EXPECT_EQ(parsed->nameAnswers[0].kind, NameDialogAnswer::Kind::Names);
    EXPECT_EQ(parsed->nameAnswers[0].family, "山田");
    EXPECT_EQ(parsed->nameAnswers[0].given, "花子");
    EXPECT_EQ(parsed->nameAnswers[1].kind, NameDialogAnswer::Kind::Default);
    EXPECT_EQ(parsed->nameAnswers[2].kind, NameDialogAnswer::Kind::Close);
    ASSERT_EQ(parsed->slotNameAnswers.size(), 2u);
    EXPECT_TRUE(parsed->slotNameAnswers[0].ok);
    EXPECT_EQ(parsed->slotNameAnswers[0].text, "夜の 灯台");
    EXPECT_FALSE(parsed->slotNameAnswers[1].ok);
    EXPECT_TRUE(parsed->events.empty());
}

TEST(InputScript, RejectsDialogAnswersItCannotFollow) {
    // A setting needs a known name and a whole-number value. `ok` must be the last word on its
    // line, a quote must be closed, `name` needs two words, and `slotname` needs `ok TEXT` or
    // `cancel`.
    const std::pair<const char*, const char*> cases[] = {
        {"dialog config Volume 3", "line 1: no setting 'Volume' in the configuration dialog"},
        {"dialog config Vol1 loud", "line 1: 'Vol1' needs a whole number, found 'loud'"},
        {"dialog config Vol1", "line 1: 'Vol1' needs a value"},
        {"dialog config ok Vol1 3", "line 1: 'ok' must end the line"},
        {"dialog config FontName \"ＭＳ", "line 1: a quote is not closed"},
        {"dialog name 山田", "line 1: expected 'dialog name FAMILY GIVEN', 'dialog name default' or "
                             "'dialog name close'"},
        {"dialog slotname Nights", "line 1: expected 'dialog slotname ok TEXT' or 'dialog slotname cancel'"},
    };
    for (const auto& [text, message] : cases) {
        const auto parsed = parseInputScript(text);
        ASSERT_FALSE(parsed) << text;
        EXPECT_EQ(parsed.error(), message);
    }
}

} // namespace
} // namespace veskar
