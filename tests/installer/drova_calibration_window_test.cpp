// Drova's calibration window through its real windows on the fake ECU: the
// diagram's double click opens it; a mouse drag and the keys edit the curve
// and write nothing; 'T' writes exactly the curve shown, the curve alone even
// with Save_Load_Data on; a new connection closes the window.
#include <algorithm>
#include <cmath>

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QLocale>
#include <QScreen>
#include <QElapsedTimer>
#include <QTest>
#include <QCheckBox>
#include <QApplication>
#include <QStyle>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "config/curve_transmit_wait.h"
#include "drova_link_fixture.h"
#include "frame/settings.h"
#include "frame/views/pages/clb_page.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "frame/views/image_control.h"
#include "frame/views/message_popups.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "frame/views/pages/cfg_page.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

QToolButton* Arrow(Up_Down* up_down, Qt::ArrowType arrow)
{
    for (QToolButton* b : up_down->findChildren<QToolButton*>())
        if (b->arrowType() == arrow)
            return b;
    return nullptr;
}

class Calibration_Window : public Drova_Link_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Drova_Link_Test::TearDown();
    }

    // Connected to an ECU of the family that holds what a new window's
    // record says, with the cylinders and pairs given besides.
    drova::TForm_CLB& Open(const Family& f, int cylinders = 0, const std::map<std::uint8_t, Pair>& held = {})
    {
        Make_ECU(f);
        Make_Windows();
        if (cylinders != 0) {
            Configuration.Inject_Num = cylinders;
            test_support::Seed_From_Record(*memory, memory->Version());
        }
        for (const auto& [code, pair] : held)
            memory->Set(code, pair);
        EXPECT_TRUE(Start_Connected());
        return Reopen();
    }

    // The ECU holds a curve of its own, not the window's: gas times the
    // display shows rounded (point 3 at 6113 µs shows 6.11).
    drova::TForm_CLB& Open_On_Own_Curve(const Family& f)
    {
        Make_ECU(f);
        Make_Windows();
        const auto petrol = CLB_Petrol_Point, gas = CLB_Gas_Point;
        CLB_Petrol_Point = Own_Petrol;
        CLB_Gas_Point = Own_Gas;
        Calc_CLB_Slopes();  // the slopes as an ECU holds them: from its points
        test_support::Seed_From_Record(*memory, memory->Version());
        CLB_Petrol_Point = petrol;
        CLB_Gas_Point = gas;
        EXPECT_TRUE(Start_Connected());
        return Reopen();
    }

    static constexpr std::array<std::int32_t, CLB_Points_Max> Own_Petrol{37, 2037, 4037, 6037, 9037,
                                                                        12037, 16037, 20037, 25000};
    static constexpr std::array<std::int32_t, CLB_Points_Max> Own_Gas{2213, 3513, 4813, 6113, 7413,
                                                                     8713, 10013, 11313, 12613};

    // The diagram's double click, and the read of everything it queues.
    drova::TForm_CLB& Reopen()
    {
        const std::size_t from = fake.Received_Count();
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        EXPECT_NE(drova::Form_CLB, nullptr);
        EXPECT_TRUE(drova::Form_CLB->isVisible());
        // The read of everything that the opening queues.
        EXPECT_TRUE(Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
        return *drova::Form_CLB;
    }

    // What the ECU holds of the curve: the points' codes of the family.
    std::vector<std::optional<Pair>> ECU_Curve() const
    {
        std::vector<std::optional<Pair>> curve;
        for (const std::uint8_t code : Curve_Codes())
            curve.push_back(memory->Get(code));
        return curve;
    }

    static std::vector<std::uint8_t> Curve_Codes()
    {
        std::vector<std::uint8_t> codes;
        for (std::uint8_t code = 'a'; code <= 'r'; ++code)
            codes.push_back(code);
        for (std::uint8_t code = 'v'; code <= '~'; ++code)
            codes.push_back(code);
        return codes;
    }

    // The gas time of a point as the ECU holds it (a word, high byte first).
    std::int32_t ECU_Gas(int point) const
    {
        const auto pair = memory->Get(CLB_Gas_Code(point));
        return pair ? pair->B2 * 256 + pair->B3 : -1;
    }

    bool Write_Done(std::size_t from)
    {
        return Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && !Curve_Transmit_Waiting() &&
                                       Polls_Since(from) >= 2; },
                          15000);
    }

    bool Polls_Pass(int count)
    {
        const std::size_t from = fake.Received_Count();
        return Wait_Until([&] { return Polls_Since(from) >= count; }, 5000);
    }
};

TEST_F(Calibration_Window, A_Drag_And_The_Keys_Write_Nothing_And_T_Writes_The_Curve_Shown_Alone)
{
    const Family f{Class_Script, "4.30"};
    drova::TForm_CLB& clb = Open(f);
    const std::uint8_t family = f.cls;
    Settings->Save_Load_Data = true;
    Settings->Transmit_Now = true;
    const auto ecu_before = ECU_Curve();
    const auto gas_before = CLB_Gas_Point;
    std::size_t from = fake.Received_Count();

    // A drag across the chart with either button, and a point moved by keys.
    Image_Control* chart = clb.View.Image_CLB;
    for (const Qt::MouseButton button : {Qt::LeftButton, Qt::RightButton}) {
        const QPoint start(chart->width() / 3, chart->height() / 2);
        QTest::mousePress(chart, button, {}, start);
        for (int step = 1; step <= 5; ++step)
            QTest::mouseMove(chart, start + QPoint(step * 6, -step * 12));
        QTest::qWait(250);  // past the break point's timer
        QTest::mouseMove(chart, start + QPoint(40, -80));
        QTest::mouseRelease(chart, button, {}, start + QPoint(40, -80));
    }
    QTest::keyClick(clb.windowHandle(), Qt::Key_3);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(clb.windowHandle(), Qt::Key_Up);
    QTest::keyClick(clb.windowHandle(), Qt::Key_Escape);
    EXPECT_NE(CLB_Gas_Point, gas_before) << "the keys moved a point";
    ASSERT_TRUE(Polls_Pass(3));
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(ECU_Curve(), ecu_before) << "nothing written: " << Commands_Since(from);

    // 'T': the curve shown, and no configuration before it.
    from = fake.Received_Count();
    const std::size_t blocks_before = memory->Blocks().size();
    QTest::keyClick(clb.windowHandle(), Qt::Key_T);
    EXPECT_FALSE(Transmit_CLB_After_CFG);
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
    for (const std::uint8_t code : Curve_Codes()) {
        EXPECT_EQ(memory->Get(code), test_support::Record_Pair(code, family)) << char(code);
    }
    EXPECT_NE(ECU_Curve(), ecu_before);
    const auto blocks = memory->Blocks();
    for (std::size_t i = blocks_before; i < blocks.size(); ++i) {
        EXPECT_NE(blocks[i].at(1), '2') << "a configuration block was written";
    }
}

// The fitter's path: point 3 moved by keys, the window closed without
// sending, then Angl ▲ on the main window. The edit went with the window: the
// curve written is the ECU's own, shifted, and the window opens again on the
// ECU's curve with no point chosen.
TEST_F(Calibration_Window, An_Edit_Closed_Unsent_Is_Dropped_And_Angl_Shifts_The_ECUs_Own_Curve)
{
    drova::TForm_CLB& clb = Open_On_Own_Curve(Family{Class_Script, "4.30"});
    ASSERT_EQ(CLB_Gas_Point, Own_Gas);
    QTest::keyClick(clb.windowHandle(), Qt::Key_3);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(clb.windowHandle(), Qt::Key_Up);
    ASSERT_EQ(CLB_Gas_Point[3], Own_Gas[3] + 200);
    EXPECT_EQ(clb.View.Edit_y_pos->text(), QStringLiteral("6.31"));
    EXPECT_EQ(clb.View.Edit_CLB_Gas->text(), QLocale().toString(6.11, 'f', 2));

    std::size_t from = fake.Received_Count();
    clb.close();
    EXPECT_EQ(CLB_Gas_Point, Own_Gas) << "the edit went with the window";
    EXPECT_EQ(CLB_Petrol_Point, Own_Petrol);
    ASSERT_TRUE(Polls_Pass(2));
    EXPECT_EQ(Written_Since(from), "") << "closing writes nothing";

    // Angl ▲ steps from the ECU's last point; the points above the first keep
    // their share of the rise.
    Up_Down* angl = window->View.Diagram->UpDown_D_Angl;
    EXPECT_EQ(angl->Position(), Own_Gas[8] / 10);
    from = fake.Received_Count();
    QTest::mouseClick(Arrow(angl, Qt::UpArrow), Qt::LeftButton);
    const std::int32_t last = (Own_Gas[8] / 10 + 5) * 10;
    ASSERT_TRUE(Wait_Until([&] { return ECU_Gas(8) == last; }, 10000)) << Written_Since(from);
    ASSERT_TRUE(Write_Done(from));
    const double k = static_cast<double>(last - Own_Gas[0]) / (Own_Gas[8] - Own_Gas[0]);
    for (int i = 1; i < CLB_Points_Max; ++i) {
        const auto rise = static_cast<std::int32_t>(std::trunc((Own_Gas[i] - Own_Gas[0]) * k + 0.5));
        EXPECT_EQ(ECU_Gas(i), Own_Gas[0] + rise) << "point " << i;
    }
    EXPECT_EQ(ECU_Gas(3), 6131) << "the ECU's 6113 shifted, not the dropped 6313";

    // Open again: the ECU's curve, no point chosen, the arrows move nothing.
    drova::TForm_CLB& again = Reopen();
    EXPECT_EQ(CLB_Gas_Point[3], 6131);
    EXPECT_EQ(CLB_Selected_Point, -1);
    EXPECT_FALSE(CLB_Key_Selected);
    EXPECT_TRUE(again.View.Edit_CLB_Gas->text().isEmpty()) << again.View.Edit_CLB_Gas->text().toStdString();
    EXPECT_NE(again.View.Label_CLB_Point_Num->text(), QStringLiteral("3"));
    const auto shown = CLB_Gas_Point;
    QTest::keyClick(again.windowHandle(), Qt::Key_Up);
    EXPECT_EQ(CLB_Gas_Point, shown);
}

// Another window's write after the close (the configuration window's
// Transmit, which carries the curve) gives the ECU back its own curve.
TEST_F(Calibration_Window, An_Edit_Closed_Unsent_Never_Rides_On_The_Configuration_Windows_Transmit)
{
    drova::TForm_CLB& clb = Open_On_Own_Curve(Family{Class_Script, "4.30"});
    const auto ecu_before = ECU_Curve();
    QTest::keyClick(clb.windowHandle(), Qt::Key_5);
    QTest::keyClick(clb.windowHandle(), Qt::Key_Down);
    QTest::keyClick(clb.windowHandle(), Qt::Key_Left);
    ASSERT_NE(CLB_Petrol_Point, Own_Petrol);
    clb.close();

    QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
    ASSERT_NE(drova::Form_CFG, nullptr);
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy; }, 10000));
    const std::size_t blocks_before = memory->Blocks().size();
    const std::size_t from = fake.Received_Count();
    drova::Form_CFG->View.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    ASSERT_GT(memory->Blocks().size(), blocks_before) << "the write took place: " << Written_Since(from);
    EXPECT_EQ(ECU_Curve(), ecu_before) << Written_Since(from);
    EXPECT_EQ(CLB_Gas_Point, Own_Gas);
}

// 'T' writes the per-cylinder factors with the curve: as the ECU held them,
// never reset to 100 %.
TEST_F(Calibration_Window, T_Gives_The_ECU_Back_The_Per_Cylinder_Factors_It_Held)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"}, 6, Fitter_Factors());
    ASSERT_EQ(Configuration.Inject_Num, 6);
    const std::size_t blocks_before = memory->Blocks().size();
    const std::size_t from = fake.Received_Count();
    QTest::keyClick(clb.windowHandle(), Qt::Key_T);
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(from) >= 2; }, 10000));
    Expect_Fitter_Factors_Kept(blocks_before, from);
}

TEST_F(Calibration_Window, A_Curve_Out_Of_The_ECUs_Range_Is_Refused_With_A_Message)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"});
    const auto ecu_before = ECU_Curve();
    CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())] = CLB_Gas_Range_Max + 1;
    messages->Messages.clear();
    const std::size_t from = fake.Received_Count();
    clb.View.Button_CLB_Transmitt->click();
    EXPECT_EQ(Pending_Command, 0);
    ASSERT_EQ(messages->Messages.size(), 1);
    EXPECT_TRUE(messages->Messages.front().contains(QStringLiteral("32000"))) << messages->Messages.front().toStdString();
    ASSERT_TRUE(Polls_Pass(2));
    EXPECT_EQ(ECU_Curve(), ecu_before) << Commands_Since(from);
}

// The refusal after T in a window moved away from the main window comes up
// over that window, as the warning it is.
TEST_F(Calibration_Window, The_Refusal_After_T_Comes_Up_Over_The_Window_With_A_Warning_Icon)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"});
    messages.reset();  // the program's own pop-up
    const QRect area = clb.screen()->availableGeometry();
    clb.move(area.left() + 40, area.top() + std::max(0, area.height() - clb.frameGeometry().height() - 10));
    ASSERT_NE(clb.frameGeometry().center(), window->frameGeometry().center());
    clb.activateWindow();
    ASSERT_TRUE(Wait_Until([&] { return QApplication::activeWindow() == &clb; }, 5000));
    CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())] = CLB_Gas_Range_Max + 1;
    QTest::keyClick(clb.windowHandle(), Qt::Key_T);
    ASSERT_TRUE(Form_MsgOK && Form_MsgOK->isVisible());
    EXPECT_TRUE(Form_MsgOK->Label_MsgOK->text().contains(QStringLiteral("32000")));
    const QImage icon = Form_MsgOK->style()
                            ->standardIcon(QStyle::SP_MessageBoxWarning, nullptr, Form_MsgOK)
                            .pixmap(Form_MsgOK->Image_MsgOK->size(), Form_MsgOK->devicePixelRatioF())
                            .toImage();
    EXPECT_EQ(Form_MsgOK->Image_MsgOK->pixmap().toImage(), icon);
    const QPoint centre = clb.frameGeometry().center();
    EXPECT_LE((Form_MsgOK->frameGeometry().center() - centre).manhattanLength(), 2)
        << Form_MsgOK->frameGeometry().center().x() << "," << Form_MsgOK->frameGeometry().center().y() << " not over "
        << centre.x() << "," << centre.y();
    Form_MsgOK->Button_MsgOKClick();
}

TEST_F(Calibration_Window, A_New_Connection_Closes_The_Window)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "4.30"});
    ASSERT_TRUE(drova::Calibration_Window_Open());
    window->Enable_ECU_Controls(true);
    EXPECT_FALSE(clb.isVisible());
    EXPECT_FALSE(drova::Calibration_Window_Open());
}

// Map down in gas mode: the gas table on top, the maps read, "To count"
// usable; Clear Petrol: the petrol table on top and request 13; Map up: the
// map tools and "To count" away again.
TEST_F(Calibration_Window, Map_View_Follows_The_Work_Mode_And_Clear_Petrol_Asks_Request_13)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    Clb_View& v = clb.View;
    ASSERT_TRUE(Map_Ctrl_Supported);
    EXPECT_FALSE(v.Button_CLB_Map_Ctrl->isEnabled());
    memory->Set_Live(0x40, 0xC0);  // gas
    ASSERT_TRUE(Wait_Until([] { return Work_Mode == 4; }, 5000));

    v.Button_CLB_Mapa->click();
    EXPECT_TRUE(v.Button_CLB_Mapa->Down());
    EXPECT_EQ(Pending_Command, Cmd_Receive_MAP);
    EXPECT_TRUE(v.Panel_Map->isVisible());
    EXPECT_TRUE(v.RadioButton_MAP_TopLayer1->isChecked());
    EXPECT_FALSE(v.RadioButton_MAP_TopLayer0->isChecked());
    EXPECT_TRUE(v.Button_CLB_Map_Ctrl->isEnabled());
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data; }, 10000));

    v.Button_MAP_Clear_Petrol->click();
    EXPECT_EQ(Pending_Command, Cmd_Clear_MAP_Petrol);
    EXPECT_TRUE(v.RadioButton_MAP_TopLayer0->isChecked());
    EXPECT_FALSE(v.RadioButton_MAP_TopLayer1->isChecked());
    EXPECT_TRUE(Wait_Until([] { return Pending_Command == 0; }, 10000));

    v.Button_CLB_Mapa->click();
    EXPECT_FALSE(v.Panel_Map->isVisible());
    EXPECT_FALSE(v.Button_CLB_Map_Ctrl->isEnabled());
}

// "To count" with no recorded pairs says so and sends nothing.
TEST_F(Calibration_Window, To_Count_Without_Recorded_Pairs_Tells_So_And_Writes_Nothing)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    clb.View.Button_CLB_Mapa->click();
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data; }, 10000));
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
    const auto ecu_before = ECU_Curve();
    messages->Messages.clear();
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(clb.View.Button_CLB_Map_Ctrl->isEnabled());
    clb.View.Button_CLB_Map_Ctrl->click();
    ASSERT_EQ(messages->Texts.size(), 1);
    EXPECT_EQ(messages->Texts.front(), QStringLiteral("Error_MAP_Ctrl_No_Pair"));
    EXPECT_EQ(Pending_Command, 0);
    ASSERT_TRUE(Polls_Pass(2));
    EXPECT_EQ(ECU_Curve(), ecu_before) << Commands_Since(from);
}

// The map control's message sits under the chart, centred on its text, and
// whole on the screen.
TEST_F(Calibration_Window, The_Map_Controls_Message_Sits_Under_The_Chart_Centred_On_Its_Text)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    messages.reset();  // the program's own pop-up
    clb.View.Button_CLB_Mapa->click();
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data; }, 10000));
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
    Settings->Full_Screen = false;
    clb.move(20, 10);
    clb.View.Button_CLB_Map_Ctrl->click();
    ASSERT_NE(Form_MsgOK, nullptr);
    ASSERT_TRUE(Form_MsgOK->isVisible());
    const QString text = Form_MsgOK->Label_MsgOK->text();
    ASSERT_FALSE(text.isEmpty());
    const QRect area = clb.screen()->availableGeometry();
    const QRect at = Form_MsgOK->frameGeometry();
    EXPECT_TRUE(area.contains(at));
    const int x = clb.frameGeometry().left() + 5 + (668 - 6 * int(text.length()) - 35) / 2;
    if (x >= area.left() && x + at.width() <= area.right() + 1) {
        EXPECT_EQ(at.left(), x);
    }
    const int y = clb.frameGeometry().top() + 425 + 31;
    EXPECT_EQ(at.top(), std::min(y, area.bottom() + 1 - at.height()));
    Form_MsgOK->Button_MsgOKClick();
}

// Trace down with 4 cylinders: the cylinder choice 1..4 at 1, the trace
// tools shown over the map's; the live answers fill the chosen cylinder's bins.
TEST_F(Calibration_Window, Trace_Takes_The_Cylinder_Count_And_Is_Fed_By_The_Live_Answers)
{
    const Family f{Class_Script, "6.50"};
    drova::TForm_CLB& clb = Open(f);
    Clb_View& v = clb.View;
    Configuration.Inject_Num = 4;
    v.UpDown_TRC_Inject->Set_Position(3);
    v.Button_CLB_Mapa->click();
    v.Button_CLB_Trace->click();
    EXPECT_EQ(v.UpDown_TRC_Inject->Max(), 4);
    EXPECT_EQ(v.UpDown_TRC_Inject->Position(), 1);
    EXPECT_TRUE(v.Panel_Trace->isVisible());
    EXPECT_FALSE(v.Panel_Map->isVisible());
    ASSERT_GT(CLB_Learn_Count, 40);

    // Cylinder 1 and 2 at different petrol times; only the chosen one is traced.
    const int step_1 = CLB_Learn_Count / 3, step_2 = CLB_Learn_Count / 2;
    test_support::Engine_State state;
    state.rpm = 850;
    state.engine_running = true;
    state.pressure_normal = true;
    state.petrol_us = {10 * step_1 + 3, 10 * step_2 + 3, 10 * step_2 + 3, 10 * step_2 + 3};
    state.gas_us = {2345, 3456, 3456, 3456};
    auto engine = test_support::Add_Engine(fake, f.cls, test_support::Identity_Of(f), {}, state);
    ASSERT_TRUE(Wait_Until([&] { return Trace_Points[static_cast<std::size_t>(step_1 - 1)] != 0; }, 5000));
    EXPECT_EQ(Trace_Points[static_cast<std::size_t>(step_1 - 1)], Gas_Time[0]);
    EXPECT_EQ(Trace_Points[static_cast<std::size_t>(step_2 - 1)], 0) << "cylinder 2 is not the one chosen";

    v.UpDown_TRC_Inject->Set_Position(2);
    ASSERT_TRUE(Wait_Until([&] { return Trace_Points[static_cast<std::size_t>(step_2 - 1)] != 0; }, 5000));
    EXPECT_EQ(Trace_Points[static_cast<std::size_t>(step_2 - 1)], Gas_Time[1]);

    // Trace up: the map's tools come back, the bins stay.
    v.Button_CLB_Trace->click();
    EXPECT_TRUE(v.Panel_Map->isVisible());
    EXPECT_FALSE(v.Panel_Trace->isVisible());
    fake.Stop_Answering();
}

// After a right-button press the chart ignores the mouse for 200 ms, then follows it.
TEST_F(Calibration_Window, A_Right_Press_Holds_The_Chart_Still_For_200_ms)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    Image_Control* chart = clb.View.Image_CLB;
    const QPoint start(chart->width() / 2, chart->height() / 2);
    QTest::mouseMove(chart, start);
    const QString shown = clb.View.Edit_x_pos->text();
    QElapsedTimer held;
    held.start();
    QTest::mousePress(chart, Qt::RightButton, {}, start);
    ASSERT_TRUE(clb.Timer_KnikPoint->Enabled());
    EXPECT_EQ(clb.Timer_KnikPoint->Interval(), 200);
    QTest::mouseMove(chart, start + QPoint(60, 0));
    EXPECT_EQ(clb.View.Edit_x_pos->text(), shown) << "moves within 200 ms are ignored";
    ASSERT_TRUE(Wait_Until([&] { return !clb.Timer_KnikPoint->Enabled(); }, 1000));
    // A loaded machine only makes the hold longer: it never ends before its time.
    EXPECT_GE(held.elapsed(), 190);
    QTest::mouseMove(chart, start + QPoint(90, 0));
    EXPECT_NE(clb.View.Edit_x_pos->text(), shown) << "the chart follows the mouse again";
    QTest::mouseRelease(chart, Qt::RightButton, {}, start + QPoint(90, 0));
}

// The petrol and gas under the cursor are written as the chosen point's edits
// write theirs: two decimals at every column, so "4.70" never stands beside "4.7".
TEST_F(Calibration_Window, The_Cursor_Edits_Write_Times_As_The_Points_Edits_Do)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    Image_Control* chart = clb.View.Image_CLB;
    const QRegularExpression two_decimals(QStringLiteral("^-?\\d+") + QRegularExpression::escape(QLocale().decimalPoint()) +
                                          QStringLiteral("\\d\\d$"));
    QTest::keyClick(clb.windowHandle(), Qt::Key_2);
    ASSERT_EQ(CLB_Selected_Point, 2);
    EXPECT_TRUE(two_decimals.match(clb.View.Edit_CLB_Petrol->text()).hasMatch()) << clb.View.Edit_CLB_Petrol->text().toStdString();
    QTest::keyClick(clb.windowHandle(), Qt::Key_Escape);
    int shown = 0;
    for (int x = 1; x < chart->width() - 1; ++x) {
        QTest::mouseMove(chart, QPoint(x, chart->height() / 2));
        for (QLineEdit* edit : {clb.View.Edit_x_pos, clb.View.Edit_y_pos}) {
            if (edit->text().isEmpty())
                continue;
            ++shown;
            EXPECT_TRUE(two_decimals.match(edit->text()).hasMatch())
                << edit->objectName().toStdString() << " at " << x << ": " << edit->text().toStdString();
        }
    }
    EXPECT_GT(shown, chart->width());
}

// Activation: the action buttons' hints carry their keys and the model; with
// Show_Hint off none of the eight hints shows.
TEST_F(Calibration_Window, Hints_Carry_The_Keys_And_The_Model_And_Follow_Show_Hint)
{
    drova::TForm_CLB& clb = Open(Family{Class_Script, "6.50"});
    const Clb_View& v = clb.View;
    ASSERT_FALSE(ECU_Model_Text.isEmpty());
    Settings->Show_Hint = true;
    clb.FormActivate();  // offscreen windows are never activated
    const QString transmit = v.Button_CLB_Transmitt->toolTip();
    EXPECT_TRUE(transmit.startsWith(QStringLiteral("\"T\" - "))) << transmit.toStdString();
    EXPECT_TRUE(transmit.endsWith(QLatin1Char(' ') + ECU_Model_Text)) << transmit.toStdString();
    EXPECT_TRUE(v.Button_CLB_Receiv->toolTip().startsWith(QStringLiteral("\"R\" - ")));
    EXPECT_TRUE(v.Button_CLB_Default->toolTip().startsWith(QStringLiteral("\"D\" - ")));
    EXPECT_EQ(v.Button_CLB_Mapa->text(), QStringLiteral("Map"));
    const QWidget* eight[] = {v.Button_CLB_Mapa,      v.Button_CLB_Transmitt,  v.Button_CLB_Receiv,
                              v.Button_CLB_Save,      v.Button_CLB_Load,       v.Button_CLB_Default,
                              v.Button_MAP_Clear_Gas, v.Button_MAP_Clear_Petrol};
    for (const QWidget* button : eight)
        EXPECT_FALSE(button->toolTip().isEmpty()) << button->objectName().toStdString();

    Settings->Show_Hint = false;
    clb.FormActivate();
    for (const QWidget* button : eight)
        EXPECT_TRUE(button->toolTip().isEmpty()) << button->objectName().toStdString();
    EXPECT_FALSE(v.CheckBox_CLB_Map_Ctrl->isVisible());
}

}  // namespace
}  // namespace drova_test
