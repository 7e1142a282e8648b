/*
 * Holds three stretches of a program's start. The settings stretch loads the settings before it
 * clears stale temporaries, because the folders to clear come from them. The link-state stretch
 * puts the shared link variables back to their starting values. The link stretch needs the main
 * window and the driver, and opens the password store ahead of the port.
 */
#include "shell/views/program_start.h"

#include "config/acb_actions.h"
#include "config/acb_script.h"
#include "config/config_steps.h"
#include "config/config_file_store.h"
#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "frame/frame_state.h"
#include "frame/program_files.h"
#include "frame/settings.h"
#include "frame/views/branding_icon.h"
#include "link/link_state.h"
#include "link/temperature_table.h"
#include "link/views/port_setup.h"
#include "platform/com_port_error.h"

void Program_Start_Settings()
{
    Bind_Config_Steps();
    Settings_Init();
    Remove_Stale_Save_Temporaries();
    ACB_SCR_Create_List();
    Register_ACB_Script();
    Register_ACB_Actions();
}

void Program_Start_Link(QWidget& main_window, Link_Driver& link)
{
    Apply_Branding_Icon(main_window);
    PSW_Remembered_Open(Passwords_File_Path());
    Start_Port(link);
    Start_Updater();
}

void Program_Start_Link_State()
{
    ComPort_Error = 0;
    Port_Opened = false;
    ECU_Connected = false;
    Pending_Command = 0;
    Reread_Wanted = false;
    Link_State_Reset();
    Temperature_Table_Reset();
    Work_Mode = 2;  // automatic
}
