#pragma once
// A calibration chart view that counts what is drawn onto it, with the chart
// given its design size for as long as it lives.

#include <QImage>
#include <QPoint>
#include <functional>

#include "config/calibration_chart.h"
#include "config/calibration_geometry.h"

namespace test_support {

struct Chart_View_Recorder : Calibration_Chart_View {
    Chart_View_Recorder()
    {
        CLB_Set_Geometry(545, 360);
        CLB_Set_Scale();
        Set_Calibration_Chart_View(this);
    }
    ~Chart_View_Recorder() override
    {
        if (CLB_Chart_View() == this)
            Set_Calibration_Chart_View(nullptr);
        CLB_Geometry_Reset();
    }

    void Show_Chart(const QImage& part, QPoint at) override
    {
        if (at == QPoint(0, 0)) {
            ++Axes;
            if (On_Axes)
                On_Axes();
        } else {
            ++Plots;
            Last_Plot = part;
            if (On_Plot)
                On_Plot();
        }
    }
    bool Page_Shown() override { return Shown; }
    CLB_Page_State Page_State() override { return State; }

    int Axes = 0;
    int Plots = 0;
    QImage Last_Plot;
    bool Shown = true;
    CLB_Page_State State;
    std::function<void()> On_Axes;
    std::function<void()> On_Plot;
};

}  // namespace test_support
