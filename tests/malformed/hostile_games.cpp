/*
 * Builds a throwaway game folder from a HostileGame and plays it once on the headless host,
 * returning the exit code, the virtual and wall time taken and everything the diagnostics sink
 * wrote. Each script-like field is stored through storedScript as an entry of vk_data.vsk.
 * Animation, sound, record-slot and movie bytes go in as given. When no whole graphics archive is
 * supplied, small single-colour packed pictures fill vk_gra.vsk. The host, settings store, virtual
 * audio, optional movie player and engine are wired together, and the engine is attached to the
 * host before the host runs.
 */
#include "hostile_games.h"

#include <gtest/gtest.h>

#include <sstream>

#include "backends/movie_module/module_movie_player.h"
#include "graphics/packed_picture.h"
#include "support/fixture_game.h"

namespace veskar::test {

namespace {

// Encodes a width-by-height picture of one colour; if encoding fails, the test is marked failed
// and an empty entry is returned so the folder can still be built.
std::vector<std::uint8_t> packed(int width, int height, Colour colour) {
    Picture picture(width, height);
    picture.fill(colour);
    auto bytes = EncodePackedPicture(picture);
    EXPECT_TRUE(bytes.has_value());
    return bytes ? *bytes : std::vector<std::uint8_t>{};
}

// The bytes of a script archive entry: LF turned into NUL, every byte negated.
std::string storedScript(std::string_view text) {
    std::string bytes(text);
    for (char& c : bytes)
        c = static_cast<char>(-static_cast<unsigned char>(c == '\n' ? '\0' : c));
    return bytes;
}

} // namespace

HostileRun playHostile(const HostileGame& game, std::uint32_t until) {
    FixtureGame fixture;
    fixture.addEntry("vk_data.vsk", "main", storedScript(game.main));
    // An empty field means the entry is left out entirely, not stored empty.
    if (!game.config.empty()) fixture.addEntry("vk_data.vsk", "_config", storedScript(game.config));
    if (!game.sprset.empty()) fixture.addEntry("vk_data.vsk", "_sprset", storedScript(game.sprset));
    if (!game.effect.empty()) fixture.addEntry("vk_data.vsk", "effect", storedScript(game.effect));
    if (!game.mapctrl.empty()) fixture.addEntry("vk_data.vsk", "mapctrl", storedScript(game.mapctrl));
    if (!game.seltree.empty()) fixture.addEntry("vk_data.vsk", "seltree", storedScript(game.seltree));
    if (!game.roll.empty()) fixture.addEntry("vk_data.vsk", "R1", storedScript(game.roll));
    if (!game.sroll.empty()) fixture.addEntry("vk_data.vsk", "sroll", storedScript(game.sroll));
    if (!game.endroll.empty()) fixture.addEntry("vk_data.vsk", "endroll", storedScript(game.endroll));
    if (!game.view.empty()) fixture.addEntry("vk_data.vsk", "view", storedScript(game.view));
    // Animation bytes are stored raw, without the script encoding.
    if (!game.animation.empty()) fixture.addEntry("vk_anim.vsk", "BAD", game.animation);
    if (!game.flashbak.empty()) {
        // The scenes the definitions name, and their replays.
        fixture.addEntry("vk_data.vsk", "sys_flashbak", storedScript(game.flashbak));
        // Each named scene gets a script that only ends, so the definitions can reach them.
        for (const char* name : {"sa", "sb", "k_sa", "k_sb"})
            fixture.addEntry("vk_data.vsk", name, storedScript("*end\n"));
    }
    if (!game.kaiso.empty()) fixture.addFile("kaiso.dat", game.kaiso);
    if (game.movie) fixture.addFile("movies/m.avi", *game.movie);
    // The same bytes go into three archives so the effect, voice and music paths each read them.
    if (!game.sound.empty()) {
        fixture.addEntry("vk_se0.vsk", "BAD", game.sound);
        fixture.addEntry("vk_ogg1.vsk", "BAD", game.sound);
        fixture.addEntry("vk_bgm.vsk", "M01", game.sound);
    }
    // A supplied archive replaces all the filler pictures, and badPicture is then not added at
    // all.
    if (!game.graphicsArchive.empty()) {
        fixture.addFile("vk_gra.vsk", game.graphicsArchive);
    } else {
        const auto picture = packed(16, 8, makeColour(200, 30, 30));
        const auto mask = packed(16, 8, makeColour(255, 255, 255));
        for (const char* name :
             {"A01", "PARTS", "SPR1", "OVL", "BASE", "PART", "ss_kaiso", "ss_kaiso2", "ss_kaiso_p"})
            fixture.addEntry("vk_gra.vsk", name, picture);
        for (const char* name : {"MPR1", "MASE", "MART"})
            fixture.addEntry("vk_gra.vsk", name, mask);
        if (!game.badPicture.empty()) fixture.addEntry("vk_gra.vsk", "BAD", game.badPicture);
    }
    const auto dir = fixture.write();

    HeadlessOptions options;
    options.until = until;
    if (!game.input.empty()) {
        // An input script that fails to parse fails the test, but the run still goes on without
        // input.
        auto input = parseInputScript(game.input);
        EXPECT_TRUE(input.has_value()) << input.error();
        if (input) options.input = std::move(*input);
    }
    HeadlessHost host(std::move(options));
    IniSettingsStore store(std::nullopt);
    VirtualAudioDevice audio{host.clock()};
    std::ostringstream out;
    // The movie player is built every time but is handed to the engine only when a movie was
    // given; otherwise the platform gets nullptr.
    ModuleMoviePlayer movies({std::filesystem::path(VESKAR_BINARY_DIR) / "libveskar-movie-ffmpeg.so"});
    Engine engine(Platform{host, host.clock(), store, audio, nullptr, game.movie ? &movies : nullptr, &out},
                  EngineOptions{dir, 1});
    host.attach(engine);

    HostileRun run;
    // Only host.run is timed, so building and writing the folder do not count against the wall
    // limit.
    const auto start = std::chrono::steady_clock::now();
    run.exitCode = host.run();
    run.wall =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    run.virtualEnd = host.clock().tickCount();
    run.diagnostics = out.str();
    return run;
}

} // namespace veskar::test
