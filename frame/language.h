#pragma once
// Texts by language key. "English" is built in (English_Text); any other
// language is the file Language_Dir + <name> + ".lng", whose missing keys fall
// back to English. The current language is Settings->Language.
//
// One text: Lang_Text. Many texts: Lang_Load, Lang_Lookup for each key,
// Lang_Release. Loads nest: a Lang_Text or an inner load/release made while a
// caller holds loaded lists leaves that caller's lists as they were.

#include <QString>
#include <QStringList>

// The chosen language while an operation takes texts in English; the operation
// puts it back into Settings->Language when it ends.
extern QString Saved_Language;

// Rebuilds Settings->Language_Names: "English", then the languages found in
// Language_Dir (at most 20 names in all).
void Lang_Find_Files();

// Reads the current language's file into fresh lists (empty when there is no
// usable file: missing, not a regular file, over Text_File_Max_Bytes) for the Lang_Lookup calls until the matching Lang_Release.
void Lang_Load();
void Lang_Release();

// The text of key in the current language: English_Text for "English";
// otherwise the innermost loaded file's text (key case ignored), or English.
QString Lang_Lookup(const QString& key);
// English_Text while English_Menu is on, else Lang_Lookup.
QString Lang_Lookup_Menu(const QString& key);

// Lang_Load, Lang_Lookup, Lang_Release. The parsed file is kept while its
// size, time and inode stay the same, so a run of texts reads it once.
QString Lang_Text(const QString& key);
// English_Text while English_Menu is on, else Lang_Text.
QString Lang_Text_Menu(const QString& key);

// Why the file of language cannot be read although something is there by its
// name (a folder, a FIFO, a link to a device, an oversized file), naming it;
// empty for English, a missing file and a file that reads.
QString Lang_File_Unreadable(const QString& language);

// A name that can stand in the settings file's "<language>_N" and "<language>_C"
// keys and its Language line, and is no path: not empty, no blank, no control
// character, no separator.
bool Is_Usable_Language_Name(const QString& name);

// The language names found in folder (ending in '/'), "English" first, at most 20.
// Only regular files (links followed) named *.lng count.
QStringList Find_Language_Names(const QString& folder);
