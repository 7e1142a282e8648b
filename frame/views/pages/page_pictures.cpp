/*
 * Draws small pictures with QPainter straight into a QImage the caller has already sized. The
 * paint functions leave a null image alone, fill any other with a background and then open a
 * painter on it, which ends when the function returns. Scale comes from the image's own size, so
 * the symbol helpers can work in fixed units. Section pictures go through one switch on the topic
 * number, which draws directly or through the shared helpers. These helpers set the painter's pen
 * and brush and do not put them back.
 */
#include "frame/views/pages/page_pictures.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPolygonF>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Petrol is this yellow and gas this green in both the switch and the injector symbols, so a
// change here keeps them matched.
const QColor Petrol_Yellow(240, 200, 0);
const QColor Gas_Green(0, 160, 0);
const QColor Outline(60, 60, 60);
const QColor Signal_Blue(0, 70, 200);
const QColor Mark_Red(210, 0, 0);
const QColor Lambda_Purple(128, 0, 128);

// The symbols are drawn in a box of 20 x 20 units.
constexpr double Box = 20.0;

// Leaves the outline pen and the fill on the painter; a caller that draws on afterwards has to set
// its own again.
void Disc(QPainter& p, QPointF centre, double radius, const QColor& fill)
{
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

void Arrow(QPainter& p, QPointF from, QPointF to)
{
    p.setPen(QPen(Qt::black, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    const double head = 2.5;
    // The head opens against the direction along x: from (7.5, 4.5) to (13.5, 4.5) dir is -1 and
    // the barbs start at x = 11, y = 2 and 7. The line's slope does not turn the head, so it fits
    // level arrows.
    const double dir = to.x() >= from.x() ? -1.0 : 1.0;
    p.drawPolyline(QPolygonF({QPointF(to.x() + dir * head, to.y() - head), to,
                              QPointF(to.x() + dir * head, to.y() + head)}));
}

// A switch from one fuel to the other: the first disc, an arrow, the second.
void Switch_Symbol(QPainter& p, const QColor& from, const QColor& to)
{
    Disc(p, QPointF(4.5, 12), 3.8, from);
    Disc(p, QPointF(15.5, 12), 3.8, to);
    Arrow(p, QPointF(7.5, 4.5), QPointF(13.5, 4.5));
}

// An injector: a body, a nozzle and its spray.
void Injector_Symbol(QPainter& p, const QColor& body)
{
    p.setPen(QPen(Outline, 1.0));
    p.setBrush(body);
    p.drawRect(QRectF(6.5, 1.5, 7, 9));
    p.drawPolygon(QPolygonF({QPointF(7.5, 10.5), QPointF(12.5, 10.5), QPointF(10, 14)}));
    p.setPen(QPen(body.darker(130), 1.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10, 15), QPointF(10, 19));
    p.drawLine(QPointF(9, 15), QPointF(6.5, 18.5));
    p.drawLine(QPointF(11, 15), QPointF(13.5, 18.5));
}

// The needle angle counts counter-clockwise from three o'clock: 15 lies just above the right,
// inside the red zone, and 60 points up and to the right.
void Dial(QPainter& p, QPointF centre, double radius, double needle_degrees, bool red_zone)
{
    p.setPen(QPen(Outline, 1.2));
    p.setBrush(Qt::white);
    p.drawEllipse(centre, radius, radius);
    if (red_zone) {
        p.setPen(QPen(Mark_Red, 2.2, Qt::SolidLine, Qt::FlatCap));
        // The arc runs 1.6 inside the rim: radius 8.5 gives 6.9, and the pen of 2.2 then covers
        // 5.8 to 8.0. drawArc takes sixteenths of a degree and a span, not an end, so the zone
        // reaches from -30 to 30 degrees.
        const QRectF ring(centre.x() - radius + 1.6, centre.y() - radius + 1.6, 2 * radius - 3.2, 2 * radius - 3.2);
        p.drawArc(ring, -30 * 16, 60 * 16);
    }
    const double a = needle_degrees * M_PI / 180.0;
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap));
    // The sine is negated because y grows downward; otherwise 15 degrees would point below the
    // centre.
    p.drawLine(centre, centre + QPointF(std::cos(a) * (radius - 1.5), -std::sin(a) * (radius - 1.5)));
    p.setBrush(Qt::black);
    p.drawEllipse(centre, 1.0, 1.0);
}

// Expects a painter already scaled to the 20 x 20 box. A topic outside 1 to 18 draws nothing and
// leaves the row without a symbol.
void Section_Symbol(QPainter& p, int topic)
{
    switch (topic) {
    case 1:  // from petrol to gas
        Switch_Symbol(p, Petrol_Yellow, Gas_Green);
        break;
    case 2:  // from gas to petrol
        Switch_Symbol(p, Gas_Green, Petrol_Yellow);
        break;
    case 3:  // petrol at high engine speed: a dial in its red zone
        Dial(p, QPointF(10, 10), 8.5, 15, true);
        break;
    case 4:  // the engine speed signal
        p.setPen(QPen(Signal_Blue, 1.6, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(QPolygonF({QPointF(0.5, 15), QPointF(4, 15), QPointF(4, 5), QPointF(8, 5), QPointF(8, 15),
                                  QPointF(12, 15), QPointF(12, 5), QPointF(16, 5), QPointF(16, 15),
                                  QPointF(19.5, 15)}));
        break;
    case 5:  // petrol injection
        Injector_Symbol(p, Petrol_Yellow);
        break;
    case 6: {  // points of the map
        p.setPen(QPen(QColor(150, 150, 150), 0.8, Qt::DotLine));
        // Grid lines at 4, 9, 14 and 19, in both directions.
        for (double g = 4; g < 20; g += 5) {
            p.drawLine(QPointF(g, 1), QPointF(g, 19));
            p.drawLine(QPointF(1, g), QPointF(19, g));
        }
        const QPolygonF curve({QPointF(2, 17), QPointF(7, 13), QPointF(12, 9), QPointF(17.5, 3)});
        p.setPen(QPen(Signal_Blue, 1.2));
        // The curve goes first: the discs must cover its corners, and Disc replaces the pen.
        p.drawPolyline(curve);
        for (const QPointF& point : curve)
            Disc(p, point, 1.8, Mark_Red);
        break;
    }
    case 7:  // gas injectors
        Injector_Symbol(p, Gas_Green);
        break;
    case 8: {  // gas level: a gauge of five steps, three lit
        p.setPen(QPen(Outline, 1.0));
        // k counts from the bottom: the bars' tops are at 16.5, 13, 9.5, 6 and 2.5, so the lit
        // ones are the lowest three.
        for (int k = 0; k < 5; ++k) {
            p.setBrush(k < 3 ? QColor(0, 210, 0) : QColor(200, 200, 200));
            p.drawRect(QRectF(5.5, 16.5 - k * 3.5, 9, 2.6));
        }
        break;
    }
    case 9:  // pressure sensor
        Dial(p, QPointF(10, 10), 8.5, 60, false);
        break;
    case 10: {  // lambda sensor: its swinging signal
        QPainterPath wave;
        wave.moveTo(0.5, 10);
        // Two swings of 9.5 units, between y = 3.5 and 16.5. Steps of 0.5 are exact in a double,
        // so the point at 19.5 is reached.
        for (double x = 0.5; x <= 19.5; x += 0.5)
            wave.lineTo(x, 10 - 6.5 * std::sin((x - 0.5) * 2 * M_PI / 9.5));
        p.setPen(QPen(Lambda_Purple, 1.6));
        // drawPath fills with the current brush, which would still be the one of the row's bar.
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        break;
    }
    case 11: {  // gas type: a gas cylinder
        p.setPen(QPen(Outline, 1.0));
        p.setBrush(QColor(230, 230, 230));
        p.drawRect(QRectF(8.5, 1, 3, 3));
        p.setBrush(Gas_Green);
        p.drawRoundedRect(QRectF(5, 4, 10, 15), 3.5, 3.5);
        break;
    }
    case 12:  // checking of the sensors
        p.setPen(QPen(Outline, 1.0));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(2.5, 2.5, 15, 15));
        p.setPen(QPen(Gas_Green, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(5, 10), QPointF(8.5, 14), QPointF(15, 5)}));
        break;
    // Three topics share one picture: both lines start at (3, 15), and the solid one ends 3 units
    // above the dashed one.
    case 13:
    case 14:
    case 15: {  // influence of the sensors on the gas time: a time bent by them
        p.setPen(QPen(Outline, 1.0));
        p.drawLine(QPointF(2, 1.5), QPointF(2, 18));
        p.drawLine(QPointF(2, 18), QPointF(19, 18));
        p.setPen(QPen(QColor(150, 150, 150), 1.0, Qt::DashLine));
        p.drawLine(QPointF(3, 15), QPointF(18, 5));
        p.setPen(QPen(QColor(230, 120, 0), 1.8));
        p.drawPolyline(QPolygonF({QPointF(3, 15), QPointF(9, 9), QPointF(18, 2)}));
        break;
    }
    case 16: {  // the car
        p.setPen(QPen(Outline, 1.0));
        p.setBrush(QColor(70, 130, 220));
        p.drawPolygon(QPolygonF({QPointF(1, 14), QPointF(1, 10), QPointF(5, 9.5), QPointF(8, 5.5), QPointF(14, 5.5),
                                 QPointF(17, 9.5), QPointF(19, 10), QPointF(19, 14)}));
        p.setBrush(QColor(200, 230, 255));
        p.drawPolygon(QPolygonF({QPointF(8.6, 6.8), QPointF(10.2, 6.8), QPointF(10.2, 9.3), QPointF(6.7, 9.3)}));
        p.drawPolygon(QPolygonF({QPointF(11.6, 6.8), QPointF(13.4, 6.8), QPointF(15.3, 9.3), QPointF(11.6, 9.3)}));
        // The wheels come after the body to cover its lower edge at y = 14; they reach from 11.9
        // to 17.1.
        Disc(p, QPointF(5.5, 14.5), 2.6, QColor(40, 40, 40));
        Disc(p, QPointF(14.5, 14.5), 2.6, QColor(40, 40, 40));
        break;
    }
    case 17: {  // comments: a written sheet
        p.setPen(QPen(Outline, 1.0));
        p.setBrush(QColor(255, 255, 220));
        p.drawPolygon(QPolygonF({QPointF(3.5, 1.5), QPointF(13, 1.5), QPointF(16.5, 5), QPointF(16.5, 18.5),
                                 QPointF(3.5, 18.5)}));
        p.setPen(QPen(QColor(90, 90, 90), 1.0));
        for (double y = 7; y <= 16; y += 3)
            p.drawLine(QPointF(6, y), QPointF(14, y));
        break;
    }
    case 18: {  // the owner
        p.setPen(QPen(Outline, 1.0));
        p.setBrush(QColor(230, 160, 110));
        p.drawEllipse(QPointF(10, 6), 4, 4);
        p.setBrush(QColor(70, 130, 220));
        QPainterPath body;
        body.moveTo(2.5, 19);
        // The curve does not reach its control points: its top is at (19 + 3 * 11 + 3 * 11 + 19) /
        // 8 = 13, clear of the head, which ends at 10.
        body.cubicTo(2.5, 11, 17.5, 11, 17.5, 19);
        body.closeSubpath();
        p.drawPath(body);
        break;
    }
    default:
        break;
    }
}

}  // namespace

// Asks the application's palette at each call, so a picture painted after a palette change takes
// the new colour. The Active group keeps it the same whether or not the window has the focus.
QColor Picture_Face_Colour()
{
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

void Paint_Section_Picture(QImage& picture, int topic, bool on)
{
    if (picture.isNull())
        return;
    const double h = picture.height();
    // The height alone sets the scale; a wider picture just gets a longer bar.
    const double scale = h / 23.0;
    picture.fill(Picture_Face_Colour());
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The row: a plain bar, or a lit one for the section shown.
    const QRectF row(0.5, 0.5, picture.width() - 1.0, h - 1.0);
    p.setPen(QPen(on ? QColor(205, 150, 30) : QColor(200, 200, 200), 1.0));
    p.setBrush(on ? QColor(255, 226, 150) : Picture_Face_Colour().lighter(104));
    p.drawRoundedRect(row, 3 * scale, 3 * scale);
    // The symbol in a square left of the caption.
    const double side = h - 4 * scale;
    // The offset comes before the scaling, so it counts in picture pixels. At height 23 the side
    // is 19 and the factor 0.95: the symbol covers x from 5 to 24 and y from 2 to 21.
    p.translate(5 * scale, 2 * scale);
    p.scale(side / Box, side / Box);
    Section_Symbol(p, topic);
}

void Paint_Polarity_Pulse(QImage& picture, bool positive)
{
    if (picture.isNull())
        return;
    picture.fill(Picture_Face_Colour());
    const double scale = picture.height() / 50.0;
    // The high line has the smaller y, as y grows downward.
    const int high = positive ? 10 : 40;
    const int low = positive ? 40 : 10;
    // The width in design units, so that the line ends at the right edge: a picture of 300 x 100
    // has scale 2 and right = 150.
    const double right = picture.width() / scale;
    const QPointF line[] = {QPointF(0, low),   QPointF(30, low), QPointF(30, high),
                            QPointF(50, high), QPointF(50, low), QPointF(right, low)};
    QPainter p(&picture);
    p.scale(scale, scale);
    p.setPen(QPen(Qt::red, 3));
    p.drawPolyline(line, static_cast<int>(std::size(line)));
}

void Paint_Polarity_Sign(QImage& picture, const QColor& colour, bool plus)
{
    if (picture.isNull())
        return;
    picture.fill(Picture_Face_Colour());
    QPainter p(&picture);
    // Each axis has its own factor, so a picture that is not square stretches the sign.
    p.scale(picture.width() / 15.0, picture.height() / 15.0);
    p.setPen(QPen(colour, 3));
    p.drawLine(0, 7, 14, 7);
    if (plus)
        p.drawLine(7, 0, 7, 14);
}

void Paint_Lambda_Signal(QImage& picture, bool working)
{
    if (picture.isNull())
        return;
    picture.fill(Qt::white);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = picture.width();
    const double h = picture.height();
    // The band between lean (low) and rich (high), then the signal over it.
    p.setPen(QPen(QColor(200, 200, 200), 1.0, Qt::DotLine));
    p.drawLine(QPointF(0, h * 0.2), QPointF(w, h * 0.2));
    p.drawLine(QPointF(0, h * 0.8), QPointF(w, h * 0.8));
    // The pen has a lower limit: height 20 gives 1.5 instead of 1, height 60 gives 3.
    p.setPen(QPen(Lambda_Purple, std::max(1.5, h / 20.0)));
    if (!working) {
        // Flat on the lean side, a little inside the dotted line at 0.8.
        p.drawLine(QPointF(0, h * 0.72), QPointF(w, h * 0.72));
        return;
    }
    QPainterPath wave;
    for (double x = 0; x <= w; x += 0.5) {
        // Two and a half swings at any width. An amplitude of 0.3 around 0.5 just touches the
        // dotted lines at 0.2 and 0.8, and the minus sends the first swing up, to rich.
        const QPointF point(x, h * 0.5 - h * 0.3 * std::sin(x * 2 * M_PI / (w / 2.5)));
        if (x == 0)
            wave.moveTo(point);
        else
            wave.lineTo(point);
    }
    p.drawPath(wave);
}
