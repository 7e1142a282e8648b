/*
 * Checks the text and the arithmetic of a table that keeps the current value, minimum, maximum and
 * range of engine readings, and the counter of seconds that ends a measurement. A test fills a
 * readings struct, hands it to Update and compares the returned lines. The extremes stay in the
 * table between calls, so a test feeds a series through one table, while each test starts with a
 * new one from the fixture.
 */
#include <gtest/gtest.h>

#include <QLocale>
#include <climits>

#include "tools/min_max_table.h"

namespace {

class Min_Max : public ::testing::Test {
protected:
    // Number text made through the default locale then has a decimal point, as the expected
    // strings do, whatever the machine's own locale.
    void SetUp() override { QLocale::setDefault(QLocale::c()); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // The line of the row whose name starts it.
    static QString Row_Of(const QStringList& lines, const QString& name)
    {
        // The blank after the name makes it match as a whole word, so a name must be shorter than
        // its field. "Gas (ms)" does not find the cylinder row "Gas 7 (ms)".
        for (const QString& line : lines)
            if (line.startsWith(QStringLiteral(": ") + name + QLatin1Char(' ')))
                return line;
        return {};
    }

    Min_Max_Table table;
    Min_Max_Options options;
};

TEST_F(Min_Max, Field_Pads_Or_Cuts_And_Adds_A_Blank)
{
    EXPECT_EQ(Min_Max_Field(5, QStringLiteral("ab")), QStringLiteral("ab   "));
    EXPECT_EQ(Min_Max_Field(5, QStringLiteral("abcde")), QStringLiteral("abcde"));
    // A text that is too long is cut and still gets a blank, so the result is six characters for a
    // field of five. An exact fit gets none.
    EXPECT_EQ(Min_Max_Field(5, QStringLiteral("abcdefg")), QStringLiteral("abcde "));
    EXPECT_EQ(Min_Max_Field(3, QString()), QStringLiteral("   "));
}

TEST_F(Min_Max, Every_Line_Of_The_Table_Is_82_Characters)
{
    EXPECT_EQ(Min_Max_Separator(),
              QStringLiteral(":------------------------:-------------:-------------:-------------:-------------:"));
    EXPECT_EQ(Min_Max_Header(),
              QStringLiteral(": Name                   : Current     : Min         : Max         : Range       :"));
    Min_Max_Readings r;
    r.RPM = 820;
    r.Temp_Gas = -123;
    r.Petrol_Time[0] = 3456;
    // The external row is off by default, while the cylinder row is on.
    options.External = true;
    const QStringList lines = table.Update(options, r);
    // Separator, header, separator, external row and separator, cylinder row
    // and separator, ten rows, separator.
    ASSERT_EQ(lines.size(), 3 + 2 + 2 + 10 + 1);
    for (const QString& line : lines)
        EXPECT_EQ(line.size(), Min_Max_Line_Width) << line.toStdString();
}

TEST_F(Min_Max, Readings_Give_Current_Min_Max_And_Range)
{
    Min_Max_Readings r;
    // The 0 is shown but not counted; otherwise the minimum would be 0 instead of 790. The range
    // is 905 - 790 = 115.
    for (const int rpm : {820, 0, 790, 905}) {
        r.RPM = rpm;
        table.Update(options, r);
    }
    r.RPM = 905;
    const QStringList lines = table.Update(options, r);
    EXPECT_EQ(Row_Of(lines, QStringLiteral("RPM")),
              QStringLiteral(": RPM                    : 905         : 790         : 905         : 115         :"));
    EXPECT_EQ(table.Fixed(0).Min, 790);
    EXPECT_EQ(table.Fixed(0).Max, 905);
}

TEST_F(Min_Max, Zero_Readings_Are_Not_Counted_And_Leave_The_Extremes_Empty)
{
    Min_Max_Readings stopped;
    table.Update(options, stopped);
    const QStringList lines = table.Update(options, stopped);
    EXPECT_EQ(Row_Of(lines, QStringLiteral("RPM")),
              QStringLiteral(": RPM                    : 0           :             :             :             :"));
    EXPECT_FALSE(table.Fixed(0).Counted);
}

// The pointer to member lets one test body set any reading by its raw integer.
struct Scale_Case {
    const char* row;
    std::int32_t Min_Max_Readings::*reading;
    std::int32_t value;
    const char* shown;
    const char* range;
};

class Min_Max_Scales : public Min_Max, public ::testing::WithParamInterface<Scale_Case> {};

TEST_P(Min_Max_Scales, Each_Row_Shows_Its_Unit)
{
    const Scale_Case& c = GetParam();
    Min_Max_Readings r;
    r.*c.reading = c.value;
    const QString line = Row_Of(table.Update(options, r), QString::fromUtf8(c.row));
    ASSERT_FALSE(line.isEmpty()) << c.row;
    // Number columns start 14 characters apart: current at 27, minimum at 41, maximum at 55, range
    // at 69.
    const QString current = line.mid(27, Min_Max_Number_Width).trimmed();
    EXPECT_EQ(current.toStdString(), c.shown);
    EXPECT_EQ(line.mid(41, Min_Max_Number_Width).trimmed().toStdString(), c.shown) << "the minimum";
    EXPECT_EQ(line.mid(69, Min_Max_Number_Width).trimmed().toStdString(), c.range) << "the range of one reading";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, Min_Max_Scales,
    ::testing::Values(Scale_Case{"RPM", &Min_Max_Readings::RPM, 850, "850", "0"},
                      Scale_Case{"Gas (ms)", &Min_Max_Readings::Gas_Avg, 3456, "3.456", "0.000"},
                      Scale_Case{"Petrol (ms)", &Min_Max_Readings::Petrol_Avg, 12000, "12.000", "0.000"},
                      Scale_Case{"Power (V)", &Min_Max_Readings::Power, 1385, "13.85", "0.00"},
                      Scale_Case{"Liambda (V)", &Min_Max_Readings::Lambda, 45, "0.45", "0.00"},
                      Scale_Case{"Vaporizer press.(bar)", &Min_Max_Readings::Pressure_Vap, 210, "2.10", "0.00"},
                      Scale_Case{"Collector press.(bar)", &Min_Max_Readings::Pressure_Collector, 35, "0.35", "0.00"},
                      Scale_Case{"Different press.(bar)", &Min_Max_Readings::Pressure_Differential, 175, "1.75", "0.00"},
                      Scale_Case{"Vaporizer temper.(\u00B0C)", &Min_Max_Readings::Temp_Vap, 652, "65.2", "0.0"},
                      Scale_Case{"Gas temper.(\u00B0C)", &Min_Max_Readings::Temp_Gas, -55, "-5.5", "0.0"}));

TEST_F(Min_Max, The_Cylinder_Row_Follows_The_Choice_And_Keeps_Its_Extremes)
{
    Min_Max_Readings r;
    // The arrays count from 0, so cylinder 8 reads index 7, here 3000 or 3.000 ms.
    r.Petrol_Time = {1000, 0, 0, 0, 0, 0, 2000, 3000};
    r.Gas_Time = {0, 0, 0, 0, 0, 0, 4000, 5000};
    options.Cylinder = 8;
    QStringList lines = table.Update(options, r);
    EXPECT_EQ(lines[3], QStringLiteral(": Petrol 8 (ms)          : 3.000       : 3.000       : 3.000       : 0.000       :"));

    // The row has one set of extremes for whatever it shows. The 3.000 of petrol 8 stays the
    // minimum under gas 7, whose 4.000 gives the range 1.000.
    options.Cylinder = 7;
    options.Another_Gas = true;
    lines = table.Update(options, r);
    EXPECT_EQ(lines[3], QStringLiteral(": Gas 7 (ms)             : 4.000       : 3.000       : 4.000       : 1.000       :"));

    options.Cylinder = 99;  // held to the eighth
    EXPECT_TRUE(table.Update(options, r)[3].startsWith(QStringLiteral(": Gas 8 (ms)")));

    options.Another = false;
    EXPECT_EQ(table.Update(options, r).size(), 3 + 10 + 1);
}

TEST_F(Min_Max, A_Number_Wider_Than_Its_Field_Is_Cut_And_Shifts_The_Line)
{
    Min_Max_Readings r;
    r.Temp_Gas = INT32_MIN;
    const QString line = Row_Of(table.Update(options, r), QString::fromUtf8("Gas temper.(\u00B0C)"));
    // Current, minimum and maximum are "-2.1475E+008", one character too wide each.
    EXPECT_EQ(line.size(), Min_Max_Line_Width + 3);
    EXPECT_TRUE(line.contains(QStringLiteral(": -2.1475E+00  : -2.1475E+00  : -2.1475E+00  : 0.0         :")))
        << line.toStdString();

    // The difference, 4000000000, is beyond a 32-bit signed integer, so the range needs a wider
    // type.
    r.RPM = -2000000000;
    table.Update(options, r);
    r.RPM = 2000000000;
    EXPECT_TRUE(Row_Of(table.Update(options, r), QStringLiteral("RPM")).contains(QStringLiteral(": 4000000000  :")))
        << "the range does not wrap";
}

TEST_F(Min_Max, Reset_Forgets_The_Extremes)
{
    Min_Max_Readings r;
    r.RPM = 800;
    table.Update(options, r);
    // Without the reset the minimum would still be 800.
    table.Reset();
    r.RPM = 900;
    EXPECT_TRUE(Row_Of(table.Update(options, r), QStringLiteral("RPM")).contains(QStringLiteral(": 900         : 900 ")));
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct Tick_Case {
    const char* name;
    int limit;
    bool stop_after;
    int start;
    int ticks;
    int seconds;
    bool running;
};

class Min_Max_Seconds : public ::testing::TestWithParam<Tick_Case> {};

TEST_P(Min_Max_Seconds, The_Counter_Stops_At_The_Measuring_Time_Or_At_32000)
{
    const Tick_Case& c = GetParam();
    int seconds = c.start;
    bool running = true;
    // The loop ends at the first false, so ticks is an upper bound: from 31998, two of the five
    // ticks reach 32000 and stop it.
    for (int i = 0; i < c.ticks && running; ++i)
        running = Min_Max_Second_Tick(seconds, c.limit, c.stop_after);
    EXPECT_EQ(seconds, c.seconds);
    EXPECT_EQ(running, c.running);
}

INSTANTIATE_TEST_SUITE_P(Cases, Min_Max_Seconds,
                         ::testing::Values(Tick_Case{"stop_after_30", 30, true, 0, 100, 30, false},
                                           Tick_Case{"stop_after_1", 1, true, 0, 5, 1, false},
                                           Tick_Case{"no_stop", 30, false, 0, 100, 100, true},
                                           Tick_Case{"limit_32000", 30, false, 31998, 5, 32000, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
