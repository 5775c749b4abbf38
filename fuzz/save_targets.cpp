// The slot file reader: a damaged or hostile saved game must be refused
// before it changes anything, and one that passes the checks must load and
// play on without breaking the engine.

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <unistd.h>

#include "archive/archive_writer.h"
#include "backends/headless/headless_host.h"
#include "backends/headless/ini_settings_store.h"
#include "backends/headless/virtual_audio_device.h"
#include "fuzz_targets.h"
#include "save/slot_check.h"
#include "save/slot_file.h"
#include "save/slot_layout.h"
#include "shell/engine.h"

namespace veskar::fuzz {

namespace {

std::vector<std::uint8_t> stored(std::string_view text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    for (auto& b : bytes)
        b = static_cast<std::uint8_t>(-(b == '\n' ? 0 : b));
    return bytes;
}

// A game stopped one call deep, mid-page; its slot file is the template
// inputs are laid over.
struct SlotGame {
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("veskar-fuzz-slot-" + std::to_string(::getpid()));
    HeadlessHost host{HeadlessOptions{}};
    IniSettingsStore store{std::nullopt};
    VirtualAudioDevice audio{host.clock()};
    std::ostringstream discarded;
    std::unique_ptr<Engine> engine;
    std::vector<std::uint8_t> valid;

    SlotGame() {
        std::filesystem::create_directories(dir);
        const std::vector<ArchiveEntry> scripts{
            {"main", stored("!V001=7\n*title T\n>Mina\nfirst\n\\\n*call sub\nback\n\\\n")},
            {"sub", stored("in sub\n\\\nmore\n=\n*end\n")}};
        if (!writeArchive(dir / "vk_data.vsk", ArchiveLayout::Script, scripts)) std::abort();
        engine = std::make_unique<Engine>(
            Platform{host, host.clock(), store, audio, nullptr, nullptr, &discarded}, EngineOptions{dir, 1});
        host.attach(*engine);
        engine->FormCreate();
        engine->AppIdle();
        steps(40);
        valid = writeSlotFile(*engine, "2026/01/01 00:00:00  T");
    }
    ~SlotGame() {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    void steps(int n) {
        for (int i = 0; i < n; ++i) {
            engine->run.ClickWaitKind = 0;
            engine->run.WaitTicks = 0;
            engine->run.WaitPasses = 0;
            engine->interp.releaseClickWait();
            engine->interp.runStep();
        }
    }
};

} // namespace

void slotFile(Bytes data) {
    static SlotGame game;
    Engine& engine = *game.engine;
    // A whole file as given; anything shorter is laid over the valid file at
    // the offset its first three bytes give.
    std::vector<std::uint8_t> bytes(data.begin(), data.end());
    if (data.size() != slot::kFileSize && data.size() >= 3) {
        bytes = game.valid;
        const std::size_t at = (static_cast<std::size_t>(data[0]) | static_cast<std::size_t>(data[1]) << 8 |
                                static_cast<std::size_t>(data[2]) << 16) %
                               slot::kFileSize;
        for (std::size_t i = 3; i < data.size() && at + i - 3 < bytes.size(); ++i)
            bytes[at + i - 3] = data[i];
    }
    const auto checked = checkSlotFile(bytes, [&](std::string_view name) -> std::optional<std::size_t> {
        const auto script = engine.scripts.LoadScript(name);
        return script ? std::optional(script->size()) : std::nullopt;
    });
    if (!checked) {
        if (checked.error().empty() || checked.error().find('\n') != std::string::npos) std::abort();
        return;
    }
    const auto resume = readSlotFile(bytes, engine);
    if (!resume) std::abort(); // the checks promised a readable file
    if (!resumeSavedGame(engine, *resume)) std::abort();
    game.steps(8);
}

} // namespace veskar::fuzz
