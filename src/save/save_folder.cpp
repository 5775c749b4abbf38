#include "save/save_folder.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string_view>
#include <unistd.h>

namespace veskar {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kProbePrefix = ".veskar-probe";

// A probe named after a process that is gone was left by a check that was
// killed halfway.
void removeStaleProbes(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(kProbePrefix)) continue;
        const std::string digits = name.substr(kProbePrefix.size());
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const auto pid = static_cast<pid_t>(std::stol(digits));
        if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove(entry.path(), ec);
    }
}

// A file without a name, where the file system has them: nothing is left
// behind even if the process dies at once.
bool unnamedFileCreated(const fs::path& dir) {
#ifdef O_TMPFILE
    const int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
#else
    (void)dir;
#endif
    return false;
}

} // namespace

bool folderWritable(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (!fs::is_directory(dir, ec)) return false;
    removeStaleProbes(dir);
    if (unnamedFileCreated(dir)) return true;
    // Otherwise a named probe, removed at once (or by the next check when
    // this process dies before that).
    const fs::path probe = dir / (std::string(kProbePrefix) + std::to_string(::getpid()));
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
