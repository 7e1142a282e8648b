/*
 * Maps the class and command byte of a request to a language key, with each class reading the same
 * command by its own table, and gives an empty string for a pair it does not know.
 */
#include "link/watchdog_messages.h"

#include "link/frame_buffers.h"

QString Watchdog_Message_Key(std::uint8_t cls, std::uint8_t cmd)
{
    if (cls == Class_Script) {
        if (cmd == 0x22)
            return QStringLiteral("Error_CFG_Transmitt");
        if (cmd == '$' || cmd == '%' || cmd == '+' || cmd == ',' || cmd == '9')
            return QStringLiteral("Error_CFG_Receiv");
        if ((cmd >= '1' && cmd <= '4') || cmd == '8')
            return QStringLiteral("Error_Data_Transmitt");
        if (cmd == '/' || cmd == '7')  // the RPM grid's size and chunks
            return QStringLiteral("Error_CFG_Receiv");
        if (cmd == '.' || cmd == '6')
            return QStringLiteral("Error_Data_Transmitt");
        return {};
    }
    if (cls == Class_Chain) {
        if (cmd == 0x22 || (cmd >= 'A' && cmd <= '_'))
            return QStringLiteral("Error_CFG_Transmitt");
        if (cmd == '$' || cmd == '+' || cmd == ',')
            return QStringLiteral("Error_CFG_Receiv");
        // The same '%' yields Error_CFG_Receiv under Class_Script, so the class has to be tested
        // before the command.
        if (cmd == '%')
            return QStringLiteral("Error_CLB_Receiv");
        if (cmd >= 'a' && cmd <= 'u')
            return QStringLiteral("Error_CLB_Transmitt");
    }
    return {};
}
