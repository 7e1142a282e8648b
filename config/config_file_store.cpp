/*
 * Resolves car file paths to the spelling found on disk before the key/value store sees them, and
 * clears leftover temporaries. Opening hands the resolved path back, so that a later save to it
 * does not create a second file differing only in letter case. The cleanup depends on Work_Dir,
 * Ini_File_Name and Settings; an empty Work_Dir or null Settings only narrows the folders
 * searched.
 */
#include "config/config_file_store.h"

#include <QDirIterator>
#include <QFileInfo>

#include "frame/key_file.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "frame/work_paths.h"

bool Car_File_Load(const QString& path)
{
    const QString real = Find_File_Any_Case(path);
    return Key_File_Load(real);
}

QString Car_File_Open(const QString& path, bool* existed)
{
    const QString real = Find_File_Any_Case(path);
    const bool read = Key_File_Open(real);
    if (existed)
        *existed = read;
    return real;
}

QString Join_Path(const QString& folder, const QString& name)
{
    // An empty folder yields the bare name, which stays relative instead of becoming "/name".
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

namespace {

bool Is_Car_File_Name(const QString& name)
{
    // A bare ".cfg" has 4 characters and is refused; "a.cfg" has 5 and passes.
    return name.endsWith(QLatin1String(".cfg"), Qt::CaseInsensitive) && name.size() > 4;
}

}  // namespace

int Remove_Stale_Save_Temporaries()
{
    int removed = 0;
    if (!Work_Dir.isEmpty()) {
        const QString settings_name = QFileInfo(Ini_File_Name).fileName();
        removed += Remove_Stale_Temporaries(Work_Dir, [&settings_name](const QString& name) {
            return name.compare(settings_name, Qt::CaseInsensitive) == 0 ||
                   name.compare(QLatin1String("Passwords.txt"), Qt::CaseInsensitive) == 0;
        });
    }
    QStringList folders;
    if (Settings != nullptr && !Settings->CFG_File_Path.isEmpty())
        folders << QDir::cleanPath(Settings->CFG_File_Path);
    if (!Work_Dir.isEmpty())
        folders << QDir::cleanPath(Work_Dir + QStringLiteral("Config"));
    // cleanPath dropped trailing slashes, so "cars/" and "cars" count as one folder here.
    folders.removeDuplicates();
    for (const QString& folder : folders) {
        if (!QFileInfo(folder).isDir())
            continue;
        removed += Remove_Stale_Temporaries(folder, Is_Car_File_Name);
        // History/<car>/<yyyy.mm>: links to folders elsewhere are not followed.
        const QString history = Find_File_Any_Case(Join_Path(folder, QStringLiteral("History")));
        // The iterator lists linked folders without descending into them, hence the link test
        // below.
        QDirIterator below(history, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (below.hasNext()) {
            const QString dir = below.next();
            if (!QFileInfo(dir).isSymLink())
                removed += Remove_Stale_Temporaries(dir, Is_Car_File_Name);
        }
    }
    return removed;
}
