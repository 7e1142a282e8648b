#pragma once
// The calibration chart rendered off screen: the frame with its title and
// axis labels (the whole bitmap) and the plot area. Each call makes a fresh
// image; nothing is kept between drawings but the trace markers, which the
// plot updates as it draws (config/calibration_chart.h).

#include <QImage>

// Chart colours that the page reads back under the cursor.
inline constexpr unsigned CLB_Curve_Rgb = 0xFF0080;
inline constexpr unsigned CLB_Point_Dot_Rgb = 0xFF0000;

// The whole bitmap: background, bands, title, petrol and gas (or pressure) labels, frame.
QImage CLB_Render_Axes();
// The plot area, to be put at (CLB_Margin_X, CLB_Margin_Y).
QImage CLB_Render_Plot();
