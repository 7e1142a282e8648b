// The wizard's configuration steps beside a Configuration page on a plain window:
// filling them from the record changes nothing in it, the firmware gates, and
// each handler storing into the record and mirroring onto the Configuration page.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>

#include "record/configuration_record.h"
#include "config/param_change.h"
#include "config/views/configuration_show.h"
#include "config/views/wizard_steps.h"
#include "frame/frame_state.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "support/neutral_host_window.h"

namespace {

using C = Configuration_Class;

// Puts the wizard's eight panels beside the Configuration page so that a test can compare three
// places: the record, the wizard's controls and the page's controls. A test sets the record, calls
// Open or the function under test, works a control and looks at the other two.
class Wizard_Steps : public test_support::Neutral_Window_Test {
protected:
    void SetUp() override
    {
        Neutral_Window_Test::SetUp();
        // The tests compare decimal texts such as "1.1" and "1.735", so the number format must not
        // depend on the machine's locale.
        QLocale::setDefault(QLocale::c());
        Start();
        page = View_CFG;
        // View_CFG is read only after Start. If it is null, this fatal check ends SetUp and the
        // test body is not run, so the tests use page without checking it.
        ASSERT_NE(page, nullptr);
        Controls_Ready = true;
        // The builder gets plain pointers in panel order, while the panels stay owned by the
        // fixture.
        std::array<QWidget*, 8> raw{};
        for (std::size_t i = 0; i < panels.size(); ++i) {
            panels[i] = std::make_unique<QWidget>();
            panels[i]->resize(460, 260);
            raw[i] = panels[i].get();
        }
        v = Wizard_Steps_Build(raw);
        // Clears any change noted so far, so that a test reading Changed_Param_Code sees only what
        // its own clicks did.
        Param_Change_Reset();
    }
    void TearDown() override
    {
        // The view is freed while the panels it was built on still exist; only then do the panels
        // go.
        Wizard_Steps_Free(v);
        for (auto& p : panels)
            p.reset();
        Param_Change_Reset();
        Controls_Ready = false;
        // The connection and the firmware version are globals that tests change; put back here,
        // they cannot leak into the next test.
        ECU_Connected = false;
        ECU_Version = 0;
        Neutral_Window_Test::TearDown();
    }

    // The page and the wizard show the record, as when the wizard opens.
    void Open()
    {
        // The page is filled before the wizard. Neither follows a later assignment to
        // Configuration by itself, so a test that changes the record directly calls Open again.
        Configuration_Show();
        IN_Show_Configuration(*v);
    }

    std::array<std::unique_ptr<QWidget>, 8> panels;
    // Made in SetUp and given back through Wizard_Steps_Free, whereas page is only borrowed from
    // View_CFG and is not freed here.
    Wizard_Steps_View* v = nullptr;
    Cfg_View* page = nullptr;
};

TEST_F(Wizard_Steps, Opening_Chooses_By_Name_And_Changes_Nothing_In_The_Record)
{
    struct Case {
        const char* what;
        std::function<void(C&)> record;
        // A pointer to member lets one loop check different radio groups; it is joined to the view
        // with v->*k.group.
        Radio_Group* Wizard_Steps_View::*group;
        int chosen;
    };
    // Buttons count from 0. 1320 is within 30 of 1315, so the first MAP type is chosen, and 2400
    // fits none, which gives -1. The lambda group has "no sensor" as button 0, so the second type
    // is button 2; the RPM group has no such extra, so "1:4", the fourth source, is button 3.
    const Case cases[] = {
        {"MAP near 4 bar", [](C& c) { c.Pressure_1_Bar = 1320; }, &Wizard_Steps_View::RadioGroup_IN_MAP, 0},
        {"MAP of no listed type", [](C& c) { c.Pressure_1_Bar = 2400; }, &Wizard_Steps_View::RadioGroup_IN_MAP, -1},
        {"lambda sensor off",
         [](C& c) {
             // The type stays set while the sensor is off: the switch outranks it and button 0
             // must still be chosen.
             c.Liambda_Sensor = false;
             c.Liambda_Type = QStringLiteral("0 - 5 V +");
         },
         &Wizard_Steps_View::RadioGroup_IN_Lambda, 0},
        {"lambda sensor on",
         [](C& c) {
             c.Liambda_Sensor = true;
             c.Liambda_Type = QStringLiteral("0 - 5 V +");
         },
         &Wizard_Steps_View::RadioGroup_IN_Lambda, 2},
        {"own injector timing", [](C& c) { c.Inject_Type = QStringLiteral("ANOTHER"); },
         &Wizard_Steps_View::RadioGroup_IN_Inject_Gas, -1},
        {"RPM source", [](C& c) { c.RPM_Source = QStringLiteral("1:4"); },
         &Wizard_Steps_View::RadioGroup_IN_RPM_Source, 3},
    };
    for (const Case& k : cases) {
        k.record(Configuration);
        Configuration_Show();
        // Taken after the page is shown and right before the wizard is filled, so a difference
        // found below can only come from IN_Show_Configuration. The cases share one record, each
        // adding to what the one before left.
        const C before = Configuration;
        IN_Show_Configuration(*v);
        EXPECT_EQ((v->*k.group)->Item_Index(), k.chosen) << k.what;
        EXPECT_EQ(Configuration.Pressure_1_Bar, before.Pressure_1_Bar) << k.what;
        EXPECT_EQ(Configuration.Liambda_Sensor, before.Liambda_Sensor) << k.what;
        EXPECT_EQ(Configuration.Liambda_Type, before.Liambda_Type) << k.what;
        EXPECT_EQ(Configuration.Inject_Type, before.Inject_Type) << k.what;
        EXPECT_EQ(Configuration.Inject_Start, before.Inject_Start) << k.what;
        EXPECT_EQ(Configuration.Level1, before.Level1) << k.what;
        EXPECT_EQ(Configuration.RPM_Source, before.RPM_Source) << k.what;
        // The page shows thousandths as a decimal, 1320 as "1.32"; filling the wizard must not
        // write back over that text.
        EXPECT_EQ(page->Edit_CFG_Pressure_1_Bar->text(), QString::number(before.Pressure_1_Bar / 1000.0)) << k.what;
    }
}

TEST_F(Wizard_Steps, Firmware_Gates_Enable_Polarity_Delay_And_Preheating)
{
    struct Case {
        int version;
        bool polarity, delay, preheating;
    };
    // The last two rows pin preheating to begin at 224 exactly. The other gates are only shown to
    // open somewhere within 200 to 204 for polarity and 205 to 223 for the delay.
    const Case cases[] = {
        {199, false, false, false},
        {204, true, false, false},
        {223, true, true, false},
        {224, true, true, true},
    };
    for (const Case& k : cases) {
        // The gates are worked out afresh at the call, so a new version needs no rebuilding of the
        // wizard, only another IN_Copy_Enabled.
        ECU_Version = k.version;
        IN_Copy_Enabled(*v);
        // The element type is spelled out because the controls are of different classes, from
        // which the compiler could not deduce a common one.
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label_CFG_NoSequentInjection,
                                                          v->RadioButton_CFG_NoSequentInjection,
                                                          v->CheckBox_CFG_Polarity_Plius, v->Image_CFG_Plius,
                                                          v->Image_CFG_Polarity})
            EXPECT_EQ(Own_Enabled(w), k.polarity) << k.version << ' ' << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{v->Label_CFG_PG_Delay, v->Edit_CFG_PG_Delay,
                                                          v->UpDown_CFG_PG_Delay})
            EXPECT_EQ(Own_Enabled(w), k.delay) << k.version << ' ' << w->objectName().toStdString();
        for (QWidget* w : std::initializer_list<QWidget*>{v->CheckBox_CFG_PG_Preheating, v->Label_CFG_PG_Preheating})
            EXPECT_EQ(Own_Enabled(w), k.preheating) << k.version << ' ' << w->objectName().toStdString();
    }
}

TEST_F(Wizard_Steps, Firmware_Dependent_Controls_Follow_The_Page)
{
    // Both states are set in turn, so a wizard control that merely kept its earlier state would
    // fail in one of the passes.
    for (bool on : {false, true}) {
        page->Button_CFG_RPM_set->setEnabled(on);
        page->GroupBox_CFG_GasType->setEnabled(on);
        page->UpDown_CFG_PG_Preheating->setEnabled(on);
        IN_Copy_Enabled(*v);
        EXPECT_EQ(Own_Enabled(v->Button_CFG_RPM_set), on);
        EXPECT_EQ(Own_Enabled(v->Button_CFG_Transmitt), on);  // follows the page's "Set" button
        EXPECT_EQ(Own_Enabled(v->GroupBox_IN_GasType), on);
        EXPECT_EQ(Own_Enabled(v->UpDown_CFG_PG_Preheating), on);
    }
}

TEST_F(Wizard_Steps, Temperatures_Stay_Apart_Within_Their_Ranges)
{
    struct Case {
        const char* what;
        int pg, gp;
        // True presses the arrows of the switch-over temperature, false those of the vaporizer's.
        bool pg_steps;
        Up_Down_Button button;
        int pg_after, gp_after;
    };
    // A step is 5, and the two must stay at least 5 apart. From 25 and 20, a step down to 20
    // pushes the vaporizer's to 15. From 105 and 100, a step up to 105 pushes the switch-over to
    // 110. From 110 and 105 the push would need 115, so the stepped value returns to 105.
    const Case cases[] = {
        {"switch-over reaches the vaporizer's", 25, 20, true, Up_Down_Button::Down, 20, 15},
        {"vaporizer's reaches the switch-over", 105, 100, false, Up_Down_Button::Up, 110, 105},
        {"no room above 110: the step goes back", 110, 105, false, Up_Down_Button::Up, 110, 105},
    };
    for (const Case& k : cases) {
        Configuration.PG_Temper = k.pg;
        Configuration.GP_TempVap = k.gp;
        Open();
        (k.pg_steps ? v->UpDown_CFG_PG_Temper : v->UpDown_CFG_GP_TempVap)->Step(k.button);
        // The temperature pushed along must reach the record, the wizard's field and the page just
        // like the one that was stepped, so both are checked after a step on either.
        EXPECT_EQ(Configuration.PG_Temper, k.pg_after) << k.what;
        EXPECT_EQ(Configuration.GP_TempVap, k.gp_after) << k.what;
        EXPECT_EQ(v->Edit_CFG_PG_Temper->text(), QString::number(k.pg_after)) << k.what;
        EXPECT_EQ(v->Edit_CFG_GP_TempVap->text(), QString::number(k.gp_after)) << k.what;
        EXPECT_EQ(page->UpDown_CFG_PG_Temper->Position(), k.pg_after) << k.what;
        EXPECT_EQ(page->Edit_CFG_GP_TempVap->text(), QString::number(k.gp_after)) << k.what;
    }
}

TEST_F(Wizard_Steps, RPM_Source_Chosen_Offline_Is_Stored_And_Sent_When_Connected)
{
    Configuration.RPM_Source = QStringLiteral("1:1");
    Open();
    // Buttons count from 0 and the sources from 1: button 2 is the third source, "1:3", and button
    // 4 further down is "1:5".
    v->RadioGroup_IN_RPM_Source->Button(2)->click();
    EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:3"));
    EXPECT_EQ(page->ComboBox_CFG_RPM_Source->currentText(), QStringLiteral("1:3"));
    // Offline the choice is stored and mirrored, but no parameter is marked as changed; the same
    // kind of click with ECU_Connected set leaves the code 'E'.
    EXPECT_EQ(Changed_Param_Code, 0);

    ECU_Connected = true;
    v->RadioGroup_IN_RPM_Source->Button(4)->click();
    EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:5"));
    EXPECT_EQ(Changed_Param_Code, 'E');
}

TEST_F(Wizard_Steps, Delay_Moves_Within_The_Page_Range)
{
    Configuration.PG_Delay = 5;
    Open();
    // The wizard's limits must equal the page's, or one side could store a delay that the other
    // cannot show.
    EXPECT_EQ(v->UpDown_CFG_PG_Delay->Min(), page->UpDown_CFG_PG_Delay->Min());
    EXPECT_EQ(v->UpDown_CFG_PG_Delay->Max(), page->UpDown_CFG_PG_Delay->Max());
    // 5 is the lower end of the range, so a step down stays there and a step up gives 6.
    v->UpDown_CFG_PG_Delay->Step(Up_Down_Button::Down);
    EXPECT_EQ(Configuration.PG_Delay, 5);
    v->UpDown_CFG_PG_Delay->Step(Up_Down_Button::Up);
    EXPECT_EQ(Configuration.PG_Delay, 6);
    EXPECT_EQ(page->UpDown_CFG_PG_Delay->Position(), 6);
}

TEST_F(Wizard_Steps, Handlers_Store_And_Mirror_Onto_The_Page)
{
    struct Case {
        const char* what;
        std::function<void(Wizard_Steps_View&)> act;
        // Gets the record and the page together, because a handler is right only when both carry
        // the new value.
        std::function<bool(const C&, const Cfg_View&)> holds;
    };
    // Pressures, times and the filter are stored as whole numbers and shown as decimals: 11 tenths
    // read "1.1", 9 read "0.9", and a filter of 1100 thousandths reads "1.1". One step of the
    // speed or the filter is 100.
    const Case cases[] = {
        {"petrol-to-gas pressure", [](Wizard_Steps_View& w) { w.UpDown_CFG_PG_Pressure->Step(Up_Down_Button::Up); },
         [](const C& c, const Cfg_View& p) {
             return c.PG_Pressure == 11 && p.UpDown_CFG_PG_Pressure->Position() == 11
                    && p.Edit_CFG_PG_Pressure->text() == QStringLiteral("1.1");
         }},
        {"gas-to-petrol time", [](Wizard_Steps_View& w) { w.UpDown_CFG_GP_Time->Step(Up_Down_Button::Down); },
         [](const C& c, const Cfg_View& p) {
             return c.GP_Time == 9 && p.Edit_CFG_GP_Time->text() == QStringLiteral("0.9");
         }},
        {"switch-over speed", [](Wizard_Steps_View& w) { w.UpDown_CFG_PG_RPM->Step(Up_Down_Button::Up); },
         [](const C& c, const Cfg_View& p) { return c.PG_RPM == 1100 && p.UpDown_CFG_PG_RPM->Position() == 1100; }},
        {"petrol filter", [](Wizard_Steps_View& w) { w.UpDown_IN_Petrol_Filter->Step(Up_Down_Button::Up); },
         [](const C& c, const Cfg_View& p) {
             return c.Petrol_Filter == 1100 && p.Edit_CFG_Petrol_Filter->text() == QStringLiteral("1.1");
         }},
        {"CNG", [](Wizard_Steps_View& w) { w.RadioButton_IN_CNG->click(); },
         [](const C& c, const Cfg_View& p) { return !c.LPG_on && p.RadioButton_CFG_CNG->isChecked(); }},
        {"negative pulse", [](Wizard_Steps_View& w) { w.CheckBox_CFG_Polarity_Minus->click(); },
         [](const C& c, const Cfg_View& p) {
             // The two polarity boxes exclude each other, so the page's plus box has to be cleared
             // along with setting the minus box.
             return !c.Polarity_Pulse && p.CheckBox_CFG_Polarity_Minus->isChecked()
                    && !p.CheckBox_CFG_Polarity_Plius->isChecked();
         }},
        {"mono injection", [](Wizard_Steps_View& w) { w.RadioButton_CFG_MonoInjection->click(); },
         [](const C& c, const Cfg_View& p) { return c.MonoInject && p.RadioButton_CFG_MonoInjection->isChecked(); }},
        {"MAP 2.5 bar", [](Wizard_Steps_View& w) { w.RadioGroup_IN_MAP->Button(1)->click(); },
         [](const C& c, const Cfg_View& p) {
             // 1735 is the middle of the band from 1705 to 1765 that is recognised as this MAP
             // type, so the stored pressure leads back to the same button.
             return c.Pressure_1_Bar == 1735 && p.Edit_CFG_Pressure_1_Bar->text() == QStringLiteral("1.735");
         }},
        {"no lambda sensor", [](Wizard_Steps_View& w) { w.RadioGroup_IN_Lambda->Button(0)->click(); },
         [](const C& c, const Cfg_View& p) { return !c.Liambda_Sensor && !p.CheckBox_CFG_Liambda_Sensor->isChecked(); }},
        {"injector type", [](Wizard_Steps_View& w) { w.RadioGroup_IN_Inject_Gas->Button(2)->click(); },
         [](const C& c, const Cfg_View& p) {
             // The expected name is taken from the page's own list, which ties button 2 to entry
             // 2. The check for an empty name is needed because itemText gives an empty string for
             // a missing entry, and two empty texts would compare equal.
             return !c.Inject_Type.isEmpty() && c.Inject_Type == p.ComboBox_CFG_Inject_Type->itemText(2)
                    && p.ComboBox_CFG_Inject_Type->currentText() == c.Inject_Type;
         }},
    };
    for (const Case& k : cases) {
        // Every case starts from these same values, set before Open so that the controls hold them
        // when the step or click comes. They differ from what the cases expect afterwards, so a
        // handler that stores nothing fails.
        Configuration.PG_Pressure = 10;
        Configuration.GP_Time = 10;
        Configuration.PG_RPM = 1000;
        Configuration.Petrol_Filter = 1000;
        Configuration.LPG_on = true;
        Configuration.Polarity_Pulse = true;
        Configuration.NoSequentInject = Configuration.MonoInject = false;
        Configuration.Pressure_1_Bar = 1315;
        Configuration.Liambda_Sensor = true;
        Configuration.Inject_Type = page->ComboBox_CFG_Inject_Type->itemText(0);
        Open();
        k.act(*v);
        EXPECT_TRUE(k.holds(Configuration, *page)) << k.what;
    }
}

TEST_F(Wizard_Steps, Values_Off_Their_Defaults_Are_Marked)
{
    const QColor pink(0xFF, 0xAF, 0xB0);
    C& c = Configuration;
    // These seven values are the ones the wizard treats as defaults, so none of the fields may be
    // pink after the first Open.
    c.PG_Temper = 40;
    c.PG_Pressure = 3;
    c.PG_RPM = 1000;
    c.PG_Time = 20;
    c.PG_Delay = 5;
    c.GP_Pressure = 5;
    c.GP_Time = 10;
    Open();
    for (QLineEdit* e : {v->Edit_CFG_PG_Temper, v->Edit_CFG_PG_Pressure, v->Edit_CFG_PG_RPM, v->Edit_CFG_PG_Time,
                         v->Edit_CFG_PG_Delay, v->Edit_CFG_GP_Pressure, v->Edit_CFG_GP_Time})
        EXPECT_NE(e->palette().color(QPalette::Base), pink) << e->objectName().toStdString();
    // Only the speed leaves its default, 1000 to 1200, and the colour is looked at after the
    // wizard is filled again. The temperature field is checked too, to show that the mark goes to
    // the field concerned and not to its neighbours.
    c.PG_RPM = 1200;
    Open();
    EXPECT_EQ(v->Edit_CFG_PG_RPM->palette().color(QPalette::Base), pink);
    EXPECT_NE(v->Edit_CFG_PG_Temper->palette().color(QPalette::Base), pink);
}

}  // namespace
