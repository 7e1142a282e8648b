// The windows' backgrounds with their areas, and the configuration window's
// section bars and check boxes.
#include "installer/views/skin_painter.h"

#include <algorithm>
#include <array>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

// Paints the two window backgrounds and the small pictures for check boxes and section bars. Each
// window has a table of areas in its own design pixels, and one routine scales that table over a
// shared plate, drawing each area as a recess or a raised plate. The table and the design size are
// chosen by the same window test and must stay paired, or the areas would miss the picture's
// edges. Checks and sections size their lines from the picture alone and share nothing with the
// tables.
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
    // Positions follow the two scales, but line widths, radii and gaps take the smaller one, at
    // least 1, so corners stay round in a stretched window.
    const double unit = std::max(1.0, std::min(sx, sy));
    const QRectF whole(0, 0, size.width(), size.height());
    QLinearGradient back(whole.topLeft(), whole.bottomRight());
    back.setColorAt(0.0, QColor(44, 49, 56));
    back.setColorAt(0.55, QColor(30, 34, 39));
    back.setColorAt(1.0, QColor(22, 25, 29));
    p.fillRect(whole, back);
    // A fine brushed grain across the plate.
    p.setPen(QPen(With_Alpha(Qt::white, 7), 1.0));
    // Since unit is at least 1, the step is at least 3 pixels and the loop ends at any size.
    for (double y = 0; y < size.height(); y += 3 * unit)
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    for (std::size_t i = 0; i < count; ++i) {
        const QRect& d = areas[i].Rect;
        QRectF r(d.x() * sx, d.y() * sy, d.width() * sx, d.height() * sy);
        // Areas that touch in the table get a gap of four units: at design size the dials end at
        // 431 and the Start area begins at 435.
        r.adjust(2 * unit, 2 * unit, -2 * unit, -2 * unit);
        // The inset does not shrink below 2 pixels, so a thin area can vanish: at height 104 the
        // status bar is 3.8 high, less 4.
        if (r.width() <= 0 || r.height() <= 0)
            continue;
        if (areas[i].Well)
            Recess(p, r, 4 * unit, Well_Colour, unit);
        else
            Raised_Plate(p, r, 4 * unit, QColor(50, 56, 64), QColor(36, 40, 46), unit);
    }
    // Drawn after the areas, since the status bar's recess would cover the borders. At design size
    // 503 to 518 is just the recess's inner height.
    if (status_bar) {
        p.setPen(QPen(With_Alpha(Edge_Light, 120), unit));
        for (int x : Status_Borders) {
            const double px = x * sx;
            p.drawLine(QPointF(px, 503 * sy), QPointF(px, 518 * sy));
        }
    }
}

}  // namespace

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
    // A square on the shorter side, centred in the picture; the half pixel puts a one-pixel
    // outline on whole pixels, from 0.5 to 14.5 at 15 x 15.
    const QRectF box((picture.width() - s) / 2 + 0.5, (picture.height() - s) / 2 + 0.5, s - 1, s - 1);
    p.setPen(QPen(checked ? Amber : Ink_Dim, unit));
    p.setBrush(Vertical(box, QColor(10, 11, 13), QColor(30, 33, 38)));
    p.drawRoundedRect(box, 2.5 * unit, 2.5 * unit);
    if (checked) {
        p.setPen(Stroke(Amber, s * 0.16));
        // The tick's corners are fractions of the side, so it grows with the box: at 15 pixels it
        // runs from (3.8, 8.3) down to (6.8, 11.3) and up to (12.2, 4.7). A polyline is not
        // filled, so the box's brush does no harm here.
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
    // The picture's own size goes on to the painting, not the size asked for, because an empty
    // request still yields a picture of at least 1 x 1.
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
    // Taken from the height alone, so a wider bar gets longer without thicker lines or a wider
    // marker.
    const double unit = std::max(1.0, h / 23.0);
    const QRectF r(0.5, 0.5, picture.width() - 1.0, picture.height() - 1.0);
    if (on) {
        p.setPen(QPen(Edge_Dark, unit));
        p.setBrush(Vertical(r, QColor(96, 74, 30), QColor(58, 44, 16)));
        p.drawRoundedRect(r, 3 * unit, 3 * unit);
        p.setPen(Qt::NoPen);
        p.setBrush(Amber);
        // The marker spans x = 2 to 5 at the design height. The unlit branch uses the same shape,
        // so switching a section changes colours only.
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
    // Grows with the height to clear the marker: 10 at height 23, where the marker ends at 5, and
    // 20 at 46. The floor of 1 matters for heights below 3, where the division gives 0.
    const int left = std::max(1, size.height() * 10 / 23);
    // Two pixels stay free on the right, 190 - 10 - 2 = 178 at design size; a bar too narrow for a
    // caption gives width 0, not a negative one.
    return QRect(left, 0, std::max(0, size.width() - left - 2), size.height());
}
