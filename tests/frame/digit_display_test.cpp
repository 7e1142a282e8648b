#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QWidget>
#include <set>

#include "frame/views/digit_display.h"
#include "frame/views/main_digit_displays.h"

namespace {

struct Format_Case {
    const char* text;
    int cells;  // text cells, the point cell included
    int decimals;
    const char* shown;
    bool overflow = false;
};

TEST(Digit_Format, FixedAndWholeNumbers)
{
    const Format_Case cases[] = {
        {"7", 4, 2, "0P07"},
        {"123", 4, 2, "1P23"},
        {"125", 5, 2, " 1P25"},
        {"5", 5, 2, " 0P05"},
        {"0", 5, 1, "  0P0"},
        {"", 4, 2, "0P00"},
        // the minus sits directly before the first digit, a zero before a bare fraction
        {"-12", 5, 1, " -1P2"},
        {"-5", 4, 1, "-0P5"},
        {"-5", 5, 2, "-0P05"},
        {"-123", 5, 2, "-1P23"},
        // whole numbers are right-aligned with blanks
        {"42", 4, 0, "  42"},
        {"-5", 4, 0, "  -5"},
        {"9999", 4, 0, "9999"},
        {"-999", 4, 0, "-999"},
        {"", 3, 0, "   "},
        {"0042", 3, 0, "042"},  // only leading zeros fall off
        // what does not fit shows the overflow mark, never a wrong value
        {"12345", 4, 2, "-P--", true},
        {"-123", 4, 2, "-P--", true},  // 1.23 would lose the sign
        {"-5", 4, 2, "-P--", true},    // -0.05 needs five cells
        {"12345", 4, 0, "----", true},
        {"-1000", 4, 0, "----", true},
    };
    for (const Format_Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " cells " + std::to_string(c.cells) + " decimals " +
                     std::to_string(c.decimals));
        const QString shown = Digit_Format(QString::fromLatin1(c.text), c.cells, c.decimals);
        EXPECT_EQ(shown, QString::fromLatin1(c.shown));
        EXPECT_EQ(Digit_Overflowed(QString::fromLatin1(c.text), c.cells, c.decimals), c.overflow);
    }
}

struct Layout_Case {
    int width, height, pen_width, cells, decimals;
    Digit_Layout_Rec expected;
};

TEST(Digit_Layout, UnitsAndMargins)
{
    const Layout_Case cases[] = {
        // cells, decimals, unit, pitch, left margin, vertical unit, top margin
        {100, 40, 4, 4, 1, {5, 1, 3, 18, 12, 4, 8}},
        {120, 60, 12, 4, 0, {4, 0, 4, 24, 16, 4, 18}},
        {100, 40, 4, 2, 2, {4, 2, 4, 24, 12, 4, 8}},  // decimals >= cells: one digit before the point
        {50, 20, 0, 3, 0, {3, 0, 3, 18, 1, 2, 4}},     // pen width 0 draws one pixel and divides by 1
        {10, 5, 4, 4, 0, {4, 0, 0, 0, 5, 0, 2}},       // too small to draw: units stay at 0
    };
    for (const Layout_Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const Digit_Layout_Rec r = Digit_Layout(c.width, c.height, c.pen_width, c.cells, c.decimals);
        EXPECT_EQ(r.Cells, c.expected.Cells);
        EXPECT_EQ(r.Decimals, c.expected.Decimals);
        EXPECT_EQ(r.Unit, c.expected.Unit);
        EXPECT_EQ(r.Pitch, c.expected.Pitch);
        EXPECT_EQ(r.Left_Margin, c.expected.Left_Margin);
        EXPECT_EQ(r.Vertical_Unit, c.expected.Vertical_Unit);
        EXPECT_EQ(r.Top_Margin, c.expected.Top_Margin);
    }
}

TEST(Digit_Layout, PointCellIsNarrow)
{
    Digit_Layout_Rec layout;
    layout.Unit = 3;
    layout.Pitch = 18;
    const QString text = QStringLiteral(" 1P25");
    const int expected[] = {0, 18, 36, 45, 63};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Digit_Cell_Offset(text, layout, i), expected[i]) << i;
}

struct Change_Case {
    const char* last;
    const char* next;
    int cells;
    std::vector<Digit_Cell_Change> changes;
};

TEST(Digit_Changes, OnlyChangedCellsAreTouched)
{
    const Change_Case cases[] = {
        {"1P23", "1P23", 4, {}},
        {"1P23", "1P28", 4, {{3, u'3', u'8'}}},
        {"", " 1P2", 4, {{1, u' ', u'1'}, {2, u' ', u'P'}, {3, u' ', u'2'}}},
        {" 9P9", "10P0", 4, {{0, u' ', u'1'}, {1, u'9', u'0'}, {3, u'9', u'0'}}},
        {"  42", "   7", 4, {{2, u'4', u' '}, {3, u'2', u'7'}}},
    };
    for (const Change_Case& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " -> " + c.next);
        EXPECT_EQ(Digit_Changes(QString::fromLatin1(c.last), QString::fromLatin1(c.next), c.cells), c.changes);
    }
}

struct Legible_Case {
    const char* Name;
    int Width, Height, Pen, Cells, Decimals;
};

// Displays of the pages at their sizes: each keeps a digit's shape and
// strokes that leave their gaps open, whatever the image's proportions.
TEST(Digit_Legible_Layout, KeepsTheShapeOfADigitAndOpenStrokes)
{
    const Legible_Case cases[] = {
        {"wide and low (a live value of the Calibration page)", 116, 26, 6, 4, 2},
        {"wider still (a phase average of the AutoCalibration page)", 180, 56, 10, 4, 2},
        {"narrow and high (a cylinder of the General page)", 60, 100, 4, 4, 2},
        {"large (the engine speed of the General page)", 300, 96, 12, 4, 0},
        {"three times the Calibration page's", 348, 78, 18, 4, 2},
    };
    for (const Legible_Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const Digit_Legible_Rec legible = Digit_Legible_Layout(c.Width, c.Height, c.Pen, c.Cells, c.Decimals);
        const Digit_Layout_Rec& r = legible.Layout;
        ASSERT_GT(r.Unit, 0);
        ASSERT_GT(r.Vertical_Unit, 0);
        const double aspect = 6.0 * r.Vertical_Unit / (4.0 * r.Unit);
        EXPECT_GE(aspect, Digit_Min_Aspect - 0.35);  // whole pixels: within a unit of the bound
        EXPECT_LE(aspect, Digit_Max_Aspect + 0.35);
        EXPECT_TRUE(Digit_Strokes_Legible(r, legible.Pen_Width));
        EXPECT_LE(legible.Pen_Width, c.Pen);
        // Everything drawn stays on the image, centred.
        const int grid = 6 * (c.Cells + (c.Decimals > 0 ? 1 : 0)) - 2 - (c.Decimals > 0 ? 3 : 0);
        EXPECT_GE(r.Left_Margin, 0);
        EXPECT_LE(r.Left_Margin + grid * r.Unit, c.Width);
        EXPECT_GE(r.Top_Margin, 0);
        EXPECT_LE(r.Top_Margin + 6 * r.Vertical_Unit, c.Height);
    }
}

// The picture of one text on an image of the Calibration page's live values.
QImage Calibration_Digits(const QString& text)
{
    Image_Control image;
    image.resize(116, 26);
    ZelmarGAS_Class display;
    display.Set_Layout(Digit_Clear_Legible(&image, 6, Qt::black, Qt::white, 4, 2));
    Digit_Show(&image, display, text);
    return image.Picture();
}

int Pixels_Apart(const QImage& a, const QImage& b)
{
    int apart = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            apart += a.pixel(x, y) != b.pixel(x, y);
    return apart;
}

TEST(Digit_Legible_Layout, ThreeSixAndEightLookApart)
{
    const QImage three = Calibration_Digits(QStringLiteral("333"));
    const QImage six = Calibration_Digits(QStringLiteral("666"));
    const QImage eight = Calibration_Digits(QStringLiteral("888"));
    // Each of the three digits differs from the others by strokes of its own.
    EXPECT_GT(Pixels_Apart(three, eight), 30);
    EXPECT_GT(Pixels_Apart(six, eight), 30);
    EXPECT_GT(Pixels_Apart(three, six), 30);
}

TEST(Digit_Keep_Aspect, ALayoutOfAGoodShapeStaysAsItIs)
{
    const Digit_Layout_Rec r = Digit_Layout(120, 60, 4, 2, 0);  // unit 11, vertical unit 8: too flat
    const Digit_Layout_Rec kept = Digit_Keep_Aspect(r, 120, 60, 2, 0);
    EXPECT_EQ(kept.Vertical_Unit, 8);
    EXPECT_EQ(kept.Unit, 9);  // 6 x 8 / (4 x 1.3)
    EXPECT_EQ(kept.Pitch, 54);
    EXPECT_EQ(kept.Left_Margin, (120 - 10 * 9) / 2);
    const Digit_Layout_Rec shapely = Digit_Layout(80, 60, 1, 2, 0);  // unit 7, vertical unit 9
    EXPECT_EQ(Digit_Keep_Aspect(shapely, 80, 60, 2, 0).Unit, shapely.Unit);
    EXPECT_EQ(Digit_Keep_Aspect(shapely, 80, 60, 2, 0).Vertical_Unit, shapely.Vertical_Unit);
}

// A 120 x 60 image with two whole-number cells, pen 4:
// unit 11, pitch 66, left margin 5, vertical unit 8, top margin 6.
class Digit_Drawing : public ::testing::Test {
protected:
    void SetUp() override
    {
        image.resize(120, 60);
        display.Set_Layout(Digit_Clear(&image, 4, red, white, 2, 0));
        ASSERT_EQ(display.Unit, 11);
        ASSERT_EQ(display.Left_Margin, 5);
        ASSERT_EQ(display.Vertical_Unit, 8);
        ASSERT_EQ(display.Top_Margin, 6);
    }
    // Pixel at grid point (gx, gy) of a cell.
    QColor At(int cell, double gx, double gy)
    {
        const int x = int(gx * display.Unit) + cell * display.Pitch + display.Left_Margin;
        const int y = int(gy * display.Vertical_Unit) + display.Top_Margin;
        return image.Picture().pixelColor(x, y);
    }

    const QColor red{255, 0, 0};
    const QColor white{255, 255, 255};
    Image_Control image;
    ZelmarGAS_Class display;
};

TEST_F(Digit_Drawing, ClearFillsAndSetsPen)
{
    EXPECT_EQ(image.Pen_Colour, red);
    EXPECT_EQ(image.Pen_Width, 4);
    EXPECT_EQ(image.Brush_Colour, white);
    EXPECT_EQ(image.Picture().pixelColor(60, 30), white);
}

TEST_F(Digit_Drawing, DrawsErasesAndSkipsUnchangedCells)
{
    Digit_Show(&image, display, QStringLiteral("1"));
    EXPECT_EQ(display.Last_Drawn, QStringLiteral(" 1"));
    EXPECT_EQ(At(1, 2, 3), red);    // the one's upright
    EXPECT_EQ(At(1, 0, 4.5), white); // where only an eight has a stroke
    EXPECT_EQ(At(0, 2, 3), white);   // the blank cell

    Digit_Show(&image, display, QStringLiteral("8"));
    EXPECT_EQ(At(1, 0, 4.5), red);

    Digit_Show(&image, display, QStringLiteral("1"));
    EXPECT_EQ(At(1, 0, 4.5), white);  // the eight was erased
    EXPECT_EQ(At(1, 2, 3), red);      // and the one drawn over it

    // The same text again draws nothing: a mark on the glyph survives.
    const int x = 2 * display.Unit + display.Pitch + display.Left_Margin;
    const int y = 3 * display.Vertical_Unit + display.Top_Margin;
    image.Picture().setPixelColor(x, y, Qt::green);
    Digit_Show(&image, display, QStringLiteral("1"));
    EXPECT_EQ(image.Picture().pixelColor(x, y), QColor(Qt::green));
}

// A value marked as outside its range puts the image's font in italics: its
// digits lean, and upright again they leave no trace of the slant.
TEST_F(Digit_Drawing, An_Italic_Image_Slants_Its_Digits_And_Upright_Again_Leaves_No_Trace)
{
    Digit_Show(&image, display, QStringLiteral("1"));
    const QImage upright = image.Picture().copy();
    EXPECT_EQ(At(1, 2, 0), red);  // the one's top, upright

    QFont font = image.font();
    font.setItalic(true);
    image.setFont(font);
    Digit_Show(&image, display, QStringLiteral("1"));
    EXPECT_EQ(At(1, 2, 3), red);    // its middle stays
    EXPECT_EQ(At(1, 2, 0), white);  // its top leans right
    EXPECT_EQ(At(1, 2.75, 0), red);

    font.setItalic(false);
    image.setFont(font);
    Digit_Show(&image, display, QStringLiteral("1"));
    EXPECT_EQ(image.Picture(), upright);
}

TEST_F(Digit_Drawing, OverflowShowsDashes)
{
    Digit_Show(&image, display, QStringLiteral("123"));
    EXPECT_EQ(display.Last_Drawn, QStringLiteral("--"));
    EXPECT_EQ(At(0, 2, 3), red);
    EXPECT_EQ(At(1, 2, 3), red);
    EXPECT_EQ(At(0, 2, 1), white);
}

TEST_F(Digit_Drawing, RedrawGreysOutAndKeepsThePen)
{
    Digit_Show(&image, display, QStringLiteral("7"));
    const QColor grey(128, 128, 128);
    Digit_Redraw(&image, display, grey);
    EXPECT_EQ(At(1, 2, 0), grey);
    EXPECT_EQ(image.Pen_Colour, red);
    Digit_Redraw(&image, display, image.Pen_Colour);
    EXPECT_EQ(At(1, 2, 0), red);
}

TEST(Digit_Drawing_Without_Image, OnlyFormats)
{
    ZelmarGAS_Class display;
    display.Set_Layout(Digit_Layout(0, 0, 4, 3, 2));
    Digit_Show(nullptr, display, QStringLiteral("7"));
    EXPECT_EQ(display.Last_Drawn, QStringLiteral("0P07"));
}

TEST(Digit_Create_All, TableAndWindow)
{
    const auto list = Digit_Display_List();
    EXPECT_EQ(list.size(), 39u);
    std::set<QString> displays, images;
    for (const auto& entry : list) {
        displays.insert(entry.Display);
        images.insert(entry.Image);
    }
    EXPECT_EQ(displays.size(), list.size());
    EXPECT_EQ(images.size(), list.size());

    QWidget window;
    auto* rpm = new Image_Control(&window);
    rpm->setObjectName(QStringLiteral("Image_GEN_RPM"));
    rpm->resize(120, 60);
    auto* petrol = new Image_Control(&window);
    petrol->setObjectName(QStringLiteral("Image_CLB_Petrol"));
    petrol->resize(100, 40);
    auto* label = new QLabel(&window);
    label->setObjectName(QStringLiteral("Label_ACB_Liambda"));

    Digit_GEN_RPM.Last_Drawn = QStringLiteral("1234");
    Digit_Create_All(&window);

    EXPECT_TRUE(Digit_GEN_RPM.Last_Drawn.isEmpty());
    EXPECT_EQ(Digit_GEN_RPM.Cells, 4);
    // The layout table's unit 4 comes with a pen of 12 that closes every gap:
    // the display takes the legible pen 3, whose unit is 5 (kept in shape).
    EXPECT_EQ(Digit_GEN_RPM.Unit, 5);
    EXPECT_EQ(rpm->Pen_Width, 3);
    EXPECT_EQ(rpm->Pen_Colour, QColor(0, 0, 255));
    EXPECT_EQ(rpm->Picture().pixelColor(1, 1), Digit_Face_Colour());
    EXPECT_EQ(Digit_CLB_Petrol.Cells, 5);
    EXPECT_EQ(Digit_CLB_Petrol.Decimals, 2);
    EXPECT_EQ(petrol->Picture().pixelColor(1, 1), QColor(255, 255, 0));
    // A display without an image still formats.
    EXPECT_EQ(Digit_GEN_Power.Cells, 5);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(128, 0, 128));
    EXPECT_EQ(label->palette().color(QPalette::Window), QColor(0, 255, 255));
}

}  // namespace
