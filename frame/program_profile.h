#pragma once
// What differs between the workshop and the installer build of the shared code.
// Each main() picks one profile; shared logic reads the named field instead of
// asking which program it is in.

#include <QString>
#include <QStringList>

struct Program_Profile {
    QString Product_Name;          // passed to the updater after the program's base name
    QStringList Standard_Names;    // program file names that use the built-in branding
    bool Reads_Command_Line;       // service-mode access codes from the first word
    bool Writes_Settings_At_Every_Exit;

    static const Program_Profile& Workshop();
};

// The profile chosen in main(); the workshop's until a program says otherwise.
const Program_Profile& Current_Profile();
void Set_Current_Profile(const Program_Profile& profile);
