#pragma once
// Map control: the ECU records, per MAP cell, the petrol time the car's own
// controller commands in petrol mode and in gas mode. Where the two differ,
// the gas curve is wrong in the segment that holds that petrol time. The map
// control counts those pairs per curve point, proposes a corrected curve and,
// when the user agrees twice, takes it over and queues its transfer together
// with the clearing of the gas map (request 23).
//
// The arithmetic is pure (Map_Ctrl_Count_Pairs, Map_Ctrl_Correct_Mean); the
// questions go through the callback dialogs (frame/user_dialogs.h), the
// warnings through the user-message sink.

#include <array>
#include <cstdint>
#include <functional>

#include <QString>

#include "record/calibration_curve.h"

using CLB_Points = std::array<std::int32_t, CLB_Points_Max>;

// The proposed gas points while a proposal is open (drawn as a second curve);
// all 0 otherwise.
extern CLB_Points Map_Ctrl_Gas_Point;

// A pair differs when its two times are more than this apart (µs).
inline constexpr std::int32_t Map_Ctrl_Deviation = 1000;
// Inject_Range (ms) as the correction uses it: within the injector's range.
inline constexpr int Map_Ctrl_Range_Min_ms = 20;
inline constexpr int Map_Ctrl_Range_Max_ms = 32;
// Stage 2 continues the curve at least from this petrol time and to at least
// this gas time (µs).
inline constexpr std::int32_t Map_Ctrl_Stage2_From = 12000;

// The curve and what was recorded against it.
struct Map_Ctrl_Input {
    CLB_Points Petrol{};
    CLB_Points Gas{};
    int Last = CLB_Last_Point_Nine;
    // MAP cells in 10 µs units, 0 = empty; only the first Cells are used (at most 32).
    const std::int32_t* MAP_Petrol = nullptr;
    const std::int32_t* MAP_Gas = nullptr;
    int Cells = 0;
    // The point fixed at idle (0: none): it and the points before it stay.
    int Idle_Fixed = 0;
    int Inject_Range_ms = Map_Ctrl_Range_Max_ms;
};

enum class Map_Ctrl_Pairs {
    No_Pair,     // no cell with both times
    Not_Placed,  // differing pairs, none of which could be placed on a segment
    No_Calc,     // the pairs agree with the curve
    Counted,     // a correction can be computed
};

struct Map_Ctrl_Counts {
    Map_Ctrl_Pairs Outcome = Map_Ctrl_Pairs::No_Pair;
    std::array<int, CLB_Points_Max> Count{};
    CLB_Points Offset_Sum{};
};

// Assigns each differing pair to the two ends of the curve segment that holds
// its petrol time, with its deviation (gas - petrol, the gas time limited to
// that segment's ends when it lies beyond them).
Map_Ctrl_Counts Map_Ctrl_Count_Pairs(const Map_Ctrl_Input& in);

// The proposed gas points (points 0..Last; the rest as in.Gas): stage 1 adds
// each counted point's mean deviation, stage 2 continues the curve beyond the
// last corrected point with the mean slope. Every point stays within 0..32000.
CLB_Points Map_Ctrl_Correct_Mean(const Map_Ctrl_Input& in, const Map_Ctrl_Counts& counts);

// What the map control needs of the page around it.
struct Map_Ctrl_Page {
    std::function<void()> Tick_Stages;  // both stage check boxes ticked
    bool Idling_Checked = false;        // CheckBox_CLB_Idling: the idle point is fixed
    std::function<void()> Redraw;       // the chart, with or without a proposal
    // A question or message of the map control was just shown with this text:
    // the view may place it.
    std::function<void(const QString& text)> Placed;
};

// The "To count" button: compares, asks, proposes, asks again and on Yes takes
// the proposal (only the points in use) and queues request 23. One map
// control at a time: a press while its questions are open does nothing.
void Calibr_Map_Control(const Map_Ctrl_Page& page);
// A map control's questions are open.
bool Map_Ctrl_Running();
// Back to no proposal and nothing running.
void Map_Ctrl_Reset();
