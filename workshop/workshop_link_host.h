#pragma once
// What the link and the live data show on the workshop's main window: the
// shared pages' part (shell/views/page_hosts.h), and the new-car wizard, the
// simulator and the title only this program has.

#include "shell/views/page_hosts.h"

class TForm_ZelmarGAS;

class Workshop_Link_Host : public Pages_Link_Host {
public:
    Workshop_Link_Host(TForm_ZelmarGAS& window, const Page_Views& views) : Pages_Link_Host(views), window_(window) {}

    void Wizard_Event(Wizard_Link_Event event) override;
    void Show_Firmware_Gates(const Firmware_Gates& gates) override;

protected:
    void Simulator_Close() override;
    void Enable_ECU_Controls(bool on) override;

private:
    TForm_ZelmarGAS& window_;
};

// The pages' live host with the new-car wizard, which follows the engine
// while it is open.
class Workshop_Live_Host : public Pages_Live_Host {
public:
    using Pages_Live_Host::Pages_Live_Host;

    // The RPM windows, and the wizard's speed edit while it is open.
    void RPM_Decoded() override;
    void Engine_Status(bool running) override;
    void Data_Saved() override;
};
