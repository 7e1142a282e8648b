// Car comments in a file keep the Windows program's form, so a workshop can
// move its files either way: a memo line break is CR LF there, stored as the
// characters 0x1D 0x1A on the comment's one line.
#include "car_files_fixture.h"

#include "config/config_file_keys.h"
#include "support/test_files.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;

const QString Pair = QString(QChar(0x1D)) + QChar(0x1A);

struct Break_Case {
    const char* name;
    QString text;    // as a memo or the record may hold it
    QString stored;  // as the file keeps it
};

TEST(Car_Comments, Every_Line_Break_Is_Stored_As_The_Windows_Pair)
{
    const Break_Case cases[] = {
        {"LF of a memo", QStringLiteral("one\ntwo"), QStringLiteral("one") + Pair + QStringLiteral("two")},
        {"CR LF", QStringLiteral("one\r\ntwo"), QStringLiteral("one") + Pair + QStringLiteral("two")},
        {"lone CR", QStringLiteral("one\rtwo"), QStringLiteral("one") + Pair + QStringLiteral("two")},
        {"empty line", QStringLiteral("one\n\ntwo"), QStringLiteral("one") + Pair + Pair + QStringLiteral("two")},
        {"break at the end", QStringLiteral("one\n"), QStringLiteral("one") + Pair},
        {"already stored", QStringLiteral("one") + Pair + QStringLiteral("two"),
         QStringLiteral("one") + Pair + QStringLiteral("two")},
        {"no break", QStringLiteral("one two"), QStringLiteral("one two")},
        {"empty", QString(), QString()},
    };
    for (const Break_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Car_Comments_To_File(c.text), c.stored);
    }
}

TEST(Car_Comments, Both_Stored_Forms_Read_Back_As_One_Line_Break)
{
    const Break_Case cases[] = {
        {"Windows pair", QStringLiteral("one\ntwo"), QStringLiteral("one") + Pair + QStringLiteral("two")},
        {"lone 0x1A of older files", QStringLiteral("one\ntwo"), QStringLiteral("one") + QChar(0x1A) + QStringLiteral("two")},
        {"lone 0x1D", QStringLiteral("one\ntwo"), QStringLiteral("one") + QChar(0x1D) + QStringLiteral("two")},
        {"two breaks", QStringLiteral("one\n\ntwo"), QStringLiteral("one") + Pair + Pair + QStringLiteral("two")},
        {"pair the other way round", QStringLiteral("one\n\ntwo"),
         QStringLiteral("one") + QChar(0x1A) + QChar(0x1D) + QStringLiteral("two")},
    };
    for (const Break_Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Car_Comments_From_File(c.stored), c.text);
        // What a memo shows and stores again is the Windows form.
        Store_Car_Comments(Car_Comments_From_File(c.stored));
        EXPECT_EQ(Configuration.Car_Comments, Car_Comments_To_File(c.text));
    }
}

// The memo's text goes through a save into the file as the Windows program
// writes it, and a file of that program loads and saves back byte for byte.
TEST_F(Car_Files_Test, Memo_Comments_Reach_The_File_In_The_Windows_Form_And_Back)
{
    Defaults();
    Store_Car_Comments(QStringLiteral("left front\nright rear"));
    Settings->CFG_File_Name = QStringLiteral("NOTE.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QByteArray line = "Car_Comments       left front\x1D\x1Aright rear {";
    EXPECT_TRUE(Read_Bytes(Cfg_Path(QStringLiteral("NOTE.cfg"))).contains(line));

    const QByteArray windows = "Car_Comments       first\x1D\x1A\x1D\x1Athird {Comments}\r\n";
    Write_Bytes(Cfg_Path(QStringLiteral("WIN.cfg")), windows);
    Configuration.Car_Comments.clear();
    CFG_Load_Path = Cfg_Path(QStringLiteral("WIN.cfg"));
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(Car_Comments_From_File(Configuration.Car_Comments), QStringLiteral("first\n\nthird"));
    // Shown in the memo and stored from it again: the same bytes go back.
    Store_Car_Comments(Car_Comments_From_File(Configuration.Car_Comments));
    Settings->CFG_File_Name = QStringLiteral("WIN.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    EXPECT_TRUE(Read_Bytes(Cfg_Path(QStringLiteral("WIN.cfg"))).contains("first\x1D\x1A\x1D\x1Athird {"));
}

}  // namespace
