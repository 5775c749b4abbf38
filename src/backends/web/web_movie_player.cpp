#include "backends/web/web_movie_player.h"

#include <emscripten.h>

namespace veskar {

namespace {

// The movie and the versions of it beside it that the page may play instead,
// read from the page's file system; web/movie.js plays the first the browser
// can. 1 when one plays, otherwise 0 with the reason in VeskarMovie.error.
// (No arrow functions here: the preprocessor would split their "=>".)
EM_ASYNC_JS(int, veskarMovieOpen, (const char* path, int withSound, double gain), {
    const wanted = UTF8ToString(path);
    const dot = wanted.lastIndexOf(".");
    const stem = dot > wanted.lastIndexOf("/") ? wanted.slice(0, dot) : wanted;
    const candidates = [];
    const names = [];
    for (const name of[wanted, stem + ".webm", stem + ".mp4", stem + ".ogv"]) {
        if (names.indexOf(name) >= 0) continue;
        names.push(name);
        try {
            if (FS.isFile(FS.stat(name).mode)) candidates.push({name, bytes : FS.readFile(name)});
        } catch (e) {
            // not there
        }
    }
    return (await VeskarMovie.open(candidates, withSound != 0, gain)) ? 1 : 0;
});

EM_JS(int, veskarMovieErrorSize, (), { return lengthBytesUTF8(VeskarMovie.error || ""); });
EM_JS(void, veskarMovieError, (char* out, int size), { stringToUTF8(VeskarMovie.error || "", out, size); });
EM_JS(int, veskarMoviePlaying, (), { return VeskarMovie.playing() ? 1 : 0; });
EM_JS(void, veskarMovieClose, (), { VeskarMovie.close(); });

} // namespace

bool WebMoviePlayer::open(const std::filesystem::path& path, bool withSound, std::string& error) {
    if (veskarMovieOpen(path.c_str(), withSound ? 1 : 0, gain_ ? gain_() : 1.0) != 0) return true;
    const int size = veskarMovieErrorSize();
    error.assign(static_cast<std::size_t>(size) + 1, '\0');
    veskarMovieError(error.data(), size + 1);
    error.resize(static_cast<std::size_t>(size));
    if (error.empty()) error = "the browser cannot play it";
    return false;
}

bool WebMoviePlayer::playing(std::uint32_t) { return veskarMoviePlaying() != 0; }

void WebMoviePlayer::close() { veskarMovieClose(); }

} // namespace veskar
