#pragma once
// The field lists of `manpu` and `sprmv`: text cut at "," and ":", each field
// with the number it starts with.

#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

namespace veskar {

constexpr int kMaxSplitFields = 32;
constexpr std::size_t kSplitFieldLength = 31;
// The value of a field that holds no number, or is missing.
constexpr std::int32_t kNoFieldValue = -99999;

struct SplitFieldList {
    int count = 0;
    std::array<std::string, kMaxSplitFields> text;
    // The leading number of a field when it starts with "0" or the number is
    // not 0; otherwise (and for missing fields) kNoFieldValue.
    std::array<std::int32_t, kMaxSplitFields> value;

    std::string_view field(int i) const {
        return i >= 0 && i < count ? std::string_view(text[static_cast<std::size_t>(i)]) : std::string_view{};
    }
    std::int32_t number(int i) const {
        return i >= 0 && i < count ? value[static_cast<std::size_t>(i)] : kNoFieldValue;
    }
};

// Blanks before a field are skipped and a field is cut to 31 bytes. More than
// 32 fields is refused with a message; an empty text gives no field.
std::expected<SplitFieldList, std::string> SplitFields(std::string_view text);

} // namespace veskar
