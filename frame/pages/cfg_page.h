#pragma once
// Controls of the Configuration page (F2), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/pages/control_names.h"

// X(Kind, Name) for every control of the page, in creation order.
#define CFG_PAGE_CONTROLS(X)

struct Cfg_View {
    CFG_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them and fills view.
void Cfg_Page_Build(QWidget* sheet, Cfg_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Cfg_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Cfg_View* View_CFG;
