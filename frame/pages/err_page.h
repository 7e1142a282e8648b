#pragma once
// Controls of the Errors page (F6), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/pages/control_names.h"

// X(Kind, Name) for every control of the page, in creation order.
#define ERR_PAGE_CONTROLS(X)

struct Err_View {
    ERR_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

class QWidget;

// Creates the page's controls as children of sheet, names them and fills view.
void Err_Page_Build(QWidget* sheet, Err_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Err_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Err_View* View_ERR;
