/*
 * Creates the tool windows that follow the live link, hooks them into the rest of the program and
 * takes them down again. Bind_Diagnostic_Windows does both; a null window pointer makes the
 * openers do nothing. While bound, a reply tick refreshes the chart and the min/max table, and a
 * subscription to the live record refreshes the intervals. The Diagnostic_ functions answer from
 * shared PID state or pass a call on to a window.
 */
#include "tools/views/diagnostic_windows.h"

#include "record/configuration_record.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/reply_ticks.h"
#include "platform/views/vcl_controls.h"
#include "tools/inject_detect.h"
#include "tools/inject_order.h"
#include "tools/views/inject_detect_window.h"
#include "tools/views/inject_diagnostic_window.h"
#include "tools/views/inject_window.h"
#include "tools/views/min_max_window.h"

namespace {

Reply_Tick_List::Registration Live_Feed;
// The firing-order diagnostic shows its intervals after every answer it collects.
Reply_Tick_List::Registration Intervals_Shown;

// After every answer: the chart is drawn again (Qt paints it at most once
// until the next) and the table follows the live values.
void Diagnostic_Windows_Tick()
{
    if (Form_Inject && Form_Inject->isVisible())
        Form_Inject->Inject_Draw();
    // Unlike the chart, the table is updated whether or not it is visible.
    if (Form_Min_Max)
        Form_Min_Max->Min_Max_Update();
}

// Takes the pointer by reference so that the global itself becomes null and later null tests hold.
// The window is closed while the object is still whole: from the base destructor a virtual call
// would no longer reach the form's own closeEvent.
template <class Form>
void Delete_Window(Form*& form)
{
    if (!form)
        return;
    if (form->isVisible())
        form->close();
    delete form;
    form = nullptr;
}

}  // namespace

void Show_Tool_Window(QWidget* window, bool on)
{
    if (!window)
        return;
    if (on) {
        window->show();
        window->raise();
    } else if (window->isVisible()) {
        // Closing just a visible window keeps its close handler from running for one that was not
        // open.
        window->close();
    }
}

void Inject_Window_Show(bool down)
{
    if (Form_Inject && down) {
        // The button state and settings are refreshed before the window appears, at every opening.
        Form_Inject->Button_Inject_Detect->setEnabled(Inject_Detect_On);
        Form_Inject->Inject_Show_Settings();
    }
    Show_Tool_Window(Form_Inject, down);
}

void Min_Max_Window_Show(bool on)
{
    Show_Tool_Window(Form_Min_Max, on);
}

bool Diagnostic_Inject_Windows_Active()
{
    return PID_Running;
}

bool Diagnostic_PID_Collecting()
{
    // False while the order is being detected, so the record subscription shows no intervals then.
    return PID_Running && !PID_Detecting_Order;
}

int Diagnostic_PID_Interval_In_Order(int cylinder)
{
    return PID_Interval_In_Order(Injector_Order, Diag_Timing, Configuration.Inject_Num, cylinder);
}

void Diagnostic_PID_Show_Intervals()
{
    if (Form_Inject_Diagnostic && Form_Inject_Diagnostic->isVisible())
        Form_Inject_Diagnostic->PID_Show_Intervals();
}

void Diagnostic_Inject_Detect_Show(Inject_Detect_Kind kind)
{
    Inject_Detect_Result(kind);
}

void Bind_Diagnostic_Windows(bool on, std::function<void()> want_reread)
{
    if (on) {
        // Windows that already exist are kept, so binding twice does not create a second set.
        if (!Form_Inject)
            Form_Inject = new TForm_Inject;
        if (!Form_Inject_Detect)
            Form_Inject_Detect = new TForm_Inject_Detect;
        if (!Form_Inject_Diagnostic)
            Form_Inject_Diagnostic = new TForm_Inject_Diagnostic;
        if (!Form_Min_Max)
            Form_Min_Max = new TForm_Min_Max;
        Inject_Detect_Reread = std::move(want_reread);
        View_Steps.Inject_Window_Show = Inject_Window_Show;
        View_Steps.Min_Max_Window_Show = Min_Max_Window_Show;
        View_Steps.Inject_Detect_Window_Show = Inject_Detect_Window_Show;
        Live_Feed = Register_Reply_Tick(QStringLiteral("Diagnostic windows"), Diagnostic_Windows_Tick);
        Intervals_Shown = Live_Record_Subscribe(QStringLiteral("Injector diagnostic"), [](const Live_Record&) {
            if (Diagnostic_PID_Collecting())
                Diagnostic_PID_Show_Intervals();
        });
        return;
    }
    // The feeds stop first, so no answer can reach a window that is being deleted.
    Live_Feed.Reset();
    Intervals_Shown.Reset();
    View_Steps.Inject_Window_Show = nullptr;
    View_Steps.Min_Max_Window_Show = nullptr;
    View_Steps.Inject_Detect_Window_Show = nullptr;
    // The windows close before the state they share goes.
    Delete_Window(Form_Inject_Detect);
    Delete_Window(Form_Inject_Diagnostic);
    // The chart goes after the detection window, whose close handler may still release the chart's
    // Button_Inject_Detect.
    Delete_Window(Form_Inject);
    Delete_Window(Form_Min_Max);
    // Cleared after the windows, because closing an open detection window runs it.
    Inject_Detect_Reread = nullptr;
    Inject_Order_Reset();
    Inject_Detect_Reset();
    Min_Max_Shown = false;
    Min_Max_Seconds = 0;
}
