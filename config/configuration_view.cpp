#include "config/configuration_view.h"

#include "platform/state_reset.h"

namespace {
Configuration_View* bound_view = nullptr;
}


Configuration_View* CFG_View()
{
    return bound_view;
}

void Configuration_Set_View(Configuration_View* view)
{
    bound_view = view;
}

void CFG_View_Show_Record()
{
    if (bound_view)
        bound_view->Show_Record();
}

void CFG_View_Mark_Changed()
{
    if (bound_view)
        bound_view->Mark_Changed();
}

void CFG_View_Show_Car_Data()
{
    if (bound_view)
        bound_view->Show_Car_Data();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/configuration_view bindings", Binding,
    bound_view);
