#include "installer/drova_link_state.h"

namespace drova {

bool ERR_Window_Open = false;
bool OLD_Version_Shown = false;
bool Wizard_Running = false;

void Link_State_Reset()
{
    ERR_Window_Open = false;
    OLD_Version_Shown = false;
    Wizard_Running = false;
}

}  // namespace drova
