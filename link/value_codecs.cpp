#include "link/value_codecs.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "record/configuration_record.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "record/read_bytes.h"
#include "platform/state_reset.h"

double Press_Factor = 1.0;

namespace {

// The ECU's scales as extended-precision factors; with these, code 1023 decodes
// to exactly 500 and 2500.
constexpr long double Volts_Per_Code = 0.48875855327468230695L;       // 500 / 1023
constexpr long double Sensitiv_Per_Code = 2.4437927663734115348L;     // 2500 / 1023
constexpr long double Counts_Per_Millivolt = 0.2046L;                 // 1023 / 5000

constexpr int Code_Mask = 0x3FF;
constexpr int Code_Max = 1023;

std::int32_t Clamp_To_Int(long double v)
{
    if (std::isnan(v))
        return 0;
    if (v >= static_cast<long double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (v <= static_cast<long double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);  // toward zero
}

// Raw counts per bar of the pressure sensor; 0 or less means unusable (a
// sensor scale of 0 from a file, or a damaged value).
long double Pressure_Counts_Per_Bar(int pressure_1_bar, double press_factor)
{
    return static_cast<long double>(pressure_1_bar) * Counts_Per_Millivolt * static_cast<long double>(press_factor);
}

long double Pressure_Counts_Per_Bar()
{
    return Pressure_Counts_Per_Bar(Configuration.Pressure_1_Bar, Press_Factor);
}

// The decoded hundredths of a bar of a raw code, unmasked.
std::int64_t Pressure_Of_Raw(std::int64_t raw, long double k)
{
    return static_cast<std::int64_t>(std::trunc(static_cast<long double>(raw) * 100.0L / k + 0.5L));
}

}  // namespace

int Make_Word(std::uint8_t hi, std::uint8_t lo)
{
    return hi * 256 + lo;
}

int Make_Word_24(std::uint8_t b2, std::uint8_t b1, std::uint8_t b0)
{
    return b2 * 65536 + b1 * 256 + b0;
}

std::int32_t Make_Long(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0)
{
    const std::uint32_t v = (std::uint32_t{b3} << 24) | (std::uint32_t{b2} << 16) | (std::uint32_t{b1} << 8) | b0;
    return static_cast<std::int32_t>(v);
}

void Split_Word(std::int32_t v, std::uint8_t& hi, std::uint8_t& lo)
{
    hi = static_cast<std::uint8_t>((v / 256) & 0xFF);
    lo = static_cast<std::uint8_t>(v & 0xFF);
}

int Decode_Petrol_Time(std::uint8_t hi, std::uint8_t lo)
{
    return Make_Word(hi, lo);
}

int Decode_Gas_Time(std::uint8_t hi, std::uint8_t lo)
{
    return Make_Word(hi, lo);
}

int Decode_RPM(std::uint8_t hi, std::uint8_t lo)
{
    const int w = Make_Word(hi, lo);
    if (w == 0 || w == 0xFFFF)
        return 0;
    return 30000000 / std::max(w, 3750);
}

void Encode_RPM(int rpm, std::uint8_t& hi, std::uint8_t& lo)
{
    if (rpm == 0) {
        hi = lo = 0;
        return;
    }
    Split_Word(30000000 / rpm, hi, lo);
}

int Decode_Pressure(std::uint8_t hi, std::uint8_t lo)
{
    return Decode_Pressure(hi, lo, Configuration.Pressure_1_Bar, Press_Factor);
}

int Decode_Pressure(std::uint8_t hi, std::uint8_t lo, int pressure_1_bar, double press_factor)
{
    const long double k = Pressure_Counts_Per_Bar(pressure_1_bar, press_factor);
    if ((hi == 0 && lo == 0) || !(k > 0))
        return 0;
    return Clamp_To_Int(static_cast<long double>(Pressure_Of_Raw(Make_Word(hi, lo) & Code_Mask, k)));
}

int Pressure_To_Raw(int scale, int value)
{
    const long double k = Pressure_Counts_Per_Bar();
    if (!(k > 0) || scale <= 0)
        return 0;
    auto decoded = [&](std::int64_t raw) { return Pressure_Of_Raw(raw, k) / scale; };

    std::int64_t r = static_cast<std::int64_t>(
        std::trunc(static_cast<long double>(scale) * value * k / 100.0L));
    std::int64_t d = decoded(r);
    if (d == value)
        return Clamp_To_Int(static_cast<long double>(r));
    // The decoded value grows with the code, so walk one way only; when a step
    // jumps over the target (a sensor scale so small that one code is worth more
    // than one unit) stop at the smallest code that decodes above it.
    const int step = d < value ? 1 : -1;
    // The start is within a few codes of the answer for any usable scale; the
    // bound only keeps a damaged scale from walking for ever.
    for (int i = 0; i < 1 << 20; ++i) {
        const std::int64_t next = r + step;
        const std::int64_t dn = decoded(next);
        if (dn == value)
            return Clamp_To_Int(static_cast<long double>(next));
        if (step > 0 && dn > value)
            return Clamp_To_Int(static_cast<long double>(next));
        if (step < 0 && dn < value)
            return Clamp_To_Int(static_cast<long double>(r));
        r = next;
    }
    return Clamp_To_Int(static_cast<long double>(r));
}

void Encode_Pressure(int scale, int value, std::uint8_t& hi, std::uint8_t& lo)
{
    Split_Word(Pressure_To_Raw(scale, value), hi, lo);
}

int Decode_Voltage(std::uint8_t hi, std::uint8_t lo)
{
    if (hi == 0 && lo == 0)
        return 0;
    return static_cast<int>(std::trunc((Make_Word(hi, lo) & Code_Mask) * Volts_Per_Code));
}

void Encode_Voltage(int value, std::uint8_t& hi, std::uint8_t& lo)
{
    Split_Word(Clamp_To_Int(std::trunc(value / Volts_Per_Code)), hi, lo);
}

int Decode_Power(std::uint8_t hi, std::uint8_t lo)
{
    return (Make_Word(hi, lo) & Code_Mask) * 2;
}

void Encode_Power(int value, std::uint8_t& hi, std::uint8_t& lo)
{
    Split_Word(value / 2, hi, lo);
}

int Decode_RPM_Sensitiv(std::uint8_t hi, std::uint8_t lo)
{
    if (hi == 0 && lo == 0)
        return 0;
    return static_cast<int>(std::trunc((Make_Word(hi, lo) & Code_Mask) * Sensitiv_Per_Code));
}

void Encode_RPM_Sensitiv(std::uint8_t& hi, std::uint8_t& lo)
{
    const int target = Configuration.RPM_Sensitiv;
    // A setting above what the largest code decodes to can never be reached:
    // the search would wrap round the 10-bit code for ever.
    if (target > static_cast<int>(std::trunc(Code_Max * Sensitiv_Per_Code))) {
        Split_Word(Code_Max, hi, lo);
        return;
    }
    Split_Word(Clamp_To_Int(std::trunc(static_cast<long double>(target) * Code_Max / 2500.0L)), hi, lo);
    // The start is at most one or two codes below the answer.
    for (int i = 0; i <= Code_Max && Decode_RPM_Sensitiv(hi, lo) < target; ++i) {
        if (++lo == 0)
            ++hi;
    }
}

int Decode_RPM_Filter(std::uint8_t hi, std::uint8_t lo)
{
    return (Make_Word(hi, lo) * 4) / 100;
}

void Encode_RPM_Filter(std::uint8_t& hi, std::uint8_t& lo)
{
    Split_Word((Configuration.RPM_Filter * 100) / 4, hi, lo);
}

int Decode_Period_Percent(std::uint8_t hi, std::uint8_t lo)
{
    if (Configuration.Inject_Period == 0)
        return 0;
    const long double v = Make_Word(hi, lo) * 100.0L / Configuration.Inject_Period;
    return Clamp_To_Int(std::nearbyint(v));  // default rounding: halves to even
}

void Encode_Period_Percent(int value, std::uint8_t& hi, std::uint8_t& lo)
{
    const std::int64_t v = static_cast<std::int64_t>(value) * Configuration.Inject_Period / 100;
    Split_Word(static_cast<std::int32_t>(v), hi, lo);
}

void Encode_Influence(int percent, int support, int scale, std::uint8_t& a, std::uint8_t& b)
{
    if (percent == 0 || support == 0) {
        a = Influence_Off;
        b = 0;
        return;
    }
    const int m = std::abs(percent);
    // The smallest k whose decoded percent is m; one of the next two codes.
    int k = (m * 128) / 100;
    while ((100 * k) / 128 != m && k < (m * 128) / 100 + 3)
        ++k;
    int value = k & 0xFF;
    if (percent < 0)
        value |= 0x80;
    if (ECU_Version >= Firmware_Zero_Markers && value == 0)
        value = Influence_Off;
    a = static_cast<std::uint8_t>(value);
    if (a == Influence_Off) {
        b = 0;
        return;
    }
    b = static_cast<std::uint8_t>((((a & 0x7F) * (scale / 128)) / support) & 0xFF);
}

int Decode_Influence(std::uint8_t a)
{
    if (a == Influence_Off)
        return 0;
    const int magnitude = ((a & 0x7F) * 100) / 128;
    return (a & 0x80) ? -magnitude : magnitude;
}

int Decode_Percent_Byte(std::uint8_t b)
{
    return b * 100 / 128;
}

int Get_PWM_Duty()
{
    const int period = Configuration.Inject_Period;
    if (period == 0)
        return 0;
    if (ECU_Version >= Firmware_Fast_Tick)
        return static_cast<int>(static_cast<std::int64_t>(Configuration.Inject_Duty) * 100 / period);
    return static_cast<int>(static_cast<std::int64_t>(Configuration.Inject_Duty / 4) * 100 / period);
}

void Set_PWM_Duty(int percent)
{
    std::int64_t duty = static_cast<std::int64_t>(percent) * Configuration.Inject_Period / 100;
    if (ECU_Version < Firmware_Fast_Tick)
        duty *= 4;
    Configuration.Inject_Duty = static_cast<int>(duty);
}

int PWM_Period_Max(int ecu_version)
{
    constexpr int Duty_Word_Max = 0xFFFF;
    constexpr int Period_Up_Down_Max = 32000;
    return ecu_version >= Firmware_Fast_Tick ? Period_Up_Down_Max : Duty_Word_Max / 4;
}

QString PWM_Freq_Text(int period, int ecu_version, QChar decimal_point)
{
    if (period == 0)
        return QStringLiteral("0");
    const double khz = (ecu_version >= Firmware_Fast_Tick ? 16000.0 : 2000.0) / period;
    // General format with 4 significant digits: the mantissa after rounding
    // decides the exponent, so 9999.6 becomes 1E4.
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.3e", khz);
    const QString sci = QString::fromLatin1(buf);
    const int e_pos = sci.indexOf(QLatin1Char('e'));
    const int exponent = sci.mid(e_pos + 1).toInt();
    QString text;
    if (exponent >= 4 || exponent < -5) {
        QString mantissa = sci.left(e_pos);
        if (mantissa.contains(QLatin1Char('.'))) {
            while (mantissa.endsWith(QLatin1Char('0')))
                mantissa.chop(1);
            if (mantissa.endsWith(QLatin1Char('.')))
                mantissa.chop(1);
        }
        text = mantissa + QLatin1Char('E') + QString::number(exponent);
    } else {
        std::snprintf(buf, sizeof buf, "%.*f", 3 - exponent, khz);
        text = QString::fromLatin1(buf);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
    }
    text.replace(QLatin1Char('.'), decimal_point);
    return text;
}

QString PWM_Freq_Text()
{
    return PWM_Freq_Text(Configuration.Inject_Period, ECU_Version, QLocale().decimalPoint().at(0));
}

void Value_Codecs_Reset()
{
    Press_Factor = 1.0;
    Forget_Read_Bytes();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/value_codecs", Unit,
    Press_Factor);
