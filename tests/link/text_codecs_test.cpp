// Text and number operations the pages use to read what the user typed.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "link/calc_unit.h"

namespace {

// Truncation goes toward zero but works on the value as displayed: 2.9999999999999996 counts as 3,
// while 2.7 gives 2 and -2.7 gives -2. Values beyond the int range stop at its limits, and NaN
// gives 0.
TEST(Float_To_Int, Truncates_The_Shown_Value)
{
    struct Case {
        double v;
        int expected;
    };
    for (const Case c : {Case{0.0, 0}, Case{2.9999999999999996, 3}, Case{2.7, 2}, Case{-2.7, -2}, Case{1e-7, 0},
                         Case{2147483647.0, 2147483647}, Case{1e12, 2147483647}, Case{-1e12, -2147483647 - 1},
                         Case{std::numeric_limits<double>::quiet_NaN(), 0}})
        EXPECT_EQ(Float_To_Int(c.v), c.expected) << c.v;
    EXPECT_EQ(Percent_Of(1000, 255), 2550);
    // -101 * 50 / 100 is -50.5, and the fraction is dropped toward zero.
    EXPECT_EQ(Percent_Of(-101, 50), -50);
}

// A minus counts only as the first character, so "a-5" gives 5. Empty text is 0, but text without
// digits, or a number too large for int, gives no value.
TEST(Edit_Digits_To_Int, Keeps_A_Leading_Minus_And_The_Digits)
{
    struct Case {
        const char* text;
        std::optional<int> expected;
    };
    for (const Case& c : {Case{"", 0}, Case{"-12a3", -123}, Case{"a-5", 5}, Case{"1 000", 1000}, Case{"-", std::nullopt},
                          Case{"abc", std::nullopt}, Case{"99999999999", std::nullopt}, Case{"-2147483648", -2147483647 - 1}})
        EXPECT_EQ(Edit_Digits_To_Int(QString::fromLatin1(c.text)), c.expected) << c.text;
}

// The error is 0 on success, otherwise the position, counted from 1, of the first character that
// does not fit: 4 for the second separator in "1.5.3". Empty text reports 1, and a failed read
// gives the value 0.
TEST(Str_To_Real, Accepts_Either_Separator)
{
    struct Case {
        const char* text;
        double value;
        int error;
    };
    for (const Case& c : {Case{"1,5", 1.5, 0}, Case{"1.5", 1.5, 0}, Case{"-0,25", -0.25, 0}, Case{"2e3", 2000, 0},
                          Case{"abc", 0, 1}, Case{"1.5.3", 0, 4}, Case{"1,5,3", 0, 4}, Case{"", 0, 1}, Case{"12x", 0, 3}}) {
        // Starting at -1, which no case expects, exposes a call that leaves the error unset.
        int error = -1;
        const double v = Str_To_Real(QString::fromLatin1(c.text), error);
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    EXPECT_EQ(Comma_To_Point(QStringLiteral("1,2,3")), QStringLiteral("1.2.3"));
}

// Surplus fraction digits are cut, not rounded: "1.567" with 2 digits gives 156. "99999999.9"
// would scale to 9999999990, beyond int, and is an error. Unlike Str_To_Real, empty text is a
// valid 0.
TEST(Str_To_Fixed, Scales_By_The_Fraction_Digits)
{
    struct Case {
        const char* text;
        int digits;
        int value;
        bool error;
    };
    for (const Case& c : {Case{"1,5", 2, 150, false}, Case{"12", 2, 1200, false}, Case{"1.567", 2, 156, false},
                          Case{"-1.5", 1, -15, false}, Case{"", 2, 0, false}, Case{"1.5x", 2, 0, true},
                          Case{"0.05", 2, 5, false}, Case{"7", 0, 7, false}, Case{"99999999.9", 2, 0, true}}) {
        int error = -1;
        EXPECT_EQ(Str_To_Fixed(QString::fromLatin1(c.text), c.digits, error), c.value) << c.text;
        EXPECT_EQ(error != 0, c.error) << c.text;
    }
}

// One pixel per character, so widths are easy to follow.
int Chars(const QString& s)
{
    return static_cast<int>(s.size());
}

// The lines fit 20 pixels less than the width passed in: 25 leaves 5 characters, so "abcdefghij"
// is split into two fives. A blank at a break opens the next line.
TEST(Wrap_Text_Width, Breaks_At_Blanks_And_Ends_On_Long_Words)
{
    struct Case {
        int width;
        const char* text;
        const char* wrapped;
    };
    for (const Case& c : {Case{40, "short text", "short text"},
                          Case{30, "one two three four", "one two\n\r three\n\r four"},
                          Case{25, "abcdefghij xy", "abcde\n\rfghij\n\r xy"}, Case{21, "abc", "a\n\rb\n\rc"}})
        EXPECT_EQ(Wrap_Text_Width(c.width, QString::fromLatin1(c.text), Chars), QString::fromLatin1(c.wrapped))
            << c.text;
    // A CR LF pair becomes one blank, not two, and a trailing CR leaves none.
    EXPECT_EQ(Strip_CR_LF(QStringLiteral("a\r\nb\nc\r")), QStringLiteral("a b c"));
}

}  // namespace
