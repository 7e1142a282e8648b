#include "link/link_driver.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <optional>
#include <utility>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/user_message.h"
#include "frame/settings.h"
#include "link/exchange_log.h"
#include "link/colour_values.h"
#include "link/exchange_scripts.h"
#include "link/exchange_transfer.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/port_opening.h"
#include "link/reply_check.h"
#include "link/reply_ticks.h"
#include "link/request_codes.h"
#include "link/request_builders.h"
#include "link/status_messages.h"
#include "link/watchdog_messages.h"
#include "platform/com_port.h"
#include "platform/serial_port_list.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"
#include "record/ecu_image.h"

Link_Driver* ECU_Link = nullptr;

namespace {

constexpr int Default_Reply_Delay_Ms = 60;

bool Service_Display_On()
{
    return Settings && Settings->Service_Display;
}

bool Error_Log_On()
{
    return Settings && Settings->Service_Error_Log;
}

QString Port_Name()
{
    return Settings ? Settings->Port_Name : QString();
}

Link_Host& Host()
{
    return Link_Host_Get();
}

}  // namespace

int Send_Delay_Ms()
{
    const int delay = Settings ? Settings->Reply_Delay : Default_Reply_Delay_Ms;
    return std::max(delay, 1);
}

void Send_Frame()
{
    Set_Script_Stop_Flag(true);
    if (Sending_Quantity < 3)
        return;  // no builder makes such a frame; never write outside it
    Sending_Buf[Sending_Quantity - 1] = Frame_Sum(Sending_Buf, Sending_Quantity - 1);
    if (ECU_Link)
        ECU_Link->Queue_Request();
    Sending_Ready = 1;
}

Link_Driver::Link_Driver(TComPort& port, const Link_Timing& timing, QObject* parent)
    : QObject(parent),
      ComPort(port),
      Timing(timing),
      Timer_Sending(new TTimer(this)),
      Timer_Connect(new TTimer(this)),
      Timer_Check_Tx(new TTimer(this)),
      Timer_Wait(new TTimer(this)),
      Timer_Tc(new TTimer(this))
{
    // Every exchange waits on the send timer: due to the microsecond, not at
    // the event loop's next whole millisecond.
    Timer_Sending->Set_Precise(true);
    Timer_Sending->Set_Interval(timing.Sending_Start);
    Timer_Connect->Set_Interval(timing.Watchdog);
    Timer_Check_Tx->Set_Interval(timing.Check_Tx);
    Timer_Wait->Set_Interval(timing.Script_Wait);
    Timer_Tc->Set_Interval(timing.Watchdog_Indicator);
    ComPort.Timeouts().Set_ReadInterval(timing.Read_Interval);
    ECU_Link = this;
}

Link_Driver::~Link_Driver()
{
    if (bound_) {
        ComPort.OnAfterOpen = nullptr;
        ComPort.OnAfterClose = nullptr;
        ComPort.OnRxChar = nullptr;
    }
    if (ECU_Link == this)
        ECU_Link = nullptr;
}

void Link_Driver::Bind_Events()
{
    ComPort.OnAfterOpen = [this](QObject*) { ComPortAfterOpen(); };
    ComPort.OnAfterClose = [this](QObject*) { ComPortAfterClose(); };
    ComPort.OnRxChar = [this](QObject*, int) { ComPortRxChar(); };
    Timer_Sending->OnTimer = [this] { Timer_SendingTimer(); };
    Timer_Connect->OnTimer = [this] { Timer_ConnectTimer(); };
    Timer_Check_Tx->OnTimer = [this] { Timer_Check_TxTimer(); };
    Timer_Wait->OnTimer = [this] { Timer_WaitTimer(); };
    Timer_Tc->OnTimer = [this] { Timer_TcTimer(); };
    bound_ = true;
}

void Link_Driver::Open_Configured_Port()
{
    const QString name = Port_Name();
    if (Port_Exists(name)) {
        QString reason;
        if (Open_Port_Named(ComPort, name, reason)) {
            Forget_Port_Failure();
            return;
        }
        Tell_Port_Failure(reason, false);
    }
    if (ComPort.Connected())
        return;
    Show_Port_Closed();
    // A configured port that is missing or cannot be opened now is tried
    // again by the send timer's recovery, as a lost one is.
    if (!name.isEmpty()) {
        ComPort_Error = 1;
        Timer_Sending->Set_Interval(Timing.Reply_Time_Out);
        Timer_Sending->Set_Enabled(true);
    }
}

void Link_Driver::Set_Reply_Handler(std::uint8_t frame_class, Reply_Handlers handlers)
{
    reply_handlers_[frame_class] = std::move(handlers);
}

const Reply_Handlers* Link_Driver::Reply_Handler(std::uint8_t frame_class) const
{
    const auto it = reply_handlers_.find(frame_class);
    return it != reply_handlers_.end() ? &it->second : nullptr;
}

void Link_Driver::Log(int kind, int sum, int last, int count, int expected)
{
    if (Error_Log_On() && On_Exchange_Error)
        On_Exchange_Error(Exchange_Error{kind, sum, last, count, expected});
}

void Link_Driver::Service_Frame_Text(Service_Frame which, const std::uint8_t* bytes, int count)
{
    // A password frame, or the answer to one, never shows its data in clear.
    const bool password = Is_Password_Frame(Sent_Buf[0], Sent_Buf[1]);
    const bool whole = which == Service_Frame::Tx || count == Receiv_Quantity;
    Host().Show_Service_Frame(which, count, Log_Frame_Dump(bytes, count, password, whole));
}

void Link_Driver::Queue_Request()
{
    if (Pending_Command == 0) {
        Timer_Sending->Set_Enabled(false);
        Timer_Sending->Set_Interval(Send_Delay_Ms());
    }
    Timer_Sending->Set_Enabled(true);
}

void Link_Driver::Arm_Watchdog()
{
    // While the port is closed there is nothing to watch, and a running
    // watchdog would keep the send timer from opening the port again.
    if (Port_Opened)
        Timer_Connect->Set_Enabled(true);
}

void Link_Driver::Timer_SendingTimer()
{
    // Port recovery: only a listed port is opened again, and nothing else
    // happens on this tick. While a port search runs or is about to, the port
    // is the search's: it opens the ports in turn and shows why one cannot be
    // used, so the two never take the port from each other.
    if (ComPort_Error && !Timer_Connect->Enabled()) {
        const QString name = Port_Name();
        if (!Port_Searching && !Host().Port_Search_Active() && Port_Exists(name)) {
            ++Counters.Port_Reopens;
            QString reason;
            if (Open_Port_Named(ComPort, name, reason))
                Forget_Port_Failure();
            else
                Tell_Port_Failure(reason, false);
        }
        return;
    }
    // The reply time-out runs from the write, also while a reply comes in.
    // One still coming is waited for while its bytes keep coming; once the
    // line is quiet it is short, and the request goes out again now.
    if (ComPort.Port_Read_Running()) {
        if (!ComPort.Port_Read_Quiet(Timing.Reply_Quiet)) {
            Timer_Sending->Set_Interval(Timing.Reply_Quiet);
            Timer_Sending->Set_Enabled(true);
            return;
        }
        rx_count_ += ComPort.Port_Read_Cancel();
        Refuse_Short();
        if (ComPort_Error) {
            Port_Lost();
            return;
        }
        if (!Port_Opened)
            return;
    }
    // An answer the port still holds back for the line's pace is coming:
    // read it now, and wait for it as for any reply coming in.
    if (awaiting_reply_ && !reply_refused_ && ComPort.Port_Input_Held()) {
        ComPortRxChar();
        if (ComPort.Port_Read_Running()) {
            Timer_Sending->Set_Interval(Timing.Reply_Quiet);
            Timer_Sending->Set_Enabled(true);
            return;
        }
    }
    // Probing: a new probe of the other class on every tick.
    if (Sending_Buf[1] == '!') {
        Send_Connect_Probe();
        Send_Request();
        return;
    }
    if (Quiet_Still_Owed())
        return;
    Timer_Sending->Set_Enabled(false);
    if (Sending_Buf[0] == Class_Chain || Sending_Ready) {
        Send_Request();
        return;
    }
    // The reply did not come in time: the rules of the frame's class.
    Log(10);
    const Reply_Handlers* handlers = Reply_Handler(Sent_Buf[0]);
    if (handlers && handlers->Time_Out && handlers->Time_Out(Sent_Buf[1]))
        Send_Request();
    Next_Command_Move_Up();
    Log(11);
}

bool Link_Driver::Quiet_Still_Owed()
{
    // Only once a reply was taken: a request still waiting for its own
    // reply goes out again by the time-out as before. The other answer
    // begins within the time-out of the write again; a line that never
    // goes quiet (noise) holds the next request no longer than twice that.
    if (!quiet_owed_ || awaiting_reply_)
        return false;
    using namespace std::chrono;
    const auto now = steady_clock::now();
    const auto quiet_at = last_rx_at_ + milliseconds(Timing.Reply_Quiet);
    const auto bound = written_again_at_ + milliseconds(2 * Timing.Reply_Time_Out + Timing.Reply_Quiet);
    const auto until = std::min(quiet_at, bound);
    if (now >= until) {
        quiet_owed_ = false;
        return false;
    }
    const auto rest = duration_cast<milliseconds>(until - now).count() + 1;
    Timer_Sending->Set_Interval(static_cast<int>(rest));
    Timer_Sending->Set_Enabled(true);
    return true;
}

void Link_Driver::Send_Request()
{
    const bool resend = !Sending_Ready;
    Sending_Ready = 0;
    std::memcpy(Sent_Buf, Sending_Buf, Sending_Quantity);
    if (Port_Opened)
        if (const std::optional<unsigned> colour = exchange_lamp_.Request())
            Host().Show_Exchange_Colour(*colour);
    if (Service_Display_On() || Error_Log_On()) {
        Host().Show_Service_Indicator(Service_Indicator::Exchange, Colour_Value::Blue);
        Service_Frame_Text(Service_Frame::Tx, Sent_Buf, Sending_Quantity);
    }
    if (!ComPort.Connected())
        return;
    // Whatever came while no request waited (a late answer, or one still
    // coming in) is not the reply to this one.
    ComPort.Port_Read_Cancel();
    ComPort.Port_Clear_Buffer(true, false);
    if (!ComPort_Error)
        ComPort.Port_Write(Sent_Buf, Sending_Quantity);
    if (ComPort_Error) {
        Port_Lost();
        return;
    }
    awaiting_reply_ = true;
    reply_refused_ = false;
    rx_count_ = 0;
    ComPort.Port_Expect_Input(std::clamp(Receiv_Quantity, 0, Receiv_Buf_Size));
    ++request_serial_;
    ++Counters.Requests_Written;
    quiet_owed_ = false;
    written_again_ = resend;
    if (resend) {
        ++Counters.Resends;
        written_again_at_ = std::chrono::steady_clock::now();
    }
    Timer_Sending->Set_Interval(Timing.Reply_Time_Out);
    Timer_Sending->Set_Enabled(true);
    if (On_Request_Written)
        On_Request_Written(Sent_Buf, Sending_Quantity, resend);
}

void Link_Driver::ComPortRxChar()
{
    if (!Port_Opened)
        return;
    if (!awaiting_reply_ || reply_refused_) {
        // No request waits, or its reply was refused: a late answer, the rest
        // of a refused one, or noise; never dispatched.
        ++Counters.Stray_Reads;
        last_rx_at_ = std::chrono::steady_clock::now();
        ComPort.Port_Clear_Buffer(true, false);
        if (ComPort_Error)
            Port_Lost();
        return;
    }
    // The reply time-out keeps running: a reply that stops half way is
    // called off by it, not by the port's read interval.
    if (rx_count_ == 0)
        rx_expected_ = std::clamp(Receiv_Quantity, 0, Receiv_Buf_Size);
    Read_Reply_Rest();
}

void Link_Driver::Read_Reply_Rest()
{
    // The rest of the answer is read as it comes: the GUI thread goes back to
    // its events meanwhile, and the reply is checked once it is whole.
    ComPort.Port_Read_Async(Receiv_Buf + rx_count_, rx_expected_ - rx_count_,
                            [this](int got) { Reply_Read(std::max(got, 0)); });
}

void Link_Driver::Reply_Read(int got)
{
    // The reply delay is the pause after the ECU's answer: it counts from the
    // read's end (the answer's last byte), so the handling below does not
    // lengthen it.
    Timer_Sending->Count_From(std::chrono::steady_clock::now());
    struct Count_From_Now {
        TTimer* timer;
        ~Count_From_Now() { timer->Count_From(std::nullopt); }
    } const count_from_now{Timer_Sending};
    rx_count_ = std::min(rx_count_ + got, Receiv_Buf_Size);
    if (ComPort_Error) {
        Port_Lost();
        return;
    }
    if (rx_count_ < rx_expected_) {
        // The read's own time-outs ended it: the line went quiet.
        Refuse_Short();
        // Still the reply time-out from the write: the request goes out again then.
        Timer_Sending->Set_Enabled(true);
        return;
    }
    Take_Reply();
}

void Link_Driver::Refuse_Short()
{
    const int count = std::min(rx_count_, rx_expected_);
    rx_count_ = 0;
    reply_refused_ = true;
    ++Counters.Refused_Length;
    if (Service_Display_On() || Error_Log_On())
        Service_Frame_Text(Service_Frame::Rx, Receiv_Buf, count);
    Log(3, 0, count > 0 ? Receiv_Buf[count - 1] : 0, count, rx_expected_);
    // The input is left as it is: what still comes is not read.
    Reply_Ticks().Run();
}

void Link_Driver::Take_Reply()
{
    for (;;) {
        const int expected = rx_expected_;
        const int count = expected;
        // What waits behind the reply. The start of another answer to the
        // same request (a late answer, followed at once by the answer to the
        // resend) leaves it good; anything else makes it long. Counted first:
        // a read that finds nothing waits in the kernel for bytes it is still
        // handing over, a sleep of the GUI thread on many answers.
        if (rx_count_ < Receiv_Buf_Size && ComPort.Port_Input_Count() > 0)
            rx_count_ += ComPort.Port_Read_Waiting(Receiv_Buf + rx_count_, Receiv_Buf_Size - rx_count_);
        if (ComPort_Error) {
            Port_Lost();
            return;
        }
        // Only a reply that is good by itself can be made long by what follows
        // it; a bad one is searched for the answer below.
        const int behind = rx_count_ - count;
        const bool trailing = behind > 0
                              && Check_Reply(Receiv_Buf, count, expected, Sent_Buf, false) == Reply_Verdict::Good
                              && Answer_Start(Receiv_Buf + count, behind, 0, Sent_Buf) != 0;
        if (Service_Display_On() || Error_Log_On())
            Service_Frame_Text(Service_Frame::Rx, Receiv_Buf, count);
        const int sum = count > 0 ? Frame_Sum(Receiv_Buf, count - 1) : 0;
        const int last = count > 0 ? Receiv_Buf[count - 1] : 0;

        const Reply_Verdict verdict = Check_Reply(Receiv_Buf, count, expected, Sent_Buf, trailing);
        if (verdict == Reply_Verdict::Wrong_Length) {
            rx_count_ = 0;
            reply_refused_ = true;
            ++Counters.Refused_Length;
            Log(3, 0, last, count, expected);
            if (trailing)
                ComPort.Port_Clear_Buffer(true, false);  // the rest of a long reply
            if (ComPort_Error) {
                Port_Lost();
                return;
            }
            Timer_Sending->Set_Enabled(true);  // still the reply time-out: the request goes out again
            Reply_Ticks().Run();
            return;
        }

        if (verdict == Reply_Verdict::Good) {
            rx_count_ = 0;
            awaiting_reply_ = false;
            // Taken after the request went out again: this may be the late
            // answer to the first write, with the answer to the second still
            // to come. That one must not pass for the answer to the next.
            quiet_owed_ = written_again_;
            last_rx_at_ = std::chrono::steady_clock::now();
            ++Counters.Good_Replies;
            if (behind > 0)
                ++Counters.Stray_Reads;  // the other answer is dropped below
            // The handler builds the next request and arms the send timer
            // for it; nothing of the reply time-out is left. A request put
            // aside for a pending command waits the whole time-out, also
            // when the reply was waited for beyond it.
            Timer_Sending->Set_Enabled(false);
            Timer_Sending->Set_Interval(Timing.Reply_Time_Out);
            if (const std::optional<unsigned> colour = exchange_lamp_.Good_Reply())
                Host().Show_Exchange_Colour(*colour);
            if (Service_Display_On())
                Host().Show_Service_Indicator(Service_Indicator::Exchange, Colour_Value::Lime);
            if (Petrol_Mode_Owed && Is_Plain_Petrol_Mode_Frame(Sent_Buf))
                Petrol_Mode_Owed = false;
            const Reply_Handlers* handlers = Reply_Handler(Sent_Buf[0]);
            if (handlers && handlers->Reply)
                handlers->Reply();
            else
                Log(1, sum, last, count, expected);
            // A request that waited behind one taken now has the slot.
            Next_Command_Move_Up();
            ComPort.Port_Clear_Buffer(true, true);
            if (ComPort_Error) {
                Port_Lost();
                return;
            }
            Timer_Sending->Set_Enabled(true);
            Reply_Ticks().Run();
            return;
        }

        if (verdict == Reply_Verdict::Wrong_Header)
            ++Counters.Refused_Header;
        else
            ++Counters.Refused_Sum;
        Log(2, sum, last, count, expected);
        if (last != sum && Service_Display_On())
            Service_Frame_Text(Service_Frame::Rx_Error, Receiv_Buf, count);
        // The answer may begin inside what was read, behind the rest of an
        // earlier answer or noise: read on from there. Otherwise nothing
        // more is read until the request goes out again.
        const int from = Answer_Start(Receiv_Buf, rx_count_, 1, Sent_Buf);
        if (from < rx_count_) {
            std::memmove(Receiv_Buf, Receiv_Buf + from, static_cast<std::size_t>(rx_count_ - from));
            rx_count_ -= from;
        } else {
            rx_count_ = 0;
            reply_refused_ = true;
            ComPort.Port_Clear_Buffer(true, true);
            if (ComPort_Error) {
                Port_Lost();
                return;
            }
        }
        Timer_Sending->Set_Enabled(true);  // still the reply time-out: the request goes out again
        const long serial = request_serial_;
        Reply_Ticks().Run();
        // A tick may have closed the port or written another request.
        if (!Port_Opened || !awaiting_reply_ || reply_refused_ || serial != request_serial_ || rx_count_ == 0)
            return;
        if (rx_count_ < rx_expected_) {
            Read_Reply_Rest();
            return;
        }
    }
}

void Link_Driver::Timer_ConnectTimer()
{
    ++Counters.Watchdog_Firings;
    if (Service_Display_On()) {
        Host().Show_Service_Indicator(Service_Indicator::Watchdog, Colour_Value::Blue);
        Timer_Tc->Set_Enabled(true);
    }
    Timer_Sending->Set_Enabled(false);
    Drop_Queued_Requests();
    awaiting_reply_ = false;  // an answer to the dropped request is late from now on
    ComPort.Port_Read_Cancel();
    Log(11);

    if (ECU_Connected) {
        ComPortAfterOpen();
    } else if (Loader_Mode) {
        if (const Reply_Handlers* loader = Reply_Handler(Class_Loader); loader && loader->Restart)
            loader->Restart();
    } else {
        Start_Connect_Script();
        Send_Connect_Probe();
    }

    if (Loader_Mode && Connect_Error_Shown) {
        // The boot loader's failure step runs at every firing, not only the first.
        if (const Reply_Handlers* handlers = Reply_Handler(Sent_Buf[0]); handlers && handlers->Broken)
            handlers->Broken();
    } else if (!Connect_Error_Shown) {
        Host().Transfer_Broken();
        Connect_Error_Shown = true;
        if (const Reply_Handlers* handlers = Reply_Handler(Sent_Buf[0]); handlers && handlers->Broken) {
            handlers->Broken();
        } else {
            const QString key = Watchdog_Message_Key(Sent_Buf[0], Sent_Buf[1]);
            if (!key.isEmpty()) {
                Show_Msg_OK(key, Current_Profile().Lost_Transfer_Severity);
                Connect_Error_Shown = false;
            }
        }
        if (Wizard_Open)
            Host().Wizard_Event(Wizard_Link_Event::Step_Back);
    }
    Log(12);
}

void Link_Driver::Timer_Check_TxTimer()
{
    // An answer on its way ends its read by itself, whole or by the read's time-outs.
    if (ComPort.Port_Read_Running())
        return;
    if (!Timer_Sending->Enabled() || !Timer_Connect->Enabled()) {
        Timer_Sending->Set_Enabled(true);
        Timer_Connect->Set_Enabled(true);
    }
}

void Link_Driver::Timer_WaitTimer()
{
    Timer_Wait->Set_Enabled(false);
}

void Link_Driver::Timer_TcTimer()
{
    Host().Show_Service_Indicator(Service_Indicator::Watchdog, Colour_Value::Lime);
    Timer_Tc->Set_Enabled(false);
}

void Link_Driver::ComPortAfterOpen()
{
    if (!ComPort.Connected()) {
        ComPortAfterClose();
        return;
    }
    Set_Disconnected();
    Port_Opened = true;
    // The port that opened: the configured one, or the one a port search tries.
    Host().Show_Port_Status(
        {ComPort.Port() + QLatin1Char(' ') + Lang_Text(QStringLiteral("Panel_PortStatus_Open")), Colour_Value::Lime,
         Colour_Value::Black});
    Msg_Queue.Count = 0;
    Show_Next_Status_Message();
    if (const Reply_Handlers* loader = Reply_Handler(Class_Loader); Loader_Mode && loader && loader->Restart) {
        loader->Restart();  // the boot loader is polled again, nothing probes the ECU
        Arm_Watchdog();
        return;
    }
    Start_Connect_Script();
}

void Link_Driver::ComPortAfterClose()
{
    Show_Port_Closed();
}

void Link_Driver::Show_Port_Closed()
{
    Set_Disconnected();
    Host().Show_Port_Status(
        {Port_Name() + QLatin1Char(' ') + Lang_Text(QStringLiteral("Panel_PortStatus_Close")), Colour_Value::Red,
         Colour_Value::White});
    Port_Opened = false;
    awaiting_reply_ = false;
    rx_count_ = 0;
    ComPort.Port_Read_Cancel();
    Timer_Check_Tx->Set_Enabled(false);
    Timer_Connect->Set_Enabled(false);
    Timer_Sending->Set_Enabled(true);
}

void Link_Driver::Port_Lost()
{
    ++Counters.Port_Losses;
    Show_Port_Closed();
    if (const Reply_Handlers* loader = Reply_Handler(Class_Loader); Loader_Mode && loader && loader->Port_Lost) {
        loader->Port_Lost();  // the recovery reopens the same port; no search
        return;
    }
    if (!Port_Searching)
        Start_Connect_Script();
    Host().Port_Search_Restart();
}

void Link_Driver::Set_Connected()
{
    Host().Port_Search_Close();
    Timer_Check_Tx->Set_Enabled(true);
    ECU_Connected = true;
    // A petrol-mode request lost with the last connection goes first.
    if (Petrol_Mode_Owed)
        Pending_Command = Cmd_Petrol_Mode;
    Arm_Watchdog();
    // A new connection may report a failed transfer, or a port failure, again.
    Connect_Error_Shown = false;
    Forget_Port_Failure();
    ++Counters.Connections;
    Host().Show_Connect_Status({Configuration.Program_Name, Colour_Value::Lime, Colour_Value::Blue});
    Host().Show_Connection(true);
    if (Wizard_Open)
        Host().Wizard_Event(Wizard_Link_Event::Connected);
}

void Link_Driver::Set_Disconnected()
{
    // Whatever answers next is read again before anything goes back to it.
    if (ECU_Connected)
        ECU_Image_Link_Lost();
    ECU_Connected = false;
    // A write the link lost ends here, unwritten: nothing waits on for an end
    // that will not come (a calibration run puts back again what it was
    // putting back), and a later write may start. What it, or a single
    // value on its way, put in the image is unknown until read again.
    if (Transmit_Busy)
        End_Of_Transmission(false);
    ECU_Image_Write_Broken();
    Set_Script_Transfer_Open(false);
    Timer_Connect->Set_Enabled(false);
    Host().Show_Connect_Status(
        {Lang_Text(QStringLiteral("Panel_ConnectStatus_Not_Connect")), Colour_Value::Red, Colour_Value::White});
    Host().Show_Connection(false);
    Read_All_Data = false;
    Drop_Queued_Requests();
    if (Wizard_Open) {
        Host().Wizard_Event(Wizard_Link_Event::Disconnected);
        Wizard_Open = false;
    }
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/link_driver bindings", Binding,
    ECU_Link);
