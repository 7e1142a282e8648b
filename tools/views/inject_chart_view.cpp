/*
 * Paints the injection chart from a snapshot of values. paintEvent fetches the input through the
 * Input callback, Inject_Bars and Inject_Start_Lines turn it into chart units, and the helpers
 * here map those to pixels. Chart coordinates grow upward from the bottom left while widget pixels
 * grow downward, so Area and Point do the flipping and the drawing code stays in chart units.
 */
#include "tools/views/inject_chart_view.h"

#include <algorithm>

#include <QPainter>

namespace {

// A viewport given from the bottom left, as widget pixels.
QRect Area(int x, int y, int width, int height)
{
    // The petrol frame, y 0 and height 205, lands at pixel row 435 - 0 - 205 = 230; the gas frame,
    // y 230, lands at row 0.
    return QRect(x, Inject_Chart_Height - y - height, width, height);
}

// Offsets from the ECU may lie far outside the plot: the painter gets only
// what it can show.
double Inside(double x, int width)
{
    return std::clamp(x, -1.0, width + 1.0);
}

// Chart units of a plot (origin bottom left) to widget pixels.
QPointF Point(const QRect& plot, double x, double y)
{
    // Uses top plus height because QRect::bottom() is one pixel less.
    return QPointF(plot.left() + x, plot.top() + plot.height() - y);
}

void Draw_Frame(QPainter& painter, const QRect& frame, const QRect& plot, const QColor& background)
{
    painter.fillRect(frame, background);
    painter.setPen(QPen(Inject_Chart_Colours::Lane_Line(), 1));
    // Drawn at 1, since 0 would fall on the row just below the plot.
    painter.drawLine(Point(plot, 0, 1), Point(plot, plot.width(), 1));
    for (int i = 1; i <= 8; ++i) {
        const double y = i * Inject_Lane_Height;
        painter.drawLine(Point(plot, 0, y), Point(plot, plot.width(), y));
    }
}

void Draw_Bars(QPainter& painter, const QRect& plot, const std::vector<Inject_Bar>& bars, const QColor& colour)
{
    painter.save();
    painter.setClipRect(plot);
    for (const Inject_Bar& bar : bars) {
        const double x1 = Inside(bar.X1, plot.width());
        const double x2 = Inside(bar.X2, plot.width());
        // A bar wholly beyond one side has both ends clamped to the same value and is dropped
        // here.
        if (x2 <= x1)
            continue;
        const QPointF top_left = Point(plot, x1, bar.Lane * Inject_Lane_Height);
        // Lanes count from 1: lane 3 reaches from two to three lane heights.
        const QPointF bottom_right = Point(plot, x2, (bar.Lane - 1) * Inject_Lane_Height);
        painter.fillRect(QRectF(top_left, bottom_right), colour);
    }
    // Lifts the clip, which would otherwise cut off the next frame.
    painter.restore();
}

void Draw_Lines(QPainter& painter, const std::vector<double>& lines)
{
    const QRect area = Inject_Lines_Rect();
    painter.save();
    painter.setClipRect(area);
    painter.setPen(QPen(Inject_Chart_Colours::Lane_Line(), 1));
    for (const double x : lines) {
        // Skipped rather than clamped, as a clamped line would show a start at the edge.
        if (x < -1 || x > area.width() + 1)
            continue;  // outside the plots (an offset beyond the span)
        painter.drawLine(Point(area, x, 0), Point(area, x, area.height()));
    }
    painter.restore();
}

}  // namespace

QRect Inject_Petrol_Frame_Rect()
{
    return Area(81, 0, 520, 205);
}

QRect Inject_Petrol_Plot_Rect()
{
    return Area(88, 7, Inject_Plot_Width, Inject_Plot_Height);
}

QRect Inject_Gas_Frame_Rect()
{
    return Area(81, 230, 520, 205);
}

QRect Inject_Gas_Plot_Rect()
{
    return Area(88, 237, Inject_Plot_Width, Inject_Plot_Height);
}

QRect Inject_Lines_Rect()
{
    // Tall enough to cross both frames and the gap between them.
    return Area(88, 7, Inject_Plot_Width, 421);
}

Inject_Chart_View::Inject_Chart_View(QWidget* parent) : QWidget(parent)
{
    setFixedSize(Inject_Chart_Width, Inject_Chart_Height);
    // Qt no longer clears the widget first, so paintEvent has to fill the whole area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void Inject_Chart_View::paintEvent(QPaintEvent*)
{
    // Fetched once, so bars and lines of one picture agree; without a callback a default input is
    // drawn.
    const Inject_Chart_Input in = Input ? Input() : Inject_Chart_Input{};
    QPainter painter(this);
    painter.fillRect(rect(), Inject_Chart_Colours::Background());
    Draw_Frame(painter, Inject_Petrol_Frame_Rect(), Inject_Petrol_Plot_Rect(), Inject_Chart_Colours::Petrol_Frame());
    Draw_Bars(painter, Inject_Petrol_Plot_Rect(), Inject_Bars(in, false), Inject_Chart_Colours::Petrol_Bar());
    Draw_Frame(painter, Inject_Gas_Frame_Rect(), Inject_Gas_Plot_Rect(), Inject_Chart_Colours::Gas_Frame());
    Draw_Bars(painter, Inject_Gas_Plot_Rect(), Inject_Bars(in, true), Inject_Chart_Colours::Gas_Bar());
    // Lines come after the bars to stay visible on top of them.
    if (Gas_Lines)
        Draw_Lines(painter, Inject_Start_Lines(in, true));
    if (Petrol_Lines)
        Draw_Lines(painter, Inject_Start_Lines(in, false));
}
