// What the automatic calibration and the adjustment show, over the page's
// controls and the main window's (bound with the page, unbound before the
// controls go).
#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <memory>

#include "config/acb_page_view.h"
#include "config/acb_state.h"
#include "config/calibration_chart.h"
#include "config/views/acb_page_handlers.h"
#include "config/views/configuration_show.h"
#include "frame/views/digit_display.h"
#include "frame/views/main_controls.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/acb_page.h"
#include "frame/views/pages/clb_page.h"
#include "frame/views/pages/frame_controls.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"

void ADJ_Page_Enable_Controls();

namespace {

// Looks the timer up by its object name under the main window's root at each call, so no pointer
// is kept that could outlive the window. Null comes back without a root or without such a timer,
// and the callers test for it.
TTimer* Main_Timer(const char* name)
{
    QWidget* root = Main_Controls_Root();
    return root ? root->findChild<TTimer*>(QLatin1String(name)) : nullptr;
}

// Turns a 1-based number into an array element, null when out of range: with six images, 1 gives
// images[0], 6 gives images[5], and 0 or 7 give null.
template <std::size_t N>
Image_Control* Nth(Image_Control* const (&images)[N], int n)
{
    return n >= 1 && n <= static_cast<int>(N) ? images[n - 1] : nullptr;
}

// Controls are fetched through v() at each call and not stored, so a page that comes or goes is
// noticed at once. The object's own state is just the last gauge values, which must be readable
// even when the page has no gauge.
class Acb_Page_View_Impl final : public ACB_Page_View {
public:
    void Prompt(const QString& text) override { Set_Text(v().Label_ACB_Prompt, text); }

    void Prompt_Colour(QColor colour) override
    {
        // A plain label does not paint its own background, so the palette colour shows only after
        // auto-fill is switched on.
        if (QLabel* label = v().Label_ACB_Prompt) {
            label->setAutoFillBackground(true);
            Set_Palette_Colour(label, QPalette::Window, colour);
        }
        // Prompt_Colour, Gauge and Start_Button each end with this call, so the disabled Start
        // button is enforced again after each of these steps of a run.
        ACB_Start_Lock_Update();
    }

    void Gauge(int progress, int maximum) override
    {
        if (QProgressBar* gauge = v().Gauge_ACB_Process) {
            // The maximum goes in before the value because a progress bar refuses a value outside
            // its range. A negative maximum counts as 0, which also keeps the lower bound of the
            // clamp from exceeding the upper one.
            gauge->setMaximum(std::max(maximum, 0));
            gauge->setValue(std::clamp(progress, 0, std::max(maximum, 0)));
        }
        // The label counts down what is left: progress 3 of 10 shows 7. It is computed from the
        // values as given, not from the clamped ones.
        Set_Text(v().Label_ACB_Process, QString::number(maximum - progress));
        // Kept as given, so Gauge_Progress and Gauge_Maximum return exactly what the caller set,
        // whatever the bar shows.
        progress_ = progress;
        maximum_ = maximum;
        ACB_Start_Lock_Update();
    }
    int Gauge_Progress() override { return progress_; }
    int Gauge_Maximum() override { return maximum_; }

    bool Start_Down() override { return ACB_Start_Down(); }

    void Start_Button(bool down, const QString& caption) override
    {
        if (Speed_Button* start = v().Button_ACB_StartStop) {
            start->Set_Down(down);
            // An empty caption means that the text stays and only the pressed state changes.
            if (!caption.isEmpty())
                start->setText(caption);
        }
        ACB_Start_Lock_Update();
    }

    // Without a page control the answer is 0, the same as for its first page.
    int Inner_Page() override { return v().PageControl_ACB ? v().PageControl_ACB->currentIndex() : 0; }

    void Enable_Controls(bool on) override { ACB_Enable_Controls(on); }
    void Enable_Script_Controls(bool on) override { ACB_Enable_Script_Controls(on); }

    void Petrol_Gas_Averages(const QString& petrol, const QString& gas) override
    {
        Digit_Show(v().Image_ACB_Petrol, Digit_ACB_Petrol, petrol);
        Digit_Show(v().Image_ACB_Gas, Digit_ACB_Gas, gas);
    }

    void Lambda_Diagram() override { ACB_Draw_Lambda(); }

    void Start_View_Timer() override
    {
        if (TTimer* timer = Main_Timer("Timer_ACB_View"))
            timer->Set_Enabled(true);
    }

    void Cut_Off_Interval(int ms) override
    {
        if (TTimer* timer = Main_Timer("Timer_Cut_Off"))
            timer->Set_Interval(ms);
    }

    void Idling_Checked(bool on) override
    {
        if (View_CLB && View_CLB->CheckBox_CLB_Idling)
            View_CLB->CheckBox_CLB_Idling->setChecked(on);
    }

    // The string lists cylinders by digit: "13" presses buttons 1 and 3 and releases the others
    // among 1 to 8. An empty string releases them all.
    void Gas_Fors_Press(const QString& cylinders) override
    {
        if (!View_Frame)
            return;
        // Exactly the group's buttons: a stale one would force its cylinder too.
        for (int k = 1; k <= 8; ++k)
            if (Speed_Button* button = View_Frame->Gas_Fors(k))
                button->Set_Down(cylinders.contains(QChar(u'0' + k)));
    }

    void Transfer_Gauge_Hide() override
    {
        if (!View_Frame)
            return;
        Show_Control(View_Frame->Gauge_Transmit, false);
        Show_Control(View_Frame->Button_Input, true);
    }

    void Curve_Changed() override { CLB_Redraw(); }
    void Configuration_Shown() override { Configuration_Show(); }

    // A missing up-down, or n outside 1 to 6, reads as 100, in the percent that
    // Set_Factor_Position takes.
    int Factor_Position(int n) override
    {
        Up_Down* f = Factor(n);
        return f ? f->Value() : 100;
    }

    // Factor returns null outside 1 to 6, so the early return also guards the index into displays
    // further down. The digits show the value read back from the up-down, so both displays agree.
    void Set_Factor_Position(int n, int percent) override
    {
        Up_Down* f = Factor(n);
        if (!f)
            return;
        // A factor the ECU holds outside the up-down's range is shown as it
        // is, marked: the byte behind it stays until a step moves it.
        f->Show_Value(percent);
        ZelmarGAS_Class* const displays[] = {&Digit_ACB_Inject_1, &Digit_ACB_Inject_2, &Digit_ACB_Inject_3,
                                             &Digit_ACB_Inject_4, &Digit_ACB_Inject_5, &Digit_ACB_Inject_6};
        Image_Control* const images[] = {v().Image_ACB_Inject_1, v().Image_ACB_Inject_2, v().Image_ACB_Inject_3,
                                         v().Image_ACB_Inject_4, v().Image_ACB_Inject_5, v().Image_ACB_Inject_6};
        Digit_Show(Nth(images, n), *displays[n - 1], QString::number(f->Value()));
    }

    void Cylinder_Petrol_Text(int n, const QString& text) override
    {
        ZelmarGAS_Class* const displays[] = {&Digit_ACB_Petrol_1, &Digit_ACB_Petrol_2, &Digit_ACB_Petrol_3,
                                             &Digit_ACB_Petrol_4, &Digit_ACB_Petrol_5, &Digit_ACB_Petrol_6};
        Image_Control* const images[] = {v().Image_ACB_Petrol_1, v().Image_ACB_Petrol_2, v().Image_ACB_Petrol_3,
                                         v().Image_ACB_Petrol_4, v().Image_ACB_Petrol_5, v().Image_ACB_Petrol_6};
        // Nth checks only the image's index; displays is indexed directly and needs this check.
        // Cylinder_Gas_Text does the same.
        if (n >= 1 && n <= 6)
            Digit_Show(Nth(images, n), *displays[n - 1], text);
    }

    void Cylinder_Gas_Text(int n, const QString& text) override
    {
        ZelmarGAS_Class* const displays[] = {&Digit_ACB_Gas_1, &Digit_ACB_Gas_2, &Digit_ACB_Gas_3,
                                             &Digit_ACB_Gas_4, &Digit_ACB_Gas_5, &Digit_ACB_Gas_6};
        Image_Control* const images[] = {v().Image_ACB_Gas_1, v().Image_ACB_Gas_2, v().Image_ACB_Gas_3,
                                         v().Image_ACB_Gas_4, v().Image_ACB_Gas_5, v().Image_ACB_Gas_6};
        if (n >= 1 && n <= 6)
            Digit_Show(Nth(images, n), *displays[n - 1], text);
    }

    void Cylinder_Label(int n, bool gas, bool marked) override
    {
        QLabel* const petrol[] = {v().Label_ACB_Inject_Petrol_1, v().Label_ACB_Inject_Petrol_2,
                                  v().Label_ACB_Inject_Petrol_3, v().Label_ACB_Inject_Petrol_4,
                                  v().Label_ACB_Inject_Petrol_5, v().Label_ACB_Inject_Petrol_6};
        QLabel* const gases[] = {v().Label_ACB_Inject_Gas_1, v().Label_ACB_Inject_Gas_2, v().Label_ACB_Inject_Gas_3,
                                 v().Label_ACB_Inject_Gas_4, v().Label_ACB_Inject_Gas_5, v().Label_ACB_Inject_Gas_6};
        // Must come before the array access below, which has no bounds check of its own.
        if (n < 1 || n > 6)
            return;
        QLabel* label = (gas ? gases : petrol)[n - 1];
        if (!label)
            return;
        // Marking paints the label yellow. Unmarking turns the fill off and sets an empty palette,
        // which drops the label's own colours so that it inherits those of its parent again.
        label->setAutoFillBackground(marked);
        if (marked)
            Set_Palette_Colour(label, QPalette::Window, Qt::yellow);
        else
            label->setPalette(QPalette());
    }

    void ADJ_Enable_Controls() override { ADJ_Page_Enable_Controls(); }

private:
    // Stands in an empty Acb_View while no page is bound, so the methods above need to test only
    // the single control and not View_ACB first. The reference must not be kept: the next call may
    // return another view.
    static Acb_View& v()
    {
        static Acb_View none;
        return View_ACB ? *View_ACB : none;
    }

    static Up_Down* Factor(int n)
    {
        Up_Down* const f[] = {v().UpDown_ACB_Factor_1, v().UpDown_ACB_Factor_2, v().UpDown_ACB_Factor_3,
                              v().UpDown_ACB_Factor_4, v().UpDown_ACB_Factor_5, v().UpDown_ACB_Factor_6};
        return n >= 1 && n <= 6 ? f[n - 1] : nullptr;
    }

    int progress_ = 0;
    int maximum_ = 0;
};

// Sole owner of the view; Set_ACB_View is handed only the raw pointer.
std::unique_ptr<Acb_Page_View_Impl> bound_view;

}  // namespace

// When unbinding, the registered pointer is cleared before the object is destroyed, so nobody can
// reach a deleted view through it.
void Bind_ACB_Page_View(bool on)
{
    if (on) {
        bound_view = std::make_unique<Acb_Page_View_Impl>();
        Set_ACB_View(bound_view.get());
    } else {
        Set_ACB_View(nullptr);
        bound_view.reset();
    }
}
