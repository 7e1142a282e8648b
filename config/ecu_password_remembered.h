#pragma once
// The passwords remembered on this computer, as the running program holds
// them. "Passwords.txt" is read once at start-up (within the file's bounds)
// and again before a write when it changed on disk. Old lines with clear
// passwords are turned into derived keys at once, off the GUI thread, and the
// file is rewritten without them as the work goes on. A lookup answers from
// memory; a password whose keys are not derived yet is derived off the GUI
// thread (once at each count the file's lines use) and answered later on the
// GUI thread, so the link's reply path never waits for the slow derivation.
// Each job hands back once (a conversion of old lines once a second), and
// what the GUI thread does with an answer is checked against an index of the
// file, never by going through its lines again. A password found on an old
// line is converted ahead of the others.
// A password found on a line of fewer rounds than the store's own, or
// remembered again, gets one line at the store's own rounds. A file refused
// (too large, too many lines, a damaged salt or rounds) is told once and
// neither used nor overwritten.

#include <QString>
#include <functional>

#include "config/ecu_password_store.h"

enum class PSW_Lookup { Found, Not_Found, Pending };

// Reads the file at path and starts the conversion of its old lines; any
// store open before is closed first. iterations: the rounds of every line the
// store writes; the programs run at PSW_Store_Iterations, tests hand a lower
// count here to keep their derivations short. Messages come once the event
// loop runs, so a start-up message finds the main window shown.
void PSW_Remembered_Open(const QString& path, int iterations = PSW_Store_Iterations);
// Stops the background work (waits for at most one derivation) and forgets
// everything, pending answers included.
void PSW_Remembered_Close();
// Whether the password is remembered (letter case of ASCII letters ignored).
// Pending: later(found) is called on this thread once its keys are derived.
// A store not yet open is opened on the work folder's file first.
PSW_Lookup PSW_Remembered_Find(const QString& password, std::function<void(bool found)> later);
// Adds or replaces the password's line and writes the file, at once when the
// keys are known, else once they are derived. A failure is told to the user.
void PSW_Remembered_Add(const QString& password, const QString& value, const QString& remark);
// Derivations are running or their answers are still to be handled.
bool PSW_Remembered_Busy();

// What the calling thread did for the store since it was opened, so that
// tests and the benchmark see its share stay small: the results of
// background jobs it took in, and the lines of the file it went through
// (reading, indexing, rewriting).
struct PSW_Remembered_Work {
    int Hand_Backs = 0;
    qint64 Lines_Walked = 0;
};
PSW_Remembered_Work PSW_Remembered_Work_Done();
// For tests: while held, the conversion of old lines takes on no further
// password, but a password just found on an old line is converted all the same.
void PSW_Remembered_Hold_Conversion(bool hold);
