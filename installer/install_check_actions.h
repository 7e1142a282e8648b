#pragma once
// The installation check's tests on the live values, as pure functions: what
// each finds, as the detail text the check shows (empty when the test passes).

#include <QString>

#include <array>
#include <cstdint>

namespace drova {

// A number as the check writes it: the general float-to-text form with the
// system's decimal separator (1.4, 0.2, 1).
QString Check_Number_Text(double value);

// Petrol injector signals: cylinders 1..4 always, 5 and 6 when the engine
// has that many, 7 and 8 only with eight cylinders. Times in µs, cylinder 1
// first; empty when every tested cylinder fires.
QString Petrol_Injectors_Text(const std::array<std::int32_t, 8>& petrol_time_smooth, int inject_num);

// Temperatures in tenths of a degree, good from -50.0 to 150.0 °C inclusive;
// the reducer's sensor is reported first.
inline constexpr std::int32_t Check_Temp_Min = -500;
inline constexpr std::int32_t Check_Temp_Max = 1500;
QString Temperatures_Text(std::int32_t temp_vap, std::int32_t temp_gas);

// Pressures in hundredths of a bar, good from 0.10 to 3.00 bar inclusive.
inline constexpr std::int32_t Check_Pressure_Min = 10;
inline constexpr std::int32_t Check_Pressure_Max = 300;
QString Pressures_Text(std::int32_t pressure_vap, std::int32_t pressure_collector);

// The three range checks: reducer (actions 35/36), manifold (37/38) and
// differential pressure (39/40).
enum class Press_Kind { Reducer, Manifold, Differential };
struct Press_Limits {
    double Shown_Low;  // bar
    double Shown_High;
    std::int32_t Low;  // hundredths of a bar
    std::int32_t High;
    int Error_Code;
    int Advice_Code;
};
Press_Limits Press_Limits_Of(Press_Kind kind);
// Detail text of the value shown to the user, " <<1.61 (bar)>> ".
QString Press_Value_Text(std::int32_t pressure);
struct Press_Result {
    bool Passed = false;
    QString Text;  // the value alone, or the error, the value and the advice
};
Press_Result Check_Press_Value(Press_Kind kind, std::int32_t pressure);

// The reducer holds its pressure closed: a change of more than 0.10 bar
// either way is a leak.
inline constexpr std::int32_t Tightness_Max_Change = 10;
bool Tightness_Holds(std::int32_t reference, std::int32_t now);

// The detail text of the injection kind found or chosen: "<<Sequential>>".
QString Injection_Kind_Text(bool mono, bool no_sequent);

}  // namespace drova
