// The main window's picture buttons, the switch panel's keys among them, and
// the gas-forcing buttons' look.
#include "installer/views/skin_painter.h"

#include <algorithm>
#include <cmath>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

// Painting, caption room and caption colour all branch on this test, so a key gets its own
// treatment in all three or in none.
bool Is_Pult_Key(Skin_Button button)
{
    return button == Skin_Button::Pult_Gas || button == Skin_Button::Pult_Petrol;
}

// The icon's square at the left of a button.
QRectF Icon_Box(QSize size)
{
    // The icon takes 58% of the height but at most 40% of the width, so a narrow button keeps room
    // for its caption. At 94x30 the side is 17.4, the left edge 7 and the top 6.3. The painter and
    // Skin_Button_Caption_Rect both start from this box, so a change here moves icon and text
    // together.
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
    // Half a pixel in on each side, so that a one-pixel outline covers whole pixels and is not cut
    // at the picture's edge.
    QRectF r(0.5, 0.5, size.width() - 1.0, size.height() - 1.0);
    const double radius = size.height() * 0.25;
    QColor top = base.lighter(125);
    QColor bottom = base.darker(135);
    if (state == Skin_Button_State::Move) {
        top = base.lighter(145);
        bottom = base;
    } else if (state == Skin_Button_State::Down) {
        // Darker at the top than at the bottom, the reverse of the other two states, so the key
        // looks pushed in.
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

}  // namespace

QString Skin_Button_Name(Skin_Button button)
{
    // These names become part of the widgets' object names and of the catalogue's picture names,
    // so changing one renames both. Without a default label a compiler can warn of a button left
    // out; a value outside the list gives an empty name.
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
        // The keys take their size from the place the switch panel's design gives them, so the two
        // cannot drift apart.
        return Pult_Key_Design(button).size().toSize();
    case Skin_Button::CLB_Default:
        return QSize(95, 22);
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
    // All measures below follow the height: unit is 1 up to 30 pixels and grows in proportion
    // above that, so lines never get thinner than designed for the small sizes.
    const double h = picture.height();
    const double unit = std::max(1.0, h / 30.0);
    const QRectF r(0.5, 0.5, picture.width() - 1.0, picture.height() - 1.0);
    const double radius = std::min(h * 0.2, 6.0 * unit);
    const bool down = state == Skin_Button_State::Down;
    if (state == Skin_Button_State::Up) {
        Raised_Plate(p, r, radius, Plate_Top, Plate_Bottom, unit);
    } else if (state == Skin_Button_State::Move) {
        Raised_Plate(p, r, radius, Hover_Top, Hover_Bottom, unit);
        // The amber rim goes over the finished plate. Its inset of 0.6 unit is half its width of
        // 1.2, so the whole stroke stays inside r.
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
        // At a height of 30 the bar runs from x = 2.5 to 4.7, short of the icon, which starts at
        // 7.
        p.drawRoundedRect(QRectF(r.left() + unit * 2, r.top() + h * 0.22, unit * 2.2, h * 0.56), unit, unit);
    }
    QRectF icon = Icon_Box(picture.size());
    // A pressed icon shifts a little right and down while the caption stays. At 94x30 it then ends
    // at 25.2, still left of the text at 28.
    if (down)
        icon.translate(unit * 0.8, unit * 0.8);
    // The same three colours as in Skin_Button_Caption_Colour; change both together, or icon and
    // caption no longer match.
    const QColor ink = down ? Amber : (state == Skin_Button_State::Move ? QColor(Qt::white) : Ink);
    Draw_Icon(p, button, icon, ink, down);
    return picture;
}

// An empty result tells Picture_Button to leave the caption to the language's texts.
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
    // The order of the rules matters: where two weigh the same the later one wins, so a checked
    // button keeps its amber border under the mouse. The last rule names both states and so
    // outweighs the single ones, which keeps a forced cylinder visible while its button is off.
    // The single arg call fills %1 to %10 in order, so a new colour must go in at the matching
    // place in both lists.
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
    // The room does not depend on the state, so the text does not jump when the button is pressed.
    const QRectF icon = Icon_Box(size);
    const int left = static_cast<int>(std::ceil(icon.right() + size.height() * 0.12));
    // Leaves 2 pixels free on the right. At 94x30 the icon ends at 24.4, a gap of 3.6 makes left
    // 28, and the width is 94 - 28 - 2 = 64. On a very narrow button the width stops at 0 instead
    // of going negative.
    return QRect(left, 0, std::max(0, size.width() - left - 2), size.height());
}

QColor Skin_Button_Caption_Colour(Skin_Button button, Skin_Button_State state)
{
    // Black in all states, because a key keeps its green or yellow face even when pressed.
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
