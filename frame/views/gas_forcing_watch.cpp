/*
 * Calls a callback when a window is hidden, closed or minimised, from an event filter that runs
 * before the window's own handling and then lets the event pass. One close can bring both a close
 * and a hide, so the callback must bear repeated calls.
 */
#include "frame/views/gas_forcing_watch.h"

#include <QEvent>
#include <QObject>
#include <QWidget>
#include <utility>

namespace {

class Gas_Forcing_Watch final : public QObject {
public:
    Gas_Forcing_Watch(QWidget& window, std::function<void()> release)
        : QObject(&window), release_(std::move(release))
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* window = qobject_cast<QWidget*>(watched);
        // Qt sends this event after the state has changed, so isMinimized already tells the new
        // state.
        const bool minimised = event->type() == QEvent::WindowStateChange && window && window->isMinimized();
        // A close owes petrol first: the close waits for the ECU's answer.
        if ((event->type() == QEvent::Hide || event->type() == QEvent::Close || minimised) && release_)
            release_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> release_;
};

}  // namespace

void Watch_Gas_Forcing(QWidget& window, std::function<void()> release)
{
    new Gas_Forcing_Watch(window, std::move(release));
}
