#pragma once
// What the live data, the status messages and the temperature table ask of
// the windows around them: the questions the decoding needs answered and the
// effects of the status byte and the work mode. The displays, samplers and
// recorders that follow every answer are no part of it: they subscribe to the
// live record (link/live_data.h). Each program implements this for its own
// windows and binds it with Set_Live_Data_Host. Every operation has a
// do-nothing default, so a window that does not exist yet, or that a program
// lacks, is simply left out.

#include <QString>
#include <QStringList>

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
    // Whether the General view, or the Configuration view, is the one in
    // front: as the program's frame host tells it.
    virtual bool General_Shown();
    virtual bool Configuration_Shown();

    // CheckBox_GEN_Inject_Set follows the ECU's injector test mode (its click
    // handler runs as on a click, before the status byte is taken in).
    virtual void Inject_Set_Box(bool /*checked*/) {}
    virtual bool Inject_Set_Checked() { return false; }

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

    // Memo_ERR_Current gets these lines.
    virtual void ECU_Error_Lines(const QStringList& /*lines*/) {}

    // Oscilloscope recording (Button_OSC_Record and Button_OSC_StartStop down).
    // The programs' display host answers from the oscilloscope's page.
    virtual bool OSC_Recording() { return false; }
    // A block went to the file: record button enabled, Timer_OSC_Record started, label lime.
    virtual void OSC_Record_Block_Done() {}
    // The record button released: the recording ends.
    virtual void OSC_Record_Stop() {}

    // Injection-type detection result (script action 150): the type the
    // Configuration page now shows; the detection window marks it, copies it
    // into the wizard when opened from there, and starts its countdown of 3.
    virtual Inject_Detect_Kind CFG_Injection_Kind();
    virtual void Inject_Detect_Show(Inject_Detect_Kind /*kind*/) {}
    // The detection's script waited in vain (action 151): true when the
    // program takes that up itself (the installer's check offers the choice
    // by hand); otherwise the user is told the engine must idle.
    virtual bool Inject_Detect_No_Result() { return false; }
};

// The bound host; a do-nothing host while none is bound. Never null.
Live_Data_Host& Live_Host();
// Binds host (nullptr unbinds). The caller keeps it alive while bound.
void Set_Live_Data_Host(Live_Data_Host* host);
