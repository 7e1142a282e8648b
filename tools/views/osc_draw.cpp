#include "tools/views/osc_draw.h"

#include <QApplication>
#include <QFont>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include "frame/language.h"
#include "frame/settings.h"
#include "tools/osc_scope.h"

#include <algorithm>

namespace {

constexpr int Label_Height = 14;
constexpr int Label_Width = 40;

void Text(QPainter& p, int x, int y, const QString& text, const QColor& colour)
{
    p.setPen(colour);
    p.drawText(QRect(x, y, Label_Width, Label_Height), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
}

void Draw_Trace(QPainter& p, const OSC_Class& trace, const QColor& colour, bool solid)
{
    // A single point is not drawn.
    if (OSC_Last_Index < 1)
        return;
    p.setPen(QPen(colour, solid ? 2 : 1, solid ? Qt::SolidLine : Qt::DashDotLine));
    const int last = std::min(OSC_Last_Index, OSC_Max_Points - 1);
    QPolygon line(last + 1);
    for (int i = 0; i <= last; ++i)
        line.setPoint(i, OSC_Sample_X[static_cast<std::size_t>(i)], trace.Points[static_cast<std::size_t>(i)]);
    p.drawPolyline(line);
}

void Draw_Set(QPainter& p, const OSC_Set& set, int slot, bool solid)
{
    const std::array<bool, OSC_Channels> view = OSC_View_Of(slot);
    for (int n = 0; n < OSC_Channels; ++n)
        if (view[static_cast<std::size_t>(n)])
            Draw_Trace(p, set[static_cast<std::size_t>(n)], OSC_Channel_Table()[static_cast<std::size_t>(n)].Colour, solid);
}

}  // namespace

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
    const int bar_room = 22 - 2 - 1;
    const int deg_room = image_width - (right + 29);
    std::vector<OSC_Axis_Text> texts;
    Lang_Load();
    texts.push_back({1, 1, 24 - 1 - 2, Lang_Lookup_Menu(QStringLiteral("Text_mls")), ms_colour});
    texts.push_back({24, 1, rpm_room, Lang_Lookup_Menu(QStringLiteral("Text_RPM")), rpm_colour});
    texts.push_back({right + 2, 1, 25 - 2 - 2, Lang_Lookup_Menu(QStringLiteral("Text_Bar")), bar_colour});
    texts.push_back({right + 25, 1, image_width - (right + 25), Lang_Lookup_Menu(QStringLiteral("Text_Degree")),
                     deg_colour});
    const int rich_row = OSC_Lambda_Band_Row();
    for (int i = 0; i <= OSC_Rows; ++i) {
        const int y = bottom - OSC_Row_Height * i - 6;
        texts.push_back({1, y, ms_room, OSC_Fixed(i * OSC_Row_ms, 2, 0), ms_colour});
        texts.push_back({24, y, rpm_room, OSC_Fixed(i * OSC_Row_RPM, 4, 0), rpm_colour});
        texts.push_back({right + 2, y, bar_room, OSC_Fixed(i * OSC_Row_Bar, 3, 1), bar_colour});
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
    int pixels = base.pixelSize() > 0 ? base.pixelSize() : QFontInfo(base).pixelSize();
    // The labels are denser than the page's texts: a little smaller from the start.
    pixels = std::max(OSC_Axis_Font_Min_Pixels, pixels - 1);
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
        p.drawLine(17, y, 23, y);
        p.drawLine(right + 22, y, right + 28, y);
    }

    const std::vector<OSC_Axis_Text> texts = OSC_Axis_Texts(image.width());
    p.setFont(OSC_Axis_Font(QApplication::font(), texts));
    for (const OSC_Axis_Text& t : texts)
        Text(p, t.X, t.Y, t.Text, t.Colour);
}

void OSC_Draw(QImage& image)
{
    QImage plot(OSC_Plot_Width, OSC_Plot_Height + 1, QImage::Format_RGB32);
    plot.fill(Qt::white);
    {
        QPainter p(&plot);
        if (Settings->OSC_View_Grid) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            for (int k = 0; k <= OSC_Rows; ++k)
                p.drawLine(0, OSC_Plot_Height - OSC_Row_Height * k, OSC_Plot_Width - 1, OSC_Plot_Height - OSC_Row_Height * k);
            p.drawLine(0, 0, 0, OSC_Plot_Height);
            for (const std::int32_t x : OSC_Grid_X)
                p.drawLine(x, 0, x, OSC_Plot_Height);
            p.drawLine(OSC_Plot_Width - 1, 0, OSC_Plot_Width - 1, OSC_Plot_Height);
        }
        if (OSC_Start_Down) {
            Draw_Set(p, OSC_Set_1, 1, true);
        } else if (OSC_File_1_Loaded && OSC_File_2_Loaded) {
            Draw_Set(p, OSC_Set_1, 1, true);
            Draw_Set(p, OSC_Set_2, 2, false);
        } else if (OSC_File_1_Loaded) {
            Draw_Set(p, OSC_Set_1, 1, true);
        } else if (OSC_File_2_Loaded) {
            Draw_Set(p, OSC_Set_2, 2, true);
        }
    }
    QPainter p(&image);
    p.drawImage(OSC_Plot_Left, OSC_Plot_Top, plot);
}
