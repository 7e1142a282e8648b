#pragma once
// What the screen shows of a widget, and the regions painted of it.

#include <QEvent>
#include <QImage>
#include <QObject>
#include <QPaintEvent>
#include <QPixmap>
#include <QRegion>
#include <QScreen>
#include <QWidget>

#include <vector>

namespace test_support {

// The widget's place in its shown window as the window system has it (the
// backing store on the offscreen platform), not drawn anew.
inline QImage On_Screen(const QWidget* widget)
{
    const QWidget* window = widget->window();
    const QPoint at = widget->mapTo(window, QPoint());
    return window->screen()
        ->grabWindow(window->winId(), at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The regions painted of one widget, in order: an application event filter.
class Paint_Regions : public QObject {
public:
    explicit Paint_Regions(const QObject* widget) : widget_(widget) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == widget_ && event->type() == QEvent::Paint)
            regions.push_back(static_cast<QPaintEvent*>(event)->region());
        return false;
    }
    std::vector<QRegion> regions;

private:
    const QObject* widget_;
};

}  // namespace test_support
