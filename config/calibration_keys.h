#pragma once
// The calibration curve and the two MAP tables in the car file, and the curve
// at start-up. The readers and writers work on the key/value store the caller
// has opened (frame/key_file.h); the writers take their remarks from the
// language texts loaded by the caller.

// The curve from the open file. With as many petrol keys as the curve has
// points each point key that reads as a number within what the ECU carries
// replaces its point; any other count of petrol keys gives the default curve
// of the point count in use. A file that names no firmware (ECU_Version 0,
// no ECU connected) sets the count itself when it has six or nine points.
// Then, while no ECU is connected, the MAP tables.
void CLB_Read_Keys();
// Cells 1..Block_Len_MAP of both MAP tables from the open file; a cell
// without a usable key is empty.
void CLB_Read_MAP_Keys();
// The point keys of the curve in use (keys of points beyond it removed),
// Gas_Point_0, Petrol_Point_0, Gas_Point_1, ..., then the MAP keys.
void CLB_Write_Keys();
// The MAP keys of the non-empty cells; keys of empty cells removed.
void CLB_Write_MAP_Keys();

// Start-up: the curve of the last car file, with the point count of the
// firmware that file names, or the nine-point default when there is none.
void CLB_Init_Curve();
