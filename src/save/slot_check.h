#pragma once
// Checks the bytes of a slot file before anything of them is used: a file
// that fails is refused whole, so a damaged save never half-loads.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace veskar {

// The size of the script of that name, or nothing when the game has none.
using ScriptSizeLookup = std::function<std::optional<std::size_t>(std::string_view name)>;

// Its size, the counts and positions of the interpreter record within their
// blocks, NUL-terminated names, a saved script that exists and positions
// inside that script. The error says what is wrong.
std::expected<void, std::string> checkSlotFile(std::span<const std::uint8_t> bytes,
                                               const ScriptSizeLookup& scriptSize);

} // namespace veskar
