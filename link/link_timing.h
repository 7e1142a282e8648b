#pragma once
// The link's intervals. The product runs on the named constants; tests may
// shorten them only by handing the driver another Link_Timing.

// Interval of Timer_Sending before the first request.
inline constexpr int Sending_Start_Ms = 100;
// A written request waits this long for its reply, then goes out again.
inline constexpr int Reply_Time_Out_Ms = 500;
// Without a consumed reply for this long the connection starts again.
inline constexpr int Watchdog_Ms = 5000;
// Timer_Check_Tx: keeps the send timer and the watchdog running while connected.
inline constexpr int Check_Tx_Ms = 500;
// Timer_Tc: how long the service display shows a watchdog firing.
inline constexpr int Watchdog_Indicator_Ms = 2000;
// Timer_Wait before a script sets its own wait.
inline constexpr int Script_Wait_Ms = 1000;
// The port's read interval: a blocking read ends this long after a byte
// without the next. The link's own read of a reply is ended by the reply
// time-out instead (Reply_Quiet_Ms).
inline constexpr int Read_Interval_Ms = 2000;
// A reply still coming in when its time-out ends is waited for while its
// bytes keep coming; once the line has been quiet this long, the reply is
// called off as short and the request goes out again.
inline constexpr int Reply_Quiet_Ms = 100;
// The injection-type detection waits this long for the ECU to report its
// result (an idling engine gives it within seconds), then is called off.
inline constexpr int Inject_Detect_Wait_Ms = 30000;
// A close during an automatic calibration waits this long for the run to
// restore the car and release the page (a lost ECU never releases it).
inline constexpr int Close_Run_Wait_Ms = 20000;

struct Link_Timing {
    int Sending_Start = Sending_Start_Ms;
    int Reply_Time_Out = Reply_Time_Out_Ms;
    int Watchdog = Watchdog_Ms;
    int Check_Tx = Check_Tx_Ms;
    int Watchdog_Indicator = Watchdog_Indicator_Ms;
    int Script_Wait = Script_Wait_Ms;
    int Read_Interval = Read_Interval_Ms;
    int Reply_Quiet = Reply_Quiet_Ms;
    int Inject_Detect_Wait = Inject_Detect_Wait_Ms;
    int Close_Run_Wait = Close_Run_Wait_Ms;
};

inline constexpr Link_Timing Product_Link_Timing{};
