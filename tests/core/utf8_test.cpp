// UTF-8 to code points and back: every length of sequence, and what becomes
// of bytes that are not UTF-8.

#include <gtest/gtest.h>

#include <string>

#include "core/utf8.h"

namespace veskar {
namespace {

TEST(Utf8, EveryLengthRoundTrips) {
    const std::u32string points = {U'A', U'é', U'灯', U'　', U'𠮷', 0x10FFFF};
    std::string text;
    for (char32_t cp : points)
        appendUtf8(text, cp);
    EXPECT_EQ(text, "A\xC3\xA9\xE7\x81\xAF\xE3\x80\x80\xF0\xA0\xAE\xB7\xF4\x8F\xBF\xBF");
    EXPECT_EQ(decodeUtf8(text), points);
}

TEST(Utf8, WhatIsNotUtf8BecomesTheReplacementCharacter) {
    const struct {
        const char* what;
        std::string bytes;
        std::u32string points;
    } cases[] = {
        {"a stray continuation byte", "a\x80z", U"a\uFFFDz"},
        {"a lead byte followed by plain text",
         "\xE7"
         "ab",
         U"\uFFFDab"},
        {"a sequence cut off at the end", "ok\xE7\x81", U"ok\uFFFD"},
        {"a byte no sequence starts with", "\xFF!", U"\uFFFD!"},
        {"nothing", "", U""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(decodeUtf8(c.bytes), c.points) << c.what;
}

} // namespace
} // namespace veskar
