/*
 * Turns numeric failures into text and categories. Message codes index a fixed table, and the
 * exception builds its full text from that table once, at construction. Failed opens take another
 * path: an errno is first reduced to a kind, and the kind then selects a sentence for the user.
 * The process-wide error flag is defined here but none of these functions reads or sets it.
 */
#include "platform/com_port_error.h"

#include <array>
#include <cerrno>
#include <cstring>

#include "platform/state_reset.h"

std::atomic<std::uint8_t> ComPort_Error{0};

namespace {

// The texts go untranslated: the port's errors are reported in English.
constexpr std::array<const char*, 23> Message_Texts = {
    "Unable to open com port",
    "WriteFile function failed",
    "ReadFile function failed",
    "Invalid Async parameter",
    "PurgeComm function failed",
    "Unable to get async status",
    "SetCommState function failed",
    "SetCommTimeouts failed",
    "SetupComm function failed",
    "ClearCommError function failed",
    "GetCommModemStatus function failed",
    "EscapeCommFunction function failed",
    "TransmitCommChar function failed",
    "Cannot set property while connected",
    "EnumPorts function failed",
    "Failed to store settings",
    "Failed to load settings",
    "Link (un)registration failed",
    "Cannot change led state if ComPort is selected",
    "Cannot wait for event if event thread is created",
    "WaitForEvent method failed",
    "A component is linked to OnRxBuf event",
    "Registry error",
};

}  // namespace

QString EComPort_Text(int code)
{
    // Codes start at 1 and the table at 0: code 23 reads entry 22, while 0 and 24 give an empty
    // string.
    if (code < 1 || code > static_cast<int>(Message_Texts.size()))
        return {};
    return QString::fromLatin1(Message_Texts[static_cast<std::size_t>(code - 1)]);
}

QString EComPort_Message(int code, int os_code)
{
    QString text = EComPort_Text(code);
    // Just -1 suppresses the suffix; 0 is still printed. Code 2 with os_code 5 gives "WriteFile
    // function failed (win error code: 5)".
    if (os_code != -1)
        text += QStringLiteral(" (win error code: %1)").arg(os_code);
    return text;
}

// The base class holds the finished text as UTF-8, and Message() decodes it from there, so what()
// and Message() agree.
EComPort::EComPort(int code, int os_code)
    : std::runtime_error(EComPort_Message(code, os_code).toStdString()), code_(code), win_code_(os_code)
{
}

QString EComPort::Message() const
{
    return QString::fromStdString(what());
}

Port_Open_Error Open_Error_Kind(int error_number)
{
    switch (error_number) {
    case 0:
        return Port_Open_Error::None;
    case ENOENT:
    case ENODEV:
    case ENXIO:
    // ENOTDIR means that a parent in the path is not a directory, so the device cannot exist there
    // either.
    case ENOTDIR:
        return Port_Open_Error::Missing;
    case EACCES:
    case EPERM:
    case EROFS:
        return Port_Open_Error::No_Permission;
    case EBUSY:
    case EWOULDBLOCK:
        return Port_Open_Error::Busy;
    // Device_Open also passes ENOTTY for a path that is not a character device, so a regular file
    // ends up here.
    case ENOTTY:
        return Port_Open_Error::Not_A_Terminal;
    default:
        return Port_Open_Error::Other;
    }
}

QString Open_Error_Text(Port_Open_Error kind, const QString& path, int error_number)
{
    switch (kind) {
    case Port_Open_Error::None:
        return {};
    case Port_Open_Error::Missing:
        return QStringLiteral("%1: the port is missing (not plugged in, or no such device)").arg(path);
    case Port_Open_Error::No_Permission:
        return QStringLiteral("%1: no permission to open the port; add the user to the dialout group "
                              "(sudo usermod -aG dialout $USER) and log in again")
            .arg(path);
    case Port_Open_Error::Busy:
        return QStringLiteral("%1: the port is busy; another program is using it").arg(path);
    case Port_Open_Error::Not_A_Terminal:
        return QStringLiteral("%1: not a serial port").arg(path);
    case Port_Open_Error::Other:
        // Leaves the switch for the general sentence below, the one case that shows the system's
        // own error text.
        break;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the path is not taken
    // for a placeholder. strerror() answers in the locale's encoding, hence fromLocal8Bit.
    return QStringLiteral("%1: cannot open the port: %2").arg(path, QString::fromLocal8Bit(std::strerror(error_number)));
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("platform/com_port_error", Unit, [] { ComPort_Error = 0; });
