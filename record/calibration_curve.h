#pragma once
// The calibration curve: petrol injection time against gas injection time at
// 9 points (6 on older firmware), the axis ranges of its chart, its default
// line and the trace bins of operating points. The link's codecs and
// decoders read and fill the points; the car file keeps them
// (config/calibration_keys.h). The rules that follow the firmware and the
// injector type: config/calibration_curve_rules.h.

#include <array>
#include <cstdint>

#include "record/change_notice.h"

inline constexpr int CLB_Points_Max = 9;
inline constexpr std::uint8_t CLB_Last_Point_Nine = 8;
inline constexpr std::uint8_t CLB_Last_Point_Six = 5;
// The gas axis, and the most a whole-curve shift may reach.
inline constexpr std::int32_t CLB_Gas_Range_Max = 32000;
inline constexpr std::int32_t CLB_Petrol_Range_Nine = 25000;
inline constexpr std::int32_t CLB_Petrol_Range_Six = 20000;
// One bin per 10 µs of petrol time over the widest petrol axis.
inline constexpr int CLB_Trace_Bins = CLB_Petrol_Range_Nine / 10;

// Index of the last curve point in use: 8 for nine points, 5 for six.
extern std::uint8_t CLB_Last_Point;
// Injection times of the curve points, microseconds; entries beyond the last
// point keep old values and are not used.
extern std::array<std::int32_t, CLB_Points_Max> CLB_Petrol_Point;
extern std::array<std::int32_t, CLB_Points_Max> CLB_Gas_Point;
// The curve point at idle, whose petrol word carries the idle mark; 0 = none.
extern std::uint8_t CLB_Idle_Point;
// Chart axes, microseconds. The petrol range is 0 until the point count is
// first set (start-up): no default curve before then.
extern std::int32_t CLB_Petrol_Range;
extern std::int32_t CLB_Gas_Range;
// Default petrol times of the points, whole milliseconds.
extern std::array<std::uint8_t, CLB_Points_Max> CLB_Petrol_Abscissa;
// Trace of operating points: bin k holds the gas time seen at petrol time
// 10 × (k + 1) µs; CLB_Learn_Count bins are in use.
extern int CLB_Learn_Count;
extern std::array<std::int32_t, CLB_Trace_Bins> Trace_Points;

// CLB_Last_Point held within the point arrays.
int CLB_Last_Index();
// Point count, axis ranges and default petrol times; the trace bins cleared.
// The point values are left as they are.
void CLB_Set_Points_Count(bool nine);
// Adds delta to the gas time of every point in use.
void CLB_Shift_Gas_Points(std::int32_t delta);

// The curve says once that it changed: after every read from the ECU, load
// from a car file and write to the ECU (a user's drag in a chart is no
// notice; its write is). Whatever shows the curve subscribes in the program's
// start-up.
Change_Notice& CLB_Curve_Notice();
void CLB_Curve_Changed();

// What the ECU holds. An edit in a chart (the idle point ticked included) or
// a car file's curve lives in its window until it is sent: the points and
// idle point the ECU holds are taken at every read of the calibration block
// and at the start of every write that carries the curve, and a window closed
// unsent gives them back, so that nothing else (a diagram step, another
// window's write, an automatic run) sends the edit.
void CLB_Curve_Hold();
// The hold of a read of the calibration block, decoded over the points that
// were before. While a diagram step waits its quiet time for its write
// (step_waits), a read that lands first (a window opened just before) would
// undo it and the write would carry the ECU's old curve: the points stay the
// step's, still on their way, and the write carries them.
void CLB_Curve_Hold_Read(const std::array<std::int32_t, CLB_Points_Max>& petrol_before,
                         const std::array<std::int32_t, CLB_Points_Max>& gas_before, std::uint8_t idle_before,
                         bool step_waits);
bool CLB_Curve_Held_Known();
// The points as the ECU holds them (record/ecu_image.h); what they hold while
// CLB_Curve_Held_Known is false is nothing to send.
std::array<std::int32_t, CLB_Points_Max> CLB_Held_Petrol_Points();
std::array<std::int32_t, CLB_Points_Max> CLB_Held_Gas_Points();
std::uint8_t CLB_Held_Idle_Point();
// A chart moved the points (drag, keys, Default, map control).
void CLB_Curve_Edited();
// The points or the idle point differ from what the ECU holds.
bool CLB_Curve_Edit_Unsent();
// The points back to what the ECU holds, with the change notice, when they
// differ from it and it is known; true when they went back.
bool CLB_Curve_Give_Back();

// A change of the curve made by a control written at once (a diagram arrow):
// it steps from the ECU's points, so a window's unsent edit of the curve
// never rides on its write. The edit gives way: the step moves every point.
// Until the write starts, the points are the step's: a further step goes on
// from them.
class CLB_Curve_Change {
public:
    CLB_Curve_Change();
    ~CLB_Curve_Change();
    CLB_Curve_Change(const CLB_Curve_Change&) = delete;
    CLB_Curve_Change& operator=(const CLB_Curve_Change&) = delete;
};

// The curve and its axes back to their start values: nine zero points, no range.
void CLB_Curve_Reset();
