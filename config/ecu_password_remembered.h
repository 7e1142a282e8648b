#pragma once
// The passwords remembered on this computer, as the running program holds
// them. "Passwords.txt" is read once at start-up (within the file's bounds)
// and again before a write when it changed on disk. Old lines with clear
// passwords are turned into derived keys at once, off the GUI thread, and the
// file is rewritten without them. A lookup answers from memory; a password
// whose key is not derived yet is derived off the GUI thread and answered
// later on the GUI thread, so the link's reply path never waits for the slow
// derivation. A file refused (too large, too many lines, a damaged salt line)
// is told once and neither used nor overwritten.

#include <QString>
#include <functional>

enum class PSW_Lookup { Found, Not_Found, Pending };

// Reads the file at path and starts the migration of its old lines; any
// store open before is closed first. Messages come once the event loop runs,
// so a start-up message finds the main window shown.
void PSW_Remembered_Open(const QString& path);
// Stops the background work (waits for at most one derivation) and forgets
// everything, pending answers included.
void PSW_Remembered_Close();
// Whether the password is remembered (letter case of ASCII letters ignored).
// Pending: later(found) is called on this thread once its key is derived.
// A store not yet open is opened on the work folder's file first.
PSW_Lookup PSW_Remembered_Find(const QString& password, std::function<void(bool found)> later);
// Adds or replaces the password's line and writes the file, at once when the
// key is known, else once it is derived. A failure is told to the user.
void PSW_Remembered_Add(const QString& password, const QString& value, const QString& remark);
// Derivations are running or their answers are still to be handled.
bool PSW_Remembered_Busy();
