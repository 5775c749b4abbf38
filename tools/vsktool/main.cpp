// vsktool: builds and inspects the files of a Veskar game.
//
// Each command is one line of the table below; its code lives in a file of
// its own (archive_commands.cpp, script_commands.cpp, build_command.cpp,
// pic_commands.cpp).

#include <iostream>
#include <string>
#include <vector>

#include "commands.h"
#include "core/version.h"
#include "tool_support.h"

namespace vsktool {
namespace {

// The command table: main compares the first argument with each name in turn and calls that
// entry's run function, and printOverview lists the entries in this same order, so a command is
// added by one line here.
constexpr Command kCommands[] = {
    {"pack", "pack files into an archive", runPack},
    {"list", "list the entries of an archive", runList},
    {"extract", "copy entries out of an archive", runExtract},
    {"script", "encode a UTF-8 script into its stored form, or decode it back", runScript},
    {"new", "write a small complete game source tree to start from", runNew},
    {"build", "build a game folder from a source tree", runBuild},
    {"play", "build a source tree and play it; --watch rebuilds and restarts on every edit", runPlay},
    {"pic", "encode a PNG or BMP into a packed picture or a JPEG, or decode one to PNG", runPic},
    {"sound", "encode a WAV into a WADY sound (one-shot or stream), or decode one to WAV", runSound},
    {"anim", "build an animation entry from a folder of frames, or list one's frames", runAnim},
    {"web", "write a game folder for the browser page to play, with the list of its files", runWeb},
};

void printOverview(std::ostream& out) {
    out << "Usage: vsktool COMMAND [ARGUMENTS...]\n"
           "       vsktool COMMAND --help\n"
           "       vsktool --version\n"
           "\n"
           "Builds and inspects the archives of a Veskar game.\n"
           "\n"
           "Commands:\n";
    for (const auto& command : kCommands) {
        std::string name(command.name);
        // Pads the name with spaces to 10 characters so every summary starts in the same column;
        // for example "list" becomes "list      ". A name longer than 10 would be cut short.
        name.resize(10, ' ');
        out << "  " << name << command.summary << "\n";
    }
    out << "\nExit codes: 0 done, 1 failed, 2 wrong usage.\n";
}

} // namespace
} // namespace vsktool

int main(int argc, char** argv) {
    using namespace vsktool;
    // Leaves out argv[0], the program's own name, so args[0] is the command word.
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        // Running with no command is wrong usage, so the overview goes to stderr with kUsageError;
        // help that is asked for goes to stdout with kOk.
        printOverview(std::cerr);
        return kUsageError;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        printOverview(std::cout);
        return kOk;
    }
    if (args[0] == "--version") {
        std::cout << veskar::versionLine("vsktool") << '\n';
        return kOk;
    }
    // The runner gets only the words after the command, so for "vsktool pic encode a.png b" runPic
    // sees "encode a.png b".
    for (const auto& command : kCommands)
        if (args[0] == command.name) return command.run(Args(args).subspan(1));
    std::cerr << "vsktool: unknown command '" << args[0] << "'\n";
    // An unknown word is treated like no command at all: the overview goes to stderr and the exit
    // code is 2.
    printOverview(std::cerr);
    return kUsageError;
}
