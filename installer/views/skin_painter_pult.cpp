// The switch panel: its housing with the places of its LEDs and keys, and
// the LEDs.
#include "installer/views/skin_painter.h"

#include <QRadialGradient>

#include <algorithm>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

// Paints the switch panel's housing and, as separate pictures, its LEDs, and reports where the
// LEDs, the keys and the name belong. Each place starts as a rectangle in a 94 x 97 design and
// goes through one scaling helper, for the drawing as for the reported places, so the two agree at
// any panel size. The housing has just empty sockets and wells; no state is kept between calls.
constexpr QSize Pult_Design(94, 97);

// Width and height scale apart, so a panel of other proportions stretches the places instead of
// leaving a margin.
QRectF Pult_Scaled(QRectF design, QSize size)
{
    const double sx = size.width() / double(Pult_Design.width());
    const double sy = size.height() / double(Pult_Design.height());
    return QRectF(design.x() * sx, design.y() * sy, design.width() * sx, design.height() * sy);
}

// Indices 0 to 5 step 14 pixels, from x = 8 to 78; index 6 has its centre at x = 26, the middle of
// the petrol key (8 + 36 / 2).
QRectF Pult_Led_Design(int index)
{
    if (index == 6)
        return QRectF(21, 47, 10, 10);  // petrol, over the P key
    return QRectF(8 + index * 14, 27, 10, 10);  // reserve, then the level from low to full
}

}  // namespace

QRectF skin_parts::Pult_Key_Design(Skin_Button key)
{
    return key == Skin_Button::Pult_Gas ? QRectF(50, 63, 36, 24) : QRectF(8, 63, 36, 24);
}

QSize Skin_Pult_Design_Size()
{
    return Pult_Design;
}

QRect Skin_Pult_Led_Rect(int index, QSize pult_size)
{
    // The index is clamped, so one out of range gets the nearest end's place. Rounding goes
    // outward to whole pixels: at width 117 LED 0 spans 9.96 to 22.40 and becomes 9 to 23.
    return Pult_Scaled(Pult_Led_Design(std::clamp(index, 0, Skin_Pult_Led_Count - 1)), pult_size).toAlignedRect();
}

QRect Skin_Pult_Key_Rect(Skin_Button key, QSize pult_size)
{
    return Pult_Scaled(Pult_Key_Design(key), pult_size).toAlignedRect();
}

QRect Skin_Pult_Name_Rect(QSize pult_size)
{
    // The housing's name recess is drawn from these same four numbers; change both together.
    return Pult_Scaled(QRectF(6, 4, 82, 16), pult_size).toAlignedRect();
}

QImage Paint_Skin_Pult(QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const QSize s = picture.size();
    // The smaller scale sets line widths and corner radii, and never falls below 1, so a small
    // panel keeps its outlines.
    const double unit = std::max(1.0, std::min(s.width() / 94.0, s.height() / 97.0));
    const QRectF whole(0.5, 0.5, s.width() - 1.0, s.height() - 1.0);
    // The switch's housing, a black face in it.
    Raised_Plate(p, whole, 8 * unit, QColor(64, 70, 78), QColor(30, 33, 38), unit);
    const QRectF face = whole.adjusted(3 * unit, 3 * unit, -3 * unit, -3 * unit);
    QLinearGradient gloss(face.topLeft(), face.bottomLeft());
    gloss.setColorAt(0.0, QColor(34, 37, 42));
    gloss.setColorAt(1.0, QColor(10, 11, 13));
    p.setPen(QPen(Edge_Dark, unit));
    p.setBrush(gloss);
    p.drawRoundedRect(face, 6 * unit, 6 * unit);
    // The name plate.
    Recess(p, Pult_Scaled(QRectF(6, 4, 82, 16), s), 3 * unit, QColor(22, 24, 28), unit);
    // The level scale from reserve to full under the LED row.
    const QRectF first = Pult_Scaled(Pult_Led_Design(0), s);
    const QRectF last = Pult_Scaled(Pult_Led_Design(5), s);
    QLinearGradient scale(first.center(), last.center());
    scale.setColorAt(0.0, Stop_Red);
    // 0.2 is the centre of LED 1: centres run from 13 to 83, and (27 - 13) / 70 = 0.2.
    scale.setColorAt(0.2, Amber);
    scale.setColorAt(1.0, Gas_Green);
    p.setPen(QPen(QBrush(scale), unit * 1.4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(first.center().x(), first.bottom() + 4 * unit),
               QPointF(last.center().x(), last.bottom() + 4 * unit));
    // Each LED's socket, a little larger than the LED.
    for (int i = 0; i < Skin_Pult_Led_Count; ++i) {
        const QRectF led = Pult_Scaled(Pult_Led_Design(i), s);
        const double grow = 1.0 * unit;
        p.setPen(QPen(With_Alpha(Edge_Light, 140), unit * 0.7));
        p.setBrush(QColor(6, 7, 8));
        p.drawEllipse(led.adjusted(-grow, -grow, grow, grow));
    }
    // The keys' wells.
    for (Skin_Button key : {Skin_Button::Pult_Petrol, Skin_Button::Pult_Gas}) {
        // Two units wider on each side than the key's reported place, so a rim stays visible round
        // a key laid there.
        const QRectF r = Pult_Scaled(Pult_Key_Design(key), s).adjusted(-2 * unit, -2 * unit, 2 * unit, 2 * unit);
        Recess(p, r, 6 * unit, QColor(5, 6, 7), unit);
    }
    return picture;
}

Skin_Led Skin_Pult_Led_Colour(int index)
{
    if (index == 0)
        return Skin_Led::Red;
    if (index == 6)
        return Skin_Led::Yellow;
    return Skin_Led::Green;
}

QSize Skin_Led_Design_Size()
{
    // All LED places share one size, so the first stands for them: 10 x 10.
    return Pult_Led_Design(0).size().toSize();
}

QImage Paint_Skin_Led(Skin_Led led, bool on, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const QColor colour = led == Skin_Led::Red ? QColor(255, 48, 40) : led == Skin_Led::Green ? QColor(60, 235, 80)
                                                                                                : QColor(255, 210, 30);
    const double r = std::min(picture.width(), picture.height()) / 2.0;
    const QPointF c(picture.width() / 2.0, picture.height() / 2.0);
    // The glow's centre sits up and to the left, under the highlight; a radius of 1.3 r brings the
    // last colour to about the opposite rim.
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    if (on) {
        g.setColorAt(0.0, colour.lighter(175));
        g.setColorAt(0.45, colour);
        g.setColorAt(1.0, colour.darker(150));
    } else {
        // Unlit, the colour drops to a third of its brightness, then a seventh, so the lamp's hue
        // can still be told.
        g.setColorAt(0.0, colour.darker(300));
        g.setColorAt(1.0, colour.darker(700));
    }
    p.setPen(QPen(Edge_Dark, std::max(0.7, r * 0.12)));
    p.setBrush(g);
    p.drawEllipse(c, r * 0.9, r * 0.9);
    // The lens's highlight.
    p.setPen(Qt::NoPen);
    p.setBrush(With_Alpha(Qt::white, on ? 210 : 70));
    p.drawEllipse(c - QPointF(r * 0.3, r * 0.32), r * 0.24, r * 0.18);
    return picture;
}
