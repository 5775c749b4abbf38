#pragma once
// The input that plays the demo to its end by keys alone, along its first
// way through the choices: every 300 ms, Up (at a choice or on the map it
// puts the pointer on the first bar, region or place; elsewhere it does
// nothing) and Return (go on; at a choice, take the one under the pointer).
// The title's first bar is "はじめから", and on the island map the first
// exit of each place leads to a place not visited yet.

#include <string>
#include <vector>

namespace veskar::test {

// One key pressed and let go at `t`.
inline std::string keyAt(int t, const std::string& key) {
    return std::to_string(t) + " key down " + key + "\n" + std::to_string(t + 10) + " key up " + key + "\n";
}

// `keys` pressed in turn, 20 ms apart, every 300 ms from `from` to `until`.
inline std::string everyStep(int from, int until, const std::vector<std::string>& keys) {
    std::string text;
    for (int t = from; t < until; t += 300) {
        int at = t;
        for (const std::string& key : keys) {
            text += keyAt(at, key);
            at += 20;
        }
    }
    return text;
}

inline std::string wholePlayInput() { return everyStep(500, 300000, {"Up", "Return"}); }

} // namespace veskar::test
