#include "backends/headless/speech_log.h"

namespace veskar {

void SpeechLog::speak(const std::string& text, const std::string&, bool) {
    out_ << clock_.tickCount() << '\t';
    // One utterance, one line, whatever the text holds.
    for (const char c : text)
        out_ << (c == '\n' || c == '\r' || c == '\t' ? ' ' : c);
    out_ << '\n' << std::flush;
}

} // namespace veskar
