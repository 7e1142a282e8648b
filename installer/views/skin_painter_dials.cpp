// The dials' faces and needles.
#include "installer/views/skin_painter.h"

#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <utility>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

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

// The hub's picture is this far from its top left to the dial's centre.
QPoint Hub_Origin(int half)
{
    const int reach = static_cast<int>(std::ceil(half * 0.1 + std::max(1.0, half / 45.0))) + 2;
    return {reach, reach};
}

// The needle's hub for a dial of this half width, drawn as it was on the dial
// itself: the centre on a whole pixel, so the copy matches to the pixel.
const QImage& Dial_Hub(int half, double unit)
{
    static std::map<int, QImage> hubs;  // a few dial sizes at a time
    if (const auto found = hubs.find(half); found != hubs.end())
        return found->second;
    if (hubs.size() >= 8)
        hubs.clear();
    const QPoint origin = Hub_Origin(half);
    QImage& hub_image = hubs[half];
    hub_image = QImage(QSize(2 * origin.x() + 1, 2 * origin.y() + 1), QImage::Format_ARGB32_Premultiplied);
    hub_image.fill(Qt::transparent);
    QPainter p(&hub_image);
    Begin(p);
    const QPointF centre(origin);
    QRadialGradient hub(centre - QPointF(unit, unit), half * 0.14);
    hub.setColorAt(0.0, QColor(190, 196, 204));
    hub.setColorAt(1.0, QColor(40, 44, 50));
    p.setPen(QPen(Edge_Dark, unit * 0.6));
    p.setBrush(hub);
    p.drawEllipse(centre, half * 0.1, half * 0.1);
    return hub_image;
}

// A needle drawn once for its three corners, colour and dial size, then
// copied: an engine's speed comes back to the same few places.
struct Needle_Sprite {
    QPoint Tip, Base_Left, Base_Right;
    QRgb Colour = 0;
    int Half = 0;
    QPoint At;  // where its top left goes on the dial
    QImage Picture;
};

// The sprite's place on the dial: the triangle's bounds with the edge pen and
// the smoothing around them.
QRect Needle_Bounds(const Dial_Needle_Triangle& needle, double unit)
{
    const QPolygon corners({needle.Tip, needle.Base_Left, needle.Base_Right});
    const int margin = static_cast<int>(std::ceil(unit)) + 2;
    return corners.boundingRect().adjusted(-margin, -margin, margin, margin);
}

// A fill over more rows than this may pass the count of runs at which the
// raster engine shares it out among its worker threads.
constexpr int Fill_Band_Rows = 8;

const Needle_Sprite& Needle_Of(const Dial_Needle_Triangle& needle, const QColor& colour, int half, double unit)
{
    static std::deque<Needle_Sprite> sprites;  // the newest first
    constexpr std::size_t Kept = 48;
    for (auto it = sprites.begin(); it != sprites.end(); ++it)
        if (it->Tip == needle.Tip && it->Base_Left == needle.Base_Left && it->Base_Right == needle.Base_Right
            && it->Colour == colour.rgba() && it->Half == half) {
            if (it != sprites.begin())
                std::rotate(sprites.begin(), it, std::next(it));
            return sprites.front();
        }
    if (sprites.size() >= Kept)
        sprites.pop_back();
    const QPolygon corners({needle.Tip, needle.Base_Left, needle.Base_Right});
    const QRect bounds = Needle_Bounds(needle, unit);
    Needle_Sprite sprite{needle.Tip, needle.Base_Left, needle.Base_Right, colour.rgba(), half, bounds.topLeft(),
                         QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied)};
    sprite.Picture.fill(Qt::transparent);
    QPainter p(&sprite.Picture);
    Begin(p);
    p.setPen(QPen(With_Alpha(Qt::white, 200), unit * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(colour);
    // In bands: a tall needle's smoothed edges are more runs than the raster
    // engine fills alone, and it would share them out among its worker
    // threads, whose waking costs more than the fill. Clipped, an edge pixel
    // may come out a level or two apart from an unclipped drawing; every
    // needle, moved or drawn with its whole dial, is this sprite.
    const QPolygonF shape = QPolygonF(corners).translated(-bounds.topLeft());  // whole pixels: as on the dial
    for (int y = 0; y < sprite.Picture.height(); y += Fill_Band_Rows) {
        p.setClipRect(QRect(0, y, sprite.Picture.width(), Fill_Band_Rows));
        p.drawPolygon(shape);
    }
    p.end();
    sprites.push_front(std::move(sprite));
    return sprites.front();
}

// A copy taller than this is shared out among the raster engine's worker
// threads, and waking them costs more than the copy: a picture goes over in
// bands.
constexpr int Copy_Band_Rows = 64;

void Copy_In_Bands(QPainter& p, QPoint at, const QImage& picture)
{
    for (int y = 0; y < picture.height(); y += Copy_Band_Rows)
        p.drawImage(at + QPoint(0, y), picture, QRect(0, y, picture.width(), std::min(Copy_Band_Rows, picture.height() - y)));
}

}  // namespace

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
    const Needle_Sprite& sprite = Needle_Of(needle, colour, half, unit);
    QPainter p(&picture);
    Copy_In_Bands(p, sprite.At, sprite.Picture);
    // The hub is the same at every value: drawn once a size, then copied.
    Copy_In_Bands(p, QPoint(half, half) - Hub_Origin(half), Dial_Hub(half, unit));
}

namespace {

// The columns a triangle takes between two rows (inclusive), as a range;
// empty when it has none there.
std::pair<double, double> Columns_Between(const Dial_Needle_Triangle& t, double top, double bottom)
{
    const QPointF corners[] = {t.Tip, t.Base_Left, t.Base_Right};
    double low = std::numeric_limits<double>::max(), high = std::numeric_limits<double>::lowest();
    const auto take = [&](double x) {
        low = std::min(low, x);
        high = std::max(high, x);
    };
    for (int i = 0; i < 3; ++i) {
        const QPointF a = corners[i], b = corners[(i + 1) % 3];
        if (a.y() >= top && a.y() <= bottom)
            take(a.x());
        for (const double row : {top, bottom})
            if ((a.y() - row) * (b.y() - row) < 0)
                take(a.x() + (b.x() - a.x()) * (row - a.y()) / (b.y() - a.y()));
    }
    return {low, high};
}

}  // namespace

QRegion Dial_Needle_Region(QSize picture, Dial_Scale_Kind kind, std::int32_t value)
{
    const int half = picture.width() / 2;
    const double unit = std::max(1.0, half / 45.0);
    const Dial_Needle_Triangle needle = Dial_Needle_Shape(Dial_Scale_Of(kind), value, picture.width());
    const QRect bounds = Needle_Bounds(needle, unit);
    const int margin = static_cast<int>(std::ceil(unit)) + 2;
    // A slanting needle takes a narrow run of columns in each band of rows:
    // its bounding rectangle would be mostly face.
    const int band = std::max(Fill_Band_Rows, 2 * margin);
    QRegion region(QRect(QPoint(half, half) - Hub_Origin(half), Dial_Hub(half, unit).size()));
    for (int y = bounds.top(); y <= bounds.bottom(); y += band) {
        const int bottom = std::min(y + band - 1, bounds.bottom());
        const auto [low, high] = Columns_Between(needle, y - margin, bottom + margin);
        if (low > high)
            continue;
        const int left = static_cast<int>(std::floor(low)) - margin, right = static_cast<int>(std::ceil(high)) + margin;
        region += QRect(QPoint(left, y), QPoint(right, bottom)) & bounds;
    }
    return region;
}
