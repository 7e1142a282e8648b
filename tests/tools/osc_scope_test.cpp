// The oscilloscope's arithmetic and drawing: geometry and time base from the
// picture, points held inside the plot, scrolling, replay of one or two files,
// the value texts, and pixels of the drawn plot and axes.
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "record/configuration_record.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_draw.h"

namespace {

// The scope works on global state, so this fixture points Settings at its own member, saves
// Configuration and resets the samples and live values around each test. A test may therefore
// change settings and globals freely, as long as it goes through this SetUp and TearDown.
class OSC_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous_ = Settings;
        Settings = &settings;
        saved_config_ = Configuration;
        OSC_Reset();
        Live_Data_Reset();
        // With this lambda type and a scale of 5, a lambda value of 100 is plotted as 500 and one
        // of 80 as 400. Several expected numbers below rest on that.
        Configuration.Liambda_Type = QStringLiteral("0 - 1 V");
        Configuration.Liambda_Scale = 5;
        // The geometry comes before the sets, because their scales are derived from the plot
        // height. The height given back is cut to whole rows: 18 rows of 15 pixels plus 33 around
        // them make 303 of the 305 offered.
        ASSERT_EQ(OSC_Set_Geometry(767, 305), 303);
        OSC_Set_Time_Base(1);
        OSC_Create_Sets();
    }
    void TearDown() override
    {
        // The resets run while Settings still points at the member. The old pointer must be back
        // before the fixture is destroyed, or Settings would dangle.
        OSC_Reset();
        Live_Data_Reset();
        Configuration = saved_config_;
        Settings = previous_;
    }

    // y of a plot pixel inside the image.
    static int Image_Y(int plot_y) { return OSC_Plot_Top + plot_y; }

    // Used with its default values unless a test changes them; the expected scales count on these
    // defaults, such as a full scale of 8000 for RPM and 1000 tenths of a degree for temperature.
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
    // Grid positions are cut down, not rounded: a step is 64.2 pixels, so the first line is at 64
    // and the ninth, at 577.8, is at 577.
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
    // Pixels per sample are the plot width divided by the capacity, 642 / 100 = 6.42 at position
    // 4. Positions outside 1 to 7 go to the nearer end, and the corrected position is written back
    // to Settings.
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
    // Pixel y grows downwards, so 4000 at 270 / 8000 is 135 above the bottom and 0 lies at 270.
    // For 1e12 the product is about 3.4e10, beyond 32 bits, so it must be limited before it
    // becomes an integer. The last case lands at 29.03, just over a whole pixel, so rounding noise
    // cannot move it.
    for (const Case c : {Case{4000, 135}, Case{0, 270}, Case{8000, 0}, Case{9000, 0}, Case{-100, 270}, Case{1e12, 0},
                         Case{-1e12, 270}, Case{29.0 * 8000 / 270 + 1, 270 - 29}})
        EXPECT_EQ(OSC_Point(c.plotted, rpm_scale), c.y) << c.plotted;
}

TEST_F(OSC_Test, Scales_Never_Divide_By_Zero)
{
    // The limits are chosen to hit the divisors: zero, a negative value, and -550, which makes the
    // temperature span from -55.0 °C empty.
    settings.OSC_Max_mls = 0;
    settings.OSC_Max_RPM = -5;
    settings.OSC_Max_Bar = 0;
    settings.OSC_Max_Deg = -550;
    OSC_Create_Sets();
    for (const OSC_Class& trace : OSC_Set_1)
        EXPECT_TRUE(std::isfinite(trace.Scale));
    // A full scale of zero or less counts as 1. The gas trace is plotted in hundredths, so its
    // divisor becomes 100, while for RPM it is 1.
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_Gas].Scale, 270.0 / 100);
    EXPECT_DOUBLE_EQ(OSC_Set_1[OSC_RPM].Scale, 270.0);
    EXPECT_TRUE(std::isfinite(OSC_Row_Deg));
}

TEST_F(OSC_Test, Lambda_Band_Lies_Under_Zero_Degrees_In_Both_Sets)
{
    // The temperature axis runs from -55.0 to 100.0 °C, which is 155 degrees over 18 rows or about
    // 8.61 a row. Zero lies 55 / 8.61 = 6.39 rows up, so the band takes the 6 whole rows below it,
    // 90 pixels for the 500 of full lambda.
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
    // The last argument tells whether the value comes from a file. For the 0 - 1 V type it makes
    // no difference, 80 * 5 either way.
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, false), 400);
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, true), 400);
    Configuration.Liambda_Type = QStringLiteral("0,8 - 1,6 V");
    Configuration.Liambda_Scale = 3;
    // For this type a live value counts from 80 upwards, so 80 plots as 0 and 100 as 120. A value
    // from a file is only multiplied by the scale, 80 * 3 = 240.
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, false), 0) << "0.80 V live is the bottom of this type";
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 100, false), 120);
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Liambda, 80, true), 240) << "a file keeps the raw input";
    EXPECT_DOUBLE_EQ(OSC_Plotted(OSC_Differential, 150, false), 150);
}

TEST_F(OSC_Test, A_Full_Screen_Scrolls_One_Place_And_The_Newest_Point_Is_Last)
{
    // A capacity of 10 means ten intervals and so eleven points. The first eleven samples fill the
    // screen, and the twelfth pushes sample 1 out, which leaves sample k + 2 at point k.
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
    // The last point lies at 10 * 64.2 = 642, one past the plot's last pixel column 641.
    EXPECT_EQ(OSC_Sample_X[10], 642);
}

TEST_F(OSC_Test, The_Longest_Time_Base_Scrolls_Inside_Its_1001_Points)
{
    OSC_Set_Time_Base(7);
    OSC_Create_Sets();
    // Samples 0 to 1001 are one more than the 1001 points, so there is exactly one scroll and the
    // last point holds 1001.
    for (int i = 0; i < 1002; ++i) {
        RPM_Current = i;
        OSC_Add_Sample();
    }
    EXPECT_EQ(OSC_Last_Index, 1000);
    EXPECT_EQ(OSC_Set_1[OSC_RPM].Points[1000], OSC_Point(1001, OSC_Set_1[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Sample_X[1000], 642);
}

// Adds replay files in a temporary folder. A test writes the files, attaches them to slots and
// then calls OSC_Read_Files, which does the reading.
struct OSC_Replay_Test : OSC_Test {
    QTemporaryDir dir;

    // The RPM word is ten times the sample number, so a plotted or shown RPM tells which sample it
    // came from. The extra bytes form an incomplete sample at the end.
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
        // Opening for writing empties an earlier file of the same name, and the bytes are flushed
        // and closed when f goes out of scope, before any replay opens the file.
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Sets the same globals that the replay looks at and opens nothing, so a missing file shows up
    // later, in OSC_Read_Files. Slots count from 1, the array from 0.
    void Attach(int slot, const QString& name, int position = 0)
    {
        (slot == 1 ? OSC_File_1_Loaded : OSC_File_2_Loaded) = true;
        OSC_Slot_Files[static_cast<std::size_t>(slot - 1)] = {dir.path(), name, position};
    }
};

TEST_F(OSC_Replay_Test, Two_Files_Stop_Together_At_The_Shorter)
{
    // This time base holds 1001 points, so the length of the files sets the end and not the width
    // of the screen.
    OSC_Set_Time_Base(7);
    Write_Samples(QStringLiteral("a.osc"), 100);
    Write_Samples(QStringLiteral("b.osc"), 50);
    Attach(1, QStringLiteral("a.osc"));
    Attach(2, QStringLiteral("b.osc"));
    OSC_File_Slot = 1;
    const auto shown = OSC_Read_Files();
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)[OSC_Word_RPM], 0);
    // Slot 1 has 99 samples left after the shown one and slot 2 has 50, so both stop after 50
    // points, the last at index 49.
    EXPECT_EQ(OSC_Last_Index, 49);
    // Slot 1 begins after the shown sample; slot 2 at its position.
    EXPECT_EQ(OSC_Set_1[OSC_RPM].Points[0], OSC_Point(10, OSC_Set_1[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Set_2[OSC_RPM].Points[0], OSC_Point(0, OSC_Set_2[OSC_RPM].Scale));
    EXPECT_EQ(OSC_Set_1[OSC_Collector].Points[0], OSC_Point(120, OSC_Set_1[OSC_Collector].Scale))
        << "manifold pressure is the last word of a sample";
    // A lambda of 50 times the scale of 5 is plotted as 250.
    EXPECT_EQ(OSC_Set_2[OSC_Liambda].Points[0], OSC_Point(250, OSC_Set_2[OSC_Liambda].Scale));
}

TEST_F(OSC_Replay_Test, Positions_Short_Files_And_Vanished_Files)
{
    OSC_Set_Time_Base(7);
    Write_Samples(QStringLiteral("a.osc"), 100, 7);
    // Sample 95 becomes the shown one and 96 to 99 the four points, so the last index is 3. The
    // seven bytes after them add no point.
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
        // An index of -1 means an empty screen; the points from the read before must not be left
        // standing.
        EXPECT_EQ(OSC_Last_Index, -1) << c.what;
    }
    // Slot 1 stays attached to the removed file while slot 2 has 30 good samples, so the failure
    // has to come from slot 1 alone.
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
    // The value is first rounded to the given number of significant digits and then padded to the
    // decimals: 12.345 with 3 digits is 12.3, shown as 12.30. A result of zero loses its minus
    // sign. A number with more integer digits than the precision, such as 3276.7 with 3, turns to
    // the exponent form.
    for (const Case c : {Case{12.345, 3, 2, "12.30"}, Case{0.5, 3, 2, "0.50"}, Case{-55.0, 3, 1, "-55.0"},
                         Case{123.45, 3, 1, "123.0"}, Case{0, 3, 2, "0.00"}, Case{-0.001, 3, 2, "0.00"},
                         Case{1.7777, 2, 0, "2"}, Case{444.44, 4, 0, "444"}, Case{8000, 4, 0, "8000"},
                         Case{0.111, 3, 1, "0.1"}, Case{8.3, 4, 1, "8.3"}, Case{3276.7, 3, 1, "3.28E+003"}})
        EXPECT_EQ(OSC_Fixed(c.value, c.precision, c.digits).toStdString(), c.text) << c.value;
}

TEST(OSC_Texts, Value_Edits_By_Channel)
{
    // The inputs are the raw integers in channel order: hundredths for 350, which gives 3.50,
    // tenths for the two temperatures, so -125 gives -12.5, and plain units for RPM.
    const auto texts = OSC_Value_Texts({2500, 350, 1200, -125, 431, 95, 160, 45});
    const std::array<const char*, OSC_Channels> expected{"2500", "3.50", "12.00", "-12.5", "43.1", "0.95", "1.60", "0.45"};
    for (std::size_t n = 0; n < expected.size(); ++n)
        EXPECT_EQ(texts[n].toStdString(), expected[n]) << n;
}

// Drawing.

QImage Blank_Picture()
{
    // The size matches the geometry set in SetUp. The 32-bit format also lets Changed_Outside read
    // its rows as QRgb values.
    QImage image(767, 303, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Looks one row above and below as well, because a pen of width 2 covers rows beside the exact y.
// The colour must match exactly.
bool Has_Colour_Near(const QImage& image, int x, int y, const QColor& colour)
{
    for (int dy = -1; dy <= 1; ++dy)
        if (image.pixelColor(x, y + dy) == colour)
            return true;
    return false;
}

// Channels not named are switched off, so an empty list hides every trace of set 1.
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
    // The points lie 64.2 pixels apart, so x = 30 falls between the first and second point and x =
    // 100 past the second. One sample leaves both places blank, two equal samples give a level
    // line across the first.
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
    // The third grid line from the bottom, at plot row 270 - 45 = 225.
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
    // Nine inner grid lines plus the left and right edges of the plot.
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
    // Counts the matching pixels in a strip at a grid row, with top and bottom measured from the
    // row's own line and rows counted from the bottom of the plot.
    const auto count = [&](int row, int top, int bottom, auto&& match) {
        const int y = OSC_Plot_Bottom() - OSC_Row_Height * row;
        int n = 0;
        for (int yy = y + top; yy <= y + bottom; ++yy)
            for (int x = x0; x < x0 + 40 && x < image.width(); ++x)
                n += match(image.pixelColor(x, yy));
        return n;
    };
    // Smoothed text blends into the white ground, so its colour is told by differences between the
    // channels. White, black and grey have equal channels and match neither purple nor brown.
    const auto purple = [](const QColor& c) { return c.red() > c.green() + 40 && c.blue() > c.green() + 40; };
    const auto brown = [](const QColor& c) { return c.red() > c.blue() + 40 && c.red() > c.green() + 40; };
    const auto inked = [](const QColor& c) { return c != QColor(Qt::white); };
    EXPECT_GT(count(0, -6, 6, purple), 0) << "Lean";
    EXPECT_GT(count(6, -6, 6, purple), 0) << "Rich";
    // The strip is narrower here, so the labels on rows 0 and 6 at the ends of the band do not
    // reach into it.
    for (int row = 1; row <= 5; ++row)
        EXPECT_EQ(count(row, -3, 3, inked), 0) << "no label in the band, row " << row;
    EXPECT_GT(count(7, -6, 6, brown), 0) << "degrees from the first row above 0 °C";
    EXPECT_EQ(count(7, -6, 6, purple), 0);
    // The frame: a black line of width 2 left of the plot.
    EXPECT_EQ(image.pixelColor(20, 100), QColor(Qt::black));
}


// Drawing a live run sample by sample: the picture after each answer's
// incremental drawing is the picture a full redraw of the same samples gives.

// The live values of answer i: slow ramps, sudden jumps, values past full
// scale and under the bottom, and runs of equal values.
void Live_Answer(int i)
{
    // A hash of the answer number and a salt, not a random generator: answer i has the same values
    // in every run, so a failure can be repeated. Unsigned arithmetic makes the wrapping well
    // defined, and the result lies between 0 and range - 1.
    const auto noise = [i](int salt, int range) {
        unsigned v = static_cast<unsigned>(i) * 2654435761u + static_cast<unsigned>(salt) * 40503u;
        v ^= v >> 13;
        v *= 0x5bd1e995u;
        v ^= v >> 15;
        return static_cast<std::int32_t>(v % static_cast<unsigned>(range));
    };
    // With the default full scale of 8000 the ramp first leaves the plot at i = 195, where 7215 +
    // 800 is 8015.
    RPM_Current = 800 + (i * 37) % 9000;                          // ramps, then past the scale
    Gas_Time_Avg_10 = (i / 7) % 2 ? 3400 : noise(1, 900);         // flat tops above the scale, jumps
    Petrol_Time_Avg_10 = noise(2, 2500);
    TempVap_Current = -700 + (i * 3) % 1800;                      // from under -55 °C upwards
    // Evaluated from left to right: the value goes up by 10 after each 40 answers and starts over
    // at 600.
    TempGas_Current = (i / 40) * 10 % 600;                        // steps with long flat runs
    PressureDifferential_Current = noise(3, 260);
    PressureCollector_Current = (i * 5) % 200;
    Liambda_Current = noise(4, 100);
}

// The picture with its plot drawn anew, whole, from the samples the sets hold
// now, the plain way: white, the grid, then each visible trace of set 1 as one
// line in channel order. Independent of the drawing under test.
QImage Full_Redraw(const QImage& picture)
{
    // One row more than the plot height, because points run from y = 0 to y = 270 inclusive and
    // the bottom line needs a row of its own.
    QImage plot(OSC_Plot_Width, OSC_Plot_Height + 1, QImage::Format_RGB32);
    plot.fill(Qt::white);
    {
        // The inner block ends this painter before the plot is drawn into the picture.
        QPainter p(&plot);
        if (Settings->OSC_View_Grid) {
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            // The dots of a dotted line are counted from its start, so each line is drawn whole
            // and from the same end; a line begun elsewhere would have its dots shifted.
            for (int k = 0; k <= OSC_Rows; ++k)
                p.drawLine(0, OSC_Plot_Height - OSC_Row_Height * k, OSC_Plot_Width - 1,
                           OSC_Plot_Height - OSC_Row_Height * k);
            p.drawLine(0, 0, 0, OSC_Plot_Height);
            for (const std::int32_t x : OSC_Grid_X)
                p.drawLine(x, 0, x, OSC_Plot_Height);
            p.drawLine(OSC_Plot_Width - 1, 0, OSC_Plot_Width - 1, OSC_Plot_Height);
        }
        const auto view = OSC_View_Of(1);
        // A trace needs two points, so with fewer samples just the grid is drawn.
        for (int n = 0; n < OSC_Channels && OSC_Last_Index >= 1; ++n) {
            if (!view[static_cast<std::size_t>(n)])
                continue;
            QPolygon line;
            for (int i = 0; i <= OSC_Last_Index; ++i)
                line << QPoint(OSC_Sample_X[static_cast<std::size_t>(i)],
                               OSC_Set_1[static_cast<std::size_t>(n)].Points[static_cast<std::size_t>(i)]);
            p.setPen(QPen(OSC_Channel_Table()[static_cast<std::size_t>(n)].Colour, 2));
            p.drawPolyline(line);
        }
    }
    // The rest of the picture, axes included, is taken over as it is, so comparing whole pictures
    // tests the plot area.
    QImage image = picture.copy();
    QPainter p(&image);
    p.drawImage(OSC_Plot_Left, OSC_Plot_Top, plot);
    return image;
}

// The first pixel where two pictures differ, for the message.
std::string First_Difference(const QImage& a, const QImage& b)
{
    // Sizes first, because the loops take their bounds from a and would read outside a smaller b.
    if (a.size() != b.size())
        return "sizes differ";
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.pixel(x, y) != b.pixel(x, y))
                return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
    return "none";
}

// A pixel that changed outside the part said to have changed, if any.
std::string Changed_Outside(const QImage& before, const QImage& after, const QRegion& part)
{
    const int width = after.width();
    const std::vector<QRect> rects(part.begin(), part.end());
    const auto inside = [&rects](int x, int y) {
        return std::any_of(rects.begin(), rects.end(), [x, y](const QRect& r) { return r.contains(x, y); });
    };
    for (int y = 0; y < after.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(before.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(after.constScanLine(y));
        // Equal rows are skipped as a whole, which keeps the check affordable for each answer;
        // just the rows that differ go through the slower test against the rectangles.
        if (std::memcmp(a, b, static_cast<std::size_t>(width) * sizeof(QRgb)) == 0)
            continue;
        // The top byte of an RGB32 pixel carries no colour, so the mask ignores it, although
        // memcmp may have reported the row because of it.
        for (int x = 0; x < width; ++x)
            if (((a[x] ^ b[x]) & 0xFFFFFFu) != 0 && !inside(x, y))
                return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
    }
    return {};
}

// Keeps one picture and one drawing object over many answers. Rebuild draws everything anew, then
// Run feeds answers that are drawn incrementally, so a wrong pixel from one answer stays in the
// picture until a comparison finds it.
class OSC_Live_Drawing : public OSC_Test {
protected:
    void SetUp() override
    {
        // The base comes first, because it installs the Settings that this setup and the tests
        // then work with.
        OSC_Test::SetUp();
        OSC_Set_View_Of(1, {true, true, true, true, true, true, true, true});
        OSC_Start_Down = true;
        OSC_File_1_Loaded = true;
    }

    // The page's steps: the time base and the sets anew, the axes, a full draw.
    void Rebuild()
    {
        // Callers set the time base beforehand. The sets come first, so that the axes and the plot
        // are both drawn with the new scales.
        OSC_Create_Sets();
        OSC_Draw_Axes(picture);
        live.Draw(picture);
    }

    // Answers; each draws only what it changed, and nothing outside the region
    // it gives changed. The picture equals a full redraw at every check and at the end.
    void Run(int answers, int check_every)
    {
        // k counts within this call, while answer runs on over calls, so the live values continue
        // where the last call left them.
        for (int k = 0; k < answers; ++k, ++answer) {
            Live_Answer(answer);
            // A deep copy, since the drawing below changes the picture in place.
            const QImage before = picture.copy();
            OSC_Add_Sample();
            const QRegion changed = live.Draw_Sample(picture);
            ASSERT_EQ(Changed_Outside(before, picture, changed), "") << "outside the repainted part, answer " << answer;
            // The bounding rectangle also covers the gaps between separate strips, so an answer
            // with two distant strips is not counted as narrow.
            if (changed.boundingRect().width() < OSC_Plot_Width / 2)
                ++narrow;
            const bool wrap = std::abs(answer - OSC_Capacity) <= 2;  // the first scrolls
            // The first answer of a call is included, since 0 leaves no remainder, and so is the
            // last. With a capacity of 10 the wrap covers answers 8 to 12; answer 10 fills the
            // last place and answer 11 scrolls.
            if (k % check_every == 0 || wrap || k == answers - 1) {
                const QImage full = Full_Redraw(picture);
                ASSERT_EQ(picture, full) << "answer " << answer << ", grid step "
                                         << OSC_Grid_Step_Ms(settings.OSC_Step_Grid) << " ms: "
                                         << First_Difference(picture, full);
            }
        }
    }

    QImage picture = Blank_Picture();
    OSC_Plot_Drawing live;
    int answer = 0;
    int narrow = 0;  // answers that redrew less than half the plot
};

TEST_F(OSC_Live_Drawing, Each_Answer_Gives_The_Picture_Of_A_Full_Redraw_Past_A_Full_Screen)
{
    for (const int position : {1, 3, 4, 7}) {
        SCOPED_TRACE(OSC_Grid_Step_Ms(position));
        OSC_Set_Time_Base(position);
        Rebuild();
        // Run finds the first scroll by comparing answer with the capacity, so the count starts
        // over with each time base.
        answer = 0;
        narrow = 0;
        Run(OSC_Capacity + OSC_Capacity / 2 + 3, 89);  // fills the screen, then scrolls half of it
        // An ASSERT inside Run leaves Run alone and not the test, so the caller has to look for
        // the failure itself.
        if (HasFatalFailure())
            return;
        // From this position on a sample is 6.42 pixels wide or less. At position 1 one sample
        // already takes 64.2 pixels, so nothing is asked there.
        if (position >= 4) {
            EXPECT_GT(narrow, OSC_Capacity / 2) << "a new sample redraws only strips of the plot";
        }
    }
}

TEST_F(OSC_Live_Drawing, Each_Trace_Alone_With_And_Without_The_Grid_Gives_A_Full_Redraw)
{
    // One trace cannot hide another's fault; time bases with a scroll of one
    // or two pixels and of three.
    for (int n = 0; n < OSC_Channels; ++n) {
        for (const bool grid : {true, false}) {
            SCOPED_TRACE(std::string(OSC_Channel_Table()[static_cast<std::size_t>(n)].Name)
                         + (grid ? ", grid on" : ", grid off"));
            std::array<bool, OSC_Channels> view{};
            view[static_cast<std::size_t>(n)] = true;
            OSC_Set_View_Of(1, view);
            settings.OSC_View_Grid = grid;
            // Odd and even channels take different time bases, so both are run without doubling
            // the number of passes.
            OSC_Set_Time_Base(n % 2 ? 6 : 5);
            Rebuild();
            answer = 0;
            // Answers 0 to the capacity fill the screen, and the eleven after them scroll.
            Run(OSC_Capacity + 12, 251);
            if (HasFatalFailure())
                return;
        }
    }
}

TEST_F(OSC_Live_Drawing, The_Traces_Are_Those_Of_Whole_Lines)
{
    // Each trace as one line, in channel order, the way the page always drew them.
    settings.OSC_View_Grid = false;
    OSC_Set_Time_Base(6);
    Rebuild();
    // The samples are added without drawing, and one full draw follows. This checks Draw itself,
    // while the other tests follow Draw_Sample.
    for (int i = 0; i < OSC_Capacity + 40; ++i) {
        Live_Answer(i);
        OSC_Add_Sample();
    }
    live.Draw(picture);
    QImage lines(OSC_Plot_Width, OSC_Plot_Height + 1, QImage::Format_RGB32);
    lines.fill(Qt::white);
    QPainter p(&lines);
    for (int n = 0; n < OSC_Channels; ++n) {
        QPolygon line;
        for (int i = 0; i <= OSC_Last_Index; ++i)
            line << QPoint(OSC_Sample_X[static_cast<std::size_t>(i)],
                           OSC_Set_1[static_cast<std::size_t>(n)].Points[static_cast<std::size_t>(i)]);
        p.setPen(QPen(OSC_Channel_Table()[static_cast<std::size_t>(n)].Colour, 2));
        p.drawPolyline(line);
    }
    // The painter must be finished before its image is compared.
    p.end();
    const QImage plot = picture.copy(OSC_Plot_Left, OSC_Plot_Top, lines.width(), lines.height());
    EXPECT_EQ(plot, lines) << First_Difference(plot, lines);
}

TEST_F(OSC_Live_Drawing, After_Each_Change_The_Next_Answers_Still_Give_A_Full_Redraw)
{
    OSC_Set_Time_Base(7);
    // Each change comes on a full, scrolling screen, then more answers follow.
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const std::vector<Change> changes{
        {"a scale, rebuilt as the page does", [this] {
             settings.OSC_Max_RPM = 3000;
             Rebuild();
         }},
        {"a scale, the sets anew and no drawing", [this] {
             // Nothing is redrawn here, so the next incremental draw has to notice by itself that
             // the picture holds points of the old scale.
             settings.OSC_Max_Bar = 90;
             OSC_Create_Sets();
         }},
        {"the time base", [this] {
             OSC_Set_Time_Base(6);
             Rebuild();
         }},
        {"a trace switched off, no drawing", [this] { settings.OSC_View_Gas = false; }},
        {"the grid switched off, no drawing", [this] { settings.OSC_View_Grid = false; }},
        {"the axes drawn again (a new language)", [this] { OSC_Draw_Axes(picture); }},
        {"a rescaled picture", [this] {
             const int height = OSC_Set_Geometry(900, 400);
             // The picture takes the height that the geometry gave back, not the 400 asked for.
             // The time base follows the geometry, because the pixels per sample depend on the new
             // plot width.
             picture = QImage(900, height, QImage::Format_RGB32);
             picture.fill(Qt::white);
             OSC_Set_Time_Base(7);
             Rebuild();
         }},
    };
    Rebuild();
    // With a capacity of 1000 this is 1020 answers, so the screen is full and has scrolled 19
    // times before the first change.
    Run(OSC_Capacity + 20, 500);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        Run(1, 1);  // the answer right after the change
        if (!HasFatalFailure())
            Run(60, 29);
        if (HasFatalFailure())
            return;
    }
}

}  // namespace
