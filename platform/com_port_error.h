#pragma once
// How the serial port component reports failures: the process-wide flag
// ComPort_Error for device calls the link depends on, the exception EComPort
// for the few setting and status calls that still raise, and the reason of a
// failed open in words the user can act on.

#include <atomic>
#include <cstdint>
#include <stdexcept>

#include <QString>

#include "platform/com_port_types.h"

// 1 after a failing device call (open, purge, read, write, a lost line); while
// it is set, reads, writes, purges and line settings do not reach the device.
// Only the program clears it. Atomic because with smNone the event steps run on
// the port's own thread.
extern std::atomic<std::uint8_t> ComPort_Error;

// Message codes of EComPort.
enum EComPort_Code : int {
    ComPort_Msg_Open_Failed = 1,
    ComPort_Msg_Write_Failed = 2,
    ComPort_Msg_Read_Failed = 3,
    ComPort_Msg_Invalid_Async = 4,
    ComPort_Msg_Purge_Failed = 5,
    ComPort_Msg_Async_Status = 6,
    ComPort_Msg_Set_State = 7,
    ComPort_Msg_Set_Timeouts = 8,
    ComPort_Msg_Setup = 9,
    ComPort_Msg_Clear_Error = 10,
    ComPort_Msg_Modem_Status = 11,
    ComPort_Msg_Escape = 12,
    ComPort_Msg_Transmit_Char = 13,
    ComPort_Msg_Set_While_Open = 14,
    ComPort_Msg_Enum_Ports = 15,
    ComPort_Msg_Store = 16,
    ComPort_Msg_Load = 17,
    ComPort_Msg_Link_Registration = 18,
    ComPort_Msg_Led_State = 19,
    ComPort_Msg_Thread_Created = 20,
    ComPort_Msg_Wait_Failed = 21,
    ComPort_Msg_Rx_Buf_Linked = 22,
    ComPort_Msg_Registry = 23,
};

// The text of a message code 1..23; empty for other codes.
QString EComPort_Text(int code);

class EComPort : public std::runtime_error {
public:
    // os_code: the system's error number (errno here), -1 when there is none.
    explicit EComPort(int code, int os_code = -1);

    int Code() const { return code_; }
    int WinCode() const { return win_code_; }
    QString Message() const;

private:
    int code_;
    int win_code_;
};

// The code's text, followed by " (win error code: N)" when there is a code.
QString EComPort_Message(int code, int os_code);

// The reason class of an errno from open() or from taking the port.
Port_Open_Error Open_Error_Kind(int error_number);
// A sentence for the user naming the port and what to do about it.
QString Open_Error_Text(Port_Open_Error kind, const QString& path, int error_number);
