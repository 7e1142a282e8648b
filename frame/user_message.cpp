#include "frame/user_message.h"

#include <QtDebug>
#include <utility>

#include "platform/state_reset.h"

namespace {
User_Message_Sink& Sink()
{
    static User_Message_Sink sink;
    return sink;
}
}  // namespace

User_Message_Sink Set_User_Message_Sink(User_Message_Sink sink)
{
    return std::exchange(Sink(), std::move(sink));
}

void Tell_User(const User_Message& message)
{
    if (Sink())
        Sink()(message);
    else
        Tell_Log(message.Key_Or_Text);
}

void Tell_Log(const QString& text)
{
    qWarning().noquote() << text;
}

int Show_Msg_OK(bool translate, const QString& key_or_text, int severity)
{
    Tell_User(User_Message{translate, key_or_text, severity});
    return 1;
}

int Show_Msg_OK(const QString& key, int severity)
{
    return Show_Msg_OK(true, key, severity);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_RESET("frame/user_message", Binding, [] { Sink() = {}; });
