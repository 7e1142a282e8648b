// The calibration curve's model: point count, default line, and its keys and
// the MAP tables' keys in the car file, through the real key/value store.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <utility>
#include <vector>

#include "car_files_fixture.h"
#include "config/calibration_curve_rules.h"
#include "config/calibration_transmit.h"
#include "record/calibration_curve.h"
#include "config/calibration_keys.h"
#include "frame/language.h"
#include "link/block_decoders.h"
#include "support/default_curves.h"

namespace {

using Curve = std::vector<std::int32_t>;

Curve Points(const std::array<std::int32_t, CLB_Points_Max>& points)
{
    return Curve(points.begin(), points.begin() + CLB_Last_Point + 1);
}

class Calibration_Curve_Test : public Car_Files_Test {
protected:
    void SetUp() override
    {
        Car_Files_Test::SetUp();
        CLB_Curve_Reset();
        MAP_Points_Gas.fill(0);
        MAP_Points_Petrol.fill(0);
        Block_Len_MAP = MAP_Points_Count;
        ECU_Connected = false;
    }
    void TearDown() override
    {
        CLB_Curve_Reset();
        MAP_Points_Gas.fill(0);
        MAP_Points_Petrol.fill(0);
        Car_Files_Test::TearDown();
    }

    QString File() const { return Cfg_Path(QStringLiteral("CURVE.cfg")); }

    // Writes the curve and MAP keys as a save does (remarks from the texts).
    void Save()
    {
        Key_File_Open(File());  // false for a new file: the save creates it
        Lang_Load();
        CLB_Write_Keys(CLB_Petrol_Point, CLB_Gas_Point);
        Lang_Release();
        ASSERT_TRUE(Key_File_Save(File()));
    }
    void Load()
    {
        ASSERT_TRUE(Key_File_Load(File()));
        CLB_Read_Keys();
        Key_File_Close();
    }
    // A file of exactly these entries, each "key value".
    void Write_File(const QStringList& entries)
    {
        QByteArray bytes;
        for (const QString& entry : entries) {
            const qsizetype blank = entry.indexOf(QLatin1Char(' '));
            bytes += Format_Key_Line(entry.left(blank), entry.mid(blank + 1), QStringLiteral("r")).toLatin1() + "\r\n";
        }
        test_support::Write_Bytes(File(), bytes);
    }
    static QStringList Point_Lines(const Curve& gas, const Curve& petrol)
    {
        QStringList lines;
        for (std::size_t i = 0; i < gas.size(); ++i)
            lines << QStringLiteral("Gas_Point_%1 %2").arg(i).arg(gas[i]);
        for (std::size_t i = 0; i < petrol.size(); ++i)
            lines << QStringLiteral("Petrol_Point_%1 %2").arg(i).arg(petrol[i]);
        return lines;
    }
};

TEST_F(Calibration_Curve_Test, PointCountSetsAxesAndAbscissasButNotThePoints)
{
    CLB_Gas_Point.fill(1234);
    Trace_Points.fill(77);
    CLB_Set_Points_Count(false);
    EXPECT_EQ(CLB_Last_Point, 5);
    EXPECT_EQ(CLB_Petrol_Range, 20000);
    EXPECT_EQ(CLB_Gas_Range, 32000);
    EXPECT_EQ(CLB_Learn_Count, 2000);
    EXPECT_EQ(Trace_Points[1999], 0);
    EXPECT_EQ(Trace_Points[2000], 77);  // beyond the bins in use
    EXPECT_EQ(Curve(CLB_Petrol_Abscissa.begin(), CLB_Petrol_Abscissa.begin() + 6), (Curve{0, 2, 5, 10, 15, 20}));
    CLB_Set_Points_Count(true);
    EXPECT_EQ(CLB_Last_Point, 8);
    EXPECT_EQ(CLB_Petrol_Range, 25000);
    EXPECT_EQ(CLB_Learn_Count, 2500);
    EXPECT_EQ(Trace_Points[2499], 0);
    EXPECT_EQ(Curve(CLB_Petrol_Abscissa.begin(), CLB_Petrol_Abscissa.end()), (Curve{0, 2, 4, 6, 9, 12, 16, 20, 25}));
    EXPECT_EQ(CLB_Gas_Point[3], 1234);
}

TEST_F(Calibration_Curve_Test, DefaultLineFollowsTheInjectorTypeAndPMC)
{
    for (const auto& c : test_support::Default_Curve_Cases()) {
        SCOPED_TRACE(testing::Message() << c.inject_type << (c.nine ? " nine" : " six") << (c.pmc ? " PMC" : ""));
        Configuration.Inject_Type = QString::fromLatin1(c.inject_type);
        Configuration.Inject_PMC = c.pmc;
        CLB_Set_Points_Count(c.nine);
        CLB_Default_Points();
        EXPECT_EQ(Points(CLB_Gas_Point), c.gas);
        EXPECT_EQ(Points(CLB_Petrol_Point), test_support::Default_Petrol(c.nine));
    }
}

TEST_F(Calibration_Curve_Test, NoDefaultBeforeThePointCountIsKnown)
{
    CLB_Gas_Point.fill(5);
    CLB_Default_Points();
    EXPECT_EQ(Points(CLB_Gas_Point), Curve(9, 5));
}

TEST_F(Calibration_Curve_Test, KeysWrittenThenReadGiveTheSameCurveAndMapTables)
{
    for (const bool nine : {true, false}) {
        SCOPED_TRACE(nine ? "nine" : "six");
        CLB_Set_Points_Count(nine);
        for (int i = 0; i < CLB_Points_Max; ++i) {
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2100 + 2917 * i;
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1000 + 2503 * i;
        }
        CLB_Gas_Point[1] = 65535;     // the most an ECU word carries
        CLB_Petrol_Point[CLB_Last_Point] = 32767;  // the most below the idle mark
        for (int n = 0; n < MAP_Points_Count; ++n) {
            MAP_Points_Gas[static_cast<std::size_t>(n)] = n % 3 == 0 ? 0 : 12 * n;
            MAP_Points_Petrol[static_cast<std::size_t>(n)] = n % 4 == 1 ? 0 : 3262 - n;
        }
        const auto gas = CLB_Gas_Point;
        const auto petrol = CLB_Petrol_Point;
        const auto map_gas = MAP_Points_Gas;
        const auto map_petrol = MAP_Points_Petrol;
        Save();

        CLB_Gas_Point.fill(0);
        CLB_Petrol_Point.fill(0);
        MAP_Points_Gas.fill(9);
        MAP_Points_Petrol.fill(9);
        Load();
        EXPECT_EQ(Points(CLB_Gas_Point), Points(gas));
        EXPECT_EQ(Points(CLB_Petrol_Point), Points(petrol));
        EXPECT_EQ(MAP_Points_Gas, map_gas);
        EXPECT_EQ(MAP_Points_Petrol, map_petrol);
    }
}

TEST_F(Calibration_Curve_Test, WrittenKeysFollowPointByPointWithTheirRemarks)
{
    CLB_Set_Points_Count(true);
    CLB_Default_Points();
    MAP_Points_Gas[4] = 128;
    MAP_Points_Petrol[4] = 140;
    Save();
    // The six-point curve of a later save drops the keys of points 6..8 and
    // of MAP cells that are empty now.
    CLB_Set_Points_Count(false);
    CLB_Default_Points();
    MAP_Points_Gas[4] = 0;
    Save();
    ASSERT_TRUE(Key_File_Load(File()));
    QStringList order;
    for (const QString& key : Key_List)
        order << key;
    EXPECT_EQ(order, (QStringList{"GAS_POINT_0",   "PETROL_POINT_0", "GAS_POINT_1",   "PETROL_POINT_1",
                                  "GAS_POINT_2",   "PETROL_POINT_2", "GAS_POINT_3",   "PETROL_POINT_3",
                                  "GAS_POINT_4",   "PETROL_POINT_4", "GAS_POINT_5",   "PETROL_POINT_5",
                                  "MAP_PETROL_5"}));
    ASSERT_TRUE(Key_Find(QStringLiteral("Gas_Point_3")));
    EXPECT_EQ(Key_Value, QStringLiteral("13500"));
    EXPECT_EQ(Key_Remark, QStringLiteral("3 Gas point (mks)"));
    ASSERT_TRUE(Key_Find(QStringLiteral("Petrol_Point_5")));
    EXPECT_EQ(Key_Remark, QStringLiteral("5 Petrol point (mks)"));
    ASSERT_TRUE(Key_Find(QStringLiteral("MAP_Petrol_5")));
    EXPECT_EQ(Key_Value, QStringLiteral("140"));
    EXPECT_EQ(Key_Remark, QStringLiteral("Petrol/Petrol MAP points"));
    Key_File_Close();
}

// The count stays the firmware's: the ECU's calibration block has that many
// points, and a curve saved from the default must load back as itself. A
// file that names no firmware, offline, keeps a curve of six or nine points.
TEST_F(Calibration_Curve_Test, AFileOfAnotherPointCountGivesTheDefaultCurveOfTheCountInUse)
{
    const Curve nine_gas{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    const Curve six_gas{2000, 4300, 7750, 13500, 19250, 25000};
    const struct {
        const char* name;
        const char* file_version;  // nullptr: the file names none
        int version;               // ECU_Version when the curve is read
        bool connected;
        bool nine_in_use;
        int point_keys;
        int last_after;
        Curve gas_after;
    } cases[] = {
        // Offline the gates of the file's firmware set the count: its points are read.
        {"a 2.20 file with nine keys", "2.20", 220, false, false, 9, 5, Curve(6, 3333)},
        {"a 4.52 file", "4.52", 452, false, true, 9, 8, Curve(9, 3333)},
        // An ECU of the other count: the file's curve is of another firmware.
        {"a 4.52 file, a six-point ECU", "4.52", 220, true, false, 9, 5, six_gas},
        {"a 2.20 file, a nine-point ECU", "2.20", 452, true, true, 6, 8, nine_gas},
        {"a file of no firmware, a six-point ECU", nullptr, 220, true, false, 9, 5, six_gas},
        {"an ECU of no version, a nine-point file", nullptr, 0, true, false, 9, 5, six_gas},
        {"no keys, six points", "2.20", 220, false, false, 0, 5, six_gas},
        {"no keys, nine points", "4.52", 452, false, true, 0, 8, nine_gas},
        // A file of no firmware offline keeps its own count.
        {"no firmware: nine keys, six points", nullptr, 0, false, false, 9, 8, Curve(9, 3333)},
        {"no firmware: six keys, nine points", nullptr, 0, false, true, 6, 5, Curve(6, 3333)},
        {"no firmware: no keys, nine points", nullptr, 0, false, true, 0, 8, nine_gas},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Curve petrol;
        for (int i = 0; i < c.point_keys; ++i)
            petrol.push_back(1000 + 2900 * i);
        QStringList lines = Point_Lines(Curve(static_cast<std::size_t>(c.point_keys), 3333), petrol);
        if (c.file_version)
            lines.prepend(QStringLiteral("Program_Version %1").arg(QLatin1String(c.file_version)));
        Write_File(lines);
        ECU_Version = c.version;
        ECU_Connected = c.connected;
        CLB_Set_Points_Count(c.nine_in_use);
        Load();
        EXPECT_EQ(CLB_Last_Point, c.last_after);
        EXPECT_EQ(CLB_Petrol_Range, c.last_after == 8 ? 25000 : 20000);
        EXPECT_EQ(Points(CLB_Gas_Point), c.gas_after);
    }
    ECU_Connected = false;
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
}

// A missing key leaves its point as it was; a key that no ECU word carries
// (no number, beyond the word, the idle mark's bit, below 0) refuses the
// whole curve with a word: every point stays as it was.
TEST_F(Calibration_Curve_Test, MissingPointKeysLeaveThatPointAndGarbageRefusesTheCurve)
{
    const struct {
        const char* gas_3;  // nullptr: no key
        const char* petrol_3;
        bool refused;
        std::int32_t gas_after;
        std::int32_t petrol_after;
    } cases[] = {
        {"7000", "6500", false, 7000, 6500},
        {nullptr, "6500", false, 7520, 6500},
        {"abc", "6500", true, 0, 0},
        {"", "6500", true, 0, 0},
        {"12x", "6500", true, 0, 0},
        {"-5", "6500", true, 0, 0},
        {"65536", "6500", true, 0, 0},         // beyond the ECU's word
        {"99999999999", "6500", true, 0, 0},   // beyond 32 bits
        {"7000", "32768", true, 0, 0},         // would be read back as the idle mark
        {"7000", "-1", true, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.gas_3 ? c.gas_3 : "(none)") << " / " << c.petrol_3);
        messages.clear();
        CLB_Set_Points_Count(true);
        CLB_Default_Points();
        QStringList lines;
        for (int i = 0; i < 9; ++i) {
            const Curve defaults{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
            if (i == 3) {
                if (c.gas_3)
                    lines << QStringLiteral("Gas_Point_3 %1").arg(QLatin1String(c.gas_3));
                lines << QStringLiteral("Petrol_Point_3 %1").arg(QLatin1String(c.petrol_3));
                continue;
            }
            lines << QStringLiteral("Gas_Point_%1 %2").arg(i).arg(defaults[static_cast<std::size_t>(i)] + 1);
            lines << QStringLiteral("Petrol_Point_%1 %2").arg(i).arg(i * 2900);
        }
        Write_File(lines);
        Load();
        EXPECT_EQ(CLB_Last_Point, 8);
        EXPECT_EQ(CLB_Gas_Point[3], c.refused ? 7520 : c.gas_after);
        EXPECT_EQ(CLB_Petrol_Point[3], c.refused ? 6000 : c.petrol_after);
        // The other points are the file's, or all the default's.
        EXPECT_EQ(CLB_Gas_Point[4], c.refused ? 10280 : 10281);
        EXPECT_EQ(CLB_Petrol_Point[8], c.refused ? 25000 : 23200);
        EXPECT_EQ(messages.size(), c.refused ? 1 : 0) << messages.join(QLatin1Char('\n')).toStdString();
    }

    // A petrol key that is no number refuses the curve too.
    Write_File(Point_Lines(Curve(9, 3333), {0, 1, 2, 3, 4, 5, 6, 7}) << QStringLiteral("Petrol_Point_8 x"));
    CLB_Set_Points_Count(true);
    CLB_Default_Points();
    Load();
    EXPECT_EQ(Points(CLB_Gas_Point), (Curve{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000}));
    EXPECT_EQ(Points(CLB_Petrol_Point), test_support::Default_Petrol(true));
}

TEST_F(Calibration_Curve_Test, MapKeysAreReadOnlyOfflineAndWithinTheCellsInUse)
{
    Write_File({"MAP_Gas_1 100", "MAP_Gas_2 abc", "MAP_Gas_3 -4", "MAP_Gas_4 99999", "MAP_Petrol_1 55",
                "MAP_Gas_33 7"});
    CLB_Set_Points_Count(true);

    // While an ECU is connected its tables stay.
    MAP_Points_Gas.fill(9);
    ECU_Connected = true;
    Load();
    EXPECT_EQ(MAP_Points_Gas[0], 9);
    ECU_Connected = false;

    Block_Len_MAP = 255;  // a damaged count reads only the cells there are
    Load();
    EXPECT_EQ(MAP_Points_Gas[0], 100);
    EXPECT_EQ(MAP_Points_Gas[1], 0);
    EXPECT_EQ(MAP_Points_Gas[2], 0);
    EXPECT_EQ(MAP_Points_Gas[3], 0);
    EXPECT_EQ(MAP_Points_Gas[4], 0);  // no key: empty
    EXPECT_EQ(MAP_Points_Petrol[0], 55);

    // Fewer cells in use leave the others as they were.
    Block_Len_MAP = 2;
    MAP_Points_Gas.fill(9);
    Load();
    EXPECT_EQ(MAP_Points_Gas[0], 100);
    EXPECT_EQ(MAP_Points_Gas[1], 0);
    EXPECT_EQ(MAP_Points_Gas[2], 9);
}

}  // namespace

namespace {

// A refusal names the times as "5523 µs" and never breaks a line between a
// number and its unit (the box wraps at blanks).
TEST_F(Calibration_Curve_Test, A_Refused_Curve_Names_Its_Times_In_Microseconds_Unbroken)
{
    const QString unit = QString(QChar(QChar::Nbsp)) + QChar(0x00B5) + QLatin1Char('s');
    const struct {
        const char* name;
        std::size_t point;
        std::int32_t gas;     // 0: the point's gas time as it is
        std::int32_t petrol;  // 0: the point's petrol time as it is
        QStringList times;
    } cases[] = {
        {"gas too large", 4, 40000, 0, {"40000", "32000"}},
        {"petrol below zero", 0, 0, -3, {"-3", "0"}},
        {"petrol not rising", 5, 0, 5000, {"5000", "5523"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int i = 0; i <= CLB_Last_Index(); ++i) {
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1511 + 1003 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2237 + 1219 * i;
        }
        ASSERT_GT(CLB_Last_Index(), 5);
        ASSERT_TRUE(Curve_Fault().isEmpty());
        if (c.gas)
            CLB_Gas_Point[c.point] = c.gas;
        if (c.petrol)
            CLB_Petrol_Point[c.point] = c.petrol;
        const QString fault = Curve_Fault();
        for (const QString& time : c.times)
            EXPECT_TRUE(fault.contains(time + unit)) << fault.toStdString();
        EXPECT_FALSE(fault.contains(QStringLiteral(" us"))) << fault.toStdString();
        EXPECT_EQ(fault.count(QChar(0x00B5)), c.times.size()) << fault.toStdString();
    }
}

}  // namespace

namespace {

using Car_File_Curve = Calibration_Curve_Test;

// Each point is read by its own keys: a key the file lacks leaves that point
// as it was, and points that would not rise are refused with a word.
TEST_F(Car_File_Curve, A_Missing_Point_Keeps_What_It_Held_And_A_Curve_That_Would_Not_Rise_Is_Refused)
{
    Curve held_gas, held_petrol, file_gas, file_petrol;
    for (int i = 0; i < CLB_Points_Max; ++i) {
        held_gas.push_back(1007 + 2000 * i);
        held_petrol.push_back(13 + 2800 * i);
        file_gas.push_back(2000 + 1500 * i);
        file_petrol.push_back(3000 * i);
    }
    QStringList every_third;  // lines 5, 8, 11, ... of the file as it is written
    for (int line = 4; line < 2 * CLB_Points_Max; line += 3)
        every_third << QStringLiteral("%1_Point_%2").arg(line % 2 ? "Petrol" : "Gas").arg(line / 2);
    const struct {
        const char* name;
        QStringList missing;
        std::map<int, std::int32_t> file_petrol;  // replaces the file's petrol time of a point
        const char* refusal;                      // nullptr: the curve is taken
    } cases[] = {
        {"all there", {}, {}, nullptr},
        {"Petrol_Point_6 missing", {"Petrol_Point_6"}, {}, nullptr},
        {"every third line missing", every_third, {}, nullptr},
        {"a missing point that would not rise", {"Petrol_Point_5"}, {{4, 17000}}, "point 5"},
        {"the file's own petrol times fall", {}, {{3, 5000}}, "point 3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        messages.clear();
        ECU_Version = 452;
        CLB_Set_Points_Count(true);
        std::copy(held_gas.begin(), held_gas.end(), CLB_Gas_Point.begin());
        std::copy(held_petrol.begin(), held_petrol.end(), CLB_Petrol_Point.begin());
        Curve petrol = file_petrol;
        for (const auto& [point, time] : c.file_petrol)
            petrol[static_cast<std::size_t>(point)] = time;
        QStringList lines{QStringLiteral("Program_Version 4.52")};
        for (int i = 0; i < CLB_Points_Max; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (const auto& [key, value] : {std::pair{QStringLiteral("Gas_Point_%1").arg(i), file_gas[k]},
                                             std::pair{QStringLiteral("Petrol_Point_%1").arg(i), petrol[k]}})
                if (!c.missing.contains(key))
                    lines << key + QLatin1Char(' ') + QString::number(value);
        }
        Write_File(lines);
        Load();

        Curve gas_after = c.refusal ? held_gas : file_gas;
        Curve petrol_after = c.refusal ? held_petrol : petrol;
        for (int i = 0; i < CLB_Points_Max && !c.refusal; ++i) {
            const auto k = static_cast<std::size_t>(i);
            if (c.missing.contains(QStringLiteral("Gas_Point_%1").arg(i)))
                gas_after[k] = held_gas[k];
            if (c.missing.contains(QStringLiteral("Petrol_Point_%1").arg(i)))
                petrol_after[k] = held_petrol[k];
        }
        EXPECT_EQ(CLB_Last_Point, 8);
        EXPECT_EQ(Points(CLB_Gas_Point), gas_after);
        EXPECT_EQ(Points(CLB_Petrol_Point), petrol_after);
        if (c.refusal) {
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].contains(QLatin1String("does not rise above"))) << messages[0].toStdString();
            EXPECT_TRUE(messages[0].contains(QLatin1String(c.refusal))) << messages[0].toStdString();
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
        }
    }
}

// At start-up a point the last car file lacks is the start's own default,
// not a zero that a save would then write into the file.
TEST_F(Car_File_Curve, A_Point_Missing_From_The_Start_File_Takes_The_Default_Curves_Time)
{
    const Curve nine_gas{2000, 3840, 5680, 7520, 10280, 13040, 16720, 20400, 25000};
    QStringList lines{QStringLiteral("Program_Version 4.52")};
    for (int i = 0; i < CLB_Points_Max; ++i) {
        if (i != 2)
            lines << QStringLiteral("Gas_Point_%1 %2").arg(i).arg(nine_gas[static_cast<std::size_t>(i)]);
        lines << QStringLiteral("Petrol_Point_%1 %2").arg(i).arg(test_support::Default_Petrol(true)[static_cast<std::size_t>(i)]);
    }
    Write_File(lines);
    Settings->CFG_File_Name = QStringLiteral("CURVE.cfg");
    CLB_Init_Curve();
    EXPECT_EQ(CLB_Last_Point, 8);
    EXPECT_EQ(Points(CLB_Gas_Point), nine_gas);
    Save();
    ASSERT_TRUE(Key_File_Load(File()));
    ASSERT_TRUE(Key_Read_Int(QStringLiteral("Gas_Point_2")));
    EXPECT_EQ(Key_Int, 5680);
    Key_File_Close();
}

// A point key whose value no ECU word carries (or no number at all) refuses
// the whole curve with a word naming it: the curve stays as it was, and a
// save writes that curve, never one the file and the record mix.
TEST_F(Car_File_Curve, A_Value_The_Program_Cannot_Take_Refuses_The_Whole_Curve)
{
    Curve held_gas, held_petrol;
    for (int i = 0; i < CLB_Points_Max; ++i) {
        held_gas.push_back(1530 + 1870 * i);
        held_petrol.push_back(1030 + 2870 * i);
    }
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"Gas_Point_8", "70000"}, {"Gas_Point_8", "-5"},     {"Gas_Point_8", "65536"}, {"Gas_Point_8", "fast"},
        {"Gas_Point_8", ""},      {"Gas_Point_0", "12a"},    {"Petrol_Point_5", "32768"},
        {"Petrol_Point_2", "-1"}, {"Petrol_Point_7", "7.5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.value);
        messages.clear();
        ECU_Version = 452;
        CLB_Set_Points_Count(true);
        std::copy(held_gas.begin(), held_gas.end(), CLB_Gas_Point.begin());
        std::copy(held_petrol.begin(), held_petrol.end(), CLB_Petrol_Point.begin());
        QStringList lines{QStringLiteral("Program_Version 4.52")};
        for (int i = 0; i < CLB_Points_Max; ++i) {
            const auto k = static_cast<std::size_t>(i);
            for (const auto& [key, time] : {std::pair{QStringLiteral("Gas_Point_%1").arg(i), held_gas[k] + 50},
                                            std::pair{QStringLiteral("Petrol_Point_%1").arg(i), held_petrol[k] + 100}})
                lines << key + QLatin1Char(' ') +
                             (key == QLatin1String(c.key) ? QString::fromLatin1(c.value) : QString::number(time));
        }
        Write_File(lines);
        Load();
        EXPECT_EQ(Points(CLB_Gas_Point), held_gas);
        EXPECT_EQ(Points(CLB_Petrol_Point), held_petrol);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.key))) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QLatin1String("left as it was"))) << messages[0].toStdString();

        Save();
        ASSERT_TRUE(Key_File_Load(File()));
        ASSERT_TRUE(Key_Read_Int(QString::fromLatin1(c.key)));
        const int point = QString::fromLatin1(c.key).back().digitValue();
        EXPECT_EQ(Key_Int, (QLatin1String(c.key).startsWith(QLatin1String("Gas")) ? held_gas : held_petrol)
                               [static_cast<std::size_t>(point)]);
        Key_File_Close();
    }
}

// A load whose firmware changed the point count reads its points over the
// default curve; a value it cannot take refuses them, and the word says the
// default curve is in use, not that the curve was left as it was.
TEST_F(Car_File_Curve, A_Curve_Refused_After_The_Count_Changed_Leaves_The_Default_And_Says_So)
{
    ECU_Version = 452;
    CLB_Set_Points_Count(true);
    for (int i = 0; i < CLB_Points_Max; ++i) {
        CLB_Gas_Point[static_cast<std::size_t>(i)] = 1530 + 1870 * i;
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1030 + 2870 * i;
    }
    QStringList lines{QStringLiteral("Program_Version 4.52")};
    for (int i = 0; i < CLB_Points_Max; ++i)
        lines << QStringLiteral("Gas_Point_%1 %2").arg(i).arg(i == 8 ? QStringLiteral("fast") : QString::number(2000 + 900 * i))
              << QStringLiteral("Petrol_Point_%1 %2").arg(i).arg(3000 * i);
    Write_File(lines);
    ASSERT_TRUE(Key_File_Load(File()));
    CLB_Read_Keys(CLB_Last_Point_Six);  // the points stood for a six-point curve before the load
    Key_File_Close();
    const Curve gas = Points(CLB_Gas_Point);
    const Curve petrol = Points(CLB_Petrol_Point);
    CLB_Default_Points();
    EXPECT_EQ(gas, Points(CLB_Gas_Point));
    EXPECT_EQ(petrol, Points(CLB_Petrol_Point));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("Gas_Point_8"))) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QLatin1String("default curve is in use"))) << messages[0].toStdString();
    EXPECT_FALSE(messages[0].contains(QLatin1String("left as it was"))) << messages[0].toStdString();
}

}  // namespace
