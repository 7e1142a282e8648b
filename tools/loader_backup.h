#pragma once
// Before a firmware transfer the configuration in memory is kept as
// "Temp.cfg" in the configuration folder, with a dated history copy.

#include <QString>

inline constexpr char Loader_Backup_Name[] = "Temp.cfg";

// Writes the backup atomically (an old backup stays whole until the new one
// is complete) and makes its history copy. A missing configuration folder
// becomes the work folder's "Config", created when needed. False, with the
// reason in *error, when anything could not be written: no transfer may start.
bool Loader_Save_Backup(QString* error);
