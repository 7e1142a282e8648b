/*
 * Checks how the name of a chosen injector, lambda sensor, level sensor or pressure sensor type
 * becomes numbers in the configuration record and states of the page's controls. Each test puts
 * the name, and for injectors the firmware version, in place first, calls the apply function and
 * then reads back the record and a recording view. The level type is also applied with no view
 * bound, to show that the record's own name is used then. Where a field must stay untouched, it is
 * given a distinct value beforehand.
 */
#include "config_fixture.h"

#include "config/acb_page_view.h"
#include "config/configuration_types_apply.h"
#include "frame/view_steps.h"
#include "support/chart_view_recorder.h"

namespace {

TEST_F(Config_Test, InjectTypeApplyStoresTimingByTypeAndFirmware)
{
    struct Case {
        const char* type;
        int version;
        int start, start_2, duty, period, accelerator;
    } const cases[] = {
        {"KEIHIN", 400, 2500, 5000, 160, 528, 10},
        {"KEIHIN", 452, 2500, 5000, 160, 528, 10},
        {"KEIHIN", 399, 2500, 5000, 80, 66, 10},
        {"VALTEK 1 Om", 230, 2000, 4000, 120, 100, 10},
        {"PLANIjet", 600, 3000, 6000, 336, 1120, 10},
        {"Tartarini EVO 07", 300, 3000, 6000, 280, 140, 10},
        {"OMVL 3 Om", 450, 2800, 5600, 336, 1120, 10},
        {"DYMCO", 250, 2800, 5000, 80, 66, 10},
        // Types without own timing clear it; the accelerator is left.
        {"VALTEK 3 Om", 450, 0, 0, 0, 0, 55},
        {"ZAVOLI", 250, 0, 0, 0, 0, 55},
        {"no such injector", 450, 0, 0, 0, 0, 55},
        // "ANOTHER" keeps the user's timing.
        {"ANOTHER", 450, 1, 2, 3, 4, 55},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + std::to_string(c.version));
        ECU_Version = c.version;
        Configuration.Inject_Type = QString::fromLatin1(c.type);
        // Every row starts from the same marker values, none of which equals a computed result, so
        // a field that is cleared, replaced or left alone can be told apart. The border lies at
        // version 400: 399 gives a duty of 80 and a period of 66, 400 gives 160 and 528.
        Configuration.Inject_Start = 1;
        Configuration.Inject_Start_2 = 2;
        Configuration.Inject_Duty = 3;
        Configuration.Inject_Period = 4;
        Configuration.Inject_Accelerator = 55;
        Inject_Type_Apply();
        EXPECT_EQ(Configuration.Inject_Start, c.start);
        EXPECT_EQ(Configuration.Inject_Start_2, c.start_2);
        EXPECT_EQ(Configuration.Inject_Duty, c.duty);
        EXPECT_EQ(Configuration.Inject_Period, c.period);
        EXPECT_EQ(Configuration.Inject_Accelerator, c.accelerator);
    }
}

TEST_F(Config_Test, InjectTypeApplyLocksTimingControlsExceptForAnother)
{
    Recording_View view;
    Configuration_Set_View(&view);
    // Starts as true, so the false expected later also proves that the plot callback ran, and ran
    // while the controls were still being filled.
    bool ready_while_filling = true;
    test_support::Chart_View_Recorder chart;
    chart.On_Plot = [&] { ready_while_filling = Controls_Ready; };

    ECU_Version = 450;
    Configuration.Inject_Type = "ANOTHER";
    Controls_Ready = true;
    Inject_Type_Apply();
    EXPECT_EQ(view.timing_enabled, 1);
    EXPECT_EQ(view.auto_enabled, 0);
    EXPECT_EQ(view.pwm_step, 10);
    EXPECT_FALSE(ready_while_filling);
    EXPECT_TRUE(Controls_Ready);

    ECU_Version = 250;
    Configuration.Inject_Type = "KEIHIN";
    Inject_Type_Apply();
    EXPECT_EQ(view.timing_enabled, 0);
    EXPECT_EQ(view.auto_enabled, 1);
    EXPECT_EQ(view.pwm_step, 1);
}

TEST_F(Config_Test, LambdaTypeApplySetsScaleAndLeavesTheCorrectorToNarrowBand)
{
    Recording_View view;
    Configuration_Set_View(&view);
    struct Diagram_Counter : ACB_Page_View {
        int redrawn = 0;
        void Lambda_Diagram() override { ++redrawn; }
    } diagram;
    Set_ACB_View(&diagram);
    const int& rescaled = diagram.redrawn;
    int translation = 0;
    View_Steps.Lambda_Translation_Mode = [&] { ++translation; };

    // The button begins pressed. A scale of 5 leaves it so; the change to 3 releases it and runs
    // the translation step once.
    view.lambda_button = true;
    Configuration.Liambda_Scale = 0;
    Configuration.Liambda_Type = "0 - 1 V";
    Liambda_Type_Apply();
    EXPECT_EQ(Configuration.Liambda_Scale, 5);
    EXPECT_EQ(rescaled, 1);
    EXPECT_TRUE(view.lambda_button);

    Liambda_Type_Apply();  // same scale: no rescale
    EXPECT_EQ(rescaled, 1);

    Configuration.Liambda_Type = "0,8 - 1,6 V";
    Liambda_Type_Apply();
    EXPECT_EQ(Configuration.Liambda_Scale, 3);
    EXPECT_EQ(rescaled, 2);
    EXPECT_FALSE(view.lambda_button);
    EXPECT_EQ(translation, 1);

    Configuration.Liambda_Type = "Error";
    Liambda_Type_Apply();
    EXPECT_EQ(Configuration.Liambda_Scale, 0);
    EXPECT_EQ(rescaled, 2);  // a zero scale is not drawn
    // The counter is a local object, so it is unbound before it goes out of scope.
    Set_ACB_View(nullptr);
}

TEST_F(Config_Test, LevelTypeApplyCopiesTheChosenType)
{
    Configuration.Level_Type = "AEB 806";
    Configuration.Level_Etalon = 1288;
    Level_Type_Apply();
    EXPECT_TRUE(Configuration.Level_Invert);
    EXPECT_EQ(Configuration.Level1, 859);
    EXPECT_EQ(Configuration.Level2, 859);
    EXPECT_EQ(Configuration.Level5, 235);
    EXPECT_EQ(Configuration.Level_Etalon, 1288);

    // The page's combo box names the type while a page is bound.
    Recording_View view;
    Configuration_Set_View(&view);
    // The name now comes from the view and no longer from the record: 850 belongs to the view's
    // type, which also clears the reference that the first type left at 1288.
    view.level_text = "SOFTWARE";
    Level_Type_Apply();
    EXPECT_EQ(Configuration.Level1, 850);
    EXPECT_EQ(Configuration.Level_Etalon, 0);

    view.level_text = "unknown";
    // A value that the types applied above do not use, so a copy made for the unknown name would
    // be noticed.
    Configuration.Level1 = 1;
    Level_Type_Apply();
    EXPECT_EQ(Configuration.Level1, 1);
}

TEST_F(Config_Test, MapTypeSelectSetsPressureOrFollowsIt)
{
    Recording_View view;
    Configuration_Set_View(&view);

    EXPECT_EQ(MAP_Type_Select("MAP 2.5 Bar"), 2);
    EXPECT_EQ(Configuration.Pressure_1_Bar, 1735);
    EXPECT_EQ(view.pressure_selected, 1735);

    EXPECT_EQ(MAP_Type_Select("ANOTHER"), 3);
    EXPECT_EQ(Configuration.Pressure_1_Bar, 2000);

    Configuration.Pressure_1_Bar = 1300;
    // Cleared so that the 0 checked below shows that no pressure was selected. An unknown name
    // leaves the pressure at 1300 and works the other way round: the type shown is found from the
    // pressure.
    view.pressure_selected = 0;
    EXPECT_EQ(MAP_Type_Select("MAP 9 Bar"), 0);
    EXPECT_EQ(Configuration.Pressure_1_Bar, 1300);
    EXPECT_EQ(view.pressure_selected, 0);
    EXPECT_EQ(view.map_text, "MAP 4 Bar");
}

}  // namespace
