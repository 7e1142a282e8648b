/*
 * Paints the oscilloscope into an off-screen image, keeping the grid and the traces in two layers
 * that Compose lays over each other at the plot's place. A full Draw builds both layers and then
 * calls Remember, which notes the samples, settings and image key the picture now stands for.
 * Draw_Sample asks Step_Of to compare that note with the present state and either appends a
 * segment, scrolls the trace layer, or falls back to Draw. Each path that paints must end in
 * Remember, or the next comparison would start from a stale picture. The axes are painted
 * separately and wipe the whole image, so the plot has to be drawn after them.
 */
#include "tools/views/osc_draw.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstring>

#include "frame/language.h"
#include "frame/settings.h"
#include "tools/osc_scope.h"

namespace {

constexpr int Label_Height = 14;
constexpr int Label_Width = 40;

void Text(QPainter& p, int x, int y, const QString& text, const QColor& colour)
{
    p.setPen(colour);
    // TextDontClip lets a text run past this rectangle, so the label size only places it; keeping
    // texts within their room is the work of OSC_Axis_Font.
    p.drawText(QRect(x, y, Label_Width, Label_Height), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

// Beyond a trace's reach from its points: half the pen, a square cap, a bevel join.
constexpr int Strip_Margin = 4;
// Solid traces are drawn a band of the plot at a time: one long line with
// many steep segments costs the rasterizer far more than its pieces do.
constexpr int Band_Width = 32;

// The highest index that may be read from the sample arrays, even if OSC_Last_Index runs past
// them. A negative index passes through, and Remember turns it into a count of zero.
int Last_Point()
{
    return std::min(OSC_Last_Index, OSC_Max_Points - 1);
}

// One trace over the points first..last, as one line: joins inside, caps at its ends.
void Draw_Trace(QPainter& p, const OSC_Class& trace, const QColor& colour, bool solid, int first, int last)
{
    // A single point is not drawn.
    if (OSC_Last_Index < 1 || last <= first)
        return;
    // Solid traces get a two pixel pen, the others a thin dash-dot line; Strip_Margin has to cover
    // the wider one.
    p.setPen(QPen(colour, solid ? 2 : 1, solid ? Qt::SolidLine : Qt::DashDotLine));
    // Both ends are included: first 3 and last 5 make a line of three points.
    QPolygon line(last - first + 1);
    for (int i = first; i <= last; ++i)
        line.setPoint(i - first, OSC_Sample_X[static_cast<std::size_t>(i)], trace.Points[static_cast<std::size_t>(i)]);
    p.drawPolyline(line);
}

// Channels are painted in table order, so where traces cross, the later channel lies on top.
void Draw_Set(QPainter& p, const OSC_Set& set, int slot, bool solid, int first, int last)
{
    const std::array<bool, OSC_Channels> view = OSC_View_Of(slot);
    for (int n = 0; n < OSC_Channels; ++n)
        if (view[static_cast<std::size_t>(n)])
            Draw_Trace(p, set[static_cast<std::size_t>(n)], OSC_Channel_Table()[static_cast<std::size_t>(n)].Colour,
                       solid, first, last);
}

// A set's solid traces inside one band, pixel for pixel as the whole lines
// draw there: each line is cut to the points that reach the band, starting
// and ending far enough outside that its caps fall outside too (the points'
// x never decrease).
void Draw_Solid_Band(QPainter& p, const OSC_Set& set, int slot, const QRect& band)
{
    // Worked example: points at x 0, 10, 20 and so on, band 32 to 63. The first x above 28 is 30,
    // so the line starts one point earlier, at 20. The first x of at least 67 is 70, so it ends
    // there. If the points run out on either side, the real first or last point is used. If all of
    // them lie left of the band, both indexes are equal and nothing is drawn.
    const int last = Last_Point();
    if (last < 1)
        return;
    const auto begin = OSC_Sample_X.begin();
    const auto end = begin + last + 1;
    const auto after_left = std::upper_bound(begin, end, band.left() - Strip_Margin);
    const int first = after_left == begin ? 0 : static_cast<int>(after_left - begin) - 1;
    const auto reach_right = std::lower_bound(begin + first, end, band.right() + Strip_Margin);
    const int until = reach_right == end ? last : static_cast<int>(reach_right - begin);
    // The cut lines still reach past the band. Without the clip they would paint over neighbouring
    // bands and disturb the order in which crossing traces cover each other there.
    p.setClipRect(band);
    Draw_Set(p, set, slot, true, first, until);
    p.setClipping(false);
}

// The last band is cut to the area: a width of 100 gives three bands of 32 pixels and one of 4.
void Draw_Solid(QPainter& p, const OSC_Set& set, int slot, const QRect& area)
{
    for (int x = area.left(); x <= area.right(); x += Band_Width)
        Draw_Solid_Band(p, set, slot, QRect(x, area.top(), Band_Width, area.height()).intersected(area));
}

// No points to compare counts as equal.
bool Same_Points(const std::int32_t* a, const std::int32_t* b, int count)
{
    return count <= 0 || std::memcmp(a, b, static_cast<std::size_t>(count) * sizeof(std::int32_t)) == 0;
}

}  // namespace

// Builds the texts without painting them, so that OSC_Axis_Font can measure them all before
// OSC_Draw_Axes draws the first. Each Room runs to the next thing on the right, less a pixel or so
// of gap where a tick or the plot follows.
std::vector<OSC_Axis_Text> OSC_Axis_Texts(int image_width)
{
    const int right = OSC_Plot_Right();
    const int bottom = OSC_Plot_Bottom();
    const QColor ms_colour(0x5B, 0x7E, 0x38), rpm_colour(0, 0, 0xFF), bar_colour(0, 0x80, 0x80),
        deg_colour(0x80, 0, 0), lambda_colour(0x80, 0, 0x80);
    // Columns: ms left of the left ticks, rpm between them and the plot, bar
    // between the plot and the right ticks, degrees right of those.
    const int ms_room = 17 - 1 - 1;
    const int rpm_room = OSC_Plot_Left - 24 - 1;
    // Bar labels start 2 pixels right of the plot and the right ticks 22 pixels right of it, which
    // leaves 19.
    const int bar_room = 22 - 2 - 1;
    const int deg_room = image_width - (right + 29);
    std::vector<OSC_Axis_Text> texts;
    // The language texts are loaded once for all the lookups below, and let go after the last of
    // them.
    Lang_Load();
    texts.push_back({1, 1, 24 - 1 - 2, Lang_Lookup_Menu(QStringLiteral("Text_mls")), ms_colour});
    texts.push_back({24, 1, rpm_room, Lang_Lookup_Menu(QStringLiteral("Text_RPM")), rpm_colour});
    texts.push_back({right + 2, 1, 25 - 2 - 2, Lang_Lookup_Menu(QStringLiteral("Text_Bar")), bar_colour});
    texts.push_back({right + 25, 1, image_width - (right + 25), Lang_Lookup_Menu(QStringLiteral("Text_Degree")),
                     deg_colour});
    const int rich_row = OSC_Lambda_Band_Row();
    for (int i = 0; i <= OSC_Rows; ++i) {
        // The text's top lies 6 pixels above the tick, a little under half of Label_Height, which
        // puts the label about level with its tick.
        const int y = bottom - OSC_Row_Height * i - 6;
        texts.push_back({1, y, ms_room, OSC_Fixed(i * OSC_Row_ms, 2, 0), ms_colour});
        texts.push_back({24, y, rpm_room, OSC_Fixed(i * OSC_Row_RPM, 4, 0), rpm_colour});
        texts.push_back({right + 2, y, bar_room, OSC_Fixed(i * OSC_Row_Bar, 3, 1), bar_colour});
        // The degree scale is shifted by 55, so a row worth 75 is labelled 20. Rows below 55 get
        // no number, which leaves room for the two lambda words at the bottom row and at rich_row.
        const double degrees = i * OSC_Row_Deg;
        if (degrees >= 55)
            texts.push_back({right + 29, y, deg_room, OSC_Fixed(degrees - 55, 3, 0), deg_colour});
        else if (i == 0)
            texts.push_back({right + 29, y, deg_room, Lang_Lookup_Menu(QStringLiteral("Text_Lean")), lambda_colour});
        else if (i == rich_row)
            texts.push_back({right + 29, y, deg_room, Lang_Lookup_Menu(QStringLiteral("Text_Rich")), lambda_colour});
    }
    Lang_Release();
    return texts;
}

QFont OSC_Axis_Font(const QFont& base, const std::vector<OSC_Axis_Text>& texts)
{
    QFont font = base;
    font.setBold(true);
    // A font set in points reports a pixel size of -1, so its real size is then asked from
    // QFontInfo.
    int pixels = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    // The labels are denser than the page's texts: a little smaller from the start.
    pixels = std::max(OSC_Axis_Font_Min_Pixels, pixels - 1);
    // Shrinks one pixel at a time until every text fits its room. At the minimum size the font is
    // returned even if some text is still too wide, which also ends the loop.
    for (;; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics fm(font);
        const bool fits = std::all_of(texts.begin(), texts.end(), [&](const OSC_Axis_Text& t) {
            return fm.horizontalAdvance(t.Text) <= t.Room;
        });
        if (fits || pixels <= OSC_Axis_Font_Min_Pixels)
            return font;
    }
}

void OSC_Draw_Axes(QImage& image)
{
    // This wipes the plot too, so a caller must draw the plot afterwards. Painting also changes
    // the image's cache key, which makes the next Draw_Sample a full Draw.
    image.fill(Qt::white);
    QPainter p(&image);
    const int right = OSC_Plot_Right();
    const int bottom = OSC_Plot_Bottom();

    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygon({QPoint(20, 20), QPoint(20, bottom + 10), QPoint(right + 25, bottom + 10),
                             QPoint(right + 25, 20)}));
    p.setPen(QPen(Qt::black, 1));
    for (int i = 0; i <= OSC_Rows; ++i) {
        const int y = bottom - OSC_Row_Height * i;
        // Ticks reach 3 pixels to each side of the axis lines, which stand at x 20 and at right +
        // 25.
        p.drawLine(17, y, 23, y);
        p.drawLine(right + 22, y, right + 28, y);
    }

    const std::vector<OSC_Axis_Text> texts = OSC_Axis_Texts(image.width());
    p.setFont(OSC_Axis_Font(QApplication::font(), texts));
    for (const OSC_Axis_Text& t : texts)
        Text(p, t.X, t.Y, t.Text, t.Colour);
}

void OSC_Plot_Drawing::Draw_Grid()
{
    // One pixel more than the plot height, because the lowest grid line lies at y equal to
    // OSC_Plot_Height.
    const QSize size(OSC_Plot_Width, OSC_Plot_Height + 1);
    if (grid_.size() != size)
        grid_ = QImage(size, QImage::Format_RGB32);
    // Filled before the grid setting is looked at, so switching the grid off leaves plain white
    // and not the old lines.
    grid_.fill(Qt::white);
    if (!Settings->OSC_View_Grid)
        return;
    QPainter p(&grid_);
    p.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (int k = 0; k <= OSC_Rows; ++k)
        p.drawLine(0, OSC_Plot_Height - OSC_Row_Height * k, OSC_Plot_Width - 1, OSC_Plot_Height - OSC_Row_Height * k);
    // OSC_Grid_X holds only the inner column lines, so the two outer edges are drawn on their own.
    p.drawLine(0, 0, 0, OSC_Plot_Height);
    for (const std::int32_t x : OSC_Grid_X)
        p.drawLine(x, 0, x, OSC_Plot_Height);
    p.drawLine(OSC_Plot_Width - 1, 0, OSC_Plot_Width - 1, OSC_Plot_Height);
}

// Renews the trace layer from x0 up to but not including x1. It draws set 1 alone, which is enough
// because Step_Of allows partial steps in a live run only.
void OSC_Plot_Drawing::Draw_Traces_In(int x0, int x1)
{
    const QRect strip = QRect(x0, 0, x1 - x0, traces_.height()).intersected(traces_.rect());
    if (strip.isEmpty())
        return;
    QPainter p(&traces_);
    // Painting a transparent colour in the normal mode would change nothing; Source mode really
    // replaces the old pixels.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(strip, Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    Draw_Solid(p, OSC_Set_1, 1, strip);
}

// Takes the rectangle in layer coordinates and moves it by the plot's corner. The opaque grid
// replaces what the picture held there, and the traces are then blended over it.
void OSC_Plot_Drawing::Compose(QImage& image, const QRect& plot_rect)
{
    const QRect r = plot_rect.intersected(grid_.rect());
    if (r.isEmpty())
        return;
    const QPoint at = r.topLeft() + QPoint(OSC_Plot_Left, OSC_Plot_Top);
    QPainter p(&image);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(at, grid_, r);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    p.drawImage(at, traces_, r);
}

void OSC_Plot_Drawing::Remember(const QImage& image)
{
    valid_ = true;
    live_ = OSC_Start_Down;
    picture_ = &image;
    // The cache key changes whenever the image is painted, so this has to run after the last
    // painter has finished with it.
    picture_key_ = image.cacheKey();
    width_ = OSC_Plot_Width;
    height_ = OSC_Plot_Height;
    capacity_ = OSC_Capacity;
    grid_on_ = Settings->OSC_View_Grid;
    grid_x_ = OSC_Grid_X;
    view_ = OSC_View_Of(1);
    last_index_ = OSC_Last_Index;
    // Only the points in use are copied; with no samples the count is zero and the old copies stay
    // unused.
    const int count = Last_Point() + 1;
    std::copy_n(OSC_Sample_X.begin(), std::max(count, 0), x_.begin());
    for (int n = 0; n < OSC_Channels; ++n)
        std::copy_n(OSC_Set_1[static_cast<std::size_t>(n)].Points.begin(), std::max(count, 0),
                    points_[static_cast<std::size_t>(n)].begin());
}

OSC_Plot_Drawing::Sample_Step OSC_Plot_Drawing::Step_Of(const QImage& image, int& shift) const
{
    // Only a live run grows by single samples; a replay is drawn whole.
    if (!valid_ || !live_ || !OSC_Start_Down || picture_ != &image || picture_key_ != image.cacheKey()
        || width_ != OSC_Plot_Width || height_ != OSC_Plot_Height || capacity_ != OSC_Capacity
        || grid_on_ != Settings->OSC_View_Grid || grid_x_ != OSC_Grid_X || view_ != OSC_View_Of(1)
        || OSC_Capacity >= OSC_Max_Points)
        return Sample_Step::Redraw;
    // The capacity is below OSC_Max_Points from here on, so index last + 1 in the remembered
    // arrays still exists when the scroll test shifts by one.
    const int last = OSC_Last_Index;
    // With 5 as the old last index and 6 as the new one, points 0 to 5 must be unchanged in x and
    // in every channel.
    if (last == last_index_ + 1 && last <= OSC_Capacity) {
        // Appended: every earlier point stays where it was.
        if (!Same_Points(OSC_Sample_X.data(), x_.data(), last))
            return Sample_Step::Redraw;
        for (int n = 0; n < OSC_Channels; ++n)
            if (!Same_Points(OSC_Set_1[static_cast<std::size_t>(n)].Points.data(),
                             points_[static_cast<std::size_t>(n)].data(), last))
                return Sample_Step::Redraw;
        return Sample_Step::Append;
    }
    if (last == OSC_Capacity && last_index_ == OSC_Capacity && last >= 1) {
        // Scrolled: every point one place left and shift pixels to the left.
        shift = x_[1];
        // The shift is the old x of the second point, which now becomes the first. It must stay
        // inside the layer, because Draw_Sample uses it as a distance when moving pixels.
        if (shift < 0 || shift >= width_)
            return Sample_Step::Redraw;
        // Old x values 0, 3, 6, 9 with a shift of 3 must have become 0, 3, 6; the newest point is
        // not compared, since it has no old counterpart.
        for (int k = 0; k < last; ++k)
            if (OSC_Sample_X[static_cast<std::size_t>(k)] != x_[static_cast<std::size_t>(k) + 1] - shift)
                return Sample_Step::Redraw;
        for (int n = 0; n < OSC_Channels; ++n)
            if (!Same_Points(OSC_Set_1[static_cast<std::size_t>(n)].Points.data(),
                             points_[static_cast<std::size_t>(n)].data() + 1, last))
                return Sample_Step::Redraw;
        return Sample_Step::Scroll;
    }
    return Sample_Step::Redraw;
}

void OSC_Plot_Drawing::Draw(QImage& image)
{
    Draw_Grid();
    // The trace layer copies the grid layer's size, so Draw_Grid has to run first.
    if (traces_.size() != grid_.size())
        traces_ = QImage(grid_.size(), QImage::Format_ARGB32_Premultiplied);
    traces_.fill(Qt::transparent);
    {
        // The inner block ends this painter before Compose reads the layer.
        QPainter p(&traces_);
        const QRect all = traces_.rect();
        // A live run wins over loaded files. With two files the first is solid and the second
        // dashed; a single file is solid whichever slot it is in. With none of these the layer
        // stays empty and only the grid shows.
        if (OSC_Start_Down) {
            Draw_Solid(p, OSC_Set_1, 1, all);
        } else if (OSC_File_1_Loaded && OSC_File_2_Loaded) {
            Draw_Solid(p, OSC_Set_1, 1, all);
            // Thin lines are cheap whole, and their dashes run on unbroken.
            Draw_Set(p, OSC_Set_2, 2, false, 0, Last_Point());
        } else if (OSC_File_1_Loaded) {
            Draw_Solid(p, OSC_Set_1, 1, all);
        } else if (OSC_File_2_Loaded) {
            Draw_Solid(p, OSC_Set_2, 2, all);
        }
    }
    Compose(image, grid_.rect());
    Remember(image);
}

// Returns the part to repaint in picture coordinates: the whole plot after a redraw, and an empty
// region while there is only one point.
QRegion OSC_Plot_Drawing::Draw_Sample(QImage& image)
{
    int shift = 0;
    const Sample_Step step = Step_Of(image, shift);
    const QRect plot(OSC_Plot_Left, OSC_Plot_Top, OSC_Plot_Width, OSC_Plot_Height + 1);
    if (step == Sample_Step::Redraw) {
        Draw(image);
        return plot;
    }
    const int last = Last_Point();
    if (last < 1) {
        Remember(image);  // a single point is not drawn
        return {};
    }
    const int x_before = OSC_Sample_X[static_cast<std::size_t>(last) - 1];
    const int x_last = OSC_Sample_X[static_cast<std::size_t>(last)];
    QRegion changed;
    if (step == Sample_Step::Append) {
        // The new segment, and the old end's cap that became a join.
        const QRect strip(std::min(x_before, x_last) - Strip_Margin, 0,
                          std::abs(x_last - x_before) + 2 * Strip_Margin + 1, grid_.height());
        // A segment from x 100 to 103 renews columns 96 to 107, the margin of 4 on both sides.
        Draw_Traces_In(strip.left(), strip.left() + strip.width());
        Compose(image, strip);
        changed = strip.intersected(grid_.rect());
    } else {
        const int width = traces_.width();
        if (shift > 0) {
            for (int y = 0; y < traces_.height(); ++y) {
                uchar* line = traces_.scanLine(y);
                // The pixels are 4 bytes wide. Source and target overlap within the row, hence
                // memmove. The last shift columns keep stale pixels until the right strip is
                // drawn.
                std::memmove(line, line + shift * 4, static_cast<std::size_t>(width - shift) * 4);
            }
        }
        // The dropped first segment at the left; at the right the old end's
        // cap, the new segment and the columns the scroll left empty.
        const QRect left(0, 0, Strip_Margin + 1, grid_.height());
        // The strip starts at the old end or at the first stale column, whichever is further left.
        // With a width of 500, a shift of 2 and the old end at 497 it starts at 493.
        const int right_x = std::min(x_before, width - shift) - Strip_Margin;
        const QRect right(right_x, 0, width - right_x, grid_.height());
        Draw_Traces_In(left.left(), left.left() + left.width());
        Draw_Traces_In(right.left(), right.left() + right.width());
        // A scroll moves every trace pixel against the fixed grid, so the whole plot is composed
        // again. With shift 0 the new sample shares its pixel columns with the old ones and two
        // strips are enough.
        if (shift > 0) {
            Compose(image, grid_.rect());
            changed = grid_.rect();
        } else {
            Compose(image, left);
            Compose(image, right);
            changed = QRegion(left.intersected(grid_.rect())) + right.intersected(grid_.rect());
        }
    }
    Remember(image);
    return changed.translated(OSC_Plot_Left, OSC_Plot_Top);
}

namespace {

OSC_Plot_Drawing& Page_Plot()
{
    // One object serves both functions below, since a fresh one would remember nothing and make
    // each sample a full redraw.
    static OSC_Plot_Drawing drawing;
    return drawing;
}

}  // namespace

void OSC_Draw(QImage& image)
{
    Page_Plot().Draw(image);
}

QRegion OSC_Draw_Sample(QImage& image)
{
    return Page_Plot().Draw_Sample(image);
}
