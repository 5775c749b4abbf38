// Name entry: which names are taken, and what "ＯＫ" stores where.

#include <gtest/gtest.h>

#include "core/sjis.h"
#include "shell/name_entry.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

// Each case goes through sjisText first, so the rule is checked on the double-byte CP932 form the
// game stores: "山田花子" is eight bytes and four characters and passes, while "山田花子太" has five
// characters and fails.
TEST(NameEntry, ValidNamesAreOneToFourFullWidthCharacters) {
    const struct {
        const char* utf8;
        bool valid;
    } cases[] = {
        {"", false},           {"山", true},   {"山田花子", true}, {"ヤマダハナコ", false}, // five or more
        {"山田花子太", false}, {"Ａｂ", true}, // full-width letters
        {"Ab", false},                         // half-width letters
        {"山1", false},                        // a digit
        {"ﾔﾏﾀﾞ", false},                       // half-width katakana
        {"山 ", false},                        // a trailing blank
    };
    for (const auto& c : cases)
        EXPECT_EQ(validPlayerName(sjisText(c.utf8)), c.valid) << c.utf8;
    // A lead byte without its second byte is not a character.
    EXPECT_FALSE(validPlayerName(std::string("\x82", 1)));
    // A valid character followed by a lone lead byte still fails, so the check has to read the
    // string to its end.
    EXPECT_FALSE(validPlayerName(sjisText("山") + "\x82"));
}

// Each test gets a game whose _config gives the registry key, the game id and the defaults ユウ and
// ミナト that the expected restored texts come from.
class NameEntryGame : public ::testing::Test {
protected:
    NameEntryGame() {
        game.addEntry("vk_gra.vsk", "blank", "x")
            .addScript("main", "")
            .addScript(
                "_config",
                "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:ユウ\nDEFAULT_NAME2:ミナト\nEND\n");
        // FormCreate runs before any test body touches the engine.
        rig = std::make_unique<test::HeadlessRig>(game.write());
        rig->engine.FormCreate();
    }
    // Returns nullopt when nothing was written under the maker key and game id, which is how a
    // test sees that the store has not been touched.
    std::optional<std::string> stored(const char* name) {
        return rig->store.read("Software\\Maker", "game", name);
    }

    test::FixtureGame game;
    std::unique_ptr<test::HeadlessRig> rig;
};

// The three confirm calls share one engine, so state carries over: after the second call slot 0
// already holds 山田 while the store still has nothing.
TEST_F(NameEntryGame, OkStoresBothNamesOnlyWhenBothAreValid) {
    NameEntry entry(rig->engine);
    const std::string yamada = sjisText("山田"), hanako = sjisText("花子");

    // A refused family name: nothing changes, the field gets slot 0 back.
    auto out = entry.confirm("Tom", hanako);
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.refusedField, 0);
    EXPECT_EQ(out.restoredText, sjisText("ユウ"));
    EXPECT_FALSE(out.reason.empty());
    // Slot 0 still holds the default, so a refused family name never reaches the interpreter.
    EXPECT_EQ(rig->engine.interp.stringSlot(0), sjisText("ユウ"));

    // A refused given name: the family name counts in memory, the store waits.
    out = entry.confirm(yamada, sjisText("ハナコさん"));
    EXPECT_FALSE(out.accepted);
    EXPECT_EQ(out.refusedField, 1);
    EXPECT_EQ(out.restoredText, sjisText("ミナト"));
    EXPECT_EQ(rig->engine.interp.stringSlot(0), yamada);
    EXPECT_FALSE(stored("PlayerName"));

    out = entry.confirm(yamada, hanako);
    EXPECT_TRUE(out.accepted);
    EXPECT_EQ(rig->engine.interp.stringSlot(1), hanako);
    EXPECT_EQ(rig->engine.settings.PlayerName2, hanako);
    // Only the accepting call writes the two names to the store, and the family name stored is the
    // one from this call.
    EXPECT_EQ(stored("PlayerName"), yamada);
    EXPECT_EQ(stored("PlayerName2"), hanako);
}

// Only an answer with new names sets S(6) to 1; Default and Close both leave it at 0 and slot 0 at
// the default. Busy back at 0 shows the run is not left waiting on the dialog.
TEST_F(NameEntryGame, SetnameMarksRenamedPlayersForTheScripts) {
    const struct {
        const char* what;
        NameDialogAnswer answer;
        int s006;
        const char* slot0;
    } cases[] = {
        {"new names", {NameDialogAnswer::Kind::Names, "山田", "花子"}, 1, "山田"},
        {"the defaults", {NameDialogAnswer::Kind::Default, "", ""}, 0, "ユウ"},
        {"closed", {NameDialogAnswer::Kind::Close, "", ""}, 0, "ユウ"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case builds its own game and rig, so one answer's effects cannot carry into the
        // next case.
        test::FixtureGame g;
        g.addEntry("vk_gra.vsk", "blank", "x")
            .addScript("main", "*setname\n\\\n")
            .addScript(
                "_config",
                "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:ユウ\nDEFAULT_NAME2:ミナト\nEND\n");
        HeadlessOptions options;
        options.until = 500;
        options.input.nameAnswers.push_back(c.answer);
        test::HeadlessRig r(g.write(), std::move(options));
        r.host.run();
        EXPECT_EQ(r.dialogs.nameShown(), 1);
        EXPECT_EQ(r.engine.vars.S(6), c.s006);
        EXPECT_EQ(r.engine.interp.stringSlot(0), sjisText(c.slot0));
        EXPECT_EQ(r.engine.run.Busy, 0);
    }
}

TEST_F(NameEntryGame, ARefusedAnswerLeavesTheDialogOpenForTheNext) {
    test::FixtureGame g;
    g.addEntry("vk_gra.vsk", "blank", "x")
        .addScript("main", "*setname\n\\\n")
        .addScript("_config",
                   "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:ユウ\nDEFAULT_NAME2:ミナト\nEND\n");
    HeadlessOptions options;
    options.until = 500;
    // The answers are used in order: the half-width given name is refused, the emoji family name
    // is refused because it has no CP932 form, and the third answer is accepted.
    options.input.nameAnswers.push_back({NameDialogAnswer::Kind::Names, "山田", "Hanako"});
    options.input.nameAnswers.push_back({NameDialogAnswer::Kind::Names, "😀", "花子"}); // no CP932 for it
    options.input.nameAnswers.push_back({NameDialogAnswer::Kind::Names, "川", "花子"});
    test::HeadlessRig r(g.write(), std::move(options));
    r.host.run();
    // One showing means a refused answer keeps the dialog open rather than closing and reopening
    // it.
    EXPECT_EQ(r.dialogs.nameShown(), 1);
    EXPECT_EQ(r.engine.interp.stringSlot(0), sjisText("川"));
    EXPECT_EQ(r.engine.interp.stringSlot(1), sjisText("花子"));
    const std::string log = r.dialogLog.str();
    // find only checks that each word is present, not the order in which the answers were logged.
    EXPECT_NE(log.find("名 refused"), std::string::npos) << log;
    EXPECT_NE(log.find("姓 refused"), std::string::npos) << log;
    EXPECT_NE(log.find("accepted"), std::string::npos) << log;
}

} // namespace
} // namespace veskar
