#include "frame/workshop/main_window_link.h"

#include "frame/workshop/main_window.h"
#include "platform/com_port.h"
#include "platform/vcl_timer.h"

Main_Window_Link Link_Hooks;

void Bind_Link(TForm_ZelmarGAS& window)
{
    TComPort* port = window.ComPort;
    port->OnRxChar = [](QObject*, int count) {
        if (Link_Hooks.ComPortRxChar)
            Link_Hooks.ComPortRxChar(count);
    };
    port->OnAfterOpen = [](QObject*) {
        if (Link_Hooks.ComPortAfterOpen)
            Link_Hooks.ComPortAfterOpen();
    };
    port->OnAfterClose = [](QObject*) {
        if (Link_Hooks.ComPortAfterClose)
            Link_Hooks.ComPortAfterClose();
    };
    port->OnError = [](QObject*, TComErrors errors) {
        if (Link_Hooks.ComPortError)
            Link_Hooks.ComPortError(errors);
    };
    window.Timer_Sending->OnTimer = [] {
        if (Link_Hooks.Timer_SendingTimer)
            Link_Hooks.Timer_SendingTimer();
    };
    window.Timer_Connect->OnTimer = [] {
        if (Link_Hooks.Timer_ConnectTimer)
            Link_Hooks.Timer_ConnectTimer();
    };
}
