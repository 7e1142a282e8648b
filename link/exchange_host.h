#pragma once
// What the request chain and the exchange scripts ask of the windows around
// them: the transfer gauge, the panels a finished write brings back, the map
// view and gas-forcing buttons they read, and the steps of units that own
// other windows (automatic calibration, calibration page, firmware loader).
// Each program implements this for its own windows and binds it; every
// operation has a do-nothing default, so a window that does not exist yet, or
// that a program lacks, is simply left out. The main window's timers, the
// automatic calibration's running state and the gas-forcing switch are asked
// of Live_Data_Host (link/live_data_host.h).

#include <cstdint>

class Exchange_Host {
public:
    virtual ~Exchange_Host() = default;

    // Gauge_Transmit shows the progress of a chain-family write; done: the
    // write is through (the gauge shows its maximum).
    virtual void Transfer_Gauge_Progress(int /*step*/, bool /*done*/) {}
    // Panel_ErrorStatus visible or not when a write ends.
    virtual void Error_Status_Visible(bool /*visible*/) {}
    // UpDown_Reply_Delay's position (the setting itself stays).
    virtual void Reply_Delay_Position(int /*position*/) {}

    // A write that changed the injection mode ended (chain family): with mono
    // injection the AutoCalibration page shows its inner page 0, the
    // adjustment tab loses its caption and the automatic-calibration controls
    // are unlocked; otherwise the tab gets its text.
    virtual void ACB_Inject_Mode_Shown(bool /*mono*/) {}
    // An automatic calibration is stopping (ACB_Stopping).
    virtual bool ACB_Stopping() { return false; }
    // The automatic calibration goes on after a write: ACB_Pause 1,
    // ACB_Countdown from ACB_Transfer_Wait, ACB_Waiting 1, Timer_ACB_View on
    // with the ACB_Animate setting. written: every block of it went out.
    virtual void ACB_Resume_After_Transfer(bool /*written*/) {}

    // Button_CLB_Mapa is down (the map view is shown).
    virtual bool Map_View_Shown() { return false; }
    // The gas-forcing buttons down: bit i is Button_Gas_Fors<i+1>.
    virtual unsigned Gas_Fors_Buttons_Down() { return 0; }
    // Script action 65: the firmware-loader window.
    virtual void Show_Loader_Window() {}
};

// The bound host; a do-nothing host while none is bound. Never null.
Exchange_Host& Exchange_Host_Get();
// Binds host (nullptr unbinds). The caller keeps it alive while bound.
void Set_Exchange_Host(Exchange_Host* host);
