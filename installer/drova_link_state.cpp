#include "installer/drova_link_state.h"
#include "platform/state_reset.h"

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

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/drova_link_state", Unit,
    drova::ERR_Window_Open, drova::OLD_Version_Shown, drova::Wizard_Running);
