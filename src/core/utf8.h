#pragma once
// UTF-8 to code points and back, for the few places that look at text one
// character at a time (code page conversion goes through the C library).

#include <string>
#include <string_view>

namespace veskar {

// The code points of `text`; each malformed or cut-off sequence gives U+FFFD.
std::u32string decodeUtf8(std::string_view text);

// Appends one code point, as one to four bytes.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace veskar
