/*
 * Passes addresses and files to the desktop, starts detached programs, and sets or reads the nice
 * value of threads. Failures come back as a return value; starting a program and setting the
 * priority also explain themselves through an optional error string. Both priority functions use
 * one table, one from setting to nice value and the other backwards, so they agree on what a
 * setting means.
 */
#include "platform/shell.h"

#include <cerrno>
#include <cstring>

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int Nice_Values[] = {-20, -10, 0, 19};  // by Priority_Setting

// Must hold before a setting is used as an index into Nice_Values, which has entries 0 to 3 only.
bool Is_Priority_Setting(int setting)
{
    return setting >= Priority_RealTime && setting <= Priority_Idle;
}

QString Priority_Error(int err)
{
    if (err == EACCES || err == EPERM)
        return QStringLiteral("Raising the process priority needs permission "
                              "(CAP_SYS_NICE or a higher RLIMIT_NICE limit)");
    return QStringLiteral("Cannot set the process priority: %1").arg(QString::fromLocal8Bit(std::strerror(err)));
}

}  // namespace

bool Shell_Open(const QString& path_or_url)
{
    if (path_or_url.trimmed().isEmpty())
        return false;
    // StrictMode makes a string with characters that no URL may hold invalid, so it is tried as a
    // path below.
    const QUrl url(path_or_url, QUrl::StrictMode);
    if (url.isValid() && url.scheme().size() >= 2)
        return QDesktopServices::openUrl(url);
    const QFileInfo file(path_or_url);
    if (!file.exists())
        return false;
    // fromLocalFile keeps a '#' or '%' in a file name as part of the name; parsed as a URL, it
    // would begin a fragment or an escape.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
}

bool Start_Program(const QString& program, const QStringList& arguments, const QString& working_dir,
                   QString* error)
{
    if (!working_dir.isEmpty() && !QFileInfo(working_dir).isDir()) {
        if (error)
            *error = QStringLiteral("Cannot start %1: the folder %2 does not exist").arg(program, working_dir);
        return false;
    }
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    if (!working_dir.isEmpty())
        process.setWorkingDirectory(working_dir);
    // A detached child outlives this QProcess, whose destructor would kill one begun with start().
    if (process.startDetached())
        return true;
    if (error)
        *error = QStringLiteral("Cannot start %1: %2").arg(program, process.errorString());
    return false;
}

bool Set_Process_Priority(int priority_setting, QString* error)
{
    if (!Is_Priority_Setting(priority_setting)) {
        if (error)
            *error = QStringLiteral("Unknown priority setting %1").arg(priority_setting);
        return false;
    }
    const int nice_value = Nice_Values[priority_setting];
    // On Linux a nice value belongs to one thread: PRIO_PROCESS with 0 sets
    // only the calling one. The calling thread goes first, so a missing
    // permission leaves every thread as it was.
    if (setpriority(PRIO_PROCESS, 0, nice_value) != 0) {
        if (error)
            *error = Priority_Error(errno);
        return false;
    }
    const pid_t self = gettid();
    // The kernel keeps one folder here for each thread, named by its thread id.
    const auto tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& task : tasks) {
        bool ok = false;
        const pid_t tid = task.toInt(&ok);
        if (!ok || tid == self)
            continue;
        // ESRCH: the thread ended meanwhile.
        if (setpriority(PRIO_PROCESS, static_cast<id_t>(tid), nice_value) != 0 && errno != ESRCH) {
            if (error)
                *error = Priority_Error(errno);
            return false;
        }
    }
    return true;
}

int Process_Priority_Now()
{
    // -1 is also a valid nice value, so only errno tells a failure, and getpriority does not clear
    // it on success.
    errno = 0;
    const int nice_value = getpriority(PRIO_PROCESS, 0);
    if (errno != 0)
        return -1;
    // Only exact values count: nice 5 gives -1, not the nearest setting.
    for (int setting = Priority_RealTime; setting <= Priority_Idle; ++setting)
        if (Nice_Values[setting] == nice_value)
            return setting;
    return -1;
}
