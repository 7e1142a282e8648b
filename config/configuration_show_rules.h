#pragma once
// Arithmetic behind the Configuration page's show: the chain family's
// influence limits, which level LEDs are lit and the software level's hours.
// Pure, so the page and the tests share one reading of each rule.

#include <QString>

#include <array>
#include <cstdint>

// The three influences of the chain family that a pressure support limits.
enum class Base_Influence { DiffPress, CollPress_Big, CollPress };

// What a limiter leaves: the influence and its up-down's range. Has_Min is
// false where the limiter leaves the control's minimum alone.
struct Base_Influence_Limit {
    int Value = 0;
    int Min = 0;
    int Max = 0;
    bool Has_Min = false;
    bool operator==(const Base_Influence_Limit&) const = default;
};

// support_code: the support's raw sensor code (tenths of a bar through the
// pressure encoder); 0 for a support of 0 or an unusable sensor scale, which
// leaves the influence as it is and gives a maximum of 0. The influence steps
// toward 0 by 5 while its byte value x 32768 / (code x 100) exceeds 255, and
// never past 0. symmetric: firmware from 2.02, where the manifold influence may
// be negative.
Base_Influence_Limit Limit_Base_Influence(Base_Influence which, int value, std::int64_t support_code,
                                          bool symmetric);

// The gas-temperature influence against its support (°C): value and the
// up-down's maximum (support x 25500 / 4096, at most 100; 0 for a support of 0).
struct Temp_Gas_Limit {
    int Value = 0;
    int Max = 0;
    bool operator==(const Temp_Gas_Limit&) const = default;
};
Temp_Gas_Limit Limit_Temp_Gas_Influence(int value, int support);

// Level LEDs from the live level and the five thresholds (track bars 1..5).
// Not inverted: green k lit at level >= T[k], red lit below all five.
// Inverted: green k lit below T[k], red lit above all five.
struct Level_Leds_Lit {
    bool Red = false;
    std::array<bool, 5> Green{};
    bool operator==(const Level_Leds_Lit&) const = default;
};
Level_Leds_Lit Level_Leds_For(int level, const std::array<int, 5>& thresholds, bool inverted);
// The software level sensor's LEDs while it works, from its count and its
// reference value: with t = reference / 6, green 5 is lit below t, green 4
// below 2t ... green 1 below 5t; at 5t and above only red.
Level_Leds_Lit Level_Leds_By_Reference(int count, int reference);

// The software level sensor's counter counts 32 µs of gas injection: its
// hours, and as the level edit shows them (five decimals, the system's
// locale). The product needs 64 bits: a counter past 2^27 would wrap in 32.
double Level_Counter_Hours(std::uint32_t counter);
QString Level_Counter_Hours_Text(std::uint32_t counter);
