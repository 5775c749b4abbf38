// The std::expected that builds without one in their standard library (the
// browser build) use instead. It is compiled here against the native
// standard library, in place of <expected>; every type it is instantiated
// with is local to this file, so none of its instantiations meets one of the
// standard library's in another file of this program.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/compat/expected"

namespace veskar {
namespace {

struct Problem {
    std::string what;
    bool operator==(const Problem&) const = default;
};
struct Value {
    std::vector<int> items;
    bool operator==(const Value&) const = default;
};
// Value and error of one type: which one is held must still be kept apart.
struct Text {
    std::string text;
    bool operator==(const Text&) const = default;
};

std::expected<Value, Problem> parse(int n) {
    if (n < 0) return std::unexpected(Problem{"negative"});
    return Value{std::vector<int>(static_cast<std::size_t>(n), 7)};
}

std::expected<void, Problem> check(int n) {
    if (n < 0) return std::unexpected(Problem{"negative"});
    return {};
}

std::expected<Text, Text> echo(bool ok) {
    if (!ok) return std::unexpected(Text{"error"});
    return Text{"value"};
}

TEST(ExpectedFallback, HoldsAValueOrAnError) {
    const auto good = parse(2);
    ASSERT_TRUE(good.has_value());
    EXPECT_TRUE(static_cast<bool>(good));
    EXPECT_EQ(good->items.size(), 2u);
    EXPECT_EQ((*good).items[1], 7);
    EXPECT_EQ(good.value(), (Value{{7, 7}}));

    const auto bad = parse(-1);
    ASSERT_FALSE(bad.has_value());
    EXPECT_EQ(bad.error().what, "negative");
    EXPECT_EQ(bad.value_or(Value{{1}}), (Value{{1}}));
    EXPECT_THROW((void)bad.value(), std::bad_expected_access<Problem>);

    EXPECT_TRUE(check(0).has_value());
    EXPECT_EQ(check(-1).error().what, "negative");
    EXPECT_THROW(check(-1).value(), std::bad_expected_access<Problem>);
}

TEST(ExpectedFallback, KeepsValueAndErrorOfOneTypeApart) {
    const struct {
        bool ok;
        bool hasValue;
        const char* text;
    } cases[] = {{true, true, "value"}, {false, false, "error"}};
    for (const auto& c : cases) {
        const auto got = echo(c.ok);
        EXPECT_EQ(got.has_value(), c.hasValue);
        EXPECT_EQ(got.has_value() ? got->text : got.error().text, c.text);
    }
}

TEST(ExpectedFallback, MovesCopiesAndReassigns) {
    auto a = parse(3);
    auto moved = std::move(a).value();
    EXPECT_EQ(moved.items.size(), 3u);

    std::expected<Value, Problem> b = parse(-1);
    b = Value{{4}};
    ASSERT_TRUE(b.has_value());
    EXPECT_EQ(b->items, std::vector<int>{4});
    b = std::unexpected(Problem{"again"});
    ASSERT_FALSE(b.has_value());
    EXPECT_EQ(b.error().what, "again");
    b.emplace(Value{{5, 6}});
    EXPECT_EQ(b->items.size(), 2u);

    const std::expected<Value, Problem> copy = b;
    EXPECT_EQ(copy, b);
    EXPECT_EQ(copy, (Value{{5, 6}}));
    EXPECT_FALSE(copy == std::unexpected(Problem{"again"}));
}

} // namespace
} // namespace veskar
