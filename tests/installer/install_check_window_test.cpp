// The installation check through Drova's real window, against the simulated
// car: Start (the mouse or key S) runs it over the real port and link; the
// healthy car goes through every test to the hand-over to the prescaler
// search; each fault ends it with its message; Stop, a stall, a pulled cable
// and closing the program end it too; and every ending leaves the car on
// petrol with nothing forced after it. The check's waits are divided by the
// car's time scale, so its ten-second leakage test is ten seconds of car time.
#include "drova_link_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <QCheckBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include "config/acb_actions.h"
#include "config/acb_script.h"
#include "config/acb_state.h"
#include "config/config_file.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "config/param_change.h"
#include "config/rpm_depend.h"
#include "config/views/cfg_help_panel.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "installer/install_check.h"
#include "installer/install_check_messages.h"
#include "installer/views/check_calibration.h"
#include "installer/views/check_prescaler.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/install_check_dialogs.h"
#include "installer/views/install_check_view.h"
#include "link/exchange_scripts.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "frame/views/image_control.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/com_port.h"
#include "platform/exit_signals.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/ecu_swap.h"
#include "support/ecu_turns.h"
#include "support/fake_rpm_signal.h"
#include "support/log_capture.h"
#include "support/scripted_dialogs.h"
#include "support/simulated_car.h"
#include "tools/views/rpm_scaler_window.h"

namespace drova_test {
namespace {

using test_support::Car_Sensor;
using test_support::Car_Setup;
using test_support::Decode_Mode_Frame;
using test_support::Mode_Kind;
using test_support::Simulated_Car;

// Firmware with the injection-type detection and the sensitivity threshold,
// and one without the detection (the kind is chosen by hand).
const Family Firmware_Detect{Class_Script, "6.50"};
const Family Firmware_Manual{Class_Script, "4.30"};

constexpr int Car_Time_Scale = 100;

QString Msg(int code)
{
    return drova::Wizard_Message_Text(code);
}

QString T(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

QString Failed(const QString& detail)
{
    return Msg(drova::Msg_Failed) + QLatin1Char(' ') + detail;
}

// Which of the message panel's pictures are shown.
struct Msg_Picture_Shown {
    bool Blue = false;
    bool Yellow = false;
    bool Red = false;
    bool Green = false;
    bool operator==(const Msg_Picture_Shown&) const = default;
};

void PrintTo(const Msg_Picture_Shown& p, std::ostream* os)
{
    *os << (p.Blue ? "blue " : "") << (p.Yellow ? "yellow " : "") << (p.Red ? "red " : "") << (p.Green ? "green" : "");
}

// Every text the message panel shows, passed on to the window's own view.
struct Panel_Log : drova::Check_View {
    drova::Check_View* Inner = nullptr;
    QStringList Texts;
    bool Start_Disabled_While_Running = false;

    void Show_Message(const QString& text, drova::Msg_Picture picture, const QColor& colour) override
    {
        Texts << text;
        Inner->Show_Message(text, picture, colour);
        Check_Start();
    }
    void Set_Message_Text(const QString& text) override
    {
        Texts << text;
        Inner->Set_Message_Text(text);
        Check_Start();
    }
    void Show_Data_Panel(bool shown) override { Inner->Show_Data_Panel(shown); }
    void Show_Limits(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        Inner->Show_Limits(a, b, c, d);
    }
    void Show_Wait(bool shown) override { Inner->Show_Wait(shown); }
    void Wait_Tick() override
    {
        Inner->Wait_Tick();
        Check_Start();
    }
    void Start_Control(const QString& caption, bool enabled, bool down) override
    {
        Inner->Start_Control(caption, enabled, down);
    }
    void Press_Gas_Inject(int cylinder) override { Inner->Press_Gas_Inject(cylinder); }
    void Release_Gas_Injects() override { Inner->Release_Gas_Injects(); }
    void Configuration_Shown() override { Inner->Configuration_Shown(); }
    void Calibration_Shown() override { Inner->Calibration_Shown(); }
    void Show_Injection_Set() override { Inner->Show_Injection_Set(); }
    void Close_Injection_Set() override { Inner->Close_Injection_Set(); }
    void Show_RPM_Set(bool with_threshold) override { Inner->Show_RPM_Set(with_threshold); }
    void Close_RPM_Set() override { Inner->Close_RPM_Set(); }
    void Demo_Restart() override { Inner->Demo_Restart(); }
    bool Window_Edits_Unsent() override { return Inner->Window_Edits_Unsent(); }
    void Edit_Windows_Enabled(bool enabled) override { Inner->Edit_Windows_Enabled(enabled); }

    // Stop stays usable at every moment of a run.
    QLabel* Start = nullptr;
    void Check_Start()
    {
        if (drova::Wizard_Running && Start && !Start->isEnabled())
            Start_Disabled_While_Running = true;
    }
};

class Check_Window : public Drova_Link_Test {
protected:
    void SetUp() override
    {
        Drova_Link_Test::SetUp();
        drova::Check_Times = drova::Product_Check_Timing;
        // The waits on the car's physics in car time; the polls of the ECU's
        // saves and of the heating (300 ms) in real time, as the ECU saves.
        drova::Check_Times.Wait_Of = [](int ms) { return ms <= 300 ? ms : ms / Car_Time_Scale; };
        drova::Check_Times.Switch_Extra_Ms = 150;
        drova::Check_Times.Detect_Wait_Ms = 5000;
        // The prescaler search's waits in answers (a few exchanges each),
        // and a stall's grace.
        drova::Check_Times.Scaler_Short_Ticks = 8;
        drova::Check_Times.Scaler_Change_Ticks = 5;
        drova::Check_Times.Scaler_Restore_Ticks = 5;
        drova::Check_Times.Stall_Grace_Ms = 100;
        // A Stop counts at once; the double click's guard has its own test.
        drova::Check_Times.Stop_Guard_Ms = 0;
    }

    void TearDown() override
    {
        fake.Stop_Answering();
        Finish();
        car.reset();
        drova::Check_Times = drova::Product_Check_Timing;
        Drova_Link_Test::TearDown();
    }

    Simulated_Car& Make_Car(const Family& f, Car_Setup setup = {})
    {
        setup.time_scale = Car_Time_Scale;
        Make_ECU(f);
        car.emplace(fake, *memory, setup);
        return *car;
    }

    // The window shown and connected, the panel's texts logged.
    void Connect()
    {
        ASSERT_TRUE(Start_Connected());
        log.Inner = &drova::Check_View_Get();
        log.Start = Start_Label();
        drova::Bind_Check_View(&log);
        from = fake.Received_Count();
        cfg_at_connect = memory->CFG_Block();
        // A source the search sets goes out within the search's short wait.
        if (Timer_Transmit_Now)
            Timer_Transmit_Now->Set_Interval(20);
        Waits_Take_Answers();
    }

    // A wait of the check ends at the first answer after its timer stopped
    // itself. On a loaded machine the wait's time can pass with far fewer
    // answers than a quiet one gives in it: the step would read the live
    // data from before the ECU took what it asked for (a switch to gas), or
    // give up on a save still on its way. Here the timer stops only once
    // the wait's time has passed and the ECU has answered as often as a
    // quiet machine lets it in that time (an exchange every Quiet_Exchange_Ms
    // or more), two answers at least.
    static constexpr int Quiet_Exchange_Ms = 10;
    static constexpr int Answer_Watch_Ms = 4;  // no wait of the check is this long
    void Waits_Take_Answers()
    {
        TTimer* timer = window->Timer_SCR;
        ASSERT_TRUE(timer);
        timer->OnTimer = [this, timer] {
            const long answers = car->Live_Answers();
            if (timer->Interval() != Answer_Watch_Ms) {  // the wait's own time has just passed
                const int wanted = std::max(2, timer->Interval() / Quiet_Exchange_Ms);
                wait_ends_at = answers + std::max(0, wanted - Requests_In_Last(timer->Interval()));
                timer->Set_Interval(Answer_Watch_Ms);
            }
            if (answers >= wait_ends_at)
                timer->Set_Enabled(false);
        };
    }
    // The requests the ECU received in the last ms milliseconds.
    int Requests_In_Last(int ms) const
    {
        const auto since = std::chrono::steady_clock::now() - std::chrono::milliseconds(ms);
        const auto frames = fake.Received();
        return static_cast<int>(std::count_if(frames.begin(), frames.end(),
                                              [&](const auto& f) { return f.time >= since; }));
    }
    long wait_ends_at = 0;

    QLabel* Start_Label() const { return window->View.Label_Btn(Skin_Button::Start); }

    // Start or Stop as the installer gives it: a click on the button, or key S.
    void Press_Start(bool by_key = false)
    {
        if (by_key)
            QTest::keyClick(window->windowHandle(), Qt::Key_S);
        else
            QTest::mouseClick(Start_Label(), Qt::LeftButton);
    }

    bool Shown(const QString& text, int ms = 10000)
    {
        return Wait_Until([&] { return log.Texts.contains(text); }, ms);
    }
    bool Shown_Starting(const QString& text, int ms = 10000)
    {
        return Wait_Until(
            [&] {
                return std::any_of(log.Texts.begin(), log.Texts.end(),
                                   [&](const QString& t) { return t.startsWith(text); });
            },
            ms);
    }
    bool Ended(int ms = 15000)
    {
        return Wait_Until([] { return !drova::Wizard_Running; }, ms);
    }

    // The text an ending shows at once: after the factory configuration,
    // that the configuration found at Start goes back.
    QString Giving_Back(const QString& text) const
    {
        return Gives_Back(text) ? text + QLatin1Char(' ') + T("MSG_Configuration_Given_Back") : text;
    }
    // And once it is back in the ECU.
    QString Ending(const QString& text) const
    {
        return Gives_Back(text) ? text + QLatin1Char(' ') + T("MSG_Configuration_Back") : text;
    }
    // The panel said the ending, then that the give-back is done.
    void Expect_Panel_Ends(const QString& text)
    {
        EXPECT_TRUE(log.Texts.contains(Giving_Back(text))) << log.Texts.join('\n').toStdString();
        EXPECT_TRUE(Wait_Until([&] { return window->View.Label_MSG->text() == Ending(text); }, 20000))
            << window->View.Label_MSG->text().toStdString();
    }
    // The factory configuration's action has run (its message comes right
    // before it): every ending but the completion gives back.
    bool Gives_Back(const QString& ending) const
    {
        return log.Texts.contains(Msg(20)) && ending != Msg(drova::Msg_Completion);
    }

    // The check has ended with this text on the panel: the car is back on
    // petrol (that frame answered) with no forcing after it, the forcing
    // buttons are up and Start starts again.
    void Expect_Ending(const QString& text)
    {
        ASSERT_TRUE(Ended());
        // The ECU holds the configuration found at Start again.
        if (Gives_Back(text)) {
            EXPECT_TRUE(Wait_Until([&] { return memory->CFG_Block() == cfg_at_connect && !Transmit_Busy; }, 20000))
                << Requests_Since(from);
        }
        Expect_Panel_Ends(text);
        EXPECT_TRUE(Wait_Until([&] { return On_Petrol_Nothing_Forced() && !Petrol_Mode_Owed; }, 15000))
            << Requests_Since(from);
        for (int k = 1; k <= 8; ++k)
            EXPECT_FALSE(window->View.Injectors->Gas_Inject(k)->Down()) << k;
        EXPECT_FALSE(window->View.Injectors->Button_Gas_Inject_All->Down());
        EXPECT_EQ(Start_Label()->text(), T("Start"));
        EXPECT_TRUE(window->isEnabled()) << "the main window never stays disabled";
        EXPECT_FALSE(log.Start_Disabled_While_Running) << "Stop stays usable";
        // Nothing of the check runs on: no forcing, no further ending.
        const std::size_t after = fake.Received_Count();
        const int shown = log.Texts.size();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 4; }, 15000));
        EXPECT_EQ(log.Texts.size(), shown);
        EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
    }

    // The car on petrol: the last mode frame asked for it, or none was ever
    // sent and the car never left it.
    bool On_Petrol_Nothing_Forced() const
    {
        if (!car->Mode_Frames().empty())
            return car->Ends_On_Petrol();
        const test_support::Car_Reading now = car->Last_Reading();
        return now.mode == test_support::Engine_Mode::Petrol && now.on_gas == 0;
    }

    // The requests that matter to the car since the check started, each
    // run of equal ones once: "configuration", "calibration", "flags",
    // "petrol", "gas N.." (the cylinders forced).
    std::string Requests_Since(std::size_t first) const
    {
        std::string list;
        std::string last;
        const auto frames = fake.Received();
        for (std::size_t i = first; i < frames.size(); ++i) {
            const test_support::Bytes& b = frames[i].bytes;
            if (b.size() < 2)
                continue;
            std::string token;
            switch (b[1]) {
            case '2':
                token = "configuration";
                break;
            case '3':
                token = "calibration";
                break;
            case '5':
                token = "flags";
                break;
            case 0x22: {
                const test_support::Mode_Frame m = Decode_Mode_Frame(b);
                if (m.kind == Mode_Kind::Petrol) {
                    token = "petrol";
                } else if (m.kind == Mode_Kind::Gas_Forcing) {
                    token = "gas";
                    for (int k = 0; k < 8; ++k)
                        if (m.cylinders & (1u << k))
                            token += " " + std::to_string(k + 1);
                } else {
                    token = "other mode";
                }
                break;
            }
            default:
                break;
            }
            if (token.empty() || token == last)
                continue;
            list += (list.empty() ? "" : ", ") + token;
            last = token;
        }
        return list;
    }

    // The texts appear on the panel in this order (each matched by its start:
    // the detail text follows some).
    void Expect_In_Order(const QStringList& expected) const
    {
        int at = 0;
        for (const QString& text : expected) {
            while (at < log.Texts.size() && !log.Texts[at].startsWith(text))
                ++at;
            ASSERT_LT(at, log.Texts.size()) << "not shown in order: " << text.toStdString() << "\nshown:\n"
                                            << log.Texts.join(QLatin1Char('\n')).toStdString();
            ++at;
        }
    }

    std::optional<Simulated_Car> car;
    Panel_Log log;
    std::size_t from = 0;
    test_support::Bytes cfg_at_connect;
};

// ---- the healthy car ------------------------------------------------------------

TEST_F(Check_Window, A_Healthy_Car_Runs_The_Whole_Check_To_Its_Success_Message)
{
    Make_Car(Firmware_Detect);
    Connect();
    Press_Start();
    EXPECT_TRUE(drova::Wizard_Running);
    ASSERT_TRUE(Ended(120000)) << log.Texts.join('\n').toStdString();

    const QString bar = QStringLiteral(" (") + T("Dim_Bar_Long") + QStringLiteral(")>>");
    const QString degrees = T("Dim_Degree_Short");
    Expect_In_Order({
        Msg(20), Msg(100), Msg(21), Msg(101), Msg(22), Msg(102), Msg(23), Msg(103),
        Msg(30) + " 21" + degrees, Msg(109) + " 21" + degrees,
        // The detail texts begin with a blank of their own.
        Msg(25) + "  0.4 " + T("Dim_Bar_Long") + " +/- 0.2.", Msg(105) + "  <<0.3",
        Msg(24) + "  1.4 " + T("Dim_Bar_Long") + " +/- 0.2.", Msg(104) + "  <<1.3",
        Msg(26) + "  1 " + T("Dim_Bar_Long") + " +/- 0.2.", Msg(106) + "  <<",
        Msg(27), Msg(107), Msg(28), Msg(108) + " <<" + T("SequentInjection") + ">>",
        Msg(30) + " 50" + degrees, Msg(109) + " 50" + degrees,
        // The engine idles at every source: the first, at the first threshold.
        Msg(31), Msg(110) + " <<1:1>>  <<2.5" + T("Dim_Volt_Short") + ">>",
        Msg(33), Msg(112), T("MSG_Completion"),
    });
    EXPECT_TRUE(log.Texts.filter(bar).size() >= 3) << "the pressures are shown with their unit";
    EXPECT_EQ(car->Detections(), 1);
    EXPECT_TRUE(drova::ACB_Completed);
    EXPECT_TRUE(window->View.Gauge_ACB_Process->isHidden()) << "the run's gauge outlived it";
    Expect_Ending(T("MSG_Completion"));
    EXPECT_TRUE(ACB_Curve_Sendable(CLB_Petrol_Point, CLB_Gas_Point));

    // Every curve the calibration wrote was one the ECU may hold (gas within
    // the axis, petrol points rising), and the last one meets the engine's
    // need within the compare range.
    const std::vector<test_support::Curve_Write> writes = car->Model().Curve_Writes();
    ASSERT_GE(writes.size(), 2u);
    for (const test_support::Curve_Write& write : writes)
        EXPECT_EQ(test_support::Curve_Fault(write.curve), "");
    test_support::Fake_Engine_Model& model = car->Model();
    const int compare_range = *std::max_element(Settings->ACB_Compar_Step.begin(), Settings->ACB_Compar_Step.end());
    EXPECT_NEAR(model.Petrol_On_Gas(model.All_Cylinders(), model.ECU_Curve()), Car_Setup{}.petrol_us,
                compare_range + 3);
    ASSERT_FALSE(car->Mode_Frames().empty());
    EXPECT_EQ(car->Mode_Frames().back().kind, Mode_Kind::Petrol);
}

// ---- the automatic calibration inside the check ----------------------------------

class Check_Calibration : public Check_Window {
protected:
    // The check run to its calibration step: the healthy car's search finds
    // the RPM on its own.
    void Run_To_Calibration(const std::function<void()>& before_start = {}, const Link_Timing* timing = nullptr)
    {
        Make_Car(Firmware_Detect);
        if (timing)
            Make_Windows(*timing);
        Connect();
        if (before_start)
            before_start();
        for (int i = 0; i <= 8; ++i)
            start_gas.push_back(Gas_Code(i));
        Press_Start();
        ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }, 60000)) << log.Texts.join('\n').toStdString();
    }

    int Gas_Code(int point) const
    {
        const auto pair = memory->Get(test_support::Point_Code(point, 1));
        return pair ? pair->B2 * 256 + pair->B3 : -1;
    }

    // The run ended, the ECU on petrol with nothing forced, its curve the one
    // found at Start.
    void Expect_Curve_Restored_On_Petrol()
    {
        ASSERT_TRUE(Wait_Until([] { return ACB_Running == 0; }, 30000));
        ASSERT_TRUE(Ended());
        EXPECT_TRUE(Wait_Until([&] { return On_Petrol_Nothing_Forced() && !Petrol_Mode_Owed; }, 15000))
            << Requests_Since(from);
        for (int i = 0; i <= 8; ++i)
            EXPECT_EQ(Gas_Code(i), start_gas[static_cast<std::size_t>(i)]) << "point " << i;
        for (int k = 1; k <= 8; ++k)
            EXPECT_FALSE(window->View.Injectors->Gas_Inject(k)->Down()) << k;
    }

    std::vector<int> start_gas;
};

// The program closed while the cable is out under the run, then the cable
// back: the stop program and the check's give-back go out on the wire, and
// the close tells nothing of values it could not put back. The close's one
// bound counts from the close: a cable back within it, even late, gives back.
struct Close_Cable_Out_Case {
    const char* Name;
    int Plug_After_Ms;      // from the close
    int Close_Run_Wait_Ms;  // the close's bound
};

void PrintTo(const Close_Cable_Out_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Calibration_Close_Cable_Out : public Check_Calibration,
                                          public ::testing::WithParamInterface<Close_Cable_Out_Case> {};

TEST_P(Check_Calibration_Close_Cable_Out, Gives_Back_When_Plugged_And_Warns_Of_Nothing)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = GetParam().Close_Run_Wait_Ms;
    Run_To_Calibration({}, &timing);
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    car->Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    test_support::Scripted_Dialogs dialogs;
    window->close();
    QTest::qWait(GetParam().Plug_After_Ms);
    car->Plug_Cable();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down() || !dialogs.Questions.empty(); }, 30000));
    for (const auto& asked : dialogs.Questions)
        ADD_FAILURE() << asked.Text.toStdString();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 30000));
    EXPECT_EQ(memory->CFG_Block(), cfg_at_connect) << Requests_Since(from);
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(Gas_Code(i), start_gas[static_cast<std::size_t>(i)]) << "point " << i;
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
}

INSTANTIATE_TEST_SUITE_P(Car, Check_Calibration_Close_Cable_Out,
                         ::testing::Values(Close_Cable_Out_Case{"Plugged_Soon", 500, 20000},
                                           Close_Cable_Out_Case{"Plugged_Late", 2500, 12000}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Calibration, Stop_During_The_Calibration_Restores_The_Curve_Found_At_Start)
{
    Run_To_Calibration();
    // Once the run has sent its starting curve and forces gas.
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    EXPECT_FALSE(window->View.Gauge_ACB_Process->isHidden());
    Press_Start();
    Expect_Curve_Restored_On_Petrol();
    Expect_Panel_Ends(Msg(drova::Msg_Stopped));
    EXPECT_TRUE(window->View.Gauge_ACB_Process->isHidden()) << "the run's gauge outlived it";
}

TEST_F(Check_Calibration, An_Engine_Stall_During_The_Calibration_Ends_On_Petrol_With_The_Curve_Restored)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    car->Stall_Now();
    Expect_Curve_Restored_On_Petrol();
}

// The engine-running bit as the live data report it to the run: a drop
// shorter than the grace ends nothing; a lasting one runs the stop program.
TEST_F(Check_Calibration, A_Glitch_Of_The_Engine_Bit_Ends_Nothing_And_A_Lasting_Drop_Stops_The_Run)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    drova::Check_ACB_Engine(false);
    drova::Check_ACB_Engine(true);
    QTest::qWait(3 * drova::Check_Times.Stall_Grace_Ms);
    EXPECT_NE(ACB_Running, 0);
    EXPECT_EQ(ACB_Stopping, 0);
    EXPECT_TRUE(drova::Wizard_Running);
    drova::Check_ACB_Engine(false);
    Expect_Curve_Restored_On_Petrol();
}

// Closing the program mid-run: the car on petrol with nothing forced, the
// record back to the curve found at Start, the run released.
TEST_F(Check_Calibration, Closing_The_Program_During_The_Calibration_Puts_The_Car_On_Petrol)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    window->close();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 20000));
    EXPECT_FALSE(drova::Wizard_Running);
    EXPECT_EQ(ACB_Running, 0);
    EXPECT_EQ(CLB_Gas_Point, ACB_Start_Image.Gas);
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
    // The ECU holds the curve found at Start again, not the run's last try.
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(Gas_Code(i), start_gas[static_cast<std::size_t>(i)]) << "point " << i;
}

// A close sends nothing new: from the moment it is asked, no forcing frame
// goes out, only the curve found at Start and petrol. The close is asked
// between an answer and the next request, so every frame written before it
// has reached the car.
TEST_F(Check_Calibration, A_Close_During_The_Calibration_Forces_No_Cylinder_Again)
{
    Run_To_Calibration();
    // As the run asks for gas again: the forcing request waits for its turn.
    std::size_t closed_at = 0;
    ASSERT_TRUE(Wait_Until([&] {
        if (Pending_Command != Cmd_Gas_Fors || ECU_Link->Awaiting_Reply())
            return false;
        closed_at = fake.Received_Count();
        window->close();
        return true;
    }, 60000)) << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 20000));
    const std::string sent = Requests_Since(closed_at);
    EXPECT_EQ(sent.find("gas"), std::string::npos) << sent;
    EXPECT_NE(sent.find("petrol"), std::string::npos) << sent;
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << sent;
    for (int i = 0; i <= 8; ++i)
        EXPECT_EQ(Gas_Code(i), start_gas[static_cast<std::size_t>(i)]) << "point " << i;
}

// The cable comes out under the run: petrol is owed, and once the ECU
// answers again the run's stop program puts the curve back and the check
// ends on petrol.
TEST_F(Check_Calibration, A_Pulled_Cable_During_The_Calibration_Ends_On_Petrol_With_The_Curve_Restored)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    car->Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    EXPECT_EQ(window->View.Label_MSG->text(), Failed(Msg(drova::Msg_Err_Connect)));
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_TRUE(Start_Label()->isEnabled()) << "Stop stays usable without the ECU";
    car->Plug_Cable();
    Expect_Curve_Restored_On_Petrol();
    Expect_Panel_Ends(Msg(drova::Msg_Stopped));
}

// The averages of the live petrol times show in the data panel as the run
// samples them: the petrol phase's first, then the gas phase's, each in ms.
TEST_F(Check_Calibration, The_Averages_Follow_The_Live_Answers)
{
    Run_To_Calibration();
    const auto ms = [](const QLabel* panel) {
        bool ok = false;
        const double value = QLocale().toDouble(panel->text(), &ok);
        return ok ? value : -1.0;
    };
    const QLabel* petrol = window->View.Panel_Msg_Data1;
    const QLabel* gas = window->View.Panel_Msg_Data2;
    ASSERT_TRUE(Wait_Until([&] { return ms(petrol) > 0; }, 30000)) << petrol->text().toStdString();
    // The car's 3000 us at idle, with its jitter.
    EXPECT_NEAR(ms(petrol), 3.0, 0.2) << petrol->text().toStdString();
    EXPECT_EQ(petrol->text(), QLocale().toString(ms(petrol), 'f', 2)) << "two decimals";
    ASSERT_TRUE(Wait_Until([&] { return ms(gas) > 0; }, 30000)) << Requests_Since(from);
    EXPECT_GT(ms(gas), 1.0) << gas->text().toStdString();
    EXPECT_LT(ms(gas), 6.0) << gas->text().toStdString();
    EXPECT_TRUE(window->View.Panel_Msg_Data->isVisible());
    Press_Start();
    Expect_Curve_Restored_On_Petrol();
}

// Stop and a stall give the run up with their own message, picture and
// colour, said at once and again at the end; the data panel goes.
struct Calibration_Stop_Case {
    const char* Name;
    bool Stall;
};

void PrintTo(const Calibration_Stop_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Calibration_Stop : public Check_Calibration,
                               public ::testing::WithParamInterface<Calibration_Stop_Case> {
protected:
    Msg_Picture_Shown Picture() const
    {
        const Drova_Main_View& v = window->View;
        Msg_Picture_Shown shown;
        shown.Blue = v.Image_Msg_Blue->isVisible();
        shown.Yellow = v.Image_Msg_Yellow->isVisible();
        shown.Red = v.Image_Msg_Red->isVisible();
        shown.Green = v.Image_Msg_Green->isVisible();
        return shown;
    }
    QColor Text_Colour() const { return window->View.Label_MSG->palette().color(QPalette::WindowText); }
};

TEST_P(Check_Calibration_Stop, Says_So_And_Hides_The_Data_Panel)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    ASSERT_TRUE(window->View.Panel_Msg_Data->isVisible());
    const QString stopped = Msg(drova::Msg_Err_AutoCalibr);
    QString final_text;
    Msg_Picture_Shown picture;
    QColor colour;
    if (GetParam().Stall) {
        car->Stall_Now();
        final_text = Msg(drova::Msg_Engine_Off) + " " + stopped;
        picture.Yellow = true;
        colour = QColor(0, 0, 255);
        ASSERT_TRUE(Shown(final_text)) << log.Texts.join('\n').toStdString();
    } else {
        Press_Start();
        final_text = Msg(drova::Msg_Stopped);
        picture.Red = true;
        colour = QColor(255, 255, 0);
        EXPECT_EQ(window->View.Label_MSG->text(), stopped + " " + T("MSG_ACB_Giving_Back")) << "said at the Stop";
    }
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(Text_Colour(), colour);
    EXPECT_FALSE(window->View.Panel_Msg_Data->isVisible());
    Expect_Curve_Restored_On_Petrol();
    Expect_Panel_Ends(final_text);
    EXPECT_EQ(Picture(), picture);
    EXPECT_EQ(Text_Colour(), colour);
    EXPECT_FALSE(window->View.Panel_Msg_Data->isVisible());
    EXPECT_FALSE(drova::ACB_Completed);
}

// While the stop program gives back the curve and configuration Start found,
// the panel says that and nothing else: none of the program's own steps
// (restore, a countdown of samples, a transfer) that read as if calibrating
// went on; the gauge is busy, not a calibration's progress, and the Start
// control says to wait. Then the stop's own message, the gauge gone.
TEST_P(Check_Calibration_Stop, Says_It_Gives_Back_What_Start_Found_Then_That_It_Stopped)
{
    Run_To_Calibration();
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    const QString stopped = GetParam().Stall ? Msg(drova::Msg_Engine_Off) + " " + Msg(drova::Msg_Err_AutoCalibr)
                                             : Msg(drova::Msg_Err_AutoCalibr);
    const QString giving_back = stopped + " " + T("MSG_ACB_Giving_Back");
    if (GetParam().Stall)
        car->Stall_Now();
    else
        Press_Start();
    ASSERT_TRUE(Shown(giving_back)) << log.Texts.join('\n').toStdString();
    const int from_stop = static_cast<int>(log.Texts.lastIndexOf(giving_back));
    const QProgressBar* gauge = window->View.Gauge_ACB_Process;
    if (ACB_Running != 0) {
        EXPECT_EQ(window->View.Label_MSG->text(), giving_back);
        EXPECT_TRUE(gauge->isVisible());
        EXPECT_EQ(gauge->maximum(), 0) << "a busy bar, not the calibration's progress";
        EXPECT_EQ(Start_Label()->text(), T("Check_Giving_Back"));
        EXPECT_TRUE(Start_Label()->isEnabled());
    }
    Expect_Curve_Restored_On_Petrol();
    const QStringList after = log.Texts.mid(from_stop);
    for (const char* key : {"ACB_Prompt_Support_Sample", "ACB_Prompt_Restore_CLB", "ACB_Prompt_CFG_Transmitt",
                            "ACB_Prompt_Wait"}) {
        EXPECT_TRUE(std::none_of(after.begin(), after.end(), [&](const QString& t) { return t.contains(T(key)); }))
            << key << " shown after the stop:\n" << after.join('\n').toStdString();
    }
    const QString final_text = GetParam().Stall ? stopped : Msg(drova::Msg_Stopped);
    Expect_Panel_Ends(final_text);
    EXPECT_TRUE(gauge->isHidden());
    EXPECT_EQ(Start_Label()->text(), T("Start"));
}

INSTANTIATE_TEST_SUITE_P(Car, Check_Calibration_Stop,
                         ::testing::Values(Calibration_Stop_Case{"Stop", false}, Calibration_Stop_Case{"Stall", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A settings file's group script this car cannot run (too many groups, a
// cylinder it lacks) gives way to the first built-in script's.
TEST_F(Check_Calibration, A_Group_Script_The_Car_Cannot_Run_Gives_Way_To_The_Built_In_One)
{
    const QString bad = QStringLiteral("1+2+3+4+5+6+7+8");
    Run_To_Calibration([&] {
        Settings->ACB_SCR_Type = QStringLiteral("ANOTHER");
        Settings->ACB_Script = bad;
    });
    EXPECT_NE(ACB_Run_String, bad);
    EXPECT_TRUE(ACB_Group_String_Valid(ACB_Run_String, Configuration.Inject_Num)) << ACB_Run_String.toStdString();
    Press_Start();
    Expect_Curve_Restored_On_Petrol();
}

// ---- the prescaler search inside the check ---------------------------------------

class Check_Prescaler : public Check_Window {
protected:
    // The check run to its search on a car whose RPM reads so, the search
    // started.
    void Run_To_Search(test_support::RPM_Signal signal)
    {
        Car_Setup setup;
        setup.rpm_signal = std::move(signal);
        Make_Car(Firmware_Detect, setup);
        Connect();
        Press_Start();
        ASSERT_TRUE(Wait_Until([] { return RPM_Scaler_Running; }, 20000)) << log.Texts.join('\n').toStdString();
    }

    std::optional<test_support::Fake_ECU_Memory::Pair> Held(std::uint8_t code) const { return memory->Get(code); }
    int Held_Source() const { return Held('E') ? Held('E')->B3 : -1; }
    int Held_Threshold() const { return Held(0x80) ? test_support::Fake_Threshold(*Held(0x80)) : -1; }
    bool Held_Measuring() const { return Held(0x80) && (Held(0x80)->B2 & 0x80) != 0; }

    // The factory threshold (2.50 V as the ECU reads its code) and source
    // "1:3", the ECU not told a measurement runs.
    void Expect_Factory_Settings() const
    {
        EXPECT_EQ(Held_Source(), 3);
        EXPECT_NEAR(Held_Threshold(), 250, 2);
        EXPECT_FALSE(Held_Measuring());
        EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:3"));
        // Read back after a new connection, as the ECU's code gives it.
        EXPECT_NEAR(Configuration.RPM_Sensitiv, 250, 2);
    }
};

// No source reads an idle speed: the factory settings come back, the check
// ends failed with the search's message, and the RPM setting is offered by
// hand. Its Continue goes on with the calibration.
TEST_F(Check_Prescaler, A_Failed_Search_Offers_The_RPM_Setting_And_Continue_Goes_On)
{
    Run_To_Search([](int, int) { return 450; });
    ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000))
        << log.Texts.join('\n').toStdString();
    EXPECT_FALSE(drova::Wizard_Running);
    // The panel says what the dialog says: the check waits for the setting by
    // hand, on the progress picture, not that it was interrupted.
    EXPECT_EQ(window->View.Label_MSG->text(), T("MSG_ERR_RPM_Scaler") + " " + T("MSG_RPM_Set_By_Hand"));
    EXPECT_FALSE(window->View.Label_MSG->text().contains(Msg(drova::Msg_Failed)));
    EXPECT_TRUE(window->View.Image_Msg_Yellow->isVisible());
    EXPECT_FALSE(window->View.Image_Msg_Red->isVisible());
    EXPECT_EQ(drova::Form_RPM_set->Label_RPM_Msg->text(), Msg(drova::Msg_Err_RPM_Scaler_Recom));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(drova::Form_RPM_set->UpDown_RPM_Sensitiv->isVisible()) << "the search included the threshold";
    ASSERT_TRUE(Wait_Until([&] { return Held_Source() == 3; }, 15000));
    Expect_Factory_Settings();

    // The threshold steps one way at every click, whatever the ECU held.
    Up_Down* threshold = drova::Form_RPM_set->UpDown_RPM_Sensitiv;
    const int before = threshold->Position();
    threshold->Step(Up_Down_Button::Up);
    EXPECT_EQ(Configuration.RPM_Sensitiv, drova::RPM_Set_Sensitiv_Step(before, true));
    drova::Form_RPM_set->Button_RPM_Continue->click();
    EXPECT_TRUE(window->isEnabled());
    EXPECT_TRUE(drova::Wizard_Running);
    ASSERT_TRUE(Shown(Msg(33)));
    // The automatic calibration runs in the main window's panels.
    ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }, 10000));
    EXPECT_EQ(window->View.Label_Msg_Data1->text(), T("Petrol_Char") + "/" + T("Petrol") + " (" + T("Dim_MS_Short") + ")");
    EXPECT_TRUE(window->View.Panel_Msg_Data->isVisible());
    EXPECT_TRUE(window->View.Panel_Msg_Data2->isVisible());
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

// The program closed while the RPM setting waits for its answer: the close
// is its Cancel. The ECU gets back the configuration it held at Start before
// the program goes, not the factory one the check sent; with the ECU gone,
// the user is told what it holds.
struct RPM_Setting_Close_Case {
    const char* Name;
    bool Cable_Pulled;
};

void PrintTo(const RPM_Setting_Close_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_RPM_Setting_Close : public Check_Prescaler,
                                public ::testing::WithParamInterface<RPM_Setting_Close_Case> {};

TEST_P(Check_RPM_Setting_Close, Gives_Back_What_Start_Found_Or_Says_What_The_ECU_Holds)
{
    Car_Setup setup;
    setup.rpm_signal = [](int, int) { return 450; };
    Make_Car(Firmware_Detect, setup);
    Make_Windows();
    const Configuration_Class defaults = Configuration;
    Configuration.PG_Temper = 35;
    Configuration.GP_Time = 17;
    Configuration.PG_Delay = 9;
    test_support::Seed_From_Record(*memory, memory->Version());
    Configuration = defaults;
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000))
        << log.Texts.join('\n').toStdString();
    ASSERT_NE(memory->CFG_Block(), cfg_at_connect) << "the factory configuration is in the ECU";
    test_support::Scripted_Dialogs dialogs;
    if (GetParam().Cable_Pulled) {
        car->Pull_Cable_Now();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    }
    window->close();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 20000));
    if (GetParam().Cable_Pulled) {
        ASSERT_EQ(dialogs.Questions.size(), 1u);
        EXPECT_TRUE(dialogs.Questions.front().Text.contains(QStringLiteral("the factory configuration the installation check sent")))
            << dialogs.Questions.front().Text.toStdString();
        return;
    }
    EXPECT_FALSE(drova::Form_RPM_set->isVisible());
    EXPECT_EQ(memory->CFG_Block(), cfg_at_connect) << Requests_Since(from);
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
    EXPECT_TRUE(dialogs.Questions.empty());
}

INSTANTIATE_TEST_SUITE_P(Car, Check_RPM_Setting_Close,
                         ::testing::Values(RPM_Setting_Close_Case{"Connected", false},
                                           RPM_Setting_Close_Case{"Cable_Pulled", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Prescaler, Cancel_In_The_RPM_Setting_Leaves_The_Check_Ended)
{
    Run_To_Search([](int, int) { return 450; });
    ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000));
    drova::Form_RPM_set->Button_RPM_Cancel->click();
    EXPECT_FALSE(drova::Form_RPM_set->isVisible());
    Expect_Ending(Failed(T("MSG_ERR_RPM_Scaler")));
    EXPECT_EQ(log.Texts.filter(Msg(33)).size(), 0) << "never the automatic calibration";
}

// Continue in the RPM setting goes on to the calibration only on a running
// engine that gives a speed: without a signal the check ends there and
// nothing reaches the ECU. A stall while the dialog is up ends it at the
// stall: the dialog goes and the panel says why, with no Continue pressed.
struct Continue_Refused_Case {
    const char* Name;
    bool No_Signal;  // no source reads any speed
    bool Stall;      // the engine stalls while the dialog is up
    QString (*Text)();
    // The engine stops (no speed, no petrol pulse) while the ECU's engine bit
    // still says it runs.
    bool Stops_Before_Its_Bit = false;
};

void PrintTo(const Continue_Refused_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_RPM_Continue_Refused : public Check_Prescaler,
                                   public ::testing::WithParamInterface<Continue_Refused_Case> {};

TEST_P(Check_RPM_Continue_Refused, Ends_The_Check_With_Nothing_Written)
{
    // The engine idles until the search starts; then no source reads an
    // idle speed, or none reads any.
    auto speed = std::make_shared<std::atomic<int>>(800);
    Run_To_Search([speed](int, int) { return speed->load(); });
    speed->store(GetParam().No_Signal ? 0 : 450);
    ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000))
        << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return Held_Source() == 3 && !Parameter_Write_Waits(); }, 15000));
    const auto curve_held = memory->CLB_Block();
    const std::size_t modes = car->Mode_Frames().size();
    const std::size_t curves = car->Model().Curve_Writes().size();
    const std::size_t before = fake.Received_Count();
    const int texts = log.Texts.size();
    if (GetParam().Stall) {
        car->Stall_Now();
        ASSERT_TRUE(Wait_Until([] { return !drova::Form_RPM_set->isVisible(); }, 15000))
            << "the dialog still offers Continue after the stall";
        EXPECT_TRUE(window->isEnabled());
    } else {
        if (GetParam().Stops_Before_Its_Bit) {
            speed->store(0);
            car->No_Petrol_Pulse(0xFF);
            ASSERT_TRUE(Wait_Until([] { return Engine_Running && RPM_Current == 0 && Petrol_Time_Avg == 0; }, 15000));
        } else {
            ASSERT_TRUE(Wait_Until([] { return Engine_Running && RPM_Current == 0; }, 15000));
        }
        drova::Form_RPM_set->Button_RPM_Continue->click();
    }
    Expect_Ending(GetParam().Text());
    EXPECT_EQ(log.Texts.mid(texts).filter(Msg(33)).size(), 0) << "never the automatic calibration";
    // The configuration found at Start goes back (Expect_Ending), nothing else.
    EXPECT_EQ(Requests_Since(before).find("calibration"), std::string::npos) << Requests_Since(before);
    EXPECT_EQ(car->Model().Curve_Writes().size(), curves);
    const auto frames = car->Mode_Frames();
    for (std::size_t i = modes; i < frames.size(); ++i)
        EXPECT_FALSE(frames[i].calibration_flag) << "a calibration's petrol frame";
    EXPECT_EQ(memory->CLB_Block(), curve_held) << "the ECU holds the curve it held";
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_RPM_Continue_Refused,
    ::testing::Values(Continue_Refused_Case{"No_Signal", true, false, [] { return Failed(T("MSG_ERR_RPM_Scaler")); }},
                      Continue_Refused_Case{"Stalled", false, true,
                                            [] { return Failed(Msg(drova::Msg_Engine_Off)); }},
                      Continue_Refused_Case{"Stalled_Before_The_ECU_Says_So", false, false,
                                            [] { return Failed(Msg(drova::Msg_Engine_Off)); }, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// Return answers the RPM setting as Continue, Esc as Cancel.
TEST_F(Check_Prescaler, Return_And_Esc_Answer_The_RPM_Setting)
{
    Run_To_Search([](int, int) { return 450; });
    ASSERT_TRUE(Wait_Until([] { return drova::Form_RPM_set && drova::Form_RPM_set->isVisible(); }, 30000));
    // Esc first: the check stays ended, the dialog goes.
    QTest::keyClick(drova::Form_RPM_set->ComboBox_RPM_Source, Qt::Key_Escape);
    EXPECT_FALSE(drova::Form_RPM_set->isVisible());
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(drova::Wizard_Running);
    // Offered again, Return goes on with the calibration.
    drova::Check_View_Get().Show_RPM_Set(true);
    ASSERT_TRUE(drova::Form_RPM_set->isVisible());
    QTest::keyClick(drova::Form_RPM_set->ComboBox_RPM_Source, Qt::Key_Return);
    EXPECT_FALSE(drova::Form_RPM_set->isVisible());
    EXPECT_TRUE(drova::Wizard_Running);
    ASSERT_TRUE(Shown(Msg(33)));
    ASSERT_TRUE(Wait_Until([] { return ACB_Running != 0; }, 10000));
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

// The step's detail after a search, and its waits in answers: the short
// wait and a threshold change are 5000 ms, the restored source 3000 ms of
// reply delays (a delay of 0 from a settings file counts as 1).
TEST_F(Check_Prescaler, The_Result_Texts_And_The_Waits)
{
    const QString volts = T("Dim_Volt_Short");
    EXPECT_EQ(drova::Check_Scaler_Result_Text(true, true, QStringLiteral("1:2"), 250), "<<1:2>>  <<2.5" + volts + ">>");
    EXPECT_EQ(drova::Check_Scaler_Result_Text(true, true, QStringLiteral("1:6"), 6), "<<1:6>>  <<0.06" + volts + ">>");
    EXPECT_EQ(drova::Check_Scaler_Result_Text(true, false, QStringLiteral("1:2"), 0), "<<1:2>>");
    EXPECT_EQ(drova::Check_Scaler_Result_Text(false, true, QString(), 0), T("MSG_ERR_RPM_Scaler"));
    EXPECT_EQ(drova::Check_Scaler_Result_Text(false, false, QString(), 0), T("MSG_ERR_RPM_Scaler_Only"));

    struct Case {
        int Reply, Compensation, Short, Change, Restore;
    };
    for (const Case& c : {Case{60, 100, 31, 31, 50}, Case{0, 100, 50, 50, 3000}, Case{999, 1000, 5, 3, 3}}) {
        const drova::Check_Scaler_Ticks t = drova::Check_Scaler_Tick_Counts(c.Reply, c.Compensation, 5000);
        EXPECT_EQ(t.Short, c.Short) << c.Reply;
        EXPECT_EQ(t.Change, c.Change) << c.Reply;
        EXPECT_EQ(t.Restore_Source, c.Restore) << c.Reply;
    }
}

// The search is stopped while it tries a setting of the second row (a low
// threshold, not the factory source): the factory threshold and source go
// back to the ECU before the check ends, with the stop's text and no dialog.
struct Scaler_Stop_Case {
    const char* Name;
    bool Engine_Off;  // the engine stalled before the Stop
    bool By_Close;    // the program is closed instead
    bool By_Cable;    // the cable comes out instead, and back: the new connection stops the check
};

void PrintTo(const Scaler_Stop_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Prescaler_Stop : public Check_Prescaler, public ::testing::WithParamInterface<Scaler_Stop_Case> {};

TEST_P(Check_Prescaler_Stop, Restores_The_Factory_Threshold_And_Source)
{
    // Only a low threshold at source 4 reads an idle speed: the first row
    // fails at every source.
    Run_To_Search([](int source, int threshold) { return threshold < 100 && source == 4 ? 800 : 450; });
    ASSERT_TRUE(Wait_Until(
        [&] { return Held_Threshold() >= 0 && Held_Threshold() < 100 && Held_Source() >= 1 && Held_Source() != 3; },
        30000));
    EXPECT_TRUE(Held_Measuring()) << "a threshold tried is sent as a measurement";
    EXPECT_EQ(window->View.Label_Msg_Data1->text(), T("Scaler"));
    EXPECT_EQ(window->View.Label_Msg_Data2->text(), T("Threshold") + " (" + T("Dim_Volt_Short") + ")");
    if (GetParam().Engine_Off) {
        car->Stall_Now();
        ASSERT_TRUE(Wait_Until([] { return !Engine_Running; }, 15000));
        EXPECT_TRUE(drova::Wizard_Running) << "the search step takes a stopped engine";
    }
    if (GetParam().By_Cable) {
        car->Pull_Cable_Now();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
        EXPECT_EQ(window->View.Label_MSG->text(), Failed(Msg(drova::Msg_Err_Connect)));
        car->Plug_Cable();
        Expect_Ending(Msg(drova::Msg_Stopped));
        EXPECT_FALSE(drova::Form_RPM_set->isVisible()) << "a stop offers no RPM setting";
        Expect_Factory_Settings();
        return;
    }
    if (GetParam().By_Close) {
        window->close();
        ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 20000));
        EXPECT_FALSE(drova::Wizard_Running);
        EXPECT_FALSE(RPM_Scaler_Running);
        SCOPED_TRACE(Requests_Since(from));
        Expect_Factory_Settings();
        EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
        return;
    }
    Press_Start();
    const QString stopped = GetParam().Engine_Off ? Msg(drova::Msg_Engine_Off) + " " + Msg(drova::Msg_Stopped)
                                                  : Msg(drova::Msg_Stopped);
    EXPECT_EQ(window->View.Label_MSG->text(), stopped) << "said at the Stop";
    EXPECT_TRUE(drova::Wizard_Running) << "until the factory settings are back";
    Expect_Ending(stopped);
    EXPECT_FALSE(drova::Form_RPM_set->isVisible()) << "a stop offers no RPM setting";
    Expect_Factory_Settings();
}

INSTANTIATE_TEST_SUITE_P(Car, Check_Prescaler_Stop,
                         ::testing::Values(Scaler_Stop_Case{"Stop", false, false, false},
                                           Scaler_Stop_Case{"Stop_With_The_Engine_Off", true, false, false},
                                           Scaler_Stop_Case{"Close", false, true, false},
                                           Scaler_Stop_Case{"Pulled_Cable", false, false, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Window, Without_The_ECUs_Detection_The_Injection_Kind_Is_Chosen_By_Hand)
{
    Make_Car(Firmware_Manual);
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_Injection_Set && drova::Form_Injection_Set->isVisible(); }, 20000))
        << log.Texts.join(u'\n').toStdString() << "\nrequests: " << Requests_Since(from);
    EXPECT_EQ(window->View.Label_MSG->text(), Msg(29));
    EXPECT_FALSE(window->isEnabled());
    EXPECT_FALSE(drova::Form_Injection_Set->parentWidget());
    // The label selects its radio button, as a click on it.
    QTest::mouseClick(drova::Form_Injection_Set->Label_NoSequentInjection, Qt::LeftButton);
    EXPECT_TRUE(drova::Form_Injection_Set->RadioButton_NoSequentInjection->isChecked());
    EXPECT_TRUE(Configuration.NoSequentInject);
    EXPECT_TRUE(Configuration.Petrol_Pass_ON);
    const auto held = memory->Get('\\');
    drova::Form_Injection_Set->Button_Continue->click();
    EXPECT_TRUE(window->isEnabled());
    ASSERT_TRUE(Shown(Msg(108) + " <<" + T("NoSequentInjection") + ">>"));
    // The kind reaches the ECU ('\' carries the petrol pass).
    EXPECT_TRUE(Wait_Until([&] { return memory->Get('\\') != held; }, 15000));
    // The check goes on with the prescaler search.
    ASSERT_TRUE(Wait_Until([] { return RPM_Scaler_Running; }, 20000)) << log.Texts.join('\n').toStdString();
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

// Return answers the injection kind as Continue, or as the button that has
// the focus; Esc as Cancel.
struct Dialog_Key_Case {
    const char* Name;
    Qt::Key Key;
    bool On_Cancel;  // the key goes to the Cancel button (its focus)
    bool Continues;
};

void PrintTo(const Dialog_Key_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Injection_Keys : public Check_Window, public ::testing::WithParamInterface<Dialog_Key_Case> {};

TEST_P(Check_Injection_Keys, Answer_The_Dialog)
{
    Make_Car(Firmware_Manual);
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_Injection_Set && drova::Form_Injection_Set->isVisible(); }, 20000))
        << log.Texts.join(u'\n').toStdString() << "\nrequests: " << Requests_Since(from);
    QWidget* target = GetParam().On_Cancel ? static_cast<QWidget*>(drova::Form_Injection_Set->Button_Cancel)
                                           : drova::Form_Injection_Set->RadioButton_SequentInjection;
    QTest::keyClick(target, GetParam().Key);
    EXPECT_FALSE(drova::Form_Injection_Set->isVisible());
    EXPECT_TRUE(window->isEnabled());
    if (!GetParam().Continues) {
        Expect_Ending(Failed(QString()));
        return;
    }
    ASSERT_TRUE(Shown(Msg(108) + " <<" + T("SequentInjection") + ">>"));
    ASSERT_TRUE(Wait_Until([] { return RPM_Scaler_Running; }, 20000)) << log.Texts.join('\n').toStdString();
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

INSTANTIATE_TEST_SUITE_P(Keys, Check_Injection_Keys,
                         ::testing::Values(Dialog_Key_Case{"Return", Qt::Key_Return, false, true},
                                           Dialog_Key_Case{"Enter", Qt::Key_Enter, false, true},
                                           Dialog_Key_Case{"Return_On_Cancel", Qt::Key_Return, true, false},
                                           Dialog_Key_Case{"Escape", Qt::Key_Escape, false, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Window, Closing_A_Dialog_From_The_Window_Manager_Is_Cancel)
{
    Make_Car(Firmware_Manual);
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_Injection_Set && drova::Form_Injection_Set->isVisible(); }, 20000))
        << log.Texts.join(u'\n').toStdString() << "\nrequests: " << Requests_Since(from);
    drova::Form_Injection_Set->close();
    Expect_Ending(Failed(QString()));
}

TEST_F(Check_Window, A_Detection_That_Never_Reports_Offers_The_Choice_By_Hand)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    c.No_Detection();
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_Injection_Set && drova::Form_Injection_Set->isVisible(); }, 20000))
        << log.Texts.join(u'\n').toStdString() << "\nrequests: " << Requests_Since(from);
    EXPECT_EQ(window->View.Label_MSG->text(), Msg(29));
    EXPECT_EQ(Command_Flags & 1, 0) << "the detection is called off";
    drova::Form_Injection_Set->Button_Continue->click();
    ASSERT_TRUE(Shown(Msg(108) + " <<" + T("SequentInjection") + ">>"));
    ASSERT_TRUE(Wait_Until([] { return RPM_Scaler_Running; }, 20000)) << log.Texts.join('\n').toStdString();
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

// ---- faults ------------------------------------------------------------------------

struct Fault_Case {
    const char* Name;
    void (*Fault)(Simulated_Car& car);
    QString (*Text)();
    // The fault comes once the check runs: with the pressure low from the
    // start, Start would stay off (it follows the pressure outside the check).
    bool After_Start = false;
};

void PrintTo(const Fault_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Faults : public Check_Window, public ::testing::WithParamInterface<Fault_Case> {};

TEST_P(Check_Faults, End_The_Check_With_Their_Message_On_Petrol)
{
    // A heating bound of 150 car seconds: the healthy car is at 50 °C after 104.
    drova::Check_Times.Heat_Wait_Ms = 150000 / Car_Time_Scale;
    Simulated_Car& c = Make_Car(Firmware_Detect);
    if (!GetParam().After_Start)
        GetParam().Fault(c);
    Connect();
    Press_Start();
    ASSERT_TRUE(drova::Wizard_Running);
    if (GetParam().After_Start)
        GetParam().Fault(c);
    Expect_Ending(GetParam().Text());
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_Faults,
    ::testing::Values(
        Fault_Case{"Leak", [](Simulated_Car& c) { c.Leak(); }, [] { return Failed(Msg(62)); }, true},
        Fault_Case{"Refused_Gas", [](Simulated_Car& c) { c.Refuse_Gas(); }, [] { return Failed(Msg(62)); }},
        Fault_Case{"No_Heating", [](Simulated_Car& c) { c.No_Heating(); },
                   [] {
                       return Failed(T("MSG_ERR_Temp_Vap") + " 21" + T("Dim_Degree_Short") + " <<15"
                                     + T("Dim_Degree_Short") + ">>");
                   }},
        Fault_Case{"Dead_Reducer_Temperature", [](Simulated_Car& c) { c.Dead_Sensor(Car_Sensor::Reducer_Temperature); },
                   [] { return Failed(Msg(52)); }},
        Fault_Case{"Dead_Gas_Temperature", [](Simulated_Car& c) { c.Dead_Sensor(Car_Sensor::Gas_Temperature); },
                   [] { return Failed(Msg(53)); }},
        Fault_Case{"Dead_Reducer_Pressure", [](Simulated_Car& c) { c.Dead_Sensor(Car_Sensor::Reducer_Pressure); },
                   [] { return Failed(Msg(54)); }, true},
        Fault_Case{"Dead_Manifold_Pressure", [](Simulated_Car& c) { c.Dead_Sensor(Car_Sensor::Manifold_Pressure); },
                   [] { return Failed(Msg(55)); }},
        Fault_Case{"No_Petrol_Pulse", [](Simulated_Car& c) { c.No_Petrol_Pulse(0b0110); },
                   [] { return QStringLiteral(" ") + Msg(51) + ": N2 N3"; }},
        Fault_Case{"No_Save", [](Simulated_Car& c) { c.Never_Save(); }, [] { return Msg(50); }},
        Fault_Case{"Stall_On_Gas", [](Simulated_Car& c) { c.Stall_When(test_support::Nth_Gas_Forcing(1)); },
                   [] { return Failed(Msg(drova::Msg_Engine_Off)); }},
        Fault_Case{"Stall_While_Heating", [](Simulated_Car& c) { c.Stall_When(test_support::Nth_Petrol_Mode(1)); },
                   [] { return Failed(Msg(drova::Msg_Engine_Off)); }}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Window, A_Stopped_Engine_Without_Manifold_Pressure_Ends_After_The_Factory_Settings)
{
    Car_Setup setup;
    setup.engine_running = false;
    Simulated_Car& c = Make_Car(Firmware_Detect, setup);
    c.Dead_Sensor(Car_Sensor::Manifold_Pressure);
    Connect();
    ASSERT_FALSE(Engine_Running);
    ASSERT_EQ(PressureCollector_Current, 0);
    Press_Start();
    Expect_Ending(Failed(Msg(drova::Msg_Engine_PressColl_Off)));
    Expect_In_Order({Msg(20), Msg(100), Failed(Msg(drova::Msg_Engine_PressColl_Off))});
    EXPECT_EQ(Requests_Since(from).find("gas"), std::string::npos) << "never gas on a stopped engine";
    EXPECT_EQ(log.Texts.filter(Msg(33)).size(), 0) << "never the automatic calibration";
}

TEST_F(Check_Window, A_Pulled_Cable_Owes_Petrol_Until_The_ECU_Answers)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    c.Pull_Cable_When(test_support::Nth_Gas_Forcing(1));
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    EXPECT_EQ(window->View.Label_MSG->text(), Failed(Msg(drova::Msg_Err_Connect)));
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_TRUE(Start_Label()->isEnabled()) << "Stop stays usable without the ECU";
    EXPECT_FALSE(car->Ends_On_Petrol());
    // The ECU comes back: petrol goes out first, and the check stops.
    c.Plug_Cable();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

TEST_F(Check_Window, Stop_Without_The_ECU_Ends_The_Check_And_Petrol_Follows_The_Connection)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    c.Pull_Cable_When(test_support::Nth_Gas_Forcing(1));
    Connect();
    Press_Start();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    Press_Start(true);
    ASSERT_TRUE(Ended());
    EXPECT_EQ(window->View.Label_MSG->text(), Giving_Back(Msg(drova::Msg_Stopped)));
    EXPECT_TRUE(Petrol_Mode_Owed);
    c.Plug_Cable();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

// ---- Stop at each phase ---------------------------------------------------------------

struct Phase_Case {
    const char* Name;
    int Message;  // Stop once the panel shows it
    bool By_Key;
};

void PrintTo(const Phase_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Stop : public Check_Window, public ::testing::WithParamInterface<Phase_Case> {};

TEST_P(Check_Stop, Ends_On_Petrol_With_Nothing_Forced_After_It)
{
    Make_Car(Firmware_Detect);
    Connect();
    Press_Start(GetParam().By_Key);
    ASSERT_TRUE(Shown_Starting(Msg(GetParam().Message), 20000));
    Press_Start(GetParam().By_Key);
    Expect_Ending(Msg(drova::Msg_Stopped));
}

INSTANTIATE_TEST_SUITE_P(Car, Check_Stop,
                         ::testing::Values(Phase_Case{"Factory_Settings", 20, false},
                                           Phase_Case{"Injectors", 21, true},
                                           Phase_Case{"Pressure_Sensors_On_Gas", 23, false},
                                           Phase_Case{"Heating", 30, true},
                                           Phase_Case{"Manifold_On_Gas", 25, false},
                                           Phase_Case{"Leakage_Test", 27, true},
                                           Phase_Case{"Injection_Type_Detection", 28, false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Check_Window, Closing_The_Program_During_The_Check_Puts_The_Car_On_Petrol)
{
    Make_Car(Firmware_Detect);
    Connect();
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(25), 20000));
    ASSERT_EQ(Work_Mode, 4);
    window->close();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 15000));
    EXPECT_FALSE(drova::Wizard_Running);
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
}

// ---- the old version ----------------------------------------------------------------

TEST_F(Check_Window, A_Check_On_An_Old_Version_ECU_Never_Starts)
{
    Make_Car(Family{Class_Chain, "2.30"});
    Connect();
    ASSERT_TRUE(Wait_Until([] { return drova::Form_OLD_Version && drova::Form_OLD_Version->isVisible(); }, 15000));
    drova::Form_OLD_Version->close();
    EXPECT_FALSE(Start_Label()->isEnabled());
    Press_Start();
    Press_Start(true);
    ASSERT_TRUE(window->Start_Check_Action);
    window->Start_Check_Action();  // even called directly
    const std::size_t after = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 4; }, 15000));
    EXPECT_FALSE(drova::Wizard_Running);
    EXPECT_TRUE(log.Texts.isEmpty());
    EXPECT_EQ(Requests_Since(from), "");
    EXPECT_EQ(Commands_Since(from).find_first_not_of('#'), std::string::npos) << Commands_Since(from);
}

// ---- the RPM dialog's threshold ------------------------------------------------------

TEST_F(Check_Window, The_Threshold_Steps_From_Any_Value_To_The_Switch_Points)
{
    Make_Windows();
    Show(*window);
    RPM_Sensitiv_On = true;
    Configuration.RPM_Sensitiv = 7;  // off the grid of the larger steps
    drova::Form_RPM_set->With_Threshold = true;
    drova::Form_RPM_set->show();
    EXPECT_FALSE(window->isEnabled());
    Up_Down* threshold = drova::Form_RPM_set->UpDown_RPM_Sensitiv;
    ASSERT_EQ(threshold->Position(), 7);
    std::vector<int> seen;
    for (int k = 0; k < 4; ++k) {
        threshold->Step(Up_Down_Button::Up);
        seen.push_back(Configuration.RPM_Sensitiv);
    }
    EXPECT_EQ(seen, (std::vector<int>{8, 9, 10, 20}));
    EXPECT_EQ(drova::Form_RPM_set->Edit_RPM_Sensitiv->text(), QLocale().toString(0.2));
    seen.clear();
    for (int k = 0; k < 3; ++k) {
        threshold->Step(Up_Down_Button::Down);
        seen.push_back(threshold->Position());
    }
    EXPECT_EQ(seen, (std::vector<int>{10, 9, 8}));
    // Closed from the window manager: as Cancel, the main window back.
    drova::Form_RPM_set->close();
    EXPECT_TRUE(window->isEnabled());
}

// ---- Start: a double click, a later Stop ------------------------------------------

// A double click on Start (the mouse's, or S twice as the check has only just
// started) starts the check and nothing else: it runs on past the factory
// settings. A Stop pressed later stops it.
struct Double_Start_Case {
    const char* Name;
    int Stop_Guard_Ms;  // -1: the system's double-click interval
    bool By_Key;
};

void PrintTo(const Double_Start_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Double_Start : public Check_Window, public ::testing::WithParamInterface<Double_Start_Case> {};

TEST_P(Check_Double_Start, Starts_Only_And_A_Later_Stop_Stops)
{
    Make_Car(Firmware_Detect);
    Connect();
    drova::Check_Times.Stop_Guard_Ms = GetParam().Stop_Guard_Ms;
    if (GetParam().By_Key) {
        Press_Start(true);
        Press_Start(true);
    } else {
        // Through the window, as the platform gives it: Qt makes the second
        // press a double click.
        QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {},
                           Start_Label()->mapTo(window.get(), Start_Label()->rect().center()));
    }
    EXPECT_TRUE(drova::Wizard_Running);
    ASSERT_TRUE(Shown(Msg(100))) << log.Texts.join('\n').toStdString();
    EXPECT_TRUE(drova::Wizard_Running);
    EXPECT_FALSE(log.Texts.contains(Msg(drova::Msg_Stopped))) << log.Texts.join('\n').toStdString();
    EXPECT_EQ(Start_Label()->text(), T("Stop"));

    // The deliberate Stop, later.
    drova::Check_Times.Stop_Guard_Ms = -1;
    Press_Start();
    Expect_Ending(Msg(drova::Msg_Stopped));
}

INSTANTIATE_TEST_SUITE_P(Start, Check_Double_Start,
                         ::testing::Values(Double_Start_Case{"Mouse_Double_Click", -1, false},
                                           Double_Start_Case{"Key_S_Twice_At_Once", 60000, true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// After the factory configuration and the default curve have gone out, a
// Stop or a failure gives the ECU back the configuration and the curve it
// held at Start, and says so: that it goes back, then that it is back once
// both are in the ECU. A give-back cut off by the cable waits for the ECU
// and says so (the curve cut in its write goes again whole, whatever the
// ECU was last said to hold); an ECU away past the wait gets nothing, and
// the panel says it could not be given back. What goes back is what the ECU
// held, byte for byte, its injection factors with it (never changed by the
// check), however the record stood at Start: here out of step with the ECU
// in a configuration value, a curve point and the factors, no window holding
// an edit.
enum class Give_Back_Cut { None, Back_In_Time, Curve_Cut_And_Back, Away_Past_The_Wait };

struct Give_Back_Case {
    const char* Name;
    void (*Fault)(Simulated_Car&);  // null: the user's Stop
    QString (*Text)();
    bool By_Close = false;  // the program is closed instead of the Stop
    // The cable comes out at the give-back's first frame (of its
    // configuration, or of its curve).
    Give_Back_Cut Cut = Give_Back_Cut::None;
    // The Stop as the injection-type detection is asked for, not after the
    // factory settings: its petrol frame, configuration and flag words
    // around the give-back.
    bool Stop_At_Detection = false;
};

void PrintTo(const Give_Back_Case& c, std::ostream* os)
{
    *os << c.Name;
}

// A car whose ECU holds values of its own, and the record out of step with it.
class Check_Car_Of_Its_Own : public Check_Window {
protected:
    // The ECU holds a configuration, a curve and factors of its own, not the
    // factory's nor the defaults.
    void Seed_Car_Of_Its_Own()
    {
        const Configuration_Class defaults = Configuration;
        Configuration.Inject_Type = QStringLiteral("MATRIX");
        Configuration.PG_Temper = 35;
        Configuration.PG_RPM = 1700;
        Configuration.GP_Time = 17;
        Configuration.PG_Delay = 9;
        test_support::Seed_From_Record(*memory, memory->Version());
        Configuration = defaults;
        // Every gas time a little over the default's.
        for (int i = 0; i <= 8; ++i) {
            const std::uint8_t code = test_support::Point_Code(i, 1);
            const auto gas = memory->Get(code);
            ASSERT_TRUE(gas);
            const int value = gas->B2 * 256 + gas->B3 + 37 + 11 * i;
            memory->Set(code, {static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)});
        }
        for (const auto& [code, pair] : Fitter_Factors())
            memory->Set(code, pair);
    }

    // The points' gas and petrol times and the factors as the ECU holds them
    // (its slopes follow the points: the program makes them anew at every
    // write).
    std::vector<std::optional<test_support::Fake_ECU_Memory::Pair>> Curve_And_Factors() const
    {
        std::vector<std::optional<test_support::Fake_ECU_Memory::Pair>> held;
        for (int i = 0; i <= 8; ++i)
            for (const int which : {1, 2})
                held.push_back(memory->Get(test_support::Point_Code(i, which)));
        for (const auto& [code, pair] : Fitter_Factors())
            held.push_back(memory->Get(code));
        return held;
    }

    // The record out of step with the ECU, no window open: it counts as no
    // window's edit.
    static void Record_Out_Of_Step()
    {
        Configuration.PG_RPM = 2400;
        CLB_Gas_Point[4] += 300;
        Inject_Factor = {101, 102, 103, 104, 105, 106};
    }
};

class Check_Give_Back : public Check_Car_Of_Its_Own, public ::testing::WithParamInterface<Give_Back_Case> {};

TEST_P(Check_Give_Back, The_Configuration_And_The_Curve_Found_At_Start)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows();
    Seed_Car_Of_Its_Own();
    Connect();
    const auto curve_at_start = Curve_And_Factors();
    ASSERT_EQ(Configuration.Inject_Type, QStringLiteral("MATRIX"));
    const Configuration_Class found = Configuration;
    Record_Out_Of_Step();
    if (GetParam().Fault)
        GetParam().Fault(c);
    Press_Start();
    // The factory configuration and the default curve are in the ECU.
    ASSERT_TRUE(Wait_Until([&] { return memory->CFG_Block() != cfg_at_connect; }, 10000))
        << log.Texts.join('\n').toStdString() << "\n" << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return !c.Model().Curve_Writes().empty(); }, 10000))
        << log.Texts.join('\n').toStdString() << "\n" << Requests_Since(from);
    if (GetParam().By_Close) {
        // The close waits until both are back, the curve after the configuration.
        window->close();
        ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 30000));
        EXPECT_EQ(memory->CFG_Block(), cfg_at_connect) << Requests_Since(from);
        EXPECT_TRUE(Curve_And_Factors() == curve_at_start) << "the curve found at Start is back: " << Requests_Since(from);
        EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
        return;
    }
    const Give_Back_Cut cut = GetParam().Cut;
    if (!GetParam().Fault) {
        ASSERT_TRUE(Shown(Msg(100))) << log.Texts.join('\n').toStdString();
        if (GetParam().Stop_At_Detection) {
            ASSERT_TRUE(Wait_Until([] { return Inject_Detect_Script_Running(); }, 60000))
                << log.Texts.join('\n').toStdString();
        }
        if (cut == Give_Back_Cut::Away_Past_The_Wait)
            drova::Check_Times.Give_Back_Wait_Ms = 500;
        if (cut == Give_Back_Cut::Curve_Cut_And_Back)
            c.Pull_Cable_When(test_support::Nth_Frame('3'));
        else if (cut != Give_Back_Cut::None)
            c.Pull_Cable_When(test_support::Nth_Frame('2'));
        Press_Start();
    }
    const QString ending = GetParam().Text();
    if (cut != Give_Back_Cut::None) {
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << Requests_Since(from);
        const QString said = cut == Give_Back_Cut::Away_Past_The_Wait ? T("MSG_Configuration_Not_Back")
                                                                      : T("MSG_Configuration_Back_Waits");
        EXPECT_TRUE(Wait_Until([&] { return window->View.Label_MSG->text() == ending + " " + said; }, 10000))
            << window->View.Label_MSG->text().toStdString();
        EXPECT_FALSE(log.Texts.contains(Ending(ending))) << "said to be back while it was not";
        if (cut == Give_Back_Cut::Away_Past_The_Wait)
            return;
        c.Plug_Cable();
    }
    // Said once both are back: the ECU holds them when the panel says so.
    ASSERT_TRUE(Wait_Until([&] { return window->View.Label_MSG->text() == Ending(ending); }, 30000))
        << window->View.Label_MSG->text().toStdString() << "\n" << Requests_Since(from);
    EXPECT_EQ(memory->CFG_Block(), cfg_at_connect);
    EXPECT_TRUE(Curve_And_Factors() == curve_at_start)
        << "the curve and factors found at Start are back, byte for byte: " << Requests_Since(from);
    Expect_Ending(ending);
    EXPECT_EQ(Configuration.Inject_Type, found.Inject_Type);
    EXPECT_EQ(Configuration.PG_RPM, found.PG_RPM);
    EXPECT_EQ(window->View.Config->ComboBox_Inject_Type->currentText(), QStringLiteral("MATRIX"));
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_Give_Back,
    ::testing::Values(Give_Back_Case{"Stop", nullptr, [] { return Msg(drova::Msg_Stopped); }},
                      Give_Back_Case{"Failure", [](Simulated_Car& c) { c.No_Petrol_Pulse(0b0010); },
                                     [] { return QStringLiteral(" ") + Msg(51) + ": N2"; }},
                      Give_Back_Case{"Close", nullptr, [] { return Msg(drova::Msg_Stopped); }, true},
                      Give_Back_Case{"Cable_Out_And_Back", nullptr, [] { return Msg(drova::Msg_Stopped); }, false,
                                     Give_Back_Cut::Back_In_Time},
                      Give_Back_Case{"Cable_Out_In_The_Curve_And_Back", nullptr,
                                     [] { return Msg(drova::Msg_Stopped); }, false, Give_Back_Cut::Curve_Cut_And_Back},
                      Give_Back_Case{"Cable_Out_Too_Long", nullptr, [] { return Msg(drova::Msg_Stopped); }, false,
                                     Give_Back_Cut::Away_Past_The_Wait},
                      Give_Back_Case{"Stop_As_The_Detection_Begins", nullptr, [] { return Msg(drova::Msg_Stopped); },
                                     false, Give_Back_Cut::None, true}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cable out during the check, and another ECU on the port when it is
// back (of the other family, or of this one and a firmware the installer
// serves): nothing of the checked car reaches it, while the check runs, as
// its give-back waits, or as a close waits for that give-back (which then
// waits no more). The panel says what did not go back and why; the checked
// car's ECU keeps the check's values.
enum class Other_ECU_When { While_It_Runs, While_The_Give_Back_Waits, While_A_Close_Waits };

struct Other_ECU_Case {
    const char* Name;
    Family Other;
    Other_ECU_When When;
};

void PrintTo(const Other_ECU_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Other_ECU : public Check_Car_Of_Its_Own, public ::testing::WithParamInterface<Other_ECU_Case> {};

TEST_P(Check_Other_ECU, Gets_Nothing_Of_The_Checked_Car)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    // A close's bound far beyond the waits here: only the other ECU ends it.
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 600000;
    Make_Windows(timing);
    Seed_Car_Of_Its_Own();
    Connect();
    Record_Out_Of_Step();
    Press_Start();
    ASSERT_TRUE(Wait_Until([&] { return memory->CFG_Block() != cfg_at_connect; }, 10000))
        << log.Texts.join('\n').toStdString() << "\n" << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return !c.Model().Curve_Writes().empty(); }, 10000))
        << log.Texts.join('\n').toStdString() << "\n" << Requests_Since(from);
    ASSERT_TRUE(Shown(Msg(100))) << log.Texts.join('\n').toStdString();
    const Other_ECU_When when = GetParam().When;
    if (when == Other_ECU_When::While_It_Runs) {
        c.Pull_Cable_Now();
    } else {
        c.Pull_Cable_When(test_support::Nth_Frame('2'));
        Press_Start();
    }
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << Requests_Since(from);
    const QString ending = Msg(drova::Msg_Stopped);
    if (when != Other_ECU_When::While_It_Runs) {
        ASSERT_TRUE(Wait_Until(
            [&] { return window->View.Label_MSG->text() == ending + " " + T("MSG_Configuration_Back_Waits"); }, 10000))
            << window->View.Label_MSG->text().toStdString();
    }
    if (when == Other_ECU_When::While_A_Close_Waits) {
        window->close();
        ASSERT_FALSE(window->Is_Shut_Down()) << "the close waits for the give-back";
    }
    const Bytes cfg_left = memory->CFG_Block();
    test_support::Other_ECU other(fake, GetParam().Other);
    c.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected && ECU_Held().Identity.Name == QStringLiteral("ZOtherCar"); },
                           20000));
    if (when == Other_ECU_When::While_A_Close_Waits) {
        // The close waits no more: well within its bound.
        ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 60000)) << Requests_Since(from);
    } else {
        ASSERT_TRUE(Wait_Until(
            [&] {
                return window->View.Label_MSG->text() == ending + " " + T("MSG_Configuration_Not_Back_Other_ECU");
            },
            10000))
            << window->View.Label_MSG->text().toStdString();
        EXPECT_FALSE(drova::Wizard_Running);
        EXPECT_FALSE(drova::Check_Holds_Factory_Values());
        // What the checked car's ECU keeps: the curve, and the factory
        // configuration unless it was back before the cable went.
        const QString report = drova::Check_Not_Given_Back_Report();
        EXPECT_EQ(report.contains(QStringLiteral("factory configuration")), cfg_left != cfg_at_connect)
            << report.toStdString();
        EXPECT_TRUE(report.contains(QStringLiteral("default calibration curve"))) << report.toStdString();
        // The record shows what the other ECU holds where the checked car's
        // differs, as its reads found it.
        ASSERT_TRUE(Wait_Until([] { return ECU_Held().Configuration_Known && !Read_All_Data && !Transmit_Busy; }, 10000));
        const Configuration_Class& held = ECU_Held().Configuration;
        EXPECT_EQ(Configuration.Inject_Type, held.Inject_Type);
        EXPECT_EQ(Configuration.PG_Temper, held.PG_Temper);
        EXPECT_EQ(Configuration.PG_RPM, held.PG_RPM);
        EXPECT_EQ(Configuration.GP_Time, held.GP_Time);
        EXPECT_EQ(Configuration.PG_Delay, held.PG_Delay);
        const std::size_t at = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(at) >= 6; }, 15000));
    }
    EXPECT_EQ(other.Writes(), "") << Commands_Since(from);
    EXPECT_TRUE(other.Pairs() == other.Pairs_At_Start());
    EXPECT_EQ(memory->CFG_Block(), cfg_left) << "the checked car's ECU keeps what the check sent";
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_Other_ECU,
    ::testing::Values(
        Other_ECU_Case{"Chain_1_70_While_It_Runs", {Class_Chain, "1.70"}, Other_ECU_When::While_It_Runs},
        Other_ECU_Case{"Script_4_52_While_It_Runs", {Class_Script, "4.52"}, Other_ECU_When::While_It_Runs},
        Other_ECU_Case{"Chain_1_70_While_The_Give_Back_Waits", {Class_Chain, "1.70"},
                       Other_ECU_When::While_The_Give_Back_Waits},
        Other_ECU_Case{"Script_4_52_While_A_Close_Waits", {Class_Script, "4.52"},
                       Other_ECU_When::While_A_Close_Waits}),
    [](const auto& info) { return std::string(info.param.Name); });

// The cable out while the check runs, and back in: into a twin of the
// checked car's ECU (its name, date and version, counters on or equal: two of
// one batch, with another car's name, identifier, configuration, curve and
// factors), or into the same ECU. The twin is read, gets nothing and the
// panel says so; the same ECU, read again and found as it was, gets what
// Start found.
struct Back_In_Case {
    const char* Name;
    bool Twin;
    std::uint32_t Extra_Minutes;
};

void PrintTo(const Back_In_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Back_In : public Check_Car_Of_Its_Own, public ::testing::WithParamInterface<Back_In_Case> {};

TEST_P(Check_Back_In, Gives_Back_Only_To_The_ECU_It_Checked)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(test_support::Window_Test_Timing());
    Seed_Car_Of_Its_Own();
    Connect();
    const auto curve_at_start = Curve_And_Factors();
    const std::uint64_t checked = ECU_Held().ECU;
    Record_Out_Of_Step();
    Press_Start();
    ASSERT_TRUE(Wait_Until([&] { return memory->CFG_Block() != cfg_at_connect; }, 10000)) << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return !c.Model().Curve_Writes().empty(); }, 10000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << Requests_Since(from);
    const QString ending = Msg(drova::Msg_Stopped);
    if (!GetParam().Twin) {
        c.Plug_Cable();
        ASSERT_TRUE(Wait_Until([&] { return window->View.Label_MSG->text() == Ending(ending); }, 30000))
            << window->View.Label_MSG->text().toStdString() << "\n" << Requests_Since(from);
        EXPECT_EQ(ECU_Held().ECU, checked);
        EXPECT_TRUE(Wait_Until([&] { return memory->CFG_Block() == cfg_at_connect && !Transmit_Busy; }, 20000))
            << Requests_Since(from);
        EXPECT_TRUE(Curve_And_Factors() == curve_at_start) << Requests_Since(from);
        return;
    }
    const Bytes cfg_left = memory->CFG_Block();
    test_support::ECU_Identity twin_id = memory->Identity();
    twin_id.work_gas += GetParam().Extra_Minutes;
    twin_id.work_petrol += GetParam().Extra_Minutes;
    test_support::Other_ECU twin(fake, Firmware_Detect, twin_id, "CC333");
    c.Plug_Cable();
    ASSERT_TRUE(Wait_Until(
        [&] { return window->View.Label_MSG->text() == ending + " " + T("MSG_Configuration_Not_Back_Other_ECU"); },
        30000))
        << window->View.Label_MSG->text().toStdString() << "\n" << Requests_Since(from);
    EXPECT_NE(ECU_Held().ECU, checked);
    EXPECT_FALSE(drova::Check_Holds_Factory_Values());
    const std::size_t at = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(at) >= 6; }, 15000));
    EXPECT_EQ(twin.Writes(), "") << Commands_Since(from);
    EXPECT_TRUE(twin.Pairs() == twin.Pairs_At_Start());
    EXPECT_EQ(memory->CFG_Block(), cfg_left) << "the checked car's ECU keeps what the check sent";
}

INSTANTIATE_TEST_SUITE_P(Car, Check_Back_In,
                         ::testing::Values(Back_In_Case{"A_Twin_Its_Counters_On", true, 3},
                                           Back_In_Case{"A_Twin_Its_Counters_Equal", true, 0},
                                           Back_In_Case{"The_Same_ECU", false, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

// A diagram step is on its way at Start (its write waits its 700 ms, or has
// begun): it goes to the ECU before any of the check's writes, what Start
// finds holds it, and the give-back keeps it. The factory settings are said
// to be set, their writes and saves the check's own.
struct Step_At_Start_Case {
    const char* Name;
    bool Step_Write_Begun;
};

void PrintTo(const Step_At_Start_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Step_At_Start : public Check_Car_Of_Its_Own,
                            public ::testing::WithParamInterface<Step_At_Start_Case> {};

TEST_P(Check_Step_At_Start, Goes_First_And_Stays_After_The_Give_Back)
{
    Make_Car(Firmware_Detect);
    Make_Windows();
    Seed_Car_Of_Its_Own();
    Connect();
    Record_Out_Of_Step();
    const auto ecu_gas = [&](int i) {
        const auto pair = memory->Get(test_support::Point_Code(i, 1));
        return pair ? pair->B2 * 256 + pair->B3 : -1;
    };
    const int last = CLB_Last_Index();
    const std::size_t blocks = memory->Blocks().size();
    QToolButton* up = nullptr;
    for (QToolButton* b : window->View.Diagram->UpDown_D_Angl->findChildren<QToolButton*>())
        if (b->arrowType() == Qt::UpArrow)
            up = b;
    ASSERT_TRUE(up);
    QTest::mouseClick(up, Qt::LeftButton);
    const auto stepped_gas = CLB_Gas_Point;
    ASSERT_NE(stepped_gas[static_cast<std::size_t>(last)], ecu_gas(last));
    if (GetParam().Step_Write_Begun) {
        ASSERT_TRUE(Wait_Until([] { return Transmit_Busy; }, 5000));
    }
    Press_Start();
    ASSERT_TRUE(Shown(Msg(100), 20000)) << log.Texts.join('\n').toStdString();
    EXPECT_FALSE(log.Texts.contains(Failed(Msg(drova::Msg_Err_Default))));
    // The step's curve and factors, then the factory configuration and the
    // default curve with its factors.
    EXPECT_EQ(Blocks_Since(blocks).substr(0, 5), "as_as") << "the step's write goes first";
    Press_Start();
    ASSERT_TRUE(Wait_Until([&] { return window->View.Label_MSG->text() == Ending(Msg(drova::Msg_Stopped)); }, 30000))
        << window->View.Label_MSG->text().toStdString();
    for (int i = 0; i <= last; ++i)
        EXPECT_EQ(ecu_gas(i), stepped_gas[static_cast<std::size_t>(i)])
            << "point " << i << ": the step stays; " << Blocks_Since(blocks) << " " << Commands_Since(from);
    for (const auto& [code, pair] : Fitter_Factors())
        EXPECT_EQ(memory->Get(code), pair) << char(code) << ": the ECU's factors rode on every curve write";
    Expect_Ending(Msg(drova::Msg_Stopped));
}

INSTANTIATE_TEST_SUITE_P(Diagram, Check_Step_At_Start,
                         ::testing::Values(Step_At_Start_Case{"Its_Write_Waits", false},
                                           Step_At_Start_Case{"Its_Write_Has_Begun", true}),
                         [](const auto& info) { return std::string(info.param.Name); });

// ---- a window's edit not sent, at Start ---------------------------------------------

// The check's writes and its give-back are built from the record: while the
// configuration or calibration window holds an edit not sent, Start refuses
// with a word on the panel and nothing goes to the ECU. Closed unsent, the
// edit is gone: the check then runs, no value of the edit reaches the ECU at
// any moment of it, every ending leaves the ECU on the bytes it held (seeded
// off the display's steps), and the car's file keeps no edit. A window left
// open without an edit takes no input while the check runs.
enum class Window_Edit { Config_Typed, Autofilter_Unticked, Grid_Cell, Chart_Point_Up, Car_File_Loaded, None_Window_Open };
enum class Check_End { Stop_Early, Stop_Later, Failure };

struct Unsent_At_Start_Case {
    const char* Name;
    Window_Edit Edit;
    Check_End End;
};

void PrintTo(const Unsent_At_Start_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Unsent_At_Start : public Check_Window, public ::testing::WithParamInterface<Unsent_At_Start_Case> {
protected:
    void Open_Config()
    {
        QTest::mouseDClick(window->View.Config->Label_Config, Qt::LeftButton);
        ASSERT_TRUE(drova::Config_Window_Open());
        ASSERT_TRUE(Quiet());
    }
    void Open_Calibration()
    {
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        ASSERT_TRUE(drova::Calibration_Window_Open());
        ASSERT_TRUE(Quiet());
    }
    bool Quiet()
    {
        const std::size_t at = fake.Received_Count();
        return Wait_Until(
            [&] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy && Polls_Since(at) >= 2; }, 15000);
    }
    // The value a key has in a car file; empty without the file or the key.
    static QString File_Value(const QString& path, const QString& key)
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return {};
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> words = line.simplified().split(' ');
            if (words.size() >= 2 && words[0] == key.toLatin1())
                return QString::fromLatin1(words[1]);
        }
        return {};
    }
};

TEST_P(Check_Unsent_At_Start, Refuses_Then_Runs_Without_The_Edit_And_Gives_Back_What_The_ECU_Held)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    // Bytes the display cannot show exactly: a pressure code between two
    // tenths, the delay with its RPM source, a threshold off its steps.
    memory->Set('B', {0x00, 0x53});
    memory->Set('E', {0x0D, 0x03});
    memory->Set(0x80, {0x00, 0x79});
    memory->Set_Car_Name("AB123");
    Connect();
    // The car's file, saved and named, with History copies of every save.
    Settings->CFG_File_Path = work.path();
    Configuration.Car_Num = QStringLiteral("AB123");
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    Settings->Save_Dir = true;
    Remember_CFG_File();
    const Configuration_Class ecu_record = Configuration;
    const auto ecu_gas = CLB_Gas_Point;
    const std::vector<std::uint8_t> codes = {'B', 'E', 0x80, '\\', test_support::Point_Code(3, 1)};
    std::map<std::uint8_t, test_support::Fake_ECU_Memory::Pair> held;
    for (const std::uint8_t code : codes) {
        const auto pair = memory->Get(code);
        ASSERT_TRUE(pair) << int(code);
        held[code] = *pair;
    }

    const Window_Edit edit = GetParam().Edit;
    switch (edit) {
    case Window_Edit::Config_Typed: {
        Open_Config();
        Cfg_View& v = drova::Form_CFG->View;
        v.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up);
        v.UpDown_CFG_GP_Time->Step(Up_Down_Button::Up);
        v.UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Up);
        ASSERT_NE(Configuration.PG_Pressure, ecu_record.PG_Pressure);
        ASSERT_NE(Configuration.GP_Time, ecu_record.GP_Time);
        ASSERT_NE(Configuration.RPM_Sensitiv, ecu_record.RPM_Sensitiv);
        break;
    }
    case Window_Edit::Autofilter_Unticked:
        Open_Config();
        drova::Form_CFG->View.CheckBox_CFG_RPM_AutoFilter->click();
        ASSERT_NE(Configuration.RPM_AutoFilter, ecu_record.RPM_AutoFilter);
        break;
    case Window_Edit::Grid_Cell: {
        // One cell of the RPM-dependence grid typed on its page, not sent.
        Open_Config();
        Cfg_View& v = drova::Form_CFG->View;
        CFG_Help_Select_Topic(14);
        QTableWidget* grid = v.Grid_RPM;
        ASSERT_TRUE(grid && grid->rowCount() > 4 && grid->columnCount() > 2);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(4, 2)).center());
        ASSERT_TRUE(Wait_Until([&] { return !v.Edit_CFG_Depend->isReadOnly(); }, 2000));
        v.Edit_CFG_Depend->selectAll();
        QTest::keyClicks(v.Edit_CFG_Depend, QStringLiteral("1.75"));
        QTest::keyClick(v.Edit_CFG_Depend, Qt::Key_Return);
        ASSERT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(2, 4), 2), 175);
        ASSERT_TRUE(RPM_Depend_Edit_Unsent());
        break;
    }
    case Window_Edit::Chart_Point_Up:
        Open_Calibration();
        QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_3);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_Up);
        ASSERT_TRUE(CLB_Curve_Edit_Unsent());
        break;
    case Window_Edit::Car_File_Loaded: {
        // Another car's file with the ECU's values: only its car and owner differ.
        const Configuration_Class record = Configuration;
        Configuration.User_Name = QStringLiteral("Olga");
        Configuration.Car_Model = QStringLiteral("Other");
        Settings->CFG_File_Name = QStringLiteral("OTHER1.cfg");
        Settings->Save_Dir = false;
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        Settings->Save_Dir = true;
        Configuration = record;
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Remember_CFG_File();
        Open_Config();
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QStringLiteral("OTHER1.cfg")));
        drova::Form_CFG->View.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Configuration.User_Name == QStringLiteral("Olga"); }, 10000));
        ASSERT_TRUE(Quiet());
        break;
    }
    case Window_Edit::None_Window_Open:
        Open_Config();
        break;
    }

    // The edit's values as a car file would keep them.
    std::vector<std::pair<QString, QString>> edited;
    if (edit == Window_Edit::Config_Typed)
        edited = {{QStringLiteral("PG_Pressure"), QString::number(Configuration.PG_Pressure)},
                  {QStringLiteral("GP_Time"), QString::number(Configuration.GP_Time)},
                  {QStringLiteral("RPM_Sensitiv"), QString::number(Configuration.RPM_Sensitiv)}};
    if (edit == Window_Edit::Chart_Point_Up)
        edited = {{QStringLiteral("Gas_Point_3"), QString::number(CLB_Gas_Point[3])}};
    // A loaded file's values are the ECU's here; its car and owner strings
    // after the window's close are the close's matter, not the check's.

    if (edit != Window_Edit::None_Window_Open) {
        // Start: refused with a word, nothing sent.
        const std::size_t at_start = fake.Received_Count();
        Press_Start();
        EXPECT_FALSE(drova::Wizard_Running);
        EXPECT_EQ(window->View.Label_MSG->text(), T("MSG_Check_Unsent_Edits"));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(at_start) >= 4; }, 15000));
        EXPECT_FALSE(drova::Wizard_Running);
        EXPECT_EQ(Requests_Since(at_start), "");
        for (const auto& [code, pair] : held)
            EXPECT_EQ(memory->Get(code), pair) << "code " << int(code);
        // Closed unsent, the edit is gone.
        if (drova::Form_CFG && drova::Form_CFG->isVisible())
            drova::Form_CFG->close();
        if (drova::Form_CLB && drova::Form_CLB->isVisible())
            drova::Form_CLB->close();
        ASSERT_TRUE(Quiet());
    }

    // What the ECU holds at every moment of the check: each code goes from
    // what it held to the factory's value and back, nothing else.
    std::map<std::uint8_t, std::set<std::pair<int, int>>> seen;
    const test_support::Bytes grid_held = memory->Grid().Image();
    // 1.75, as the window's edit would put it in the ECU's grid.
    ASSERT_NE(memory->Grid().Cell(2, 4), 224);
    bool grid_changed = false;
    bool window_took_input = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (const std::uint8_t code : codes)
            if (const auto pair = memory->Get(code))
                seen[code].insert({pair->B2, pair->B3});
        if (memory->Grid().Cols() > 2 && memory->Grid().Rows() > 4 && memory->Grid().Cell(2, 4) == 224)
            grid_changed = true;
        if (drova::Wizard_Running && drova::Form_CFG && drova::Form_CFG->isVisible() && drova::Form_CFG->isEnabled())
            window_took_input = true;
    });
    watch.start();
    from = fake.Received_Count();
    if (GetParam().End == Check_End::Failure)
        c.No_Petrol_Pulse(0b0010);
    Press_Start();
    ASSERT_TRUE(drova::Wizard_Running) << window->View.Label_MSG->text().toStdString();
    QString ending = Msg(drova::Msg_Stopped);
    switch (GetParam().End) {
    case Check_End::Stop_Early:
        ASSERT_TRUE(Shown(Msg(100), 20000)) << log.Texts.join('\n').toStdString();
        Press_Start();
        break;
    case Check_End::Stop_Later:
        ASSERT_TRUE(Shown_Starting(Msg(25), 30000)) << log.Texts.join('\n').toStdString();
        Press_Start();
        break;
    case Check_End::Failure:
        ending = QStringLiteral(" ") + Msg(51) + ": N2";
        break;
    }
    Expect_Ending(ending);
    watch.stop();
    EXPECT_FALSE(window_took_input) << "the open window took input while the check ran";
    if (drova::Form_CFG && drova::Form_CFG->isVisible()) {
        EXPECT_TRUE(drova::Form_CFG->isEnabled()) << "the window takes input again after the check";
    }
    for (const auto& [code, pair] : held) {
        EXPECT_EQ(memory->Get(code), pair) << "code " << int(code) << " is back on the bytes it held";
        EXPECT_LE(seen[code].size(), 2u) << "code " << int(code) << " took a value of the edit";
    }
    EXPECT_FALSE(grid_changed) << "the ECU's grid took the cell of the window's edit";
    EXPECT_EQ(memory->Grid().Image(), grid_held) << "the ECU's grid is back as it held it";
    EXPECT_EQ(CLB_Gas_Point, ecu_gas);
    EXPECT_EQ(Configuration.PG_Pressure, ecu_record.PG_Pressure);
    EXPECT_EQ(Configuration.RPM_AutoFilter, ecu_record.RPM_AutoFilter);
    // Neither the car's file nor any History copy of it keeps the edit.
    QStringList files{Path(QStringLiteral("AB123.cfg"))};
    for (QDirIterator it(Path(QStringLiteral("History/AB123")), QDir::Files, QDirIterator::Subdirectories);
         it.hasNext();)
        files << it.next();
    ASSERT_TRUE(QFile::exists(files.front()));
    for (const QString& file : files)
        for (const auto& [key, value] : edited)
            EXPECT_NE(File_Value(file, key), value) << file.toStdString() << " keeps the edit of " << key.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Car, Check_Unsent_At_Start,
    ::testing::Values(Unsent_At_Start_Case{"Config_Typed_Stop_Early", Window_Edit::Config_Typed, Check_End::Stop_Early},
                      Unsent_At_Start_Case{"Config_Typed_Stop_Later", Window_Edit::Config_Typed, Check_End::Stop_Later},
                      Unsent_At_Start_Case{"Config_Typed_Failure", Window_Edit::Config_Typed, Check_End::Failure},
                      Unsent_At_Start_Case{"Autofilter_Stop_Later", Window_Edit::Autofilter_Unticked,
                                           Check_End::Stop_Later},
                      Unsent_At_Start_Case{"Grid_Cell_Stop_Later", Window_Edit::Grid_Cell, Check_End::Stop_Later},
                      Unsent_At_Start_Case{"Chart_Stop_Early", Window_Edit::Chart_Point_Up, Check_End::Stop_Early},
                      Unsent_At_Start_Case{"Chart_Failure", Window_Edit::Chart_Point_Up, Check_End::Failure},
                      Unsent_At_Start_Case{"Car_File_Loaded_Stop_Early", Window_Edit::Car_File_Loaded,
                                           Check_End::Stop_Early},
                      Unsent_At_Start_Case{"Window_Open_Without_Edit_Stop_Later", Window_Edit::None_Window_Open,
                                           Check_End::Stop_Later}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- a close with the cable out at the first gas test -----------------------------

// F10 while the check forces gas for its first test and the cable is out:
// the check ends on the close, its give-back waits for the ECU; once the
// cable is back it goes out whole and the program closes, with nothing to
// warn of.
TEST_F(Check_Window, A_Close_With_The_Cable_Out_At_The_First_Gas_Test_Closes_Once_The_Give_Back_Is_In)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    EXPECT_FALSE(window->Is_Shut_Down()) << "the close waits for the give-back";
    QTest::qWait(300);
    c.Plug_Cable();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down() || !dialogs.Questions.empty(); }, 30000))
        << Requests_Since(from);
    for (const auto& asked : dialogs.Questions)
        ADD_FAILURE() << asked.Text.toStdString();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 30000));
    EXPECT_EQ(memory->CFG_Block(), cfg_at_connect) << Requests_Since(from);
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << Requests_Since(from);
}

// A cable that comes and goes while the ECU never takes the give-back (its
// configuration block goes unanswered): the close does not wait past its one
// bound, counted from the close, and says what the ECU was left with.
TEST_F(Check_Window, A_Close_With_A_Cable_That_Comes_And_Goes_Ends_At_Its_Bound_And_Says_What_Is_Not_Back)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 8000;  // room for a return's reads on a loaded machine
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(timing);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    memory->Drop_Next('2', -1);
    const auto block_requests = [&] {
        const auto frames = fake.Received();
        return std::count_if(frames.begin(), frames.end(),
                             [](const auto& f) { return f.bytes.size() >= 2 && f.bytes[1] == '2'; });
    };
    const auto blocks_before = block_requests();
    window->close();
    int returns = 0;
    const auto ended = [&] { return window->Is_Shut_Down() || !dialogs.Questions.empty(); };
    QElapsedTimer flapping;
    flapping.start();
    // Ten bounds of a cable that keeps coming and going.
    while (!ended() && flapping.elapsed() < 10 * timing.Close_Run_Wait) {
        c.Plug_Cable();
        if (Wait_Until([&] { return ECU_Connected || ended(); }, 5000) && ECU_Connected)
            ++returns;
        // Back until the give-back's block goes unanswered: on a loaded
        // machine the reads after a return take longer than a quiet one's.
        const auto tried = block_requests();
        Wait_Until([&] { return ended() || block_requests() > tried; }, 5000);
        if (!ended())
            c.Pull_Cable_Now();
        Wait_Until([&] { return !ECU_Connected || ended(); }, 5000);
    }
    ASSERT_TRUE(ended()) << "the close still waits after " << returns << " returns of the ECU";
    EXPECT_GE(returns, 1) << "the close waited for the ECU";
    EXPECT_GT(block_requests(), blocks_before) << "the give-back was tried: " << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 15000));
    ASSERT_EQ(dialogs.Questions.size(), 1u) << returns << " returns: " << Requests_Since(from);
    const QString told = dialogs.Questions.front().Text;
    EXPECT_TRUE(told.contains(QStringLiteral("the factory configuration the installation check sent")))
        << told.toStdString();
}

// F10 just as the cable is pulled at the first gas test, the cable left out:
// at the bound the close says what the check left in the ECU, and nothing of
// an automatic calibration that never ran (whose found values would say the
// opposite).
TEST_F(Check_Window, A_Close_With_The_Cable_Out_For_Good_Tells_Only_What_The_Check_Left)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 3000;
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(timing);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 30000)) << Requests_Since(from);
    ASSERT_EQ(dialogs.Questions.size(), 1u) << Requests_Since(from);
    const QString told = dialogs.Questions.front().Text;
    EXPECT_TRUE(told.contains(QStringLiteral("the default calibration curve the installation check sent")))
        << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("automatic calibration"))) << told.toStdString();
    EXPECT_FALSE(told.contains(QStringLiteral("found at Start"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("petrol mode NOT confirmed"))) << told.toStdString();
}

// The same close from SIGTERM (a shutdown, a logout): nobody is there to read
// the report, so it goes to the log and the program ends at the bound, with
// no pop-up waiting for an OK nobody will press.
TEST_F(Check_Window, A_Signal_With_The_Cable_Out_For_Good_Ends_At_The_Bound_And_Tells_The_Log)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 3000;
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(timing);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Hold_Warnings = true;  // an OK nobody presses
    test_support::Log_Capture logged;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    struct Handlers {
        ~Handlers() { Exit_Signals_Remove(); }
    } handlers;
    ASSERT_TRUE(Close_On_Exit_Signals(*window));
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    EXPECT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, timing.Close_Run_Wait + 10000))
        << "the close waits for an OK: " << dialogs.Questions.size() << " asked";
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_TRUE(logged.Contains(QStringLiteral("the default calibration curve the installation check sent")))
        << logged.Lines.join('\n').toStdString();
}

// SIGTERM while the check runs cylinder 1 on gas for its pressure test, and
// from then on the ECU is muted and answering in turns, muted longer than
// the watchdog waits: the first thing written after the signal is petrol
// with nothing forced, then the configuration found at Start goes back, and
// the program ends with the car on petrol and its configuration back.
TEST_F(Check_Window, A_Signal_With_The_ECU_Answering_In_Turns_Writes_Petrol_First_Then_Gives_Back)
{
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Hold_Warnings = true;  // an OK nobody presses
    test_support::Log_Capture logged;
    struct Handlers {
        ~Handlers() { Exit_Signals_Remove(); }
    } handlers;
    ASSERT_TRUE(Close_On_Exit_Signals(*window));
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    // Between an answer and the next request, cylinder 1 on gas and nothing
    // waiting to be written: everything written after the signal is the
    // close's doing.
    std::optional<test_support::ECU_Turns> turns;
    std::size_t signalled_at = 0;
    ASSERT_TRUE(Wait_Until(
        [&] {
            if (c.Last_Reading().on_gas != 1 || ECU_Link->Awaiting_Reply() || Pending_Command != 0 || Transmit_Busy)
                return false;
            signalled_at = fake.Received_Count();
            turns.emplace(fake, std::chrono::milliseconds(ECU_Link->Timing.Watchdog + 500),
                          std::chrono::milliseconds(1000), test_support::Answering_Turn_Requests);
            Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
            return true;
        },
        20000))
        << Requests_Since(from);
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, ECU_Link->Timing.Close_Run_Wait + 30000));
    const auto answering = turns->Answering_From().size();
    turns.reset();
    const std::string written = Requests_Since(signalled_at);
    EXPECT_EQ(written.rfind("petrol", 0), 0u) << written << " in " << answering << " answering turns";
    EXPECT_EQ(written.find("gas"), std::string::npos) << written;
    EXPECT_TRUE(On_Petrol_Nothing_Forced()) << written;
    EXPECT_EQ(c.Last_Reading().on_gas, 0) << written;
    EXPECT_EQ(memory->CFG_Block(), cfg_at_connect) << written;
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_FALSE(logged.Contains(QStringLiteral("NOT confirmed"))) << logged.Lines.join('\n').toStdString();
}

// The user's close keeps its report until it is read; meanwhile the link is
// stopped: the cable back, the check's give-back does not go out under a
// report that says the ECU holds the factory values.
TEST_F(Check_Window, A_Close_Report_Being_Read_Stays_True_When_The_Cable_Comes_Back)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 3000;
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(timing);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    dialogs.Hold_Warnings = true;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    ASSERT_TRUE(Wait_Until([&] { return !dialogs.Questions.empty(); }, timing.Close_Run_Wait + 10000));
    const QString told = dialogs.Questions.front().Text;
    ASSERT_TRUE(told.contains(QStringLiteral("the factory configuration the installation check sent")))
        << told.toStdString();
    EXPECT_FALSE(window->Is_Shut_Down()) << "the window waits for the report to be read";
    EXPECT_FALSE(window->ComPort->Connected()) << "the port stays open under the report";
    c.Plug_Cable();
    EXPECT_FALSE(Wait_Until([&] { return memory->CFG_Block() == cfg_at_connect; }, 3000))
        << "given back under the report: " << Requests_Since(from);
    dialogs.Press_OK();
    EXPECT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 5000));
    EXPECT_EQ(dialogs.Questions.size(), 1u);
}

// The cable is back, and the ECU goes again before it answers the close's
// petrol frame, which goes first: nothing of the check goes back after it
// unanswered, and the user is told that petrol was not confirmed, not left
// to think the car is on it.
TEST_F(Check_Window, A_Close_Whose_Petrol_Frame_Goes_Unanswered_As_The_ECU_Goes_Says_So)
{
    Link_Timing timing = test_support::Window_Test_Timing();
    timing.Close_Run_Wait = 6000;
    Simulated_Car& c = Make_Car(Firmware_Detect);
    Make_Windows(timing);
    Connect();
    test_support::Scripted_Dialogs dialogs;
    Press_Start();
    ASSERT_TRUE(Shown_Starting(Msg(23), 20000)) << log.Texts.join('\n').toStdString();
    ASSERT_TRUE(Wait_Until([&] { return c.Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    c.Pull_Cable_Now();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000));
    QTest::keyClick(window->windowHandle(), Qt::Key_F10);
    // Once the ECU is back, it answers nothing more.
    bool silenced = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (!silenced && ECU_Connected) {
            silenced = true;
            fake.Set_Silent(true);
        }
    });
    watch.start();
    const std::size_t plugged_at = fake.Received_Count();
    c.Plug_Cable();
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down() || !dialogs.Questions.empty(); },
                           timing.Close_Run_Wait + 20000))
        << Requests_Since(from);
    watch.stop();
    ASSERT_TRUE(silenced);
    // Whatever went out into the silence, petrol went first.
    const std::string written = Requests_Since(plugged_at);
    EXPECT_TRUE(written.empty() || written.rfind("petrol", 0) == 0) << written;
    EXPECT_EQ(written.find("configuration"), std::string::npos) << written;
    ASSERT_TRUE(Wait_Until([&] { return window->Is_Shut_Down(); }, 15000));
    ASSERT_EQ(dialogs.Questions.size(), 1u) << Requests_Since(from);
    const QString told = dialogs.Questions.front().Text;
    EXPECT_TRUE(told.contains(QStringLiteral("petrol mode NOT confirmed"))) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("the factory configuration the installation check sent")))
        << told.toStdString();
}

// The calibration step of the same table: a chart edit refuses Start; closed
// unsent, the check runs to its calibration, and its Stop gives back the
// curve the ECU held, never the edit's.
TEST_F(Check_Calibration, A_Chart_Edit_Refuses_Start_And_Closed_Unsent_Stays_Out_Of_The_Calibrations_Give_Back)
{
    std::int32_t edited_point_3 = 0;
    Run_To_Calibration([&] {
        QTest::mouseDClick(window->View.Diagram->Image_Diagram, Qt::LeftButton);
        ASSERT_TRUE(drova::Calibration_Window_Open());
        ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy; }, 15000));
        QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_3);
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(drova::Form_CLB->windowHandle(), Qt::Key_Up);
        ASSERT_TRUE(CLB_Curve_Edit_Unsent());
        edited_point_3 = CLB_Gas_Point[3];
        const std::size_t at_start = fake.Received_Count();
        Press_Start();
        EXPECT_FALSE(drova::Wizard_Running);
        EXPECT_EQ(window->View.Label_MSG->text(), T("MSG_Check_Unsent_Edits"));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(at_start) >= 4; }, 15000));
        EXPECT_EQ(Requests_Since(at_start), "");
        drova::Form_CLB->close();
        ASSERT_FALSE(CLB_Curve_Edit_Unsent());
    });
    ASSERT_NE(edited_point_3, 0);
    EXPECT_NE(Gas_Code(3), edited_point_3);
    ASSERT_TRUE(Wait_Until([&] { return car->Last_Reading().on_gas != 0; }, 20000)) << Requests_Since(from);
    Press_Start();
    Expect_Curve_Restored_On_Petrol();
    EXPECT_NE(CLB_Gas_Point[3], edited_point_3);
}

}  // namespace
}  // namespace drova_test

