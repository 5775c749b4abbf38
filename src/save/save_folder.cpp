#include "save/save_folder.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace veskar {

namespace fs = std::filesystem;

bool folderWritable(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
    const fs::path probe = dir / (".veskar-probe" + std::to_string(::getpid()));
    FILE* f = std::fopen(probe.c_str(), "wb");
    if (!f) return false;
    std::fclose(f);
    fs::remove(probe, ec);
    return true;
}

SaveFolder chooseSaveFolder(const fs::path& gameDir, std::string_view gameId, const fs::path& home) {
    if (folderWritable(gameDir / "save")) return {gameDir, gameDir / "save", false};
    std::string id(gameId);
    // A game's id names one folder; nothing in it may climb out of it.
    for (char& c : id)
        if (c == '/' || c == '\\') c = '_';
    if (id.empty() || id == "." || id == "..") id = "game";
    const fs::path data = home / "veskar" / id;
    return {data, data / "save", true};
}

fs::path userDataHome() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg == '/') return xdg;
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : "/tmp") / ".local" / "share";
}

} // namespace veskar
