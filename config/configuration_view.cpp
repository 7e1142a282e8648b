#include "config/configuration_view.h"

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
