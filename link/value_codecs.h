#pragma once
// Conversions between the ECU's raw codes and the units of the configuration
// record and the live values. Every parameter encoder and decoder, the live
// data and the simulator go through these, so their constants and truncations
// decide what goes over the wire. All are stateless; the ones that read the
// configuration say so. Integer division truncates toward zero.
//
// The temperature codecs read the table file and live in temperature_table.h.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Pressure factor of firmware with the PMC option (0.8479), else 1.0; set by
// the firmware gates.
extern double Press_Factor;
inline constexpr double Press_Factor_PMC = 0.8479;

// Two frame bytes as one unsigned word, 0..65535.
int Make_Word(std::uint8_t hi, std::uint8_t lo);
int Make_Word_24(std::uint8_t b2, std::uint8_t b1, std::uint8_t b0);
// All 32 bits, as the ECU counts them (a top bit set gives a negative int).
std::int32_t Make_Long(std::uint8_t b3, std::uint8_t b2, std::uint8_t b1, std::uint8_t b0);
// hi = (v div 256) as a byte, lo = the low byte.
void Split_Word(std::int32_t v, std::uint8_t& hi, std::uint8_t& lo);

// Injection times in microseconds.
int Decode_Petrol_Time(std::uint8_t hi, std::uint8_t lo);
int Decode_Gas_Time(std::uint8_t hi, std::uint8_t lo);

// Engine period code <-> rpm (at most 8000).
int Decode_RPM(std::uint8_t hi, std::uint8_t lo);
void Encode_RPM(int rpm, std::uint8_t& hi, std::uint8_t& lo);

// 10-bit pressure-sensor code -> hundredths of a bar, from
// Configuration.Pressure_1_Bar and Press_Factor; 0 when the sensor scale is unusable.
int Decode_Pressure(std::uint8_t hi, std::uint8_t lo);
// The same from a sensor scale (mV at 1 bar) and a pressure factor given here.
int Decode_Pressure(std::uint8_t hi, std::uint8_t lo, int pressure_1_bar, double press_factor);
// The raw code whose decoded pressure, in units of 1/scale bar, equals value;
// when no code decodes to exactly that, the smallest code that decodes above
// it. Always ends; 0 for an unusable sensor scale.
int Pressure_To_Raw(int scale, int value);
void Encode_Pressure(int scale, int value, std::uint8_t& hi, std::uint8_t& lo);

// 10-bit code <-> hundredths of a volt (0..500).
int Decode_Voltage(std::uint8_t hi, std::uint8_t lo);
void Encode_Voltage(int value, std::uint8_t& hi, std::uint8_t& lo);

// Supply voltage: code x 2.
int Decode_Power(std::uint8_t hi, std::uint8_t lo);
void Encode_Power(int value, std::uint8_t& hi, std::uint8_t& lo);

// RPM sensitivity threshold (0..2500).
int Decode_RPM_Sensitiv(std::uint8_t hi, std::uint8_t lo);
// Configuration.RPM_Sensitiv as the smallest code that decodes to at least it
// (the largest code for a setting above 2500).
void Encode_RPM_Sensitiv(std::uint8_t& hi, std::uint8_t& lo);

// Configuration.RPM_Filter.
int Decode_RPM_Filter(std::uint8_t hi, std::uint8_t lo);
void Encode_RPM_Filter(std::uint8_t& hi, std::uint8_t& lo);

// Percent of Configuration.Inject_Period (halves to even); 0 while the period is 0.
int Decode_Period_Percent(std::uint8_t hi, std::uint8_t lo);
void Encode_Period_Percent(int value, std::uint8_t& hi, std::uint8_t& lo);

// Influence byte: bits 0..6 magnitude in 1/128, bit 7 sign, 5 = off.
inline constexpr std::uint8_t Influence_Off = 5;
// percent: signed influence; support: the support's code (0 switches it off);
// scale: 32768 for pressure, 4096 for temperature influences.
void Encode_Influence(int percent, int support, int scale, std::uint8_t& a, std::uint8_t& b);
int Decode_Influence(std::uint8_t a);

// Factor and lambda-influence bytes: 128 is 100 %, read as whole percents.
// A factor byte as its truncated percent.
int Decode_Percent_Byte(std::uint8_t b);

// The bytes read from the ECU, kept beside the record: record/read_bytes.h.

// Injector PWM on Configuration (firmware from 4.00 counts duty in the
// period's ticks, below it in quarter ticks).
int Get_PWM_Duty();
// percent: the duty up-down's position.
void Set_PWM_Duty(int percent);
// The longest PWM period the firmware's duty word holds at 100 %: below 4.00
// the duty counts quarter ticks, so a period above 16383 would overflow it.
int PWM_Period_Max(int ecu_version);
// PWM frequency in kHz, at most 4 significant digits, the locale's separator.
QString PWM_Freq_Text();
// The same for a given period and firmware, with a given decimal separator.
QString PWM_Freq_Text(int period, int ecu_version, QChar decimal_point);

// Press_Factor back to 1.0, as without PMC; no kept bytes.
void Value_Codecs_Reset();
