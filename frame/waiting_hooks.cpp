/*
 * Holds the table of hooks and reports, for each name in ZELMAR_WAITING_HOOKS, whether it is
 * bound.
 */
#include "frame/waiting_hooks.h"

Waiting_Hook_Table Waiting_Hooks;

std::vector<Hook_State> Waiting_Hook_States()
{
    std::vector<Hook_State> out;
#define ZELMAR_HOOK_STATE(name, ...) out.push_back({#name, static_cast<bool>(Waiting_Hooks.name)});
    ZELMAR_WAITING_HOOKS(ZELMAR_HOOK_STATE)
#undef ZELMAR_HOOK_STATE
    return out;
}
