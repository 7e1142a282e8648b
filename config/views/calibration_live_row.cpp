// The Calibration page after each live-data answer: the plot with the live
// point, the digit displays, the lambda bar; and the trace's feed.
#include <QLabel>
#include <QSlider>

#include "config/calibration_chart.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "config/views/calibration_chart_page.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/clb_page.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"

namespace {

const QColor Silver(0xC0, 0xC0, 0xC0);

// The fill flag goes on as well as the colour, because a label does not paint its Window colour by
// itself; without it the colour would stay unseen.
void Background(QLabel* label, const QColor& colour)
{
    if (!label)
        return;
    label->setAutoFillBackground(true);
    Set_Palette_Colour(label, QPalette::Window, colour);
}

// Two limits kept on the bar split its range in three. With a start of 3 and an end of 7, a value
// of 8 is rich (red), 4 to 7 lies between (both yellow), and 3 or less is lean (green): a value
// equal to a limit falls on the lower side.
void Show_Lambda(Clb_View& v)
{
    // The digits come before the bar's check, so a page without the bar still shows the number.
    Digit_Show(v.Image_CLB_Liambda, Digit_CLB_Liambda, QString::number(Liambda_Current));
    QSlider* bar = v.TrackBar_CLB_Liambda;
    if (!bar)
        return;
    bar->setValue(Liambda_Bar);
    if (Liambda_Bar > bar->property(Track_Bar_Sel_End).toInt()) {
        Background(v.Label_CLB_Lean, Silver);
        Background(v.Label_CLB_Rich, Qt::red);
        Set_Palette_Colour(v.Label_CLB_Rich, QPalette::WindowText, Qt::white);
        return;
    }
    // Undoes the white text of the rich state, which would otherwise stay on yellow or silver.
    Set_Palette_Colour(v.Label_CLB_Rich, QPalette::WindowText, Qt::black);
    if (Liambda_Bar > bar->property(Track_Bar_Sel_Start).toInt()) {
        Background(v.Label_CLB_Lean, Qt::yellow);
        Background(v.Label_CLB_Rich, Qt::yellow);
    } else {
        Background(v.Label_CLB_Lean, Qt::green);
        Background(v.Label_CLB_Rich, Silver);
    }
}

}  // namespace

// The plot is drawn before the view is checked, so it does not depend on the digit displays.
// Without a lambda sensor the lambda controls are left as they were.
void CLB_Show_Values()
{
    CLB_Draw();
    if (!View_CLB)
        return;
    Clb_View& v = *View_CLB;
    Digit_Show(v.Image_CLB_RPM, Digit_CLB_RPM, QString::number(RPM_Current));
    Digit_Show(v.Image_CLB_Gas, Digit_CLB_Gas, QString::number(Gas_Time_Avg_10));
    Digit_Show(v.Image_CLB_Petrol, Digit_CLB_Petrol, QString::number(Petrol_Time_Avg_10));
    Digit_Show(v.Image_CLB_PressureDifferential, Digit_CLB_PressureDifferential,
               QString::number(PressureDifferential_Current));
    Digit_Show(v.Image_CLB_PressureCollector, Digit_CLB_PressureCollector, QString::number(PressureCollector_Current));
    if (Configuration.Liambda_Sensor)
        Show_Lambda(v);
    if (!CLB_Page().Map_View)
        Digit_Show(v.Image_CLB_TempGas, Digit_CLB_TempGas, QString::number(TempGas_Current));
}

// Zero means that no trace is running: the button is up or a control is absent.
int CLB_Trace_Cylinder()
{
    if (!View_CLB || !View_CLB->Button_CLB_Trace || !View_CLB->Button_CLB_Trace->Down() || !View_CLB->UpDown_TRC_Inject)
        return 0;
    return View_CLB->UpDown_TRC_Inject->Position();
}

void CLB_Trace_Store(int step, int gas_time)
{
    // Steps 1..CLB_Learn_Count only: a petrol time beyond the axis is not recorded.
    if (step < 1 || step > CLB_Learn_Count || step > CLB_Trace_Bins)
        return;
    Trace_Points[static_cast<std::size_t>(step - 1)] = gas_time;
}
