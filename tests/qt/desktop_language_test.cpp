// Qt's own buttons speak Japanese while the game does.

#include <QDialogButtonBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "backends/qt/desktop_language.h"
#include "core/sjis.h"

namespace veskar {
namespace {

// A box holding only that button gives Qt's own text for it. The '&' mnemonic marker is removed,
// so "&Yes" compares as "Yes".
QString buttonText(QDialogButtonBox::StandardButton which) {
    QDialogButtonBox box(which);
    return box.button(which)->text().remove('&');
}

TEST(DesktopLanguage, QtsButtonsFollowTheGamesTitle) {
    DesktopLanguage language;
    // Without the translation files every later expectation would see English, so the test is
    // skipped instead of failing.
    if (!language.available()) GTEST_SKIP() << "Qt's Japanese translation is not installed";
    EXPECT_TRUE(language.japanese()); // the engine's own messages are Japanese
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), QString::fromUtf8("キャンセル"));
    // startsWith lets the translated label carry text after the word.
    EXPECT_TRUE(buttonText(QDialogButtonBox::Yes).startsWith(QString::fromUtf8("はい")));

    // An all-ASCII title switches Qt's buttons to English.
    language.followGameTitle("Lighthouse");
    EXPECT_FALSE(language.japanese());
    EXPECT_EQ(buttonText(QDialogButtonBox::Cancel), QString("Cancel"));

    // A title with Shift-JIS characters switches the buttons back to Japanese.
    language.followGameTitle(sjisText("夜の灯台"));
    EXPECT_TRUE(language.japanese());
    EXPECT_TRUE(buttonText(QDialogButtonBox::No).startsWith(QString::fromUtf8("いいえ")));
}

TEST(DesktopLanguage, TellsJapaneseFromAscii) {
    EXPECT_FALSE(speaksBeyondAscii("Demo 2"));
    // An empty string has no byte above ASCII, so it counts as ASCII.
    EXPECT_FALSE(speaksBeyondAscii(""));
    EXPECT_TRUE(speaksBeyondAscii(sjisText("デモ")));
}

} // namespace
} // namespace veskar
