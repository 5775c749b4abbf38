#include "backends/speechd/speechd_speech.h"

#include <dlfcn.h>
#include <libspeechd.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <iostream>
#include <mutex>
#include <optional>
#include <type_traits>

namespace veskar {

namespace {
struct Command {
    enum class Kind { Say, Stop } kind = Kind::Say;
    std::string text;
    std::string language;
    bool interrupt = false;
};

// How long the game waits at exit for the speaking thread before leaving it
// to end with the process.
constexpr auto kExitWait = std::chrono::milliseconds(500);
} // namespace

struct SpeechDispatcherSpeech::Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<Command> commands;
    bool quit = false;
    bool failed = false;
    bool finished = false;
};

namespace {

// The service's client library, loaded by the speaking thread before the
// first text: a player who never turns self-voicing on never maps it. It
// stays loaded (the thread may outlive this object at exit).
struct ClientLibrary {
    decltype(&spd_open2) open2 = nullptr;
    decltype(&spd_close) close = nullptr;
    decltype(&spd_say) say = nullptr;
    decltype(&spd_cancel) cancel = nullptr;
    decltype(&spd_set_language) setLanguage = nullptr;
};

std::optional<ClientLibrary> loadClientLibrary() {
    void* handle = dlopen(kSpeechDispatcherLibrary, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return std::nullopt;
    ClientLibrary spd;
    bool found = true;
    const auto find = [&](auto& function, const char* name) {
        function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(handle, name));
        found = found && function != nullptr;
    };
    find(spd.open2, "spd_open2");
    find(spd.close, "spd_close");
    find(spd.say, "spd_say");
    find(spd.cancel, "spd_cancel");
    find(spd.setLanguage, "spd_set_language");
    if (!found) {
        dlclose(handle);
        return std::nullopt;
    }
    return spd;
}

// Cuts short what is being said when asked, and switches the voice's language.
void prepareFor(const ClientLibrary& lib, SPDConnection* spd, const Command& c, std::string& language) {
    if (c.interrupt) lib.cancel(spd);
    if (c.language != language && lib.setLanguage(spd, c.language.c_str()) == 0) language = c.language;
}

// The speaking thread: opens the connection, then says what it is handed
// until told to quit or the service goes away.
void speakingThread(const std::shared_ptr<SpeechDispatcherSpeech::Shared>& shared) {
    auto& s = *shared;
    const std::optional<ClientLibrary> lib = loadClientLibrary();
    char* error = nullptr;
    // Started on demand when the desktop has not started the service yet.
    SPDConnection* spd =
        lib ? lib->open2("veskar", "main", nullptr, SPD_MODE_SINGLE, nullptr, 1, &error) : nullptr;
    std::free(error); // the engine says once that speech is unavailable
    if (spd == nullptr) {
        std::lock_guard lock(s.mutex);
        s.failed = true;
        s.finished = true;
        s.wake.notify_all();
        return;
    }
    std::string language;
    for (;;) {
        Command c;
        {
            std::unique_lock lock(s.mutex);
            s.wake.wait(lock, [&] { return s.quit || !s.commands.empty(); });
            if (s.quit) break;
            c = std::move(s.commands.front());
            s.commands.pop_front();
        }
        if (c.kind == Command::Kind::Stop) {
            lib->cancel(spd);
            continue;
        }
        prepareFor(*lib, spd, c, language);
        // Message priority queues behind what is being said; text priority
        // would cut it short, and the choices would cut off their question.
        // What interrupts is cancelled above.
        if (lib->say(spd, SPD_MESSAGE, c.text.c_str()) < 0) {
            std::cerr << "veskar: speech-dispatcher stopped answering; self-voicing is silent from now on\n";
            std::lock_guard lock(s.mutex);
            s.failed = true;
            break;
        }
    }
    lib->close(spd);
    std::lock_guard lock(s.mutex);
    s.finished = true;
    s.wake.notify_all();
}

} // namespace

SpeechDispatcherSpeech::SpeechDispatcherSpeech() : shared_(std::make_shared<Shared>()) {}

SpeechDispatcherSpeech::~SpeechDispatcherSpeech() {
    if (!worker_.joinable()) return;
    std::unique_lock lock(shared_->mutex);
    shared_->quit = true;
    shared_->wake.notify_all();
    // A service that hangs keeps the thread in its call: the game leaves anyway.
    const bool finished = shared_->wake.wait_for(lock, kExitWait, [&] { return shared_->finished; });
    lock.unlock();
    if (finished)
        worker_.join();
    else
        worker_.detach();
}

void SpeechDispatcherSpeech::start() {
    if (!worker_.joinable()) worker_ = std::thread(speakingThread, shared_);
}

bool SpeechDispatcherSpeech::available() {
    start();
    std::lock_guard lock(shared_->mutex);
    return !shared_->failed;
}

void SpeechDispatcherSpeech::speak(const std::string& text, const std::string& language, bool interrupt) {
    start();
    std::lock_guard lock(shared_->mutex);
    if (shared_->failed) return;
    // What was handed over and not yet said is cut short as well.
    if (interrupt) shared_->commands.clear();
    shared_->commands.push_back({Command::Kind::Say, text, language, interrupt});
    shared_->wake.notify_all();
}

void SpeechDispatcherSpeech::stop() {
    if (!worker_.joinable()) return;
    std::lock_guard lock(shared_->mutex);
    shared_->commands.clear();
    shared_->commands.push_back({Command::Kind::Stop, {}, {}, false});
    shared_->wake.notify_all();
}

} // namespace veskar
