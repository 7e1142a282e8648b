// The status bar's port cell: "open" or "closed" stays readable whatever the
// port's name and the cell's size; a long name loses its middle first.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "frame/views/port_cell.h"
#include "platform/views/vcl_controls.h"

namespace {

const QString Long_Name = QStringLiteral("/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");

TEST(Port_Cell_Text, The_State_Stays_Whole_And_The_Name_Loses_Its_Middle_First)
{
    QFont font;
    font.setPixelSize(12);
    const QFontMetrics m(font);
    const QString ellipsis(QChar(0x2026));
    const struct {
        const char* name;
        QString text;
        int room;       // pixels
        bool whole;     // shown as it is
        bool keeps_start;  // the name's start is still shown
        QString ends_with;
    } cases[] = {
        {"short name, room enough", QStringLiteral("COM1 open"), 400, true, true, QStringLiteral("COM1 open")},
        {"long name, closed", Long_Name + QStringLiteral(" closed"), 200, false, true, QStringLiteral("port0 closed")},
        {"long name, German", Long_Name + QString::fromUtf8(" geöffnet"), 200, false, true,
         QString::fromUtf8("port0 geöffnet")},
        {"little room", Long_Name + QStringLiteral(" closed"), m.horizontalAdvance(QStringLiteral("xx closed")) + 2,
         false, false, QStringLiteral(" closed")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = Port_Cell_Text(c.text, m, c.room);
        EXPECT_LE(m.horizontalAdvance(shown), c.room) << shown.toStdString();
        EXPECT_TRUE(shown.endsWith(c.ends_with)) << shown.toStdString();
        EXPECT_EQ(shown == c.text, c.whole) << shown.toStdString();
        EXPECT_EQ(shown.contains(ellipsis), !c.whole) << shown.toStdString();
        EXPECT_EQ(shown.startsWith(c.text.left(4)), c.keeps_start) << shown.toStdString();
    }
    // Not even an ellipsis beside the state: the state alone.
    const QString bare = Port_Cell_Text(Long_Name + QStringLiteral(" closed"), m,
                                        m.horizontalAdvance(QStringLiteral("closed")) + 1);
    EXPECT_EQ(bare, QStringLiteral("closed"));
}

// The cell fits its whole text again at every size, and a text written into
// it by other means (a language applied, a view put back) is the one fitted.
TEST(Port_Cell_Text, A_Resized_Cell_Shows_Its_Whole_Text_Fitted_Again)
{
    Panel_Control cell;
    QFont font;
    font.setPixelSize(12);
    cell.setFont(font);
    cell.resize(120, 19);
    cell.show();  // a hidden widget is told of a resize only when shown
    const QString full = Long_Name + QStringLiteral(" closed");
    Show_Port_Cell(&cell, full);
    EXPECT_TRUE(cell.text().endsWith(QStringLiteral(" closed"))) << cell.text().toStdString();
    EXPECT_NE(cell.text(), full);
    EXPECT_EQ(cell.toolTip(), full);
    EXPECT_EQ(Port_Cell_Full_Text(&cell), full);

    cell.resize(2000, 19);
    EXPECT_EQ(cell.text(), full);
    EXPECT_TRUE(cell.toolTip().isEmpty());
    cell.resize(120, 19);
    EXPECT_TRUE(cell.text().endsWith(QStringLiteral(" closed")));

    cell.setText(QStringLiteral("COM7 open"));  // written by other means
    cell.resize(300, 19);
    EXPECT_EQ(cell.text(), QStringLiteral("COM7 open"));
    EXPECT_EQ(Port_Cell_Full_Text(&cell), QStringLiteral("COM7 open"));
}

// A text a little too wide is drawn a little smaller, so a short port name is
// never cut ("C…1 geschlossen" at the largest size); a long one still loses
// its middle, at a font no smaller than four fifths of the cell's own.
TEST(Port_Cell_Text, A_Text_A_Little_Too_Wide_Shows_Whole_In_A_Slightly_Smaller_Font)
{
    Panel_Control cell;
    QFont font;
    font.setPixelSize(40);
    cell.setFont(font);
    const QString german = QString::fromUtf8("COM1 geschlossen");
    const int full_width = QFontMetrics(font).horizontalAdvance(german);
    cell.resize(full_width * 92 / 100 + 2 * cell.margin() + 2 * cell.frameWidth(), 50);
    cell.show();
    Show_Port_Cell(&cell, german);
    EXPECT_EQ(cell.text(), german);
    EXPECT_LT(cell.font().pixelSize(), 40);
    EXPECT_GE(cell.font().pixelSize(), 32);

    Show_Port_Cell(&cell, Long_Name + QStringLiteral(" closed"));
    EXPECT_TRUE(cell.text().endsWith(QStringLiteral(" closed"))) << cell.text().toStdString();
    EXPECT_TRUE(cell.text().contains(QChar(0x2026))) << cell.text().toStdString();
    EXPECT_GE(cell.font().pixelSize(), 32);

    // Room again: the cell's own font comes back.
    Show_Port_Cell(&cell, QStringLiteral("COM1 open"));
    EXPECT_EQ(cell.font().pixelSize(), 40);
    // A new font of its own (a rescale) is the one it starts from.
    QFont larger;
    larger.setPixelSize(60);
    cell.setFont(larger);
    cell.resize(2000, 70);
    EXPECT_EQ(cell.font().pixelSize(), 60);
    EXPECT_EQ(cell.text(), QStringLiteral("COM1 open"));
}

}  // namespace
