// vsktool play: builds a source tree into a temporary game folder and plays
// it; with --watch, every saved edit rebuilds the game and restarts it at the
// label the author stood after.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "core/files.h"
#include "tool_support.h"

namespace vsktool {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kPlayHelp =
    "Usage: vsktool play [--watch] [--headless] SOURCE_DIR [-- VESKAR_OPTIONS...]\n"
    "\n"
    "Builds SOURCE_DIR into a temporary game folder and plays it with veskar (the\n"
    "one beside vsktool, or the first on PATH). Options after -- go to veskar.\n"
    "\n"
    "  --watch      keep going: when a file of SOURCE_DIR changes, build again;\n"
    "               a build that succeeds restarts the game at the label it last\n"
    "               passed (its pictures and variables start fresh from there),\n"
    "               a build that fails is shown here and the game runs on\n"
    "               unchanged. Saves and global data go along to each new build.\n"
    "               Ctrl+C ends it.\n"
    "  --headless   run veskar --headless (for tests and terminals without a\n"
    "               display); with --watch a run that ends waits for the next edit\n"
    "\n"
    "Exit codes: veskar's when it ends the play (without --watch, or when the\n"
    "window is closed); 1 the first build failed or veskar could not be started;\n"
    "2 wrong usage.\n";

// Ctrl+C or a terminate request ends the watch: the game is stopped and the
// temporary folder removed.
volatile sig_atomic_t stopRequested = 0;
void onStopSignal(int) { stopRequested = 1; }

struct PlayOptions {
    fs::path source;
    bool watch = false;
    bool headless = false;
    std::vector<std::string> veskarArgs;
};

// Each file of the tree with its size and modification time: any difference is an edit.
using TreeStamp = std::map<std::string, std::pair<std::uintmax_t, fs::file_time_type>>;

TreeStamp stampTree(const fs::path& root) {
    TreeStamp stamp;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        stamp[it->path().string()] = {it->file_size(fileEc), it->last_write_time(fileEc)};
    }
    return stamp;
}

fs::path findVeskar() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && fs::exists(self.parent_path() / "veskar", ec)) return self.parent_path() / "veskar";
    return "veskar"; // looked up on PATH by execvp
}

std::string readPosition(const fs::path& file) {
    // veskar writes one short line; anything else there is not read.
    const auto bytes = veskar::readWholeFile(file, 4096);
    if (!bytes) return {};
    const std::string text(bytes->begin(), bytes->end());
    return text.substr(0, text.find('\n'));
}

// What a player's runs left beside the archives: saves and global data.
void carrySaves(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    for (const char* name : {"save", "save0.dat", "kaiso.dat"})
        if (fs::exists(from / name, ec))
            fs::copy(from / name, to / name,
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

class Player {
public:
    Player(PlayOptions options, fs::path work) : options_(std::move(options)), work_(std::move(work)) {}

    // Builds the next game folder; its path, or nothing when the build failed.
    std::optional<fs::path> build() {
        const fs::path game = work_ / ("game-" + std::to_string(++builds_));
        const std::vector<std::string> args = {options_.source.string(), game.string()};
        if (runBuild(Args(args)) != kOk) {
            std::error_code ec;
            fs::remove_all(game, ec);
            return std::nullopt;
        }
        return game;
    }

    bool start(const fs::path& game, const std::string& startAt) {
        std::vector<std::string> args = {veskar_.string()};
        if (options_.headless) args.push_back("--headless");
        args.push_back(game.string());
        args.insert(args.end(), {"--position-file", (work_ / "position").string()});
        if (!startAt.empty()) args.insert(args.end(), {"--start-at", startAt});
        args.insert(args.end(), options_.veskarArgs.begin(), options_.veskarArgs.end());
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        const pid_t pid = fork();
        if (pid < 0) return false;
        if (pid == 0) {
            execvp(argv[0], argv.data());
            std::fprintf(stderr, "vsktool: cannot start %s\n", argv[0]);
            _exit(127);
        }
        child_ = pid;
        game_ = game;
        note("playing " + game.string() + (startAt.empty() ? "" : " from " + startAt));
        return true;
    }

    // Stops the running game and waits for it.
    void stop() {
        if (child_ <= 0) return;
        kill(child_, SIGTERM);
        int status = 0;
        waitpid(child_, &status, 0);
        child_ = -1;
    }

    // The game's exit code once it ended by itself, checked without waiting.
    std::optional<int> ended() {
        if (child_ <= 0) return std::nullopt;
        int status = 0;
        if (waitpid(child_, &status, WNOHANG) != child_) return std::nullopt;
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    int waitForEnd() {
        int status = 0;
        while (waitpid(child_, &status, 0) < 0 && errno == EINTR && !stopRequested) {
        }
        if (stopRequested) {
            stop();
            return kOk;
        }
        child_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    // Rebuilds after an edit; the running game is replaced only by a game that built.
    void rebuild() {
        note("" + options_.source.string() + " changed, building again");
        const auto game = build();
        if (!game) {
            note("the build failed; the game runs on as it was");
            return;
        }
        const std::string place = readPosition(work_ / "position");
        stop();
        if (!game_.empty()) {
            carrySaves(game_, *game);
            std::error_code ec;
            fs::remove_all(game_, ec);
        }
        if (!start(*game, place)) note("cannot start " + veskar_.string());
    }

    bool headless() const { return options_.headless; }
    bool running() const { return child_ > 0; }

private:
    PlayOptions options_;
    fs::path work_;
    fs::path veskar_ = findVeskar();
    fs::path game_;
    pid_t child_ = -1;
    int builds_ = 0;
};

int watch(Player& player, const fs::path& source) {
    TreeStamp seen = stampTree(source);
    while (!stopRequested) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        if (const auto code = player.ended()) {
            // The author closed the window: the play is over. A headless run waits for the next edit.
            if (!player.headless()) return *code;
            note("veskar ended with exit code " + std::to_string(*code) + "; waiting for an edit");
        }
        TreeStamp now = stampTree(source);
        if (now == seen) continue;
        // An editor may write a file in several steps: wait until it holds still.
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            TreeStamp settled = stampTree(source);
            if (settled == now) break;
            now = std::move(settled);
        }
        seen = std::move(now);
        player.rebuild();
    }
    player.stop();
    return kOk;
}

} // namespace

int runPlay(Args args) {
    if (wantsHelp(args)) return printHelp(kPlayHelp);
    PlayOptions options;
    bool haveSource = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--") {
            options.veskarArgs.assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            break;
        }
        if (a == "--watch") {
            options.watch = true;
        } else if (a == "--headless") {
            options.headless = true;
        } else if (a.starts_with("-")) {
            return usageError("play", "unknown option '" + a + "'");
        } else if (!haveSource) {
            options.source = a;
            haveSource = true;
        } else {
            return usageError("play", "give one source folder");
        }
    }
    if (!haveSource) return usageError("play", "give the source folder to play");
    std::error_code ec;
    if (!fs::is_directory(options.source, ec)) return fail(options.source.string() + " is not a folder");

    std::string pattern = (fs::temp_directory_path(ec) / "vsktool-play-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return fail("cannot make a temporary folder");
    const fs::path work = pattern;

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    const fs::path source = options.source;
    const bool watching = options.watch;
    Player player(std::move(options), work);
    int code = kFailure;
    if (const auto game = player.build(); !game) {
        note("the build failed; nothing to play");
    } else if (!player.start(*game, {})) {
        note("cannot start veskar");
    } else {
        code = watching ? watch(player, source) : player.waitForEnd();
    }
    player.stop();
    fs::remove_all(work, ec);
    return code;
}

} // namespace vsktool
