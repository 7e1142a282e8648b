// The Configuration page's handlers on a plain window of shared pages, without an
// ECU: the rules that keep values consistent (pairs, the break-point chain,
// the cylinder count, the gas-temperature support), the level sensor's
// reference and thresholds, the gas type, the virtual RPM signal and the
// polarity pair, driven through the page's own controls.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

#include <vector>

#include "config/views/psw_window.h"
#include "record/configuration_record.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_handlers.h"
#include "frame/frame_state.h"
#include "frame/views/handler_families.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/request_codes.h"
#include "link/calc_unit.h"
#include "link/firmware_gates.h"
#include "config/views/firmware_gates_view.h"
#include "link/link_state.h"
#include "link/value_codecs.h"
#include "support/neutral_host_window.h"
#include "platform/views/vcl_controls.h"

namespace {

// A step that lands on 7 is moved on to a neighbouring even count: from 6 it goes up to 8, from 8
// down to 6. A step by two from 5 also lands on 7 and ends at 6. Other results pass through
// unchanged, as 4 to 5 does.
TEST(Configuration_Rules, Cylinder_Count_Skips_Seven)
{
    struct Case {
        int before, stepped, expected;
    };
    const Case cases[] = {
        {6, 7, 8}, {8, 7, 6}, {5, 7, 6}, {4, 5, 5}, {8, 8, 8}, {4, 6, 6},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inject_Num_After_Step(c.before, c.stepped), c.expected) << c.before << " -> " << c.stepped;
}

TEST(Configuration_Rules, Level_Etalon_Never_Converts_Back_Below_Its_Position)
{
    EXPECT_EQ(Level_Etalon_From_Position(35), 188);  // 187.75 truncates to 187, which reads back as 34.86
    EXPECT_EQ(Level_Etalon_From_Position(0), 0);
    // Both bounds together pin the code down: it is the smallest one that converts back to at
    // least the position. For 1, 1 / 0.1864135 = 5.36 gives code 6, which reads back as 1.12,
    // while 5 gives 0.93 and truncates to 0.
    for (int p = 1; p <= 1200; ++p) {
        const int e = Level_Etalon_From_Position(p);
        ASSERT_GE(Float_To_Int(e * 0.1864135), p) << p;
        ASSERT_LT(Float_To_Int((e - 1) * 0.1864135), p) << p;
    }
}

// The influence has to fit one byte once it is scaled by 4096 / (100 x support). With support 10,
// 62 gives 253.95 and fits, while 63 gives 258.05 and does not, so the maximum is 62. With support
// 1 the same sum gives 6.
TEST(Configuration_Rules, Gas_Temperature_Support_Limits_Its_Influence)
{
    struct Case {
        int influence, support, expected, max;
    };
    // A value above the maximum comes down in fives until it fits: 100 ends at 60, not at 62, and
    // -7 ends at -2, not at -6. A value that already fits, such as 3, is left alone.
    const Case cases[] = {
        {100, 10, 60, 62},    // 60 x 4096 / 1000 = 245.8 fits
        {-100, 10, -60, 62},  // by magnitude, keeping the sign
        {3, 1, 3, 6},
        {-7, 1, -2, 6},       // toward zero, never past it
        {100, 0, 100, 100},   // no support: nothing to narrow, no division
        {100, -5, 100, 100},
        {100, 150, 100, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Inf_Temp_Gas_Limited(c.influence, c.support), c.expected) << c.influence << " / " << c.support;
        EXPECT_EQ(Influence_TempGas_Max(c.support), c.max) << c.support;
    }
}

TEST(Configuration_Rules, Level_Threshold_In_Volts)
{
    // With the C locale as default the expected texts can use a decimal point whatever the
    // machine's settings. 512 x 5 / 1023 = 2.502 reads "2.50".
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(Level_Volts_Text(0), QStringLiteral("0.00"));
    EXPECT_EQ(Level_Volts_Text(512), QStringLiteral("2.50"));
    EXPECT_EQ(Level_Volts_Text(1023), QStringLiteral("5.00"));
}

// The function gives the new position of the value that was not stepped. It moves away in whole
// increments until it is strictly beyond the changed one: with 61 against 50 and increment 5 it
// passes 55 and 60 and stops at 65. Equal values count as a collision.
TEST(Configuration_Rules, Pairs_Part_When_One_Reaches_Or_Passes_The_Other)
{
    struct Case {
        int changed, other, increment;
        bool other_lower;
        int expected;
    };
    const Case cases[] = {
        {50, 50, 5, true, 45},   // reached
        {47, 50, 5, true, 45},   // passed, off the grid
        {52, 50, 5, true, 50},   // still apart
        {50, 50, 5, false, 55},
        {53, 50, 5, false, 55},
        {61, 50, 5, false, 65},  // passed by more than a step
        {50, 50, 0, true, 49},   // no increment: one, never a loop
    };
    for (const Case& c : cases)
        EXPECT_EQ(Push_Apart_Position(c.changed, c.other, c.increment, c.other_lower), c.expected)
            << c.changed << " vs " << c.other;
}

// Starts a fresh window for each test and drives its controls as a user would. The handlers write
// into the global Configuration, so the tests check the record and the page against each other
// without a link.
class Configuration_Handlers : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        // The texts expected in these tests have a decimal point, so the locale is fixed before
        // the window is started.
        QLocale::setDefault(QLocale::c());
        w = &Start();
        v = &w->CFG;
        // Raised only after the window has started: the handlers take changes made while this flag
        // is down as the program filling the page, and then leave the related values alone.
        Controls_Ready = true;
    }
    void TearDown() override
    {
        // The flag and the firmware version are globals that outlive the window, so they are put
        // back here; otherwise the next test would start with this one's firmware.
        Controls_Ready = false;
        ECU_Version = 0;
        Neutral_Window_Test::TearDown();
    }

    // The control and the record agree on a value, as after a show.
    static void Put(Up_Down* u, int& field, int value)
    {
        u->Set_Position(value);
        field = value;
    }

    // Both pointers are filled by SetUp. The window comes from the base fixture's Start as a
    // reference, and v points at the page inside it, so neither is deleted here.
    test_support::Neutral_Host_Window* w = nullptr;
    Cfg_View* v = nullptr;
};

TEST_F(Configuration_Handlers, Paired_Values_Stay_Apart_On_And_Off_The_Grid)
{
    using V = Cfg_View;
    using C = Configuration_Class;
    // The members are pointers into the page and the record, so one row can name a pair of
    // controls with their two fields, the start of both, the arrow pressed and where both must
    // end.
    struct Case {
        const char* what;
        Up_Down* V::*stepped;
        int C::*stepped_field;
        Up_Down* V::*other;
        int C::*other_field;
        int stepped_from, other_from;
        Up_Down_Button button;
        int stepped_to, other_to;
    };
    // In the second row 52 steps down to 47, which passes 50, so the other goes to 45. In the
    // third row the lower value climbs from 57 to 62, past 60, and pushes the upper one to 65. In
    // the last row 1200 would reach 1100, but the other cannot go lower, so neither moves.
    const Case cases[] = {
        {"reached", &V::UpDown_CFG_PG_Temper, &C::PG_Temper, &V::UpDown_CFG_GP_TempVap, &C::GP_TempVap, 50, 45,
         Up_Down_Button::Down, 45, 40},
        {"passed off the grid", &V::UpDown_CFG_PG_Temper, &C::PG_Temper, &V::UpDown_CFG_GP_TempVap, &C::GP_TempVap,
         52, 50, Up_Down_Button::Down, 47, 45},
        {"the lower one pushes", &V::UpDown_CFG_GP_TempVap, &C::GP_TempVap, &V::UpDown_CFG_PG_Temper, &C::PG_Temper,
         57, 60, Up_Down_Button::Up, 62, 65},
        {"switch speeds off the grid", &V::UpDown_CFG_GP_RPM_Petrol, &C::GP_RPM_Petrol, &V::UpDown_CFG_GP_RPM_Gas,
         &C::GP_RPM_Gas, 4050, 4000, Up_Down_Button::Down, 3950, 3900},
        {"the other at its minimum: the step goes back", &V::UpDown_CFG_SaveMap_RPM_To, &C::SaveMap_RPM_To,
         &V::UpDown_CFG_SaveMap_RPM_From, &C::SaveMap_RPM_From, 1200, 1100, Up_Down_Button::Down, 1200, 1100},
    };
    for (const Case& k : cases) {
        // Both values are set anew for each row, because rows share controls and would otherwise
        // start from the previous row's result.
        Put(v->*k.stepped, Configuration.*k.stepped_field, k.stepped_from);
        Put(v->*k.other, Configuration.*k.other_field, k.other_from);
        (v->*k.stepped)->Step(k.button);
        EXPECT_EQ(Configuration.*k.stepped_field, k.stepped_to) << k.what;
        EXPECT_EQ(Configuration.*k.other_field, k.other_to) << k.what;
        // The record and the control are checked separately: a push that moved only one of them
        // would leave the page showing something other than what is sent.
        EXPECT_EQ((v->*k.stepped)->Position(), k.stepped_to) << k.what;
        EXPECT_EQ((v->*k.other)->Position(), k.other_to) << k.what;
    }
}

TEST_F(Configuration_Handlers, Break_Points_Keep_Their_Order_And_Repeat_As_Range_Edges)
{
    Configuration_Class& c = Configuration;
    Put(v->UpDown_CFG_RPM_CollPress_1, c.RPM_CollPress_1, 1000);
    Put(v->UpDown_CFG_RPM_CollPress_2, c.RPM_CollPress_2, 1100);
    Put(v->UpDown_CFG_RPM_CollPress_3, c.RPM_CollPress_3, 1200);
    // One step runs through the whole chain: the first point reaches 1100 and pushes the second to
    // 1200, which in turn reaches the third and pushes it to 1300.
    v->UpDown_CFG_RPM_CollPress_1->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.RPM_CollPress_1, 1100);
    EXPECT_EQ(c.RPM_CollPress_2, 1200);
    EXPECT_EQ(c.RPM_CollPress_3, 1300);
    // A break point is also the edge of a neighbouring range, shown in an edit of its own: the
    // first point is repeated in 2L, the second in 3L and the third in 4R. These texts have to
    // move with the points, including those that were only pushed.
    EXPECT_EQ(v->Edit_CFG_RPM_CollPress_2L->text(), QStringLiteral("1100"));
    EXPECT_EQ(v->Edit_CFG_RPM_CollPress_3L->text(), QStringLiteral("1200"));
    EXPECT_EQ(v->Edit_CFG_RPM_CollPress_4R->text(), QStringLiteral("1300"));

    // Every point at its lowest: the third cannot come down.
    Put(v->UpDown_CFG_RPM_CollPress_1, c.RPM_CollPress_1, 700);
    Put(v->UpDown_CFG_RPM_CollPress_2, c.RPM_CollPress_2, 800);
    Put(v->UpDown_CFG_RPM_CollPress_3, c.RPM_CollPress_3, 900);
    // Coming down to 800 would meet the second point, which would have to go to 700 and push the
    // first below its minimum. The step is therefore taken back as a whole, and no point is left
    // half moved.
    v->UpDown_CFG_RPM_CollPress_3->Step(Up_Down_Button::Down);
    EXPECT_EQ(c.RPM_CollPress_1, 700);
    EXPECT_EQ(c.RPM_CollPress_2, 800);
    EXPECT_EQ(c.RPM_CollPress_3, 900);
}

TEST_F(Configuration_Handlers, Cylinder_Count_Skips_Seven_And_Steps_By_Two_With_Petrol_Pass)
{
    Configuration_Class& c = Configuration;
    ECU_Version = 450;  // a firmware that takes every count
    Up_Down* u = v->UpDown_CFG_Inject_Num;
    u->Set_Range(4, 8);  // as the gates leave it for this firmware
    Put(u, c.Inject_Num, 6);
    // The arrow itself gives 7; the handler makes 8 of it and must put that back into the control
    // too, or the next step would start from 7.
    u->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.Inject_Num, 8);
    EXPECT_EQ(u->Position(), 8);
    u->Step(Up_Down_Button::Down);
    EXPECT_EQ(c.Inject_Num, 6);

    // Petrol pass allows the count to change only in pairs, so the box switches the control's
    // increment to 2, and clearing it restores 1.
    v->CheckBox_CFG_Petrol_Pass_ON->setChecked(true);
    EXPECT_TRUE(c.Petrol_Pass_ON);
    EXPECT_EQ(u->Increment(), 2);
    Put(u, c.Inject_Num, 4);
    u->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.Inject_Num, 6);
    v->CheckBox_CFG_Petrol_Pass_ON->setChecked(false);
    EXPECT_EQ(u->Increment(), 1);
}

TEST_F(Configuration_Handlers, Gas_Temperature_Support_Narrows_The_Influence)
{
    Configuration_Class& c = Configuration;
    c.Inf_Temp_Gas = 100;
    v->UpDown_CFG_Influence_TempGas->Set_Position(100);
    // The support starts one above the value under test, so that the arrow step and its handler do
    // the narrowing, not the set-up.
    Put(v->UpDown_CFG_Support_TempGas, c.Sup_Temp_Gas, 11);
    v->UpDown_CFG_Support_TempGas->Step(Up_Down_Button::Down);
    EXPECT_EQ(c.Sup_Temp_Gas, 10);
    EXPECT_EQ(c.Inf_Temp_Gas, 60);
    // At support 10 the influence may go up to 62, but 100 comes down in fives and stops at 60,
    // which the page shows in hundredths as 0.6.
    EXPECT_EQ(v->UpDown_CFG_Influence_TempGas->Max(), 62);
    EXPECT_EQ(v->UpDown_CFG_Influence_TempGas->Position(), 60);
    EXPECT_EQ(v->Edit_CFG_Influence_TempGas->text(), QStringLiteral("0.6"));
}

TEST_F(Configuration_Handlers, Level_Reference_And_Thresholds)
{
    Configuration_Class& c = Configuration;
    // The position counts tenths, so one step from 34 gives 35, shown as 3.5, and the record gets
    // code 188, the first that reads back as 35.
    v->UpDown_CFG_Level_Etalon->Set_Position(34);
    v->UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.Level_Etalon, 188);
    EXPECT_EQ(v->Edit_CFG_Level_Etalon->text(), QStringLiteral("3.5"));
    EXPECT_TRUE(Own_Enabled(v->Button_CFG_LevelSensor_Set));
    v->UpDown_CFG_Level_Etalon->Set_Position(1);
    v->UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Down);
    EXPECT_EQ(c.Level_Etalon, 0);
    // At zero there is no reference to set the sensor against, so the Set button goes off together
    // with the value.
    EXPECT_FALSE(Own_Enabled(v->Button_CFG_LevelSensor_Set));

    v->UpDown_CFG_Level_Etalon->Set_Position(35);
    c.Level_Etalon = 188;
    // The button has to clear three places together: the record, the control's position and the
    // text. A position left at 35 would bring the old reference back with the next step.
    v->Button_CFG_LevelSensor_Clr->click();
    EXPECT_EQ(c.Level_Etalon, 0);
    EXPECT_EQ(v->UpDown_CFG_Level_Etalon->Position(), 0);
    EXPECT_EQ(v->Edit_CFG_Level_Etalon->text(), QStringLiteral("0"));

    // Whether a slider is stored depends on the sensor type in the record at that moment, so the
    // type is set before the slider moves.
    c.Level_Type = QStringLiteral("STANDARD");
    v->TrackBar_CFG_Level1->setValue(512);
    EXPECT_EQ(c.Level1, 512);
    EXPECT_EQ(v->Edit_CFG_Level1->text(), QStringLiteral("2.50"));
    // The software sensor has no thresholds to set.
    c.Level_Type = QStringLiteral("SOFTWARE");
    v->TrackBar_CFG_Level2->setValue(300);
    EXPECT_NE(c.Level2, 300);
}

TEST_F(Configuration_Handlers, Gas_Type_Sets_The_Influences_Of_Its_Fuel)
{
    Configuration_Class& c = Configuration;
    Put(v->UpDown_CFG_Supp_CollPress, c.Supp_CollPress, 100);
    Put(v->UpDown_CFG_Supp_TempGas, c.Supp_TempGas, 100);
    c.LPG_on = true;
    // LPG is checked first so that the choice of CNG below is a real change; Qt sends no toggled
    // signal for a button that is already in the wanted state.
    v->RadioButton_CFG_LPG->setChecked(true);

    v->RadioButton_CFG_CNG->setChecked(true);
    EXPECT_FALSE(c.LPG_on);
    EXPECT_EQ(c.Infl_TempGas_S, 20);
    EXPECT_EQ(c.Infl_TempGas_B, 20);
    for (const int value : {c.Infl_CollPress_S0, c.Infl_CollPress_S3, c.Infl_CollPress_B0, c.Infl_CollPress_B3})
        EXPECT_EQ(value, 0);

    // The variator belongs to CNG only. It is switched on here so that the return to LPG has
    // something to undo: the box is cleared, its field follows, and the box is disabled.
    v->CheckBox_CFG_CNG_Variator->setChecked(true);
    v->RadioButton_CFG_LPG->setChecked(true);
    EXPECT_TRUE(c.LPG_on);
    EXPECT_EQ(c.Infl_TempGas_S, 10);
    EXPECT_EQ(c.Infl_TempGas_B, 10);
    for (const int value : {c.Infl_CollPress_S0, c.Infl_CollPress_S3, c.Infl_CollPress_B0, c.Infl_CollPress_B3})
        EXPECT_EQ(value, 20);
    EXPECT_FALSE(v->CheckBox_CFG_CNG_Variator->isChecked());
    EXPECT_FALSE(c.CNG_Variator);
    EXPECT_FALSE(Own_Enabled(v->CheckBox_CFG_CNG_Variator));

    // While the program fills the page the choice changes nothing else.
    Controls_Ready = false;
    // The button itself does change to CNG, but the record keeps LPG and its influences, because
    // the flag is down.
    v->RadioButton_CFG_CNG->setChecked(true);
    EXPECT_TRUE(c.LPG_on);
    EXPECT_EQ(c.Infl_TempGas_S, 10);
}

TEST_F(Configuration_Handlers, A_Virtual_RPM_Signal_Has_No_Auto_Filter_And_Default_Collector_Influences)
{
    Configuration_Class& c = Configuration;
    Put(v->UpDown_CFG_Supp_CollPress, c.Supp_CollPress, 100);
    c.LPG_on = true;
    v->CheckBox_CFG_RPM_AutoFilter->setChecked(true);
    // The two boxes exclude each other: a virtual signal takes the auto filter off in the box and
    // in the record. With LPG chosen it also sets the collector influences to that fuel's default
    // of 20.
    v->CheckBox_CFG_RPM_Virtual->setChecked(true);
    EXPECT_TRUE(c.RPM_Virtual);
    EXPECT_FALSE(v->CheckBox_CFG_RPM_AutoFilter->isChecked());
    EXPECT_FALSE(c.RPM_AutoFilter);
    EXPECT_EQ(c.Infl_CollPress_S0, 20);
    EXPECT_EQ(c.Infl_CollPress_B3, 20);

    v->CheckBox_CFG_RPM_Virtual->setChecked(false);
    EXPECT_FALSE(c.RPM_Virtual);
    // Going back to a real signal checks the auto filter again by itself; nothing in this test
    // sets it a second time.
    EXPECT_TRUE(v->CheckBox_CFG_RPM_AutoFilter->isChecked());
    EXPECT_TRUE(c.RPM_AutoFilter);
}

TEST_F(Configuration_Handlers, Filling_The_Page_Changes_No_Other_Value)
{
    // What the program shows from the ECU or a file goes back unchanged: the
    // boxes it sets store their own value only.
    Configuration_Class& c = Configuration;
    Put(v->UpDown_CFG_Supp_CollPress, c.Supp_CollPress, 100);
    c.LPG_on = true;
    // The starting values are ones the handlers would overwrite for a user's click: a virtual
    // signal would turn the 35 into 20 and clear the auto filter. If they survive, the flag was
    // respected.
    c.Infl_CollPress_S0 = 35;
    c.RPM_AutoFilter = true;
    c.PG_Time = 35;
    c.Petrol_Filter_ON = false;
    c.Save_Map = false;
    Controls_Ready = false;
    v->CheckBox_CFG_RPM_Virtual->setChecked(true);
    v->CheckBox_CFG_CNG_Variator->setChecked(true);
    // The two buttons are checked one after the other so that the second is certain to be a change
    // that runs its handler.
    v->RadioButton_CFG_NoSequentInjection->setChecked(true);
    v->RadioButton_CFG_SequentInjection->setChecked(true);
    v->CheckBox_CFG_Auto_Corr_Map->setChecked(true);
    EXPECT_TRUE(c.RPM_Virtual);
    EXPECT_TRUE(c.CNG_Variator);
    EXPECT_TRUE(c.Auto_Corr_MAP);
    EXPECT_EQ(c.Infl_CollPress_S0, 35);
    EXPECT_TRUE(c.RPM_AutoFilter);
    EXPECT_EQ(c.PG_Time, 35);
    EXPECT_FALSE(c.Petrol_Filter_ON);
    EXPECT_FALSE(c.Save_Map);
}

// The two boxes stand for one field: plus is true, minus is false. Checking one clears the other,
// and clearing the one that is left puts it straight back, so the page cannot show a state the
// record has no value for.
TEST_F(Configuration_Handlers, One_Polarity_Box_Is_Always_Checked)
{
    QCheckBox* plus = v->CheckBox_CFG_Polarity_Plius;
    QCheckBox* minus = v->CheckBox_CFG_Polarity_Minus;
    plus->setChecked(true);
    EXPECT_TRUE(Configuration.Polarity_Pulse);
    minus->setChecked(true);
    EXPECT_FALSE(plus->isChecked());
    EXPECT_FALSE(Configuration.Polarity_Pulse);
    minus->setChecked(false);  // the last one checked cannot go
    EXPECT_TRUE(minus->isChecked());
    EXPECT_FALSE(Configuration.Polarity_Pulse);
}

// Three choices are held in two flags, NoSequentInject and MonoInject: mono is false and true,
// non-sequential is true and false, sequential is false for both. A handler has to write both
// flags, or one from the previous choice would remain. Mono injection also disables the map-saving
// box.
TEST_F(Configuration_Handlers, Injection_Kind_Is_Stored_As_Its_Pair)
{
    Configuration_Class& c = Configuration;
    v->RadioButton_CFG_MonoInjection->setChecked(true);
    EXPECT_FALSE(c.NoSequentInject);
    EXPECT_TRUE(c.MonoInject);
    EXPECT_FALSE(Own_Enabled(v->CheckBox_CFG_Save_Map));
    v->RadioButton_CFG_NoSequentInjection->setChecked(true);
    EXPECT_TRUE(c.NoSequentInject);
    EXPECT_FALSE(c.MonoInject);
    v->RadioButton_CFG_SequentInjection->setChecked(true);
    EXPECT_FALSE(c.NoSequentInject);
    EXPECT_FALSE(c.MonoInject);
    EXPECT_TRUE(Own_Enabled(v->CheckBox_CFG_Save_Map));
}

TEST_F(Configuration_Handlers, Sensitivity_Keys_Step_As_Its_Arrows_With_Finer_Steps_Low_Down)
{
    Up_Down* u = v->UpDown_CFG_RPM_Sensitiv;
    QLineEdit* edit = v->Edit_CFG_RPM_Sensitiv;
    // Disabled widgets take no key presses, and an enabled edit inside a disabled group still
    // counts as disabled, so the group is enabled along with the two controls.
    for (QWidget* w : std::initializer_list<QWidget*>{u, edit, v->GroupBox_CFG_RPM_Source})
        w->setEnabled(true);
    u->Set_Range(5, 2000);
    struct Case {
        int from, increment;
        Qt::Key key;
        int position, next_increment;
    };
    // At a limit between two step sizes the next increment depends on the direction. Coming up to
    // 300 from 290 makes it 50, while coming down to 300 from 350 makes it 10, so that the steps
    // are fine below 300. The same holds at 10, with 10 above and 1 below.
    const Case cases[] = {
        {9, 1, Qt::Key_Up, 10, 10},      {20, 10, Qt::Key_Down, 10, 1},  {10, 1, Qt::Key_Down, 9, 1},
        {290, 10, Qt::Key_Up, 300, 50},  {350, 50, Qt::Key_Down, 300, 10}, {300, 50, Qt::Key_Up, 350, 50},
    };
    for (const Case& c : cases) {
        u->Set_Position(c.from);
        // The increment is set by hand because it depends on how a position was reached: 10
        // appears below with an increment of 10 after a step up and of 1 after a step down.
        u->Set_Increment(c.increment);
        QTest::keyClick(edit, c.key);
        EXPECT_EQ(u->Position(), c.position) << c.from;
        EXPECT_EQ(u->Increment(), c.next_increment) << c.from;
        EXPECT_EQ(Configuration.RPM_Sensitiv, c.position) << c.from;
    }
}

TEST_F(Configuration_Handlers, Below_Fast_Tick_Firmware_The_PWM_Period_Keeps_The_Duty_Word_In_16_Bits)
{
    Configuration_Class& c = Configuration;
    ECU_Version = 258;
    // The limits on the page come from this call and not from the version itself, so it has to
    // follow each change of ECU_Version.
    Show_Firmware_Gates_On_Pages(Gates_By_Version(ECU_Version));
    EXPECT_EQ(v->UpDown_CFG_Inject_PWM_Freq->Max(), 16383);
    v->UpDown_CFG_Inject_PWM_DutyCycle->Set_Position(100);
    Put(v->UpDown_CFG_Inject_PWM_Freq, c.Inject_Period, 16383);
    v->UpDown_CFG_Inject_PWM_Freq->Set_Increment(1);
    // At full duty the word is four times the period: 16383 x 4 = 65532 still fits in 16 bits,
    // while 16384 x 4 = 65536 would not. The step up therefore has to stop at the maximum.
    v->UpDown_CFG_Inject_PWM_Freq->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.Inject_Period, 16383);
    EXPECT_EQ(c.Inject_Duty, 65532);

    ECU_Version = 400;  // the fast tick counts duty in the period's own ticks
    Show_Firmware_Gates_On_Pages(Gates_By_Version(ECU_Version));
    EXPECT_EQ(v->UpDown_CFG_Inject_PWM_Freq->Max(), 32000);
    v->UpDown_CFG_Inject_PWM_Freq->Step(Up_Down_Button::Up);
    EXPECT_EQ(c.Inject_Period, 16384);
    // Without the factor of four, full duty is equal to the period, so the same step now goes
    // through to 16384.
    EXPECT_EQ(c.Inject_Duty, 16384);
}

TEST_F(Configuration_Handlers, Influence_Buttons_Act_On_The_Help_Section_Shown)
{
    Configuration_Class& c = Configuration;
    Put(v->UpDown_CFG_Supp_DiffPress, c.Supp_DiffPress, 100);
    Put(v->UpDown_CFG_Supp_CollPress, c.Supp_CollPress, 100);
    struct Case {
        int topic;
        Speed_Button* Cfg_View::*button;
        int diff_press_s, coll_press_s0;
    };
    // The last two columns are what the two influences must be after the click, starting from 40
    // and 35. A value that stays at its start shows that the button left the other section alone.
    const Case cases[] = {
        {5, &Cfg_View::Button_CFG_Infl_Clear, 40, 35},      // another section: nothing
        {13, &Cfg_View::Button_CFG_Infl_Clear, 0, 35},      // the influences
        {15, &Cfg_View::Button_CFG_Infl_Default, 50, 35},   // the second set's defaults
        {14, &Cfg_View::Button_CFG_Infl_Clear, 40, 0},      // collector pressure, without the grid
        {14, &Cfg_View::Button_CFG_Infl_Default, 40, 0},    // CNG: the collector influences are 0
    };
    c.LPG_on = false;
    for (const Case& k : cases) {
        Put(v->UpDown_CFG_Infl_DiffPress_S, c.Infl_DiffPress_S, 40);
        Put(v->UpDown_CFG_Infl_CollPress_S0, c.Infl_CollPress_S0, 35);
        // The topic is chosen before the click because the same two buttons serve several sections
        // and act on the one selected at that moment.
        CFG_Help_Select_Topic(k.topic);
        (v->*k.button)->click();
        EXPECT_EQ(c.Infl_DiffPress_S, k.diff_press_s) << k.topic;
        EXPECT_EQ(c.Infl_CollPress_S0, k.coll_press_s0) << k.topic;
    }
    // CNG's second set: the gas-temperature pair is 0,20.
    CFG_Help_Select_Topic(13);
    v->Button_CFG_Infl_Default->click();
    EXPECT_EQ(c.Infl_TempGas_S, 20);
    EXPECT_EQ(c.Infl_TempGas_B, 20);
}

TEST_F(Configuration_Handlers, Buttons_Queue_Their_Requests_And_Open_Their_Windows)
{
    std::vector<QString> calls;
    // The page reaches other windows through these steps, so lambdas that note each call can stand
    // in for them, and the test can check the order and the arguments.
    View_Steps.Open_RPM_Window = [&] { calls.push_back("RPM open"); };
    View_Steps.Close_RPM_Window = [&] { calls.push_back("RPM close"); };
    View_Steps.Show_RPM_Scaler = [&] { calls.push_back("scaler"); };
    View_Steps.Inject_Detect_Window_Show = [&](int caller, bool down) {
        calls.push_back(QStringLiteral("detect %1 %2").arg(caller).arg(down));
    };
    int lambda_top = -1;
    View_Steps.Lambda_Window_Show = [&](int top, int) { lambda_top = top; };
    // The firmware gates and the connection leave these disabled here.
    for (QWidget* button : std::initializer_list<QWidget*>{v->Button_CFG_RPM_set, v->Button_CFG_RPM_Scaler,
                                                           v->Button_Inject_Detect, v->Button_CFG_User_Password,
                                                           v->Button_CFG_Lambda, v->Button_CFG_Receiv})
        for (QWidget* w = button; w; w = w->parentWidget())
            w->setEnabled(true);
    v->Button_CFG_RPM_set->click();
    // The second click on the same button closes what the first one opened; the detection button
    // does likewise, passing 1 and then 0 as its second argument.
    v->Button_CFG_RPM_set->click();
    v->Button_CFG_RPM_Scaler->click();
    v->Button_Inject_Detect->click();
    v->Button_Inject_Detect->click();
    ASSERT_NE(Form_PSW, nullptr);
    // The password window already exists but is hidden, so the click only has to show it.
    EXPECT_FALSE(Form_PSW->isVisible());
    v->Button_CFG_User_Password->click();
    EXPECT_TRUE(Form_PSW->isVisible());
    v->Button_CFG_Lambda->click();
    EXPECT_EQ(calls, (std::vector<QString>{"RPM open", "RPM close", "scaler", "detect 2 1", "detect 2 0"}));
    // The lambda window is given a top edge measured from the host window's own position plus the
    // options panel's, with 55 more to place it below the panel's top.
    EXPECT_EQ(lambda_top, w->y() + v->Panel_CFG_Options->y() + 55);

    // Only the flag is raised, with no ECU behind it, so the request stays in Pending_Command
    // where it can be read. Both globals are cleared afterwards so that a later test does not find
    // a request or a connection.
    ECU_Connected = true;
    v->Button_CFG_Receiv->click();
    EXPECT_EQ(Pending_Command, Cmd_Receive_CFG);
    Pending_Command = 0;
    ECU_Connected = false;
}

}  // namespace
