#pragma once
// One sink for every message meant for the user. Logic says what to tell; each
// program decides how it is shown (the OK pop-up in both). While no sink is
// bound (start-up, tools without a window) the message goes to the log, so a
// failure never disappears.

#include <QString>
#include <functional>

struct User_Message {
    bool Translate = true;  // Key_Or_Text is a language key
    QString Key_Or_Text;
    int Severity = 1;       // 0 blue, 1 red, anything else black
};

using User_Message_Sink = std::function<void(const User_Message&)>;

// Binds the program's sink (an empty one goes back to the log) and returns
// the sink it replaces.
User_Message_Sink Set_User_Message_Sink(User_Message_Sink sink);
void Tell_User(const User_Message& message);
// Text meant for the user where nobody can read it now (a close from a
// signal, the session's end): the log, where a message goes without a sink.
void Tell_Log(const QString& text);

// What start-up found wrong (a file it could not read, a curve it refused)
// waits for the main window: Tell_User_At_Show keeps the text (once, however
// often it is asked), Tell_Users_Waiting tells each kept text once the
// window shows, red, and forgets them.
void Tell_User_At_Show(const QString& text);
void Tell_Users_Waiting();

// The OK pop-up's call forms. Always answer 1.
int Show_Msg_OK(const QString& key, int severity);
int Show_Msg_OK(bool translate, const QString& key_or_text, int severity);
