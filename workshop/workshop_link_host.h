#pragma once
// What the link and the live data show on the workshop's main window: the
// status panels of the frame strip, the service display, the controls that
// need a connected ECU, the About page's identity and the new-car wizard.

#include "link/views/gen_display.h"
#include "link/link_host.h"

class TForm_ZelmarGAS;

class Workshop_Link_Host : public Link_Host {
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
    void Port_Search_Restart() override;
    void Port_Search_Close() override;
    bool Port_Search_Active() override;
    void Show_ECU_Identity() override;
    void Show_Firmware_Gates(const Firmware_Gates& gates) override;

private:
    void Show_Connected();
    void Show_Disconnected();

    TForm_ZelmarGAS& window_;
};

// The live data's host with the main window's own parts added: the blinking
// of the automatic-mode LEDs runs on the window's Timer_Led_Automat.
class Workshop_Live_Host : public Live_Display_Host {
public:
    explicit Workshop_Live_Host(TForm_ZelmarGAS& window);

    void Automat_Blink(bool on) override;
    // The General page's cylinder rows and the Configuration page's level panels.
    void GEN_Cylinders_Show(bool preheating) override;
    void Level_Sensor_Show() override;
    void Level_Leds_Show() override;
    void Level_Leds(const Level_Led_State& state) override;
    // The diagnostic windows (tools/views/diagnostic_windows.h).
    bool Inject_Windows_Active() override;
    bool PID_Collecting() override;
    int PID_Interval_In_Order(int n) override;
    void PID_Show_Intervals() override;
    void Inject_Detect_Show(Inject_Detect_Kind kind) override;
    // The lambda corrector and RPM windows follow the live data.
    void RPM_Decoded() override;
    // The new-car wizard, while it is open.
    void Wizard_Engine_Status(bool running) override;
    void Wizard_Data_Saved() override;
    void Tool_Windows_Update() override;
    // Button_ACB_StartStop: down while the user wants a run; the engine
    // enables it or stops the run; its page's live row; the run's samples.
    bool ACB_Running() override;
    void ACB_Engine(bool running) override;
    void ACB_Petrol_Mean(int petrol_time_avg) override;
    void Show_Page_Values(int page) override;

private:
    TForm_ZelmarGAS& window_;
};
