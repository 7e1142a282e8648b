/*
 * Defines the page's shared view pointer and a name list built at first use.
 */
#include "frame/pages/gen_page.h"

Gen_View* View_GEN = nullptr;

void Gen_Page_Build(QWidget* sheet, Gen_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Gen_Page_Names()
{
    static const std::vector<Control_Name> names{GEN_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
