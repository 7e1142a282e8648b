#pragma once
// Arithmetic behind the influence limiters. An influence travels as a slope
// byte |influence| x 2^shift / (support code x 100), which must not exceed 255;
// shift is 15 for pressure and supply-voltage influences, 12 for gas temperature.

#include <cstdint>
#include <span>

class Configuration_Class;

// The rows of influences that one limiter works on.
enum class Influence_Group { CollPress_S, CollPress_B, DiffPress_S, DiffPress_B, TempGas_S, TempGas_B, Lambda };
// The record's fields of a group, in the page's order.
std::span<int Configuration_Class::* const> Influence_Fields(Influence_Group group);

inline constexpr int Slope_Shift_Pressure = 15;
inline constexpr int Slope_Shift_TempGas = 12;
inline constexpr int Influence_Step = 5;
inline constexpr int Influence_Limit = 95;  // the page's widest range, either way

// The slope byte of this influence would exceed 255 (compared in floating point).
bool Influence_Slope_Too_Big(std::int64_t influence, std::int64_t support_code, int shift);

// Steps the influence toward zero by 5 while its slope is too big; a magnitude
// below 5 that is still too big becomes 0, so a value off the 5-grid cannot
// swing around zero for ever. Any magnitude ends at once. A support code of 0
// or below leaves the influence (it cannot be tested, and the ECU ignores it).
int Limit_Influence(int influence, std::int64_t support_code, int shift);

// The largest influence the up-down offers: (code x 25500) >> shift, within 0..95.
int Influence_Range_Max(std::int64_t support_code, int shift);

// Support codes the slope is computed from: the pressure sensor's raw code of
// a support in hundredths of a bar (0 for an unusable sensor scale), and the
// supply-voltage code (half the support, truncated).
int Pressure_Support_Code(int support);
int Power_Support_Code(int support);
