#pragma once
// The General page's per-cylinder rows: in the gas panel a digit display, a
// gauge and a hidden "preheating" label per cylinder; in the petrol panel a
// digit display and a gauge. Built for Configuration.Inject_Num on the page
// the program shows (View_GEN) and fed after every live-data answer.

#include <QColor>
#include <QPointer>
#include <functional>
#include <vector>

#include "frame/views/digit_display.h"

class QLabel;
class QProgressBar;

struct GEN_Cylinder_Row {
    QPointer<Image_Control> Gas_Image;
    QPointer<QProgressBar> Gas_Gauge;
    QPointer<QLabel> Preheating_Label;
    QPointer<Image_Control> Petrol_Image;
    QPointer<QProgressBar> Petrol_Gauge;
    ZelmarGAS_Class Gas_Digits;
    ZelmarGAS_Class Petrol_Digits;
};


// Gas axis of the calibration, µs.
inline constexpr int GEN_Gas_Gauge_Max = 32000;
// Petrol axis while the calibration tells none (its nine-point range).
inline constexpr int GEN_Petrol_Gauge_Default = 25000;

inline const QColor GEN_Gas_Panel_Colour{0, 255, 0};
inline const QColor GEN_Petrol_Panel_Colour{255, 255, 0};
inline const QColor GEN_Gas_Gauge_Colour{0, 128, 0};
inline const QColor GEN_Gas_Preheating_Colour{155, 255, 155};
inline const QColor GEN_Petrol_Gauge_Colour{128, 128, 0};

// Frees the rows of the previous build and builds one row per cylinder
// (a count outside 4..8 is built as the nearest valid count).
void GEN_Cylinders_Build();
// After the cylinder count may have changed: rebuilds only when the rows
// built differ from the count the record now asks for.
void GEN_Cylinders_Follow_Count();
// Frees every row (their widgets are deleted).
void GEN_Cylinders_Free();
// Number of rows built.
int GEN_Cylinders_Count();
const std::vector<GEN_Cylinder_Row>& GEN_Cylinder_Rows();

// Rows from the live times: digits from the smoothed times in 0.01 ms (only
// changed cells redrawn), gauges from the raw times; preheating lightens the
// gas gauges and shows the labels.
void GEN_Cylinders_Show(bool preheating);
