#pragma once
// What the link and the live data show on the workshop's main window: the
// status panels of the frame strip, the service display, the controls that
// need a connected ECU, the About page's identity and the new-car wizard.

#include "link/link_host.h"
#include "link/views/port_search.h"
#include "shell/views/tool_windows_live_host.h"

class TForm_ZelmarGAS;

class Workshop_Link_Host : public Port_Search_Link_Host {
public:
    explicit Workshop_Link_Host(TForm_ZelmarGAS& window) : window_(window) {}

    void Show_Port_Status(const Status_Look& look) override;
    void Show_Connect_Status(const Status_Look& look) override;
    void Show_Exchange_Colour(unsigned colour) override;
    void Show_Service_Frame(Service_Frame which, int count, const QString& hex) override;
    void Show_Service_Indicator(Service_Indicator which, unsigned colour) override;
    void Show_Connection(bool connected) override;
    void Transfer_Broken() override;
    void Wizard_Event(Wizard_Link_Event event) override;
    void Show_ECU_Identity() override;
    void Show_Firmware_Gates(const Firmware_Gates& gates) override;

private:
    void Show_Connected();
    void Show_Disconnected();

    TForm_ZelmarGAS& window_;
};

// The live data's host with the main window's own parts added to the tool
// windows both programs have: the blinking of the automatic-mode LEDs runs on
// the window's Timer_Led_Automat, the wizard follows the engine while open.
class Workshop_Live_Host : public Tool_Windows_Live_Host {
public:
    explicit Workshop_Live_Host(TForm_ZelmarGAS& window);

    void Automat_Blink(bool on) override;
    // The General page's cylinder rows and the Configuration page's level panels.
    void GEN_Cylinders_Show(bool preheating) override;
    void Level_Sensor_Show() override;
    void Level_Leds_Show() override;
    void Level_Leds(const Level_Led_State& state) override;
    // The RPM windows, and the wizard's speed edit while it is open.
    void RPM_Decoded() override;
    // The new-car wizard follows the engine and the saved data while it is open.
    void Engine_Status(bool running) override;
    void Data_Saved() override;
    // Button_ACB_StartStop: down while the user wants a run; the engine
    // enables it or stops the run; its page's live row; the run's samples.
    bool ACB_Running() override;
    void ACB_Engine(bool running) override;
    void ACB_Petrol_Mean(int petrol_time_avg) override;
    // The pages by the workshop's list.

private:
    TForm_ZelmarGAS& window_;
};
