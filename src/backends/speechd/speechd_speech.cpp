#include "backends/speechd/speechd_speech.h"

#include <cstdlib>
#include <iostream>
#include <libspeechd.h>

namespace veskar {

struct SpeechDispatcherSpeech::Connection {
    explicit Connection(SPDConnection* c) : spd(c) {}
    ~Connection() { spd_close(spd); }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    SPDConnection* spd;
};

SpeechDispatcherSpeech::SpeechDispatcherSpeech() = default;
SpeechDispatcherSpeech::~SpeechDispatcherSpeech() = default;

bool SpeechDispatcherSpeech::available() {
    if (tried_) return connection_ != nullptr;
    tried_ = true;
    char* error = nullptr;
    // Started on demand when the desktop has not started the service yet.
    SPDConnection* spd = spd_open2("veskar", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error);
    if (spd != nullptr)
        connection_ = std::make_unique<Connection>(spd);
    else
        std::cerr << "veskar: speech-dispatcher: " << (error != nullptr ? error : "no connection") << '\n';
    std::free(error);
    return connection_ != nullptr;
}

void SpeechDispatcherSpeech::speak(const std::string& text, const std::string& language, bool interrupt) {
    if (!available()) return;
    SPDConnection* spd = connection_->spd;
    if (interrupt) spd_cancel(spd);
    if (language != language_ && spd_set_language(spd, language.c_str()) == 0) language_ = language;
    if (spd_say(spd, SPD_TEXT, text.c_str()) < 0) {
        // The service went away: stay silent rather than try at every line.
        std::cerr << "veskar: speech-dispatcher stopped answering; self-voicing is silent from now on\n";
        connection_.reset();
    }
}

void SpeechDispatcherSpeech::stop() {
    if (connection_) spd_cancel(connection_->spd);
}

} // namespace veskar
