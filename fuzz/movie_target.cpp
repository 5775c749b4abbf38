/*
 * Feeds arbitrary bytes to the FFmpeg movie player through a file path, plays up to three seconds
 * and aborts whenever the player breaks what its callers rely on. The bytes go into an anonymous
 * memory file opened as /proc/self/fd/N, the same way a game's movie is opened by path.
 */
#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "backends/ffmpeg/ffmpeg_movie_player.h"
#include "fuzz_targets.h"

namespace veskar::fuzz {

namespace {
bool oneLine(const std::string& s) { return s.find('\n') == std::string::npos; }
} // namespace

void moviePlayer(Bytes data) {
    // The bytes as a file of their own, read through a path as a game's movie is.
    const int fd = memfd_create("movie", MFD_CLOEXEC);
    if (fd < 0) return;
    std::size_t written = 0;
    while (written < data.size()) {
        const ssize_t n = ::write(fd, data.data() + written, data.size() - written);
        // A failed or empty write ends the copy, and the player then reads whatever prefix was
        // written.
        if (n <= 0) break;
        written += static_cast<std::size_t>(n);
    }
    FfmpegMoviePlayer player;
    std::string error;
    if (!player.open("/proc/self/fd/" + std::to_string(fd), true, error)) {
        if (error.empty() || !oneLine(error)) std::abort(); // a refusal says why, in one line
        ::close(fd);
        return;
    }
    Picture screen(800, 600);
    const PcmFormat format = player.soundFormat();
    std::vector<std::uint8_t> sound(4096);
    // Samples 0, 100 ... 3000 ms, at most 31 frames, and stops early once playing reports the end.
    for (std::uint32_t ms = 0; ms <= 3000 && player.playing(ms); ms += 100) {
        player.drawFrame(ms, screen);
        if (screen.bytes().size() != 800u * 600u * 3u) std::abort();
        const std::size_t got = player.readSound(sound);
        if (got > sound.size() ||
            (format.channels > 0 && got % static_cast<std::size_t>(format.frameBytes())))
            std::abort();
    }
    if (!oneLine(player.takeProblem()) || !oneLine(player.soundProblem())) std::abort();
    player.close();
    ::close(fd);
}

} // namespace veskar::fuzz
