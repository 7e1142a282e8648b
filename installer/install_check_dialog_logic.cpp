// The logic of the installation check's two dialogs: the manual choice of
// the injection kind and the RPM setting.
#include "installer/install_check.h"

#include <algorithm>

#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "frame/frame_host.h"
#include "installer/drova_link_state.h"
#include "installer/install_check_parts.h"
#include "link/link_state.h"

namespace drova {

using namespace check_parts;

bool Injection_Set_Shown()
{
    return run.Injection_Set_Up;
}

void Injection_Set_Choose(bool sequential)
{
    Configuration.NoSequentInject = !sequential;
    Configuration.MonoInject = false;
    Configuration.Petrol_Pass_ON = !sequential;
}

void Injection_Set_Continue()
{
    Frame_Host_Get().Enable_Main_Window(true);
    if (!run.Injection_Set_Up)
        return;
    Parameter_Changed_Forced(92);
    Take_Detect_Result(Configuration.MonoInject, Configuration.NoSequentInject);
    run.Injection_Set_Up = false;
}

void Injection_Set_Cancel()
{
    Frame_Host_Get().Enable_Main_Window(true);
    if (!run.Injection_Set_Up)
        return;
    run.Injection_Set_Up = false;
    Wizard_Fail();
}

void RPM_Set_Source(const QString& text)
{
    // Written at once, beside the gas-to-petrol time.
    Parameter_Changed_Forced_Alone('E', [&text] {
        if (List_Index_Of(text, RPM_Source_List) != 0)
            Configuration.RPM_Source = text;
        Configuration_Main_Take(&Configuration_Class::RPM_Source);  // also chosen again as it is
    });
}

int RPM_Set_Sensitiv_Step(int before, bool up)
{
    int next = before;
    if (up) {
        if (before < 10)
            next = before + 1;
        else if (before < 300)
            next = (before / 10 + 1) * 10;
        else
            next = (before / 50 + 1) * 50;
    } else {
        if (before <= 10)
            next = before - 1;
        else if (before <= 300)
            next = (before - 1) / 10 * 10;
        else
            next = (before - 1) / 50 * 50;
    }
    return std::clamp(next, RPM_Set_Sensitiv_Min, RPM_Set_Sensitiv_Max);
}

int RPM_Set_Sensitiv_Increment(int position)
{
    return position < 10 ? 1 : position < 300 ? 10 : 50;
}

void RPM_Set_Continue()
{
    View().Show_Data_Panel(false);
    Frame_Host_Get().Enable_Main_Window(true);
    if (Wizard_Running)
        return;
    // Without the ECU the check cannot go on (nor on another one): the
    // dialog is gone, so the answer is Cancel's, and what Start found is
    // owed back.
    if (!ECU_Connected || !Map_Ctrl_Supported || Check_ECU_Answering() != ECU_Answering::Same) {
        RPM_Set_Cancel();
        return;
    }
    Wizard_Running = true;
    // From here an ending gives back what Start found.
    run.RPM_Set_Offered = false;
    View().Start_Control(Text("Stop"), true, true);
    View().Show_Wait(true);
    // The engine may have stalled, or the signal be missing still, while the
    // dialog was up: the check ends here, nothing written.
    if (Calibration_Refused())
        return;
    // The step after the RPM step; its program starts with the next answer.
    Wizard_Next_Step();
}

void RPM_Set_Cancel()
{
    Frame_Host_Get().Enable_Main_Window(true);
    if (Wizard_Running || !run.RPM_Set_Offered)
        return;
    run.RPM_Set_Offered = false;
    View().Edit_Windows_Enabled(true);
    // The check stays ended: the panel says it was interrupted, and why; now
    // it gives back what Start found.
    Wizard_Show_Message(Wizard_Message_Text(Msg_Failed) + QLatin1Char(' ') + RPM_Failure_Text(), Msg_Picture::Red,
                        Wizard_Message_Colour(Msg_Colour_Failure));
    if (run.Factory_Configuration_Sent && !run.Completed)
        Give_Back_Configuration();
}

void Check_Engine_Status(bool running)
{
    if (running || Wizard_Running || !run.RPM_Set_Offered) {
        run.Engine_Off_Since.invalidate();
        return;
    }
    // A glitch of the bit ends nothing.
    if (!run.Engine_Off_Since.isValid())
        run.Engine_Off_Since.start();
    if (run.Engine_Off_Since.elapsed() < Check_Times.Stall_Grace_Ms)
        return;
    run.Engine_Off_Since.invalidate();
    // Continue could only end it so now: the dialog no longer offers it.
    run.RPM_Set_Offered = false;
    View().Edit_Windows_Enabled(true);
    View().Close_RPM_Set();
    Frame_Host_Get().Enable_Main_Window(true);
    Wizard_Show_Message(Wizard_Message_Text(Msg_Failed) + QLatin1Char(' ') + Wizard_Message_Text(Msg_Engine_Off),
                        Msg_Picture::Red, Wizard_Message_Colour(Msg_Colour_Failure));
    if (run.Factory_Configuration_Sent && !run.Completed)
        Give_Back_Configuration();
}

}  // namespace drova
