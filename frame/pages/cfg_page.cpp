/*
 * Defines the page's view pointer and expands its control list into names once.
 */
#include "frame/pages/cfg_page.h"

Cfg_View* View_CFG = nullptr;

void Cfg_Page_Build(QWidget* sheet, Cfg_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Cfg_Page_Names()
{
    static const std::vector<Control_Name> names{CFG_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
