#pragma once
// The bytes of a movie, handed to FFmpeg through a descriptor of our own:
// only a regular file is opened (a FIFO or a device named like a movie is
// refused without blocking), FFmpeg opens nothing by name, and every read
// gives up once the time allowed for it has passed, so a damaged movie of
// gigabytes cannot hold the engine.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

struct AVIOContext;

namespace veskar {

class MovieInput {
public:
    MovieInput() = default;
    ~MovieInput();
    MovieInput(const MovieInput&) = delete;
    MovieInput& operator=(const MovieInput&) = delete;

    // Opens `path`; false with the reason when it is not a regular file or
    // cannot be read.
    bool open(const std::filesystem::path& path, std::string& error);
    void close();
    // What FFmpeg reads through; null until opened.
    AVIOContext* io() const { return io_; }

    // Reads, and FFmpeg's own loops through the interrupt callback, stop
    // `budget` from now.
    void allow(std::chrono::milliseconds budget);
    // Whether a read or a loop was stopped because the time ran out.
    bool timedOut() const { return timedOut_; }
    // FFmpeg's interrupt callback; `self` is the MovieInput.
    static int interrupt(void* self);

private:
    static int read(void* self, std::uint8_t* buffer, int size);
    static std::int64_t seek(void* self, std::int64_t offset, int whence);
    bool pastDeadline();

    int fd_ = -1;
    std::int64_t size_ = 0;
    AVIOContext* io_ = nullptr;
    std::chrono::steady_clock::time_point deadline_ = std::chrono::steady_clock::time_point::max();
    bool timedOut_ = false;
};

} // namespace veskar
