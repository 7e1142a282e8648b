#include "frame/regular_file.h"

#include <QFile>
#include <algorithm>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

int opens = 0;

QString Errno_Text(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

File_Read Fail(File_Read_Status status, const QString& error)
{
    File_Read result;
    result.status = status;
    result.error = error;
    return result;
}

File_Read Refuse_Type(const QString& path)
{
    return Fail(File_Read_Status::Refused, QStringLiteral("Cannot read %1: it is not a regular file.").arg(path));
}

File_Read Refuse_Size(const QString& path, qint64 max_bytes)
{
    return Fail(File_Read_Status::Refused,
                QStringLiteral("Cannot read %1: it is larger than %2 bytes.").arg(path).arg(max_bytes));
}

File_Read Unreadable(const QString& path, int error)
{
    return Fail(File_Read_Status::Unreadable, QStringLiteral("Cannot read %1: %2.").arg(path, Errno_Text(error)));
}

// Why a file of this kind and size is not read; nothing when it may be.
std::optional<File_Read> Refusal(const struct stat& info, const QString& path, qint64 max_bytes)
{
    if (!S_ISREG(info.st_mode))
        return Refuse_Type(path);
    if (info.st_size > max_bytes)
        return Refuse_Size(path, max_bytes);
    return std::nullopt;
}

// Closes the descriptor on every way out.
struct Descriptor {
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

}  // namespace

File_Read Read_Regular_File(const QString& path, qint64 max_bytes)
{
    const QByteArray name = QFile::encodeName(path);
    if (path.isEmpty())
        return Fail(File_Read_Status::Missing, QStringLiteral("No file name given."));

    // Looked at before opening: opening some devices (a serial port) has effects of its own.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Fail(File_Read_Status::Missing, QStringLiteral("%1 does not exist.").arg(path));
        return Unreadable(path, error);
    }
    if (const auto refused = Refusal(before, path, max_bytes))
        return *refused;

    // O_NONBLOCK: should the name be swapped for a FIFO since the check, the
    // open returns at once instead of waiting for a writer.
    Descriptor file;
    file.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return Unreadable(path, errno);
    ++opens;
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0)
        return Unreadable(path, errno);
    if (const auto refused = Refusal(opened, path, max_bytes))
        return *refused;

    // Read to the end rather than trusting the size: the file may be growing.
    // One byte past the bound tells a file that grew too large.
    File_Read result;
    result.bytes.resize(static_cast<qsizetype>(opened.st_size) + 1);
    qint64 done = 0;
    for (;;) {
        if (done == result.bytes.size()) {
            if (done > max_bytes)
                return Refuse_Size(path, max_bytes);
            result.bytes.resize(static_cast<qsizetype>(std::min(max_bytes + 1, done * 2 + 4096)));
        }
        const ssize_t got = ::read(file.fd, result.bytes.data() + done, static_cast<std::size_t>(result.bytes.size() - done));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return Unreadable(path, errno);
        }
        if (got == 0)
            break;
        done += got;
    }
    if (done > max_bytes)
        return Refuse_Size(path, max_bytes);
    result.bytes.resize(static_cast<qsizetype>(done));
    result.status = File_Read_Status::Ok;
    return result;
}

bool Regular_File_Stamp(const QString& path, File_Stamp* stamp)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (stamp) {
        stamp->device = static_cast<qint64>(info.st_dev);
        stamp->inode = static_cast<qint64>(info.st_ino);
        stamp->size = static_cast<qint64>(info.st_size);
        stamp->modified_ns = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    }
    return true;
}

bool Is_Regular_File(const QString& path)
{
    return Regular_File_Stamp(path, nullptr);
}

int Regular_File_Opens()
{
    return opens;
}
