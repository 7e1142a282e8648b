// The shut-down of the workshop program: closing the window, F10, SIGTERM or
// SIGINT, or destroying the window all run it, and it runs once
// (Program_Shut_Down). A close during an automatic calibration or adjustment
// waits for the run to put the car back first (Run_Close_Guard). A close
// while the new-car wizard is open is its Cancel, and waits for what goes
// back to the ECU as for a parameter change.
#include "frame/view_steps.h"
#include "workshop/main_window.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QTabWidget>

#include "config/acb_script.h"
#include "config/run_close_guard.h"
#include "config/views/acb_page_handlers.h"
#include "frame/settings.h"
#include "frame/views/main_controls.h"
#include "frame/views/program_shut_down.h"
#include "workshop/form_sim.h"
#include "workshop/wizard_window.h"

void TForm_ZelmarGAS::closeEvent(QCloseEvent* event)
{
    // Before the close asks what it must wait for: the wizard's give-back is
    // then a write on its way, which the close waits for.
    if (Form_ZK_Input && !Is_Shut_Down())
        Form_ZK_Input->Cancel_For_Close();
    Pages_Main_Window::closeEvent(event);
}

void TForm_ZelmarGAS::Shut_Down_Steps()
{
    // The window went without a close: the wizard's car files and the
    // settings still go back; the ECU can no longer be waited for.
    if (Form_ZK_Input)
        Form_ZK_Input->Cancel_For_Close();
    // The window's timers are retired already; the port's close event can
    // no longer re-arm the send timer.
    Exit_Steps steps;
    steps.Page_Shown = PageControl_ZelmarGAS->currentIndex();
    steps.Unit_Keys = [] {
        Run_Hook(View_Steps.OSC_Save_Settings);
        ACB_Save_Settings();
        ADJ_Save_Settings();
    };
    steps.After_Port = [] { Sim_Window_Stop(); };
    steps.After_Settings = [] {
        if (Settings->Save_by_Closed)
            if (auto* load = Main_Control_As<QPushButton>(QStringLiteral("Button_INI_Load")))
                load->setEnabled(true);
    };
    Shut_Down_Port_And_Settings(steps);
}
