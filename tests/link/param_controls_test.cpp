// The page controls of each parameter code on a real Configuration page:
// plain, gated and conditional controls, the "only this one" switch, the
// states that decide what travels with a changed code, and a missing page.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <memory>
#include <set>

#include "config/views/configuration_page.h"
#include "frame/views/pages/cfg_page.h"
#include "link/block_frames.h"
#include "link/views/param_controls.h"
#include "param_test_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/configuration_page_fixture.h"

namespace {

// Joins the parameter state of Param_Test with a real page. The parameter state is set up first
// and torn down last, so it is there for as long as the page is shown. On() reads Qt's
// WA_ForceDisabled, which marks a widget disabled by its own setEnabled(false), where isEnabled()
// is also false under a disabled parent.
struct Controls_Test : param_test::Param_Test, test_support::Configuration_Page_Fixture<> {
    void SetUp() override
    {
        Param_Test::SetUp();
        Show_Page();
    }
    void TearDown() override
    {
        Hide_Page();
        Param_Test::TearDown();
    }
    // The control's own state, whatever its parents'.
    static bool On(const QWidget* w) { return !w->testAttribute(Qt::WA_ForceDisabled); }
};

TEST_F(Controls_Test, Every_Switched_Control_Is_On_The_Page)
{
    std::set<QString> page;
    for (const Control_Name& n : Cfg_Page_Names())
        page.insert(QString::fromLatin1(n.Name));
    int total = 0;
    // The codes run from 'A' (65) to 0xA7 (167). The counter is an int and is narrowed only for
    // the call.
    for (int c = 65; c <= 167; ++c)
        for (const QString& name : Parameter_Control_Names(static_cast<std::uint8_t>(c))) {
            EXPECT_TRUE(page.count(name)) << name.toStdString();
            // Counts listings, not distinct controls: a name listed under two codes adds 2. The
            // exact total therefore changes whenever a name is added to a code or dropped from
            // one.
            ++total;
        }
    EXPECT_EQ(total, 88);
    EXPECT_TRUE(Parameter_Control_Names('J').isEmpty());
    EXPECT_TRUE(Parameter_Control_Names(0x9D).isEmpty());
}

TEST_F(Controls_Test, Only_The_Waiting_Parameter_Stays_Editable)
{
    // Code 0x82 has two controls, petrol and gas, and both must stay on while those of other codes
    // go off.
    Enable_Only_Parameter(0x82, true, false);
    EXPECT_TRUE(On(view.UpDown_CFG_GP_RPM_Petrol));
    EXPECT_TRUE(On(view.UpDown_CFG_GP_RPM_Gas));
    EXPECT_FALSE(On(view.UpDown_CFG_PG_Temper));
    EXPECT_FALSE(On(view.ComboBox_CFG_Inject_Type));
    EXPECT_FALSE(On(view.TrackBar_CFG_Level3));
    Enable_All_Parameters(true);
    EXPECT_TRUE(On(view.UpDown_CFG_PG_Temper));
    EXPECT_TRUE(On(view.Button_CFG_LevelSensor_Set));
}

TEST_F(Controls_Test, Gated_And_Conditional_Controls)
{
    // One row is one call. Before differs from After where the call must switch the control, and
    // equals After, with On the opposite, where it must leave the control alone.
    struct Case {
        const char* What;
        std::uint8_t Code;
        QWidget* Control;
        std::function<void(bool)> Set_Gate;  // gate or condition
        bool Gate;
        bool Before;
        bool On;
        bool After;
    };
    auto enable = [](QWidget* w) { return [w](bool on) { w->setEnabled(on); }; };
    auto another = [](bool on) {
        Configuration.Inject_Type = on ? List_Name_Of(Inject_Type_Another, Inject_Type_List) : List_Name_Of(1, Inject_Type_List);
    };
    // MonoInject is cleared both ways, so the rows differ by NoSequentInject alone.
    auto sequent = [](bool on) { Configuration.NoSequentInject = !on, Configuration.MonoInject = false; };
    auto auto_filter = [](bool on) { Configuration.RPM_AutoFilter = on; };
    const Case cases[] = {
        // Gated: the requested state only while the gate is enabled.
        {"pass, gate on", 'R', view.CheckBox_CFG_Petrol_Pass_ON, enable(view.Label_CFG_Petrol_Pass_ON), true, false, true, true},
        {"pass, gate off", 'R', view.CheckBox_CFG_Petrol_Pass_ON, enable(view.Label_CFG_Petrol_Pass_ON), false, true, true, false},
        {"filter, gate off", 'Y', view.UpDown_CFG_Petrol_Filter, enable(view.Edit_CFG_Petrol_Filter), false, true, true, false},
        // Only while the gate is enabled; else left alone.
        {"RPM temp, gate on", '\\', view.CheckBox_CFG_GP_RPM_Temp, enable(view.Edit_CFG_GP_RPM_Petrol), true, true, false, false},
        {"RPM temp, gate off", '\\', view.CheckBox_CFG_GP_RPM_Temp, enable(view.Edit_CFG_GP_RPM_Petrol), false, true, false, true},
        {"sensitivity, gate off", 0x80, view.UpDown_CFG_RPM_Sensitiv, enable(view.Edit_CFG_RPM_Sensitiv), false, false, true, false},
        // Only under a condition.
        {"start, ANOTHER", 'H', view.UpDown_CFG_Inject_Start, another, true, false, true, true},
        {"start, listed type", 'H', view.UpDown_CFG_Inject_Start, another, false, false, true, false},
        {"save map, sequential", 'R', view.CheckBox_CFG_Save_Map, sequent, true, true, false, false},
        {"save map, not sequential", 'R', view.CheckBox_CFG_Save_Map, sequent, false, true, false, true},
        // The RPM filter: off under the automatic filter, whatever is asked.
        {"filter, automatic", 0x81, view.UpDown_CFG_RPM_Filter, auto_filter, true, true, true, false},
        {"filter, by hand", 0x81, view.UpDown_CFG_RPM_Filter, auto_filter, false, false, true, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.What);
        // Set for each row, so that the two RPM filter rows differ by RPM_AutoFilter and not by
        // the state of this edit.
        view.Edit_CFG_RPM_Filter->setEnabled(true);
        k.Set_Gate(k.Gate);
        // Set after the gate, so that Before is the state the call finds. In "RPM temp, gate off"
        // the box is on, is asked off and stays on; in "pass, gate off" it is on, is asked on and
        // goes off.
        k.Control->setEnabled(k.Before);
        Enable_Parameter_Controls(k.Code, k.On);
        EXPECT_EQ(On(k.Control), k.After);
    }
}

TEST_F(Controls_Test, A_Gate_Counts_By_Its_Own_State_On_A_Disabled_Page)
{
    view.Label_CFG_Petrol_Pass_ON->setEnabled(true);
    // The label's isEnabled() is now false although nobody disabled the label itself. A gate read
    // that way would switch the check box off.
    sheet->setEnabled(false);  // the page is disabled as a whole (a transfer, a tool window)
    Enable_Parameter_Controls('R', true);
    EXPECT_TRUE(On(view.CheckBox_CFG_Petrol_Pass_ON));
}

TEST_F(Controls_Test, What_Travels_With_A_Changed_Code_Follows_The_Page)
{
    // This box's enabled state brings in 'C' and 0xA6: five codes with it, three without. The
    // changed code stays first and '_' last.
    view.CheckBox_CFG_GP_RPM_Petrol_Idle->setEnabled(true);
    view.Label_CFG_GP_TempVap->setEnabled(false);
    Pending_Command = 0x9F;
    Prepare_Change_Block();
    EXPECT_EQ(Current_Param_List(), (std::vector<std::uint8_t>{0x9F, '\\', 'C', 0xA6, '_'}));
    EXPECT_EQ(Block_Quantity, 18);
    view.CheckBox_CFG_GP_RPM_Petrol_Idle->setEnabled(false);
    Build_Change_Param_List();
    EXPECT_EQ(Current_Param_List(), (std::vector<std::uint8_t>{0x9F, '\\', '_'}));
    Pending_Command = 'A';
    Build_Change_Param_List();
    // Down from three codes: each build replaces the list and does not add to it.
    EXPECT_EQ(Param_Count, 2);
    // Leaves no change waiting after the test.
    Pending_Command = 0;
}

TEST_F(Controls_Test, Without_A_Page_Nothing_Happens)
{
    // Only the pointer is cleared. The view and its widgets live on, so the next check can show
    // that they were not touched.
    View_CFG = nullptr;
    Enable_All_Parameters(false);
    EXPECT_TRUE(On(view.UpDown_CFG_PG_Temper));
    const Change_List_Gates gates = Current_Change_List_Gates();
    EXPECT_FALSE(gates.GP_TempVap || gates.Inject_Auto || gates.GP_RPM_Petrol_Idle);
    // A program whose page lacks a control.
    View_CFG = &view;
    // Again just the pointers go. The call for 'A' has no expectation of its own: it must simply
    // return.
    view.UpDown_CFG_PG_Temper = nullptr;
    view.Label_CFG_Petrol_Pass_ON = nullptr;
    Enable_Parameter_Controls('A', false);
    Enable_Parameter_Controls('R', true);
    EXPECT_FALSE(On(view.CheckBox_CFG_Petrol_Pass_ON));  // no gate: disabled
    CLB_Idling_Tick();  // no calibration page
}

}  // namespace
