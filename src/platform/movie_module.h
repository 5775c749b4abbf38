#pragma once
// The movie player lives in a shared module of its own, loaded at the first
// movie, so that a game without movies never maps the decoder's libraries.
// The module exports one C function under this name, which makes a new
// player (or null). The name carries the version of the MoviePlayer
// interface: a module built against another one is not found.

#include "platform/movie_player.h"

namespace veskar {

inline constexpr char kMovieModuleEntry[] = "veskar_movie_player_new_v1";
using MovieModuleEntry = MoviePlayer* (*)();

} // namespace veskar
