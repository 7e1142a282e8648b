/*
 * Opens the loader window through its view step, if one is bound.
 */
#include "tools/views/loader_exchange_host.h"

#include "frame/view_steps.h"
#include "link/link_state.h"

void Loader_Exchange_Host::Show_Loader_Window()
{
    if (View_Steps.Loader_Show)
        View_Steps.Loader_Show(ECU_Connected);
}
