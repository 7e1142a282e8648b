/*
 * Builds the page that shows the ECU's current errors, with a clear button and the CPU frequency
 * beside them. One call creates the controls, places them and sets their starting state, filling
 * the view it is given; setting View_ERR is left to the caller.
 */
#include "frame/views/pages/err_page.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Err_View* View_ERR = nullptr;

void Err_Page_Build(QWidget* sheet, Err_View& view)
{
    ERR_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Err_View& v = view;
    Page_Place(v.Label_ERR_Current, sheet, 8, 8, 560, 16);
    Page_Place(v.Memo_ERR_Current, sheet, 8, 28, 560, 390);
    v.Memo_ERR_Current->setReadOnly(true);  // written only from the ECU's error states

    constexpr int X = 578;
    Page_Place(v.Button_ERR_Clear, sheet, X, 28, 120, 28);
    Ignore_Double_Click(v.Button_ERR_Clear);
    Page_Place(v.Label_ERR_CPU_Freq, sheet, X, 72, 110, 16);
    Page_Place(v.Label_ERR_CPU_Freq_MHz, sheet, X + 112, 72, 36, 16);
    Page_Place(v.Label_ERR_CPU_Freq_Dim, sheet, X + 150, 72, 40, 16);
    Page_Place(v.Label_ERR_Quartz_Freq_Err, sheet, X, 96, 190, 16);
    // Right-aligned, the number ends at X + 148, 2 pixels before its unit, however many digits it
    // has.
    v.Label_ERR_CPU_Freq_MHz->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    v.Label_ERR_Quartz_Freq_Err->hide();  // the live data shows it on a quartz fault
}

const std::vector<Control_Name>& Err_Page_Names()
{
    // Built once from the same list that creates the controls, so names and controls cannot drift
    // apart.
    static const std::vector<Control_Name> names{ERR_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/err_page bindings", Binding,
    View_ERR);
