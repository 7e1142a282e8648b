/*
 * Turns exchange errors reported by the attached driver into log entries for a bound view and an
 * appended text file. An entry runs from the driver's callback through Log_Exchange_Error, which
 * checks the timers, fills the dump fields from the frame buffers, collects the describing lines,
 * shows them and then writes them. Exchange_Log holds the state these steps share: collected
 * lines, shown fields, the fields last written, and flags. The order matters, because the lines
 * quote the dump fields and writing empties the line store. Exchange_Log_Refresh is the second way
 * in and passes on lines collected since the last write.
 */
#include "link/exchange_log.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

#include "platform/regular_file.h"
#include "frame/language.h"
#include "frame/user_message.h"
#include "frame/work_paths.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "platform/code_page.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

Exchange_Log_State Exchange_Log;

namespace {

constexpr std::uint8_t Password_Write = '8';
constexpr std::uint8_t Password_Read = '9';
// Bytes of a dump shown whole in a line; longer dumps are cut.
constexpr int Short_Dump_Bytes = 5;
// Five bytes of three characters each, a blank and two digits. The mask is two characters wide as
// well, so the cut falls between bytes in a masked dump too.
constexpr int Short_Dump_Chars = 15;

const QString Mask = QStringLiteral("**");
// These texts are also the remembered timer state: Check_Link_Timers compares the fields with
// them, so a field must hold exactly one of them or be empty.
const QString True_Text = QStringLiteral("True");
const QString False_Text = QStringLiteral("False");

Exchange_Log_View Default_View;
Exchange_Log_View* Bound_View = nullptr;
Link_Driver* Log_Driver = nullptr;

Exchange_Log_View& View()
{
    // Callers need no test for a missing window; with none bound the calls land in the base class
    // defaults.
    return Bound_View ? *Bound_View : Default_View;
}

// Which bytes of a password frame are data: from 2 up to the sum of a whole
// frame, or to the end of a cut one.
bool Masked_Byte(int index, int count, bool whole)
{
    // For a count of 6, a whole frame has bytes 2 to 4 masked and shows byte 5, the sum. In a cut
    // frame byte 5 may itself be data, so 2 to 5 are masked.
    return index >= 2 && (whole ? index < count - 1 : index < count);
}

QString Date_Time_Line()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QLocale::system().toString(now.date(), QLocale::ShortFormat) + QLatin1Char(' ')
           + now.time().toString(QStringLiteral("hh:mm:ss"));
}

void Report_Write_Error(const QString& text)
{
    if (Exchange_Log.Write_Error_Shown)
        return;
    // Set before the view is called, so a failure reported from within that call is dropped too.
    // Write_Exchange_Log clears it after a successful write.
    Exchange_Log.Write_Error_Shown = true;
    View().Show_Write_Error(text);
}

bool Same_Tx(const Exchange_Log_Fields& a, const Exchange_Log_Fields& b)
{
    // Count and dump are compared besides the exchange number, because without a driver
    // Stamp_Exchange leaves the numbers as they are.
    return a.Tx_Exchange == b.Tx_Exchange && a.Tx_Count == b.Tx_Count && a.Tx_Dump == b.Tx_Dump;
}

bool Same_Rx(const Exchange_Log_Fields& a, const Exchange_Log_Fields& b)
{
    return a.Rx_Exchange == b.Rx_Exchange && a.Rx_Count == b.Rx_Count && a.Rx_Dump == b.Rx_Dump;
}

// The attached driver's exchanges so far, to tell the dumps of two of them apart.
void Stamp_Exchange(Exchange_Log_Fields& f)
{
    if (!Log_Driver)
        return;
    const Link_Counters& c = Log_Driver->Counters;
    f.Tx_Exchange = c.Requests_Written;
    // Refused replies count as well as good ones: 7 good, 1 of wrong length and 2 with a wrong sum
    // give 10. A time-out adds nothing here, so the periodic write does not take the old reply for
    // a new one.
    f.Rx_Exchange = c.Good_Replies + c.Refused_Length + c.Refused_Header + c.Refused_Sum;
}

bool Reply_Is_Password(const std::uint8_t* reply, int count)
{
    // The request decides first, so a reply whose own header arrived damaged is still masked. The
    // count test keeps leftover bytes of the buffer from being read as a header.
    return Is_Password_Frame(Sent_Buf[0], Sent_Buf[1]) || (count >= 2 && Is_Password_Frame(reply[0], reply[1]));
}

}  // namespace

// ---- texts ----

QString Log_Hex_Form(int byte)
{
    // The mask keeps the result at two digits: 0x13F gives "3F" and -1 gives "FF". Only the digits
    // are put in upper case, not the closing "h".
    return QStringLiteral(" = %1 h").arg(QStringLiteral("%1").arg(byte & 0xFF, 2, 16, QLatin1Char('0')).toUpper());
}

QString Log_Dec_Form(int number)
{
    return QStringLiteral(" = %1 d").arg(number);
}

bool Is_Password_Frame(std::uint8_t cls, std::uint8_t command)
{
    // A frame of class Class_Loader never counts as a password frame, even with '8' or '9' as its
    // command, and is dumped in full.
    return cls != Class_Loader && (command == Password_Write || command == Password_Read);
}

QString Log_Frame_Dump(const std::uint8_t* bytes, int count, bool password, bool whole)
{
    // A whole password frame 01 38 05 06 44 becomes " 01 38 ** ** 44". A count of zero or less
    // leaves the dump empty, and Exchange_Log_Entry_Text then omits its line.
    QString dump;
    for (int i = 0; i < count; ++i) {
        dump += QLatin1Char(' ');
        if (password && Masked_Byte(i, count, whole))
            dump += Mask;
        else
            dump += QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
    }
    return dump;
}

QString Log_Mask_Dump_Text(const QString& dump, bool password, bool whole)
{
    QStringList bytes = dump.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const auto byte_at = [&](int i) { return std::uint8_t(bytes.value(i).toUInt(nullptr, 16)); };
    // Without the password flag the dump's own first two bytes decide. They are never masked, so a
    // dump that was masked before is still recognised and comes out the same.
    if (!password && !(bytes.size() >= 2 && Is_Password_Frame(byte_at(0), byte_at(1))))
        return dump;
    const int count = int(bytes.size());
    QString masked;
    for (int i = 0; i < count; ++i)
        masked += QLatin1Char(' ') + (Masked_Byte(i, count, whole) ? Mask : bytes[i]);
    return masked;
}

QString Log_Short_Dump(const QString& dump, int count)
{
    // The given count decides, not the length of the text. Five bytes stay whole; six become the
    // first five and "...".
    if (count > Short_Dump_Bytes)
        return dump.left(Short_Dump_Chars) + QStringLiteral("...");
    return dump;
}

QStringList Exchange_Log_Kind_Lines(const Log_Entry_Values& values, const Log_Frames& frames)
{
    // Stands in for a missing frame, so that the header comparisons below can read two bytes
    // without testing for null.
    static const std::uint8_t none[2] = {0, 0};
    const std::uint8_t* reply = frames.Reply ? frames.Reply : none;
    const std::uint8_t* sent = frames.Sent ? frames.Sent : none;
    const QString tx_data = Log_Short_Dump(frames.Tx_Dump, frames.Sending_Quantity);
    const QString rx_data = Log_Short_Dump(frames.Rx_Dump, values.Received);

    QStringList lines;
    switch (values.Kind) {
    case Log_Unknown_Class:
        lines << QStringLiteral("First transmitt command dont exist")
              << QStringLiteral("Sending_Buf[1]") + Log_Hex_Form(sent[0]);
        break;
    case Log_Bad_Header_Or_Sum:
        // The first difference found names the entry: header byte 0, then byte 1, and the sum only
        // when both agree. The texts count from 1, so "[1]" is index 0 here.
        if (reply[0] != sent[0]) {
            lines << QStringLiteral("Not equally Rx & Tx buffers [1]")
                  << QStringLiteral("Rx buf [1]") + Log_Hex_Form(reply[0]) + QStringLiteral(" <> Tx buf [1]")
                         + Log_Hex_Form(sent[0]);
        } else if (reply[1] != sent[1]) {
            lines << QStringLiteral("Not equally Rx & Tx buffers [2]")
                  << QStringLiteral("Rx buf [2]") + Log_Hex_Form(reply[1]) + QStringLiteral(" <> Tx buf [2]")
                         + Log_Hex_Form(sent[1]);
        } else {
            lines << QStringLiteral("Not equally KS")
                  << QStringLiteral("Calc KS") + Log_Hex_Form(values.Sum) + QStringLiteral(" <> Receive KS")
                         + Log_Hex_Form(values.Last_Byte);
        }
        break;
    case Log_Wrong_Length:
        lines << QStringLiteral("The quantity of byte is not equal Rx & Tx")
              << QStringLiteral("Expected byte") + Log_Dec_Form(values.Expected) + QStringLiteral(" <> Receive byte")
                     + Log_Dec_Form(values.Received);
        break;
    case Log_Time_Out:
    case Log_Repeated:
        lines << (values.Kind == Log_Time_Out ? QStringLiteral("Data are not transmission Tx")
                                              : QStringLiteral("Repeated data transmission Tx"))
              << QStringLiteral("Quantity : %1; Data : ").arg(frames.Sending_Quantity) + tx_data;
        // Returns instead of breaking: the line above already carries the request, and the shared
        // Tx and Rx lines after the switch would repeat it and add a reply.
        return lines;
    default:
        return lines;
    }
    lines << QStringLiteral("Tx quantity : %1; Data : ").arg(frames.Sending_Quantity) + tx_data
          << QStringLiteral("Rx quantity : %1; Data : ").arg(values.Received) + rx_data;
    return lines;
}

QString Exchange_Log_Entry_Text(const QString& date_line, const QStringList& lines, const QString& tx_count,
                                const QString& tx_dump, const QString& rx_count, const QString& rx_dump)
{
    const QString end = QStringLiteral("\r\n");
    QString text;
    if (!date_line.isEmpty())
        text += date_line + end;
    for (const QString& line : lines)
        if (!line.isEmpty())
            text += line + end;
    if (!tx_dump.isEmpty())
        text += QStringLiteral("Tx = ") + tx_count + QStringLiteral(" - ") + tx_dump + end;
    if (!rx_dump.isEmpty())
        text += QStringLiteral("Rx = ") + rx_count + QStringLiteral(" - ") + rx_dump + end;
    return text + end;
}

// ---- the log ----

void Exchange_Log_View::Show_Write_Error(const QString& text)
{
    // Unlike the other view operations this default acts, so a failed write is reported even with
    // no window bound.
    Show_Msg_OK(false, text, 1);
}

void Set_Exchange_Log_View(Exchange_Log_View* view)
{
    Bound_View = view;
}

QString Exchange_Log_File_Name()
{
    return Work_Dir + QLatin1String(Exchange_Log_File);
}

void Add_Log_Line(const QString& text)
{
    // A full store drops further lines until Write_Exchange_Log empties it.
    if (Exchange_Log.Lines.size() < Log_Line_Store_Size)
        Exchange_Log.Lines << text;
}

void Show_Log_Lines()
{
    // The store is left filled, so this has to run before Write_Exchange_Log, which empties it.
    for (const QString& line : Exchange_Log.Lines)
        View().Memo_Add(line);
    View().Memo_Add(QString());
}

bool Write_Exchange_Log()
{
    const Exchange_Log_Fields& f = Exchange_Log.Fields;
    const Exchange_Log_Fields& written = Exchange_Log.Written;
    const bool periodic = Exchange_Log.Periodic_Write;
    // The periodic write runs every few milliseconds: it adds only what the
    // file does not hold yet, so each exchange is in it once.
    const QString tx_dump = !periodic || !Same_Tx(f, written) ? f.Tx_Dump : QString();
    const QString rx_dump = !periodic || !Same_Rx(f, written) ? f.Rx_Dump : QString();
    if (periodic && Exchange_Log.Lines.isEmpty() && tx_dump.isEmpty() && rx_dump.isEmpty())
        return true;

    const QString path = Exchange_Log_File_Name();
    // Asked before the append, which creates a missing file and would make every file look old.
    const bool existed = QFileInfo::exists(path);
    // With the periodic write on, only a new file gets the date.
    const QString date_line = periodic && existed ? QString() : Date_Time_Line();
    const QString text =
        Exchange_Log_Entry_Text(date_line, Exchange_Log.Lines, f.Tx_Count, tx_dump, f.Rx_Count, rx_dump);
    // Emptied whatever the write's outcome. The dumps differ: Written is set only on success, so
    // after a failure the next periodic write offers them again.
    Exchange_Log.Lines.clear();

    // Appended, never rewritten: what is in the file stays as it is. Only a
    // regular file at its own path: the link's answers must never wait for a
    // FIFO's reader or go into a device.
    QFile file;
    QString error;
    bool ok = Append_Regular_File(path, file, &error);
    if (ok) {
        const QByteArray bytes = Encode_Text(text, Code_Page::Windows_1251);
        ok = file.write(bytes) == bytes.size();
        // The flush stands first so that it runs even after a short write. QFile buffers, so a
        // full disk may show only here.
        ok = file.flush() && ok;
        // The error text is taken before close(), which resets it.
        if (!ok)
            error = Lang_Text(QStringLiteral("Msg_File_Not_Written")).arg(path, file.errorString());
        file.close();
    }
    if (!ok) {
        Report_Write_Error(Lang_Text(QStringLiteral("Msg_Exchange_Log_Not_Written")).arg(error));
        return false;
    }
    Exchange_Log.Write_Error_Shown = false;
    Exchange_Log.Written = f;
    return true;
}

void Show_Frame_Dumps(int received, int expected)
{
    Exchange_Log_Fields& f = Exchange_Log.Fields;
    f.Tx_Count = QString::number(Sending_Quantity);
    f.Tx_Dump = Log_Frame_Dump(Sending_Buf, Sending_Quantity, Is_Password_Frame(Sending_Buf[0], Sending_Buf[1]));
    // Only the dump is limited to the buffer; the count field shows the number as received. If 4
    // of 6 expected bytes of a password reply came, the frame counts as cut and bytes 2 and 3 are
    // both masked.
    const int count = std::clamp(received, 0, Receiv_Buf_Size);
    f.Rx_Count = QString::number(received);
    f.Rx_Dump = Log_Frame_Dump(Receiv_Buf, count, Reply_Is_Password(Receiv_Buf, count), count == expected);
    Stamp_Exchange(f);
    View().Show_Fields(f);
}

void Check_Link_Timers()
{
    if (!Log_Driver)
        return;
    Exchange_Log_Fields& f = Exchange_Log.Fields;
    bool changed = false;

    const bool connect = Log_Driver->Timer_Connect->Enabled();
    // An empty field matches neither side, so the first check only records the state and logs
    // nothing.
    if ((connect && f.Connect_Timer == False_Text) || (!connect && f.Connect_Timer == True_Text)) {
        Add_Log_Line(QStringLiteral("Changes of a condition of the CONNECT timer"));
        Add_Log_Line(QStringLiteral("Connect Timer = ") + (connect ? True_Text : False_Text));
        changed = true;
    }
    f.Connect_Timer = connect ? True_Text : False_Text;

    const bool sending = Log_Driver->Timer_Sending->Enabled();
    if ((sending && f.Sending_Timer == False_Text) || (!sending && f.Sending_Timer == True_Text)) {
        Add_Log_Line(QStringLiteral("Changes of a condition of the SENDING timer"));
        Add_Log_Line(QStringLiteral("Sending Timer = ") + (sending ? True_Text : False_Text)
                     + QStringLiteral(";  Intrval = ") + f.Sending_Interval);
        changed = true;
    }
    f.Sending_Timer = sending ? True_Text : False_Text;
    f.Sending_Interval = QString::number(Log_Driver->Timer_Sending->Interval());
    View().Show_Fields(f);

    // Log_Exchange_Error calls this function again. The fields already hold the new states by now,
    // so that inner call normally finds no change and the recursion ends. The lines collected
    // above become part of this entry.
    if (changed)
        Log_Exchange_Error(Log_Time_Out, 0, 0, 0, 0);
}

void Log_Exchange_Error(int kind, int sum, int last_byte, int expected, int received)
{
    Exchange_Log_State& s = Exchange_Log;
    if (!s.Window_Shown) {
        s.Window_Shown = true;
        View().Log_Window_Open(Log_Driver && Log_Driver->Timer_Check_Tx->Enabled());
    }
    // Cleared before the write below, which therefore adds the date and both dumps even if the
    // file already holds them.
    s.Periodic_Write = false;
    View().Periodic_Steps_Stop();

    // The timer check first: a change it finds is an entry of its own, and
    // must not replace the dumps of this one.
    Check_Link_Timers();
    Show_Frame_Dumps(received, expected);

    const Log_Entry_Values values{kind, sum, last_byte, expected, received};
    // The dumps are taken from the fields just filled, so password data is already masked in the
    // lines made from them.
    const Log_Frames frames{Receiv_Buf, Sent_Buf, Sending_Quantity, s.Fields.Tx_Dump, s.Fields.Rx_Dump};
    if (kind == Log_Opened)
        View().Memo_Clear();
    for (const QString& line : Exchange_Log_Kind_Lines(values, frames))
        Add_Log_Line(line);
    if (kind != Log_Opened)
        Show_Log_Lines();
    // Also reached for Log_Opened, which has no lines of its own: the file still gets a date and
    // any dumps.
    Write_Exchange_Log();
    View().Refresh_Resume();
}

void Exchange_Log_Refresh(const Main_Frame_Texts* copy)
{
    // Done before the copy is taken, so these lines are written with the dumps the fields held
    // until now.
    if (!Exchange_Log.Lines.isEmpty()) {
        Show_Log_Lines();
        Write_Exchange_Log();
    }
    if (copy) {
        Exchange_Log_Fields& f = Exchange_Log.Fields;
        f.Tx_Count = copy->Tx_Count;
        // A request carries its own header, so that alone decides the masking. For the reply
        // below, the request last sent counts as well.
        f.Tx_Dump = Log_Mask_Dump_Text(copy->Tx_Dump, false, true);
        f.Rx_Count = copy->Rx_Count;
        f.Rx_Dump = Log_Mask_Dump_Text(copy->Rx_Dump, Is_Password_Frame(Sent_Buf[0], Sent_Buf[1]),
                                       copy->Rx_Count.toInt() == Receiv_Quantity);
        Stamp_Exchange(f);
        View().Show_Fields(f);
    }
    // Comes last because a timer change makes an entry, which fills the dump fields anew from the
    // frame buffers.
    Check_Link_Timers();
}

void Exchange_Log_Clear()
{
    // This empties the timer fields too, so the next check records the timers' states without
    // logging a change.
    Exchange_Log.Fields = {};
    Exchange_Log.Written = {};
    View().Show_Fields(Exchange_Log.Fields);
    View().Memo_Clear();
    QFile file(Exchange_Log_File_Name());
    if (file.exists() && !file.remove())
        Report_Write_Error(Lang_Text(QStringLiteral("Msg_Exchange_Log_Not_Deleted"))
                               .arg(file.fileName(), file.errorString()));
    Exchange_Log.Window_Shown = false;
}

void Exchange_Log_Window_Closed()
{
    Exchange_Log.Window_Shown = false;
}

void Exchange_Log_Attach(Link_Driver& driver)
{
    // The driver is not owned. Exchange_Log_Detach must run before it is destroyed, since the
    // timer checks and stamps read through this pointer.
    Log_Driver = &driver;
    driver.On_Exchange_Error = [](const Exchange_Error& e) {
        Log_Exchange_Error(e.Kind, e.Sum, e.Last_Byte, e.Expected, e.Count);
    };
}

void Exchange_Log_Detach()
{
    if (Log_Driver)
        Log_Driver->On_Exchange_Error = nullptr;
    Log_Driver = nullptr;
    // The bound view stays bound; only the driver and the collected state are let go.
    Exchange_Log = {};
}

Link_Driver* Exchange_Log_Driver()
{
    return Log_Driver;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/exchange_log", Unit,
    Exchange_Log);
ZELMAR_STATE_START_VALUES("link/exchange_log bindings", Binding,
    Bound_View, Log_Driver);
