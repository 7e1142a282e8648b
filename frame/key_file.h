#pragma once
// Key/value text files: the settings file, car files and their history copies,
// "Passwords.txt". One line per entry: the key padded with blanks to 19
// characters (a longer key is followed by one blank), the value, " {", the
// remark and "}". A blank, a tab or "=" ends the key. Lines starting with "{"
// or "[" are not entries. Lines end with CRLF or LF, or, in a file without
// any LF, with CR; elsewhere a CR stays in its line. Keys are looked up
// without regard to letter case, a key's first line being the one every
// reader takes, and written back as the file spelled them (or as the last
// Key_Set gave them). Windows-1251 or, with its mark, UTF-8; a UTF-16 file
// is read too.
//
// The store holds one file at a time in three parallel lists. Usage:
//   read:   Key_File_Load, Key_Find / Key_Read_Int / Key_Read_Bool..., Key_File_Close
//   update: Key_File_Open, Key_Set / Key_Delete..., Key_File_Save
//   single: Key_File_Read or Key_File_Write

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "platform/code_page.h"

// Width of the key column; a key this long or longer gets one blank after it.
inline constexpr int Key_Column_Width = 19;

extern QStringList Key_List;     // keys of the open file, in file order
extern QStringList Value_List;   // value of each key, same index
extern QStringList Remark_List;  // remark of each key, same index

extern int Key_Index;       // entry of the last Key_Find / Key_Find_Value / Key_Delete; -1 after a miss
extern QString Key_Value;   // value found by the last successful Key_Find
extern QString Key_Remark;  // remark found by the last successful Key_Find
extern int Key_Int;         // result of the last successful Key_Read_Int
extern bool Key_Bool;       // result of the last successful Key_Read_Bool
extern QString Split_Dir;   // folder part from the last successful Split_Path
extern QString Split_Name;  // name part from the last successful Split_Path

// Why the last Key_File_Save / Key_File_Write failed, or why the last load
// found a file it could not read (not a regular file, too large), for the
// caller to show. A missing file is not an error and leaves it as it was.
extern QString Key_File_Error;
// The last load found a file it could not read (Key_File_Error says why);
// false after one that read its file or found none.
extern bool Key_File_Unreadable;

// How the open file is encoded; a save writes it back the same way.
extern Code_Page Key_File_Code_Page;
extern bool Key_File_Bom;

// False when the file does not exist or cannot be read; the store is then empty.
// Only a regular file of at most Text_File_Max_Bytes is read (frame/regular_file.h).
bool Key_File_Load(const QString& path);
// As Key_File_Load, but each value is the first `width` characters after the key,
// without brace handling, and every remark is " " (the configuration search).
bool Key_File_Load_Fixed(const QString& path, int width);
// Load for update; a missing file gives an empty store that a save creates.
bool Key_File_Open(const QString& path);
// Writes every entry atomically and closes the store. Only a regular file at
// path itself is replaced (or a new one made): a link is never written through
// (frame/regular_file.h). On failure the file on disk and the store stay as
// they were, Key_File_Error says why, and false.
bool Key_File_Save(const QString& path);
void Key_File_Close();
bool Key_File_Read(const QString& path, const QString& key);
bool Key_File_Write(const QString& path, const QString& key, const QString& value, const QString& remark);

bool Key_Find(const QString& key);
// Where Key_Find would find key among keys (as read into a store); -1 if nowhere.
qsizetype Key_Position(const QStringList& keys, const QString& key);
bool Key_Find_Value(const QString& text);
bool Key_Read_Int(const QString& key);
bool Key_Read_Bool(const QString& key);
// Sets the key's first entry in its place (its later entries, which no
// reader takes, go), or appends one.
void Key_Set(const QString& key, const QString& value, const QString& remark);
// Whether the reader takes the key back as it is: not empty, no white space
// (a blank, a tab, a line break) or '=' in it, no '{' or '[' first. A key
// made of what a user typed is written only when it is.
bool Key_Readable(const QString& key);
// Removes every entry of the key; Key_Index is the first one's, -1 when none.
bool Key_Delete(const QString& key);
// Removes entry i (of Key_List) with its value, remark and spelling.
void Key_Remove_At(qsizetype i);

// Upper case of the ASCII letters only, as keys have always been compared.
QString Ascii_Upper(const QString& text);

// "True" / "False", as booleans are written.
QString Bool_Text(bool flag);

// The name without its last extension; only the last path component is looked at.
QString Strip_Ext(const QString& text);
// Splits at the last '/' or '\' into Split_Dir and Split_Name; false (both
// unchanged) for an empty path or one without a separator.
bool Split_Path(const QString& path);
// Breaks a hint into lines of about equal length near hint_length characters,
// at blanks, with LF between lines; a long word is never split.
QString Wrap_Text(const QString& text, int hint_length);

// The existing file whose name matches the last component of `path` without
// regard to letter case (folders copied from Windows mix cases); `path` itself
// when it exists or when nothing matches.
QString Find_File_Any_Case(const QString& path);

// The pure reader and writer behind the store.
struct Key_File_Text {
    QStringList Keys;       // upper-cased as read
    QStringList Spellings;  // the same keys as the file spells them
    QStringList Values;
    QStringList Remarks;
    Code_Page Page = Code_Page::Windows_1251;
    bool Bom = false;
};
// fixed_width < 0: normal reading; otherwise as Key_File_Load_Fixed.
Key_File_Text Parse_Key_File(const QByteArray& bytes, int fixed_width = -1);
QString Format_Key_Line(const QString& key, const QString& value, const QString& remark);
QByteArray Format_Key_File(const Key_File_Text& text);
