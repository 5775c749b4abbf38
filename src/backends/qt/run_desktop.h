#pragma once
// Runs a game in a desktop window.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace veskar {

class AudioDevice;
class MoviePlayer;
class FontSource;
class Speech;

struct DesktopOptions {
    std::filesystem::path gameDir;
    std::optional<unsigned> seed;
    // Glyph rasters for the story text; none draws every glyph empty.
    FontSource* fonts = nullptr;
    // The sound output; none runs the game silent.
    AudioDevice* audio = nullptr;
    // Movies; none skips them.
    MoviePlayer* movies = nullptr;
    // Where the game starts, and the file that keeps where it stands (EngineOptions).
    std::string startAt = {};
    std::optional<std::filesystem::path> positionFile = std::nullopt;
    // Self-voicing's speech; none keeps it silent.
    Speech* speech = nullptr;
};

struct DesktopStart {
    // None: the game chooser asks which game to play.
    std::optional<std::filesystem::path> gameDir;
    std::optional<unsigned> seed;
    FontSource* fonts = nullptr;
    // Opens the sound output, once this is the only windowed veskar and the
    // game is known, so that a refused start opens no sound device; none (or
    // a null result) runs the game silent.
    std::function<std::unique_ptr<AudioDevice>()> openAudio;
    MoviePlayer* movies = nullptr;
    std::string startAt = {};
    std::optional<std::filesystem::path> positionFile = std::nullopt;
    Speech* speech = nullptr;
};

// Returns the process exit code: 1 when another windowed veskar is running,
// 0 when the player closed the game chooser without choosing a game.
int runDesktop(int argc, char** argv, const DesktopStart& start);

} // namespace veskar
