// The installation check's engine without a window: the interpreter's
// opcodes and every bound of its positions, the step lists, the actions'
// tests and limits, the switch-overs, and the endings, all of which leave the
// ECU on petrol with nothing forced.
#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "config/acb_actions.h"
#include "config/acb_page_view.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "installer/drova_link_state.h"
#include "installer/install_check.h"
#include "installer/install_check_actions.h"
#include "installer/install_check_messages.h"
#include "installer/install_check_parts.h"
#include "installer/views/check_calibration.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "platform/vcl_timer.h"
#include "support/message_capture.h"
#include "support/profile_scope.h"
#include "support/program_state.h"
#include "support/qt_wait.h"
#include "tools/inject_detect.h"

// Texts in a failure's report.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using namespace drova;

QString Msg(int code)
{
    return Wizard_Message_Text(code);
}

QString Failed(const QString& detail)
{
    return Msg(Msg_Failed) + QLatin1Char(' ') + detail;
}

// What the check shows, as the main window would.
struct Recorded_View : Check_View {
    QString Text;
    Msg_Picture Picture = Msg_Picture::None;
    QColor Colour;
    QStringList Shown;  // every message shown, in order
    bool Data_Panel = false;
    QStringList Limits;
    bool Wait_Shown = false;
    QString Start_Caption;
    bool Start_Enabled = false;
    bool Start_Down = false;
    unsigned Forced = 0;  // forcing buttons down
    int Injection_Set = 0;
    int Injection_Set_Closed = 0;
    int RPM_Set = 0;
    bool RPM_With_Threshold = false;
    int Edit_Windows = -1;  // the edit windows' input: -1 never set, 0 shut, 1 open

    void Show_Message(const QString& text, Msg_Picture picture, const QColor& colour) override
    {
        Text = text;
        Picture = picture;
        Colour = colour;
        Shown << text;
    }
    void Set_Message_Text(const QString& text) override { Text = text; }
    void Show_Data_Panel(bool shown) override { Data_Panel = shown; }
    void Show_Limits(const QString& a, const QString& b, const QString& c, const QString& d) override
    {
        Limits = {a, b, c, d};
    }
    void Show_Wait(bool shown) override { Wait_Shown = shown; }
    void Start_Control(const QString& caption, bool enabled, bool down) override
    {
        Start_Caption = caption;
        Start_Enabled = enabled;
        Start_Down = down;
    }
    void Press_Gas_Inject(int cylinder) override { Forced |= 1u << (cylinder - 1); }
    void Release_Gas_Injects() override { Forced = 0; }
    void Show_Injection_Set() override { ++Injection_Set; }
    void Close_Injection_Set() override { ++Injection_Set_Closed; }
    void Show_RPM_Set(bool with_threshold) override
    {
        ++RPM_Set;
        RPM_With_Threshold = with_threshold;
    }
    void Edit_Windows_Enabled(bool enabled) override { Edit_Windows = enabled ? 1 : 0; }
};

class Install_Check : public ::testing::Test {
protected:
    void SetUp() override
    {
        test_support::Program_State_Reset();
        drova::Link_State_Reset();
        // The waits count the reply delay: the default, whatever a test before left.
        if (Settings)
            Settings_Default();
        Check_Reset();
        Check_Times = Product_Check_Timing;
        Bind_Check_View(&view);
        Bind_Check_Timer(&timer);
        ECU_Connected = true;
        Map_Ctrl_Supported = true;
        Engine_Running = true;
        Work_Mode = 1;
        Table_File_OK = true;
        Configuration.Inject_Num = 4;
        Petrol_Time_Smooth = {2710, 2693, 2704, 2688, 0, 0, 0, 0};
        PressureVap_Current = 138;
        PressureCollector_Current = 38;
        PressureDifferential_Current = 100;
        TempVap_Current = 603;
        TempGas_Current = 311;
        Read_ECU();
    }

    // The ECU's configuration, curve and factors read: what it holds is the
    // record's now.
    static void Read_ECU()
    {
        ECU_Image_Take_Configuration(Configuration);
        ECU_Image_Take_Curve(CLB_Petrol_Point, CLB_Gas_Point, CLB_Idle_Point);
        ECU_Image_Take_Factors(Inject_Factor);
    }
    void TearDown() override
    {
        Bind_Check_View(nullptr);
        Bind_Check_Timer(nullptr);
        Check_Reset();
        Check_Times = Product_Check_Timing;
        Inject_Detect_Reset();
        test_support::Program_State_Reset();
    }

    // A program from cell 1, the check running, the interpreter not yet run.
    static void Load(std::initializer_list<std::int32_t> cells)
    {
        Wizard_Code.fill(0);
        int k = 0;
        for (const std::int32_t cell : cells)
            Wizard_Code[static_cast<std::size_t>(++k)] = cell;
        Wizard_Code_Pos = 0;
        Wizard_Running = true;
    }

    // The wait runs out and the next answer resumes the program.
    void Resume()
    {
        timer.Set_Enabled(false);
        Wizard_Run();
    }

    // The check ended through its failure ending with this detail.
    void Expect_Failure(const QString& detail)
    {
        EXPECT_FALSE(Wizard_Running);
        EXPECT_EQ(view.Text, Failed(detail));
        EXPECT_EQ(view.Picture, Msg_Picture::Red);
        EXPECT_EQ(view.Colour, QColor(255, 255, 0));
        EXPECT_FALSE(timer.Enabled()) << "no wait runs on after an ending";
    }

    test_support::Profile_Scope profile{Program_Profile::Installer()};
    test_support::Message_Capture popups;
    Recorded_View view;
    TTimer timer;
};

// ---- the message table ------------------------------------------------------

TEST_F(Install_Check, Message_Table_Names_The_Keys_And_Colours)
{
    EXPECT_EQ(Wizard_Message_Key(1), "MSG_Start");
    EXPECT_EQ(Wizard_Message_Key(7), "MSG_Engine_PressColl_OFF");
    EXPECT_EQ(Wizard_Message_Key(67), "MSG_ERR_Connect");
    EXPECT_EQ(Wizard_Message_Key(112), "MSG_OK_AutoCalibr");
    for (const int none : {0, 8, 19, 34, 49, 68, 99, 113, 255})
        EXPECT_TRUE(Wizard_Message_Key(none).isEmpty()) << none;
    EXPECT_EQ(Msg(4), "Auto setup interrupted.");
    EXPECT_EQ(Msg(31), "Sensitivity threshold and prescaler of pulses of engine RPM  determination is in progress.");
    EXPECT_EQ(Msg(110), "Sensitivity threshold  and  divider of pulses of engine RPM are defined");
    EXPECT_EQ(Msg(1), "For start of automatic setting of the car set idle R.P.M. and click \"START\".");
    EXPECT_EQ(Wizard_Message_Colour(51), QColor(255, 255, 255));
    EXPECT_EQ(Wizard_Message_Colour(52), QColor(0, 0, 255));
    EXPECT_EQ(Wizard_Message_Colour(53), QColor(255, 255, 0));
    EXPECT_EQ(Wizard_Message_Colour(54), QColor(0, 0, 255));
}

// ---- control opcodes ----------------------------------------------------------

struct Opcode_Case {
    const char* Name;
    std::vector<std::int32_t> Cells;
    QStringList Messages;   // texts shown, in order
    int Position;           // Wizard_Code_Pos when the run stops
    int Wait_Ms;            // the wait armed (0: none)
};

class Opcodes : public Install_Check, public ::testing::WithParamInterface<Opcode_Case> {};

TEST_P(Opcodes, RunAsTheirTableSays)
{
    const Opcode_Case& c = GetParam();
    Wizard_Code.fill(0);
    for (std::size_t k = 0; k < c.Cells.size(); ++k)
        Wizard_Code[k + 1] = c.Cells[k];
    Wizard_Code_Pos = 0;
    Wizard_Running = true;
    Wizard_Run();
    EXPECT_TRUE(Wizard_Hold);
    EXPECT_TRUE(Wizard_Running) << "a program that ends or waits leaves the check running";
    EXPECT_EQ(view.Shown, c.Messages);
    EXPECT_EQ(Wizard_Code_Pos, c.Position);
    EXPECT_EQ(timer.Enabled(), c.Wait_Ms > 0);
    if (c.Wait_Ms > 0) {
        EXPECT_EQ(timer.Interval(), c.Wait_Ms);
    }
    EXPECT_TRUE(popups.Texts.isEmpty());
}

const QString M20 = QStringLiteral("Factory settings are being installed");
const QString M21 = QStringLiteral("Petrol nozzles connection test is in progress.");

INSTANTIATE_TEST_SUITE_P(
    Interpreter, Opcodes,
    ::testing::Values(
        Opcode_Case{"End", {0}, {}, 1, 0},
        Opcode_Case{"Message", {8, 20, 2, 52}, {M20}, 5, 0},
        Opcode_Case{"Message_Without_Text", {8, 0, 3, 53}, {QString()}, 5, 0},
        Opcode_Case{"Jump_Onto_An_Opcode", {1, 7, 8, 20, 2, 52, 8, 21, 2, 52}, {M21}, 11, 0},
        Opcode_Case{"Skip", {2, 6, 8, 20, 2, 52, 8, 21, 2, 52}, {M21}, 11, 0},
        // Counter 0, limit 2: the body runs three times; the counter is 0 again.
        Opcode_Case{"Loop", {8, 20, 2, 52, 3, 4, 2, 0}, {M20, M20, M20}, 9, 0},
        Opcode_Case{"Wait_Holds_On_Its_Operand", {7, 3000, 8, 20, 2, 52}, {}, 2, 3000},
        // Condition 201 false (no detail text): on at the offset cell plus its offset.
        Opcode_Case{"Condition_False_Goes_By_Its_Offset", {201, 6, 8, 20, 2, 52, 0, 8, 21, 2, 52}, {M21}, 12, 0},
        Opcode_Case{"Noop_Zero_Ends", {8, 20, 2, 52, 0, 8, 21, 2, 52}, {M20}, 5, 0}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Install_Check, Loop_Counter_Starts_Afresh_When_The_Loop_Ends)
{
    Load({8, 20, 2, 52, 3, 4, 2, 0});
    Wizard_Run();
    EXPECT_EQ(Wizard_Code[8], 0);
    view.Shown.clear();
    Wizard_Code_Pos = 0;
    Wizard_Run();
    EXPECT_EQ(view.Shown.size(), 3);
}

TEST_F(Install_Check, Wait_Resumes_After_The_Cell_That_Follows_It)
{
    Load({7, 3000, 8, 20, 2, 52});
    Wizard_Run();
    EXPECT_TRUE(Check_Step_Waits()) << "no step while the wait runs";
    EXPECT_TRUE(view.Shown.isEmpty());
    Resume();
    EXPECT_FALSE(Check_Step_Waits());
    EXPECT_EQ(view.Shown, QStringList{M20});
}

TEST_F(Install_Check, Waits_Are_Shortened_By_The_Timing_Only)
{
    Load({7, 3000});
    Wizard_Run();
    EXPECT_EQ(timer.Interval(), 3000) << "the product waits the programs' times";
    Check_Times.Wait_Of = [](int ms) { return ms / 20; };
    Load({7, 3000});
    Wizard_Run();
    EXPECT_EQ(timer.Interval(), 150);
}

TEST_F(Install_Check, Conditions_Offsets_Forward_And_Back)
{
    // Condition 201 true (a detail text): on right after the offset cell.
    Wizard_Value_Text = QStringLiteral("N2");
    Load({201, 6, 8, 20, 2, 52, 0, 8, 21, 2, 52});
    Wizard_Run();
    EXPECT_EQ(view.Shown, QStringList{M20});

    // A negative offset returns to the wait two cells before the condition.
    view.Shown.clear();
    TempVap_Current = 209;
    Load({7, 300, 203, -3, 8, 20, 2, 52});
    Wizard_Run();
    EXPECT_EQ(Wizard_Code_Pos, 2);
    Resume();
    EXPECT_EQ(Wizard_Code_Pos, 2) << "still too cold: waits again";
    EXPECT_TRUE(view.Shown.isEmpty());
    TempVap_Current = 210;
    Resume();
    EXPECT_EQ(view.Shown, QStringList{M20});
}

TEST_F(Install_Check, Conditions_Are_True_As_Their_Table_Says)
{
    const auto result = [](std::int32_t condition) {
        Load({condition, 3, 25, 0});
        Wizard_Value_Text = QStringLiteral("x");
        Wizard_Run();
        // True: on right after the offset cell, where action 25 clears the text.
        return Wizard_Value_Text.isEmpty();
    };
    ACB_Completed = false;
    EXPECT_TRUE(result(200));
    ACB_Completed = true;
    EXPECT_FALSE(result(200));
    EXPECT_TRUE(result(201));
    Wizard_Data_Saved = false;
    EXPECT_TRUE(result(202));
    Wizard_Data_Saved = true;
    EXPECT_FALSE(result(202));
    EXPECT_FALSE(Wizard_Data_Saved) << "condition 202 clears the flag either way";
    TempVap_Current = 210;
    EXPECT_TRUE(result(203));
    TempVap_Current = 499;
    EXPECT_FALSE(result(204));
    TempVap_Current = 500;
    EXPECT_TRUE(result(204));
}

TEST_F(Install_Check, Next_Step_Runs_The_New_Program_In_The_Same_Run)
{
    Wizard_Steps[1] = 33;
    Wizard_Step_Pos = 0;
    Load({5});
    Wizard_Run();
    EXPECT_EQ(Wizard_Step_Pos, 1);
    EXPECT_EQ(view.Shown, QStringList{Msg(22)});
    EXPECT_EQ(timer.Interval(), 2000);
    EXPECT_EQ(Wizard_Code_Pos, 6);
}

// ---- program errors: every bound -------------------------------------------------

struct Error_Case {
    const char* Name;
    std::vector<std::int32_t> Cells;
    int Position;            // reported
    std::int32_t Value;      // reported
};

class Program_Errors : public Install_Check, public ::testing::WithParamInterface<Error_Case> {};

TEST_P(Program_Errors, End_The_Check_Through_Its_Failure_Ending)
{
    const Error_Case& c = GetParam();
    Wizard_Code.fill(0);
    for (std::size_t k = 0; k < c.Cells.size(); ++k)
        Wizard_Code[k + 1] = c.Cells[k];
    Wizard_Code_Pos = 0;
    Wizard_Running = true;
    Work_Mode = 4;  // the car on gas: the ending must put it back
    Wizard_Run();
    Expect_Failure(QStringLiteral("Error In Script"));
    ASSERT_EQ(popups.Texts.size(), 1);
    EXPECT_EQ(popups.Texts[0], QStringLiteral("Error In Script\n\rScript number : %1\n\rScript : %2")
                                   .arg(c.Position)
                                   .arg(c.Value));
    EXPECT_EQ(popups.Messages[0].section(QLatin1Char('|'), 2), QStringLiteral("0")) << "blue, untranslated";
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_TRUE(Petrol_Mode_Owed);
}

std::vector<std::int32_t> Filled(std::int32_t cell, int count, std::initializer_list<std::int32_t> tail = {})
{
    std::vector<std::int32_t> cells(static_cast<std::size_t>(count), cell);
    cells.insert(cells.end(), tail);
    return cells;
}

INSTANTIATE_TEST_SUITE_P(
    Interpreter, Program_Errors,
    ::testing::Values(
        // Cells the interpreter never executes: stepping back onto them would
        // read them for ever.
        Error_Case{"Opcode_4", {4}, 1, 4}, Error_Case{"Opcode_6", {6}, 1, 6},
        Error_Case{"Opcode_9", {9}, 1, 9}, Error_Case{"Opcode_19", {19}, 1, 19},
        Error_Case{"Opcode_After_A_Message", {8, 20, 2, 52, 12}, 5, 12},
        // Actions and conditions without a routine, values of no kind.
        Error_Case{"Action_30", {30}, 1, 30}, Error_Case{"Action_45", {45}, 1, 45},
        Error_Case{"Action_101", {101}, 1, 101}, Error_Case{"Action_199", {199}, 1, 199},
        Error_Case{"Condition_205", {205, 2}, 1, 205}, Error_Case{"Condition_254", {254, 2}, 1, 254},
        Error_Case{"Value_255", {255}, 1, 255}, Error_Case{"Value_Negative", {-1}, 1, -1},
        // Targets outside the program.
        Error_Case{"Jump_To_0", {1, 0}, 0, 0}, Error_Case{"Jump_To_101", {1, 101}, 101, 0},
        Error_Case{"Jump_Negative", {1, -5}, -5, 0},
        Error_Case{"Jump_Operand_Past_The_End", Filled(25, 99, {1}), 100, 1},
        Error_Case{"Skip_Past_The_End", {2, 100}, 101, 0}, Error_Case{"Skip_Before_The_Start", {25, 2, -3}, -1, 0},
        Error_Case{"Loop_Back_Before_The_Start", {3, 5, 2, 0}, -4, 0},
        Error_Case{"Loop_Operands_Past_The_End", Filled(25, 98, {3, 1}), 99, 3},
        Error_Case{"Loop_Limit_Too_Large", {3, 0, 101, 0}, 1, 3},
        Error_Case{"Loop_Counter_Outside_Its_Limit", {3, 0, 5, -7}, 1, 3},
        Error_Case{"Condition_Offset_Past_The_End", Filled(25, 99, {201}), 100, 201},
        Error_Case{"Condition_Target_Before_The_Start", {201, -5}, -3, 0},
        // A program without its end runs past its last cell.
        Error_Case{"Past_Cell_100", Filled(25, 100), 101, 0},
        // Operands outside their tables.
        Error_Case{"Wait_0", {7, 0}, 1, 7}, Error_Case{"Wait_Negative", {7, -300}, 1, 7},
        Error_Case{"Wait_Too_Long", {7, 600001}, 1, 7}, Error_Case{"Message_Picture_5", {8, 20, 5, 52}, 1, 8},
        Error_Case{"Message_Colour_50", {8, 20, 2, 50}, 1, 8}, Error_Case{"Message_Code_256", {8, 256, 2, 52}, 1, 8},
        // A loop that never waits: the run's cap.
        Error_Case{"Loop_Without_Wait", {25, 1, 1}, 1, 25}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Install_Check, Step_Positions_Are_Bounded)
{
    // Past the twentieth step: twenty steps that each go on to the next.
    Wizard_Steps.fill(22);
    Wizard_Step_Pos = 0;
    Load({5});
    Wizard_Run();
    Expect_Failure(QStringLiteral("Error In Script"));
    ASSERT_EQ(popups.Texts.size(), 1);
    EXPECT_EQ(popups.Texts[0], QStringLiteral("Error In Script\n\rScript number : 21\n\rScript : 0"));

    // An unwritten step cell, and a step code without a program.
    for (const std::int32_t code : {0, 23, 30, 46, 99, 104, -1}) {
        Check_Reset();
        Wizard_Steps.fill(0);
        Wizard_Steps[1] = 22;
        Wizard_Steps[2] = code;
        Wizard_Step_Pos = 0;
        Load({5});
        Wizard_Run();
        Expect_Failure(QStringLiteral("Error In Script"));
        EXPECT_EQ(Wizard_Step_Pos, 2) << code;
    }
}

TEST_F(Install_Check, Error_In_Script_Is_Shown_Again_In_Each_Run)
{
    for (int run = 1; run <= 2; ++run) {
        Start_Press();
        ASSERT_TRUE(Wizard_Running);
        Load({12});
        Wizard_Run();
        EXPECT_FALSE(Wizard_Running);
        EXPECT_EQ(popups.Texts.size(), run) << "run " << run;
    }
}

TEST_F(Install_Check, A_Built_Program_Leaves_No_Cell_Of_The_Last_One)
{
    Wizard_Code.fill(25);
    Wizard_Steps[1] = 33;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    int last = 0;
    for (int k = 1; k <= Wizard_Code_Cells; ++k)
        if (Wizard_Code[static_cast<std::size_t>(k)] != 0)
            last = k;
    EXPECT_EQ(last, 16) << "step 33's seven cells and the nine of its success tail, then zeros";
    EXPECT_EQ(Wizard_Code_Pos, 0);
}

// ---- the step list --------------------------------------------------------------

struct List_Case {
    const char* Name;
    bool Engine;
    std::int32_t Manifold;
    bool Sensitiv_On;
    bool Virtual;
    bool Detect_On;
    std::vector<std::int32_t> Steps;
};

class Step_Lists : public Install_Check, public ::testing::WithParamInterface<List_Case> {};

TEST_P(Step_Lists, Follow_The_Configuration_And_The_Engine)
{
    const List_Case& c = GetParam();
    Engine_Running = c.Engine;
    PressureCollector_Current = c.Manifold;
    RPM_Sensitiv_On = c.Sensitiv_On;
    Configuration.RPM_Virtual = c.Virtual;
    Inject_Detect_On = c.Detect_On;
    Wizard_Running = true;
    Wizard_Build_Steps();
    std::vector<std::int32_t> steps;
    for (int k = 1; k <= Wizard_Step_Cells && Wizard_Steps[static_cast<std::size_t>(k)] != 0; ++k)
        steps.push_back(Wizard_Steps[static_cast<std::size_t>(k)]);
    EXPECT_EQ(steps, c.Steps);
    EXPECT_EQ(Wizard_Step_Pos, 1) << "the first step is built";
    EXPECT_EQ(Wizard_Code[1], 20);
}

INSTANTIATE_TEST_SUITE_P(
    Build, Step_Lists,
    ::testing::Values(
        List_Case{"Running_Prescaler_Only", true, 38, false, false, true,
                  {21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 40, 42, 44, 45, 100}},
        List_Case{"Running_Threshold", true, 38, true, false, false,
                  {21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 43, 45, 100}},
        List_Case{"Running_Virtual_RPM", true, 38, true, true, true,
                  {21, 22, 31, 32, 33, 34, 35, 37, 36, 38, 39, 40, 42, 44, 45, 100}},
        // Engine off with manifold pressure: the RPM step first, whatever RPM_Virtual says.
        List_Case{"Stopped_Threshold", false, 100, true, true, true,
                  {21, 22, 31, 43, 32, 33, 34, 35, 37, 36, 38, 39, 40, 42, 45, 100}},
        List_Case{"Stopped_Prescaler_Only", false, 100, false, false, false,
                  {21, 22, 31, 44, 32, 33, 34, 35, 37, 36, 38, 39, 41, 42, 45, 100}},
        // Engine off and no manifold pressure: exactly these, nothing after.
        List_Case{"Stopped_No_Manifold", false, 0, true, false, true, {21, 22, 31, 103}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Install_Check, A_Stopped_Engine_Without_Manifold_Pressure_Gets_Only_The_Factory_Settings)
{
    Engine_Running = false;
    PressureCollector_Current = 0;
    // What the ECU held at Start: not the factory's.
    Configuration.Inject_Type = QStringLiteral("MATRIX");
    Configuration.Inject_Num = 5;
    Read_ECU();
    const Configuration_Class found = Configuration;
    Start_Press();
    // Steps 21, 22 and 31 with the ECU saving each write.
    for (int answer = 0; answer < 40 && Wizard_Running; ++answer) {
        Wizard_Data_Saved = true;
        Resume();
    }
    EXPECT_EQ(Wizard_Step_Pos, 4);
    // The factory configuration went out; the failure gives back what Start found.
    Expect_Failure(Msg(Msg_Engine_PressColl_Off) + QLatin1Char(' ') + Lang_Text(QStringLiteral("MSG_Configuration_Given_Back")));
    EXPECT_EQ(Configuration.Inject_Type, found.Inject_Type);
    EXPECT_EQ(Configuration.Inject_Num, found.Inject_Num);
    EXPECT_EQ(Configuration.PG_Temper, found.PG_Temper);
    EXPECT_FALSE(Msg(Msg_Engine_PressColl_Off).isEmpty()) << "the installer is told why";
    EXPECT_EQ(view.Forced, 0u);
    EXPECT_NE(Pending_Command, Cmd_Gas_Fors);
}

// ---- actions: the tests and their limits -------------------------------------------

TEST(Install_Check_Tests, Petrol_Injectors_Name_The_Silent_Ones)
{
    const test_support::Profile_Scope profile(Program_Profile::Installer());
    const QString lead = Msg(Msg_Err_Petrol_Inject);
    const struct {
        std::array<std::int32_t, 8> Times;
        int Cylinders;
        QString Text;
    } cases[] = {
        {{2710, 2693, 2704, 2688, 0, 0, 0, 0}, 4, {}},
        {{2710, 0, 2704, 2688, 2699, 0, 0, 0}, 6, lead + ": N2 N6"},
        {{2710, 2693, 2704, 2688, 0, 0, 0, 0}, 5, lead + ": N5"},
        // Cylinder 5's time of 0 in a four-cylinder engine is nothing to report.
        {{2710, 2693, 2704, 2688, 0, 2000, 0, 0}, 4, {}},
        // Seven cylinders: 7 and 8 are not tested.
        {{2710, 2693, 2704, 2688, 2700, 2701, 0, 0}, 7, {}},
        {{0, 2693, 2704, 2688, 2700, 2701, 2702, 0}, 8, lead + ": N1 N8"},
        {{0, 0, 0, 0, 0, 0, 0, 0}, 8, lead + ": N1 N2 N3 N4 N5 N6 N7 N8"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Petrol_Injectors_Text(c.Times, c.Cylinders), c.Text) << c.Cylinders;
}

TEST(Install_Check_Tests, Temperatures_And_Sensor_Pressures_Hold_Both_Ends)
{
    const test_support::Profile_Scope profile(Program_Profile::Installer());
    EXPECT_EQ(Temperatures_Text(-500, 1500), QString());
    EXPECT_EQ(Temperatures_Text(1500, -500), QString());
    EXPECT_EQ(Temperatures_Text(-501, 200), "Sensor of reducer temperature is defective.");
    EXPECT_EQ(Temperatures_Text(1501, 200), "Sensor of reducer temperature is defective.");
    EXPECT_EQ(Temperatures_Text(200, 1501), "Sensor of gas temperature is defective.");
    EXPECT_EQ(Temperatures_Text(-8730, -8730), "Sensor of reducer temperature is defective.")
        << "both out: the reducer's alone";
    EXPECT_EQ(Pressures_Text(10, 300), QString());
    EXPECT_EQ(Pressures_Text(9, 38), "Sensor of reducer pressure is defective.");
    EXPECT_EQ(Pressures_Text(301, 38), "Sensor of reducer pressure is defective.");
    EXPECT_EQ(Pressures_Text(138, 9), "Sensor of manifold pressure is defective.");
    EXPECT_EQ(Pressures_Text(138, 301), "Sensor of manifold pressure is defective.");
}

TEST(Install_Check_Tests, Pressure_Ranges_Pass_At_Their_Limits_And_Fail_Past_Them)
{
    const test_support::Profile_Scope profile(Program_Profile::Installer());
    const struct {
        Press_Kind Kind;
        std::int32_t Low, High;
    } ranges[] = {{Press_Kind::Reducer, 120, 160}, {Press_Kind::Manifold, 20, 60}, {Press_Kind::Differential, 80, 120}};
    for (const auto& r : ranges) {
        EXPECT_TRUE(Check_Press_Value(r.Kind, r.Low).Passed);
        EXPECT_TRUE(Check_Press_Value(r.Kind, r.High).Passed);
        EXPECT_FALSE(Check_Press_Value(r.Kind, r.Low - 1).Passed);
        EXPECT_FALSE(Check_Press_Value(r.Kind, r.High + 1).Passed);
    }
    EXPECT_EQ(Check_Press_Value(Press_Kind::Reducer, 160).Text, " <<1.6 (bar)>> ");
    EXPECT_EQ(Check_Press_Value(Press_Kind::Reducer, 161).Text,
              "Pressure in reducer is not within the prescribed limits. <<1.61 (bar)>> "
              "Verify pressure sensor and proper connection.");
    EXPECT_EQ(Check_Press_Value(Press_Kind::Differential, 79).Text,
              "Differential pressure is not within the prescribed limits <<0.79 (bar)>> "
              "Verify pressure in reducer and manifold.");
}

TEST(Install_Check_Tests, Tightness_Allows_A_Tenth_Of_A_Bar_Either_Way)
{
    EXPECT_TRUE(Tightness_Holds(138, 128));
    EXPECT_TRUE(Tightness_Holds(138, 148));
    EXPECT_FALSE(Tightness_Holds(138, 127));
    EXPECT_FALSE(Tightness_Holds(138, 149)) << "a rise fails as a drop does";
}

TEST(Install_Check_Tests, Sensitivity_Threshold_Steps_By_One_Rule)
{
    const auto walk = [](int from, bool up, int steps) {
        std::vector<int> seen;
        int p = from;
        for (int k = 0; k < steps; ++k)
            seen.push_back(p = RPM_Set_Sensitiv_Step(p, up));
        return seen;
    };
    EXPECT_EQ(walk(9, true, 4), (std::vector<int>{10, 20, 30, 40}));
    EXPECT_EQ(walk(290, true, 3), (std::vector<int>{300, 350, 400}));
    EXPECT_EQ(walk(300, false, 3), (std::vector<int>{290, 280, 270}));
    EXPECT_EQ(walk(20, false, 6), (std::vector<int>{10, 9, 8, 7, 6, 5}));
    EXPECT_EQ(walk(6, false, 2), (std::vector<int>{5, 5})) << "the minimum holds";
    EXPECT_EQ(walk(1990, true, 2), (std::vector<int>{2000, 2000}));
    // Values off the grid, as the ECU may hold them, reach the grid's switch points.
    EXPECT_EQ(walk(7, true, 4), (std::vector<int>{8, 9, 10, 20}));
    EXPECT_EQ(walk(13, true, 1), (std::vector<int>{20}));
    EXPECT_EQ(walk(13, false, 2), (std::vector<int>{10, 9}));
    EXPECT_EQ(walk(333, false, 2), (std::vector<int>{300, 290}));
    // The activation's step is the click's: an up step from there.
    for (const int p : {5, 7, 9, 10, 13, 290, 299, 300, 333, 1999})
        EXPECT_EQ(p + RPM_Set_Sensitiv_Increment(p) - (p < 10 ? 0 : p < 300 ? p % 10 : p % 50),
                  RPM_Set_Sensitiv_Step(p, true))
            << p;
}

// ---- actions on the ECU ------------------------------------------------------------

TEST_F(Install_Check, Switch_To_Petrol_Waits_Only_When_Not_On_Petrol)
{
    view.Forced = 1;
    Load({21});
    Wizard_Run();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(view.Forced, 0u);

    Work_Mode = 4;
    Load({21});
    Wizard_Run();
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_TRUE(Petrol_Mode_Owed) << "owed until the ECU answers it";
    EXPECT_TRUE(timer.Enabled());
    // Another test of the process may have left settings with its own delay.
    const int reply_delay = Settings ? Settings->Reply_Delay : 60;
    EXPECT_EQ(timer.Interval(), reply_delay + 500) << "the reply delay and 500 ms";
}

TEST_F(Install_Check, Switch_To_Gas_Forces_Cylinder_One_On_A_Running_Engine_Only)
{
    Work_Mode = 4;
    Load({23});
    Wizard_Run();
    EXPECT_EQ(Pending_Command, 0) << "already on gas";

    Work_Mode = 1;
    Load({23});
    Wizard_Run();
    EXPECT_EQ(view.Forced, 1u);
    EXPECT_EQ(Pending_Command, Cmd_Gas_Fors);
    EXPECT_TRUE(timer.Enabled());

    Check_Reset();
    view.Forced = 0;
    Pending_Command = 0;
    Engine_Running = false;
    Load({23});
    Wizard_Run();
    Expect_Failure(Msg(Msg_Engine_Off));
    EXPECT_EQ(view.Forced, 0u);
    EXPECT_NE(Pending_Command, Cmd_Gas_Fors) << "no gas on a stopped engine";
}

TEST_F(Install_Check, Tightness_Never_Passes_On_Petrol)
{
    // The switch to gas was not carried out: the reference would be taken on petrol.
    Work_Mode = 1;
    PressureVap_Current = 138;
    Load({41, 42});
    Wizard_Run();
    Expect_Failure(Msg(62));

    // On gas: a change of 0.10 bar passes, 0.11 fails.
    for (const auto& [now, passes] : {std::pair{128, true}, std::pair{127, false}}) {
        Check_Reset();
        Work_Mode = 4;
        PressureVap_Current = 138;
        Load({41, 21, 7, 10000, 42, 8, 107, 4, 54});
        Wizard_Run();  // the reference; back to petrol
        Resume();      // ten seconds closed
        PressureVap_Current = now;
        Resume();
        if (passes)
            EXPECT_EQ(view.Text, Msg(107)) << now;
        else
            Expect_Failure(Msg(62));
    }
}

TEST_F(Install_Check, Temperature_Sensors_Without_The_Table_Fail_With_Its_Message)
{
    Table_File_OK = false;
    TempVap_Current = 0;
    TempGas_Current = 0;
    Load({32, 8, 102, 4, 54});
    Wizard_Run();
    Expect_Failure(Temperature_Warning_Text());
}

TEST_F(Install_Check, Heating_Waits_Are_Bounded)
{
    // Without the temperature table no temperature ever arrives.
    Table_File_OK = false;
    Wizard_Value_Text = QStringLiteral("21°C");
    Load({7, 300, 203, -3});
    Wizard_Run();
    Resume();
    Expect_Failure(Temperature_Warning_Text());

    // A reducer that never warms: the bound's failure, with the temperature reached.
    Check_Reset();
    Table_File_OK = true;
    Check_Times.Heat_Wait_Ms = 0;
    TempVap_Current = 325;
    Wizard_Steps[1] = 42;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();  // to petrol (already), the message, the wait
    Resume();
    const QString degree = Lang_Text(QStringLiteral("Dim_Degree_Short"));
    Expect_Failure(QStringLiteral("Required temperature of reducer has not been reached: 50") + degree + " <<32.5"
                   + degree + ">>");
}

// ---- endings: one each, on petrol -----------------------------------------------------

// The check with gas forced on cylinder 1, held in step 34's wait.
void Force_Gas_In_Step_34()
{
    Wizard_Steps.fill(0);
    Wizard_Steps[1] = 34;
    Wizard_Steps[2] = 100;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
}

struct Ending_Case {
    const char* Name;
    void (*End)(TTimer& wait);
    QString (*Text)();
};

void PrintTo(const Ending_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Endings : public Install_Check, public ::testing::WithParamInterface<Ending_Case> {};

TEST_P(Endings, Leave_The_ECU_On_Petrol_With_The_Buttons_Up)
{
    Force_Gas_In_Step_34();
    ASSERT_EQ(view.Forced, 1u);
    ASSERT_EQ(Pending_Command, Cmd_Gas_Fors);
    Work_Mode = 4;
    GetParam().End(timer);
    EXPECT_FALSE(Wizard_Running);
    EXPECT_EQ(view.Text, GetParam().Text());
    EXPECT_EQ(view.Forced, 0u);
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_FALSE(view.Wait_Shown);
    EXPECT_EQ(view.Start_Caption, "START");
    EXPECT_TRUE(view.Start_Enabled);
    EXPECT_FALSE(view.Start_Down);
    // Whatever comes after, nothing of the check runs again.
    Pending_Command = 0;
    timer.Set_Enabled(false);
    Wizard_Run();
    Check_Engine_Off();
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(view.Text, GetParam().Text());
}

INSTANTIATE_TEST_SUITE_P(
    Check, Endings,
    ::testing::Values(
        // Step 34 passes, its success tail, then the final step.
        Ending_Case{"Success",
                    [](TTimer& wait) {
                        for (int answer = 0; answer < 10 && Wizard_Running; ++answer) {
                            wait.Set_Enabled(false);
                            Wizard_Run();
                        }
                    },
                    [] { return Msg(Msg_Completion); }},
        Ending_Case{"Failure", [](TTimer&) { Wizard_Fail(); }, [] { return Failed(QString()); }},
        Ending_Case{"Stop", [](TTimer&) { Start_Press(); }, [] { return Msg(Msg_Stopped); }},
        Ending_Case{"Engine_Off", [](TTimer&) { Check_Engine_Off(); }, [] { return Failed(Msg(Msg_Engine_Off)); }},
        Ending_Case{"Link_Lost_Then_Identified",
                    [](TTimer&) {
                        Check_Link_Lost();
                        Wizard_Stop();
                    },
                    [] { return Msg(Msg_Stopped); }},
        Ending_Case{"Program_Closed", [](TTimer&) { Check_Close(); }, [] { return Msg(Msg_Stopped); }}),
    [](const auto& info) { return std::string(info.param.Name); });

// ---- what the ending gives back: the ECU's image, not the record ------------------

// Start copies what the ECU holds (its image): the ending gives back that
// copy's configuration, curve and factors, whatever the record shows (here
// other values, as no window's edit: a record out of step with the ECU), to
// the ECU the copy is of only. The link's side is played by hand: each
// write starts, and ends when the test says.
class Check_Gives_Back_The_ECU : public Install_Check {
protected:
    void SetUp() override
    {
        Install_Check::SetUp();
        ECU_Image_Identified({QStringLiteral("ZArivozo6"), QStringLiteral("2014.03.21"), QStringLiteral("6.50"), 10, 20});
        // What the ECU holds, read from it: not the factory's, nor the default curve.
        Configuration.Inject_Type = QStringLiteral("MATRIX");
        Configuration.PG_RPM = 1700;
        Configuration.GP_Time = 17;
        CLB_Last_Point = CLB_Last_Point_Nine;
        for (std::size_t i = 0; i < CLB_Points_Max; ++i) {
            CLB_Petrol_Point[i] = 1000 + 1500 * static_cast<std::int32_t>(i);
            CLB_Gas_Point[i] = 1337 + 1811 * static_cast<std::int32_t>(i);
        }
        CLB_Idle_Point = 3;
        Inject_Factor = {0x83, 0x77, 0x8C, 0x7D, 0x85, 0x75};
        Read_ECU();
        ecu = Configuration;
        ecu_petrol = CLB_Petrol_Point;
        ecu_gas = CLB_Gas_Point;
        ecu_factors = Inject_Factor;
        // The record says otherwise.
        Configuration.PG_RPM = 2300;
        Configuration.GP_Time = 5;
        CLB_Gas_Point[4] += 900;
        CLB_Idle_Point = 5;
        Inject_Factor = {101, 102, 103, 104, 105, 106};
        // A stopped engine without manifold pressure: the factory settings,
        // then the failure ending, which gives back.
        Engine_Running = false;
        PressureCollector_Current = 0;
    }

    void TearDown() override
    {
        Transmit_Busy = false;
        Install_Check::TearDown();
    }

    // Start, and every answer until the ending: each write saved.
    void Run_Factory_Settings()
    {
        Start_Press();
        ASSERT_TRUE(Wizard_Running);
        for (int answer = 0; answer < 40 && Wizard_Running; ++answer) {
            Wizard_Data_Saved = true;
            Resume();
        }
        ASSERT_FALSE(Wizard_Running);
        ASSERT_TRUE(Check_Holds_Factory_Values());
    }

    // The write on its way ends, gone out whole or not: the link has served
    // the requests it was asked for.
    static void Write_Ends(bool written)
    {
        Transmit_Busy = false;
        Pending_Command = 0;
        Next_Command = 0;
        if (Check_Give_Back_Writing())
            Check_Give_Back_Write_Ended(written);
    }

    // The configuration given back has gone out whole; the curve's write has begun.
    void Configuration_Back()
    {
        Write_Ends(true);
        ASSERT_TRUE(test_support::Wait_Until([] { return Check_Give_Back_Writing(); }));
        ASSERT_EQ(Transmit_Kind, Cmd_Transmit_CFG);
        Write_Ends(true);
        ASSERT_TRUE(test_support::Wait_Until([] { return Check_Give_Back_Writing(); }));
    }

    // The curve's write has begun, with what the ECU held at Start.
    void Expect_Curve_Write_Of_The_ECU()
    {
        EXPECT_TRUE(Check_Give_Back_Writing()) << view.Text.toStdString();
        EXPECT_EQ(Transmit_Kind, Cmd_Transmit_CLB);
        EXPECT_EQ(CLB_Petrol_Point, ecu_petrol);
        EXPECT_EQ(CLB_Gas_Point, ecu_gas);
        EXPECT_EQ(CLB_Idle_Point, 3);
        EXPECT_EQ(Inject_Factor, ecu_factors) << "the factors the ECU held, never the record's";
    }

    Configuration_Class ecu;
    std::array<std::int32_t, CLB_Points_Max> ecu_petrol{};
    std::array<std::int32_t, CLB_Points_Max> ecu_gas{};
    std::array<std::uint8_t, Inject_Factor_Count> ecu_factors{};
};

TEST_F(Check_Gives_Back_The_ECU, What_It_Held_Not_What_The_Record_Shows)
{
    Run_Factory_Settings();
    EXPECT_EQ(Inject_Factor, ecu_factors) << "the default curve went out with the ECU's factors";
    // At once in the record and the panel, the configuration as the ECU held it.
    EXPECT_EQ(Configuration.PG_RPM, 1700);
    EXPECT_EQ(Configuration.GP_Time, 17);
    EXPECT_EQ(Configuration.Inject_Type, QStringLiteral("MATRIX"));
    Configuration_Back();
    Expect_Curve_Write_Of_The_ECU();
    Write_Ends(true);
    EXPECT_TRUE(view.Text.endsWith(Lang_Text(QStringLiteral("MSG_Configuration_Back")))) << view.Text.toStdString();
    EXPECT_FALSE(Check_Holds_Factory_Values());
}

// The record holds the curve found at Start while the ECU holds the default
// one: the curve goes back all the same. A curve write cut by the cable goes
// again once the ECU answers, though the ECU was said to hold it.
TEST_F(Check_Gives_Back_The_ECU, The_Curve_Whatever_The_Record_Holds_And_Again_After_A_Cut)
{
    Run_Factory_Settings();
    CLB_Petrol_Point = ecu_petrol;
    CLB_Gas_Point = ecu_gas;
    CLB_Idle_Point = 3;
    Configuration_Back();
    Expect_Curve_Write_Of_The_ECU();

    // The cable goes in the middle of it; it comes back.
    ECU_Connected = false;
    Write_Ends(false);
    EXPECT_TRUE(view.Text.endsWith(Lang_Text(QStringLiteral("MSG_Configuration_Back_Waits"))))
        << view.Text.toStdString();
    EXPECT_TRUE(Check_Holds_Factory_Values());
    Transmit_Kind = 0;
    ECU_Connected = true;
    ASSERT_TRUE(test_support::Wait_Until([] { return Check_Give_Back_Writing(); }, 5000)) << view.Text.toStdString();
    Expect_Curve_Write_Of_The_ECU();
    Write_Ends(true);
    EXPECT_TRUE(view.Text.endsWith(Lang_Text(QStringLiteral("MSG_Configuration_Back")))) << view.Text.toStdString();
}

// The RPM setting waits for its answer as another ECU is identified: the
// dialog goes as its Cancel would, nothing goes back to that ECU, and no
// Continue runs the check on it.
TEST_F(Check_Gives_Back_The_ECU, Nor_As_The_RPM_Setting_Waits_For_Its_Answer)
{
    Engine_Running = true;
    PressureCollector_Current = 38;
    RPM_Sensitiv_On = true;
    Start_Press();
    ASSERT_TRUE(Wizard_Running);
    // On to the RPM step, the factory configuration sent.
    Wizard_Steps.fill(0);
    Wizard_Steps[1] = 43;
    Wizard_Steps[2] = 45;
    Wizard_Steps[3] = 100;
    Wizard_Step_Pos = 0;
    check_parts::run.Factory_Configuration_Sent = true;
    Wizard_Next_Step();
    Wizard_Run();
    ASSERT_TRUE(check_parts::run.RPM_Set_Offered);
    ASSERT_TRUE(Check_Holds_Factory_Values());
    Pending_Command = 0;
    ECU_Image_Identified({QStringLiteral("ZOtherCar"), QStringLiteral("2019.11.05"), QStringLiteral("4.52"), 0, 0});
    Check_Other_ECU_Answers();
    EXPECT_FALSE(check_parts::run.RPM_Set_Offered);
    EXPECT_FALSE(Check_Holds_Factory_Values());
    EXPECT_EQ(view.Edit_Windows, 1);
    EXPECT_TRUE(view.Text.endsWith(Lang_Text(QStringLiteral("MSG_Configuration_Not_Back_Other_ECU"))))
        << view.Text.toStdString();
    EXPECT_FALSE(check_parts::run.Give_Back_Owed.has_value());
    EXPECT_NE(Configuration.PG_RPM, 1700) << "nothing of the checked car in the record";
    RPM_Current = 812;
    RPM_Set_Continue();
    EXPECT_FALSE(Wizard_Running);
    QTest::qWait(100);
    EXPECT_NE(Pending_Command, Cmd_Transmit_CFG);
    EXPECT_FALSE(Check_Give_Back_Writing());
}

// Another ECU is identified: nothing found at Start goes to it, nor into the
// record that shows it; the panel says why, a close does not wait, and its
// report says what the checked ECU keeps. The cable out while the check runs
// (its ending finds the other ECU), or while its give-back waits.
struct Other_ECU_Case {
    const char* Name;
    bool Before_The_Ending;
};

void PrintTo(const Other_ECU_Case& c, std::ostream* os)
{
    *os << c.Name;
}

class Check_Gives_Nothing_To_Another_ECU : public Check_Gives_Back_The_ECU,
                                           public ::testing::WithParamInterface<Other_ECU_Case> {};

TEST_P(Check_Gives_Nothing_To_Another_ECU, Of_What_It_Found)
{
    Engine_Running = true;
    PressureCollector_Current = 38;
    Start_Press();
    for (int answer = 0; answer < 40 && Wizard_Running && Wizard_Step_Pos < 4; ++answer) {
        Wizard_Data_Saved = true;
        Resume();
    }
    ASSERT_TRUE(Wizard_Running);
    ASSERT_EQ(Wizard_Step_Pos, 4) << "the factory settings went out";
    const Configuration_Class factory = Configuration;
    ASSERT_NE(factory.PG_RPM, ecu.PG_RPM);
    // The link drops what was queued when the ECU goes.
    ECU_Connected = false;
    Pending_Command = 0;
    Next_Command = 0;
    Check_Link_Lost();
    const auto other_answers = [] {
        ECU_Image_Identified(
            {QStringLiteral("ZOtherCar"), QStringLiteral("2019.11.05"), QStringLiteral("1.70"), 0, 0});
        Check_Other_ECU_Answers();
        ECU_Connected = true;
    };
    if (GetParam().Before_The_Ending) {
        other_answers();
        Wizard_Stop();
        EXPECT_EQ(Configuration.PG_RPM, factory.PG_RPM) << "the checked car's never reaches the record";
    } else {
        Wizard_Stop();
        ASSERT_TRUE(Check_Holds_Factory_Values());
        other_answers();
    }
    ASSERT_FALSE(Wizard_Running);
    Transmit_Busy = false;
    Transmit_Kind = 0;
    Check_Give_Back_Again();
    QTest::qWait(200);
    EXPECT_FALSE(Check_Give_Back_Writing());
    for (const std::uint8_t write : {Cmd_Transmit_CFG, Cmd_Transmit_CLB}) {
        EXPECT_NE(Transmit_Kind, write);
        EXPECT_NE(Pending_Command, write);
    }
    EXPECT_TRUE(view.Text.startsWith(Msg(Msg_Stopped))) << view.Text.toStdString();
    EXPECT_TRUE(view.Text.endsWith(Lang_Text(QStringLiteral("MSG_Configuration_Not_Back_Other_ECU"))))
        << view.Text.toStdString();
    EXPECT_FALSE(Check_Holds_Factory_Values()) << "a close does not wait for the other ECU";
    const QString report = Check_Not_Given_Back_Report();
    EXPECT_TRUE(report.contains(QStringLiteral("factory configuration"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("default calibration curve"))) << report.toStdString();
    EXPECT_TRUE(report.contains(QStringLiteral("ZArivozo6 6.50"))) << report.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Check, Check_Gives_Nothing_To_Another_ECU,
                         ::testing::Values(Other_ECU_Case{"Cable_Out_While_It_Runs", true},
                                           Other_ECU_Case{"Cable_Out_While_The_Give_Back_Waits", false}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Install_Check, A_Pulled_Cable_Owes_Petrol_At_Once)
{
    Force_Gas_In_Step_34();
    ECU_Connected = false;
    Pending_Command = 0;
    Check_Link_Lost();
    EXPECT_TRUE(Wizard_Running) << "the check waits for the ECU to come back";
    EXPECT_EQ(view.Text, Failed(Msg(Msg_Err_Connect)));
    EXPECT_TRUE(Petrol_Mode_Owed);
    EXPECT_EQ(view.Forced, 0u);
}

TEST_F(Install_Check, The_Engine_Off_Failure_Never_Ends_A_Check_Twice)
{
    Load({8, 0, 3, 53, 24, 100});
    Wizard_Value_Text = QStringLiteral("No impulses");
    Wizard_Run();
    ASSERT_FALSE(Wizard_Running);
    const QString result = view.Text;
    const int shown = view.Shown.size();
    Check_Engine_Off();
    EXPECT_EQ(view.Text, result);
    EXPECT_EQ(view.Shown.size(), shown);
    Wizard_Fail();
    EXPECT_EQ(view.Text, result);
}

TEST_F(Install_Check, Start_Needs_An_ECU_This_Program_Serves_With_What_It_Holds_Read)
{
    Map_Ctrl_Supported = false;
    Start_Press();
    EXPECT_FALSE(Wizard_Running);
    Map_Ctrl_Supported = true;
    ECU_Connected = false;
    Start_Press();
    EXPECT_FALSE(Wizard_Running);
    ECU_Connected = true;
    // Its give-back could not be what the ECU held: each part unread refuses.
    for (const int unread : {0, 1, 2}) {
        ECU_Image_Forget();
        if (unread != 0)
            ECU_Image_Take_Configuration(Configuration);
        if (unread != 1)
            ECU_Image_Take_Curve(CLB_Petrol_Point, CLB_Gas_Point, CLB_Idle_Point);
        if (unread != 2)
            ECU_Image_Take_Factors(Inject_Factor, 0, 5);  // the sixth never read
        Start_Press();
        EXPECT_FALSE(Wizard_Running) << unread;
        EXPECT_EQ(view.Text, Lang_Text(QStringLiteral("MSG_Check_ECU_Not_Read"))) << unread;
        EXPECT_EQ(Pending_Command, 0) << "nothing sent";
    }
    Read_ECU();
    Start_Press();
    EXPECT_TRUE(Wizard_Running);
    EXPECT_EQ(view.Start_Caption, "STOP");
    EXPECT_TRUE(view.Start_Enabled);
    EXPECT_TRUE(view.Start_Down);
}

TEST_F(Install_Check, Factory_Settings_Wait_Six_Polls_For_Each_Save)
{
    Wizard_Steps[1] = 31;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    EXPECT_EQ(view.Text, M20);
    int polls = 0;
    while (Wizard_Running && timer.Enabled()) {
        ++polls;
        Resume();
    }
    EXPECT_EQ(polls, 6) << "once, then five loop passes";
    EXPECT_FALSE(Wizard_Running);
    EXPECT_EQ(view.Text, Msg(50));
    EXPECT_EQ(view.Picture, Msg_Picture::Red);

    // Both saves reported: the success tail.
    Check_Reset();
    Wizard_Steps[1] = 31;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    Wizard_Data_Saved = true;
    Resume();  // configuration saved: the calibration goes
    Wizard_Data_Saved = true;
    Resume();
    EXPECT_EQ(view.Text, Msg(100) + QLatin1Char(' '));
    EXPECT_EQ(view.Picture, Msg_Picture::Green);
    EXPECT_TRUE(Wizard_Running);
}

TEST_F(Install_Check, Detection_Holds_The_Step_Until_Its_Result)
{
    Wizard_Steps[1] = 40;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    EXPECT_EQ(view.Text, Msg(28));
    EXPECT_TRUE(Inject_Detect_Running);
    EXPECT_EQ(Pending_Command, Cmd_Inject_Detect);
    EXPECT_EQ(Command_Flags & 1, 0) << "the bit goes only with the detection's own flag word";
    EXPECT_TRUE(Check_Detect_Result(false, true));
    EXPECT_FALSE(Inject_Detect_Running);
    EXPECT_EQ(Wizard_Value_Text, QStringLiteral("<<") + Lang_Text(QStringLiteral("NoSequentInjection")) + ">>");
    Wizard_Run();
    EXPECT_EQ(view.Text, Msg(108) + QLatin1Char(' ') + Wizard_Value_Text);
    EXPECT_FALSE(Check_Detect_Result(true, false)) << "a later result is the detection window's";
}

TEST_F(Install_Check, Detection_Without_Result_Offers_The_Choice_By_Hand)
{
    Check_Times.Detect_Wait_Ms = 0;
    Wizard_Steps[1] = 40;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    // The request never went out (replaced): the check's own bound.
    Pending_Command = 0;
    Check_Reply_Tick();
    EXPECT_FALSE(Inject_Detect_Running);
    EXPECT_EQ(Command_Flags & 1, 0) << "no later flag word asks for it";
    EXPECT_EQ(view.Injection_Set, 1);
    EXPECT_TRUE(Check_Step_Waits());
    EXPECT_EQ(view.Text, Msg(29));
    // Non-sequential chosen, Continue: the step's success with that kind.
    Injection_Set_Choose(false);
    EXPECT_TRUE(Configuration.NoSequentInject);
    EXPECT_TRUE(Configuration.Petrol_Pass_ON);
    Injection_Set_Continue();
    EXPECT_FALSE(Check_Step_Waits());
    Wizard_Run();
    EXPECT_EQ(view.Text, Msg(108) + QStringLiteral(" <<") + Lang_Text(QStringLiteral("NoSequentInjection")) + ">>");

    // The script's own bound (action 151), then Cancel: the failure ending.
    Check_Reset();
    Check_Times = Product_Check_Timing;
    Wizard_Steps[1] = 40;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    EXPECT_TRUE(Check_Detect_No_Result());
    Injection_Set_Cancel();
    Expect_Failure(QString());
}

TEST_F(Install_Check, The_RPM_Step_Hands_Over_To_The_Manual_Setting)
{
    RPM_Sensitiv_On = true;
    Wizard_Steps[1] = 43;
    Wizard_Steps[2] = 45;
    Wizard_Steps[3] = 100;
    Wizard_Step_Pos = 0;
    Wizard_Running = true;
    Wizard_Next_Step();
    Wizard_Run();
    // Ended, the panel saying what the dialog says: the check waits for the
    // setting by hand.
    EXPECT_FALSE(Wizard_Running);
    EXPECT_EQ(view.Text, Lang_Text(QStringLiteral("MSG_RPM_Scaler_Not_Available")) + QLatin1Char(' ')
                             + Lang_Text(QStringLiteral("MSG_RPM_Set_By_Hand")));
    EXPECT_EQ(view.Picture, Msg_Picture::Yellow);
    EXPECT_FALSE(timer.Enabled());
    EXPECT_EQ(view.RPM_Set, 1);
    EXPECT_TRUE(view.RPM_With_Threshold);
    // Continue, the engine idling with its speed read: the step after the
    // RPM step, from the next answer.
    RPM_Current = 812;
    RPM_Set_Continue();
    EXPECT_TRUE(Wizard_Running);
    EXPECT_EQ(Wizard_Step_Pos, 2);
    EXPECT_EQ(view.Start_Caption, "STOP");
    Wizard_Run();
    Expect_Failure(Lang_Text(QStringLiteral("MSG_AutoCalibr_Not_Available")));
    // Cancel leaves it ended.
    RPM_Set_Cancel();
    EXPECT_FALSE(Wizard_Running);
}

// While the RPM setting waits for its answer the check may go on with the
// record as it is: no window takes an edit that its writes would carry.
// Every answer opens them again; Continue without the ECU is a Cancel, so
// what Start found is owed back rather than left waiting for an answer gone.
TEST_F(Install_Check, The_RPM_Setting_Keeps_The_Edit_Windows_Shut_Until_Its_Answer)
{
    enum class Answer { Continue, Continue_Without_ECU, Cancel, Stall };
    struct Case {
        const char* Name;
        Answer How;
        bool Running_After;
    };
    const Case cases[] = {
        {"Continue", Answer::Continue, true},
        {"Continue without the ECU", Answer::Continue_Without_ECU, false},
        {"Cancel", Answer::Cancel, false},
        {"engine stalled", Answer::Stall, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Check_Reset();
        ECU_Connected = true;
        Engine_Running = true;
        RPM_Sensitiv_On = true;
        Check_Times.Stall_Grace_Ms = 0;
        view.Edit_Windows = -1;
        Wizard_Steps[1] = 43;
        Wizard_Steps[2] = 45;
        Wizard_Steps[3] = 100;
        Wizard_Step_Pos = 0;
        Wizard_Running = true;
        // The factory configuration went in at Start in place of this one.
        check_parts::run.Found_At_Start = Configuration;
        check_parts::run.Factory_Configuration_Sent = true;
        Wizard_Next_Step();
        Wizard_Run();
        ASSERT_FALSE(Wizard_Running);
        ASSERT_TRUE(check_parts::run.RPM_Set_Offered);
        EXPECT_EQ(view.Edit_Windows, 0) << "shut while the answer waits";
        RPM_Current = 812;
        switch (c.How) {
        case Answer::Continue:
            RPM_Set_Continue();
            break;
        case Answer::Continue_Without_ECU:
            ECU_Connected = false;
            RPM_Set_Continue();
            break;
        case Answer::Cancel:
            RPM_Set_Cancel();
            break;
        case Answer::Stall:
            Check_Engine_Status(false);
            Check_Engine_Status(false);
            break;
        }
        EXPECT_EQ(Wizard_Running, c.Running_After);
        EXPECT_FALSE(check_parts::run.RPM_Set_Offered) << "answered";
        if (c.Running_After) {
            EXPECT_EQ(view.Edit_Windows, 0) << "shut while the check runs on";
            Wizard_Run();
            EXPECT_FALSE(Wizard_Running);
        } else {
            EXPECT_TRUE(check_parts::run.Give_Back_Owed.has_value()) << "what Start found is owed back";
        }
        EXPECT_EQ(view.Edit_Windows, 1);
    }
}

// ---- the calibration's averages and idle ranges ----------------------------------

TEST(Install_Check_Tests, Calibration_Averages_Show_Three_Digits_In_Milliseconds)
{
    struct Case {
        std::int32_t Sum, Count;
        double Shown;  // -1: "0", no sample
    };
    const Case cases[] = {
        {0, 0, -1}, {5000, 0, -1}, {9, 1, 0.0}, {3456, 1, 3.45}, {12345, 1, 12.3},
        {12365 * 3, 3, 12.4}, {30170 * 2, 2, 30.2}, {999, 1, 0.99}, {6913 * 4 + 3, 4, 6.91},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.Sum) + "/" + std::to_string(c.Count));
        const QString expected = c.Shown < 0 ? QStringLiteral("0") : QLocale().toString(c.Shown, 'f', 2);
        EXPECT_EQ(Check_ACB_Average_Text(c.Sum, c.Count), expected);
    }
}

// The installer's calibration takes the narrower idle ranges of some
// injector types; the workshop's keeps its own.
TEST(Install_Check_Tests, The_Installers_Calibration_Takes_The_Narrow_Idle_Ranges)
{
    struct Down_View : ACB_Page_View {
        bool Start_Down() override { return true; }
    } down;
    Set_ACB_View(&down);
    struct Case {
        const char* Type;
        std::int32_t Gas_Us;
        bool Workshop, Installer;  // the idle gas time accepted
    };
    const Case cases[] = {
        {"MATRIX", 4650, true, true},   {"MATRIX", 4870, true, false},   {"MATRIX", 3930, false, true},
        {"DYMCO", 3810, false, true},   {"KEIHIN", 4810, true, false},   {"VALTEK 1 Om", 4470, false, true},
        {"RAIL IG3 2.8 Om", 4790, true, true}, {"OMVL 3 Om", 4120, true, true}, {"OMVL 3 Om", 3990, false, false},
        {"VALTEK 3 Om", 4470, false, false},   {"PLANIjet", 5480, true, true},  {"ANOTHER", 4490, false, false},
    };
    for (const Case& c : cases) {
        for (const auto& program : test_support::Both_Programs()) {
            const test_support::Profile_Scope profile(program.Profile);
            const bool installer = &program.Profile == &Program_Profile::Installer();
            SCOPED_TRACE(std::string(c.Type) + " " + std::to_string(c.Gas_Us) + " " + program.Name);
            test_support::Program_State_Reset();
            Configuration.Inject_Type = QLatin1String(c.Type);
            Gas_Time_Avg = c.Gas_Us;
            EXPECT_EQ(ACB_Idle_Check(), installer ? c.Installer : c.Workshop);
        }
    }
    Set_ACB_View(nullptr);
    test_support::Program_State_Reset();
}

}  // namespace
