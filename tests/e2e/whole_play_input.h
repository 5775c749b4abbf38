#pragma once
// The input that plays the demo to its end along its first way through the
// choices: a move and a click every 300 ms on the three places where the
// first bar of each kind of choice lies.

#include <string>
#include <utility>

namespace veskar::test {

inline std::string wholePlayInput() {
    const std::pair<int, int> points[] = {{400, 175}, {700, 250}, {600, 340}};
    std::string text;
    int i = 0;
    for (int t = 500; t < 300000; t += 300, ++i) {
        const auto [x, y] = points[i % 3];
        const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
        text += std::to_string(t) + " move " + at + std::to_string(t + 20) + " click left " + at;
    }
    return text;
}

} // namespace veskar::test
