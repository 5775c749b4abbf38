#include "backends/movie_module/module_movie_player.h"

#include <dlfcn.h>

#include <system_error>

#include "platform/movie_module.h"

// Set by the build: the module's file name, and the folder it is installed
// to, relative to the folder veskar is installed to.
#ifndef VESKAR_MOVIE_MODULE_NAME
#define VESKAR_MOVIE_MODULE_NAME "libveskar-movie-ffmpeg.so"
#endif
#ifndef VESKAR_MOVIE_MODULE_DIR
#define VESKAR_MOVIE_MODULE_DIR "../lib/veskar"
#endif

namespace veskar {

namespace fs = std::filesystem;

ModuleMoviePlayer::ModuleMoviePlayer(std::vector<fs::path> candidates) : candidates_(std::move(candidates)) {}

// The module stays loaded for the life of the process: the player's code is
// in it, and FFmpeg's libraries do not expect to be unloaded.
ModuleMoviePlayer::~ModuleMoviePlayer() = default;

std::vector<fs::path> ModuleMoviePlayer::defaultCandidates() {
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return {};
    const fs::path dir = exe.parent_path();
    return {dir / VESKAR_MOVIE_MODULE_NAME,
            (dir / VESKAR_MOVIE_MODULE_DIR / VESKAR_MOVIE_MODULE_NAME).lexically_normal()};
}

bool ModuleMoviePlayer::load(std::string& error) {
    if (player_) return true;
    if (tried_) {
        error = loadError_;
        return false;
    }
    tried_ = true;
    std::string looked;
    for (const fs::path& file : candidates_) {
        std::error_code ec;
        if (!fs::exists(file, ec)) {
            looked += (looked.empty() ? "" : ", ") + file.string();
            continue;
        }
        // The first module found is the one: when it cannot be loaded, the
        // reason (a decoder library missing, most often) is what to fix.
        void* module = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module) {
            const char* why = dlerror();
            loadError_ = "the movie module cannot be loaded: " + std::string(why ? why : file.string());
            break;
        }
        auto entry = reinterpret_cast<MovieModuleEntry>(dlsym(module, kMovieModuleEntry));
        MoviePlayer* player = entry ? entry() : nullptr;
        if (!player) {
            loadError_ = "the movie module " + file.string() + " is not one this program can use";
            break;
        }
        player_.reset(player);
        return true;
    }
    if (loadError_.empty())
        loadError_ = "the movie module " VESKAR_MOVIE_MODULE_NAME " is not installed (looked for " +
                     (looked.empty() ? std::string("it nowhere") : looked) + ")";
    error = loadError_;
    return false;
}

bool ModuleMoviePlayer::open(const fs::path& path, bool withSound, std::string& error) {
    return load(error) && player_->open(path, withSound, error);
}

bool ModuleMoviePlayer::playing(std::uint32_t elapsedMs) { return player_ && player_->playing(elapsedMs); }

bool ModuleMoviePlayer::drawFrame(std::uint32_t elapsedMs, Picture& screen) {
    return player_ && player_->drawFrame(elapsedMs, screen);
}

PcmFormat ModuleMoviePlayer::soundFormat() const {
    return player_ ? player_->soundFormat() : PcmFormat{0, 0, 16};
}

std::string ModuleMoviePlayer::soundProblem() const {
    return player_ ? player_->soundProblem() : std::string();
}

std::size_t ModuleMoviePlayer::readSound(std::span<std::uint8_t> out) {
    return player_ ? player_->readSound(out) : 0;
}

std::string ModuleMoviePlayer::takeProblem() { return player_ ? player_->takeProblem() : std::string(); }

void ModuleMoviePlayer::close() {
    if (player_) player_->close();
}

} // namespace veskar
