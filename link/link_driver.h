#pragma once
#include <chrono>
// The link driver: the port events, the send timer with its reply time-out
// and resend rules, the receive handler that checks every reply and hands it
// to the handler of its family, the connection watchdog and the connected and
// disconnected states. The exchange is a strict request/reply ping-pong on the
// GUI thread: one request is outstanding at a time and each consumed reply
// builds the next one. A reply is read as its bytes come, without blocking the
// GUI thread.
//
// The program's main window owns one driver and hands it the port component;
// the driver owns the link timers. Everything it shows goes through the bound
// Link_Host (link/link_host.h).

#include <QObject>
#include <cstdint>
#include <functional>
#include <map>

#include "link/exchange_lamp.h"
#include "link/link_host.h"
#include "link/link_timing.h"

class TComPort;
class TTimer;

// What the exchange has seen since the driver was made; for the service
// display, the tests and the benchmark.
struct Link_Counters {
    long Requests_Written = 0;
    long Resends = 0;             // a request written again after its time-out
    long Good_Replies = 0;        // replies accepted and dispatched
    long Refused_Length = 0;      // short, long, or followed by more bytes
    long Refused_Header = 0;
    long Refused_Sum = 0;
    long Stray_Reads = 0;         // bytes that came while no request waited, or a second
                                  // answer right behind a good one (dropped)
    long Watchdog_Firings = 0;
    long Port_Losses = 0;
    long Port_Reopens = 0;        // the send timer opened the port again (attempts)
    long Connections = 0;         // Set_Connected
};

// What the driver calls for the frames of one class (byte 0 of the frame
// written). Each program's start-up fills the table (the chain and script
// families through Register_Protocol_Families, link/protocol_families.h; the
// boot loader and the installer's dispatcher with their own entries). A reply
// to a class without a Reply step is logged as a reply to an unknown class.
struct Reply_Handlers {
    // A good reply to a frame of the class.
    std::function<void()> Reply{};
    // The reply time-out went by; command is the frame's (Sent_Buf[1]). True
    // writes the same frame again; false leaves the next request to the step
    // (or, without one, to the watchdog). The boot loader's: a poll (0x81)
    // goes out again, the records 0x83 and 0x86 have steps of their own.
    std::function<bool(std::uint8_t command)> Time_Out{};
    // The watchdog fired while the class runs the exchange in a mode of its
    // own (the boot loader's while Loader_Mode).
    std::function<void()> Restart{};
    // The watchdog fired after a frame of the class: the class's own failure
    // step (the loader closes its file) instead of the watchdog's message.
    std::function<void()> Broken{};
    // The port was lost while the class runs the exchange in a mode of its
    // own: no port search and no probes; Restart follows when the port is back.
    std::function<void()> Port_Lost{};
};

// One refused or unexpected exchange, for the exchange-error log.
struct Exchange_Error {
    int Kind = 0;  // 1 reply to an unknown class, 2 bad header or sum, 3 wrong length,
                   // 10/11 time-out (script and loader frames), 11/12 watchdog
    int Sum = 0;       // the sum computed over the reply
    int Last_Byte = 0; // the reply's last byte
    int Count = 0;     // bytes read
    int Expected = 0;  // Receiv_Quantity
};

class Link_Driver : public QObject {
    Q_OBJECT

public:
    explicit Link_Driver(TComPort& port, const Link_Timing& timing = Product_Link_Timing,
                         QObject* parent = nullptr);
    ~Link_Driver() override;

    TComPort& ComPort;
    const Link_Timing Timing;

    // Timers of the link; all start disabled.
    TTimer* Timer_Sending;   // writes the finished request; otherwise reply time-out and resend
    TTimer* Timer_Connect;   // watchdog
    TTimer* Timer_Check_Tx;  // while connected, keeps Timer_Sending and Timer_Connect running
    TTimer* Timer_Wait;      // waits of the exchange scripts
    TTimer* Timer_Tc;        // service display: the watchdog indicator turns lime again

    // Binds the port's OnAfterOpen, OnAfterClose and OnRxChar and the timers'
    // ticks to the handlers below (the port's events are unbound again when
    // the driver goes).
    void Bind_Events();
    // Start-up: opens Settings->Port_Name when it is listed; otherwise, or
    // when it cannot be opened, the port shows closed and the send timer's
    // recovery opens it once it is there.
    void Open_Configured_Port();

    // Handlers.
    void Timer_SendingTimer();
    void Timer_ConnectTimer();
    void Timer_Check_TxTimer();
    void Timer_WaitTimer();
    void Timer_TcTimer();
    void ComPortRxChar();
    void ComPortAfterOpen();
    void ComPortAfterClose();

    // Send_Frame's part: arm Timer_Sending with the reply delay (left alone
    // while a command is pending).
    void Queue_Request();
    // Copy the finished request to Sent_Buf and write it.
    void Send_Request();
    void Show_Port_Closed();
    // A write, read or purge failed.
    void Port_Lost();
    void Set_Connected();
    void Set_Disconnected();
    // Timer_Connect on, but only while the port is open.
    void Arm_Watchdog();

    // A written request waits for its reply.
    bool Awaiting_Reply() const { return awaiting_reply_; }

    Link_Counters Counters;

    // The dispatch table by frame class: an entry replaces the class's last.
    void Set_Reply_Handler(std::uint8_t frame_class, Reply_Handlers handlers);
    // The class's entry; null when it has none.
    const Reply_Handlers* Reply_Handler(std::uint8_t frame_class) const;

    // The exchange-error log; called only while Service_Error_Log is on.
    std::function<void(const Exchange_Error&)> On_Exchange_Error;
    // Each request on the line, as written; again: the same frame written
    // after its time-out, not built anew. For the tests and the benchmark.
    std::function<void(const std::uint8_t* frame, int count, bool again)> On_Request_Written;

private:
    // Reads the rest of the reply behind the rx_count_ bytes already there.
    void Read_Reply_Rest();
    // A read of the reply has ended with got more bytes.
    void Reply_Read(int got);
    // The reply is whole (rx_count_ >= rx_expected_): check it, dispatch it or
    // refuse it, and look behind a refused one for the answer.
    void Take_Reply();
    // The line went quiet before the reply was whole.
    void Refuse_Short();
    void Log(int kind, int sum = 0, int last = 0, int count = 0, int expected = 0);
    void Service_Frame_Text(Service_Frame which, const std::uint8_t* bytes, int count);

    bool awaiting_reply_ = false;
    Exchange_Lamp exchange_lamp_;
    // The reply to the request written was refused and nothing in it began
    // another: what comes until the request goes out again is not read.
    bool reply_refused_ = false;
    int rx_count_ = 0;     // bytes of the reply in Receiv_Buf so far
    int rx_expected_ = 0;  // its length, taken as its first byte came
    long request_serial_ = 0;  // grows with every request written
    // The request now answered had been written more than once: the other
    // answer to it may still come, so the next request waits for a quiet line.
    bool written_again_ = false;
    bool quiet_owed_ = false;
    std::chrono::steady_clock::time_point written_again_at_{};
    std::chrono::steady_clock::time_point last_rx_at_{};
    // Whether the next request must still wait for the other answer; arms the
    // send timer for the rest of the wait when it must.
    bool Quiet_Still_Owed();
    bool bound_ = false;
    std::map<std::uint8_t, Reply_Handlers> reply_handlers_;
};

// The running link; null while there is none.
extern Link_Driver* ECU_Link;

// Finishes the request in Sending_Buf: stops a running script after the
// action that built it, writes the sum, and queues the frame for Timer_Sending.
void Send_Frame();
// The reply delay as the send timer uses it: the setting, at least 1 ms (a
// timer of interval 0 never fires).
int Send_Delay_Ms();
