/*
 * Exercises Configuration_Check on the global Configuration: a test puts values into its fields,
 * runs the check, then reads back both the fields and the global flag CFG_Corrected. The fixture
 * first fills Configuration with defaults that pass, so a raised flag comes from the value a test
 * has broken. What counts as broken depends on more than the field itself: ECU_Version,
 * Save_Map_Packed and the chosen Inject_Type each change the outcome. Views are attached where a
 * test needs the level combo box or the page's own ranges, and they must outlive the calls that
 * use them.
 */
#include "config_fixture.h"

#include "config/configuration_check.h"
#include "config/configuration_defaults.h"
#include "config/views/configuration_page.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"

#include <QWidget>

#include <functional>

namespace {

// A block as an old chain-family ECU sends it: every value in range.
class Config_Check_Test : public Config_Test {
protected:
    void SetUp() override
    {
        Config_Test::SetUp();
        // At 205 the check also covers PG_Delay and Inf_Coll_Press_Big, which it leaves alone at
        // 204; a lower number here would make their rows in the repair table fail.
        ECU_Version = 205;
        Configuration_Default();
        Configuration_Initial_Types();
        // Starting from true makes a later false meaningful: the check itself must have cleared
        // the flag, not merely left it untouched.
        CFG_Corrected = true;  // left over from an earlier block
    }
};

TEST_F(Config_Check_Test, InRangeBlockIsLeftAloneAndClearsTheFlag)
{
    // A full copy, because the check edits Configuration in place; three of its fields are then
    // compared as samples.
    const Configuration_Class before = Configuration;
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
    EXPECT_EQ(Configuration.PG_Temper, before.PG_Temper);
    EXPECT_EQ(Configuration.Period_Save_Map, before.Period_Save_Map);
    EXPECT_EQ(Configuration.Level_Type, before.Level_Type);

    // Range ends are inside.
    Configuration.PG_Temper = 110;
    // Each limit here has a neighbour in the repair table that is rejected: -1 for PG_Time, -96
    // for Inf_Coll_Press, 3001 for Pressure_1_Bar. Moving a limit by one therefore fails one test
    // or the other.
    Configuration.PG_Time = 0;
    Configuration.Inf_Coll_Press = -95;
    Configuration.Pressure_1_Bar = 3000;
    Configuration.Period_Save_Map = 255;
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
}

TEST_F(Config_Check_Test, BrokenFieldsAreRepairedToTheirDefaults)
{
    // One row is one fault: SetBroken writes it into Configuration, IsRepaired tells whether the
    // expected default came back, and what names the row in a failure message.
    struct Case {
        const char* what;
        std::function<void()>SetBroken;
        std::function<bool()> IsRepaired;
    };
    // The lambdas capture this reference. It stays valid through the loop because restoring
    // Configuration assigns into the same object instead of replacing it.
    Configuration_Class& c = Configuration;
    const Case cases[] = {
        {"PG_Temper", [&] { c.PG_Temper = 120; }, [&] { return c.PG_Temper == 40; }},
        {"PG_Temper low", [&] { c.PG_Temper = 4; }, [&] { return c.PG_Temper == 40; }},
        {"PG_Pressure", [&] { c.PG_Pressure = 16; }, [&] { return c.PG_Pressure == 3; }},
        {"PG_RPM", [&] { c.PG_RPM = 599; }, [&] { return c.PG_RPM == 1000; }},
        {"PG_Time", [&] { c.PG_Time = -1; }, [&] { return c.PG_Time == 20; }},
        {"PG_Delay", [&] { c.PG_Delay = 61; }, [&] { return c.PG_Delay == 5; }},
        {"GP_Pressure", [&] { c.GP_Pressure = 0; }, [&] { return c.GP_Pressure == 5; }},
        {"GP_Time", [&] { c.GP_Time = 51; }, [&] { return c.GP_Time == 10; }},
        {"Inf_Diff_Press", [&] { c.Inf_Diff_Press = 101; }, [&] { return c.Inf_Diff_Press == 30; }},
        {"Sup_Diff_Press", [&] { c.Sup_Diff_Press = 0; }, [&] { return c.Sup_Diff_Press == 10; }},
        {"Inf_Coll_Press_Big", [&] { c.Inf_Coll_Press_Big = -1; }, [&] { return c.Inf_Coll_Press_Big == 20; }},
        {"Inf_Coll_Press", [&] { c.Inf_Coll_Press = -96; }, [&] { return c.Inf_Coll_Press == 20; }},
        {"Sup_Coll_Press", [&] { c.Sup_Coll_Press = 26; }, [&] { return c.Sup_Coll_Press == 4; }},
        {"Inf_Temp_Gas", [&] { c.Inf_Temp_Gas = 200; }, [&] { return c.Inf_Temp_Gas == 10; }},
        {"Sup_Temp_Gas", [&] { c.Sup_Temp_Gas = 9; }, [&] { return c.Sup_Temp_Gas == 40; }},
        {"Inf_Lambda", [&] { c.Inf_Lambda = 51; }, [&] { return c.Inf_Lambda == 0; }},
        {"Sup_Lambda", [&] { c.Sup_Lambda = 501; }, [&] { return c.Sup_Lambda == 250; }},
        {"RPM_Source", [&] { c.RPM_Source = "Error"; }, [&] { return c.RPM_Source == "1:3"; }},
        {"Period_Save_Map", [&] { c.Period_Save_Map = 0; }, [&] { return c.Period_Save_Map == 100; }},
        {"SaveMap_TempVap", [&] { c.SaveMap_TempVap = 19; }, [&] { return c.SaveMap_TempVap == 50; }},
        {"Inject_Type", [&] { c.Inject_Type = "Error"; }, [&] { return c.Inject_Type == "VALTEK 3 Om"; }},
        {"Inject_Range", [&] { c.Inject_Range = 33; }, [&] { return c.Inject_Range == 32; }},
        {"Petrol_Filter", [&] { c.Petrol_Filter = 99; }, [&] { return c.Petrol_Filter == 1200; }},
        {"Pressure_1_Bar", [&] { c.Pressure_1_Bar = 0; }, [&] { return c.Pressure_1_Bar == 1315; }},
        {"Pressure_1_Bar high", [&] { c.Pressure_1_Bar = 3001; }, [&] { return c.Pressure_1_Bar == 1315; }},
        {"Liambda_Type", [&] { c.Liambda_Type = "Error"; }, [&] { return c.Liambda_Type == "0 - 1 V"; }},
        {"VALTEK 1 Om timing",
         [&] {
             // All three timings are wrong for this type, so all three must be replaced; the type
             // itself is valid and stays.
             c.Inject_Type = "VALTEK 1 Om";
             c.Inject_Start = 1;
             c.Inject_Duty = 2;
             c.Inject_Period = 3;
         },
         [&] { return c.Inject_Start == 2000 && c.Inject_Duty == 120 && c.Inject_Period == 100; }},
        {"PLANIjet timing",
         [&] {
             // Start 3000 and duty 168 are already this type's fixed values, so only the period
             // changes, from 0 to 140.
             c.Inject_Type = "PLANIjet";
             c.Inject_Start = 3000;
             c.Inject_Duty = 168;
             c.Inject_Period = 0;
         },
         [&] { return c.Inject_Start == 3000 && c.Inject_Duty == 168 && c.Inject_Period == 140; }},
        {"Level_Type",
         [&] {
             // An unknown level type takes its dependent settings with it: Level1 goes from 5 back
             // to 100 and the inversion is switched off, though neither was set to an invalid type
             // name.
             c.Level_Type = "Error";
             c.Level1 = 5;
             c.Level_Invert = true;
         },
         [&] { return c.Level_Type == "RESERVE" && c.Level1 == 100 && !c.Level_Invert; }},
    };
    // Taken before any row runs, so it holds the fixture's passing values.
    const Configuration_Class good = Configuration;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        // Without this restore, the types and timings set by one row would carry over into the
        // next and could raise the flag for the wrong reason.
        Configuration = good;
        CFG_Corrected = false;
        test.SetBroken();
        Configuration_Check();
        EXPECT_TRUE(test.IsRepaired());
        EXPECT_TRUE(CFG_Corrected);
    }
}

// Two faults in one block: the check must go on after the first repair, and a repair that passes
// through the view must not lose the flag.
TEST_F(Config_Check_Test, TemperAndLevelTogether)
{
    Recording_View view;
    Configuration_Set_View(&view);
    Configuration.PG_Temper = 120;
    Configuration.Level_Type = "Error";
    Configuration_Check();
    EXPECT_EQ(Configuration.PG_Temper, 40);
    EXPECT_EQ(Configuration.Level_Type, "RESERVE");
    EXPECT_EQ(view.level_text, "RESERVE");  // shown in the combo box and applied from it
    EXPECT_TRUE(CFG_Corrected);
}

TEST_F(Config_Check_Test, ValuesOfNewerFirmwareAreCheckedOnlyFromIt)
{
    ECU_Version = 204;
    Configuration.PG_Delay = 0;
    Configuration.Inf_Coll_Press_Big = 999;
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
    EXPECT_EQ(Configuration.PG_Delay, 0);
    EXPECT_EQ(Configuration.Inf_Coll_Press_Big, 999);

    // The values are not set again: the same 0 and 999 that passed at 204 are now replaced, so the
    // version alone makes the difference.
    ECU_Version = 205;
    Configuration_Check();
    EXPECT_TRUE(CFG_Corrected);
    EXPECT_EQ(Configuration.PG_Delay, 5);
    EXPECT_EQ(Configuration.Inf_Coll_Press_Big, 20);
}

// The influence limiters narrow the page's ranges at run time; a received value
// is still judged by the range the ECU may hold.
TEST_F(Config_Check_Test, FixedRangesNotThePagesOfTheMoment)
{
    QWidget sheet;
    Cfg_View page_controls;
    Cfg_Page_Build(&sheet, page_controls);
    // Both this global and the view set below point at locals of this test, hence the resets at
    // its end. The checks in between are EXPECTs, which carry on after a failure, so the resets
    // are still reached.
    View_CFG = &page_controls;
    Configuration_Page page;  // as the program binds it
    Configuration_Set_View(&page);
    // The page now allows at most 40. A check that used the page's limit would reject the 50 set
    // next.
    page_controls.UpDown_CFG_Influence_DifferentPressure->Set_Max(40);

    Configuration.Inf_Diff_Press = 50;  // inside the fixed 0..100
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
    EXPECT_EQ(Configuration.Inf_Diff_Press, 50);

    Configuration.Inf_Diff_Press = 101;
    Configuration_Check();
    EXPECT_TRUE(CFG_Corrected);
    EXPECT_EQ(Configuration.Inf_Diff_Press, 30);
    Configuration_Set_View(nullptr);
    View_CFG = nullptr;
}

TEST_F(Config_Check_Test, FixedTimingRepairsOnlyTheDifferingField)
{
    Configuration.Inject_Type = "VALTEK 1 Om";
    Configuration.Inject_Start = 2000;
    Configuration.Inject_Duty = 120;
    Configuration.Inject_Period = 100;
    // The second start time is not part of the fixed timing: 1 stays, and the flag stays down.
    Configuration.Inject_Start_2 = 1;
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
    EXPECT_EQ(Configuration.Inject_Start_2, 1);

    // One off the fixed 120 is already enough for a repair; there is no tolerance.
    Configuration.Inject_Duty = 121;
    Configuration_Check();
    EXPECT_TRUE(CFG_Corrected);
    EXPECT_EQ(Configuration.Inject_Duty, 120);
    EXPECT_EQ(Configuration.Inject_Start, 2000);

    // Other types keep whatever timing they have.
    Configuration.Inject_Type = "KEIHIN";
    // The same start value of 1 is repaired under VALTEK 1 Om. The flag was left true by the
    // previous check, so false here also shows that it was cleared again.
    Configuration.Inject_Start = 1;
    Configuration_Check();
    EXPECT_FALSE(CFG_Corrected);
}

TEST_F(Config_Check_Test, MapSavingPeriodByItsEncoding)
{
    // Unpacked values pass from 1 to 255 and fall back to 100; packed ones fall back to 242. The
    // packed rule is not that same range: 0xF0 is 240, inside 1 to 255, and is still replaced,
    // while 0x31 is kept.
    const struct {
        bool packed;
        int value;
        int result;
        bool corrected;
    } cases[] = {
        {false, 100, 100, false}, {false, 1, 1, false},     {false, 255, 255, false},
        {false, 0, 100, true},    {false, 256, 100, true},  {false, -1, 100, true},
        {true, 242, 242, false},  {true, 0x31, 0x31, false}, {true, 0xF0, 242, true},
        {true, 0, 242, true},     {true, 0x1F1, 242, true},
    };
    for (const auto& c : cases) {
        // The trace prints both as decimal numbers, so the packed 0x31 row appears as "1 49".
        SCOPED_TRACE(std::to_string(c.packed) + " " + std::to_string(c.value));
        Save_Map_Packed = c.packed;
        Configuration.Period_Save_Map = c.value;
        // Rows run without resetting the flag, so an accepted row after a corrected one, such as
        // packed 242 after unpacked -1, relies on the check clearing it.
        Configuration_Check();
        EXPECT_EQ(Configuration.Period_Save_Map, c.result);
        EXPECT_EQ(CFG_Corrected, c.corrected);
    }
}

}  // namespace
