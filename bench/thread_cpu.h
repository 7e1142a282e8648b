#pragma once
// Per-thread figures from the kernel, so a benchmark can tell the program's
// threads from the fake ECU's that run in the same process.

#include <QDir>
#include <QFile>
#include <QString>

#include <ctime>
#include <set>

namespace bench {

// The ids of this process's threads now.
inline std::set<int> Thread_Ids()
{
    std::set<int> ids;
    for (const QString& name : QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        ids.insert(name.toInt());
    return ids;
}

// CPU seconds of one thread of this process (the kernel's per-thread clock).
inline double Thread_Cpu_Seconds(int tid)
{
    const clockid_t clock = static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6u);
    timespec ts{};
    if (clock_gettime(clock, &ts) != 0)
        return 0.0;
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Times one thread of this process gave up the CPU to wait (its wake-ups),
// from the kernel's count of voluntary context switches.
inline long Thread_Waits(int tid)
{
    QFile status(QStringLiteral("/proc/self/task/%1/status").arg(tid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("voluntary_ctxt_switches:"))
            return line.mid(24).trimmed().toLong();
    return 0;
}

}  // namespace bench
