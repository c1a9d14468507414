/*
 * Holds the floating-point parsers to the rules of std::from_chars. One table of texts is run
 * through both the strtod form and FromChars, so the two cannot drift apart unnoticed, and a
 * separate case checks that parsing stops at the end of the range.
 */
#include "platform/core/CharConv.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace bg {
namespace {

struct FloatCase {
    std::string_view text;
    std::errc error;
    std::size_t consumed;
    double value; // what the target holds afterwards; it starts as 7
};

// What std::from_chars does for these texts; the strtod form must agree.
constexpr FloatCase kFloatCases[] = {
    {"0.25", std::errc{}, 4, 0.25},
    {"-1.5e2", std::errc{}, 6, -150},
    {"3", std::errc{}, 1, 3},
    {".5", std::errc{}, 2, 0.5},
    {"2.5kg", std::errc{}, 3, 2.5},
    {"0x10", std::errc{}, 1, 0},
    {"+1", std::errc::invalid_argument, 0, 7},
    {" 1", std::errc::invalid_argument, 0, 7},
    {"-", std::errc::invalid_argument, 0, 7},
    {"", std::errc::invalid_argument, 0, 7},
    {"abc", std::errc::invalid_argument, 0, 7},
    {"1e999", std::errc::result_out_of_range, 5, 7},
};

// The value starts as 7, so a failed parse that wrote to it would show. That includes 1e999, which
// consumes all five characters and still must leave the 7 in place.
template <typename Parse> void ExpectFloatCases(Parse parse) {
    for (const FloatCase& c : kFloatCases) {
        double value = 7;
        const auto [stop, error] = parse(c.text.data(), c.text.data() + c.text.size(), value);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(static_cast<std::size_t>(stop - c.text.data()), c.consumed) << c.text;
        EXPECT_EQ(value, c.value) << c.text;
    }
}

TEST(CharConvTest, FloatingPointFollowsFromCharsRules) {
    ExpectFloatCases([](const char* a, const char* b, double& v) { return FromCharsByStrtod(a, b, v); });
    ExpectFloatCases([](const char* a, const char* b, double& v) { return FromChars(a, b, v); });
}

// The characters after the range, ".75", would continue the number. strtod takes no end pointer,
// so the result must be 12 and the stop position two characters in.
TEST(CharConvTest, ReadsOnlyTheGivenRange) {
    constexpr std::string_view text = "12.75";
    float value = 0;
    const auto [stop, error] = FromCharsByStrtod(text.data(), text.data() + 2, value);
    EXPECT_EQ(error, std::errc{});
    EXPECT_EQ(stop, text.data() + 2);
    EXPECT_EQ(value, 12.0f);
}

} // namespace
} // namespace bg
