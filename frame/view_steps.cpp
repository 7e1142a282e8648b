#include "frame/view_steps.h"

#include "platform/state_reset.h"

View_Step_Table View_Steps;

std::vector<Hook_State> View_Step_States()
{
    std::vector<Hook_State> out;
#define ZELMAR_HOOK_STATE(name, ...) out.push_back({#name, static_cast<bool>(View_Steps.name)});
    ZELMAR_VIEW_STEPS(ZELMAR_HOOK_STATE)
#undef ZELMAR_HOOK_STATE
    return out;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/view_steps", Unit,
    View_Steps);
