// Reference frames of the map, drawn from the demo's island pictures and
// definition: a route travelled shows as dots, the exits' arrows run, and a
// place pointed at lights up with its name.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "backends/headless/png_writer.h"
#include "frames/frame_runner.h"
#include "support/fixture_game.h"
#include "support/test_support.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
const fs::path kDemo = fs::path(VESKAR_SOURCE_DIR) / "games" / "demo" / "source";

using test::readText;

TEST(MapFrames, ARouteTravelledAndAPlacePointedAt) {
    test::FixtureGame game;
    for (const char* name : {"map1", "map2", "map_ball", "map_arw", "map_flag", "map_num", "mn_port"}) {
        const auto picture = readPng(kDemo / "vk_gra" / (std::string(name) + ".png"));
        ASSERT_TRUE(picture.has_value()) << name;
        game.addEntry("vk_gra.vsk", name, frames::packed(*picture));
    }
    game.addScript("mapctrl", readText(kDemo / "vk_data" / "mapctrl.txt"));
    // At the post office, come from the lighthouse; the harbour not yet reached.
    game.addScript("main", "!V900=2\n!F901=1\n!F902=1\n!F801=1\n!V020=6500\n!V021=2400\n*map\n");
    frames::RunOptions options;
    options.input = "1000 move 600 350\n";
    frames::runAndCompare(game.write(), {{600, "map-exits-running"}, {1330, "map-place-pointed-at"}},
                          options);
}

} // namespace
} // namespace veskar
