// The oscilloscope's arithmetic and drawing: geometry and time base from the
// picture, points held inside the plot, scrolling, replay of one or two files,
// the value texts, and pixels of the drawn plot and axes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "config/configuration_record.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_draw.h"

namespace {

class OSC_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = Settings;
        Settings = &settings;
        saved_config_ = Configuration;
        OSC_Reset();
        Live_Data_Reset();
        Configuration.Liambda_Type = QStringLiteral("0 - 1 V");
        Configuration.Liambda_Scale = 5;
        ASSERT_EQ(OSC_Set_Geometry(767, 305), 303);
        OSC_Set_Time_Base(1);
        OSC_Create_Sets();
    }
    void TearDown() override
    {
        OSC_Reset();
        Live_Data_Reset();
        Configuration = saved_config_;
        Settings = previous_;
    }

    // y of a plot pixel inside the image.
    static int Image_Y(int plot_y) { return OSC_Plot_Top + plot_y; }

    Settings_Class settings;
    Settings_Class* previous_ = nullptr;
    Configuration_Class saved_config_;
};

TEST_F(OSC_Test, Design_Picture_Gives_A_642_By_270_Plot_Of_18_Rows)
{
    EXPECT_EQ(OSC_Plot_Width, 642);
    EXPECT_EQ(OSC_Plot_Height, 270);
    EXPECT_EQ(OSC_Rows, 18);
    EXPECT_EQ(OSC_Plot_Right(), 697);
    EXPECT_EQ(OSC_Plot_Bottom(), 290);
    EXPECT_EQ(OSC_Grid_X[0], 64);
    EXPECT_EQ(OSC_Grid_X[8], 577);
    // A picture too small for a row still has one, and a plot as wide as the grid.
    EXPECT_EQ(OSC_Set_Geometry(10, 10), 48);
    EXPECT_EQ(OSC_Rows, 1);
    EXPECT_EQ(OSC_Plot_Width, OSC_Grid_Columns);
}

TEST_F(OSC_Test, Time_Base_By_Grid_Step_Stays_In_Its_Table)
{
    struct Case {
        int position;
        int stored;
        int capacity;
        double px;
    };
    for (const Case c : {Case{1, 1, 10, 64.2}, Case{2, 2, 20, 32.1}, Case{4, 4, 100, 6.42}, Case{7, 7, 1000, 0.642},
                         Case{0, 1, 10, 64.2}, Case{-5, 1, 10, 64.2}, Case{8, 7, 1000, 0.642}}) {
        OSC_Set_Time_Base(c.position);
        EXPECT_EQ(Settings->OSC_Step_Grid, c.stored) << c.position;
        EXPECT_EQ(OSC_Capacity, c.capacity) << c.position;
        EXPECT_NEAR(OSC_Px_Per_Sample, c.px, 1e-9) << c.position;
    }
}

TEST_F(OSC_Test, Points_Are_Held_Inside_The_Plot)
{
    const double rpm_scale = OSC_Set_1[OSC_RPM].Scale;
    EXPECT_DOUBLE_EQ(rpm_scale, 270.0 / 8000);
    struct Case {
        double plotted;
        std::int32_t y;
    };
    for (const Case c : {Case{4000, 135}, Case{0, 270}, Case{8000, 0}, Case{9000, 0}, Case{-100, 270}, Case{1e12, 0},
                         Case{-1e12, 270}, Case{29.0 * 8000 / 270 + 1, 270 - 29}})
        EXPECT_EQ(OSC_Point(c.plotted, rpm_scale), c.y) << c.plotted;
}

TEST_F(OSC_Test, Scales_Never_Divide_By_Zero)
{
    settings.OSC_Max_mls = 0;
    settings.OSC_Max_RPM = -5;
    settings.OSC_Max_Bar = 0;
    settings.OSC_Max_Deg = -550;
    OSC_Create_Sets();
    for (const OSC_Class& trace : OSC_Set_1)
        EXPECT_TRUE(std::isfinite(trace.Scale));
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_Gas].Scale, 270.0 / 100);
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_RPM].Scale, 270.0);
    EXPECT_TRUE(std::isfinite(OSC_Row_Deg));
}

TEST_F(OSC_Test, Lambda_Band_Lies_Under_Zero_Degrees_In_Both_Sets)
{
    EXPECT_NEAR(OSC_Row_Deg, 1550.0 / 180, 1e-9);
    EXPECT_EQ(OSC_Lambda_Band_Row(), 6);
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_Liambda].Scale, 90.0 / 500);
    EXPECT_DOUBLE_EQ(OSC_Set_2[OSC_Liambda].Scale, 90.0 / 500) << "replayed lambda in slot 2 has its scale too";
    settings.OSC_Max_Deg = 1;  // 3.06 degrees a row: the band reaches row 17
    OSC_Create_Sets();
    EXPECT_EQ(OSC_Lambda_Band_Row(), 17);
}

TEST_F(OSC_Test, Plotted_Values_Of_Temperatures_And_Lambda)
{
    EXPECT_EQ(OSC_Point(OSC_Plotted(OSC_TempVap, -550, false), OSC_Set_1[OSC_TempVap].Scale), 270)
        << "-55.0 °C is the bottom line";
    EXPECT_EQ(OSC_Point(OSC_Plotted(OSC_TempGas, 1000, true), OSC_Set_1[OSC_TempGas].Scale), 0);
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, false), 400);
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, true), 400);
    Configuration.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Configuration.Liambda_Scale = 3;
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, false), 0) << "0.80 V live is the bottom of this type";
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 100, false), 120);
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, true), 240) << "a file keeps the raw input";
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Differential, 150, false), 150);
}

TEST_F(OSC_Test, A_Full_Screen_Scrolls_One_Place_And_The_Newest_Point_Is_Last)
{
    for (int i = 1; i <= 12; ++i) {
        RPM_Current = 100 * i;
        OSC_Add_Sample();
    }
    EXPECT_EQ(OSC_Last_Index, 10);
    const OSC_Class& rpm = OSC_Set_1[OSC_RPM];
    // Samples 2..12 on screen.
    for (int k = 0; k <= 10; ++k)
        EXPECT_EQ(rpm.Points[static_cast<std::size_t>(k)], OSC_Point(100.0 * (k + 2), rpm.Scale)) << k;
    EXPECT_EQ(OSC_Sample_X[0], 0);
    EXPECT_EQ(OSC_Sample_X[10], 642);
}

TEST_F(OSC_Test, The_Longest_Time_Base_Scrolls_Inside_Its_1001_Points)
{
    OSC_Set_Time_Base(7);
    OSC_Create_Sets();
    for (int i = 0; i < 1002; ++i) {
        RPM_Current = i;
        OSC_Add_Sample();
    }
    EXPECT_EQ(OSC_Last_Index, 1000);
    EXPECT_EQ(OSC_Set_1[OSC_RPM].Points[1000], OSC_Point(1001, OSC_Set_1[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Sample_X[1000], 642);
}

struct OSC_Replay_Test : OSC_Test {
    QTemporaryDir dir;

    void Write_Samples(const QString& name, int count, int size_extra = 0)
    {
        QByteArray bytes;
        for (int n = 0; n < count; ++n) {
            OSC_Sample s{};
            s[OSC_Word_RPM] = static_cast<std::int16_t>(10 * n);
            s[OSC_Word_Liambda] = 50;
            s[OSC_Word_Collector] = 120;
            bytes += OSC_Sample_Encode(s);
        }
        bytes += QByteArray(size_extra, '\x01');
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    void Attach(int slot, const QString& name, int position = 0)
    {
        (slot == 1 ? OSC_File_1_Loaded : OSC_File_2_Loaded) = true;
        OSC_Slot_Files[static_cast<std::size_t>(slot - 1)] = {dir.path(), name, position};
    }
};

TEST_F(OSC_Replay_Test, Two_Files_Stop_Together_At_The_Shorter)
{
    OSC_Set_Time_Base(7);
    Write_Samples(QStringLiteral("a.osc"), 100);
    Write_Samples(QStringLiteral("b.osc"), 50);
    Attach(1, QStringLiteral("a.osc"));
    Attach(2, QStringLiteral("b.osc"));
    OSC_File_Slot = 1;
    const auto shown = OSC_Read_Files();
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)[OSC_Word_RPM], 0);
    EXPECT_EQ(OSC_Last_Index, 49);
    // Slot 1 begins after the shown sample; slot 2 at its position.
    EXPECT_EQ(OSC_Set_1[OSC_RPM].Points[0], OSC_Point(10, OSC_Set_1[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Set_2[OSC_RPM].Points[0], OSC_Point(0, OSC_Set_2[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Set_1[OSC_Collector].Points[0], OSC_Point(120, OSC_Set_1[OSC_Collector].Scale))
        << "manifold pressure is the last word of a sample";
    EXPECT_EQ(OSC_Set_2[OSC_Liambda].Points[0], OSC_Point(250, OSC_Set_2[OSC_Liambda].Scale));
}

TEST_F(OSC_Replay_Test, Positions_Short_Files_And_Vanished_Files)
{
    OSC_Set_Time_Base(7);
    Write_Samples(QStringLiteral("a.osc"), 100, 7);
    Attach(1, QStringLiteral("a.osc"), 95);
    OSC_File_Slot = 1;
    auto shown = OSC_Read_Files();
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)[OSC_Word_RPM], 950);
    EXPECT_EQ(OSC_Last_Index, 3) << "samples 96..99";
    EXPECT_EQ(OSC_Set_1[OSC_RPM].Points[3], OSC_Point(990, OSC_Set_1[OSC_RPM].Scale));

    struct Case {
        const char* what;
        int samples;
        int extra;
        int position;
    };
    for (const Case c : {Case{"shorter than one sample", 0, 15, 0}, Case{"position past the end", 10, 0, 10},
                         Case{"empty", 0, 0, 0}}) {
        Write_Samples(QStringLiteral("a.osc"), c.samples, c.extra);
        Attach(1, QStringLiteral("a.osc"), c.position);
        EXPECT_FALSE(OSC_Read_Files()) << c.what;
        EXPECT_EQ(OSC_Last_Index, -1) << c.what;
    }
    QFile::remove(dir.filePath(QStringLiteral("a.osc")));
    Write_Samples(QStringLiteral("b.osc"), 30);
    Attach(2, QStringLiteral("b.osc"));
    EXPECT_FALSE(OSC_Read_Files());
    EXPECT_EQ(OSC_Last_Index, -1) << "a vanished file ends both slots' screen";
}

TEST(OSC_Texts, Fixed_Format_Of_The_Value_Edits_And_Labels)
{
    struct Case {
        double value;
        int precision;
        int digits;
        const char* text;
    };
    for (const Case c : {Case{12.345, 3, 2, "12.30"}, Case{0.5, 3, 2, "0.50"}, Case{-55.0, 3, 1, "-55.0"},
                         Case{123.45, 3, 1, "123.0"}, Case{0, 3, 2, "0.00"}, Case{-0.001, 3, 2, "0.00"},
                         Case{1.7777, 2, 0, "2"}, Case{444.44, 4, 0, "444"}, Case{8000, 4, 0, "8000"},
                         Case{0.111, 3, 1, "0.1"}, Case{8.3, 4, 1, "8.3"}, Case{3276.7, 3, 1, "3.28E+003"}})
        EXPECT_EQ(OSC_Fixed(c.value, c.precision, c.digits).toStdString(), c.text) << c.value;
}

TEST(OSC_Texts, Value_Edits_By_Channel)
{
    const auto texts = OSC_Value_Texts({2500, 350, 1200, -125, 431, 95, 160, 45});
    const std::array<const char*, OSC_Channels> expected{"2500", "3.50", "12.00", "-12.5", "43.1", "0.95", "1.60", "0.45"};
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(texts[n].toStdString(), expected[n]) << n;
}

// Drawing.

QImage Blank_Picture()
{
    QImage image(767, 303, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

bool Has_Colour_Near(const QImage& image, int x, int y, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        if (image.pixelColor(x, y + dy) == colour)
            return true;
    return false;
}

void Only_View(std::initializer_list<int> channels)
{
    std::array<bool, OSC_Channels> flags{};
    for (int n : channels)
        flags[static_cast<std::size_t>(n)] = true;
    OSC_Set_View_Of(1, flags);
}

TEST_F(OSC_Test, Traces_Draw_In_Their_Colours_At_Their_Values)
{
    Only_View({OSC_RPM, OSC_TempVap});
    OSC_Start_Down = true;
    RPM_Current = 4000;  // half the RPM scale
    TempVap_Current = -550;  // the lowest temperature
    OSC_Add_Sample();
    QImage image = Blank_Picture();
    OSC_Draw(image);
    const QColor rpm = OSC_Channel_Table()[OSC_RPM].Colour;
    const QColor vap = OSC_Channel_Table()[OSC_TempVap].Colour;
    EXPECT_FALSE(Has_Colour_Near(image, OSC_Plot_Left + 30, Image_Y(135), rpm)) << "a single point is not drawn";

    OSC_Add_Sample();
    image = Blank_Picture();
    OSC_Draw(image);
    EXPECT_TRUE(Has_Colour_Near(image, OSC_Plot_Left + 30, Image_Y(135), rpm)) << "the plot's middle";
    EXPECT_TRUE(Has_Colour_Near(image, OSC_Plot_Left + 30, Image_Y(270), vap)) << "the bottom line";
    EXPECT_FALSE(Has_Colour_Near(image, OSC_Plot_Left + 100, Image_Y(135), rpm)) << "nothing past the newest point";
    EXPECT_EQ(image.pixelColor(OSC_Plot_Left - 1, Image_Y(135)), QColor(Qt::white)) << "the plot stays in its place";

    settings.OSC_View_RPM = false;  // a view flag off hides its trace
    image = Blank_Picture();
    OSC_Draw(image);
    EXPECT_FALSE(Has_Colour_Near(image, OSC_Plot_Left + 30, Image_Y(135), rpm));
}

TEST_F(OSC_Test, Grid_Follows_Its_Switch)
{
    Only_View({});
    const auto dark_in_row = [](const QImage& image, int y) {
        int n = 0;
        for (int x = OSC_Plot_Left; x < OSC_Plot_Right(); ++x)
            n += image.pixelColor(x, y) == QColor(Qt::black);
        return n;
    };
    QImage image = Blank_Picture();
    OSC_Draw(image);
    const int row_y = Image_Y(OSC_Plot_Height - 15 * 3);
    EXPECT_GT(dark_in_row(image, row_y), OSC_Plot_Width / 4) << "dotted";
    EXPECT_LT(dark_in_row(image, row_y), OSC_Plot_Width);
    int columns = 0;  // the eleven vertical lines, dotted too
    for (int x = OSC_Plot_Left; x < OSC_Plot_Right(); ++x) {
        bool dark = false;
        for (int y = row_y + 3; y < row_y + 12; ++y)
            dark = dark || image.pixelColor(x, y) == QColor(Qt::black);
        columns += dark;
    }
    EXPECT_EQ(columns, 11);
    settings.OSC_View_Grid = false;
    image = Blank_Picture();
    OSC_Draw(image);
    EXPECT_EQ(dark_in_row(image, row_y), 0);
}

TEST_F(OSC_Test, Axes_Mark_Lean_And_Rich_Below_Zero_Degrees)
{
    QImage image = Blank_Picture();
    OSC_Draw_Axes(image);
    const int x0 = OSC_Plot_Right() + 29;
    const auto count = [&](int row, int top, int bottom, auto&& match) {
        const int y = OSC_Plot_Bottom() - OSC_Row_Height * row;
        int n = 0;
        for (int yy = y + top; yy <= y + bottom; ++yy)
            for (int x = x0; x < x0 + 40 && x < image.width(); ++x)
                n += match(image.pixelColor(x, yy));
        return n;
    };
    const auto purple = [](const QColor& c) { return c.red() > c.green() + 40 && c.blue() > c.green() + 40; };
    const auto brown = [](const QColor& c) { return c.red() > c.blue() + 40 && c.red() > c.green() + 40; };
    const auto inked = [](const QColor& c) { return c != QColor(Qt::white); };
    EXPECT_GT(count(0, -6, 6, purple), 0) << "Lean";
    EXPECT_GT(count(6, -6, 6, purple), 0) << "Rich";
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(count(row, -3, 3, inked), 0) << "no label in the band, row " << row;
    EXPECT_GT(count(7, -6, 6, brown), 0) << "degrees from the first row above 0 °C";
    EXPECT_EQ(count(7, -6, 6, purple), 0);
    // The frame: a black line of width 2 left of the plot.
    EXPECT_EQ(image.pixelColor(20, 100), QColor(Qt::black));
}

}  // namespace
