/*
 * Checks the global configuration record through what its functions leave behind: defaults,
 * creation choices, range checks, the start-up sequence, the maker's name, the cylinder row
 * geometry and edits set aside during a write. A test typically seeds the globals with telling
 * values, runs one step and reads the same globals back. Firmware version, connection flags,
 * registered views and hooks are shared state, so they have to be in place before the call they
 * influence. Local recording views and callbacks turn calls made by the code into counts or an
 * ordered list that can be compared.
 */
#include "config_fixture.h"

#include "config/configuration_create.h"
#include "config/configuration_cylinders.h"
#include "config/configuration_defaults.h"
#include "config/rpm_depend.h"
#include "record/ecu_image.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "support/test_files.h"
#include "support/test_hosts.h"

#include <QTemporaryDir>

#include <climits>
#include <functional>

namespace {

using Int_Field = int Configuration_Class::*;
using Bool_Field = bool Configuration_Class::*;

// This is the plain case, with no feature flag raised by the test. The following test expects
// other numbers for some of the same fields: Period_Save_Map is 100 here and 242 there,
// Supp_Lambda 250 and 1400, Infl_Lambda 0 and 50.
TEST_F(Config_Test, DefaultSetsEveryResetField)
{
    Configuration_Default();
    const Configuration_Class& c = Configuration;

    // Pointers to members let one loop read fields by table row. Every row fails with the same
    // expression text, so the expected value is added to the message to help find the row.
    const std::pair<Int_Field, int> ints[] = {
        {&Configuration_Class::PG_Temper, 40},          {&Configuration_Class::PG_Pressure, 3},
        {&Configuration_Class::PG_RPM, 1000},           {&Configuration_Class::PG_Time, 20},
        {&Configuration_Class::PG_Delay, 5},            {&Configuration_Class::PG_Preheating_ms, 10},
        {&Configuration_Class::GAS_Accident_Count, 0},  {&Configuration_Class::GP_TempVap, 20},
        {&Configuration_Class::GP_Pressure, 5},         {&Configuration_Class::GP_Pressure_High, 30},
        {&Configuration_Class::GP_Time, 10},            {&Configuration_Class::GP_RPM_Petrol, 5000},
        {&Configuration_Class::GP_RPM_Gas, 4500},       {&Configuration_Class::GP_RPM_Petrol_Idle, 1100},
        {&Configuration_Class::GP_Cut_Off_Mode_Time, 20}, {&Configuration_Class::Inf_Diff_Press, 30},
        {&Configuration_Class::Sup_Diff_Press, 10},     {&Configuration_Class::Inf_Coll_Press_Big, 20},
        {&Configuration_Class::Inf_Coll_Press, 20},     {&Configuration_Class::Sup_Coll_Press, 4},
        {&Configuration_Class::Inf_Temp_Gas, 10},       {&Configuration_Class::Sup_Temp_Gas, 40},
        {&Configuration_Class::Inf_Lambda, 0},          {&Configuration_Class::Sup_Lambda, 250},
        {&Configuration_Class::RPM_Sensitiv, 250},      {&Configuration_Class::RPM_Filter, 10},
        {&Configuration_Class::Period_Save_Map, 100},   {&Configuration_Class::SaveMap_TempVap, 50},
        {&Configuration_Class::SaveMap_RPM_From, 1500}, {&Configuration_Class::SaveMap_RPM_To, 3500},
        {&Configuration_Class::Petrol_Filter, 1200},    {&Configuration_Class::Petrol_Filter_Factor, 50},
        {&Configuration_Class::MAZDA_Factor_Inject, 100}, {&Configuration_Class::Inject_Range, 32},
        {&Configuration_Class::Inject_Accelerator, 10}, {&Configuration_Class::Inject_AutoTempGas, 30},
        {&Configuration_Class::Inject_Corr_Count, 50},  {&Configuration_Class::Inject_Corr_Factor, 100},
        {&Configuration_Class::Pressure_1_Bar, 1315},   {&Configuration_Class::RPM_CollPress_1, 800},
        {&Configuration_Class::RPM_CollPress_2, 1200},  {&Configuration_Class::RPM_CollPress_3, 3000},
        {&Configuration_Class::Supp_DiffPress, 100},    {&Configuration_Class::Infl_DiffPress_B, 30},
        {&Configuration_Class::Infl_DiffPress_S, 50},   {&Configuration_Class::Supp_CollPress, 40},
        {&Configuration_Class::Infl_CollPress_B0, 20},  {&Configuration_Class::Infl_CollPress_S0, 20},
        {&Configuration_Class::Infl_CollPress_B1, 20},  {&Configuration_Class::Infl_CollPress_S1, 20},
        {&Configuration_Class::Infl_CollPress_B2, 20},  {&Configuration_Class::Infl_CollPress_S2, 20},
        {&Configuration_Class::Infl_CollPress_B3, 20},  {&Configuration_Class::Infl_CollPress_S3, 20},
        {&Configuration_Class::Supp_TempGas, 40},       {&Configuration_Class::Infl_TempGas_B, 10},
        {&Configuration_Class::Infl_TempGas_S, 10},     {&Configuration_Class::Supp_Lambda, 250},
        {&Configuration_Class::Infl_Lambda, 0},         {&Configuration_Class::Work_Gas, 0},
    };
    for (auto [field, value] : ints)
        EXPECT_EQ(c.*field, value) << "expected " << value;

    const std::pair<Bool_Field, bool> bools[] = {
        {&Configuration_Class::PG_Preheating, true},    {&Configuration_Class::PG_Petrol_Valve, false},
        {&Configuration_Class::PG_GAS_Accident, true},  {&Configuration_Class::GP_Buzzer, true},
        {&Configuration_Class::GP_Link, false},         {&Configuration_Class::GP_RPM_Temp, false},
        {&Configuration_Class::RPM_AutoFilter, true},   {&Configuration_Class::RPM_Virtual, false},
        {&Configuration_Class::Check_Sensors, true},    {&Configuration_Class::Sensor_OFF, false},
        {&Configuration_Class::Save_Map, false},        {&Configuration_Class::Auto_Corr_MAP, false},
        {&Configuration_Class::Petrol_Filter_ON, true}, {&Configuration_Class::Petrol_Pass_ON, false},
        {&Configuration_Class::Inject_Auto, true},      {&Configuration_Class::Inject_PMC, false},
        {&Configuration_Class::LPG_on, true},           {&Configuration_Class::MonoInject, false},
    };
    for (auto [field, value] : bools)
        EXPECT_EQ(c.*field, value) << "expected " << value;

    EXPECT_EQ(c.RPM_Source, "1:3");
    EXPECT_EQ(c.Program_Name, "Kestra");
}

// The three flags are raised together, so this pins their joint result and not which flag yields
// which number. The fields seeded beforehand split into those a reset must replace and those it
// must leave as they were.
TEST_F(Config_Test, DefaultFollowsTheFirmwareGatesAndKeepsCreationChoices)
{
    // The seeds differ from what the creation step would choose, for example HANA against RESERVE
    // and 777 against 1288, so a reset that wrongly ran the creation choices would show.
    Configuration.Inject_Type = "KEIHIN";
    Configuration.Inject_Num = 6;
    Configuration.Level_Type = "HANA";
    Configuration.Level_Etalon = 777;
    Configuration.Liambda_Type = "0 - 5 V +";
    Configuration.CNG_Variator = true;
    Configuration.User_Name = "Owner";
    Configuration.Program_Name = "ECU-7";
    Configuration.Work_Gas = 120;

    ECU_Connected = true;
    Save_Map_Packed = true;
    CNG_On = true;
    Configuration_Default();

    const Configuration_Class& c = Configuration;
    EXPECT_EQ(c.Period_Save_Map, 242);
    EXPECT_EQ(c.Supp_Lambda, 1400);
    EXPECT_EQ(c.Infl_Lambda, 50);
    // The identity belongs to the connected ECU.
    EXPECT_EQ(c.Program_Name, "ECU-7");
    // Work_Gas goes the same way as the name: the plain reset expects 0, while here the 120 has to
    // survive.
    EXPECT_EQ(c.Work_Gas, 120);
    EXPECT_EQ(c.Inject_Type, "KEIHIN");
    EXPECT_EQ(c.Inject_Num, 6);
    EXPECT_EQ(c.Level_Type, "HANA");
    EXPECT_EQ(c.Level_Etalon, 777);
    EXPECT_EQ(c.Liambda_Type, "0 - 5 V +");
    EXPECT_TRUE(c.CNG_Variator);
    EXPECT_EQ(c.User_Name, "Owner");
}

// One record goes through two resets, first with both features off and then with both on. The
// counter is never cleared in between, so the final 1 means no call in the first run and exactly
// one in the second.
TEST_F(Config_Test, DefaultRunsGridAndLambdaStepsOnlyWhenTheirFeatureIsThere)
{
    int lambda = 0;
    View_Steps.Lambda_Set_Defaults = [&] { ++lambda; };
    Recording_View view;
    Configuration_Set_View(&view);
    // The grid is built at its largest size before a cell is written, so that cell (2, 3) exists
    // and its text can serve as a marker.
    RPM_Depend_Build(RPM_Depend_Cols_Max, RPM_Depend_Rows_Max);
    RPM_Grid.Cell(2, 3) = QStringLiteral("0,50");

    Configuration_Default();
    EXPECT_EQ(RPM_Grid.Cell(2, 3), QStringLiteral("0,50"));
    EXPECT_EQ(lambda, 0);

    RPM_Depend_On = true;
    view.lambda_button = true;
    Configuration_Default();
    // The cell is compared after parsing, so the test fixes its value and not how the text is
    // written.
    EXPECT_EQ(RPM_Depend_Parse(RPM_Grid.Cell(2, 3), 2), RPM_Depend_Cell_One);
    EXPECT_EQ(lambda, 1);
}

// The switch lies between 399 and 400: the duty goes from 280 to 560 and the period from 140 to
// 1120, while both start values stay at 5000. Version 0 gets the same timing as 399. For the
// listed type the seeds 11 to 14 must come through untouched.
TEST_F(Config_Test, DefaultInjectGivesAnotherItsTimingByFirmware)
{
    struct Case {
        const char* type;
        int version;
        int start, start_2, duty, period;
    } const cases[] = {
        {"ANOTHER", 399, 5000, 5000, 280, 140},
        {"ANOTHER", 400, 5000, 5000, 560, 1120},
        {"ANOTHER", 0, 5000, 5000, 280, 140},
        {"KEIHIN", 450, 11, 12, 13, 14},  // listed types keep theirs until applied
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.version));
        ECU_Version = c.version;
        Configuration.Inject_Type = QString::fromLatin1(c.type);
        // Four different seeds make a swapped or skipped field visible. They are set again for
        // each case because the previous one may have overwritten them.
        Configuration.Inject_Start = 11;
        Configuration.Inject_Start_2 = 12;
        Configuration.Inject_Duty = 13;
        Configuration.Inject_Period = 14;
        // Unlike the timing, the accelerator is reset for every type: 77 must become 10 even in
        // the KEIHIN case, where the other four fields stay.
        Configuration.Inject_Accelerator = 77;
        Configuration_Default_Inject();
        EXPECT_EQ(Configuration.Inject_Start, c.start);
        EXPECT_EQ(Configuration.Inject_Start_2, c.start_2);
        EXPECT_EQ(Configuration.Inject_Duty, c.duty);
        EXPECT_EQ(Configuration.Inject_Period, c.period);
        EXPECT_EQ(Configuration.Inject_Accelerator, 10);
    }
}

TEST_F(Config_Test, InitialTypesAreTheCreationChoice)
{
    // Version 450 lies in a range that allows more than four cylinders, which is why the count
    // below is 6.
    ECU_Version = 450;
    Configuration_Initial_Types();
    const Configuration_Class& c = Configuration;
    EXPECT_EQ(c.Inject_Type, "VALTEK 3 Om");
    EXPECT_EQ(c.Inject_Num, 6);
    EXPECT_EQ(c.Liambda_Type, "0 - 1 V");
    EXPECT_EQ(c.Liambda_Scale, 5);
    EXPECT_TRUE(c.Liambda_Sensor);
    EXPECT_EQ(c.Level_Type, "RESERVE");
    EXPECT_EQ(c.Level1, 100);
    EXPECT_EQ(c.Level5, 100);
    EXPECT_FALSE(c.Level_Invert);
    EXPECT_TRUE(c.Level_Low);
    EXPECT_EQ(c.Level_Sensitiv, 64);
    EXPECT_EQ(c.Level_Etalon, 1288);

    // Before any identification the firmware counts as old: four cylinders.
    ECU_Version = 0;
    // The record still holds 6 from the first call, so this one has to write the 4 itself.
    Configuration_Initial_Types();
    EXPECT_EQ(Configuration.Inject_Num, 4);
}

// Three results are checked apart. Versions 400 to 499 and 600 keep the count asked for; 250, 399
// and 500 to 599 force four and disable the choice. Acceptance judges only the number asked, from
// 4 to 8: version 250 asked for 6 stores 4 and still accepts, but asked for 0 it stores 4 and
// refuses.
TEST_F(Config_Test, InjectNumByFirmwareAndRange)
{
    struct Case {
        int version;
        int asked;
        int before;
        int stored;
        bool enabled;
        bool accepted;
    } const cases[] = {
        {450, 6, 4, 6, true, true},
        {250, 6, 4, 4, false, true},
        {550, 6, 4, 4, false, true},
        {399, 8, 6, 4, false, true},
        {400, 8, 4, 8, true, true},
        {499, 5, 4, 5, true, true},
        {500, 8, 8, 4, false, true},
        {599, 8, 8, 4, false, true},
        {600, 7, 4, 7, true, true},
        {450, 4, 8, 4, true, true},
        // A damaged file or block: the count stays.
        {450, 3, 6, 6, true, false},
        {450, 9, 6, 6, true, false},
        {450, 0, 5, 5, true, false},
        {450, -1, 8, 8, true, false},
        {450, INT_MAX, 6, 6, true, false},
        {450, 0, 0, 4, true, false},  // nothing valid stored either
        {250, 0, 6, 4, false, false},
    };
    Recording_View view;
    Configuration_Set_View(&view);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.version) + " / " + std::to_string(c.asked));
        ECU_Version = c.version;
        Configuration.Inject_Num = c.before;
        // The value -1 matches neither outcome, so a call that fails to tell the view anything is
        // caught, also when the count is refused.
        view.inject_num_enabled = -1;
        EXPECT_EQ(Configuration_Set_Inject_Num(c.asked), c.accepted);
        EXPECT_EQ(Configuration.Inject_Num, c.stored);
        EXPECT_EQ(view.inject_num_enabled, int(c.enabled));
    }
}

// Both ends belong to the range: 500 and 3000 are stored, 499 and 3001 are not. A refusal must
// leave the previous value and not clamp to the nearest limit.
TEST_F(Config_Test, PressureAtOneBarOutsideItsRangeIsRefused)
{
    const std::pair<int, bool> cases[] = {
        {500, true}, {3000, true}, {1735, true}, {499, false}, {3001, false}, {0, false}, {-1315, false},
    };
    for (auto [value, accepted] : cases) {
        // Set anew for each value; otherwise a refused one would find the last accepted value
        // instead of 1315.
        Configuration.Pressure_1_Bar = 1315;
        EXPECT_EQ(Configuration_Set_Pressure_1_Bar(value), accepted) << value;
        EXPECT_EQ(Configuration.Pressure_1_Bar, accepted ? value : 1315) << value;
    }
}

// The expected sequence is grid start-up, car file, firmware gates, then showing the page. The
// file's PG_RPM of 1500 differs from the default 1000, which proves it was read after the defaults
// and not overwritten by them.
TEST_F(Config_Test, CreateBuildsTheRecordAndRunsNeighboursInOrder)
{
    QStringList order;
    QStringList gates;  // the gates show through the link's host
    test_support::Recording_Link_Host link(gates);
    // The grid is built at its start-up, and again when the file's keys are read.
    struct Grid_Steps : RPM_Depend_View {
        // The callback has to be assigned before the first build, since calling an empty
        // std::function throws.
        std::function<void()> built;
        void Grid_Built() override { built(); }
        // Unregistering in the destructor also covers an early return from a failed ASSERT, which
        // would otherwise leave the global pointer on a dead local object.
        ~Grid_Steps() override { Set_RPM_Depend_View(nullptr); }
    } grid;
    Set_RPM_Depend_View(&grid);
    int builds = 0;
    // The settings' last car file, read while its keys are read.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    test_support::Write_Bytes(folder.filePath(QStringLiteral("Last.cfg")), "PG_RPM             1500 {}\r\n");
    Settings_Create();
    Settings_Default();
    // Path and name are set after the settings' defaults, so those cannot replace them before
    // creation looks for the file.
    Settings->CFG_File_Path = folder.path();
    Settings->CFG_File_Name = QStringLiteral("Last.cfg");
    grid.built = [&] {
        // The first build is the grid's own start-up, when no file value can be expected yet, so
        // it is only noted.
        if (++builds == 1) {
            order << "grid";
            return;
        }
        // Further builds after the file was noted are ignored, so the list does not depend on how
        // often the grid is rebuilt.
        if (order.contains(QStringLiteral("file")))
            return;
        // The gates must not have run yet while the file is being read.
        EXPECT_FALSE(gates.contains(QStringLiteral("Gates")));
        // The file is read over the defaults and the creation choices.
        EXPECT_EQ(Configuration.PG_Temper, 40);
        EXPECT_EQ(Configuration.Inject_Type, "VALTEK 3 Om");
        EXPECT_EQ(Configuration.PG_RPM, 1500);
        order << "file";
    };
    test_support::Recording_Configuration_View page;
    // The label carries the order within it: a page shown before the gates would add plain "show"
    // and fail the comparison, and so would a second showing.
    page.On_Show = [&] { order << (gates.contains(QStringLiteral("Gates")) ? "gates, show" : "show"); };
    Configuration_Set_View(&page);
    // Leftovers from an earlier record: creation has to replace 99 with 62 and empty the user
    // name.
    Block_Len_CFG = 99;
    Configuration.User_Name = "left over";

    Configuration_Create();
    Set_RPM_Depend_View(nullptr);

    EXPECT_EQ(order, (QStringList{"grid", "file", "gates, show"}));
    // The settings stop naming Last.cfg, because the temporary folder is deleted with it when the
    // test ends.
    Settings->CFG_File_Name = QStringLiteral("Default");
    EXPECT_EQ(Block_Len_Data, 36);
    EXPECT_EQ(Block_Len_CFG, 62);
    EXPECT_EQ(Block_Len_CLB, 36);
    EXPECT_EQ(Block_Len_MAP, 32);
    EXPECT_EQ(Configuration.User_Name, "");
    EXPECT_EQ(Configuration.Car_ID, 0xFFFF);  // the file holds no identifier
    EXPECT_EQ(Configuration.Level_Type, "RESERVE");
}

// Each program's profile names the files that show the maker; both products'
// names do in either program, the installer's short name only in its own.
TEST_F(Config_Test, FirmNameUnderStandardAndBrandedProgramNames)
{
    // The list passed in decides the outcome: a program name found in it gives the maker's name,
    // and any other comes back unchanged. Case matters, as the last row shows: the all-lowercase
    // spelling of the first name is returned as it is under both lists.
    const QStringList& workshop = Program_Profile::Workshop().Firm_Label_Names;
    const QStringList& installer = Program_Profile::Installer().Firm_Label_Names;
    const struct {
        const char* exe;
        const char* under_workshop;
        const char* under_installer;
    } cases[] = {
        {"ZelmarGAS", "ZELMAR", "ZELMAR"}, {"DrovaGAS", "ZELMAR", "ZELMAR"}, {"Drova", "Drova", "ZELMAR"},
        {"GasPro", "GasPro", "GasPro"},    {"zelmargas", "zelmargas", "zelmargas"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CFG_Firm_Name(c.exe, workshop), c.under_workshop) << c.exe;
        EXPECT_EQ(CFG_Firm_Name(c.exe, installer), c.under_installer) << c.exe;
    }
}

// The rows are centred with gaps of 3. Four rows of 95 and three gaps take 389 of 400, and half of
// the remaining 11 gives a first top of 5. At height 10, eight rows stay 1 high and take 29, so
// the first top becomes -9. Counts outside 4 to 8 are brought to the nearer end: 0 and -3 lay out
// as 4, and 100 as 8.
TEST_F(Config_Test, CylinderRowsLayout)
{
    struct Case {
        int n, width, height, maximised;
        int count, pen, digit_width, row_height, first_top;
    } const cases[] = {
        {4, 200, 400, 0, 4, 4, 50, 95, 5},
        {5, 200, 400, 0, 5, 3, 50, 75, 6},
        {6, 201, 400, 0, 6, 3, 50, 62, 6},
        {7, 200, 400, 0, 7, 2, 50, 53, 5},
        {8, 200, 400, 0, 8, 2, 50, 46, 5},
        {4, 200, 400, 1000, 4, 9, 50, 95, 5},  // 4 x 2 x 1000 / 853
        // A damaged count never divides by zero or builds a hundred rows.
        {0, 200, 400, 0, 4, 4, 50, 95, 5},
        {100, 200, 400, 0, 8, 2, 50, 46, 5},
        {-3, 200, 400, 0, 4, 4, 50, 95, 5},
        {8, 200, 10, 0, 8, 2, 50, 1, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        const Cylinder_Rows_Layout l = GEN_Cylinders_Layout(c.n, c.width, c.height, c.maximised);
        EXPECT_EQ(l.Count, c.count);
        EXPECT_EQ(l.Pen_Width, c.pen);
        EXPECT_EQ(l.Digit_Width, c.digit_width);
        EXPECT_EQ(l.Row_Height, c.row_height);
        EXPECT_EQ(l.First_Top, c.first_top);
        // The step from one row to the next includes the gap: a row of 95 gives 98.
        EXPECT_EQ(l.Row_Step, c.row_height + 3);
    }
}

}  // namespace

// A window's edits set aside while a main window's frame goes come back whole
// when that write broke off and left what the ECU holds unknown: nothing was
// taken anew, and the edits stay the window's.
TEST(Configuration_Edits_Aside, Come_Back_Whole_When_A_Broken_Write_Left_The_ECUs_Values_Unknown)
{
    Configuration.PG_Temper = 37;
    // Takes the record as it stands, with 37, for the ECU's values. It must come before the edit,
    // or 42 would count as the ECU's own and there would be nothing to set aside.
    Configuration_Hold();
    ASSERT_TRUE(Configuration_Held_Known());
    Configuration.PG_Temper = 42;
    // Setting aside puts the held 37 back into the record and keeps the 42 apart until the edits
    // are asked back.
    ASSERT_TRUE(Configuration_Set_Aside_Edits());
    EXPECT_EQ(Configuration.PG_Temper, 37) << "the frame carries the ECU's own value";
    // The part is first marked as sent and the write then breaks off. From there neither 37 nor
    // anything else can be taken for what the ECU holds, which the next assertion requires before
    // the edits return.
    ECU_Image_Sent(ECU_Part_Configuration);
    ECU_Image_Write_Broken();
    ASSERT_FALSE(Configuration_Held_Known());
    Configuration_Edits_Back();
    EXPECT_EQ(Configuration.PG_Temper, 42);
    // Bringing the edits back also ends the set-aside state, so they are not left waiting to be
    // applied a second time.
    EXPECT_FALSE(Configuration_Edits_Aside());
}
