// The one function the movie module shows the program that loads it.

#include <new>

#include "backends/ffmpeg/ffmpeg_movie_player.h"
#include "platform/movie_module.h"

extern "C" __attribute__((visibility("default"))) veskar::MoviePlayer* veskar_movie_player_new_v1() {
    return new (std::nothrow) veskar::FfmpegMoviePlayer();
}

// The name above is the one the loader asks for.
static_assert(sizeof(veskar::kMovieModuleEntry) == sizeof("veskar_movie_player_new_v1"));
