#pragma once
// What the installer's main window shows of the live data, as data and
// arithmetic: the seven dials (their value, scale, colour and digital text),
// the lambda trace's read-out, the per-cylinder injection times, and the
// switch panel's LEDs for the work mode and the level. No widgets: the live
// view draws from these.

#include <QColor>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

#include "installer/dial_scales.h"

namespace drova {

// ---- dials ----

enum class Live_Dial { RPM, PressVap, PressColl, PressDiff, TempVap, TempGas, Power };
inline constexpr int Live_Dial_Count = 7;

struct Live_Dial_Row {
    Live_Dial Dial;
    const char* Picture;  // `Image_RPM`
    const char* Caption;  // `Label_RPM`
    const char* Digits;   // `Label_RPM_Dig`
    Dial_Scale_Kind Scale;
};
// In the order the window places them: the engine speed, the three
// pressures, the two temperatures, the supply voltage.
const std::array<Live_Dial_Row, Live_Dial_Count>& Live_Dial_Rows();
const Live_Dial_Row& Live_Dial_Row_Of(Live_Dial dial);

// The live value a dial shows now, in its scale's unit.
std::int32_t Live_Dial_Value(Live_Dial dial);
// The digital read-out of a value: the speed whole, pressures in bar and the
// voltage in volts with two decimals, temperatures in degrees with one, in
// the system's locale.
QString Live_Dial_Text(Live_Dial dial, std::int32_t value);
// The colour of the dial's caption, read-out and needle.
QColor Live_Dial_Colour(Live_Dial dial);

// ---- lambda ----

// The lambda input (0.01 V) in volts with two decimals.
QString Lambda_Text(std::int32_t centivolts);
QColor Lambda_Colour();

// ---- injectors ----

// Rows of per-cylinder times the panels show for an injector count (six at most).
int Injector_Rows(int inject_num);
// A time (µs) in milliseconds with two decimals, the hundredths cut off.
QString Injector_Time_Text(std::int32_t us);
// A row's place in its panel's rows area (top, height), rows counted from 0.
struct Row_Place {
    int Top = 0;
    int Height = 0;
};
Row_Place Injector_Row_Place(int row, int rows, int area_top, int area_height);

// ---- switch panel ----

// LED 0 red (reserve), 1..5 green (the level, low to full), 6 yellow (petrol).
inline constexpr int Pult_Leds = 7;
inline constexpr int Pult_Led_Red = 0;
inline constexpr int Pult_Led_Green5 = 5;
inline constexpr int Pult_Led_Yellow = 6;
// For each LED: 1 on, 0 off, -1 as it is.
using Pult_Led_Set = std::array<std::int8_t, Pult_Leds>;

// The LEDs of a work mode, and the switch panel's timer: in gas mode every
// green lights for a lamp test before the level shows; in automatic mode
// green 5 blinks. Empty for a mode that is neither.
struct Pult_Mode_Look {
    Pult_Led_Set Leds{};
    int Timer_Interval = 0;  // ms; 0 stops the timer
};
std::optional<Pult_Mode_Look> Pult_Mode_Look_Of(int work_mode);

// The level on the switch panel in gas mode.
struct Pult_Level_Input {
    bool Software = false;          // the "SOFTWARE" level type
    std::int32_t Level = 0;         // analogue: the sensor's 10-bit code
    std::array<int, 5> Thresholds{};
    bool Invert = false;
    std::uint32_t Counter = 0;      // software: the ECU's counter
    int Work_Mode = 0;
    std::uint8_t Level_Mode = 0;    // software: 8 while it works
    int Etalon = 0;                 // software: the reference
};
struct Pult_Level_Output {
    Pult_Led_Set Leds{-1, -1, -1, -1, -1, -1, -1};
    // Software: the level the configuration window shows (the counter's top
    // bits in gas mode, else 0); empty for the analogue sensor.
    std::optional<std::int32_t> Level_Current;
};
Pult_Level_Output Pult_Level_Of(const Pult_Level_Input& in);
// The input from the configuration and the live values.
Pult_Level_Input Pult_Level_Now();

}  // namespace drova
