#pragma once
// The choice lines of `select` and `clickmap`: the block that follows the
// command. Each line beginning with "{" offers one choice; its body runs up to
// the next "{" line; the first line beginning with "}" closes the block.
//
//   {(V001>=2)text     offered only while the condition holds
//   {$3                the text of string slot 3
//   {@5                (clickmap) taken by itself after 5 x 20 ticks

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace veskar {

constexpr int kMaxChoices = 32;
constexpr std::size_t kChoiceTextMax = 64;

struct ChoiceLine {
    enum class Kind { Text, Slot, Auto };
    Kind kind = Kind::Text;
    // The condition with its parentheses, "(V001>=2)"; empty when none.
    std::string_view condition;
    // Text: at most 64 bytes, cut at a whole character.
    std::string text;
    int slot = 0;           // Slot: 0-9 (anything else reads as 0)
    std::int32_t count = 0; // Auto: the number after "@"
    // Offset of the line after the choice line: where the choice's body begins.
    std::int32_t bodyStart = 0;
};

// Reads the choice lines of the block that starts at `from` in `script`
// (NUL-separated lines). Stops at the first line beginning with "}" or at the
// end of the script. "@" lines are auto choices only where `autoChoices`.
std::vector<ChoiceLine> readChoiceLines(std::span<const std::uint8_t> script, std::int32_t from,
                                        bool autoChoices);

} // namespace veskar
