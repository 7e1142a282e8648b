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
#include "shell/views/page_set.h"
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



// The steps run from what the others need to what needs them: state and paths, sizes, hooks and
// handlers, then the pages. The link itself is not started here; that waits for Start_Up.
void TForm_ZelmarGAS::FormCreate(const QString& program_path)
{
    Frame_State_Reset();
    // Command_Word must be set by now: Run_Workshop fills it from the first argument before it
    // creates the windows.
    Work_Paths_Init(QDir::currentPath(), program_path, Command_Word);
    Application_Title = Exe_Name + QStringLiteral("  V") + Current_Profile().Version_Text;

    // The sizes are taken before the new-car panel can shrink the window to 800 x 200;
    // IN_Hide_New_Car_Panel resizes it back to IN_Main_Width by IN_Main_Height.
    remembered_size_ = size();
    IN_Main_Width = width();
    IN_Main_Height = height();
    client_size_at_create_ = QSize(Frame_Client_Width, Frame_Client_Height);

    // The link units bind their hooks first: the start-up below runs them.
    Bind_Page_Units();

    // State of the other units, before any of them starts.
    Program_Start_Link_State();

    // The root, the popups' window and the page handlers are in place before Page_Set_Start, so
    // the units start with them bound.
    Main_Controls_Set_Root(this);
    Set_Popup_Main_Window(this);
    Bind_Popup_Message_Sink();
    Bind_Frame_Host(true);
    Page_Handlers_Bind(*Link, Pages(), *this);

    // The units, in this order.
    Page_Set_Start(*this);
    Set_Window_Position();
    Select_Start_Page();
    Page_Set_Show_Start_Values();

    // The panel shows when Show_New_Car is false. It comes last because it resizes and moves the
    // window and stops Timer_Resize, which would undo an earlier placing.
    if (!Settings->Show_New_Car) {
        IN_Show_New_Car_Panel(*this);
    }
}

// Run_Workshop calls this after Create_Workshop_Windows, when the exchange log and the port search
// are already attached to Link. Render_Workshop_Screens creates the windows without calling it.
void TForm_ZelmarGAS::Start_Up()
{
    Program_Start_Link(*this, *Link);
}

void TForm_ZelmarGAS::Open_Help_File()
{
    // The help file is chosen by language, so without settings the request is dropped.
    if (!Settings)
        return;
    Open_Page_Help(Help_File_Name(PageControl_ZelmarGAS->currentIndex(), ACB_Page_Shown(), Settings->Language));
}
