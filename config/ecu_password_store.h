#pragma once
// "Passwords.txt": the ECU passwords remembered on this computer, one
// key/value line each (value: date and time of remembering, remark: the owner
// text). The file never holds a password: a line's key is the hex of a slow
// salted derivation of the upper-cased password, with one random salt for
// the whole file kept as an entry of its own. A file from before has the
// passwords themselves as keys ("clear keys"); they are still matched until
// the file is rewritten with derived keys only.
//
// This is the file's content and nothing slow: derived keys come from the
// caller. The running program's store (ecu_password_remembered.h) derives
// them off the GUI thread, on a worker pool of its own.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include "frame/key_file.h"

// Key of the salt entry: longer than any password, so it never is one.
inline constexpr char PSW_Salt_Key[] = "PBKDF2-SHA256-SALT";
inline constexpr int PSW_Salt_Len = 16;
inline constexpr int PSW_Derived_Len = 32;
// Work factor of a new file (some tens of milliseconds a key here); a file
// keeps the count it was made with.
inline constexpr int PSW_Store_Iterations = 12000;
// A salt entry that asks for more work than this is no file of ours: the
// file is refused rather than left to burn the processor on every key.
inline constexpr int PSW_Store_Max_Iterations = 2 * PSW_Store_Iterations;
// A real file has a line of about 150 bytes per remembered password. One far
// larger is no file of ours, and its old lines would each cost a derivation.
// The entry bound counts password lines (not the salt entry); the store
// never writes more.
inline constexpr qint64 PSW_Store_Max_Bytes = 256 * 1024;
inline constexpr int PSW_Store_Max_Entries = 1000;
// The longest password the ECU keeps: a longer key is no clear key.
inline constexpr int PSW_Clear_Key_Max_Len = 8;

// The file of the work folder (any letter case of an existing one).
QString Passwords_File_Path();

// The key a password gets in a file with this salt and work factor.
QString PSW_Store_Key(const QString& password, const QByteArray& salt, int iterations);

enum class PSW_Salt_Check {
    Ok,
    Garbled,     // not "count:salt-hex" with a count of 1 or more and a salt of PSW_Salt_Len bytes
    Too_Costly,  // a count above PSW_Store_Max_Iterations
};
// The salt entry's value, "count:salt-hex"; salt and iterations are set only when Ok.
PSW_Salt_Check PSW_Parse_Salt(const QString& value, QByteArray& salt, int& iterations);
QString PSW_Salt_Value(const QByteArray& salt, int iterations);

struct PSW_Store_File {
    enum class Status {
        Ok,
        Missing,  // no file yet: nothing remembered, a write creates it
        Refused,  // unreadable, out of bounds or corrupt: never used, never overwritten
    };

    // Reads the file at path within the bounds above. Lines that are neither
    // the salt, a derived key nor an old password are left out.
    static PSW_Store_File Read(const QString& path);
    // The content of bytes; path only names the file in Error.
    static PSW_Store_File Parse(const QByteArray& bytes, const QString& path);

    Status State = Status::Missing;
    QString Error;  // why the file is refused, naming it
    Key_File_Text Text;
    QByteArray Salt;  // empty while the file has none
    int Iterations = PSW_Store_Iterations;

    bool Usable() const { return State != Status::Refused; }
    // The passwords of the old lines (their keys, upper-cased as read).
    QStringList Clear_Keys() const;
    bool Has_Clear_Key(const QString& password) const;
    // The file holds a line of this derived key.
    bool Has_Key(const QString& derived) const;
    // The file holds a line that may be a derived key: without one no
    // derivation can find anything.
    bool Has_Derived_Keys() const;
    // A new random salt (and the store's work factor) when the file has none.
    // True when it made one.
    bool Ensure_Salt();
    // Each old line whose password derived holds gets that key. An old line
    // whose key is there already goes (two letter cases of one password: the
    // first line stays). The number of old lines replaced or gone.
    int Replace_Clear_Keys(const QHash<QString, QString>& derived);
    // Entries other than the salt entry.
    int Password_Lines() const;
    // Adds or replaces the line of the derived key; false (nothing changed)
    // when a new line would pass PSW_Store_Max_Entries.
    bool Set(const QString& derived, const QString& value, const QString& remark);
    QByteArray Bytes() const;
};

// Writes the content atomically over path; false, with error naming the file,
// when it could not.
bool PSW_Store_Write(const QString& path, const PSW_Store_File& store, QString* error);
