/*
 * Turns a script's movie path into a MoviePath. Trailing blanks are dropped, backslashes become
 * slashes, and absolute and drive paths are refused. The rest is resolved through links and
 * refused unless it lands inside the resolved game folder. An empty path, a game folder that
 * cannot be resolved, or nothing at the spot stays Missing; only a regular file is Found.
 */
#include "sound/movie_path.h"

#include <system_error>

namespace veskar {

namespace fs = std::filesystem;

namespace {

// An empty result (no common root), a first element of '..', or '.' itself all mean not strictly
// inside. For example, /g/m/a.mpg against /g gives m/a.mpg, which is inside.
bool inside(const fs::path& file, const fs::path& folder) {
    const fs::path rel = file.lexically_relative(folder);
    return !rel.empty() && *rel.begin() != ".." && rel != ".";
}

} // namespace

MoviePath resolveMoviePath(const fs::path& gameDir, std::string_view scriptPath) {
    MoviePath out;
    while (!scriptPath.empty() &&
           (scriptPath.back() == ' ' || scriptPath.back() == '\r' || scriptPath.back() == '\t'))
        scriptPath.remove_suffix(1);
    // Scripts write folders with backslashes.
    out.relative.assign(scriptPath);
    for (char& c : out.relative)
        if (c == '\\') c = '/';
    const auto refuse = [&](std::string reason) {
        out.kind = MoviePath::Kind::Refused;
        out.reason = std::move(reason);
        return out;
    };
    if (out.relative.empty()) return out;
    const bool drive = out.relative.size() >= 2 && out.relative[1] == ':';
    if (out.relative.front() == '/' || drive) return refuse("it lies outside the game folder");

    // Links are followed: where the file really is decides.
    std::error_code ec;
    const fs::path folder = fs::weakly_canonical(gameDir, ec);
    if (ec) return out; // no game folder to look in
    const fs::path file = fs::weakly_canonical(folder / out.relative, ec);
    if (ec || !inside(file, folder)) return refuse("it lies outside the game folder");

    const fs::file_status status = fs::status(file, ec);
    if (ec || status.type() == fs::file_type::not_found) return out;
    if (status.type() != fs::file_type::regular) return refuse("it is not a regular file");
    out.kind = MoviePath::Kind::Found;
    out.file = file;
    return out;
}

} // namespace veskar
