/*
 * Stands in for a connected ECU by composing a live-data frame by hand. Each bar's write function
 * stores its code as two bytes in Sim_Buf, and some of them also set status bits or a correction
 * factor. Sim_Update_Frame then works out the gas times from the petrol times, the calibration
 * curve and the factors, copies the buffer over Receiv_Buf and has the normal live-data decoder
 * read it. The text functions mostly decode the same buffer again for display. The factors and
 * PressureDifferential_Current outlive a call, so one bar's result depends on what the others
 * wrote before.
 */
#include "link/simulator.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "record/configuration_record.h"
#include "link/block_decoders.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "platform/state_reset.h"

std::array<std::uint8_t, Sim_Buf_Size> Sim_Buf{};
// The factors multiply the gas time, so 1.0 means no correction. A write that cannot work out a
// new factor leaves the old one in force.
double Sim_Factor_Temp = 1.0;
double Sim_Factor_Press = 1.0;
double Sim_Factor_Manifold = 1.0;
double Sim_Factor_Lambda = 1.0;
// 1 while a back-and-forth sweep climbs, 0 while it descends. There is one direction for all
// callers of Sim_Sweep_Next.
std::uint8_t Sim_Sweep_Up = 1;
std::uint8_t Sim_Batch = 0;

namespace {

constexpr int Word_Max = 0xFFFF;
constexpr std::uint8_t All_Cylinders_On_Gas = 0xFC;
constexpr int Temperature_Default = 50;  // °C of the vaporizer bar at switching on
constexpr int Tenths_Per_Bar = 10;

std::uint8_t& At(int i)
{
    return Sim_Buf[static_cast<std::size_t>(i)];
}

// Replaces both bytes whole. Status or mode bits kept in the first byte are lost and have to be
// set again afterwards.
void Put_Word(int i, int value)
{
    Split_Word(value, At(i), At(i + 1));
}

int Word(int i)
{
    return Make_Word(At(i), At(i + 1));
}

void Set_Bit(int i, std::uint8_t bit, bool on)
{
    if (on)
        At(i) |= bit;
    else
        At(i) &= static_cast<std::uint8_t>(~bit);
}

// A correction factor: the distance of the value from its support, weighted
// by the influence, relative to the support, plus 1. A support of 0 leaves
// the factor as it was: there is nothing to be relative to.
void Set_Factor(double& factor, double support, double distance, double influence)
{
    if (support == 0)
        return;
    factor = distance * influence / support + 1.0;
}

int Code_Of(std::uint8_t hi, std::uint8_t lo)
{
    return hi * 256 + lo;
}

int Bar_Position(int code, int max)
{
    return std::clamp(code, 0, max);
}

// Pressure rule of both pressure bars: below the manifold the pressure is
// low; otherwise the differential pressure decides the status bit and the
// pressure factor.
void Pressure_Rule(int vap, int collect, bool manifold)
{
    if (vap < collect) {
        Set_Bit(Sim_Pos::TempGas, Sim_Pressure_Normal, false);
        // The early returns keep the last pressure factors; this one also keeps the last
        // PressureDifferential_Current.
        return;
    }
    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    Split_Word(vap - collect, hi, lo);
    const int d = Decode_Pressure(hi, lo);
    PressureDifferential_Current = d;
    // Tenths against hundredths of a bar: a GP_Pressure of 5 is 0.5 bar, so d = 50 still counts as
    // low and d = 51 as normal.
    if (Configuration.GP_Pressure / 10.0 >= d / 100.0) {
        Set_Bit(Sim_Pos::TempGas, Sim_Pressure_Normal, false);
        return;
    }
    Set_Bit(Sim_Pos::TempGas, Sim_Pressure_Normal, true);
    const double diff_support = Configuration.Sup_Diff_Press * 10.0;
    // With Sup_Diff_Press 12 the support is 120; d = 108 and an influence of 5 give 12 * 0.5 / 120
    // + 1 = 1.05.
    Set_Factor(Sim_Factor_Press, diff_support, diff_support - d, Configuration.Inf_Diff_Press / 10.0);
    if (manifold) {
        const double coll_support = Configuration.Sup_Coll_Press * 10.0;
        Set_Factor(Sim_Factor_Manifold, coll_support, coll_support - PressureCollector_Current,
                   Configuration.Inf_Coll_Press / 10.0);
    }
}

// Clamped to 65 before multiplying, so that the limit, at most 65000, fits the frame's two-byte
// word. A range of 20 gives 20000; zero or less makes every gas time 0.
int Gas_Limit()
{
    return std::clamp(Configuration.Inject_Range, 0, Word_Max / 1000) * 1000;
}

}  // namespace

// Cylinders 1 to 4 and those from 5 on lie in separate blocks: cylinder 4 is at 26, cylinder 5 at
// 38. This holds up to cylinder 6, as a seventh would land on 42, the gas word of cylinder 5.
int Sim_Petrol_Pos(int cylinder)
{
    return cylinder <= 4 ? 20 + 2 * (cylinder - 1) : 38 + 2 * (cylinder - 5);
}

int Sim_Gas_Pos(int cylinder)
{
    return cylinder <= 4 ? 28 + 2 * (cylinder - 1) : 42 + 2 * (cylinder - 5);
}

// Returns the starting positions and resets the factors and the sweep direction, but writes
// nothing to Sim_Buf; the positions reach the frame only through the write functions.
Sim_Default_Positions Sim_Default_Data()
{
    Sim_Factor_Temp = Sim_Factor_Press = Sim_Factor_Manifold = Sim_Factor_Lambda = 1.0;
    Sim_Sweep_Up = 1;
    Sim_Default_Positions p;
    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    Encode_Temperature(Temperature_Default, hi, lo);
    p.T_Vap = Bar_Position(Code_Of(hi, lo), Sim_Range::Code_Max);
    hi = lo = 0;
    Encode_Temperature(Configuration.Sup_Temp_Gas, hi, lo);
    p.T_Gas = Bar_Position(Code_Of(hi, lo), Sim_Range::Code_Max);
    // The vaporizer starts at the manifold support plus the differential support, so the
    // difference between the two pressure bars starts at about its own support.
    Encode_Pressure(Tenths_Per_Bar, Configuration.Sup_Coll_Press + Configuration.Sup_Diff_Press, hi, lo);
    p.PressVap = Bar_Position(Code_Of(hi, lo), Sim_Range::Code_Max);
    Encode_Pressure(Tenths_Per_Bar, Configuration.Sup_Coll_Press, hi, lo);
    p.PressCollect = Bar_Position(Code_Of(hi, lo), Sim_Range::Code_Max);
    p.Petrol = 0;
    return p;
}

void Sim_RPM_Write(int position)
{
    Put_Word(Sim_Pos::Period, position);
    Set_Bit(Sim_Pos::TempGas, Sim_Engine_Running, position < Sim_Range::RPM_Max);
}

void Sim_T_Vap_Write(int position)
{
    Put_Word(Sim_Pos::TempVap, position);
    // The work mode shares the first byte with the temperature, so it is added after the word is
    // stored. A changed mode shows here only once this bar is written again.
    switch (Work_Mode) {
    case 1: At(Sim_Pos::TempVap) |= 0x10; break;
    case 2: At(Sim_Pos::TempVap) |= 0x20; break;
    case 4: At(Sim_Pos::TempVap) |= 0x40; break;
    default: break;
    }
}

// Storing the temperature wipes the pressure and engine bits in its first byte. Both are therefore
// rebuilt below, from the last differential pressure and the stored period.
void Sim_T_Gas_Write(int position)
{
    Put_Word(Sim_Pos::TempGas, position);
    // Tenths of a degree, decoded before the status bits go back in. With a support of 40, t = 500
    // and an influence of 4 give 10 * 0.4 / 40 + 1 = 1.1.
    const int t = Decode_Temperature(At(Sim_Pos::TempGas), At(Sim_Pos::TempGas + 1));
    // The temperature counts from its support upward, the pressures and the
    // lambda voltage from theirs downward.
    Set_Factor(Sim_Factor_Temp, Configuration.Sup_Temp_Gas, t / 10.0 - Configuration.Sup_Temp_Gas,
               Configuration.Inf_Temp_Gas / 10.0);
    Set_Bit(Sim_Pos::TempGas, Sim_Pressure_Normal,
            !(Configuration.GP_Pressure / 10.0 >= PressureDifferential_Current / 100.0));
    const int period = Word(Sim_Pos::Period);
    Set_Bit(Sim_Pos::TempGas, Sim_Engine_Running, period < Sim_Range::RPM_Max && period > Sim_Range::RPM_Min);
}

void Sim_T_Inside_Write(int position)
{
    Put_Word(Sim_Pos::TempInside, position);
}

void Sim_PressVap_Write(int vap, int collect)
{
    Pressure_Rule(vap, collect, false);
    Put_Word(Sim_Pos::PressureVap, vap);
}

void Sim_PressCollect_Write(int vap, int collect)
{
    Pressure_Rule(vap, collect, true);
    Put_Word(Sim_Pos::PressureCollector, collect);
}

void Sim_Power_Write(int position)
{
    Put_Word(Sim_Pos::Power, position);
}

void Sim_Liambda_Write(int position)
{
    // A lambda type outside the list has no scale: the input reads 0 V.
    const int scale = Configuration.Liambda_Scale;
    Put_Word(Sim_Pos::Liambda, scale != 0 ? position / scale : 0);
    Liambda_Current = Decode_Voltage(At(Sim_Pos::Liambda), At(Sim_Pos::Liambda + 1));
    // In hundredths of a volt and cut to a whole number: a Sup_Lambda of 250 gives 50, while 0 to
    // 4 give 0, which leaves the factor unchanged.
    const int c = Configuration.Sup_Lambda * 2 / 10;
    Set_Factor(Sim_Factor_Lambda, c, c - Liambda_Current, Configuration.Inf_Lambda / 100.0);
}

void Sim_Fors_Write(int cylinder, int position)
{
    // Without this check cylinder 0 would be written to byte 18, ahead of the petrol times.
    if (cylinder < 1 || cylinder > Sim_Cylinders)
        return;
    Put_Word(Sim_Petrol_Pos(cylinder), position);
}

// Interpolates on the curve segment that ends at the first point not below the petrol time; times
// outside the curve extend its first or last segment. With points 2000 to 2500 and 4000 to 5500
// the slope is 1.5, so 3000 gives 4000 before the factors. CLB_Slope must be up to date, which
// Sim_Update_Frame sees to.
int Sim_Gas_Time(int petrol_time)
{
    // At least 1, because the segment also reads point k - 1, and at most the last index of the
    // arrays.
    const int last = std::clamp<int>(CLB_Last_Point, 1, CLB_Points_Max - 1);
    int i = 1;
    while (i < last && petrol_time > CLB_Petrol_Point[static_cast<std::size_t>(i)])
        ++i;
    const auto k = static_cast<std::size_t>(i);
    const double base =
        (static_cast<double>(petrol_time) - CLB_Petrol_Point[k - 1]) * CLB_Slope[k] + CLB_Gas_Point[k - 1];
    const double gas = Configuration.Sensor_OFF
                           ? base * Sim_Factor_Lambda
                           : base * Sim_Factor_Temp * Sim_Factor_Press * Sim_Factor_Manifold * Sim_Factor_Lambda;
    // NaN fails every comparison, so it would pass the limit below and reach the integer
    // conversion, which is undefined for it.
    if (std::isnan(gas) || gas < 0)
        return 0;
    // Compared as a real first: a huge factor must not overflow the conversion.
    const int limit = Gas_Limit();
    return gas >= limit ? limit : static_cast<int>(std::trunc(gas));
}

void Sim_Update_Frame()
{
    // The slopes come first, since the curve may have changed since the last frame and the gas
    // times below read them.
    Calc_CLB_Slopes();
    for (int c = 1; c <= Sim_Cylinders; ++c)
        Put_Word(Sim_Gas_Pos(c), Work_Mode == 1 ? 0 : Sim_Gas_Time(Word(Sim_Petrol_Pos(c))));
    At(Sim_Pos::Gas_Flags) |= All_Cylinders_On_Gas;

    std::memcpy(Receiv_Buf, Sim_Buf.data(), Sim_Buf.size());
    // The simulated frame is whole: it is decoded as far as it goes, not only
    // as far as a connected ECU's block length would reach.
    Receiv_Work_Data(Receiv_Buf, Sim_Buf_Size, Sim_Buf_Size - 3);
}

// Without back the position climbs to the maximum and then jumps to 0; with it, it turns round at
// both ends. For a maximum of 100 and a step of 30, going back and forth gives 0, 30, 60, 90, 100,
// 70, 40, 10, 0.
int Sim_Sweep_Next(int position, int step, bool back)
{
    const int max = Sim_Range::Petrol_Max;
    if (!back)
        return position >= max ? 0 : std::min(position + step, max);
    if (Sim_Sweep_Up) {
        if (position + step >= max) {
            Sim_Sweep_Up = 0;
            return max;
        }
        return std::max(position + step, 0);
    }
    if (position - step <= 0) {
        Sim_Sweep_Up = 1;
        return 0;
    }
    return std::min(position - step, max);
}

// The digits are significant ones, not decimals, and trailing zeros drop out. QString::number
// always writes a point, hence the exchange for the locale's own sign.
QString Sim_Number_Text(double value, int digits)
{
    QString text = QString::number(value, 'g', digits);
    text.replace(QLatin1Char('.'), QLocale().decimalPoint());
    return text;
}

QString Sim_RPM_Text()
{
    return Sim_Number_Text(Decode_RPM(At(Sim_Pos::Period), At(Sim_Pos::Period + 1)), 4);
}

QString Sim_T_Vap_Text()
{
    return Sim_Number_Text(Decode_Temperature(At(Sim_Pos::TempVap), At(Sim_Pos::TempVap + 1)) / 10.0, 4);
}

QString Sim_T_Gas_Text()
{
    return Sim_Number_Text(Decode_Temperature(At(Sim_Pos::TempGas), At(Sim_Pos::TempGas + 1)) / 10.0, 4);
}

QString Sim_T_Inside_Text()
{
    return Sim_Number_Text(Decode_Temperature(At(Sim_Pos::TempInside), At(Sim_Pos::TempInside + 1)) / 10.0, 4);
}

QString Sim_PressVap_Text()
{
    return Sim_Number_Text(Decode_Pressure(At(Sim_Pos::PressureVap), At(Sim_Pos::PressureVap + 1)) / 100.0, 3);
}

QString Sim_PressCollect_Text()
{
    return Sim_Number_Text(
        Decode_Pressure(At(Sim_Pos::PressureCollector), At(Sim_Pos::PressureCollector + 1)) / 100.0, 3);
}

// Taken from the two stored pressures, not from PressureDifferential_Current, so it goes negative
// when the manifold pressure is the higher one.
QString Sim_PressDiff_Text()
{
    const int vap = Decode_Pressure(At(Sim_Pos::PressureVap), At(Sim_Pos::PressureVap + 1));
    const int collect = Decode_Pressure(At(Sim_Pos::PressureCollector), At(Sim_Pos::PressureCollector + 1));
    return Sim_Number_Text((vap - collect) / 100.0, 3);
}

QString Sim_Power_Text()
{
    return Sim_Number_Text(Decode_Power(At(Sim_Pos::Power), At(Sim_Pos::Power + 1)) / 100.0, 4);
}

QString Sim_Liambda_Text()
{
    return Sim_Number_Text(Decode_Voltage(At(Sim_Pos::Liambda), At(Sim_Pos::Liambda + 1)) / 100.0, 4);
}

QString Sim_Petrol_Text(int position)
{
    return Sim_Number_Text(position / 1000.0, 4);
}

// Clears the simulator's own state only; Receiv_Buf and the decoded current values keep what the
// last frame left in them.
void Simulator_Reset()
{
    Sim_Buf = {};
    Sim_Factor_Temp = 1.0;
    Sim_Factor_Press = 1.0;
    Sim_Factor_Manifold = 1.0;
    Sim_Factor_Lambda = 1.0;
    Sim_Sweep_Up = 1;
    Sim_Batch = 0;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/simulator", Unit,
    Sim_Buf, Sim_Factor_Temp, Sim_Factor_Press, Sim_Factor_Manifold, Sim_Factor_Lambda, Sim_Sweep_Up, Sim_Batch);
