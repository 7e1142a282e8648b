#pragma once
// The curve's rules that follow the firmware and the injector type
// (record/calibration_curve.h holds the curve itself).

// Firmware that takes any curve shape (not only a rising one).
bool CLB_Free_Curve();
// MAP cells in use: the ECU's block length within the tables.
int CLB_MAP_Cells();

// The default line of the configured injector type (lowered by 1 ms with
// Inject_PMC). Nothing while the petrol range is 0.
void CLB_Default_Points();
