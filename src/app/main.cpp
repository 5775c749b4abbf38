// veskar: runs one game, in a window or headless.

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

#include "backends/headless/headless_dialogs.h"
#include "backends/headless/headless_host.h"
#include "backends/headless/ini_settings_store.h"
#include "backends/headless/speech_log.h"
#include "backends/headless/virtual_audio_device.h"
#include "core/files.h"
#include "core/version.h"
#include "platform/font_source.h"
#include "platform/speech.h"
#include "shell/engine.h"
#include "shell/exit_codes.h"
#ifdef VESKAR_HAVE_QT
#include "backends/openal/openal_audio_device.h"
#include "backends/qt/run_desktop.h"
#endif
#ifdef VESKAR_HAVE_SPEECHD
#include "backends/speechd/speechd_speech.h"
#endif
#ifdef VESKAR_HAVE_FFMPEG
#include "backends/movie_module/module_movie_player.h"
#endif
#ifdef VESKAR_HAVE_FREETYPE
#include "backends/freetype/freetype_font_source.h"
#endif

namespace {

// Printed as it stands by --help. It is written separately from the parsing below, so each option
// and exit code is described here and handled there.
constexpr const char* kUsage = R"(Usage:
  veskar [GAME_DIR]                 play the game in a window
  veskar --headless GAME_DIR [options]
                                    run the game without a display, in virtual
                                    time, deterministic for a given seed
  veskar --help                     print this help and exit
  veskar --version                  print the version and exit

GAME_DIR is the folder holding the game's archives (vk_data.vsk, vk_gra.vsk ...);
without it, a window lists the games played before and picks a folder.

Headless options:
  --until MS              stop after MS milliseconds of virtual time (without
                          it the run lasts until the game closes itself); a
                          transition or fade running then plays to its end
                          and the script step it belongs to finishes first
  --input FILE            timed input events and answers to message boxes;
                          README.md describes the format
  --screenshot MS:PATH    write the window as a PNG at MS milliseconds of
                          virtual time (may be given more than once)
  --seed N                seed of the random generator (default 0)
  --settings PATH         keep settings in this INI file (default: in memory)
  --trace FILE            write one line per script line executed: script,
                          byte offset, the line, and for commands the keyword
                          index and result; expression errors follow the line
  --skip                  hold skip mode on from the start, as if Ctrl were
                          held down all the time; once the input is used up,
                          each choice is answered with its first entry
  --choices N,N,...       once the input is used up, answer the choices with
                          these numbers in order (1 is the first choice shown);
                          when they run out, --skip takes the first entry and
                          a run without --skip stops at the next choice
  --font FILE             draw every text face from this font file instead
                          of the installed faces (keeps frames identical
                          from machine to machine)
  --audio-out FILE.wav    mix everything the run plays, at its volumes, in
                          virtual time into one 44.1 kHz stereo WAV file
  --speech-log FILE       turn self-voicing on for this run and write what
                          it would say to FILE, one "MS<TAB>TEXT" line per
                          utterance at its moment of virtual time

Windowed options:
  --seed N                seed of the random generator (default: the time)
  --font FILE             as for headless runs

Both:
  --start-at SCRIPT[:LABEL]
                          start the game at this script and label instead of
                          the top of main (the game's state is fresh: only the
                          lines from there on set pictures and variables)
  --position-file FILE    keep SCRIPT:LABEL of the label the game last passed
                          in this file (vsktool play restarts an edited game
                          there)

Self-voicing (Alt+V, or the configuration dialog) says the story, the choices
and the menus aloud through speech-dispatcher; it is off until turned on.

Without --until a headless run ends with the game. When the game waits for
the player (a click, a choice, the map ...) and no input is left, the run stops
and says where: "main:41: error: waiting for a click, no input left".

Exit codes: 0 the game ended (or --until ran out); 1 another windowed veskar is
running, or a screenshot, the audio file or the speech log could not be
written; 2 bad arguments; 3 the game folder, an archive or the game definition
is missing or damaged (stderr says which); 4 no display to open the window on;
5 a headless run stopped where the game waits for input and none is left, or
--choices named a choice the game does not offer; 6 no installed font can draw
the game's Japanese text (install fonts-ipafont-gothic).
)";

// Accepts only a decimal number that fills the whole text. "12" gives 12, while "12ms", "", "-1"
// or anything above 4294967295 fail, because from_chars stops early, finds no digits or reports
// out of range.
bool parseNumber(std::string_view text, std::uint32_t& out) {
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size();
}

// "1,3,2": choice numbers from 1 (a game shows at most 32 choices).
std::optional<std::vector<int>> parseChoices(std::string_view text) {
    std::vector<int> out;
    while (true) {
        const auto comma = text.find(',');
        std::uint32_t n = 0;
        // Each piece between commas must be a number from 1 to 32. "1,3,2" gives {1,3,2}, while
        // "1,,2", a trailing comma or "0" fail on an empty or zero piece.
        if (!parseNumber(text.substr(0, comma), n) || n < 1 || n > 32) return std::nullopt;
        out.push_back(static_cast<int>(n));
        if (comma == std::string_view::npos) return out;
        // Drops the parsed piece and its comma, so the loop ends only after the last piece or on
        // the first bad one.
        text.remove_prefix(comma + 1);
    }
}

// Whether a window can be opened: an X or Wayland display, or a Qt platform
// chosen explicitly (such as offscreen).
[[maybe_unused]] bool hasDisplay() {
    // Any one of the three variables with a non-empty value counts, and an empty value is treated
    // like an unset one.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

// Writes the message and a hint to stderr and returns 2, the bad-arguments code from the help
// text, so callers can return its result straight from main.
int usageError(const std::string& message) {
    std::cerr << "veskar: " << message << "\nTry 'veskar --help'.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    using namespace veskar;
    bool headless = false;
    std::optional<std::filesystem::path> gameDir;
    std::optional<std::uint32_t> seed;
    std::optional<std::filesystem::path> settingsPath;
    std::optional<std::filesystem::path> inputPath;
    std::optional<std::filesystem::path> tracePath;
    bool holdSkip = false;
    std::optional<std::filesystem::path> fontFile;
    std::optional<std::filesystem::path> audioOut;
    std::optional<std::filesystem::path> speechLogPath;
    std::string startAt;
    std::optional<std::filesystem::path> positionFile;
    // Collects --until, --screenshot and --choices as they are parsed. The input script and the
    // first-choice flag are added later, just before the options are moved into the host.
    HeadlessOptions headlessOptions;

    // Skips the program name. The views point into argv, which lasts for all of main.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view a = args[i];
        // Takes the next argument as this option's value by advancing i, so the loop does not see
        // it again. At the end of the list it yields nothing, and each option then reports its own
        // message.
        const auto value = [&](std::string_view name) -> std::optional<std::string_view> {
            if (i + 1 >= args.size()) return std::nullopt;
            (void)name;
            return args[++i];
        };
        // Help and version end the run at once, so arguments after them are never checked.
        if (a == "--help" || a == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (a == "--version") {
            std::cout << versionLine("veskar") << '\n';
            return 0;
        } else if (a == "--headless") {
            headless = true;
        } else if (a == "--until") {
            auto v = value(a);
            std::uint32_t ms = 0;
            if (!v || !parseNumber(*v, ms)) return usageError("--until needs a number of milliseconds");
            headlessOptions.until = ms;
        } else if (a == "--seed") {
            auto v = value(a);
            std::uint32_t n = 0;
            if (!v || !parseNumber(*v, n)) return usageError("--seed needs a non-negative number");
            seed = n;
        } else if (a == "--input") {
            auto v = value(a);
            if (!v) return usageError("--input needs a file");
            inputPath = std::filesystem::path(*v);
        } else if (a == "--settings") {
            auto v = value(a);
            if (!v) return usageError("--settings needs a file");
            settingsPath = std::filesystem::path(*v);
        } else if (a == "--trace") {
            auto v = value(a);
            if (!v) return usageError("--trace needs a file");
            tracePath = std::filesystem::path(*v);
        } else if (a == "--font") {
            auto v = value(a);
            if (!v) return usageError("--font needs a font file");
            fontFile = std::filesystem::path(*v);
            std::error_code ec;
            // The font file is checked while parsing, so a missing one exits with 2 in windowed
            // and headless runs alike.
            if (!std::filesystem::is_regular_file(*fontFile, ec))
                return usageError("font file '" + fontFile->string() + "' not found");
        } else if (a == "--audio-out") {
            auto v = value(a);
            if (!v) return usageError("--audio-out needs a WAV file");
            audioOut = std::filesystem::path(*v);
        } else if (a == "--speech-log") {
            auto v = value(a);
            if (!v) return usageError("--speech-log needs a file");
            speechLogPath = std::filesystem::path(*v);
        } else if (a == "--skip") {
            holdSkip = true;
        } else if (a == "--start-at") {
            auto v = value(a);
            // An empty value or one that starts with a colon has no script name. The label after a
            // colon is not checked here.
            if (!v || v->empty() || v->front() == ':')
                return usageError("--start-at needs SCRIPT or SCRIPT:LABEL");
            startAt = std::string(*v);
        } else if (a == "--position-file") {
            auto v = value(a);
            if (!v) return usageError("--position-file needs a file");
            positionFile = std::filesystem::path(*v);
        } else if (a == "--choices") {
            auto v = value(a);
            auto list = v ? parseChoices(*v) : std::nullopt;
            if (!list) return usageError("--choices needs choice numbers from 1 to 32, such as 1,3,2");
            // A later --choices replaces an earlier one rather than adding to it.
            headlessOptions.choices = std::move(*list);
        } else if (a == "--screenshot") {
            auto v = value(a);
            if (!v) return usageError("--screenshot needs MS:PATH");
            // Splits at the first colon, so the path may contain more colons: "1000:a:b.png" gives
            // 1000 and "a:b.png". An empty path or a time that is not a number is refused.
            const auto colon = v->find(':');
            std::uint32_t ms = 0;
            if (colon == std::string_view::npos || colon + 1 == v->size() ||
                !parseNumber(v->substr(0, colon), ms))
                return usageError("--screenshot needs MS:PATH, for example 1000:frame.png");
            headlessOptions.screenshots.push_back({ms, std::filesystem::path(v->substr(colon + 1))});
        } else if (!a.empty() && a[0] == '-') {
            // Any unmatched argument that starts with a dash is refused, a lone "-" included.
            return usageError("unknown option '" + std::string(a) + "'");
        } else if (!gameDir) {
            // The first plain argument is the game folder; a second one is refused below.
            gameDir = std::filesystem::path(a);
        } else {
            return usageError("more than one game folder given");
        }
    }

#ifdef VESKAR_HAVE_FREETYPE
    // With --font every face comes from that file; without it the default-constructed source is
    // used.
    std::unique_ptr<FontSource> fonts =
        fontFile ? std::make_unique<FreeTypeFontSource>(*fontFile) : std::make_unique<FreeTypeFontSource>();
#else
    // Builds without FreeType refuse --font and run with a null font source.
    if (fontFile) return usageError("this build draws no text; --font is not available");
    std::unique_ptr<FontSource> fonts;
#endif

    if (!headless) {
        // Headless-only options are refused before the display is checked, so a mistaken windowed
        // command exits with 2 rather than 4.
        if (headlessOptions.until || inputPath || settingsPath || !headlessOptions.screenshots.empty() ||
            tracePath || holdSkip || audioOut || speechLogPath || !headlessOptions.choices.empty())
            return usageError("--until, --input, --screenshot, --settings, --trace, --skip, --choices, "
                              "--audio-out and --speech-log need --headless");
#ifdef VESKAR_HAVE_QT
        // Exits with kExitNoDisplay, the code 4 the help text lists.
        if (!hasDisplay()) {
            std::cerr << "veskar: no display: use --headless or set DISPLAY\n";
            return kExitNoDisplay;
        }
        // The movie player, the speech object and the font source are locals here, so they outlive
        // runDesktop, which only receives pointers to them. The audio device is passed as a
        // factory, so runDesktop decides when the OpenAL device is built.
        ModuleMoviePlayer movies(ModuleMoviePlayer::defaultCandidates());
#ifdef VESKAR_HAVE_SPEECHD
        SpeechDispatcherSpeech speech;
#else
        NullSpeech speech; // self-voicing says once that speech is unavailable
#endif
        return runDesktop(argc, argv,
                          DesktopStart{gameDir, seed, fonts.get(),
                                       [] { return std::make_unique<OpenAlAudioDevice>(); }, &movies, startAt,
                                       positionFile, &speech});
#else
        // Without Qt a windowed run is a usage error.
        return usageError("this build has no desktop window; use --headless");
#endif
    }

    // A headless run needs the folder named, unlike a windowed one, which can pick it from a list.
    if (!gameDir) return usageError("--headless needs a game folder");
    if (inputPath) {
        // The input file is read with a size cap and parsed before anything else is built. A bad
        // file exits with 2, and the file's path is put in front of the parse message.
        auto bytes = readWholeFile(*inputPath, kMaxInputScriptBytes);
        if (!bytes) return usageError(bytes.error());
        auto parsed =
            parseInputScript(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!parsed) return usageError(inputPath->string() + ": " + parsed.error());
        headlessOptions.input = std::move(*parsed);
    }

    // With --skip the host also answers each choice with its first entry once the input is used
    // up.
    headlessOptions.takeFirstChoice = holdSkip;
    // Built from the parsed answers before the options are moved into the host on the next line,
    // after which headlessOptions must not be read.
    HeadlessDialogs dialogs(headlessOptions.input.configAnswers, headlessOptions.input.nameAnswers);
    HeadlessHost host(std::move(headlessOptions));
    IniSettingsStore store(settingsPath);
    // Runs on the host's clock, so anything recorded follows virtual time rather than wall time.
    VirtualAudioDevice audio(host.clock());
    // Recording starts before the engine exists, so the WAV covers the whole run.
    if (audioOut) audio.startRecording();
#ifdef VESKAR_HAVE_FFMPEG
    ModuleMoviePlayer movies(ModuleMoviePlayer::defaultCandidates());
    MoviePlayer* moviePlayer = &movies;
#else
    MoviePlayer* moviePlayer = nullptr; // movies are skipped
#endif
    // Everything handed to the platform is declared above in main and stays in scope until main
    // returns, past host.run().
    Platform platform{host, host.clock(), store, audio, fonts.get(), moviePlayer};
    platform.dialogs = &dialogs;
    // The stream and the log are declared outside the if so they last through the run.
    // platform.speech points at the log placed in the optional.
    std::ofstream speechLogFile;
    std::optional<SpeechLog> speechLog;
    if (speechLogPath) {
        speechLogFile.open(*speechLogPath, std::ios::binary | std::ios::trunc);
        // A speech log that cannot be opened exits with 1 before the engine is built.
        if (!speechLogFile) {
            std::cerr << "veskar: cannot write the speech log '" << speechLogPath->string() << "'\n";
            return 1;
        }
        platform.speech = &speechLog.emplace(host.clock(), speechLogFile);
    }
    // A missing seed defaults to 0, so repeated headless runs of the same game match. The last
    // option records whether a speech log was asked for, which the help says turns self-voicing
    // on.
    Engine engine(platform, EngineOptions{*gameDir, seed.value_or(0), tracePath, holdSkip, startAt,
                                          positionFile, speechLogPath.has_value()});
    // The engine must be attached before run. run then drives it until the game ends, --until runs
    // out or input runs dry, and its result becomes the exit code.
    host.attach(engine);
    int code = host.run();
    // The WAV is written after any run, whatever its code. A write problem replaces that code with
    // 1, even a code of 5.
    if (audioOut) {
        if (auto problem = audio.writeRecording(*audioOut)) {
            std::cerr << "veskar: " << *problem << '\n';
            code = 1;
        }
    }
    return code;
}
