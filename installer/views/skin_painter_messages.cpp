// The message panel's pictures.
#include "installer/views/skin_painter.h"

#include <QPolygonF>

#include <algorithm>
#include <cmath>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

struct Message_Look {
    QColor Top;
    QColor Bottom;
    QColor Symbol;
};

Message_Look Look_Of(Skin_Message message)
{
    switch (message) {
    case Skin_Message::Blue:
        return {QColor(38, 104, 190), QColor(16, 52, 112), QColor(255, 255, 255)};
    case Skin_Message::Yellow:
        return {QColor(255, 226, 120), QColor(240, 178, 36), QColor(120, 80, 0)};
    case Skin_Message::Red:
        return {QColor(214, 52, 44), QColor(128, 18, 16), QColor(255, 230, 90)};
    case Skin_Message::Green:
        return {QColor(170, 236, 150), QColor(96, 190, 84), QColor(20, 100, 30)};
    }
    return {Plate_Top, Plate_Bottom, Ink};
}

QRectF Message_Symbol_Box(QSize size)
{
    const double side = std::min(size.height() * 0.62, size.width() * 0.25);
    return QRectF((size.height() - side) / 2, (size.height() - side) / 2, side, side);
}

void Message_Symbol(QPainter& p, Skin_Message message, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const QPointF m = box.center();
    switch (message) {
    case Skin_Message::Blue:
        Icon_About(p, box, c);
        break;
    case Skin_Message::Yellow: {  // an hourglass: a step in progress
        p.setPen(Stroke(c, s * 0.08));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(m.x() - s * 0.3, box.top() + s * 0.06), QPointF(m.x() + s * 0.3, box.top() + s * 0.06));
        p.drawLine(QPointF(m.x() - s * 0.3, box.bottom() - s * 0.06),
                   QPointF(m.x() + s * 0.3, box.bottom() - s * 0.06));
        p.drawPolygon(QPolygonF({QPointF(m.x() - s * 0.24, box.top() + s * 0.08),
                                 QPointF(m.x() + s * 0.24, box.top() + s * 0.08), QPointF(m.x() + s * 0.04, m.y()),
                                 QPointF(m.x() + s * 0.24, box.bottom() - s * 0.08),
                                 QPointF(m.x() - s * 0.24, box.bottom() - s * 0.08),
                                 QPointF(m.x() - s * 0.04, m.y())}));
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        p.drawPolygon(QPolygonF({QPointF(m.x() - s * 0.16, box.bottom() - s * 0.1),
                                 QPointF(m.x() + s * 0.16, box.bottom() - s * 0.1), QPointF(m.x(), m.y() + s * 0.18)}));
        break;
    }
    case Skin_Message::Red:  // a fault: a cross in a ring
        p.setPen(Stroke(c, s * 0.09));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m, s * 0.42, s * 0.42);
        p.setPen(Stroke(c, s * 0.12));
        p.drawLine(m + QPointF(-s * 0.17, -s * 0.17), m + QPointF(s * 0.17, s * 0.17));
        p.drawLine(m + QPointF(s * 0.17, -s * 0.17), m + QPointF(-s * 0.17, s * 0.17));
        break;
    case Skin_Message::Green:  // done: a tick in a ring
        p.setPen(Stroke(c, s * 0.09));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(m, s * 0.42, s * 0.42);
        p.setPen(Stroke(c, s * 0.13));
        p.drawPolyline(QPolygonF({m + QPointF(-s * 0.2, 0), m + QPointF(-s * 0.05, s * 0.16),
                                  m + QPointF(s * 0.22, -s * 0.16)}));
        break;
    }
}

}  // namespace

QSize Skin_Message_Design_Size()
{
    return QSize(331, 72);
}

QImage Paint_Skin_Message(Skin_Message message, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const Message_Look look = Look_Of(message);
    const double h = picture.height();
    const double unit = std::max(1.0, h / 72.0);
    const QRectF r(0.5, 0.5, picture.width() - 1.0, picture.height() - 1.0);
    const double radius = 6 * unit;
    p.setPen(QPen(Edge_Dark, unit));
    p.setBrush(Vertical(r, look.Top, look.Bottom));
    p.drawRoundedRect(r, radius, radius);
    // A soft gloss over the upper half.
    QLinearGradient gloss(r.topLeft(), QPointF(r.left(), r.top() + h * 0.5));
    gloss.setColorAt(0.0, With_Alpha(Qt::white, 70));
    gloss.setColorAt(1.0, With_Alpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawRoundedRect(r.adjusted(unit, unit, -unit, -h * 0.5), radius, radius);
    Message_Symbol(p, message, Message_Symbol_Box(picture.size()), look.Symbol);
    return picture;
}

QRect Skin_Message_Text_Rect(QSize size)
{
    const QRectF box = Message_Symbol_Box(size);
    const int left = static_cast<int>(std::ceil(box.right() + box.left() * 0.7));
    return QRect(left, 0, std::max(0, size.width() - left - 4), size.height());
}
