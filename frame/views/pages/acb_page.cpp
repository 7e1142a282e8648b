#include "frame/views/pages/acb_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QWidget>

#include "frame/views/image_control.h"
#include "frame/views/pages/acb_page_parts.h"
#include "frame/views/pages/page_layout.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

Acb_View* View_ACB = nullptr;

namespace {

// The run controls and the prompt across the top.
void Build_Run_Controls(QWidget* page, Acb_View& v)
{
    Page_Place(v.Button_ACB_StartStop, page, 4, 4, 90, 28);
    Page_Place(v.Button_ACB_Script, page, 98, 4, 90, 28);
    // Each toggle stays down until pressed again.
    v.Button_ACB_StartStop->Set_Group_Index(5);
    v.Button_ACB_StartStop->Set_Allow_All_Up(true);
    v.Button_ACB_Script->Set_Group_Index(6);
    v.Button_ACB_Script->Set_Allow_All_Up(true);
    Page_Place(v.Gauge_ACB_Process, page, 194, 8, 300, 20);
    v.Gauge_ACB_Process->setValue(0);
    Page_Place(v.Label_ACB_Process, page, 498, 10, 62, 16);
    Page_Place(v.Label_ACB_Prompt, page, 4, 36, 556, 36);
    v.Label_ACB_Prompt->setWordWrap(true);
}

// The live values during a run: lambda trace on the left, digit displays on the right.
void Build_Live_Values(QWidget* page, Acb_View& v)
{
    Page_Place(v.Label_ACB_Lambda_Diagram, page, 4, 76, 461, 16);
    Page_Place(v.Image_ACB_Liambda_Diagram, page, 4, 94, 461, 93);  // the trace scales to this size

    constexpr int X = 566, Width = 202;
    QWidget* rpm = Page_Place(v.Panel_ACB_RPM, page, X, 4, Width, 34);
    Page_Place(v.Label_ACB_RPM, rpm, 4, 9, 64, 16);
    Page_Place(v.Image_ACB_RPM, rpm, 70, 3, 128, 28);
    QWidget* lambda = Page_Place(v.Panel_ACB_Liambda, page, X, 42, Width, 34);
    Page_Place(v.Label_ACB_Liambda, lambda, 4, 9, 64, 16);
    Page_Place(v.Image_ACB_Liambda, lambda, 70, 3, 128, 28);
    Page_Place(v.Label_ACB_Simple_Gas, page, X, 80, Width, 16);
    Page_Place(v.Image_ACB_Gas_Simple, page, X, 98, Width, 56);
}

}  // namespace

void Acb_Page_Build(QWidget* sheet, Acb_View& view)
{
    ACB_PAGE_CONTROLS(ZG_CREATE_CONTROL)
    Acb_View& v = view;
    Build_Run_Controls(sheet, v);
    Build_Live_Values(sheet, v);

    Page_Place(v.PageControl_ACB, sheet, 4, 190, 764, 234);
    QTabWidget* inner = v.PageControl_ACB;
    Page_Place(v.TabSheet_ACB_AutoCalibr, inner, 0, 0, 0, 0);
    inner->addTab(v.TabSheet_ACB_AutoCalibr, QString());
    Acb_Build_Calibration_Sheet(v.TabSheet_ACB_AutoCalibr, v);
    Page_Place(v.TabSheet_ACB_Adjustment, inner, 0, 0, 0, 0);
    inner->addTab(v.TabSheet_ACB_Adjustment, QString());
    Acb_Build_Adjustment_Sheet(v.TabSheet_ACB_Adjustment, v);

    Acb_Build_Script_Panel(sheet, v);

    // Mono injection: this panel covers the whole page, so it comes last.
    Page_Place(v.Panel_ACB, sheet, 0, 0, Page_Sheet_Width, Page_Sheet_Height);
    v.Panel_ACB->setAutoFillBackground(true);
    v.Panel_ACB->hide();
}

const std::vector<Control_Name>& Acb_Page_Names()
{
    static const std::vector<Control_Name> names{ACB_PAGE_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/acb_page bindings", Binding,
    View_ACB);
