#pragma once
// The POSIX calls behind the port component: taking a serial device for
// ourselves, driving its modem lines, reading its counters. Ioctls that a
// pseudo-terminal or a simple driver does not have count as "refused", which
// is not an error.

#include <QString>

#include "platform/com_port_line.h"
#include "platform/com_port_types.h"

// Opens path for reading and writing, non-blocking, never as the controlling
// terminal, and takes it exclusively (flock, and TIOCEXCL against programs that
// do not lock). Returns the descriptor, or -1 with kind and error_number set.
// Anything that is not a terminal is refused before or right after opening.
int Device_Open(const QString& path, Port_Open_Error& kind, int& error_number);
// Gives up exclusivity and closes.
void Device_Close(int fd);

// True for the errno of an ioctl the device does not have.
bool Ioctl_Refused(int error_number);

// Sets a rate that has no termios constant; false with error_number on failure.
bool Device_Set_Custom_Rate(int fd, int rate, int& error_number);
// DTR and RTS on or off; devices without modem lines are left alone.
void Device_Set_Modem_Lines(int fd, bool dtr_on, bool rts_on);

enum class Device_Result { Ok, Refused, Failed };
// The driver's line counters (TIOCGICOUNT).
Device_Result Device_Line_Counts(int fd, Port_Line_Counts& counts, int& error_number);
// The modem status lines (TIOCMGET).
Device_Result Device_Signals(int fd, TComSignals& lines, int& error_number);
// Bytes waiting to go out (TIOCOUTQ); -1 when unknown.
int Device_Output_Count(int fd);
