/*
 * Draws a wheel of spokes with one highlighted and moves the highlight on by one at each tick. The
 * wheel keeps no state: the caller passes in the spoke it got from the last tick and keeps the one
 * returned.
 */
#include "frame/views/busy_wheel.h"

#include <QPainter>
#include <QPen>
#include <cmath>
#include <numbers>

const Busy_Wheel_Style Busy_Wheel_Port_Search{0, 0, 360, 20, 4, QColor(166, 202, 240), QColor(0, 0, 255)};
const Busy_Wheel_Style Busy_Wheel_Inject_Detect{0, 0, 360, 20, 4, QColor(0, 255, 0), QColor(0, 128, 0)};
const Busy_Wheel_Style Busy_Wheel_RPM_Scaler{0, 0, 360, 25, 2, QColor(91, 247, 255), QColor(255, 0, 0)};

int Busy_Wheel_Next(int current, int last_spoke)
{
    return current >= last_spoke ? 0 : current + 1;
}

// From 360 to 0 degrees with last_spoke 20 the step is 18. At width 40 and margin 0, spoke 5
// stands at 270 degrees and ends at (0, 20), the left edge. Spokes 0 and 20 fall on the same line,
// so the highlight stays there for two ticks.
QPoint Busy_Wheel_Spoke_End(int spoke, int margin, double last_angle, double first_angle, int last_spoke, int width)
{
    const int c = width / 2;
    const int r = width / 2 - margin;
    // A wheel of one spoke has no sweep to divide.
    const double step = last_spoke > 0 ? (first_angle - last_angle) / last_spoke : 0.0;
    const double a = (first_angle - spoke * step) * std::numbers::pi / 180.0;
    return {c + int(std::trunc(std::sin(a) * r)), c + int(std::trunc(std::cos(a) * r))};
}

int Busy_Wheel(int margin, double last_angle, double first_angle, int last_spoke, int pen_width, int width,
               int height, int current, QColor spoke_colour, QColor current_colour, QImage& bitmap)
{
    const int highlighted = Busy_Wheel_Next(current, last_spoke);
    // At least one pixel each way, because a QImage without size is null and cannot be painted on.
    bitmap = QImage(std::max(width, 1), std::max(height, 1), QImage::Format_RGB32);
    bitmap.fill(Qt::white);

    QPainter painter(&bitmap);
    // Width serves for both axes, as in Busy_Wheel_Spoke_End; height only sizes the bitmap.
    const QPoint centre(width / 2, width / 2);
    auto spoke = [&](int i, QColor colour) {
        painter.setPen(QPen(colour, pen_width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawLine(centre, Busy_Wheel_Spoke_End(i, margin, last_angle, first_angle, last_spoke, width));
    };
    for (int i = 0; i <= last_spoke; ++i)
        spoke(i, spoke_colour);
    // Drawn last, so that no other spoke covers it near the centre.
    spoke(highlighted, current_colour);
    return highlighted;
}

int Busy_Wheel_Tick(Image_Control* image, const Busy_Wheel_Style& style, int current)
{
    // The count goes on without an image.
    if (!image)
        return Busy_Wheel_Next(current, style.Last_Spoke);
    QImage bitmap;
    const int highlighted = Busy_Wheel(style.Margin, style.Last_Angle, style.First_Angle, style.Last_Spoke,
                                       style.Pen_Width, image->width(), image->height(), current,
                                       style.Spoke_Colour, style.Current_Colour, bitmap);
    QImage& picture = image->Picture();
    if (!picture.isNull()) {
        QPainter painter(&picture);
        // The white, opaque bitmap covers the previous wheel, so nothing has to be erased.
        painter.drawImage(0, 0, bitmap);
    }
    image->Picture_Changed();
    return highlighted;
}
