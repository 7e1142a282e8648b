/*
 * Saves a dated copy of a car file under the History folder, and works the other way from a chosen
 * path back to the car's own file. Both directions rest on the same layout of three levels,
 * History, car and month, so a change to the names made for a copy must be matched in the test
 * that recognises them. A backup validates the name, finds or makes the folders, reads the source
 * whole and only then writes. Choosing a file only changes the current paths in Settings and
 * CFG_Load_Path; it reads no car file.
 */
#include "config/history_copies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include "config/car_file_journal.h"
#include "config/car_name.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/settings.h"

namespace {

const QString History_Folder = QStringLiteral("History");

bool Is_Separator(QChar c)
{
    return c == QLatin1Char('/') || c == QLatin1Char('\\');
}

QString Without_Trailing_Separators(const QString& path)
{
    // Stops at one character, so the root folder "/" stays as it is.
    qsizetype end = path.size();
    while (end > 1 && Is_Separator(path[end - 1]))
        --end;
    return path.left(end);
}

// Passes on the reason if the caller wants one, and returns false so that a failing step can
// report and leave in one statement.
bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Month folder "yyyy.mm" and copy "dd_hh.mm.cfg" (24-hour clock).
struct Copy_Names {
    QString Month;
    QString Copy;
};

Copy_Names Copy_Names_At(const QDateTime& when)
{
    const QDate date = when.date();
    const QTime time = when.time();
    // The zero padding makes names sort by time, and the month must keep the form four digits,
    // point, two digits that Split_History_Path tests for.
    return {QString::asprintf("%04d.%02d", date.year(), date.month()),
            QString::asprintf("%02d_%02d.%02d.cfg", date.day(), time.hour(), time.minute())};
}

}  // namespace

QString History_Copy_Path(const QString& folder, const QString& file_name, const QDateTime& when)
{
    const Copy_Names names = Copy_Names_At(when);
    return Join_Path(Join_Path(Join_Path(Join_Path(folder, History_Folder), Strip_Ext(file_name)), names.Month), names.Copy);
}

bool Backup_Config_To_History(const QString& folder, const QString& file_name, QString* error)
{
    QString message;
    // Checked before anything touches the disk, so a refused name leaves no empty folders behind.
    if (!Car_File_Name_Valid(file_name, &message))
        return Fail(error, message);
    // Folders copied from Windows may be spelt in another letter case.
    const Copy_Names names = Copy_Names_At(Car_File_Now());
    // Each level is looked up inside the folder found for the level above, so existing folders are
    // reused whatever their letter case.
    const QString history = Find_File_Any_Case(Join_Path(folder, History_Folder));
    const QString car = Find_File_Any_Case(Join_Path(history, Strip_Ext(file_name)));
    const QString month = Find_File_Any_Case(Join_Path(car, names.Month));
    // The journal hears of the folder before it is made; below, it hears of the copy before the
    // write, and again only after the write succeeded.
    Car_File_Journal_Before_Folder(month);
    if (!QDir().mkpath(month))
        return Fail(error, Lang_Text(QStringLiteral("Msg_History_Folder_Not_Made")).arg(month));

    // The car file as any reader takes it: a FIFO or a device by its name is
    // refused instead of waited for or read without end.
    const QString source_path = Find_File_Any_Case(Join_Path(folder, file_name));
    // Read completely before the copy is touched, so an unreadable source leaves an earlier copy
    // of the same minute in place.
    const File_Read source = Read_Regular_File(source_path, Text_File_Max_Bytes);
    if (!source.Ok())
        return Fail(error, Lang_Text(QStringLiteral("Msg_History_Not_Made")).arg(source.error));
    const QString copy_path = Join_Path(month, names.Copy);
    QString reason;
    Car_File_Journal_Before_Write(copy_path);
    if (!Save_Regular_File(copy_path, source.bytes, &reason))
        return Fail(error, Lang_Text(QStringLiteral("Msg_History_Not_Made")).arg(reason));
    Car_File_Journal_Written(copy_path);
    return true;
}

bool Split_History_Path(const QString& folder, const QString& file_name)
{
    if (Settings == nullptr)
        return false;
    QString message;
    if (!Car_File_Name_Valid(file_name, &message)) {
        Car_File_Tell(message);
        return false;
    }
    // A trailing separator would make the last part empty, and the month test below would miss a
    // real history folder.
    const QString path = Without_Trailing_Separators(folder);
    const QStringList parts = path.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    static const QRegularExpression month(QStringLiteral("^\\d{4}\\.\\d{2}$"));
    const qsizetype n = parts.size();
    // The last three parts must be History, a valid car name and a month; a folder that merely
    // looks like a month is treated as an ordinary one.
    const bool in_history = n >= 3 && parts[n - 3] == History_Folder && month.match(parts[n - 1]).hasMatch() &&
                            Car_File_Name_Valid(parts[n - 2] + QStringLiteral(".cfg"));
    if (in_history) {
        // Drop "History/<car>/<month>" to reach the configuration folder.
        QString base = path;
        // Each round cuts one level: "/cfg/History/X1/2011.01" ends as "/cfg". A separator at
        // position 0 is kept, so History directly under the root gives "/", and the relative
        // "History/X1/2011.01" gives an empty folder.
        for (int level = 0; level < 3; ++level) {
            qsizetype at = base.size() - 1;
            while (at >= 0 && !Is_Separator(base[at]))
                --at;
            base = at > 0 ? base.left(at) : (at == 0 ? base.left(1) : QString());
        }
        Settings->CFG_File_Path = base;
        Settings->CFG_File_Name = parts[n - 2] + QStringLiteral(".cfg");
    } else {
        Settings->CFG_File_Path = folder;
        Settings->CFG_File_Name = file_name;
    }
    CFG_Load_Path = Join_Path(folder, file_name);
    return true;
}

bool Split_History_Path(const QString& path)
{
    if (!Split_Path(path)) {
        Car_File_Tell(Lang_Text(QStringLiteral("Msg_Not_A_File_Path")).arg(path));
        return false;
    }
    // Taken as copies, because Split_Path leaves its results in shared variables.
    const QString folder = Split_Dir;
    const QString name = Split_Name;
    // An empty folder part is taken as the root.
    return Split_History_Path(folder.isEmpty() ? QStringLiteral("/") : folder, name);
}
