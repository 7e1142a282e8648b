/*
 * Defines the page's view pointer; its name list is built on first request and kept.
 */
#include "frame/pages/clb_page.h"

Clb_View* View_CLB = nullptr;

void Clb_Page_Build(QWidget* sheet, Clb_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Clb_Page_Names()
{
    static const std::vector<Control_Name> names{CLB_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
