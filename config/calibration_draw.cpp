/*
 * Paints the calibration chart into two images: the surrounding frame, whose labels add the
 * margins to reach whole-bitmap coordinates, and the plot, which has its own origin. The plot pass
 * converts the curve points to pixels once and hands that list to the selection box, the curve and
 * the point marks, then adds the MAP tables and the live position. Later layers cover earlier
 * ones, so the order of calls decides what stays visible. The trace markers are shared globals:
 * the bins may move the minimum marker first, and the text pass then updates and draws both
 * markers.
 */
#include "config/calibration_draw.h"

#include <QFont>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

#include "config/calibration_chart.h"
#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/calibration_geometry.h"
#include "config/calibration_map_control.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/block_decoders.h"
#include "link/calc_unit.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/param_neighbours.h"
#include "link/value_codecs.h"

namespace {

const QColor Money_Green(0xC0, 0xDC, 0xC0);
const QColor Yellow(0xFF, 0xFF, 0x00);
const QColor Lime(0x00, 0xFF, 0x00);
const QColor Teal(0x00, 0x80, 0x80);
const QColor Olive(0x80, 0x80, 0x00);
const QColor Green(0x00, 0x80, 0x00);
const QColor Blue(0x00, 0x00, 0xFF);
const QColor Rose = QColor::fromRgb(CLB_Curve_Rgb);
const QColor Fuchsia = QColor::fromRgb(0xFF00FF);
const QColor Red = QColor::fromRgb(CLB_Point_Dot_Rgb);

QFont Chart_Font(int size)
{
    QFont font;
    font.setPointSize(size);
    font.setBold(true);
    return font;
}

// A circle of the given radius drawn with a pen of the given width: a pen as
// wide as the circle fills it (a dot or a blob), a narrower one draws a ring.
void Circle(QPainter& p, QPoint centre, int radius, int width, const QColor& colour)
{
    // The filled disc reaches as far as the pen stroke would, radius plus half the width: radius 3
    // with width 15 gives 10.5. Radius 3 with width 4 is below the limit of 6 and is stroked
    // instead, which leaves a small hole.
    if (width >= 2 * radius) {
        const double r = radius + width / 2.0;
        p.setPen(Qt::NoPen);
        p.setBrush(colour);
        p.drawEllipse(QPointF(centre) + QPointF(0.5, 0.5), r, r);
        p.setBrush(Qt::NoBrush);
        return;
    }
    p.setPen(QPen(colour, width));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius, radius);
}

void Line(QPainter& p, QPoint from, QPoint to, const QColor& colour, int width, Qt::PenStyle style = Qt::SolidLine)
{
    p.setPen(QPen(colour, width, style));
    p.drawLine(from, to);
}

// Text with its top left at (x, y) on an opaque background.
void Text(QPainter& p, int x, int y, const QString& text, const QColor& ink, const QColor& background)
{
    p.setPen(ink);
    p.setBackgroundMode(Qt::OpaqueMode);
    p.setBackground(background);
    p.drawText(QRect(x, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, text);
    // Left opaque, the painter would also fill the gaps of dotted lines drawn after this text.
    p.setBackgroundMode(Qt::TransparentMode);
}

// Manifold pressure of a MAP cell (0-based), hundredths of a bar.
int Cell_Pressure(int cell, int cells)
{
    // The raw word grows by half the cell count per cell. With 32 cells the step is 16, so cell 0
    // gives 16 and cell 31 gives 512, the word Draw_Grid takes as its top.
    const int raw = (cell + 1) * (cells / 2);
    return Decode_Pressure(static_cast<std::uint8_t>((raw >> 8) & 0xFF), static_cast<std::uint8_t>(raw & 0xFF));
}

void Draw_Grid(QPainter& p)
{
    const int w = CLB_Plot_Width, h = CLB_Plot_Height;
    // Stops short of the range, so no line is laid over the right edge of the frame.
    for (std::int32_t petrol = 1000; petrol < CLB_Petrol_Range; petrol += 1000) {
        const int x = CLB_X_Of_Petrol(petrol);
        Line(p, {x, 0}, {x, h}, Qt::black, 1, Qt::DotLine);
    }
    if (CLB_Page().Map_View) {
        const int top = Decode_Pressure(0x02, 0x00);  // raw word 512
        for (int pressure = 25; pressure < top; pressure += 25) {
            const int y = CLB_Y_Of_Press(pressure);
            Line(p, {0, y}, {w, y}, Qt::black, 1, Qt::DotLine);
        }
        return;
    }
    for (std::int32_t gas = 5000; gas < CLB_Gas_Range; gas += 5000) {
        const int y = CLB_Y_Of_Gas(gas);
        Line(p, {0, y}, {w, y}, Qt::black, 1, Qt::DotLine);
    }
}

// Where the selected point may go.
void Draw_Selection(QPainter& p, const std::vector<QPoint>& at)
{
    const int s = CLB_Selected_Point;
    const int last = CLB_Last_Index();
    // A selection of -1 means no point. Past this check s lies within the curve, and the inner
    // cases below can use s - 1 and s + 1.
    if (s < 0 || s > last)
        return;
    QRect box;
    if (s == 0 || s == last) {
        if (CLB_Free_Curve()) {
            // A free curve need not rise, so its extremes may lie at inner points and the ends
            // alone would give too small a box. Only the first last + 1 entries belong to the
            // curve.
            const auto [low, high] = std::minmax_element(CLB_Gas_Point.begin(), CLB_Gas_Point.begin() + last + 1);
            box = QRect(QPoint(at[0].x(), CLB_Y_Of_Gas(*high)), QPoint(at[last].x(), CLB_Y_Of_Gas(*low)));
        } else {
            // On a rising curve the last point lies above the first on screen, which gives the
            // rectangle a negative height until it is normalized.
            box = QRect(at[0], at[last]).normalized();
        }
    } else if (CLB_Free_Curve()) {
        // A free curve limits an inner point only by its neighbours' petrol times, hence the full
        // plot height.
        box = QRect(QPoint(at[s - 1].x(), 0), QPoint(at[s + 1].x(), CLB_Plot_Height));
    } else {
        box = QRect(at[s - 1], at[s + 1]).normalized();
    }
    p.setPen(QPen(Blue, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
}

void Draw_Trace_Bins(QPainter& p)
{
    const int bins = std::min<int>(CLB_Learn_Count, CLB_Trace_Bins);
    for (int k = 0; k < bins; ++k) {
        const std::int32_t gas = Trace_Points[static_cast<std::size_t>(k)];
        // A gas time of 0 marks a bin with no value. Bin k stands for a petrol time of 10 * (k +
        // 1) µs, so bin 469 is drawn at 4700 µs.
        if (gas == 0)
            continue;
        const QPoint at(CLB_X_Of_Petrol(10 * (k + 1)), CLB_Y_Of_Gas(gas));
        Circle(p, at, 2, 4, Green);
        // Bins run from left to right, so the leftmost filled one can pull the minimum marker to
        // itself. The <= also lets a bin on the marker's own pixel column replace its height.
        if (Petrol_Time_Avg != 0 && at.x() <= CLB_Trace_Min_X) {
            CLB_Trace_Min_X = at.x();
            CLB_Trace_Min_Y = at.y();
        }
    }
}

void Draw_Points(QPainter& p, const std::vector<QPoint>& at)
{
    const int last = CLB_Last_Index();
    for (int i = 0; i <= last; ++i) {
        const QPoint c = at[static_cast<std::size_t>(i)];
        // A break point index of 0 means none is set, so point 0 is excluded. The wide discs come
        // before the ring and the red dot, which would otherwise be hidden; a later disc covers an
        // earlier one of the same size.
        if (i > 0 && i == CLB_Knik_Point)
            Circle(p, c, 3, 15, Qt::black);
        if (i == CLB_Selected_Point)
            Circle(p, c, 3, 15, Blue);
        // With the idle point at 4 and Idle_Point_Supported set, points 3 and 4 both get the olive
        // disc; without it, only point 4.
        if (i > 0 && CLB_Page().Idle_Lock
            && (i == CLB_Idle_Point || (Idle_Point_Supported && i + 1 == CLB_Idle_Point)))
            Circle(p, c, 3, 15, Olive);
        Circle(p, c, 7, 2, Qt::black);
        Circle(p, c, 3, 6, Red);
    }
}

void Draw_MAP_Table(QPainter& p, const std::array<std::int32_t, MAP_Points_Count>& table, const QColor& colour)
{
    const int cells = CLB_MAP_Cells();
    bool seen_first = false;
    std::optional<QPoint> previous;
    for (int i = 0; i < cells; ++i) {
        const std::int32_t value = table[static_cast<std::size_t>(i)];
        if (value == 0)
            continue;
        // Table values count 10 µs each: 470 becomes 4700 µs on the petrol axis.
        const QPoint at(CLB_X_Of_Petrol(value * 10), CLB_Y_Of_Press(Cell_Pressure(i, cells)));
        if (i == 0)
            Circle(p, at, 5, 2, Blue);
        else
            Circle(p, at, 5, 1, Qt::black);
        if (!Map_Ctrl_Supported)
            continue;
        // The first cell is often off the line; the join starts at the second.
        if (!seen_first) {
            // This skips the first filled cell, not cell 0 as such: if cell 0 is empty, cell 1 is
            // the one left out of the join.
            seen_first = true;
            continue;
        }
        // Empty cells do not reset previous, so the line bridges a gap between two filled cells.
        if (previous)
            Line(p, *previous, at, colour, 2);
        Circle(p, at, 2, 4, colour);
        previous = at;
    }
}

void Draw_MAP_Pairs(QPainter& p)
{
    const int cells = CLB_MAP_Cells();
    int count = 0;
    bool first = true;
    for (int i = 0; i < cells; ++i) {
        const std::int32_t gas = MAP_Points_Gas[static_cast<std::size_t>(i)];
        const std::int32_t petrol = MAP_Points_Petrol[static_cast<std::size_t>(i)];
        if (gas == 0 || petrol == 0)
            continue;
        // The difference is in steps of 10 µs, so the limit is 1 ms: 620 against 500 differs by
        // 1.2 ms and qualifies, provided the gas table's time also lies beyond curve point 2.
        const bool suspicious = gas * 10 > CLB_Petrol_Point[2] && std::abs(gas - petrol) > 100;
        if (suspicious) {
            // The first such pair is not counted: three of them show 2, and a single one shows no
            // count at all.
            if (!first)
                ++count;
            first = false;
        }
        const int y = CLB_Y_Of_Press(Cell_Pressure(i, cells));
        const int a = CLB_X_Of_Petrol(gas * 10), b = CLB_X_Of_Petrol(petrol * 10);
        Line(p, {std::min(a, b) + 3, y}, {std::max(a, b) - 3, y}, suspicious ? Blue : QColor(Qt::black),
             suspicious ? 2 : 1);
    }
    // The pair lines above are drawn for everyone; only the texts depend on the service display,
    // and Settings may be null.
    if (!Settings || !Settings->Service_Display)
        return;
    p.setFont(Chart_Font(14));
    p.setPen(Blue);
    const auto text = [&p](int y, const QString& s) { p.drawText(QRect(5, y, 1000, 1000), Qt::AlignLeft | Qt::AlignTop, s); };
    const QString counted = Lang_Text(QStringLiteral("Image_CLB_Pair_GP")) + QStringLiteral(" : ") + QString::number(count);
    const bool auto_corr = Configuration.Auto_Corr_MAP;
    if (count > 0 && auto_corr) {
        text(5, Lang_Text(QStringLiteral("Image_CLB_Pair_Auto")));
        text(25, counted);
    } else if (count > 0) {
        text(5, counted);
    } else if (auto_corr) {
        text(5, Lang_Text(QStringLiteral("Image_CLB_Pair_Auto")));
    }
}

}  // namespace

// Returns the dividend that a gas time in µs turns into a speed: 120000000 / 20000 gives 6000
// R.P.M. no_sequent is tested first, so mono has no effect with it, and petrol_pass matters only
// there.
double CLB_Trace_RPM_Constant(bool no_sequent, bool mono, bool petrol_pass)
{
    if (no_sequent)
        return petrol_pass ? 60000000.0 : 30000000.0;
    return mono ? 30000000.0 : 120000000.0;
}

namespace {

void Draw_Trace_Texts(QPainter& p, QPoint live)
{
    const int h = CLB_Plot_Height;
    // Pixel rows grow downward, so a smaller y is a higher value and the marker only climbs here.
    // The test for 0 also protects the division below. The text is stored with the marker, because
    // later drawings show it without computing it again.
    if (live.y() < CLB_Trace_Max_Y && Gas_Time_Avg != 0 && Petrol_Time_Avg > 10000) {
        CLB_Trace_Max_Y = live.y();
        CLB_Trace_Max_X = live.x();
        CLB_Trace_Max_Text =
            QStringLiteral("Max R.P.M. = ") + QString::number(Float_To_Int(
            CLB_Trace_RPM_Constant(Configuration.NoSequentInject, Configuration.MonoInject,
                                   Configuration.Petrol_Pass_ON) /
            Gas_Time_Avg));
    }
    // The minimum marker only moves left. Outside work mode 4 its height becomes h - 17, the
    // label's row, which the dot test below reads as having no dot.
    if (live.x() < CLB_Trace_Min_X && Petrol_Time_Avg != 0) {
        CLB_Trace_Min_X = live.x();
        if (Work_Mode != 4)
            CLB_Trace_Min_Y = h - 17;
    }
    if (CLB_Trace_Min_X != 0)
        Line(p, {CLB_Trace_Min_X, CLB_Trace_Min_Y}, {CLB_Trace_Min_X, h}, Olive, 2);
    p.setFont(Chart_Font(10));
    if (!CLB_Trace_Max_Text.isEmpty()) {
        const QPoint max(CLB_Trace_Max_X, CLB_Trace_Max_Y);
        Line(p, max, {max.x(), h}, Blue, 2);
        Circle(p, max, 3, 6, Blue);
        Text(p, max.x() - 125, max.y() + 5, CLB_Trace_Max_Text, Blue, Qt::white);
    }
    if (CLB_Trace_Min_Y != h - 17)
        Circle(p, {CLB_Trace_Min_X, CLB_Trace_Min_Y}, 3, 6, Olive);
    const std::int32_t min_petrol = CLB_Petrol_Of_X(CLB_Trace_Min_X);
    // Whole-number division cuts to tenths instead of rounding: 4789 µs gives 47 and is shown as
    // 4.7 ms.
    Text(p, CLB_Trace_Min_X + 2, h - 17,
         QStringLiteral("Min petrol = ") + QString::number((min_petrol / 100) / 10.0, 'f', 1) + QStringLiteral(" ms"),
         Olive, Qt::white);
}

}  // namespace

QImage CLB_Render_Axes()
{
    // QImage is null at zero size and cannot be painted on, so each side is at least one pixel.
    QImage image(std::max(CLB_Image_Width, 1), std::max(CLB_Image_Height, 1), QImage::Format_RGB32);
    image.fill(Money_Green);
    QPainter p(&image);
    const int w = CLB_Image_Width, h = CLB_Image_Height;
    const int pw = CLB_Plot_Width, ph = CLB_Plot_Height;
    p.fillRect(QRect(0, ph + CLB_Margin_Y, w, h - (ph + CLB_Margin_Y)), Yellow);
    p.setFont(Chart_Font(10));

    const QString title = Lang_Text_Menu(CLB_Page().Map_View ? QStringLiteral("Image_CLB_Petrol_Press")
                                                      : QStringLiteral("Image_CLB_Petrol_Gas"));
    // Centres the title by counting 8 pixels per character: 20 characters in a width of 600 start
    // at 220.
    const int title_x = (w - 8 * static_cast<int>(title.size())) / 2;
    if (CLB_Page().Map_View)
        Text(p, title_x, 3, title, Qt::white, Teal);
    else
        Text(p, title_x, 3, title, Qt::black, Yellow);

    // The second condition keeps a range of 0 from producing a label, since 0 <= 0 would let the
    // loop run once.
    for (std::int32_t petrol = 0; petrol <= CLB_Petrol_Range && CLB_Petrol_Range > 0; petrol += 5000) {
        const QString ms = QString::number(petrol / 1000);
        // Moves the label left by about half its width, at 8 pixels a digit, to centre it under
        // its petrol time.
        Text(p, CLB_X_Of_Petrol(petrol) + CLB_Margin_X - (ms.size() == 1 ? 4 : 8), ph + 23, ms, Qt::black, Yellow);
    }

    const QColor band = CLB_Page().Map_View ? Teal : Lime;
    const QColor ink = CLB_Page().Map_View ? QColor(Qt::white) : QColor(Qt::black);
    p.fillRect(QRect(0, CLB_Margin_Y, CLB_Margin_X, ph), band);
    p.fillRect(QRect(pw + CLB_Margin_X, CLB_Margin_Y, w - (pw + CLB_Margin_X), ph), band);
    const auto side_labels = [&](int y, QString label, int left_x, int right_x) {
        // The leading space lines up one-character labels with two-digit ones.
        if (label.size() == 1)
            label.prepend(QLatin1Char(' '));
        Text(p, left_x, y + CLB_Margin_Y - 8, label, ink, band);
        Text(p, right_x, y + CLB_Margin_Y - 8, label, ink, band);
    };
    if (CLB_Page().Map_View) {
        for (const int pressure : {50, 100, 150})
            side_labels(CLB_Y_Of_Press(pressure), QString::number(pressure / 100.0, 'g'), 1, pw + 25);
    } else {
        for (std::int32_t gas = 5000; gas < CLB_Gas_Range; gas += 5000)
            side_labels(CLB_Y_Of_Gas(gas), QString::number(gas / 1000), 4, pw + 28);
    }

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);
    return image;
}

namespace {

// The map control's proposed gas points, while its question is open.
void Draw_Map_Ctrl_Proposal(QPainter& p, int last)
{
    const auto end = Map_Ctrl_Gas_Point.begin() + last + 1;
    // All zeros means there is no proposal to show.
    if (std::all_of(Map_Ctrl_Gas_Point.begin(), end, [](std::int32_t gas) { return gas == 0; }))
        return;
    std::vector<QPoint> at;
    for (int i = 0; i <= last; ++i)
        at.emplace_back(CLB_X_Of_Petrol(CLB_Petrol_Point[static_cast<std::size_t>(i)]),
                        CLB_Y_Of_Gas(Map_Ctrl_Gas_Point[static_cast<std::size_t>(i)]));
    p.setPen(QPen(Fuchsia, 2));
    p.drawPolyline(at.data(), static_cast<int>(at.size()));
    for (int i = 1; i <= last; ++i)
        Circle(p, at[static_cast<std::size_t>(i)], 3, 4, Fuchsia);
}

}  // namespace

QImage CLB_Render_Plot()
{
    const int w = CLB_Plot_Width, h = CLB_Plot_Height;
    QImage image(std::max(w, 1), std::max(h, 1), QImage::Format_RGB32);
    image.fill(Money_Green);
    QPainter p(&image);
    // Blended edge pixels would not match the curve and dot colours that the page reads back under
    // the cursor.
    p.setRenderHint(QPainter::Antialiasing, false);

    const int last = CLB_Last_Index();
    std::vector<QPoint> at;
    for (int i = 0; i <= last; ++i)
        at.emplace_back(CLB_X_Of_Petrol(CLB_Petrol_Point[static_cast<std::size_t>(i)]),
                        CLB_Y_Of_Gas(CLB_Gas_Point[static_cast<std::size_t>(i)]));

    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(0, 0, w - 1, h - 1);

    if (Settings && Settings->CLB_View_Grid)
        Draw_Grid(p);
    Draw_Selection(p, at);
    // The bins go under the curve, and must run before Draw_Trace_Texts so that a minimum they
    // find is drawn in the same image.
    if (CLB_Page().Trace_On)
        Draw_Trace_Bins(p);
    Draw_Map_Ctrl_Proposal(p, last);

    p.setPen(QPen(Rose, 2));
    p.drawPolyline(at.data(), static_cast<int>(at.size()));
    Draw_Points(p, at);

    if (CLB_Page().Map_View) {
        // The table drawn second covers the first where they meet.
        if (CLB_Page().Map_Petrol_On_Top) {
            Draw_MAP_Table(p, MAP_Points_Gas, Lime);
            Draw_MAP_Table(p, MAP_Points_Petrol, Yellow);
        } else {
            Draw_MAP_Table(p, MAP_Points_Petrol, Yellow);
            Draw_MAP_Table(p, MAP_Points_Gas, Lime);
        }
        if (Map_Ctrl_Supported)
            Draw_MAP_Pairs(p);
    }

    // The live position shares the petrol axis in both views; only its height switches between
    // pressure and gas time.
    const QPoint live(CLB_X_Of_Petrol(Petrol_Time_Avg),
                      CLB_Page().Map_View ? CLB_Y_Of_Press(PressureCollector_Current) : CLB_Y_Of_Gas(Gas_Time_Avg));
    Circle(p, live, 3, 6, CLB_Page().Map_View ? Teal : Green);
    Circle(p, live, 7, 2, Qt::white);

    if (CLB_Page().Trace_On)
        Draw_Trace_Texts(p, live);
    return image;
}
