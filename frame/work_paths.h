#pragma once
// Folder and file names built at start-up from the work folder (the current
// directory) and the program file's name. Paths use '/'.

#include <QString>

extern QString Work_Dir;         // the work folder, ending in '/'
extern QString Exe_Name;         // program file's base name, e.g. "ZelmarGAS"
extern QString Program_Dir;      // the program file's folder, ending in '/'
extern QString Language_Dir;     // Work_Dir + "Language/"
extern QString Help_Dir;         // Work_Dir + "Help/"
extern QString Ini_File_Name;    // Work_Dir + Exe_Name + ".ini"
extern QString Table_File_Name;  // Work_Dir + Exe_Name + ".dat"
extern QString Command_Word;     // first word of the command line, or empty

// Builds every name above from a work folder and the program file's path.
void Work_Paths_Init(const QString& work_dir, const QString& program_path, const QString& command_word = {});
