/*
 * Passes messages for the user to one bound sink, or to the log while none is bound. Show_Msg_OK
 * wraps its arguments for Tell_User; start-up texts wait in a shared list until Tell_Users_Waiting
 * sends them the same way.
 */
#include "frame/user_message.h"

#include <QStringList>
#include <QtDebug>
#include <utility>

#include "platform/state_reset.h"

namespace {
User_Message_Sink& Sink()
{
    // Built at the first call, so it is ready even for a call made during static initialisation.
    static User_Message_Sink sink;
    return sink;
}

// Words of the start-up, kept until there is a window to tell them on.
QStringList waiting_words;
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

void Tell_User_At_Show(const QString& text)
{
    if (!text.isEmpty() && !waiting_words.contains(text))
        waiting_words.append(text);
}

void Tell_Users_Waiting()
{
    // The list is emptied first, so a text added while these are told waits for the next call.
    for (const QString& text : std::exchange(waiting_words, {}))
        Show_Msg_OK(false, text, 1);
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
ZELMAR_STATE_START_VALUES("frame/user_message words", Unit, waiting_words);
