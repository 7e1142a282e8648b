#pragma once
// Opening the link's port by name, the same way on every path: the configured
// port at start, the recovery tick, the port set-up dialog and the port
// search. Whatever the port component raises for a device that refuses its
// settings (EComPort) stays here: the port is left closed, the caller gets
// the reason in words the user can act on, and the program goes on.

#include <QString>

class TComPort;

// Closes the port, names it, clears ComPort_Error and opens it. False with the
// reason, naming the port, when it cannot be used; the port is then closed
// and ComPort_Error is set, so the link's recovery tries again.
bool Open_Port_Named(TComPort& port, const QString& name, QString& reason);

// Tells the user why a port could not be used. A user's own try is always
// answered. The program's own tries (the recovery tick every half second, the
// port search's cycles) tell a reason only when it differs from the last one
// told, until Forget_Port_Failure: a port that merely opened during a search
// does not make the same reason come again.
void Tell_Port_Failure(const QString& reason, bool users_try);
// The configured port opened, or an ECU answered: a later failure is news.
void Forget_Port_Failure();
