/*
 * Puts live values from the ECU onto the windows, and answers the link code's questions about what
 * the user has switched on. Live_Display_Host is the link code's way to the controls: its methods
 * reach them through the shared View_GEN, View_Frame, View_ERR and View_STG pointers, and test
 * these first because a page or control may be absent. Subscribe_Live_Views ties the displays and
 * samplers to the live record in a fixed order, with the recording steps ahead of the page
 * displays. The page values are then read from the shared current-value variables, not from the
 * record passed in.
 */
#include "shell/views/gen_display.h"

#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSlider>
#include <QVariant>

#include "config/acb_adjust.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "record/type_tables.h"
#include "config/views/calibration_chart_page.h"
#include "config/views/configuration_handlers.h"
#include "config/views/configuration_show.h"
#include "frame/frame_host.h"
#include "frame/run_hook.h"
#include "frame/views/digit_display.h"
#include "link/views/frame_handlers.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/stg_page.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/message_popups.h"
#include "frame/views/pages/err_page.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/gen_page.h"
#include "link/colour_values.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_record.h"
#include "tools/osc_record_writer.h"
#include "platform/views/vcl_controls.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_page_handlers.h"

namespace {

// Btn_Face is a marker for the face colour of the displays, not a colour to convert, so it has to
// be caught before Colour_From_Value sees it.
QColor Colour_Of(unsigned value)
{
    return value == Colour_Value::Btn_Face ? Digit_Face_Colour() : Colour_From_Value(value);
}

// Changes two roles on a copy of the label's palette, so its other colours stay. A missing label
// is skipped, which lets Show_Lambda pass its labels unchecked.
void Label_Colours(QLabel* label, unsigned font, unsigned background)
{
    if (!label)
        return;
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, Colour_Of(font));
    p.setColor(QPalette::Window, Colour_Of(background));
    // A label does not paint its Window colour by itself. Without this the background passed in
    // would not be seen.
    label->setAutoFillBackground(true);
    label->setPalette(p);
}

// The ends of the selection are kept on the slider as dynamic properties. A property that was
// never set reads as 0.
int Selection(const QSlider* bar, const char* name)
{
    return bar->property(name).toInt();
}

// Shows the lambda number, moves the bar and colours the Lean and Rich labels by the zone the bar
// is in. Without the track bar the number is still shown, but the labels keep their colours, since
// the zone limits are stored on the bar.
void Show_Lambda(Gen_View& v)
{
    Digit_Show(v.Image_GEN_Liambda, Digit_GEN_Liambda, QString::number(Liambda_Current));
    if (!v.TrackBar_GEN_Liambda)
        return;
    // The slider limits the value to its own range, so the comparisons below use Liambda_Bar
    // itself and not the slider's position.
    v.TrackBar_GEN_Liambda->setValue(Liambda_Bar);
    using namespace Colour_Value;
    // The end belongs to the middle zone, the start to the lowest. With a selection from 3 to 6, a
    // bar of 7 takes this branch, 4 to 6 the yellow one, and 3 or less the last.
    if (Liambda_Bar > Selection(v.TrackBar_GEN_Liambda, Track_Bar_Sel_End)) {
        Label_Colours(v.Label_GEN_Lean, Purple, Btn_Face);
        Label_Colours(v.Label_GEN_Rich, Red, Btn_Face);
    } else if (Liambda_Bar > Selection(v.TrackBar_GEN_Liambda, Track_Bar_Sel_Start)) {
        Label_Colours(v.Label_GEN_Lean, Black, Yellow);
        Label_Colours(v.Label_GEN_Rich, Black, Yellow);
    } else {
        Label_Colours(v.Label_GEN_Lean, Green, Btn_Face);
        Label_Colours(v.Label_GEN_Rich, Purple, Btn_Face);
    }
}

}  // namespace

void GEN_Show_Values()
{
    if (!View_GEN)
        return;
    Gen_View& v = *View_GEN;
    Digit_Show(v.Image_GEN_RPM, Digit_GEN_RPM, QString::number(RPM_Current));
    Digit_Show(v.Image_GEN_TempGas, Digit_GEN_TempGas, QString::number(TempGas_Current));
    Digit_Show(v.Image_GEN_TempVap, Digit_GEN_TempVap, QString::number(TempVap_Current));
    Digit_Show(v.Image_GEN_PressureVap, Digit_GEN_PressureVap, QString::number(PressureVap_Current));
    Digit_Show(v.Image_GEN_PressureCollector, Digit_GEN_PressureCollector, QString::number(PressureCollector_Current));
    Digit_Show(v.Image_GEN_PressureDifferential, Digit_GEN_PressureDifferential,
               QString::number(PressureDifferential_Current));
    Digit_Show(v.Image_GEN_Power, Digit_GEN_Power, QString::number(Power_Current));
    Digit_Show(v.Image_GEN_TempInside, Digit_GEN_TempInside, QString::number(TempInside_Current));
    // Without a lambda sensor in the configuration, the display, bar and label colours are left as
    // they last were; nothing here clears them.
    if (Configuration.Liambda_Sensor)
        Show_Lambda(v);
}

// The timers are kept as bare pointers and not freed here, so their owner must keep them alive as
// long as the host is used.
Live_Display_Host::Live_Display_Host(TTimer* timer_error, TTimer* timer_short_pulse, TTimer* timer_cut_off)
    : timer_error_(timer_error), timer_short_pulse_(timer_short_pulse), timer_cut_off_(timer_cut_off)
{
}

void Live_Display_Host::Status_Panel_Show(unsigned colour, const QString& text)
{
    if (!View_Frame || !View_Frame->Panel_ErrorStatus)
        return;
    View_Frame->Panel_ErrorStatus->setVisible(true);
    Status_Panel_Text(colour, text);
}

// Leaves the panel's visibility alone, so a text set while the panel is hidden stays unseen until
// Status_Panel_Show.
void Live_Display_Host::Status_Panel_Text(unsigned colour, const QString& text)
{
    if (!View_Frame || !View_Frame->Panel_ErrorStatus)
        return;
    View_Frame->Panel_ErrorStatus->Set_Colour(Colour_Of(colour));
    View_Frame->Panel_ErrorStatus->setText(text);
}

void Live_Display_Host::Status_Panel_Hide()
{
    if (!View_Frame || !View_Frame->Panel_ErrorStatus)
        return;
    // Colour and text are reset before hiding, so the old message cannot reappear if the panel is
    // made visible by other means.
    Status_Panel_Text(Colour_Value::Btn_Face, QString());
    View_Frame->Panel_ErrorStatus->setVisible(false);
}

// The leading :: picks the free function. Without it the method would call itself without end; the
// same holds for the Gas_Fors methods that forward below.
void Live_Display_Host::Show_Temperature_Controls(bool on)
{
    ::Show_Temperature_Controls(on);
}

void Live_Display_Host::Temperature_Warning(const QString& text)
{
    // Never exec(): the warning comes from inside the exchange with the ECU.
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Warning"), text, QMessageBox::Ok);
    box->setObjectName(QStringLiteral("Temperature_Warning"));
    // Nothing keeps the pointer and the box has no parent, so closing it is what frees it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    // Qt leaves this window out when it decides whether the last window has closed, so an open
    // warning does not keep the program running.
    box->setAttribute(Qt::WA_QuitOnClose, false);
    // At start-up it comes after the main window (maximised by default), never behind it.
    Show_In_Front_Of_Main_Window(box);
}

// A missing settings page or check box counts as not checked.
bool Live_Display_Host::Sim_Checked()
{
    const QCheckBox* box = View_STG ? View_STG->CheckBox_Sim : nullptr;
    return box && box->isChecked();
}


// The handler hangs on the toggled signal, which fires when the state changes. Setting the state
// the box already has therefore runs nothing, and no second request is queued.
void Live_Display_Host::Inject_Set_Box(bool checked)
{
    // A check box runs its click handler on a change made here too, as on a click.
    if (View_GEN && View_GEN->CheckBox_GEN_Inject_Set)
        View_GEN->CheckBox_GEN_Inject_Set->setChecked(checked);
}

bool Live_Display_Host::Inject_Set_Checked()
{
    return View_GEN && View_GEN->CheckBox_GEN_Inject_Set && View_GEN->CheckBox_GEN_Inject_Set->isChecked();
}

// The two labels are tested separately, so a page with one of them still gets its value.
void Live_Display_Host::Show_CPU_Freq(int mhz, bool quartz_error)
{
    if (!View_ERR)
        return;
    if (View_ERR->Label_ERR_CPU_Freq_MHz)
        View_ERR->Label_ERR_CPU_Freq_MHz->setText(QString::number(mhz));
    if (View_ERR->Label_ERR_Quartz_Freq_Err)
        View_ERR->Label_ERR_Quartz_Freq_Err->setVisible(quartz_error);
}

void Live_Display_Host::Work_Mode_Panel(const QString& text, unsigned colour)
{
    if (!View_Frame || !View_Frame->Panel_WorkMode)
        return;
    View_Frame->Panel_WorkMode->Set_Colour(Colour_Of(colour));
    View_Frame->Panel_WorkMode->setText(text);
}

// The hand-forced mark is cleared on release alone; pressing the buttons from here does not set
// it.
void Live_Display_Host::Gas_Fors_Set_All(bool down)
{
    // The ECU went to petrol or automatic mode: what was forced has ended.
    if (!down)
        Gas_Forced_By_Hand = false;
    ::Gas_Fors_Set_All(down);
}

// The gauge and Button_Input swap: hiding the one brings back the other, and either may be absent.
void Live_Display_Host::Transfer_Gauge_Hide()
{
    if (!View_Frame)
        return;
    if (View_Frame->Gauge_Transmit)
        View_Frame->Gauge_Transmit->setVisible(false);
    if (View_Frame->Button_Input)
        View_Frame->Button_Input->setVisible(true);
}

void Live_Display_Host::Gas_Fors_Enable(bool on)
{
    ::Gas_Fors_Enable(on);
}

// The inject button's down state is the answer; the window itself is not asked.
bool Live_Display_Host::Inject_Windows_Active()
{
    return View_GEN && View_GEN->Button_GEN_Inject && View_GEN->Button_GEN_Inject->Down();
}

void Live_Display_Host::Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count)
{
    if (!View_Frame)
        return;
    // Buttons count from 1 and flags from 0. A count of 4 sets buttons 1 to 4 from flags[0] to
    // flags[3] and leaves 5 to 8 as they were. The limit of 8 keeps the index inside the array.
    for (int k = 1; k <= count && k <= 8; ++k) {
        if (Speed_Button* button = View_Frame->Gas_Fors(k))
            button->Set_Down(flags[static_cast<std::size_t>(k - 1)]);
    }
}

void Live_Display_Host::Gas_Fors_Any_Down()
{
    ::Gas_Fors_Any_Down();
}

// The lines replace the whole memo, so an empty list clears it.
void Live_Display_Host::ECU_Error_Lines(const QStringList& lines)
{
    if (!View_ERR || !View_ERR->Memo_ERR_Current)
        return;
    View_ERR->Memo_ERR_Current->setPlainText(lines.join(QLatin1Char('\n')));
}

// The record button alone is not enough: the scope must be started as well.
bool Live_Display_Host::OSC_Recording()
{
    return OSC_Record_Down && OSC_Start_Down;
}

void Live_Display_Host::OSC_Record_Block_Done()
{
    Run_Hook(OSC_Record_Page.Block_Done);
}

void Live_Display_Host::OSC_Record_Stop()
{
    Run_Hook(OSC_Record_Page.Stop);
}

void Live_Display_Host::Show_Page_Values()
{
    // The values of the view in front, as the program tells it.
    const Frame_Host& program = Frame_Host_Get();
    // The first view reported as shown wins, so at most one page is refreshed per answer. With
    // none of these four in front, nothing is drawn.
    if (program.General_Shown())
        GEN_Show_Values();
    else if (program.Configuration_Shown())
        CFG_Show_Values();
    else if (program.Calibration_Shown())
        CLB_Show_Values();
    else if (program.Oscilloscope_Shown())
        OSC_Show_Values();
}

void CLB_Trace_Sample(const Live_Record& record)
{
    const int k = CLB_Trace_Cylinder();
    // A step of 0 means nothing to store, and the gas time is then not read. Cylinders count from
    // 1, so cylinder 3 reads Gas_Time[2].
    if (const int step = Live_Trace_Step(record, k, CLB_Learn_Count))
        CLB_Trace_Store(step, record.Gas_Time[static_cast<std::size_t>(k - 1)]);
}

// The callbacks hold a plain pointer to views, so the returned list must be dropped before that
// object is destroyed.
std::vector<Reply_Tick_List::Registration> Subscribe_Live_Views(Live_Display_Host& views)
{
    std::vector<Reply_Tick_List::Registration> list;
    auto subscribe = [&list](const char* name, std::function<void(const Live_Record&)> show) {
        list.push_back(Live_Record_Subscribe(QLatin1String(name), std::move(show)));
    };
    Live_Display_Host* v = &views;
    subscribe("Frame strip", [v](const Live_Record& r) {
        v->Show_CPU_Freq(r.CPU_MHz, r.Quartz_Error);
        // In mode 4 the buttons of the counted cylinders follow the gas flags, and the common
        // button is then brought into line with them.
        if (Work_Mode == 4) {
            v->Gas_Fors_Buttons(Gas_Flags, r.Counted);
            v->Gas_Fors_Any_Down();
        }
        // Injector test mode covers all eight buttons, whatever number of cylinders the record
        // counted and whatever the work mode.
        if (v->Inject_Set_Checked())
            v->Gas_Fors_Buttons(Gas_Flags, 8);
    });
    subscribe("RPM windows", [v](const Live_Record&) { v->RPM_Decoded(); });
    subscribe("Calibration trace", CLB_Trace_Sample);
    subscribe("Automatic calibration", [v](const Live_Record&) { v->ACB_Petrol_Mean(Petrol_Time_Avg); });
    subscribe("Adjustment", [](const Live_Record&) { ADJ_Live_Sample(); });
    subscribe("Oscilloscope record", [](const Live_Record&) { OSC_Record_Sample(); });
    subscribe("Configuration level", [v](const Live_Record&) {
        if (v->Configuration_Shown())
            Configuration_Page_Level();
    });
    // The software sensor's LEDs follow its mode and, while it works, its
    // count against the reference (the page's values): not the track bars.
    subscribe("Level LEDs", [v](const Live_Record&) {
        if (Configuration.Level_Type != Level_Type_Software)
            v->Level_Leds_Show();
    });
    subscribe("Page values", [v](const Live_Record&) { v->Show_Page_Values(); });
    subscribe("General cylinders", [v](const Live_Record&) {
        if (v->General_Shown())
            v->GEN_Cylinders_Show(Auto_Gas_Partial);
    });
    subscribe("Live display", [v](const Live_Record&) { v->Show_Live_Data(); });
    subscribe("Tool windows", [v](const Live_Record&) { v->Tool_Windows_Update(); });
    return list;
}
