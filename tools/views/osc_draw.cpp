#include "tools/views/osc_draw.h"

#include <QFont>
#include <QImage>
#include <QPainter>

#include "frame/language.h"
#include "frame/settings.h"
#include "tools/osc_scope.h"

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

void OSC_Draw_Axes(QImage& image)
{
    image.fill(Qt::white);
    QPainter p(&image);
    QFont font = p.font();
    font.setBold(true);
    p.setFont(font);
    const int right = OSC_Plot_Right();
    const int bottom = OSC_Plot_Bottom();

    p.setPen(QPen(Qt::black, 2));
    p.drawPolyline(QPolygon({QPoint(20, 20), QPoint(20, bottom + 10), QPoint(right + 25, bottom + 10),
                             QPoint(right + 25, 20)}));

    Lang_Load();
    const QColor ms_colour(0x5B, 0x7E, 0x38), rpm_colour(0, 0, 0xFF), bar_colour(0, 0x80, 0x80),
        deg_colour(0x80, 0, 0), lambda_colour(0x80, 0, 0x80);
    Text(p, 1, 1, Lang_Lookup_Menu(QStringLiteral("Text_mls")), ms_colour);
    Text(p, 24, 1, Lang_Lookup_Menu(QStringLiteral("Text_RPM")), rpm_colour);
    Text(p, right + 2, 1, Lang_Lookup_Menu(QStringLiteral("Text_Bar")), bar_colour);
    Text(p, right + 25, 1, Lang_Lookup_Menu(QStringLiteral("Text_Degree")), deg_colour);

    const int rich_row = OSC_Lambda_Band_Row();
    for (int i = 0; i <= OSC_Rows; ++i) {
        const int y = bottom - OSC_Row_Height * i;
        p.setPen(QPen(Qt::black, 1));
        p.drawLine(17, y, 23, y);
        p.drawLine(right + 22, y, right + 28, y);
        Text(p, 1, y - 6, OSC_Fixed(i * OSC_Row_ms, 2, 0), ms_colour);
        Text(p, 24, y - 6, OSC_Fixed(i * OSC_Row_RPM, 4, 0), rpm_colour);
        Text(p, right + 2, y - 6, OSC_Fixed(i * OSC_Row_Bar, 3, 1), bar_colour);
        const double degrees = i * OSC_Row_Deg;
        if (degrees >= 55)
            Text(p, right + 29, y - 6, OSC_Fixed(degrees - 55, 3, 0), deg_colour);
        else if (i == 0)
            Text(p, right + 29, y - 6, Lang_Lookup_Menu(QStringLiteral("Text_Lean")), lambda_colour);
        else if (i == rich_row)
            Text(p, right + 29, y - 6, Lang_Lookup_Menu(QStringLiteral("Text_Rich")), lambda_colour);
    }
    Lang_Release();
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
