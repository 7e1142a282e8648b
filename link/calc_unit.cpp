/*
 * Converts typed text to numbers, does small integer arithmetic, and measures and wraps text for
 * display. Parse_Real and Parse_Int do the strict reading and report the 1-based position of the
 * first misfit, or 0. The public conversions put tolerance on top of them, accepting a comma or
 * dropping stray characters, and give 0 or no value on failure. No state is kept between calls.
 */
#include "link/calc_unit.h"

#include <QFontMetrics>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::int64_t Int32_Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t Int32_Min = std::numeric_limits<std::int32_t>::min();

// Accepts ASCII digits only, unlike QChar::isDigit. Parse_Int relies on this when it subtracts
// '0', and Parse_Real when it converts to Latin-1.
bool Is_Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Reads a real as the value files write it: blanks, sign, digits,
// an optional "." with digits, an optional exponent. Returns the 1-based
// position of the first character that does not belong, 0 when all do.
int Parse_Real(const QString& text, double& value)
{
    value = 0;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    int digits = 0;
    while (i < n && Is_Digit(text[i])) {
        ++i;
        ++digits;
    }
    if (i < n && text[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && Is_Digit(text[i])) {
            ++i;
            ++digits;
        }
    }
    // Digits on both sides of the point are counted together, so ".5" and "5." pass while "."
    // fails with position 2, one past its end.
    if (digits == 0)
        return i + 1;
    if (i < n && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int j = i + 1;
        if (j < n && (text[j] == QLatin1Char('+') || text[j] == QLatin1Char('-')))
            ++j;
        // An exponent mark needs at least one digit after it: "1e" fails with position 3.
        if (j >= n || !Is_Digit(text[j]))
            return j + 1;
        while (j < n && Is_Digit(text[j]))
            ++j;
        i = j;
    }
    if (i < n)
        return i + 1;
    value = std::strtod(text.mid(start).toLatin1().constData(), nullptr);
    return 0;
}

// An integer the same way: blanks, sign, digits; overflow fails at the digit
// that overflows.
int Parse_Int(const QString& text, std::int32_t& value)
{
    value = 0;
    const int n = static_cast<int>(text.size());
    int i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= n)
        return i + 1;
    std::int64_t v = 0;
    for (; i < n; ++i) {
        if (!Is_Digit(text[i]))
            return i + 1;
        v = v * 10 + (text[i].unicode() - '0');
        // Testing after every digit keeps v far inside 64 bits. -2147483648 is accepted, while
        // 2147483648 fails at position 10.
        if ((negative ? -v : v) > Int32_Max || (negative ? -v : v) < Int32_Min)
            return i + 1;
    }
    value = static_cast<std::int32_t>(negative ? -v : v);
    return 0;
}

bool Is_Separator(QChar c)
{
    return c == QLatin1Char('.') || c == QLatin1Char(',');
}

}  // namespace

std::int32_t Float_To_Int(double value)
{
    if (value == 0.0 || std::isnan(value))
        return 0;
    char buf[64];
    // Printing 15 significant digits removes binary noise before the fraction is cut off: 0.29 *
    // 100 is held as 28.999999999999996, prints as 29 and gives 29, not 28. Values beyond the
    // 32-bit range stop at its limits, infinities included.
    std::snprintf(buf, sizeof buf, "%.15g", value);
    const double shown = std::trunc(std::strtod(buf, nullptr));
    if (shown >= static_cast<double>(Int32_Max))
        return static_cast<std::int32_t>(Int32_Max);
    if (shown <= static_cast<double>(Int32_Min))
        return static_cast<std::int32_t>(Int32_Min);
    return static_cast<std::int32_t>(shown);
}

std::int32_t Percent_Of(std::int32_t a, std::uint8_t b)
{
    // The product is formed in 64 bits, as it can exceed 32. Division cuts toward zero: 50 percent
    // of 7 is 3, of -5 is -2.
    return static_cast<std::int32_t>(static_cast<std::int64_t>(a) * b / 100);
}

std::optional<std::int32_t> Edit_Digits_To_Int(const QString& text)
{
    if (text.isEmpty())
        return 0;
    QString digits;
    // A minus counts only as the very first character; everything else that is no digit is
    // dropped, so "-1 200" gives -1200 and "1.5" gives 15. Empty text is 0, but text without
    // digits gives no value.
    if (text[0] == QLatin1Char('-'))
        digits += QLatin1Char('-');
    for (const QChar c : text) {
        if (Is_Digit(c))
            digits += c;
    }
    std::int32_t value = 0;
    if (Parse_Int(digits, value) != 0)
        return std::nullopt;
    return value;
}

QString Comma_To_Point(const QString& text)
{
    QString out = text;
    out.replace(QLatin1Char(','), QLatin1Char('.'));
    return out;
}

double Str_To_Real(const QString& text, int& error)
{
    double value = 0;
    error = Parse_Real(text, value);
    // The reader stops at a comma, which is replaced by a point and read once more: "2,5" fails at
    // 2, then gives 2.5. The bounds test is needed because the position may lie one past the end.
    // A second separator, as in "1,2,3", still fails.
    if (error > 0 && error <= text.size() && Is_Separator(text[error - 1])) {
        QString again = text;
        again[error - 1] = QLatin1Char('.');
        error = Parse_Real(again, value);
    }
    return error == 0 ? value : 0.0;
}

std::int32_t Str_To_Fixed(const QString& text, int digits, int& error)
{
    int wanted = std::max(digits, 0);
    QString built;
    int last = static_cast<int>(text.size());  // 1-based position the copy ends after
    bool after_separator = false;
    for (int p = 1; p <= static_cast<int>(text.size()) && p <= last; ++p) {
        const QChar c = text[p - 1];
        if (Is_Separator(c)) {
            // Limits the copy to the wanted number of decimals; further ones are cut, not rounded.
            // With digits 2, "1,239" gives 123.
            last = p + wanted;
            after_separator = true;
            continue;
        }
        built += c;
        if (after_separator && wanted > 0)
            --wanted;
    }
    // Pads the missing decimals, so with digits 2 "1.5" gives 150 and "7" gives 700. The error
    // position counts in this built text, which has no separators.
    built += QString(wanted, QLatin1Char('0'));
    std::int32_t value = 0;
    error = Parse_Int(built, value);
    return error == 0 ? value : 0;
}

int Text_Width(const QString& text, const QFont& font)
{
    return QFontMetrics(font).horizontalAdvance(text);
}

int Text_Height(const QString& text, const QFont& font)
{
    // This boundingRect overload treats line breaks as ordinary characters, so wrapped text is
    // measured as a single line.
    return QFontMetrics(font).boundingRect(text).height();
}

QString Wrap_Text_Width(int width, const QString& text, const std::function<int(const QString&)>& measure)
{
    const int available = width - 20;
    if (measure(text) <= available)
        return text;
    QString result;
    QString rest = text;
    while (!rest.isEmpty()) {
        QString line = rest;
        while (line.size() > 1 && measure(line) > available) {
            const qsizetype blank = line.lastIndexOf(QLatin1Char(' '));
            // A blank at index 0 does not count: cutting there would leave an empty line and the
            // outer loop would never end. The blank at a break stays in rest and opens the next
            // line.
            if (blank > 0) {
                line.truncate(blank);
            } else {
                // One word wider than the line: break it where it stops fitting.
                qsizetype fit = 1;
                // Starts from one character, so each pass takes something off rest even when the
                // available width is zero or negative.
                while (fit < line.size() && measure(line.left(fit + 1)) <= available)
                    ++fit;
                line.truncate(fit);
                break;
            }
        }
        result += line;
        rest.remove(0, line.size());
        if (!rest.isEmpty())
            result += QStringLiteral("\n\r");
    }
    return result;
}

QString Wrap_Text_Width(int width, const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    return Wrap_Text_Width(width, text, [&](const QString& s) { return metrics.horizontalAdvance(s); });
}

QString Strip_CR_LF(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        // "\r\n" and the "\n\r" of Wrap_Text_Width both become one blank; a lone "\r" vanishes
        // without leaving one.
        if (c == QLatin1Char('\r'))
            continue;
        out += c == QLatin1Char('\n') ? QLatin1Char(' ') : c;
    }
    return out;
}
