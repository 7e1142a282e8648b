#pragma once
// "Passwords.txt": the ECU passwords remembered on this computer, one
// key/value line each (value: date and time of remembering, remark: the owner
// text). The file never holds a password: a line's key is the hex of a slow
// salted derivation of the upper-cased password, with one random salt for
// the whole file kept as an entry of its own. Each line says the rounds its
// key was derived at, as the last word of its value
// ("2026.12.14 10:00:00 rounds:600000"); a line without that word was derived
// at the count of the salt line, as the program before per-line counts
// derived every line. That program still opens our files: a new salt line
// gets the count it takes and derives its own lines at, and a line of more
// rounds is to it a key it cannot match, kept and written back as it is.
// A file from longer before has the passwords themselves as keys ("clear
// keys"); they are still matched until the file is rewritten with derived
// keys only.
//
// This is the file's content and nothing slow: derived keys come from the
// caller. The running program's store (ecu_password_remembered.h) derives
// them off the GUI thread, on a worker pool of its own.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMultiHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include "frame/key_file.h"

// Key of the salt entry: longer than any password, so it never is one.
inline constexpr char PSW_Salt_Key[] = "PBKDF2-SHA256-SALT";
inline constexpr int PSW_Salt_Len = 16;
inline constexpr int PSW_Derived_Len = 32;
// Rounds of every line the store writes: today's recommendation for
// PBKDF2-HMAC-SHA256. A line of fewer keeps them until its password is found
// or remembered again.
inline constexpr int PSW_Store_Iterations = 600000;
// Count of a new salt line: the program before per-line counts derives its
// own lines at it and refuses a salt line of more than 24,000.
inline constexpr int PSW_Salt_Line_Iterations = 12000;
// A lookup derives the password once at each count the lines use. A count
// above this (the salt line's or a line's) is no file of ours, and neither is
// a file whose counts other than the store's own add up to more: a file is
// refused rather than left to cost more than three derivations at the store's
// own count for every password asked for.
inline constexpr int PSW_Store_Max_Iterations = 2 * PSW_Store_Iterations;
// A line's count: the last word of its value, this and the number.
inline constexpr char PSW_Rounds_Word[] = "rounds:";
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

// The key a password gets in a file with this salt, derived at this count.
QString PSW_Store_Key(const QString& password, const QByteArray& salt, int iterations);

// One password's keys under a file's salt, by the count each was derived at.
using PSW_Keys = QHash<int, QString>;

// What a lookup needs of the file, made in one pass over its lines, so that
// the answers of the background derivations are checked without going
// through the lines again.
struct PSW_Key_Index {
    QMultiHash<QString, int> Derived;  // derived key -> the count of each of its lines
    QSet<QString> Clear;               // the passwords of the old lines
    // The counts of the derived lines in the order a lookup derives them:
    // most lines for the rounds first (the likeliest find for the work),
    // fewer rounds first between equals. None without a salt.
    QList<int> Order;

    bool Has(const QString& derived, int iterations) const { return Derived.contains(derived, iterations); }
};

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
    // The salt line's count: the rounds of every line without a count of its own.
    int Salt_Iterations = PSW_Salt_Line_Iterations;

    bool Usable() const { return State != Status::Refused; }
    // The passwords of the old lines (their keys, upper-cased as read).
    QStringList Clear_Keys() const;
    bool Has_Clear_Key(const QString& password) const;
    // The rounds the key of line i (of Text) was derived at.
    int Line_Iterations(qsizetype i) const;
    // The counts the derived lines use, fewest rounds first; none without a
    // salt. A password is found by its key at each.
    QList<int> Key_Iterations() const;
    // The same, with or without a salt.
    QList<int> Counts_In_Use() const;
    PSW_Key_Index Index() const;
    // The file holds a line of this derived key at this count.
    bool Has_Key(const QString& derived, int iterations) const;
    // The file holds a line that may be a derived key: without one no
    // derivation can find anything.
    bool Has_Derived_Keys() const;
    // The lines of the password, in file order: its old line and the lines
    // whose key keys holds for their count.
    QList<qsizetype> Lines_Of(const QString& password, const PSW_Keys& keys) const;
    // A new random salt (and the salt line's count) when the file has none.
    // True when it made one.
    bool Ensure_Salt();
    // The password's key at iterations (keys holds it) for its lines: one of
    // them at that count stays, or else its first line takes that key and
    // count, keeping its value and remark; its other lines go. True when the
    // file changed.
    bool Rekey(const QString& password, const PSW_Keys& keys, int iterations);
    // The same for each password (upper-cased) with its keys, in one pass
    // over the lines.
    bool Rekey(const QHash<QString, PSW_Keys>& passwords, int iterations);
    // Entries other than the salt entry.
    int Password_Lines() const;
    // Rekey, and the password's line gets value and remark (a new line when
    // it had none); false (nothing changed) when a new line would pass
    // PSW_Store_Max_Entries.
    bool Set(const QString& password, const PSW_Keys& keys, int iterations, const QString& value,
             const QString& remark);
    QByteArray Bytes() const;
    // Whether the file remembers the password: derives its key at every count
    // the lines use, on this thread (slow; for tests and tools).
    bool Remembers(const QString& password) const;
};

// Writes the content atomically over path; false, with error naming the file,
// when it could not.
bool PSW_Store_Write(const QString& path, const PSW_Store_File& store, QString* error);
