#pragma once
// The movie player of the movie module, loaded at the first movie: until a
// game plays one, the process maps neither the module nor the decoder's
// libraries behind it. When the module or a library it needs is missing,
// every movie is skipped with the reason.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/movie_player.h"

namespace veskar {

class ModuleMoviePlayer : public MoviePlayer {
public:
    // `candidates`: the module's files, tried in turn at the first movie.
    explicit ModuleMoviePlayer(std::vector<std::filesystem::path> candidates);
    ~ModuleMoviePlayer() override;
    ModuleMoviePlayer(const ModuleMoviePlayer&) = delete;
    ModuleMoviePlayer& operator=(const ModuleMoviePlayer&) = delete;

    // Where the program looks for the module: beside its own executable (a
    // build tree), then where it is installed, relative to the executable.
    static std::vector<std::filesystem::path> defaultCandidates();

    bool open(const std::filesystem::path& path, bool withSound, std::string& error) override;
    bool playing(std::uint32_t elapsedMs) override;
    bool drawFrame(std::uint32_t elapsedMs, Picture& screen) override;
    PcmFormat soundFormat() const override;
    std::string soundProblem() const override;
    std::size_t readSound(std::span<std::uint8_t> out) override;
    std::string takeProblem() override;
    void close() override;

    // Whether the module has been loaded (for tests).
    bool loaded() const { return player_ != nullptr; }

private:
    // Loads the module once; false with the reason, the same at every call, when it cannot be.
    bool load(std::string& error);

    std::vector<std::filesystem::path> candidates_;
    bool tried_ = false;
    std::string loadError_;
    std::unique_ptr<MoviePlayer> player_;
};

} // namespace veskar
