#pragma once
// State that the parameter encoders, decoders and block frames share with
// the units that show and edit it: the curve's slopes (its points and idle
// point are record/calibration_curve.h's) and the injection factors. The
// decoders reach those units through the config steps (link/config_steps.h:
// the factors shown, the configuration checked) and raise the record's and
// the curve's change notices (Configuration_Changed, CLB_Curve_Changed in
// record/) for whatever else shows them.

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
// taken at their read (those the block carries) and at every frame that
// sends them (each pair as it goes), so that a give-back sends them and never
// a car file's or a page's unsent factors.
void Inject_Factor_Hold(int first = 0, int count = Inject_Factor_Count);
// Every factor is known.
bool Inject_Factor_Held_Known();
// The factors as the ECU holds them; a byte whose factor the image does not
// know (ECU_Held().Factor_Known) is nothing to send.
std::array<std::uint8_t, Inject_Factor_Count> Inject_Factor_Held();

// The factor pairs a write leaves out, bit k for code 's' + k (cylinders
// 2k + 1 and 2k + 2): set while a run writes or gives back factors and does
// not know what this ECU holds of them, so that none goes to it.
extern std::uint8_t Inject_Factor_Pairs_Left_Out;
inline constexpr std::uint8_t Inject_Factor_Code_First = 's';
// Whether a write sends factor code ('s', 't' or 'u') now.
bool Inject_Factor_Code_Sent(std::uint8_t code);
// Set while a give-back does not know the curve this ECU holds: its
// configuration write takes neither the calibration nor the factors along
// (the script family's car-file data), so that none of the record's goes.
extern bool CLB_Curve_Left_Out;

// The injection mode was changed: the gas-forcing buttons come back when a
// write ends (the request chain and the scripts clear it).
extern std::uint8_t Inject_Mode_Changed;


// The curve (a nine-point curve of zeros, no idle point), its slopes, the
// factors and the neighbours above back to their start values (slopes 1.0,
// factors 100 %, no pair left out, no injection mode change). The ECU's
// image keeps what it knows.
void Param_Neighbours_Reset();
