// The speech-dispatcher backend against a real speech-dispatcher of its own:
// a private configuration, socket and pid file in a temporary folder, and the
// generic output module set up to write each text it is handed to a file
// instead of sounding it, so that no sound device is needed. The texts
// arrive in order with their language, an interrupting text cuts short what
// is being said and drops what is queued, and stop() silences everything. With no
// service at the address, every call returns at once and the narrator says
// once that speech is unavailable. Every wait is bounded.

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "backends/speechd/speechd_speech.h"
#include "core/diagnostics.h"
#include "core/sjis.h"
#include "shell/narrator.h"
#include "support/headless_rig.h"
#include "support/test_support.h"

// libspeechd keeps a message it formats when it cannot reach the service; a
// leak check under AddressSanitizer would blame this program for it. The
// full stacks let the suppression see the library's frame.
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
extern "C" const char* __lsan_default_suppressions() { return "leak:spd_open2\n"; }

namespace veskar {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const fs::path kServer = "/usr/bin/speech-dispatcher";
const fs::path kGenericModule = "/usr/lib/speech-dispatcher-modules/sd_generic";

// Polls `done` every 20 ms until it holds or `limit` has passed.
bool mapped(std::string_view library) {
    return test::readText("/proc/self/maps").find(library) != std::string::npos;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

// Points libspeechd at `address` for the life of the object.
class SpeechAddress {
public:
    explicit SpeechAddress(const std::string& address) {
        if (const char* old = std::getenv("SPEECHD_ADDRESS")) old_ = old;
        setenv("SPEECHD_ADDRESS", address.c_str(), 1);
    }
    ~SpeechAddress() {
        if (old_.empty())
            unsetenv("SPEECHD_ADDRESS");
        else
            setenv("SPEECHD_ADDRESS", old_.c_str(), 1);
    }
    SpeechAddress(const SpeechAddress&) = delete;
    SpeechAddress& operator=(const SpeechAddress&) = delete;

private:
    std::string old_;
};

// A speech-dispatcher of the test's own. Each text the module is handed is
// written as "said<TAB>LANGUAGE<TAB>TEXT"; `holdSeconds` later, unless it
// was cut short, as "ended<TAB>LANGUAGE<TAB>TEXT".
class PrivateSpeechDispatcher {
public:
    explicit PrivateSpeechDispatcher(int holdSeconds) {
        const fs::path& dir = temp_.path();
        fs::create_directories(dir / "conf" / "modules");
        fs::create_directories(dir / "log");
        std::ofstream(dir / "conf" / "speechd.conf")
            << "LogLevel 3\n"
            << "LogDir \"" << (dir / "log").string() << "\"\n"
            << "AddModule \"capture\" \"sd_generic\" \"capture.conf\"\n"
            << "DefaultModule capture\n"
            // ALSA's null device: the module opens one, never plays.
            << "AudioOutputMethod \"alsa\"\n"
            << "AudioALSADevice \"null\"\n";
        // The module hands each text to a shell command once: a script of our
        // own writes it, waits, and writes it again unless it is killed first.
        const std::string heard = (dir / "heard.txt").string();
        std::ofstream(dir / "capture.sh")
            << "printf 'said\\t%s\\t%s\\n' \"$1\" \"$2\" >> '" << heard << "'\n"
            << "sleep " << holdSeconds << "\n"
            << "printf 'ended\\t%s\\t%s\\n' \"$1\" \"$2\" >> '" << heard << "'\n";
        std::ofstream(dir / "conf" / "modules" / "capture.conf")
            << "GenericExecuteSynth \"sh " << (dir / "capture.sh").string()
            << " \\'$LANGUAGE\\' \\'$DATA\\'\"\n"
            << "GenericLanguage \"ja\" \"ja\" \"utf-8\"\n"
            << "GenericLanguage \"en\" \"en\" \"utf-8\"\n"
            << "AddVoice \"ja\" \"FEMALE1\" \"ja\"\n"
            << "AddVoice \"en\" \"MALE1\" \"en\"\n";
        heard_ = dir / "heard.txt";
        socket_ = dir / "speechd.sock";

        pid_ = fork();
        if (pid_ == 0) {
            // Its own log file says what it does; the test's output stays the test's.
            if (const int null = open("/dev/null", O_WRONLY); null >= 0) {
                dup2(null, STDOUT_FILENO);
                dup2(null, STDERR_FILENO);
            }
            const std::string conf = (dir / "conf").string(), sock = socket_.string(),
                              pidFile = (dir / "speechd.pid").string(), logDir = (dir / "log").string();
            execl(kServer.c_str(), kServer.c_str(), "-s", "-C", conf.c_str(), "-c", "unix_socket", "-S",
                  sock.c_str(), "-t", "0", "-P", pidFile.c_str(), "-L", logDir.c_str(),
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        ready_ = pid_ > 0 && waitUntil([&] { return fs::exists(socket_); });
    }

    ~PrivateSpeechDispatcher() {
        if (pid_ <= 0) return;
        kill(pid_, SIGTERM);
        int status = 0;
        const bool ended = waitUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 5s);
        if (!ended) {
            kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    PrivateSpeechDispatcher(const PrivateSpeechDispatcher&) = delete;
    PrivateSpeechDispatcher& operator=(const PrivateSpeechDispatcher&) = delete;

    bool ready() const { return ready_; }
    std::string address() const { return "unix_socket:" + socket_.string(); }
    // What the module wrote so far, a line each.
    std::vector<std::string> heard() const {
        std::vector<std::string> lines;
        std::istringstream in(test::readText(heard_));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    bool has(const std::string& line) const {
        const auto lines = heard();
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    // Why the service did not start, from its own log.
    std::string log() const { return test::readText(temp_.path() / "log" / "speech-dispatcher.log"); }

private:
    test::TempDir temp_;
    fs::path heard_;
    fs::path socket_;
    pid_t pid_ = -1;
    bool ready_ = false;
};

// Skips the test when the service or its generic module is not installed.
#define SKIP_WITHOUT_SPEECH_DISPATCHER()                                                                     \
    if (!fs::exists(kServer) || !fs::exists(kGenericModule))                                                 \
    GTEST_SKIP() << "speech-dispatcher is not installed (scripts/install-deps installs it)"

TEST(SpeechDispatcherBackend, TextsArriveInOrderWithTheirLanguage) {
    SKIP_WITHOUT_SPEECH_DISPATCHER();
    PrivateSpeechDispatcher service(0);
    ASSERT_TRUE(service.ready()) << service.log();
    const SpeechAddress address(service.address());

    SpeechDispatcherSpeech speech;
    EXPECT_FALSE(mapped("libspeechd")) << "the client library is loaded before anything is said";
    speech.speak("灯台守、まずは、このみさきから見えるもの", "ja", false);
    speech.speak("選択肢 2", "ja", false);
    speech.speak("Record Slot 1", "en", false);
    ASSERT_TRUE(waitUntil([&] { return service.heard().size() >= 6; }))
        << ::testing::PrintToString(service.heard());
    EXPECT_TRUE(speech.available());
    EXPECT_TRUE(mapped("libspeechd"));
    EXPECT_EQ(service.heard(), (std::vector<std::string>{
                                   "said\tja\t灯台守、まずは、このみさきから見えるもの",
                                   "ended\tja\t灯台守、まずは、このみさきから見えるもの",
                                   "said\tja\t選択肢 2",
                                   "ended\tja\t選択肢 2",
                                   "said\ten\tRecord Slot 1",
                                   "ended\ten\tRecord Slot 1",
                               }));
}

TEST(SpeechDispatcherBackend, ANewTextCutsShortWhatIsSaidAndStopSilencesAll) {
    SKIP_WITHOUT_SPEECH_DISPATCHER();
    PrivateSpeechDispatcher service(2);
    ASSERT_TRUE(service.ready()) << service.log();
    const SpeechAddress address(service.address());

    SpeechDispatcherSpeech speech;
    speech.speak("一ページ目", "ja", false);
    speech.speak("待っている二ページ目", "ja", false);
    ASSERT_TRUE(waitUntil([&] { return service.has("said\tja\t一ページ目"); })) << service.log();
    // An interrupting text: the one being said stops, the one queued is dropped.
    speech.speak("選択肢 3", "ja", true);
    ASSERT_TRUE(waitUntil([&] { return service.has("ended\tja\t選択肢 3"); }))
        << ::testing::PrintToString(service.heard());
    // And stop() cuts short the last one, with nothing after it.
    speech.speak("灯台の足元", "ja", false);
    ASSERT_TRUE(waitUntil([&] { return service.has("said\tja\t灯台の足元"); }));
    speech.stop();
    std::this_thread::sleep_for(2500ms); // longer than a text is held
    EXPECT_EQ(service.heard(), (std::vector<std::string>{
                                   "said\tja\t一ページ目",
                                   "said\tja\t選択肢 3",
                                   "ended\tja\t選択肢 3",
                                   "said\tja\t灯台の足元",
                               }));
}

TEST(SpeechDispatcherBackend, WithoutTheServiceTheGamePlaysOnAndHearsOnceWhy) {
    SKIP_WITHOUT_SPEECH_DISPATCHER();
    const test::TempDir nowhere;
    const SpeechAddress address("unix_socket:" + (nowhere.path() / "no-service.sock").string());

    SpeechDispatcherSpeech speech;
    std::ostringstream said;
    Diagnostics diagnostics(&said);
    Narrator narrator(speech, diagnostics);
    narrator.setEnabled(true, false);
    // Whatever the connection does meanwhile, no call holds the game up.
    const auto slowest = [&](const std::function<void()>& call) {
        const auto start = std::chrono::steady_clock::now();
        call();
        return std::chrono::steady_clock::now() - start;
    };
    std::chrono::steady_clock::duration longest{};
    int items = 0;
    const bool reported = waitUntil([&] {
        longest = std::max(longest, slowest([&] {
                               narrator.itemReached(sjisText("はじめから") + std::to_string(++items));
                           }));
        return !said.str().empty();
    });
    ASSERT_TRUE(reported) << "no word that speech is unavailable";
    for (int i = 0; i < 20; ++i) {
        longest = std::max(longest, slowest([&] { narrator.announce(sjisText("セーブしました")); }));
        longest = std::max(longest, slowest([&] { speech.stop(); }));
    }
    EXPECT_LT(longest, 200ms);
    EXPECT_FALSE(speech.available());
    const std::string text = said.str();
    EXPECT_NE(text.find("speech is unavailable"), std::string::npos) << text;
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text;
}

} // namespace
} // namespace veskar
