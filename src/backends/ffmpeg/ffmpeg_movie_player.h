#pragma once
// Movies decoded with FFmpeg (libavformat, libavcodec, libswscale,
// libswresample) on the caller's thread: the pictures one frame ahead of the
// time asked for, the sound track as far ahead as the engine reads it.

#include <cstdint>
#include <deque>
#include <vector>

#include "backends/ffmpeg/ffmpeg_log.h"
#include "backends/ffmpeg/movie_input.h"
#include "platform/movie_player.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace veskar {

class FfmpegMoviePlayer : public MoviePlayer {
public:
    FfmpegMoviePlayer();
    ~FfmpegMoviePlayer() override;
    FfmpegMoviePlayer(const FfmpegMoviePlayer&) = delete;
    FfmpegMoviePlayer& operator=(const FfmpegMoviePlayer&) = delete;

    bool open(const std::filesystem::path& path, bool withSound, std::string& error) override;
    bool playing(std::uint32_t elapsedMs) override;
    bool drawFrame(std::uint32_t elapsedMs, Picture& screen) override;
    PcmFormat soundFormat() const override;
    std::string soundProblem() const override { return soundProblem_; }
    std::size_t readSound(std::span<std::uint8_t> out) override;
    std::string takeProblem() override;
    void close() override;

private:
    // The container, probed and checked to be one a movie comes in.
    bool openFile(const std::filesystem::path& path, std::string& error);
    // The picture decoder, for frames of a size that can be decoded.
    bool openVideo(std::string& error);
    // Sets up the sound decoder and converter; on failure the movie stays
    // silent and `soundProblem_` says why.
    void openSound();
    void closeSound();
    // Reads the next packet of the file: a picture packet waits in a queue
    // for the picture decoder, a sound packet is decoded at once. False at
    // the end of the file.
    bool readPacket();
    // Decodes the next frame into `into`; false at the end.
    bool decodeInto(AVFrame* into);
    // Decodes one sound packet (none: the rest held in the decoder) into `pcm_`.
    void decodeSound(const AVPacket* packet);
    void appendSound(const std::uint8_t** planes, int samples);
    double timeOf(const AVFrame* frame) const; // seconds
    void scaleInto(Picture& screen);

    MovieInput input_;
    FfmpegLog log_;
    bool problemSaid_ = false;
    bool gaveUp_ = false; // a read ran out of time: the movie ends there
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr; // the frame due now
    AVFrame* next_ = nullptr;  // decoded ahead
    bool haveNext_ = false;
    AVPacket* packet_ = nullptr;
    std::deque<AVPacket*> videoPackets_;
    SwsContext* sws_ = nullptr;
    int stream_ = -1;
    double timeBase_ = 0;
    double duration_ = 0; // seconds
    bool fileEnded_ = false;
    bool ended_ = false;
    bool drainSent_ = false;
    std::int64_t shownPts_ = -1;
    std::vector<std::uint8_t> rgb_;
    int outW_ = 0, outH_ = 0;

    // The sound track, converted to interleaved 16-bit PCM in `soundOut_`.
    AVCodecContext* soundCodec_ = nullptr;
    AVFrame* soundFrame_ = nullptr;
    SwrContext* swr_ = nullptr;
    int soundStream_ = -1;
    PcmFormat soundOut_{0, 0, 16};
    std::string soundProblem_;
    // Decoded and not yet read: bytes from `pcmRead_` on.
    std::vector<std::uint8_t> pcm_;
    std::size_t pcmRead_ = 0;
};

} // namespace veskar
