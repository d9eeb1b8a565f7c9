/*
 * Checks the text that Format and FormatFixed produce for numbers, strings and malformed patterns.
 * Most cases sit in tables of inputs and expected text, walked by one loop, so a new case is
 * usually one more row. The rounding tables rest on one rule: the exact stored binary value is
 * rounded, with a true half going away from zero.
 */
#include "engine/core/Format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <string>

namespace vk {
namespace {

TEST(FormatTest, FixedPatternsRoundTheExactValueHalfAwayFromZero)
{
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
        const char* why;
    } cases[] = {
        {"{0:0.0}", 2.25, "2.3", "an exact half rounds up, unlike printf"},
        {"{0:0.0}", 0.05, "0.1", "0.05 is stored as 0.05000000000000000277"},
        {"{0:0.00}", 2.675, "2.67", "2.675 is stored as 2.67499999999999982"},
        {"{0:0.0}", 1.45, "1.4", "1.45 is stored as 1.44999999999999995559"},
        {"{0:0.0}", 9.95, "9.9", "9.95 is stored as 9.94999999999999929"},
        {"{0:0.0}", 9.96, "10.0", "carry into a new digit"},
        {"{0:0.00}", 999.995, "1000.00", "999.995 is stored as 999.99500000000000455"},
        {"{0:0.000}", 1.0005, "1.000", "1.0005 is stored as 1.00049999999999994"},
        {"{0:0.00}", 0.125, "0.13", ""},
        {"{0:0}", 0.5, "1", ""},
        {"{0:0}", 2.5, "3", "half away from zero, not to even"},
        {"{0:0}", 0.49, "0", ""},
        {"{0:0.0}", -2.25, "-2.3", "negatives mirror positives"},
        {"{0:0}", -2.5, "-3", ""},
        {"{0:0.0}", -0.05, "-0.1", ""},
        {"{0:0.0}", -0.04, "0.0", "no negative zero"},
        {"{0:0.0}", 0.0, "0.0", ""},
        {"{0:0.00} m", 12.0, "12.00 m", ""},
        {"{0:0.0}", 1234567.89, "1234567.9", "no digit grouping in the invariant culture"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format(c.pattern, c.value), c.expected) << c.pattern << " " << c.value << ": " << c.why;
}

TEST(FormatTest, FloatArgumentsUseTheirOwnExactValue)
{
    // The same literal falls on different sides of the half by type: 1.45 as a double gives 1.4 in
    // the table above, but as a float gives 1.5. Each argument must be rounded from its own stored
    // value.
    EXPECT_EQ(Format("{0:0.0}", 1.45f), "1.5") << "1.45f is stored as 1.45000004768";
    EXPECT_EQ(Format("{0:0.0}", 9.95f), "9.9") << "9.95f is stored as 9.94999980926";
    EXPECT_EQ(Format("{0:0.0}", 2.25f), "2.3");
}

TEST(FormatTest, PlainFieldsAndPatternSyntax)
{
    // Without a pattern a float prints in short form, 0.1 rather than the digits of its stored
    // value. Fields that name no valid argument stay in the text unchanged instead of failing.
    struct Case {
        std::string actual, expected;
    } cases[] = {
        {Format("{0}", 42), "42"},
        {Format("{0}", -7), "-7"},
        {Format("{0}", 3000000000LL), "3000000000"},
        {Format("{0}", 2.5f), "2.5"},
        {Format("{0}", 0.1f), "0.1"},
        {Format("{0}", 853.0f), "853"},
        {Format("{0}", "abc"), "abc"},
        {Format("{0}", std::string("x y")), "x y"},
        {Format("{0:0.0}", 3), "3.0"},
        {Format("{0:0.0}", "text"), "text"},
        {Format("{0} m/s, {1:0.0} fps", 260, 853.02), "260 m/s, 853.0 fps"},
        {Format("{1} {0} {1}", "a", "b"), "b a b"},
        {Format("{{0}} is {0}", 5), "{0} is 5"},
        {Format("a}}b{{"), "a}b{"},
        {Format("{2} and {0}", 1), "{2} and 1"},
        {Format("{x} {-1} {}", 1), "{x} {-1} {}"},
        {Format("{99999999999999999999999}", 1), "{99999999999999999999999}"},
        {Format("{18446744073709551616}", 7), "{18446744073709551616}"}, // 2^64 must not wrap to {0}
        {Format("open {0", 1), "open {0"},
        {Format("lone } brace", 1), "lone } brace"},
        {Format("no fields"), "no fields"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected);
}

TEST(FormatTest, FixedTextOfExtremeValues)
{
    EXPECT_EQ(FormatFixed(1.0 / 0.0, 1), "Infinity");
    EXPECT_EQ(FormatFixed(-1.0 / 0.0, 1), "-Infinity");
    EXPECT_EQ(FormatFixed(0.0 / 0.0, 1), "NaN");
    // A negative number of places counts as zero, so 1.5 rounds away from zero to 2.
    EXPECT_EQ(FormatFixed(1.5, -2), "2");

    const std::string max = FormatFixed(DBL_MAX, 2);
    // DBL_MAX is about 1.8e308 and so has 309 digits before the point; the other three characters
    // are ".00".
    EXPECT_EQ(max.size(), 309u + 3u);
    EXPECT_EQ(max.substr(0, 6), "179769");
    EXPECT_EQ(max.substr(max.size() - 3), ".00");

    // Many places on a large value: every place is written, none left out or garbled.
    const std::string wide = FormatFixed(1e300, 250);
    // 1e300 has 301 digits, then the point, then 250 places, so the places begin at index 302. The
    // check is fatal because substr throws if the text is shorter than that.
    ASSERT_EQ(wide.size(), 301u + 1u + 250u);
    EXPECT_EQ(wide.substr(302), std::string(250, '0'));
}

} // namespace
} // namespace vk
