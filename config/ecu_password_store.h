#pragma once
// "Passwords.txt": the ECU passwords remembered on this computer, one
// key/value line each (value: date and time of remembering, remark: the owner
// text). The file never holds a password: a line's key is the hex of a slow
// salted derivation of the upper-cased password, with one random salt for
// the whole file kept as an entry of its own. A file from before (passwords
// as clear keys) is still matched, and any lookup or store rewrites it at
// once with derived keys only.

#include <QByteArray>
#include <QString>

// Key of the salt entry: longer than any password, so it never is one.
inline constexpr char PSW_Salt_Key[] = "PBKDF2-SHA256-SALT";
inline constexpr int PSW_Salt_Len = 16;
inline constexpr int PSW_Derived_Len = 32;
// Work factor of a new file (about 30 ms a lookup here); a file keeps the
// count it was made with.
inline constexpr int PSW_Store_Iterations = 12000;

// The file of the work folder (any letter case of an existing one).
QString Passwords_File_Path();

// The key a password gets in a file with this salt and work factor.
QString PSW_Store_Key(const QString& password, const QByteArray& salt, int iterations);

// Whether the password (ASCII letter case ignored) is remembered in the
// file. A missing file remembers nothing. An old file with clear keys is
// rewritten without them; a failed rewrite is told to the user.
bool PSW_Store_Find(const QString& path, const QString& password);

// Adds or replaces the password's line. False when the file could not be
// written (or could not be read, so it was not overwritten): error says why.
bool PSW_Store_Remember(const QString& path, const QString& password, const QString& value, const QString& remark,
                        QString* error = nullptr);
