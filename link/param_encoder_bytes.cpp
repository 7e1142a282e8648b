/*
 * Turns the configuration record and the calibration curve into parameter frames for the ECU, each
 * a code and two data bytes. Param_Encode looks up the encoder's row in one table, asks for bytes
 * that were read earlier and still fit the present values, lets the row's function make both
 * bytes, and then puts the kept ones in their place. Keep_Read_Pair fills that store of kept bytes
 * and has to run once the record holds the values just read, because it notes those values as text
 * beside each byte. The same text, built again at encoding time, decides whether a byte may go
 * back unchanged. Encoders read the global Configuration and the curve arrays directly, so their
 * results follow whatever those hold at the time of the call.
 */
#include "link/param_encoders.h"

#include <QHashFunctions>

#include <algorithm>
#include <cmath>
#include <limits>
#include <type_traits>
#include <vector>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/type_tables.h"
#include "frame/language.h"
#include "frame/view_steps.h"
#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "record/read_bytes.h"

namespace {

using C = Configuration_Class;
using Id = Param_Encoder_Id;
// The bytes read from the ECU that still stand for the record's values (see
// Keep_Read_Pair); an encoder that makes one byte of the other uses them.
struct Kept_Pair {
    // Empty means that there is no byte to give back, and the one the encoder makes is sent. The
    // two members are independent: one byte may be kept while the other is made anew.
    std::optional<std::uint8_t> B2;
    std::optional<std::uint8_t> B3;
};
using Encode_Fn = Encode_Status (*)(const Encode_Inputs&, const Kept_Pair&, Param_Triple&);
// The record's values (and what else the encoder reads) that byte 0 (byte 2
// of the frame) or 1 (byte 3) is made of.
using Read_As_Fn = QStringList (*)(const Encode_Inputs&, int byte);

// Largest value that fits the two data bytes; Put_Word holds to it unless a caller passes a
// tighter limit.
constexpr int Word_Max = 0xFFFF;
constexpr int Code_10_Bit_Max = 1023;
// The largest period word; 0xFFFF reads as "no signal".
constexpr int RPM_Word_Max = 0xFFFE;
// Bit 15 of a petrol point marks the idle point, so the time keeps below it.
constexpr int Petrol_Point_Max = 0x7FFF;
// Bit 7 of the high byte, which is bit 15 of the whole word.
constexpr std::uint8_t Idle_Mark = 0x80;
// Lies in byte 2 of the Send_RPM_Sensitiv frame. Param_Encode sets it while a measurement is asked
// for, and Keep_Read_Pair strips it before the byte is stored.
constexpr std::uint8_t Measuring_Bit = 0x80;
// Byte 2 of a value that is 0 on firmware from 2.05 (0 would mean "not set").
constexpr std::uint8_t Zero_Time_Byte = 128;
// Index of "0,8 - 1,6 V" in the lambda type list: its support is offset by 40.
constexpr int Lambda_Type_08_16 = 3;
// Signed influence bytes hold 99 % at most: 100 % would be 0x80, which they
// read back as 0 (and -100 % is the same byte). The chain family's unsigned
// fields use bit 7 as magnitude: 100 % is 0x80, up to 199 % (255).
constexpr int Influence_Percent_Max = 99;
constexpr int Unsigned_Influence_Max = 199;

// ---- saturating conversions ----

std::uint8_t Byte_Of(long long v)
{
    // Clamping comes before the narrowing cast: 300 becomes 255, where a bare cast would wrap to
    // 44, and -5 becomes 0.
    return static_cast<std::uint8_t>(std::clamp<long long>(v, 0, 255));
}

long long Trunc_Of(long double v)
{
    // A NaN passes through std::clamp unchanged, and casting it to an integer is undefined, so it
    // has to be caught first.
    if (std::isnan(v))
        return 0;
    // Values beyond the int range, infinities included, are held at its ends, so the cast below
    // has a defined result and the caller's own clamp still sees a very large or very small
    // number.
    constexpr auto lim = static_cast<long double>(std::numeric_limits<int>::max());
    return static_cast<long long>(std::clamp(std::trunc(v), -lim, lim));
}

// Takes a long long so that callers can multiply without overflow and leave the limiting to this
// place. Negative values go as 0, and B2 receives the high byte.
void Put_Word(Param_Triple& t, long long v, long long max = Word_Max)
{
    Split_Word(static_cast<std::int32_t>(std::clamp<long long>(v, 0, max)), t.B2, t.B3);
}

// As Encode_RPM, held at the slowest period instead of wrapping below 458 rpm.
void Put_RPM(Param_Triple& t, int rpm)
{
    // The word is a period, so it falls as the speed rises: 1000 rpm gives 30000 and 458 rpm gives
    // 65502. At 457 rpm the quotient is 65645, which is held at 65534. A speed of zero or less
    // gives 0 and never reaches the division.
    Put_Word(t, rpm <= 0 ? 0 : 30000000LL / rpm, RPM_Word_Max);
}

// A pressure as the sensor's 10-bit code.
void Put_Pressure(Param_Triple& t, int scale, int value)
{
    Put_Word(t, Pressure_To_Raw(scale, value), Code_10_Bit_Max);
}

// As Encode_Influence, with the influence held within what the magnitude bits
// hold and the slope byte held at 255 where the codec would cut it. The slope
// byte follows the influence byte that goes: the one read, while the influence
// is unchanged.
void Put_Influence(Param_Triple& t, const Kept_Pair& kept, int percent, long long support, int scale,
                   int max = Influence_Percent_Max)
{
    // The support arrives as a long long and the codec takes an int, so it is held to the int
    // range here instead of being cut by a narrowing conversion.
    const int sup = static_cast<int>(std::clamp<long long>(support, std::numeric_limits<int>::min(),
                                                           std::numeric_limits<int>::max()));
    // Writes both bytes, but its slope byte survives only when the support is 0 and the influence
    // byte is not the off value; otherwise the lines below replace it.
    Encode_Influence(std::clamp(percent, -Influence_Percent_Max, max), sup, scale, t.B2, t.B3);
    // Has to come before the slope is worked out. Param_Encode sends this same kept byte, and a
    // slope made from the freshly computed influence could disagree with the influence byte beside
    // it.
    if (kept.B2)
        t.B2 = *kept.B2;
    // An influence that is off has no slope, whatever the support. Otherwise the slope is
    // influence x (scale / 128) / support: an influence byte of 64 with scale 32768 and support
    // 100 gives 64 x 256 / 100 = 163. A support small enough to push the quotient past 255 leaves
    // 255, and a negative support gives 0.
    if (t.B2 == Influence_Off)
        t.B3 = 0;
    else if (sup != 0)
        t.B3 = Byte_Of(static_cast<long long>(t.B2 & 0x7F) * (scale / 128) / sup);
}

Encode_Status Put_Temperature(const Encode_Inputs& in, Param_Triple& t, int degrees)
{
    // The table is optional input. Without it the function returns before touching the two bytes,
    // and the status tells the caller that the frame is not ready to be sent.
    if (!in.Temperature_Table)
        return Encode_Status::No_Temperature_Table;
    Put_Word(t, Temperature_Code_Of(*in.Temperature_Table, degrees), Code_10_Bit_Max);
    return Encode_Status::OK;
}

// percent x 1.28, truncated, as the ECU counts it (128 = 100 %); in whole
// numbers, so that 100 % is 128 and not a rounding step below it.
std::uint8_t Percent_Byte(int percent)
{
    // Multiplying before dividing keeps the precision: 50 gives 64 and 99 gives 126. From 200
    // upwards the result is held at 255, and negative percentages go as 0.
    return Byte_Of(static_cast<long long>(percent) * 32 / 25);
}

std::uint8_t Bit(bool on, std::uint8_t mask)
{
    return on ? mask : 0;
}

// ---- encoders by kind, on the field they read ----

template <int C::*F>
Encode_Status Word(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // The field goes as it is, held between 0 and 65535. The member pointer is a template
    // argument, so each field gets a plain function of its own whose address fits the table.
    Put_Word(t, Configuration.*F);
    return Encode_Status::OK;
}

template <int C::*F>
Encode_Status Word_x1000(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // The cast widens the value before the multiplication, so a large field cannot overflow int.
    // The word ends at 65535, so 65 goes as 65000 while 66 and above are held at 65535.
    Put_Word(t, static_cast<long long>(Configuration.*F) * 1000);
    return Encode_Status::OK;
}

template <int C::*F>
Encode_Status Temperature(const Encode_Inputs& in, const Kept_Pair&, Param_Triple& t)
{
    return Put_Temperature(in, t, Configuration.*F);
}

// Scale tells Pressure_To_Raw the unit of the field. The rows pass 10 or 1, and it has to agree
// with how that field is stored.
template <int Scale, int C::*F>
Encode_Status Pressure(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    Put_Pressure(t, Scale, Configuration.*F);
    return Encode_Status::OK;
}

template <int C::*F>
Encode_Status RPM(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    Put_RPM(t, Configuration.*F);
    return Encode_Status::OK;
}

template <int C::*A, int C::*B>
Encode_Status Two_Bytes(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // Each field has a byte to itself and is held at 0 or 255 on its own, so one that is out of
    // range does not spill into its neighbour.
    t.B2 = Byte_Of(static_cast<long long>(Configuration.*A));
    t.B3 = Byte_Of(static_cast<long long>(Configuration.*B));
    return Encode_Status::OK;
}

// Count byte and factor byte (0xA3, 0xA4, 0xA7).
template <int C::*Count, int C::*Factor>
Encode_Status Count_Factor(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(Configuration.*Count));
    // The factor may go above 100 %: 150 gives 192, and the byte is full from 200 on.
    t.B3 = Percent_Byte(Configuration.*Factor);
    return Encode_Status::OK;
}

// Pressure influences: the support is the raw code of a pressure, in units of
// 1/Press_Scale bar.
template <int C::*Inf, int C::*Sup, int Press_Scale, int Max = Influence_Percent_Max>
Encode_Status Press_Influence(const Encode_Inputs&, const Kept_Pair& kept, Param_Triple& t)
{
    // The support passes through the sensor's scale, so recalibrating the sensor can change the
    // slope byte although neither field was edited.
    Put_Influence(t, kept, Configuration.*Inf, Pressure_To_Raw(Press_Scale, Configuration.*Sup), 32768, Max);
    return Encode_Status::OK;
}

// Temperature influences: the support is the temperature itself.
template <int C::*Inf, int C::*Sup, int Max = Influence_Percent_Max>
Encode_Status Temp_Influence(const Encode_Inputs&, const Kept_Pair& kept, Param_Triple& t)
{
    // Scale 4096 leaves a factor of 32 in the slope: an influence byte of 64 with a support of 40
    // degrees gives 64 x 32 / 40 = 51. A negative temperature gives a slope of 0.
    Put_Influence(t, kept, Configuration.*Inf, Configuration.*Sup, 4096, Max);
    return Encode_Status::OK;
}

template <int Point>
Encode_Status Slope(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // The word counts 1/128 steps, so a slope of 1.5 goes as 192. Slopes from 512 up are held at
    // 65535, negative ones at 0, and a NaN also goes as 0.
    Put_Word(t, Trunc_Of(static_cast<long double>(CLB_Slope[Point]) * 128));
    return Encode_Status::OK;
}

template <int Point>
Encode_Status Gas_Point(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    Put_Word(t, CLB_Gas_Point[Point]);
    return Encode_Status::OK;
}

template <int Point>
Encode_Status Petrol_Point(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // The time must be limited before the mark is added, since bit 15 would otherwise be
    // ambiguous. A time of 1000 (0x03E8) at the idle point goes as 0x83E8. Point 0 is never
    // marked, even if the idle point is set to 0.
    Put_Word(t, CLB_Petrol_Point[Point], Petrol_Point_Max);
    if (Point > 0 && Idle_Point_Supported && CLB_Idle_Point == Point)
        t.B2 |= Idle_Mark;
    return Encode_Status::OK;
}

template <int First>
Encode_Status Factors(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // Each frame carries two neighbouring factors, and the rows use 0, 2 and 4 as First to cover
    // six of them.
    t.B2 = Inject_Factor[First];
    t.B3 = Inject_Factor[First + 1];
    return Encode_Status::OK;
}

// ---- encoders with rules of their own ----

std::uint8_t Time_Byte(int value)
{
    const std::uint8_t b = Byte_Of(static_cast<long long>(value));
    // The test is made on the limited byte, so a negative time also goes as 128 on such firmware.
    // A time of 128 gives the same byte as 0 there.
    return (ECU_Version >= Firmware_Zero_Markers && b == 0) ? Zero_Time_Byte : b;
}

Encode_Status Bytes_PG_Time_Bits(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    const C& c = Configuration;
    t.B2 = Time_Byte(c.PG_Time);
    // Eight switches fill the whole byte. PG_Time_Switches has to name the same fields, because a
    // switch missing there could change while the old byte still went back.
    t.B3 = Bit(c.Liambda_Sensor, 0x01) | Bit(c.Save_Map, 0x02) | Bit(c.MonoInject, 0x04) |
           Bit(c.Check_Sensors, 0x08) | Bit(c.Sensor_OFF, 0x10) | Bit(c.NoSequentInject, 0x20) |
           Bit(c.Polarity_Pulse, 0x40) | Bit(c.PG_Preheating, 0x80);
    return Encode_Status::OK;
}

Encode_Status Bytes_PG_Delay_Bits(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    const C& c = Configuration;
    t.B2 = Time_Byte(c.PG_Delay);
    // LPG_on is inverted on the wire: its bit is set when the field is false. The other switches
    // here are sent as they are.
    t.B3 = Bit(c.GP_RPM_Temp, 0x01) | Bit(c.RPM_AutoFilter, 0x02) | Bit(!c.LPG_on, 0x04) |
           Bit(c.CNG_Variator, 0x08) | Bit(c.Petrol_Filter_ON, 0x10) | Bit(c.Petrol_Pass_ON, 0x20) |
           Bit(c.Inject_Auto, 0x40) | Bit(c.Auto_Corr_MAP, 0x80);
    return Encode_Status::OK;
}

Encode_Status Bytes_Level1_Bits(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    const C& c = Configuration;
    // A 10-bit code: the flags live in the free top bits of its high byte.
    Put_Word(t, c.Level1, Code_10_Bit_Max);
    // The code takes at most 0x03FF, so bits 4 to 7 of byte 2 are free for the flags. Level1 = 600
    // (0x0258) with Level_90 set goes as 0x22, 0x58. The flags must be added after Put_Word, which
    // overwrites the byte.
    t.B2 |= Bit(c.Level_Invert, 0x10) | Bit(c.Level_90, 0x20) | Bit(c.Level_Low, 0x40) | Bit(c.GP_Buzzer, 0x80);
    return Encode_Status::OK;
}

Encode_Status Bytes_GP_Time_Source(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(Configuration.GP_Time));
    // The ECU gets the position in the list and not the text, so reordering the list would change
    // what is sent.
    t.B3 = Byte_Of(static_cast<long long>(List_Index_Of(Configuration.RPM_Source, RPM_Source_List)));
    return Encode_Status::OK;
}

Encode_Status Bytes_Inject_Type_Num(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(List_Index_Of(Configuration.Inject_Type, Inject_Type_List)));
    t.B3 = Byte_Of(static_cast<long long>(Configuration.Inject_Num));
    return Encode_Status::OK;
}

// The word is a percentage of Inject_Period: 10 % of 5000 goes as 500. Changing the period alone
// therefore changes this frame too, which is why the row's value list names both fields.
Encode_Status Bytes_Inject_Accelerator(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // As Encode_Period_Percent, held within the word.
    Put_Word(t, static_cast<long long>(Configuration.Inject_Accelerator) * Configuration.Inject_Period / 100);
    return Encode_Status::OK;
}

Encode_Status Bytes_Period_Save_Map_Type(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(Configuration.Period_Save_Map));
    t.B3 = Byte_Of(static_cast<long long>(List_Index_Of(Configuration.Liambda_Type, Liambda_Type_List)));
    return Encode_Status::OK;
}

Encode_Status Bytes_Liambda_Type_Support(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(List_Index_Of(Configuration.Liambda_Type, Liambda_Type_List)));
    // Sent in steps of two: 451 goes as 225, and 512 or more is held at 255. The lost odd unit is
    // one reason why a byte that was read is kept rather than remade.
    t.B3 = Byte_Of(static_cast<long long>(Configuration.Sup_Lambda / 2));
    return Encode_Status::OK;
}

Encode_Status Bytes_Level_Type_Sensitiv(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    t.B2 = Byte_Of(static_cast<long long>(Level_Type_Index_Of(Configuration.Level_Type)));
    t.B3 = Byte_Of(static_cast<long long>(Configuration.Level_Sensitiv));
    return Encode_Status::OK;
}

// The lambda influence of the voltage sensors: influence byte, then slope byte
// over the support in sensor steps.
void Put_Lambda_Influence(Param_Triple& t, int influence, int support, bool zero_is_off)
{
    const C& c = Configuration;
    // Unlike Put_Influence, the slope below is made from the percentage itself and not from this
    // byte, so moving the byte off the reserved value does not alter the slope and no kept byte is
    // needed.
    t.B2 = Percent_Byte(influence);
    // A negative influence has already been held at byte 0, so it counts as off here as well. When
    // zero_is_off is false, an influence of 0 goes as a plain 0.
    if (zero_is_off && t.B2 == 0)
        t.B2 = Influence_Off;
    // 4 % truncates to 5, the "off" byte: sent one lower.
    else if (influence > 0 && t.B2 == Influence_Off)
        t.B2 = Influence_Off - 1;
    // The offset must be added before the division by the sensor scale. With influence 50, support
    // 450 and scale 10 there are 45 steps, and the slope is 50 x 327680 / (45 x 2046) = 177; with
    // the offset there are 49 steps and the slope is 163.
    long long s = support;
    if (List_Index_Of(c.Liambda_Type, Liambda_Type_List) == Lambda_Type_08_16)
        s += 40;
    // A scale of zero or less counts as no steps, which avoids dividing by it and leads to the
    // fixed values below. A support smaller than one step also truncates to 0 and ends there.
    s = c.Liambda_Scale > 0 ? s / c.Liambda_Scale : 0;
    // A support of no steps makes the slope endless: held at its largest byte.
    if (s == 0)
        t.B3 = influence > 0 ? 255 : 0;
    else
        t.B3 = Byte_Of(static_cast<long long>(influence) * 32768 * 10 / (s * 2046));  // x 32768 / (s x 204.6)
}

Encode_Status Bytes_Inf_Lambda(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // Whether 0 goes as the off byte depends on the firmware here, while Bytes_Infl_Lambda asks
    // for it on any version.
    Put_Lambda_Influence(t, Configuration.Inf_Lambda, Configuration.Sup_Lambda,
                         ECU_Version >= Firmware_Zero_Markers);
    return Encode_Status::OK;
}

Encode_Status Bytes_Car_ID(const Encode_Inputs& in, const Kept_Pair&, Param_Triple& t)
{
    // The frame is refused on older firmware whichever source is asked for. When the ECU's own
    // number is wanted, it must also be known; the record's number is not used as a substitute,
    // and the caller gets a status instead.
    if (ECU_Version < Firmware_Car_Name)
        return Encode_Status::No_Car_ID_Frame;
    if (in.Car_ID_Of_ECU) {
        const ECU_Image& ecu = ECU_Held();
        if (!ecu.Car_ID_Known)
            return Encode_Status::No_Car_ID_Frame;
        Put_Word(t, ecu.Car_ID);
        return Encode_Status::OK;
    }
    Put_Word(t, Configuration.Car_ID);
    return Encode_Status::OK;
}

// The measuring bit is added after the bytes (Param_Encode): a byte read goes
// back without the bit the ECU may still hold.
Encode_Status Bytes_RPM_Sensitiv(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // A setting of zero or less bypasses the codec and goes as two zero bytes.
    if (Configuration.RPM_Sensitiv <= 0)
        t.B2 = t.B3 = 0;
    else
        Encode_RPM_Sensitiv(t.B2, t.B3);
    return Encode_Status::OK;
}

// The field is multiplied by 25 in effect, so the word is full early: 2621 gives 65525, and 2622
// is already held at 65535.
Encode_Status Bytes_RPM_Filter(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // As Encode_RPM_Filter, held within the word.
    Put_Word(t, static_cast<long long>(Configuration.RPM_Filter) * 100 / 4);
    return Encode_Status::OK;
}

void Put_Voltage(Param_Triple& t, int value)
{
    Encode_Voltage(std::clamp(value, 0, 500), t.B2, t.B3);
}

void Put_Power(Param_Triple& t, int value)
{
    Encode_Power(std::clamp(value, 0, 2 * Code_10_Bit_Max), t.B2, t.B3);
}

Encode_Status Bytes_Supp_Lambda(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    // The same field has a different wire format depending on CNG_On, so Supp_Lambda_Read_As adds
    // the flag to its list and a byte kept under one setting is not matched under the other.
    if (CNG_On)
        Put_Power(t, Configuration.Supp_Lambda);
    else
        Put_Voltage(t, Configuration.Supp_Lambda);
    return Encode_Status::OK;
}

Encode_Status Bytes_Infl_Lambda(const Encode_Inputs&, const Kept_Pair& kept, Param_Triple& t)
{
    const C& c = Configuration;
    if (CNG_On) {
        // The frame's bytes serve as scratch space for the support code. Make_Word joins them into
        // a value before Put_Influence is entered, which then overwrites both with the influence
        // and its slope.
        Put_Power(t, c.Supp_Lambda);
        Put_Influence(t, kept, c.Infl_Lambda, Make_Word(t.B2, t.B3), 32768);
    } else {
        Put_Lambda_Influence(t, c.Infl_Lambda, c.Supp_Lambda, true);
    }
    return Encode_Status::OK;
}

Encode_Status Bytes_Level_Etalon(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    Put_Word(t, Configuration.Level_Etalon);
    return Encode_Status::OK;
}

Encode_Status Bytes_Option_Bits(const Encode_Inputs&, const Kept_Pair&, Param_Triple& t)
{
    const C& c = Configuration;
    t.B2 = Bit(c.GP_Link, 0x01) | Bit(c.RPM_Virtual, 0x02) | Bit(c.Inject_PMC, 0x04) | Bit(c.Inject_SC, 0x08) |
           Bit(c.Inject_Corr, 0x10) | Bit(c.PG_Petrol_Valve, 0x20) | Bit(c.PG_GAS_Accident, 0x40) |
           Bit(c.MAZDA_ON_Inject, 0x80);
    // Two bits of this byte are used. When it is made anew the other six go as 0, while a kept
    // byte returns them as the ECU held them.
    t.B3 = Bit(c.GP_RPM_Petrol_Idle_ON, 0x01) | Bit(c.GP_Cut_Off_Mode_Time_ON, 0x02);
    return Encode_Status::OK;
}

// ---- what each byte is read as ----
// A byte read from the ECU goes back while the values its encoder makes it of
// are what they were after the read: the record's fields, and what else the
// encoder reads (the sensor scale of a pressure, the support of a slope byte,
// the temperature table). A field the decoder stores coarser than the wire
// (tenths of a bar, whole percents, rpm of a period, the low bits of a word)
// then still gives the ECU's own bytes.

template <typename T>
QString Text_Of(const T& v)
{
    // The text is used for comparison and not for display. Seventeen significant digits are enough
    // to tell any two different doubles apart, so even a tiny change makes a different text;
    // switches and whole numbers go through long long.
    if constexpr (std::is_same_v<T, QString>)
        return v;
    else if constexpr (std::is_floating_point_v<T>)
        return QString::number(v, 'g', 17);
    else
        return QString::number(static_cast<long long>(v));
}

// Lists the fields in the order of the template arguments, and auto lets them differ in type. It
// takes no parameters so that its address can serve both as a Values_Fn and as an argument of
// Bytes_Read_As.
template <auto... F>
QStringList Values()
{
    return {Text_Of(Configuration.*F)...};
}

// Both bytes of a word from the same fields.
template <auto... F>
QStringList Same(const Encode_Inputs&, int)
{
    return Values<F...>();
}

// Two bytes that stand for values of their own.
template <QStringList (*First)(), QStringList (*Second)()>
QStringList Bytes_Read_As(const Encode_Inputs&, int byte)
{
    // Keeping the lists apart lets one byte survive an edit to the other: changing GP_Time leaves
    // the kept RPM_Source byte of the same frame usable.
    return byte == 0 ? First() : Second();
}

QStringList Sensor_Scale()
{
    // The raw code of a pressure depends on these as well as on the field, so after a new sensor
    // calibration the word is made again even if the pressure itself is unchanged.
    return {Text_Of(Configuration.Pressure_1_Bar), Text_Of(Press_Factor)};
}

template <int C::*F>
QStringList Pressure_Read_As(const Encode_Inputs&, int)
{
    return Values<F>() + Sensor_Scale();
}

QString Table_Text(const Encode_Inputs& in)
{
    // A missing table gets a text of its own, so a byte stored with a table in place does not
    // match when there is none.
    if (!in.Temperature_Table)
        return QStringLiteral("no table");
    const std::vector<std::int16_t>& t = *in.Temperature_Table;
    // A hash and the length stand for the contents, so a changed table counts as a changed value.
    // sizeof takes just the type of t.front(), so no element is read from an empty table.
    return QString::number(qHashBits(t.data(), t.size() * sizeof t.front())) + QLatin1Char('/') +
           QString::number(t.size());
}

template <int C::*F>
QStringList Temperature_Read_As(const Encode_Inputs& in, int)
{
    return Values<F>() << Table_Text(in);
}

// Influence byte and slope byte. Without a support the influence is off, so
// whether there is one belongs to the influence byte; the slope byte is made
// of the influence and the support.
QStringList Influence_Read_As(QStringList influence, long long support, int byte)
{
    // Moving the support from 50 to 60 leaves this list as it was, so the influence byte is kept
    // while the slope byte is made anew. Moving it to 0 changes both.
    if (byte == 0)
        return influence << Text_Of(support != 0);
    return influence << Text_Of(support);
}

template <int C::*Inf, int C::*Sup, int Press_Scale>
QStringList Press_Influence_Read_As(const Encode_Inputs&, int byte)
{
    // The raw code is listed instead of the pressure field, because the slope is made of it. A new
    // sensor calibration counts only when it moves that code.
    return Influence_Read_As(Values<Inf>(), Pressure_To_Raw(Press_Scale, Configuration.*Sup), byte);
}

template <int C::*Inf, int C::*Sup>
QStringList Temp_Influence_Read_As(const Encode_Inputs&, int byte)
{
    return Influence_Read_As(Values<Inf>(), Configuration.*Sup, byte);
}

// The lambda influence of the voltage sensors: the slope byte is made of the
// influence and the support in the sensor's steps.
template <int C::*Inf, int C::*Sup>
QStringList Lambda_Read_As(const Encode_Inputs&, int byte)
{
    // Here the influence byte is made without the support, so editing the support or the sensor
    // type leaves it alone and affects the slope byte only.
    if (byte == 0)
        return Values<Inf>();
    return Values<Inf, Sup, &C::Liambda_Type, &C::Liambda_Scale>();
}

QStringList Supp_Lambda_Read_As(const Encode_Inputs& in, int byte)
{
    return Same<&C::Supp_Lambda>(in, byte) << Text_Of(CNG_On);
}

QStringList Infl_Lambda_Read_As(const Encode_Inputs& in, int byte)
{
    if (!CNG_On)
        return Lambda_Read_As<&C::Infl_Lambda, &C::Supp_Lambda>(in, byte) << Text_Of(CNG_On);
    // Repeats the support code that Bytes_Infl_Lambda makes, limits included, so the list follows
    // the number the slope is divided by. A change to one of the two places needs the same change
    // in the other.
    Param_Triple power;
    Put_Power(power, Configuration.Supp_Lambda);
    return Influence_Read_As(Values<&C::Infl_Lambda>(), Make_Word(power.B2, power.B3), byte) << Text_Of(CNG_On);
}

template <int Point>
QStringList Gas_Read_As(const Encode_Inputs&, int)
{
    return {Text_Of(CLB_Gas_Point[Point])};
}

// A petrol word carries the idle mark; the ECU may hold marks the curve does
// not show (it shows the last): they go while the idle point stays.
template <int Point>
QStringList Petrol_Read_As(const Encode_Inputs&, int)
{
    // The idle point is listed for each point and not just for the marked one. Moving it from 3 to
    // 4 therefore changes the list of all nine points, and each petrol word is made anew with or
    // without the mark as the curve now says.
    return {Text_Of(CLB_Petrol_Point[Point]), Text_Of(CLB_Idle_Point), Text_Of(Idle_Point_Supported)};
}

// The switch bytes.
using Values_Fn = QStringList (*)();
// These lists must name the same fields as the bit expressions of the matching encoders. Order and
// inversion do not matter, as the texts are only compared with earlier texts of the same list.
constexpr Values_Fn PG_Time_Switches = &Values<&C::Liambda_Sensor, &C::Save_Map, &C::MonoInject, &C::Check_Sensors,
                                               &C::Sensor_OFF, &C::NoSequentInject, &C::Polarity_Pulse,
                                               &C::PG_Preheating>;
constexpr Values_Fn PG_Delay_Switches = &Values<&C::GP_RPM_Temp, &C::RPM_AutoFilter, &C::LPG_on, &C::CNG_Variator,
                                                &C::Petrol_Filter_ON, &C::Petrol_Pass_ON, &C::Inject_Auto,
                                                &C::Auto_Corr_MAP>;
constexpr Values_Fn Option_Switches_2 = &Values<&C::GP_Link, &C::RPM_Virtual, &C::Inject_PMC, &C::Inject_SC,
                                                &C::Inject_Corr, &C::PG_Petrol_Valve, &C::PG_GAS_Accident,
                                                &C::MAZDA_ON_Inject>;
// Byte 3 of the same frame has its own list, so flipping one of these two switches does not
// discard the kept byte 2.
constexpr Values_Fn Option_Switches_3 = &Values<&C::GP_RPM_Petrol_Idle_ON, &C::GP_Cut_Off_Mode_Time_ON>;

// ---- the table ----

enum Family_Mask : std::uint8_t { Chain = 1, Script = 2, Both = 3 };

// Describes how one encoder works. Two rows may share a code if their families differ: 'K' is
// Send_Sup_Press for the chain family and Send_Inject_Accelerator for the script family.
struct Encoder_Row {
    // Repeats the row's own position. Lookups by id go by index, while Param_Encoder_For searches
    // by code and returns this member.
    Id Encoder;
    std::uint8_t Code;     // the code of the frame
    // Family_Mask bits, tested against the result of Mask_Of.
    std::uint8_t Families;
    Encode_Fn Bytes;
    Read_As_Fn Read_As;  // null: the bytes are made anew every time
    // Tells callers in advance, through Param_Encoder_Needs_Table, that encoding fails without a
    // temperature table. Param_Encode does not look at it; the encoder checks the table itself.
    bool Needs_Table = false;
    // 0 means none. The script family's 'O' encoder also answers to 'P', because both its fields
    // arrive under either code there, yet its frames are still sent as 'O'.
    std::uint8_t Also_Serves = 0;  // a further code this encoder serves in its families
};

constexpr bool Reads_Table = true;

// In the order of Param_Encoder_Id.
const Encoder_Row Rows[] = {
    {Id::Send_PG_Temper, 'A', Both, Temperature<&C::PG_Temper>, Temperature_Read_As<&C::PG_Temper>, Reads_Table},
    {Id::Send_PG_Pressure, 'B', Both, Pressure<10, &C::PG_Pressure>, Pressure_Read_As<&C::PG_Pressure>},
    {Id::Send_PG_RPM, 'C', Both, RPM<&C::PG_RPM>, Same<&C::PG_RPM>},
    {Id::Send_GP_Pressure, 'D', Both, Pressure<10, &C::GP_Pressure>, Pressure_Read_As<&C::GP_Pressure>},
    {Id::Send_GP_Time, 'E', Both, Bytes_GP_Time_Source, Bytes_Read_As<Values<&C::GP_Time>, Values<&C::RPM_Source>>},
    {Id::Send_Inject_Type, 'F', Both, Bytes_Inject_Type_Num,
     Bytes_Read_As<Values<&C::Inject_Type>, Values<&C::Inject_Num>>},
    {Id::Send_Inject_Range, 'G', Both, Word_x1000<&C::Inject_Range>, Same<&C::Inject_Range>},
    {Id::Send_Inject_Start, 'H', Both, Word<&C::Inject_Start>, Same<&C::Inject_Start>},
    {Id::Send_Inject_Duty, 'I', Both, Word<&C::Inject_Duty>, Same<&C::Inject_Duty>},
    {Id::Send_Inject_Period, 'J', Both, Word<&C::Inject_Period>, Same<&C::Inject_Period>},
    {Id::Send_Sup_Press, 'K', Chain, Two_Bytes<&C::Sup_Diff_Press, &C::Sup_Coll_Press>,
     Bytes_Read_As<Values<&C::Sup_Diff_Press>, Values<&C::Sup_Coll_Press>>},
    {Id::Send_Inject_Accelerator, 'K', Script, Bytes_Inject_Accelerator,
     Same<&C::Inject_Accelerator, &C::Inject_Period>},
    {Id::Send_Inf_Diff_Press, 'L', Chain,
     Press_Influence<&C::Inf_Diff_Press, &C::Sup_Diff_Press, 10, Unsigned_Influence_Max>,
     Press_Influence_Read_As<&C::Inf_Diff_Press, &C::Sup_Diff_Press, 10>},
    {Id::Send_Inf_Coll_Press, 'M', Chain, Press_Influence<&C::Inf_Coll_Press, &C::Sup_Coll_Press, 10>,
     Press_Influence_Read_As<&C::Inf_Coll_Press, &C::Sup_Coll_Press, 10>},
    {Id::Send_Inf_Temp_Gas, 'N', Chain, Temp_Influence<&C::Inf_Temp_Gas, &C::Sup_Temp_Gas, Unsigned_Influence_Max>,
     Temp_Influence_Read_As<&C::Inf_Temp_Gas, &C::Sup_Temp_Gas>},
    {Id::Send_Sup_Temp_Gas, 'O', Chain, Two_Bytes<&C::Sup_Temp_Gas, &C::Period_Save_Map>,
     Bytes_Read_As<Values<&C::Sup_Temp_Gas>, Values<&C::Period_Save_Map>>},
    {Id::Send_Period_Save_Map, 'O', Script, Bytes_Period_Save_Map_Type,
     Bytes_Read_As<Values<&C::Period_Save_Map>, Values<&C::Liambda_Type>>, false, 'P'},
    {Id::Send_Liambda_Type, 'P', Chain, Bytes_Liambda_Type_Support,
     Bytes_Read_As<Values<&C::Liambda_Type>, Values<&C::Sup_Lambda>>},
    {Id::Send_Inf_Lambda, 'Q', Chain, Bytes_Inf_Lambda, Lambda_Read_As<&C::Inf_Lambda, &C::Sup_Lambda>},
    {Id::Send_PG_Time, 'R', Both, Bytes_PG_Time_Bits, Bytes_Read_As<Values<&C::PG_Time>, PG_Time_Switches>},
    {Id::Send_Level_Type, 'S', Both, Bytes_Level_Type_Sensitiv,
     Bytes_Read_As<Values<&C::Level_Type>, Values<&C::Level_Sensitiv>>},
    {Id::Send_Level1, 'T', Both, Bytes_Level1_Bits,
     Same<&C::Level1, &C::Level_Invert, &C::Level_90, &C::Level_Low, &C::GP_Buzzer>},
    {Id::Send_Level2, 'U', Both, Word<&C::Level2>, Same<&C::Level2>},
    {Id::Send_Level3, 'V', Both, Word<&C::Level3>, Same<&C::Level3>},
    {Id::Send_Level4, 'W', Both, Word<&C::Level4>, Same<&C::Level4>},
    {Id::Send_Level5, 'X', Both, Word<&C::Level5>, Same<&C::Level5>},
    {Id::Send_Petrol_Filter, 'Y', Both, Word<&C::Petrol_Filter>, Same<&C::Petrol_Filter>},
    {Id::Send_Pressure_1_Bar, 'Z', Both, Word<&C::Pressure_1_Bar>, Same<&C::Pressure_1_Bar>},
    {Id::Send_SaveMap_TempVap, '[', Both, Temperature<&C::SaveMap_TempVap>,
     Temperature_Read_As<&C::SaveMap_TempVap>, Reads_Table},
    {Id::Send_PG_Delay, '\\', Both, Bytes_PG_Delay_Bits, Bytes_Read_As<Values<&C::PG_Delay>, PG_Delay_Switches>},
    {Id::Send_Sup_Coll_Press, ']', Chain, Pressure<10, &C::Sup_Coll_Press>, Pressure_Read_As<&C::Sup_Coll_Press>},
    {Id::Send_Inf_Coll_Press_Big, '^', Chain,
     Press_Influence<&C::Inf_Coll_Press_Big, &C::Sup_Coll_Press, 10, Unsigned_Influence_Max>,
     Press_Influence_Read_As<&C::Inf_Coll_Press_Big, &C::Sup_Coll_Press, 10>},
    {Id::Send_Car_ID, '_', Both, Bytes_Car_ID, nullptr},
    {Id::Send_CLB_Slope_0, 'a', Both, Slope<0>, nullptr},
    {Id::Send_CLB_Slope_1, 'd', Both, Slope<1>, nullptr},
    {Id::Send_CLB_Slope_2, 'g', Both, Slope<2>, nullptr},
    {Id::Send_CLB_Slope_3, 'j', Both, Slope<3>, nullptr},
    {Id::Send_CLB_Slope_4, 'm', Both, Slope<4>, nullptr},
    {Id::Send_CLB_Slope_5, 'p', Both, Slope<5>, nullptr},
    {Id::Send_CLB_Slope_6, 'v', Both, Slope<6>, nullptr},
    {Id::Send_CLB_Slope_7, 'y', Both, Slope<7>, nullptr},
    {Id::Send_CLB_Slope_8, '|', Both, Slope<8>, nullptr},
    {Id::Send_Gas_Point_0, 'b', Both, Gas_Point<0>, Gas_Read_As<0>},
    {Id::Send_Gas_Point_1, 'e', Both, Gas_Point<1>, Gas_Read_As<1>},
    {Id::Send_Gas_Point_2, 'h', Both, Gas_Point<2>, Gas_Read_As<2>},
    {Id::Send_Gas_Point_3, 'k', Both, Gas_Point<3>, Gas_Read_As<3>},
    {Id::Send_Gas_Point_4, 'n', Both, Gas_Point<4>, Gas_Read_As<4>},
    {Id::Send_Gas_Point_5, 'q', Both, Gas_Point<5>, Gas_Read_As<5>},
    {Id::Send_Gas_Point_6, 'w', Both, Gas_Point<6>, Gas_Read_As<6>},
    {Id::Send_Gas_Point_7, 'z', Both, Gas_Point<7>, Gas_Read_As<7>},
    {Id::Send_Gas_Point_8, '}', Both, Gas_Point<8>, Gas_Read_As<8>},
    {Id::Send_Petrol_Point_0, 'c', Both, Petrol_Point<0>, Petrol_Read_As<0>},
    {Id::Send_Petrol_Point_1, 'f', Both, Petrol_Point<1>, Petrol_Read_As<1>},
    {Id::Send_Petrol_Point_2, 'i', Both, Petrol_Point<2>, Petrol_Read_As<2>},
    {Id::Send_Petrol_Point_3, 'l', Both, Petrol_Point<3>, Petrol_Read_As<3>},
    {Id::Send_Petrol_Point_4, 'o', Both, Petrol_Point<4>, Petrol_Read_As<4>},
    {Id::Send_Petrol_Point_5, 'r', Both, Petrol_Point<5>, Petrol_Read_As<5>},
    {Id::Send_Petrol_Point_6, 'x', Both, Petrol_Point<6>, Petrol_Read_As<6>},
    {Id::Send_Petrol_Point_7, '{', Both, Petrol_Point<7>, Petrol_Read_As<7>},
    {Id::Send_Petrol_Point_8, '~', Both, Petrol_Point<8>, Petrol_Read_As<8>},
    {Id::Send_Inject_Factor_1_2, 's', Both, Factors<0>, nullptr},
    {Id::Send_Inject_Factor_3_4, 't', Both, Factors<2>, nullptr},
    {Id::Send_Inject_Factor_5_6, 'u', Both, Factors<4>, nullptr},
    {Id::Send_RPM_Sensitiv, 0x80, Script, Bytes_RPM_Sensitiv, Same<&C::RPM_Sensitiv>},
    {Id::Send_RPM_Filter, 0x81, Script, Bytes_RPM_Filter, Same<&C::RPM_Filter>},
    {Id::Send_GP_RPM_Petrol, 0x82, Script, RPM<&C::GP_RPM_Petrol>, Same<&C::GP_RPM_Petrol>},
    {Id::Send_GP_RPM_Gas, 0x83, Script, RPM<&C::GP_RPM_Gas>, Same<&C::GP_RPM_Gas>},
    {Id::Send_SaveMap_RPM_From, 0x84, Script, RPM<&C::SaveMap_RPM_From>, Same<&C::SaveMap_RPM_From>},
    {Id::Send_SaveMap_RPM_To, 0x85, Script, RPM<&C::SaveMap_RPM_To>, Same<&C::SaveMap_RPM_To>},
    {Id::Send_RPM_CollPress_1, 0x86, Script, RPM<&C::RPM_CollPress_1>, Same<&C::RPM_CollPress_1>},
    {Id::Send_RPM_CollPress_2, 0x87, Script, RPM<&C::RPM_CollPress_2>, Same<&C::RPM_CollPress_2>},
    {Id::Send_RPM_CollPress_3, 0x88, Script, RPM<&C::RPM_CollPress_3>, Same<&C::RPM_CollPress_3>},
    {Id::Send_Supp_CollPress, 0x89, Script, Pressure<1, &C::Supp_CollPress>, Pressure_Read_As<&C::Supp_CollPress>},
    {Id::Send_Infl_CollPress_S0, 0x8A, Script, Press_Influence<&C::Infl_CollPress_S0, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_S0, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_S1, 0x8B, Script, Press_Influence<&C::Infl_CollPress_S1, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_S1, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_S2, 0x8C, Script, Press_Influence<&C::Infl_CollPress_S2, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_S2, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_S3, 0x8D, Script, Press_Influence<&C::Infl_CollPress_S3, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_S3, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_B0, 0x8E, Script, Press_Influence<&C::Infl_CollPress_B0, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_B0, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_B1, 0x8F, Script, Press_Influence<&C::Infl_CollPress_B1, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_B1, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_B2, 0x90, Script, Press_Influence<&C::Infl_CollPress_B2, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_B2, &C::Supp_CollPress, 1>},
    {Id::Send_Infl_CollPress_B3, 0x91, Script, Press_Influence<&C::Infl_CollPress_B3, &C::Supp_CollPress, 1>,
     Press_Influence_Read_As<&C::Infl_CollPress_B3, &C::Supp_CollPress, 1>},
    {Id::Send_Supp_DiffPress, 0x92, Script, Pressure<1, &C::Supp_DiffPress>, Pressure_Read_As<&C::Supp_DiffPress>},
    {Id::Send_Infl_DiffPress_S, 0x93, Script, Press_Influence<&C::Infl_DiffPress_S, &C::Supp_DiffPress, 1>,
     Press_Influence_Read_As<&C::Infl_DiffPress_S, &C::Supp_DiffPress, 1>},
    {Id::Send_Infl_DiffPress_B, 0x94, Script, Press_Influence<&C::Infl_DiffPress_B, &C::Supp_DiffPress, 1>,
     Press_Influence_Read_As<&C::Infl_DiffPress_B, &C::Supp_DiffPress, 1>},
    {Id::Send_Supp_TempGas, 0x95, Script, Temperature<&C::Supp_TempGas>,
     Temperature_Read_As<&C::Supp_TempGas>, Reads_Table},
    {Id::Send_Infl_TempGas_S, 0x96, Script, Temp_Influence<&C::Infl_TempGas_S, &C::Supp_TempGas>,
     Temp_Influence_Read_As<&C::Infl_TempGas_S, &C::Supp_TempGas>},
    {Id::Send_Infl_TempGas_B, 0x97, Script, Temp_Influence<&C::Infl_TempGas_B, &C::Supp_TempGas>,
     Temp_Influence_Read_As<&C::Infl_TempGas_B, &C::Supp_TempGas>},
    {Id::Send_Supp_Lambda, 0x98, Script, Bytes_Supp_Lambda, Supp_Lambda_Read_As},
    {Id::Send_Infl_Lambda, 0x99, Script, Bytes_Infl_Lambda, Infl_Lambda_Read_As},
    {Id::Send_Level_Etalon, 0x9A, Script, Bytes_Level_Etalon, Same<&C::Level_Etalon>},
    {Id::Send_PG_Preheating_ms, 0x9B, Script, Word_x1000<&C::PG_Preheating_ms>, Same<&C::PG_Preheating_ms>},
    {Id::Send_GP_TempVap, 0x9C, Script, Temperature<&C::GP_TempVap>, Temperature_Read_As<&C::GP_TempVap>, Reads_Table},
    {Id::Send_Inject_Peak, 0x9D, Script, Word<&C::Inject_Start_2>, Same<&C::Inject_Start_2>},
    {Id::Send_Inject_AutoTempGas, 0x9E, Script, Temperature<&C::Inject_AutoTempGas>,
     Temperature_Read_As<&C::Inject_AutoTempGas>, Reads_Table},
    {Id::Send_Option_Bits, 0x9F, Script, Bytes_Option_Bits, Bytes_Read_As<Option_Switches_2, Option_Switches_3>},
    {Id::Send_Lambda_Corr_U, 0xA0, Script, Word<&C::Lambda_Corr_U>, Same<&C::Lambda_Corr_U>},
    {Id::Send_Lambda_Corr_H, 0xA1, Script, Word<&C::Lambda_Corr_H>, Same<&C::Lambda_Corr_H>},
    {Id::Send_Lambda_Corr_L, 0xA2, Script, Word<&C::Lambda_Corr_L>, Same<&C::Lambda_Corr_L>},
    {Id::Send_Inject_Corr, 0xA3, Script, Count_Factor<&C::Inject_Corr_Count, &C::Inject_Corr_Factor>,
     Bytes_Read_As<Values<&C::Inject_Corr_Count>, Values<&C::Inject_Corr_Factor>>},
    {Id::Send_MAZDA_Factor, 0xA4, Script, Count_Factor<&C::GAS_Accident_Count, &C::MAZDA_Factor_Inject>,
     Bytes_Read_As<Values<&C::GAS_Accident_Count>, Values<&C::MAZDA_Factor_Inject>>},
    {Id::Send_GP_Pressure_High, 0xA5, Script, Pressure<10, &C::GP_Pressure_High>,
     Pressure_Read_As<&C::GP_Pressure_High>},
    {Id::Send_GP_RPM_Petrol_Idle, 0xA6, Script, RPM<&C::GP_RPM_Petrol_Idle>, Same<&C::GP_RPM_Petrol_Idle>},
    {Id::Send_Petrol_Filter_Factor, 0xA7, Script, Count_Factor<&C::GP_Cut_Off_Mode_Time, &C::Petrol_Filter_Factor>,
     Bytes_Read_As<Values<&C::GP_Cut_Off_Mode_Time>, Values<&C::Petrol_Filter_Factor>>},
};
// Checks the number of rows but not their order. A row in the wrong place still compiles, and
// Row_Of would then hand out another encoder's code and functions.
static_assert(std::size(Rows) == Param_Encoder_Count, "one row per encoder");

// Built from the shared name list by turning each entry into a string. Param_Encoder_Name indexes
// it by id, so the list has to follow the order of the enum.
const char* const Names[] = {
#define ZG_ENCODER_NAME(name) #name,
    PARAM_ENCODER_NAMES(ZG_ENCODER_NAME)
#undef ZG_ENCODER_NAME
};

const Encoder_Row& Row_Of(Id id)
{
    // The id is used as an index without a range check, so it has to be one of the enumerated
    // encoders.
    return Rows[static_cast<int>(id)];
}

// The slot of an encoder's byte among the kept bytes.
int Kept_Slot(Id id, int byte)
{
    // Two neighbouring slots per encoder, so no two share one: id 5 has slots 10 and 11.
    return 2 * static_cast<int>(id) + byte;
}

// An unknown family gives 0, which overlaps no row: Param_Encoder_For then finds nothing and
// Param_Encoder_Serves says false.
std::uint8_t Mask_Of(std::uint8_t family)
{
    if (family == Class_Chain)
        return Chain;
    if (family == Class_Script)
        return Script;
    return 0;
}

}  // namespace

Encode_Status Param_Encode(Param_Encoder_Id id, const Encode_Inputs& in, Param_Triple& out)
{
    const Encoder_Row& row = Row_Of(id);
    Kept_Pair kept;
    if (row.Read_As) {
        // Fetched before the encoder runs, since Put_Influence needs the kept influence byte to
        // make a matching slope. The list is built from the values as they are now, for comparison
        // with those noted when the byte was stored.
        kept.B2 = Read_Byte_For(Kept_Slot(id, 0), row.Read_As(in, 0));
        kept.B3 = Read_Byte_For(Kept_Slot(id, 1), row.Read_As(in, 1));
    }
    Param_Triple t;
    t.Code = row.Code;
    const Encode_Status status = row.Bytes(in, kept, t);
    // Kept bytes go in only after success, so a failed encoding, such as a temperature without its
    // table, is not covered up by an old reading. Each byte is replaced by itself, so a frame may
    // mix one kept and one new byte.
    if (status == Encode_Status::OK) {
        t.B2 = kept.B2.value_or(t.B2);
        t.B3 = kept.B3.value_or(t.B3);
    }
    // Comes after the kept bytes are in place, because a kept byte 2 is stored without this bit
    // and would otherwise wipe out the request.
    if (id == Id::Send_RPM_Sensitiv && in.RPM_Measuring)
        t.B2 |= Measuring_Bit;
    // Assigned on failure too. The triple then has the right code but no usable data bytes, so the
    // status has to be checked before anything is sent.
    out = t;
    return status;
}

// Call this after the record has taken over the values decoded from these bytes. The lists are
// made from the record at this moment, and an earlier call would tie the bytes to the old values.
void Keep_Read_Pair(Param_Encoder_Id id, std::uint8_t b2, std::uint8_t b3, const Encode_Inputs& in)
{
    const Encoder_Row& row = Row_Of(id);
    // Encoders without a value list have no way to tell whether a byte still fits, so whatever the
    // slots hold is dropped instead of being replaced.
    if (!row.Read_As) {
        Drop_Read_Pair(id);
        return;
    }
    // A measurement's bit is the program's request, not a value the ECU keeps.
    if (id == Id::Send_RPM_Sensitiv)
        b2 &= static_cast<std::uint8_t>(~Measuring_Bit);
    // The two bytes are stored under separate slots with separate lists, which is what later
    // allows one to lapse without the other.
    Keep_Read_Byte(Kept_Slot(id, 0), b2, row.Read_As(in, 0));
    Keep_Read_Byte(Kept_Slot(id, 1), b3, row.Read_As(in, 1));
}

void Drop_Read_Pair(Param_Encoder_Id id)
{
    Drop_Read_Byte(Kept_Slot(id, 0));
    Drop_Read_Byte(Kept_Slot(id, 1));
}

std::optional<Param_Encoder_Id> Param_Encoder_For(std::uint8_t code, std::uint8_t family)
{
    // The same code can mean different parameters in the two families, so the family has to match
    // as well: 'P' gives Send_Liambda_Type for chain and Send_Period_Save_Map for script.
    const std::uint8_t mask = Mask_Of(family);
    // The first match wins. The check for a non-zero Also_Serves matters for code 0, which would
    // otherwise match the first row of the family that has no further code.
    for (const Encoder_Row& row : Rows)
        if ((row.Families & mask) && (row.Code == code || (row.Also_Serves != 0 && row.Also_Serves == code)))
            return row.Encoder;
    return std::nullopt;
}

std::uint8_t Param_Encoder_Code(Param_Encoder_Id id)
{
    // This is the code that is sent, not necessarily the one the encoder was found by: looking up
    // 'P' in the script family leads to an encoder whose code is 'O'.
    return Row_Of(id).Code;
}

const char* Param_Encoder_Name(Param_Encoder_Id id)
{
    return Names[static_cast<int>(id)];
}

bool Param_Encoder_Needs_Table(Param_Encoder_Id id)
{
    return Row_Of(id).Needs_Table;
}

bool Param_Encoder_Marks_Unsaved(Param_Encoder_Id id)
{
    const std::uint8_t code = Row_Of(id).Code;
    // The ranges cover the settings, Send_Car_ID included, and the script family's codes from
    // 0x80. Of the codes from 'a' to '~' only 'a', the first slope, counts; the other slopes, the
    // gas and petrol points and the injector factors give false.
    return (code >= 'A' && code <= '_') || (code >= 0x80 && code <= 0xA7) || code == 'a';
}

bool Param_Encoder_Serves(Param_Encoder_Id id, std::uint8_t family)
{
    // Tells whether the encoder exists for the family at all; it does not look at the firmware
    // version, which Bytes_Car_ID checks when encoding.
    return (Row_Of(id).Families & Mask_Of(family)) != 0;
}
