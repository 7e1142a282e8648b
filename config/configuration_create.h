#pragma once
// Start-up of the configuration: record, type lists, page, defaults, last file.

#include <QString>
#include <QStringList>

// Called once by the main window's creation handler, after the digit displays
// and the settings.
void Configuration_Create();

// Firm name on the switch-panel label: "ZELMAR" under one of the firm names
// (the profile's Firm_Label_Names, in exact case), else the program file's base name.
QString CFG_Firm_Name(const QString& exe_name, const QStringList& firm_names);
