// The calibration chart on a plain window of shared pages, offline and with a
// fake ECU: the curve's dots where the
// coordinates put them, the axis of a six-point firmware, dragging a point
// with the mouse (also on a rescaled chart), and the trace from live data of
// the fake ECU through the real link.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMouseEvent>

#include <cstdlib>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"
#include "record/config_file_state.h"
#include "frame/frame_state.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/main_digit_displays.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/neutral_ecu_fixture.h"
#include "support/profile_scope.h"

namespace {

using test_support::Family;
using test_support::Neutral_ECU_Test;
using test_support::Neutral_Host_Window;
using test_support::Shown_View;

const QRgb Red = qRgb(0xFF, 0, 0);

// The chart bitmap's pixel at a curve point, on either window.
template <class Window>
QRgb Dot(Window& w, int i)
{
    const QImage& bits = w.CLB.Image_CLB->Picture();
    const QPoint at(CLB_Margin_X + CLB_X_Of_Petrol(CLB_Petrol_Point[i]), CLB_Margin_Y + CLB_Y_Of_Gas(CLB_Gas_Point[i]));
    return bits.pixel(at) | 0xFF000000u;
}

// A mouse event on the chart control, at a bitmap position shown at scale.
template <class Window>
void Mouse(Window& w, QEvent::Type type, QPoint bitmap, int scale, Qt::MouseButton button = Qt::NoButton)
{
    const QPointF at(bitmap * scale);
    QMouseEvent event(type, at, w.CLB.Image_CLB->mapToGlobal(at), button,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
    QCoreApplication::sendEvent(w.CLB.Image_CLB, &event);
}

QPoint Point_Pixel(int i)
{
    return {CLB_Margin_X + CLB_X_Of_Petrol(CLB_Petrol_Point[i]), CLB_Margin_Y + CLB_Y_Of_Gas(CLB_Gas_Point[i])};
}

class Calibration_Chart_Window : public test_support::Neutral_Window_Test {};

TEST_F(Calibration_Chart_Window, DefaultPointsAreRedDotsWhereTheCoordinatesPutThem)
{
    test_support::Neutral_Host_Window& w = Start();
    ASSERT_EQ(CLB_Last_Point, 8);
    EXPECT_EQ(w.CLB.Image_CLB->Picture().size(), QSize(545, 360));
    for (int i = 0; i < 8; ++i)  // the last point's centre lies on the plot's right edge
        EXPECT_EQ(Dot(w, i), Red) << i;
    // The frame's bottom band.
    EXPECT_EQ(w.CLB.Image_CLB->Picture().pixel(5, 355) | 0xFF000000u, qRgb(0xFF, 0xFF, 0));
}

// A path that only says the curve changed (a read, a load, a write) shows it
// on the chart: the chart follows the curve's notice, no path draws it itself.
TEST_F(Calibration_Chart_Window, The_Curves_Change_Notice_Redraws_The_Chart)
{
    test_support::Neutral_Host_Window& w = Start();
    ASSERT_EQ(CLB_Last_Point, 8);
    const QPoint before = Point_Pixel(4);
    CLB_Gas_Point[4] += CLB_Gas_Point[4] / 3;
    const QPoint after = Point_Pixel(4);
    ASSERT_GT(std::abs(after.y() - before.y()), 6) << "the point must move clear of its old dot";
    ASSERT_NE(Dot(w, 4), Red) << "nothing drew the moved point yet";
    CLB_Curve_Changed();
    EXPECT_EQ(Dot(w, 4), Red);
}

// With Transmit_Now a release that moved the curve sends it in the workshop;
// the installer sends only on its Transmit.
TEST_F(Calibration_Chart_Window, A_Release_Sends_The_Curve_Where_The_Program_Does)
{
    test_support::Neutral_Host_Window& w = Start();
    Show(w);
    w.Frame_Host.shown = test_support::Shown_View::Calibration;
    w.CLB.Image_CLB->resize(545, 360);  // shown at the bitmap's size
    Settings->Transmit_Now = true;
    Settings->Save_Load_Data = false;
    const struct {
        const Program_Profile& profile;
        bool sends;
    } programs[] = {{Program_Profile::Workshop(), true}, {Program_Profile::Installer(), false}};
    for (const auto& p : programs) {
        SCOPED_TRACE(p.sends);
        const test_support::Profile_Scope scope(p.profile);
        ECU_Connected = true;
        Controls_Ready = true;
        Pending_Command = 0;
        Transmit_Busy = false;
        const auto gas = CLB_Gas_Point;
        const QPoint p3 = Point_Pixel(3);
        Mouse(w, QEvent::MouseMove, p3, 1);
        Mouse(w, QEvent::MouseButtonPress, p3, 1, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, p3 - QPoint(0, 10), 1, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, p3 - QPoint(0, 10), 1, Qt::LeftButton);
        EXPECT_GT(CLB_Gas_Point[3], gas[3]);
        EXPECT_EQ(Pending_Command == Cmd_Transmit_CLB, p.sends);
        EXPECT_EQ(Transmit_Busy, p.sends);
    }
    ECU_Connected = false;
    Pending_Command = 0;
    Transmit_Busy = false;
    Transmit_Step = 0;
}

class Calibration_Chart_ECU : public Neutral_ECU_Test {};

TEST_P(Calibration_Chart_ECU, FirmwareSetsThePointCountAndTheAxis)
{
    const bool nine = GetParam().version == "2.58";
    Neutral_Host_Window& w = Start_Connected();
    EXPECT_EQ(CLB_Last_Point, nine ? 8 : 5);
    EXPECT_EQ(CLB_Petrol_Range, nine ? 25000 : 20000);
    // The plot's right edge is 25 or 20 ms; the point at 12 ms sits accordingly.
    EXPECT_EQ(CLB_Petrol_Point[5], 12000);
    EXPECT_EQ(CLB_X_Of_Petrol(12000), nine ? 238 : 298);
    EXPECT_EQ(Dot(w, 5), Red);
}

TEST_P(Calibration_Chart_ECU, MouseDragMovesOnePointBySnappedStepsAndAClickSendsNothing)
{
    Neutral_Host_Window& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Controls_Ready);
    Settings->Transmit_Now = true;
    const auto not_a_poll = [](const std::vector<std::uint8_t>& f) { return f.size() >= 2 && f[1] != '#'; };
    w.Show_Sheet(Shown_View::Calibration);

    for (const int scale : {1, 2}) {
        w.CLB.Image_CLB->resize(545 * scale, 360 * scale);
        std::size_t from = fake.Received_Count();
        const auto petrol = CLB_Petrol_Point;
        const auto gas = CLB_Gas_Point;

        // Point 3 dragged 10 pixels up: 1000 µs, in whole 50 µs steps from
        // where it was grabbed; the petrol time's 15 µs do not make a step.
        const QPoint p3 = Point_Pixel(3);
        const QPoint to = p3 - QPoint(0, 10);
        Mouse(w, QEvent::MouseMove, p3, scale);
        Mouse(w, QEvent::MouseButtonPress, p3, scale, Qt::LeftButton);
        Mouse(w, QEvent::MouseMove, to, scale, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, to, scale, Qt::LeftButton);
        const std::int32_t to_gas = CLB_Gas_Of_Y(to.y() - CLB_Margin_Y);
        auto moved = gas;
        moved[3] = gas[3] + (to_gas - gas[3]) / 50 * 50;
        EXPECT_EQ(CLB_Petrol_Point, petrol) << scale;
        EXPECT_EQ(CLB_Gas_Point, moved) << scale;
        EXPECT_GE(CLB_Gas_Point[3], gas[3] + 900) << scale;
        EXPECT_EQ(CLB_Selected_Point, -1);
        // Transmit_Now: the change goes to the ECU.
        ASSERT_TRUE(Write_Done(from)) << scale;
        EXPECT_EQ(memory.Get(test_support::Point_Code(3, 1)),
                  (test_support::Fake_ECU_Memory::Pair{std::uint8_t(CLB_Gas_Point[3] >> 8), std::uint8_t(CLB_Gas_Point[3] & 0xFF)}))
            << scale;
        EXPECT_EQ(w.CLB.Image_CLB->Picture().size(), QSize(545, 360));  // shown stretched
        EXPECT_EQ(Dot(w, 3), Red) << scale;

        // A click on point 4 moves nothing and sends nothing.
        from = fake.Received_Count();
        const auto petrol_now = CLB_Petrol_Point;
        const auto gas_now = CLB_Gas_Point;
        const QPoint p4 = Point_Pixel(4);
        Mouse(w, QEvent::MouseMove, p4, scale);
        Mouse(w, QEvent::MouseButtonPress, p4, scale, Qt::LeftButton);
        Mouse(w, QEvent::MouseButtonRelease, p4, scale, Qt::LeftButton);
        EXPECT_EQ(CLB_Petrol_Point, petrol_now) << scale;
        EXPECT_EQ(CLB_Gas_Point, gas_now) << scale;
        ASSERT_TRUE(test_support::Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
        EXPECT_FALSE(Received_Since(from, not_a_poll)) << scale;
    }
}

TEST_P(Calibration_Chart_ECU, TraceFollowsLivePetrolAndGasTimes)
{
    test_support::Engine_State state;
    state.rpm = 2000;
    state.engine_running = true;
    state.pressure_normal = true;
    state.mode = test_support::Engine_Mode::Gas;
    for (int k = 0; k < 4; ++k) {
        state.petrol_us[k] = 12000;
        state.gas_us[k] = 10000;
        state.on_gas[k] = true;
    }
    const auto engine = test_support::Add_Engine(fake, Cls(), test_support::Identity_Of(GetParam()), {}, state);
    Neutral_Host_Window& w = Start_Connected();
    w.Show_Sheet(Shown_View::Calibration);
    // The Trace button down, as its handler leaves the markers.
    w.CLB.Button_CLB_Trace->Set_Down(true);
    CLB_Trace_Reset_Markers();

    ASSERT_TRUE(test_support::Wait_Until([] { return !CLB_Trace_Max_Text.isEmpty(); }, 5000));
    // 120 000 000 / 10 000 µs for sequential injection
    ASSERT_FALSE(Configuration.NoSequentInject || Configuration.MonoInject);
    EXPECT_EQ(CLB_Trace_Max_Text, QStringLiteral("Max R.P.M. = 12000"));
    EXPECT_EQ(Trace_Points[12000 / 10 - 1], 10000);
    EXPECT_EQ(CLB_Trace_Max_X, CLB_X_Of_Petrol(12000));
    // The page's digit displays follow the same answers (hundredths of a ms).
    EXPECT_EQ(Digit_CLB_Petrol.Last_Drawn.trimmed(), QStringLiteral("12P00"));
    EXPECT_EQ(Digit_CLB_Gas.Last_Drawn.trimmed(), QStringLiteral("10P00"));
    w.CLB.Button_CLB_Trace->Set_Down(false);
}

INSTANTIATE_TEST_SUITE_P(Firmware, Calibration_Chart_ECU,
                         ::testing::Values(Family{test_support::Class_Script, "2.58"},
                                           Family{test_support::Class_Chain, "2.20"}),
                         [](const auto& info) {
                             std::string name = (info.param.cls == test_support::Class_Chain ? "Six_Chain_" : "Nine_Script_")
                                                + info.param.version;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

}  // namespace
