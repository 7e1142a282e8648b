/*
 * Defines the page's view pointer and a name list that lives until the program ends.
 */
#include "frame/pages/stg_page.h"

Stg_View* View_STG = nullptr;

void Stg_Page_Build(QWidget* sheet, Stg_View& view)
{
    (void)sheet;
    (void)view;
}

const std::vector<Control_Name>& Stg_Page_Names()
{
    static const std::vector<Control_Name> names{STG_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}
