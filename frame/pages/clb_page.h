#pragma once
// Controls of the Calibration page (F3), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/pages/control_names.h"

// X(Kind, Name) for every control of the page, in creation order.
#define CLB_PAGE_CONTROLS(X)

struct Clb_View {
    CLB_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them and fills view.
void Clb_Page_Build(QWidget* sheet, Clb_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Clb_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Clb_View* View_CLB;
