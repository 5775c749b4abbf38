#pragma once
// Where a script's movie path leads: movies are the game's own files, so a
// path that leaves the game folder (an absolute path, a drive, `..` past the
// folder, a link out of it) is refused, and only a regular file is handed to
// the movie player.

#include <filesystem>
#include <string>
#include <string_view>

namespace veskar {

struct MoviePath {
    enum class Kind {
        Found,   // `file` is a regular file inside the game folder
        Missing, // nothing there: skipped without a word
        Refused, // `reason` says why
    };
    Kind kind = Kind::Missing;
    std::filesystem::path file;
    std::string relative; // the script's path with forward slashes, as messages name it
    std::string reason;
};

// `scriptPath` as a script writes it (backslashes, trailing blanks allowed).
MoviePath resolveMoviePath(const std::filesystem::path& gameDir, std::string_view scriptPath);

} // namespace veskar
