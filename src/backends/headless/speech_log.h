#pragma once
// Speech for headless runs: every utterance becomes one line of a file,
// "MILLISECONDS<TAB>TEXT", at the virtual moment it would be said, so that
// tests can read what a player would hear.

#include <ostream>

#include "platform/clock.h"
#include "platform/speech.h"

namespace veskar {

class SpeechLog final : public Speech {
public:
    SpeechLog(Clock& clock, std::ostream& out) : clock_(clock), out_(out) {}

    void speak(const std::string& text, const std::string& language, bool interrupt) override;
    void stop() override {}
    bool available() override { return true; }

private:
    Clock& clock_;
    std::ostream& out_;
};

} // namespace veskar
