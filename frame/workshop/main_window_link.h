#pragma once
// The one place where the main window hands its port events and the ticks of
// the link's timers to the link driver and the live-data units. Until those
// units bind an entry it does nothing; the frame's own timer rules (which
// timer stops, which one starts) stay in the window.

#include <QString>
#include <cstdint>
#include <functional>

#include "platform/com_port_types.h"

class TForm_ZelmarGAS;

struct Main_Window_Link {
    // Port events of ComPort.
    std::function<void(int count)> ComPortRxChar;
    std::function<void()> ComPortAfterOpen;
    std::function<void()> ComPortAfterClose;
    std::function<void(TComErrors errors)> ComPortError;

    // Timers whose tick is the link's.
    std::function<void()> Timer_SendingTimer;   // send delay and reply time-out
    std::function<void()> Timer_ConnectTimer;   // watchdog

    // Ticks of the frame's timers that end in other units.
    std::function<void()> Show_Next_Status_Message;      // Timer_Error
    std::function<void()> Short_Pulse_Message_Remove;    // Timer_Short_Pulse
    std::function<void(bool blink)> Level_Leds_Automat;  // Timer_Led_Automat
    std::function<void()> RPM_Depend_Fade_Trail;         // Timer_CFG_RPM_Tail
    std::function<std::uint8_t()> Changed_Param_Code;    // Timer_Transmit_Now: the waiting parameter
    std::function<void(bool on)> Enable_Parameter_Controls;  // the waiting parameter's controls
    std::function<void(bool on)> Enable_All_Parameters;
    std::function<int()> ACB_View_Page;                  // Timer_ACB_View: page to show

    // Port setup dialog result: the port chosen there (empty: cancelled).
    std::function<void(const QString& port)> Port_Chosen;
};

extern Main_Window_Link Link_Hooks;

// Connects ComPort's events and the link timers of window to Link_Hooks.
void Bind_Link(TForm_ZelmarGAS& window);
