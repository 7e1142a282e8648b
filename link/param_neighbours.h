#pragma once
// State that the parameter encoders, decoders and block frames share with
// the units that show and edit it: the curve's slopes and idle point, the
// injection factors. The decoders call
// those units directly (the adjustment's factors shown, the configuration's
// view) and raise the curve's and the record's change notices
// (link/reply_ticks.h) for whatever else shows them.

#include <array>
#include <cstdint>

#include "record/calibration_curve.h"

// ---- calibration curve: the points are the curve model's ----
// Slope of each point against the one before it (Calc_CLB_Slopes).
extern std::array<double, CLB_Points_Max> CLB_Slope;

// ---- per-cylinder injection factors, cylinders 1..6; 128 = 100 % ----
inline constexpr int Inject_Factor_Count = 6;
inline constexpr std::uint8_t Inject_Factor_100 = 128;
extern std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor;
// The factors as the ECU holds them are the one image's (record/ecu_image.h):
// taken at their read and at every frame that sends them (each pair as it
// goes), so that a give-back sends them and never a car file's or a page's
// unsent factors.
void Inject_Factor_Hold(int first = 0, int count = Inject_Factor_Count);
// Every factor is known.
bool Inject_Factor_Held_Known();
// The factors as the ECU holds them, the record's where one is not known.
std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor_Held();

// The injection mode was changed: the gas-forcing buttons come back when a
// write ends (the request chain and the scripts clear it).
extern std::uint8_t Inject_Mode_Changed;


// The curve, the factors, and the neighbours above back to
// their start values (a nine-point curve of zeros with slopes 1.0, factors 100 %).
void Param_Neighbours_Reset();
