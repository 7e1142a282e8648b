// The program closed (its window, F10, a signal) while the RPM sweep or the
// prescaler search tries values of its own: what the ECU is given back, and
// when the program goes.
#include "rpm_windows_fixture.h"

#include <csignal>

#include "frame/views/program_shut_down.h"
#include "platform/exit_signals.h"

namespace {

using namespace rpm_windows_test;
using namespace test_support;

// The sweep's window runs on the script family's firmware; the search on either.
class RPM_Sweep_Program_Close : public RPM_Runs_Close_Base {};
class RPM_Runs_Program_Close : public RPM_Runs_Close_Base {};

TEST_P(RPM_Sweep_Program_Close, Mid_Sweep_The_ECU_Gets_The_Threshold_And_Filter_Found_At_Start_Before_It_Closes)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Neutral_Host_Window& w = Start_With_Car_File();
    const Pair found_threshold = *memory.Get(Threshold_Code);
    const Pair found_filter = *memory.Get(Auto_Filter_Code);
    ASSERT_EQ(found_filter, Auto_Filter_Pair(false));
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    // Thresholds of the sweep went, and polls after them (each may save a car file).
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 8; }));
    const std::size_t sweeping = fake.Received_Count();
    ASSERT_TRUE(Run_Until([&] { return Polls_Since(sweeping) >= 3; }));
    ASSERT_EQ(memory.Get(Auto_Filter_Code), Auto_Filter_Pair(true));
    ASSERT_NE(memory.Get(Threshold_Code), found_threshold);

    Close_Twice(w);
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
    EXPECT_FALSE(RPM_Form_Running);
    EXPECT_EQ(memory.Get(Threshold_Code), found_threshold);
    EXPECT_FALSE(memory.Get(Threshold_Code)->B2 & 0x80) << "the ECU is left measuring";
    EXPECT_EQ(memory.Get(Auto_Filter_Code), found_filter);
    EXPECT_EQ(Configuration.RPM_Sensitiv, found_sensitiv);
    EXPECT_FALSE(Configuration.RPM_AutoFilter);
    Expect_Car_Files_Keep_What_Was_Found();
}

TEST_P(RPM_Runs_Program_Close, Mid_Search_The_ECU_Gets_The_Source_And_Threshold_Found_At_Start_Before_It_Closes)
{
    Engine([](int, int) { return 300; });  // no source reads an idle speed
    Neutral_Host_Window& w = Start_With_Car_File();
    const std::optional<Pair> found_source = memory.Get('E');
    const std::optional<Pair> found_threshold = memory.Get(Threshold_Code);
    ASSERT_TRUE(found_source);
    TForm_RPM_Scaler& s = Open_Scaler();
    const bool with_threshold = s.Search.With_Threshold();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Scaler_Running);
    // A source other than Start's is in the ECU, and polls went after it.
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found_source; }));
    const std::size_t trying = fake.Received_Count();
    ASSERT_TRUE(Run_Until([&] { return Polls_Since(trying) >= 3; }));

    Close_Twice(w);
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
    EXPECT_FALSE(RPM_Scaler_Running);
    EXPECT_EQ(memory.Get('E'), found_source) << "not the factory 1:3";
    EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:5"));
    if (with_threshold) {
        EXPECT_EQ(memory.Get(Threshold_Code), found_threshold);
        EXPECT_EQ(Configuration.RPM_Sensitiv, found_sensitiv);
    }
    // The window says what went back: the ECU's own values, not the factory ones.
    const QString comment = s.Label_RPM_Comments->text();
    EXPECT_FALSE(comment.contains(QStringLiteral("Factory"))) << comment.toStdString();
    EXPECT_EQ(comment, with_threshold ? QStringLiteral("Installation of a threshold of sensitivity and prescaler is "
                                                       "interrupted. The threshold and prescaler the ECU held before "
                                                       "are given back.")
                                      : QStringLiteral("Installation of prescaler is interrupted. The prescaler the "
                                                       "ECU held before is given back."));
    Expect_Car_Files_Keep_What_Was_Found();
}

// F10 in the prescaler window (the main window is disabled under it) or the
// RPM window is the program's exit key there too: the program closes as its
// window's close does, once the run has given back what it found.
TEST_P(RPM_Runs_Program_Close, F10_In_The_Prescaler_Window_Closes_The_Program_After_The_Give_Back)
{
    Engine([](int, int) { return 300; });
    Neutral_Host_Window& w = Start_With_Car_File();
    const std::optional<Pair> found_source = memory.Get('E');
    TForm_RPM_Scaler& s = Open_Scaler();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found_source; }));
    QTest::keyClick(&s, Qt::Key_F10);
    EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the search to give its source back";
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }, 20000));
    EXPECT_EQ(memory.Get('E'), found_source);
}

TEST_P(RPM_Sweep_Program_Close, F10_In_The_RPM_Window_Closes_The_Program_After_The_Give_Back)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Neutral_Host_Window& w = Start_With_Car_File();
    const Pair found_threshold = *memory.Get(Threshold_Code);
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 3; }));
    QTest::keyClick(f.Edit_RPM_Sensitiv, Qt::Key_F10);
    EXPECT_FALSE(w.Is_Shut_Down());
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }, 20000));
    EXPECT_EQ(memory.Get(Threshold_Code), found_threshold);
}

// A threshold the ECU holds outside the range the controls can set (0 V)
// goes back as the bytes found, from the sweep and from the search; what
// goes back is the ECU's, not an edit still waiting for its Transmit.
TEST_P(RPM_Sweep_Program_Close, A_Threshold_Of_0_V_Found_At_Start_Goes_Back_As_Its_Bytes)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Neutral_Host_Window& w = Start_With_Car_File(Pair{0x00, 0x00});
    ASSERT_EQ(Configuration.RPM_Sensitiv, 0);
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 3; }));
    Close_Twice(w);
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
    EXPECT_EQ(memory.Get(Threshold_Code), (Pair{0x00, 0x00}));
    EXPECT_EQ(Configuration.RPM_Sensitiv, 0);
}

TEST_P(RPM_Runs_Program_Close, A_Threshold_Of_0_V_Found_At_Start_Goes_Back_As_Its_Bytes)
{
    Engine([](int, int) { return 300; });
    Neutral_Host_Window& w = Start_With_Car_File(Pair{0x00, 0x00});
    const std::optional<Pair> found_source = memory.Get('E');
    // An edit on the page, waiting for its Transmit: never in the ECU, so not given back.
    ASSERT_FALSE(Settings->Transmit_Now);
    Configuration.RPM_Sensitiv = 333;
    TForm_RPM_Scaler& s = Open_Scaler();
    s.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return memory.Get('E') != found_source; }));
    Close_Twice(w);
    ASSERT_TRUE(Run_Until([&] { return w.Is_Shut_Down(); }));
    EXPECT_EQ(memory.Get('E'), found_source);
    EXPECT_EQ(memory.Get(Threshold_Code), (Pair{0x00, 0x00}));
}

// The cable pulled mid-sweep: nothing can go back, so a close does not wait
// but tells what the ECU was left with before the window goes.
TEST_P(RPM_Sweep_Program_Close, After_The_Cable_Went_Mid_Sweep_The_User_Is_Told_What_The_ECU_Holds)
{
    Few_Answers_Per_Wait();
    Engine(Three_Levels);
    Neutral_Host_Window& w = Start_With_Car_File();
    TForm_RPM& f = Open_RPM_Window();
    const std::size_t from = fake.Received_Count();
    f.Button_RPM_StartStop->click();
    ASSERT_TRUE(Run_Until([&] { return Thresholds_Since(from) >= 5; }));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    Scripted_Dialogs dialogs;
    w.close();
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 10000));
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    const QString text = dialogs.Questions.front().Text;
    EXPECT_TRUE(text.contains(QStringLiteral("tried by the sweep"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("not the %1 V and off found at its start").arg(found_sensitiv / 100.0)))
        << text.toStdString();
    Expect_Car_Files_Keep_What_Was_Found();
}

INSTANTIATE_TEST_SUITE_P(Script, RPM_Sweep_Program_Close,
                         ::testing::Values(Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });
INSTANTIATE_TEST_SUITE_P(Both, RPM_Runs_Program_Close,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });

}  // namespace

namespace {

using namespace rpm_windows_test;
using namespace test_support;

// The program closed while the prescaler search tries sources, at moments
// around one of its source steps, as the running program times them (no
// quiet time cut short, each request written a reply delay after the last
// answer): whatever the moment, the ECU has taken back the source found at
// the start before the program goes.
enum class Search_Moment { Step_Made, Quiet_Time_Over, Step_Taken, Between_Steps };

class RPM_Search_Close_Moment : public RPM_Runs_Close_Base {
protected:
    // The number of source frames ('E') the fake received since from.
    int Source_Frames_Since(std::size_t from) const
    {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const test_support::Bytes& f = frames[i].bytes;
            if (f.size() == 5 && f[1] == 'E')
                ++n;
            if (f.size() >= 6 && f[1] >= '2' && f[1] <= '4')
                for (std::size_t k = 2; k + 3 < f.size(); k += 3)
                    n += f[k] == 'E';
        }
        return n;
    }

    void Close_At(Search_Moment moment)
    {
        Engine([](int, int) { return 300; });  // no source reads an idle speed
        // At the line's own pace, each request a tenth of a second after the
        // last answer, and the search's waits about a second and a half.
        fake.Set_Pacing(true);
        Write_File(Current_Profile().Standard_Names.value(0) + QStringLiteral(".ini"),
                   "Port_Name          " + Port_Path().toUtf8()
                       + " {}\r\nReply_Delay        100 {}\r\nDelay_Compensation 300 {}\r\n");
        Neutral_Host_Window& w = Start_With_Car_File();
        const std::optional<Pair> found_source = memory.Get('E');
        ASSERT_TRUE(found_source);
        TForm_RPM_Scaler& s = Open_Scaler();
        s.Button_RPM_StartStop->click();
        ASSERT_TRUE(RPM_Scaler_Running);
        // Its first source step is the one timed.
        const std::size_t from = fake.Received_Count();
        const auto step_marked = [] {
            return Configuration.RPM_Source != QStringLiteral("1:5") && Transmit_Now_Waiting() && Changed_Param_Code == 'E';
        };
        switch (moment) {
        case Search_Moment::Step_Made:
            ASSERT_TRUE(Wait_Until(step_marked, 20000));
            break;
        case Search_Moment::Quiet_Time_Over:
            ASSERT_TRUE(Wait_Until(step_marked, 20000));
            ASSERT_TRUE(Wait_Until([] { return !Transmit_Now_Waiting(); }, 5000));
            break;
        case Search_Moment::Step_Taken:
            ASSERT_TRUE(Wait_Until([&] { return Source_Frames_Since(from) >= 1; }, 20000));
            break;
        case Search_Moment::Between_Steps:
            ASSERT_TRUE(Wait_Until([&] { return Source_Frames_Since(from) >= 1; }, 20000));
            ASSERT_TRUE(Wait_Until([&, sent = fake.Received_Count()] { return Polls_Since(sent) >= 8; }, 5000));
            break;
        }
        ASSERT_TRUE(RPM_Scaler_Running);
        if (moment == Search_Moment::Between_Steps) {
            // A shut-down or a logout: SIGTERM, through the program's exit-signal path.
            ASSERT_TRUE(Close_On_Exit_Signals(w));
            Exit_Signal_Handler(SIGTERM);
            ASSERT_TRUE(Wait_Until([&] { return s.Search.Given_Back(); }, 5000));
        } else {
            w.close();
        }
        EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the search to give its source back";
        ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 20000));
        Exit_Signals_Remove();
        EXPECT_EQ(memory.Get('E'), found_source) << "not the source the search tried";
        EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:5"));
    }
};

// Both families at a step and between two; the chain family, whose
// single frames go without a transfer around them, at its turns too.
class RPM_Search_Close_Moment_Chain : public RPM_Search_Close_Moment {};

TEST_P(RPM_Search_Close_Moment, Just_After_A_Source_Step_Was_Made) { Close_At(Search_Moment::Step_Made); }
TEST_P(RPM_Search_Close_Moment, Between_Two_Source_Steps) { Close_At(Search_Moment::Between_Steps); }
TEST_P(RPM_Search_Close_Moment_Chain, As_A_Source_Step_Leaves_Its_Quiet_Time) { Close_At(Search_Moment::Quiet_Time_Over); }
TEST_P(RPM_Search_Close_Moment_Chain, Once_The_ECU_Took_A_Source_Step) { Close_At(Search_Moment::Step_Taken); }

INSTANTIATE_TEST_SUITE_P(Both, RPM_Search_Close_Moment,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == test_support::Class_Chain ? "Chain" : "Script"; });
INSTANTIATE_TEST_SUITE_P(Chain, RPM_Search_Close_Moment_Chain,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"}),
                         [](const auto&) { return "Chain"; });

}  // namespace
