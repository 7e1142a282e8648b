#pragma once
// The serial port component: one serial line with its settings, events and
// event wait, on POSIX termios.
//
// Device failures the link depends on do not raise: they set ComPort_Error
// (platform/com_port_error.h), and while it is set reads, writes, purges and
// line settings do nothing. A failed open leaves the port closed and tells why
// (Last_Open_Error); it sets ComPort_Error too, so the link's recovery runs.
//
// Events: while the port is open, smThreadSync waits for them on the GUI
// thread itself (a socket notifier and a timer) and runs the steps there; the
// other methods have an event thread wait with poll() and hand each set over
// (smWindowSync: a queued call it waits for; smNone: the steps run on it).
// With thread or window sync, handlers therefore run on the GUI thread,
// never at the same time as timers or other handlers. After Port_Close
// begins, no handler of that open runs any more. An exception from a handler
// is logged and events keep coming.
//
// evTxEmpty: the output is watched after a write only while OnTxEmpty is
// assigned.
//
// Unread input: when an OnRxChar handler leaves bytes waiting, the port does
// not fire again at once (that would spin); after Rx_Refire_Ms it fires again
// if bytes are still waiting, and at once on a hang-up or a stop.
//
// A lost line (hang-up, or EIO/ENXIO from the device) sets ComPort_Error and
// is reported once per open through OnError with ceIO; the port's wait then
// only waits for the close.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

#include <QObject>
#include <QString>
#include <QStringList>

#include "platform/com_port_error.h"
#include "platform/com_port_groups.h"
#include "platform/com_port_line.h"
#include "platform/com_port_types.h"

class QSettings;
class QWidget;
class TComThread;
class Com_Event_Watch;
class TComSetupFrm;
class QTimer;
struct Com_Thread_Link;
struct Com_Async_Read;

// How long unread input waits before evRxChar fires again.
constexpr int Rx_Refire_Ms = 50;
// A read that still misses bytes does not wake for each one: the line's pace
// says when they can all be there, so it sleeps until all but this many can
// have come, then waits for those bytes themselves (poll wakes as one
// arrives). A paced answer costs one sleep and a wake-up or two at its end,
// and the read returns as its last byte arrives. Bytes that come faster than
// the pace (a burst, a buffering adapter) wait at most until then.
constexpr int Rx_Wait_Last_Chars = 1;

class TCustomComPort : public QObject {
    Q_OBJECT

public:
    // Port_Create: defaults, the four groups with their back-pointers, port name "COM1".
    explicit TCustomComPort(QObject* owner = nullptr);
    ~TCustomComPort() override;

    // ---- open and close ----
    void Port_Open();
    void Port_Close();
    bool Connected() const { return connected_; }
    void Port_Set_Connected(bool value);
    // Why the last Port_Open failed (None after a good open) and what to tell the user.
    Port_Open_Error Last_Open_Error() const { return last_open_error_; }
    QString Last_Open_Error_Text() const { return last_open_error_text_; }

    // While loading (Port_Begin_Loading .. Port_Loaded) settings are only stored;
    // Port_Loaded then opens the port when Connected was set.
    void Port_Begin_Loading();
    virtual void Port_Loaded();

    // ---- settings ----
    // A full path (/dev/ttyUSB0); a bare name is looked up under /dev.
    QString Port() const { return port_; }
    void Port_Set_Name(const QString& name);
    QString Device_Path() const;

    TBaudRate BaudRate() const { return baud_rate_; }
    void Set_BaudRate(TBaudRate value);
    int CustomBaudRate() const { return custom_baud_rate_; }
    void Set_CustomBaudRate(int value);
    TStopBits StopBits() const { return stop_bits_; }
    void Set_StopBits(TStopBits value);
    TDataBits DataBits() const { return data_bits_; }
    void Set_DataBits(TDataBits value);
    bool DiscardNull() const { return discard_null_; }
    void Set_DiscardNull(bool value);
    unsigned char EventChar() const { return event_char_; }
    void Set_EventChar(unsigned char value);
    TComEvents Events() const { return events_; }
    void Set_Events(TComEvents value) { events_ = value; }  // used at the next open
    TSyncMethod SyncMethod() const { return sync_method_; }
    // Raises EComPort 14 while open (the value stays).
    void Set_SyncMethod(TSyncMethod value);

    TComParity& Parity() { return parity_; }
    const TComParity& Parity() const { return parity_; }
    TComFlowControl& FlowControl() { return flow_control_; }
    const TComFlowControl& FlowControl() const { return flow_control_; }
    TComTimeouts& Timeouts() { return timeouts_; }
    const TComTimeouts& Timeouts() const { return timeouts_; }
    TComBuffer& Buffer() { return buffer_; }
    const TComBuffer& Buffer() const { return buffer_; }

    // Settings changed inside the bracket are stored at once and applied together
    // when the outermost bracket ends. A new port name still reopens at once.
    void Port_Begin_Update();
    void Port_End_Update();

    // The line settings as they go to the device.
    Port_Line_Settings Line_Settings() const;

    // ---- transfers and device state ----
    // Blocking; returns the bytes transferred (0 while ComPort_Error is set).
    int Port_Write(const void* buffer, int count);
    // Blocks until count bytes came or the read time-outs end it (Timeouts;
    // with ReadInterval n and no totals: n ms after a byte without the next,
    // and never longer than n + Read_Total_Cap_Ms + the line time of count).
    // Bytes that trickle in are waited for at the line's pace (Rx_Wait_Last_Chars).
    int Port_Read(void* buffer, int count);
    // The same read without blocking the caller: what is waiting is taken
    // now, the rest as it comes, and on_done(got) runs on the GUI thread once
    // count bytes came or the same time-outs end the read (at once when that
    // is now; with 0 while ComPort_Error is set). Meanwhile evRxChar feeds the
    // read instead of OnRxChar, and the port holds input back until
    // the rest can have come at the line's pace: a paced answer costs a
    // hand-off or two, not one per byte. A read started while one runs ends
    // that one without its on_done. Without evRxChar watched, the read ends
    // at its time-outs with what came.
    void Port_Read_Async(void* buffer, int count, std::function<void(int got)> on_done);
    bool Port_Read_Running() const { return read_ != nullptr; }
    // An answer of count bytes is due (a request went out): the port hands its
    // bytes over once all can have come at the line's pace, not at the first.
    // A read, a cancel or an input purge drops it; 0 drops it.
    void Port_Expect_Input(int count);
    // Whether the port holds input back for an expected answer or a running
    // read's pace.
    bool Port_Input_Held() const;
    // Whether the running read's bytes have stopped coming: none waits in the
    // driver and none came for quiet_ms (counted from the read's start while
    // none came). False while no read runs.
    bool Port_Read_Quiet(int quiet_ms);
    // Ends a running read without its on_done (a new request, a close);
    // returns the bytes it had taken (0 when none ran).
    int Port_Read_Cancel();
    // Takes what is waiting, up to count bytes, and never waits; returns the
    // bytes taken (0 while ComPort_Error is set).
    int Port_Read_Waiting(void* buffer, int count);
    void Port_Clear_Buffer(bool input, bool output);
    void Port_Abort();
    int Port_Input_Count();
    TComSignals Port_Signals();
    // Reads and clears the line errors; ceIO once after the line was lost.
    // Raises EComPort 10 when the device cannot tell.
    TComErrors Port_Line_Errors();

    // ---- setup dialog, port list, settings store ----
    // Shows TComSetupFrm without blocking; on OK the six values are written
    // back in one update bracket. on_done(accepted) runs after the dialog
    // closed either way. Returns the dialog (it deletes itself when closed).
    TComSetupFrm* Port_Setup_Dialog(std::function<void(bool accepted)> on_done = {}, QWidget* parent = nullptr);
    // The machine's serial ports (full paths, natural order, then ECU_EXTRA_PORTS).
    // No ports is an empty list.
    void Port_Name_List(QStringList& list) const;

    // Basic settings as text: in an ini file under the section objectName(),
    // or in the user's own settings store under key. Raise EComPort 16 / 17
    // when the file cannot be written / read.
    virtual void Port_Save_Registry(const QString& key);
    virtual void Port_Save_Ini(const QString& file_name);
    virtual void Port_Load_Registry(const QString& key);
    virtual void Port_Load_Ini(const QString& file_name);
    // Where the "registry" forms keep their file.
    static QString Registry_File_Name();

    // ---- events ----
    TComNotifyEvent OnAfterOpen;
    TComNotifyEvent OnAfterClose;
    TComNotifyEvent OnBeforeOpen;
    TComNotifyEvent OnBeforeClose;
    TRxCharEvent OnRxChar;
    TRxBufEvent OnRxBuf;  // declared for the published interface; never fired
    TComNotifyEvent OnTxEmpty;
    TComNotifyEvent OnBreak;
    TComNotifyEvent OnRing;
    TComSignalEvent OnCTSChange;
    TComSignalEvent OnDSRChange;
    TComSignalEvent OnRLSDChange;
    TComNotifyEvent OnRxFlag;
    TComErrorEvent OnError;
    TComNotifyEvent OnRx80Full;

protected:
    friend class TComParity;
    friend class TComFlowControl;
    friend class TComTimeouts;
    friend class TComBuffer;
    friend class TComThread;
    friend class Com_Event_Watch;

    // False when the device could not be taken (reason in Last_Open_Error).
    virtual bool Port_Open_Device();
    virtual void Port_Close_Device();
    virtual void Port_Apply_Settings();
    virtual void Port_Apply_Line();
    virtual void Port_Apply_Timeouts();
    virtual void Port_Apply_Buffer();

    // One step per event: calls the handler when one is assigned.
    virtual void Do_After_Open();
    virtual void Do_After_Close();
    virtual void Do_Before_Open();
    virtual void Do_Before_Close();
    virtual void Do_Rx_Char(int count);
    virtual void Do_Tx_Empty();
    virtual void Do_Break();
    virtual void Do_Ring();
    virtual void Do_CTS_Change(bool on);
    virtual void Do_DSR_Change(bool on);
    virtual void Do_RLSD_Change(bool on);
    virtual void Do_Rx_Flag();
    virtual void Do_Error(TComErrors errors);
    virtual void Do_Rx80_Full();

    // Runs the steps of one wake-up of the event wait of open `generation`;
    // does nothing once that open has ended.
    void Event_Thread_Fire(TComEvents events, std::uint64_t generation);
    std::uint64_t Open_Generation() const { return generation_.load(); }

private:
    bool Port_Can_Apply() const;
    void Event_Step(TComEvent event);
    void Note_Line_Lost();
    void Event_Thread_Create();
    // Takes what came for the running read; ends it or says when to look again.
    void Async_Read_Step();
    void Async_Read_Finish();
    void Load_Settings(QSettings& settings);
    void Save_Settings(QSettings& settings) const;

    int fd_ = -1;
    bool connected_ = false;
    bool closing_ = false;
    bool loading_ = false;
    bool loaded_connected_ = false;
    int update_count_ = 0;
    std::atomic<std::uint64_t> generation_{0};
    std::unique_ptr<TComThread> thread_;
    std::unique_ptr<Com_Event_Watch> watch_;  // smThreadSync: the wait on the GUI thread
    // The last write: when it began and how many bytes went.
    std::chrono::steady_clock::time_point written_at_{};
    int written_count_ = 0;
    std::shared_ptr<Com_Thread_Link> link_;
    std::unique_ptr<Com_Async_Read> read_;
    QTimer* read_timer_ = nullptr;
    bool loss_noted_ = false;
    bool loss_reported_ = false;
    bool counts_known_ = false;
    Port_Line_Counts counts_{};
    Port_Open_Error last_open_error_ = Port_Open_Error::None;
    QString last_open_error_text_;

    QString port_ = QStringLiteral("COM1");
    TBaudRate baud_rate_ = TBaudRate::br9600;
    int custom_baud_rate_ = 9600;
    TStopBits stop_bits_ = TStopBits::sbOneStopBit;
    TDataBits data_bits_ = TDataBits::dbEight;
    bool discard_null_ = false;
    unsigned char event_char_ = 0;
    TComEvents events_ = All_Com_Events();
    TSyncMethod sync_method_ = TSyncMethod::smThreadSync;
    TComParity parity_;
    TComFlowControl flow_control_;
    TComTimeouts timeouts_;
    TComBuffer buffer_;
};

// The same port with its settings and events published; adds no behaviour.
class TComPort : public TCustomComPort {
    Q_OBJECT

public:
    explicit TComPort(QObject* owner = nullptr) : TCustomComPort(owner) {}
};
