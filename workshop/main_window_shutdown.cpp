// The shut-down of the workshop program: closing the window, F10, SIGTERM or
// SIGINT, or destroying the window all run it, and it runs once.
#include "frame/user_message.h"
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include "config/acb_state.h"
#include "config/views/acb_page_handlers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/request_builders.h"
#include "platform/views/vcl_controls.h"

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

namespace {

// The petrol-mode frame without the calibration flag, written now: the
// program is about to go and no forcing may outlive it.
bool Send_Petrol_Mode_Now(TForm_ZelmarGAS& window)
{
    if (!window.ComPort || !window.ComPort->Connected() || !window.Link)
        return false;
    // Nothing queued (a forcing request above all) goes out after it.
    Pending_Command = 0;
    Send_Mode_Petrol(Live_Host().Inject_Set_Checked(), false);
    window.Link->Send_Request();
    return true;
}

// Reply time-out of the product, and a little more: the ECU has taken the frame.
constexpr int Petrol_Mode_Answer_Wait_Ms = 600;

}  // namespace

bool TForm_ZelmarGAS::Close_Waits_For_Run()
{
    if (shut_down_ || !ACB_Running)
        return false;
    if (++close_requests_ > 1) {
        if (petrol_mode_sent_ || !Send_Petrol_Mode_Now(*this))
            return false;
        // The port stays open until the ECU has answered the frame.
        petrol_mode_sent_ = true;
        auto* answer = new QTimer(this);
        QElapsedTimer sent;
        sent.start();
        answer->setInterval(10);
        connect(answer, &QTimer::timeout, this, [this, answer, sent] {
            if (Link && Link->Awaiting_Reply() && sent.elapsed() < Petrol_Mode_Answer_Wait_Ms)
                return;
            answer->stop();
            answer->deleteLater();
            close();
        });
        answer->start();
        return true;
    }
    // Stop: the stop program restores the curve, puts the engine on petrol
    // and releases the page; the close follows that.
    if (ACB.Button_ACB_StartStop && ACB.Button_ACB_StartStop->Down()) {
        ACB.Button_ACB_StartStop->Set_Down(false);
        Button_ACB_StartStopClick();
    }
    auto* wait = new QTimer(this);
    close_wait_ = wait;
    QElapsedTimer since;
    since.start();
    wait->setInterval(100);
    connect(wait, &QTimer::timeout, this, [this, wait, since] {
        if (ACB_Running && since.elapsed() < close_run_wait_ms_)
            return;
        wait->stop();
        wait->deleteLater();
        close();
    });
    wait->start();
    return true;
}
