// Self-voicing's rules: a page is said once and whole when it waits, with its
// speaker and its ruby read as the reading; a voice of the game is not talked
// over unless the player asks; pages and choices cut what is still being said,
// items cut only other items; modes are said as they start and end; a missing
// speech service is reported once and the game goes on.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/sjis.h"
#include "platform/speech.h"
#include "shell/narrator.h"

namespace veskar {
namespace {

struct Said {
    std::string text; // UTF-8
    std::string language;
    bool interrupt = false;
    bool operator==(const Said&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Said& s) {
    return out << '"' << s.text << "\" " << s.language << (s.interrupt ? " interrupt" : " queued");
}

class RecordingSpeech final : public Speech {
public:
    void speak(const std::string& text, const std::string& language, bool interrupt) override {
        said.push_back({text, language, interrupt});
    }
    void stop() override { ++stops; }
    bool available() override {
        ++asked;
        return present;
    }

    std::vector<Said> said;
    int stops = 0;
    int asked = 0;
    bool present = true;
};

class NarratorTest : public ::testing::Test {
protected:
    NarratorTest() { narrator.setEnabled(true, false); }

    // Shows UTF-8 text as the script's character loop does: one character at
    // a time, "<reading>" handing over a ruby reading.
    void show(std::string_view utf8) {
        const std::string sjis = sjisText(utf8);
        std::string_view rest = sjis;
        while (!rest.empty()) {
            if (rest.front() == '<') {
                const std::size_t close = rest.find('>');
                narrator.rubyShown(rest.substr(1, close - 1));
                rest.remove_prefix(close + 1);
                continue;
            }
            const std::size_t width = charLength(rest);
            narrator.textShown(rest.substr(0, width));
            rest.remove_prefix(width);
        }
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const Said& s : speech.said)
            out.push_back(s.text);
        return out;
    }

    RecordingSpeech speech;
    std::ostringstream diagnosticsOut;
    Diagnostics diagnostics{&diagnosticsOut};
    Narrator narrator{speech, diagnostics};
};

TEST_F(NarratorTest, SaysEachPageOnceAndWholeWithItsSpeakerWhenItWaits) {
    narrator.pageStarted();
    narrator.speakerNamed(sjisText("ナギ"));
    show("こんばんは、");
    show("郵便です！");
    EXPECT_TRUE(speech.said.empty()) << "nothing is said character by character";
    narrator.pageWaits(false, false);
    ASSERT_EQ(speech.said.size(), 1u);
    EXPECT_EQ(speech.said[0], (Said{"ナギ：こんばんは、郵便です！", "ja", true}));

    // A wait in the middle of the page says what came since, without the name again.
    show("お手紙です。");
    narrator.pageWaits(false, false);
    // A second wait with nothing new says nothing.
    narrator.pageWaits(false, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"ナギ：こんばんは、郵便です！", "お手紙です。"}));

    // The next page forgets the speaker.
    narrator.pageStarted();
    show("風が出てきた。");
    narrator.pageWaits(false, false);
    EXPECT_EQ(texts().back(), "風が出てきた。");
}

TEST_F(NarratorTest, ReadsRubyAsItsReadingInPlaceOfTheCharactersUnderIt) {
    struct Case {
        const char* shown;
        const char* said;
    };
    const Case cases[] = {
        {"この<みさき>岬から", "このみさきから"},
        {"<とうだい>灯台の階段", "とうだいの階段"}, // the run of kanji, not the kanji after the kana
        {"<ひとびと>人々が", "ひとびとが"},         // 々 belongs to the kanji before it
        {"屋根の下に<ひ>灯、その下に波", "屋根の下にひ、その下に波"}, // punctuation ends the run
        {"<よみ>ヨミです", "よみです"},                               // a kana base is replaced alike
        {"終わりに<よみ>", "終わりによみ"}, // a reading with nothing under it is still said
        {"<か>下<じょう>上", "かじょう"},   // a second ruby ends the first's run
    };
    for (const Case& c : cases) {
        speech.said.clear();
        narrator.pageStarted();
        show(c.shown);
        narrator.pageWaits(false, false);
        ASSERT_EQ(speech.said.size(), 1u) << c.shown;
        EXPECT_EQ(speech.said[0].text, c.said) << c.shown;
    }
}

TEST_F(NarratorTest, LeavesAVoicedLineToTheVoiceUnlessAskedForBoth) {
    // The page before is still being said when the voiced one waits: it stops.
    narrator.pageStarted();
    show("前のページ。");
    narrator.pageWaits(false, false);
    narrator.pageStarted();
    narrator.speakerNamed(sjisText("灯台守"));
    show("ようこそ。");
    narrator.pageWaits(true, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"前のページ。"}));
    EXPECT_EQ(speech.stops, 1);

    narrator.setSpeakOverVoice(true);
    narrator.pageStarted();
    narrator.speakerNamed(sjisText("灯台守"));
    show("ようこそ。");
    narrator.pageWaits(true, false);
    EXPECT_EQ(texts().back(), "灯台守：ようこそ。");
}

TEST_F(NarratorTest, SaysNothingOfPagesPassedBySkipping) {
    narrator.pageStarted();
    show("読んだページ。");
    narrator.pageWaits(false, true);
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(NarratorTest, ChoicesFollowTheirQuestionAndItemsCutOnlyOtherItems) {
    narrator.pageStarted();
    narrator.speakerNamed(sjisText("灯台守"));
    show("さて、どうする？");
    narrator.choicesShown(2);
    narrator.itemReached(sjisText("油を運ぶ"));
    narrator.itemReached(sjisText("油を運ぶ")); // lit again without a change: said once
    narrator.itemReached(sjisText("レンズを磨く"));
    narrator.itemReached(sjisText("油を運ぶ"));
    narrator.itemReached(std::string()); // nothing lit
    EXPECT_EQ(speech.said, (std::vector<Said>{{"灯台守：さて、どうする？", "ja", true},
                                              {"選択肢 2", "ja", false},
                                              {"油を運ぶ", "ja", false},
                                              {"レンズを磨く", "ja", true},
                                              {"油を運ぶ", "ja", true}}));

    // Without a question left unsaid, the choices cut what is being said.
    speech.said.clear();
    narrator.choicesShown(3);
    EXPECT_EQ(speech.said, (std::vector<Said>{{"選択肢 3", "ja", true}}));

    // A question or notice is heard out before the item reached after it.
    speech.said.clear();
    narrator.announce(sjisText("タイトルへ戻りますか？"));
    narrator.itemReached(sjisText("はい"));
    EXPECT_EQ(speech.said,
              (std::vector<Said>{{"タイトルへ戻りますか？", "ja", true}, {"はい", "ja", false}}));
}

TEST_F(NarratorTest, SaysTheModesAsTheyStartAndEnd) {
    narrator.modesNow(false, false);
    narrator.modesNow(true, false);
    narrator.modesNow(true, false);
    narrator.modesNow(false, true);
    narrator.modesNow(false, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"オート", "オート終了", "スキップ", "スキップ終了"}));
    for (const Said& s : speech.said)
        EXPECT_FALSE(s.interrupt) << s;
}

TEST_F(NarratorTest, ThePlayersSwitchSaysSoAndOnSaysThePageOnScreen) {
    narrator.pageStarted();
    narrator.speakerNamed(sjisText("ナギ"));
    show("星がこんなに。");
    narrator.setEnabled(false, true);
    narrator.pageWaits(false, false);
    narrator.choicesShown(2);
    narrator.modesNow(true, false);
    EXPECT_EQ(texts(), (std::vector<std::string>{"読み上げオフ"})) << "nothing is said while off";

    narrator.setEnabled(true, true);
    EXPECT_EQ(texts(), (std::vector<std::string>{"読み上げオフ", "読み上げオン", "ナギ：星がこんなに。"}));

    // Switched on by the settings at start-up, it says nothing of itself.
    speech.said.clear();
    narrator.setEnabled(false, false);
    narrator.setEnabled(true, false);
    EXPECT_TRUE(speech.said.empty());
}

TEST_F(NarratorTest, AMissingSpeechServiceIsReportedOnceAndNothingElseHappens) {
    speech.present = false;
    narrator.pageStarted();
    show("一ページ目。");
    narrator.pageWaits(false, false);
    narrator.choicesShown(2);
    narrator.itemReached(sjisText("はい"));
    EXPECT_TRUE(speech.said.empty());
    const std::string out = diagnosticsOut.str();
    const std::size_t first = out.find("speech is unavailable");
    ASSERT_NE(first, std::string::npos) << out;
    EXPECT_EQ(out.find("speech is unavailable", first + 1), std::string::npos) << out;
}

TEST(SpeechLanguage, IsJapaneseWhenTheTextHasJapaneseInIt) {
    struct Case {
        const char* text;
        const char* language;
    };
    const Case cases[] = {
        {"灯台", "ja"},      {"オート", "ja"}, {"ＯＫ", "ja"}, {"選択肢 3", "ja"},
        {"ISLE_PORT", "en"}, {"Café", "en"},   {"", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(speechLanguage(c.text), c.language) << c.text;
}

} // namespace
} // namespace veskar
