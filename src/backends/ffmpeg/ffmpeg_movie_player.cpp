#include "backends/ffmpeg/ffmpeg_movie_player.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <chrono>
#include <cstring>

#include "backends/ffmpeg/ffmpeg_log.h"

namespace veskar {

namespace {
constexpr int kScreenW = 800, kScreenH = 600;
// Sound tracks at a rate outside this range are resampled to 44.1 kHz; the
// others keep their rate, so the samples pass through unchanged.
constexpr int kLowestRate = 8000, kHighestRate = 192000, kResampleRate = 44100;
// A sound track that starts late is preceded by silence, up to this long.
constexpr double kLongestLeadIn = 10.0;
// The containers a game's movie comes in, by FFmpeg's demuxer names.
constexpr char kMovieFormats[] = "avi,asf,mpeg,mpegts,mpegvideo,mov,matroska,ogg";
// Larger frames are refused: 4K at most, and no side past 4096.
constexpr int kLargestSide = 4096;
constexpr std::int64_t kMostPixels = 4096 * 2304;
// How long opening a movie (its headers and stream information), and then
// the reading of each packet, may take before a damaged file is given up.
constexpr std::chrono::milliseconds kOpenTime{1500}, kReadTime{1500};

// Why frames of this size are not decoded; empty when they may be.
std::string frameSizeProblem(int w, int h) {
    if (w < 0 || h < 0)
        return "its frames of " + std::to_string(w) + " x " + std::to_string(h) + " have no size";
    if (w <= kLargestSide && h <= kLargestSide && std::int64_t{w} * h <= kMostPixels) return {};
    return "its frames of " + std::to_string(w) + " x " + std::to_string(h) + " are larger than " +
           std::to_string(kLargestSide) + " x " + std::to_string(kMostPixels / kLargestSide);
}

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}
} // namespace

FfmpegMoviePlayer::FfmpegMoviePlayer() { installFfmpegLog(); }

FfmpegMoviePlayer::~FfmpegMoviePlayer() { close(); }

bool FfmpegMoviePlayer::open(const std::filesystem::path& path, bool withSound, std::string& error) {
    close();
    FfmpegLogScope scope(log_);
    if (openFile(path, error) && openVideo(error)) {
        if (withSound) openSound();
        if (decodeInto(frame_)) {
            haveNext_ = decodeInto(next_);
            return true;
        }
        error = "no frame could be decoded";
    }
    if (input_.timedOut()) error = "it could not be read within the time allowed";
    // FFmpeg's own word on it, when it said something.
    if (!log_.first.empty()) error += " (" + log_.first + ")";
    close();
    return false;
}

bool FfmpegMoviePlayer::openFile(const std::filesystem::path& path, std::string& error) {
    if (!input_.open(path, error)) return false;
    input_.allow(kOpenTime);
    // What the file is, from its first bytes (and its name's ending): only a
    // container a movie comes in is opened. Lists and playlists (concat, HLS,
    // DASH ...) would make FFmpeg read other files or addresses.
    const std::string url = path.string();
    const AVInputFormat* format = nullptr;
    int rc = av_probe_input_buffer2(input_.io(), &format, url.c_str(), nullptr, 0, 0);
    if (rc < 0 || !format) {
        error = rc < 0 ? avError(rc) : "not a movie";
        return false;
    }
    if (av_match_list(format->name, kMovieFormats, ',') <= 0) {
        error = std::string("its format (") + format->name + ") is not one a movie comes in";
        return false;
    }
    format_ = avformat_alloc_context();
    if (!format_) {
        error = "out of memory";
        return false;
    }
    format_->pb = input_.io();
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->interrupt_callback = AVIOInterruptCB{&MovieInput::interrupt, &input_};
    // Nothing else is opened on the movie's behalf, whatever its demuxer asks.
    format_->format_whitelist = av_strdup(kMovieFormats);
    format_->protocol_whitelist = av_strdup("file");
    if (!format_->format_whitelist || !format_->protocol_whitelist) {
        error = "out of memory";
        return false;
    }
    if ((rc = avformat_open_input(&format_, url.c_str(), format, nullptr)) < 0) {
        format_ = nullptr; // freed by FFmpeg; the input stays ours
        error = avError(rc);
        return false;
    }
    // Reading the stream information decodes a few frames: the sizes the
    // headers give are checked before that, and the decoders it opens are
    // held to the same bound for sizes only a frame tells.
    std::vector<AVDictionary*> options(format_->nb_streams, nullptr);
    for (unsigned i = 0; i < format_->nb_streams; ++i) {
        const AVCodecParameters* par = format_->streams[i]->codecpar;
        if (par->codec_type != AVMEDIA_TYPE_VIDEO) continue;
        if (error = frameSizeProblem(par->width, par->height); !error.empty()) break;
        av_dict_set_int(&options[i], "max_pixels", kMostPixels, 0);
    }
    if (error.empty() && (rc = avformat_find_stream_info(format_, options.data())) < 0) error = avError(rc);
    for (AVDictionary*& d : options)
        av_dict_free(&d);
    return error.empty();
}

bool FfmpegMoviePlayer::openVideo(std::string& error) {
    int rc = 0;
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) {
        error = "no video stream that can be decoded";
        return false;
    }
    AVStream* st = format_->streams[stream_];
    // Checked again before the decoder is opened: a header may ask for frames
    // of gigabytes, which the decoder would try and fail on every packet.
    if (error = frameSizeProblem(st->codecpar->width, st->codecpar->height); !error.empty()) return false;
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_ || avcodec_parameters_to_context(codec_, st->codecpar) < 0) {
        error = "out of memory";
        return false;
    }
    codec_->thread_count = 1;         // the same frames on every run
    codec_->max_pixels = kMostPixels; // a size that changes midway is held to the same bound
    if ((rc = avcodec_open2(codec_, decoder, nullptr)) < 0 || codec_->width <= 0 || codec_->height <= 0) {
        error = rc < 0 ? avError(rc) : "video of no size";
        return false;
    }
    timeBase_ = av_q2d(st->time_base);
    if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        duration_ = static_cast<double>(st->duration) * timeBase_;
    else if (format_->duration > 0)
        duration_ = static_cast<double>(format_->duration) / AV_TIME_BASE;
    frame_ = av_frame_alloc();
    next_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !next_ || !packet_) {
        error = "out of memory";
        return false;
    }
    // Scaled to fit 800 x 600 with the shape kept.
    const double scale = std::min(static_cast<double>(kScreenW) / codec_->width,
                                  static_cast<double>(kScreenH) / codec_->height);
    outW_ = std::clamp(static_cast<int>(codec_->width * scale), 1, kScreenW);
    outH_ = std::clamp(static_cast<int>(codec_->height * scale), 1, kScreenH);
    return true;
}

void FfmpegMoviePlayer::openSound() {
    const AVCodec* decoder = nullptr;
    const int found = av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, stream_, &decoder, 0);
    if (found == AVERROR_STREAM_NOT_FOUND) return; // a silent movie
    if (found < 0 || !decoder) {
        soundProblem_ = "its sound track cannot be decoded";
        return;
    }
    const AVStream* st = format_->streams[found];
    soundCodec_ = avcodec_alloc_context3(decoder);
    soundFrame_ = av_frame_alloc();
    if (!soundCodec_ || !soundFrame_ || avcodec_parameters_to_context(soundCodec_, st->codecpar) < 0) {
        soundProblem_ = "out of memory";
        closeSound();
        return;
    }
    soundCodec_->thread_count = 1;
    int rc = avcodec_open2(soundCodec_, decoder, nullptr);
    const int channels = soundCodec_->ch_layout.nb_channels;
    if (rc < 0 || channels <= 0 || soundCodec_->sample_rate <= 0) {
        soundProblem_ = rc < 0 ? "its sound track cannot be decoded: " + avError(rc)
                               : "its sound track has no channels or no sample rate";
        closeSound();
        return;
    }
    // Mono and stereo stay as they are; more channels are mixed down to two.
    soundOut_.channels = channels == 1 ? 1 : 2;
    soundOut_.sampleRate = soundCodec_->sample_rate >= kLowestRate && soundCodec_->sample_rate <= kHighestRate
                               ? soundCodec_->sample_rate
                               : kResampleRate;
    AVChannelLayout in{};
    if (soundCodec_->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&in, channels);
    else
        av_channel_layout_copy(&in, &soundCodec_->ch_layout);
    AVChannelLayout out{};
    av_channel_layout_default(&out, soundOut_.channels);
    rc = swr_alloc_set_opts2(&swr_, &out, AV_SAMPLE_FMT_S16, soundOut_.sampleRate, &in,
                             soundCodec_->sample_fmt, soundCodec_->sample_rate, 0, nullptr);
    av_channel_layout_uninit(&in);
    av_channel_layout_uninit(&out);
    if (rc < 0 || swr_init(swr_) < 0) {
        soundProblem_ = "its sound track cannot be converted" + (rc < 0 ? ": " + avError(rc) : std::string());
        closeSound();
        return;
    }
    soundStream_ = found;
    // Both tracks run on the file's clock: a sound track that starts after
    // the pictures starts after them here too.
    if (st->start_time != AV_NOPTS_VALUE && st->start_time > 0) {
        const double lead =
            std::min(kLongestLeadIn, static_cast<double>(st->start_time) * av_q2d(st->time_base));
        const std::size_t frames = static_cast<std::size_t>(lead * soundOut_.sampleRate);
        pcm_.assign(frames * static_cast<std::size_t>(soundOut_.frameBytes()), 0);
    }
}

void FfmpegMoviePlayer::closeSound() {
    if (swr_) swr_free(&swr_);
    if (soundFrame_) av_frame_free(&soundFrame_);
    if (soundCodec_) avcodec_free_context(&soundCodec_);
    soundStream_ = -1;
    soundOut_ = PcmFormat{0, 0, 16};
    pcm_.clear();
    pcmRead_ = 0;
}

void FfmpegMoviePlayer::close() {
    FfmpegLogScope scope(log_);
    closeSound();
    soundProblem_.clear();
    if (sws_) sws_freeContext(sws_);
    sws_ = nullptr;
    for (AVPacket*& p : videoPackets_)
        av_packet_free(&p);
    videoPackets_.clear();
    if (frame_) av_frame_free(&frame_);
    if (next_) av_frame_free(&next_);
    if (packet_) av_packet_free(&packet_);
    if (codec_) avcodec_free_context(&codec_);
    if (format_) avformat_close_input(&format_); // leaves the input alone: it is ours
    input_.close();
    log_.clear();
    problemSaid_ = false;
    gaveUp_ = false;
    stream_ = -1;
    duration_ = 0;
    haveNext_ = ended_ = drainSent_ = fileEnded_ = false;
    shownPts_ = -1;
}

bool FfmpegMoviePlayer::readPacket() {
    if (fileEnded_ || !format_) return false;
    // Each packet gets its own time: a player catching up after a stall reads
    // many, a damaged file loses its way inside one.
    input_.allow(kReadTime);
    if (av_read_frame(format_, packet_) < 0) {
        fileEnded_ = true;
        gaveUp_ = input_.timedOut();
        if (soundCodec_) decodeSound(nullptr);
        return false;
    }
    if (packet_->stream_index == stream_) {
        if (AVPacket* kept = av_packet_clone(packet_)) videoPackets_.push_back(kept);
    } else if (packet_->stream_index == soundStream_) {
        decodeSound(packet_);
    }
    av_packet_unref(packet_);
    return true;
}

bool FfmpegMoviePlayer::decodeInto(AVFrame* into) {
    if (!codec_ || ended_) return false;
    for (;;) {
        const int rc = avcodec_receive_frame(codec_, into);
        if (rc == 0) return true;
        if (rc != AVERROR(EAGAIN) || drainSent_) {
            ended_ = true;
            return false;
        }
        if (!videoPackets_.empty()) {
            AVPacket* p = videoPackets_.front();
            videoPackets_.pop_front();
            avcodec_send_packet(codec_, p); // a damaged packet just gives no frame
            av_packet_free(&p);
        } else if (!readPacket()) {
            avcodec_send_packet(codec_, nullptr);
            drainSent_ = true;
        }
    }
}

void FfmpegMoviePlayer::decodeSound(const AVPacket* packet) {
    // A packet the decoder refuses is left out; the track goes on after it.
    if (avcodec_send_packet(soundCodec_, packet) < 0 && packet) return;
    while (avcodec_receive_frame(soundCodec_, soundFrame_) == 0) {
        appendSound(const_cast<const std::uint8_t**>(soundFrame_->extended_data), soundFrame_->nb_samples);
        av_frame_unref(soundFrame_);
    }
    if (!packet) appendSound(nullptr, 0); // what the resampler still holds
}

void FfmpegMoviePlayer::appendSound(const std::uint8_t** planes, int samples) {
    const int room = swr_get_out_samples(swr_, samples);
    if (room <= 0) return;
    const std::size_t frameBytes = static_cast<std::size_t>(soundOut_.frameBytes());
    // What was read is dropped before the queue grows.
    if (pcmRead_ > 0 && pcmRead_ * 2 >= pcm_.size()) {
        pcm_.erase(pcm_.begin(), pcm_.begin() + static_cast<std::ptrdiff_t>(pcmRead_));
        pcmRead_ = 0;
    }
    const std::size_t start = pcm_.size();
    pcm_.resize(start + static_cast<std::size_t>(room) * frameBytes);
    std::uint8_t* out[1] = {pcm_.data() + start};
    const int made = swr_convert(swr_, out, room, planes, samples);
    pcm_.resize(start + static_cast<std::size_t>(std::max(made, 0)) * frameBytes);
}

PcmFormat FfmpegMoviePlayer::soundFormat() const { return soundOut_; }

std::string FfmpegMoviePlayer::takeProblem() {
    if (problemSaid_) return {};
    std::string problem;
    if (gaveUp_)
        problem = "reading it took longer than the time allowed; the rest is left out";
    else if (!log_.first.empty())
        problem = log_.first + (log_.more > 0 ? " (and " + std::to_string(log_.more) + " more like it)" : "");
    problemSaid_ = !problem.empty();
    return problem;
}

std::size_t FfmpegMoviePlayer::readSound(std::span<std::uint8_t> out) {
    if (!soundCodec_) return 0;
    FfmpegLogScope scope(log_);
    const std::size_t frameBytes = static_cast<std::size_t>(soundOut_.frameBytes());
    const std::size_t want = out.size() - out.size() % frameBytes;
    while (pcm_.size() - pcmRead_ < want && readPacket()) {
    }
    const std::size_t n = std::min(want, pcm_.size() - pcmRead_);
    if (n == 0) return 0; // nothing decoded: there may be no buffer to copy from
    std::memcpy(out.data(), pcm_.data() + pcmRead_, n);
    pcmRead_ += n;
    return n;
}

double FfmpegMoviePlayer::timeOf(const AVFrame* frame) const {
    const std::int64_t pts = frame->best_effort_timestamp;
    return pts == AV_NOPTS_VALUE ? 0.0 : static_cast<double>(pts) * timeBase_;
}

bool FfmpegMoviePlayer::playing(std::uint32_t elapsedMs) {
    if (!codec_ || gaveUp_) return false;
    const double t = elapsedMs / 1000.0;
    if (duration_ > 0) return t < duration_;
    return !ended_;
}

void FfmpegMoviePlayer::scaleInto(Picture& screen) {
    sws_ =
        sws_getCachedContext(sws_, frame_->width, frame_->height, static_cast<AVPixelFormat>(frame_->format),
                             outW_, outH_, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws_ || screen.width() < kScreenW || screen.height() < kScreenH) return;
    rgb_.resize(static_cast<std::size_t>(outW_) * outH_ * 3);
    std::uint8_t* planes[1] = {rgb_.data()};
    const int strides[1] = {outW_ * 3};
    sws_scale(sws_, frame_->data, frame_->linesize, 0, frame_->height, planes, strides);
    std::fill(screen.bytes().begin(), screen.bytes().end(), std::uint8_t{0});
    const int x0 = (kScreenW - outW_) / 2, y0 = (kScreenH - outH_) / 2;
    for (int y = 0; y < outH_; ++y)
        std::copy_n(rgb_.data() + static_cast<std::size_t>(y) * outW_ * 3,
                    static_cast<std::size_t>(outW_) * 3, screen.row(y0 + y) + x0 * 3);
}

bool FfmpegMoviePlayer::drawFrame(std::uint32_t elapsedMs, Picture& screen) {
    if (!codec_) return false;
    FfmpegLogScope scope(log_);
    const double t = elapsedMs / 1000.0;
    while (haveNext_ && timeOf(next_) <= t) {
        std::swap(frame_, next_);
        haveNext_ = decodeInto(next_);
    }
    const std::int64_t pts = frame_->best_effort_timestamp;
    if (pts == shownPts_) return false;
    shownPts_ = pts;
    scaleInto(screen);
    return true;
}

} // namespace veskar
