#include "shell/narrator.h"

#include "core/diagnostics.h"
#include "core/sjis.h"
#include "platform/speech.h"

namespace veskar {

namespace {

// What kind of writing a character is, so that a ruby reading stands in for
// the run of characters it is written over (its kanji, as a rule).
enum CharClass { kOther = 1, kKanji, kHiragana, kKatakana, kLatin };

int charClass(std::string_view ch) {
    const auto b0 = static_cast<std::uint8_t>(ch.empty() ? 0 : ch[0]);
    if (ch.size() < 2) {
        if ((b0 >= '0' && b0 <= '9') || (b0 >= 'A' && b0 <= 'Z') || (b0 >= 'a' && b0 <= 'z')) return kLatin;
        return kOther;
    }
    const int code = b0 << 8 | static_cast<std::uint8_t>(ch[1]);
    if (code == 0x8158) return kKanji; // 々 repeats the kanji before it
    if (code >= 0x889F && code <= 0x9FFC) return kKanji;
    if ((b0 >= 0xE0 && b0 <= 0xEA) || b0 == 0xED || b0 == 0xEE || (b0 >= 0xFA && b0 <= 0xFC)) return kKanji;
    if (code >= 0x829F && code <= 0x82F1) return kHiragana;
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B) return kKatakana;
    if (code >= 0x824F && code <= 0x829A) return kLatin; // full-width digits and letters
    return kOther;
}

const std::string& separator() {
    static const std::string text = sjisText("：");
    return text;
}

} // namespace

std::string speechLanguage(std::string_view utf8) {
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(utf8[i]);
        // U+3000-U+9FFF (kana, punctuation, kanji) and the full-width forms U+FF00-U+FFEF.
        if (b >= 0xE3 && b <= 0xE9) return "ja";
        if (b == 0xEF && i + 1 < utf8.size() && static_cast<std::uint8_t>(utf8[i + 1]) >= 0xBC) return "ja";
    }
    return "en";
}

void Narrator::say(std::string_view sjis, Kind kind, bool interrupt) {
    if (!enabled_ || sjis.empty()) return;
    if (!speech_.available()) {
        if (!reportedUnavailable_)
            diagnostics_.report("speech is unavailable (is speech-dispatcher installed and running?): "
                                "self-voicing stays silent, the game plays on");
        reportedUnavailable_ = true;
        return;
    }
    const std::string text = cp932ToUtf8(sjis);
    speech_.speak(text, speechLanguage(text), interrupt);
    lastKind_ = kind;
}

void Narrator::setEnabled(bool on, bool announce) {
    if (on == enabled_) return;
    if (!on) {
        if (announce) say(sjisText("読み上げオフ"), Kind::Announcement, true);
        enabled_ = false;
        return;
    }
    enabled_ = true;
    if (!announce) return;
    say(sjisText("読み上げオン"), Kind::Announcement, true);
    // The page on screen, so that the player hears where the story stands.
    flushRuby();
    if (!pageText_.empty()) {
        std::string whole = speaker_.empty() ? pageText_ : speaker_ + separator() + pageText_;
        say(whole, Kind::Page, false);
    }
}

void Narrator::pageStarted() {
    speaker_.clear();
    pageText_.clear();
    ruby_.clear();
    inRubyBase_ = false;
    saidUpTo_ = 0;
    speakerSaid_ = false;
}

void Narrator::speakerNamed(std::string_view name) {
    speaker_ = std::string(name);
    speakerSaid_ = false;
}

void Narrator::rubyShown(std::string_view reading) {
    flushRuby();
    ruby_ = std::string(reading);
    inRubyBase_ = true;
    rubyBaseClass_ = 0;
}

// A reading with no characters after it is still said, once.
void Narrator::flushRuby() {
    if (!ruby_.empty()) pageText_ += ruby_;
    ruby_.clear();
}

void Narrator::textShown(std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t width = charLength(bytes);
        const std::string_view ch = bytes.substr(0, width);
        bytes.remove_prefix(width);
        if (inRubyBase_) {
            const int cls = charClass(ch);
            if (rubyBaseClass_ == 0) {
                // The first character under the reading: the reading is said in its place.
                rubyBaseClass_ = cls;
                flushRuby();
                if (cls == kOther) inRubyBase_ = false;
                continue;
            }
            if (cls == rubyBaseClass_) continue;
            inRubyBase_ = false;
        }
        pageText_ += ch;
    }
}

void Narrator::pageWaits(bool voicePlaying, bool skipping) {
    flushRuby();
    inRubyBase_ = false;
    const bool newSpeaker = !speaker_.empty() && !speakerSaid_;
    if (saidUpTo_ >= pageText_.size() && !newSpeaker) return;
    std::string part = pageText_.substr(saidUpTo_);
    saidUpTo_ = pageText_.size();
    if (newSpeaker) part = speaker_ + separator() + part;
    speakerSaid_ = true;
    if (skipping) return;
    if (voicePlaying && !speakOverVoice_) {
        // The game's own voice reads the line: what is still being said of
        // an earlier page stops rather than talk over it.
        if (enabled_ && lastKind_ != Kind::None) speech_.stop();
        lastKind_ = Kind::None;
        return;
    }
    say(part, Kind::Page, true);
}

void Narrator::pageRecalled(std::string_view speaker, std::string_view text) {
    std::string whole(speaker);
    if (!whole.empty()) whole += separator();
    whole += text;
    say(whole, Kind::Page, true);
}

void Narrator::choicesShown(int count) {
    // The question on the page comes first: choices follow it without a wait.
    const bool question = saidUpTo_ < pageText_.size() || (!speaker_.empty() && !speakerSaid_);
    if (question) pageWaits(false, false);
    say(sjisText("選択肢") + " " + std::to_string(count), Kind::Choices, !question);
}

void Narrator::itemReached(const std::string& text) {
    if (text.empty()) return;
    if (lastKind_ == Kind::Item && text == lastItem_) return;
    // One item cuts the last one short; a page, the choices' count or a
    // question is heard out first.
    say(text, Kind::Item, lastKind_ == Kind::Item);
    lastItem_ = text;
}

void Narrator::announce(const std::string& text) { say(text, Kind::Announcement, true); }

void Narrator::modesNow(bool autoOn, bool skipOn) {
    if (autoOn != autoOn_) say(sjisText(autoOn ? "オート" : "オート終了"), Kind::Mode, false);
    if (skipOn != skipOn_) say(sjisText(skipOn ? "スキップ" : "スキップ終了"), Kind::Mode, false);
    autoOn_ = autoOn;
    skipOn_ = skipOn;
}

} // namespace veskar
