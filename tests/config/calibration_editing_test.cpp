// Editing the calibration curve: drag steps, end segments about a pivot,
// break point and idle lock, digit and arrow keys, and the cases where the
// rules name no valid point.
#include <gtest/gtest.h>

#include <Qt>
#include <array>
#include <memory>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "config/calibration_editing.h"
#include "config/calibration_geometry.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "calibration_chart_fixture.h"

namespace {

using Points = Curve_Points;

class Calibration_Editing_Test : public Calibration_Chart_Fixture {
protected:
    // Grabs point i as a press on it does and drags it to (petrol, gas).
    static void Drag(int i, std::int32_t petrol, std::int32_t gas)
    {
        const auto k = static_cast<std::size_t>(i);
        CLB_Left_Down = false;
        CLB_Select_Point(CLB_Petrol_Point[k], CLB_Gas_Point[k]);
        ASSERT_EQ(CLB_Selected_Point, i);
        CLB_Left_Down = true;
        CLB_Gas_Point_Grab = CLB_Gas_Point;
        CLB_Drag_Point(petrol, gas);
        CLB_Left_Down = false;
    }
    static void Key(char key) { CLB_Key_Select_Point(key); }
};

TEST_F(Calibration_Editing_Test, DragMovesOnlyThePointInWholeStepsFromTheGrab)
{
    const struct {
        const char* what;
        std::int32_t petrol;
        std::int32_t gas;
        std::int32_t petrol_after;
        std::int32_t gas_after;
    } cases[] = {
        {"49 µs up: nothing", 2000, 3889, 2000, 3840},
        {"49 µs on both axes: nothing", 2049, 3889, 2000, 3840},
        {"120 µs up: 100", 2000, 3960, 2000, 3940},
        {"260 µs up: 250", 2000, 4100, 2000, 4090},
        {"120 µs down: 100", 2000, 3720, 2000, 3740},
        {"120 µs right: 100", 2120, 3840, 2100, 3840},
        {"onto the point before: refused", 0, 3840, 2000, 3840},
    };
    for (const auto& c : cases) {
        CLB_Petrol_Point = Petrol_Default;
        CLB_Gas_Point = Gas_Default;
        Drag(1, c.petrol, c.gas);
        Points petrol = Petrol_Default, gas = Gas_Default;
        petrol[1] = c.petrol_after;
        gas[1] = c.gas_after;
        EXPECT_EQ(CLB_Petrol_Point, petrol) << c.what;
        EXPECT_EQ(CLB_Gas_Point, gas) << c.what;
    }
}

TEST_F(Calibration_Editing_Test, PressAndReleaseOnAPointsOwnPixelMovesNothing)
{
    // A pixel spans 100 µs of gas: the point's own pixel is not a move.
    for (int i = 0; i <= 8; ++i) {
        const int x = CLB_Margin_X + CLB_X_Of_Petrol(Petrol_Default[i]);
        const int y = CLB_Margin_Y + CLB_Y_Of_Gas(Gas_Default[i]);
        CLB_Mouse_Move(x, y);
        ASSERT_EQ(CLB_Selected_Point, i);
        CLB_Left_Down = true;
        CLB_Gas_Point_Grab = CLB_Gas_Point;
        CLB_Mouse_Move(x, y);
        CLB_Left_Down = false;
        EXPECT_EQ(CLB_Gas_Point, Gas_Default) << i;
        EXPECT_EQ(CLB_Petrol_Point, Petrol_Default) << i;
    }
}

TEST_F(Calibration_Editing_Test, InnerPointMayPassItsNeighboursGasOnlyFrom205)
{
    // Grabbed at 3840 and dragged 1850 µs down: 1990, below point 0's 2000.
    for (const int version : {200, 205}) {
        ECU_Version = version;
        CLB_Gas_Point = Gas_Default;
        Drag(1, 2000, 1990);
        EXPECT_EQ(CLB_Gas_Point[1], version >= 205 ? 1990 : 3840) << version;
    }
}

TEST_F(Calibration_Editing_Test, EndPointDragsShiftStretchOrMoveTheirSegment)
{
    // Point 0 without a break point: the whole curve shifts.
    Drag(0, 0, 2500);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(CLB_Gas_Point[i], Gas_Default[i] + 500) << i;

    // ... unless the highest point would leave the axis.
    CLB_Gas_Point = Gas_Default;
    CLB_Gas_Point[8] = 31800;
    Drag(0, 0, 2500);
    EXPECT_EQ(CLB_Gas_Point[0], 2000);
    EXPECT_EQ(CLB_Gas_Point[8], 31800);

    // The last point without a break point: every rise above point 0 by 25/23.
    CLB_Gas_Point = Gas_Default;
    Drag(8, 25000, 27000);
    EXPECT_EQ(CLB_Gas_Point, (Points{2000, 4000, 6000, 8000, 11000, 14000, 18000, 22000, 27000}));

    // With the break point at 4 each end moves only its side; point 4 stays.
    CLB_Knik_Point = 4;
    CLB_Gas_Point = Gas_Default;
    Drag(0, 0, 2500);
    EXPECT_EQ(CLB_Gas_Point[0], 2500);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_GT(CLB_Gas_Point[i], Gas_Default[i]) << i;
        EXPECT_LT(CLB_Gas_Point[i], Gas_Default[i] + 500) << i;
        EXPECT_GT(CLB_Gas_Point[i], CLB_Gas_Point[i - 1]) << i;
    }
    for (int i = 4; i <= 8; ++i)
        EXPECT_EQ(CLB_Gas_Point[i], Gas_Default[i]) << i;

    CLB_Gas_Point = Gas_Default;
    Drag(8, 25000, 27000);
    for (int i = 0; i <= 4; ++i)
        EXPECT_EQ(CLB_Gas_Point[i], Gas_Default[i]) << i;
    EXPECT_EQ(CLB_Gas_Point[8], 27000);
}

TEST_F(Calibration_Editing_Test, IdleLockKeepsTheIdlePointsAndPivotsOnThem)
{
    chart->State.Idle_Lock = true;
    const struct {
        const char* what;
        int idle;
        bool supported;
        int knik;
        int first_kept;  // points from here on keep their gas times
        bool point_0_moves;
    } cases[] = {
        {"idle 4: pivot 4", 4, false, 0, 4, true},
        {"idle 4 marked: pivot 3", 4, true, 0, 3, true},
        {"break at 5, after the idle point: pivot idle", 4, false, 5, 4, true},
        {"break at 2, before the idle point: nothing", 4, false, 2, 0, false},
        {"idle point 0 names no segment: nothing", 0, false, 0, 0, false},
    };
    for (const auto& c : cases) {
        CLB_Gas_Point = Gas_Default;
        CLB_Idle_Point = static_cast<std::uint8_t>(c.idle);
        Idle_Point_Supported = c.supported;
        CLB_Knik_Point = c.knik;
        Drag(0, 0, 2500);
        EXPECT_EQ(CLB_Gas_Point[0], c.point_0_moves ? 2500 : 2000) << c.what;
        for (int i = c.first_kept; i <= 8; ++i)
            EXPECT_EQ(CLB_Gas_Point[i], Gas_Default[i]) << c.what << " point " << i;
    }
    CLB_Knik_Point = 0;

    // The idle point (and the marked one before it) cannot be selected.
    const struct {
        bool supported;
        int point;
        bool selectable;
    } select_cases[] = {{false, 2, false}, {false, 1, true}, {true, 1, false}, {true, 3, true}};
    for (const auto& c : select_cases) {
        CLB_Idle_Point = 2;
        Idle_Point_Supported = c.supported;
        CLB_Select_Point(Petrol_Default[c.point], Gas_Default[c.point]);
        EXPECT_EQ(CLB_Selected_Point, c.selectable ? c.point : -1) << c.point << " hovered";
        CLB_Selected_Point = -1;
        Key(static_cast<char>('0' + c.point));
        EXPECT_EQ(CLB_Selected_Point, c.selectable ? c.point : -1) << c.point << " by digit";
        CLB_Key_Escape();
    }
}

TEST_F(Calibration_Editing_Test, DigitAndArrowKeys)
{
    // Arrows without a digit selection do nothing.
    CLB_Key_Move_Point(Qt::Key_Up);
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);

    Key('3');
    EXPECT_EQ(CLB_Selected_Point, 3);
    EXPECT_TRUE(CLB_Key_Selected);
    CLB_Key_Move_Point(Qt::Key_Up);
    CLB_Key_Move_Point(Qt::Key_Up);
    CLB_Key_Move_Point(Qt::Key_Right);
    EXPECT_EQ(CLB_Gas_Point[3], 7620);
    EXPECT_EQ(CLB_Petrol_Point[3], 6050);
    Key('3');  // the same digit again deselects
    EXPECT_EQ(CLB_Selected_Point, -1);
    EXPECT_FALSE(CLB_Key_Selected);
    CLB_Key_Move_Point(Qt::Key_Down);
    EXPECT_EQ(CLB_Gas_Point[3], 7620);

    // Point 0 follows only up and down, and takes the curve with it.
    CLB_Gas_Point = Gas_Default;
    Key('0');
    CLB_Key_Move_Point(Qt::Key_Left);
    EXPECT_EQ(CLB_Gas_Point, Gas_Default);
    CLB_Key_Move_Point(Qt::Key_Down);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(CLB_Gas_Point[i], Gas_Default[i] - 50) << i;
    CLB_Key_Escape();

    // A digit beyond the last point is ignored; on six points '6' is beyond.
    Key('9');
    EXPECT_EQ(CLB_Selected_Point, -1);
    CLB_Set_Points_Count(false);
    Key('6');
    EXPECT_EQ(CLB_Selected_Point, -1);
    Key('5');
    EXPECT_EQ(CLB_Selected_Point, 5);
    CLB_Key_Escape();

    // Keys act only while the Calibration page is shown.
    chart->Shown = false;
    Key('2');
    EXPECT_EQ(CLB_Selected_Point, -1);
}

TEST_F(Calibration_Editing_Test, BreakPointByPAndOAndByTheRightButton)
{
    const struct {
        char digit;
        int pinned;
    } p_cases[] = {{'0', 0}, {'8', 0}, {'4', 4}};
    for (const auto& c : p_cases) {
        CLB_Knik_Point = 0;
        CLB_Knik_P(true);
        Key(c.digit);
        CLB_Knik_P(false);
        EXPECT_EQ(CLB_Knik_Point, c.pinned) << c.digit;
        EXPECT_EQ(CLB_Selected_Point, -1) << c.digit;
    }
    EXPECT_TRUE(CLB_Knik_Armed);

    // 'O' and the break point's digit remove it; another digit does not.
    CLB_Knik_O();
    Key('3');
    EXPECT_EQ(CLB_Knik_Point, 4);
    CLB_Knik_O();
    Key('4');
    EXPECT_EQ(CLB_Knik_Point, 0);
    EXPECT_FALSE(CLB_Knik_Armed);
    CLB_Knik_O();  // only while armed
    EXPECT_FALSE(CLB_Knik_Mode);

    // The right button reaching an inner point pins it.
    CLB_Right_Down = true;
    CLB_Mouse_Move(CLB_Margin_X + CLB_X_Of_Petrol(Petrol_Default[5]), CLB_Margin_Y + CLB_Y_Of_Gas(Gas_Default[5]));
    EXPECT_EQ(CLB_Knik_Point, 5);
    EXPECT_FALSE(CLB_Right_Down);
}

TEST_F(Calibration_Editing_Test, SegmentMovesNeverLeaveTheCurveOrTheAxis)
{
    const auto unchanged = [] { return CLB_Gas_Point == Gas_Default; };
    const struct {
        const char* what;
        int pivot, dragged, last, first;
    } refused[] = {
        {"pivot before point 0", -1, 0, 3, 0},
        {"pivot beyond the last point", 9, 8, 8, 5},
        {"empty range", 0, 0, -1, 0},
        {"range beyond the last point", 4, 8, 9, 5},
    };
    for (const auto& c : refused) {
        CLB_Gas_Point = Gas_Default;
        CLB_Move_Segment(2500, c.pivot, c.dragged, c.last, c.first);
        EXPECT_TRUE(unchanged()) << c.what;
    }

    // Pivot and point 0 at the same gas time: laid on a straight line.
    CLB_Gas_Point = Gas_Default;
    CLB_Gas_Point[4] = 2000;
    CLB_Move_Segment(2500, 4, 0, 3, 0);
    EXPECT_EQ(CLB_Gas_Point[0], 2500);
    EXPECT_EQ(CLB_Gas_Point[4], 2000);
    for (int i = 1; i <= 3; ++i)
        EXPECT_LT(CLB_Gas_Point[i], CLB_Gas_Point[i - 1]) << i;  // down toward the pivot

    // Petrol times that do not rise give no line: nothing moves.
    CLB_Gas_Point = Gas_Default;
    CLB_Gas_Point[4] = 2000;
    CLB_Petrol_Point[4] = 0;
    CLB_Move_Segment(2500, 4, 0, 3, 0);
    EXPECT_EQ(CLB_Gas_Point[0], 2000);
    CLB_Petrol_Point = Petrol_Default;
    CLB_Gas_Point = Gas_Default;
    CLB_Gas_Point[8] = CLB_Gas_Point[4];
    CLB_Petrol_Point[8] = CLB_Petrol_Point[4];
    CLB_Move_Segment(20000, 4, 8, 8, 5);
    EXPECT_EQ(CLB_Gas_Point[8], Gas_Default[4]);
    CLB_Petrol_Point = Petrol_Default;

    // A target off the axis: that point keeps its time, none leaves 0..32000.
    CLB_Gas_Point = Gas_Default;
    CLB_Move_Segment(-5000, 0, 8, 8, 1);
    EXPECT_EQ(CLB_Gas_Point[8], 25000);
    for (int i = 0; i <= 8; ++i) {
        EXPECT_GE(CLB_Gas_Point[i], 0) << i;
        EXPECT_LE(CLB_Gas_Point[i], CLB_Gas_Range_Max) << i;
    }
}

}  // namespace

// Closing the chart's window: an edit by the chart that was never sent goes
// back to the points the ECU holds; what came from elsewhere, or was sent,
// stays. The selection goes either way; a pinned break point stays.
TEST_F(Calibration_Editing_Test, ClosingTheChartDropsOnlyItsOwnUnsentEdit)
{
    Points ecu_gas = Gas_Default;
    ecu_gas[3] = 7537;  // a value of the ECU's own
    const struct {
        const char* what;
        void (*after_edit)();
        bool given_back;
    } cases[] = {
        {"an edit left as it is", [] {}, true},
        {"an edit sent", [] { CLB_Curve_Hold(); CLB_Curve_Changed(); }, false},
        {"an edit replaced by a car file", [] { CLB_Curve_Changed(); }, true},
    };
    for (const auto& c : cases) {
        CLB_Petrol_Point = Petrol_Default;
        CLB_Gas_Point = ecu_gas;
        CLB_Curve_Hold();  // as the ECU's block was read
        CLB_Knik_P(true);
        Key('4');
        CLB_Knik_P(false);
        ASSERT_EQ(CLB_Knik_Point, 4);
        Key('3');
        CLB_Key_Move_Point(Qt::Key_Up);
        CLB_Key_Move_Point(Qt::Key_Right);
        ASSERT_EQ(CLB_Gas_Point[3], 7587) << c.what;
        const Points petrol_edited = CLB_Petrol_Point, gas_edited = CLB_Gas_Point;
        c.after_edit();

        CLB_Chart_Closed();
        EXPECT_EQ(CLB_Gas_Point, c.given_back ? ecu_gas : gas_edited) << c.what;
        EXPECT_EQ(CLB_Petrol_Point, c.given_back ? Petrol_Default : petrol_edited) << c.what;
        EXPECT_EQ(CLB_Selected_Point, -1) << c.what;
        EXPECT_FALSE(CLB_Key_Selected) << c.what;
        EXPECT_FALSE(CLB_Left_Down) << c.what;
        EXPECT_EQ(CLB_Knik_Point, 4) << c.what;
        // The arrows move nothing now.
        const Points now = CLB_Gas_Point;
        CLB_Key_Move_Point(Qt::Key_Up);
        EXPECT_EQ(CLB_Gas_Point, now) << c.what;
        CLB_Knik_O();
        Key('4');
    }

    // A change the chart did not make (the diagram's step) is not its edit.
    CLB_Gas_Point = ecu_gas;
    CLB_Curve_Hold();
    {
        const CLB_Curve_Change step;
        CLB_Shift_Gas_Points(100);
    }
    CLB_Chart_Closed();
    EXPECT_EQ(CLB_Gas_Point[0], ecu_gas[0] + 100);
}

// A ticked idle point that was never sent is the chart's edit too: every
// give-back of the curve takes back the ECU's idle point with its points,
// whether the ECU held one or not.
TEST_F(Calibration_Editing_Test, A_Ticked_Idle_Point_Goes_Back_With_The_Curve)
{
    const struct {
        const char* what;
        void (*give_back)();
    } ways[] = {
        {"the chart's window closed", [] { CLB_Chart_Closed(); }},
        {"a diagram step", [] {
             const CLB_Curve_Change step;
             CLB_Shift_Gas_Points(100);
         }},
    };
    const struct {
        std::uint8_t ecu;
        std::uint8_t ticked;
    } idles[] = {{0, 2}, {3, 5}};
    for (const auto& way : ways)
        for (const auto& idle : idles) {
            SCOPED_TRACE(testing::Message() << way.what << ", the ECU's idle point " << int(idle.ecu));
            CLB_Petrol_Point = Petrol_Default;
            CLB_Gas_Point = Gas_Default;
            CLB_Idle_Point = idle.ecu;
            CLB_Curve_Hold();  // as the ECU's block was read
            CLB_Idle_Point = idle.ticked;
            EXPECT_TRUE(CLB_Curve_Edit_Unsent());
            EXPECT_EQ(CLB_Held_Idle_Point(), idle.ecu);
            way.give_back();
            EXPECT_EQ(CLB_Idle_Point, idle.ecu);
            EXPECT_EQ(CLB_Petrol_Point, Petrol_Default);
        }
}
