#pragma once
// The calibration chart on a page's Image_CLB: the view the chart logic shows
// through (config/calibration_chart.h), the image's mouse handlers, the grid
// and idle-lock boxes, and the steps the main window's keys and the live data
// take. Each program binds it over its own page's controls.

#include <QPoint>
#include <functional>

#include "config/calibration_chart.h"

class TTimer;
struct Clb_View;

// Binds the chart to the page (view non-null) or unbinds it (null). The
// bitmap takes the chart control's size now; page_shown says whether the
// Calibration page is the one shown; knik_timer is the page's Timer_KnikPoint.
void Bind_Calibration_Chart(Clb_View* view, TTimer* knik_timer, std::function<bool()> page_shown);

// Image_CLB's mouse handlers, positions on the control as shown.
void Image_CLBMouseDown(Qt::MouseButton button);
void Image_CLBMouseMove(QPoint at);
void Image_CLBMouseUp(QPoint at);

// The Calibration page's part of the live-data refresh: plot, digit
// displays, lambda bar.
void CLB_Show_Values();
// Trace: the cylinder whose times feed the bins (UpDown_TRC_Inject while
// Button_CLB_Trace is down), else 0; one 1-based step takes a gas time.
int CLB_Trace_Cylinder();
void CLB_Trace_Store(int step, int gas_time);
