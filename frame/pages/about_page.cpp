/*
 * Holds the page's shared view pointer and its control name list, built at the first call.
 */
#include "frame/pages/about_page.h"

About_View* View_ABOUT = nullptr;

void About_Page_Build(QWidget* sheet, About_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& About_Page_Names()
{
    static const std::vector<Control_Name> names{ABOUT_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
