/*
 * Opens, configures and closes one POSIX serial line, and turns the wake-ups of its event wait
 * into handler calls. Port_Open takes the device, applies the settings, starts a wait if events
 * are watched and reports the modem lines; Port_Close ends the wait before it closes the
 * descriptor. A successful open and its close both raise generation_, and Event_Thread_Fire
 * compares it, so that a late event cannot reach a later open. Line setters store their value
 * first, and Port_Can_Apply decides whether it may go to the device now or has to wait.
 */
#include "platform/com_port.h"

#include <cerrno>
#include <exception>

#include <QDebug>

#include "platform/com_port_device.h"
#include "platform/com_port_thread.h"
#include "platform/com_port_watch.h"

TCustomComPort::TCustomComPort(QObject* owner) : QObject(owner)
{
    parity_.port_ = this;
    flow_control_.port_ = this;
    timeouts_.port_ = this;
    buffer_.port_ = this;
}

TCustomComPort::~TCustomComPort()
{
    try {
        // A handler's exception comes back out of Port_Close and must not leave a destructor.
        // Virtual steps called from here run as this class defines them, since the derived part is
        // already gone.
        Port_Close();
    } catch (const std::exception& e) {
        qWarning("serial port %s: %s", qPrintable(port_), e.what());
    }
    parity_.port_ = nullptr;
    flow_control_.port_ = nullptr;
    timeouts_.port_ = nullptr;
    buffer_.port_ = nullptr;
}

// ---- open and close ----

QString TCustomComPort::Device_Path() const
{
    return port_.startsWith(QLatin1Char('/')) ? port_ : QStringLiteral("/dev/") + port_;
}

bool TCustomComPort::Port_Open_Device()
{
    const QString path = Device_Path();
    int err = 0;
    fd_ = Device_Open(path, last_open_error_, err);
    if (fd_ < 0) {
        last_open_error_text_ = Open_Error_Text(last_open_error_, path, err);
        ComPort_Error = 1;
        return false;
    }
    last_open_error_ = Port_Open_Error::None;
    last_open_error_text_.clear();
    return true;
}

void TCustomComPort::Port_Close_Device()
{
    Device_Close(fd_);
    fd_ = -1;
}

void TCustomComPort::Port_Open()
{
    // closing_ keeps a handler called during Port_Close from opening the port again halfway
    // through.
    if (connected_ || closing_)
        return;
    Do_Before_Open();
    // A port that could not be taken stays closed: no events, nothing written,
    // and the caller can read why.
    if (!Port_Open_Device())
        return;

    connected_ = true;
    // From 0 the first open makes this 1, its close 2 and the next open 3, so an event stamped 1
    // no longer matches.
    ++generation_;
    link_ = std::make_shared<Com_Thread_Link>();
    loss_noted_ = false;
    loss_reported_ = false;
    int err = 0;
    counts_known_ = Device_Line_Counts(fd_, counts_, err) == Device_Result::Ok;

    try {
        Port_Apply_Settings();
    } catch (...) {
        // No event wait exists yet, so closing the device and clearing the state is all there is
        // to undo; the caller gets the exception with the port closed.
        Port_Close_Device();
        connected_ = false;
        link_.reset();
        throw;
    }

    if (!events_.Empty())
        Event_Thread_Create();

    Do_After_Open();
    if (!connected_)
        return;  // a handler closed it again
    const TComSignals lines = Port_Signals();
    Do_CTS_Change(lines.Contains(TComSignal::csCTS));
    Do_DSR_Change(lines.Contains(TComSignal::csDSR));
    Do_RLSD_Change(lines.Contains(TComSignal::csRLSD));
}

void TCustomComPort::Event_Thread_Create()
{
    if (sync_method_ == TSyncMethod::smThreadSync) {
        watch_ = std::make_unique<Com_Event_Watch>(this, fd_, events_, generation_.load(), buffer_.InputSize(), link_);
        return;
    }
    thread_ = std::make_unique<TComThread>(this, fd_, events_, sync_method_, generation_.load(),
                                           buffer_.InputSize(), link_);
    thread_->start();
}

void TCustomComPort::Port_Close()
{
    if (!connected_ || closing_)
        return;
    closing_ = true;
    // Events of this open still queued for the GUI thread are dropped from here on.
    ++generation_;
    // One try covers all four calls: a throw skips those after it. The exception is kept until the
    // port is closed, then raised in place of OnAfterClose.
    std::exception_ptr failure;
    try {
        Do_CTS_Change(false);
        Do_DSR_Change(false);
        Do_RLSD_Change(false);
        Do_Before_Close();
    } catch (...) {
        failure = std::current_exception();  // the port is closed whatever a handler does
    }
    Port_Abort();
    Port_Read_Cancel();
    // Both kinds of wait use the descriptor, so they have to end before it is closed; the system
    // may give the same number to the next file opened.
    thread_.reset();  // stops the thread and waits for its end
    Com_Event_Watch::Retire(std::move(watch_));
    Port_Close_Device();
    connected_ = false;
    closing_ = false;
    link_.reset();
    if (failure)
        std::rethrow_exception(failure);
    Do_After_Close();
}

void TCustomComPort::Port_Set_Connected(bool value)
{
    if (loading_) {
        loaded_connected_ = value;
        return;
    }
    if (value == connected_)
        return;
    if (value)
        Port_Open();
    else
        Port_Close();
}

void TCustomComPort::Port_Begin_Loading()
{
    loading_ = true;
}

void TCustomComPort::Port_Loaded()
{
    loading_ = false;
    if (!loaded_connected_)
        return;
    // Cleared before the open, so that a second Port_Loaded does not open the port again.
    loaded_connected_ = false;
    try {
        Port_Open();
    } catch (const std::exception& e) {
        qWarning("serial port %s: %s", qPrintable(port_), e.what());
    }
}

// ---- settings ----

void TCustomComPort::Port_Set_Name(const QString& name)
{
    if (name == port_)
        return;
    port_ = name;
    if (connected_ && !loading_) {
        Port_Close();
        Port_Open();
    }
}

void TCustomComPort::Set_BaudRate(TBaudRate value)
{
    if (value == baud_rate_)
        return;
    baud_rate_ = value;
    // Does nothing while the port is closed, loading or in an update bracket; the stored value
    // then goes out with Port_Apply_Settings. The other line setters use the same call.
    Port_Apply_Line();
}

void TCustomComPort::Set_CustomBaudRate(int value)
{
    if (value == custom_baud_rate_)
        return;
    custom_baud_rate_ = value;
    Port_Apply_Line();
}

void TCustomComPort::Set_StopBits(TStopBits value)
{
    if (value == stop_bits_)
        return;
    stop_bits_ = value;
    Port_Apply_Line();
}

void TCustomComPort::Set_DataBits(TDataBits value)
{
    if (value == data_bits_)
        return;
    data_bits_ = value;
    Port_Apply_Line();
}

void TCustomComPort::Set_DiscardNull(bool value)
{
    if (value == discard_null_)
        return;
    discard_null_ = value;
    Port_Apply_Line();
}

void TCustomComPort::Set_EventChar(unsigned char value)
{
    if (value == event_char_)
        return;
    event_char_ = value;
    Port_Apply_Line();
}

void TCustomComPort::Set_SyncMethod(TSyncMethod value)
{
    if (value == sync_method_)
        return;
    // The running wait was built for one method, so a change has to wait for a close. The test
    // above lets the current value pass even while open.
    if (connected_ && !loading_)
        throw EComPort(ComPort_Msg_Set_While_Open);
    sync_method_ = value;
}

void TCustomComPort::Port_Begin_Update()
{
    ++update_count_;
}

void TCustomComPort::Port_End_Update()
{
    // An End without a Begin is ignored. With two Begins the first End takes the count from 2 to 1
    // and applies nothing, the second from 1 to 0 and applies all.
    if (update_count_ == 0)
        return;
    if (--update_count_ == 0)
        Port_Apply_Settings();
}

Port_Line_Settings TCustomComPort::Line_Settings() const
{
    Port_Line_Settings s;
    s.BaudRate = baud_rate_;
    s.CustomBaudRate = custom_baud_rate_;
    s.DataBits = data_bits_;
    s.StopBits = stop_bits_;
    s.Parity = parity_.Bits();
    s.Parity_Check = parity_.Check();
    s.OutCTSFlow = flow_control_.OutCTSFlow();
    s.ControlDTR = flow_control_.ControlDTR();
    s.ControlRTS = flow_control_.ControlRTS();
    s.XonXoffOut = flow_control_.XonXoffOut();
    s.XonXoffIn = flow_control_.XonXoffIn();
    s.XonChar = flow_control_.XonChar();
    s.XoffChar = flow_control_.XoffChar();
    return s;
}

// ---- apply steps ----

bool TCustomComPort::Port_Can_Apply() const
{
    return connected_ && fd_ >= 0 && update_count_ == 0 && !loading_;
}

void TCustomComPort::Port_Apply_Settings()
{
    Port_Apply_Buffer();
    Port_Apply_Line();
    Port_Apply_Timeouts();
}

void TCustomComPort::Port_Apply_Buffer()
{
    // The kernel's buffers have a fixed size; InputSize still sets the level of
    // evRx80Full for the next open.
}

void TCustomComPort::Port_Apply_Line()
{
    if (!Port_Can_Apply() || ComPort_Error)
        return;
    termios current{};
    if (::tcgetattr(fd_, &current) != 0)
        throw EComPort(ComPort_Msg_Set_State, errno);
    const Port_Line_Plan plan = Make_Line_Plan(current, Line_Settings());
    if (::tcsetattr(fd_, TCSANOW, &plan.Tio) != 0)
        throw EComPort(ComPort_Msg_Set_State, errno);
    int err = 0;
    // Comes after tcsetattr, which writes the speeds held in plan.Tio and would replace a custom
    // rate set earlier.
    if (plan.Custom_Rate > 0 && !Device_Set_Custom_Rate(fd_, plan.Custom_Rate, err))
        throw EComPort(ComPort_Msg_Set_State, err);
    Device_Set_Modem_Lines(fd_, plan.Dtr_On, plan.Rts_On);
}

void TCustomComPort::Port_Apply_Timeouts()
{
    // Our reads and writes take the time-outs from Timeouts() at each call;
    // there is nothing to hand to the device.
}

// ---- events ----

void TCustomComPort::Note_Line_Lost()
{
    // Acts once per open, until Port_Open clears loss_noted_: if ComPort_Error is reset meanwhile,
    // further events of the same open do not set it again here.
    if (loss_noted_ || !link_ || !link_->line_lost)
        return;
    loss_noted_ = true;
    ComPort_Error = 1;
}

void TCustomComPort::Event_Thread_Fire(TComEvents events, std::uint64_t generation)
{
    // Must come before Note_Line_Lost and the read, or an event of an ended open would act on the
    // present one.
    if (generation != generation_.load() || !connected_)
        return;
    Note_Line_Lost();
    if (read_ && ComPort_Error)
        Async_Read_Finish();  // the line went while an answer came: it ends now with what came
    for (TComEvent event : Event_Step_Order) {
        if (!events.Contains(event))
            continue;
        // A handler may have closed or reopened the port.
        if (generation != generation_.load() || !connected_)
            return;
        try {
            Event_Step(event);
        } catch (const std::exception& e) {
            qWarning("serial port %s: event handler failed: %s", qPrintable(port_), e.what());
        } catch (...) {
            qWarning("serial port %s: event handler failed", qPrintable(port_));
        }
    }
}

void TCustomComPort::Event_Step(TComEvent event)
{
    switch (event) {
    case TComEvent::evError: {
        const TComErrors errors = Port_Line_Errors();
        if (!errors.Empty())
            Do_Error(errors);
        break;
    }
    case TComEvent::evRxChar: {
        if (read_) {
            Async_Read_Step();
            break;
        }
        // Counted afresh, as the bytes may have been read since the wake-up; with none left
        // OnRxChar is not called.
        const int count = Port_Input_Count();
        if (count > 0)
            Do_Rx_Char(count);
        break;
    }
    case TComEvent::evTxEmpty:
        Do_Tx_Empty();
        break;
    case TComEvent::evBreak:
        Do_Break();
        break;
    case TComEvent::evRing:
        Do_Ring();
        break;
    case TComEvent::evCTS:
        // Reads the line as it is now, not as it was at the event: two quick changes can report
        // the same level twice.
        Do_CTS_Change(Port_Signals().Contains(TComSignal::csCTS));
        break;
    case TComEvent::evDSR:
        Do_DSR_Change(Port_Signals().Contains(TComSignal::csDSR));
        break;
    case TComEvent::evRxFlag:
        Do_Rx_Flag();
        break;
    case TComEvent::evRLSD:
        Do_RLSD_Change(Port_Signals().Contains(TComSignal::csRLSD));
        break;
    case TComEvent::evRx80Full:
        Do_Rx80_Full();
        break;
    }
}

void TCustomComPort::Do_After_Open()
{
    if (OnAfterOpen)
        OnAfterOpen(this);
}

void TCustomComPort::Do_After_Close()
{
    // connected_ and closing_ are already false, so the handler may call Port_Open.
    if (OnAfterClose)
        OnAfterClose(this);
}

void TCustomComPort::Do_Before_Open()
{
    // Runs before the port name and settings are read, so what the handler changes counts for this
    // open.
    if (OnBeforeOpen)
        OnBeforeOpen(this);
}

void TCustomComPort::Do_Before_Close()
{
    // The device is still open here, but closing_ makes Port_Open and Port_Close do nothing.
    if (OnBeforeClose)
        OnBeforeClose(this);
}

void TCustomComPort::Do_Rx_Char(int count)
{
    if (OnRxChar)
        OnRxChar(this, count);
}

void TCustomComPort::Do_Tx_Empty()
{
    if (OnTxEmpty)
        OnTxEmpty(this);
}

void TCustomComPort::Do_Break()
{
    if (OnBreak)
        OnBreak(this);
}

void TCustomComPort::Do_Ring()
{
    if (OnRing)
        OnRing(this);
}

void TCustomComPort::Do_CTS_Change(bool on)
{
    // Also called with the level after an open and with false at the start of a close, whatever
    // the line says; the DSR and RLSD steps alike.
    if (OnCTSChange)
        OnCTSChange(this, on);
}

void TCustomComPort::Do_DSR_Change(bool on)
{
    if (OnDSRChange)
        OnDSRChange(this, on);
}

void TCustomComPort::Do_RLSD_Change(bool on)
{
    if (OnRLSDChange)
        OnRLSDChange(this, on);
}

void TCustomComPort::Do_Rx_Flag()
{
    if (OnRxFlag)
        OnRxFlag(this);
}

void TCustomComPort::Do_Error(TComErrors errors)
{
    // Event_Step calls this only with at least one error in the set.
    if (OnError)
        OnError(this, errors);
}

void TCustomComPort::Do_Rx80_Full()
{
    if (OnRx80Full)
        OnRx80Full(this);
}
