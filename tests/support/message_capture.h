#pragma once
// Catches what the units tell the user, in place of the program's pop-up,
// for the object's lifetime: each message as "translate|text|severity" and its
// text alone.

#include <QString>
#include <QStringList>

#include "frame/user_message.h"

namespace test_support {

struct Message_Capture {
    QStringList Messages;
    QStringList Texts;
    User_Message_Sink previous;

    Message_Capture()
    {
        previous = Set_User_Message_Sink([this](const User_Message& m) {
            Messages << QStringLiteral("%1|%2|%3").arg(m.Translate).arg(m.Key_Or_Text).arg(m.Severity);
            Texts << m.Key_Or_Text;
        });
    }
    ~Message_Capture() { Set_User_Message_Sink(std::move(previous)); }
    Message_Capture(const Message_Capture&) = delete;
    Message_Capture& operator=(const Message_Capture&) = delete;
};

}  // namespace test_support
