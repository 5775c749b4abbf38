#pragma once
// An engine on the headless host, for tests that drive its handlers directly.

#include <filesystem>
#include <memory>
#include <sstream>

#include "backends/headless/headless_dialogs.h"
#include "backends/headless/headless_host.h"
#include "backends/headless/ini_settings_store.h"
#include "backends/headless/virtual_audio_device.h"
#include "shell/engine.h"

namespace veskar::test {

// A fresh empty folder under the system's temp folder, removed at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

struct HeadlessRig {
    explicit HeadlessRig(std::filesystem::path gameDir = {}, HeadlessOptions options = {},
                         std::uint32_t seed = 1, FontSource* fonts = nullptr)
        : dialogs(options.input.configAnswers, options.input.nameAnswers, &dialogLog),
          host(std::move(options)), store(std::nullopt), audio(host.clock()),
          engine(Platform{host, host.clock(), store, audio, fonts, nullptr, nullptr, &dialogs},
                 EngineOptions{gameDir.empty() ? ownFolder.path() : std::move(gameDir), seed}) {
        host.attach(engine);
    }

    // The game folder when the test names none: what the engine writes there
    // (save0.dat, save/) stays out of the working directory.
    TempDir ownFolder;
    // What the dialogs showed and did.
    std::ostringstream dialogLog;
    HeadlessDialogs dialogs;
    HeadlessHost host;
    IniSettingsStore store;
    VirtualAudioDevice audio;
    Engine engine;
};

} // namespace veskar::test
