#pragma once
// Catches what goes to the log (Qt's debug, warning and critical messages)
// for the object's lifetime, passing each on as before.

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <algorithm>

namespace test_support {

class Log_Capture {
public:
    Log_Capture()
    {
        Current() = this;
        previous_ = qInstallMessageHandler(&Handler);
    }
    ~Log_Capture()
    {
        qInstallMessageHandler(previous_);
        Current() = nullptr;
    }
    Log_Capture(const Log_Capture&) = delete;
    Log_Capture& operator=(const Log_Capture&) = delete;

    QStringList Lines;

    bool Contains(const QString& part) const
    {
        return std::any_of(Lines.begin(), Lines.end(), [&](const QString& line) { return line.contains(part); });
    }

private:
    static Log_Capture*& Current()
    {
        static Log_Capture* current = nullptr;
        return current;
    }
    static void Handler(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        Log_Capture* self = Current();
        if (!self)
            return;
        self->Lines << text;
        if (self->previous_)
            self->previous_(type, context, text);
    }

    QtMessageHandler previous_ = nullptr;
};

}  // namespace test_support
