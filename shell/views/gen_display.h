#pragma once
// The live data on the shared windows of both programs (each subscribes the same list):
// the General page's displays, the status panel, the work-mode panel and the
// gas-forcing buttons of the frame strip, the CPU frequency labels and the
// error list of the Errors page, the OK pop-up and the temperature warning.
// The main window binds a Live_Display_Host (or a subclass that adds the
// windows it has beside them: automatic calibration, oscilloscope, wizard, tools).

#include <QString>
#include <array>
#include <vector>

#include "link/live_data_host.h"
#include "platform/views/vcl_controls.h"
#include "link/reply_ticks.h"

struct Live_Record;

class QSlider;
class TTimer;


// The General page (View_GEN) from the live values; controls it lacks are skipped.
void GEN_Show_Values();
// The calibration trace: the cylinder chosen on the calibration page takes
// the gas time of the answer's petrol time as its step.
void CLB_Trace_Sample(const Live_Record& record);

class Live_Display_Host : public Live_Data_Host {
public:
    // The main window's timers (any may be null).
    Live_Display_Host(TTimer* timer_error, TTimer* timer_short_pulse, TTimer* timer_cut_off);

    TTimer* Timer_Error() override { return timer_error_; }
    TTimer* Timer_Short_Pulse() override { return timer_short_pulse_; }
    TTimer* Timer_Cut_Off() override { return timer_cut_off_; }

    // The oscilloscope page's record and start buttons, and its record steps.
    bool OSC_Recording() override;
    void OSC_Record_Block_Done() override;
    void OSC_Record_Stop() override;

    void Status_Panel_Show(unsigned colour, const QString& text) override;
    void Status_Panel_Text(unsigned colour, const QString& text) override;
    void Status_Panel_Hide() override;
    // A window without a Qt parent, shown without waiting for its answer.
    void Temperature_Warning(const QString& text) override;
    void Show_Temperature_Controls(bool on) override;

    bool Sim_Checked() override;
    void Inject_Set_Box(bool checked) override;
    bool Inject_Set_Checked() override;
    void Work_Mode_Panel(const QString& text, unsigned colour) override;
    void Gas_Fors_Set_All(bool down) override;
    void Transfer_Gauge_Hide() override;
    void Gas_Fors_Enable(bool on) override;
    bool Inject_Windows_Active() override;
    void ECU_Error_Lines(const QStringList& lines) override;

    // The views that follow every answer; Subscribe_Live_Views subscribes
    // them to the live record in this order.
    // Label_ERR_CPU_Freq_MHz and Label_ERR_Quartz_Freq_Err.
    virtual void Show_CPU_Freq(int mhz, bool quartz_error);
    // Button_Gas_Fors1 .. Button_Gas_Fors<count> down or up by the cylinders'
    // gas flags (flags[0] is cylinder 1); Gas_Fors_Any_Down.
    virtual void Gas_Fors_Buttons(const std::array<bool, 8>& flags, int count);
    virtual void Gas_Fors_Any_Down();
    // The RPM windows (and each program's own) take the engine speed.
    virtual void RPM_Decoded() {}
    // Automatic calibration: the petrol mean of this answer.
    virtual void ACB_Petrol_Mean(int /*petrol_time_avg*/) {}
    // Level LEDs from the live level, unless the level is the software one.
    virtual void Level_Leds_Show() {}
    // Displays of the page shown: GEN_Show_Values, CFG_Show_Values,
    // CLB_Show_Values, OSC_Show_Values; each program knows its pages.
    // The values of the view the program has in front (Frame_Host).
    virtual void Show_Page_Values();
    // The General page's cylinder rows, while it is shown.
    virtual void GEN_Cylinders_Show(bool /*preheating*/) {}
    // The program's own live display, whatever page is shown (the
    // installer's dials, switch panel and work-mode panels).
    virtual void Show_Live_Data() {}
    // Tool windows at the end of each answer: the RPM window's speed, the
    // wizard's speed edit, the lambda corrector's sample, the min/max table.
    virtual void Tool_Windows_Update() {}

private:
    TTimer* timer_error_;
    TTimer* timer_short_pulse_;
    TTimer* timer_cut_off_;
};

// The displays, samplers and recorders of a program that follow every live
// answer, subscribed to the live record in their order: the frame strip, the
// RPM windows, the calibration trace, the automatic
// calibration, the adjustment, the oscilloscope record, the Configuration
// page's level, the level LEDs, the page shown, the General page's
// cylinders, the program's live display, the tool windows. Dropping the list
// ends them all.
std::vector<Reply_Tick_List::Registration> Subscribe_Live_Views(Live_Display_Host& views);
