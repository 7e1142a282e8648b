#include "frame/view_steps.h"

View_Step_Table View_Steps;

std::vector<Hook_State> View_Step_States()
{
    std::vector<Hook_State> out;
#define ZELMAR_HOOK_STATE(name, ...) out.push_back({#name, static_cast<bool>(View_Steps.name)});
    ZELMAR_VIEW_STEPS(ZELMAR_HOOK_STATE)
#undef ZELMAR_HOOK_STATE
    return out;
}
