#pragma once
// Geometry of the calibration chart: the bitmap's size, the plot inside its
// margins, the scale factors and the conversions between injection times
// (or manifold pressure) and plot pixels. Pure arithmetic: a plot of zero
// size or an axis of zero range converts to 0, never divides by zero.

#include <QPoint>
#include <QSize>
#include <cstdint>

// The plot's origin in the chart bitmap; the margins right and below match.
inline constexpr int CLB_Margin_X = 24;
inline constexpr int CLB_Margin_Y = 20;
// The map view's pressure axis, hundredths of a bar.
inline constexpr int CLB_Press_Range = 200;

// The chart bitmap's size (taken once at start) and the plot inside it.
extern int CLB_Image_Width;
extern int CLB_Image_Height;
extern int CLB_Plot_Width;
extern int CLB_Plot_Height;
// Pixels per µs and µs per pixel on each axis; pixels per 0.01 bar.
extern double CLB_X_Per_Petrol;
extern double CLB_Petrol_Per_X;
extern double CLB_Y_Per_Gas;
extern double CLB_Gas_Per_Y;
extern double CLB_Y_Per_Press;

// Takes the bitmap's size; the plot is what the margins leave (never below 0).
void CLB_Set_Geometry(int image_width, int image_height);
// The four scale factors from the plot size and the axis ranges.
void CLB_Set_Scale();
// A chart can be drawn: the plot has a size (an axis without a range draws
// everything at its origin).
bool CLB_Geometry_Ready();

// Plot pixels of a petrol time, a gas time and a manifold pressure (0.01 bar).
int CLB_X_Of_Petrol(std::int32_t petrol);
int CLB_Y_Of_Gas(std::int32_t gas);
int CLB_Y_Of_Press(std::int32_t pressure);
// Injection times of plot pixels.
std::int32_t CLB_Petrol_Of_X(int x);
std::int32_t CLB_Gas_Of_Y(int y);

// A position on the chart control, shown at control size, as a position on
// the bitmap (the control is larger than its bitmap after a rescale).
QPoint CLB_Bitmap_Of_Control(QPoint at, QSize control);

void CLB_Geometry_Reset();
