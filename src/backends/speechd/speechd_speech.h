#pragma once
// Speech through speech-dispatcher: the desktop's own speech service, whose
// output module (espeak-ng, or whatever the player set up) chooses the voice.
//
// The service is talked to from a thread of this backend's own: a call into
// it waits for the service's answer, and a service that hangs must never
// stop the game. The client library is loaded and the connection opened at
// the first utterance, so that a player who never turns self-voicing on never
// maps the one nor talks to the service.

#include <memory>
#include <string>
#include <thread>

#include "platform/speech.h"

namespace veskar {

// The client library's name as the dynamic loader finds it.
inline constexpr const char* kSpeechDispatcherLibrary = "libspeechd.so.2";

class SpeechDispatcherSpeech final : public Speech {
public:
    SpeechDispatcherSpeech();
    ~SpeechDispatcherSpeech() override;
    SpeechDispatcherSpeech(const SpeechDispatcherSpeech&) = delete;
    SpeechDispatcherSpeech& operator=(const SpeechDispatcherSpeech&) = delete;

    void speak(const std::string& text, const std::string& language, bool interrupt) override;
    void stop() override;
    // False once the connection could not be opened or the service went
    // away; true before the first try (it has not failed yet).
    bool available() override;

    // What the game's thread and the speaking thread share; the speaking
    // thread keeps it alive after this object when the service hangs at exit.
    struct Shared;

private:
    void start();

    std::shared_ptr<Shared> shared_;
    std::thread worker_;
};

} // namespace veskar
