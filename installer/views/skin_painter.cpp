#include "installer/views/skin_painter.h"

#include <QDir>
#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// One palette for every picture.
const QColor Plate_Top(58, 64, 73);
const QColor Plate_Bottom(31, 35, 41);
const QColor Hover_Top(74, 82, 93);
const QColor Hover_Bottom(41, 46, 54);
const QColor Pressed_Top(17, 19, 22);
const QColor Pressed_Bottom(33, 37, 43);
const QColor Edge_Dark(8, 9, 11);
const QColor Edge_Light(110, 118, 130);
const QColor Well_Colour(16, 18, 21);
const QColor Ink(232, 236, 241);
const QColor Ink_Dim(170, 176, 186);
const QColor Amber(255, 176, 32);
const QColor Go_Green(67, 196, 92);
const QColor Stop_Red(232, 64, 52);
const QColor Petrol_Yellow(255, 196, 40);
const QColor Gas_Green(90, 210, 110);

constexpr double Degree = 3.14159265358979323846 / 180.0;

QImage New_Picture(QSize size)
{
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

void Begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

QFont Skin_Font(double pixels, bool bold = true)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

QPen Stroke(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    return g;
}

// A raised plate: a rounded body with a dark outline and a light top edge.
void Raised_Plate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom, double unit)
{
    p.setPen(QPen(Edge_Dark, std::max(1.0, unit)));
    p.setBrush(Vertical(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
    const double in = std::max(1.0, unit);
    QColor sheen = top.lighter(150);
    sheen.setAlpha(150);
    p.setPen(QPen(sheen, std::max(0.8, unit * 0.8)));
    p.setBrush(Qt::NoBrush);
    const QRectF inner = r.adjusted(in, in, -in, -in);
    QPainterPath top_edge;
    top_edge.moveTo(inner.left() + radius * 0.6, inner.top());
    top_edge.lineTo(inner.right() - radius * 0.6, inner.top());
    p.drawPath(top_edge);
}

// A recess: darker than the plate around it, shadowed at the top, lit at the
// bottom, as if cut into the plate.
void Recess(QPainter& p, const QRectF& r, double radius, const QColor& fill, double unit)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Vertical(r, fill.darker(125), fill.lighter(118)));
    p.drawRoundedRect(r, radius, radius);
    const double w = std::max(1.0, unit);
    QPainterPath shadow;
    shadow.moveTo(r.left() + radius, r.top() + w / 2);
    shadow.lineTo(r.right() - radius, r.top() + w / 2);
    p.setPen(QPen(Edge_Dark, w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shadow);
    QColor lit = Edge_Light;
    lit.setAlpha(110);
    QPainterPath light;
    light.moveTo(r.left() + radius, r.bottom() - w / 2);
    light.lineTo(r.right() - radius, r.bottom() - w / 2);
    p.setPen(QPen(lit, w));
    p.drawPath(light);
}

QColor With_Alpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

// ---------------------------------------------------------------- icons
// Each icon is drawn in the square box, in one colour.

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

bool Is_Pult_Key(Skin_Button button)
{
    return button == Skin_Button::Pult_Gas || button == Skin_Button::Pult_Petrol;
}

// The icon's square at the left of a button.
QRectF Icon_Box(QSize size)
{
    const double h = size.height();
    const double side = std::min(h * 0.58, size.width() * 0.4);
    // Clear of the lit bar a pressed button shows at its left edge.
    return QRectF(std::max(7.0 * std::max(1.0, h / 30.0), h * 0.16), (h - side) / 2, side, side);
}

// A key of the switch panel: a coloured rubber key the caption's black
// letter sits on.
void Paint_Pult_Key(QPainter& p, Skin_Button key, Skin_Button_State state, QSize size)
{
    const QColor base = key == Skin_Button::Pult_Gas ? Gas_Green : Petrol_Yellow;
    const double unit = std::max(1.0, size.height() / 22.0);
    QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const double radius = size.height() * 0.25;
    QColor top = base.lighter(125);
    QColor bottom = base.darker(135);
    if (state == Skin_Button_State::Move) {
        top = base.lighter(145);
        bottom = base;
    } else if (state == Skin_Button_State::Down) {
        top = base.darker(165);
        bottom = base.darker(120);
    }
    p.setPen(QPen(Edge_Dark, unit));
    p.setBrush(Vertical(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
    const QRectF inner = r.adjusted(unit * 1.5, unit * 1.5, -unit * 1.5, -unit * 1.5);
    if (state == Skin_Button_State::Down) {
        p.setPen(QPen(With_Alpha(Qt::black, 110), unit * 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(inner, radius * 0.8, radius * 0.8);
    } else {
        p.setPen(QPen(With_Alpha(Qt::white, state == Skin_Button_State::Move ? 220 : 120), unit));
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(inner.left() + radius * 0.5, inner.top()),
                   QPointF(inner.right() - radius * 0.5, inner.top()));
        if (state == Skin_Button_State::Move) {
            p.setPen(QPen(Qt::white, unit));
            p.drawRoundedRect(r.adjusted(unit * 0.5, unit * 0.5, -unit * 0.5, -unit * 0.5), radius, radius);
        }
    }
}

// ---------------------------------------------------------------- layouts

struct Named_Area {
    QRect Rect;
    bool Well;  // recessed below the plate
};

// The main window's areas in its design pixels.
const std::array<Named_Area, 9> Main_Areas = {{
    {QRect(0, 0, 433, 313), true},     // dials
    {QRect(0, 313, 201, 187), true},   // petrol injectors
    {QRect(201, 313, 232, 187), true}, // gas injectors
    {QRect(433, 0, 347, 163), false},  // Start and messages
    {QRect(433, 163, 253, 150), true}, // diagram
    {QRect(433, 313, 253, 187), false},// short configuration
    {QRect(686, 163, 94, 240), false}, // buttons
    {QRect(686, 403, 94, 97), false},  // switch panel
    {QRect(0, 501, 780, 19), true},    // status bar
}};
// The status bar's panel borders.
const std::array<int, 7> Status_Borders = {9, 97, 201, 305, 433, 686, 779};

// The configuration window's areas: section list, work area, help, button column.
const std::array<Named_Area, 4> CFG_Areas = {{
    {QRect(4, 4, 198, 452), true},
    {QRect(206, 4, 474, 372), false},
    {QRect(206, 380, 474, 76), true},
    {QRect(684, 4, 92, 452), false},
}};

void Paint_Window_Into(QPainter& p, QSize size, QSize design, const Named_Area* areas, std::size_t count,
                       bool status_bar)
{
    const double sx = size.width() / double(design.width());
    const double sy = size.height() / double(design.height());
    const double unit = std::max(1.0, std::min(sx, sy));
    const QRectF whole(0, 0, size.width(), size.height());
    QLinearGradient back(whole.topLeft(), whole.bottomRight());
    back.setColorAt(0.0, QColor(44, 49, 56));
    back.setColorAt(0.55, QColor(30, 34, 39));
    back.setColorAt(1.0, QColor(22, 25, 29));
    p.fillRect(whole, back);
    // A fine brushed grain across the plate.
    p.setPen(QPen(With_Alpha(Qt::white, 7), 1.0));
    for (double y = 0; y < size.height(); y += 3 * unit)
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& d = areas[i].Rect;
        QRectF r(d.x() * sx, d.y() * sy, d.width() * sx, d.height() * sy);
        r.adjust(2 * unit, 2 * unit, -2 * unit, -2 * unit);
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        if (areas[i].Well)
            Recess(p, r, 4 * unit, Well_Colour, unit);
        else
            Raised_Plate(p, r, 4 * unit, QColor(50, 56, 64), QColor(36, 40, 46), unit);
    }
    if (status_bar) {
        p.setPen(QPen(With_Alpha(Edge_Light, 120), unit));
        for (int x : Status_Borders) {
            const double px = x * sx;
            p.drawLine(QPointF(px, 503 * sy), QPointF(px, 518 * sy));
        }
    }
}

// ---------------------------------------------------------------- switch panel

constexpr QSize Pult_Design(94, 97);

QRectF Pult_Scaled(QRectF design, QSize size)
{
    const double sx = size.width() / double(Pult_Design.width());
    const double sy = size.height() / double(Pult_Design.height());
    return QRectF(design.x() * sx, design.y() * sy, design.width() * sx, design.height() * sy);
}

QRectF Pult_Led_Design(int index)
{
    if (index == 6)
        return QRectF(21, 47, 10, 10);  // petrol, over the P key
    return QRectF(8 + index * 14, 27, 10, 10);  // reserve, then the level from low to full
}

QRectF Pult_Key_Design(Skin_Button key)
{
    return key == Skin_Button::Pult_Gas ? QRectF(50, 63, 36, 24) : QRectF(8, 63, 36, 24);
}

// ---------------------------------------------------------------- messages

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

// ---------------------------------------------------------------- injectors

void Paint_Petrol_Injector(QPainter& p, double u, QPointF o)
{
    auto R = [&](double x, double y, double w, double h) { return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u); };
    auto P = [&](double x, double y) { return QPointF(o.x() + x * u, o.y() + y * u); };
    // The plug on the side of the head.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(Vertical(R(8, 14, 20, 18), QColor(70, 76, 84), QColor(34, 38, 43)));
    p.drawRoundedRect(R(8, 14, 24, 18), 3 * u, 3 * u);
    p.setBrush(QColor(20, 22, 25));
    p.drawRect(R(10, 18, 6, 10));
    // The fuel inlet and its O-ring.
    QLinearGradient steel(P(26, 0), P(46, 0));
    steel.setColorAt(0.0, QColor(120, 126, 134));
    steel.setColorAt(0.45, QColor(225, 229, 234));
    steel.setColorAt(1.0, QColor(96, 102, 110));
    p.setBrush(steel);
    p.drawRoundedRect(R(28, 4, 16, 14), 2 * u, 2 * u);
    p.setBrush(QColor(25, 25, 28));
    p.drawRoundedRect(R(26, 10, 20, 5), 2 * u, 2 * u);
    // The head and the coil.
    QLinearGradient body(P(22, 0), P(50, 0));
    body.setColorAt(0.0, QColor(48, 52, 58));
    body.setColorAt(0.45, QColor(98, 104, 114));
    body.setColorAt(1.0, QColor(30, 33, 37));
    p.setBrush(body);
    p.drawRoundedRect(R(22, 17, 28, 56), 4 * u, 4 * u);
    // Its fuel's band.
    p.setBrush(Vertical(R(22, 44, 28, 10), Petrol_Yellow.lighter(115), Petrol_Yellow.darker(140)));
    p.drawRect(R(22, 44, 28, 10));
    // The valve's barrel down to the nozzle.
    p.setBrush(steel);
    p.drawRect(R(27, 73, 18, 30));
    p.setBrush(QColor(25, 25, 28));
    p.drawRoundedRect(R(25, 92, 22, 5), 2 * u, 2 * u);
    p.setBrush(steel);
    p.drawPolygon(QPolygonF({P(29, 103), P(43, 103), P(39, 110), P(33, 110)}));
    // The spray: fine droplets in a cone.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 5; ++row) {
        const double y = 114 + row * 5.2;
        const double spread = 3 + row * 3.4;
        const int drops = 2 + row;
        for (int k = 0; k < drops; ++k) {
            const double t = drops == 1 ? 0.5 : double(k) / (drops - 1);
            const double x = 36 - spread + t * 2 * spread;
            p.setBrush(With_Alpha(Petrol_Yellow, 235 - row * 30));
            p.drawEllipse(P(x, y), (1.5 - row * 0.12) * u, (2.0 - row * 0.15) * u);
        }
    }
}

void Paint_Gas_Injector(QPainter& p, double u, QPointF o)
{
    auto R = [&](double x, double y, double w, double h) { return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u); };
    auto P = [&](double x, double y) { return QPointF(o.x() + x * u, o.y() + y * u); };
    QLinearGradient steel(P(0, 0), P(72, 0));
    steel.setColorAt(0.0, QColor(110, 116, 124));
    steel.setColorAt(0.45, QColor(215, 220, 226));
    steel.setColorAt(1.0, QColor(90, 96, 104));
    // The coil cap with its plug.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(Vertical(R(22, 4, 28, 24), QColor(72, 78, 86), QColor(34, 38, 43)));
    p.drawRoundedRect(R(22, 4, 28, 30), 4 * u, 4 * u);
    p.setBrush(QColor(20, 22, 25));
    p.drawRect(R(29, 8, 14, 8));
    p.setBrush(Vertical(R(22, 24, 28, 6), Gas_Green.lighter(115), Gas_Green.darker(150)));
    p.drawRect(R(22, 24, 28, 6));
    // The block with the gas inlet at its side.
    p.setBrush(steel);
    p.drawRect(R(4, 48, 18, 12));
    p.setBrush(QColor(25, 25, 28));
    p.drawRect(R(8, 46, 4, 16));
    p.setBrush(steel);
    p.drawRoundedRect(R(16, 34, 40, 44), 5 * u, 5 * u);
    p.setPen(QPen(With_Alpha(Edge_Dark, 160), u));
    p.drawLine(P(20, 56), P(52, 56));
    // The outlet nozzle with its hose.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(steel);
    p.drawRect(R(32, 78, 8, 20));
    p.setBrush(Vertical(R(29, 94, 14, 18), QColor(50, 50, 54), QColor(18, 18, 20)));
    p.drawRoundedRect(R(29, 94, 14, 18), 2 * u, 2 * u);
    // The gas leaving it: jets fanning out and fading.
    const QPointF nozzle = P(36, 113);
    for (int k = -3; k <= 3; ++k) {
        const QPointF end = P(36 + k * 5.0, 138);
        QLinearGradient fade(nozzle, end);
        fade.setColorAt(0.0, With_Alpha(Gas_Green.lighter(130), 230));
        fade.setColorAt(1.0, With_Alpha(Gas_Green, 0));
        p.setPen(QPen(QBrush(fade), (k == 0 ? 2.4 : 1.8) * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(nozzle, end);
    }
}

// ---------------------------------------------------------------- dial faces

void Paint_Face_Into(QPainter& p, const Dial_Scale& scale, QSize size)
{
    const int half = size.width() / 2;
    const QPointF c(half, half);
    const double radius = half;
    const double unit = std::max(1.0, radius / 45.0);
    // Bezel.
    QLinearGradient bezel(QPointF(0, 0), QPointF(0, 2 * radius));
    bezel.setColorAt(0.0, QColor(150, 157, 167));
    bezel.setColorAt(0.5, QColor(58, 63, 71));
    bezel.setColorAt(1.0, QColor(118, 125, 135));
    p.setPen(QPen(Edge_Dark, unit * 0.8));
    p.setBrush(bezel);
    p.drawEllipse(c, radius - unit * 0.4, radius - unit * 0.4);
    // Face.
    const double face = radius * 0.93;
    QRadialGradient dark(c - QPointF(0, face * 0.3), face * 1.25);
    dark.setColorAt(0.0, QColor(40, 45, 52));
    dark.setColorAt(1.0, QColor(12, 13, 16));
    p.setPen(QPen(Edge_Dark, unit));
    p.setBrush(dark);
    p.drawEllipse(c, face, face);

    const double outer = radius * 0.90;
    const double minor_inner = radius * 0.83;
    const double major_inner = radius * 0.76;
    // The warning band, under the ticks.
    if (scale.Warning_To != scale.Warning_From) {
        QPainterPath band;
        const double a0 = Dial_Angle(scale, scale.Warning_From);
        const double a1 = Dial_Angle(scale, scale.Warning_To);
        const int steps = 48;
        for (int i = 0; i <= steps; ++i) {
            const QPointF pt = Dial_Point(c, a0 + (a1 - a0) * i / steps, outer);
            if (i == 0)
                band.moveTo(pt);
            else
                band.lineTo(pt);
        }
        for (int i = steps; i >= 0; --i)
            band.lineTo(Dial_Point(c, a0 + (a1 - a0) * i / steps, radius * 0.80));
        band.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(With_Alpha(Stop_Red, 210));
        p.drawPath(band);
    }
    // The arc the ticks stand on.
    {
        QPainterPath arc;
        const double a0 = Dial_Angle(scale, scale.Minimum);
        const double a1 = Dial_Angle(scale, scale.Maximum);
        const int steps = 96;
        for (int i = 0; i <= steps; ++i) {
            const QPointF pt = Dial_Point(c, a0 + (a1 - a0) * i / steps, outer);
            if (i == 0)
                arc.moveTo(pt);
            else
                arc.lineTo(pt);
        }
        p.setPen(QPen(With_Alpha(Ink, 150), unit * 0.7, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
    }
    const QFont number_font = Skin_Font(radius * (radius >= 60 ? 0.15 : 0.2));
    p.setFont(number_font);
    for (const Dial_Tick& tick : Dial_Ticks(scale)) {
        const bool warn = scale.Warning_To != scale.Warning_From && tick.Value >= scale.Warning_From;
        const QColor colour = warn ? QColor(255, 120, 110) : Ink;
        p.setPen(QPen(colour, tick.Major ? unit * 1.7 : unit * 0.9, Qt::SolidLine, Qt::FlatCap));
        p.drawLine(Dial_Point(c, tick.Angle, tick.Major ? major_inner : minor_inner), Dial_Point(c, tick.Angle, outer));
        if (!tick.Major)
            continue;
        const QPointF at = Dial_Point(c, tick.Angle, radius * 0.57);
        const QRectF box(at.x() - radius * 0.4, at.y() - radius * 0.15, radius * 0.8, radius * 0.3);
        p.setPen(colour);
        p.drawText(box, Qt::AlignCenter, Dial_Tick_Number(scale, tick.Value));
    }
    // The unit, in amber under the hub.
    p.setFont(Skin_Font(radius * (radius >= 60 ? 0.14 : 0.19)));
    p.setPen(Amber);
    p.drawText(QRectF(c.x() - radius * 0.6, c.y() + radius * 0.28, radius * 1.2, radius * 0.26), Qt::AlignCenter,
               QString::fromUtf8(scale.Unit_Text));
    // Glass.
    QLinearGradient glass(QPointF(0, c.y() - face), QPointF(0, c.y()));
    glass.setColorAt(0.0, With_Alpha(Qt::white, 34));
    glass.setColorAt(1.0, With_Alpha(Qt::white, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glass);
    p.drawEllipse(QRectF(c.x() - face * 0.8, c.y() - face * 0.97, face * 1.6, face * 1.0));
}

// ---------------------------------------------------------------- catalogue helpers

QString Lower_Name(const QString& name)
{
    return name.toLower();
}

}  // namespace

// ---------------------------------------------------------------- buttons

QString Skin_Button_Name(Skin_Button button)
{
    switch (button) {
    case Skin_Button::About:
        return QStringLiteral("About");
    case Skin_Button::Scheme:
        return QStringLiteral("Scheme");
    case Skin_Button::Setting:
        return QStringLiteral("Setting");
    case Skin_Button::Loader:
        return QStringLiteral("Loader");
    case Skin_Button::Injection:
        return QStringLiteral("Injection");
    case Skin_Button::Start:
        return QStringLiteral("Start");
    case Skin_Button::Pult_Gas:
        return QStringLiteral("Pult_Gas");
    case Skin_Button::Pult_Petrol:
        return QStringLiteral("Pult_Petrol");
    case Skin_Button::OSC:
        return QStringLiteral("OSC");
    case Skin_Button::CLB_Default:
        return QStringLiteral("CLB_Default");
    case Skin_Button::Errors:
        return QStringLiteral("Errors");
    case Skin_Button::Password:
        return QStringLiteral("Password");
    }
    return {};
}

QSize Skin_Button_Design_Size(Skin_Button button)
{
    switch (button) {
    case Skin_Button::Start:
        return QSize(112, 40);
    case Skin_Button::Pult_Gas:
    case Skin_Button::Pult_Petrol:
        return Pult_Key_Design(button).size().toSize();
    case Skin_Button::CLB_Default:
        return QSize(80, 22);
    default:
        return QSize(94, 30);  // the column of eight beside the diagram
    }
}

QImage Paint_Skin_Button(Skin_Button button, Skin_Button_State state, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    if (Is_Pult_Key(button)) {
        Paint_Pult_Key(p, button, state, picture.size());
        return picture;
    }
    const double h = picture.height();
    const double unit = std::max(1.0, h / 30.0);
    const QRectF r(0.5, 0.5, picture.width() - 1.0, picture.height() - 1.0);
    const double radius = std::min(h * 0.2, 6.0 * unit);
    const bool down = state == Skin_Button_State::Down;
    if (state == Skin_Button_State::Up) {
        Raised_Plate(p, r, radius, Plate_Top, Plate_Bottom, unit);
    } else if (state == Skin_Button_State::Move) {
        Raised_Plate(p, r, radius, Hover_Top, Hover_Bottom, unit);
        p.setPen(QPen(Amber, unit * 1.2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r.adjusted(unit * 0.6, unit * 0.6, -unit * 0.6, -unit * 0.6), radius, radius);
    } else {
        p.setPen(QPen(Edge_Dark, unit));
        p.setBrush(Vertical(r, Pressed_Top, Pressed_Bottom));
        p.drawRoundedRect(r, radius, radius);
        // The shadow of the rim on a pressed face, and the lit bar.
        p.setPen(QPen(With_Alpha(Qt::black, 160), unit * 1.6));
        p.drawLine(QPointF(r.left() + radius, r.top() + unit * 1.4), QPointF(r.right() - radius, r.top() + unit * 1.4));
        p.setPen(Qt::NoPen);
        p.setBrush(Amber);
        p.drawRoundedRect(QRectF(r.left() + unit * 2, r.top() + h * 0.22, unit * 2.2, h * 0.56), unit, unit);
    }
    QRectF icon = Icon_Box(picture.size());
    if (down)
        icon.translate(unit * 0.8, unit * 0.8);
    const QColor ink = down ? Amber : (state == Skin_Button_State::Move ? QColor(Qt::white) : Ink);
    Draw_Icon(p, button, icon, ink, down);
    return picture;
}

QString Skin_Button_Fixed_Caption(Skin_Button button)
{
    switch (button) {
    case Skin_Button::Pult_Gas:
        return QStringLiteral("G");
    case Skin_Button::Pult_Petrol:
        return QStringLiteral("P");
    default:
        return {};
    }
}

QColor Skin_Forcing_Button_Face(bool down)
{
    return down ? Amber : Hover_Top;
}

QString Skin_Forcing_Button_Style()
{
    // A forced cylinder must read as forced at a glance, not as a shade of grey.
    const auto rgb = [](const QColor& c) { return c.name(QColor::HexRgb); };
    return QStringLiteral("QToolButton { color: %1; background-color: %2; border: 1px solid %3; border-radius: 3px; }"
                          "QToolButton:hover { border-color: %4; }"
                          "QToolButton:checked { color: black; background-color: %5; border-color: %6;"
                          " font-weight: bold; }"
                          "QToolButton:disabled { color: %7; background-color: %8; }"
                          "QToolButton:checked:disabled { color: %9; background-color: %10; }")
        .arg(rgb(Ink), rgb(Skin_Forcing_Button_Face(false)), rgb(Edge_Dark), rgb(Edge_Light),
             rgb(Skin_Forcing_Button_Face(true)), rgb(Amber.lighter(130)), rgb(Ink_Dim.darker(140)),
             rgb(Plate_Bottom), rgb(Pressed_Top), rgb(Amber.darker(170)));
}

QRect Skin_Button_Caption_Rect(Skin_Button button, QSize size)
{
    if (Is_Pult_Key(button))
        return QRect(QPoint(0, 0), size);
    const QRectF icon = Icon_Box(size);
    const int left = static_cast<int>(std::ceil(icon.right() + size.height() * 0.12));
    return QRect(left, 0, std::max(0, size.width() - left - 2), size.height());
}

QColor Skin_Button_Caption_Colour(Skin_Button button, Skin_Button_State state)
{
    if (Is_Pult_Key(button))
        return Qt::black;
    switch (state) {
    case Skin_Button_State::Up:
        return Ink;
    case Skin_Button_State::Move:
        return Qt::white;
    case Skin_Button_State::Down:
        return Amber;
    }
    return Ink;
}

// ---------------------------------------------------------------- messages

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

// ---------------------------------------------------------------- dials

QSize Skin_Dial_Design_Size(Dial_Scale_Kind kind)
{
    return kind == Dial_Scale_Kind::RPM ? QSize(150, 150) : QSize(90, 90);
}

QImage Paint_Dial_Face(Dial_Scale_Kind kind, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    Paint_Face_Into(p, Dial_Scale_Of(kind), picture.size());
    return picture;
}

void Paint_Dial_Needle(QImage& picture, Dial_Scale_Kind kind, std::int32_t value, const QColor& colour)
{
    const Dial_Scale& scale = Dial_Scale_Of(kind);
    const Dial_Needle_Triangle needle = Dial_Needle_Shape(scale, value, picture.width());
    const int half = picture.width() / 2;
    const double unit = std::max(1.0, half / 45.0);
    QPainter p(&picture);
    Begin(p);
    const QPolygonF triangle({QPointF(needle.Tip), QPointF(needle.Base_Left), QPointF(needle.Base_Right)});
    p.setPen(QPen(With_Alpha(Qt::white, 200), unit * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    p.drawPolygon(triangle);
    QRadialGradient hub(QPointF(half - unit, half - unit), half * 0.14);
    hub.setColorAt(0.0, QColor(190, 196, 204));
    hub.setColorAt(1.0, QColor(40, 44, 50));
    p.setPen(QPen(Edge_Dark, unit * 0.6));
    p.setBrush(hub);
    p.drawEllipse(QPointF(half, half), half * 0.1, half * 0.1);
}

// ---------------------------------------------------------------- injectors

QSize Skin_Injector_Design_Size()
{
    return QSize(72, 140);
}

QImage Paint_Skin_Injector(Skin_Injector injector, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const QSize design = Skin_Injector_Design_Size();
    const double u = std::min(picture.width() / double(design.width()), picture.height() / double(design.height()));
    const QPointF origin((picture.width() - design.width() * u) / 2, (picture.height() - design.height() * u) / 2);
    if (injector == Skin_Injector::Petrol)
        Paint_Petrol_Injector(p, u, origin);
    else
        Paint_Gas_Injector(p, u, origin);
    return picture;
}

// ---------------------------------------------------------------- switch panel

QSize Skin_Pult_Design_Size()
{
    return Pult_Design;
}

QRect Skin_Pult_Led_Rect(int index, QSize pult_size)
{
    return Pult_Scaled(Pult_Led_Design(std::clamp(index, 0, Skin_Pult_Led_Count - 1)), pult_size).toAlignedRect();
}

QRect Skin_Pult_Key_Rect(Skin_Button key, QSize pult_size)
{
    return Pult_Scaled(Pult_Key_Design(key), pult_size).toAlignedRect();
}

QRect Skin_Pult_Name_Rect(QSize pult_size)
{
    return Pult_Scaled(QRectF(6, 4, 82, 16), pult_size).toAlignedRect();
}

QImage Paint_Skin_Pult(QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const QSize s = picture.size();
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
    QRadialGradient g(c - QPointF(r * 0.3, r * 0.3), r * 1.3);
    if (on) {
        g.setColorAt(0.0, colour.lighter(175));
        g.setColorAt(0.45, colour);
        g.setColorAt(1.0, colour.darker(150));
    } else {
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

// ---------------------------------------------------------------- checks

QSize Skin_Check_Design_Size()
{
    return QSize(15, 15);
}

QImage Paint_Skin_Check(bool checked, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const double s = std::min(picture.width(), picture.height());
    const double unit = std::max(1.0, s / 15.0);
    const QRectF box((picture.width() - s) / 2 + 0.5, (picture.height() - s) / 2 + 0.5, s - 1, s - 1);
    p.setPen(QPen(checked ? Amber : Ink_Dim, unit));
    p.setBrush(Vertical(box, QColor(10, 11, 13), QColor(30, 33, 38)));
    p.drawRoundedRect(box, 2.5 * unit, 2.5 * unit);
    if (checked) {
        p.setPen(Stroke(Amber, s * 0.16));
        p.drawPolyline(QPolygonF({QPointF(box.left() + s * 0.22, box.top() + s * 0.52),
                                  QPointF(box.left() + s * 0.42, box.top() + s * 0.72),
                                  QPointF(box.left() + s * 0.78, box.top() + s * 0.28)}));
    }
    return picture;
}

// ---------------------------------------------------------------- windows

QSize Skin_Window_Design_Size(Skin_Window window)
{
    return window == Skin_Window::DrovaGAS ? QSize(780, 520) : QSize(780, 460);
}

QImage Paint_Skin_Window(Skin_Window window, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    if (window == Skin_Window::DrovaGAS)
        Paint_Window_Into(p, picture.size(), Skin_Window_Design_Size(window), Main_Areas.data(), Main_Areas.size(),
                          true);
    else
        Paint_Window_Into(p, picture.size(), Skin_Window_Design_Size(window), CFG_Areas.data(), CFG_Areas.size(),
                          false);
    return picture;
}

// ---------------------------------------------------------------- sections

QSize Skin_Section_Design_Size()
{
    return QSize(190, 23);
}

QImage Paint_Skin_Section(bool on, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const double h = picture.height();
    const double unit = std::max(1.0, h / 23.0);
    const QRectF r(0.5, 0.5, picture.width() - 1.0, picture.height() - 1.0);
    if (on) {
        p.setPen(QPen(Edge_Dark, unit));
        p.setBrush(Vertical(r, QColor(96, 74, 30), QColor(58, 44, 16)));
        p.drawRoundedRect(r, 3 * unit, 3 * unit);
        p.setPen(Qt::NoPen);
        p.setBrush(Amber);
        p.drawRoundedRect(QRectF(r.left() + unit * 1.5, r.top() + unit * 3, unit * 3, h - unit * 6), unit, unit);
    } else {
        p.setPen(QPen(Edge_Dark, unit));
        p.setBrush(Vertical(r, QColor(44, 49, 56), QColor(28, 31, 36)));
        p.drawRoundedRect(r, 3 * unit, 3 * unit);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 76, 86));
        p.drawRoundedRect(QRectF(r.left() + unit * 1.5, r.top() + unit * 3, unit * 3, h - unit * 6), unit, unit);
    }
    return picture;
}

QRect Skin_Section_Caption_Rect(QSize size)
{
    const int left = std::max(1, size.height() * 10 / 23);
    return QRect(left, 0, std::max(0, size.width() - left - 2), size.height());
}

// ---------------------------------------------------------------- catalogue

const std::vector<Skin_Picture>& Skin_Pictures()
{
    static const std::vector<Skin_Picture> pictures = [] {
        std::vector<Skin_Picture> list;
        const std::array<std::pair<Skin_Button_State, const char*>, 3> states = {
            {{Skin_Button_State::Up, "_Up"}, {Skin_Button_State::Down, "_Down"}, {Skin_Button_State::Move, "_Move"}}};
        for (int n = 1; n <= Skin_Button_Count; ++n) {
            const auto button = static_cast<Skin_Button>(n);
            for (const auto& [state, suffix] : states)
                list.push_back({QStringLiteral("Btn_") + Skin_Button_Name(button) + QLatin1String(suffix),
                                Skin_Button_Design_Size(button),
                                [button, state = state](QSize s) { return Paint_Skin_Button(button, state, s); }});
        }
        const std::array<std::pair<Skin_Message, const char*>, 4> messages = {{{Skin_Message::Blue, "Msg_Blue"},
                                                                               {Skin_Message::Yellow, "Msg_Yellow"},
                                                                               {Skin_Message::Red, "Msg_Red"},
                                                                               {Skin_Message::Green, "Msg_Green"}}};
        for (const auto& [message, name] : messages)
            list.push_back({QLatin1String(name), Skin_Message_Design_Size(),
                            [message = message](QSize s) { return Paint_Skin_Message(message, s); }});
        const std::array<std::pair<Dial_Scale_Kind, const char*>, Dial_Scale_Count> dials = {
            {{Dial_Scale_Kind::RPM, "Dial_RPM"},
             {Dial_Scale_Kind::Pressure, "Dial_Pressure"},
             {Dial_Scale_Kind::Temperature, "Dial_Temperature"},
             {Dial_Scale_Kind::Voltage, "Dial_Voltage"}}};
        for (const auto& [kind, name] : dials)
            list.push_back({QLatin1String(name), Skin_Dial_Design_Size(kind),
                            [kind = kind](QSize s) { return Paint_Dial_Face(kind, s); }});
        list.push_back({QStringLiteral("Petrol_Inject"), Skin_Injector_Design_Size(),
                        [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Petrol, s); }});
        list.push_back({QStringLiteral("Gas_Inject"), Skin_Injector_Design_Size(),
                        [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Gas, s); }});
        list.push_back({QStringLiteral("Pult"), Skin_Pult_Design_Size(), [](QSize s) { return Paint_Skin_Pult(s); }});
        const std::array<std::pair<Skin_Led, const char*>, 3> leds = {
            {{Skin_Led::Red, "Led_Red"}, {Skin_Led::Green, "Led_Green"}, {Skin_Led::Yellow, "Led_Yellow"}}};
        for (const auto& [led, name] : leds) {
            list.push_back({QLatin1String(name) + QStringLiteral("_On"), Skin_Led_Design_Size(),
                            [led = led](QSize s) { return Paint_Skin_Led(led, true, s); }});
            list.push_back({QLatin1String(name) + QStringLiteral("_Off"), Skin_Led_Design_Size(),
                            [led = led](QSize s) { return Paint_Skin_Led(led, false, s); }});
        }
        list.push_back({QStringLiteral("CheckBox"), Skin_Check_Design_Size(),
                        [](QSize s) { return Paint_Skin_Check(false, s); }});
        list.push_back({QStringLiteral("CheckBox_Check"), Skin_Check_Design_Size(),
                        [](QSize s) { return Paint_Skin_Check(true, s); }});
        list.push_back({QStringLiteral("Skin_DrovaGAS"), Skin_Window_Design_Size(Skin_Window::DrovaGAS),
                        [](QSize s) { return Paint_Skin_Window(Skin_Window::DrovaGAS, s); }});
        list.push_back({QStringLiteral("Skin_CFG"), Skin_Window_Design_Size(Skin_Window::CFG),
                        [](QSize s) { return Paint_Skin_Window(Skin_Window::CFG, s); }});
        list.push_back({QStringLiteral("Section_On"), Skin_Section_Design_Size(),
                        [](QSize s) { return Paint_Skin_Section(true, s); }});
        list.push_back({QStringLiteral("Section_Off"), Skin_Section_Design_Size(),
                        [](QSize s) { return Paint_Skin_Section(false, s); }});
        return list;
    }();
    return pictures;
}

Image_Control::Painter Skin_Image_Painter(std::function<QImage(QSize)> paint)
{
    return [paint = std::move(paint)](QImage& picture) { picture = paint(picture.size()); };
}

QSize Skin_Scaled(QSize design, double scale)
{
    return QSize(std::max(1, static_cast<int>(std::lround(design.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(design.height() * scale))));
}

QString Skin_Dump_All(const QString& dir, double scale)
{
    if (!QDir().mkpath(dir))
        return QStringLiteral("Cannot make the folder %1").arg(dir);
    for (const Skin_Picture& picture : Skin_Pictures()) {
        const QString path = QDir(dir).filePath(Lower_Name(picture.Name) + QStringLiteral(".png"));
        if (!picture.Paint(Skin_Scaled(picture.Design_Size, scale)).save(path, "PNG"))
            return QStringLiteral("Cannot write %1").arg(path);
    }
    return {};
}
