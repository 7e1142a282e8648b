// The workshop program on the fake ECU, through the real port component and
// the real link: it connects in both families, shows the port and the ECU on
// the frame, draws the live engine speed on the General page, survives a
// pulled cable, and stops cleanly when closed while connected.
#include <gtest/gtest.h>
#include "config/acb_state.h"
#include "frame/view_steps.h"
#include "support/link_test_timing.h"

#include <QCheckBox>
#include <QFile>
#include <QPushButton>
#include <QRegularExpression>

#include <atomic>
#include <string>

#include "frame/views/digit_display.h"
#include "frame/language.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/port_cell.h"
#include "frame/settings.h"
#include "workshop/main_window.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/reply_ticks.h"
#include "main_window_fixture.h"
#include "platform/com_port_error.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_identity.h"
#include "support/qt_wait.h"
#include "tools/osc_scope.h"

namespace {

using test_support::Bytes;
using test_support::Class_Chain;
using test_support::Class_Script;
using test_support::Make_Frame;
using test_support::Wait_Until;

const QColor Lime(0, 255, 0);
const QColor Red(255, 0, 0);

class Workshop_Link : public Main_Window_Test, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        ComPort_Error = 0;
        Port_Opened = false;
        std::fill(std::begin(Sending_Buf), std::end(Sending_Buf), 0);
        std::fill(std::begin(Sent_Buf), std::end(Sent_Buf), 0);
        qputenv("ECU_EXTRA_PORTS", Port_Path().toUtf8());
        Write_File(QStringLiteral("ZelmarGAS.ini"),
                   "Port_Name          " + Port_Path().toUtf8() + " {}\r\nReply_Delay        5 {}\r\n");
        Make_ECU(GetParam());
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        Main_Window_Test::TearDown();
        qunsetenv("ECU_EXTRA_PORTS");
        Port_Opened = false;
        ComPort_Error = 0;
    }

    QString Port_Path() const { return QString::fromStdString(fake.Port_Path()); }

    // An ECU of firmware 6.10 (words low byte first) that answers every
    // request; its live data carry the engine period code of period.
    void Make_ECU(std::uint8_t cls)
    {
        const test_support::ECU_Identity id;
        test_support::Identify_As(fake, cls, id);
        fake.On(cls, '#', [this, cls, len = id.block_len_data](const Bytes&) {
            Bytes data(len, 0);
            const int code = period.load();
            data[0] = static_cast<std::uint8_t>(code & 0xFF);
            data[1] = static_cast<std::uint8_t>(code >> 8);
            data[5] = 0xC0;  // engine running, pressure normal
            return Make_Frame(cls, '#', data);
        });
        fake.On_Any([cls, id](const Bytes& request) {
            switch (request[1]) {
            case '$': return Make_Frame(cls, '$', Bytes(id.block_len_cfg, 0));
            // Blocks a full read takes whole (this chain firmware's calibration
            // block is 6 shorter than it says, its cylinder block 6 long): a
            // run given back after a lost link waits until the ECU answering
            // has been read through.
            case '%':
                return Make_Frame(cls, '%', Bytes(cls == Class_Chain ? id.block_len_clb - 6 : id.block_len_clb, 0));
            case '+': return Make_Frame(cls, '+', Bytes(cls == Class_Chain ? 6 : id.block_len_cyl, 0));
            case ',': return Make_Frame(cls, ',', Bytes(8, ' '));
            case '\'': case '(': case ')': case '*':
                return Make_Frame(cls, request[1], Bytes(id.block_len_map, 0));
            default: return Make_Frame(cls, request[1]);
            }
        });
    }

    TForm_ZelmarGAS& Start_Connected()
    {
        TForm_ZelmarGAS& w = Start(test_support::Short_Link_Timing());
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        return w;
    }

    static QString Status(const char* key) { return Lang_Text(QLatin1String(key)); }

    test_support::Fake_ECU fake;
    std::atomic<int> period{10000};  // 3000 rpm
};

TEST_P(Workshop_Link, Connects_And_The_General_Page_Follows_The_Engine_Speed)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // The fake's long port name gives way in the cell; "open" stays, dark on green.
    EXPECT_EQ(Port_Cell_Full_Text(w.Frame.Panel_PortStatus), Port_Path() + QLatin1Char(' ') + Status("Panel_PortStatus_Open"));
    EXPECT_TRUE(w.Frame.Panel_PortStatus->text().endsWith(QLatin1Char(' ') + Status("Panel_PortStatus_Open")))
        << w.Frame.Panel_PortStatus->text().toStdString();
    EXPECT_EQ(w.Frame.Panel_PortStatus->Colour(), Lime);
    EXPECT_EQ(w.Frame.Panel_PortStatus->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(w.Frame.Panel_ConnectStatus->text(), Settings->Name_Block_PIC_4);  // "ZArivozo6" by its display name
    EXPECT_EQ(w.Frame.Panel_ConnectStatus->Colour(), Lime);
    EXPECT_FALSE(w.Frame.Panel_ProtokolStatus->isHidden());
    EXPECT_TRUE(w.Frame.Button_Select_ComPort->isHidden());
    EXPECT_FALSE(w.STG.CheckBox_Sim->isEnabled());
    EXPECT_TRUE(w.Frame.Button_WorkMode->isEnabled());

    ASSERT_TRUE(Wait_Until([] { return Digit_GEN_RPM.Last_Drawn == QLatin1String("3000"); }, 3000))
        << Digit_GEN_RPM.Last_Drawn.toStdString();
    period = 15000;
    ASSERT_TRUE(Wait_Until([] { return Digit_GEN_RPM.Last_Drawn == QLatin1String("2000"); }, 3000))
        << Digit_GEN_RPM.Last_Drawn.toStdString();
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Workshop_Link, Pulled_Cable_Shows_The_Port_Closed_And_Plugging_It_Back_Reconnects)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 3000));
    EXPECT_FALSE(ECU_Connected);
    EXPECT_EQ(Port_Cell_Full_Text(w.Frame.Panel_PortStatus), Port_Path() + QLatin1Char(' ') + Status("Panel_PortStatus_Close"));
    EXPECT_TRUE(w.Frame.Panel_PortStatus->text().endsWith(QLatin1Char(' ') + Status("Panel_PortStatus_Close")))
        << w.Frame.Panel_PortStatus->text().toStdString();
    EXPECT_EQ(w.Frame.Panel_PortStatus->Colour(), Red);
    EXPECT_EQ(w.Frame.Panel_ConnectStatus->text(), Status("Panel_ConnectStatus_Not_Connect"));
    EXPECT_EQ(w.Frame.Panel_ConnectStatus->Colour(), Red);
    EXPECT_TRUE(w.Frame.Panel_ProtokolStatus->isHidden());
    EXPECT_TRUE(w.STG.CheckBox_Sim->isEnabled());
    EXPECT_FALSE(w.Frame.Button_WorkMode->isEnabled());

    test_support::Pump_Events(150);  // unplugged for a while: opening keeps failing
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_EQ(w.Frame.Panel_PortStatus->Colour(), Lime);
    EXPECT_EQ(w.Frame.Panel_ConnectStatus->Colour(), Lime);
    period = 20000;  // 1500 rpm
    EXPECT_TRUE(Wait_Until([] { return Digit_GEN_RPM.Last_Drawn == QLatin1String("1500"); }, 3000));
}

// A pulled cable leaves no value on the General page that looks live: its
// displays show dashes until the next answers.
TEST_P(Workshop_Link, A_Pulled_Cable_Leaves_The_General_Pages_Displays_Dashed_Until_The_Next_Answers)
{
    Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Digit_GEN_RPM.Last_Drawn == QLatin1String("3000"); }, 3000))
        << Digit_GEN_RPM.Last_Drawn.toStdString();
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 5000));
    for (const ZelmarGAS_Class* d : {&Digit_GEN_RPM, &Digit_GEN_TempVap, &Digit_GEN_TempGas, &Digit_GEN_TempInside,
                                     &Digit_GEN_PressureVap, &Digit_GEN_PressureCollector,
                                     &Digit_GEN_PressureDifferential, &Digit_GEN_Power, &Digit_GEN_Liambda}) {
        EXPECT_EQ(d->Last_Drawn, Digit_Format(QString(d->Cells + 1, u'9'), d->Cells, d->Decimals));
        EXPECT_TRUE(d->Last_Drawn.contains(QLatin1Char('-'))) << d->Last_Drawn.toStdString();
        EXPECT_FALSE(d->Last_Drawn.contains(QRegularExpression(QStringLiteral("[0-9]")))) << d->Last_Drawn.toStdString();
    }
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_TRUE(Wait_Until([] { return Digit_GEN_RPM.Last_Drawn == QLatin1String("3000"); }, 3000))
        << Digit_GEN_RPM.Last_Drawn.toStdString();
}

// The stop program's steps, done at once; the restore of the curve is noted.
bool Curve_Restored = false;
void Step_Done() {}
void Restore_Curve() { Curve_Restored = true; }

TEST_P(Workshop_Link, A_Run_Cut_Off_By_The_Cable_Runs_Its_Stop_Program_On_Reconnection)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    for (const int code : {36, 37, 38, 39, 40, 99, 199})
        ACB_Register_Action(code, code == 36 ? &Restore_Curve : &Step_Done);
    Curve_Restored = false;
    // A calibration is on its way on this ECU: its program waits for a long pause.
    ACB_Start_Image = ECU_Image_Copy();
    ACB_Running = 1;
    ACB_Countdown = 100000;
    w.ACB.Button_ACB_StartStop->Set_Down(true);

    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 3000));
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    EXPECT_FALSE(w.ACB.Button_ACB_StartStop->Down());
    // The ECU is read again first: nothing goes back before it is found the same.
    EXPECT_TRUE(Wait_Until([] { return !ACB_Running; }, 20000)) << "the stop program ends the run";
    EXPECT_TRUE(Curve_Restored);
    for (const int code : {36, 37, 38, 39, 40, 99, 199})
        ACB_Register_Action(code, nullptr);
    ACB_State_Reset();
}

TEST_P(Workshop_Link, Closing_While_Connected_Writes_The_Settings_And_Stops_Every_Timer)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Settings->Hint_Length = 44;
    w.close();
    EXPECT_TRUE(w.Is_Shut_Down());
    EXPECT_EQ(Ini_Value(QStringLiteral("Hint_Length")), QStringLiteral("44"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Port_Name")), Port_Path());
    EXPECT_FALSE(Port_Opened);

    // Nothing ticks after the shut-down: no timer runs, nothing more is written.
    for (const TTimer* timer : w.findChildren<TTimer*>())
        EXPECT_FALSE(timer->Enabled()) << timer->objectName().toStdString();
    const std::size_t written = fake.Received_Count();
    test_support::Pump_Events(400);
    EXPECT_EQ(fake.Received_Count(), written);
    EXPECT_FALSE(Port_Opened);
}

TEST_P(Workshop_Link, Tool_Windows_Step_Once_Per_Reply_In_Their_Order_While_The_Window_Lives)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // Each page and tool window that follows the answers is on the list by
    // its own registration, in this order; no program-wide step forwards to them.
    const QStringList steps = {QStringLiteral("Oscilloscope"),      QStringLiteral("Automatic calibration"),
                               QStringLiteral("RPM sweep"),         QStringLiteral("Prescaler search"),
                               QStringLiteral("Injection-type detection"), QStringLiteral("Diagnostic windows"),
                               QStringLiteral("RPM-dependence grid")};
    const auto listed = [&steps] {
        QStringList names;
        for (const QString& name : Reply_Ticks().Names())
            if (steps.contains(name))
                names.append(name);
        return names;
    };
    EXPECT_EQ(listed(), steps);
    for (const QString& step : steps)
        EXPECT_EQ(Reply_Ticks().Names().count(step), 1) << step.toStdString();
    // Every reply, good or refused, is one step of each running view.
    const Link_Counters& c = w.Link->Counters;
    const auto replies = [&c] { return c.Good_Replies + c.Refused_Length + c.Refused_Header + c.Refused_Sum; };

    // The oscilloscope samples only while it runs; the automatic calibration
    // counts down only while a run is active.
    w.OSC.Button_OSC_StartStop->Set_Down(true);
    ACB_Start_Image = ECU_Image_Copy();
    ACB_Running = 1;
    ACB_Countdown = 1000;
    long from = replies();
    const int first_sample = OSC_Last_Index;
    ASSERT_TRUE(Wait_Until([&] { return replies() >= from + 3; }, 3000));
    EXPECT_EQ(OSC_Last_Index - first_sample, replies() - from);
    EXPECT_EQ(ACB_Countdown, 1000 - (replies() - from));
    ACB_State_Reset();

    w.OSC.Button_OSC_StartStop->Set_Down(false);
    from = replies();
    const int stopped_at = OSC_Last_Index;
    ASSERT_TRUE(Wait_Until([&] { return replies() >= from + 3; }, 3000));
    EXPECT_EQ(OSC_Last_Index, stopped_at);
    EXPECT_EQ(ACB_Countdown, 0);

    Finish();
    EXPECT_TRUE(listed().isEmpty()) << listed().join(QLatin1Char(' ')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Link, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

TEST_F(Main_Window_Test, The_Link_Timers_Are_The_Drivers_And_Exist_Once)
{
    TForm_ZelmarGAS& w = Start();
    const std::pair<TTimer*, TTimer*> pairs[] = {
        {w.Timer_Sending, w.Link->Timer_Sending}, {w.Timer_Connect, w.Link->Timer_Connect},
        {w.Timer_Check_Tx, w.Link->Timer_Check_Tx}, {w.Timer_Wait, w.Link->Timer_Wait},
        {w.Timer_Tc, w.Link->Timer_Tc},
    };
    for (const auto& [window_timer, link_timer] : pairs) {
        ASSERT_EQ(window_timer, link_timer);
        EXPECT_EQ(w.findChildren<TTimer*>(window_timer->objectName()).size(), 1) << window_timer->objectName().toStdString();
    }
    EXPECT_EQ(ECU_Link, w.Link);
}

TEST_F(Main_Window_Test, Start_Up_Draws_The_General_Displays_And_Shows_A_Missing_Port_Closed)
{
    TForm_ZelmarGAS& w = Start();
    for (const ZelmarGAS_Class* display : {&Digit_GEN_RPM, &Digit_GEN_TempVap, &Digit_GEN_TempGas, &Digit_GEN_TempInside,
                                           &Digit_GEN_PressureVap, &Digit_GEN_PressureCollector,
                                           &Digit_GEN_PressureDifferential, &Digit_GEN_Power}) {
        EXPECT_EQ(display->Last_Drawn, Digit_Format(QStringLiteral("0"), display->Cells, display->Decimals));
    }
    w.Start_Up();  // COM1 is no port of this machine
    EXPECT_EQ(w.Frame.Panel_PortStatus->text(), QStringLiteral("COM1 ") + Lang_Text(QStringLiteral("Panel_PortStatus_Close")));
    EXPECT_EQ(w.Frame.Panel_PortStatus->Colour(), Red);
    EXPECT_FALSE(Port_Opened);
}

}  // namespace
