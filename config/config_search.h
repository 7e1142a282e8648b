#pragma once
// The car-file search of the Configuration page ("Find" and "Again"), the car
// name the ECU reports, and two small routines of the page's car fields.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>

// What a search does once the folder's files are read (car_file_index.h).
enum class Find_Waiting { Nothing, First, Next };

// The open search over the configuration folder's "*.cfg" files.
struct Find_Search_Record {
    QString Folder;
    QStringList Names;  // files of the folder when the search started, by name
    int Index = -1;     // entry that matched last
    Find_Waiting Waiting = Find_Waiting::Nothing;
};
extern Find_Search_Record Find_Search_Rec;
// A matching file was found and the search is open.
extern bool Find_Found;
// CFG_File_Name when the search was switched on (kept by the page).
extern QString Find_Saved_File_Name;

// Starts a search with the text of Edit_CFG_User_Find; no match clears the
// car strings and the file name. The folder's car files come from the index:
// while many of them are read in the background nothing changes, and the
// search runs with the text of then once they are read.
void Find_First_Car_File();
// Goes on after the last match; past the last file it starts again from the first.
void Find_Next_Car_File();
// Has the folder's files read ahead of the first search (Find pressed).
void Find_Prepare();
// Tests one file of the configuration folder; on a match its car strings are
// read, it becomes the current file and the matching labels are highlighted.
bool Find_Test_Car_File(const QString& file_name);
void Find_Highlight(const QColor& colour);
// Label_Car_Num red, the other car and user labels in colour.
void Reset_Find_Colors(const QColor& colour);

// The ECU's car-name answer: its car file becomes the current file and its
// car strings are read. A name the validator refuses is reported and names no file.
void Take_Car_Name(const QByteArray& answer);

// The car and user edits (and the search edit) of the page.
const QStringList& Car_Edit_Names();
// The car and user labels and edits that Enable_Car_Fields switches.
const QStringList& Car_Field_Names();
// The car labels a search highlights, in the order of Car_Search_Keys().
const QStringList& Car_Search_Labels();
bool Car_Edit_Focused();
void Enable_Car_Fields(bool on);
