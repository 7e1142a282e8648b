// The shut-down of the workshop program: closing the window, F10, SIGTERM or
// SIGINT, or destroying the window all run it, and it runs once. A close
// during an automatic calibration or adjustment waits for the run to put the
// car back first.
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/waiting_hooks.h"
#include "workshop/main_window.h"

#include <QDebug>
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
#include "frame/program_files.h"
#include "workshop/form_sim.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"

#include <functional>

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
// program is about to go and no forcing may outlive it. It stays owed until
// the ECU has answered it, so the answer tells that it was taken.
bool Send_Petrol_Mode_Now(TForm_ZelmarGAS& window)
{
    if (!ECU_Connected || !window.ComPort || !window.ComPort->Connected() || !window.Link)
        return false;
    // Nothing queued (a forcing request above all) goes out after it.
    Pending_Command = 0;
    Petrol_Mode_Owed = true;
    Send_Mode_Petrol(Live_Host().Inject_Set_Checked(), false);
    window.Link->Send_Request();
    return true;
}

// Reply time-out of the product, and a little more: the ECU has taken the frame.
constexpr int Petrol_Mode_Answer_Wait_Ms = 600;
constexpr int Close_Poll_Ms = 50;

// Calls step every poll until it answers true, on a timer of the window.
void Poll_Until(TForm_ZelmarGAS& window, std::function<bool()> step)
{
    auto* poll = new QTimer(&window);
    poll->setInterval(Close_Poll_Ms);
    QObject::connect(poll, &QTimer::timeout, &window, [poll, step = std::move(step)] {
        if (!step())
            return;
        poll->stop();
        poll->deleteLater();
    });
    poll->start();
}

}  // namespace

bool TForm_ZelmarGAS::Close_Waits_For_Run()
{
    if (shut_down_)
        return false;
    switch (close_stage_) {
    case Close_Stage::None:
        break;
    case Close_Stage::Waiting_Run:
        // A further close (the window, F10, a signal): what Start found
        // still goes back first, only sooner.
        ACB_Hurry_Stop();
        return true;
    case Close_Stage::Petrol:
        return true;  // a few hundred milliseconds at most
    case Close_Stage::Report:
    case Close_Stage::Done:
        return false;
    }
    if (!ACB_Running)
        return false;
    close_stage_ = Close_Stage::Waiting_Run;
    // Stop: the stop program restores the curve, the influences or the
    // factors, puts the engine on petrol and releases the page; the close
    // follows that.
    if (ACB.Button_ACB_StartStop && ACB.Button_ACB_StartStop->Down()) {
        ACB.Button_ACB_StartStop->Set_Down(false);
        Button_ACB_StartStopClick();
    }
    QElapsedTimer since;
    since.start();
    Poll_Until(*this, [this, since] {
        if (ACB_Running && since.elapsed() < close_run_wait_ms_)
            return false;
        Close_After_Run(ACB_Running == 0);
        return true;
    });
    return true;
}

void TForm_ZelmarGAS::Close_After_Run(bool released)
{
    // A released run has put the engine on petrol; only a frame still owed
    // (the answer lost) goes out again. A run that did not end in time
    // gets it now, whatever it was doing.
    const bool sent = (!released || Petrol_Mode_Owed) && Send_Petrol_Mode_Now(*this);
    close_stage_ = Close_Stage::Petrol;
    QElapsedTimer since;
    since.start();
    Poll_Until(*this, [this, released, sent, since] {
        if (sent && Petrol_Mode_Owed && since.elapsed() < Petrol_Mode_Answer_Wait_Ms)
            return false;
        if (released) {
            close_stage_ = Close_Stage::Done;
            close();
            return true;
        }
        // The bound ran out: say what the ECU holds now. The window closes
        // when the message is read, or at a further close.
        QString text = ACB_ECU_Report();
        text += sent && !Petrol_Mode_Owed
                    ? QStringLiteral("\n- petrol mode, confirmed by the ECU.")
                    : QStringLiteral("\n- petrol mode NOT confirmed by the ECU: make sure the car runs on petrol.");
        if (ACB_ECU_Changed)
            text += QStringLiteral("\n\nConnect the ECU again and send the car's configuration and calibration "
                                   "(Transmit) to put them back.");
        qWarning().noquote() << text;
        close_stage_ = Close_Stage::Report;
        Dialogs().Inform(QStringLiteral("ZelmarGAS"), text, [this] {
            if (close_stage_ != Close_Stage::Report)
                return;
            close_stage_ = Close_Stage::Done;
            close();
        });
        return true;
    });
}
