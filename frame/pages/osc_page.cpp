/*
 * Holds the page's view pointer and the name list that its first caller builds.
 */
#include "frame/pages/osc_page.h"

Osc_View* View_OSC = nullptr;

void Osc_Page_Build(QWidget* sheet, Osc_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Osc_Page_Names()
{
    static const std::vector<Control_Name> names{OSC_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
