#pragma once
// Self-voicing: says aloud what a player who cannot see the screen needs to
// hear — each page's text with its speaker, the choices and the one lit, the
// menus, buttons and entries as they are reached, questions and notices, and
// the auto and skip modes as they start and end. The engine tells it what
// happens in a handful of places; it decides what is said and when one
// utterance cuts another short. Texts come in as Shift-JIS.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host.h"

namespace veskar {

class Speech;
class Diagnostics;

class Narrator final : public HostNarration {
public:
    Narrator(Speech& speech, Diagnostics& diagnostics) : speech_(speech), diagnostics_(diagnostics) {}

    // On or off; `announce` says so (the player's own switch), and turning it
    // on says the page on screen again.
    void setEnabled(bool on, bool announce);
    bool enabled() const { return enabled_; }
    // Whether pages are said while a voice of the game is playing.
    void setSpeakOverVoice(bool on) { speakOverVoice_ = on; }

    // --- The page -------------------------------------------------------
    // A new page begins: the text gathered so far is forgotten.
    void pageStarted();
    // The speaker's name for the page.
    void speakerNamed(std::string_view name);
    // Characters as they are put on the page.
    void textShown(std::string_view bytes);
    // A ruby reading over the characters that follow: they are said as the
    // reading, once.
    void rubyShown(std::string_view reading);
    // The page waits for the player: what was shown since the last wait is
    // said whole. Not while skipping; not over a voice unless the player asked.
    void pageWaits(bool voicePlaying, bool skipping);

    // A page looked back at (page recall): its speaker, when it has one, and
    // its text, said whole at once in place of whatever is being said.
    void pageRecalled(std::string_view speaker, std::string_view text);

    // --- Choices, menus and the rest --------------------------------------
    // "選択肢" and how many, after the question the page asks.
    void choicesShown(int count);
    // A choice, menu item, button, entry or slot lit by the pointer or keys.
    void itemReached(const std::string& text) override;
    void itemReached(std::string_view text) { itemReached(std::string(text)); }
    // A question, a notice or a message box.
    void announce(const std::string& text) override;
    // The modes as they stand now; a change is said.
    void modesNow(bool autoOn, bool skipOn);

private:
    enum class Kind { None, Page, Choices, Item, Announcement, Mode };
    // Converts and says `sjis`; `interrupt` cuts what is still being said.
    void say(std::string_view sjis, Kind kind, bool interrupt);
    void flushRuby();

    Speech& speech_;
    Diagnostics& diagnostics_;
    bool enabled_ = false;
    bool speakOverVoice_ = false;
    bool reportedUnavailable_ = false;

    std::string speaker_;  // Shift-JIS
    std::string pageText_; // Shift-JIS, everything shown on the page
    std::size_t saidUpTo_ = 0;
    bool speakerSaid_ = false;
    // A ruby reading waiting to stand in for the characters it is over.
    std::string ruby_;
    bool inRubyBase_ = false;
    int rubyBaseClass_ = 0;

    Kind lastKind_ = Kind::None;
    std::string lastItem_;
    bool autoOn_ = false;
    bool skipOn_ = false;
};

// The language tag of a text: "ja" when it has Japanese in it, "en" when not.
std::string speechLanguage(std::string_view utf8);

} // namespace veskar
