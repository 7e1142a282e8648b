#pragma once
// Mouse events sent to a control one by one, as the window system delivers
// them: a double click is press, release, double click, release.
#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace test_support {

// One left-button event at the control's centre.
inline void Send_Mouse(QWidget* control, QEvent::Type type)
{
    const QPointF at(control->width() / 2.0, control->height() / 2.0);
    QMouseEvent event(type, at, control->mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &event);
}

// A double click's second half: the double click and its release.
inline void Send_Double_Click_Rest(QWidget* control)
{
    Send_Mouse(control, QEvent::MouseButtonDblClick);
    Send_Mouse(control, QEvent::MouseButtonRelease);
}

}  // namespace test_support
