// The game chooser's list: one entry per folder, newest first, bounded, and
// the missing games after the ones still there.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "shell/recent_games.h"
#include "support/fixture_game.h"

namespace veskar {
namespace {

std::vector<std::string> folders(const std::vector<RecentGame>& games) {
    std::vector<std::string> out;
    for (const auto& g : games)
        out.push_back(g.folder.string());
    return out;
}

// Each case hands a stored list to the constructor and checks only the order of folders it keeps:
// a folder stored twice keeps the entry with the greatest start time, an entry with an empty
// folder is dropped, and two entries with equal times stay in their stored order, so the sort the
// constructor uses must be stable.
TEST(RecentGames, StoredListIsCleanedUp) {
    struct Case {
        const char* what;
        std::vector<RecentGame> stored;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"newest first", {{"/a", "A", 10}, {"/b", "B", 30}, {"/c", "C", 20}}, {"/b", "/c", "/a"}},
        {"a folder twice keeps its latest start",
         {{"/a", "old", 10}, {"/b", "B", 20}, {"/a", "new", 30}},
         {"/a", "/b"}},
        {"entries without a folder go", {{"", "nothing", 50}, {"/a", "A", 10}}, {"/a"}},
        {"equal times keep the stored order", {{"/x", "", 5}, {"/y", "", 5}}, {"/x", "/y"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(folders(RecentGames(c.stored).games()), c.expected);
    }
    // Beside the order, the entry a duplicate collapses to carries the title of its latest start
    // ("new"), not the first one seen.
    EXPECT_EQ(RecentGames({{"/a", "old", 10}, {"/a", "new", 30}}).games().front().title, "new");

    // Thirty folders with times 0 to 29 overflow the limit; newest first, the list runs from /g29
    // down to /g10, which is twenty entries, so these two expectations hold only while kLimit is
    // 20.
    std::vector<RecentGame> many;
    for (int i = 0; i < 30; ++i)
        many.push_back({"/g" + std::to_string(i), "", i});
    const RecentGames bounded(many);
    ASSERT_EQ(bounded.games().size(), RecentGames::kLimit);
    EXPECT_EQ(bounded.games().front().folder, "/g29");
    EXPECT_EQ(bounded.games().back().folder, "/g10");
}

TEST(RecentGames, AStartMovesTheGameToTheTopUnderOneSpelling) {
    test::TempDir temp;
    const auto demo = temp.path() / "demo";
    const auto other = temp.path() / "other";
    std::filesystem::create_directories(demo);
    std::filesystem::create_directories(other);
    // The link gives a third spelling of the demo folder that can be tied back to it only by
    // resolving links, beside the trailing separator and the ".." below.
    std::filesystem::create_directory_symlink(demo, temp.path() / "link");

    RecentGames recent;
    recent.record(demo, "Demo", 100);
    recent.record(other, "Other", 200);
    // The same folder by other names: a trailing separator, "..", a link.
    recent.record(demo.string() + "/", "Demo 2", 300);
    recent.record(other / ".." / "demo", "Demo 3", 400);
    recent.record(temp.path() / "link", "Demo 4", 500);
    ASSERT_EQ(recent.games().size(), 2u);
    EXPECT_EQ(recent.games()[0], (RecentGame{gameFolderKey(demo), "Demo 4", 500}));
    EXPECT_EQ(recent.games()[1].folder, gameFolderKey(other));

    // forget is given the key spelling that record stored, so a lookup by the same key finds the
    // entry.
    recent.forget(gameFolderKey(demo));
    EXPECT_EQ(folders(recent.games()), std::vector<std::string>{gameFolderKey(other).string()});

    // Twenty-five new folders at times 1000 to 1024 push the list past its limit again; g24, the
    // newest, comes first under its key spelling.
    for (int i = 0; i < 25; ++i)
        recent.record(temp.path() / ("g" + std::to_string(i)), "", 1000 + i);
    EXPECT_EQ(recent.games().size(), RecentGames::kLimit);
    EXPECT_EQ(recent.games().front().folder, gameFolderKey(temp.path() / "g24"));
}

// chooserEntries takes the presence test as a predicate, so no real folders are needed. Present
// games come first by time (here-new at 40, here-old at 10), then missing ones by time (gone-new
// at 50, gone-old at 5): presence outranks recency. An empty title shows as the folder's last
// component.
TEST(RecentGames, TheChooserListsMissingGamesLast) {
    const RecentGames recent({{"/gone-new", "Gone", 50},
                              {"/here-old", "", 10},
                              {"/here-new", "Here", 40},
                              {"/gone-old", "Old", 5}});
    const std::set<std::filesystem::path> present{"/here-old", "/here-new"};
    const auto entries =
        chooserEntries(recent, [&](const std::filesystem::path& folder) { return present.contains(folder); });
    std::vector<std::pair<std::string, bool>> shown;
    for (const auto& e : entries)
        shown.emplace_back(e.shownTitle(), e.missing);
    const std::vector<std::pair<std::string, bool>> expected{
        {"Here", false}, {"here-old", false}, {"Gone", true}, {"Old", true}};
    EXPECT_EQ(shown, expected);
}

// Presence rests on the script archive file: an empty folder, a missing folder and one holding a
// directory named vk_data.vsk all count as absent, and a written fixture game counts as present.
TEST(RecentGames, AFolderIsPresentWhileItsScriptArchiveIs) {
    test::TempDir temp;
    EXPECT_FALSE(gameFolderPresent(temp.path()));
    EXPECT_FALSE(gameFolderPresent(temp.path() / "nowhere"));
    std::filesystem::create_directory(temp.path() / "vk_data.vsk");
    EXPECT_FALSE(gameFolderPresent(temp.path())) << "a folder named like the archive is no archive";
    test::FixtureGame game;
    game.addScript("main", "x\n");
    EXPECT_TRUE(gameFolderPresent(game.write()));
}

} // namespace
} // namespace veskar
