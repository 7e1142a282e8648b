#pragma once
// Pure rules that turn the port's settings into POSIX terms: the terminal
// settings of a line, the read and write time limits, and line events from
// the driver's counters. Kept apart from the stateful port so they can be
// checked case by case.

#include <cstdint>

#include <termios.h>

#include "platform/com_port_types.h"

struct Port_Line_Settings {
    TBaudRate BaudRate = TBaudRate::br9600;
    int CustomBaudRate = 9600;
    TDataBits DataBits = TDataBits::dbEight;
    TStopBits StopBits = TStopBits::sbOneStopBit;
    TParityBits Parity = TParityBits::prNone;
    bool Parity_Check = false;
    bool OutCTSFlow = false;
    TDTRFlowControl ControlDTR = TDTRFlowControl::dtrDisable;
    TRTSFlowControl ControlRTS = TRTSFlowControl::rtsDisable;
    bool XonXoffOut = false;
    bool XonXoffIn = false;
    unsigned char XonChar = 17;
    unsigned char XoffChar = 19;
};

struct Port_Line_Plan {
    termios Tio{};       // for tcsetattr
    int Custom_Rate = 0; // > 0: a rate termios has no constant for, set afterwards
    bool Dtr_On = false; // modem lines to drive where the device has them
    bool Rts_On = false;
};

// The line's rate in bits per second (the custom rate for brCustom; 9600 when
// that is not positive).
int Line_Rate(const Port_Line_Settings& s);
// How long the line takes for one character (start bit, data bits, parity
// bit, stop bits) at the line's rate, in nanoseconds.
std::int64_t Char_Time_Ns(const Port_Line_Settings& s);
// The termios constant of a rate, or B0 when termios has none.
speed_t Standard_Speed(int rate);

// Raw bytes both ways (no echo, no line editing, no translation, no signals),
// receiver on, modem control lines ignored for carrier, and the frame,
// handshake and rate from the settings. Fields of current that none of this
// concerns are kept.
Port_Line_Plan Make_Line_Plan(const termios& current, const Port_Line_Settings& s);

// ---- time limits ----

struct Port_Timeout_Values {
    int ReadInterval = -1;
    int ReadTotalMultiplier = 0;
    int ReadTotalConstant = 0;
    int WriteTotalMultiplier = 100;
    int WriteTotalConstant = 1000;
};

// Added to the longest gap a read allows when no total limit is set, so a
// device that trickles bytes just inside the read interval cannot hold the
// caller (the GUI thread) for ever.
constexpr int Read_Total_Cap_Ms = 3000;
// The same for a write with no total limit (a line stopped by handshake).
constexpr int Write_Total_Cap_Ms = 3000;

struct Port_Read_Limits {
    bool At_Once = false;       // take what is waiting, never wait
    bool Until_First = false;   // return as soon as any byte is there
    int Total_Ms = 0;           // the whole read, from its start
    int Interval_Ms = -1;       // after a byte, without the next; -1 not used
};

// Windows' read time-out rules: ReadInterval -1 with both totals 0 returns at
// once; ReadInterval and ReadTotalMultiplier -1 with a constant returns on the
// first byte or after the constant; otherwise the total is multiplier * count
// + constant (0 = none, then capped) and the interval runs from each byte.
Port_Read_Limits Read_Limits(const Port_Timeout_Values& t, int count, int rate);
// Total milliseconds a write of count bytes may take.
int Write_Limit_Ms(const Port_Timeout_Values& t, int count, int rate);
// Time the line needs for count bytes at rate, rounded up (11 bits a byte).
int Transfer_Ms(int count, int rate);

// ---- driver counters ----

// The driver's running counters of line events (TIOCGICOUNT).
struct Port_Line_Counts {
    int cts = 0, dsr = 0, rng = 0, dcd = 0;
    int frame = 0, overrun = 0, parity = 0, brk = 0, buf_overrun = 0;
};

// Errors that happened between two readings of the counters; parity errors
// only count when parity checking is on.
TComErrors Line_Errors_Between(const Port_Line_Counts& before, const Port_Line_Counts& after, bool parity_check);
// Events that happened between two readings (line changes, ring, break, errors).
TComEvents Line_Events_Between(const Port_Line_Counts& before, const Port_Line_Counts& after);
