// "Passwords.txt" as any file may come: its bounds and salt line, the
// migration of old lines with clear passwords, finding and remembering, and
// the file written back. Keys are derived at a work factor of 1 to 3 here
// (the derivation has its published vectors in the unit tests) and filed
// under the store's own count, as the program files them; a file the store
// takes never asks for more than the store's cap.
//
// Input: two head bytes (the work factor, the password to remember), then
// the file's bytes.
#include <QFile>
#include <QSet>
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "config/ecu_password_store.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"

namespace fuzz_password_store {

namespace {

QString Ascii_Lower(const QString& text)
{
    QString out = text;
    for (QChar& c : out)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return out;
}

}  // namespace

ZELMAR_FUZZ_TARGET(password_store)(const std::uint8_t* data, std::size_t size)
{
    static Fuzz_Work_Folder folder("password_store", 1);
    const Fuzz_Input<2> in(data, size);
    const QByteArray bytes(reinterpret_cast<const char*>(in.Rest), static_cast<qsizetype>(in.Rest_Size));
    static const QString path = Passwords_File_Path();

    PSW_Store_File file = PSW_Store_File::Parse(bytes, path);
    if (!file.Usable()) {
        // Refused: told why, and never written over (through the disk for
        // one input in eight: the file's reader must refuse it too).
        if (file.Error.isEmpty())
            std::abort();
        if (in.Head[1] % 8 != 0)
            return 0;
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            std::abort();
        out.close();
        if (PSW_Store_File::Read(path).Usable() || PSW_Store_Write(path, file, nullptr))
            std::abort();
        QFile back(path);
        if (!back.open(QIODevice::ReadOnly) || back.readAll() != bytes)
            std::abort();
        return 0;
    }
    if (file.Password_Lines() > PSW_Store_Max_Entries)
        std::abort();
    if (!file.Salt.isEmpty()
        && (file.Salt.size() != PSW_Salt_Len || file.Salt_Iterations < 1 || file.Salt_Iterations > PSW_Store_Max_Iterations))
        std::abort();
    qint64 others = 0;
    for (const int count : file.Counts_In_Use()) {
        if (count < 1 || count > PSW_Store_Max_Iterations)
            std::abort();
        if (count != PSW_Store_Iterations)
            others += count;
    }
    if (others > PSW_Store_Max_Iterations)
        std::abort();

    // Old lines are found as they are, whatever the letter case of ASCII letters.
    const QStringList clear = file.Clear_Keys();
    for (const QString& password : clear)
        if (!file.Has_Clear_Key(password) || !file.Has_Clear_Key(Ascii_Lower(password)))
            std::abort();

    // The index a lookup checks its keys against holds what the lines do.
    const PSW_Key_Index index = file.Index();
    QList<int> order = index.Order;
    std::sort(order.begin(), order.end());
    if (order != file.Key_Iterations() || index.Clear != QSet<QString>(clear.begin(), clear.end()))
        std::abort();

    // Conversion: every old line takes its key; none is left.
    const int work = 1 + in.Head[0] % 3;
    file.Ensure_Salt();
    if (file.Salt.size() != PSW_Salt_Len)
        std::abort();
    constexpr int own = PSW_Store_Iterations;
    QHash<QString, QString> keys;
    for (const QString& password : clear)
        keys.insert(password, PSW_Store_Key(password, file.Salt, work));
    const int lines = file.Password_Lines();
    PSW_Store_File at_once = file;
    QHash<QString, PSW_Keys> all;
    for (const QString& password : clear)
        all.insert(password, {{own, keys.value(password)}});
    for (const QString& password : clear)
        if (!file.Rekey(password, {{own, keys.value(password)}}, own))
            std::abort();
    // All in one pass as one by one.
    if (at_once.Rekey(all, own) != !clear.isEmpty() || at_once.Bytes() != file.Bytes())
        std::abort();
    if (file.Password_Lines() > lines || !file.Clear_Keys().isEmpty())
        std::abort();
    for (const QString& password : clear)
        if (!file.Has_Key(keys.value(password), own) || file.Has_Clear_Key(password))
            std::abort();

    // Remembering: a password of the input's last bytes, found by its key afterwards.
    const qsizetype tail = qMin<qsizetype>(in.Head[1] % 9, bytes.size());
    const QString password = Decode_Text(bytes.right(tail), Code_Page::Windows_1251);
    const QString key = PSW_Store_Key(password, file.Salt, work);
    const bool added = file.Set(password, {{own, key}}, own, QStringLiteral("2026.01.01 10:00:00"),
                                Decode_Text(bytes.left(64), Code_Page::Windows_1251));
    if (added != file.Has_Key(key, own))
        std::abort();
    if (!added && file.Password_Lines() < PSW_Store_Max_Entries)
        std::abort();

    // Written and read back: the same salt and work factor, every key, no clear password.
    const PSW_Store_File back = PSW_Store_File::Parse(file.Bytes(), path);
    if (!back.Usable() || back.Salt != file.Salt || back.Salt_Iterations != file.Salt_Iterations
        || back.Counts_In_Use() != file.Counts_In_Use())
        std::abort();
    for (const QString& password : clear)
        if (!back.Has_Key(keys.value(password), own) || back.Has_Clear_Key(password))
            std::abort();
    if (added && !back.Has_Key(key, own))
        std::abort();
    return 0;
}

}  // namespace fuzz_password_store
