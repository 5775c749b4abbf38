// Where a script's movie path leads: only regular files inside the game
// folder are played; paths that leave it are refused, whichever way they try.

#include <gtest/gtest.h>

#include <fstream>
#include <sys/stat.h>

#include "sound/movie_path.h"
#include "support/headless_rig.h"

namespace veskar {
namespace {

namespace fs = std::filesystem;
using Kind = MoviePath::Kind;

TEST(MoviePath, OnlyRegularFilesInsideTheGameFolderAreFound) {
    test::TempDir temp;
    const fs::path game = temp.path() / "game", outside = temp.path() / "outside";
    fs::create_directories(game / "movies");
    fs::create_directories(outside);
    for (const fs::path& file : {game / "movies" / "m.avi", outside / "m.avi"})
        std::ofstream(file) << "movie";
    fs::create_directory_symlink(outside, game / "linked");
    fs::create_symlink(game / "movies" / "m.avi", game / "alias.avi");
    ASSERT_EQ(::mkfifo((game / "fifo.avi").c_str(), 0600), 0);

    const struct {
        const char* script;
        Kind kind;
        const char* relative;
    } cases[] = {
        {"movies\\m.avi", Kind::Found, "movies/m.avi"},
        {"movies/m.avi  \r", Kind::Found, "movies/m.avi"},
        {"movies\\..\\movies\\m.avi", Kind::Found, "movies/../movies/m.avi"},
        {"alias.avi", Kind::Found, "alias.avi"}, // a link that stays inside
        {"movies\\none.avi", Kind::Missing, "movies/none.avi"},
        {"", Kind::Missing, ""},
        {"..\\outside\\m.avi", Kind::Refused, "../outside/m.avi"},
        {"movies\\..\\..\\outside\\m.avi", Kind::Refused, "movies/../../outside/m.avi"},
        {"..\\outside\\none.avi", Kind::Refused, "../outside/none.avi"}, // refused before it is looked for
        {"/etc/passwd", Kind::Refused, "/etc/passwd"},
        {"\\etc\\passwd", Kind::Refused, "/etc/passwd"},
        {"C:\\movies\\m.avi", Kind::Refused, "C:/movies/m.avi"},
        {"linked\\m.avi", Kind::Refused, "linked/m.avi"}, // a link out of the folder
        {"movies", Kind::Refused, "movies"},              // a folder
        {"fifo.avi", Kind::Refused, "fifo.avi"},          // never opened, so never blocks
        {".", Kind::Refused, "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        const MoviePath path = resolveMoviePath(game, c.script);
        EXPECT_EQ(path.kind, c.kind) << path.reason;
        EXPECT_EQ(path.relative, c.relative);
        if (c.kind == Kind::Found) {
            EXPECT_EQ(path.file, fs::canonical(game / "movies" / "m.avi"));
        }
        if (c.kind == Kind::Refused) {
            EXPECT_FALSE(path.reason.empty());
        }
    }
}

} // namespace
} // namespace veskar
