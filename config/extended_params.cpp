/*
 * Passes the extended parameters' change mark on to the configuration view.
 */
#include "config/extended_params.h"

#include "config/configuration_view.h"


void Ext_Mark_Changed()
{
    CFG_View_Mark_Changed();
}
