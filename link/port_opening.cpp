#include "link/port_opening.h"

#include <exception>

#include "frame/user_message.h"
#include "platform/com_port.h"
#include "platform/com_port_error.h"
#include "platform/state_reset.h"

namespace {

QString Last_Told;

// The component closes the device whatever its handlers raise on the way.
void Close_Whatever_Happens(TComPort& port)
{
    try {
        port.Port_Close();
    } catch (const std::exception&) {
    }
}

}  // namespace

bool Open_Port_Named(TComPort& port, const QString& name, QString& reason)
{
    reason.clear();
    try {
        port.Port_Close();
        port.Port_Set_Name(name);
        // A failed open before this one must not keep this port from working.
        ComPort_Error = 0;
        port.Port_Open();
    } catch (const EComPort& error) {
        reason = name + QStringLiteral(": ") + error.Message();
    } catch (const std::exception& error) {
        reason = name + QStringLiteral(": ") + QString::fromLocal8Bit(error.what());
    }
    if (reason.isEmpty() && port.Connected())
        return true;
    if (reason.isEmpty())
        reason = port.Last_Open_Error_Text();
    if (reason.isEmpty())
        reason = name;  // opened, and closed again at once
    Close_Whatever_Happens(port);
    ComPort_Error = 1;
    return false;
}

void Tell_Port_Failure(const QString& reason, bool users_try)
{
    if (!users_try && reason == Last_Told)
        return;
    Last_Told = reason;
    Show_Msg_OK(false, reason, 1);
}

void Forget_Port_Failure()
{
    Last_Told.clear();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/port_opening", Unit,
    Last_Told);
