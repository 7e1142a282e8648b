#pragma once
// The calibration curve and the two MAP tables in the car file, and the curve
// at start-up. The readers and writers work on the key/value store the caller
// has opened (frame/key_file.h); the writers take their remarks from the
// language texts loaded by the caller.

#include <array>
#include <cstdint>
#include <optional>

#include "record/calibration_curve.h"

// The curve from the open file. Its point count is that of the firmware the
// file names (without one: nine when it has a key of a point beyond six, and
// offline with no firmware known that count is taken). A curve of another
// count than the one in use, or none, gives the default curve. Otherwise each
// point is read from its own keys; a key that is missing leaves what the
// point held. A key that is no whole number the ECU's word carries (gas
// 0..65535 µs, petrol 0..32767 µs), or points whose petrol times would not
// rise, refuse the whole curve: the user is told and the curve stays (the
// default curve, when the count changed before the points were read).
// Then, while no ECU is connected, the MAP tables. held_last: the last point
// of the curve the points stand for, when a load changed the count (the gates
// of the file's firmware) before its curve is read; the count now otherwise.
void CLB_Read_Keys(std::optional<std::uint8_t> held_last = std::nullopt);
// Cells 1..Block_Len_MAP of both MAP tables from the open file; a cell
// without a usable key is empty.
void CLB_Read_MAP_Keys();
// The point keys of the curve given, in the count in use (keys of points
// beyond it removed), Gas_Point_0, Petrol_Point_0, Gas_Point_1, ..., then the
// MAP keys.
void CLB_Write_Keys(const std::array<std::int32_t, CLB_Points_Max>& petrol,
                    const std::array<std::int32_t, CLB_Points_Max>& gas);
// The MAP keys of the non-empty cells; keys of empty cells removed.
void CLB_Write_MAP_Keys();

// Start-up: the curve of the last car file, with the point count of the
// firmware that file names, or the nine-point default when there is none.
// A curve the file holds that CLB_Read_Keys would refuse leaves the default,
// and the reason waits for the main window (Car_File_Tell_At_Show).
void CLB_Init_Curve();
