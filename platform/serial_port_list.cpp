/*
 * Lists serial ports by walking the tty folder of sysfs: an entry is kept when it has a device and
 * a known name, the names are sorted, and each becomes a path under dev_dir. The extra paths of
 * the environment follow unsorted. Nothing is cached, so each call reads the folder and the
 * variable again and Port_Exists answers for the present moment.
 */
#include "platform/serial_port_list.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// QChar::isDigit would also take the digits of other scripts.
bool Is_Ascii_Digit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Name prefix followed by digits only.
bool Has_Prefix_And_Number(const QString& name, QLatin1StringView prefix)
{
    // The bare prefix is refused here, since the loop below would accept it without seeing a
    // digit.
    if (!name.startsWith(prefix) || name.size() == prefix.size())
        return false;
    for (qsizetype i = prefix.size(); i < name.size(); ++i)
        if (!Is_Ascii_Digit(name[i]))
            return false;
    return true;
}

bool Is_Real_Uart(const QDir& entry)
{
    QFile type_file(entry.filePath(QStringLiteral("type")));
    if (type_file.open(QIODevice::ReadOnly)) {
        bool ok = false;
        // "4\n" gives 4 and counts as real; "0\n" or text that is no number gives false, without a
        // look at the driver.
        const int type = QString::fromLatin1(type_file.read(32)).trimmed().toInt(&ok);
        return ok && type != 0;
    }
    const QFileInfo driver(entry.filePath(QStringLiteral("device/driver")));
    // The link resolves to the driver's own folder, whose name is compared. Without such a link
    // the path is empty, differs from the name and the port counts.
    return QFileInfo(driver.canonicalFilePath()).fileName() != QLatin1String("serial8250");
}

bool Is_Serial_Device(const QDir& entry, const QString& name)
{
    if (!QFileInfo::exists(entry.filePath(QStringLiteral("device"))))
        return false;
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyAMA", "rfcomm"})
        if (Has_Prefix_And_Number(name, QLatin1StringView(prefix)))
            return true;
    return Has_Prefix_And_Number(name, QLatin1StringView("ttyS")) && Is_Real_Uart(entry);
}

QStringView Without_Leading_Zeros(QStringView digits)
{
    // The last digit stays, so "000" becomes "0" and not an empty run.
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits = digits.mid(1);
    return digits;
}

// Runs of digits compare by value, everything else by character.
bool Natural_Less(const QString& a, const QString& b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (Is_Ascii_Digit(a[i]) && Is_Ascii_Digit(b[j])) {
            const qsizetype a_start = i, b_start = j;
            while (i < a.size() && Is_Ascii_Digit(a[i]))
                ++i;
            while (j < b.size() && Is_Ascii_Digit(b[j]))
                ++j;
            // By value without converting, so no length of digits overflows.
            const QStringView a_num = QStringView(a).mid(a_start, i - a_start);
            const QStringView b_num = QStringView(b).mid(b_start, j - b_start);
            const auto a_value = Without_Leading_Zeros(a_num);
            const auto b_value = Without_Leading_Zeros(b_num);
            // Without leading zeros the longer run is the larger number: "10" beats "9". Runs of
            // one length compare by character, which then equals comparing by value.
            if (a_value.size() != b_value.size())
                return a_value.size() < b_value.size();
            if (a_value != b_value)
                return a_value < b_value;
            if (a_num.size() != b_num.size())
                return a_num.size() < b_num.size();  // "1" before "01"
            continue;
        }
        if (a[i] != b[j])
            return a[i] < b[j];
        ++i;
        ++j;
    }
    // One name is used up, so the shorter remainder goes first. Equal names give 0 < 0, false, as
    // std::sort demands of its comparison.
    return a.size() - i < b.size() - j;
}

}  // namespace

QStringList Serial_Port_List(const QString& sysfs_tty, const QString& dev_dir)
{
    QStringList names;
    const QDir tty_dir(sysfs_tty);
    const auto entries = tty_dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : entries)
        if (Is_Serial_Device(QDir(tty_dir.filePath(name)), name))
            names.append(name);
    std::sort(names.begin(), names.end(), Natural_Less);

    QStringList ports;
    for (const QString& name : names)
        ports.append(dev_dir + QLatin1Char('/') + name);
    const auto extra = qEnvironmentVariable("ECU_EXTRA_PORTS").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    // These paths are taken as written, without a check that they exist.
    for (const QString& path : extra)
        if (!ports.contains(path))
            ports.append(path);
    return ports;
}

bool Port_Exists(const QString& name)
{
    // The comparison is with full paths: "/dev/ttyUSB0" can match, "ttyUSB0" cannot.
    return Serial_Port_List().contains(name);
}
