/*
 * Turns live link values into what the main window draws: locale-written text, colours, row
 * positions and LED patterns. Live_Dial_Value reads the current globals, while Live_Dial_Text
 * formats whatever value the caller passes. The switch panel works in two steps: Pult_Level_Now
 * copies configuration and live globals into a plain input, and Pult_Level_Of works out the LEDs
 * from that input. The only state kept here between calls is the set of locale signs in Fixed.
 */
#include "installer/live_display.h"

#include <QLocale>
#include <algorithm>
#include <cstdlib>

#include "record/configuration_record.h"
#include "config/configuration_show_rules.h"
#include "record/type_tables.h"
#include "link/link_state.h"
#include "link/live_averages.h"
#include "link/live_data.h"
#include "link/live_work_mode.h"

namespace drova {

namespace {

// Live_Dial_Row_Of uses the enum's value as an unchecked index, so the rows must stay in the order
// of Live_Dial: PressDiff has the value 3 and is the fourth row.
constexpr std::array<Live_Dial_Row, Live_Dial_Count> Rows = {{
    {Live_Dial::RPM, "Image_RPM", "Label_RPM", "Label_RPM_Dig", Dial_Scale_Kind::RPM},
    {Live_Dial::PressVap, "Image_PressVap", "Label_PressVap", "Label_PressVap_Dig", Dial_Scale_Kind::Pressure},
    {Live_Dial::PressColl, "Image_PressColl", "Label_PressColl", "Label_PressColl_Dig", Dial_Scale_Kind::Pressure},
    {Live_Dial::PressDiff, "Image_PressDiff", "Label_PressDiff", "Label_PressDiff_Dig", Dial_Scale_Kind::Pressure},
    {Live_Dial::TempVap, "Image_TempVap", "Label_TempVap", "Label_TempVap_Dig", Dial_Scale_Kind::Temperature},
    {Live_Dial::TempGas, "Image_TempGas", "Label_TempGas", "Label_TempGas_Dig", Dial_Scale_Kind::Temperature},
    {Live_Dial::Power, "Image_Power", "Label_Power", "Label_Power_Dig", Dial_Scale_Kind::Voltage},
}};

// A whole number of hundredths (or tenths) with its decimals, as the
// locale writes it. The read-outs show new values with every answer, and
// the locale's formatting asks the system for its signs every time: the
// signs are taken once a locale and the digits written here, where the
// locale would write the same (Western digits, no group separator below
// a thousand); anything else is the locale's own formatting.
QString Fixed(std::int32_t scaled, int decimals)
{
    struct Signs {
        QLocale Locale;
        QString Point, Minus;
        bool Western = false;
    };
    // The empty Point makes the first call fill the signs, even when the default locale is the C
    // one.
    static Signs signs{QLocale::c(), QString(), QString(), false};
    const QLocale locale;
    if (signs.Point.isEmpty() || !(signs.Locale == locale)) {
        signs.Locale = locale;
        signs.Point = locale.decimalPoint();
        signs.Minus = locale.negativeSign();
        signs.Western = locale.zeroDigit() == QLatin1String("0") && !signs.Point.isEmpty();
    }
    std::int64_t unit = 1;
    for (int d = 0; d < decimals; ++d)
        unit *= 10;
    // Widened before abs, because the magnitude of the smallest 32-bit value does not fit in 32
    // bits.
    const std::int64_t magnitude = std::abs(static_cast<std::int64_t>(scaled));
    // With two decimals unit is 100, so the short path ends at 99999, written 999.99; 100000 would
    // be 1000.00 and may need a group separator.
    if (!signs.Western || (decimals != 1 && decimals != 2) || magnitude >= 1000 * unit)
        return locale.toString(double(scaled) / double(unit), 'f', std::max(decimals, 0));
    QString text;
    // The sign comes from scaled and not from the whole part: -50 hundredths has the whole part 0
    // and must still read -0.50.
    if (scaled < 0)
        text += signs.Minus;
    text += QString::number(magnitude / unit);
    text += signs.Point;
    const QString fraction = QString::number(magnitude % unit);
    // 105 hundredths leave a fraction of 5, which needs this zero to read 1.05 and not 1.5. With
    // one decimal the fraction is a single digit already.
    if (decimals == 2 && fraction.size() < 2)
        text += QLatin1Char('0');
    return text + fraction;
}

// The software sensor's count on the LEDs: the counter's top 11 bits.
constexpr int Level_Soft_Shift = 21;
constexpr std::uint8_t Level_Mode_Work = 8;
constexpr int Mode_Petrol = 1, Mode_Automat = 2, Mode_Gas = 4;

}  // namespace

const std::array<Live_Dial_Row, Live_Dial_Count>& Live_Dial_Rows()
{
    return Rows;
}

const Live_Dial_Row& Live_Dial_Row_Of(Live_Dial dial)
{
    return Rows[static_cast<std::size_t>(dial)];
}

std::int32_t Live_Dial_Value(Live_Dial dial)
{
    switch (dial) {
    case Live_Dial::RPM:
        return RPM_Current;
    case Live_Dial::PressVap:
        return PressureVap_Current;
    case Live_Dial::PressColl:
        return PressureCollector_Current;
    case Live_Dial::PressDiff:
        return PressureDifferential_Current;
    case Live_Dial::TempVap:
        return TempVap_Current;
    case Live_Dial::TempGas:
        return TempGas_Current;
    case Live_Dial::Power:
        return Power_Current;
    }
    // Reached only by a value outside the cases above; a new dial without its own case would read
    // 0.
    return 0;
}

// The same number reads differently by dial: 853 is 85.3 as a temperature and 8.53 as a pressure
// or voltage. The speed bypasses the locale, so it gets no group separator.
QString Live_Dial_Text(Live_Dial dial, std::int32_t value)
{
    switch (dial) {
    case Live_Dial::RPM:
        return QString::number(value);
    case Live_Dial::TempVap:
    case Live_Dial::TempGas:
        return Fixed(value, 1);
    default:
        return Fixed(value, 2);
    }
}

QColor Live_Dial_Colour(Live_Dial dial)
{
    // The hues the workshop's displays use (blue speed, teal pressures and
    // voltage, maroon temperatures), light enough for the dark faces.
    switch (dial) {
    case Live_Dial::RPM:
        return QColor(96, 168, 255);
    case Live_Dial::TempVap:
    case Live_Dial::TempGas:
        return QColor(240, 128, 108);
    default:
        return QColor(40, 206, 196);
    }
}

QString Lambda_Text(std::int32_t centivolts)
{
    return Fixed(centivolts, 2);
}

QColor Lambda_Colour()
{
    return QColor(206, 140, 255);
}

int Injector_Rows(int inject_num)
{
    // The main window's panels hold six rows; an eight-cylinder ECU shows its first six.
    constexpr int Rows_Shown_Max = 6;
    return std::min(Counted_Cylinders(inject_num), Rows_Shown_Max);
}

QString Injector_Time_Text(std::int32_t us)
{
    return Fixed(us / 10, 2);
}

Row_Place Injector_Row_Place(int row, int rows, int area_top, int area_height)
{
    constexpr int Gap = 3;
    // Keeps the division below from dividing by zero when there are no rows.
    rows = std::max(rows, 1);
    const int height = (area_height - Gap * (rows - 1)) / rows;
    // Pixels lost to the division are split above and below. Four rows in a height of 100 are 22
    // high, 3 pixels remain, and the first row starts 1 below area_top.
    const int first = area_top + (area_height - rows * height - Gap * (rows - 1)) / 2;
    return {first + (height + Gap) * row, height};
}

std::optional<Pult_Mode_Look> Pult_Mode_Look_Of(int work_mode)
{
    switch (work_mode) {
    case Mode_Petrol:
        return Pult_Mode_Look{{0, 0, 0, 0, 0, 0, 1}, 0};
    case Mode_Automat:
        return Pult_Mode_Look{{0, 0, 0, 0, 0, 1, 1}, 500};
    case Mode_Gas:
        return Pult_Mode_Look{{0, 1, 1, 1, 1, 1, 0}, 2000};
    default:
        return std::nullopt;
    }
}

// Every LED starts at -1, so what is not written here stays as it is on the panel. The analogue
// path writes red and green without testing Work_Mode, so the caller decides when that result
// applies.
Pult_Level_Output Pult_Level_Of(const Pult_Level_Input& in)
{
    Pult_Level_Output out;
    const auto put = [&out](const Level_Leds_Lit& lit) {
        out.Leds[Pult_Led_Red] = lit.Red ? 1 : 0;
        for (int k = 1; k <= 5; ++k)
            out.Leds[static_cast<std::size_t>(k)] = lit.Green[static_cast<std::size_t>(k - 1)] ? 1 : 0;
    };
    if (!in.Software) {
        put(Level_Leds_For(in.Level, in.Thresholds, in.Invert));
        return out;
    }
    const bool gas = in.Work_Mode == Mode_Gas;
    // The shift leaves 0 to 2047, so the cast cannot overflow; a counter of 6291456 gives 3.
    const std::int32_t count = gas ? static_cast<std::int32_t>(in.Counter >> Level_Soft_Shift) : 0;
    out.Level_Current = count;
    // In any other level mode the count is still reported, but the LEDs keep their state.
    if (gas && in.Level_Mode == Level_Mode_Work) {
        out.Leds[Pult_Led_Yellow] = 0;
        put(Level_Leds_By_Reference(count, in.Etalon));
    }
    return out;
}

Pult_Level_Input Pult_Level_Now()
{
    const Configuration_Class& c = Configuration;
    Pult_Level_Input in;
    in.Software = c.Level_Type == Level_Type_Software;
    in.Level = Level_Code;
    in.Thresholds = {c.Level1, c.Level2, c.Level3, c.Level4, c.Level5};
    in.Invert = c.Level_Invert;
    in.Counter = Level_Soft_Raw;
    in.Work_Mode = Work_Mode;
    in.Level_Mode = Level_Mode[0];
    in.Etalon = c.Level_Etalon;
    return in;
}

}  // namespace drova
