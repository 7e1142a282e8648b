/*
 * Formats a double with fixed decimals when its integer digits fit the precision, otherwise as a
 * mantissa with an exponent. Both ways work with a plain dot, and the locale's decimal point goes
 * in last.
 */
#include "tools/fixed_number_text.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

QString Fixed_Number_Text(double value, int precision, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    precision = std::max(precision, 1);
    QString text;
    const double magnitude = std::fabs(value);
    // Below 1 the logarithm would be negative, or minus infinity for 0, so one digit is counted;
    // 123.4 gives floor(2.09) + 1 = 3.
    const int integer_digits = magnitude < 1 ? 1 : static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    if (integer_digits > precision) {
        // Mantissa with precision - 1 decimals and a three-digit exponent.
        const QString e = QString::number(value, 'E', precision - 1);
        const qsizetype at = e.indexOf(QLatin1Char('E'));
        const QChar sign = e.at(at + 1);
        const QString digits = e.mid(at + 2);
        // Qt writes at least two exponent digits, so E+08 is padded to E+008.
        text = e.left(at + 1) + sign + digits.rightJustified(3, QLatin1Char('0'));
    } else {
        // Rounded to the precision first: 123.456 with 5 digits and 3 decimals is 123.460.
        const double rounded = QString::number(value, 'g', precision).toDouble();
        text = QString::number(rounded, 'f', std::max(decimals, 0));
        bool all_zero = true;
        for (const QChar c : text)
            all_zero = all_zero && (c == QLatin1Char('0') || c == QLatin1Char('.') || c == QLatin1Char('-'));
        if (all_zero && text.startsWith(QLatin1Char('-')))
            text.remove(0, 1);  // no "-0.00"
    }
    return text.replace(QLatin1Char('.'), QLocale().decimalPoint());
}
