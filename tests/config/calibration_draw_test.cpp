// The chart drawn off screen: nothing before it has a size, the points and
// markers where the coordinates put them, and the trace's markers and text.
#include <gtest/gtest.h>

#include <QColor>
#include <memory>

#include "config/calibration_chart.h"
#include "record/configuration_record.h"
#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"
#include "config/calibration_map_control.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "calibration_chart_fixture.h"

namespace {

const QRgb Red = qRgb(0xFF, 0, 0);
const QRgb Blue = qRgb(0, 0, 0xFF);
const QRgb Black = qRgb(0, 0, 0);
const QRgb Green = qRgb(0, 0x80, 0);
const QRgb Olive = qRgb(0x80, 0x80, 0);
const QRgb Fuchsia = qRgb(0xFF, 0, 0xFF);

class Calibration_Draw_Test : public Calibration_Chart_Fixture {
protected:
    // The plot's pixel at a point of the curve.
    QRgb At(std::int32_t petrol, std::int32_t gas, int dx = 0) const
    {
        return chart->Last_Plot.pixel(CLB_X_Of_Petrol(petrol) + dx, CLB_Y_Of_Gas(gas)) | 0xFF000000u;
    }
};

TEST_F(Calibration_Draw_Test, NothingIsDrawnBeforeTheChartHasItsSize)
{
    CLB_Geometry_Reset();
    CLB_Draw_Axes();
    CLB_Draw();
    CLB_Redraw();
    EXPECT_EQ(chart->Axes + chart->Plots, 0);

    CLB_Set_Geometry(545, 360);
    CLB_Redraw();
    EXPECT_EQ(chart->Axes, 1);
    EXPECT_EQ(chart->Plots, 1);
    EXPECT_EQ(chart->Last_Plot.size(), QSize(497, 320));
}

TEST_F(Calibration_Draw_Test, PointsAndMarkersSitWhereTheCoordinatesPutThem)
{
    CLB_Selected_Point = 3;
    CLB_Knik_Point = 5;
    CLB_Draw();
    for (int i = 0; i < 8; ++i)  // the last point's centre lies on the plot's edge
        EXPECT_EQ(At(CLB_Petrol_Point[i], CLB_Gas_Point[i]), Red) << i;
    EXPECT_EQ(At(CLB_Petrol_Point[3], CLB_Gas_Point[3], 9), Blue);   // the selected point's blob
    EXPECT_EQ(At(CLB_Petrol_Point[5], CLB_Gas_Point[5], 9), Black);  // the break point's
    EXPECT_NE(At(CLB_Petrol_Point[2], CLB_Gas_Point[2], 9), Blue);
}

// While the map control asks, its proposal is drawn beside the curve; with
// no proposal open nothing fuchsia is left.
TEST_F(Calibration_Draw_Test, MapControlProposalIsDrawnOnlyWhileOpen)
{
    for (int i = 0; i <= CLB_Last_Point; ++i)
        Map_Ctrl_Gas_Point[static_cast<std::size_t>(i)] = CLB_Gas_Point[static_cast<std::size_t>(i)] + 3000;
    CLB_Draw();
    for (int i = 1; i < CLB_Last_Point; ++i)
        EXPECT_EQ(At(CLB_Petrol_Point[static_cast<std::size_t>(i)], Map_Ctrl_Gas_Point[static_cast<std::size_t>(i)]),
                  Fuchsia)
            << i;
    EXPECT_EQ(At(CLB_Petrol_Point[2], CLB_Gas_Point[2]), Red);

    Map_Ctrl_Gas_Point.fill(0);
    CLB_Draw();
    EXPECT_NE(At(CLB_Petrol_Point[2], CLB_Gas_Point[2] + 3000), Fuchsia);
}

TEST_F(Calibration_Draw_Test, TraceTakesTheHighestOperatingPointAndItsRPM)
{
    chart->State.Trace_On = true;
    Work_Mode = 4;
    const struct {
        std::int32_t petrol;
        std::int32_t gas;
        bool no_sequent, mono, petrol_pass;
        const char* text;
    } cases[] = {
        {12000, 10000, false, false, false, "Max R.P.M. = 12000"},  // sequential
        {12000, 8000, false, false, false, "Max R.P.M. = 15000"},
        {12000, 10000, true, false, true, "Max R.P.M. = 6000"},  // non-sequential with the petrol pass
        {12000, 10000, true, false, false, "Max R.P.M. = 3000"},  // without: never 30000
        {12000, 10000, false, true, false, "Max R.P.M. = 3000"},  // mono
        {10000, 10000, false, false, false, ""},                  // petrol 10 ms or less: no maximum
        {12000, 0, false, false, false, ""},
    };
    for (const auto& c : cases) {
        CLB_Trace_Reset_Markers();
        Configuration.NoSequentInject = c.no_sequent;
        Configuration.MonoInject = c.mono;
        Configuration.Petrol_Pass_ON = c.petrol_pass;
        Petrol_Time_Avg = c.petrol;
        Gas_Time_Avg = c.gas;
        CLB_Draw();
        EXPECT_EQ(CLB_Trace_Max_Text.toStdString(), c.text) << c.petrol << " " << c.gas;
        if (*c.text) {
            EXPECT_EQ(CLB_Trace_Max_X, CLB_X_Of_Petrol(c.petrol));
            EXPECT_EQ(CLB_Trace_Max_Y, CLB_Y_Of_Gas(c.gas));
        }
    }

    // A bin is a dot at its petrol time; the leftmost one is the minimum.
    CLB_Trace_Reset_Markers();
    Trace_Points[599] = 9000;  // petrol 6000 µs
    Trace_Points[1199] = 15000;
    Petrol_Time_Avg = 14000;
    Gas_Time_Avg = 0;
    CLB_Draw();
    EXPECT_EQ(At(12000, 15000), Green);
    EXPECT_EQ(At(6000, 9000), Olive);  // the minimum's marker over its dot
    EXPECT_EQ(CLB_Trace_Min_X, CLB_X_Of_Petrol(6000));
    EXPECT_EQ(CLB_Trace_Min_Y, CLB_Y_Of_Gas(9000));
}

}  // namespace
