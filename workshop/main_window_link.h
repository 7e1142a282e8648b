#pragma once
// Steps that the main window's link and timers hand to units that come later
// (tool windows, wizard, the level LEDs, the RPM grid). Each owner
// binds its entry at start-up; an unbound entry is skipped. The link's driver
// and the window's hosts are made in main_window_link.cpp and bound, with the
// neighbour steps of the shared units, in main_window_bindings.cpp.

#include <QString>
#include <functional>

#include "link/link_host.h"
#include "platform/com_port_types.h"

struct Main_Window_Link {
    std::function<void(TComErrors errors)> ComPortError;

    // Ticks of the frame's timers that end in other units.
    std::function<void(bool blink)> Level_Leds_Automat;  // Timer_Led_Automat
    std::function<void()> RPM_Depend_Fade_Trail;         // Timer_CFG_RPM_Tail
    std::function<int()> ACB_View_Page;                  // Timer_ACB_View: page to show

    // Port setup dialog result: the port chosen there (empty: cancelled).
    std::function<void(const QString& port)> Port_Chosen;

    // After every reply, good or bad, in this order; each view steps only
    // while it runs (the oscilloscope while Button_OSC_StartStop is down, the
    // grid's work point while Panel_CFG_Depend is shown, the others by their
    // own running flags).
    std::function<void()> OSC_Add_Sample_Draw;
    std::function<void()> ACB_Timer_Tick;
    std::function<void()> RPM_Sweep_Tick;
    std::function<void()> RPM_Scaler_Tick;
    std::function<void()> Inject_Detect_Tick;
    std::function<void()> RPM_Depend_Show_Work_Point;

    // Button_ACB_StartStop was released by the connection: the run stops.
    std::function<void()> ACB_Start_Stop;
    // The new-car wizard's part of the link's wizard events.
    std::function<void(Wizard_Link_Event event)> Wizard_Event;
};

extern Main_Window_Link Link_Hooks;
