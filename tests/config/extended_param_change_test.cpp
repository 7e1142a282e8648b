// The single-parameter change path: when an edit is marked, and how the
// timers turn it into the pending request.
#include "extended_test_fixture.h"
#include "config/configuration_view.h"
#include "config/param_change.h"
#include "record/configuration_record.h"
#include "support/qt_wait.h"
#include "support/test_hosts.h"

namespace {

// The page side of the change path: which parameter controls it was told to enable.
struct Param_Controls_Recorder : Configuration_View {
    std::vector<std::tuple<int, bool, bool>> only;
    std::vector<std::pair<int, bool>> one;
    std::vector<bool> all;

    Param_Controls_Recorder() { Configuration_Set_View(this); }
    ~Param_Controls_Recorder() override { Configuration_Set_View(nullptr); }
    QString Level_Type_Text() const override { return {}; }
    void Enable_Only_Parameter(std::uint8_t code, bool on, bool others) override { only.emplace_back(code, on, others); }
    void Enable_Parameter_Controls(std::uint8_t code, bool on) override { one.emplace_back(code, on); }
    void Enable_All_Parameters(bool on) override { all.push_back(on); }
};

constexpr std::uint8_t Code = 0x93;
constexpr int Stamped_Out = 0xFFFF;  // Configuration_Stamp below firmware 2.20

struct Gate_Case {
    const char* Name;
    bool Ready, Transmit_Now, Connected, Window_Enabled;
    bool Marks, Forced_Marks;
};

class Parameter_Changed_Gates : public Extended_Test, public ::testing::WithParamInterface<Gate_Case> {};

TEST_P(Parameter_Changed_Gates, MarksOnlyWhenEveryConditionHolds)
{
    const Gate_Case& g = GetParam();
    Controls_Ready = g.Ready;
    settings.Transmit_Now = g.Transmit_Now;
    ECU_Connected = g.Connected;
    test_support::Test_Frame_Host window;
    window.enabled = g.Window_Enabled;
    Param_Controls_Recorder page;
    auto& only = page.only;

    Configuration.Car_ID = 5;
    Parameter_Changed(Code);
    EXPECT_EQ(Changed_Param_Code, g.Marks ? Code : 0);
    EXPECT_EQ(Timer_Transmit_Now->Enabled(), g.Marks);
    EXPECT_EQ(only.size(), g.Marks ? 1u : 0u);
    if (g.Marks) {
        EXPECT_EQ(only.front(), std::make_tuple(int(Code), true, false));
    }
    EXPECT_EQ(Configuration.Car_ID, g.Marks ? Stamped_Out : 5) << "identifier renewed with the mark only";

    Timer_Transmit_Now->Set_Enabled(false);
    Changed_Param_Code = 0;
    Configuration.Car_ID = 5;
    Parameter_Changed_Forced(Code);
    EXPECT_EQ(Changed_Param_Code, g.Forced_Marks ? Code : 0);
    EXPECT_EQ(Timer_Transmit_Now->Enabled(), g.Forced_Marks);
    EXPECT_EQ(Configuration.Car_ID, 5) << "a forced mark keeps the identifier";

    // A value written at once is the main window's change whenever its
    // write is made, whatever the setting (a car file loaded and not sent
    // is no edit on its way); otherwise it is an edit like any other.
    Timer_Transmit_Now->Set_Enabled(false);
    Configuration_Hold();
    Parameter_Changed_Forced_Alone(Code, [] { Configuration_Main_Take(&Configuration_Class::Level_Etalon); });
    EXPECT_EQ(Configuration_Main_Fields_Waiting(), g.Forced_Marks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Parameter_Changed_Gates,
    ::testing::Values(Gate_Case{"all", true, true, true, true, true, true},
                      Gate_Case{"program_fills", false, true, true, true, false, false},
                      Gate_Case{"no_transmit_now", true, false, true, true, false, true},
                      Gate_Case{"disconnected", true, true, false, true, false, false},
                      Gate_Case{"disconnected_edits_wait", true, false, false, true, false, false},
                      Gate_Case{"window_disabled", true, true, true, false, false, true},
                      Gate_Case{"only_ready_and_connected", true, false, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Extended_Test, NoSettingsObjectMeansNoTransmitNow)
{
    Editing_Connected();
    Settings = nullptr;
    Parameter_Changed(Code);
    EXPECT_EQ(Changed_Param_Code, 0);
}

TEST_F(Extended_Test, TicksHandTheCodeOverAndEnableTheControlsAgain)
{
    Editing_Connected();
    Param_Controls_Recorder page;
    auto& one = page.one;
    auto& all = page.all;

    Parameter_Changed(0x8A);
    Parameter_Changed(Code);  // a second edit within the wait replaces the first
    EXPECT_TRUE(Transmit_Now_Waiting());
    EXPECT_EQ(Pending_Command, 0);

    Timer_Transmit_NowTimer();
    EXPECT_EQ(Pending_Command, Code);
    EXPECT_FALSE(Transmit_Now_Waiting());
    EXPECT_TRUE(Timer_Transmit_Save->Enabled());
    EXPECT_EQ(one, (std::vector<std::pair<int, bool>>{{Code, false}}));
    EXPECT_TRUE(all.empty());

    Timer_Transmit_SaveTimer();
    EXPECT_FALSE(Timer_Transmit_Save->Enabled());
    EXPECT_EQ(all, std::vector<bool>{true});
}

// A value written at once while another code waits for its quiet time
// hands that one over first: neither takes the other's place.
TEST_F(Extended_Test, AForcedWriteHandsAWaitingCodeOverFirst)
{
    Editing_Connected();
    Param_Controls_Recorder page;
    Parameter_Changed(0x8A);
    Parameter_Changed_Forced(Code);
    EXPECT_EQ(Pending_Command, 0x8A) << "the waiting code goes now";
    EXPECT_EQ(Changed_Param_Code, Code);
    EXPECT_TRUE(Transmit_Now_Waiting());

    // The same code again only restarts its quiet time.
    Pending_Command = 0;
    Parameter_Changed_Forced(Code);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(Changed_Param_Code, Code);
}

TEST_F(Extended_Test, ACodeIsNotQueuedOnceTheEcuIsGone)
{
    Editing_Connected();
    Parameter_Changed(Code);
    ECU_Connected = false;
    Timer_Transmit_NowTimer();
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Extended_Test, RunningTimerTurnsTheCodeIntoThePendingCommand)
{
    Editing_Connected();
    EXPECT_EQ(Timer_Transmit_Now->Interval(), Transmit_Now_Interval);
    EXPECT_EQ(Timer_Transmit_Save->Interval(), Transmit_Save_Interval);
    Timer_Transmit_Now->Set_Interval(20);
    Timer_Transmit_Save->Set_Interval(20);
    Parameter_Changed(Code);
    ASSERT_TRUE(test_support::Wait_Until([] { return Pending_Command == Code; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until([] { return !Timer_Transmit_Save->Enabled(); }, 5000));
    Timer_Transmit_Save->Set_Interval(Transmit_Save_Interval);
}

}  // namespace
