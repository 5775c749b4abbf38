#pragma once
// "Did you mean ...?" for names an author mistyped: commands, labels, keys,
// folders.

#include <string>
#include <string_view>
#include <vector>

namespace vsktool {

// Edits (insert, delete, replace, swap two neighbours) from `a` to `b`, ASCII
// letter case ignored.
std::size_t editDistance(std::string_view a, std::string_view b);

// The candidate closest to `word` within a small distance (1 for words of up
// to four characters, 2 beyond), or empty; the first of equally close ones.
std::string closestName(std::string_view word, const std::vector<std::string>& candidates);

// " (did you mean 'NAME'?)", or empty when nothing is close.
std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates);

} // namespace vsktool
