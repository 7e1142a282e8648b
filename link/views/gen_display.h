#pragma once
// The live data on the workshop's windows as far as its own Part draws them:
// the General page's displays, the status panel, the work-mode panel and the
// gas-forcing buttons of the frame strip, the CPU frequency labels and the
// error list of the Errors page, the OK pop-up and the temperature warning.
// The main window binds a Live_Display_Host (or a subclass that adds the
// windows of later Parts: automatic calibration, oscilloscope, wizard, tools).

#include <QString>

#include "link/live_data_host.h"

class QSlider;
class TTimer;

// TrackBar_GEN_Liambda's lean/rich selection lives in these dynamic int
// properties of the slider (a QSlider has no selection of its own).
inline constexpr char Track_Bar_Sel_Start[] = "SelStart";
inline constexpr char Track_Bar_Sel_End[] = "SelEnd";
void Set_Track_Bar_Selection(QSlider* bar, int start, int end);

// The General page (View_GEN) from the live values; controls it lacks are skipped.
void GEN_Show_Values();

class Live_Display_Host : public Live_Data_Host {
public:
    // The main window's timers (any may be null).
    Live_Display_Host(TTimer* timer_error, TTimer* timer_short_pulse, TTimer* timer_cut_off);

    TTimer* Timer_Error() override { return timer_error_; }
    TTimer* Timer_Short_Pulse() override { return timer_short_pulse_; }
    TTimer* Timer_Cut_Off() override { return timer_cut_off_; }

    void Status_Panel_Show(unsigned colour, const QString& text) override;
    void Status_Panel_Text(unsigned colour, const QString& text) override;
    void Status_Panel_Hide() override;
    // A window without a Qt parent, shown without waiting for its answer.
    void Temperature_Warning(const QString& text) override;
    void Show_Temperature_Controls(bool on) override;

    bool Sim_Checked() override;
    int Page_Shown() override;
    void Inject_Set_Box(bool checked) override;
    bool Inject_Set_Checked() override;
    void Show_CPU_Freq(const QString& mhz, bool quartz_error) override;
    void Work_Mode_Panel(const QString& text, unsigned colour) override;
    void Gas_Fors_Set_All(bool down) override;
    void Transfer_Gauge_Hide() override;
    void Gas_Fors_Enable(bool on) override;
    bool Inject_Windows_Active() override;
    void Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count) override;
    void Gas_Fors_Any_Down() override;
    void ECU_Error_Lines(const QStringList& lines) override;
    void Show_Page_Values(int page) override;
    int Trace_Cylinder() override;
    int Trace_Learn_Count() override;
    void Trace_Store(int step, int gas_time) override;

private:
    TTimer* timer_error_;
    TTimer* timer_short_pulse_;
    TTimer* timer_cut_off_;
};
