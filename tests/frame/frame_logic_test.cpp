// The shared frame logic on small control trees: gas forcing, the request
// queue, the handler families, captions and hints by name.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QProgressBar>
#include <QPushButton>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "record/configuration_record.h"
#include "frame/english_text.h"
#include "link/views/frame_handlers.h"
#include "frame/views/handler_families.h"
#include "config/views/hints.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/frame_controls.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "platform/views/vcl_controls.h"
#include "shell/views/language_apply.h"
#include "support/test_hosts.h"

namespace {

// The frame strip on its own panel, with the link flags at rest.
class Frame_Logic : public ::testing::Test {
protected:
    // Inject_Num 4 is the baseline here, so a test that needs another cylinder count sets its own.
    // Tests also start with no link and no pending request, and the connected ones set
    // ECU_Connected themselves.
    void SetUp() override
    {
        Frame_Controls_Build(&panel, view);
        View_Frame = &view;
        Main_Controls_Set_Root(&panel);
        Bind_Frame_Handlers();
        Link_State_Reset();
        Configuration.Inject_Num = 4;
        View_Steps = {};
    }
    // View_Frame and the controls root point into this fixture, so both are cleared here, before
    // the members go. Inject_Num needs no reset because SetUp writes it again.
    void TearDown() override
    {
        View_Frame = nullptr;
        Main_Controls_Set_Root(nullptr);
        Link_State_Reset();
        View_Steps = {};
    }

    // Presses button n (1..8) as the user does.
    void Press(int n) { view.Gas_Fors(n)->click(); }

    // Owns the strip's controls and those the tests create with it as parent. They are deleted
    // with the panel, so the tests never delete them.
    QWidget panel;
    Frame_View view;
};

TEST_F(Frame_Logic, Gas_Forcing_Buttons_Count_By_Injector_Number)
{
    struct Case {
        int Button, Inject_Num;
        bool Counts, Follows_All;
    };
    // A button counts when its number is not above the injector number: 5 fails with 4 injectors
    // and passes with 5. The pairs sit on both sides of that limit, and both functions must agree
    // in each row.
    const Case cases[] = {
        {1, 4, true, true},  {4, 4, true, true},  {5, 4, false, false}, {5, 5, true, true},  {6, 5, false, false},
        {6, 6, true, true},  {7, 6, false, false}, {7, 8, true, true},  {8, 8, true, true},  {8, 7, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Gas_Fors_Counts(c.Button, c.Inject_Num), c.Counts) << c.Button << "/" << c.Inject_Num;
        EXPECT_EQ(Gas_Fors_Follows_All(c.Button, c.Inject_Num), c.Follows_All) << c.Button << "/" << c.Inject_Num;
    }
}

TEST_F(Frame_Logic, A_Button_Without_Its_Cylinder_Does_Not_Count)
{
    ECU_Connected = true;
    Gas_Fors_Enable(true);
    // With four injectors Gas_Fors_Enable leaves button 5 disabled, and click() on a disabled
    // button does nothing. It is enabled by hand so that the press reaches the handler.
    view.Button_Gas_Fors5->setEnabled(true);
    Press(5);  // four injectors: cylinder 5 does not exist
    // Button 5 is down but not counted, so to the handler no cylinder is forced and the request is
    // for petrol mode.
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
    EXPECT_FALSE(view.Button_Gas_Fors_All->Down());

    // One counted button is enough to replace the pending petrol request and to press the All
    // button, although cylinders 1, 3 and 4 are not forced.
    Press(2);
    EXPECT_EQ(Pending_Command, Cmd_Gas_Fors);
    EXPECT_TRUE(view.Button_Gas_Fors_All->Down());
}

TEST_F(Frame_Logic, Requests_Are_Queued_Only_While_Connected)
{
    // The buttons must be enabled even without a link, or the clicks below would be ignored and
    // the test would pass without running the handler.
    Gas_Fors_Enable_1_4(true);
    Press(1);
    Press(1);  // released again: the last forcing button up
    EXPECT_EQ(Pending_Command, 0);
    Button_WorkModeClick();
    EXPECT_EQ(Pending_Command, 0);
    // The queue itself refuses while disconnected and reports it by returning false, so callers
    // can tell that nothing was stored.
    EXPECT_FALSE(Queue_Pending_Command(Cmd_Receive_CFG));

    ECU_Connected = true;
    // The same click as before, now with a link, shows that the connection alone made the
    // difference.
    Button_WorkModeClick();
    EXPECT_EQ(Pending_Command, Cmd_Next_Work_Mode);
}

TEST_F(Frame_Logic, All_Button_Moves_The_Existing_Cylinders)
{
    ECU_Connected = true;
    Configuration.Inject_Num = 6;
    Gas_Fors_Enable(true);
    view.Button_Gas_Fors_All->click();
    // All eight are checked: 1 to 6 must go down with All, while 7 and 8 must stay up because six
    // injectors have no such cylinders.
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(view.Gas_Fors(n)->Down(), n <= 6) << n;
    EXPECT_EQ(Pending_Command, Cmd_Gas_Fors);
    // Releasing All takes the cylinder buttons up with it, and with none forced the request turns
    // to petrol mode.
    view.Button_Gas_Fors_All->click();
    EXPECT_FALSE(view.Button_Gas_Fors3->Down());
    EXPECT_EQ(Pending_Command, Cmd_Petrol_Mode);
}

TEST_F(Frame_Logic, Enabling_Follows_The_Injector_Number_And_The_Simulator)
{
    const std::pair<int, std::array<bool, 8>> cases[] = {
        {4, {true, true, true, true, false, false, false, false}},
        {5, {true, true, true, true, true, false, false, false}},
        {6, {true, true, true, true, true, true, false, false}},
        {8, {true, true, true, true, true, true, true, true}},
    };
    // The injector number is set before enabling because Gas_Fors_Enable reads it at the call.
    // Disabling first keeps a button left enabled by the previous row from hiding a mistake.
    for (const auto& [inject_num, enabled] : cases) {
        Configuration.Inject_Num = inject_num;
        Gas_Fors_Enable(false);
        Gas_Fors_Enable(true);
        for (int n = 1; n <= 8; ++n)
            EXPECT_EQ(view.Gas_Fors(n)->isEnabled(), enabled[n - 1]) << inject_num << " button " << n;
        EXPECT_TRUE(view.Button_Gas_Fors_All->isEnabled());
    }
    // While the simulator runs it owns the buttons.
    test_support::Test_Frame_Host window;
    // The last row left all eight buttons enabled. With the simulator on, the disabling call must
    // change nothing, so button 1 stays enabled.
    window.simulator = true;
    Gas_Fors_Enable(false);
    EXPECT_TRUE(view.Button_Gas_Fors1->isEnabled());
}

TEST_F(Frame_Logic, Simulator_Mode_Button_Steps_The_Work_Mode)
{
    test_support::Test_Frame_Host window;
    window.simulator = true;
    // A reference, so the check after the loop reads the host's current count and not the value at
    // this point.
    const int& refreshed = window.refreshes;
    // The modes go round 1, 2, 4 and back to 1. Mode 3 is outside that ring and stays 3.
    const std::pair<std::uint8_t, std::uint8_t> steps[] = {{1, 2}, {2, 4}, {4, 1}, {3, 3}};
    for (const auto& [from, to] : steps) {
        Work_Mode = from;
        Button_WorkModeClick();
        EXPECT_EQ(Work_Mode, to);
    }
    // Four clicks give four refreshes, so the click that left mode 3 unchanged refreshed too.
    EXPECT_EQ(refreshed, 4);
    // In the simulator the mode is changed locally and no request is queued.
    EXPECT_EQ(Pending_Command, 0);
}

TEST_F(Frame_Logic, Label_Toggles_Its_Check_Box_And_Radio_Labels_Check_Once)
{
    auto* label = new QLabel(QStringLiteral("Full screen"), &panel);
    label->setObjectName(QStringLiteral("Label_Full_Screen"));
    auto* box = new QCheckBox(&panel);
    box->setObjectName(QStringLiteral("CheckBox_Full_Screen"));
    auto* radio_label = new QLabel(QStringLiteral("LPG"), &panel);
    radio_label->setObjectName(QStringLiteral("Label_CFG_LPG"));
    auto* radio = new QRadioButton(&panel);
    radio->setObjectName(QStringLiteral("RadioButton_CFG_LPG"));
    auto* other = new QRadioButton(&panel);
    other->setObjectName(QStringLiteral("RadioButton_CFG_CNG"));
    // Starts checked so that checking the LPG button has something to release: radio buttons with
    // the same parent exclude each other.
    other->setChecked(true);
    // The controls above were added after SetUp, so the root is set again before the handler
    // families are bound to the labels by name.
    Main_Controls_Set_Root(&panel);
    Bind_Handler_Families();

    int clicks = 0;
    QObject::connect(box, &QCheckBox::toggled, [&] { ++clicks; });
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_TRUE(box->isChecked());
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());
    EXPECT_EQ(clicks, 2);
    // The box is unchecked at this point, so a toggle let through by the disabled label would show
    // as a checked box.
    label->setEnabled(false);
    QTest::mouseClick(label, Qt::LeftButton);
    EXPECT_FALSE(box->isChecked());

    QTest::mouseClick(radio_label, Qt::LeftButton);
    EXPECT_TRUE(radio->isChecked());
    EXPECT_FALSE(other->isChecked());
    // Unlike a check box label, a second click on a radio label does not undo the first.
    QTest::mouseClick(radio_label, Qt::LeftButton);
    EXPECT_TRUE(radio->isChecked());
}

TEST_F(Frame_Logic, Arrow_Keys_Step_A_Value_Edit)
{
    auto* edit = new QLineEdit(&panel);
    edit->setReadOnly(true);
    auto* up_down = new Up_Down(&panel);
    up_down->Set_Associate(edit);
    up_down->Set_Range(0, 10);
    up_down->Set_Increment(5);
    // Position 9 with increment 5 tells the two step sizes apart on the way down: from the top,
    // one step gives 9 where the increment would give 5.
    up_down->Set_Position(9);
    int changed = 0;
    Bind_Value_Edit_Keys(edit, up_down, Value_Key_Form::By_Key, [&] { ++changed; });

    QTest::keyClick(edit, Qt::Key_Up);  // by one, not by the increment
    EXPECT_EQ(up_down->Position(), 10);
    QTest::keyClick(edit, Qt::Key_Up);  // at the top nothing moves and nothing applies
    EXPECT_EQ(up_down->Position(), 10);
    // Together these two keys take 10 to 9 and bring the count from 1 to 2, so just one of them
    // steps.
    QTest::keyClick(edit, Qt::Key_Left);
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(up_down->Position(), 9);
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(edit->text(), QStringLiteral("9"));

    // The click form leaves the stepping to the up-down's own handler.
    auto* edit2 = new QLineEdit(&panel);
    auto* up_down2 = new Up_Down(&panel);
    up_down2->Set_Position(3);
    std::vector<Up_Down_Button> seen;
    // This handler only records the button. The position staying at 3 therefore shows that the key
    // binding did not step by itself.
    up_down2->OnClick = [&](Up_Down_Button b) { seen.push_back(b); };
    Bind_Value_Edit_Keys(edit2, up_down2, Value_Key_Form::Click);
    QTest::keyClick(edit2, Qt::Key_Down);
    EXPECT_EQ(seen, std::vector<Up_Down_Button>{Up_Down_Button::Down});
    EXPECT_EQ(up_down2->Position(), 3);
}

TEST_F(Frame_Logic, Paired_Up_Downs_Push_Apart_Only_When_Equal)
{
    // On a tie the position moves by the gap, down to 40 or up to 60 as the flag says. The last
    // case is closer than the gap, 45 against 50, but not equal, so 45 is returned as it is.
    EXPECT_EQ(Push_Apart_Position(50, 50, 10, true), 40);
    EXPECT_EQ(Push_Apart_Position(50, 50, 10, false), 60);
    EXPECT_EQ(Push_Apart_Position(50, 45, 10, true), 45);
}

TEST_F(Frame_Logic, Label_Check_Box_Names)
{
    // The usual rule swaps the label prefix for the check box prefix. Label_IN_Panel maps to a
    // different name altogether, and LabelCFG_ lacks the first underscore, so both need their own
    // handling.
    EXPECT_EQ(Label_Check_Box_Name(QStringLiteral("Label_Full_Screen")), QStringLiteral("CheckBox_Full_Screen"));
    EXPECT_EQ(Label_Check_Box_Name(QStringLiteral("Label_IN_Panel")), QStringLiteral("CheckBox_Show_New_Car"));
    EXPECT_EQ(Label_Check_Box_Name(QStringLiteral("Label_New_Car")), QStringLiteral("CheckBox_New_Car"));
    EXPECT_EQ(Label_Check_Box_Name(QStringLiteral("LabelCFG_Level_90")), QStringLiteral("CheckBox_CFG_Level_90"));
    // Adding or removing a label that toggles a check box means changing this number as well.
    EXPECT_EQ(Toggle_Labels().size(), 55u);
}

// Captions and hints by name, in English, on a few controls of several kinds.
TEST_F(Frame_Logic, Captions_By_Key_Kind_And_Composition)
{
    Work_Paths_Init(QStringLiteral("/nonexistent"), QStringLiteral("MyShop"));
    Settings_Create();
    Settings_Default();
    // Returns the plain QWidget pointer, which is why the checks below cast back to the control's
    // own kind.
    const auto add = [&](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    auto* show_hint = add(new QCheckBox(&panel), "CheckBox_Show_Hint");
    auto* show_hint_label = add(new QLabel(&panel), "Label_Show_Hint");
    auto* temper = add(new QLabel(&panel), "Label_CFG_PG_Temper");
    auto* about = add(new QLabel(&panel), "Label_About_F1");
    auto* image = add(new QWidget(&panel), "Label_About_F2");  // no caption on a plain widget
    Main_Controls_Set_Root(&panel);
    Port_Opened = false;
    Work_Mode = 4;
    Lang_Windows_Captions();

    // The text goes to the label beside the box, looked up under the check box's name, and the box
    // itself stays without one.
    EXPECT_TRUE(static_cast<QCheckBox*>(show_hint)->text().isEmpty());
    EXPECT_EQ(static_cast<QLabel*>(show_hint_label)->text(), English_Text(QStringLiteral("CheckBox_Show_Hint")));
    EXPECT_EQ(static_cast<QLabel*>(temper)->text(), English_Text(QStringLiteral("Label_CFG_PG_Temper")) + QStringLiteral(" >"));
    EXPECT_EQ(static_cast<QLabel*>(about)->text(), QStringLiteral("F1  - ") + English_Text(QStringLiteral("Label_About_F1")));
    EXPECT_EQ(Control_Caption(image), QString());
    EXPECT_EQ(view.Panel_PortStatus->text(), QStringLiteral("COM1 closed"));
    EXPECT_EQ(view.Panel_ConnectStatus->text(), QStringLiteral("Disconnect"));
    EXPECT_EQ(view.Panel_WorkMode->text(), QStringLiteral("Gas"));
    // The shop name given to Work_Paths_Init becomes the caption, and the ampersand makes its
    // first letter the shortcut key.
    EXPECT_EQ(view.Button_IN_No_New->text(), QStringLiteral("&MyShop"));
    // This button's text is stored under another name than its own.
    EXPECT_EQ(view.Button_Input->text(), English_Text(QStringLiteral("Button_StepbyStep")));

    // A mode without a text leaves the panel as it was.
    Work_Mode = 3;
    Lang_Windows_Captions();
    EXPECT_EQ(view.Panel_WorkMode->text(), QStringLiteral("Gas"));

    // Hot-key prefixes, and the hint display of the two groups.
    EXPECT_TRUE(Control_Hint(view.Button_WorkMode).startsWith(QStringLiteral("\"M\" - ")));
    EXPECT_TRUE(Control_Hint(view.Button_Gas_Fors_All).startsWith(QStringLiteral("\"A\" or \"*\" - ")));
    EXPECT_TRUE(Control_Hint(view.Button_IN_No_New).endsWith(QStringLiteral("\"MyShop\"")));
    Hints_Init_Display();
    EXPECT_TRUE(view.Button_WorkMode->toolTip().isEmpty());
    // Apply_Show_Hint carries the setting to the tool tips both ways: it fills them with
    // Control_Hint's text when on and empties them when off.
    Settings->Show_Hint = true;
    Apply_Show_Hint();
    EXPECT_EQ(view.Button_WorkMode->toolTip(), Control_Hint(view.Button_WorkMode));
    Settings->Show_Hint = false;
    Apply_Show_Hint();
    EXPECT_TRUE(view.Button_WorkMode->toolTip().isEmpty());
}

TEST_F(Frame_Logic, Long_Hints_Are_Wrapped_With_The_Prefix)
{
    Settings_Create();
    // Ten characters is far less than the 26 of the text, so at least one break is certain.
    Settings->Hint_Length = 10;
    const QString hint = Hint_Text(QStringLiteral("\"S\" - "), QStringLiteral("Save the settings file now"));
    EXPECT_TRUE(hint.startsWith(QStringLiteral("\"S\" - ")));
    EXPECT_TRUE(hint.contains(QLatin1Char('\n')));
    // simplified() turns each run of white space, line breaks included, into one space. Equality
    // therefore proves that wrapping broke only between words and lost none.
    EXPECT_EQ(hint.simplified(), QStringLiteral("\"S\" - Save the settings file now"));
}

}  // namespace
