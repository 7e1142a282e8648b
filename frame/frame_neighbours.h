#pragma once
// Steps and state that the main window frame uses but other units own: the
// link (subsystem 1), the configuration and calibration units, the tool
// windows and the page handlers of later issues. Each owner binds its entries
// at start-up; an unbound step is skipped and an unbound query answers its
// default, so the frame runs before its neighbours exist.

#include <QString>
#include "frame/run_hook.h"
#include <functional>

struct Frame_Neighbours {
    // ---- start-up of other units (main window creation, in this order) ----
    std::function<void()> Reset_Unit_States;      // port, connection, transfer, loader, tool flags cleared
    std::function<void()> CLB_Init;               // calibration
    std::function<void()> OSC_Init;               // oscilloscope
    std::function<void()> ACB_Page_Init;          // automatic calibration
    std::function<void()> RPM_Chart_Clear;        // the RPM window's 73 chart points
    std::function<void()> Msg_Queue_Create;       // the status-message queue
    std::function<void()> Show_Work_Mode;
    std::function<void()> GEN_Cylinders_Build;    // the General page's cylinder displays
    std::function<void()> Receiv_Work_Data;       // one decoding so displays show start values
    std::function<void()> Show_Level_Mode;
    std::function<void()> Settings_To_Page;       // Settings page from Settings (applies the language)
    std::function<void()> Settings_Mark_Non_Default;
    std::function<void(int)> Msg_Queue_Set_Flags; // status byte of the queue (0xC0 at start)
    std::function<void()> Open_Error_Log_Window;  // third access code on the command line
    std::function<void()> Start_Port_Search;
    std::function<void()> Allow_Password_SC;      // firmware gate of the password controls

    // ---- new-car panel and wizard (an unbound show/hide uses the frame's own) ----
    std::function<void()> IN_Show_New_Car_Panel;
    std::function<void()> IN_Hide_New_Car_Panel;
    std::function<void()> Close_RPM_Window;       // Button_CFG_RPM_set up, RPM window closed
    std::function<void()> Open_Step_By_Step;      // wizard: Form_ZK_Input and its start steps

    // ---- page change and keys ----
    std::function<void(bool)> RPM_Depend_Show;    // grid panel shown or hidden
    std::function<bool()> RPM_Depend_Shown;       // the grid panel is shown (it has its own keys)
    std::function<void()> RPM_Depend_Layout;
    std::function<void()> Simulator_Refresh;      // TrackBar_Sim_T_VapChange: rebuild and decode a simulated frame
    std::function<void()> CFG_Help_Select_Topic;
    std::function<void(QChar)> CFG_Help_Key;      // 'U' previous, 'D' next topic
    std::function<void(const QString&)> CFG_Help_Hover;  // help panel text for a hovered control
    std::function<void()> CLB_Key_Escape;         // deselect the curve point, redraw
    std::function<void(int)> CLB_Key_Move_Point;  // Qt arrow key
    std::function<void(QChar)> CLB_Key_Select_Point;  // '0' .. '8'
    std::function<bool()> CLB_Knik_Armed;
    std::function<void()> CLB_Knik_O;             // "O" while CLB_Knik_Armed
    std::function<void(bool)> CLB_Knik_P;         // "P" pressed (true) and released (false)
    std::function<void()> ACB_Page_Changed;       // AutoCalibration inner page handler

    // ---- texts ----
    std::function<void()> ACB_Fill_Script_List;
    std::function<void()> OSC_Redraw_Axes;        // OSC_Draw_Axes and OSC_Draw
    std::function<void()> RPM_Lang_Captions;      // RPM settings window, while open
    std::function<QString()> Car_File_State;      // key for Label_Car_File (shows, hides, colours it)
    std::function<void()> PSW_Title;              // main window caption with the owner name
    std::function<void(const QString&)> DTB_Caption;  // clients-database window caption

    // ---- shut-down: unit keys written into the open settings file ----
    std::function<void()> OSC_Save_Settings;
    std::function<void()> ACB_Save_Settings;
    std::function<void()> ADJ_Save_Settings;

    // ---- General page ----
    std::function<void(bool)> Inject_Window_Show; // Button_GEN_Inject down / up
    std::function<void(bool)> Min_Max_Window_Show;
    std::function<void()> Clear_Pulse_Samples;    // petrol and gas sample fill counts of all cylinders to 0
    std::function<bool()> Engine_Running;         // bit 7 of the last status byte
    std::function<bool()> Simulator_Running;      // CheckBox_Sim checked
    std::function<void()> Force_Work_Mode_Redraw; // Work_Mode_Shown := 0

    // ---- bound by the main window ----
    std::function<void()> Set_Window_Position;
    std::function<void()> Select_Start_Page;
    std::function<void(bool)> Enable_Main_Window;
    std::function<void(const QString&)> Report_Error;  // a failure the user should read (text, not key)

    // ---- state owned by the link and the configuration units ----
    std::function<int()> Level_Mode;              // -1: unknown
    std::function<bool()> RPM_Window_Open;
};

extern Frame_Neighbours Frame_Hooks;

