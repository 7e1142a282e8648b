#include "frame/views/program_shut_down.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#if QT_CONFIG(sessionmanager)
#include <QSessionManager>
#endif

#include "platform/exit_signals.h"
#include "platform/vcl_timer.h"

namespace {

Program_Shut_Down* Shut_Down_Of(QWidget& window)
{
    return window.findChild<Program_Shut_Down*>(QString(), Qt::FindDirectChildrenOnly);
}

}  // namespace

Program_Shut_Down::Program_Shut_Down(QWidget& window) : QObject(&window), window_(window) {}

void Program_Shut_Down::Run()
{
    if (done_)
        return;
    done_ = true;
    // First, so that nothing the steps set off (the port's close event
    // re-arms the link's send timer) ticks into a window that is going.
    for (TTimer* timer : window_.findChildren<TTimer*>())
        timer->Retire();
    if (Steps)
        Steps();
}

bool Program_Shut_Down::Close_Event(QCloseEvent* event)
{
    if (!done_ && Close_Waits && Close_Waits()) {
        event->ignore();
        return false;
    }
    Run();
    event->accept();
    return true;
}

bool Close_On_Exit_Signals(QWidget& window)
{
    return Exit_Signals_Install([target = QPointer<QWidget>(&window)] {
        if (!target)
            return;
        if (Program_Shut_Down* shut_down = Shut_Down_Of(*target))
            shut_down->Nobody_Watches();
        target->close();
    });
}

int Run_Main_Window(QApplication& app, QWidget& window)
{
    if (!Close_On_Exit_Signals(window))
        qWarning("SIGTERM and SIGINT would end the program without saving its settings");
#if QT_CONFIG(sessionmanager)
    // The session ends (a logout, a shutdown): the close that follows, from
    // the session manager or a signal, has nobody to answer it either.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window, [&window](QSessionManager&) {
        if (Program_Shut_Down* shut_down = Shut_Down_Of(window))
            shut_down->Nobody_Watches();
    }, Qt::DirectConnection);
#endif
    window.show();
    const int code = app.exec();
    Exit_Signals_Remove();
    return code;
}
