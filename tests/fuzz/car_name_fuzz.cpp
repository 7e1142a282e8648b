// A car name comes from the ECU's answer, a typed number, a file dialog, the
// settings or the clients database, and becomes a file name in the
// configuration folder. Whatever the bytes, a name the gate lets through
// stays a plain name inside that folder: no separator, no "..", no hidden
// name, no control character, no name that Windows opens as a device.
// The checks here are written apart from the gate's own rules.
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_target.h"
#include "fuzz_work_folder.h"
#include "config/car_name.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "config/history_copies.h"
#include "frame/settings.h"
#include "platform/code_page.h"

namespace fuzz_car_name {

namespace {

[[noreturn]] void Fail(const char* what, const QString& name)
{
    std::fprintf(stderr, "%s: \"%s\" (%s)\n", what, name.toUtf8().constData(), name.toUtf8().toHex(' ').constData());
    std::abort();
}

// Windows takes the part before the first point, without trailing blanks and
// points, as a device when it is one of these, in any letter case.
bool Windows_Device(const QString& file_name)
{
    QString stem = file_name.section(QLatin1Char('.'), 0, 0);
    while (!stem.isEmpty() && (stem.endsWith(QLatin1Char(' ')) || stem.endsWith(QLatin1Char('.'))))
        stem.chop(1);
    stem = stem.toUpper();
    static const QStringList devices = [] {
        QStringList out{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"), QStringLiteral("NUL"),
                        QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
        const QString digits = QStringLiteral("123456789") + QChar(0xB9) + QChar(0xB2) + QChar(0xB3);
        for (const QChar d : digits)
            out << QStringLiteral("COM") + d << QStringLiteral("LPT") + d;
        return out;
    }();
    return devices.contains(stem);
}

void Check_Plain_Name(const QString& file_name, const QString& folder)
{
    if (file_name.isEmpty())
        Fail("empty name passed", file_name);
    if (file_name.contains(QLatin1Char('/')) || file_name.contains(QLatin1Char('\\')))
        Fail("separator passed", file_name);
    if (file_name.contains(QLatin1String("..")) || file_name.startsWith(QLatin1Char('.')))
        Fail("dot name passed", file_name);
    for (const QChar c : file_name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(':'))
            Fail("control character or drive colon passed", file_name);
    if (Windows_Device(file_name))
        Fail("device name passed", file_name);
    // And the joined path stays a direct child of the folder.
    const QString joined = QDir::cleanPath(Join_Path(folder, file_name));
    if (QFileInfo(joined).path() != QDir::cleanPath(folder))
        Fail("left the folder", file_name);
}

void Check_Car_Number(const QString& number, const QString& folder)
{
    QString message;
    const QString file = Car_Number_File_Name(number, &message);
    if (file.isEmpty()) {
        if (message.isEmpty())
            Fail("refused without a message", number);
        return;
    }
    if (number.size() > Car_Num_Max_Length)
        Fail("longer than the ECU keeps", number);
    Check_Plain_Name(file, folder);
    if (!Car_File_Name_Valid(file))
        Fail("a car number's file name is refused as a file name", file);
}

void Check_File_Name(const QString& name, const QString& folder)
{
    QString message;
    if (Car_File_Name_Valid(name, &message))
        Check_Plain_Name(name, folder);
    else if (message.isEmpty())
        Fail("refused without a message", name);
}

}  // namespace

ZELMAR_FUZZ_TARGET(car_name)(const std::uint8_t* data, std::size_t size)
{
    static struct Fixture : Fuzz_Work_Folder {
        Fixture() : Fuzz_Work_Folder("car_name", 1)
        {
            Settings_Create();
            Settings_Default();
        }
    } fixture;
    const QString folder = fixture.folder + QStringLiteral("/Config");
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    // The ECU's car-name answer.
    const QString from_ecu = Car_Name_From_Answer(bytes);
    if (from_ecu.size() > Car_Num_Max_Length)
        Fail("longer than the answer holds", from_ecu);
    Check_Car_Number(from_ecu, folder);

    // Typed, stored or chosen names, in both text encodings files use.
    for (const QString& text : {Decode_Text(bytes, Code_Page::Windows_1251), QString::fromUtf8(bytes)}) {
        Check_Car_Number(text, folder);
        Check_File_Name(text, folder);
        Check_File_Name(text + QStringLiteral(".cfg"), folder);

        // A chosen path, perhaps a history copy: the current file it makes is a
        // valid name, and the load reads what was chosen.
        Settings->CFG_File_Path = folder;
        Settings->CFG_File_Name = QStringLiteral("Default");
        if (Split_History_Path(folder + QLatin1Char('/') + text)) {
            if (!Car_File_Name_Valid(Settings->CFG_File_Name))
                Fail("a chosen path gave a current file the gate refuses", Settings->CFG_File_Name);
            Check_Plain_Name(Settings->CFG_File_Name, Settings->CFG_File_Path);
            if (CFG_Load_Path.isEmpty())
                Fail("no load path", text);
        }
    }
    return 0;
}

}  // namespace fuzz_car_name
