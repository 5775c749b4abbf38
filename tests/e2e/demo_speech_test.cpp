// The demo heard rather than seen: played by keys alone with --speech-log,
// the log holds, in order and at their virtual times, the title's choices,
// each page once with its speaker and its ruby read as the reading, the
// questions before their choices and each choice as the keys reach it, the
// right-click menu's item, auto mode starting and ending, Alt+V turning
// self-voicing off and on, the island map's places by their names, and the
// last page. Beside the story, the in-game settings screen, the text log,
// page recall and the recollection menu are heard as the keys reach them.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "fresh_demo.h"
#include "support/test_support.h"
#include "whole_play_input.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

struct Utterance {
    long long time = 0;
    std::string text;
};

std::vector<Utterance> readLog(const fs::path& path) {
    std::vector<Utterance> out;
    std::istringstream lines(test::readText(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t tab = line.find('\t');
        EXPECT_NE(tab, std::string::npos) << "not MS<TAB>TEXT: " << line;
        if (tab == std::string::npos) continue;
        out.push_back({std::stoll(line.substr(0, tab)), line.substr(tab + 1)});
    }
    return out;
}

// Index of the first utterance at or after `from` that is exactly `text`, or -1.
long long find(const std::vector<Utterance>& log, const std::string& text, std::size_t from = 0) {
    for (std::size_t i = from; i < log.size(); ++i)
        if (log[i].text == text) return static_cast<long long>(i);
    return -1;
}

TEST(DemoSpeech, TheKeysOnlyPlayIsHeardPageByPageChoiceByChoice) {
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    const fs::path& game = demo.path();
    const fs::path work = game / "run";
    fs::create_directories(work);

    // The whole play by keys; meanwhile Alt+V off and on again, and the
    // right-click menu (Tab) taken to auto mode, which the next choice ends.
    std::string input = test::wholePlayInput();
    input += "20005 key down Alt+V\n20015 key up Alt+V\n";
    input += "21005 key down Alt+V\n21015 key up Alt+V\n";
    input += "40000 menu 自動送り\n40005 key down Tab\n40015 key up Tab\n";
    std::ofstream(work / "play.input") << input;
    const auto run = test::runProgram(VESKAR_EXE, {"--headless", game.string(), "--seed", "0", "--input",
                                                   (work / "play.input").string(), "--speech-log",
                                                   (work / "speech.log").string(), "--until", "600000"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Utterance> log = readLog(work / "speech.log");
    ASSERT_FALSE(log.empty());

    for (std::size_t i = 1; i < log.size(); ++i)
        EXPECT_LE(log[i - 1].time, log[i].time) << "in virtual time order: " << log[i].text;
    EXPECT_GT(log.front().time, 0);

    // What is heard, in this order (other utterances between them).
    const std::vector<std::string> heard = {
        "選択肢 7",   // the title's bars
        "はじめから", // Up reaches the first one
        // Ruby: the reading in place of the kanji under it, said once.
        "灯台守：まずは、このみさきから見えるものをひととおり見ておくといい。",
        "読み上げオフ",
        "読み上げオン",
        "ナギ：わたしはナギ、この岬で郵便を配っています。とうだいの階段は3百段あるんですって。",
        "自動送り",
        "オート",
        // The question is said before its choices, and the choice the keys reach.
        "灯台守：さて、嵐が来る前に、何をしておく？",
        "選択肢 2",
        "倉庫から油を運んでおく",
        "ユウ：（倉庫から油の缶を一つ、灯台の下まで運んだ）",
        // A click map's regions are named without the region's marks.
        "灯台守：最後に見回りだ。どこを見ておく？",
        "選択肢 3",
        "灯台の足元",
        // The map's places by the names the game gives them, not by their scripts.
        "郵便局",
        "港",
        "ここまで遊んでくれてありがとう。",
    };
    long long at = 0;
    for (const std::string& text : heard) {
        const long long next = find(log, text, static_cast<std::size_t>(at));
        ASSERT_GE(next, 0) << "'" << text << "' after utterance " << at;
        at = next + 1;
    }

    // The choice ends auto mode, and that is said after it started.
    const long long autoOn = find(log, "オート");
    ASSERT_GE(autoOn, 0);
    EXPECT_GT(find(log, "オート終了", static_cast<std::size_t>(autoOn)), autoOn);

    // While self-voicing was off nothing was said; on again it said the page on screen.
    const long long off = find(log, "読み上げオフ");
    EXPECT_EQ(log[static_cast<std::size_t>(off) + 1].text, "読み上げオン");
    EXPECT_GE(log[static_cast<std::size_t>(off) + 1].time, 21000);

    // Each page once: no utterance said twice in a row by the story, no
    // ruby markup and no page said character by character.
    for (const Utterance& u : log) {
        EXPECT_EQ(u.text.find('<'), std::string::npos) << u.text;
        EXPECT_EQ(std::count_if(log.begin(), log.end(),
                                [&](const Utterance& v) { return v.text == u.text && v.time == u.time; }),
                  1)
            << u.text;
    }
    const std::string page = "灯台守：まずは、このみさきから見えるものをひととおり見ておくといい。";
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [&](const Utterance& u) { return u.text == page; }), 1);
}

// Runs the demo with `input` and self-voicing on; the utterances heard.
std::vector<Utterance> hear(const test::FreshDemo& demo, const std::string& input, int untilMs) {
    const fs::path work = demo.path() / "run";
    fs::create_directories(work);
    std::ofstream(work / "play.input") << input;
    const auto run =
        test::runProgram(VESKAR_EXE, {"--headless", demo.path().string(), "--seed", "0", "--input",
                                      (work / "play.input").string(), "--speech-log",
                                      (work / "speech.log").string(), "--until", std::to_string(untilMs)});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    return readLog(work / "speech.log");
}

// `keys` pressed one after another, 300 ms apart, from `from`.
std::string keysFrom(int from, const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += test::keyAt(from, key);
        from += 300;
    }
    return text;
}

// Each of `heard` in this order, at or after `from` ms (other utterances between them).
void expectHeardInOrder(const std::vector<Utterance>& log, const std::vector<std::string>& heard,
                        long long from) {
    std::size_t at = 0;
    while (at < log.size() && log[at].time < from)
        ++at;
    for (const std::string& text : heard) {
        const long long next = find(log, text, at);
        ASSERT_GE(next, 0) << "'" << text << "' after utterance " << at;
        at = static_cast<std::size_t>(next) + 1;
    }
}

TEST(DemoSpeech, TheScreensBesideTheStoryAreHeardAsTheKeysReachThem) {
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";

    // Into the story and through its first pages, then the settings screen
    // (C), the text log (Backspace) and page recall (Left), each by keys.
    std::string input = test::keyAt(1000, "Up") + test::keyAt(1020, "Return");
    for (int t = 2000; t < 8000; t += 400)
        input += test::keyAt(t, "Return");
    input += test::keyAt(9000, "C");
    input += keysFrom(9500, {"Right", "Down", "Right", "Return", "Down", "Down", "Down", "Left", "Escape"});
    input += test::keyAt(13000, "Backspace") + keysFrom(13500, {"Up", "Up", "Down", "Escape"});
    input += keysFrom(15000, {"Left", "Left", "Escape"});
    const std::vector<Utterance> story = hear(demo, input, 18000);
    expectHeardInOrder(story,
                       {
                           "設定画面",
                           // Each switch with its value as it is reached, and when it changes.
                           "画面モード ウィンドウ、選択中",
                           "画面効果 通常、選択中",
                           "画面効果 高速",
                           "画面効果 高速、選択中",
                           "文字表示 一度に",
                           "未読の文章でも止まらない",
                           // A bar's volume, and again as Left moves its knob.
                           "全体音量 100",
                           "全体音量 90",
                           "戻る",
                           // The log from its newest line back, blank lines passed over, and forward again.
                           "バックログ",
                           "左の人だけが入れ替わる。",
                           "右の人だけが入れ替わる。",
                           "左の人だけが入れ替わる。",
                           // Page recall says each page it shows.
                           "右の人だけが入れ替わる。",
                           "ふたり：左と右。",
                       },
                       9000);

    // The story played to its end unlocks the recollection's scenes; then
    // the title's "回想" by keys: tabs with their headings, a scene, the scene
    // carried by Space onto the playlist and dropped, carried again and put
    // back, the slots and the way out.
    hear(demo, test::wholePlayInput(), 600000);
    std::string title = test::keyAt(1000, "Up") + keysFrom(1300, {"Down", "Down", "Down", "Down", "Return"});
    title += keysFrom(3500, {"Down", "Down", "Down", "Space", "Right", "Return", "Space", "Down", "Escape",
                             "Up", "Right", "Up", "Escape"});
    const std::vector<Utterance> menu = hear(demo, title, 10000);
    expectHeardInOrder(menu,
                       {
                           "回想",
                           "分類1 灯台の夜、選択中",
                           "分類2 嵐の夜",
                           "岬の景色",
                           "岬の景色、移動中",
                           "1番目に置く",
                           "1番目に置きました",
                           "岬の景色",
                           "岬の景色、移動中",
                           "1番目に置く",
                           "取り消しました",
                           "分類2 嵐の夜",
                           "記録スロット6、0場面",
                           "記録スロット1、1場面、選択中",
                           "戻る",
                           // Back on the title.
                           "選択肢 7",
                       },
                       2900);
}

TEST(DemoSpeech, ASpeechLogThatCannotBeWrittenStopsTheRunAtOnce) {
    const test::FreshDemo demo;
    ASSERT_TRUE(demo.built()) << "build the demo target first";
    const auto run = test::runProgram(VESKAR_EXE, {"--headless", demo.path().string(), "--speech-log",
                                                   (demo.path() / "no-such-folder" / "speech.log").string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("cannot write the speech log"), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

} // namespace
} // namespace veskar
