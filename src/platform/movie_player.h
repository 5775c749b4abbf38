#pragma once
// Movie playback for the movie panel that covers the game view. The engine
// keeps the time: it asks for the frame due at a moment of the movie, so a
// headless run shows the same frames in virtual time. It also takes the
// movie's sound track as PCM and plays it through its own sound output, so
// the sound keeps the same clock as the frames.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "core/picture.h"
#include "platform/audio_device.h"

namespace veskar {

class MoviePlayer {
public:
    virtual ~MoviePlayer() = default;
    // Opens a movie; false with the reason when it cannot be decoded. Without
    // `withSound` its sound track is not decoded at all.
    virtual bool open(const std::filesystem::path& path, bool withSound, std::string& error) = 0;
    // Whether the movie still runs `elapsedMs` after its start.
    virtual bool playing(std::uint32_t elapsedMs) = 0;
    // Draws the frame due `elapsedMs` after the start into the 800 x 600
    // picture, scaled to fit with its shape kept. False when the frame shown
    // is still the right one.
    virtual bool drawFrame(std::uint32_t elapsedMs, Picture& screen) = 0;
    // The format of the sound track's PCM; 0 channels when the movie has no
    // sound that can be played (or was opened without).
    virtual PcmFormat soundFormat() const = 0;
    // Why a sound track the movie has cannot be played; empty otherwise.
    virtual std::string soundProblem() const = 0;
    // The next PCM of the sound track, in whole frames, from where the last
    // read ended; fewer bytes than asked for only at its end.
    virtual std::size_t readSound(std::span<std::uint8_t> out) = 0;
    // What went wrong while the movie played (a damaged stretch of it, a
    // read that gave up), handed out once per movie; empty otherwise.
    virtual std::string takeProblem() { return {}; }
    virtual void close() = 0;
};

} // namespace veskar
