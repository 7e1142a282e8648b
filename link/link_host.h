#pragma once
// What the link shows on, or asks of, the windows of the program that runs it:
// status panels, the service display, the connected state of the controls, the
// wizard and the port search. Each program implements this for its own windows
// and binds it; every operation has a do-nothing default, so a window that does
// not exist yet is left out. Windows ticked after every reply register on the
// link's list instead (link/reply_ticks.h).

#include <QString>

struct Firmware_Gates;

// A status panel: text on a colour (colour values with red in the low byte,
// link/colour_values.h).
struct Status_Look {
    QString Text;
    unsigned Colour = 0;
    unsigned Font_Colour = 0;
    bool operator==(const Status_Look&) const = default;
};

// The service display's frame edits.
enum class Service_Frame {
    Tx,        // Edit_Tx_byte, Edit_Tx_buf: the request written
    Rx,        // Edit_Rx_byte, Edit_Rx_buf: the bytes read
    Rx_Error,  // Edit_Rx_Error_byte, Edit_Rx_Error_buf: a reply with a wrong sum
};

// The service display's indicators.
enum class Service_Indicator {
    Exchange,  // Edit_CFG_St_Indic: blue when written, lime on a good reply
    Watchdog,  // Edit_CFG_Ct_Indic: blue when the watchdog fired, lime again after Timer_Tc
};

// What happens to the new-car wizard; sent only while Wizard_Open.
enum class Wizard_Link_Event {
    Connected,     // its Panel_ConnectStatus lime with blue "Panel_ConnectStatus_Connect"
    Disconnected,  // main window enabled, Car_Num_Set cleared, Edit_Car_Num emptied, wizard closed
    Step_Back,     // an unanswered transfer: Next enabled above step 1, one step back, Back off at step 1
    Copy_Enabled,  // the firmware gates changed the page controls: copy their enabled states
};

class Link_Host {
public:
    virtual ~Link_Host() = default;

    // Panel_PortStatus.
    virtual void Show_Port_Status(const Status_Look& /*look*/) {}
    // Panel_ConnectStatus.
    virtual void Show_Connect_Status(const Status_Look& /*look*/) {}
    // Panel_ProtokolStatus, only when it changes (link/exchange_lamp.h): lime and
    // green by turns with the good replies, blue for a request sent again unanswered.
    virtual void Show_Exchange_Colour(unsigned /*colour*/) {}
    // Service display, called only while Service_Display or Service_Error_Log
    // is on. hex is the bytes, each as a blank and two upper-case hexadecimal
    // digits.
    virtual void Show_Service_Frame(Service_Frame /*which*/, int /*count*/, const QString& /*hex*/) {}
    virtual void Show_Service_Indicator(Service_Indicator /*which*/, unsigned /*colour*/) {}

    // The window side of Set_Connected (port-search window closed, controls
    // that need the ECU enabled, a running automatic calibration stopped, the
    // simulator closed and its box disabled, Panel_ProtokolStatus shown,
    // Button_Select_ComPort hidden) and of Set_Disconnected (idle point
    // cleared, controls disabled, Gauge_Transmit hidden and Button_Input shown,
    // CPU frequency "0", simulator box enabled, AutoCalibration prompt,
    // injector maximum 8, Panel_ProtokolStatus hidden, Button_Select_ComPort shown).
    virtual void Show_Connection(bool /*connected*/) {}
    // The watchdog's failure report: Gauge_Transmit hidden, Button_Input shown.
    virtual void Transfer_Broken() {}
    virtual void Wizard_Event(Wizard_Link_Event /*event*/) {}

    // Port search: started again after a port failure (Timer_Select_ComPort,
    // 1000 ms), closed when the ECU answers.
    virtual void Port_Search_Restart() {}
    virtual void Port_Search_Close() {}
    // A port search runs or is about to (after a port failure): the port is
    // the search's, and the send timer's recovery leaves it alone.
    virtual bool Port_Search_Active() { return false; }

    // About page from the identification (Configuration's program name,
    // version, date and work counters).
    virtual void Show_ECU_Identity() {}
    // Control groups, captions and lists after the firmware gates ran.
    virtual void Show_Firmware_Gates(const Firmware_Gates& /*gates*/) {}
};

// The bound host; a do-nothing host while none is bound. Never null.
Link_Host& Link_Host_Get();
// Binds host (nullptr unbinds). The caller keeps it alive while bound.
void Set_Link_Host(Link_Host* host);
