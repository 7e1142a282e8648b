#include "frame/views/image_control.h"

#include <QPaintEvent>
#include <QPainter>

Image_Control::Image_Control(QWidget* parent) : QWidget(parent) {}

QImage& Image_Control::Picture()
{
    // A picture drawn from state is drawn when it is next shown or read, at the
    // control's size (also while hidden, when no resize event comes): state
    // that changes faster than the screen shows costs one drawing a frame.
    if (painter_ && (Stale || (!Bits.isNull() && Bits.size() != size()))) {
        Stale = false;
        Bits = QImage();
        if (width() > 0 && height() > 0) {
            Bits = QImage(size(), QImage::Format_RGB32);
            Bits.fill(Qt::white);
            painter_(Bits);
        }
        return Bits;
    }
    if (Bits.isNull() && width() > 0 && height() > 0) {
        Bits = QImage(size(), QImage::Format_RGB32);
        Bits.fill(Qt::white);
    }
    return Bits;
}

void Image_Control::Picture_Changed()
{
    Shown = false;
    update();
}

void Image_Control::Picture_Changed(const QRegion& changed)
{
    if (changed.isEmpty())
        return;
    Shown = false;
    if (Stretch_Picture && !Bits.isNull() && Bits.size() != size()) {
        // Shown scaled: the changed part's bounds, widened by a pixel for the smoothing.
        const QRect r = changed.boundingRect();
        const double sx = double(width()) / Bits.width(), sy = double(height()) / Bits.height();
        update(QRectF(r.x() * sx, r.y() * sy, r.width() * sx, r.height() * sy).toAlignedRect().adjusted(-1, -1, 1, 1));
        return;
    }
    update(changed);
}

void Image_Control::Picture_Scrolled(int dx, const QRegion& fresh)
{
    if (!Shown || !isVisible() || Bits.size() != size()) {
        Picture_Changed();
        return;
    }
    Shown = false;
    scroll(dx, 0);  // the strip that comes in gets its own paint event
    update(fresh);
}

void Image_Control::Picture_Drop()
{
    Bits = QImage();
    Stale = painter_ != nullptr;  // drawn by its painter again, not left blank
}

void Image_Control::Set_Painter(Painter painter)
{
    painter_ = std::move(painter);
    Paint_Anew();
}

void Image_Control::Paint_Anew()
{
    if (!painter_)
        return;
    Stale = true;
    Shown = false;
    update();
}

void Image_Control::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (painter_ && Bits.size() != size())
        Paint_Anew();
}

void Image_Control::paintEvent(QPaintEvent* event)
{
    if (painter_)
        Picture();  // drawn when stale or when the size changed
    if (Bits.isNull())
        return;
    QPainter painter(this);
    if (Stretch_Picture && Bits.size() != size()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), Bits);
        Shown = true;
        return;
    }
    // Only the part asked for: a live picture repaints a strip at a time.
    for (const QRect& r : event->region())
        painter.drawImage(r.topLeft(), Bits, r);
    Shown = true;
}
