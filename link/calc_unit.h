#pragma once
// Small text and number operations that the pages, the RPM-dependence grid,
// the password window and the wizard share.

#include <QFont>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The integer part (toward zero) of a real after rounding it to 15
// significant digits, as its decimal text shows it: 2.9999999999999996 gives 3.
// NaN gives 0; magnitudes beyond int32 are clamped.
std::int32_t Float_To_Int(double value);

// (a x b) div 100.
std::int32_t Percent_Of(std::int32_t a, std::uint8_t b);

// A leading "-" (first character only) and every decimal digit of the text,
// other characters dropped. An empty text gives 0; a text with no digit, or
// one whose digits do not fit an int32, gives nothing (the caller stores nothing).
std::optional<std::int32_t> Edit_Digits_To_Int(const QString& text);

// Every "," replaced by ".".
QString Comma_To_Point(const QString& text);

// A real with "." as the separator; a "," where parsing stops is read as ".".
// error: 0 on success, else the 1-based position where parsing failed (the
// value is then 0).
double Str_To_Real(const QString& text, int& error);

// The text as an integer scaled by 10^digits: "1,5" with 2 gives 150, "1.567"
// gives 156 (extra digits dropped). error as for Str_To_Real (the value is then 0).
std::int32_t Str_To_Fixed(const QString& text, int digits, int& error);

// Pixels of the text in that font on the screen.
int Text_Width(const QString& text, const QFont& font);
int Text_Height(const QString& text, const QFont& font);

// Breaks the text into lines that fit width - 20 pixels, at blanks; the blank
// at a break starts the next line and lines are joined by LF CR. A word wider
// than the line is broken where it stops fitting, so the result always ends.
QString Wrap_Text_Width(int width, const QString& text, const std::function<int(const QString&)>& measure);
QString Wrap_Text_Width(int width, const QString& text, const QFont& font);

// CR characters removed, each LF replaced by a blank.
QString Strip_CR_LF(const QString& text);
