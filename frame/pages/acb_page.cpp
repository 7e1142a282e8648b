/*
 * Defines the page's shared view pointer and a name list made once, on first use.
 */
#include "frame/pages/acb_page.h"

Acb_View* View_ACB = nullptr;

void Acb_Page_Build(QWidget* sheet, Acb_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Acb_Page_Names()
{
    static const std::vector<Control_Name> names{ACB_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
