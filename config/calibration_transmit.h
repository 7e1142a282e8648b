#pragma once
// Sending the calibration curve to the ECU (request 4): the injection factors
// collected from the adjustment page, the overwrite question when the car
// number changed, the transfer state the family's dispatcher steps (the chain
// family's gauge counts 24 frames), the slopes from the points, the date and
// identifier stamp, and the car name first when it changed and the
// program's calibration write names the car (CLB_Write_Names_Car). A curve
// the ECU cannot take is refused (Curve_Refused) and nothing is sent.

#include <QString>
#include <array>
#include <cstdint>

#include "record/calibration_curve.h"

// Nothing but the factors while no ECU is connected.
void CLB_Transmit();

// The one check of every write that carries the curve (see Transfer_Send_Start).
// Every gas time of the curve's points within 0 .. CLB_Gas_Range_Max.
bool Curve_In_Range();
// Why the ECU cannot take the curve as it stands (a gas time out of range,
// or a petrol time below 0 or not above the point before it), naming the
// point as the digit keys number it; empty when it can.
QString Curve_Fault();
// The same rule for points 0..last of a curve not (yet) the record's.
using CLB_Points = std::array<std::int32_t, CLB_Points_Max>;
QString Curve_Fault_Of(const CLB_Points& petrol, const CLB_Points& gas, int last);
// Why the curve's petrol times make no curve (point 0 below 0, or a time not
// above the one before), naming the point; empty when they make one. The part
// of Curve_Fault that a car file's curve must pass as it is read.
QString Curve_Rise_Fault();
// A time as refusals write it: "5523 µs", joined by a blank that never breaks.
QString Microseconds_Text(std::int32_t us);
// A curve the ECU cannot take: the user is told why, and true (it must not be sent).
bool Curve_Refused();
// A save just wrote a curve the ECU cannot take and that differs from the
// one it holds (the file's own, which Transmit refuses): the user is told
// that it was saved as it stands and not sent. Nothing for any other curve,
// nor while no ECU's curve is known.
void Tell_Curve_Saved_Not_Sent();

