// The picture buttons' icons, each drawn in the square box in one colour.
#include "installer/views/skin_painter.h"

#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <array>
#include <cmath>

#include "installer/views/skin_painter_parts.h"

namespace skin_parts {

namespace {

constexpr double Degree = 3.14159265358979323846 / 180.0;

void Icon_Scheme(QPainter& p, const QRectF& box, const QColor& c)
{
    // A control unit with its wires to three parts.
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    p.setPen(Stroke(c, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(x + s * 0.05, y + s * 0.28, s * 0.32, s * 0.44), s * 0.05, s * 0.05);
    const std::array<double, 3> ends = {0.18, 0.5, 0.82};
    for (double e : ends) {
        QPainterPath wire;
        wire.moveTo(x + s * 0.37, y + s * (0.38 + (e - 0.5) * 0.25));
        wire.cubicTo(x + s * 0.55, y + s * (0.38 + (e - 0.5) * 0.25), x + s * 0.6, y + s * e, x + s * 0.78, y + s * e);
        p.drawPath(wire);
    }
    p.setBrush(c);
    for (double e : ends)
        p.drawEllipse(QPointF(x + s * 0.86, y + s * e), s * 0.08, s * 0.08);
}

void Icon_Gear(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const QPointF m = box.center();
    constexpr int teeth = 8;
    QPainterPath gear;
    for (int i = 0; i < teeth * 4; ++i) {
        const double a = (i * 360.0 / (teeth * 4) - 360.0 / (teeth * 8)) * Degree;
        const double r = (i % 4 == 1 || i % 4 == 2) ? s * 0.46 : s * 0.34;
        const QPointF pt(m.x() + r * std::cos(a), m.y() + r * std::sin(a));
        if (i == 0)
            gear.moveTo(pt);
        else
            gear.lineTo(pt);
    }
    gear.closeSubpath();
    gear.addEllipse(m, s * 0.14, s * 0.14);
    gear.setFillRule(Qt::OddEvenFill);
    p.setPen(Stroke(c, s * 0.04));
    p.setBrush(c);
    p.drawPath(gear);
}

void Icon_Loader(QPainter& p, const QRectF& box, const QColor& c)
{
    // A firmware arrow into a chip.
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    const QRectF chip(x + s * 0.2, y + s * 0.5, s * 0.6, s * 0.36);
    p.setPen(Stroke(c, s * 0.07));
    for (int i = 0; i < 4; ++i) {
        const double px = chip.left() + chip.width() * (0.17 + i * 0.22);
        p.drawLine(QPointF(px, chip.bottom()), QPointF(px, chip.bottom() + s * 0.1));
    }
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(chip, s * 0.04, s * 0.04);
    p.setPen(Stroke(c, s * 0.1));
    p.drawLine(QPointF(x + s * 0.5, y + s * 0.04), QPointF(x + s * 0.5, y + s * 0.36));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({QPointF(x + s * 0.3, y + s * 0.3), QPointF(x + s * 0.7, y + s * 0.3),
                             QPointF(x + s * 0.5, y + s * 0.5)}));
}

void Icon_Injection(QPainter& p, const QRectF& box, const QColor& c)
{
    // The injection pulses of two cylinders over time.
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    p.setPen(Stroke(c, s * 0.08));
    p.setBrush(Qt::NoBrush);
    for (int row = 0; row < 2; ++row) {
        const double base = y + s * (0.42 + row * 0.44);
        const double high = base - s * 0.28;
        const double start = x + s * (0.2 + row * 0.3);
        p.drawPolyline(QPolygonF({QPointF(x + s * 0.02, base), QPointF(start, base), QPointF(start, high),
                                  QPointF(start + s * 0.2, high), QPointF(start + s * 0.2, base),
                                  QPointF(x + s * 0.98, base)}));
    }
}

void Icon_Start(QPainter& p, const QRectF& box, bool running)
{
    const double s = box.width();
    const QPointF m = box.center();
    const QColor ring = running ? Stop_Red : Go_Green;
    QRadialGradient glow(m, s * 0.5);
    glow.setColorAt(0.0, ring.lighter(130));
    glow.setColorAt(1.0, ring.darker(160));
    p.setPen(QPen(Edge_Dark, s * 0.04));
    p.setBrush(glow);
    p.drawEllipse(m, s * 0.46, s * 0.46);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (running)
        p.drawRoundedRect(QRectF(m.x() - s * 0.16, m.y() - s * 0.16, s * 0.32, s * 0.32), s * 0.03, s * 0.03);
    else
        p.drawPolygon(QPolygonF({QPointF(m.x() - s * 0.12, m.y() - s * 0.2), QPointF(m.x() - s * 0.12, m.y() + s * 0.2),
                                 QPointF(m.x() + s * 0.22, m.y())}));
}

void Icon_Oscilloscope(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const QRectF screen = box.adjusted(s * 0.04, s * 0.14, -s * 0.04, -s * 0.14);
    p.setPen(Stroke(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(screen, s * 0.06, s * 0.06);
    p.setPen(QPen(With_Alpha(c, 110), s * 0.03));
    p.drawLine(QPointF(screen.left(), screen.center().y()), QPointF(screen.right(), screen.center().y()));
    p.drawLine(QPointF(screen.center().x(), screen.top()), QPointF(screen.center().x(), screen.bottom()));
    QPainterPath wave;
    for (int i = 0; i <= 32; ++i) {
        const double t = i / 32.0;
        const QPointF pt(screen.left() + s * 0.06 + t * (screen.width() - s * 0.12),
                         screen.center().y() - std::sin(t * 2 * 3.14159265358979) * screen.height() * 0.32);
        if (i == 0)
            wave.moveTo(pt);
        else
            wave.lineTo(pt);
    }
    p.setPen(Stroke(c, s * 0.08));
    p.drawPath(wave);
}

void Icon_Default_Curve(QPainter& p, const QRectF& box, const QColor& c)
{
    // The calibration curve put back: axes, the straight default curve with
    // its points, and a turn-back arrow over it.
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    p.setPen(Stroke(c, s * 0.07));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({QPointF(x + s * 0.06, y + s * 0.08), QPointF(x + s * 0.06, y + s * 0.94),
                              QPointF(x + s * 0.96, y + s * 0.94)}));
    p.setPen(Stroke(c, s * 0.09));
    const QPointF from(x + s * 0.22, y + s * 0.8);
    const QPointF to(x + s * 0.94, y + s * 0.5);
    p.drawLine(from, to);
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(to, s * 0.08, s * 0.08);
    // The arrow turns back anticlockwise, its gap at the top right.
    const QPointF centre(x + s * 0.44, y + s * 0.32);
    const double r = s * 0.22;
    p.setPen(Stroke(c, s * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(centre.x() - r, centre.y() - r, 2 * r, 2 * r), 110 * 16, 270 * 16);
    const double end = 20 * Degree;
    const QPointF at(centre.x() + r * std::cos(end), centre.y() - r * std::sin(end));
    const QPointF along(-std::sin(end), -std::cos(end));
    const QPointF across(along.y(), -along.x());
    const double head = s * 0.24;
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPolygon(QPolygonF({at + along * head * 0.75, at - along * head * 0.25 + across * head * 0.5,
                             at - along * head * 0.25 - across * head * 0.5}));
}

void Icon_Errors(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    p.setPen(Stroke(c, s * 0.08));
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(QPolygonF({QPointF(x + s * 0.5, y + s * 0.06), QPointF(x + s * 0.96, y + s * 0.9),
                             QPointF(x + s * 0.04, y + s * 0.9)}));
    p.setPen(Stroke(c, s * 0.11));
    p.drawLine(QPointF(x + s * 0.5, y + s * 0.34), QPointF(x + s * 0.5, y + s * 0.6));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(x + s * 0.5, y + s * 0.76), s * 0.06, s * 0.06);
}

void Icon_Password(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const double x = box.left();
    const double y = box.top();
    p.setPen(Stroke(c, s * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(x + s * 0.28, y + s * 0.06, s * 0.44, s * 0.5), 0, 180 * 16);
    p.drawLine(QPointF(x + s * 0.28, y + s * 0.31), QPointF(x + s * 0.28, y + s * 0.44));
    p.drawLine(QPointF(x + s * 0.72, y + s * 0.31), QPointF(x + s * 0.72, y + s * 0.44));
    QPainterPath body;
    body.addRoundedRect(QRectF(x + s * 0.16, y + s * 0.44, s * 0.68, s * 0.5), s * 0.07, s * 0.07);
    QPainterPath hole;
    hole.addEllipse(QPointF(x + s * 0.5, y + s * 0.63), s * 0.07, s * 0.07);
    hole.addRect(QRectF(x + s * 0.47, y + s * 0.63, s * 0.06, s * 0.17));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(body.subtracted(hole));
}

}  // namespace

void Icon_About(QPainter& p, const QRectF& box, const QColor& c)
{
    const double s = box.width();
    const QPointF m = box.center();
    p.setPen(Stroke(c, s * 0.09));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, s * 0.42, s * 0.42);
    p.setPen(Stroke(c, s * 0.12));
    p.drawLine(QPointF(m.x(), m.y() - s * 0.05), QPointF(m.x(), m.y() + s * 0.24));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawEllipse(QPointF(m.x(), m.y() - s * 0.21), s * 0.07, s * 0.07);
}

void Draw_Icon(QPainter& p, Skin_Button button, const QRectF& box, const QColor& c, bool down)
{
    switch (button) {
    case Skin_Button::About:
        Icon_About(p, box, c);
        break;
    case Skin_Button::Scheme:
        Icon_Scheme(p, box, c);
        break;
    case Skin_Button::Setting:
        Icon_Gear(p, box, c);
        break;
    case Skin_Button::Loader:
        Icon_Loader(p, box, c);
        break;
    case Skin_Button::Injection:
        Icon_Injection(p, box, c);
        break;
    case Skin_Button::Start:
        Icon_Start(p, box, down);
        break;
    case Skin_Button::OSC:
        Icon_Oscilloscope(p, box, c);
        break;
    case Skin_Button::CLB_Default:
        Icon_Default_Curve(p, box, c);
        break;
    case Skin_Button::Errors:
        Icon_Errors(p, box, c);
        break;
    case Skin_Button::Password:
        Icon_Password(p, box, c);
        break;
    case Skin_Button::Pult_Gas:
    case Skin_Button::Pult_Petrol:
        break;  // the keys carry their letter as the caption
    }
}

}  // namespace skin_parts
