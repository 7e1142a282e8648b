#pragma once
// What the request chain and the exchange scripts show on the workshop's main
// window: the transfer gauge and the status panel around a write, the reply
// delay after a broken one, the AutoCalibration tab after an injection-mode
// change, and the map view and gas-forcing buttons they read; the loader window after
// its prelude (Loader_Exchange_Host).

#include "tools/views/loader_exchange_host.h"

class TForm_ZelmarGAS;

class Workshop_Exchange_Host : public Loader_Exchange_Host {
public:
    explicit Workshop_Exchange_Host(TForm_ZelmarGAS& window) : window_(window) {}

    void Transfer_Gauge_Progress(int step, bool done) override;
    void Error_Status_Visible(bool visible) override;
    void Reply_Delay_Position(int position) override;
    void ACB_Inject_Mode_Shown(bool mono) override;
    bool Map_View_Shown() override;
    unsigned Gas_Fors_Buttons_Down() override;

    // The automatic calibration's stop program runs; a run goes on after a transfer.
    bool ACB_Stopping() override;
    void ACB_Resume_After_Transfer(bool written) override;

private:
    TForm_ZelmarGAS& window_;
};
