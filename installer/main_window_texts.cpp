/*
 * Composes the main window's captions, hints and status cells from language keys, and lists the
 * controls that take the language's font. The tables hold keys and control names, not finished
 * texts: each text is looked up when its function is called, so captions and hints must be asked
 * for again after a change of language. The spans handed out point into constant tables that live
 * as long as the program. Status_Panel_Texts depends only on its input and the language, and its
 * caller applies the result.
 */
#include "installer/main_window_texts.h"

#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"

namespace drova {

namespace {

// In the chosen language whether or not the caller holds a Lang_Load: the
// status bar's texts come from the link's steps, which hold none.
QString T(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

// Control and Key are separate names, even where they match as in Label_ACB_Script_Mode: renaming
// a control must leave its key alone. Unit keys are shared, so a new text for Dim_Bar_Long changes
// all three pressure captions.
constexpr Caption_Row Caption_Rows[] = {
    {"Label_RPM", "RPM", "Dim_RPM_Short"},
    {"Label_PressVap", "Press_Vap", "Dim_Bar_Long"},
    {"Label_PressColl", "Press_Coll", "Dim_Bar_Long"},
    {"Label_PressDiff", "Press_Diff", "Dim_Bar_Long"},
    {"Label_TempVap", "Temp_Vap", "Dim_Degree_Short"},
    {"Label_TempGas", "Temp_Gas", "Dim_Degree_Short"},
    {"Label_Power", "Power", "Dim_Volt_Short"},
    {"Label_Lambda", "Lambda_Sensor", "Dim_Volt_Short"},
    {"Label_Gas", "GAS", "Dim_MS_Short"},
    {"Label_Petrol", "PETROL", "Dim_MS_Short"},
    {"Label_Diagram", "Diagram", "Dim_MS_Short"},
    {"Label_D_Offset", "Offset", nullptr},
    {"Label_D_Angl", "Angl", nullptr},
    {"Label_Btn_CLB_Default", "Default", nullptr},
    {"Label_Config", "Short_Config", nullptr},
    {"Label_Inject_Type", "Injector", nullptr},
    {"Label_Inject_Num", "Injector_Number", nullptr},
    {"Label_Level_Type", "Level", nullptr},
    {"Label_Virtual_RPM", "Virtual_RPM", nullptr},
    {"Label_ACB_Script_Mode", "Label_ACB_Script_Mode", nullptr},
    {"Label_Btn_OSC", "Oscilloscope", nullptr},
    {"Label_Btn_Injection", "Injection", nullptr},
    {"Label_Btn_Loader", "Loader", nullptr},
    {"Label_Btn_Setting", "Settings", nullptr},
    {"Label_Btn_Scheme", "Scheme", nullptr},
    {"Label_Btn_About", "About", nullptr},
    {"Label_Btn_Errors", "Errors", nullptr},
    {"Label_Btn_Password", "Password", nullptr},
};

// A row names up to three controls, and the places it leaves out are null: Diagram_Hint fills one
// and leaves two. Code that walks Controls has to check for null, and a fourth control with the
// same hint needs a second row or a wider array.
constexpr Hint_Row Hint_Rows[] = {
    {"Button_Select_ComPort_Hint", {"Button_Select_ComPort"}},
    {"Diagram_Hint", {"Label_Diagram"}},
    {"Image_Diagram_Hint", {"Image_Diagram"}},
    {"D_Offset_Angl_Hint", {"Image_CheckBox_D_Offset", "Image_CheckBox_D_Offset_Check"}},
    {"D_Offset_Hint", {"Label_D_Offset", "Panel_D_Offset", "UpDown_D_Offset"}},
    {"D_Angl_Hint", {"Label_D_Angl", "Panel_D_Angl", "UpDown_D_Angl"}},
    {"Config_Hint", {"Label_Config"}},
    {"Inject_Num_Hint", {"Label_Inject_Num", "Panel_Inject_Num", "UpDown_Inject_Num"}},
    {"Inject_Type_Hint", {"Label_Inject_Type", "ComboBox_Inject_Type"}},
    {"Level_Type_Hint", {"Label_Level_Type", "ComboBox_Level_Type"}},
    {"RPM_Virtual_Hint", {"Label_Virtual_RPM", "Image_CheckBox_Virtual_RPM", "Image_CheckBox_Virtual_RPM_Check"}},
    {"ACB_Script_Mode_Hint", {"Label_ACB_Script_Mode", "ComboBox_ACB_Script"}},
    {"Btn_Start_Hint", {"Label_Btn_Start"}},
    {"Btn_About_Hint", {"Label_Btn_About"}},
    {"Btn_Scheme_Hint", {"Label_Btn_Scheme"}},
    {"Btn_Setting_Hint", {"Label_Btn_Setting"}},
    {"Btn_Loader_Hint", {"Label_Btn_Loader"}},
    {"Btn_Injection_Hint", {"Label_Btn_Injection"}},
    {"Btn_OSC_Hint", {"Label_Btn_OSC"}},
    {"Btn_Errors_Hint", {"Label_Btn_Errors"}},
    {"Btn_Password_Hint", {"Label_Btn_Password"}},
    {"Btn_Pult_Petrol_Hint", {"Label_Btn_Pult_Petrol"}},
    {"Btn_Pult_Gas_Hint", {"Label_Btn_Pult_Gas"}},
    {"Btn_CLB_Default_Hint", {"Label_Btn_CLB_Default"}},
};

// A control's name is unique only within its window: Panel_RPM_set appears under both
// Form_Injection_Set and Form_RPM_set. Look a control up by both names, or one window's panel is
// missed.
constexpr Font_Row Font_List[] = {
    {"Form_OLD_Version", "Form_OLD_Version"},
    {"Form_OLD_Version", "Panel_OLD_Version"},
    {"Form_OLD_Version", "Label_OLD_Version"},
    {"Form_Injection_Set", "Form_Injection_Set"},
    {"Form_Injection_Set", "Panel_RPM_set"},
    {"Form_RPM_set", "Form_RPM_set"},
    {"Form_RPM_set", "Panel_RPM_set"},
    {"Form_DrovaGAS", "Form_DrovaGAS"},
    {"Form_DrovaGAS", "Panel_DrovaGAS"},
    {"Form_DrovaGAS", "Panel_PortStatus"},
    {"Form_DrovaGAS", "Panel_ConnectStatus"},
    {"Form_DrovaGAS", "Panel_ProgramDate"},
    {"Form_DrovaGAS", "Panel_ProgramVersion"},
    {"Form_DrovaGAS", "Panel_ErrorStatus"},
    {"Form_DrovaGAS", "Panel_WorkGasStatus"},
    {"Form_DrovaGAS", "Panel_WorkPetrolStatus"},
    {"Form_DrovaGAS", "Panel_ModeStatus"},
    {"Form_DrovaGAS", "Panel_Display"},
    {"Form_DrovaGAS", "Label_RPM"},
    {"Form_DrovaGAS", "Label_RPM_Dig"},
    {"Form_DrovaGAS", "Label_PressVap"},
    {"Form_DrovaGAS", "Label_PressVap_Dig"},
    {"Form_DrovaGAS", "Label_PressColl"},
    {"Form_DrovaGAS", "Label_PressColl_Dig"},
    {"Form_DrovaGAS", "Label_PressDiff"},
    {"Form_DrovaGAS", "Label_PressDiff_Dig"},
    {"Form_DrovaGAS", "Label_TempVap"},
    {"Form_DrovaGAS", "Label_TempVap_Dig"},
    {"Form_DrovaGAS", "Label_TempGas"},
    {"Form_DrovaGAS", "Label_TempGas_Dig"},
    {"Form_DrovaGAS", "Label_Power"},
    {"Form_DrovaGAS", "Label_Power_Dig"},
    {"Form_DrovaGAS", "Label_Lambda"},
    {"Form_DrovaGAS", "Label_lambda_Dig"},
    {"Form_DrovaGAS", "Panel_Gas"},
    {"Form_DrovaGAS", "Label_Gas"},
    {"Form_DrovaGAS", "Button_Gas_Inject_All"},
    {"Form_DrovaGAS", "Panel_Petrol"},
    {"Form_DrovaGAS", "Label_Petrol"},
    {"Form_DrovaGAS", "Panel_Diagram"},
    {"Form_DrovaGAS", "Label_Diagram"},
    {"Form_DrovaGAS", "Label_D_Offset"},
    {"Form_DrovaGAS", "Panel_D_Offset"},
    {"Form_DrovaGAS", "Label_D_Angl"},
    {"Form_DrovaGAS", "Panel_D_Angl"},
    {"Form_DrovaGAS", "Label_Btn_CLB_Default"},
    {"Form_DrovaGAS", "Panel_Config"},
    {"Form_DrovaGAS", "Label_Config"},
    {"Form_DrovaGAS", "Panel_Button"},
    {"Form_DrovaGAS", "Label_Pult_Zelmar"},
    {"Form_DrovaGAS", "Label_Btn_Pult_Gas"},
    {"Form_DrovaGAS", "Label_Btn_Pult_Petrol"},
    {"Form_DrovaGAS", "Panel_Start"},
    {"Form_DrovaGAS", "Label_Btn_Start"},
    {"Form_DrovaGAS", "Panel_Msg_Data"},
    {"Form_DrovaGAS", "Panel_Msg_Data1"},
    {"Form_DrovaGAS", "Panel_Msg_Data2"},
};

}  // namespace

// The span takes its length from the table, so a row added there reaches the window without a
// count to update.
std::span<const Caption_Row> Main_Caption_Rows()
{
    return Caption_Rows;
}

QString Caption_Text(const Caption_Row& row)
{
    QString text = T(row.Key);
    // Tests the pointer and not the text: a row with a null Unit ends after its key's text, while
    // without this test it would gain a pair of parentheses.
    if (row.Unit)
        text += QStringLiteral(" (") + T(row.Unit) + QLatin1Char(')');
    return text;
}

QString Start_Caption(bool check_running)
{
    return T(check_running ? "Stop" : "Start");
}

std::span<const Hint_Row> Main_Hint_Rows()
{
    return Hint_Rows;
}

// The text is wrapped after the lookup, since its length differs from language to language.
QString Hint_Text(const Hint_Row& row)
{
    return Wrap_Text(T(row.Key));
}

QString Gas_Inject_All_Hint()
{
    // Only the part after the dash is translated. The key names must agree with Inject_Key_Of,
    // which maps the A key and the keypad's asterisk to all injectors. They are joined before
    // wrapping, so they are part of the text that is wrapped.
    return Wrap_Text(QStringLiteral("\"A\" or \"*\" - ") + T("Button_Gas_Fors_All_Hint"));
}

std::span<const Font_Row> Font_Rows()
{
    return Font_List;
}

Status_Texts Status_Panel_Texts(const Status_Input& in)
{
    Status_Texts out;
    // Set before the connection test, because the port can be open with no ECU answering. A port
    // named COM3 reads as that name, a space and the text of Open or Close.
    out.Port = in.Port_Name + QLatin1Char(' ') + T(in.Port_Open ? "Open" : "Close");
    if (!in.Connected) {
        out.Connect = T("Not_Connect");
        // An empty string is not an empty optional here: Mode is set, so the cell is cleared.
        // Version, date and both hours are left as empty strings too, so applying the result wipes
        // what the last connection showed.
        out.Mode = QString();
        return out;
    }
    out.Connect = in.Program_Name;
    out.Version = T("Version") + QStringLiteral(" : ") + in.Program_Version;
    out.Date = T("Date") + QStringLiteral(" : ") + in.Program_Date;
    // Both hours cells end in the same unit, so it is looked up once, with its leading space. A
    // cell then reads label, colon, hours, unit.
    const QString hours = QLatin1Char(' ') + T("Dim_Hour_Short");
    out.Work_Gas = T("Gas") + QStringLiteral(" : ") + Work_Hours_Text(in.Work_Gas) + hours;
    out.Work_Petrol = T("Petrol") + QStringLiteral(" : ") + Work_Hours_Text(in.Work_Petrol) + hours;
    // The keys a switch of mode shows, so the cell reads the same before and after one.
    switch (in.Work_Mode) {
    // The codes 1, 2 and 4 are the ones Pult_Mode_Look_Of uses for the switch panel's LEDs; a
    // change to them has to be made in both places.
    case 1: out.Mode = T("Panel_WorkMode_Petrol"); break;
    case 2: out.Mode = T("Panel_WorkMode_Automat"); break;
    case 4: out.Mode = T("Panel_WorkMode_Gas"); break;
    // Mode stays unset for any other code, such as 0 or 3, so that cell keeps its earlier text
    // while the other cells are renewed.
    default: break;
    }
    return out;
}

}  // namespace drova
