// The configuration dialog and the name entry as Qt dialogs, offscreen: a
// control moved by the player reaches the settings store, and the name
// fields take text committed by an input method.

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <gtest/gtest.h>

#include "backends/qt/config_dialog.h"
#include "backends/qt/name_dialog.h"
#include "core/sjis.h"
#include "shell/config_dialog.h"
#include "shell/name_entry.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

// Fixture with a small game whose _config script sets the registry key and game id, two default
// names, a music volume of -300 and a font face; each test builds its dialog over the engine this
// makes.
class SettingsDialogsQt : public ::testing::Test {
protected:
    SettingsDialogsQt() {
        // The entries read back by the tests: MAKER_REG and GAME_ID form the place stored() reads
        // from, DEFAULT_NAME and DEFAULT_NAME2 fill the name fields, VOLUME3 starts the music
        // slider at -300, and FONT_NAME heads the font list.
        game.addEntry("vk_gra.vsk", "blank", "x")
            .addScript("main", "\\\n")
            .addScript("_config", "MAKER_REG:Software\\Maker\nGAME_ID:game\nDEFAULT_NAME:ユウ\n"
                                  "DEFAULT_NAME2:ミナト\nVOLUME3:-300\nFONT_NAME:ＭＳ ゴシック\nEND\n");
        rig = std::make_unique<test::HeadlessRig>(game.write());
        // Run once here so the engine has taken in _config before any test builds a controller
        // over it.
        rig->engine.FormCreate();
    }
    // Returns nullopt for a value never written, which the tests use to show that a step stored
    // nothing.
    std::optional<std::string> stored(const char* name) {
        return rig->store.read("Software\\Maker", "game", name);
    }

    test::FixtureGame game;
    std::unique_ptr<test::HeadlessRig> rig;
};

TEST_F(SettingsDialogsQt, ControlsWriteTheStoreTheMomentTheyChange) {
    ConfigDialog controller(rig->engine);
    TForm11 dialog(controller);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("設定"));
    // Setting the controls from the store writes nothing.
    EXPECT_FALSE(stored("Vol3"));
    EXPECT_FALSE(stored("RC_MODE"));

    auto* music = qobject_cast<QSlider*>(dialog.controlWidget(ConfigSetting::Vol3));
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->value(), -300) << "the engine's value where nothing is stored";
    // The third volume: the store key ends in 3, while the engine keeps it at index 2 of Vol.
    music->setValue(-1200);
    EXPECT_EQ(stored("Vol3"), "-1200");
    EXPECT_EQ(rig->engine.settings.Vol[2], -1200);

    auto* rightClick = qobject_cast<QComboBox*>(dialog.controlWidget(ConfigSetting::RC_MODE));
    ASSERT_NE(rightClick, nullptr);
    ASSERT_EQ(rightClick->count(), 5);
    // The combo's index is written as the stored text, so index 2 gives "2".
    rightClick->setCurrentIndex(2);
    EXPECT_EQ(stored("RC_MODE"), "2");

    auto* bold = qobject_cast<QCheckBox*>(dialog.controlWidget(ConfigSetting::FONTBold));
    ASSERT_NE(bold, nullptr);
    bold->setChecked(true);
    EXPECT_EQ(stored("FONTBold"), "1");
    EXPECT_TRUE(rig->engine.glyphs.renderer.font.bold);

    // Capped at 24; the value 22 stays inside the range and is stored unchanged.
    auto* size = qobject_cast<QSpinBox*>(dialog.controlWidget(ConfigSetting::FONTSIZE));
    ASSERT_NE(size, nullptr);
    EXPECT_EQ(size->maximum(), 24);
    size->setValue(22);
    EXPECT_EQ(stored("FONTSIZE"), "22");

    // The game's own face comes first in the list and is the one chosen.
    ASSERT_GT(dialog.fontList()->count(), 0);
    EXPECT_EQ(dialog.fontList()->itemText(0), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(dialog.fontList()->currentIndex(), 0);

    // No in-game screen: its switch is not offered.
    EXPECT_FALSE(dialog.controlWidget(ConfigSetting::CONFIG_MODE)->isVisible());
    EXPECT_TRUE(dialog.controlWidget(ConfigSetting::SMode)->isVisibleTo(&dialog));
}

TEST_F(SettingsDialogsQt, NameFieldsTakeInputMethodTextAndRefuseWhatCannotBeAName) {
    NameEntry controller(rig->engine);
    TForm2 dialog(controller);
    dialog.show();
    EXPECT_EQ(dialog.familyField()->text(), QStringLiteral("ユウ"));
    EXPECT_EQ(dialog.givenField()->text(), QStringLiteral("ミナト"));

    // What an input method commits after conversion lands in the field.
    const auto commit = [](QLineEdit* field, const QString& text) {
        field->setFocus();
        field->clear();
        QInputMethodEvent event;
        event.setCommitString(text);
        QCoreApplication::sendEvent(field, &event);
    };
    commit(dialog.familyField(), QStringLiteral("山田"));
    EXPECT_EQ(dialog.familyField()->text(), QStringLiteral("山田"));

    // A character CP932 cannot hold: refused with a message, nothing cut.
    commit(dialog.givenField(), QStringLiteral("花😀"));
    dialog.okButton()->click();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.refusal().isEmpty());
    EXPECT_EQ(dialog.givenField()->text(), QStringLiteral("ミナト"));
    EXPECT_FALSE(stored("PlayerName2"));

    commit(dialog.givenField(), QStringLiteral("花子"));
    dialog.okButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(stored("PlayerName"), sjisText("山田"));
    EXPECT_EQ(stored("PlayerName2"), sjisText("花子"));
    // The given name also reaches the interpreter's string slot 1; slot 0 holds the family name.
    EXPECT_EQ(rig->engine.interp.stringSlot(1), sjisText("花子"));
}

TEST_F(SettingsDialogsQt, DefaultPutsTheGamesNamesBackIntoTheFields) {
    rig->engine.interp.setStringSlot(0, sjisText("山田"));
    NameEntry controller(rig->engine);
    TForm2 dialog(controller);
    // Read when the controller is built, without showing the dialog, so the slot's name wins over
    // DEFAULT_NAME.
    EXPECT_EQ(dialog.familyField()->text(), QStringLiteral("山田"));
    dialog.defaultButton()->click();
    EXPECT_EQ(dialog.familyField()->text(), QStringLiteral("ユウ"));
    EXPECT_FALSE(stored("PlayerName")) << "nothing is stored before OK";
}

} // namespace
} // namespace veskar
