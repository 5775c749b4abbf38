/*
 * Picks the name in a list that is closest to a mistyped word. editDistance scores each candidate,
 * closestName keeps the nearest one within a limit set by the word's length, and didYouMean turns
 * it into the hint that messages append.
 */
#include "did_you_mean.h"

#include <algorithm>

namespace vsktool {

namespace {
char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
} // namespace

std::size_t editDistance(std::string_view a, std::string_view b) {
    // Optimal string alignment over three rows.
    std::vector<std::size_t> before(b.size() + 1), previous(b.size() + 1), current(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const bool same = folded(a[i - 1]) == folded(b[j - 1]);
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + (same ? 0 : 1)});
            if (i > 1 && j > 1 && folded(a[i - 1]) == folded(b[j - 2]) &&
                folded(a[i - 2]) == folded(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // The rows rotate: before takes row i-1, previous takes row i, and current reuses the
        // oldest buffer for the next pass to overwrite. The swap case reads row i-2 through
        // before, so "ab" to "BA" costs 1.
        before.swap(previous);
        previous.swap(current);
    }
    return previous[b.size()];
}

std::string closestName(std::string_view word, const std::vector<std::string>& candidates) {
    if (word.empty()) return {};
    const std::size_t limit = word.size() <= 4 ? 1 : 2;
    std::string best;
    // Starting at limit + 1 admits only distances up to the limit. d > 0 skips exact and case-only
    // matches, and the strict < keeps the first of equally close ones.
    std::size_t bestDistance = limit + 1;
    for (const auto& candidate : candidates) {
        const std::size_t d = editDistance(word, candidate);
        if (d > 0 && d < bestDistance) {
            bestDistance = d;
            best = candidate;
        }
    }
    return best;
}

std::string didYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string best = closestName(word, candidates);
    return best.empty() ? std::string() : " (did you mean '" + best + "'?)";
}

} // namespace vsktool
