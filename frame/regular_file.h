#pragma once
// Every file the program reads from the work folder comes through here. Folders
// are copied between machines, so a name may turn out to be a FIFO (opening it
// would wait for a writer for ever), a link to a device such as /dev/zero
// (reading it never ends) or a file far larger than its kind can be. Only a
// regular file, after following links, within the caller's size bound is read.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

// Bounds by kind of file. Key/value files (settings, car files, passwords,
// history copies), language files and the history text are a few hundred
// kilobytes at most; four megabytes leaves room for any real one.
inline constexpr qint64 Text_File_Max_Bytes = 4 * 1024 * 1024;

enum class File_Read_Status {
    Ok,
    Missing,     // nothing by that name (or a link to nothing)
    Refused,     // not a regular file, or larger than the bound
    Unreadable,  // a regular file that could not be opened or read
};

struct File_Read {
    File_Read_Status status = File_Read_Status::Missing;
    QByteArray bytes;  // the whole file when status is Ok
    QString error;     // for the user, naming the file, when status is not Ok

    bool Ok() const { return status == File_Read_Status::Ok; }
};

// Reads the whole file at path if it is a regular file of at most max_bytes.
// Never blocks on a FIFO or a device.
File_Read Read_Regular_File(const QString& path, qint64 max_bytes);

// What identifies one version of a file for a cache: a rewrite changes the
// modification time or the size, a replacement the inode.
struct File_Stamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;
    qint64 modified_ns = 0;
    bool operator==(const File_Stamp&) const = default;
};

// The stamp of the regular file at path (links followed); false for anything else.
bool Regular_File_Stamp(const QString& path, File_Stamp* stamp);

// True when path is a regular file after following links.
bool Is_Regular_File(const QString& path);

// How many files Read_Regular_File has opened since the program started; tests
// use it to see that a reader does not read the same file again.
int Regular_File_Opens();
