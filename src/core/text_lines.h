#pragma once
// A definition text read line by line: a NUL or a line feed ends each line
// (a carriage return before it is dropped), and lines are numbered from 1 so
// that a message can name the one it is about.

#include <string_view>

namespace veskar {

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}

    bool atEnd() const { return pos_ >= text_.size(); }

    // The next line, or false at the end of the text.
    bool next(std::string_view& line) {
        if (pos_ >= text_.size()) return false;
        const std::size_t end = text_.find_first_of(std::string_view("\0\n", 2), pos_);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end;
        line = text_.substr(pos_, stop - pos_);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        pos_ = stop + 1;
        ++number_;
        return true;
    }
    // The number of the line `next` gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

} // namespace veskar
