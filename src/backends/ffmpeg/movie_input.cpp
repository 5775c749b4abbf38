/*
 * Feeds FFmpeg a movie's bytes from a descriptor this class opens itself, through an AVIOContext
 * whose read and seek callbacks are the static members below. open checks the file and builds the
 * context, allow sets a deadline that read and the interrupt callback both test, and close
 * releases everything. open calls close first, so one MovieInput can be reused.
 */
#include "backends/ffmpeg/movie_input.h"

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace veskar {

namespace {
constexpr int kBufferBytes = 64 * 1024;
}

MovieInput::~MovieInput() { close(); }

bool MovieInput::open(const std::filesystem::path& path, std::string& error) {
    close();
    // Without O_NONBLOCK, opening a FIFO waits for a writer that never comes.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // A FIFO or a device is refused here, before any read could wait on it.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        error = "it is not a regular file";
        ::close(fd);
        return false;
    }
    // A regular file never blocks; reads are plain from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // The context is read-only (write flag 0) and passes `this` back to each callback; if either
    // allocation fails, both are released.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferBytes));
    io_ = buffer ? avio_alloc_context(buffer, kBufferBytes, 0, this, &MovieInput::read, nullptr,
                                      &MovieInput::seek)
                 : nullptr;
    if (!io_) {
        av_free(buffer);
        ::close(fd);
        error = "out of memory";
        return false;
    }
    fd_ = fd;
    size_ = st.st_size;
    timedOut_ = false;
    return true;
}

void MovieInput::close() {
    if (io_) {
        av_freep(&io_->buffer); // FFmpeg may have replaced the buffer given
        avio_context_free(&io_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    size_ = 0;
    deadline_ = std::chrono::steady_clock::time_point::max();
}

void MovieInput::allow(std::chrono::milliseconds budget) {
    deadline_ = std::chrono::steady_clock::now() + budget;
}

bool MovieInput::pastDeadline() {
    // Once set, timedOut_ stays set until the next open, so every later read and interrupt check
    // fails at once.
    if (!timedOut_ && std::chrono::steady_clock::now() > deadline_) timedOut_ = true;
    return timedOut_;
}

int MovieInput::interrupt(void* self) { return static_cast<MovieInput*>(self)->pastDeadline() ? 1 : 0; }

int MovieInput::read(void* self, std::uint8_t* buffer, int size) {
    auto& in = *static_cast<MovieInput*>(self);
    if (in.pastDeadline()) return AVERROR_EXIT;
    ssize_t n;
    do {
        n = ::read(in.fd_, buffer, static_cast<std::size_t>(size));
    } while (n < 0 && errno == EINTR);
    if (n < 0) return AVERROR(errno);
    // FFmpeg expects end of file as AVERROR_EOF rather than a zero count.
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

std::int64_t MovieInput::seek(void* self, std::int64_t offset, int whence) {
    auto& in = *static_cast<MovieInput*>(self);
    whence &= ~AVSEEK_FORCE;
    // FFmpeg asks for the size this way; the fstat size is answered without moving the file
    // position.
    if (whence == AVSEEK_SIZE) return in.size_;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return AVERROR(EINVAL);
    const off_t at = ::lseek(in.fd_, static_cast<off_t>(offset), whence);
    return at < 0 ? AVERROR(errno) : static_cast<std::int64_t>(at);
}

} // namespace veskar
