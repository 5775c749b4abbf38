#pragma once
// FFmpeg's own messages: only errors are kept, and only for the player at
// work on this thread. The first one of a movie is kept to be said once; the
// rest are counted, so a damaged file that fails on every packet cannot
// flood the diagnostics.

#include <string>

namespace veskar {

struct FfmpegLog {
    std::string first; // the first error FFmpeg gave, one line
    int more = 0;      // how many came after it
    void clear() {
        first.clear();
        more = 0;
    }
};

// Routes FFmpeg's log here, at the error level; done once, later calls do nothing.
void installFfmpegLog();

// While one lives, FFmpeg's errors on this thread go to `log`.
class FfmpegLogScope {
public:
    explicit FfmpegLogScope(FfmpegLog& log);
    ~FfmpegLogScope();
    FfmpegLogScope(const FfmpegLogScope&) = delete;
    FfmpegLogScope& operator=(const FfmpegLogScope&) = delete;

private:
    FfmpegLog* previous_;
};

} // namespace veskar
