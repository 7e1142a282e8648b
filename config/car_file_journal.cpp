/*
 * Remembers files' earlier bytes and newly needed folders while open, so that one call can roll
 * them back. Begin clears the shared state and opens it; a writer then calls Before_Write, writes,
 * and calls Written, and calls Before_Folder ahead of making a folder. Undo compares each file
 * with the bytes last noted after a write before touching it. Begin, End and Undo all drop
 * everything noted.
 */
#include "config/car_file_journal.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <vector>

#include "frame/language.h"
#include "platform/regular_file.h"
#include "platform/state_reset.h"

namespace {

// Before means something only with Existed, After only with Written; an entry without Written is
// passed over by Undo.
struct Noted_File {
    QString Path;
    bool Existed = false;
    QByteArray Before;
    bool Written = false;
    QByteArray After;
};

bool open = false;
std::vector<Noted_File> files;
QStringList folders;  // made since the opening, outermost first

// Makes a relative and an absolute spelling of one path find the same entry.
QString Key_Of(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

// The pointer goes into the vector, so it holds only until an entry is added or the list is
// cleared.
Noted_File* Find(const QString& path)
{
    const QString key = Key_Of(path);
    for (Noted_File& f : files)
        if (f.Path == key)
            return &f;
    return nullptr;
}

// The file as it is now: missing (nullopt-like: exists false) or its bytes.
bool Read_Now(const QString& path, QByteArray* bytes)
{
    if (!QFileInfo(path).isFile())
        return false;
    const File_Read now = Read_Regular_File(path, Text_File_Max_Bytes);
    if (!now.Ok())
        return false;
    *bytes = now.bytes;
    return true;
}

void Forget()
{
    open = false;
    files.clear();
    folders.clear();
}

}  // namespace

void Car_File_Journal_Begin()
{
    Forget();
    open = true;
}

void Car_File_Journal_End()
{
    Forget();
}

bool Car_File_Journal_Open()
{
    return open;
}

void Car_File_Journal_Before_Write(const QString& path)
{
    // A second write of the same file must not note it again: Before would then hold the first
    // write's bytes.
    if (!open || path.isEmpty() || Find(path))
        return;
    Noted_File f;
    f.Path = Key_Of(path);
    f.Existed = Read_Now(f.Path, &f.Before);
    // A file there that cannot be read is never taken for one the opening made.
    if (!f.Existed && QFileInfo::exists(f.Path))
        return;
    files.push_back(f);
}

void Car_File_Journal_Written(const QString& path)
{
    Noted_File* f = open ? Find(path) : nullptr;
    if (f == nullptr)
        return;
    // Read back after each write, so After follows the latest one.
    f->Written = Read_Now(f->Path, &f->After);
}

void Car_File_Journal_Before_Folder(const QString& path)
{
    if (!open || path.isEmpty())
        return;
    QStringList missing;
    QString at = QFileInfo(path).absoluteFilePath();
    // With only /w there, /w/a/b gives /w/a, then /w/a/b. Called after the folder is made, this
    // would find nothing missing.
    while (!at.isEmpty() && !QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString up = QFileInfo(at).absolutePath();
        // A root is its own parent; without this stop a missing drive would loop forever.
        if (up == at)
            break;
        at = up;
    }
    for (const QString& folder : missing)
        if (!folders.contains(folder))
            folders << folder;
}

bool Car_File_Journal_Original(const QString& path, QByteArray* bytes, bool* existed)
{
    const Noted_File* f = open ? Find(path) : nullptr;
    if (f == nullptr)
        return false;
    if (bytes)
        *bytes = f->Before;
    if (existed)
        *existed = f->Existed;
    return true;
}

Car_File_Undo Car_File_Journal_Undo()
{
    Car_File_Undo done;
    for (auto it = files.rbegin(); it != files.rend(); ++it) {
        const Noted_File& f = *it;
        if (!f.Written)
            continue;  // the write failed: the file is as it was
        QByteArray now;
        const bool there = Read_Now(f.Path, &now);
        // Deleted or changed since the last noted write: someone else's work, not to be
        // overwritten.
        if (!there || now != f.After) {
            done.Kept << f.Path;
            continue;
        }
        if (f.Existed) {
            QString reason;
            if (Save_Regular_File(f.Path, f.Before, &reason))
                done.Restored << f.Path;
            else
                done.Failed << reason;
        } else if (QFile::remove(f.Path)) {
            done.Removed << f.Path;
        } else {
            done.Failed << Lang_Text(QStringLiteral("Msg_File_Not_Removed")).arg(f.Path);
        }
    }
    // Innermost first; a folder that holds something else stays.
    for (auto it = folders.crbegin(); it != folders.crend(); ++it)
        if (QDir().rmdir(*it))
            done.Removed << *it;
    // Only after both loops, which walk the lists this clears; failed entries are dropped too, so
    // a second Undo does nothing.
    Forget();
    return done;
}

ZELMAR_STATE_RESET("config/car_file_journal", Unit, [] { Forget(); });
