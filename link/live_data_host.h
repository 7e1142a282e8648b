#pragma once
// What the live data, the status messages and the temperature table ask of
// the windows around them. The decoder stays free of widgets; each program
// implements this for its own windows and binds it with Set_Live_Data_Host.
// Every operation has a do-nothing default, so a window that does not exist
// yet, or that a program lacks, is simply left out.

#include <QString>
#include <QStringList>
#include <array>

class TTimer;

// Lamps of the level display; an empty field leaves that lamp as it is.
struct Level_Led_State {
    int Red = -1;     // 1 on, 0 off, -1 unchanged
    int Greens = -1;  // the five greens
    int Yellow = -1;
};

enum class Inject_Detect_Kind { Sequent, NoSequent, Mono };

class Live_Data_Host {
public:
    virtual ~Live_Data_Host() = default;

    // Timers of the main window; null when there is none.
    virtual TTimer* Timer_Error() { return nullptr; }        // 2000 ms, rotates the status panel
    virtual TTimer* Timer_Short_Pulse() { return nullptr; }  // 10000 ms, ends the short-pulse warning
    virtual TTimer* Timer_Cut_Off() { return nullptr; }      // 2000 ms, frozen-data check

    // Panel_ErrorStatus: made visible with the text on the colour; only the
    // text and colour changed (its visibility stays); hidden with the button
    // face and an empty text.
    virtual void Status_Panel_Show(unsigned /*colour*/, const QString& /*text*/) {}
    virtual void Status_Panel_Text(unsigned /*colour*/, const QString& /*text*/) {}
    virtual void Status_Panel_Hide() {}

    // The temperature table is lost: tell the user without blocking.
    virtual void Temperature_Warning(const QString& /*text*/) {}
    // Temperature displays and the petrol-to-gas temperature controls.
    virtual void Show_Temperature_Controls(bool /*on*/) {}

    // CheckBox_Sim of the main window.
    virtual bool Sim_Checked() { return false; }
    // PageControl_ZelmarGAS: index of the page shown, -1 for none.
    virtual int Page_Shown() { return -1; }

    // CheckBox_GEN_Inject_Set: the ECU's injector test mode.
    virtual void Inject_Set_Box(bool /*checked*/) {}
    virtual bool Inject_Set_Checked() { return false; }
    // Label_ERR_CPU_Freq_MHz and Label_ERR_Quartz_Freq_Err.
    virtual void Show_CPU_Freq(const QString& /*mhz*/, bool /*quartz_error*/) {}

    // Panel_WorkMode with its text and colour.
    virtual void Work_Mode_Panel(const QString& /*text*/, unsigned /*colour*/) {}
    // All gas-forcing buttons released (true: pressed).
    virtual void Gas_Fors_Set_All(bool /*down*/) {}
    // The map view's top layer radios, while the map view is shown (0 petrol, 1 gas).
    virtual void Map_Top_Layer(int /*layer*/) {}
    // Level LEDs (all redrawn), and the blinking of the automatic mode:
    // start from phase 0 or stop.
    virtual void Level_Leds(const Level_Led_State& /*state*/) {}
    virtual void Automat_Blink(bool /*on*/) {}
    // Label_CFG_Level_Mode with its hint; Level_Sensor_Show.
    virtual void Level_Mode_Label(const QString& /*text*/, const QString& /*hint*/) {}
    virtual void Level_Sensor_Show() {}
    // Level LEDs from the live level, after every work-data answer.
    virtual void Level_Leds_Show() {}

    // Tool windows fed right after the engine speed: the test drive and the RPM sweep.
    virtual void RPM_Decoded() {}

    // Status byte effects.
    // The engine runs or not, at every status byte; each program answers for
    // its own windows (the workshop's wizard follows it while it is open).
    virtual void Engine_Status(bool /*running*/) {}
    // Gauge_Transmit hidden, Button_Input shown.
    virtual void Transfer_Gauge_Hide() {}
    // Button_ACB_StartStop: enabled on engine start while connected; on engine
    // stop disabled, and a running calibration stopped.
    virtual void ACB_Engine(bool /*running*/) {}
    virtual bool ACB_Running() { return false; }
    // The gas-forcing buttons enabled or disabled.
    virtual void Gas_Fors_Enable(bool /*on*/) {}
    // The ECU saved its data (the status byte's bit rose); each program
    // answers for its own windows (the workshop's wizard, while it is open).
    virtual void Data_Saved() {}

    // Injection chart or injector diagnostic active (Button_GEN_Inject down or PID_Running).
    virtual bool Inject_Windows_Active() { return false; }
    // The injector-interval diagnostic collects (PID_Running, Timer_PID off).
    virtual bool PID_Collecting() { return false; }
    virtual int PID_Interval_In_Order(int /*n*/) { return 0; }
    virtual void PID_Show_Intervals() {}

    // Calibration trace: the cylinder chosen (1..8) while Button_CLB_Trace is
    // down, else 0; the number of steps; one step (1-based) gets a gas time.
    virtual int Trace_Cylinder() { return 0; }
    virtual int Trace_Learn_Count() { return 0; }
    virtual void Trace_Store(int /*step*/, int /*gas_time*/) {}

    // Button_Gas_Fors1 .. Button_Gas_Fors<count> down or up by the cylinders'
    // gas flags (flags[0] is cylinder 1); Gas_Fors_Any_Down.
    virtual void Gas_Fors_Buttons(const std::array<bool, 8>& /*flags*/, int /*count*/) {}
    virtual void Gas_Fors_Any_Down() {}

    // Memo_ERR_Current gets these lines.
    virtual void ECU_Error_Lines(const QStringList& /*lines*/) {}

    // Automatic calibration: the petrol mean of this answer.
    virtual void ACB_Petrol_Mean(int /*petrol_time_avg*/) {}

    // Oscilloscope recording (Button_OSC_Record and Button_OSC_StartStop down).
    // By default the oscilloscope's own page answers (tools/osc_scope.h).
    virtual bool OSC_Recording();
    // A block went to the file: record button enabled, Timer_OSC_Record started, label lime.
    virtual void OSC_Record_Block_Done();
    // The record button released: the recording ends.
    virtual void OSC_Record_Stop();

    // Displays of the page shown (General 0 ... AutoCalibration 4).
    virtual void Show_Page_Values(int /*page*/) {}
    // GEN_Cylinders_Show.
    virtual void GEN_Cylinders_Show(bool /*partial*/) {}

    // Injection-type detection result (script action 150): the type the
    // Configuration page now shows; the detection window marks it, copies it
    // into the wizard when opened from there, and starts its countdown of 3.
    virtual Inject_Detect_Kind CFG_Injection_Kind();
    virtual void Inject_Detect_Show(Inject_Detect_Kind /*kind*/) {}
    // The detection's script waited in vain (action 151): true when the
    // program takes that up itself (the installer's check offers the choice
    // by hand); otherwise the user is told the engine must idle.
    virtual bool Inject_Detect_No_Result() { return false; }

    // The program's own live display after each decoded answer, whatever page
    // is shown (the installer's dials, switch panel and work-mode panels).
    virtual void Show_Live_Data() {}
    // Tool windows at the end of each answer: the RPM window's speed, the
    // wizard's speed edit, the lambda corrector's sample, the min/max table.
    virtual void Tool_Windows_Update() {}
};

// The bound host; a do-nothing host while none is bound. Never null.
Live_Data_Host& Live_Host();
// Binds host (nullptr unbinds). The caller keeps it alive while bound.
void Set_Live_Data_Host(Live_Data_Host* host);
