#pragma once
// What the saves made while the new-car wizard is open did to the disk: car
// files, their history copies, the folders made for them and the settings
// file. The wizard's opening opens the journal; while it is open every such
// writer notes a file before it writes it and again once written. Undo then
// puts each file back as it was at the opening (or removes it when the
// opening made it) and removes the folders the opening made, so that a
// cancelled wizard leaves the work folder as it found it.

#include <QString>
#include <QStringList>

// Opens a journal at the wizard's opening (an open one is forgotten first).
void Car_File_Journal_Begin();
// Forgets the journal: what was written stays.
void Car_File_Journal_End();
bool Car_File_Journal_Open();

// A writer is about to write (or replace) the file at path: its state at the
// opening is kept once, the first time.
void Car_File_Journal_Before_Write(const QString& path);
// The write of path went through: what it left, to tell a later writer outside
// the journal from the opening's own.
void Car_File_Journal_Written(const QString& path);
// A writer is about to make the folder at path and those above it that are missing.
void Car_File_Journal_Before_Folder(const QString& path);

// The bytes the file at path held at the opening, and whether it existed;
// false when nothing of the opening wrote it.
bool Car_File_Journal_Original(const QString& path, QByteArray* bytes, bool* existed);

struct Car_File_Undo {
    QStringList Restored;  // files given back their old bytes
    QStringList Removed;   // files and folders the opening had made
    QStringList Kept;      // written since by something else, left as they are
    QStringList Failed;    // could not be put back, with the reason
};

// Puts back every file the opening wrote whose content is still its last
// write, newest first, then removes the emptied folders the opening made;
// closes the journal.
Car_File_Undo Car_File_Journal_Undo();
