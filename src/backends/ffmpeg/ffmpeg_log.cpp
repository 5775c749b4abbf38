#include "backends/ffmpeg/ffmpeg_log.h"

extern "C" {
#include <libavutil/log.h>
}

#include <cstdarg>
#include <mutex>

namespace veskar {

namespace {
// FFmpeg's log callback takes no context of ours, so the player at work is
// found through the thread it runs on. A message from a thread without a
// player (none is expected: the decoders run on the caller's thread) is dropped.
thread_local FfmpegLog* current = nullptr;

void logLine(void* avcl, int level, const char* format, va_list args) {
    if (level > AV_LOG_ERROR || !current) return;
    // Without FFmpeg's "[decoder @ address]" prefix: the address differs at every run.
    char line[512];
    int printPrefix = 0;
    if (av_log_format_line2(avcl, level, format, args, line, sizeof line, &printPrefix) < 0) return;
    std::string text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.empty()) return;
    if (current->first.empty())
        current->first = std::move(text);
    else
        ++current->more;
}
} // namespace

void installFfmpegLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(logLine);
    });
}

FfmpegLogScope::FfmpegLogScope(FfmpegLog& log) : previous_(current) { current = &log; }

FfmpegLogScope::~FfmpegLogScope() { current = previous_; }

} // namespace veskar
