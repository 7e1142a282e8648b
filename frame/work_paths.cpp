/*
 * Keeps the program's paths in globals that Work_Paths_Init fills in one go; until it has run they
 * are empty strings.
 */
#include "frame/work_paths.h"

#include <QFileInfo>

#include "platform/state_reset.h"

QString Work_Dir;
QString Exe_Name;
QString Program_Dir;
QString Language_Dir;
QString Help_Dir;
QString Ini_File_Name;
QString Table_File_Name;
QString Command_Word;

void Work_Paths_Init(const QString& work_dir, const QString& program_path, const QString& command_word)
{
    Work_Dir = work_dir;
    // The names below are joined by plain concatenation, so the folder must end in exactly one
    // added or existing '/'.
    if (!Work_Dir.endsWith(QLatin1Char('/')))
        Work_Dir += QLatin1Char('/');
    // Only the last suffix is dropped: "Tool.v3.exe" gives "Tool.v3", and the settings file is
    // then "Tool.v3.ini".
    Exe_Name = QFileInfo(program_path).completeBaseName();
    Program_Dir = QFileInfo(program_path).absolutePath();
    if (!Program_Dir.endsWith(QLatin1Char('/')))
        Program_Dir += QLatin1Char('/');
    Language_Dir = Work_Dir + QStringLiteral("Language/");
    Help_Dir = Work_Dir + QStringLiteral("Help/");
    Ini_File_Name = Work_Dir + Exe_Name + QStringLiteral(".ini");
    Table_File_Name = Work_Dir + Exe_Name + QStringLiteral(".dat");
    Command_Word = command_word;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/work_paths", Start_Up,
    Work_Dir, Exe_Name, Program_Dir, Language_Dir, Help_Dir, Ini_File_Name, Table_File_Name, Command_Word);
