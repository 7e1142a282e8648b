// The exchange-error log dumps whatever the line carried, and copies the dumps
// the main window shows as text: any frames and any dump text must be written
// without a fault, and the data bytes of a password frame ('8' or '9') must
// never reach the window or the file, whole or in a line's short dump.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "link/exchange_log.h"
#include "platform/regular_file.h"
#include "link/frame_buffers.h"
#include "platform/code_page.h"

namespace fuzz_exchange_log {

namespace {

// Which dump tokens of a password frame are data: 2 up to the sum of a whole
// frame, 2 to the end of a cut one.
bool Masked(int index, int count, bool whole)
{
    return index >= 2 && (whole ? index < count - 1 : index < count);
}

// The dump of a password frame shows "**" for every data byte and the bytes
// themselves elsewhere.
void Check_Dump(const QString& dump, const std::uint8_t* bytes, int count, bool password, bool whole)
{
    const QStringList tokens = dump.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (tokens.size() != count || dump.size() != 3 * count)
        std::abort();
    for (int i = 0; i < count; ++i) {
        const QString hex = QStringLiteral("%1").arg(bytes[i], 2, 16, QLatin1Char('0')).toUpper();
        const QString expected = password && Masked(i, count, whole) ? QStringLiteral("**") : hex;
        if (tokens[i] != expected)
            std::abort();
    }
}

// What the file must not hold: the frame's dump with its data, in the entry's
// "Tx = " / "Rx = " line or in a line's short dump, when it differs from the
// masked one.
void Check_Not_Written(const QString& file, const QString& side, const QString& masked, const QString& plain, int count)
{
    const QString dump_line = side + QStringLiteral(" = %1 - ").arg(count);
    if (!file.contains(dump_line + masked))
        std::abort();
    if (masked != plain && file.contains(dump_line + plain))
        std::abort();
    const QString short_line = side + QStringLiteral(" quantity : %1; Data : ").arg(count);
    const QString short_masked = Log_Short_Dump(masked, count);
    const QString short_plain = Log_Short_Dump(plain, count);
    if (short_masked != short_plain && file.contains(short_line + short_plain))
        std::abort();
}

QString File_Text()
{
    const File_Read file = Read_Regular_File(Exchange_Log_File_Name(), Text_File_Max_Bytes);
    return file.Ok() ? Decode_Text(file.bytes, Code_Page::Windows_1251) : QString();
}

}  // namespace

ZELMAR_FUZZ_TARGET(exchange_log)(const std::uint8_t* data, std::size_t size)
{
    static Fuzz_Work_Folder fixture("exchange_log", 1);
    // Head: kind, request length, reply count, expected count, which frames
    // are made password frames, and whether the reply repeats the request.
    const Fuzz_Input<6> in(data, size);
    const std::uint8_t* h = in.Head;
    const int kinds[] = {Log_Unknown_Class, Log_Bad_Header_Or_Sum, Log_Wrong_Length,
                         Log_Time_Out,      Log_Repeated,          Log_Watchdog_Done};
    const int kind = kinds[h[0] % std::size(kinds)];
    const int sending = std::max(3, static_cast<int>(h[1]) % Sending_Buf_Size);
    const int received = static_cast<int>(h[2]) * 2 % Receiv_Buf_Size;
    const int expected = (h[3] & 1) ? received : static_cast<int>(h[3]);

    std::memset(Sending_Buf, 0, sizeof Sending_Buf);
    std::memset(Receiv_Buf, 0, sizeof Receiv_Buf);
    const std::size_t n = std::min<std::size_t>(in.Rest_Size, static_cast<std::size_t>(sending));
    const std::size_t r = std::min<std::size_t>(in.Rest_Size - n, static_cast<std::size_t>(Receiv_Buf_Size));
    if (n > 0)
        std::memcpy(Sending_Buf, in.Rest, n);
    if (r > 0)
        std::memcpy(Receiv_Buf, in.Rest + n, r);
    if (h[4] & 1)
        Sending_Buf[1] = (h[4] & 2) ? '8' : '9';
    if (h[4] & 4)
        Receiv_Buf[1] = (h[4] & 8) ? '8' : '9';
    if (h[5] & 1)
        std::memcpy(Receiv_Buf, Sending_Buf, static_cast<std::size_t>(sending));
    Sending_Quantity = static_cast<std::uint8_t>(sending);
    std::memcpy(Sent_Buf, Sending_Buf, sizeof Sent_Buf);
    Receiv_Quantity = expected;

    // An entry from the link, into the window's fields and the file.
    Exchange_Log_Clear();
    Log_Exchange_Error(kind, h[4], h[5], expected, received);
    const bool tx_password = Is_Password_Frame(Sending_Buf[0], Sending_Buf[1]);
    const bool rx_password = tx_password || (received >= 2 && Is_Password_Frame(Receiv_Buf[0], Receiv_Buf[1]));
    const bool rx_whole = received == expected;
    Check_Dump(Exchange_Log.Fields.Tx_Dump, Sending_Buf, sending, tx_password, true);
    Check_Dump(Exchange_Log.Fields.Rx_Dump, Receiv_Buf, received, rx_password, rx_whole);
    const QString file = File_Text();
    Check_Not_Written(file, QStringLiteral("Tx"), Exchange_Log.Fields.Tx_Dump, Log_Frame_Dump(Sending_Buf, sending),
                      sending);
    if (received > 0)
        Check_Not_Written(file, QStringLiteral("Rx"), Exchange_Log.Fields.Rx_Dump, Log_Frame_Dump(Receiv_Buf, received),
                          received);

    // The main window's dumps copied as text: a dump of a password frame,
    // however the text looks, is masked before it is shown or written.
    Main_Frame_Texts copy;
    copy.Tx_Count = QString::number(sending);
    copy.Tx_Dump = Log_Frame_Dump(Sending_Buf, sending);
    copy.Rx_Count = QString::number(received);
    copy.Rx_Dump = Log_Frame_Dump(Receiv_Buf, received);
    Exchange_Log_Refresh(&copy);
    Check_Dump(Exchange_Log.Fields.Tx_Dump, Sending_Buf, sending, tx_password, true);
    const bool rx_text_password =
        Is_Password_Frame(Sent_Buf[0], Sent_Buf[1]) || (received >= 2 && Is_Password_Frame(Receiv_Buf[0], Receiv_Buf[1]));
    Check_Dump(Exchange_Log.Fields.Rx_Dump, Receiv_Buf, received, rx_text_password, received == Receiv_Quantity);

    // Any text at all as a dump: a masked one keeps its token count and
    // shows no byte at a data position.
    const QString text = QString::fromLatin1(reinterpret_cast<const char*>(in.Rest), static_cast<qsizetype>(in.Rest_Size));
    for (const bool whole : {false, true}) {
        const QString masked = Log_Mask_Dump_Text(text, true, whole);
        const QStringList tokens = masked.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        const int count = static_cast<int>(text.split(QLatin1Char(' '), Qt::SkipEmptyParts).size());
        if (tokens.size() != count)
            std::abort();
        for (int i = 0; i < count; ++i)
            if (Masked(i, count, whole) && tokens[i] != QLatin1String("**"))
                std::abort();
    }
    Exchange_Log_Clear();
    return 0;
}

}  // namespace fuzz_exchange_log
