#pragma once
// Per-cylinder adjustment: injection factors, their car-file keys, displays
// and transfer, the adjustment program and its actions.

#include <QString>

#include <array>
#include <cstdint>

#include "config/acb_state.h"
#include "link/param_neighbours.h"

// Actions 42, 100..107, 149 and conditions 204/205 into the interpreter's
// registry (again is harmless). The workshop only: the installer has none.
void Register_ADJ_Actions();
void ADJ_Build_Script();
void ADJ_Build_Stop_Script();
// Displays, ticks, run string and gauge before a run; during a run it changes
// nothing (the factors found so far live only in the up-downs).
void ADJ_Prepare_Run();
void ADJ_Reset_Factors();
// Start keeps the factors as the ECU gave them or was last sent them (their
// bytes, as ACB_Save_Start_Curve, called before, found them), not an
// up-down's step that waits for the page's Transmit; a stopped run puts them back.
void ADJ_Save_Start_Factors();
// The factors Start found and knew back into the record and the up-downs,
// when this run cleared them; sends nothing (action 107 sends them).
void ADJ_Restore_Start_Factors();
void ADJ_Read_Factors();   // from the open key/value file
void ADJ_Write_Factors();  // into the open key/value file
// The same into and from the factors given: a key the file lacks leaves its
// factor; a factor not to write leaves the key the file holds.
void ADJ_Read_Factors(std::array<std::uint8_t, Inject_Factor_Count>& factors);
void ADJ_Write_Factors(const std::array<std::uint8_t, Inject_Factor_Count>& factors,
                       const std::array<bool, Inject_Factor_Count>& write);
void ADJ_Show_Factors();
void ADJ_Set_Factor(int n, int percent);
// Image_ACB_Petrol_n / Image_ACB_Gas_n; n outside 1..6 shows nothing.
void ADJ_Show_Petrol_Time(int n, const QString& text);
void ADJ_Show_Gas_Time(int n, const QString& text);
// Inject_Factor from the up-downs. A byte whose percent the up-down still
// shows is kept, so a factor read and sent back unchanged is the same byte
// (130 shows as 102 %, which alone would give 131).
void ADJ_Collect_Factors();
// Collects, then starts the factor write (request 15) when connected. False
// when no write started now (not connected, or the overwrite question is open
// or was answered with no).
bool ADJ_Transmit_Factors();
int ADJ_Factor_From_Ratio(std::int32_t gas_sum, std::int32_t gas_count, std::int32_t petrol_sum,
                          std::int32_t petrol_count);
// "0" without samples, else the mean in hundredths of a millisecond.
QString ACB_Average_Text(std::int32_t sum, std::int32_t count);

// Condition 204: true when no cylinder is left, else the next cylinder is in
// ACB_Group_Cylinders.
bool ADJ_Next_Cylinder();
// After every live answer, whatever page is shown: while an adjustment
// samples, the measured cylinder's averages and its factor.
void ADJ_Live_Sample();

