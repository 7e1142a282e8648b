#include "frame/views/image_control.h"

#include <QPainter>

Image_Control::Image_Control(QWidget* parent) : QWidget(parent) {}

QImage& Image_Control::Picture()
{
    if (Bits.isNull() && width() > 0 && height() > 0) {
        Bits = QImage(size(), QImage::Format_RGB32);
        Bits.fill(Qt::white);
    }
    return Bits;
}

void Image_Control::Picture_Changed()
{
    update();
}

void Image_Control::Picture_Drop()
{
    Bits = QImage();
}

void Image_Control::paintEvent(QPaintEvent*)
{
    if (Bits.isNull())
        return;
    QPainter painter(this);
    if (Stretch_Picture && Bits.size() != size()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(rect(), Bits);
        return;
    }
    painter.drawImage(0, 0, Bits);
}
