#include "platform/regular_file.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <atomic>

#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/state_reset.h"

namespace {

// Car files are also read off the GUI thread (the car-file index).
std::atomic<int> opens = 0;
Memory_Files* memory = nullptr;

// The key of path in the bound store, when it is below the store's folder.
bool In_Memory(const QString& path, QString* key)
{
    if (memory == nullptr || path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!clean.startsWith(memory->Folder + QLatin1Char('/')))
        return false;
    *key = clean;
    return true;
}

const QByteArray* Memory_File(const QString& key)
{
    const auto found = memory->Files.find(key);
    return found == memory->Files.end() ? nullptr : &found->second;
}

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

// Closes the descriptor on every way out unless it was handed on.
struct Descriptor {
    int fd = -1;
    Descriptor() = default;
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    int Release()
    {
        const int out = fd;
        fd = -1;
        return out;
    }
};

// Opens path read-only once it is known to be a regular file within the bound;
// *size gets its size. A failure comes back as the File_Read to return.
std::optional<File_Read> Open_Checked(const QString& path, qint64 max_bytes, Descriptor& file, qint64* size)
{
    if (path.isEmpty())
        return Fail(File_Read_Status::Missing, QStringLiteral("No file name given."));
    const QByteArray name = QFile::encodeName(path);

    // Looked at before opening: opening some devices (a serial port) has effects of its own.
    struct stat before {};
    if (::stat(name.constData(), &before) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return Fail(File_Read_Status::Missing, QStringLiteral("%1 does not exist.").arg(path));
        return Unreadable(path, error);
    }
    if (auto refused = Refusal(before, path, max_bytes))
        return refused;

    // O_NONBLOCK: should the name be swapped for a FIFO since the check, the
    // open returns at once instead of waiting for a writer.
    file.fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.fd < 0)
        return Unreadable(path, errno);
    ++opens;
    struct stat opened {};
    if (::fstat(file.fd, &opened) != 0)
        return Unreadable(path, errno);
    if (auto refused = Refusal(opened, path, max_bytes))
        return refused;
    *size = static_cast<qint64>(opened.st_size);
    return std::nullopt;
}

// ---- writing ----

QString Kind_Of(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

bool Write_Fail(QString* error, const QString& text)
{
    if (error)
        *error = text;
    return false;
}

bool Write_Errno(QString* error, const QString& path, int code)
{
    return Write_Fail(error, QStringLiteral("Cannot write %1: %2.").arg(path, Errno_Text(code)));
}

// What is at path itself, links not followed: true with *info when something
// is there, false when nothing is (or on an error, then *code says which).
bool Entry_At(const QByteArray& name, struct stat* info, int* code)
{
    if (::lstat(name.constData(), info) == 0)
        return true;
    *code = errno;
    return false;
}

// Writes are refused for anything that is not a regular file at the path itself.
bool Check_Writable(const QString& path, const QByteArray& name, QString* error, bool* exists, struct stat* info)
{
    *exists = false;
    if (path.isEmpty())
        return Write_Fail(error, QStringLiteral("No file name given."));
    int code = 0;
    if (!Entry_At(name, info, &code)) {
        if (code == ENOENT)
            return true;
        return Write_Errno(error, path, code);
    }
    if (!S_ISREG(info->st_mode))
        return Write_Fail(error, QStringLiteral("Cannot write %1: it is %2, and only a regular file is written.")
                                     .arg(path, Kind_Of(info->st_mode)));
    *exists = true;
    return true;
}

bool Write_All(int fd, const QByteArray& bytes)
{
    const char* at = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t done = ::write(fd, at, static_cast<std::size_t>(left));
        if (done < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        at += done;
        left -= done;
    }
    return true;
}

// A temporary's name is the file's name, a point and six letters mixing upper
// and lower case: the form Qt's saves gave them too. A user's own copy named
// "AB123.cfg.backup" or "AB123.cfg.Backup" never has that form.
constexpr int Temporary_Suffix_Length = 6;
constexpr int Temporary_Min_Of_Each_Case = 2;

QString Random_Suffix()
{
    // Upper and lower case by turns, from a random first: three of each.
    const bool upper_first = QRandomGenerator::global()->bounded(2) == 0;
    QString out;
    for (int i = 0; i < Temporary_Suffix_Length; ++i) {
        const char base = ((i % 2 == 0) == upper_first) ? 'A' : 'a';
        out += QLatin1Char(static_cast<char>(base + QRandomGenerator::global()->bounded(26)));
    }
    return out;
}

// A new temporary beside path, open for writing and locked while it is written
// (Remove_Stale_Temporaries leaves a locked one alone).
int Create_Temporary(const QString& path, QByteArray* temp_name, int* code)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QByteArray name = QFile::encodeName(Save_Temporary_Name(path));
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY, 0666);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);
            *temp_name = name;
            return fd;
        }
        if (errno != EEXIST) {
            *code = errno;
            return -1;
        }
    }
    *code = EEXIST;
    return -1;
}

}  // namespace

File_Read Read_Regular_File(const QString& path, qint64 max_bytes)
{
    if (QString key; In_Memory(path, &key)) {
        const QByteArray* bytes = Memory_File(key);
        if (bytes == nullptr)
            return Fail(File_Read_Status::Missing, QStringLiteral("%1 does not exist.").arg(path));
        if (bytes->size() > max_bytes)
            return Refuse_Size(path, max_bytes);
        ++opens;
        File_Read result;
        result.status = File_Read_Status::Ok;
        result.bytes = *bytes;
        return result;
    }
    Descriptor file;
    qint64 size = 0;
    if (auto failed = Open_Checked(path, max_bytes, file, &size))
        return *failed;

    // Read to the end rather than trusting the size: the file may be growing.
    // One byte past the bound tells a file that grew too large.
    File_Read result;
    result.bytes.resize(static_cast<qsizetype>(size) + 1);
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

File_Read Open_Regular_File(const QString& path, qint64 max_bytes, QFile& file)
{
    if (file.isOpen())
        file.close();
    Descriptor fd;
    qint64 size = 0;
    if (auto failed = Open_Checked(path, max_bytes, fd, &size))
        return *failed;
    // A regular file: reads never wait, the flag only mattered for the open.
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd.fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle))
        return Fail(File_Read_Status::Unreadable, QStringLiteral("Cannot read %1: %2.").arg(path, file.errorString()));
    fd.Release();
    File_Read result;
    result.status = File_Read_Status::Ok;
    return result;
}

namespace {

File_Stamp Stamp_Of(const struct stat& info)
{
    File_Stamp stamp;
    stamp.device = static_cast<qint64>(info.st_dev);
    stamp.inode = static_cast<qint64>(info.st_ino);
    stamp.size = static_cast<qint64>(info.st_size);
    stamp.modified_ns = static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    stamp.changed_ns = static_cast<qint64>(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec;
    return stamp;
}

}  // namespace

bool Regular_File_Stamp(const QString& path, File_Stamp* stamp)
{
    if (QString key; In_Memory(path, &key)) {
        const QByteArray* bytes = Memory_File(key);
        if (bytes == nullptr)
            return false;
        if (stamp) {
            *stamp = File_Stamp{};
            stamp->inode = static_cast<qint64>(qHash(key));
            stamp->size = bytes->size();
            stamp->modified_ns = memory->Saves;
            stamp->changed_ns = memory->Saves;
        }
        return true;
    }
    struct stat info {};
    if (path.isEmpty() || ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return false;
    if (stamp)
        *stamp = Stamp_Of(info);
    return true;
}

void Regular_File_Stamps(const QString& folder, const QStringList& names, std::vector<File_Stamp>& stamps,
                         std::vector<bool>& regular)
{
    stamps.assign(static_cast<std::size_t>(names.size()), File_Stamp{});
    regular.assign(static_cast<std::size_t>(names.size()), false);
    QString key;
    const int dir = In_Memory(folder + QStringLiteral("/x"), &key)
                        ? -1
                        : ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype i = 0; i < names.size(); ++i) {
        const auto at = static_cast<std::size_t>(i);
        if (dir < 0) {
            const QString path = folder.endsWith(QLatin1Char('/')) ? folder + names[i] : folder + QLatin1Char('/') + names[i];
            regular[at] = Regular_File_Stamp(path, &stamps[at]);
            continue;
        }
        struct stat info {};
        if (::fstatat(dir, QFile::encodeName(names[i]).constData(), &info, 0) == 0 && S_ISREG(info.st_mode)) {
            stamps[at] = Stamp_Of(info);
            regular[at] = true;
        }
    }
    if (dir >= 0)
        ::close(dir);
}

bool Folder_Stamp(const QString& path, File_Stamp* stamp)
{
    struct stat info {};
    if (QString key; path.isEmpty() || In_Memory(path, &key) ||
                     ::stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return false;
    if (stamp)
        *stamp = Stamp_Of(info);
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

bool Writable_Regular_Path(const QString& path, QString* error)
{
    if (QString key; In_Memory(path, &key))
        return true;
    bool exists = false;
    struct stat info {};
    return Check_Writable(path, QFile::encodeName(path), error, &exists, &info);
}

bool Save_Regular_File(const QString& path, const QByteArray& bytes, QString* error)
{
    if (QString key; In_Memory(path, &key)) {
        memory->Files[key] = bytes;
        ++memory->Saves;
        return true;
    }
    const QByteArray name = QFile::encodeName(path);
    bool exists = false;
    struct stat old {};
    if (!Check_Writable(path, name, error, &exists, &old))
        return false;

    QByteArray temp_name;
    int code = 0;
    Descriptor temp;
    temp.fd = Create_Temporary(path, &temp_name, &code);
    if (temp.fd < 0)
        return Write_Errno(error, path, code);
    const auto give_up = [&](int failure) {
        ::unlink(temp_name.constData());
        return Write_Errno(error, path, failure);
    };
    if (exists)
        ::fchmod(temp.fd, old.st_mode & 07777);
    if (!Write_All(temp.fd, bytes) || ::fdatasync(temp.fd) != 0)
        return give_up(errno);
    // rename() replaces the entry at path itself: had a link been put there
    // since the check, the link would go, never the file it points at.
    if (!Check_Writable(path, name, error, &exists, &old)) {
        ::unlink(temp_name.constData());
        return false;
    }
    if (::rename(temp_name.constData(), name.constData()) != 0)
        return give_up(errno);
    return true;
}

bool Append_Regular_File(const QString& path, QFile& file, QString* error)
{
    if (file.isOpen())
        file.close();
    const QByteArray name = QFile::encodeName(path);
    bool exists = false;
    struct stat info {};
    if (!Check_Writable(path, name, error, &exists, &info))
        return false;
    // O_NOFOLLOW and O_NONBLOCK: a link or a FIFO put there since the check
    // fails the open instead of being written through or waited for.
    Descriptor fd;
    fd.fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0666);
    if (fd.fd < 0) {
        const int code = errno;
        if (!Check_Writable(path, name, error, &exists, &info))
            return false;
        return Write_Errno(error, path, code);
    }
    struct stat opened {};
    if (::fstat(fd.fd, &opened) != 0)
        return Write_Errno(error, path, errno);
    if (!S_ISREG(opened.st_mode))
        return Write_Fail(error, QStringLiteral("Cannot write %1: it is %2, and only a regular file is written.")
                                     .arg(path, Kind_Of(opened.st_mode)));
    ::fcntl(fd.fd, F_SETFL, ::fcntl(fd.fd, F_GETFL) & ~O_NONBLOCK);
    file.setFileName(path);
    if (!file.open(fd.fd, QIODevice::WriteOnly | QIODevice::Append, QFileDevice::AutoCloseHandle))
        return Write_Fail(error, QStringLiteral("Cannot write %1: %2.").arg(path, file.errorString()));
    fd.Release();
    return true;
}

QString Save_Temporary_Name(const QString& path)
{
    return path + QLatin1Char('.') + Random_Suffix();
}

bool Is_Save_Temporary_Name(const QString& file_name, QString* name)
{
    const qsizetype dot = file_name.size() - Temporary_Suffix_Length - 1;
    if (dot < 1 || file_name[dot] != QLatin1Char('.'))
        return false;
    int upper = 0;
    int lower = 0;
    for (qsizetype i = dot + 1; i < file_name.size(); ++i) {
        const QChar c = file_name[i];
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            ++upper;
        else if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            ++lower;
        else
            return false;
    }
    if (upper < Temporary_Min_Of_Each_Case || lower < Temporary_Min_Of_Each_Case)
        return false;
    if (name)
        *name = file_name.left(dot);
    return true;
}

int Remove_Stale_Temporaries(const QString& folder, const std::function<bool(const QString& name)>& ours)
{
    if (folder.isEmpty())
        return 0;
    const QDir dir(folder);
    const QStringList entries =
        dir.entryList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    int removed = 0;
    for (const QString& entry : entries) {
        QString base;
        if (!Is_Save_Temporary_Name(entry, &base) || !ours(base))
            continue;
        const QByteArray path = QFile::encodeName(dir.filePath(entry));
        // Looked at before opening: opening a device has effects of its own.
        struct stat entry_info {};
        if (::lstat(path.constData(), &entry_info) != 0 || !S_ISREG(entry_info.st_mode))
            continue;
        Descriptor fd;
        fd.fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        struct stat info {};
        if (fd.fd < 0 || ::fstat(fd.fd, &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        // A save in progress (another instance of the program) holds the lock.
        if (::flock(fd.fd, LOCK_EX | LOCK_NB) != 0)
            continue;
        if (::unlink(path.constData()) == 0)
            ++removed;
    }
    return removed;
}

void Use_Memory_Files(Memory_Files* store)
{
    memory = store;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("platform/regular_file", Unit, [] { opens = 0; });
ZELMAR_STATE_START_VALUES("platform/regular_file bindings", Binding,
    memory);
