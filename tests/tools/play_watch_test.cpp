// vsktool play --watch: an edit rebuilds the game and restarts it at the
// label it last passed; a build that fails leaves the game as it was.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;

using test::readText;

void replaceInFile(const fs::path& path, const std::string& from, const std::string& to) {
    std::string text = readText(path);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(path, std::ios::binary) << text;
}

// vsktool running in the background, its stderr kept in a file.
class Background {
public:
    Background(const std::vector<std::string>& args, const fs::path& log) : log_(log) {
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 2);
            dup2(fd, 1);
            std::vector<char*> argv;
            std::vector<std::string> copy = args;
            for (auto& a : copy)
                argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
    }
    ~Background() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    // Waits until the log holds `text` `count` times (or a minute passed).
    bool waitFor(const std::string& text, int count = 1) {
        for (int i = 0; i < 600; ++i) {
            const std::string log = readText(log_);
            int found = 0;
            for (auto at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
                ++found;
            if (found >= count) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
    int terminate() {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string log() const { return readText(log_); }

private:
    fs::path log_;
    pid_t pid_ = -1;
};

TEST(PlayWatch, AnEditRestartsTheGameAtItsLabelAndABadOneLeavesItRunning) {
    test::TempDir dir;
    const fs::path src = dir.path() / "starter", trace = dir.path() / "trace.txt";
    ASSERT_EQ(test::runVsktool({"new", src.string()}).exitCode, 0);
    // The headless game plays to its end by the second choice, then waits for an edit.
    Background play({VESKAR_VSKTOOL, "play", "--watch", "--headless", src.string(), "--", "--skip",
                     "--choices", "2", "--trace", trace.string()},
                    dir.path() / "play.log");
    ASSERT_TRUE(play.waitFor("veskar ended with exit code 0; waiting for an edit")) << play.log();
    EXPECT_NE(readText(trace).find("*gameinit"), std::string::npos) << "the first play starts at main's top";

    std::this_thread::sleep_for(std::chrono::milliseconds(1100)); // a new modification time
    replaceInFile(src / "vk_data/main.txt", "main.txt を書きかえてみてください。", "書きかえました。");
    ASSERT_TRUE(play.waitFor("waiting for an edit", 2)) << play.log();
    EXPECT_NE(play.log().find(" from main:end\n"), std::string::npos) << play.log();
    const std::string second = readText(trace);
    EXPECT_EQ(second.find("*gameinit"), std::string::npos) << "restarted at the label, not at the top:\n"
                                                           << second;
    EXPECT_NE(second.find("書きかえました。"), std::string::npos) << second;

    replaceInFile(src / "vk_data/main.txt", "書きかえました。", "*frobnicate\n");
    ASSERT_TRUE(play.waitFor("the build failed; the game runs on as it was")) << play.log();
    const std::string log = play.log();
    EXPECT_NE(log.find("main.txt:"), std::string::npos) << "the build error names the file:\n" << log;
    EXPECT_EQ(log.find("playing", log.find("the build failed")), std::string::npos) << "no restart:\n" << log;

    // The game folders were built under a temporary folder that the end removes.
    const std::string marker = "vsktool: playing ";
    const auto at = log.find(marker);
    ASSERT_NE(at, std::string::npos) << log;
    const fs::path game = log.substr(at + marker.size(), log.find('\n', at) - at - marker.size());
    EXPECT_TRUE(fs::exists(game.parent_path())) << game;
    EXPECT_EQ(play.terminate(), 0) << play.log();
    EXPECT_FALSE(fs::exists(game.parent_path())) << game;
}

} // namespace
} // namespace veskar
