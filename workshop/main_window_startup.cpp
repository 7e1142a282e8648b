// Creation of the main window (the units start in a fixed order) and the
// start procedure that runs once all windows exist.
#include "config/acb_actions.h"
#include "config/acb_adjust.h"
#include "config/acb_script.h"
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include "config/calibration_keys.h"
#include "config/config_file_store.h"
#include "config/configuration_create.h"
#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/cfg_help_panel.h"
#include "config/views/configuration_files.h"
#include "config/views/calibration_handlers.h"
#include "config/views/configuration_handlers.h"
#include "config/views/gen_cylinders.h"
#include "link/views/frame_handlers.h"
#include "frame/frame_state.h"
#include "shell/views/general_page_handlers.h"
#include "frame/views/handler_families.h"
#include "config/views/hints.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/message_popups.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "shell/views/program_start.h"
#include "shell/views/settings_page.h"
#include "shell/views/settings_page_handlers.h"
#include "shell/views/language_apply.h"
#include "frame/work_paths.h"
#include "link/live_data.h"
#include "link/live_work_mode.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "link/views/port_search.h"
#include "link/views/port_setup.h"
#include "frame/views/branding_icon.h"
#include "workshop/hot_keys.h"
#include "workshop/new_car_panel.h"
#include "frame/program_files.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/port_opening.h"
#include "platform/com_port.h"
#include "platform/serial_port_list.h"
#include "platform/shell.h"
#include "platform/views/com_setup_dialog.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "workshop/workshop_frame_host.h"
#include "config/calibration_chart.h"
#include "workshop/workshop_main_steps.h"



void TForm_ZelmarGAS::FormCreate(const QString& program_path)
{
    Frame_State_Reset();
    Work_Paths_Init(QDir::currentPath(), program_path, Command_Word);
    Application_Title = Exe_Name + QStringLiteral("  V") + Current_Profile().Version_Text;

    remembered_size_ = size();
    IN_Main_Width = width();
    IN_Main_Height = height();
    client_size_at_create_ = QSize(Frame_Client_Width, Frame_Client_Height);

    // The link units bind their hooks first: the start-up below runs them.
    Bind_Link_Units();

    // State of the other units, before any of them starts.
    ComPort_Error = 0;
    Port_Opened = false;
    ECU_Connected = false;
    Pending_Command = 0;
    Reread_Wanted = false;
    Link_State_Reset();
    Temperature_Table_Reset();  // a missing table is told at each start
    Work_Mode = 2;  // automatic

    Main_Controls_Set_Root(this);
    Set_Popup_Main_Window(this);
    Bind_Popup_Message_Sink();
    Bind_Frame_Host(true);
    Hints_Init_Display();
    Bind_Handler_Families();
    Bind_Frame_Handlers();
    Bind_General_Page_Handlers();
    Bind_Configuration_File_Handlers();
    Bind_Configuration_Help();
    Bind_Errors_Settings_About_Handlers();
    Bind_Configuration_Handlers();
    Bind_Calibration_Handlers();
    Bind_Port_Setup_Button(STG.Button_Setup_Port, *Link, this, Frame.Panel_PortStatus, STG.Edit_Port_Name);

    // The units, in this order.
    Digit_Create_All(this);
    Program_Start_Settings();
    Register_ADJ_Actions();
    if (View_Steps.Settings_To_Page)
        View_Steps.Settings_To_Page();
    else
        Apply_Language();
    Settings_Page_Start();
    // The hint switch's handler acts only when the box changes; the start applies the setting itself.
    if (Settings->Show_Hint)
        Apply_Show_Hint();
    Configuration_Create();
    CLB_Init_Curve();
    CLB_Redraw();
    Run_Hook(View_Steps.OSC_Init);
    ACB_Page_Init();

    Run_Hook(View_Steps.RPM_Chart_Clear);
    Msg_Queue = ZelmarMSG_Class{};

    Show_Work_Mode();
    Enable_ECU_Controls(false);
    Set_Window_Position();
    Select_Start_Page();
    GEN_Cylinders_Build();
    Receiv_Work_Data();

    if (auto* mhz = Main_Control_As<QLabel>(QStringLiteral("Label_ERR_CPU_Freq_MHz")))
        mhz->setText(QStringLiteral("0"));
    if (QWidget* quartz = Main_Control(QStringLiteral("Label_ERR_Quartz_Freq_Err")))
        quartz->hide();

    if (!Settings->Show_New_Car) {
        IN_Show_New_Car_Panel(*this);
    }

    Msg_Queue.Flags = 0xC0;
    Show_Level_Mode();
    Run_Hook(View_Steps.Settings_Mark_Non_Default);
    Update_Hints();
}

void TForm_ZelmarGAS::Start_Up()
{
    Program_Start_Link(*this, *Link);
}

void TForm_ZelmarGAS::Open_Help_File()
{
    if (!Settings)
        return;
    Open_Page_Help(Help_File_Name(PageControl_ZelmarGAS->currentIndex(), ACB_Page_Shown(), Settings->Language));
}
