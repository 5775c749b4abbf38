#pragma once
// What the game waits for when only the player can end the wait: a headless
// run with no input left stops there instead of waiting forever.

#include <optional>
#include <string>
#include <string_view>

namespace veskar {

class Engine;

// What the game waits for ("a click", "a choice" ...), or nothing while it
// goes on by itself (a timed wait, a voice, auto or skip mode, an automatic
// choice, an effect running).
std::optional<std::string_view> inputWait(Engine& engine);

// A choice the run can take by itself: a `select`, a `clickmap` or the map.
struct OpenChoice {
    int count = 0; // entries offered, numbered from 1
    int first = 1; // what "the first choice" takes; 0 on the map: leave it, every exit leads back
};
std::optional<OpenChoice> openChoice(Engine& engine);
// Takes entry `item` of the open choice as a click on it would (0 leaves the
// map); false when there is no such entry. Returns what was taken, for the log.
std::optional<std::string> takeOpenChoice(Engine& engine, int item);

} // namespace veskar
