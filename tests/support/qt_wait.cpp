/*
 * Keeps Qt events running while a test waits for a condition or lets a set time pass.
 */
#include "support/qt_wait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace test_support {

bool Wait_Until(const std::function<bool()>& pred, int timeout_ms)
{
    QDeadlineTimer deadline(static_cast<qint64>(timeout_ms) * Loaded_Machine_Factor);
    while (!pred()) {
        // Asked once more, as pred may have turned true since the loop's check.
        if (deadline.hasExpired())
            return pred();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Gives other threads processor time between turns.
        QThread::msleep(1);
    }
    return true;
}

void Pump_Events(int ms, const std::function<void()>& each_turn)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (each_turn)
            each_turn();
        QThread::msleep(1);
    }
}

}  // namespace test_support
