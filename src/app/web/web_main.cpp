// veskar in a web page: the game the page put at /game (read-only), saves and
// settings under /persist (the page keeps that folder in the browser's
// IndexedDB), the Japanese face at /fonts/ipag.ttf, sound through the page's
// audio output, movies and dialogs on the page. web/index.html sets all of
// that up before main() runs.

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include <emscripten.h>

#include "backends/freetype/freetype_font_source.h"
#include "backends/headless/ini_settings_store.h"
#include "backends/web/web_clock.h"
#include "backends/web/web_host.h"
#include "backends/web/web_movie_player.h"
#include "shell/engine.h"
#include "sound/software_mixer.h"
#include "sound/sound.h"
#include "sound/volume.h"

namespace {

veskar::WebHost* theHost = nullptr;

} // namespace

// The page's event handlers call this with game-screen coordinates.
extern "C" EMSCRIPTEN_KEEPALIVE void veskar_input(int kind, int button, int x, int y, int key, int character,
                                                  int delta, int alt) {
    if (!theHost || kind < 0 || kind > static_cast<int>(veskar::WebInput::Kind::Close)) return;
    veskar::WebInput input;
    input.kind = static_cast<veskar::WebInput::Kind>(kind);
    input.button = button;
    input.x = x;
    input.y = y;
    input.key = key;
    input.character = character;
    input.delta = delta;
    input.alt = alt != 0;
    theHost->queue(input);
}

int main(int argc, char** argv) {
    using namespace veskar;
    WebClock clock;
    WebHost host(clock);
    theHost = &host;
    IniSettingsStore store(std::filesystem::path("/persist/settings.ini"));
    SoftwareMixer audio(clock);
    audio.startRecording(); // the host hands the mix to the page as it grows
    FreeTypeFontSource fonts;
    WebMoviePlayer movies;
    Platform platform{host, clock, store, audio, &fonts, &movies};
    platform.dialogs = &host.settingsDialogs();
    // The page passes --seed N when its address says seed=N (tests compare
    // frames with the native build's); otherwise the time seeds the game.
    auto seed = static_cast<std::uint32_t>(clock.tickCount());
    if (argc == 3 && std::string_view(argv[1]) == "--seed")
        seed = static_cast<std::uint32_t>(std::atoll(argv[2]));
    Engine engine(platform, EngineOptions{"/game", seed, std::nullopt, false, {}, std::nullopt});
    host.attach(engine, &audio);
    movies.setGain(
        [&] { return amplitudeOf(audio.masterVolume()) * amplitudeOf(engine.sound.slotVolume(kMovieSlot)); });
    const int code = host.run();
    theHost = nullptr;
    return code;
}
