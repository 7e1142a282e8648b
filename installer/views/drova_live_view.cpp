#include "installer/views/drova_live_view.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPainter>

#include <algorithm>
#include <cstring>
#include <limits>
#include <cmath>
#include <tuple>
#include <vector>

#include "config/acb_script.h"
#include "config/acb_state.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "config/configuration_show_rules.h"
#include "frame/language.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/views/text_apply.h"
#include "installer/drova_link_state.h"
#include "installer/views/drova_main_window.h"
#include "installer/views/drova_panels.h"
#include "installer/views/skin_painter.h"
#include "link/colour_values.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/status_messages.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

namespace drova {

namespace {

// ---- places (design pixels) ----

// Panel_Display: the engine speed's column on the left, the six small dials
// in two rows of three beside it, the lambda trace along the bottom.
constexpr int Speed_Left = 4, Speed_Width = 133;
constexpr int Cells_Left = 141, Cell_Width = 96, Cell_Height = 122, Cells_Top = 4;
constexpr int Small_Dial = 76;
constexpr int Caption_Height = 28, Digits_Height = 16, Digits_Width = 70;
constexpr int Speed_Dial = 128, Speed_Digits_Height = 24, Speed_Digits_Width = 100;
constexpr int Lambda_Top = 252, Lambda_Height = 57;
constexpr int Display_Right = 429;

// Font sizes of the read-outs (pixels at the design size).
constexpr int Digits_Pixels = 13, Speed_Digits_Pixels = 18;

struct Dial_Place {
    QRect Caption;
    QRect Dial;
    QRect Digits;
    int Digits_Pixels = 0;
};

Dial_Place Place_Of(int index)
{
    if (index == 0) {
        // Caption, dial and read-out as one block, centred in the column.
        const int block = 16 + 2 + Speed_Dial + 4 + Speed_Digits_Height;
        const int top = Cells_Top + (2 * Cell_Height - block) / 2;
        const int dial_left = Speed_Left + (Speed_Width - Speed_Dial) / 2;
        return {QRect(Speed_Left, top, Speed_Width, 16), QRect(dial_left, top + 18, Speed_Dial, Speed_Dial),
                QRect(Speed_Left + (Speed_Width - Speed_Digits_Width) / 2, top + 18 + Speed_Dial + 4,
                      Speed_Digits_Width, Speed_Digits_Height),
                Speed_Digits_Pixels};
    }
    const int cell = index - 1;
    const int left = Cells_Left + (cell % 3) * Cell_Width;
    const int top = Cells_Top + (cell / 3) * Cell_Height;
    return {QRect(left + 1, top, Cell_Width - 2, Caption_Height),
            QRect(left + (Cell_Width - Small_Dial) / 2, top + Caption_Height + 1, Small_Dial, Small_Dial),
            QRect(left + (Cell_Width - Digits_Width) / 2, top + Caption_Height + 2 + Small_Dial, Digits_Width,
                  Digits_Height),
            Digits_Pixels};
}

// The injector panels: the picture on the left, the rows beside it above
// the forcing buttons.
constexpr int Rows_Top = 20, Rows_Height = 140;
constexpr int Time_Left = 80, Time_Width = 46, Bar_Left = 130;
const QColor Petrol_Colour(236, 190, 40);
const QColor Gas_Colour(90, 210, 110);

// ---- pieces ----

void Set_Text_Colour(QWidget* control, const QColor& colour)
{
    QPalette p = control->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::WindowText, colour);
    control->setPalette(p);
}

QFont Bold_Pixels(QFont font, int pixels)
{
    font.setBold(true);
    font.setPixelSize(std::max(1, pixels));
    return font;
}

QLabel* Make_Caption(QWidget* parent, const char* name, const QRect& place, const QColor& colour)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    label->setWordWrap(true);
    label->setGeometry(place);
    Set_Text_Colour(label, colour);
    return label;
}

// A read-out: a dark recessed window with the value in the dial's colour.
Panel_Control* Make_Read_Out(QWidget* parent, const QString& name, const QRect& place, const QColor& colour,
                             int pixels)
{
    auto* panel = new Panel_Control(parent);
    panel->setObjectName(name);
    panel->Set_Bevel(Panel_Control::Bevel::Lowered);
    panel->Set_Colour(QColor(12, 14, 17));
    panel->setAlignment(Qt::AlignCenter);
    panel->setGeometry(place);
    panel->setFont(Bold_Pixels(panel->font(), pixels));
    Set_Text_Colour(panel, colour);
    return panel;
}

Image_Control* Make_Image(QWidget* parent, const QString& name, const QRect& place)
{
    auto* image = new Image_Control(parent);
    image->setObjectName(name);
    image->setGeometry(place);
    return image;
}

// The dial's face over the skin behind it, kept between needles: the dial
// paints all of its picture, so a new needle repaints the dial alone and
// not the skin and the areas under it.
const QImage& Backed_Face(Drova_Live_Dial& d, Dial_Scale_Kind kind, QSize size)
{
    if (d.Face.size() != size)
        d.Face = Paint_Dial_Face(kind, size);
    QImage behind;
    QPoint at;
    if (d.Skin && d.Skin->parentWidget() && d.Skin->parentWidget()->isAncestorOf(d.Image)) {
        at = d.Image->mapTo(d.Skin->parentWidget(), QPoint(0, 0)) - d.Skin->pos();
        behind = d.Skin->Picture();
    }
    const qint64 key = behind.isNull() ? 0 : behind.cacheKey();
    if (d.Backed.size() == size && d.Backed_Skin == key && d.Backed_At == at)
        return d.Backed;
    d.Backed = QImage(size, QImage::Format_ARGB32_Premultiplied);
    d.Backed.fill(QColor(12, 14, 17));
    QPainter p(&d.Backed);
    if (!behind.isNull())
        p.drawImage(QPoint(0, 0), behind, QRect(at, size));
    p.drawImage(QPoint(0, 0), d.Face);
    d.Backed_Skin = key;
    d.Backed_At = at;
    return d.Backed;
}

// The dial's picture: its face with the needle at value().
template <typename Value>
void Set_Dial_Painter(Drova_Live_Dial& d, Value value)
{
    d.Image->Set_Painter([&d, kind = Live_Dial_Row_Of(d.Dial).Scale, value](QImage& picture) {
        const QImage& face = Backed_Face(d, kind, picture.size());
        picture = face.copy();
        d.Needle_Drawn = value(kind);
        d.Drawn_Over = face.cacheKey();
        Paint_Dial_Needle(picture, kind, d.Needle_Drawn, Live_Dial_Colour(d.Dial));
    });
}

// Moves the needle on a picture that is drawn and current: the face comes
// back over the old needle's place and the new needle goes on, as a whole
// drawing would leave it, and only those two places are repainted (a speed
// dial's whole picture an answer is most of what a running engine costs a
// display). False when the picture must be drawn whole.
bool Move_Needle(Drova_Live_Dial& d)
{
    Image_Control* image = d.Image;
    if (!image->Picture_Drawn())
        return false;
    QImage& picture = image->Picture();
    const Dial_Scale_Kind kind = Live_Dial_Row_Of(d.Dial).Scale;
    const QImage& face = Backed_Face(d, kind, picture.size());
    if (face.cacheKey() != d.Drawn_Over || face.size() != picture.size())
        return false;
    const std::int32_t to = Dial_Needle_Held(Dial_Scale_Of(kind), d.Value);
    if (to == d.Needle_Drawn)
        return true;
    const QRegion from_place = Dial_Needle_Region(picture.size(), kind, d.Needle_Drawn) & picture.rect();
    {
        QPainter p(&picture);
        p.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : from_place)
            p.drawImage(r.topLeft(), face, r);
    }
    Paint_Dial_Needle(picture, kind, to, Live_Dial_Colour(d.Dial));
    image->Picture_Changed(from_place + (Dial_Needle_Region(picture.size(), kind, to) & picture.rect()));
    d.Needle_Drawn = to;
    return true;
}

void Draw_Dial(Drova_Live_Dial& d, std::int32_t value, bool always = false)
{
    if (!always && value == d.Value)
        return;
    d.Value = value;
    if (always || !Move_Needle(d))
        Set_Dial_Painter(d, [&d](Dial_Scale_Kind kind) { return Dial_Needle_Held(Dial_Scale_Of(kind), d.Value); });
    Set_Text(d.Digits, Live_Dial_Text(d.Dial, value));
}

// The lambda trace: the samples kept at the picture's design size, drawn
// at its size now. What a picture shows is kept as a trace (Lambda_Trace_Now):
// the step, the height, then the points' heights.
struct Lambda_Geometry {
    double Sx = 1, Sy = 1, Unit = 1, Step = 0;
    // The points are drawn this far right of their places (a scrolled
    // picture moves by whole pixels, the samples by a step).
    double Shift = 0;
    double X(std::size_t point) const { return double(point) * Step * Sx + Shift; }
};

Lambda_Geometry Lambda_Geometry_Of(QSize picture, double shift)
{
    Lambda_Geometry g;
    g.Sx = picture.width() / double(std::max(ACB_Lambda_W, 1));
    g.Sy = picture.height() / double(std::max(ACB_Lambda_H, 1));
    g.Unit = std::max(1.0, std::min(g.Sx, g.Sy));
    g.Step = std::isfinite(ACB_Lambda_X_Step) ? ACB_Lambda_X_Step : 0.0;
    g.Shift = shift;
    return g;
}

constexpr std::size_t Lambda_Head = 2;  // the step and the height before the points

// The trace's picture with no trace: its ground, the quarters of the scale
// and the frame. Drawn once a size; a span of the trace starts as a copy of
// its columns.
const QImage& Lambda_Blank(QSize size, double unit)
{
    static QImage blank;
    static double blank_unit = -1;
    if (blank.size() == size && blank_unit == unit)
        return blank;
    blank = QImage(size, QImage::Format_ARGB32_Premultiplied);
    blank_unit = unit;
    blank.fill(QColor(12, 14, 17));
    QPainter p(&blank);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(255, 255, 255, 28), unit));
    for (int q = 1; q < 4; ++q) {
        const double y = size.height() * q / 4.0;
        p.drawLine(QPointF(0, y), QPointF(size.width(), y));
    }
    p.setPen(QPen(QColor(92, 100, 112), unit));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(0.5, 0.5, size.width() - 1.0, size.height() - 1.0));
    return blank;
}

// The trace's columns: between the frame's sides, so that a picture moved
// left takes its left side back from the blank picture alone. It crosses the
// top and bottom edges, where a lambda at an end of the scale stays in sight.
int Lambda_Side(double unit)
{
    return static_cast<int>(std::ceil(0.5 + unit / 2));
}

QRect Lambda_Between_Sides(QSize picture, double unit)
{
    const int side = Lambda_Side(unit);
    return QRect(QPoint(0, 0), picture).adjusted(side, 0, -side, 0);
}

// A part of the picture between two columns (the whole of it, or a strip).
struct Lambda_Span {
    double From = 0, To = 0;
};

// Draws parts of the picture afresh: the ground, the quarters, the frame and
// the trace's pieces that reach into each. One painter serves them all.
void Paint_Lambda_Spans(QImage& picture, const std::vector<std::int32_t>& trace, const Lambda_Geometry& g,
                        std::initializer_list<Lambda_Span> spans)
{
    const QImage& blank = Lambda_Blank(picture.size(), g.Unit);
    std::vector<QRect> parts;
    for (const Lambda_Span& span : spans) {
        const QRect columns =
            QRectF(span.From, 0, span.To - span.From, picture.height()).toAlignedRect() & picture.rect();
        if (columns.isEmpty())
            continue;
        parts.push_back(columns);
        if (picture.format() == blank.format()) {
            // Row by row: a painter's copy of a tall strip would be shared out
            // among the raster engine's worker threads.
            const std::size_t bytes = static_cast<std::size_t>(columns.width()) * 4;
            for (int y = columns.top(); y <= columns.bottom(); ++y)
                std::memcpy(picture.scanLine(y) + columns.left() * 4, blank.constScanLine(y) + columns.left() * 4,
                            bytes);
        } else {
            QPainter copy(&picture);
            copy.setCompositionMode(QPainter::CompositionMode_Source);
            copy.drawImage(columns.topLeft(), blank, columns);
        }
    }
    const std::size_t points = trace.size() - Lambda_Head;
    if (parts.empty() || points < 2)
        return;
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Lambda_Colour(), 1.6 * g.Unit, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The points whose pieces reach into a span, a pen's width either side.
    const double reach = 2 * g.Unit;
    const QRect between = Lambda_Between_Sides(picture.size(), g.Unit);
    for (const QRect& span : parts) {
        const QRect columns = span & between;
        if (columns.isEmpty())
            continue;
        const double from = columns.left(), to = columns.right() + 1;
        p.setClipRect(columns);
        std::size_t first = 0;
        while (first + 1 < points && g.X(first + 1) < from - reach)
            ++first;
        QPolygonF line;
        for (std::size_t i = first; i < points; ++i) {
            line << QPointF(g.X(i), trace[Lambda_Head + i] * g.Sy);
            if (g.X(i) > to + reach)
                break;
        }
        // Stroked in short pieces that share their end points (round caps meet
        // as a round join would): one stroke of the whole trace is a polygon as
        // wide as the picture, which the rasteriser walks on every line of it.
        constexpr qsizetype Piece = 16;
        for (qsizetype at = 0; at + 1 < line.size(); at += Piece)
            p.drawPolyline(line.constData() + at, static_cast<int>(std::min(Piece + 1, line.size() - at)));
    }
}

// What the trace's picture is drawn from: the step and the points' heights,
// into trace (its room kept: this is taken with every answer).
void Lambda_Trace_Now(std::vector<std::int32_t>& trace)
{
    const int count = std::min<int>(ACB_Lambda_Count, ACB_Lambda_Intervals());
    const bool flat = !std::isfinite(ACB_Lambda_Y_Scale) || ACB_Lambda_Y_Scale <= 0;
    const double step = std::isfinite(ACB_Lambda_X_Step) ? ACB_Lambda_X_Step : 0.0;
    trace.clear();
    trace.push_back(static_cast<std::int32_t>(std::lround(step * 1024)));
    trace.push_back(ACB_Lambda_H);
    for (int i = 0; i <= count; ++i)
        trace.push_back(flat ? ACB_Lambda_H - 2
                             : std::clamp(ACB_Lambda_Trace[static_cast<std::size_t>(i)], 0, ACB_Lambda_H));
}

// The whole picture from the trace now, when it is next shown.
void Paint_Lambda_Anew(Drova_Live_View& live)
{
    live.Lambda_Shown.clear();
    live.Image_Lambda->Set_Painter([&live](QImage& picture) {
        picture = QImage(picture.size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        Lambda_Trace_Now(live.Lambda_Shown);
        live.Lambda_Shift = 0;
        Paint_Lambda_Spans(picture, live.Lambda_Shown, Lambda_Geometry_Of(picture.size(), 0),
                           {{0, double(picture.width())}});
    });
}

// Moves the picture's columns left by a whole number of pixels.
void Scroll_Left(QImage& picture, int pixels)
{
    const int keep = picture.width() - pixels;
    if (keep <= 0)
        return;
    const int depth = picture.depth() / 8;
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        std::memmove(row, row + pixels * depth, static_cast<std::size_t>(keep * depth));
    }
}

// Drawn again only when the trace changed: a steady lambda leaves a full
// trace as it was, and the picture is not painted after every answer. A
// point added draws its piece alone; once the trace spans the picture, a
// sample in and one out moves the picture and draws the newest piece; the
// trace costs no more drawing while it grows than once it is full.
void Draw_Lambda(Drova_Live_View& live, bool always = false)
{
    // The read-out's text only for a new value: its formatting is a good part
    // of an idle answer's cost.
    if (always || Liambda_Current != live.Lambda_Value_Shown) {
        live.Lambda_Value_Shown = Liambda_Current;
        Set_Text(live.Label_lambda_Dig, Lambda_Text(Liambda_Current));
    }
    Image_Control* image = live.Image_Lambda;
    if (always || !image->Has_Painter()) {
        Paint_Lambda_Anew(live);
        return;
    }
    // A drawing that waits (first shown, resized) is made here, from the trace now.
    QImage& picture = image->Picture();
    std::vector<std::int32_t>& now = live.Lambda_Now;
    Lambda_Trace_Now(now);
    if (now == live.Lambda_Shown)
        return;
    const std::vector<std::int32_t>& was = live.Lambda_Shown;
    const bool same_frame = picture.format() == QImage::Format_ARGB32_Premultiplied && was.size() > Lambda_Head + 1
                            && now.size() > Lambda_Head + 1 && std::equal(now.begin(), now.begin() + Lambda_Head, was.begin());
    const bool grown = same_frame && now.size() == was.size() + 1 && std::equal(was.begin(), was.end(), now.begin());
    const bool scrolled = same_frame && now.size() == was.size()
                          && std::equal(was.begin() + Lambda_Head + 1, was.end(), now.begin() + Lambda_Head);
    if (!grown && !scrolled) {
        Paint_Lambda_Anew(live);
        return;
    }
    const std::size_t last = now.size() - Lambda_Head - 1;
    Lambda_Geometry g = Lambda_Geometry_Of(picture.size(), live.Lambda_Shift);
    const double margin = 2 * g.Unit + 1;
    QRegion changed;
    if (grown) {
        const double from = g.X(last - 1) - margin;
        Paint_Lambda_Spans(picture, now, g, {{from, g.X(last) + margin}});
        changed = QRectF(from, 0, g.X(last) + 2 * margin - from, picture.height()).toAlignedRect();
    } else {
        // The samples moved a step left; the picture moves by whole pixels
        // and keeps the rest as the points' shift.
        const double moved = g.Step * g.Sx + live.Lambda_Shift;
        const int pixels = static_cast<int>(std::lround(moved));
        live.Lambda_Shift = moved - pixels;
        g.Shift = live.Lambda_Shift;
        Scroll_Left(picture, pixels);
        // The frame's left side; the newest piece and the right side, where
        // the frame's side moved in.
        const double left_end = Lambda_Side(g.Unit);
        const double right_from = std::min(g.X(last - 1), picture.width() - pixels - g.Unit) - margin;
        Paint_Lambda_Spans(picture, now, g, {{0, left_end}, {right_from, double(picture.width())}});
        QRegion fresh(QRectF(0, 0, left_end, picture.height()).toAlignedRect());
        fresh += QRectF(right_from, 0, picture.width() - right_from, picture.height()).toAlignedRect();
        std::swap(live.Lambda_Shown, now);
        image->Picture_Scrolled(-pixels, fresh);
        return;
    }
    std::swap(live.Lambda_Shown, now);
    image->Picture_Changed(changed);
}

// The columns a bar fills inside its frame.
int Bar_Fill(int width, double share)
{
    return static_cast<int>(std::lround((width - 2) * share));
}

// A bar of a time against its full scale. Its picture is drawn again only
// when its filled columns or colour change: a time that moves under a column
// leaves the bar as it is. The painter reads the row, so a repaint for any
// other cause (a rescale) shows the time now.
void Draw_Bar(Drova_Injector_Row& row, std::int32_t value, std::int32_t full, QColor colour, bool light)
{
    row.Bar_Share = full > 0 ? std::clamp(value / double(full), 0.0, 1.0) : 0.0;
    if (light)
        colour = QColor(155, 255, 155);
    const int width = row.Bar->width();
    if (row.Bar->Has_Painter() && row.Drawn_Share >= 0 && colour == row.Bar_Colour
        && Bar_Fill(width, row.Bar_Share) == Bar_Fill(width, row.Drawn_Share))
        return;
    row.Bar_Colour = colour;
    row.Drawn_Share = row.Bar_Share;
    row.Bar->Set_Painter([&row](QImage& picture) {
        row.Drawn_Share = row.Bar_Share;
        // The control hands over an opaque picture of its size; the bar covers all of it.
        picture.fill(QColor(12, 14, 17));
        QPainter p(&picture);
        p.fillRect(QRect(1, 1, Bar_Fill(picture.width(), row.Bar_Share), picture.height() - 2), row.Bar_Colour);
        p.setPen(QColor(92, 100, 112));
        p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    });
}

// An injection time's read-out, formatted only for a new time.
void Show_Time(Drova_Injector_Row& row, std::int32_t us)
{
    const std::int32_t shown = us / 10;
    if (shown == row.Shown_Time)
        return;
    row.Shown_Time = shown;
    Set_Text(row.Time, Injector_Time_Text(us));
}

double Area_Scale(const QWidget* area, int design_width)
{
    return area ? area->width() / double(design_width) : 1.0;
}

QRect Scaled(const QRect& r, double s)
{
    return QRect(static_cast<int>(std::lround(r.x() * s)), static_cast<int>(std::lround(r.y() * s)),
                 static_cast<int>(std::lround(r.width() * s)), static_cast<int>(std::lround(r.height() * s)));
}

// Rows for the engine's cylinders, at the size the areas have now.
void Place_Rows(Drova_Live_View& live, int rows)
{
    const double petrol_scale = Area_Scale(live.Petrol_Area, Panel_Petrol_Width);
    const double gas_scale = Area_Scale(live.Gas_Area, Panel_Gas_Width);
    for (int k = 0; k < Live_Injector_Rows_Max; ++k) {
        Drova_Injector_Row& petrol = live.Petrol[static_cast<std::size_t>(k)];
        Drova_Injector_Row& gas = live.Gas[static_cast<std::size_t>(k)];
        const bool shown = k < rows;
        for (QWidget* w : {static_cast<QWidget*>(petrol.Time), static_cast<QWidget*>(petrol.Bar),
                           static_cast<QWidget*>(gas.Time), static_cast<QWidget*>(gas.Bar)})
            w->setVisible(shown);
        if (!shown) {
            gas.Preheating->hide();
            continue;
        }
        const Row_Place place = Injector_Row_Place(k, rows, Rows_Top, Rows_Height);
        const int pixels = std::min(12, place.Height - 3);
        const auto put = [&](Drova_Injector_Row& row, int bar_right, double s) {
            row.Time->setGeometry(Scaled(QRect(Time_Left, place.Top, Time_Width, place.Height), s));
            row.Time->setFont(Bold_Pixels(row.Time->font(), static_cast<int>(std::lround(pixels * s))));
            row.Bar->setGeometry(Scaled(QRect(Bar_Left, place.Top, bar_right - Bar_Left, place.Height), s));
            row.Drawn_Share = -1;
        };
        put(petrol, Panel_Petrol_Width - 6, petrol_scale);
        put(gas, Panel_Gas_Width - 6, gas_scale);
        gas.Preheating->setGeometry(gas.Bar->geometry());
        gas.Preheating->setFont(gas.Time->font());
    }
    live.Rows_Placed = rows;
}

void Show_Injectors(Drova_Live_View& live)
{
    const int rows = Injector_Rows(Configuration.Inject_Num);
    if (rows != live.Rows_Placed)
        Place_Rows(live, rows);
    // The General page's preheating rule: automatic mode with some cylinders on gas.
    Auto_Gas_Partial = Auto_Gas_Partial_Of(Work_Mode, Gas_Time_Avg, Gas_Time, Configuration.Inject_Num,
                                           Auto_Gas_Partial);
    const std::int32_t petrol_full = CLB_Petrol_Range > 0 ? CLB_Petrol_Range : CLB_Petrol_Range_Nine;
    for (int k = 0; k < rows; ++k) {
        const auto c = static_cast<std::size_t>(k);
        Drova_Injector_Row& petrol = live.Petrol[c];
        Drova_Injector_Row& gas = live.Gas[c];
        Show_Time(petrol, Petrol_Time_Smooth[c]);
        Draw_Bar(petrol, Petrol_Time[c], petrol_full, Petrol_Colour, false);
        Show_Time(gas, Gas_Time_Smooth[c]);
        Draw_Bar(gas, Gas_Time[c], CLB_Gas_Range_Max, QColor(0, 170, 60), Auto_Gas_Partial);
        Show_Control(gas.Preheating, Auto_Gas_Partial);
    }
}

void Pult_Led(Drova_Live_View& live, int index, bool on)
{
    const auto i = static_cast<std::size_t>(index);
    live.Led_Lit[i] = on;
    live.Led_On[i]->setVisible(on);
    live.Led_Off[i]->setVisible(!on);
}

// Show_Mode_Status: the switch panel and the mode panel for the work mode.
void Show_Mode(TForm_DrovaGAS& window, Drova_Live_View& live)
{
    const std::optional<Pult_Mode_Look> look = Pult_Mode_Look_Of(Work_Mode);
    if (!look)
        return;
    Pult_Set(live, look->Leds);
    TTimer* timer = window.Timer_Pult;
    if (look->Timer_Interval == 0) {
        timer->Set_Enabled(false);
    } else {
        timer->Set_Interval(look->Timer_Interval);
        timer->Set_Enabled(true);
    }
    if (Work_Mode != 4)
        Gas_Inject_All_Up();
    Show_Mode_Panel(window);
    live.Mode_Shown = Work_Mode;
}

// Pult_Level: the level on the switch panel in gas mode.
void Show_Level(Drova_Live_View& live)
{
    const Pult_Level_Output out = Pult_Level_Of(Pult_Level_Now());
    if (out.Level_Current) {
        Level_Soft_Count = *out.Level_Current;
        Level_Current = *out.Level_Current;
        if (View_CFG)
            Set_Text(View_CFG->Edit_CFG_Level_Current, Level_Counter_Hours_Text(Level_Soft_Raw));
    }
    Pult_Set(live, out.Leds);
}

// Start by the status bits: on when the engine starts or the pressure comes
// back with the engine running, off while the pressure is low. While the
// installation check runs Start is its Stop and stays as it is.
void Start_By_Status(TForm_DrovaGAS& window, Drova_Live_View& live)
{
    const std::uint8_t now = Msg_Queue.Flags;  // this answer's, kept for the next
    const std::uint8_t before = live.Status_Seen;
    live.Status_Seen = now;
    if (!ECU_Connected || !Map_Ctrl_Supported || Wizard_Running)
        return;
    QLabel* start = window.View.Label_Btn(Skin_Button::Start);
    const bool running = (now & Status_Bit::Engine_Running) != 0;
    const bool normal = (now & Status_Bit::Pressure_Normal) != 0;
    if (running && !(before & Status_Bit::Engine_Running))
        Enable_Control(start, true);
    if (running && normal && !(before & Status_Bit::Pressure_Normal))
        Enable_Control(start, true);
    if (!normal)
        Enable_Control(start, false);
}

const char* const Led_Names[Pult_Leds] = {"Image_PG_Red",    "Image_PG_Green1", "Image_PG_Green2", "Image_PG_Green3",
                                          "Image_PG_Green4", "Image_PG_Green5", "Image_PG_Yellow"};

}  // namespace

void Create_Live_View(Drova_Live_View& live, Drova_Main_View& view)
{
    QWidget* display = view.Panel_Display;
    for (int i = 0; i < Live_Dial_Count; ++i) {
        const Live_Dial_Row& row = Live_Dial_Rows()[static_cast<std::size_t>(i)];
        Drova_Live_Dial& d = live.Dials[static_cast<std::size_t>(i)];
        const Dial_Place place = Place_Of(i);
        const QColor colour = Live_Dial_Colour(row.Dial);
        d.Dial = row.Dial;
        d.Caption = Make_Caption(display, row.Caption, place.Caption, colour);
        d.Image = Make_Image(display, QLatin1String(row.Picture), place.Dial);
        d.Image->setAttribute(Qt::WA_OpaquePaintEvent);  // the skin is in its picture
        d.Skin = view.Image_DrovaGAS;
        d.Digits = Make_Read_Out(display, QLatin1String(row.Digits), place.Digits, colour, place.Digits_Pixels);
        Draw_Dial(d, 0, true);
    }
    live.Label_Lambda = Make_Caption(display, "Label_Lambda", QRect(Speed_Left, Lambda_Top, Speed_Width, 30),
                                     Lambda_Colour());
    live.Label_Lambda->setAlignment(Qt::AlignCenter);
    live.Label_lambda_Dig = Make_Read_Out(display, QStringLiteral("Label_lambda_Dig"),
                                          QRect(Speed_Left + (Speed_Width - Speed_Digits_Width) / 2, Lambda_Top + 33,
                                                Speed_Digits_Width, 22),
                                          Lambda_Colour(), 15);
    live.Image_Lambda = Make_Image(display, QStringLiteral("Image_Lambda"),
                                   QRect(Cells_Left, Lambda_Top, Display_Right - Cells_Left, Lambda_Height));
    // The trace fills its whole picture: its repaint leaves the skin behind it alone.
    live.Image_Lambda->setAttribute(Qt::WA_OpaquePaintEvent);
    Draw_Lambda(live);
    view.Label_Lambda = live.Label_Lambda;
    view.Image_Lambda = live.Image_Lambda;

    // The LEDs over their sockets in the switch panel's picture.
    for (int i = 0; i < Pult_Leds; ++i) {
        const QRect place = Skin_Pult_Led_Rect(i, Skin_Pult_Design_Size());
        const Skin_Led colour = Skin_Pult_Led_Colour(i);
        const QString name = QLatin1String(Led_Names[i]);
        const auto i_ = static_cast<std::size_t>(i);
        live.Led_On[i_] = Make_Image(view.Panel_Control, name, place);
        live.Led_On[i_]->Set_Painter(Skin_Image_Painter([colour](QSize s) { return Paint_Skin_Led(colour, true, s); }));
        live.Led_Off[i_] = Make_Image(view.Panel_Control, name + QStringLiteral("_Off"), place);
        live.Led_Off[i_]->Set_Painter(
            Skin_Image_Painter([colour](QSize s) { return Paint_Skin_Led(colour, false, s); }));
        Pult_Led(live, i, false);
    }

    live.Petrol_Area = view.Panel_Petrol;
    live.Gas_Area = view.Panel_Gas;
    for (int k = 0; k < Live_Injector_Rows_Max; ++k) {
        const auto c = static_cast<std::size_t>(k);
        const QString n = QString::number(k + 1);
        for (auto [row, area, kind] : {std::tuple{&live.Petrol[c], view.Panel_Petrol, QStringLiteral("Petrol")},
                                       std::tuple{&live.Gas[c], view.Panel_Gas, QStringLiteral("Gas")}}) {
            row->Time = Make_Read_Out(area, QStringLiteral("Panel_%1_Time%2").arg(kind, n), QRect(),
                                      area == view.Panel_Petrol ? Petrol_Colour : Gas_Colour, 12);
            row->Bar = Make_Image(area, QStringLiteral("Image_%1_Bar%2").arg(kind, n), QRect());
            row->Bar->setAttribute(Qt::WA_OpaquePaintEvent);  // a bar fills its picture
        }
        QLabel* heat = new QLabel(view.Panel_Gas);
        heat->setObjectName(QStringLiteral("Label_Gas_Preheating") + n);
        heat->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        Set_Text_Colour(heat, QColor(255, 176, 32));
        heat->hide();
        live.Gas[c].Preheating = heat;
    }
    live.Rows_Placed = -1;
    Place_Rows(live, Injector_Rows(Configuration.Inject_Num));
    Show_Injectors(live);
}

void Live_View_Captions(Drova_Live_View& live)
{
    const QString preheating = Lang_Lookup(QStringLiteral("Preheating")) + QLatin1Char(' ');
    for (Drova_Injector_Row& row : live.Gas)
        if (row.Preheating)
            row.Preheating->setText(preheating);
    // One size for the six small dials' captions, the largest at which each
    // fits its two lines; the speed's and the lambda's each their own.
    const auto fit = [](const std::vector<QLabel*>& labels, int design_width) {
        if (labels.empty())
            return;
        QFont font = labels.front()->font();
        // The design font at the size the window has now.
        const int full = std::max(
            7, static_cast<int>(std::lround(Design_Font_Pixels * labels.front()->width() / double(design_width))));
        for (int pixels = full; pixels >= 7; --pixels) {
            font.setPixelSize(pixels);
            const QFontMetrics metrics(font);
            const bool fits = std::all_of(labels.begin(), labels.end(), [&metrics](const QLabel* label) {
                const QRect room = label->contentsRect();
                const QRect need = metrics.boundingRect(QRect(0, 0, room.width(), 1000),
                                                        Qt::TextWordWrap | Qt::AlignHCenter, label->text());
                return need.width() <= room.width() && need.height() <= room.height();
            });
            if (fits)
                break;
        }
        for (QLabel* label : labels)
            label->setFont(font);
    };
    std::vector<QLabel*> small;
    for (std::size_t i = 1; i < live.Dials.size(); ++i)
        small.push_back(live.Dials[i].Caption);
    fit(small, Cell_Width - 2);
    fit({live.Dials[0].Caption}, Speed_Width);
    fit({live.Label_Lambda}, Speed_Width);
}

void Live_View_Start(TForm_DrovaGAS& window)
{
    Drova_Live_View* live = window.View.Live;
    if (!live)
        return;
    // The trace's samples are kept in the picture's design pixels.
    ACB_Lambda_W = Display_Right - Cells_Left;
    ACB_Lambda_H = Lambda_Height;
    ACB_Lambda_Scale();
    Live_View_Refresh(window);
}

void Live_View_Refresh(TForm_DrovaGAS& window)
{
    Drova_Live_View* live = window.View.Live;
    if (!live)
        return;
    Pult_Off(window);
    for (Drova_Live_Dial& d : live->Dials)
        Draw_Dial(d, Live_Dial_Value(d.Dial), true);
    Draw_Lambda(*live, true);
    for (auto* rows : {&live->Petrol, &live->Gas})
        for (Drova_Injector_Row& row : *rows) {
            row.Shown_Time = std::numeric_limits<std::int32_t>::min();
            row.Drawn_Share = -1;
        }
    Show_Injectors(*live);
}

void Show_Live_Data(TForm_DrovaGAS& window)
{
    Drova_Live_View* live = window.View.Live;
    if (!live)
        return;
    if (ECU_Connected && Work_Mode != live->Mode_Shown)
        Show_Mode(window, *live);
    // In gas mode the level shows once the lamp test is over.
    if (Work_Mode == 4 && !window.Timer_Pult->Enabled())
        Show_Level(*live);
    Start_By_Status(window, *live);
    for (Drova_Live_Dial& d : live->Dials)
        Draw_Dial(d, Live_Dial_Value(d.Dial));
    ACB_Add_Lambda_Sample();
    Draw_Lambda(*live);
    Show_Injectors(*live);
}

void Live_View_Record_Changed(TForm_DrovaGAS& window)
{
    if (Drova_Live_View* live = window.View.Live)
        Show_Injectors(*live);
}

void Live_View_Not_Live(TForm_DrovaGAS& window)
{
    Drova_Live_View* live = window.View.Live;
    if (!live)
        return;
    const QString none = QLatin1String(Live_Not_Live_Text);
    for (Drova_Live_Dial& d : live->Dials) {
        // Below any value: the next answer draws the needle again.
        d.Value = std::numeric_limits<std::int32_t>::min();
        Set_Dial_Painter(d, [](Dial_Scale_Kind scale) { return Dial_Scale_Of(scale).Minimum; });
        Set_Text(d.Digits, none);
    }
    Set_Text(live->Label_lambda_Dig, none);
    live->Lambda_Value_Shown = std::numeric_limits<std::int32_t>::min();
    // The rows placed for the cylinders; the others show nothing anyway.
    for (auto* rows : {&live->Petrol, &live->Gas})
        for (int k = 0; k < std::min(live->Rows_Placed, Live_Injector_Rows_Max); ++k) {
            Drova_Injector_Row& row = (*rows)[static_cast<std::size_t>(k)];
            if (row.Time)
                Set_Text(row.Time, none);
            row.Shown_Time = std::numeric_limits<std::int32_t>::min();
            if (row.Bar)
                Draw_Bar(row, 0, 1, QColor(), false);
            if (row.Preheating)
                Show_Control(row.Preheating, false);
        }
}

void Show_Mode_Panel(TForm_DrovaGAS& window)
{
    Panel_Control* panel = window.View.Panel_ModeStatus;
    if (!panel || !ECU_Connected)
        return;
    const char* key = nullptr;
    unsigned colour = 0;
    switch (Work_Mode) {
    case 1:
        key = "Panel_WorkMode_Petrol";
        colour = Colour_Value::Yellow;
        break;
    case 2:
        key = "Panel_WorkMode_Automat";
        colour = Colour_Value::Aqua;
        break;
    case 4:
        key = "Panel_WorkMode_Gas";
        colour = Colour_Value::Lime;
        break;
    default:
        return;
    }
    panel->Set_Colour(Colour_From_Value(colour));
    Set_Text_Colour(panel, Qt::black);
    panel->setText(Lang_Text(QLatin1String(key)));
}

void Pult_Off(TForm_DrovaGAS& window)
{
    if (window.Timer_Pult)
        window.Timer_Pult->Set_Enabled(false);
    Drova_Live_View* live = window.View.Live;
    if (!live)
        return;
    for (int i = 0; i < Pult_Leds; ++i)
        Pult_Led(*live, i, false);
    live->Mode_Shown = 0;
}

void Pult_Timer_Tick(TForm_DrovaGAS& window)
{
    Drova_Live_View* live = window.View.Live;
    if (Work_Mode != 2 || !live) {
        window.Timer_Pult->Set_Enabled(false);
        return;
    }
    Pult_Led(*live, Pult_Led_Green5, !live->Led_Lit[Pult_Led_Green5]);
}

void Pult_Set(Drova_Live_View& live, const Pult_Led_Set& leds)
{
    for (int i = 0; i < Pult_Leds; ++i)
        if (const std::int8_t on = leds[static_cast<std::size_t>(i)]; on >= 0)
            Pult_Led(live, i, on != 0);
}

}  // namespace drova
