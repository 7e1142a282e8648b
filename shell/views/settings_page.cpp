/*
 * Copies the Settings object to the window's controls and marks the values that differ from the
 * recommended ones. Settings_To_Page runs the whole pass: service controls, Settings page,
 * language, switches on other pages, and the colour marks last. Pages are reached through global
 * view pointers and loose controls by object name, and a null pointer skips its part. Start-up
 * reaches two of the functions through View_Steps once Bind_Settings_Page has run, while the firm
 * boxes and the name fields' colour are set by Settings_Page_Start.
 */
#include "shell/views/settings_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QPushButton>

#include "frame/settings.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/about_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/pages/stg_page.h"
#include "shell/views/language_apply.h"
#include "frame/view_steps.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/rpm_window.h"

namespace {

// Shown only in the service display, on whichever page they are.
const char* const Service_Controls[] = {
    "CheckBox_Extremum", "Edit_Tx_buf", "Edit_Tx_byte", "Edit_Rx_buf", "Edit_Rx_byte", "Edit_Rx_Error_buf",
    "Edit_Rx_Error_byte", "Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress",
    "Button_CFG_Infl_CollPress_Set", "Edit_INI_Delay_Compensation", "UpDown_INI_Delay_Compensation",
    "Label_CFG_Ct", "Edit_CFG_Ct", "Edit_CFG_Ct_Indic", "Label_CFG_St", "Edit_CFG_St", "Edit_CFG_St_Indic",
    "Label_CFG_SaveMap_mls", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map", "Label_CFG_Num_Save_Map",
    "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map", "CheckBox_CLB_Map_Ctrl", "CheckBox_CLB_Map_Ctrl2"};

// The fields that name a file, a port or a language.
const char* const Name_Fields[] = {"Edit_ACB_SCR_Inject", "Edit_Pos_Top",       "Edit_Pos_Left",  "Edit_CFG_File_Path",
                                   "Edit_CFG_File_Name",  "ComboBox_Language", "Edit_Port_Name"};

const QColor Non_Default_Colour(Non_Default_Red, Non_Default_Green, Non_Default_Blue);

// The window colour, or light red for a value that is not the recommended one.
void Mark(QWidget* control, bool marked)
{
    // The unmarked colour comes from the application's palette for this kind of control, not from
    // the control itself, whose own palette may still hold the red of an earlier mark.
    if (control)
        Set_Palette_Colour(control, QPalette::Base, marked ? Non_Default_Colour : QApplication::palette(control).color(QPalette::Base));
}

// Shows or hides the service controls by name, since they are spread over several pages and one
// name may give more than one control.
void Show_Service_Controls(bool on)
{
    for (const char* name : Service_Controls)
        for (QWidget* control : Controls_Named(QLatin1String(name)))
            Show_Control(control, on);
    if (QWidget* root = Main_Controls_Root()) {
        // The timer follows the same switch, so it is stopped whenever the service controls are
        // hidden here.
        if (auto* timer = root->findChild<TTimer*>(QStringLiteral("Timer_TT")))
            timer->Set_Enabled(on);
    }
}

void Show_Settings_Page(const Settings_Class& s)
{
    // Without the Settings page there is nothing to fill. A check box that changes below can run
    // its toggled handler, which stores the same value back into the field it was read from, so
    // the settings keep their values.
    if (!View_STG)
        return;
    const Stg_View& v = *View_STG;
    Enable_Control(v.Button_INI_Load, Ini_File_Found);
    Set_Text(v.Edit_Port_Name, s.Port_Name);
    Set_Checked(v.CheckBox_Search_Port, s.Search_Port);
    Set_Position(v.UpDown_Reply_Delay, s.Reply_Delay);
    Set_Position(v.UpDown_INI_Delay_Compensation, s.Delay_Compensation);
    Set_Checked(v.CheckBox_Save_Dir, s.Save_Dir);
    Set_Checked(v.CheckBox_Show_Dialogs, s.Show_Dialogs);
    Set_Checked(v.CheckBox_SaveLoadData, s.Save_Load_Data);
    Set_Text(v.Edit_CFG_File_Path, s.CFG_File_Path);
    Set_Text(v.Edit_CFG_File_Name, s.CFG_File_Name);
    Set_Checked(v.CheckBox_Auto_Position, s.Auto_Position);
    // Also when the box already shows the value and its handler does not run.
    Enable_Control(v.Button_Save_Position, s.Auto_Position);
    Set_Text(v.Edit_Pos_Top, s.Position_Top);
    Set_Text(v.Edit_Pos_Left, s.Position_Left);
    Set_Checked(v.CheckBox_Full_Screen, s.Full_Screen);
    Set_Checked(v.CheckBox_Transmit_Now, s.Transmit_Now);
    Set_Checked(v.CheckBox_Select_Page, s.Select_Page);
    Set_Checked(v.CheckBox_Form_Style, s.Form_Style);
    Set_Checked(v.CheckBox_Save_by_Closed, s.Save_by_Closed);
    Set_Checked(v.CheckBox_New_Car, s.Show_New_Car);
    if (auto* panel_box = Main_Control_As<QCheckBox>(QStringLiteral("CheckBox_Show_New_Car"))) {
        // Its handler writes the setting to the file at once; showing the value
        // that is there already must not create or rewrite the file.
        const QSignalBlocker quiet(panel_box);
        panel_box->setChecked(s.Show_New_Car);
    }
    Set_Checked(v.CheckBox_Show_Hint, s.Show_Hint);
    Set_Checked(v.CheckBox_UpDate, s.UpDate);
    Set_Checked(v.CheckBox_checkPassword, s.CheckPassword);
}

void Show_Other_Pages(const Settings_Class& s)
{
    if (View_STG && View_STG->ComboBox_Priority)
        View_STG->ComboBox_Priority->setCurrentText(s.Priority);
    if (View_GEN) {
        const Gen_View& g = *View_GEN;
        Set_Checked(g.CheckBox_GEN_Averaging, s.GEN_Averaging);
        // The averaging count can be edited only while averaging is switched on.
        Enable_Control(g.Edit_GEN_Averaging, s.GEN_Averaging);
        Enable_Control(g.UpDown_GEN_Averaging, s.GEN_Averaging);
        if (g.UpDown_GEN_Averaging) {
            // The limit is set before the position, so a stored count such as 80 is placed against
            // 100 and not against whatever limit the control had before.
            g.UpDown_GEN_Averaging->Set_Max(100);
            g.UpDown_GEN_Averaging->Set_Position(s.GEN_Averaging_Num);
        }
    }
    // The RPM window open: its step time as the settings hold it.
    if (RPM_Window_Open && Form_RPM && Form_RPM->UpDown_RPM_Timer)
        Form_RPM->UpDown_RPM_Timer->Set_Position(s.RPM_Change_Time);
    if (View_CLB)
        Set_Checked(View_CLB->CheckBox_CLB_Grid, s.CLB_View_Grid);
}

}  // namespace

void Settings_To_Page()
{
    if (!Settings)
        return;
    const Settings_Class& s = *Settings;
    Show_Service_Controls(s.Service_Display);
    Show_Settings_Page(s);
    Settings_Show_Language();
    Show_Other_Pages(s);
    // This must follow Show_Other_Pages: the priority mark is judged by the text in the combo box,
    // which that step has just written.
    Settings_Mark_Non_Default();
}

void Settings_Show_Language()
{
    if (!Settings)
        return;
    const Settings_Class& s = *Settings;
    if (View_STG) {
        Set_Checked(View_STG->CheckBox_English_Menu, s.English_Menu);
        if (QComboBox* languages = View_STG->ComboBox_Language) {
            // Clearing and refilling the list changes the current item several times; with signals
            // blocked, nothing connected to the box takes that for a choice.
            const QSignalBlocker quiet(languages);
            languages->clear();
            languages->addItems(Settings_Language_Choices());
            // A language whose file is missing is still the chosen one: shown as typed text.
            languages->setCurrentIndex(languages->findText(s.Language, Qt::MatchFixedString));
            // When findText gives -1, the line above leaves no item selected and this text alone
            // shows the language. When there is a match, which ignores letter case, the text takes
            // the spelling held in the settings.
            languages->setEditText(s.Language);
        }
    }
    // Outside the page check, so the language is applied even in a program that has no Settings
    // page.
    Apply_Language();
}

void Settings_Mark_Non_Default()
{
    if (!Settings || !View_STG)
        return;
    const Stg_View& v = *View_STG;
    Mark(v.Edit_Reply_Delay, Reply_Delay_Marked());
    // The priority is judged by the text shown and not by the stored setting, so a choice is
    // coloured before the button puts it in force.
    if (v.ComboBox_Priority)
        Mark(v.ComboBox_Priority, Priority_Marked(v.ComboBox_Priority->currentText()));
}

void Settings_Show_Firm()
{
    if (!Settings || !View_ABOUT)
        return;
    const Settings_Class& s = *Settings;
    const About_View& v = *View_ABOUT;
    Show_Control(v.GroupBox_About_Technic, s.Tech_Box_Show);
    Show_Control(v.GroupBox_About_ZelmarAddress, s.Firm_Box_Show);
    // The firm's texts are filled in only when its box is shown; a hidden box keeps whatever it
    // held.
    if (s.Firm_Box_Show) {
        if (v.GroupBox_About_ZelmarAddress)
            v.GroupBox_About_ZelmarAddress->setTitle(s.Firm_Box_Name);
        // The pointers go straight into the Settings object and are used up within this call, so
        // they must not be kept longer.
        const std::pair<QLabel*, const QString*> lines[] = {{v.Label_About_Address, &s.Firm_Address},
                                                            {v.Label_About_Phone, &s.Firm_Phone},
                                                            {v.Label_About_eMail, &s.Firm_eMail},
                                                            {v.Label_About_Site, &s.Firm_Site}};
        for (const auto& [label, text] : lines)
            if (label)
                label->setText(*text);
    }
    if (s.Tech_Box_Show && v.Label_About_Technic_Email)
        v.Label_About_Technic_Email->setText(s.Tech_Box_Name);
}

void Settings_Page_Start()
{
    if (!Settings)
        return;
    // "Default" stands for no chosen file, so its path is not open to editing. The file-name
    // handlers keep the same rule when the name changes later.
    if (View_STG)
        Enable_Control(View_STG->Edit_CFG_File_Path, Settings->CFG_File_Name != QLatin1String("Default"));
    for (const char* name : Name_Fields)
        for (QWidget* field : Controls_Named(QLatin1String(name)))
            Set_Palette_Colour(field, QPalette::Base, Settings_Name_Colour);
    Settings_Show_Firm();
}

void Bind_Settings_Page(bool on)
{
    // Unbinding stores an empty function, so no call can reach this page through the hook
    // afterwards.
    View_Steps.Settings_To_Page = on ? std::function<void()>(Settings_To_Page) : nullptr;
    View_Steps.Settings_Mark_Non_Default = on ? std::function<void()>(Settings_Mark_Non_Default) : nullptr;
}
