#pragma once
// Tiny games that hand the engine hostile numbers, played on the headless
// host with the diagnostics caught.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace veskar::test {

struct HostileRun {
    int exitCode = 0;
    std::uint32_t virtualEnd = 0; // ms of virtual time when the run ended
    std::chrono::milliseconds wall{0};
    std::string diagnostics; // every line the diagnostics sink wrote
};

// Scripts are given as the engine reads them once decoded (Shift-JIS bytes),
// with LF for the NUL that ends each line.
struct HostileGame {
    std::string main;         // the main script
    std::string config = "";  // _config, none when empty
    std::string sprset = "";  // _sprset, none when empty
    std::string effect = "";  // the effect definition, none when empty
    std::string mapctrl = ""; // the map's definition, none when empty
    std::string seltree = ""; // the selection tree definition, none when empty
    // The closing sequences' definitions R1, sroll and endroll, none when empty.
    std::string roll = "";
    std::string sroll = "";
    std::string endroll = "";
    std::string view = ""; // the gallery's definition, none when empty
    // An entry BAD in vk_anim.vsk, when not empty.
    std::string animation = "";
    // The whole of vk_gra.vsk, in place of the small pictures, when not empty.
    std::string graphicsArchive = "";
    // An extra entry BAD in vk_gra.vsk, when not empty.
    std::string badPicture = "";
    // The recollection definition sys_flashbak, none when empty; with it come
    // the scenes sa and sb and their replays k_sa and k_sb.
    std::string flashbak = "";
    // kaiso.dat in the game folder, none when empty.
    std::string kaiso = "";
    // movies/m.avi in the game folder, played by the built movie module, when given.
    std::optional<std::string> movie = std::nullopt;
    // A sound entry BAD in vk_se0.vsk and vk_ogg1.vsk, and M01 in vk_bgm.vsk, when not empty.
    std::string sound = "";
    // Timed input, as an --input file holds it.
    std::string input = "";
};

// Plays `game` (with a few small pictures: A01, PARTS, SPR1, OVL, BASE, PART
// and their masks, and the recollection menu's) for at most `until` ms of
// virtual time.
HostileRun playHostile(const HostileGame& game, std::uint32_t until = 20'000);

} // namespace veskar::test
