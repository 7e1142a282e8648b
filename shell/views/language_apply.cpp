/*
 * Puts texts and fonts of the chosen language on the controls, which are found by name in each
 * window. Most controls use their own name as the text key; the tables list those that take
 * another key, a prefix or a suffix. Lang_Window_Captions writes the plain captions first and the
 * special ones over them, so its order matters. Apply_Language runs the whole change: settings,
 * fonts, captions, then the tabs, which may be in English while the rest is not.
 * Lang_Control_Names gives the control names used here as a list.
 */
#include "shell/views/language_apply.h"

#include <QCheckBox>
#include <QSet>

#include "config/config_file.h"
#include "record/configuration_record.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/dtb_window.h"
#include "frame/english_text.h"
#include "frame/frame_host.h"
#include "config/views/hints.h"
#include "frame/language.h"
#include "frame/views/port_cell.h"
#include "frame/views/main_controls.h"
#include "frame/settings.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/link_state.h"
#include "link/live_work_mode.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/lambda_window.h"

namespace {

// The value put into Settings->Language while Lang_Tab_Captions works with English menus.
const QString English = QStringLiteral("English");


// Labels beside check boxes whose key is not simply "CheckBox" for "Label".
struct Label_Key {
    // Name of the control that gets the text. In Own_Text_Suffix and About_Prefixes it is the text
    // key as well.
    const char* Label;
    // The text key in Check_Box_Labels and Other_Key_Captions, but literal text in the two other
    // tables: what follows the caption in Own_Text_Suffix, what precedes it in About_Prefixes.
    const char* Key;
};
// These labels get the check box's text because the general pass in Lang_Window_Captions leaves
// check boxes without one. Names must match letter for letter: Label_UpDate goes with
// CheckBox_Update.
const Label_Key Check_Box_Labels[] = {
    {"Label_CFG_GP_Buzzer", "CheckBox_CFG_GP_Buzzer"},     {"Label_CFG_GP_RPM_Temp", "CheckBox_CFG_GP_RPM_Temp"},
    {"Label_CFG_Sensor_OFF", "CheckBox_CFG_Sensor_OFF"},   {"Label_CFG_Save_Map", "CheckBox_CFG_Save_Map"},
    {"Label_CFG_Liambda_Sensor", "CheckBox_CFG_Liambda_Sensor"},
    {"Label_CFG_Level_Invert", "CheckBox_CFG_Level_Invert"}, {"Label_CFG_Level_Low", "CheckBox_CFG_Level_Low"},
    {"Label_OSC_RPM", "CheckBox_OSC_RPM"},                 {"Label_OSC_Gas", "CheckBox_OSC_Gas"},
    {"Label_OSC_Petrol", "CheckBox_OSC_Petrol"},           {"Label_OSC_TempVap", "CheckBox_OSC_TempVap"},
    {"Label_OSC_TempGas", "CheckBox_OSC_TempGas"},         {"Label_OSC_Differential", "CheckBox_OSC_Differential"},
    {"Label_OSC_Collector", "CheckBox_OSC_Collector"},     {"Label_OSC_Liambda", "CheckBox_OSC_Liambda"},
    {"Label_OSC_File_Both", "CheckBox_OSC_File_Both"},     {"Label_ACB_Animate", "CheckBox_ACB_Animate"},
    {"Label_ACB_Default_CLB", "CheckBox_ACB_Default_CLB"}, {"Label_Show_Dialogs", "CheckBox_Show_Dialogs"},
    {"Label_Save_Dir", "CheckBox_Save_Dir"},               {"Label_SaveLoadData", "CheckBox_SaveLoadData"},
    {"Label_Auto_Position", "CheckBox_Auto_Position"},     {"Label_Full_Screen", "CheckBox_Full_Screen"},
    {"Label_Select_Page", "CheckBox_Select_Page"},         {"Label_Save_by_Closed", "CheckBox_Save_by_Closed"},
    {"Label_Form_Style", "CheckBox_Form_Style"},           {"Label_Transmit_Now", "CheckBox_Transmit_Now"},
    {"Label_Show_Hint", "CheckBox_Show_Hint"},             {"Label_checkPassword", "CheckBox_checkPassword"},
    {"Label_Sim", "CheckBox_Sim"},                         {"Label_UpDate", "CheckBox_Update"},
    {"Label_New_Car", "CheckBox_New_Car"},
};

// A control that takes the text of another key.
const Label_Key Other_Key_Captions[] = {
    {"Label_IN_Panel", "CheckBox_New_Car"},
    {"Button_Input", "Button_StepbyStep"},
    {"Label_CFG_Influence_DifferentPressure", "Label_CFG_Influence_Diff_Press"},
    {"Label_CFG_Influence_CollectorPressure", "Label_CFG_Influence_Coll_Press"},
    {"Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Support_Pressure_Dim"},
    {"Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_Pressure_Dim"},
    {"Label_CFG_Infl_Support", "Label_CFG_Support"},
    {"Label_CFG_Support2", "Label_CFG_Support"},
    {"GroupBox_CFG_Infl_Supp2", "Label_CFG_Influence"},
    {"Label_CFG_Infl_Bigger2", "Label_CFG_Infl_Bigger"},
    {"Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Smaller"},
    {"Button_CFG_Infl_CollPress_Set", "Button_CFG_Infl_Set"},
    {"RadioGroup_CFG_Check_Sensors1", "RadioGroup_CFG_Check_Sensor_Din"},
    {"RadioGroup_CFG_Check_Sensors2", "RadioGroup_CFG_Check_Sensor_Stat"},
    {"Button_CFG_Lambda", "Button_CFG_Lambda_Translation"},
    {"LabelCFG_Level_90", "CheckBox_CFG_Level_90"},
    {"Button_CLB_Mapa", "Button_CLB_Map"},
    {"Label_OSC_Scale_Sec", "Text_Sec"},
    {"Label_OSC_Scale_RPM", "Text_RPM"},
    {"Label_OSC_Scale_mls", "Text_mls"},
    {"Label_OSC_Scale_Degree", "Text_Degree"},
    {"Label_OSC_Scale_Bar", "Text_Bar"},
    {"Button_OSC_StartStop", "Button_OSC_Start"},
    {"Button_ACB_StartStop", "Button_ACB_Start"},
    {"Panel_ACB", "ACB_TabSheet_Panel"},
    {"Label_ACB_Liambda", "Label_ACB_Liabmda"},
    {"Button_ACB_SCR_Add_plius", "Button_ACB_SCR_Add_Plius"},
    {"Button_File_Name_Default", "Button_INI_Default"},
    {"Label_About_Technic", "Label_Abou_Technic"},
};

// Choices whose caption was a picture or a neighbour's: the texts that
// describe what each one chooses.
const Choice_Caption Choice_Captions[] = {
    {"Label_CFG_LPG", "LPG_Hint", "LPG - "},
    {"Label_CFG_CNG", "CNG_Hint", "CNG - "},
    {"Label_IN_LPG", "LPG_Hint", "LPG - "},
    {"Label_IN_CNG", "CNG_Hint", "CNG - "},
    {"RadioButton_CFG_Check_Sensors1", "Check_Sensors1_Hint", ""},
    {"RadioButton_CFG_Check_Sensors2", "Check_Sensors2_Hint", ""},
    {"Label_CFG_MAZDA_ON_Inject", "Error_Mode_MAZDA", ""},
    {"RadioButton_MAP_TopLayer0", "RadioGroup_MAP_TopLayer_Index0", ""},
    {"RadioButton_MAP_TopLayer1", "RadioGroup_MAP_TopLayer_Index1", ""},
    {"CheckBox_OSC_View_Grid", "OSC_View_Grid_Hint", ""},
};

// A control's own text followed by a suffix.
const Label_Key Own_Text_Suffix[] = {
    {"Label_CFG_PG_Temper", " >"},     {"Label_CFG_PG_Pressure", " >"},    {"Label_CFG_PG_RPM", " >"},
    {"Label_CFG_GP_RPM_Petrol", " >"}, {"Label_CFG_GP_Pressure", " <"},    {"Label_CFG_GP_TempVap", " <"},
    {"Label_CFG_GP_RPM_Gas", " <"},    {"Label_CFG_Inject_Auto", " <"},    {"Label_CFG_PG_Preheating", " < 5"},
};

// About page lines: a prefix before the control's own text.
const Label_Key About_Prefixes[] = {
    {"Label_About_F1", "F1  - "},  {"Label_About_F2", "F2  - "},  {"Label_About_F3", "F3  - "},
    {"Label_About_F4", "F4  - "},  {"Label_About_F5", "F5  - "},  {"Label_About_F6", "F6  - "},
    {"Label_About_F7", "F7  - "},  {"Label_About_F8", "F8  - "},  {"Label_About_F10", "F10 - "},
    {"Label_About_Letter_H", "\"H\" - "}, {"Label_About_Letter_I", "\"I\" - "}, {"Label_About_Letter_F", "\"F\" - "},
    {"Label_About_Letter_M", "\"M\" - "}, {"Label_About_Letter_S", "\"S\" - "}, {"Label_About_Letter_L", "\"L\" - "},
    {"Label_About_Letter_D", "\"D\" - "}, {"Label_About_Letter_Z", "\"Z\" - "}, {"Label_About_Letter_X", "\"X\" - "},
    {"Label_About_Letter_C", "\"C\" - "}, {"Label_About_Letter_V", "\"V\" - "}, {"Label_About_Letter_B", "\"B\" - "},
    {"Label_About_Letter_N", "\"N\" - "},
    {"Label_About_Letter_A", "\"A\" or \"*\" - "},
    {"GroupBox_About_Select_CLB_Point", "\"F3\" - "},
    {"Label_About_Letter_012345", "\"0\", \"1\", \"2\", \"3\", \"4\", \"5\" - "},
    {"Label_About_Letter_P_1234", "\"P\" + \"point\" - "},
    {"Label_About_Letter_O_1234", "\"O\" + \"point\" - "},
    {"Label_About_Letter_Esc", "\"Esc\" - "},
    {"Label_About_Arrow_Key", "\"Arrow key\" - "},
    {"Label_About_Mouse_Left", "\"Mouse left button\" - "},
    {"Label_About_Mouse_Right", "\"Mouse right button\" - "},
};

// Controls with a font of their own; all others follow their container.
const char* const Own_Font_Controls[] = {
    "Panel_New_Car", "Panel_ZelmarGAS", "Panel_PortStatus", "Panel_ConnectStatus", "Panel_ErrorStatus",
    "Panel_WorkMode", "Panel_Map", "Panel_ACB",
    "Button_IN_New", "Button_IN_No_New", "Button_Gas_Fors1", "Button_Gas_Fors2", "Button_Gas_Fors3",
    "Button_Gas_Fors4", "Button_Gas_Fors5", "Button_Gas_Fors6", "Button_Gas_Fors7", "Button_Gas_Fors8",
    "Button_Gas_Fors_All", "Button_Input", "Button_ACB_SCR_Step1", "Button_ACB_SCR_Step2", "Button_ACB_SCR_Step3",
    "Button_ACB_SCR_Step4", "Button_ACB_SCR_Step5", "Button_ACB_SCR_Step6",
    "GroupBox_IN_Car", "GroupBox_IN_User", "GroupBox_IN_Comments", "GroupBox_OSC_Pressure", "GroupBox_OSC_Voltage",
    "GroupBox_OSC_Injection", "GroupBox_OSC_Temperature", "GroupBox_OSC_RPM",
    "Edit_CFG_Pressure_1_Bar", "Edit_OSC_Scale_mls", "Edit_OSC_Scale_RPM", "Edit_OSC_Scale_Bar",
    "Edit_OSC_Scale_Degree", "Edit_OSC_Differential", "Edit_OSC_Collector", "Edit_OSC_Liambda", "Edit_OSC_Gas",
    "Edit_OSC_Petrol", "Edit_OSC_TempGas", "Edit_OSC_TempVap", "Edit_OSC_RPM",
    "Label_IN_Panel", "Label_GEN_RPM", "Label_GEN_GAS", "Label_GEN_PETROL", "Label_GEN_Voltage", "Label_GEN_Power",
    "Label_GEN_Liambda", "Label_GEN_Lean", "Label_GEN_Rich", "Label_GEN_Pressure", "Label_GEN_PressureVap",
    "Label_GEN_PressureCollector", "Label_GEN_PressureDifferent", "Label_GEN_Temp", "Label_GEN_TempVap",
    "Label_GEN_TempGas", "Label_GEN_TempInside",
    "Label_Car_File", "Label_Car_Num", "Label_Car_Model", "Label_Car_Engine", "Label_Car_Jet", "Label_Date_Mounting",
    "Label_User_Name", "Label_User_Phone", "Label_User_Address",
    "Label_CLB_Liambda", "Label_CLB_Lean", "Label_CLB_Rich", "Label_CLB_Pressure", "Label_CLB_PressureDifferent",
    "Label_CLB_PressureCollector", "Label_CLB_TempGas", "Label_CLB_Petrol", "Label_CLB_Gas", "Label_CLB_RPM",
    "Label_CLB_Point_Num",
    "Label_OSC_Scale_mls", "Label_OSC_Scale_RPM", "Label_OSC_Scale_Bar", "Label_OSC_Scale_Degree",
    "Label_OSC_Differential", "Label_OSC_Collector", "Label_OSC_Liambda", "Label_OSC_Gas", "Label_OSC_Petrol",
    "Label_OSC_TempGas", "Label_OSC_TempVap", "Label_OSC_RPM",
    "Label_ACB_Simple_Gas", "Label_ACB_RPM", "Label_ACB_Liambda", "Label_ACB_SCR", "Label_ACB_SCR_Step1",
    "Label_ACB_SCR_Step2", "Label_ACB_SCR_Step3", "Label_ACB_SCR_Step4", "Label_ACB_SCR_Step5", "Label_ACB_SCR_Step6",
    "Label_ACB_Petrol_Petrol", "Label_ACB_Petrol_Gas", "Label_ACB_Prompt", "Label_ACB_Process",
    "Label_ACB_Inject_Petrol_1", "Label_ACB_Inject_Petrol_2", "Label_ACB_Inject_Petrol_3", "Label_ACB_Inject_Petrol_4",
    "Label_ACB_Inject_Petrol_5", "Label_ACB_Inject_Petrol_6", "Label_ACB_Test_Petrol", "Label_ACB_Test_Gas",
    "Label_ACB_Test_Inject_Factor", "Label_ACB_SCR_Type_Name", "Label_ACB_SCR_Type", "Label_ACB_SCR_Order_Name",
    "Label_ACB_SCR_Order", "Label_ERR_Quartz_Freq_Err",
};

const QSet<QString>& English_Keys()
{
    // The set is filled on the first call and kept, so entries added to the English table later
    // would not be seen. It makes the test for each control name a hash lookup instead of a walk
    // through the table.
    static const QSet<QString> keys = [] {
        QSet<QString> set;
        for (const English_Entry& entry : English_Table())
            set.insert(entry.key);
        return set;
    }();
    return keys;
}

// Looks the key up in the language now loaded, so what it returns depends on when it is called.
QString Text(const char* key)
{
    return Lang_Lookup(QLatin1String(key));
}

// The captions below go to the controls of one window, found by name there.
void Caption(QWidget* window, const char* name, const QString& text)
{
    // The search stays inside one window, so windows with controls of the same name are captioned
    // separately.
    Set_Control_Caption(Window_Control(window, QLatin1String(name)), text);
}

// Each page's tab: its function key, then its caption.
void Page_Tab_Captions(QWidget* window)
{
    // The number follows the order of Page_Sheets, not the tabs found: the third sheet gets "F3 "
    // and its caption. The count goes up even for a sheet this window lacks, so the later tabs
    // keep their numbers.
    int key = 1;
    for (const QString& sheet : Frame_Host_Get().Page_Sheets())
        Set_Control_Caption(Window_Control(window, sheet),
                            QStringLiteral("F%1 ").arg(key++) + Lang_Lookup(sheet));
}

// Panel_WorkMode by Work_Mode; a mode without a text leaves the panel as it is.
void Work_Mode_Caption(QWidget* window)
{
    switch (Work_Mode) {
    case 1: Caption(window, "Panel_WorkMode", Text("Panel_WorkMode_Petrol")); break;
    case 2: Caption(window, "Panel_WorkMode", Text("Panel_WorkMode_Automat")); break;
    case 4: Caption(window, "Panel_WorkMode", Text("Panel_WorkMode_Gas")); break;
    default: break;
    }
}

// Sets the caption and hint of the level label together, from the second element of Level_Mode, so
// that the two cannot disagree.
void Level_Mode_Caption(QWidget* window)
{
    QWidget* label = Window_Control(window, QStringLiteral("Label_CFG_Level_Mode"));
    if (!label)
        return;
    const char* text = nullptr;
    const char* hint = nullptr;
    // The modes are the separate values 0, 1, 2, 4 and 8. Any other, such as 3, returns before
    // anything is written and leaves the label as it was.
    switch (static_cast<int>(Level_Mode[1])) {
    case 0: text = ""; hint = ""; break;
    case 1: text = "Mode_Level_Wait"; hint = "Level_Mode_Wait_Hint"; break;
    case 2: text = "Mode_Level_Etalon"; hint = "Level_Mode_Etalon_Hint"; break;
    case 4: text = "Mode_Level_Pause"; hint = "Level_Mode_Pause_Hint"; break;
    case 8: text = "Mode_Level_Work"; hint = "Level_Mode_Work_Hint"; break;
    default: return;
    }
    // The first character is tested so that an empty name gives an empty caption and is not looked
    // up as a key.
    Set_Control_Caption(label, *text ? Text(text) : QString());
    Set_Hint(label, *hint ? Text(hint) : QString());
}

// Writes the captions that are put together from several parts or depend on the program's state:
// port, connection, work mode, configuration. They are computed at the moment of the call, so a
// later change of that state does not reach them by itself.
void Composed_Captions(QWidget* window)
{
    const auto caption = [window](const char* name, const QString& text) { Caption(window, name, text); };
    // The ampersand makes the first letter of the text the button's keyboard shortcut; Qt does not
    // draw it as a character.
    caption("Button_IN_New", QLatin1Char('&') + Text("Button_StepbyStep"));
    caption("Button_IN_No_New", QLatin1Char('&') + Exe_Name);
    for (const Label_Key& entry : Other_Key_Captions)
        caption(entry.Label, Text(entry.Key));

    // Without settings the port name is empty, and the panel shows a space and the open or closed
    // text.
    const QString port = Settings ? Settings->Port_Name : QString();
    Show_Port_Cell(Window_Control_As<Panel_Control>(window, QStringLiteral("Panel_PortStatus")),
                   port + QLatin1Char(' ') + Text(Port_Opened ? "Panel_PortStatus_Open" : "Panel_PortStatus_Close"));
    if (auto* connect = Window_Control_As<Panel_Control>(window, QStringLiteral("Panel_ConnectStatus"))) {
        // The panel's colour serves as the state here: red means not connected and takes the
        // language's text, any other colour shows the program name from the configuration. Code
        // that recolours this panel therefore also decides its text at the next language change.
        const bool red = connect->Colour() == QColor(255, 0, 0);
        connect->setText(red ? Text("Panel_ConnectStatus_Not_Connect") : Configuration.Program_Name);
    }
    Work_Mode_Caption(window);

    // Key is a suffix here, not a text key. If the text of Label_CFG_PG_RPM were "RPM", the label
    // would read "RPM >".
    for (const Label_Key& entry : Own_Text_Suffix)
        caption(entry.Label, Text(entry.Label) + QLatin1String(entry.Key));
    // This label and the next borrow the text of a neighbour but carry the opposite sign: the
    // neighbour's own entry in Own_Text_Suffix has " <" for the pressure and " >" for the petrol
    // RPM.
    caption("Label_CFG_GP_Pressure_High", Text("Label_CFG_GP_Pressure") + QStringLiteral(" >"));
    caption("Label_CFG_GP_RPM_Petrol_Idle", Text("Label_CFG_GP_RPM_Petrol") + QStringLiteral(" <"));
    // The support label takes another key after the two that copy its text.
    caption("Label_CFG_Support", Text("Label_CFG_Supp_CollPress"));
    const bool sensitivity = RPM_Sensitiv_On;
    // The _V text is used when sensitivity is off or the RPM is virtual. The plain text needs both
    // conditions: sensitivity on and RPM not virtual.
    caption("Button_CFG_RPM_Scaler",
            Text(!sensitivity || Configuration.RPM_Virtual ? "Button_CFG_RPM_Scaler_V" : "Button_CFG_RPM_Scaler"));
    caption("GroupBox_CFG_Lambda", Text(CNG_On ? "GroupBox_CFG_Power" : "GroupBox_CFG_Lambda"));
    Level_Mode_Caption(window);

    // The prompt depends on which automatic-calibration page is in front when the language is
    // applied: page 0 has its own text, the others share one.
    caption("Label_ACB_Prompt", Text(ACB_Page_Shown() == 0 ? "ACB_Prompt_Start" : "ACB_Prompt_Test_Start"));
    caption("Label_ACB_SCR_Type_Name", Text("Label_ACB_Script_Mode") + QStringLiteral(" :"));
    caption("Label_ACB_SCR_Order_Name", Text("Label_ACB_Script") + QStringLiteral(" :"));
    // Both the control name and its caption are built from the step. If the text were "Step", step
    // 2 would read "2 Step ", with the closing space. The temporary Latin-1 name lives until the
    // call has returned, so passing its pointer is valid.
    for (int step = 1; step <= 6; ++step)
        caption(QStringLiteral("Label_ACB_SCR_Step%1").arg(step).toLatin1().constData(),
                QStringLiteral("%1 ").arg(step) + Text("Label_ACB_SCR_Step") + QLatin1Char(' '));
    // A check box without a label beside it carries its caption itself.
    const auto choice = [window, &caption](const char* name, const QString& text) {
        // The general pass skips check boxes, so one that carries its own text has to be written
        // here. If the name is not a check box in this window, the ordinary caption route is
        // taken.
        if (auto* box = Window_Control_As<QCheckBox>(window, QLatin1String(name)))
            box->setText(text);
        else
            caption(name, text);
    };
    // The text comes from Choice_Caption_Text, the same function other code can call, so mark and
    // text are joined in one place.
    for (const Choice_Caption& entry : Choice_Captions)
        choice(entry.Control, Choice_Caption_Text(entry));
    // The service display's switch of the min/max window reads as that window's caption.
    choice("CheckBox_Extremum", QStringLiteral("Min Max"));
    const QString model = ECU_Model_Text;
    caption("GroupBox_About_Program", Text("GroupBox_About_Program") + QStringLiteral("  ") + model);
    // Key is the prefix here. If the text of Label_About_F1 were "Help", the line would read "F1
    // - Help"; the two spaces after F1 line it up with "F10 - ".
    for (const Label_Key& entry : About_Prefixes)
        caption(entry.Label, QString::fromUtf8(entry.Key) + Text(entry.Label));
}

}  // namespace

// Compares the control's name with the table entries one by one. The pointer leads into the static
// table, so it stays valid and must not be freed; a name that is not in the table gives null,
// which the caller has to test.
const Choice_Caption* Choice_Caption_Of(const QString& control)
{
    for (const Choice_Caption& entry : Choice_Captions)
        if (control == QLatin1String(entry.Control))
            return &entry;
    return nullptr;
}

QString Choice_Caption_Text(const Choice_Caption& caption)
{
    // For Label_CFG_LPG this joins "LPG - " with the text of LPG_Hint in the language now loaded.
    return QLatin1String(caption.Mark) + Lang_Lookup(QLatin1String(caption.Key));
}

// Captions one window in four passes: plain names, tabs, labels of check boxes, composed texts. A
// control touched by more than one pass keeps the last text, so the composed captions must stay at
// the end; moved forward, their prefixes and suffixes would be overwritten.
void Lang_Window_Captions(QWidget* window)
{
    if (!window)
        return;
    const QSet<QString>& keys = English_Keys();
    for (const QString& name : Window_Control_Names(window)) {
        // A control whose name is not a key of the English table keeps the text it has. This
        // protects controls showing data or fixed text from being given the result of a failed
        // lookup.
        if (!keys.contains(name))
            continue;
        QWidget* control = Window_Control(window, name);
        // A check box's text belongs to the label beside it, through Check_Box_Labels. Those that
        // carry their own text get it in Composed_Captions.
        if (!qobject_cast<QCheckBox*>(control))
            Set_Control_Caption(control, Lang_Lookup(name));
    }
    Page_Tab_Captions(window);
    for (const Label_Key& entry : Check_Box_Labels)
        Caption(window, entry.Label, Text(entry.Key));
    Composed_Captions(window);
}

// Captions the windows first and then corrects what the common pass cannot know: the lambda
// button's mode, the open RPM window and the car file label. Running the corrections earlier would
// let the common pass write over them.
void Lang_Windows_Captions()
{
    for (QWidget* window : Control_Windows())
        Lang_Window_Captions(window);
    // The lambda button names the corrector's mode, not only Translation.
    Lambda_Refresh_Button_Caption();
    // The open RPM window's texts follow the pages' (it shows some of theirs).
    if (Ask_Hook(View_Steps.RPM_Window_Open, false))
        Run_Hook(View_Steps.RPM_Lang_Captions);
    Lang_Page_Hints();
    Lang_CFG_Hints();
    // An empty key means the label has no state text at the moment, and its present content is
    // kept. Otherwise the text goes to the label of that name in whichever windows have one.
    if (const QString key = Car_File_State(); !key.isEmpty())
        for (QWidget* label : Controls_Named(QStringLiteral("Label_Car_File")))
            Set_Control_Caption(label, Lang_Lookup(key));
}

// Writes tabs, page hints and the other menu-like texts, in English if English_Menu is on and
// otherwise in the chosen language. It does so by changing Settings->Language for the time of its
// work, so code called from here sees the temporary value.
void Lang_Tab_Captions()
{
    if (!Settings)
        return;
    // Kept before the possible switch to English. The last line restores it, so a return added in
    // between would leave English as the user's chosen language.
    Saved_Language = Settings->Language;
    if (Settings->English_Menu)
        Settings->Language = English;
    // Must come after the switch and before the first lookup, since the texts below are taken from
    // what is loaded here.
    Lang_Load();
    for (QWidget* window : Control_Windows()) {
        Page_Tab_Captions(window);
        // The control's name and its key differ in spelling, so the general pass by name would not
        // find this text.
        Caption(window, "TabSheet_ACB_AutoCalibr", Text("TabSheet_ACB_AutoCalibration"));
        Caption(window, "TabSheet_ACB_Adjustment", Text("TabSheet_ACB_Adjustment"));
    }
    // The window exists only part of the time as far as this code is concerned; a null pointer
    // means there is no title to set.
    if (Form_DTB)
        Form_DTB->setWindowTitle(Text("Form_DTB"));
    Lang_Page_Hints();
    Lang_Release();
    Run_Hook(View_Steps.OSC_Redraw_Axes);
    // The script list is filled again while the temporary language is still set, before the
    // restore below.
    ACB_Fill_Script_List();
    Settings->Language = Saved_Language;
}

void Lang_Window_Fonts(QWidget* window)
{
    if (!window)
        return;
    // The window's font comes first. Controls without a font of their own inherit it in Qt, so
    // just those in Own_Font_Controls need a call each. A control given its own font elsewhere has
    // to be added to that table, or it will keep the old one.
    Lang_Set_Font_Form(window);
    for (const char* name : Own_Font_Controls)
        Lang_Set_Font_Form(Window_Control(window, QLatin1String(name)));
}

void Lang_Windows_Fonts()
{
    for (QWidget* window : Control_Windows())
        Lang_Window_Fonts(window);
}

// The entry point for a language or font change. The order counts: the settings must be read
// before anything uses them, and the tabs come last among the captions, because
// Lang_Window_Captions also writes the tabs, in the chosen language. With the two swapped, English
// menus would be lost.
void Apply_Language()
{
    if (!Settings)
        return;
    Settings_Read_Language_Font();  // nothing changes without a settings file
    // The program's own bodies: its windows are its own.
    Frame_Host& program = Frame_Host_Get();
    program.Lang_Apply_Fonts();
    program.Lang_Apply();
    Lang_Tab_Captions();
    CFG_Help_Show();  // the section captions in the new language
}

// Gathers the page sheets, the control names of four tables, the controls with their own font, and
// names written out by hand. Duplicates stay in: Panel_WorkMode, for example, comes both from
// Own_Font_Controls and from the list below. A caller that needs each name once must sort that out
// itself.
std::vector<QString> Lang_Control_Names()
{
    std::vector<QString> names;
    for (const QString& name : Frame_Host_Get().Page_Sheets())
        names.push_back(name);
    // The tables have different lengths and so different array types. The generic parameter, taken
    // by reference, keeps the length that the range loop needs.
    const auto add_labels = [&](const auto& table) {
        for (const Label_Key& entry : table)
            names.push_back(QLatin1String(entry.Label));
    };
    add_labels(Check_Box_Labels);
    add_labels(Other_Key_Captions);
    add_labels(Own_Text_Suffix);
    add_labels(About_Prefixes);
    for (const char* name : Own_Font_Controls)
        names.push_back(QLatin1String(name));
    // Names that the functions above use directly in code and not through one of the tables
    // collected here. Nothing ties this list to that code, so a caption added there has to be
    // entered here by hand.
    for (const char* name : {"Button_IN_New", "Button_IN_No_New", "Panel_PortStatus", "Panel_ConnectStatus",
                             "Panel_WorkMode", "Label_CFG_GP_Pressure_High", "Label_CFG_GP_RPM_Petrol_Idle",
                             "Label_CFG_Support", "Button_CFG_RPM_Scaler", "GroupBox_CFG_Lambda",
                             "Label_CFG_Level_Mode", "Label_ACB_Prompt", "Label_ACB_SCR_Type_Name",
                             "Label_ACB_SCR_Order_Name", "GroupBox_About_Program", "Label_About_Letter_T",
                             "Label_About_Letter_R", "Label_Car_File", "CheckBox_English_Menu", "Label_English_Menu",
                             "TabSheet_ACB_AutoCalibr", "TabSheet_ACB_Adjustment"})
        names.push_back(QLatin1String(name));
    // The same six names that Composed_Captions builds; the two loops must cover the same steps.
    for (int step = 1; step <= 6; ++step)
        names.push_back(QStringLiteral("Label_ACB_SCR_Step%1").arg(step));
    return names;
}
