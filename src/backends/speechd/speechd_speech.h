#pragma once
// Speech through speech-dispatcher: the desktop's own speech service, whose
// output module (espeak-ng, or whatever the player set up) chooses the voice.
// The connection is opened at the first utterance, so that a player who never
// turns self-voicing on never talks to the service.

#include <memory>
#include <string>

#include "platform/speech.h"

namespace veskar {

class SpeechDispatcherSpeech final : public Speech {
public:
    SpeechDispatcherSpeech();
    ~SpeechDispatcherSpeech() override;
    SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
    SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

    void speak(const std::string& text, const std::string& language, bool interrupt) override;
    void stop() override;
    // Opens the connection the first time; false when there is none to be had
    // (no service installed, or it does not answer).
    bool available() override;

private:
    // The library's connection, kept out of this header with the library's own.
    struct Connection;
    std::unique_ptr<Connection> connection_;
    bool tried_ = false;
    std::string language_;
};

} // namespace veskar
