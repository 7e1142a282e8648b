#pragma once
// Files of the delivery that a program looks for in its work folder: the
// branding icon, the updater it starts and the firmware loader it replaces at
// exit. Names are found without regard to letter case.

#include <QString>
#include <QStringList>

// work_dir + exe_name + ".ico" when exe_name is not a standard program name and
// the file exists; empty otherwise.
QString Branding_Icon_File(const QString& work_dir, const QString& exe_name);

// The updater "Updarex.exe" in the folder (the program's own), or empty when it is not there.
QString Updater_File(const QString& work_dir);
// Its arguments: the program's base name and the product name.
QStringList Updater_Arguments(const QString& exe_name, const QString& product_name);
// At start-up, when the settings ask for updates: only the updater beside the
// program file, started directly with its arguments (the work folder is the
// user's and anything can be put there).
void Start_Updater();

// When "Flashrex_tmp.exe" exists in work_dir it takes the place of
// "Flashrex.exe" in one atomic rename (the old loader is never missing while
// the new one is not yet there). False when there was nothing to replace or
// the rename failed (error says why).
bool Replace_Loader_Program(const QString& work_dir, QString* error = nullptr);
