/*
 * Hands link and live-data events to the new-car wizard, the window title and the simulator,
 * beside what the shared pages do with them. The live-data events reach the wizard only while it
 * is open.
 */
#include "workshop/workshop_link_host.h"

#include "frame/views/text_apply.h"
#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "workshop/form_sim.h"
#include "workshop/main_window.h"
#include "workshop/wizard_window.h"
#include "workshop/workshop_main_steps.h"

void Workshop_Link_Host::Wizard_Event(Wizard_Link_Event event)
{
    // Wizard_Open is not asked here, so a wizard that exists but is closed gets link events too.
    if (Form_ZK_Input)
        Form_ZK_Input->Link_Event(event);
}

void Workshop_Link_Host::Show_Firmware_Gates(const Firmware_Gates& gates)
{
    // The early firmware names this program's own version in the title.
    if (gates.Early_Set)
        window_.setWindowTitle(Main_Window_Caption());
    Pages_Link_Host::Show_Firmware_Gates(gates);
}

void Workshop_Link_Host::Simulator_Close()
{
    Sim_Window_Close();
}

void Workshop_Link_Host::Enable_ECU_Controls(bool on)
{
    ::Enable_ECU_Controls(on);
}

void Workshop_Live_Host::RPM_Decoded()
{
    // The pages' part runs first; RPM_Current is read for the wizard only after it.
    Pages_Live_Host::RPM_Decoded();
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Show_Current_RPM(RPM_Current);
}

void Workshop_Live_Host::Engine_Status(bool running)
{
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Engine_Status(running);
}

void Workshop_Live_Host::Data_Saved()
{
    if (Wizard_Open && Form_ZK_Input)
        Form_ZK_Input->Data_Saved();
}
