/*
 * Defines the page's view pointer and returns one lasting name list to its callers.
 */
#include "frame/pages/err_page.h"

Err_View* View_ERR = nullptr;

void Err_Page_Build(QWidget* sheet, Err_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Err_Page_Names()
{
    static const std::vector<Control_Name> names{ERR_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
