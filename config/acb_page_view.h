#pragma once
// What the automatic calibration and the adjustment show on the AutoCalibration
// page and the main window. The logic calls it; the page (config/views) binds
// its implementation with the main window and unbinds it when the window goes.
// Every method does nothing until then, so the logic runs in tests without
// widgets.
//
// Add methods only in the section of the unit that needs them.

#include <QColor>
#include <QString>

class ACB_Page_View {
public:
    virtual ~ACB_Page_View() = default;

    // ---- page (Label_ACB_Prompt, Gauge_ACB_Process, Button_ACB_StartStop) ----
    virtual void Prompt(const QString& /*text*/) {}
    virtual void Prompt_Colour(QColor /*colour*/) {}
    // Gauge_ACB_Process progress and maximum; Label_ACB_Process shows maximum - progress.
    virtual void Gauge(int /*progress*/, int /*maximum*/) {}
    virtual int Gauge_Progress() { return 0; }
    virtual int Gauge_Maximum() { return 0; }
    // Button_ACB_StartStop.
    virtual bool Start_Down() { return false; }
    virtual void Start_Button(bool /*down*/, const QString& /*caption*/) {}
    // PageControl_ACB: 0 calibration, 1 adjustment.
    virtual int Inner_Page() { return 0; }
    // ACB_Enable_Controls, ACB_Enable_Script_Controls.
    virtual void Enable_Controls(bool /*on*/) {}
    virtual void Enable_Script_Controls(bool /*on*/) {}
    // Image_ACB_Petrol / Image_ACB_Gas (calibration sub-page).
    virtual void Petrol_Gas_Averages(const QString& /*petrol*/, const QString& /*gas*/) {}
    // Image_ACB_Liambda_Diagram redrawn from ACB_Lambda_Trace.
    virtual void Lambda_Diagram() {}

    // ---- main window ----
    // Timer_ACB_View: the automatic calibration back in front after an
    // animated transfer showed the curve.
    virtual void Start_View_Timer() {}
    // Timer_Cut_Off interval in ms (5000 during a run, 2000 otherwise).
    virtual void Cut_Off_Interval(int /*ms*/) {}
    // CheckBox_CLB_Idling.
    virtual void Idling_Checked(bool /*on*/) {}
    // Button_Gas_Fors1..8: exactly those of the string's cylinder digits
    // down, every other one up (an empty string releases them all).
    virtual void Gas_Fors_Press(const QString& /*cylinders*/) {}
    // Gauge_Transmit hidden, Button_Input shown.
    virtual void Transfer_Gauge_Hide() {}
    // The calibration chart redrawn (after the curve changed).
    virtual void Curve_Changed() {}
    // The Configuration page shows the record again (influences, supports).
    virtual void Configuration_Shown() {}

    // ---- adjustment ----
    // UpDown_ACB_Factor_n (n 1..6) and its display Image_ACB_Inject_n: the
    // percent shown, also one outside the up-down's 80..120 (shown marked).
    // Below 0 while there is no up-down: the factor bytes then stay as they are.
    virtual int Factor_Position(int /*n*/) { return -1; }
    virtual void Set_Factor_Position(int /*n*/, int /*percent*/) {}
    // Image_ACB_Petrol_n / Image_ACB_Gas_n (n 1..6).
    virtual void Cylinder_Petrol_Text(int /*n*/, const QString& /*text*/) {}
    virtual void Cylinder_Gas_Text(int /*n*/, const QString& /*text*/) {}
    // Label_ACB_Inject_Petrol_n / Label_ACB_Inject_Gas_n yellow while measured.
    virtual void Cylinder_Label(int /*n*/, bool /*gas*/, bool /*marked*/) {}
    // ADJ_Enable_Controls.
    virtual void ADJ_Enable_Controls() {}
};

// The bound view, or one that does nothing.
ACB_Page_View& ACB_View();
void Set_ACB_View(ACB_Page_View* view);  // nullptr unbinds
