#pragma once
// State that the parameter encoders, decoders and block frames share with
// the units that show and edit it: the curve's slopes and idle point, the
// injection factors and the ECU's configuration identifier. The decoders call
// those units directly (the adjustment's factors shown, the configuration's
// view) and raise the curve's and the record's change notices
// (link/reply_ticks.h) for whatever else shows them.

#include <array>
#include <cstdint>

#include "record/calibration_curve.h"

// ---- calibration curve: the points are the curve model's ----
// Slope of each point against the one before it (Calc_CLB_Slopes).
extern std::array<double, CLB_Points_Max> CLB_Slope;
// The curve point at idle; 0 = none.
extern std::uint8_t CLB_Idle_Point;

// ---- per-cylinder injection factors, cylinders 1..6; 128 = 100 % ----
inline constexpr int Inject_Factor_Count = 6;
inline constexpr std::uint8_t Inject_Factor_100 = 128;
extern std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor;

// The configuration identifier ('_') last received from the ECU.
extern std::int32_t ECU_Car_ID;

// The injection mode was changed: the gas-forcing buttons come back when a
// write ends (the request chain and the scripts clear it).
extern std::uint8_t Inject_Mode_Changed;


// The curve, the factors, the identifiers and the neighbours above back to
// their start values (a nine-point curve of zeros with slopes 1.0, factors 100 %).
void Param_Neighbours_Reset();
