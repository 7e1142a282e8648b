/*
 * Looks up delivery files by name in a given folder and starts or replaces programs with them. The
 * lookups go through Existing_File, whose empty result tells the caller that there is nothing to
 * show, start or replace. Start_Updater works on Program_Dir, while the other functions take their
 * folder from the caller.
 */
#include "frame/program_files.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "platform/shell.h"

namespace {

// The file of that name in work_dir in whatever letter case, or empty.
QString Existing_File(const QString& work_dir, const QString& name)
{
    // The parts are joined as they are, so work_dir must end in '/': "/w" and "a.ico" would give
    // "/wa.ico".
    const QString path = Find_File_Any_Case(work_dir + name);
    return QFileInfo(path).isFile() ? path : QString();
}

}  // namespace

QString Branding_Icon_File(const QString& work_dir, const QString& exe_name)
{
    // An empty name would otherwise look for a file called just ".ico".
    if (exe_name.isEmpty() || Is_Standard_Program_Name(exe_name))
        return {};
    return Existing_File(work_dir, exe_name + QStringLiteral(".ico"));
}

QString Updater_File(const QString& work_dir)
{
    return Existing_File(work_dir, QStringLiteral("Updarex.exe"));
}

QStringList Updater_Arguments(const QString& exe_name, const QString& product_name)
{
    return {exe_name, product_name};
}

void Start_Updater()
{
    if (!Settings || !Settings->UpDate)
        return;
    const QString updater = Updater_File(Program_Dir);
    if (!updater.isEmpty())
        Start_Program(updater, Updater_Arguments(Exe_Name, Current_Profile().Product_Name), QString());
}

bool Replace_Loader_Program(const QString& work_dir, QString* error)
{
    const QString fresh = Existing_File(work_dir, QStringLiteral("Flashrex_tmp.exe"));
    // False with error untouched means that there was no new loader.
    if (fresh.isEmpty())
        return false;
    // A loader present as "FLASHREX.EXE" is replaced under that spelling, so no second file
    // differing only in case appears.
    QString target = Existing_File(work_dir, QStringLiteral("Flashrex.exe"));
    if (target.isEmpty())
        target = work_dir + QStringLiteral("Flashrex.exe");
    // rename() replaces the target in one step.
    if (std::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(target).constData()) != 0) {
        if (error)
            *error = Lang_Text(QStringLiteral("Msg_File_Not_Replaced")).arg(target, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    return true;
}
