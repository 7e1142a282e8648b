#pragma once
// LED-style digit displays: numbers drawn with straight strokes on a 5 x 7
// grid, one display per image control, redrawn only where a cell changed so
// that live values can be refreshed after every reply without flicker.

#include <QColor>
#include <QPoint>
#include <QString>
#include <vector>

#include "frame/views/image_control.h"

// Where the cells of one display sit on its image.
struct Digit_Layout_Rec {
    int Cells = 0;          // character cells, the point cell included
    int Decimals = 0;       // digits after the decimal point (0 = whole numbers)
    int Unit = 0;           // pixels per grid column
    int Pitch = 0;          // pixels from one cell to the next (6 units)
    int Left_Margin = 0;    // pixels left of the first cell
    int Vertical_Unit = 0;  // pixels per grid row
    int Top_Margin = 0;     // pixels above the glyphs
};

// One display. The caller sets Text, draws, and keeps the drawn text in
// Last_Drawn (Digit_Show does all three).
class ZelmarGAS_Class : public Digit_Layout_Rec {
public:
    QString Text;        // the text to show; drawing replaces it by its formatted form
    QString Last_Drawn;  // the formatted text drawn last; empty before the first drawing
    bool Drawn_Slanted = false;  // drawn slanted, as the image's font is italic

    void Set_Layout(const Digit_Layout_Rec& layout) { static_cast<Digit_Layout_Rec&>(*this) = layout; }
};

// Characters of a formatted text: '0'..'9', 'P' the decimal point, '-' the minus, ' ' nothing.
inline constexpr QChar Digit_Point_Char = u'P';

// The stroke of a character as grid vertices (x 0..4, y 0..6); empty for a
// blank or any character without a glyph.
const std::vector<QPoint>& Digit_Glyph(QChar c);

// Layout for an image of width x height drawn with the given pen; with decimals
// the returned Cells holds the point cell too.
Digit_Layout_Rec Digit_Layout(int width, int height, int pen_width, int cells, int decimals);

// The width an image needs for a grid unit of `unit` pixels with this pen.
int Digit_Width_For_Unit(int unit, int pen_width, int cells, int decimals);
// The pen width, at most pen_width, that leaves at least a pixel between two
// parallel strokes on an image of width x height (1 when none does).
int Digit_Legible_Pen(int width, int height, int pen_width, int cells, int decimals);

// Digits keep a legible aspect at every size: a glyph is no flatter than
// Digit_Min_Aspect and no taller than Digit_Max_Aspect (height over width),
// and its strokes are thin enough to leave the gaps between them open
// (twice the pen at most a grid unit and a pixel). A layout that breaks this
// (a wide, low image or a narrow, high one) keeps the smaller of its units
// and is centred again.
inline constexpr double Digit_Min_Aspect = 1.3;
inline constexpr double Digit_Max_Aspect = 2.0;
Digit_Layout_Rec Digit_Keep_Aspect(Digit_Layout_Rec layout, int width, int height, int cells, int decimals);
bool Digit_Strokes_Legible(const Digit_Layout_Rec& layout, int pen_width);
// The pen (at most pen_width) and the layout of a legible display on an image
// of width x height.
struct Digit_Legible_Rec {
    int Pen_Width = 1;
    Digit_Layout_Rec Layout;
};
Digit_Legible_Rec Digit_Legible_Layout(int width, int height, int pen_width, int cells, int decimals);
// Digit_Clear with the legible pen, then the legible layout for the image.
Digit_Layout_Rec Digit_Clear_Legible(Image_Control* image, int pen_width, QColor pen_colour, QColor background,
                                     int cells, int decimals);

// Sets the image's pen and brush, fills it with the background and returns
// the layout for its size. Whoever clears an image again must also empty the
// display's Last_Drawn, or the next drawing leaves cells out.
Digit_Layout_Rec Digit_Clear(Image_Control* image, int pen_width, QColor pen_colour, QColor background,
                             int cells, int decimals);

// The text as the display shows it: exactly `cells` characters, right-aligned,
// with the decimal point 'P' before the last `decimals` digits. A value that
// does not fit shows '-' in every digit cell (the point kept in its place)
// instead of silently losing its leading digits or its sign.
QString Digit_Format(const QString& text, int cells, int decimals);
// True when Digit_Format had to show the overflow mark for this text.
bool Digit_Overflowed(const QString& text, int cells, int decimals);

// x of cell index (0-based) relative to the left margin: cells are a pitch
// apart, the cell after a point 3 units closer.
int Digit_Cell_Offset(const QString& formatted, const Digit_Layout_Rec& layout, int index);

// One cell to touch when a display goes from one formatted text to the next.
struct Digit_Cell_Change {
    int Cell;    // 0-based
    QChar Erase; // glyph to draw in the background colour, ' ' for none
    QChar Draw;  // glyph to draw in the pen colour, ' ' for none
    bool operator==(const Digit_Cell_Change&) const = default;
};
// The cells that differ; an unchanged text needs no drawing at all.
std::vector<Digit_Cell_Change> Digit_Changes(const QString& last_drawn, const QString& formatted, int cells);

// Formats display.Text, draws the changed cells on the image and returns the
// formatted text (the caller stores it as display.Last_Drawn). A missing image
// only formats.
QString Digit_Draw(Image_Control* image, ZelmarGAS_Class& display);

// Draws every non-blank cell of display.Text in the given colour (used to grey
// out a display and to show it in its own colour again); the pen colour stays.
void Digit_Redraw(Image_Control* image, const ZelmarGAS_Class& display, QColor colour);

// Sets the text, draws it and keeps it as the last drawn text.
void Digit_Show(Image_Control* image, ZelmarGAS_Class& display, const QString& text);
