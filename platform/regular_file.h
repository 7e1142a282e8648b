#pragma once
// Every file the program reads or writes comes through here. Folders are
// copied between machines, so a name may turn out to be a FIFO (opening it
// would wait for a writer for ever, and a reader that comes and goes would end
// a writer), a link to a device such as /dev/zero (reading it never ends,
// writing it loses everything) or a file far larger than its kind can be.
//
// Reading: only a regular file, after following links, within the caller's
// size bound. Writing: only a regular file at the path itself, or a new one
// made there; a link is never written through, even to a regular file, so a
// save never lands where the link points.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <map>
#include <vector>

class QFile;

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

// Opens the file at path for reading piece by piece, under the rules of
// Read_Regular_File. When the result is Ok, file is open read-only on it;
// otherwise file is closed and the result's error says why (bytes stay empty).
File_Read Open_Regular_File(const QString& path, qint64 max_bytes, QFile& file);

// What identifies one version of a file for a cache: a rewrite changes the
// modification time or the size, a replacement the inode; the status change
// time moves even when a tool puts the modification time back.
struct File_Stamp {
    qint64 device = 0;
    qint64 inode = 0;
    qint64 size = -1;
    qint64 modified_ns = 0;
    qint64 changed_ns = 0;
    bool operator==(const File_Stamp&) const = default;
};

// The stamp of the regular file at path (links followed); false for anything else.
bool Regular_File_Stamp(const QString& path, File_Stamp* stamp);

// The stamps of many files of one folder, looked up from the folder itself
// (quicker than a whole path each); stamps[i] is valid where regular[i].
void Regular_File_Stamps(const QString& folder, const QStringList& names, std::vector<File_Stamp>& stamps,
                         std::vector<bool>& regular);

// The stamp of the folder at path (links followed): an entry made, removed or
// renamed in it moves it. False for anything else.
bool Folder_Stamp(const QString& path, File_Stamp* stamp);

// True when path is a regular file after following links.
bool Is_Regular_File(const QString& path);

// How many files Read_Regular_File has opened since the program started; tests
// use it to see that a reader does not read the same file again.
int Regular_File_Opens();

// ---- writing ----

// True when a write may go to path: nothing is there yet, or a regular file at
// path itself. A link (even to a regular file), a FIFO, a device or a folder
// gives false, with the reason (naming the file) in *error.
bool Writable_Regular_Path(const QString& path, QString* error = nullptr);

// Replaces the file at path with bytes in one step: a temporary beside it,
// named path + "." + six letters of both cases, is written, flushed to the
// disk and renamed over it, so the old file stays whole until the new one is complete.
// Refuses what Writable_Regular_Path refuses. A replaced file keeps its
// permissions. False, with the reason in *error, when nothing was replaced.
bool Save_Regular_File(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Opens path for appending, creating a regular file when nothing is there.
// Refuses what Writable_Regular_Path refuses, without blocking. On success
// file is open write-only with every write going to the end.
bool Append_Regular_File(const QString& path, QFile& file, QString* error = nullptr);

// The temporaries Save_Regular_File leaves when the program is killed during a
// save: regular files in folder named "<name>.XXXXXX" (six letters, at least two
// upper- and two lower-case ones, as Qt's saves named theirs too) whose <name>
// `ours` accepts. A temporary that a save is writing right now is left alone.
// Returns how many were removed.
int Remove_Stale_Temporaries(const QString& folder, const std::function<bool(const QString& name)>& ours);

// A new name for a temporary of path: path + "." + the six letters.
QString Save_Temporary_Name(const QString& path);

// True when file_name has the form of a temporary of Save_Regular_File; *name
// gets the name of the file it would have replaced.
bool Is_Save_Temporary_Name(const QString& file_name, QString* name = nullptr);

// ---- files kept in memory ----

// A run that tries hundreds of inputs a second (the fuzz targets) keeps the
// files of its work folder in memory: while a store is bound, every whole-file
// read, stamp, check and save above of a path below Folder uses Files instead
// of the disk, so a save and the next load cost no disk write and no flush.
// Opening a file to read it piece by piece and appending always use the disk.
// The programs never bind one.
struct Memory_Files {
    QString Folder;                       // absolute, without a trailing '/'
    std::map<QString, QByteArray> Files;  // by path as QDir::cleanPath gives it
    qint64 Saves = 0;                     // every save changes the stamps
};
// Binds store; nullptr goes back to the disk.
void Use_Memory_Files(Memory_Files* store);
