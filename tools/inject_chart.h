#pragma once
// Geometry of the injection timing chart: over one engine cycle, one lane per
// cylinder, a bar where its petrol (or gas) injector opens, as wide as its
// injection time. Everything here is in the chart's pixels with the origin at
// the bottom left of a plot, x from 0 to Inject_Plot_Width.

#include <array>
#include <cstdint>
#include <vector>

inline constexpr int Inject_Plot_Width = 506;
inline constexpr int Inject_Plot_Height = 191;
inline constexpr double Inject_Lane_Height = 191.0 / 8;
// The gas bar of cylinder 1 ends at least this long after its petrol bar.
inline constexpr int Inject_Gas_Lag_Us = 300;

// What one picture is drawn from: the live data's injection windows.
struct Inject_Chart_Input {
    std::array<std::int32_t, 8> Petrol{};  // µs, cylinder 1 first
    std::array<std::int32_t, 8> Gas{};
    // [0] the engine period, [1..7] the start offsets of cylinders 2..8 after cylinder 1 (µs).
    std::array<std::int32_t, 8> Timing{};
    bool Gas_Mode = false;
    int Inject_Num = 4;
};

// The live data's values now.
Inject_Chart_Input Inject_Chart_Live_Input();

std::int32_t Inject_Gas_Shift(const Inject_Chart_Input& in);
// The cylinder whose bar ends the cycle: 4 for counts up to 4, else the count (up to 8).
int Inject_Last_Cylinder(int inject_num);
// µs shown across the plot: the end of the last cylinder's petrol bar, never
// less than the engine period. 0 only when everything is 0.
std::int64_t Inject_Span(const Inject_Chart_Input& in);
// Pixels per µs; 0 for a span of 0.
double Inject_Scale_X(std::int64_t span);

// One bar: its lane (1 at the bottom .. 8 at the top) and its x range.
struct Inject_Bar {
    int Cylinder = 1;
    int Lane = 8;
    double X1 = 0;
    double X2 = 0;
};

// The petrol bars, or (gas) the gas bars, which exist only in gas mode.
std::vector<Inject_Bar> Inject_Bars(const Inject_Chart_Input& in, bool gas);
// x of the vertical start lines over both plots (gas: shifted by the gas shift).
std::vector<double> Inject_Start_Lines(const Inject_Chart_Input& in, bool gas);
