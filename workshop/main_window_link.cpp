// The workshop's part of its link: the hosts over the pages with its own
// windows (the wizard, the simulator, the title), and the wizard bound after
// the pages' units (shell/views/pages_main_window.h).

#include "workshop/main_window.h"

#include "link/link_state.h"
#include "workshop/wizard_window.h"
#include "workshop/workshop_link_host.h"

std::unique_ptr<Pages_Link_Host> TForm_ZelmarGAS::Make_Link_Host()
{
    return std::make_unique<Workshop_Link_Host>(*this, Pages());
}

std::unique_ptr<Pages_Live_Host> TForm_ZelmarGAS::Make_Live_Host()
{
    return std::make_unique<Workshop_Live_Host>(Pages());
}

// While the wizard is open the main window is disabled: the overwrite question is the wizard's.
QWidget* TForm_ZelmarGAS::Car_File_Dialog_Parent()
{
    return Wizard_Open && Form_ZK_Input ? static_cast<QWidget*>(Form_ZK_Input) : this;
}

void TForm_ZelmarGAS::Bind_Own_Units(bool on)
{
    Bind_Wizard_Window(on, this);
}
