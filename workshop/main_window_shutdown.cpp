// The shut-down of the workshop program: closing the window, F10, SIGTERM or
// SIGINT, or destroying the window all run it, and it runs once.
#include "frame/user_message.h"
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"

#include <QPushButton>
#include <QTabWidget>

#include "config/acb_script.h"
#include "config/param_change.h"
#include "frame/key_file.h"
#include "frame/views/main_controls.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "workshop/program_files.h"
#include "workshop/form_sim.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"

void TForm_ZelmarGAS::Shut_Down()
{
    if (shut_down_)
        return;
    shut_down_ = true;

    // The port closes first: its close event re-arms the send timer, which is
    // then stopped for good with every other timer of the window and the link
    // (Timer_Check_Tx would restart the other two), so nothing ticks into a
    // window that is going.
    if (ComPort && ComPort->Connected())
        ComPort->Port_Close();
    for (TTimer* timer : findChildren<TTimer*>())
        timer->Set_Enabled(false);
    for (TTimer* timer : {::Timer_Transmit_Now, ::Timer_Transmit_Save})
        if (timer)
            timer->Set_Enabled(false);
    Sim_Window_Stop();

    if (Settings) {
        const auto unit_keys = [] {
            Run_Hook(Waiting_Hooks.OSC_Save_Settings);
            ACB_Save_Settings();
            ADJ_Save_Settings();
        };
        if (!Settings_Exit_Write(PageControl_ZelmarGAS->currentIndex(), unit_keys))
            Show_Msg_OK(false, Key_File_Error, 1);
        if (Settings->Save_by_Closed)
            if (auto* load = Main_Control_As<QPushButton>(QStringLiteral("Button_INI_Load")))
                load->setEnabled(true);
    }

    QString error;
    if (!Replace_Loader_Program(Work_Dir, &error) && !error.isEmpty())
        Show_Msg_OK(false, error, 1);
}
