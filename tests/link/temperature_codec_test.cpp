// Temperatures through the table file: lookups, the walk that encodes, and the
// once-per-loss warning while the file comes and goes.
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <vector>

#include "codec_test_host.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "platform/regular_file.h"
#include "support/test_files.h"

namespace {

QByteArray Table_Bytes(const std::vector<std::int16_t>& entries)
{
    QByteArray bytes;
    for (const std::int16_t e : entries) {
        bytes.append(static_cast<char>(e & 0xFF));
        bytes.append(static_cast<char>((e >> 8) & 0xFF));
    }
    return bytes;
}

// Entry i falls by 1 °C per code from 150.0 °C (a thermistor's shape).
std::vector<std::int16_t> Falling_Table()
{
    std::vector<std::int16_t> t(1024);
    for (int i = 0; i < 1024; ++i)
        t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(1500 - 10 * i);
    return t;
}

struct Temperature_Table_Test : ::testing::Test {
    QTemporaryDir dir;
    Recording_Host host;
    Bound_Host bound{host};
    QString saved_name = Table_File_Name;

    void SetUp() override
    {
        if (!Settings)
            Settings_Create();
        ASSERT_TRUE(dir.isValid());
        Work_Paths_Init(dir.path(), dir.filePath(QStringLiteral("ZelmarGAS")));
        Table_File_OK = true;
    }
    void TearDown() override
    {
        Table_File_Name = saved_name;
        Table_File_OK = true;
    }
    void Write_Table(const std::vector<std::int16_t>& entries)
    {
        test_support::Write_Bytes(Table_File_Name, Table_Bytes(entries));
    }
};

TEST_F(Temperature_Table_Test, Decodes_The_Entry_Of_The_10_Bit_Code)
{
    Write_Table(Falling_Table());
    struct Case {
        std::uint8_t hi, lo;
        int tenths;
    };
    for (const Case c : {Case{0, 0, 1500}, Case{0, 100, 500}, Case{0, 200, -500}, Case{0x03, 0xFF, 1500 - 10230},
                         Case{0xFC, 0x64, 500}})  // bits above the 10 are not part of the code
        EXPECT_EQ(Decode_Temperature(c.hi, c.lo), c.tenths) << int(c.hi) << " " << int(c.lo);
    EXPECT_TRUE(host.Warnings.isEmpty());
}

TEST_F(Temperature_Table_Test, A_Short_Table_Reads_Zero_Past_Its_End)
{
    Write_Table({100, 200, 300});
    EXPECT_EQ(Decode_Temperature(0, 2), 300);
    EXPECT_EQ(Decode_Temperature(0, 3), 0);
    // An odd last byte is not an entry.
    test_support::Write_Bytes(Table_File_Name, Table_Bytes({100, 200}) + QByteArray(1, '\x7F'));
    EXPECT_EQ(Decode_Temperature(0, 2), 0);
}

TEST_F(Temperature_Table_Test, Encode_Walks_To_The_First_Closest_Entry)
{
    Write_Table(Falling_Table());
    struct Case {
        int degrees, code;
    };
    // 150 °C is entry 0; -10 °C entry 160; 95 °C entry 55.
    for (const Case c : {Case{150, 0}, Case{95, 55}, Case{-10, 160}, Case{200, 0}}) {
        std::uint8_t hi = 0, lo = 0;
        Encode_Temperature(c.degrees, hi, lo);
        EXPECT_EQ(Make_Word(hi, lo), c.code) << c.degrees;
    }
    // Equal distances move on to the higher index; a plateau is crossed to its end.
    EXPECT_EQ(Temperature_Code_Of({100, 90, 80}, 9), 1);
    EXPECT_EQ(Temperature_Code_Of({120, 80, 40}, 10), 1);  // 20 from both: the later one
    EXPECT_EQ(Temperature_Code_Of({50, 50, 50, 10}, 5), 2);
    // A short table is walked to its last entry; an empty one gives 0.
    EXPECT_EQ(Temperature_Code_Of({300, 200, 100}, -50), 2);
    EXPECT_EQ(Temperature_Code_Of({}, 20), 0);
}

TEST_F(Temperature_Table_Test, A_Lost_File_Warns_Once_Per_Loss)
{
    // Missing at start: the first lookup warns and hides the controls.
    EXPECT_EQ(Decode_Temperature(0, 1), 0);
    ASSERT_EQ(host.Warnings.size(), 1);
    EXPECT_EQ(host.Warnings[0], QStringLiteral("ZelmarGAS.dat file not found Temperature ERROR"));
    EXPECT_EQ(host.Controls_Shown, 0);
    EXPECT_FALSE(Table_File_OK);

    // Later lookups stay silent; encoding leaves its bytes alone.
    std::uint8_t hi = 0xAB, lo = 0xCD;
    Encode_Temperature(20, hi, lo);
    EXPECT_EQ(Decode_Temperature(0, 2), 0);
    EXPECT_EQ(host.Warnings.size(), 1);
    EXPECT_EQ(hi, 0xAB);
    EXPECT_EQ(lo, 0xCD);

    // Back: one lookup restores the controls.
    Write_Table(Falling_Table());
    EXPECT_EQ(Decode_Temperature(0, 1), 1490);
    EXPECT_EQ(host.Controls_Shown, 1);
    EXPECT_TRUE(Table_File_OK);

    // Lost again: a second warning.
    QFile::remove(Table_File_Name);
    EXPECT_EQ(Decode_Temperature(0, 1), 0);
    EXPECT_EQ(host.Warnings.size(), 2);
}

// Something by the table's name that is no table (a folder, a FIFO, an
// oversized file, a link to /dev/zero) is there: the warning says it cannot be
// read, never that it was not found.
TEST_F(Temperature_Table_Test, A_Table_File_That_Cannot_Be_Read_Is_Not_Told_As_Not_Found)
{
    using test_support::Unreadable_Kind;
    for (const Unreadable_Kind kind :
         {Unreadable_Kind::Folder, Unreadable_Kind::Fifo, Unreadable_Kind::Oversized, Unreadable_Kind::Zero_Link}) {
        SCOPED_TRACE(test_support::Unreadable_Kind_Name(kind));
        host.Warnings.clear();
        Temperature_Table_Reset();
        test_support::Make_Unreadable(Table_File_Name, kind);
        EXPECT_EQ(Decode_Temperature(0, 1), 0);
        ASSERT_EQ(host.Warnings.size(), 1);
        EXPECT_EQ(host.Warnings[0], QStringLiteral("ZelmarGAS.dat is there, but it cannot be read. Temperature ERROR"));
        EXPECT_EQ(Temperature_Warning_Text(), host.Warnings[0]);
        QDir(Table_File_Name).removeRecursively();
        QFile::remove(Table_File_Name);
    }
    // Gone for good: not found again.
    Temperature_Table_Reset();
    EXPECT_EQ(Temperature_Warning_Text(), QStringLiteral("ZelmarGAS.dat file not found Temperature ERROR"));
}

TEST_F(Temperature_Table_Test, The_File_Name_May_Differ_In_Letter_Case)
{
    test_support::Write_Bytes(dir.filePath(QStringLiteral("ZELMARGAS.DAT")), Table_Bytes({7, 8, 9}));
    EXPECT_EQ(Decode_Temperature(0, 2), 9);
    EXPECT_TRUE(host.Warnings.isEmpty());
}

// The table is read once while the file stays as it was; every kind of
// change to it shows at the very next lookup. Each change gives the file a
// time in the past, as an old file copied in would have.
TEST_F(Temperature_Table_Test, A_Changed_File_Takes_Effect_At_The_Next_Lookup)
{
    const auto age = [this](int hours) {
        QFile file(Table_File_Name);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-3600 * hours),
                                     QFileDevice::FileModificationTime));
    };
    Write_Table({100, 200, 300});
    age(1);
    EXPECT_EQ(Decode_Temperature(0, 2), 300);
    const int opens = Regular_File_Opens();
    EXPECT_EQ(Decode_Temperature(0, 1), 200);
    std::uint8_t hi = 0, lo = 0;
    Encode_Temperature(30, hi, lo);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(Regular_File_Opens(), opens) << "an unchanged table is not read again";

    struct Change {
        const char* what;
        std::function<void()> make;
        int expected;  // the entry of code 2
    };
    const QString other = dir.filePath(QStringLiteral("other.dat"));
    const std::vector<Change> changes = {
        {"rewritten in place, same size, another old time",
         [&] { Write_Table({100, 200, 310}); age(2); }, 310},
        {"grown", [&] { Write_Table({100, 200, 330, 400}); age(3); }, 330},
        {"replaced by another file", [&] {
             test_support::Write_Bytes(other, Table_Bytes({100, 200, 340, 400}));
             QFile::remove(Table_File_Name);
             ASSERT_TRUE(QFile::rename(other, Table_File_Name));
             age(5); }, 340},
        {"just written, not aged", [&] { Write_Table({100, 200, 350, 400}); }, 350},
        {"rewritten again at once", [&] { Write_Table({100, 200, 360, 400}); }, 360},
        {"removed", [&] { QFile::remove(Table_File_Name); }, 0},
        {"back", [&] { Write_Table({100, 200, 370}); age(6); }, 370},
    };
    for (const Change& change : changes) {
        change.make();
        EXPECT_EQ(Decode_Temperature(0, 2), change.expected) << change.what;
        EXPECT_EQ(Decode_Temperature(0, 2), change.expected) << change.what << ", asked again";
    }
    EXPECT_EQ(host.Warnings.size(), 1);
    EXPECT_EQ(host.Controls_Shown, 1);
}

}  // namespace

// The sample table a new work folder gets: a whole table, falling with the
// code like a thermistor under a pull-up, within the sensor's range, and every
// whole degree of the engine's range encodes to a code that reads it back.
TEST(Sample_Temperature_Table, Is_A_Whole_Falling_Table_That_Encodes_Every_Degree)
{
    QFile file(QStringLiteral(SAMPLE_TABLE_FILE));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const std::vector<std::int16_t> table = Temperature_Table_Parse(file.readAll());
    ASSERT_EQ(table.size(), std::size_t(Temperature_Table_Entries));
    for (std::size_t i = 1; i < table.size(); ++i)
        ASSERT_LE(table[i], table[i - 1]) << "code " << i;
    EXPECT_EQ(table.front(), 1500);
    EXPECT_EQ(table.back(), -400);
    for (int degrees = -20; degrees <= 120; ++degrees) {
        const int code = Temperature_Code_Of(table, degrees);
        const int tenths = Temperature_Of_Code(table, std::uint8_t(code >> 8), std::uint8_t(code & 0xFF));
        EXPECT_NEAR(tenths, degrees * 10, 10) << degrees << " C";
    }
}
