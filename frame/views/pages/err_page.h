#pragma once
// Controls of the Errors page (F6), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.

#include <vector>

#include "frame/views/pages/control_names.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// X(Kind, Name) for every control of the page, in creation order.
#define ERR_PAGE_CONTROLS(X) \
    X(QLabel, Label_ERR_Current) \
    X(QPlainTextEdit, Memo_ERR_Current) \
    X(QPushButton, Button_ERR_Clear) \
    X(QLabel, Label_ERR_CPU_Freq) \
    X(QLabel, Label_ERR_CPU_Freq_MHz) \
    X(QLabel, Label_ERR_CPU_Freq_Dim) \
    X(QLabel, Label_ERR_Quartz_Freq_Err)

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
