#pragma once
// Dated copies of car files: every save leaves a copy under the configuration
// folder as History/<car>/<yyyy.mm>/<dd>_<hh.mm>.cfg, and a copy chosen in the
// open dialog maps back to the car's own file for later saves.

#include <QDateTime>
#include <QString>

// The history copy's path for a file name in folder at the given moment,
// e.g. ("Config", "X1.cfg", 2011-01-01 09:03) -> "Config/History/X1/2011.01/01_09.03.cfg".
QString History_Copy_Path(const QString& folder, const QString& file_name, const QDateTime& when);

// Copies folder/file_name to its history copy for the current time (replacing
// a copy of the same minute), creating the folders. False, with the reason in
// *error, when the name is not a valid car file name, a folder cannot be
// created, the file is not a regular one within the size of a car file
// (frame/regular_file.h) or the copy cannot be written; the copy is written
// atomically and never through a link.
bool Backup_Config_To_History(const QString& folder, const QString& file_name, QString* error = nullptr);

// Sets Settings->CFG_File_Path, CFG_File_Name and CFG_Load_Path from a chosen
// folder and file. A copy inside a real History/<car>/<yyyy.mm> folder makes
// the car's own file current (<car>.cfg in the folder above History) while
// CFG_Load_Path still reads the chosen copy. A name the validator refuses is
// reported, changes nothing and gives false.
bool Split_History_Path(const QString& folder, const QString& file_name);
// The same for a whole path.
bool Split_History_Path(const QString& path);
