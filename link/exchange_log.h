#pragma once
// The exchange-error log, a service tool for the link: while Service_Error_Log
// is on, every refused reply, reply time-out and watchdog firing is described
// in a few lines, shown in the log window and appended to "ZK_TxRx.err" in the
// work folder with hexadecimal dumps of the last request and reply. It also
// notes every change of the running state of Timer_Connect and Timer_Sending.
//
// The data bytes of frames that carry the ECU password ('8' and '9') are never
// shown or written: they appear as "**". The file is only ever appended to; a
// write that fails is reported once (again only after a write succeeded) and
// the link goes on.
//
// This is the log's logic; the window (workshop program only) shows it
// through Exchange_Log_View.

#include <QString>
#include <QStringList>
#include <cstdint>

class Link_Driver;

inline constexpr char Exchange_Log_File[] = "ZK_TxRx.err";

// Entry kinds.
enum Exchange_Log_Kind : int {
    Log_Opened = 0,             // the window opened at start
    Log_Unknown_Class = 1,      // good reply to a frame of another class
    Log_Bad_Header_Or_Sum = 2,
    Log_Wrong_Length = 3,
    Log_Time_Out = 10,          // also after a timer change
    Log_Repeated = 11,          // request repeated after a time-out or by the watchdog
    Log_Watchdog_Done = 12,
};

// Collected lines never exceed this many (an entry makes at most six).
inline constexpr int Log_Line_Store_Size = 20;
// The window keeps this many lines, the newest: a link that fails for hours
// must not fill the memory. The file keeps every entry.
inline constexpr int Log_View_Max_Lines = 1000;

// ---- texts, without state ----

// " = 3F h"
QString Log_Hex_Form(int byte);
// " = 43 d"
QString Log_Dec_Form(int number);
// Command '8' (the password record written) or '9' (read) of an ECU family.
bool Is_Password_Frame(std::uint8_t cls, std::uint8_t command);
// Per byte a blank and two upper-case hexadecimal digits. With password set,
// the data bytes show "**": bytes 2 .. count-2 of a whole frame (its last
// byte is the sum), bytes 2 .. count-1 of a cut one.
QString Log_Frame_Dump(const std::uint8_t* bytes, int count, bool password = false, bool whole = true);
// The same for a dump as the main window shows it (the bytes as text): the
// data of a password frame masked; password: the frame answers a password
// request whatever its own bytes say.
QString Log_Mask_Dump_Text(const QString& dump, bool password, bool whole);
// The dump in a line: its first 15 characters and "..." for more than 5 bytes.
QString Log_Short_Dump(const QString& dump, int count);

// What the driver passes for one entry.
struct Log_Entry_Values {
    int Kind = 0;
    int Sum = 0;        // computed over the reply
    int Last_Byte = 0;  // the reply's last byte
    int Expected = 0;
    int Received = 0;
};

// Frame bytes an entry describes.
struct Log_Frames {
    const std::uint8_t* Reply = nullptr;  // Receiv_Buf
    const std::uint8_t* Sent = nullptr;   // Sent_Buf
    int Sending_Quantity = 0;
    QString Tx_Dump;  // the request dump shown
    QString Rx_Dump;  // the reply dump shown
};

// The lines of one entry of kinds 1, 2, 3, 10 and 11 (none for 0 and 12).
QStringList Exchange_Log_Kind_Lines(const Log_Entry_Values& values, const Log_Frames& frames);

// One entry as written: the date-time line (empty: none), the lines (empty
// ones left out), "Tx = " and "Rx = " with count and dump when the dump is
// not empty, and an empty line; CRLF line ends.
QString Exchange_Log_Entry_Text(const QString& date_line, const QStringList& lines, const QString& tx_count,
                                const QString& tx_dump, const QString& rx_count, const QString& rx_dump);

// ---- the log ----

// What the window shows; the logic compares the timer fields with what it
// last showed.
struct Exchange_Log_Fields {
    QString Connect_Timer;    // "True", "False", or empty
    QString Sending_Timer;
    QString Sending_Interval;
    QString Tx_Count;
    QString Tx_Dump;
    QString Rx_Count;
    QString Rx_Dump;
    // Which request and reply the dumps show: the attached driver's count of
    // requests written and of replies read when they were taken. Two
    // exchanges with the same bytes are still two.
    long Tx_Exchange = 0;
    long Rx_Exchange = 0;
};

struct Exchange_Log_State {
    QStringList Lines;             // collected since the last write
    Exchange_Log_Fields Fields;
    Exchange_Log_Fields Written;   // the dumps the file got last
    bool Window_Shown = false;     // set at the first entry; Clear and closing clear it
    bool Periodic_Write = false;   // Button_ZkErr_Save is down
    bool Write_Error_Shown = false;
};

extern Exchange_Log_State Exchange_Log;

// The log window as the logic sees it. Every operation has a do-nothing
// default, so the log works without a window.
class Exchange_Log_View {
public:
    virtual ~Exchange_Log_View() = default;
    // The first entry: show the window; check_tx: Timer_Check_Tx runs.
    virtual void Log_Window_Open(bool /*check_tx*/) {}
    // An entry ends the periodic steps: both timers off, Button_ZkErr_Save up.
    virtual void Periodic_Steps_Stop() {}
    // Step 7 of an entry: the refresh runs again when Button_ZkErr_Apply is down.
    virtual void Refresh_Resume() {}
    virtual void Show_Fields(const Exchange_Log_Fields& /*fields*/) {}
    virtual void Memo_Clear() {}
    virtual void Memo_Add(const QString& /*line*/) {}
    // The log file could not be written (or deleted); called once per failure run.
    virtual void Show_Write_Error(const QString& text);
};

// Binds view (nullptr unbinds); the caller keeps it alive while bound.
void Set_Exchange_Log_View(Exchange_Log_View* view);

// Work_Dir + "ZK_TxRx.err".
QString Exchange_Log_File_Name();

// The only entry point: kind, computed sum, received last byte, expected and
// received counts. Reads the frame buffers and the attached driver's timers.
void Log_Exchange_Error(int kind, int sum, int last_byte, int expected, int received);
void Add_Log_Line(const QString& text);
// The collected lines into the memo, then an empty line.
void Show_Log_Lines();
// Appends an entry to the file (created when missing) and empties the store.
// With the periodic write on, only what is new: the collected lines, and each
// dump when it shows another request or reply than the file got last (nothing
// at all when nothing is new). False when it could not be written.
bool Write_Exchange_Log();
// The dump fields from Sending_Buf and Receiv_Buf (received bytes of it).
void Show_Frame_Dumps(int received, int expected);
// Notes running-state changes of Timer_Connect and Timer_Sending; a change is
// logged at once as a kind-10 entry.
void Check_Link_Timers();

// The refresh step (Timer_ZkErr_ApplyTimer): collected lines shown and
// written; with copy set the main window's frame fields taken (password data
// masked); then Check_Link_Timers.
struct Main_Frame_Texts {
    QString Tx_Count;
    QString Tx_Dump;
    QString Rx_Count;
    QString Rx_Dump;
};
void Exchange_Log_Refresh(const Main_Frame_Texts* copy);
// Button_ZkErr_Clear: fields and memo emptied, the file deleted, the next
// entry opens the window again.
void Exchange_Log_Clear();
// The window was closed or destroyed.
void Exchange_Log_Window_Closed();

// The driver's exchange errors go to Log_Exchange_Error; the timer checks
// read this driver's timers.
void Exchange_Log_Attach(Link_Driver& driver);
// Unbinds and forgets the state (the file stays).
void Exchange_Log_Detach();
// The driver attached, or nullptr.
Link_Driver* Exchange_Log_Driver();
