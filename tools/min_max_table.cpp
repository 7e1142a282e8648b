/*
 * Builds the text table of current, smallest, largest and spread for a set of live readings, and
 * steps the seconds counter that goes with it. Min_Max_Live_Readings takes a snapshot;
 * Min_Max_Table::Update counts a reading into its extremes first and then formats the row from
 * them. The extremes stay in the table object between calls until Reset. The row helpers keep no
 * state of their own.
 */
#include "tools/min_max_table.h"

#include <algorithm>
#include <cstdlib>

#include "link/live_data.h"
#include "tools/fixed_number_text.h"

namespace {

constexpr int Significant_Digits = 5;

constexpr Min_Max_Scale Integer{1, 0};
constexpr Min_Max_Scale Milliseconds{1000, 3};
constexpr Min_Max_Scale Hundredths{100, 2};
constexpr Min_Max_Scale Tenths{10, 1};

struct Fixed_Row {
    const char* Name;
    Min_Max_Scale Scale;
    std::int32_t Min_Max_Readings::*Reading;
};

// Entry i shares its index with fixed_[i] in Min_Max_Table, so the order here is both the row
// order of the table and the key to the extremes. A new row needs Min_Max_Fixed_Rows raised as
// well.
constexpr std::array<Fixed_Row, Min_Max_Fixed_Rows> Fixed_Rows{{
    {"RPM", Integer, &Min_Max_Readings::RPM},
    {"Gas (ms)", Milliseconds, &Min_Max_Readings::Gas_Avg},
    {"Petrol (ms)", Milliseconds, &Min_Max_Readings::Petrol_Avg},
    {"Power (V)", Hundredths, &Min_Max_Readings::Power},
    {"Liambda (V)", Hundredths, &Min_Max_Readings::Lambda},
    {"Vaporizer press.(bar)", Hundredths, &Min_Max_Readings::Pressure_Vap},
    {"Collector press.(bar)", Hundredths, &Min_Max_Readings::Pressure_Collector},
    {"Different press.(bar)", Hundredths, &Min_Max_Readings::Pressure_Differential},
    {"Vaporizer temper.(\u00B0C)", Tenths, &Min_Max_Readings::Temp_Vap},
    {"Gas temper.(\u00B0C)", Tenths, &Min_Max_Readings::Temp_Gas},
}};

QString Number_Text(const Min_Max_Scale& scale, std::int64_t value)
{
    if (scale.Divisor <= 1)
        return QString::number(value);
    return Fixed_Number_Text(static_cast<double>(value) / scale.Divisor, Significant_Digits, scale.Decimals);
}

// The name field includes its leading colon and blank, which leaves 22 characters for the name.
// The widths add up to 24 + 4 * (3 + 11) + 2 = 82.
QString Line(const QString& name, const QString& a, const QString& b, const QString& c, const QString& d)
{
    const QString sep = QStringLiteral(" : ");
    return Min_Max_Field(Min_Max_Name_Width, QStringLiteral(": ") + name) + sep
           + Min_Max_Field(Min_Max_Number_Width, a) + sep + Min_Max_Field(Min_Max_Number_Width, b) + sep
           + Min_Max_Field(Min_Max_Number_Width, c) + sep + Min_Max_Field(Min_Max_Number_Width, d)
           + QStringLiteral(" :");
}

}  // namespace

QString Min_Max_Field(int width, const QString& text)
{
    if (text.size() > width)
        return text.left(width) + QLatin1Char(' ');
    return text.leftJustified(width, QLatin1Char(' '));
}

QString Min_Max_Separator()
{
    // 13 dashes cover an 11-wide number and the blank on either side, so the colons line up with
    // those of Line: 1 + 24 + 1 + 4 * 14 = 82.
    const QString cell = QString(13, QLatin1Char('-')) + QLatin1Char(':');
    return QLatin1Char(':') + QString(Min_Max_Name_Width, QLatin1Char('-')) + QLatin1Char(':') + cell.repeated(4);
}

QString Min_Max_Header()
{
    return Line(QStringLiteral("Name"), QStringLiteral("Current"), QStringLiteral("Min"), QStringLiteral("Max"),
                QStringLiteral("Range"));
}

void Min_Max_Extremes::Count(std::int32_t reading)
{
    if (reading == 0)
        return;
    // The first counted reading sets both ends; starting from the initial 0 would hold Min at 0
    // for readings above it.
    if (!Counted) {
        Counted = true;
        Min = Max = reading;
        return;
    }
    Min = std::min(Min, reading);
    Max = std::max(Max, reading);
}

QString Min_Max_Row(const QString& name, const Min_Max_Scale& scale, std::int32_t current,
                    const Min_Max_Extremes& extremes)
{
    if (!extremes.Counted)
        return Line(name, Number_Text(scale, current), QString(), QString(), QString());
    // Widened before the subtraction: 2000000000 and -2000000000 are 4000000000 apart, too much
    // for 32 bits.
    const std::int64_t range = std::llabs(std::int64_t{extremes.Max} - extremes.Min);
    return Line(name, Number_Text(scale, current), Number_Text(scale, extremes.Min), Number_Text(scale, extremes.Max),
                Number_Text(scale, range));
}

Min_Max_Readings Min_Max_Live_Readings()
{
    Min_Max_Readings r;
    r.RPM = RPM_Current;
    r.Gas_Avg = Gas_Time_Avg;
    r.Petrol_Avg = Petrol_Time_Avg;
    r.Power = Power_Current;
    r.Lambda = Liambda_Current;
    r.Pressure_Vap = PressureVap_Current;
    r.Pressure_Collector = PressureCollector_Current;
    r.Pressure_Differential = PressureDifferential_Current;
    r.Temp_Vap = TempVap_Current;
    r.Temp_Gas = TempGas_Current;
    r.Gas_Time = Gas_Time;
    r.Petrol_Time = Petrol_Time;
    return r;
}

QString Min_Max_Cylinder_Row_Name(bool gas, int cylinder)
{
    return (gas ? QStringLiteral("Gas ") : QStringLiteral("Petrol ")) + QString::number(cylinder)
           + QStringLiteral(" (ms)");
}

void Min_Max_Table::Reset()
{
    fixed_.fill({});
    another_ = {};
    external_ = {};
}

QStringList Min_Max_Table::Update(const Min_Max_Options& options, const Min_Max_Readings& readings)
{
    QStringList lines{Min_Max_Separator(), Min_Max_Header(), Min_Max_Separator()};
    // A switched-off row is not counted either, so its extremes stand still until it is shown
    // again.
    if (options.External) {
        external_.Count(External_Reading);
        lines << Min_Max_Row(External_Name, Integer, External_Reading, external_) << Min_Max_Separator();
    }
    if (options.Another) {
        // Cylinder 0 becomes 1 and 9 becomes 8, which keeps k within 0..7.
        const auto k = static_cast<std::size_t>(std::clamp(options.Cylinder, 1, 8) - 1);
        const std::int32_t reading = options.Another_Gas ? readings.Gas_Time[k] : readings.Petrol_Time[k];
        // One set of extremes serves whichever cylinder and fuel is chosen, so readings from
        // different choices mix unless Reset runs in between.
        another_.Count(reading);
        lines << Min_Max_Row(Min_Max_Cylinder_Row_Name(options.Another_Gas, static_cast<int>(k) + 1), Milliseconds,
                             reading, another_)
              << Min_Max_Separator();
    }
    for (std::size_t i = 0; i < Fixed_Rows.size(); ++i) {
        const Fixed_Row& row = Fixed_Rows[i];
        const std::int32_t reading = readings.*row.Reading;
        fixed_[i].Count(reading);
        lines << Min_Max_Row(QString::fromUtf8(row.Name), row.Scale, reading, fixed_[i]);
    }
    lines << Min_Max_Separator();
    return lines;
}

bool Min_Max_Second_Tick(int& seconds, int limit, bool stop_after)
{
    // Judged before the increment: with limit 60 and stop_after set, the call that finds 59 raises
    // the counter to 60 and returns false.
    bool running = !(stop_after && seconds >= limit - 1);
    if (seconds >= Min_Max_Seconds_Limit)
        return false;
    ++seconds;
    return running;
}
