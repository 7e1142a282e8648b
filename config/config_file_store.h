#pragma once
// Opening car files on the key/value store (frame/key_file.h), their names
// found without regard to letter case (folders copied from Windows).

#include <QString>

// Key_File_Load of the file, its name matched in any letter case; false when
// it does not exist or cannot be read (the store is then empty).
bool Car_File_Load(const QString& path);

// Key_File_Open for an update. Returns the path to save to (the existing file's
// own spelling, else path); *existed tells whether a file was read.
QString Car_File_Open(const QString& path, bool* existed = nullptr);

// Folder and name joined with one '/'.
QString Join_Path(const QString& folder, const QString& name);

// Removes what saves that were killed half-way left behind (frame/regular_file.h):
// temporaries of the settings file and of "Passwords.txt" in the work folder,
// of car files in the configuration folder (the settings' and the work
// folder's "Config") and in its history copies' folders. A save still running
// in another instance of the program keeps its temporary. Run at start-up,
// once the settings are read; returns how many were removed.
int Remove_Stale_Save_Temporaries();
