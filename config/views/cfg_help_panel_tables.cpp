// The help panel's data: the sections, their two orders, and the hover help
// as one table from control to explanation.
#include "config/views/cfg_help_panel.h"

#include <QHash>

#include <algorithm>

// Each entry carries its own topic number, and CFG_Help_Captions finds the label by that number
// and not by the place in the list. The entries could therefore stand in another order, but a
// wrong number would put a caption on another section's label.
const std::vector<CFG_Help_Topic_Entry>& CFG_Help_Topics()
{
    // Sections 13, 14 and 15 share one language key, and the suffix tells the last two apart: for
    // 14 the caption is the looked-up text followed by " 1". The suffix is appended as it stands,
    // without going through the language, so its leading space is what separates it from the text.
    static const std::vector<CFG_Help_Topic_Entry> topics{
        {1, "CFG_SwitchPG_Hint", ""},        {2, "CFG_SwitchGP_Hint", ""},
        {3, "CFG_SwitchGP_RPM_Hint", ""},    {4, "CFG_RPM_Source_Hint", ""},
        {5, "CFG_Petrol_Inject_Hint", ""},   {6, "CFG_Save_Map_Hint", ""},
        {7, "CFG_Gas_Injection_Hint", ""},   {8, "CFG_Gas_Level_Hint", ""},
        {9, "CFG_PressureSensor_Hint", ""},  {10, "CFG_Liambda_Sensor_Hint", ""},
        {11, "CFG_GasType_Hint", ""},        {12, "CFG_Check_Sensors_Hint", ""},
        {13, "CFG_Influence_Hint", ""},      {14, "CFG_Influence_Hint", " 1"},
        {15, "CFG_Influence_Hint", " 2"},    {16, "CFG_DTB_Car_Hint", ""},
        {17, "CFG_DTB_Comments_Hint", ""},   {18, "CFG_DTB_User_Hint", ""},
    };
    return topics;
}

// Section 13 stands here for the pair 14 and 15 of the extended order. The numbers name sections
// and the places give the rows, so a section can be moved in the list without renumbering its
// label, pictures or group.
const std::vector<int>& CFG_Help_Basic_Order()
{
    // The first number has a role of its own: CFG_Help_Show chooses it after each layout, and
    // CFG_Help_Leave_Grid falls back to it. Putting another section first changes where the user
    // lands after a change of order.
    static const std::vector<int> order{4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 13, 12, 16, 18, 17};
    return order;
}

// The same list as the basic order up to section 11, then 14 and 15 in place of 13. Section 12
// thereby moves from row 13 to row 14, and the ones after it move down by one as well. A change to
// the common sections has to be made in both lists.
const std::vector<int>& CFG_Help_Extended_Order()
{
    // Seventeen numbers fill CFG_Help_Order completely. One more would need a larger array in the
    // header, and also a taller list design, since row 18 would start at 5 + 26 * 17 = 447 and run
    // past the designed 450.
    static const std::vector<int> order{4, 1, 2, 3, 7, 5, 6, 8, 9, 10, 11, 14, 15, 12, 16, 18, 17};
    return order;
}

// Gives names and not controls, so the table holds for each program that has the page. The caller
// looks the names up in the page's window and skips those it does not find.
std::vector<const char*> CFG_Help_Topic_Buttons(int topic)
{
    // The three influence sections use the same two buttons. Moving from 14 to 15 hides them with
    // the old section and shows them again with the new one, so they stay in view.
    if (topic >= 13 && topic <= 15)
        return {"Button_CFG_Infl_Clear", "Button_CFG_Infl_Default"};
    // Sections 16 to 18 share the search controls. The edit is listed with the buttons, yet it
    // does not simply follow them: Show_Topic_Controls shows it when Button_CFG_User_Find is down
    // and hides it otherwise.
    if (topic >= 16 && topic <= 18)
        return {"Button_CFG_User_Find", "Button_CFG_User_Find_Again", "Button_CFG_User_New", "Button_CFG_User_View",
                "Edit_CFG_User_Find"};
    // The other sections have nothing besides their group box, and a number outside 1 to 18 also
    // ends here, so the caller's loop has nothing to do.
    return {};
}

// The one source for three uses: Bind_Configuration_Help watches the controls named as Handler or
// in Also, CFG_Hover_Row_Of finds the row again by the same names, and CFG_Help_Markable_Labels
// collects the labels that may be highlighted. A new control therefore needs an entry here and
// nothing more, provided that its object name is spelled the same way.
const std::vector<CFG_Hover_Row>& CFG_Hover_Rows()
{
    // The values of a row are Handler, Label, Also, Extra. A row with extra labels but no further
    // controls needs an empty list in third place, as Label_CFG_InflCollPress_Small has; without
    // it the labels would be read as controls. For example, Edit_CFG_Level0 shows the hint of
    // Label_CFG_Level_Sensor_Current and highlights that label together with
    // Label_CFG_Level_Sensor_Current_Fon. Edit_CFG_Infl_CollPress_S2 has no label in its row, so
    // it shows the hint of UpDown_CFG_Infl_CollPress_S0 and highlights Label_CFG_Infl_Smaller.
    static const std::vector<CFG_Hover_Row> rows{
        // A label explains itself and the value controls of its parameter.
        {"Label_CFG_PG_Temper", "Label_CFG_PG_Temper", {"Edit_CFG_PG_Temper", "UpDown_CFG_PG_Temper"}},
        {"Label_CFG_PG_Pressure", "Label_CFG_PG_Pressure", {"Edit_CFG_PG_Pressure", "UpDown_CFG_PG_Pressure"}},
        {"Label_CFG_PG_RPM", "Label_CFG_PG_RPM", {"Edit_CFG_PG_RPM", "UpDown_CFG_PG_RPM"}},
        {"Label_CFG_PG_Time", "Label_CFG_PG_Time", {"Edit_CFG_PG_Time", "UpDown_CFG_PG_Time"}},
        {"Label_CFG_PG_Delay", "Label_CFG_PG_Delay", {"Edit_CFG_PG_Delay", "UpDown_CFG_PG_Delay"}},
        {"Label_CFG_PG_Preheating", "Label_CFG_PG_Preheating", {"Edit_CFG_PG_Preheating", "UpDown_CFG_PG_Preheating", "CheckBox_CFG_PG_Preheating"}},
        {"Label_CFG_PG_Petrol_Valve", "Label_CFG_PG_Petrol_Valve"},
        {"Label_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident"},
        {"Label_CFG_GAS_Accident_Current", "Label_CFG_GAS_Accident_Current", {"Edit_CFG_GAS_Accident_Current"}},
        {"Label_CFG_GAS_Accident_Count", "Label_CFG_GAS_Accident_Count", {"Edit_CFG_GAS_Accident_Count", "UpDown_CFG_GAS_Accident_Count"}},
        {"Label_CFG_GP_Buzzer", "Label_CFG_GP_Buzzer", {"CheckBox_CFG_GP_Buzzer"}},
        {"Label_CFG_GP_Pressure", "Label_CFG_GP_Pressure", {"Edit_CFG_GP_Pressure", "UpDown_CFG_GP_Pressure"}},
        {"Label_CFG_GP_Pressure_High", "Label_CFG_GP_Pressure_High", {"Edit_CFG_GP_Pressure_High", "UpDown_CFG_GP_Pressure_High"}},
        {"Label_CFG_GP_TempVap", "Label_CFG_GP_TempVap", {"Edit_CFG_GP_TempVap", "UpDown_CFG_GP_TempVap"}},
        {"Label_CFG_GP_Link", "Label_CFG_GP_Link", {"CheckBox_CFG_GP_Link"}},
        {"Label_CFG_GP_Time", "Label_CFG_GP_Time", {"Edit_CFG_GP_Time", "UpDown_CFG_GP_Time"}},
        {"Label_CFG_GP_RPM_Temp", "Label_CFG_GP_RPM_Temp", {"CheckBox_CFG_GP_RPM_Temp"}},
        {"Label_CFG_GP_RPM_Petrol", "Label_CFG_GP_RPM_Petrol", {"Edit_CFG_GP_RPM_Petrol", "UpDown_CFG_GP_RPM_Petrol"}},
        {"Label_CFG_GP_RPM_Gas", "Label_CFG_GP_RPM_Gas", {"Edit_CFG_GP_RPM_Gas", "UpDown_CFG_GP_RPM_Gas"}},
        {"Label_CFG_GP_RPM_Petrol_Idle", "Label_CFG_GP_RPM_Petrol_Idle", {"Edit_CFG_GP_RPM_Petrol_Idle", "UpDown_CFG_GP_RPM_Petrol_Idle", "CheckBox_CFG_GP_RPM_Petrol_Idle"}},
        {"Label_CFG_GP_Cut_Off_Mode_Time", "Label_CFG_GP_Cut_Off_Mode_Time", {"Edit_CFG_GP_Cut_Off_Mode_Time", "UpDown_CFG_GP_Cut_Off_Mode_Time", "CheckBox_CFG_GP_Cut_Off_Mode_Time"}},
        {"Label_CFG_RPM_Source", "Label_CFG_RPM_Source", {"Edit_CFG_RPM_Source", "Label_CFG_GP_RPM_Current", "Edit_CFG_GP_RPM_Current"}},
        {"Label_CFG_RPM_Prescaler", "Label_CFG_RPM_Prescaler", {"ComboBox_CFG_RPM_Source"}},
        {"Label_CFG_RPM_Sensitiv", "Label_CFG_RPM_Sensitiv", {"Edit_CFG_RPM_Sensitiv", "UpDown_CFG_RPM_Sensitiv"}},
        {"Label_CFG_RPM_Filter", "Label_CFG_RPM_Filter", {"Edit_CFG_RPM_Filter", "UpDown_CFG_RPM_Filter"}},
        {"Label_CFG_RPM_AutoFilter", "Label_CFG_RPM_AutoFilter", {"CheckBox_CFG_RPM_AutoFilter"}},
        {"Label_CFG_RPM_Virtual", "Label_CFG_RPM_Virtual", {"CheckBox_CFG_RPM_Virtual"}},
        {"Label_CFG_Polarity_Pulse", "Label_CFG_Polarity_Pulse", {"Image_CFG_Polarity", "Image_CFG_Plius", "Image_CFG_Minus", "CheckBox_CFG_Polarity_Plius", "CheckBox_CFG_Polarity_Minus"}},
        {"Label_CFG_SequentInjection", "Label_CFG_SequentInjection", {"RadioButton_CFG_SequentInjection"}},
        {"Label_CFG_NoSequentInjection", "Label_CFG_NoSequentInjection", {"RadioButton_CFG_NoSequentInjection"}},
        {"Label_CFG_MonoInjection", "Label_CFG_MonoInjection", {"RadioButton_CFG_MonoInjection"}},
        {"Label_CFG_Petrol_Filter_ON", "Label_CFG_Petrol_Filter_ON", {"CheckBox_CFG_Petrol_Filter_ON", "Edit_CFG_Petrol_Filter", "UpDown_CFG_Petrol_Filter"}},
        {"Label_CFG_Petrol_Filter_Factor", "Label_CFG_Petrol_Filter_Factor", {"Edit_CFG_Petrol_Filter_Factor", "UpDown_CFG_Petrol_Filter_Factor"}},
        {"Label_CFG_Petrol_Pass_ON", "Label_CFG_Petrol_Pass_ON", {"CheckBox_CFG_Petrol_Pass_ON"}},
        {"Label_CFG_MAZDA_ON_Inject", "Label_CFG_MAZDA_ON_Inject", {"CheckBox_CFG_MAZDA_ON_Inject"}},
        {"Label_CFG_MAZDA_Factor_Inject", "Label_CFG_MAZDA_Factor_Inject", {"Edit_CFG_MAZDA_Factor_Inject", "UpDown_CFG_MAZDA_Factor_Inject"}},
        {"Label_CFG_Save_Map", "Label_CFG_Save_Map", {"CheckBox_CFG_Save_Map"}},
        {"Label_CFG_Auto_Corr_Map", "Label_CFG_Auto_Corr_Map", {"CheckBox_CFG_Auto_Corr_Map"}},
        {"Label_CFG_SaveMap_TempVap", "Label_CFG_SaveMap_TempVap", {"Edit_CFG_SaveMap_TempVap", "UpDown_CFG_SaveMap_TempVap"}},
        {"Label_CFG_SaveMap_RPM", "Label_CFG_SaveMap_RPM"},
        {"Label_CFG_SaveMap_RPM_From", "Label_CFG_SaveMap_RPM_From", {"Edit_CFG_SaveMap_RPM_From", "UpDown_CFG_SaveMap_RPM_From"}},
        {"Label_CFG_SaveMap_RPM_To", "Label_CFG_SaveMap_RPM_To", {"Edit_CFG_SaveMap_RPM_To", "UpDown_CFG_SaveMap_RPM_To"}},
        {"Label_CFG_Inject_Type", "Label_CFG_Inject_Type", {"ComboBox_CFG_Inject_Type"}},
        {"Label_CFG_Inject_Number", "Label_CFG_Inject_Number", {"Edit_CFG_Inject_Num", "UpDown_CFG_Inject_Num"}},
        {"Label_CFG_Inject_Range", "Label_CFG_Inject_Range", {"Edit_CFG_Inject_Range", "UpDown_CFG_Inject_Range"}},
        {"Label_CFG_Inject_Start", "Label_CFG_Inject_Start", {"Edit_CFG_Inject_Start", "UpDown_CFG_Inject_Start"}},
        {"Label_CFG_Inject_PWM", "Label_CFG_Inject_PWM"},
        {"Label_CFG_Inject_PWM_DutyCycle", "Label_CFG_Inject_PWM_DutyCycle", {"Edit_CFG_Inject_PWM_DutyCycle", "UpDown_CFG_Inject_PWM_DutyCycle"}},
        {"Label_CFG_Inject_PWM_Freq", "Label_CFG_Inject_PWM_Freq", {"Edit_CFG_Inject_PWM_Freq", "UpDown_CFG_Inject_PWM_Freq"}},
        {"Label_CFG_Inject_PMC", "Label_CFG_Inject_PMC", {"CheckBox_CFG_Inject_PMC"}},
        {"Label_CFG_Inject_PWM_Accelerator", "Label_CFG_Inject_PWM_Accelerator", {"Edit_CFG_Inject_PWM_Accelerator", "UpDown_CFG_Inject_PWM_Accelerator"}},
        {"Label_CFG_Inject_SC", "Label_CFG_Inject_SC", {"CheckBox_CFG_Inject_SC"}},
        {"Label_CFG_Inject_Auto", "Label_CFG_Inject_Auto", {"Edit_CFG_Inject_Auto", "UpDown_CFG_Inject_Auto", "CheckBox_CFG_Inject_Auto"}},
        {"Label_CFG_Inject_Corr", "Label_CFG_Inject_Corr"},
        {"Label_CFG_Inject_Corr_Count", "Label_CFG_Inject_Corr_Count"},
        {"Label_CFG_Inject_Corr_Factor", "Label_CFG_Inject_Corr_Factor"},
        {"Label_CFG_Level_Invert", "Label_CFG_Level_Invert", {"CheckBox_CFG_Level_Invert"}},
        {"LabelCFG_Level_90", "LabelCFG_Level_90", {"CheckBox_CFG_Level_90"}},
        {"Label_CFG_Level_Low", "Label_CFG_Level_Low", {"CheckBox_CFG_Level_Low"}},
        {"Label_CFG_Level_Sensor_Current", "Label_CFG_Level_Sensor_Current", {"Edit_CFG_Level0"}, {"Label_CFG_Level_Sensor_Current_Fon"}},
        {"Label_CFG_Level_Current", "Label_CFG_Level_Current", {"Edit_CFG_Level_Current"}},
        {"Label_CFG_Level_Etalon", "Label_CFG_Level_Etalon", {"Edit_CFG_Level_Etalon", "UpDown_CFG_Level_Etalon"}},
        {"Label_CFG_Map_Type", "Label_CFG_Map_Type", {"ComboBox_CFG_Map_Type"}},
        {"Label_CFG_Pressure_1_Bar", "Label_CFG_Pressure_1_Bar", {"Edit_CFG_Pressure_1_Bar", "UpDown_CFG_Pressure_1_Bar"}},
        {"Label_CFG_PressureVap", "Label_CFG_PressureVap", {"Edit_CFG_PressureVap"}},
        {"Label_CFG_PressureCol", "Label_CFG_PressureCol", {"Edit_CFG_PressureCol"}},
        {"Label_CFG_Liambda_Sensor", "Label_CFG_Liambda_Sensor", {"CheckBox_CFG_Liambda_Sensor"}},
        {"Label_CFG_Liambda_Type", "Label_CFG_Liambda_Type", {"ComboBox_CFG_Liambda_Type"}},
        {"Label_CFG_LPG", "Label_CFG_LPG", {"RadioButton_CFG_LPG"}},
        {"Label_CFG_CNG", "Label_CFG_CNG", {"RadioButton_CFG_CNG"}},
        {"Label_CFG_CNG_Variator", "Label_CFG_CNG_Variator", {"CheckBox_CFG_CNG_Variator"}},
        {"Label_CFG_Sensor_OFF", "Label_CFG_Sensor_OFF", {"CheckBox_CFG_Sensor_OFF"}},
        {"Label_CFG_Infl_Support", "Label_CFG_Infl_Support"},
        {"Label_CFG_Influence_DifferentPressure", "Label_CFG_Influence_DifferentPressure", {"Edit_CFG_Influence_DifferentPressure", "UpDown_CFG_Influence_DifferentPressure"}},
        {"Label_CFG_Support_DifferentPressure_Dim", "Label_CFG_Support_DifferentPressure_Dim", {"Edit_CFG_Support_DifferentPressure", "UpDown_CFG_Support_DifferentPressure"}, {"Label_CFG_Infl_Support"}},
        {"Label_CFG_Influence_CollectorPressure", "Label_CFG_Influence_CollectorPressure"},
        {"Label_CFG_Support_CollectorPressure_Dim", "Label_CFG_Support_CollectorPressure_Dim", {"Edit_CFG_Support_CollectorPressure", "UpDown_CFG_Support_CollectorPressure"}, {"Label_CFG_Infl_Support"}},
        {"Label_CFG_InflCollPress_Small", "Label_CFG_InflCollPress_Small", {}, {"Label_CFG_Influence_CollectorPressure"}},
        {"Label_CFG_InflCollPress_Big", "Label_CFG_InflCollPress_Big", {}, {"Label_CFG_Influence_CollectorPressure"}},
        {"Label_CFG_Influence_TempGas", "Label_CFG_Influence_TempGas", {"Edit_CFG_Influence_TempGas", "UpDown_CFG_Influence_TempGas"}},
        {"Label_CFG_Support_TempGas_Dim", "Label_CFG_Support_TempGas_Dim", {"Edit_CFG_Support_TempGas", "UpDown_CFG_Support_TempGas"}, {"Label_CFG_Infl_Support"}},
        {"Label_CFG_Influence_Lambda", "Label_CFG_Influence_Lambda", {"Edit_CFG_Influence_Lambda", "UpDown_CFG_Influence_Lambda"}},
        {"Label_CFG_Support_Lambda_Dim", "Label_CFG_Support_Lambda_Dim", {"Edit_CFG_Support_Lambda", "UpDown_CFG_Support_Lambda"}, {"Label_CFG_Infl_Support"}},
        {"Label_CFG_Support", "Label_CFG_Support", {"Edit_CFG_Supp_CollPress", "UpDown_CFG_Supp_CollPress"}},
        {"Label_CFG_Influence", "Label_CFG_Influence"},
        {"Label_CFG_Infl_RPM", "Label_CFG_Infl_RPM", {"Edit_CFG_RPM_CollPress_1R", "Edit_CFG_RPM_CollPress_2L", "Edit_CFG_RPM_CollPress_2R", "Edit_CFG_RPM_CollPress_3L", "Edit_CFG_RPM_CollPress_3R", "Edit_CFG_RPM_CollPress_4R", "UpDown_CFG_RPM_CollPress_1", "UpDown_CFG_RPM_CollPress_2", "UpDown_CFG_RPM_CollPress_3"}},
        {"Label_CFG_Infl_Smaller", "Label_CFG_Infl_Smaller"},
        {"Label_CFG_Infl_Bigger", "Label_CFG_Infl_Bigger"},
        {"Label_CFG_Support2", "Label_CFG_Support2"},
        {"Label_CFG_Infl_Smaller2", "Label_CFG_Infl_Smaller2"},
        {"Label_CFG_Infl_Bigger2", "Label_CFG_Infl_Bigger2"},
        {"Label_CFG_Supp_DiffPress_Dim", "Label_CFG_Supp_DiffPress_Dim", {"Edit_CFG_Supp_DiffPress", "UpDown_CFG_Supp_DiffPress"}, {"Label_CFG_Support2"}},
        {"Label_CFG_Supp_TempGas_Dim", "Label_CFG_Supp_TempGas_Dim", {"Edit_CFG_Supp_TempGas", "UpDown_CFG_Supp_TempGas"}, {"Label_CFG_Support2"}},
        {"Label_CFG_Supp_Lambda_Dim", "Label_CFG_Supp_Lambda_Dim", {"Edit_CFG_Supp_Lambda", "UpDown_CFG_Supp_Lambda"}, {"Label_CFG_Support2"}},
        {"Label_Car_Num", "Label_Car_Num", {"Edit_Car_Num"}},
        {"Label_Car_Model", "Label_Car_Model", {"Edit_Car_Model"}},
        {"Label_Car_Engine", "Label_Car_Engine", {"Edit_Car_Engine"}},
        {"Label_Car_Jet", "Label_Car_Jet", {"Edit_Car_Jet"}},
        {"Label_Date_Mounting", "Label_Date_Mounting", {"Edit_Date_Mounting_set"}},
        {"Label_Date_Save", "Label_Date_Save", {"Label_Date_Save_set"}},
        {"Label_User_Name", "Label_User_Name", {"Edit_User_Name"}},
        {"Label_User_Phone", "Label_User_Phone", {"Edit_User_Phone"}},
        {"Label_User_Address", "Label_User_Address", {"Edit_User_Address"}},
        // Controls that explain themselves by another control's label.
        {"CheckBox_CFG_Inject_Corr", "Label_CFG_Inject_Corr"},
        {"Edit_CFG_Inject_Corr_Count", "Label_CFG_Inject_Corr_Count"},
        {"UpDown_CFG_Inject_Corr_Count", "Label_CFG_Inject_Corr_Count"},
        {"Edit_CFG_Inject_Corr_Factor", "Label_CFG_Inject_Corr_Factor"},
        {"UpDown_CFG_Inject_Corr_Factor", "Label_CFG_Inject_Corr_Factor"},
        {"CheckBox_CFG_PG_Petrol_Valve", "Label_CFG_PG_Petrol_Valve"},
        {"CheckBox_CFG_PG_GAS_Accident", "Label_CFG_PG_GAS_Accident"},
        // Controls that show their own hint, without a highlight of their own.
        {"Button_CFG_Default", nullptr},
        {"Button_CFG_Load", nullptr},
        {"Button_CFG_Save", nullptr},
        {"Button_CFG_Receiv", nullptr},
        {"Button_CFG_Transmitt", nullptr},
        {"Button_CFG_RPM_set", nullptr},
        {"Button_CFG_RPM_Scaler", nullptr},
        {"Button_CFG_Lambda", nullptr},
        {"Button_CFG_User_Password", nullptr},
        {"Button_CFG_User_View", nullptr},
        {"Button_CFG_User_New", nullptr},
        {"Button_CFG_User_Find", nullptr},
        {"Button_CFG_User_Find_Again", nullptr},
        {"Button_CFG_Clear_Comments", nullptr},
        {"Button_CFG_Infl_Clear", nullptr},
        {"Button_CFG_Infl_Default", nullptr},
        {"Button_CFG_LevelSensor_Set", nullptr},
        {"Button_CFG_LevelSensor_Clr", nullptr},
        {"Button_CFG_GAS_Accident_Current", nullptr},
        {"Button_Inject_Detect", nullptr},
        {"Edit_CFG_User_Find", nullptr},
        {"GroupBox_IN_Comments", nullptr, {"Memo_Car_Comments"}},
        {"UpDown_CFG_Infl_Lambda", nullptr, {"Edit_CFG_Infl_Lambda"}},
        {"UpDown_CFG_Infl_CollPress_S0", nullptr,
         {"Edit_CFG_Infl_CollPress_S0", "Edit_CFG_Infl_CollPress_S1", "UpDown_CFG_Infl_CollPress_S1",
          "Edit_CFG_Infl_CollPress_S2", "UpDown_CFG_Infl_CollPress_S2", "Edit_CFG_Infl_CollPress_S3",
          "UpDown_CFG_Infl_CollPress_S3"},
         {"Label_CFG_Infl_Smaller"}},
        {"UpDown_CFG_Infl_CollPress_B0", nullptr,
         {"Edit_CFG_Infl_CollPress_B0", "Edit_CFG_Infl_CollPress_B1", "UpDown_CFG_Infl_CollPress_B1",
          "Edit_CFG_Infl_CollPress_B2", "UpDown_CFG_Infl_CollPress_B2", "Edit_CFG_Infl_CollPress_B3",
          "UpDown_CFG_Infl_CollPress_B3"},
         {"Label_CFG_Infl_Bigger"}},
        {"UpDown_CFG_Infl_DiffPress_S", nullptr, {"Edit_CFG_Infl_DiffPress_S"}, {"Label_CFG_Infl_Smaller2"}},
        {"UpDown_CFG_Infl_DiffPress_B", nullptr, {"Edit_CFG_Infl_DiffPress_B"}, {"Label_CFG_Infl_Bigger2"}},
        {"UpDown_CFG_Infl_TempGas_S", nullptr, {"Edit_CFG_Infl_TempGas_S"}, {"Label_CFG_Infl_Smaller2"}},
        {"UpDown_CFG_Infl_TempGas_B", nullptr, {"Edit_CFG_Infl_TempGas_B"}, {"Label_CFG_Infl_Bigger2"}},
        {"UpDown_CFG_Influence_CollectorPressure", nullptr, {"Edit_CFG_Influence_CollectorPressure"},
         {"Label_CFG_InflCollPress_Small", "Label_CFG_Influence_CollectorPressure"}},
        {"UpDown_CFG_Influence_CollectorPressure_Big", nullptr, {"Edit_CFG_Influence_CollectorPressure_Big"},
         {"Label_CFG_InflCollPress_Big", "Label_CFG_Influence_CollectorPressure"}},
        // The frame's buttons are explained here too.
        {"Button_WorkMode", nullptr},
        {"Button_Input", nullptr},
        {"Button_Gas_Fors1", nullptr},
        {"Button_Gas_Fors2", nullptr},
        {"Button_Gas_Fors3", nullptr},
        {"Button_Gas_Fors4", nullptr},
        {"Button_Gas_Fors5", nullptr},
        {"Button_Gas_Fors6", nullptr},
        {"Button_Gas_Fors_All", nullptr},
    };
    // Returned by reference to the one static table. Its rows are not moved or changed after they
    // are built, which lets CFG_Hover_Row_Of keep pointers into it.
    return rows;
}

// Runs on each mouse entry into an explained control and on each key in a typed edit, so the names
// are looked up in a hash and the rows are not searched.
const CFG_Hover_Row* CFG_Hover_Row_Of(const QString& control)
{
    // Filled once, at the first call, by a lambda that runs on the spot. Calling CFG_Hover_Rows in
    // it builds the table first if need be, so no start-up order between the two has to be kept.
    static const QHash<QString, const CFG_Hover_Row*> by_control = [] {
        QHash<QString, const CFG_Hover_Row*> map;
        // The loop variable must stay a reference: the map stores its address, and a copy would be
        // gone after the turn.
        for (const CFG_Hover_Row& row : CFG_Hover_Rows()) {
            // Inserting a name that is already present replaces its row, so a control entered in
            // two rows would follow the later one. A control should therefore stand in a single
            // row.
            map.insert(QLatin1String(row.Handler), &row);
            // Extra labels are left out on purpose of the lookup: a label named there is
            // highlighted by the row but does not run it. Label_CFG_Infl_Support explains itself
            // because it has a row of its own.
            for (const char* name : row.Also)
                map.insert(QLatin1String(name), &row);
        }
        return map;
    }();
    // The second argument is the answer for a name without a row; CFG_Help_Hover tests for it and
    // returns false.
    return by_control.value(control, nullptr);
}

// Each of these edits also stands in the Also list of its label's row, and it has to: the focus
// and key events end in the same CFG_Help_Hover, which would find no row and show nothing. With
// Edit_User_Phone in use, for instance, each key brings back the hint of Label_User_Phone, even if
// the mouse has meanwhile called up another text.
const std::vector<const char*>& CFG_Help_Typed_Edits()
{
    static const std::vector<const char*> edits{"Edit_Car_Num",   "Edit_Car_Model",         "Edit_Car_Engine",
                                                "Edit_Car_Jet",   "Edit_Date_Mounting_set", "Edit_User_Name",
                                                "Edit_User_Phone", "Edit_User_Address"};
    return edits;
}

// CFG_Help_Unmark goes through this list, so a label that can be highlighted but is absent here
// would keep its colour after the mouse has moved on. The list is derived from the hover rows to
// keep the two in step, and it is built anew for each call.
std::vector<QString> CFG_Help_Markable_Labels()
{
    std::vector<QString> labels;
    auto add = [&](const char* name) {
        const QString label = QLatin1String(name);
        // The same label can come up many times: Label_CFG_Infl_Support has its own row and is an
        // extra of four others. It is kept once, at the place where it first appears.
        if (std::find(labels.begin(), labels.end(), label) == labels.end())
            labels.push_back(label);
    };
    for (const CFG_Hover_Row& row : CFG_Hover_Rows()) {
        // Rows without a label show a control's own hint and highlight nothing by themselves, so
        // they add just their extras.
        if (row.Label)
            add(row.Label);
        // The extras are needed too: Label_CFG_Level_Sensor_Current_Fon is named in no row's
        // Label, and without this loop its highlight would not be removed.
        for (const char* name : row.Extra)
            add(name);
    }
    return labels;
}
