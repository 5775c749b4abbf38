/*
 * Plays a movie over the game view. PlayMovie resolves and opens the file, starts a four-quarter
 * sound ring and draws the first frame. Each tick then refills the ring, counts MovieGuard down
 * and draws frames until the player reports the end, and EndMovie releases everything. MovieGuard
 * carries the state: 0 means no movie, above 1 the end is not yet tested, and 1 means playing.
 * Busy is raised once per started movie and lowered in EndMovie. Problems are reported once per
 * movie through reported_.
 */
#include "sound/movie.h"

#include <algorithm>
#include <filesystem>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/host.h"
#include "platform/movie_player.h"
#include "shell/engine.h"
#include "sound/movie_path.h"

namespace veskar {

namespace {
// A quarter of the sound ring lasts a quarter of a second: far longer than
// the 55 ms between two refills.
constexpr int kQuartersPerSecond = 4;
} // namespace

// A missing file is ignored silently. A refused or unopenable one is reported only the first time
// its relative path is seen.
void Movie::PlayMovie(std::string_view raw) {
    if (active()) return;
    const MoviePath path = resolveMoviePath(engine_.archives.gameDir(), raw);
    if (path.kind == MoviePath::Kind::Missing) return;
    const std::string& relative = path.relative;
    if (path.kind == MoviePath::Kind::Refused) {
        if (reported_.insert(relative).second)
            engine_.diagnostics.report("movie " + relative + " is refused: " + path.reason);
        return;
    }
    MoviePlayer* player = engine_.movies;
    if (!player) return;
    std::string error;
    if (!player->open(path.file, engine_.sound.SoundAvailable, error)) {
        if (reported_.insert(relative).second)
            engine_.diagnostics.report("movie " + relative + " cannot be played: " + error);
        return;
    }
    playing_ = relative;
    // Starting at 20, tick counts down 19 times before it begins asking whether the movie has
    // ended.
    MovieGuard = 20;
    startTick_ = engine_.clock.tickCount();
    ++engine_.run.Busy;
    startSound(relative);
    showFrame();
}

// A format with no channels means the movie has no sound track; the problem is reported only when
// the player gives one. A quarter holds sampleRate / 4 frames, and at least one. For example,
// 44100 Hz with 4-byte frames gives 11025 * 4 = 44100 bytes.
void Movie::startSound(const std::string& relative) {
    MoviePlayer& player = *engine_.movies;
    const PcmFormat format = player.soundFormat();
    if (format.channels == 0) {
        const std::string problem = player.soundProblem();
        if (!problem.empty() && reported_.insert(relative + " sound").second)
            engine_.diagnostics.report("movie " + relative + " plays without sound: " + problem);
        return;
    }
    AudioDevice& audio = engine_.audio;
    const std::size_t frameBytes = static_cast<std::size_t>(format.frameBytes());
    quarterBytes_ =
        std::max<std::size_t>(1, static_cast<std::size_t>(format.sampleRate / kQuartersPerSecond)) *
        frameBytes;
    quarter_.resize(quarterBytes_);
    // When the stream cannot be created, soundPlaying_ stays false, so refillSound and stopSound
    // do nothing.
    if (!audio.createStream(kMovieSlot, format, quarterBytes_)) return; // the movie plays silent
    // All four quarters are filled before looping playback starts, so the first second is ready.
    for (int q = 0; q < 4; ++q)
        fillQuarter(q);
    audio.rewind(kMovieSlot);
    audio.setVolume(kMovieSlot, engine_.sound.slotVolume(kMovieSlot));
    audio.play(kMovieSlot, true);
    nextQuarter_ = 0;
    soundPlaying_ = true;
}

void Movie::fillQuarter(int quarter) {
    const std::size_t got = engine_.movies->readSound(quarter_);
    // Past the end of the sound track the ring plays silence until the pictures end.
    std::fill(quarter_.begin() + static_cast<std::ptrdiff_t>(got), quarter_.end(), std::uint8_t{0});
    engine_.audio.writeQuarter(kMovieSlot, quarter, quarter_);
}

// q is the quarter now playing. Each quarter from nextQuarter_ up to, but not including, q is
// refilled, so the one being heard is never overwritten. For example, nextQuarter_ 0 with playback
// in quarter 2 fills 0 and 1 and leaves nextQuarter_ at 2.
void Movie::refillSound() {
    AudioDevice& audio = engine_.audio;
    if (!soundPlaying_ || !audio.hasBuffer(kMovieSlot)) return;
    const int q = static_cast<int>(audio.playPosition(kMovieSlot) / quarterBytes_) & 3;
    while (q != nextQuarter_) {
        fillQuarter(nextQuarter_);
        nextQuarter_ = (nextQuarter_ + 1) & 3;
    }
}

// The slot is released only when sound is available.
void Movie::stopSound() {
    if (!soundPlaying_) return;
    soundPlaying_ = false;
    if (engine_.sound.SoundAvailable) engine_.audio.release(kMovieSlot);
}

// The frame is chosen by ticks elapsed since the start, and the window is presented only when
// drawFrame reports a new frame.
void Movie::showFrame() {
    Host& host = engine_.host;
    if (engine_.movies->drawFrame(engine_.clock.tickCount() - startTick_, host.windowPicture()))
        host.present();
    reportProblem();
}

void Movie::reportProblem() {
    const std::string problem = engine_.movies->takeProblem();
    if (!problem.empty() && reported_.insert(playing_ + " damaged").second)
        engine_.diagnostics.report("movie " + playing_ + " is damaged: " + problem);
}

// Returns false when no movie is playing and true on every pass that handled one, including the
// pass that ends it.
bool Movie::tick() {
    if (MovieGuard == 0) return false;
    refillSound();
    if (MovieGuard > 1) {
        --MovieGuard;
    } else if (!engine_.movies->playing(engine_.clock.tickCount() - startTick_)) {
        EndMovie();
        return true;
    }
    showFrame();
    return true;
}

// A call while MovieGuard is above 1, or when no movie is playing, does nothing. Busy is lowered
// without going below 0, commands are unlocked, and PBPaint redraws the game view.
void Movie::EndMovie() {
    if (MovieGuard != 1) return;
    stopSound();
    reportProblem();
    engine_.movies->close();
    MovieGuard = 0;
    if (engine_.run.Busy > 0) --engine_.run.Busy;
    engine_.run.CommandsLocked = false;
    // The game view comes back.
    engine_.PBPaint();
}

} // namespace veskar
