// The extended parameters on a real Configuration page: showing the record,
// the gates that clear fields, the setters and the bulk setters.
#include <QCheckBox>
#include "frame/program_profile.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include "config/configuration_extended_defaults.h"
#include "extended_test_fixture.h"
#include "frame/view_steps.h"
#include "platform/views/vcl_controls.h"

namespace {

// Starts each test from a shown page with the default extended parameters in the record. recolours
// is bound to the counter in the fixture's page, so setting it to 0 restarts the count there.
class Extended_Page : public Page_Test {
protected:
    int& recolours = page.Marks;

    void SetUp() override
    {
        // The base empties the record and shows the page, so the values below have to come after
        // it.
        Page_Test::SetUp();
        // A firmware with the petrol filter and pass: the show's gate keeps them.
        ECU_Version = 452;
        // The scale is derived from the type and has to be set with it, because the lambda support
        // text is computed from the scale.
        Configuration.Liambda_Type = List_Name_Of(1, Liambda_Type_List);  // "0 - 1 V"
        Configuration.Liambda_Scale = Liambda_Scale_Of(Configuration.Liambda_Type);
        CFG_Ext_Default();
    }
};

// The up-downs hold whole numbers and the edits show them scaled: sensitivity 250 as 2.5 and
// influence 20 as 0.2 are hundredths, while speeds and temperatures appear as they are. Trailing
// zeros are dropped, so the filter reads 1 and the switch pressure 3.
TEST_F(Extended_Page, ShowFillsThePageFromTheRecord)
{
    CFG_Ext_Show();
    const Cfg_View& v = view;
    EXPECT_EQ(v.UpDown_CFG_RPM_Sensitiv->Position(), 250);
    EXPECT_EQ(v.Edit_CFG_RPM_Sensitiv->text(), QStringLiteral("2.5"));
    EXPECT_EQ(v.Edit_CFG_RPM_Filter->text(), QStringLiteral("1"));
    // Auto filter on: the manual filter is locked.
    EXPECT_TRUE(v.CheckBox_CFG_RPM_AutoFilter->isChecked());
    EXPECT_FALSE(v.UpDown_CFG_RPM_Filter->isEnabled());
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Petrol->text(), QStringLiteral("5000"));
    EXPECT_EQ(v.Edit_CFG_RPM_CollPress_1R->text(), QStringLiteral("800"));
    EXPECT_EQ(v.Edit_CFG_RPM_CollPress_2L->text(), QStringLiteral("800"));
    EXPECT_EQ(v.Edit_CFG_RPM_CollPress_3L->text(), QStringLiteral("1200"));
    EXPECT_EQ(v.Edit_CFG_RPM_CollPress_4R->text(), QStringLiteral("3000"));
    EXPECT_EQ(v.Edit_CFG_Supp_CollPress->text(), QStringLiteral("0.4"));
    EXPECT_EQ(v.Edit_CFG_Supp_TempGas->text(), QStringLiteral("40"));
    EXPECT_EQ(v.Edit_CFG_Supp_Lambda->text(), QStringLiteral("0.5"));
    EXPECT_EQ(v.Edit_CFG_Infl_CollPress_S2->text(), QStringLiteral("0.2"));
    EXPECT_EQ(v.Edit_CFG_Infl_DiffPress_S->text(), QStringLiteral("0.5"));
    EXPECT_EQ(v.UpDown_CFG_Infl_CollPress->Position(), 20);
    EXPECT_TRUE(v.RadioButton_CFG_LPG->isChecked());
    EXPECT_FALSE(v.CheckBox_CFG_CNG_Variator->isEnabled());
    EXPECT_TRUE(v.CheckBox_CFG_Petrol_Filter_ON->isChecked());
    EXPECT_EQ(v.Edit_CFG_Petrol_Filter->text(), QStringLiteral("1.2"));
    EXPECT_EQ(v.Edit_CFG_PG_Preheating->text(), QStringLiteral("10"));
    EXPECT_EQ(v.Edit_CFG_Inject_Auto->text(), QStringLiteral("30"));
    EXPECT_EQ(v.Edit_CFG_Inject_Corr_Count->text(), QStringLiteral("50"));
    EXPECT_FALSE(v.UpDown_CFG_Inject_Corr_Count->isEnabled()) << "enrichment off";
    EXPECT_TRUE(v.CheckBox_CFG_PG_GAS_Accident->isChecked());
    EXPECT_EQ(v.Edit_CFG_GP_Pressure_High->text(), QStringLiteral("3"));
    EXPECT_EQ(v.Edit_CFG_GP_RPM_Petrol_Idle->text(), QStringLiteral("1100"));
    EXPECT_EQ(v.Edit_CFG_Petrol_Filter_Factor->text(), QStringLiteral("0.5"));

    // The fixture set the C locale; with German as the default the same value gets a decimal comma
    // once the influences are shown again. TearDown puts the system locale back.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    CFG_Ext_Show_Influences();
    EXPECT_EQ(v.Edit_CFG_Infl_CollPress_S2->text(), QStringLiteral("0,2"));
}

// A value the up-down cannot hold, shown scaled in an edit of its own (the
// switch pressure 1.2 bar below the up-down's 1.5 .. 4.0): the mark of a
// value outside the range is on that edit, the one the user reads.
TEST_F(Extended_Page, A_Scaled_Value_Outside_Its_Range_Is_Marked_On_The_Edit_That_Shows_It)
{
    Configuration.GP_Pressure_High = 12;
    CFG_Ext_Show();
    const Cfg_View& v = view;
    EXPECT_TRUE(v.UpDown_CFG_GP_Pressure_High->Shows_Outside_Range());
    EXPECT_EQ(v.Edit_CFG_GP_Pressure_High->text(), QStringLiteral("1.2"));
    EXPECT_TRUE(v.Edit_CFG_GP_Pressure_High->font().italic());
    // The tooltip gives the range in the up-down's own units, so 15 .. 40 stands for 1.5 to 4.0
    // bar.
    EXPECT_TRUE(v.Edit_CFG_GP_Pressure_High->toolTip().endsWith(QStringLiteral("15 .. 40")))
        << v.Edit_CFG_GP_Pressure_High->toolTip().toStdString();

    // A value back inside the range must take both marks away again, the italic font and the range
    // in the tooltip.
    Configuration.GP_Pressure_High = 25;
    CFG_Ext_Show();
    EXPECT_EQ(v.Edit_CFG_GP_Pressure_High->text(), QStringLiteral("2.5"));
    EXPECT_FALSE(v.Edit_CFG_GP_Pressure_High->font().italic());
    EXPECT_FALSE(v.Edit_CFG_GP_Pressure_High->toolTip().contains(QStringLiteral("..")));
}

// With CNG_On the support is a voltage in hundredths, 1400 giving 14. Without it the text also
// depends on the scale of the lambda type: the same 250 reads 0.5 for type 1 and 2.5 for type 2.
TEST_F(Extended_Page, LambdaSupportTextByGasFeatureAndLambdaType)
{
    const struct {
        bool CNG;
        int Type;  // 1-based in Liambda_Type_List
        int Value;
        const char* Text;
    } cases[] = {{true, 1, 1400, "14"}, {false, 1, 250, "0.5"}, {false, 3, 300, "1.4"}, {false, 2, 250, "2.5"}};
    for (const auto& c : cases) {
        CNG_On = c.CNG;
        Configuration.Liambda_Type = List_Name_Of(c.Type, Liambda_Type_List);
        Configuration.Liambda_Scale = Liambda_Scale_Of(Configuration.Liambda_Type);
        view.UpDown_CFG_Supp_Lambda->Set_Position(c.Value);
        CFG_Supp_Lambda_Changed();
        EXPECT_EQ(view.Edit_CFG_Supp_Lambda->text(), QLatin1String(c.Text)) << c.Value;
    }
    // An unknown lambda type has no scale: plain volts, never a division by 0.
    Configuration.Liambda_Scale = 0;
    EXPECT_EQ(Supp_Lambda_Text(250), QStringLiteral("2.5"));
}

// The step is 2 at positions 5 and 10, 10 from 12 to 300 and 50 from 310. In the gaps, at 11 and
// 305, the step already set stays, which is why those rows start from 7 and 3, values the show
// does not set in the other rows.
TEST_F(Extended_Page, SensitivityStepFollowsThePosition)
{
    const struct {
        int Position, Step_Before, Step_After;
    } cases[] = {{5, 1, 2}, {10, 1, 2}, {11, 7, 7}, {12, 1, 10}, {300, 1, 10}, {305, 3, 3}, {310, 1, 50}, {2000, 1, 50}};
    for (const auto& c : cases) {
        Configuration.RPM_Sensitiv = c.Position;
        view.UpDown_CFG_RPM_Sensitiv->Set_Increment(c.Step_Before);
        CFG_Ext_Show();
        EXPECT_EQ(view.UpDown_CFG_RPM_Sensitiv->Increment(), c.Step_After) << c.Position;
    }
}

// A disabled label tells the show that the firmware lacks the feature, and the show then clears
// the field in the record, not only the check box.
TEST_F(Extended_Page, FeaturesTheFirmwareLacksAreClearedOnShow)
{
    Configuration_Class& c = Configuration;
    c.GP_RPM_Temp = c.Petrol_Pass_ON = c.Auto_Corr_MAP = c.CNG_Variator = true;
    c.LPG_on = false;
    ECU_Version = 0;  // the show's own gate closes the petrol filter and pass
    for (QWidget* w : std::initializer_list<QWidget*>{
             view.Label_CFG_RPM_AutoFilter, view.Label_CFG_GP_RPM_Temp, view.Label_CFG_Petrol_Filter_ON,
             view.Label_CFG_Petrol_Pass_ON, view.Label_CFG_Inject_Auto, view.Label_CFG_Auto_Corr_Map,
             view.RadioButton_CFG_CNG})
        w->setEnabled(false);
    CFG_Ext_Show();
    EXPECT_FALSE(c.RPM_AutoFilter);
    EXPECT_FALSE(view.CheckBox_CFG_RPM_AutoFilter->isChecked());
    EXPECT_FALSE(c.GP_RPM_Temp);
    EXPECT_FALSE(c.Petrol_Filter_ON);
    EXPECT_FALSE(c.Petrol_Pass_ON);
    EXPECT_FALSE(c.Inject_Auto);
    EXPECT_FALSE(c.Auto_Corr_MAP);
    EXPECT_TRUE(c.LPG_on);
    EXPECT_TRUE(view.RadioButton_CFG_LPG->isChecked());
    EXPECT_FALSE(view.CheckBox_CFG_CNG_Variator->isChecked());
    EXPECT_TRUE(c.CNG_Variator) << "the field keeps the variator";
}

// The gate is no simple minimum version: 240 keeps the filter, while the higher 400 loses it.
TEST_F(Extended_Page, TheShowGatesThePetrolFilterByTheFirmware)
{
    struct Case {
        int version;
        bool kept;
    };
    for (const Case c : {Case{452, true}, Case{0, false}, Case{240, true}, Case{400, false}, Case{820, true}}) {
        // The show clears the field for a version without the filter, so it is set again for each
        // case; otherwise 240 would start from the false left by 0.
        Configuration.Petrol_Filter_ON = true;
        ECU_Version = c.version;
        CFG_Ext_Show();
        EXPECT_EQ(Configuration.Petrol_Filter_ON, c.kept) << c.version;
        EXPECT_EQ(view.CheckBox_CFG_Petrol_Filter_ON->isChecked(), c.kept) << c.version;
    }
}

TEST_F(Extended_Page, AHiddenSectionIsNoFirmwareGate)
{
    // The whole section disabled, its labels themselves enabled.
    view.GroupBox_CFG_RPM_Source->setEnabled(false);
    view.GroupBox_CFG_Injection->setEnabled(false);
    // Disabling a group box makes isEnabled() false for its children too. The gate therefore has
    // to go by a label's own state, or a section switched off as a whole would wipe these settings
    // from the record.
    CFG_Ext_Show();
    EXPECT_TRUE(Configuration.RPM_AutoFilter);
    EXPECT_TRUE(Configuration.Inject_Auto);
}

TEST_F(Extended_Page, CngChoiceShowsTheVariator)
{
    Configuration.LPG_on = false;
    Configuration.CNG_Variator = true;
    CFG_Ext_Show();
    EXPECT_TRUE(view.RadioButton_CFG_CNG->isChecked());
    EXPECT_FALSE(view.RadioButton_CFG_LPG->isChecked());
    EXPECT_TRUE(view.CheckBox_CFG_CNG_Variator->isEnabled());
    EXPECT_TRUE(view.CheckBox_CFG_CNG_Variator->isChecked());
}

TEST_F(Extended_Page, RpmSignalSwitchLeavesRangeZeroAndFlipsTheFilter)
{
    CFG_Enable_RPM_Signal(false);
    EXPECT_FALSE(view.UpDown_CFG_RPM_Sensitiv->isEnabled());
    EXPECT_FALSE(view.UpDown_CFG_GP_RPM_Gas->isEnabled());
    EXPECT_FALSE(view.Button_CFG_RPM_set->isEnabled());
    EXPECT_FALSE(view.Edit_CFG_RPM_CollPress_4R->isEnabled());
    // WA_ForceDisabled tells whether the widget itself was disabled, where isEnabled() would also
    // be false because of a disabled parent. B3 is locked this way, S0 of range zero is not.
    EXPECT_TRUE(view.UpDown_CFG_Infl_CollPress_B3->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(view.UpDown_CFG_Infl_CollPress_S0->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_TRUE(view.UpDown_CFG_RPM_Filter->isEnabled());

    CFG_Enable_RPM_Signal(true);
    EXPECT_TRUE(view.UpDown_CFG_RPM_Sensitiv->isEnabled());
    EXPECT_FALSE(view.UpDown_CFG_RPM_Filter->isEnabled());

    // The installer profile keeps the manual filter locked even without the signal, unlike the
    // workshop profile the fixture sets.
    Set_Current_Profile(Program_Profile::Installer());
    CFG_Enable_RPM_Signal(false);
    EXPECT_FALSE(view.UpDown_CFG_RPM_Filter->isEnabled());
}

TEST_F(Extended_Page, SupportSetterLimitsMarksAndRecolours)
{
    Editing_Connected();
    CFG_Ext_Show();
    recolours = 0;
    view.UpDown_CFG_Supp_CollPress->Set_Position(1);
    // Support 1 allows an influence of 1 at most, so the setter also limits both rows: the default
    // 20 goes to 0 in S0 and B3. The code left behind is still that of the support, the field the
    // user changed.
    CFG_Supp_CollPress_Changed();
    EXPECT_EQ(Configuration.Supp_CollPress, 1);
    EXPECT_EQ(view.Edit_CFG_Supp_CollPress->text(), QStringLiteral("0.01"));
    EXPECT_EQ(Configuration.Infl_CollPress_S0, 0);
    EXPECT_EQ(Configuration.Infl_CollPress_B3, 0);
    EXPECT_EQ(view.UpDown_CFG_Infl_CollPress_B3->Max(), 1);
    EXPECT_EQ(Changed_Param_Code, Code_Supp_CollPress);
    EXPECT_GE(recolours, 1);

    // The sensitivity is mirrored to the RPM window while it is open, and not recoloured.
    QString mirrored;
    // This step keeps a reference to the local string, so it must not be called after the test;
    // TearDown empties View_Steps.
    View_Steps.RPM_Window_Sensitiv = [&](int, int position, const QString& text) {
        mirrored = QString::number(position) + QLatin1Char(' ') + text;
    };
    View_Steps.RPM_Window_Open = [] { return false; };
    view.UpDown_CFG_RPM_Sensitiv->Set_Position(120);
    recolours = 0;
    CFG_RPM_Sensitiv_Changed();
    EXPECT_TRUE(mirrored.isEmpty());
    View_Steps.RPM_Window_Open = [] { return true; };
    CFG_RPM_Sensitiv_Changed();
    EXPECT_EQ(mirrored, QStringLiteral("120 1.2"));
    EXPECT_EQ(Changed_Param_Code, Code_RPM_Sensitiv);
    EXPECT_EQ(recolours, 0);
}

// The same speed has two codes. The idle one is used only when the idle switch is on in the record
// and its check box is enabled; with either missing the plain code is marked.
TEST_F(Extended_Page, IdleSwitchSpeedTravelsWithItsOwnCodeWhenTheFirmwareHasIt)
{
    Editing_Connected();
    Configuration.GP_RPM_Petrol_Idle_ON = true;
    view.UpDown_CFG_PG_RPM->Set_Position(1500);
    CFG_PG_RPM_Changed();
    EXPECT_EQ(Configuration.PG_RPM, 1500);
    EXPECT_EQ(Changed_Param_Code, Code_PG_RPM_Idle);
    view.CheckBox_CFG_GP_RPM_Petrol_Idle->setEnabled(false);
    CFG_PG_RPM_Changed();
    EXPECT_EQ(Changed_Param_Code, Code_PG_RPM);
    view.CheckBox_CFG_GP_RPM_Petrol_Idle->setEnabled(true);
    Configuration.GP_RPM_Petrol_Idle_ON = false;
    // The plain code is still there from the step before, so it is cleared to prove that the next
    // call marks it anew.
    Changed_Param_Code = 0;
    CFG_PG_RPM_Changed();
    EXPECT_EQ(Changed_Param_Code, Code_PG_RPM);
}

TEST_F(Extended_Page, SetAllMovesEveryCollectorInfluenceThroughItsSetter)
{
    Editing_Connected();
    CFG_Ext_Show();
    // The default support allows 83 either way, so -35 passes unlimited. Each setter marks its own
    // code over the last one, which leaves the code of B3.
    CFG_Set_Infl_CollPress_All(-35);
    const Configuration_Class& c = Configuration;
    for (int value : {c.Infl_CollPress_S0, c.Infl_CollPress_S1, c.Infl_CollPress_S2, c.Infl_CollPress_S3,
                      c.Infl_CollPress_B0, c.Infl_CollPress_B1, c.Infl_CollPress_B2, c.Infl_CollPress_B3})
        EXPECT_EQ(value, -35);
    EXPECT_EQ(view.Edit_CFG_Infl_CollPress_S1->text(), QStringLiteral("-0.35"));
    EXPECT_EQ(view.UpDown_CFG_Infl_CollPress_B2->Position(), -35);
    EXPECT_EQ(Changed_Param_Code, 0x91) << "B3 last";

    CFG_Default_Infl_CollPress();
    EXPECT_EQ(c.Infl_CollPress_S3, 20);
    EXPECT_EQ(c.Infl_CollPress_B0, 20);
    EXPECT_EQ(view.Edit_CFG_Infl_CollPress->text(), QStringLiteral("0.2"));

    // A small support: the narrowed up-downs take 20 as 1, which the support allows.
    view.UpDown_CFG_Supp_CollPress->Set_Position(1);
    CFG_Supp_CollPress_Changed();
    // The limiter alone would take 20 down by fives to 0. Here the up-down, narrowed to -1..1,
    // cuts it to 1 first, and 1 is within the bound.
    CFG_Set_Infl_CollPress_All(20);
    EXPECT_EQ(c.Infl_CollPress_S2, 1);
    EXPECT_EQ(c.Infl_CollPress_B2, 1);
}

TEST_F(Extended_Page, InfluenceButtonsClearAndDefaultBothSets)
{
    CNG_On = true;
    // 1400 gives the code 700 and a bound above 95, so the default lambda influence of 50 is not
    // cut.
    Configuration.Supp_Lambda = 1400;
    CFG_Ext_Show();
    CFG_Default_Influences();
    const Configuration_Class& c = Configuration;
    EXPECT_EQ(c.Infl_DiffPress_S, 50);
    EXPECT_EQ(c.Infl_DiffPress_B, 30);
    EXPECT_EQ(c.Infl_TempGas_S, 10);
    EXPECT_EQ(c.Infl_TempGas_B, 10);
    EXPECT_EQ(c.Infl_Lambda, 50);
    EXPECT_EQ(c.Inf_Diff_Press, 30);
    EXPECT_EQ(c.Inf_Coll_Press, 20);
    EXPECT_EQ(c.Inf_Coll_Press_Big, 20);
    EXPECT_EQ(c.Inf_Temp_Gas, 10);
    EXPECT_EQ(c.Inf_Lambda, 0);
    // The base influences went through their setters, which show them.
    EXPECT_EQ(view.Edit_CFG_Influence_TempGas->text(), QStringLiteral("0.1"));

    CFG_Clear_Influences();
    for (int value : {c.Infl_DiffPress_S, c.Infl_DiffPress_B, c.Infl_TempGas_S, c.Infl_TempGas_B, c.Infl_Lambda,
                      c.Inf_Diff_Press, c.Inf_Coll_Press, c.Inf_Coll_Press_Big, c.Inf_Temp_Gas, c.Inf_Lambda})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(view.Edit_CFG_Infl_TempGas_B->text(), QStringLiteral("0"));

    CNG_On = false;
    // Without CNG_On the defaults do not give the lambda influence its 50; it stays at the 0 of
    // the clear.
    CFG_Default_Influences();
    EXPECT_EQ(c.Infl_Lambda, 0);
}

TEST_F(Extended_Test, BulkSettersWorkWithoutAPage)
{
    // This fixture loads no defaults, so the supports start empty and are set here to values that
    // leave 45 and 50 uncut.
    Configuration.Supp_CollPress = 40;
    Configuration.Supp_DiffPress = 100;
    CFG_Set_Infl_CollPress_All(45);
    EXPECT_EQ(Configuration.Infl_CollPress_S0, 45);
    EXPECT_EQ(Configuration.Infl_CollPress_B3, 45);
    CFG_Default_Influences();
    EXPECT_EQ(Configuration.Infl_DiffPress_S, 50);
    EXPECT_EQ(Configuration.Inf_Coll_Press_Big, 20);
}

}  // namespace
