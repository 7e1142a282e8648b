/*
 * Draws numbers as stroked glyphs on an image's picture and repaints only the cells that changed.
 * A layout function turns picture size, pen width and cell count into units and margins, and
 * Digit_Clear sets the colours and fills the picture. Digit_Show then takes each new text through
 * formatting, comparison with the text last drawn, and drawing. An old glyph is erased by drawing
 * it again in the background colour, so layout, pen width and background must stay the same from
 * one draw to the next.
 */
#include "frame/views/digit_display.h"

#include <QPainter>
#include <QPen>
#include <algorithm>

namespace {

// A glyph is one unbroken line on a grid of 5 columns and 7 rows, rows counted downward. A shape
// with a branch therefore runs back over itself: the 4 goes up its stem, then down the whole of
// it. index must be 0 to 12, which Digit_Glyph keeps to.
const std::vector<QPoint>& Glyph_Of(int index)
{
    static const std::vector<QPoint> glyphs[] = {
        {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}},
        {{0, 2}, {2, 0}, {2, 6}, {4, 6}, {0, 6}},
        {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {0, 5}, {0, 6}, {4, 6}},
        {{0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {2, 3}, {3, 3}, {4, 4}, {4, 5}, {3, 6}, {1, 6}, {0, 5}},
        {{0, 0}, {0, 3}, {4, 3}, {4, 0}, {4, 6}},
        {{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 3}, {3, 2}, {1, 2}, {0, 3}, {0, 0}, {4, 0}},
        {{0, 3}, {1, 2}, {3, 2}, {4, 3}, {4, 5}, {3, 6}, {1, 6}, {0, 5}, {0, 1}, {1, 0}, {3, 0}, {4, 1}},
        {{0, 0}, {4, 0}, {4, 2}, {1, 5}, {1, 6}},
        {{1, 3}, {0, 2}, {0, 1}, {1, 0}, {3, 0}, {4, 1}, {4, 2}, {3, 3}, {1, 3}, {0, 4}, {0, 5}, {1, 6}, {3, 6},
         {4, 5}, {4, 4}, {3, 3}},
        {{0, 5}, {1, 6}, {3, 6}, {4, 5}, {4, 1}, {3, 0}, {1, 0}, {0, 1}, {0, 3}, {1, 4}, {3, 4}, {4, 3}},
        {{0, 5}, {0, 6}, {1, 6}, {1, 5}, {0, 5}},  // decimal point
        {{0, 3}, {4, 3}},                          // minus
        {},                                        // blank and anything else
    };
    return glyphs[index];
}

// A position outside the text counts as blank, so texts of different lengths, or an empty one, can
// be compared cell by cell.
QChar Char_At(const QString& text, int index)
{
    return index >= 0 && index < text.size() ? text[index] : QChar(u' ');
}

// True for an empty text as well, so a number that was taken whole is no overflow.
bool Only_Zeros_And_Blanks(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'0' || c == u' '; });
}

// The right-to-left build of a fixed-point text; `rest` is how much of the
// text was not taken.
QString Build_Fixed(const QString& text, int cells, int decimals, int& rest)
{
    // cells includes the point, and text comes without one. 125 in 4 cells with 1 decimal gives
    // 12.5; 1234 gives 23.4 and leaves rest at 1, the leading 1 that Fit then finds to be an
    // overflow.
    QString result;
    bool point_placed = false;
    int pos = int(text.size());
    while (result.size() < cells) {
        if (pos > 0) {
            const QChar c = text[pos - 1];
            if (c != u'-') {
                result.prepend(c);
                --pos;
            } else if (!point_placed) {
                result.prepend(u'0');  // the fraction is filled with zeros before the sign
            } else {
                // A zero goes between sign and point: -5 with 2 decimals becomes -0.05. The two
                // steps together can make the result one character longer than cells, which is why
                // Fit also checks its size.
                if (result.startsWith(Digit_Point_Char))
                    result.prepend(u'0');
                result.prepend(u'-');
                --pos;
            }
        } else if (!point_placed || result.startsWith(Digit_Point_Char)) {
            // Once the text is used up, zeros fill the fraction and the place before the point,
            // and blanks the rest: 5 in 5 cells with 2 decimals becomes one blank and 0.05.
            result.prepend(u'0');
        } else {
            result.prepend(u' ');
        }
        if (!point_placed && result.size() == decimals) {
            result.prepend(Digit_Point_Char);
            point_placed = true;
        }
    }
    rest = pos;
    return result;
}

QString Overflow_Text(int cells, int decimals)
{
    QString result(std::max(cells, 0), u'-');
    const int point = cells - decimals - 1;
    // The point stays in the cell where Build_Fixed puts it: 4 cells with 1 decimal give --.- with
    // the point at index 2.
    if (decimals > 0 && point >= 0)
        result[point] = Digit_Point_Char;
    return result;
}

// Returns the text to show, or an empty string when it overflows.
QString Fit(const QString& text, int cells, int decimals, bool& overflow)
{
    // The flag alone tells of an overflow; the returned text is filled in even then.
    overflow = false;
    if (decimals > 0) {
        int rest = 0;
        QString result = Build_Fixed(text, cells, decimals, rest);
        if (result.size() > cells || !Only_Zeros_And_Blanks(QStringView(text).left(rest)))
            overflow = true;
        return result;
    }
    if (text.size() <= cells)
        return QString(cells - text.size(), u' ') + text;
    // Leading zeros and blanks may be cut off, a digit or a sign may not: 0012 fits 2 cells as 12,
    // -12 does not.
    const int rest = int(text.size()) - cells;
    if (!Only_Zeros_And_Blanks(QStringView(text).left(rest)))
        overflow = true;
    return text.right(cells);
}

// Erasing uses this pen too, in the background colour: the same width, ends and joins cover the
// pixels the glyph was drawn on.
QPen Digit_Pen(const Image_Control& image, QColor colour)
{
    // Wide GDI pens have round ends and joins.
    return QPen(colour, image.Pen_Width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Slanted, the glyph leans right by a quarter unit a row about its middle row,
// so it stays within its cell's room.
void Draw_Glyph(QPainter& painter, const Digit_Layout_Rec& layout, int offset, QChar c, bool slanted)
{
    const std::vector<QPoint>& glyph = Digit_Glyph(c);
    if (glyph.size() < 2)
        return;
    std::vector<QPoint> points;
    points.reserve(glyph.size());
    // With a unit of 4, slanted row 0 moves 3 pixels right, row 3 stays and row 6 moves 3 pixels
    // left.
    for (const QPoint& v : glyph)
        points.emplace_back(v.x() * layout.Unit + offset + layout.Left_Margin
                                + (slanted ? (3 - v.y()) * layout.Unit / 4 : 0),
                            v.y() * layout.Vertical_Unit + layout.Top_Margin);
    painter.drawPolyline(points.data(), int(points.size()));
}

}  // namespace

const std::vector<QPoint>& Digit_Glyph(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return Glyph_Of(c.unicode() - u'0');
    if (c == Digit_Point_Char)
        return Glyph_Of(10);
    if (c == u'-')
        return Glyph_Of(11);
    return Glyph_Of(12);
}

namespace {

// Grid columns of a display: 6 per cell less the last gap, 3 for the point.
int Grid_Width(int cells, int decimals)
{
    decimals = std::max(decimals, 0);
    // At least one digit stands before the point. Digit_Layout limits its counts the same way, so
    // both reckon with the same number of columns.
    cells = std::max(cells, decimals + 1);
    // Four cells with a point take 24 - 2 + 3 = 25 columns.
    return 6 * cells - 2 + 3 * (decimals > 0 ? 1 : 0);
}

}  // namespace

Digit_Layout_Rec Digit_Layout(int width, int height, int pen_width, int cells, int decimals)
{
    // A pen of width 0 draws one pixel wide; it must not divide by zero here.
    const int pw = std::max(pen_width, 1);
    if (decimals < 0)
        decimals = 0;
    if (decimals >= cells)
        cells = decimals + 1;
    const int f = decimals > 0 ? 1 : 0;
    const int grid_width = Grid_Width(cells, decimals);

    Digit_Layout_Rec r;
    r.Decimals = decimals;
    // The factor 1000 keeps three decimals of the quotient until the final cut to whole pixels.
    // Width 100, pen 2 and 25 columns: 96000 / 50 = 1920, times 2 and over 1000 gives a unit of 3,
    // which leaves a left margin of 12. A width too small for the pen gives 0, not a negative
    // unit.
    r.Unit = std::max(0, pw * ((width - 2 * pw) * 1000 / (pw * grid_width)) / 1000);
    r.Pitch = 6 * r.Unit;
    r.Left_Margin = (width - grid_width * r.Unit) / 2;
    r.Vertical_Unit = std::max(0, (height - 3 * pw) / 6);
    r.Top_Margin = (height - 6 * r.Vertical_Unit) / 2;
    // The point takes a character of its own in the formatted text, so it is counted here on top
    // of the digits.
    r.Cells = cells + f;
    return r;
}

Digit_Layout_Rec Digit_Keep_Aspect(Digit_Layout_Rec r, int width, int height, int cells, int decimals)
{
    // A glyph's height over its width is held between Digit_Min_Aspect and Digit_Max_Aspect by
    // shrinking one unit, never by enlarging the other, so what fitted still fits. The margins
    // then centre it again. cells is the count given to Digit_Layout, not r.Cells, which already
    // includes the point.
    if (r.Unit <= 0 || r.Vertical_Unit <= 0)
        return r;
    // A glyph is 4 units wide and 6 vertical units high.
    const int widest = static_cast<int>(6.0 * r.Vertical_Unit / (4.0 * Digit_Min_Aspect));
    const int highest = static_cast<int>(Digit_Max_Aspect * 4.0 * r.Unit / 6.0);
    if (r.Unit > widest)
        r.Unit = std::max(1, widest);
    else if (r.Vertical_Unit > highest)
        r.Vertical_Unit = std::max(1, highest);
    r.Pitch = 6 * r.Unit;
    r.Left_Margin = (width - Grid_Width(cells, decimals) * r.Unit) / 2;
    r.Top_Margin = (height - 6 * r.Vertical_Unit) / 2;
    return r;
}

bool Digit_Strokes_Legible(const Digit_Layout_Rec& r, int pen_width)
{
    const int pen = std::max(pen_width, 1);
    // A pen of 2 needs units of at least 3, a pen of 3 units of at least 5.
    return 2 * pen <= r.Unit + 1 && 2 * pen <= r.Vertical_Unit + 1;
}

Digit_Legible_Rec Digit_Legible_Layout(int width, int height, int pen_width, int cells, int decimals)
{
    Digit_Legible_Rec legible;
    // Each thinner pen gets a new layout, because the pen width takes part in the units. A pen of
    // 1 is the last one tried and is kept even when the test fails.
    for (int pen = std::max(pen_width, 1); pen >= 1; --pen) {
        legible.Pen_Width = pen;
        legible.Layout = Digit_Keep_Aspect(Digit_Layout(width, height, pen, cells, decimals), width, height,
                                           cells, decimals);
        if (Digit_Strokes_Legible(legible.Layout, pen))
            break;
    }
    return legible;
}

Digit_Layout_Rec Digit_Clear_Legible(Image_Control* image, int pen_width, QColor pen_colour, QColor background,
                                     int cells, int decimals)
{
    if (!image)
        return Digit_Clear(image, pen_width, pen_colour, background, cells, decimals);
    const QSize size = image->Picture().size();
    const Digit_Legible_Rec legible = Digit_Legible_Layout(size.width(), size.height(), pen_width, cells, decimals);
    // The layout Digit_Clear returns knows no aspect limits, so it is dropped. The pen passed must
    // be the one the layout was chosen with, since later drawing takes its width from the image.
    Digit_Clear(image, legible.Pen_Width, pen_colour, background, cells, decimals);
    return legible.Layout;
}

int Digit_Width_For_Unit(int unit, int pen_width, int cells, int decimals)
{
    // One pixel more than the margins and columns: the layout rounds down.
    return unit * Grid_Width(cells, decimals) + 2 * std::max(pen_width, 1) + 1;
}

// A looser test than Digit_Strokes_Legible and without the aspect limits: a pen one pixel narrower
// than both units is enough, so 3 passes at a unit of 4.
int Digit_Legible_Pen(int width, int height, int pen_width, int cells, int decimals)
{
    int pen = std::max(pen_width, 1);
    for (; pen > 1; --pen) {
        const Digit_Layout_Rec r = Digit_Layout(width, height, pen, cells, decimals);
        if (r.Unit - pen >= 1 && r.Vertical_Unit - pen >= 1)
            break;
    }
    return pen;
}

// The background is stored as the brush colour because Digit_Draw erases with it. A display's
// Last_Drawn is not touched here: unless it is emptied as well, the next draw takes unchanged
// digits as still on the picture. A null image gives a layout with units of 0.
Digit_Layout_Rec Digit_Clear(Image_Control* image, int pen_width, QColor pen_colour, QColor background, int cells,
                             int decimals)
{
    if (!image)
        return Digit_Layout(0, 0, pen_width, cells, decimals);
    image->Pen_Width = pen_width;
    image->Pen_Colour = pen_colour;
    image->Brush_Colour = background;
    QImage& picture = image->Picture();
    if (!picture.isNull())
        picture.fill(background);
    image->Picture_Changed();
    return Digit_Layout(picture.width(), picture.height(), pen_width, cells, decimals);
}

QString Digit_Format(const QString& text, int cells, int decimals)
{
    bool overflow = false;
    QString result = Fit(text, cells, decimals, overflow);
    return overflow ? Overflow_Text(cells, decimals) : result;
}

// Asks the same Fit as Digit_Format, so it is true exactly when that one shows dashes.
bool Digit_Overflowed(const QString& text, int cells, int decimals)
{
    bool overflow = false;
    Fit(text, cells, decimals, overflow);
    return overflow;
}

int Digit_Cell_Offset(const QString& formatted, const Digit_Layout_Rec& layout, int index)
{
    int offset = 0;
    for (int i = 1; i <= index; ++i) {
        offset += layout.Pitch;
        // With a unit of 3 the pitch is 18, so the 4 in 123.4 starts at 4 * 18 - 9 = 63.
        if (Char_At(formatted, i - 1) == Digit_Point_Char)
            offset -= 3 * layout.Unit;  // the point cell is narrow
    }
    return offset;
}

// From 12.5 to 12.6 only cell 3 is listed. An empty last_drawn lists every cell that is not blank.
std::vector<Digit_Cell_Change> Digit_Changes(const QString& last_drawn, const QString& formatted, int cells)
{
    std::vector<Digit_Cell_Change> changes;
    for (int i = 0; i < cells; ++i) {
        const QChar old_char = Char_At(last_drawn, i);
        const QChar new_char = Char_At(formatted, i);
        if (old_char == new_char)
            continue;
        changes.push_back({i, old_char, new_char});
    }
    return changes;
}

QString Digit_Draw(Image_Control* image, ZelmarGAS_Class& display)
{
    // Text goes in raw and comes out formatted. With decimals a second pass would insert another
    // point, so the raw text has to be set before each call, as Digit_Show does.
    display.Text = Digit_Format(display.Text, display.Cells, display.Decimals);
    if (!image || image->Picture().isNull())
        return display.Text;

    // A control in italics (a value marked as outside its range) shows its
    // digits slanted: a change of slant draws every cell anew.
    const bool slanted = image->font().italic();
    const bool slant_changed = slanted != display.Drawn_Slanted;
    QString last_drawn = display.Last_Drawn;
    if (!slant_changed && Digit_Changes(last_drawn, display.Text, display.Cells).empty())
        return display.Text;

    QPainter painter(&image->Picture());
    // The old glyphs are erased with the slant they were drawn with, before Drawn_Slanted takes
    // the new one. Emptying last_drawn then makes the comparison below see a blank picture and
    // draw every digit.
    if (slant_changed) {
        painter.setPen(Digit_Pen(*image, image->Brush_Colour));
        for (int i = 0; i < display.Cells; ++i)
            Draw_Glyph(painter, display, Digit_Cell_Offset(last_drawn, display, i), Char_At(last_drawn, i),
                       display.Drawn_Slanted);
        last_drawn.clear();
        display.Drawn_Slanted = slanted;
    }
    const auto changes = Digit_Changes(last_drawn, display.Text, display.Cells);
    for (const Digit_Cell_Change& change : changes) {
        // The offset comes from the old text, so the glyph is painted over where it was drawn.
        if (change.Erase != u' ') {
            painter.setPen(Digit_Pen(*image, image->Brush_Colour));
            Draw_Glyph(painter, display, Digit_Cell_Offset(last_drawn, display, change.Cell), change.Erase, slanted);
        }
        if (change.Draw != u' ') {
            painter.setPen(Digit_Pen(*image, image->Pen_Colour));
            Draw_Glyph(painter, display, Digit_Cell_Offset(display.Text, display, change.Cell), change.Draw, slanted);
        }
    }
    painter.end();
    image->Picture_Changed();
    return display.Text;
}

// Paints the shown digits over in another colour. Nothing is erased first, since the same strokes
// cover the same pixels. The texts and the image's own colours stay, so a cell that changes later
// is drawn in Pen_Colour again.
void Digit_Redraw(Image_Control* image, const ZelmarGAS_Class& display, QColor colour)
{
    if (!image || display.Text.isEmpty() || image->Picture().isNull())
        return;
    QPainter painter(&image->Picture());
    painter.setPen(Digit_Pen(*image, colour));
    for (int i = 0; i < display.Cells; ++i) {
        const QChar c = Char_At(display.Text, i);
        if (c != u' ')
            Draw_Glyph(painter, display, Digit_Cell_Offset(display.Text, display, i), c, display.Drawn_Slanted);
    }
    painter.end();
    image->Picture_Changed();
}

void Digit_Show(Image_Control* image, ZelmarGAS_Class& display, const QString& text)
{
    display.Text = text;
    // Digit_Draw reads Last_Drawn but does not set it. Without this step the next call would
    // compare with an outdated text and leave old strokes under the new digits.
    display.Last_Drawn = Digit_Draw(image, display);
}
