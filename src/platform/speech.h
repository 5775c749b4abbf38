#pragma once
// Speech output for self-voicing: what the engine says aloud to a player who
// cannot see the screen. Texts are UTF-8 (the one place game text leaves
// Shift-JIS for speech); the language is a tag such as "ja" or "en".

#include <string>

namespace veskar {

class Speech {
public:
    virtual ~Speech() = default;
    // Says `text`; with `interrupt`, whatever is still being said stops first,
    // otherwise it follows what is queued.
    virtual void speak(const std::string& text, const std::string& language, bool interrupt) = 0;
    // Stops what is being said and drops what is queued.
    virtual void stop() = 0;
    // Whether anything can be heard; false once the output is known to be missing.
    virtual bool available() = 0;
};

// Says nothing: hosts without speech, and tests that do not listen.
class NullSpeech final : public Speech {
public:
    void speak(const std::string&, const std::string&, bool) override {}
    void stop() override {}
    bool available() override { return false; }
};

} // namespace veskar
