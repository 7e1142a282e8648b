#pragma once
// The machine's serial ports.
//
// From sysfs: every tty with a `device` link named ttyUSB<n>, ttyACM<n>,
// ttyAMA<n>, rfcomm<n>, or ttyS<n> when it is a real UART. The kernel makes
// ttyS0..ttyS31 whether or not a chip is there; a real one has a non-zero
// port type in its `type` file. Without a `type` file, a ttyS port counts
// unless its driver is serial8250 (the driver of those placeholders).
//
// Listed as full paths (dev_dir/name) in natural order (ttyUSB2 before
// ttyUSB10), then the colon-separated paths of ECU_EXTRA_PORTS in their own
// order (virtual ports and tests), empty entries and repeats left out.
// A machine without ports gives an empty list.

#include <QString>
#include <QStringList>

QStringList Serial_Port_List(const QString& sysfs_tty = QStringLiteral("/sys/class/tty"),
                             const QString& dev_dir = QStringLiteral("/dev"));

// True when name is exactly one of Serial_Port_List().
bool Port_Exists(const QString& name);
