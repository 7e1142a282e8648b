// The RPM-dependence grid's model: sizes and axes, the edit ranges, the
// transfer image both ways, the car-file keys and the live operating point.
#include <gtest/gtest.h>

#include <QLocale>
#include <random>

#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "config/rpm_depend_keys.h"
#include "frame/key_file.h"
#include "link/link_state.h"

namespace {

// Puts the module's global state back to a known start around each test: one grid, two flags, the
// key store and the default locale are shared by the whole process. Tests work directly on
// RPM_Grid, which Init leaves at 13 columns by 24 rows with "1,00" in the cells. Grid values are
// texts; packing turns them into bytes for the ECU and the key functions turn them into car-file
// entries, so most tests go out one way and come back to compare.
class RPM_Depend_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::German));  // "1,00", as the program's own locale writes it
        // With this flag on, reading keys gives the fixed 8 x 12 grid. A value left over from
        // another test would break those that count on 13 x 24, so it is cleared ahead of Init.
        RPM_Depend_Small = false;
        RPM_Depend_On = false;
        RPM_Depend_Init();
        Key_File_Close();
    }
    void TearDown() override
    {
        Key_File_Close();
        // The default locale belongs to the process, so it is put back for tests outside this
        // fixture that expect a decimal point.
        QLocale::setDefault(QLocale::c());
        RPM_Depend_Small = false;
        RPM_Depend_On = false;
    }
};

TEST_F(RPM_Depend_Test, SizesOutsideTheGridOrWithoutAnAxisAreRefused)
{
    struct Case {
        int cols, rows;
        bool valid;
    };
    // Columns run from 2 to 13 and rows from 2 to 24 in even numbers. 13 x 23 fails on the odd
    // count alone, and 14 x 24 and 13 x 26 each go one step past a limit.
    const Case cases[] = {{2, 2, true},   {13, 24, true},  {8, 12, true},  {1, 24, false}, {14, 24, false},
                          {13, 26, false}, {13, 0, false},  {13, 23, false}, {0, 0, false},  {20, 24, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(RPM_Depend_Size_Valid(c.cols, c.rows), c.valid) << c.cols << " x " << c.rows;
        // Starts each case from 13 x 24, so that a refused Build can be told from one that changed
        // the size.
        RPM_Depend_Init();
        EXPECT_EQ(RPM_Depend_Build(c.cols, c.rows), c.valid);
        // A refused size leaves the grid as it was built.
        EXPECT_EQ(RPM_Grid.Cols, c.valid ? c.cols : 13);
        EXPECT_EQ(RPM_Grid.Rows, c.valid ? c.rows : 24);
        EXPECT_EQ(int(RPM_Grid.Cells.size()), RPM_Grid.Cols * RPM_Grid.Rows);
    }
}

TEST_F(RPM_Depend_Test, EveryBuildableSizeHasAnAscendingAxisOfItsCount)
{
    for (int n = RPM_Depend_Cols_Min; n <= RPM_Depend_Cols_Max; ++n) {
        const std::vector<int> a = RPM_Depend_Default_Cols(n);
        ASSERT_EQ(int(a.size()), n);
        // is_sorted lets equal neighbours pass, so adjacent_find is needed as well to prove the
        // headers strictly ascending. Two equal headers would leave a span of no width.
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()) && std::adjacent_find(a.begin(), a.end()) == a.end()) << n;
    }
    // Steps by two because odd row counts are refused.
    for (int m = RPM_Depend_Rows_Min; m <= RPM_Depend_Rows_Max; m += 2) {
        const std::vector<int> a = RPM_Depend_Default_Rows(m);
        ASSERT_EQ(int(a.size()), m);
        EXPECT_TRUE(std::is_sorted(a.begin(), a.end()) && std::adjacent_find(a.begin(), a.end()) == a.end()) << m;
    }
    EXPECT_EQ(RPM_Depend_Default_Cols(13).back(), 6000);
    // Row headers are held in tenths of a millisecond, so 230 stands for 23.0 ms.
    EXPECT_EQ(RPM_Depend_Default_Rows(24).back(), 230);
    EXPECT_EQ(RPM_Grid.Cell(0, 0), QStringLiteral("1,00"));
}

TEST_F(RPM_Depend_Test, EveryCellValueTheProgramWritesReadsBackAsItself)
{
    // Cell values are counted in hundredths. Packing scales by 128/100 and cuts the fraction, so
    // reading has to round up to return to the same value: 3 gives 3.84, stored as 3, and 3 / 1.28
    // = 2.34 comes back as 3.
    for (int h = RPM_Depend_Cell_Min; h <= RPM_Depend_Cell_Max; ++h)
        EXPECT_EQ(RPM_Depend_Cell_Of_Byte(RPM_Depend_Cell_Byte(h)), h) << h;
    EXPECT_EQ(RPM_Depend_Cell_Byte(100), 128);
    EXPECT_EQ(RPM_Depend_Cell_Byte(1), 1);
    EXPECT_EQ(RPM_Depend_Cell_Byte(199), 254);
    // 200 scales to 256, one more than a byte holds, so it is held at 255. Cutting it to eight
    // bits would turn the largest factor into 0.
    EXPECT_EQ(RPM_Depend_Cell_Byte(200), 0xFF);
    EXPECT_EQ(RPM_Depend_Cell_Byte(250), 0xFF);  // above 255 after scaling
}

TEST_F(RPM_Depend_Test, EveryCellByteIsShownInsideTheCellsEditRange)
{
    const RPM_Depend_Range range = RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Cells, 0);
    // Runs through all 256 bytes, including those that packing never produces, such as 4, because
    // the ECU may send any of them.
    for (int b = 0; b <= 0xFF; ++b) {
        const int shown = RPM_Depend_Cell_Of_Byte(static_cast<std::uint8_t>(b));
        EXPECT_TRUE(shown >= range.Low && shown <= range.High) << b << " shows " << shown;
        // Applying the value shown keeps it.
        EXPECT_EQ(RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind::Cells, shown, range), shown) << b;
    }
    EXPECT_EQ(RPM_Depend_Cell_Of_Byte(0xFF), 200);
    EXPECT_EQ(RPM_Depend_Cell_Of_Byte(0), 0);
}

TEST_F(RPM_Depend_Test, HeaderSpeedsTravelAsPeriodCodesAndComeBack)
{
    // A speed of 0 has no period, so 0xFFFF is set aside to mean it. The conversion for other
    // speeds is 30000000 / rpm, which gives 5000 for 6000 rpm.
    EXPECT_EQ(RPM_Depend_Period_Code(0), 0xFFFF);
    EXPECT_EQ(RPM_Depend_RPM_Of_Code(0xFFFF), 0);
    EXPECT_EQ(RPM_Depend_Period_Code(6000), 5000);
    // Too slow for 16 bits: held at the slowest period, not wrapped to a fast one.
    EXPECT_EQ(RPM_Depend_Period_Code(100), 0xFFFE);
    // 30000000 / 457 is 65645, too big for the word. The limit is 0xFFFE and not 0xFFFF, since the
    // latter would read back as 0 rpm.
    EXPECT_EQ(RPM_Depend_Period_Code(457), 0xFFFE);
    // Code 1000 works out at 30000 rpm and is shown as the 8000 rpm limit.
    EXPECT_EQ(RPM_Depend_RPM_Of_Code(1000), 8000);  // shorter than 8000 rpm
    // Both divisions cut the fraction, yet these speeds survive: 700 rpm gives 42857, and 30000000
    // / 42857 is 700 again.
    for (int rpm = 500; rpm <= 6000; rpm += 100)
        EXPECT_EQ(RPM_Depend_RPM_Of_Code(RPM_Depend_Period_Code(rpm)), rpm) << rpm;
}

TEST_F(RPM_Depend_Test, WrittenImageHasTheSizeHeadersInTheFirmwaresOrderAndCellsByColumn)
{
    RPM_Grid.Cell(1, 0) = QStringLiteral("1,50");
    // Written with a point on purpose, while its neighbour has a comma: packing must understand
    // both, whatever the locale.
    RPM_Grid.Cell(0, 1) = QStringLiteral("0.01");
    // The byte order concerns the column headers alone, as they are the two-byte values. Sizes,
    // row headers and cells are single bytes and must come out the same in both passes.
    for (const bool high_first : {true, false}) {
        const std::vector<std::uint8_t> img = RPM_Depend_Pack_Image(RPM_Grid, high_first);
        // 2 size bytes, 13 header words (26), 24 row headers and 13 * 24 = 312 cells make 364.
        ASSERT_EQ(img.size(), 364u);
        EXPECT_EQ(img[0], 13);
        EXPECT_EQ(img[1], 24);
        EXPECT_EQ(img[2], 0xFF);  // 0 rpm
        EXPECT_EQ(img[3], 0xFF);
        // 6000 rpm is period 5000 = 0x1388.
        EXPECT_EQ(img[2 + 24], high_first ? 0x13 : 0x88);
        EXPECT_EQ(img[2 + 25], high_first ? 0x88 : 0x13);
        // Row headers start at 28 and cells at 52. Cells run down a column first, so the cell at
        // column c, row r is at cells + c * 24 + r.
        const std::size_t rows = 2 + 26, cells = rows + 24;
        EXPECT_EQ(img[rows + 23], 230);       // 23.0 ms
        EXPECT_EQ(img[cells + 0], 128);       // (0, 0)
        EXPECT_EQ(img[cells + 1], 1);         // (0, 1)
        EXPECT_EQ(img[cells + 24], 192);      // (1, 0)
    }
}

TEST_F(RPM_Depend_Test, AnyImageReadIsWrittenBackAsTheSameBytes)
{
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (const auto& [cols, rows] : {std::pair{13, 24}, std::pair{8, 12}, std::pair{2, 2}})
        for (const bool high_first : {true, false}) {
            std::vector<std::uint8_t> read(static_cast<std::size_t>(RPM_Depend_Image_Size(cols, rows)));
            for (auto& b : read)
                b = static_cast<std::uint8_t>(random());
            // A cell text has 201 possible values, 0,00 to 2,00, and a byte has 256, so texts
            // alone cannot bring back each byte. The unpacked grid therefore has to carry what was
            // read along with the texts.
            const RPM_Depend_Grid g = RPM_Depend_Unpack_Image(read.data(), cols, rows, high_first);
            const std::vector<std::uint8_t> written = RPM_Depend_Pack_Image(g, high_first);
            // What is read has no size bytes, while the packed image puts columns and rows in
            // front. The comparison skips those two.
            ASSERT_EQ(written.size(), read.size() + 2);
            EXPECT_EQ(written[0], cols);
            EXPECT_EQ(written[1], rows);
            EXPECT_TRUE(std::equal(read.begin(), read.end(), written.begin() + 2)) << cols << " x " << rows;
        }
}

TEST_F(RPM_Depend_Test, AnEditedValueGoesOutAsItsOwnBytesAfterARead)
{
    const std::vector<std::uint8_t> before = RPM_Depend_Pack_Image(RPM_Grid, false);
    // Skips the two size bytes, because unpacking takes the size as arguments and expects data
    // that starts at the column headers.
    RPM_Depend_Grid g = RPM_Depend_Unpack_Image(before.data() + 2, 13, 24, false);
    EXPECT_EQ(g.Col_Headers[12], QStringLiteral("6000"));
    EXPECT_EQ(g.Row_Headers[5], QStringLiteral("5,0"));
    EXPECT_EQ(g.Cell(4, 4), QStringLiteral("1,00"));
    // Changes the text and nothing else in the grid. Packing has to notice that the bytes kept
    // from the read no longer belong to it, or the edit would be lost on the way to the ECU.
    g.Cell(4, 4) = QStringLiteral("1,99");
    g.Col_Headers[12] = QStringLiteral("5900");
    const std::vector<std::uint8_t> after = RPM_Depend_Pack_Image(g, false);
    // Offset 52 + 4 * 24 + 4 = 152 is cell (4, 4), and 1.99 packs to 254.
    EXPECT_EQ(after[2 + 26 + 24 + 4 * 24 + 4], 254);
    EXPECT_EQ(after[2 + 24] | after[2 + 25] << 8, 30000000 / 5900);
}

TEST_F(RPM_Depend_Test, HeaderEditRangesStopShortOfTheNeighboursAndAppliedValuesAreClamped)
{
    RPM_Depend_Build(5, 4);  // 0, 1000, 2000, 3000, 4000
    RPM_Grid.Col_Headers[2] = QStringLiteral("2000");
    RPM_Grid.Col_Headers[1] = QStringLiteral("1000");
    RPM_Grid.Col_Headers[3] = QStringLiteral("3000");
    // Edit ranges count headers from 1, so 3 means Col_Headers[2]. Its neighbours are 1000 and
    // 3000, and one step of 100 is kept clear on both sides.
    const RPM_Depend_Range r = RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Col_Header, 3);
    EXPECT_EQ(r.Low, 1100);
    EXPECT_EQ(r.High, 2900);
    RPM_Grid.Col_Headers[1] = QStringLiteral("2000");
    const RPM_Depend_Range mid = RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Col_Header, 3);
    EXPECT_EQ(mid.Low, 2100);
    struct Case {
        int typed, stored;
    };
    // A typed speed goes to a multiple of 100 and stays inside the range: 2550 becomes 2500, and
    // 1500 is raised to the lower limit of 2100.
    for (const Case c : {Case{2550, 2500}, Case{2950, 2900}, Case{1500, 2100}})
        EXPECT_EQ(RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind::Col_Header, c.typed, mid), c.stored) << c.typed;
    // The grid's ends take what the ECU holds: a header read as 8000 rpm or
    // 25.5 ms is no value out of range.
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Col_Header, 1).Low, 0);
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Col_Header, 5).High, 8000);
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Row_Header, 1).Low, 0);
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Row_Header, 4).High, 255);
    // Row 1 is 3.0 ms, held as 30, and a row step is one tenth, so row 2 starts at 31.
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Row_Header, 2).Low, 31);  // 3.0 + 0.1
    RPM_Depend_Build(2, 2);  // 500, 1500: the first column may still go down to 0
    EXPECT_EQ(RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Col_Header, 1).Low, 0);
    const RPM_Depend_Range cells = RPM_Depend_Edit_Range(RPM_Depend_Edit_Kind::Cells, 0);
    EXPECT_EQ(RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind::Cells, 250, cells), 200);
    EXPECT_EQ(RPM_Depend_Apply_Value(RPM_Depend_Edit_Kind::Cells, -5, cells), 0);
}

TEST_F(RPM_Depend_Test, EditTextsParseWithTheirKindsDecimals)
{
    using K = RPM_Depend_Edit_Kind;
    struct Case {
        const char* text;
        K kind;
        bool ok;
    };
    // Cells take two decimals, row headers one and column headers none, and a comma or a point
    // will do. Exponents, empty text and a seven-digit number are refused, while a missing leading
    // zero is accepted.
    const Case cases[] = {{"1,25", K::Cells, true},     {"1.25", K::Cells, true},   {"1.255", K::Cells, false},
                          {"2500", K::Col_Header, true}, {"2500.5", K::Col_Header, false},
                          {"12.5", K::Row_Header, true}, {"12.55", K::Row_Header, false},
                          {"abc", K::Cells, false},     {"", K::Cells, false},      {"1234567", K::Col_Header, false},
                          {"1e3", K::Col_Header, false}, {".5", K::Cells, true}};
    for (const Case& c : cases)
        EXPECT_EQ(RPM_Depend_Text_Acceptable(QString::fromLatin1(c.text), c.kind), c.ok) << c.text;
    // The second argument is the number of decimals to scale by, so "0,5" becomes 50 hundredths
    // and not 5.
    EXPECT_EQ(RPM_Depend_Parse(QStringLiteral("0,5"), 2), 50);
}

// ---- car-file keys ----

TEST_F(RPM_Depend_Test, KeysWrittenReadBackAsTheSameGrid)
{
    RPM_Depend_Build(6, 8);
    RPM_Grid.Col_Headers[2] = QStringLiteral("1200");
    RPM_Grid.Row_Headers[3] = QStringLiteral("4,5");
    RPM_Grid.Cell(5, 7) = QStringLiteral("0,75");
    // A copy, because Init and the read below overwrite RPM_Grid.
    const RPM_Depend_Grid written = RPM_Grid;
    RPM_Depend_Write_Keys(RPM_Grid);
    // Key_Find leaves the text it found in Key_Value, so the value is compared after a successful
    // search, which the && ensures.
    EXPECT_TRUE(Key_Find(QStringLiteral("Cols_Number")) && Key_Value == QStringLiteral("6"));
    // Header keys count from 1 while the vectors count from 0, so Cols_3 is Col_Headers[2]. Cell
    // keys count from 0, column first, as Cell() does.
    EXPECT_TRUE(Key_Find(QStringLiteral("Cols_3")) && Key_Value == QStringLiteral("1200"));
    EXPECT_TRUE(Key_Find(QStringLiteral("Cell_5_7")) && Key_Value == QStringLiteral("0,75"));
    EXPECT_FALSE(Key_Find(QStringLiteral("Cols_7")));
    // Goes back to 13 x 24, so the size and texts compared below must have come from the keys.
    RPM_Depend_Init();
    RPM_Depend_Read_Keys();
    EXPECT_TRUE(RPM_Depend_On);
    EXPECT_EQ(RPM_Grid.Col_Headers, written.Col_Headers);
    EXPECT_EQ(RPM_Grid.Row_Headers, written.Row_Headers);
    EXPECT_EQ(RPM_Grid.Cells, written.Cells);
}

TEST_F(RPM_Depend_Test, AFileSizeTheGridCannotTakeLoadsAsTheDefaultSize)
{
    struct Case {
        const char* cols;
        const char* rows;
        int want_cols, want_rows;
    };
    // One bad number rejects the pair: 6 x 7 loads as 13 x 24, not as 6 x 24.
    const Case cases[] = {{"20", "24", 13, 24}, {"6", "7", 13, 24}, {"6", "30", 13, 24},
                          {"1", "4", 13, 24},   {"6", "8", 6, 8}};
    for (const Case& c : cases) {
        Key_File_Close();
        Key_Set(QStringLiteral("Cols_Number"), QString::fromLatin1(c.cols), QString());
        Key_Set(QStringLiteral("Rows_Number"), QString::fromLatin1(c.rows), QString());
        Key_Set(QStringLiteral("Cell_12_23"), QStringLiteral("1,50"), QString());  // outside 6 x 8: ignored
        RPM_Depend_Read_Keys();
        EXPECT_EQ(RPM_Grid.Cols, c.want_cols) << c.cols << " x " << c.rows;
        EXPECT_EQ(RPM_Grid.Rows, c.want_rows) << c.cols << " x " << c.rows;
        EXPECT_EQ(RPM_Depend_Cols, c.want_cols);
        EXPECT_EQ(int(RPM_Grid.Cells.size()), c.want_cols * c.want_rows);
    }
    // The small fixed grid keeps its size whatever the file says.
    RPM_Depend_Small = true;
    RPM_Depend_Read_Keys();
    // The last case left 6 x 8 in the keys, a size that would otherwise be taken, and the small
    // grid still comes out as 8 x 12.
    EXPECT_EQ(RPM_Grid.Cols, 8);
    EXPECT_EQ(RPM_Grid.Rows, 12);
}

TEST_F(RPM_Depend_Test, FileTextsAreHeldToWhatTheECUCanTakeNotToTheDefaultAxis)
{
    struct Case {
        const char* key;
        const char* value;
        const char* shown;  // as the grid then holds it
    };
    // Numbers beyond the limits are held at them, while text that does not parse leaves the
    // default: "x" in Cols_4 gives 1500, and "2,55" in Rows_3 has one decimal too many and gives
    // 2,0. Headers are neither rounded to a step nor checked against neighbours, so 2499 stays,
    // and Cols_12 and Cols_13 may both be 8000. An ECU grid can hold such values, and loading must
    // not alter them.
    const Case cases[] = {
        {"Cell_0_0", "5", "2,00"},      {"Cell_0_1", "0", "0,00"},      {"Cell_0_2", "1.5", "1,50"},
        {"Cell_0_3", "junk", "1,00"},   {"Cell_0_4", "2,00", "2,00"},   {"Cell_0_5", "-1", "0,00"},
        {"Cols_2", "250", "250"},       {"Cols_3", "2499", "2499"},     {"Cols_13", "9000", "8000"},
        {"Cols_12", "8000", "8000"},    {"Cols_4", "x", "1500"},        {"Cols_5", "-20", "0"},
        {"Rows_2", "99", "25,5"},       {"Rows_24", "25,5", "25,5"},    {"Rows_3", "2,55", "2,0"},
    };
    for (const Case& c : cases)
        Key_Set(QString::fromLatin1(c.key), QString::fromLatin1(c.value), QString());
    RPM_Depend_Read_Keys();
    // Finds the grid text a key stands for. Header numbers start at 1 and need the subtraction
    // below; cell indices are used as they are.
    auto shown = [](const QString& key) -> QString {
        const QStringList parts = key.split(QLatin1Char('_'));
        if (parts[0] == QLatin1String("Cell"))
            return RPM_Grid.Cell(parts[1].toInt(), parts[2].toInt());
        const auto& list = parts[0] == QLatin1String("Cols") ? RPM_Grid.Col_Headers : RPM_Grid.Row_Headers;
        return list[static_cast<std::size_t>(parts[1].toInt() - 1)];
    };
    for (const Case& c : cases)
        EXPECT_EQ(shown(QString::fromLatin1(c.key)), QString::fromLatin1(c.shown)) << c.key << " = " << c.value;
}

// A grid as the ECU sends it: every header word and cell byte, both orders.
RPM_Depend_Grid Random_Read(std::mt19937& random, int cols, int rows, bool high_first,
                            std::vector<std::uint8_t>& read)
{
    read.assign(static_cast<std::size_t>(RPM_Depend_Image_Size(cols, rows)), 0);
    for (auto& b : read)
        b = static_cast<std::uint8_t>(random());
    return RPM_Depend_Unpack_Image(read.data(), cols, rows, high_first);
}

TEST_F(RPM_Depend_Test, AGridReadFromTheECUGoesThroughTheCarFileAsTheSameBytes)
{
    std::mt19937 random(23);
    for (const auto& [cols, rows] : {std::pair{13, 24}, std::pair{8, 12}, std::pair{3, 2}})
        for (const bool high_first : {true, false}) {
            std::vector<std::uint8_t> read;
            RPM_Grid = Random_Read(random, cols, rows, high_first, read);
            Key_File_Close();
            RPM_Depend_Write_Keys(RPM_Grid);
            // Replaces the grid just read, with its bytes, so that a match below can come from
            // nowhere but the keys.
            RPM_Depend_Build(2, 2);
            RPM_Depend_Read_Keys();
            ASSERT_EQ(RPM_Grid.Cols, cols);
            const std::vector<std::uint8_t> written = RPM_Depend_Pack_Image(RPM_Grid, high_first);
            ASSERT_EQ(written.size(), read.size() + 2);
            EXPECT_TRUE(std::equal(read.begin(), read.end(), written.begin() + 2)) << cols << " x " << rows;
        }
}

TEST_F(RPM_Depend_Test, OnlyValuesWhoseTextsMissTheirBytesKeepThemInTheFile)
{
    RPM_Depend_Build(3, 2);  // 0, 1500, 3000; 3.0, 5.0
    std::vector<std::uint8_t> image = RPM_Depend_Pack_Image(RPM_Grid, false);
    // Drops the two size bytes, leaving the layout that unpacking takes: words at 0 to 5, row
    // headers at 6 and 7, cells from 8.
    image.erase(image.begin(), image.begin() + 2);
    // Stores a header word low byte first, to match the false passed to unpacking below.
    auto word = [&](int i, int code) {
        image[static_cast<std::size_t>(2 * i)] = static_cast<std::uint8_t>(code & 0xFF);
        image[static_cast<std::size_t>(2 * i + 1)] = static_cast<std::uint8_t>(code >> 8);
    };
    // Shows as "0", which would pack to 0xFFFF, so the code 0 has to be kept under its own key.
    word(0, 0);      // no speed, but not as FF FF
    // 30000000 / 12001 is 2499.8, shown as 2499, and 30000000 / 2499 cuts to 12004. The text
    // misses the code, so Cols_Period_2 must hold it.
    word(1, 12001);  // 2499 rpm, which packs to 12004
    word(2, 5000);   // 6000 rpm exactly
    image[6] = 255;  // 25.5 ms
    const std::size_t cells = 2 * 3 + 2;
    image[cells + 0] = 0xFF;  // 2.00
    // 4 / 1.28 is 3.1, shown rounded up as 0,04, and that packs to 5.
    image[cells + 1] = 4;     // between 0.03 (3) and 0.04 (5)
    image[cells + 2] = 254;   // 1.99
    RPM_Grid = RPM_Depend_Unpack_Image(image.data(), 3, 2, false);
    EXPECT_EQ(RPM_Grid.Col_Headers[1], QStringLiteral("2499"));
    EXPECT_EQ(RPM_Grid.Row_Headers[0], QStringLiteral("25,5"));
    EXPECT_EQ(RPM_Grid.Cell(0, 0), QStringLiteral("2,00"));
    RPM_Depend_Write_Keys(RPM_Grid);
    struct Case {
        const char* key;
        const char* value;  // nullptr: not written
    };
    // A raw key appears where the text packs to something else and is left out where the text is
    // enough: 6000 gives exactly 5000, 2,00 gives 0xFF and 1,99 gives 254.
    const Case cases[] = {{"Cols_1", "0"},         {"Cols_Period_1", "0"},  {"Cols_2", "2499"},
                          {"Cols_Period_2", "12001"}, {"Cols_Period_3", nullptr}, {"Rows_1", "25,5"},
                          {"Cell_0_0", "2,00"},     {"Cell_Byte_0_0", nullptr}, {"Cell_0_1", "0,04"},
                          {"Cell_Byte_0_1", "4"},   {"Cell_Byte_1_0", nullptr}};
    for (const Case& c : cases) {
        const bool found = Key_Find(QString::fromLatin1(c.key));
        EXPECT_EQ(found, c.value != nullptr) << c.key;
        if (found && c.value) {
            EXPECT_EQ(Key_Value, QString::fromLatin1(c.value)) << c.key;
        }
    }
    // A grid the program built itself writes texts only, and takes back the
    // bytes a larger grid left in the file.
    RPM_Depend_Build(3, 2);
    RPM_Depend_Write_Keys(RPM_Grid);
    EXPECT_FALSE(Key_Find(QStringLiteral("Cols_Period_2")));
    EXPECT_FALSE(Key_Find(QStringLiteral("Cell_Byte_0_1")));
}

TEST_F(RPM_Depend_Test, BytesBesideATextChangedElsewhereOrNotTheirsAreIgnored)
{
    RPM_Depend_Build(3, 2);
    std::vector<std::uint8_t> image = RPM_Depend_Pack_Image(RPM_Grid, true);
    image.erase(image.begin(), image.begin() + 2);
    image[2] = 12001 >> 8;  // column 2: 2499 rpm
    image[3] = 12001 & 0xFF;
    const std::size_t cells = 2 * 3 + 2;
    image[cells + 1] = 4;
    image[cells + 2] = 9;
    RPM_Grid = RPM_Depend_Unpack_Image(image.data(), 3, 2, true);
    // Read as they are, the bytes come back.
    RPM_Depend_Write_Keys(RPM_Grid);
    RPM_Depend_Read_Keys();
    // The text "0,08" alone would pack to 10, so a 9 here shows that the raw key was read.
    EXPECT_EQ(RPM_Depend_Pack_Image(RPM_Grid, true)[2 + cells + 2], 9);
    RPM_Depend_Write_Keys(RPM_Grid);
    // The other program changed a header and a cell and kept the other keys.
    Key_Set(QStringLiteral("Cols_2"), QStringLiteral("2600"), QString());
    // Cell_Byte_0_1 still says 4 beside this new text. A byte counts when it shows as the text
    // next to it, and 4 shows as 0,04, so 1,50 has to win.
    Key_Set(QStringLiteral("Cell_0_1"), QStringLiteral("1,50"), QString());
    // A hand-edited byte that another text stands for, and one out of range.
    Key_Set(QStringLiteral("Cell_Byte_1_0"), QStringLiteral("200"), QString());
    // Does not fit a byte. Cut to eight bits it would pass for 44.
    Key_Set(QStringLiteral("Cell_Byte_1_1"), QStringLiteral("300"), QString());
    Key_Set(QStringLiteral("Cell_1_1"), QStringLiteral("2,34"), QString());
    RPM_Depend_Read_Keys();
    const std::vector<std::uint8_t> out = RPM_Depend_Pack_Image(RPM_Grid, true);
    // 30000000 / 2600 is 11538. Getting 12001 here would mean the old period had overridden the
    // changed header.
    EXPECT_EQ(out[2 + 2] << 8 | out[2 + 3], 30000000 / 2600);
    EXPECT_EQ(out[2 + cells + 1], 192);  // 1.50
    // Byte 9 shows as 0.08, which packs to 10: a byte 200 beside it is no byte of that text.
    EXPECT_EQ(RPM_Grid.Cell(1, 0), QStringLiteral("0,08"));
    EXPECT_EQ(out[2 + cells + 2], 10);
    EXPECT_EQ(RPM_Grid.Cell(1, 1), QStringLiteral("2,00"));
    // 2,34 is held at 2,00, and that packs to 0xFF.
    EXPECT_EQ(out[2 + cells + 3], 0xFF);
}

// ---- the operating point ----

TEST_F(RPM_Depend_Test, LiveCellIsTheSpanHoldingSpeedAndPetrolTime)
{
    struct Case {
        int rpm, petrol_us;
        int col, row;
    };
    // 13 x 24: columns 0, 500 .. 6000; rows 0.0 .. 23.0 ms.
    const Case cases[] = {{0, 0, 1, 1},        {1, 1, 1, 1},       {750, 2500, 2, 3},   {500, 2000, 1, 2},
                          {9000, 40000, 13, 24}, {6000, 23000, 12, 23}};
    for (const Case& c : cases) {
        RPM_Depend_Work_Point(c.rpm, c.petrol_us);
        EXPECT_EQ(RPM_Depend_Live, (RPM_Depend_Cell_Ref{std::uint8_t(c.col), std::uint8_t(c.row)}))
            << c.rpm << " rpm, " << c.petrol_us << " us";
    }
    // Speed below the first header of a grid not starting at 0: outside.
    RPM_Depend_Build(2, 2);  // 500, 1500; 3.0, 5.0
    // 4.0 ms lies within the rows, so it is the speed that puts the point outside. Live cells
    // count from 1, which leaves 0 free to mean no column.
    RPM_Depend_Work_Point(400, 4000);
    EXPECT_EQ(RPM_Depend_Live.Col, 0);
}

TEST_F(RPM_Depend_Test, TrailKeepsTheLastCellsAndFadesTheOldestFirst)
{
    RPM_Depend_Clear_Trail();
    // Speeds repeat after ten steps, but the time rises by 1 ms each step, so all 20 cells differ
    // and the trail fills up.
    for (int i = 0; i < 20; ++i)
        RPM_Depend_Work_Point(600 + 500 * (i % 10), 1500 + 1000 * i);  // a new cell each time
    EXPECT_EQ(RPM_Depend_Trail_Count, RPM_Depend_Trail_Max);
    EXPECT_EQ(RPM_Depend_Trail.back(), RPM_Depend_Live);
    // The same cell again is no new entry.
    const auto before = RPM_Depend_Trail;
    // The same point as the last pass of the loop, i = 19.
    RPM_Depend_Work_Point(600 + 500 * 9, 1500 + 1000 * 19);
    EXPECT_EQ(RPM_Depend_Trail, before);

    const RPM_Depend_Cell_Ref oldest = RPM_Depend_Trail[0];
    // Trail entries count from 1 and In_Trail takes indices from 0, hence the subtraction.
    EXPECT_TRUE(RPM_Depend_In_Trail(oldest.Col - 1, oldest.Row - 1));
    EXPECT_TRUE(RPM_Depend_Fade_Trail());
    // This holds because no cell was visited twice; a second entry for the same cell would keep it
    // in the trail.
    EXPECT_FALSE(RPM_Depend_In_Trail(oldest.Col - 1, oldest.Row - 1));
    // Starts at 1 for the fade already made above. The loop ends when Fade_Trail returns false,
    // with one entry left.
    int faded = 1;
    while (RPM_Depend_Fade_Trail())
        ++faded;
    // The newest entry, the live cell's, never fades.
    EXPECT_EQ(faded, RPM_Depend_Trail_Max - 1);
    EXPECT_TRUE(RPM_Depend_In_Trail(RPM_Depend_Live.Col - 1, RPM_Depend_Live.Row - 1));
}

}  // namespace
