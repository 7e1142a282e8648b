// The settings as a started window of the shared pages shows them: the
// Settings page, the switches of other pages, the service display, the
// language, the About page's boxes; the port chosen in the setup dialog;
// what a save writes back.
#include "settings_window_fixture.h"

#include <QCheckBox>
#include <QFile>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QApplication>

#include "frame/english_text.h"
#include "frame/settings.h"
#include "shell/views/settings_page.h"
#include "frame/view_steps.h"
#include "link/link_driver.h"
#include "link/views/port_search.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"
#include "platform/views/com_setup_dialog.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_ecu.h"
#include "support/qt_wait.h"
#include "support/settings_file_probe.h"

namespace {

using shell_test::Light_Red;
using test_support::Neutral_Host_Window;

// Reads the control's own palette, the one a mark is set in, so a marked field gives its mark here
// and an unmarked one gives the colour it inherits.
QColor Base(const QWidget* control)
{
    return control->palette().color(QPalette::Base);
}

// Asks QApplication for the palette of the control's class, which a palette set on the widget
// itself does not change. Comparing Base with it tells an unmarked field under whatever theme the
// test runs.
QColor Window_Colour(const QWidget* control)
{
    return QApplication::palette(control).color(QPalette::Base);
}

// Adds nothing to the shared fixture; the subclass gives these tests a suite name of their own.
class Settings_Page : public shell_test::Settings_Window_Test {};

// One row of a switch table. The text goes into the failure message, because each row is checked
// on the same source line.
struct Check_Case {
    QCheckBox* box;
    bool on;
    const char* what;
};

// The values are mostly the opposite of what the next test finds without a file (delay 85 against
// 60, priority Normal against High), so a page that ignored the file would fail here.
TEST_F(Settings_Page, Shows_The_Settings_File_After_Start)
{
    // Each line is a key, its value, the closing braces and CR LF. The car file path is missing
    // because it lies in the test's work folder and is known only at run time; it is appended in
    // the call below.
    const QByteArray ini = "Port_Name          /dev/ttyUSB7 {}\r\n"
                           "Search_Port        True {}\r\n"
                           "Reply_Delay        85 {}\r\n"
                           "Delay_Compensation 40 {}\r\n"
                           "Save_Dir           False {}\r\n"
                           "Show_Dialogs       False {}\r\n"
                           "Save_Load_Data     False {}\r\n"
                           "CFG_File_Name      AB123.cfg {}\r\n"
                           "Auto_Position      True {}\r\n"
                           "Position_Top       12 {}\r\n"
                           "Position_Left      34 {}\r\n"
                           "Full_Screen        False {}\r\n"
                           "Transmit_Now       True {}\r\n"
                           "Select_Page        False {}\r\n"
                           "Save_by_Closed     False {}\r\n"
                           "Show_Hint          False {}\r\n"
                           "UpDate             False {}\r\n"
                           "CheckPassword      True {}\r\n"
                           "Priority           Normal {}\r\n"
                           "GEN_Averaging      False {}\r\n"
                           "GEN_Averaging_Num  35 {}\r\n"
                           "CLB_View_Grid      False {}\r\n";
    Neutral_Host_Window& w = Start_With(ini + "CFG_File_Path      " + Path(QStringLiteral("Cars")).toUtf8() + " {}\r\n");
    const Stg_View& v = w.STG;

    EXPECT_EQ(v.Edit_Port_Name->text(), QStringLiteral("/dev/ttyUSB7"));
    // The number is held twice, as the up-down's position and as the text of the edit beside it,
    // so both are checked.
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 85);
    EXPECT_EQ(v.Edit_Reply_Delay->text(), QStringLiteral("85"));
    EXPECT_EQ(v.UpDown_INI_Delay_Compensation->Position(), 40);
    EXPECT_EQ(v.Edit_CFG_File_Path->text(), Path(QStringLiteral("Cars")));
    EXPECT_EQ(v.Edit_CFG_File_Name->text(), QStringLiteral("AB123.cfg"));
    EXPECT_EQ(v.Edit_Pos_Top->text(), QStringLiteral("12"));
    EXPECT_EQ(v.Edit_Pos_Left->text(), QStringLiteral("34"));
    EXPECT_EQ(v.ComboBox_Priority->currentText(), QStringLiteral("Normal"));
    // Loading is offered because a settings file exists; the test without one finds this button
    // disabled.
    EXPECT_TRUE(v.Button_INI_Load->isEnabled());
    // The file has no line for form style or new car. Those two rows show what stands when a key
    // is absent: off for the first, on for the second.
    const Check_Case boxes[] = {
        {v.CheckBox_Search_Port, true, "search port"},     {v.CheckBox_Save_Dir, false, "save dir"},
        {v.CheckBox_Show_Dialogs, false, "dialogs"},       {v.CheckBox_SaveLoadData, false, "load data"},
        {v.CheckBox_Auto_Position, true, "position"},      {v.CheckBox_Full_Screen, false, "full screen"},
        {v.CheckBox_Transmit_Now, true, "transmit now"},   {v.CheckBox_Select_Page, false, "select page"},
        {v.CheckBox_Form_Style, false, "form style"},      {v.CheckBox_Save_by_Closed, false, "save by closed"},
        {v.CheckBox_New_Car, true, "new car"},             {v.CheckBox_Show_Hint, false, "hints"},
        {v.CheckBox_UpDate, false, "update"},              {v.CheckBox_checkPassword, true, "password"},
        {w.GEN.CheckBox_GEN_Averaging, false, "averaging"}, {w.CLB.CheckBox_CLB_Grid, false, "grid"},
    };
    // EXPECT rather than ASSERT, so one run reports every switch that is wrong.
    for (const Check_Case& c : boxes)
        EXPECT_EQ(c.box->isChecked(), c.on) << c.what;
    // Averaging is off, which disables the up-down, yet the saved 35 must still be loaded and
    // shown in it.
    EXPECT_FALSE(w.GEN.UpDown_GEN_Averaging->isEnabled());
    EXPECT_EQ(w.GEN.UpDown_GEN_Averaging->Position(), 35);
    EXPECT_EQ(w.GEN.Edit_GEN_Averaging->text(), QStringLiteral("35"));

    // Values that differ from the recommended ones are marked.
    EXPECT_EQ(Base(v.Edit_Reply_Delay), Light_Red);
    // Normal gets the mark because High is the value that stands without a file; the next test
    // sees High unmarked.
    EXPECT_EQ(Base(v.ComboBox_Priority), Light_Red);
    // The fields that name a file, a port or a language are light green.
    for (QWidget* field : {static_cast<QWidget*>(v.Edit_Port_Name), static_cast<QWidget*>(v.Edit_CFG_File_Path),
                           static_cast<QWidget*>(v.Edit_CFG_File_Name), static_cast<QWidget*>(v.Edit_Pos_Top),
                           static_cast<QWidget*>(v.Edit_Pos_Left), static_cast<QWidget*>(v.ComboBox_Language),
                           static_cast<QWidget*>(w.ACB.Edit_ACB_SCR_Inject)})
        EXPECT_EQ(Base(field), Settings_Name_Colour) << field->objectName().toStdString();
    // The path can be edited because the car file has a name, AB123.cfg. The word Default in its
    // place disables the field, as a later test shows.
    EXPECT_TRUE(v.Edit_CFG_File_Path->isEnabled());
}

TEST_F(Settings_Page, Shows_The_Defaults_Without_A_File_And_Marks_Nothing)
{
    // An empty text makes Start_With write no file at all, so everything read below comes from the
    // defaults.
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 60);
    EXPECT_EQ(v.UpDown_INI_Delay_Compensation->Position(), 100);
    EXPECT_EQ(v.ComboBox_Priority->currentText(), QStringLiteral("High"));
    EXPECT_EQ(v.Edit_Port_Name->text(), QStringLiteral("COM1"));
    EXPECT_EQ(v.Edit_CFG_File_Name->text(), QStringLiteral("ZelmarGAS.cfg"));
    EXPECT_FALSE(v.Button_INI_Load->isEnabled());
    // Not every switch of the table above is repeated: the defaults of transmit now, position,
    // form style and password are not pinned by this test.
    const Check_Case boxes[] = {
        {v.CheckBox_Search_Port, false, "search port"},    {v.CheckBox_Save_Dir, true, "save dir"},
        {v.CheckBox_Show_Dialogs, true, "dialogs"},        {v.CheckBox_SaveLoadData, true, "load data"},
        {v.CheckBox_Full_Screen, true, "full screen"},     {v.CheckBox_Select_Page, true, "select page"},
        {v.CheckBox_Save_by_Closed, true, "save by closed"}, {v.CheckBox_New_Car, true, "new car"},
        {v.CheckBox_Show_Hint, true, "hints"},             {v.CheckBox_UpDate, true, "update"},
        {w.GEN.CheckBox_GEN_Averaging, true, "averaging"}, {w.CLB.CheckBox_CLB_Grid, true, "grid"},
    };
    for (const Check_Case& c : boxes)
        EXPECT_EQ(c.box->isChecked(), c.on) << c.what;
    EXPECT_EQ(Base(v.Edit_Reply_Delay), Window_Colour(v.Edit_Reply_Delay));
    EXPECT_EQ(Base(v.ComboBox_Priority), Window_Colour(v.ComboBox_Priority));
    // No language file was written to the work folder, so English is the only entry.
    EXPECT_EQ(v.ComboBox_Language->count(), 1);
    EXPECT_EQ(v.ComboBox_Language->currentText(), QStringLiteral("English"));
    // Showing the settings writes nothing.
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZelmarGAS.ini"))));
}

// Default in the car file's key is a special word here, not a file name like AB123.cfg, and it
// takes the path field out of use.
TEST_F(Settings_Page, The_Car_File_Path_Is_Out_Of_Reach_While_The_Car_File_Is_Default)
{
    Neutral_Host_Window& w = Start_With("CFG_File_Name      Default {}\r\n");
    EXPECT_FALSE(w.STG.Edit_CFG_File_Path->isEnabled());
}

// Starts the window twice, first without the key that turns the service display on and then with
// it, and expects the same controls to change from hidden to shown.
TEST_F(Settings_Page, The_Service_Controls_Follow_The_Service_Display)
{
    for (const bool service : {false, true}) {
        // The pass without the key still writes a file, so the two passes differ in what the file
        // says and not in whether there is one.
        Neutral_Host_Window& w =
            Start_With(service ? "Secret_Key         Bmcool6713 {}\r\n" : "Reply_Delay        60 {}\r\n");
        // The checks below compare against this state, so they would mean nothing if the key had
        // not been taken as expected.
        ASSERT_EQ(Settings->Service_Display, service);
        // The casts give the braced list one element type, which the loop needs. isHidden reports
        // a control's own hidden state, so a control on a tab that is not in front does not count
        // as hidden, as it would with isVisible.
        for (QWidget* control : {static_cast<QWidget*>(w.Frame.Edit_Tx_buf), static_cast<QWidget*>(w.Frame.Edit_Rx_byte),
                                 static_cast<QWidget*>(w.STG.Edit_INI_Delay_Compensation),
                                 static_cast<QWidget*>(w.STG.UpDown_INI_Delay_Compensation),
                                 static_cast<QWidget*>(w.GEN.CheckBox_Extremum),
                                 static_cast<QWidget*>(w.CFG.Edit_CFG_Ct), static_cast<QWidget*>(w.CLB.CheckBox_CLB_Map_Ctrl)})
            EXPECT_EQ(control->isHidden(), !service) << control->objectName().toStdString() << " " << service;
        EXPECT_EQ(w.Timer_TT->Enabled(), service);
        // Start_With writes the new file before it finishes the old window. Finishing here first
        // keeps whatever the old window does on closing away from the next pass's file.
        Finish();
    }
}

TEST_F(Settings_Page, The_Language_List_And_Its_Switch)
{
    // Has to exist before the window starts, since the list is checked straight after the start
    // with nothing to fill it again.
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\nTabSheet_General      Allgemein\r\n");
    Neutral_Host_Window& w = Start_With("Language           Deutsch {}\r\nEnglish_Menu       True {}\r\n");
    const Stg_View& v = w.STG;
    // Stops here on a wrong count, because entry 1 is read next.
    ASSERT_EQ(v.ComboBox_Language->count(), 2);
    EXPECT_EQ(v.ComboBox_Language->itemText(1), QStringLiteral("Deutsch"));
    EXPECT_EQ(v.ComboBox_Language->currentIndex(), 1);
    EXPECT_EQ(v.ComboBox_Language->currentText(), QStringLiteral("Deutsch"));
    EXPECT_TRUE(v.CheckBox_English_Menu->isChecked());
    EXPECT_FALSE(v.CheckBox_English_Menu->isHidden());
}

// The choice outlives its missing file: the setting and the list keep Deutsch, the texts fall back
// to English, and a save writes Deutsch back instead of replacing it.
TEST_F(Settings_Page, A_Language_Whose_File_Is_Missing_Stays_Chosen_With_English_Texts)
{
    Neutral_Host_Window& w = Start_With("Language           Deutsch {}\r\n");
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(w.STG.ComboBox_Language->currentText(), QStringLiteral("Deutsch"));
    // The label's text is looked up under the check box's key, not under a key of its own.
    EXPECT_EQ(w.STG.Label_Show_Hint->text(), English_Text(QStringLiteral("CheckBox_Show_Hint")));
    w.STG.Button_INI_Save->click();
    EXPECT_EQ(Ini_Value(QStringLiteral("Language")), QStringLiteral("Deutsch"));
}

// The font keys carry the language's name as a prefix. The English menu changes the texts, but the
// prefix must stay Deutsch both when the font is read and when it is saved.
TEST_F(Settings_Page, With_The_English_Menu_The_Font_Is_Saved_Under_The_Chosen_Language)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\n");
    Neutral_Host_Window& w = Start_With("Language           Deutsch {}\r\nEnglish_Menu       True {}\r\n"
                                        "Deutsch_N          Arial {}\r\nDeutsch_C          204 {}\r\n");
    // Arial stands only under Deutsch_N, so finding it proves that the load used the chosen
    // language's prefix.
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("Arial"));
    w.STG.Button_INI_Save->click();
    test_support::Expect_Font_Saved_Under_Deutsch(Path(QStringLiteral("ZelmarGAS.ini")));
}

// Every save of the settings file (the Save button, a key written at once)
// keeps each key as it is spelled: the program's own keys as the program
// writes them, a key the user added as the user wrote it.
TEST_F(Settings_Page, Saves_Keep_The_Spelling_Of_Every_Key)
{
    // The work folder's Config path goes into the text, so the file has to be built at run time.
    Neutral_Host_Window& w = Start_With(test_support::Mixed_Spelling_Settings(Path(QStringLiteral("Config"))));
    w.STG.Button_INI_Save->click();
    // Inverting the present state makes this a real change whatever the file said; setting a check
    // box to the state it already has emits no signal. The file is examined after both kinds of
    // save.
    w.Frame.CheckBox_Show_New_Car->setChecked(!w.Frame.CheckBox_Show_New_Car->isChecked());
    test_support::Expect_Every_Key_Keeps_Its_Spelling(Path(QStringLiteral("ZelmarGAS.ini")));
}

// Both ends are tried: 2147483647, the largest 32-bit signed number, comes down to 999, and -5
// comes up to 1.
TEST_F(Settings_Page, A_Hand_Edited_Reply_Delay_Stays_Within_The_Page_Range)
{
    Neutral_Host_Window& w = Start_With("Reply_Delay        2147483647 {}\r\nDelay_Compensation -5 {}\r\n");
    EXPECT_EQ(w.STG.UpDown_Reply_Delay->Position(), 999);
    EXPECT_EQ(w.STG.UpDown_INI_Delay_Compensation->Position(), 1);
    // The limit must hold for the delay the link uses too, not just for the number on the page.
    EXPECT_EQ(Send_Delay_Ms(), 999);
}

// Three starts: another program name with the firm's keys, another name without them, and the
// standard name with the same keys, which must not take effect there.
TEST_F(Settings_Page, The_About_Boxes_Follow_The_Program_Name)
{
    const QByteArray firm = "Tech_Box_Show      True {}\r\nTech_Box_Name      tech@shop.example {}\r\n"
                            "Firm_Box_Show      True {}\r\nFirm_Box_Name      Gas Shop {}\r\n"
                            "Firm_Address       Main Street 1 {}\r\nFirm_Phone         555-0100 {}\r\n"
                            "Firm_eMail         shop@shop.example {}\r\nFirm_Site          shop.example {}\r\n";
    {
        // The name passed here also names the settings file, so the keys are written to
        // GasShop.ini.
        Neutral_Host_Window& w = Start_With(firm, QStringLiteral("GasShop"));
        const About_View& a = w.ABOUT;
        EXPECT_FALSE(a.GroupBox_About_Technic->isHidden());
        EXPECT_FALSE(a.GroupBox_About_ZelmarAddress->isHidden());
        EXPECT_EQ(a.GroupBox_About_ZelmarAddress->title(), QStringLiteral("Gas Shop"));
        EXPECT_EQ(a.Label_About_Address->text(), QStringLiteral("Main Street 1"));
        EXPECT_EQ(a.Label_About_Phone->text(), QStringLiteral("555-0100"));
        EXPECT_EQ(a.Label_About_eMail->text(), QStringLiteral("shop@shop.example"));
        EXPECT_EQ(a.Label_About_Site->text(), QStringLiteral("shop.example"));
        EXPECT_EQ(a.Label_About_Technic_Email->text(), QStringLiteral("tech@shop.example"));
        Finish();
    }
    {
        // Without the keys another name shows neither box.
        Neutral_Host_Window& w = Start_With("Reply_Delay        60 {}\r\n", QStringLiteral("OtherShop"));
        EXPECT_TRUE(w.ABOUT.GroupBox_About_Technic->isHidden());
        EXPECT_TRUE(w.ABOUT.GroupBox_About_ZelmarAddress->isHidden());
        Finish();
    }
    {
        // The standard name shows its own texts whatever the file says.
        Neutral_Host_Window& w = Start_With(firm);
        EXPECT_FALSE(w.ABOUT.GroupBox_About_ZelmarAddress->isHidden());
        // Compared with the settings because the standard text is not repeated here. This alone
        // would also pass if the file's name had been taken over, which the next check rules out.
        EXPECT_EQ(w.ABOUT.GroupBox_About_ZelmarAddress->title(), Settings->Firm_Box_Name);
        EXPECT_NE(Settings->Firm_Box_Name, QStringLiteral("Gas Shop"));
        EXPECT_EQ(w.ABOUT.Label_About_Technic_Email->text(), Settings->Tech_Box_Name);
    }
}

TEST_F(Settings_Page, The_Averaging_Up_Down_Follows_The_Setting_Both_Ways)
{
    Neutral_Host_Window& w = Start_With("GEN_Averaging_Num  35 {}\r\n");
    Up_Down* up_down = w.GEN.UpDown_GEN_Averaging;
    EXPECT_EQ(up_down->Position(), 35);
    EXPECT_EQ(up_down->Max(), 100);

    // The settings shown again (as a load or the defaults will): the new number.
    Settings->GEN_Averaging_Num = 50;
    // The step may be unset, so it is checked before the call.
    ASSERT_TRUE(View_Steps.Settings_To_Page);
    // Changing the setting leaves the page as it was; this call carries it over.
    View_Steps.Settings_To_Page();
    EXPECT_EQ(up_down->Position(), 50);
    EXPECT_EQ(w.GEN.Edit_GEN_Averaging->text(), QStringLiteral("50"));

    // A user step writes the setting.
    up_down->Step(Up_Down_Button::Up);
    // 50 + 1 = 51: the step starts from the number shown last. Had the up-down kept the 35 from
    // the file, this would be 36.
    EXPECT_EQ(Settings->GEN_Averaging_Num, 51);
}

// Runs from the dialog to the settings: the fake ECU's port is offered in the list, chosen and
// confirmed, and must then replace the saved port everywhere it is held.
TEST_F(Settings_Page, The_Port_Chosen_In_The_Setup_Dialog_Is_Tried_First_By_The_Search)
{
    test_support::Fake_ECU fake;
    const QString port = QString::fromStdString(fake.Port_Path());
    // The fixture lists no port of the machine, so this variable is what brings the fake's port
    // into the dialog's list.
    qputenv("ECU_EXTRA_PORTS", port.toUtf8());
    Neutral_Host_Window& w = Start_With({});
    // A different port on purpose, so that the check after OK can pass only if the dialog has
    // replaced it.
    Saved_Port_Name = QStringLiteral("/dev/ttyS9");

    w.STG.Button_Setup_Port->click();
    // The click returns with the dialog still open, which lets the test find it as the window's
    // child and work it.
    auto* dialog = w.findChild<TComSetupFrm*>();
    ASSERT_NE(dialog, nullptr);
    const int index = dialog->ComboBox_Port->findText(port);
    // findText gives -1 for a port that is not listed, and selecting -1 would clear the choice.
    ASSERT_GE(index, 0);
    dialog->ComboBox_Port->setCurrentIndex(index);
    dialog->Button_OK->click();

    EXPECT_EQ(Saved_Port_Name, port);
    EXPECT_EQ(Settings->Port_Name, port);
    EXPECT_EQ(w.STG.Edit_Port_Name->text(), port);
    EXPECT_EQ(w.ComPort->Port(), port);
    // The fake is a local of this test and is gone before TearDown runs, so the window using its
    // port has to be finished first.
    Finish();
    // The environment belongs to the whole process; left set, the port would show up in later
    // tests.
    qunsetenv("ECU_EXTRA_PORTS");
}

}  // namespace
