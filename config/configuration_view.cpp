#include "config/configuration_view.h"

#include <QScopedValueRollback>

#include "config/rpm_depend.h"
#include "platform/state_reset.h"
#include "record/configuration_record.h"

namespace {
Configuration_View* bound_view = nullptr;
Reply_Tick_List::Registration bound_shows;
bool page_as_is = false;
}


Configuration_View* CFG_View()
{
    return bound_view;
}

void Configuration_Set_View(Configuration_View* view)
{
    bound_view = view;
    bound_shows.Reset();
    if (view == nullptr)
        return;
    bound_shows = Configuration_Notice().Subscribe(QStringLiteral("Configuration page"), [] {
        if (!page_as_is)
            CFG_View_Show_Record();
    });
}

void Configuration_Changed_Page_As_Is()
{
    // Refilling the page at a write's start would put the car number back
    // from the file's name (its edit names the file anew) before the write
    // checks the name.
    const QScopedValueRollback<bool> as_is(page_as_is, true);
    Configuration_Changed();
}

bool Configuration_Edit_Closed()
{
    const bool grid = RPM_Depend_Give_Back();
    const bool record = Configuration_Give_Back();
    return grid || record;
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
    bound_view, page_as_is);
ZELMAR_STATE_RESET("config/configuration_view subscription", Binding, [] { bound_shows.Reset(); });
