// Every save of a car file, and the firmware loader's backup, copy the file
// into the history tree; a copy chosen later maps back to the car's own file.
// Any bytes in a car file of any name the validator lets through must be
// copied byte for byte, or refused with a reason when the file is too large;
// a refused name copies nothing; a copy's path splits back into the
// configuration folder and the car's file, and the copy loads as the file does.
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "fuzz_input.h"
#include "fuzz_work_folder.h"
#include "config/car_name.h"
#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/history_copies.h"
#include "frame/key_file.h"
#include "frame/settings.h"

namespace fuzz_history_copies {

namespace {

struct Fixture : Fuzz_Work_Folder {
    Fixture() : Fuzz_Work_Folder("history_copies", 5, true)
    {
        Settings_Create();
        Settings_Default();
        config = folder + QStringLiteral("/Config");
        Settings->CFG_File_Path = config;
    }
    QString config;
};

// The keys and values a load of the bytes gives.
Key_File_Text Loaded(const QString& path)
{
    Key_File_Text text;
    if (Key_File_Load(path)) {
        text.Keys = Key_List;
        text.Values = Value_List;
        text.Remarks = Remark_List;
    }
    Key_File_Close();
    return text;
}

}  // namespace

ZELMAR_FUZZ_TARGET(history_copies)(const std::uint8_t* data, std::size_t size)
{
    static Fixture fixture;
    // Head: the minute of the copy, the length of the name, whether the
    // file is made larger than any car file.
    const Fuzz_Input<4> in(data, size);
    const std::uint8_t* h = in.Head;
    const int name_length = h[1] % 12;
    const std::size_t taken = std::min<std::size_t>(in.Rest_Size, static_cast<std::size_t>(name_length));
    const QString name = QString::fromLatin1(reinterpret_cast<const char*>(in.Rest), static_cast<qsizetype>(taken)) +
                         QStringLiteral(".cfg");
    QByteArray bytes(reinterpret_cast<const char*>(in.Rest + taken), static_cast<qsizetype>(in.Rest_Size - taken));
    if (h[2] == 0xFF)
        bytes = bytes.leftJustified(Text_File_Max_Bytes + 1, ' ');
    const QDateTime when(QDate(2011, 1 + h[0] % 12, 1 + h[0] % 28), QTime(h[3] % 24, h[0] % 60));
    CAR_Sources.Now = [when] { return when; };

    const QString source = Join_Path(fixture.config, name);
    fixture.Put(source, bytes);
    QString error;
    const bool valid = Car_File_Name_Valid(name);
    const bool copied = Backup_Config_To_History(fixture.config, name, &error);
    const QString copy = History_Copy_Path(fixture.config, name, when);
    if (!valid || bytes.size() > Text_File_Max_Bytes) {
        if (copied || error.isEmpty() || !fixture.Get(copy).isEmpty())
            std::abort();
    } else {
        if (!copied || fixture.Get(copy) != bytes)
            std::abort();
        // The copy, chosen in the open dialog, makes the car's own file current
        // and loads as the car file itself does.
        if (!Split_History_Path(copy) || Settings->CFG_File_Path != fixture.config || Settings->CFG_File_Name != name ||
            CFG_Load_Path != copy)
            std::abort();
        const Key_File_Text a = Loaded(source);
        const Key_File_Text b = Loaded(copy);
        if (a.Keys != b.Keys || a.Values != b.Values || a.Remarks != b.Remarks)
            std::abort();
        fixture.Remove(copy);
    }
    fixture.Remove(source);
    Settings->CFG_File_Path = fixture.config;
    // The history folders are made on the disk: gone again, so that a later
    // name in another letter case gets its own.
    QDir(Join_Path(fixture.config, QStringLiteral("History"))).removeRecursively();
    return 0;
}

}  // namespace fuzz_history_copies
