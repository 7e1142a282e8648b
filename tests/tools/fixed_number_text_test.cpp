/*
 * Checks that a number is rounded to its significant digits and then padded to a fixed count of
 * decimals, with the decimal point of the default locale, which is process-wide and so goes back
 * to the system's after each test.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "tools/fixed_number_text.h"

namespace {

struct Fixed_Case {
    double value;
    int precision;
    int decimals;
    const char* text;
};

class Fixed_Number : public ::testing::TestWithParam<Fixed_Case> {
protected:
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }
};

TEST_P(Fixed_Number, Rounds_To_The_Precision_Then_Pads_The_Decimals)
{
    const Fixed_Case& c = GetParam();
    EXPECT_EQ(Fixed_Number_Text(c.value, c.precision, c.decimals).toStdString(), c.text);
}

// 123.456 at 5 digits rounds to 123.46 and gets a padding 0; 123456.7 has six digits before the
// point, more than its 5, so it turns to the exponent form. A value rounded to zero loses its
// minus sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, Fixed_Number,
    ::testing::Values(Fixed_Case{3.456, 5, 3, "3.456"}, Fixed_Case{123.456, 5, 3, "123.460"},
                      Fixed_Case{5.0, 4, 2, "5.00"}, Fixed_Case{25.0, 4, 2, "25.00"},
                      Fixed_Case{100.0, 4, 2, "100.00"}, Fixed_Case{-5.5, 5, 1, "-5.5"},
                      Fixed_Case{-0.001, 5, 2, "0.00"}, Fixed_Case{0.0, 5, 3, "0.000"},
                      Fixed_Case{123456.7, 5, 1, "1.2346E+005"}, Fixed_Case{-2147483.648, 5, 3, "-2.1475E+006"}));

TEST(Fixed_Number_Locale, Uses_The_Locales_Decimal_Point)
{
    QLocale::setDefault(QLocale(QLocale::German));
    EXPECT_EQ(Fixed_Number_Text(3.456, 5, 3), QStringLiteral("3,456"));
    QLocale::setDefault(QLocale::system());
}

}  // namespace
