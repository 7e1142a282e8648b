#pragma once
// The ECU password: a 64-byte record in ECU (password of up to 8 characters,
// then the owner text), its exchange steps in the scripts (actions 79..83,
// condition 211), and the lock of configuration management while the ECU's
// password is neither entered nor remembered on this computer.
//
// The record on the wire and in the ECU: bytes 0..7 the password in
// Windows-1251, 0xFF after it; bytes 8..63 the owner text, 0xFF after it.
// Owner text: the setting date "dd.MM.yyyy", then "/" name, "//" phone and
// "///" comments, each only when given.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

inline constexpr int PSW_Record_Len = 64;
inline constexpr int PSW_Password_Len = 8;
inline constexpr int PSW_Owner_Len = 56;
inline constexpr int PSW_Date_Len = 10;
// Name, phone and comments with their separators: what the owner text has after the date.
inline constexpr int PSW_Owner_Rest_Len = PSW_Owner_Len - PSW_Date_Len;
inline constexpr std::uint8_t Cmd_PSW_Write = '8';
inline constexpr std::uint8_t Cmd_PSW_Read = '9';
inline constexpr int PSW_Write_Frame_Len = PSW_Record_Len + 3;

using PSW_Record = std::array<std::uint8_t, PSW_Record_Len>;

// The owner's fields as the window shows them.
struct PSW_Owner {
    QString Date;  // "dd.MM.yyyy" (a record's first ten characters, whatever they are)
    QString Name;
    QString Phone;
    QString Comments;  // lines separated by '\n'
    bool operator==(const PSW_Owner&) const = default;
};

enum class PSW_Field { Name, Phone, Comments };

extern QString PSW_Password;    // the ECU's as last read, or the one being set; empty: none
extern QString PSW_Owner_Text;  // the owner text written with the password
extern bool PSW_Access;         // configuration management is unlocked
extern bool PSW_Lock_Applied;   // the lock has been applied since the start
// The firmware has the password feature: the check-password option's own
// enabled state (not its page's, which the lock disables).
extern bool PSW_Feature_On;
extern PSW_Owner PSW_Owner_Fields;  // the window's owner fields

// What the window and the main window do for the password logic.
class PSW_Host {
public:
    virtual ~PSW_Host() = default;
    // The owner fields (and, when asked, both password edits) into the window.
    virtual void Show_Fields(bool fill_password_edits) { (void)fill_password_edits; }
    virtual void Show_Window() {}
    // Pages and step-by-step button enabled exactly while access; then the title.
    virtual void Apply_Lock(bool access) { (void)access; }
};
PSW_Host& PSW_Host_Get();
void Set_PSW_Host(PSW_Host* host);

// Every global above back to its start.
void PSW_Reset();

// "dd.MM.yyyy" of the day.
QString PSW_Date_Text(const QDate& day);
// A character the record can carry: one byte of Windows-1251 other than 0xFF.
bool PSW_Char_Allowed(QChar c);
bool PSW_Text_Allowed(const QString& text);

// The owner text of the fields: comments trimmed, their line breaks kept as
// CR LF (record) or turned into blanks (the password list's remark); cut to
// PSW_Owner_Len characters.
QString PSW_Build_Owner_Text(const PSW_Owner& owner, bool keep_line_breaks);
PSW_Owner PSW_Split_Owner_Text(const QString& owner_text);
// Free characters for name, phone and comments with their separators (at least 0).
int PSW_Free_Chars(const PSW_Owner& owner);
// Name, phone and comments fit the record beside the date.
bool PSW_Owner_Fits(const PSW_Owner& owner);
// The longest text the field may hold with the other two fields as they are.
int PSW_Field_Max(const PSW_Owner& owner, PSW_Field field);

PSW_Record PSW_Build_Record(const QString& password, const QString& owner_text);
// Password and owner text of a record, every 0xFF byte skipped.
void PSW_Read_Record(const std::uint8_t* record, QString& password, QString& owner_text);

// The owner data as Memo_PSW shows them, lines of 45 characters. captions:
// name, phone, date and comments labels' texts.
QString PSW_Owner_Display(const QStringList& captions, const PSW_Owner& owner);

// The main window's caption: base, and the owner after fifteen blanks when shown.
QString PSW_Title_Text(const QString& base, bool with_owner, const QString& name_caption, const QString& name);
// The title carries the owner: the feature, the main window shown, a name.
bool PSW_Title_With_Owner();

// Lock applied: host's Apply_Lock.
void PSW_Apply_Access();
// The firmware gate of the feature. A lock does not outlive it: the next ECU
// without the feature finds the pages open.
void PSW_Feature_Changed(bool on);
// Action 83 on a '9' answer's record. The password is looked up among the
// remembered ones; while its key is derived the pages stay locked without
// the window, and the answer then opens them or shows the window.
void PSW_Unpack(const std::uint8_t* record);
// The user decided access (a check, Set, Delete, Default): a lookup still
// running no longer changes it.
void PSW_Lookup_Cancel();
bool PSW_Lookup_Waiting();
// Action 82: the password into "Passwords.txt" with the owner text as remark.
void PSW_Save_To_File();
// Password empty, access granted, owner fields emptied, lock applied.
void PSW_Clear();

// A script-family ECU is connected: Set, Delete and Default can be sent.
bool PSW_Can_Send();
// As PSW_Can_Send; when not, the user is told that nothing was sent.
bool PSW_Can_Send_Or_Tell();

// Actions 79..83 and condition 211 on the script engine (off: taken away).
void Register_PSW_Script_Steps(bool on);
