// Nothing saved is lost by one click: saving over a used slot, deleting a
// slot and loading over play that was not saved ask first on the band, and
// the player's answer decides. Yes goes on; no leaves every slot file byte
// for byte and the running game as it was. The answers come as the player
// gives them: clicks on the band while it waits, or a headless answer line.

#include <gtest/gtest.h>

#include <functional>

#include "core/files.h"
#include "save/slot_layout.h"
#include "saves_rig.h"

namespace veskar {
namespace {
using test::ScriptRig;
namespace fs = std::filesystem;

// Each value picks the input queued for the headless run before the game starts. None queues
// nothing, so a question finds no answer waiting, and the "no click left" case shows that counts
// as no.
enum class Answer { None, ClickYes, ClickNo, RightClick, LineYes, LineNo };

HeadlessOptions answering(Answer answer) {
    HeadlessOptions options;
    // Each click is a press then a release of the same button, at the same point and time, both
    // pushed onto options.input.events in that order.
    const auto click = [&](MouseButton button, Point at) {
        for (auto kind : {InputEvent::Kind::Press, InputEvent::Kind::Release}) {
            InputEvent e;
            e.time = 1000;
            e.kind = kind;
            e.button = button;
            e.position = at;
            options.input.events.push_back(e);
        }
    };
    switch (answer) {
    case Answer::ClickYes:
        click(MouseButton::Left, {330, 208}); // on "はい"
        break;
    case Answer::ClickNo:
        click(MouseButton::Left, {420, 208}); // on "いいえ"
        break;
    case Answer::RightClick:
        click(MouseButton::Right, {330, 208}); // no, even over "はい"
        break;
    case Answer::LineYes:
        // An answer line does not go through the band's buttons; it goes straight onto the answer
        // queue.
        options.input.answers.push_back(MessageAnswer::Yes);
        break;
    case Answer::LineNo:
        options.input.answers.push_back(MessageAnswer::No);
        break;
    case Answer::None:
        break;
    }
    return options;
}

// Reads the whole slot file, or gives an empty vector when it cannot be read. A slot that stays
// empty therefore compares equal before and after, and a deleted slot compares unequal to the
// bytes it held.
std::vector<std::uint8_t> slotBytes(Engine& engine, int slot) {
    auto bytes = readWholeFile(engine.saves.slotPath(slot), slot::kFileSize);
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

enum class Action { SaveInto3, SaveInto4, Delete3, Delete4, Load3 };

// One row of the table below: the action, how the player answers, and what must follow.
struct Case {
    const char* what;
    Action action;
    Answer answer;
    bool turnPage;     // a page is read after slot 3 was saved
    bool askFirst;     // the player's setting
    const char* asked; // the question shown (UTF-8), or empty when none is
    bool goesOn;       // the action was done
};

TEST(SaveQuestions, YesGoesOnAndNoLeavesEverythingAsItWas) {
    const Case cases[] = {
        {"saving over a used slot, yes", Action::SaveInto3, Answer::ClickYes, true, true,
         "スロット03に上書きしますか？", true},
        {"saving over a used slot, no", Action::SaveInto3, Answer::ClickNo, true, true,
         "スロット03に上書きしますか？", false},
        {"saving over a used slot, a right click over yes", Action::SaveInto3, Answer::RightClick, true, true,
         "スロット03に上書きしますか？", false},
        {"saving over a used slot, answer line no", Action::SaveInto3, Answer::LineNo, true, true,
         "スロット03に上書きしますか？", false},
        {"saving into an empty slot asks nothing", Action::SaveInto4, Answer::None, true, true, "", true},
        {"deleting a used slot, yes", Action::Delete3, Answer::ClickYes, false, true,
         "スロット03を削除しますか？", true},
        {"deleting a used slot, no", Action::Delete3, Answer::ClickNo, false, true,
         "スロット03を削除しますか？", false},
        {"deleting an empty slot asks nothing", Action::Delete4, Answer::None, false, true, "", true},
        {"loading over a turned page, yes", Action::Load3, Answer::ClickYes, true, true,
         "セーブしていない進行は失われます。ロードしますか？", true},
        {"loading over a turned page, no", Action::Load3, Answer::ClickNo, true, true,
         "セーブしていない進行は失われます。ロードしますか？", false},
        {"loading over a turned page, answer line yes", Action::Load3, Answer::LineYes, true, true,
         "セーブしていない進行は失われます。ロードしますか？", true},
        {"loading right after a save asks nothing", Action::Load3, Answer::None, false, true, "", true},
        {"no click left answers no", Action::SaveInto3, Answer::None, true, true,
         "スロット03に上書きしますか？", false},
        {"the setting off: a save over a used slot goes on at once", Action::SaveInto3, Answer::ClickNo, true,
         false, "", true},
        {"the setting off: a delete goes on at once", Action::Delete3, Answer::ClickNo, false, false, "",
         true},
        {"the setting off: a load goes on at once", Action::Load3, Answer::ClickNo, true, false, "", true},
    };
    // Each case starts a fresh rig, so no answer, slot file or setting carries over from one row
    // to the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptRig rig;
        rig.script("main", test::kSavesMain).script("sub", test::kSavesSub);
        auto& engine = rig.start(answering(c.answer));
        engine.settings.Delay = 1;
        rig.stepUntilClickWait();
        auto& list = engine.saves.list;
        // open(1) is the save list and row 2 is slot 3, since rows are slot minus one, as select(2
        // or 3) for slots 3 and 4 shows. The slot is still empty here, so this save asks nothing
        // and leaves the case's queued answer unused.
        list.open(1);
        list.select(2);
        ASSERT_TRUE(list.act("kept")) << "slot 3 is saved before the case";
        // Turning a page after the save leaves play that is not saved, which is what makes a load
        // ask.
        if (c.turnPage) test::nextPage(rig);
        // The setting is applied only after the preparing save, so that save runs the same way in
        // every case.
        engine.settings.AskFirst = c.askFirst ? 1 : 0;

        std::vector<std::string> questions;
        // The original ask is copied before it is replaced, so the wrapper still puts the question
        // on the band and returns the answer given. Questions arrive as CP932 and are kept as
        // UTF-8 to compare with the table.
        const auto ask = list.ask;
        list.ask = [&](std::string_view q) {
            const bool yes = ask(q);
            // Only what reached the band counts as asked.
            if (c.askFirst) questions.push_back(cp932ToUtf8(std::string(q)));
            return yes;
        };
        // What a refused action must leave alone is recorded after the wrapper is in place and
        // before the action runs.
        const auto before3 = slotBytes(engine, 3);
        const auto before4 = slotBytes(engine, 4);
        const auto line = engine.interp.state().linePos;
        const std::string script = engine.interp.state().currentScript;

        bool done = false;
        // Saves use list 1 with the comment "new". Deletes and loads use list 0, and a load passes
        // an empty comment.
        switch (c.action) {
        case Action::SaveInto3:
        case Action::SaveInto4:
            list.open(1);
            list.select(c.action == Action::SaveInto3 ? 2 : 3);
            done = list.act("new");
            break;
        case Action::Delete3:
        case Action::Delete4:
            list.open(0);
            list.select(c.action == Action::Delete3 ? 2 : 3);
            done = list.deleteSelected();
            break;
        case Action::Load3:
            list.open(0);
            list.select(2);
            done = list.act("");
            break;
        }
        // An empty asked string stands for no question, so the expected list is then empty;
        // otherwise it holds exactly that one question.
        EXPECT_EQ(questions, *c.asked ? std::vector<std::string>{c.asked} : std::vector<std::string>{});
        EXPECT_EQ(done, c.goesOn);
        // Whatever the answer, the band must be closed and commands unlocked by the time act or
        // deleteSelected returns.
        EXPECT_EQ(engine.run.ConfirmKind, 0) << "the band is gone";
        EXPECT_FALSE(engine.run.CommandsLocked);
        // Only a save or delete of slot 3 that went on may change its bytes. The new save carries
        // the comment "new" where the earlier one carried "kept", so its bytes differ even when
        // the game state is the same. A delete leaves the empty vector.
        const bool slot3Touched = c.goesOn && (c.action == Action::SaveInto3 || c.action == Action::Delete3);
        if (slot3Touched) {
            EXPECT_NE(slotBytes(engine, 3), before3);
        } else {
            EXPECT_EQ(slotBytes(engine, 3), before3) << "slot 3 byte for byte";
        }
        // Slot 4 starts empty, so a save into it is checked only by the file now existing.
        if (c.action == Action::SaveInto4) {
            EXPECT_TRUE(fs::exists(engine.saves.slotPath(4)));
        } else {
            EXPECT_EQ(slotBytes(engine, 4), before4);
        }
        // A refused load must leave the script position, the script name and the unsaved flag as
        // they were.
        if (c.action == Action::Load3 && !c.goesOn) {
            EXPECT_EQ(engine.interp.state().linePos, line) << "the game goes on where it was";
            EXPECT_EQ(engine.interp.state().currentScript, script);
            EXPECT_TRUE(engine.run.UnsavedPlay);
        }
        if (c.action == Action::Load3 && c.goesOn) {
            EXPECT_FALSE(engine.run.UnsavedPlay);
        }
    }
}

// What counts as play a load would lose: a page turned since the last save,
// load or return to the title.
TEST(SaveQuestions, UnsavedPlayIsAPageTurnedSinceTheLastSaveOrLoad) {
    ScriptRig rig;
    rig.script("main", test::kSavesMain).script("sub", test::kSavesSub).script("STITLE", "\\\n");
    auto& engine = rig.start();
    engine.settings.Delay = 1;
    rig.stepUntilClickWait();
    // Nothing counts as unsaved before the first page is turned. Each later step below flips the
    // flag one way or the other.
    EXPECT_FALSE(engine.run.UnsavedPlay) << "text on screen, not yet read on";
    test::nextPage(rig);
    EXPECT_TRUE(engine.run.UnsavedPlay);
    ASSERT_TRUE(engine.saves.saveGame(5, true));
    EXPECT_FALSE(engine.run.UnsavedPlay);
    test::nextPage(rig);
    EXPECT_TRUE(engine.run.UnsavedPlay);
    ASSERT_TRUE(engine.saves.loadGame(5, true));
    EXPECT_FALSE(engine.run.UnsavedPlay);
    test::nextPage(rig);
    // Returning to the title clears the flag even though a page was just turned.
    engine.screens.returnToTitle();
    EXPECT_FALSE(engine.run.UnsavedPlay);
}

// "クイックロード" is greyed in the menu and refused from the quick-button bar
// and its key until a quick save exists.
TEST(SaveQuestions, QuickLoadWaitsForAQuickSave) {
    ScriptRig rig;
    rig.script("main", test::kSavesMain).script("sub", test::kSavesSub);
    auto& engine = rig.start();
    engine.settings.Delay = 1;
    engine.vars.S(0) = 0; // saving and loading allowed
    rig.stepUntilClickWait();
    constexpr int kQuickLoadKey = 9; // F9
    ASSERT_FALSE(engine.saves.quickSaveExists());
    // Availability is recomputed before each read of allowed(), because the quick save in between
    // changes whether a quick load exists.
    engine.input.UpdateCommandAvailability();
    EXPECT_FALSE(engine.input.allowed().menuQuickLoad);
    EXPECT_TRUE(engine.input.allowed().menuLoad);
    // With no quick save the key is refused outright and no question band opens.
    EXPECT_FALSE(engine.quickBar.QuickBarKey(kQuickLoadKey));
    EXPECT_EQ(engine.run.ConfirmKind, 0);

    engine.saves.quickSave();
    ASSERT_TRUE(engine.saves.quickSaveExists());
    engine.input.UpdateCommandAvailability();
    EXPECT_TRUE(engine.input.allowed().menuQuickLoad);
    // Once a quick save exists the key is taken, and it opens the question band as ConfirmKind 1.
    EXPECT_TRUE(engine.quickBar.QuickBarKey(kQuickLoadKey));
    EXPECT_EQ(engine.run.ConfirmKind, 1) << "クイックロードしますか？";
}

} // namespace
} // namespace veskar
