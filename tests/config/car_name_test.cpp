/*
 * Pins the rules by which a car number becomes a file name, first on bare functions, then through
 * the car file routes. A number is checked for a fault and, when it has none, gets the .cfg
 * extension; the names of existing files go through a check with looser limits, and a name in an
 * ECU answer is first cut out of its bytes. The last test sends refused names through save, load
 * and the ECU's answer, and compares the directory tree from before and after.
 */
#include "car_files_fixture.h"

#include "config/car_name.h"
#include "config/config_file_transmit.h"
#include "config/config_search.h"

namespace {

TEST(Car_Name_Check, RefusesNamesThatCannotSafelyNameACarFile)
{
    // Where a name breaks several rules the row also fixes which fault wins: "../x" starts with
    // dots yet reports the separator, and ".." ends in a dot yet is a dot name.
    const struct {
        QString name;
        Car_Name_Fault fault;
    } cases[] = {
        {QString(), Car_Name_Fault::Empty},
        {QStringLiteral("../x"), Car_Name_Fault::Separator},
        {QStringLiteral("a/b"), Car_Name_Fault::Separator},
        {QStringLiteral("a\\b"), Car_Name_Fault::Separator},
        {QStringLiteral("a:b"), Car_Name_Fault::Forbidden_Char},
        {QStringLiteral("a*"), Car_Name_Fault::Forbidden_Char},
        {QStringLiteral("\"q\""), Car_Name_Fault::Forbidden_Char},
        {QStringLiteral("."), Car_Name_Fault::Dot_Name},
        {QStringLiteral(".."), Car_Name_Fault::Dot_Name},
        {QStringLiteral(".hidden"), Car_Name_Fault::Dot_Name},
        {QStringLiteral("a..b"), Car_Name_Fault::Dot_Name},
        {QStringLiteral("CON"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("con"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("Nul.x"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("COM1"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("lpt9"), Car_Name_Fault::Reserved_Name},
        // Blanks before the extension and the superscript ports are devices too.
        {QStringLiteral("CON .X"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("nul  .x"), Car_Name_Fault::Reserved_Name},
        {QString::fromUtf8("COM¹"), Car_Name_Fault::Reserved_Name},
        {QString::fromUtf8("lpt³.a"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("conin$"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("CONOUT$"), Car_Name_Fault::Reserved_Name},
        {QStringLiteral("AB1."), Car_Name_Fault::Trailing_Dot_Or_Blank},
        {QStringLiteral("AB1 "), Car_Name_Fault::Trailing_Dot_Or_Blank},
        {QStringLiteral("A\x01" "B"), Car_Name_Fault::Control_Char},
        {QStringLiteral("A\x7F"), Car_Name_Fault::Control_Char},
        {QStringLiteral("ABCDEFGHI"), Car_Name_Fault::Too_Long},
        // The ECU keeps one Windows-1251 byte a character, and 0xFF ends the name.
        {QString::fromUtf8("AB\u044F1"), Car_Name_Fault::Not_In_ECU_Code_Page},
        {QString::fromUtf8("\u0104B12"), Car_Name_Fault::Not_In_ECU_Code_Page},
        {QString::fromUtf8("A\u4E2D"), Car_Name_Fault::Not_In_ECU_Code_Page},
        {QString::fromUtf8("A\U0001F600"), Car_Name_Fault::Not_In_ECU_Code_Page},
        // Accepted.
        {QStringLiteral("AB123"), Car_Name_Fault::None},
        {QStringLiteral("ABCDEFGH"), Car_Name_Fault::None},
        {QStringLiteral("COM10"), Car_Name_Fault::None},
        {QStringLiteral("CONSUL"), Car_Name_Fault::None},
        {QStringLiteral("CON X"), Car_Name_Fault::None},
        {QStringLiteral("COM0"), Car_Name_Fault::None},
        {QStringLiteral("a b"), Car_Name_Fault::None},
        {QString::fromUtf8("АВ 777"), Car_Name_Fault::None},
        {QString::fromUtf8("\u042F\u0451\u0401"), Car_Name_Fault::None},  // capital Ya, yo: 0xDF, 0xB8, 0xA8
    };
    // The three results must agree: a fault goes with an empty file name and a filled message, no
    // fault with a file name and an empty message.
    for (const auto& c : cases) {
        EXPECT_EQ(Car_Name_Check(c.name, Car_Name_Use::Car_Number), c.fault) << c.name.toStdString();
        QString message;
        const QString file = Car_Number_File_Name(c.name, &message);
        EXPECT_EQ(file.isEmpty(), c.fault != Car_Name_Fault::None) << c.name.toStdString();
        EXPECT_EQ(message.isEmpty(), c.fault == Car_Name_Fault::None) << c.name.toStdString();
    }
    EXPECT_EQ(Car_Number_File_Name(QStringLiteral("AB123")), QStringLiteral("AB123.cfg"));
}

TEST(Car_Name_Check, ExistingFilesMayBeLongerButNoLessSafe)
{
    // The stem "ZelmarGAS" has nine characters, one more than a car number may have.
    EXPECT_TRUE(Car_File_Name_Valid(QStringLiteral("ZelmarGAS.cfg")));
    EXPECT_TRUE(Car_File_Name_Valid(QStringLiteral("01_09.03.cfg")));
    // The extension does not lift a reserved stem, and ".cfg" alone has no stem at all.
    for (const char* name : {"CON.cfg", "NUL .cfg", "COM\u00b2.cfg", "a/b.cfg", "../x.cfg", ".cfg", "a:b.cfg", ""})
        EXPECT_FALSE(Car_File_Name_Valid(QString::fromUtf8(name))) << name;
    // A file may carry any letter; only a car number goes to the ECU.
    EXPECT_TRUE(Car_File_Name_Valid(QString::fromUtf8("\u044F\u0104.cfg")));
}

TEST(Car_Name_From_Answer, TakesBytesTwoToNineUpToTheFirstEnd)
{
    // Lengths are given because some answers hold a zero byte, where a plain C string would end.
    // Two header bytes come first, so the name fills indexes 2 to 9 and the closing "s" at 10
    // stays out. Literals are split before a B or C that the hex escape would swallow.
    const struct {
        QByteArray answer;
        QString name;
    } cases[] = {
        {QByteArray("\x35,AB12\xFF\xFF\xFF\xFFs", 11), QStringLiteral("AB12")},
        {QByteArray("\x35,\x00" "B12\xFF\xFF\xFF\xFFs", 11), QString()},
        {QByteArray("\x35,\xFF" "B12\xFF\xFF\xFF\xFFs", 11), QString()},
        {QByteArray("\x35,ABCDEFGHs", 11), QStringLiteral("ABCDEFGH")},
        {QByteArray("\x35,AB\x00" "CDEFGs", 11), QStringLiteral("AB")},
        {QByteArray("\x35,AB", 4), QStringLiteral("AB")},
        {QByteArray("\x35", 1), QString()},
        {QByteArray("\x35,\xC0\xC1\x00\x00\x00\x00\x00\x00s", 11), QString::fromUtf8("АБ")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Car_Name_From_Answer(c.answer), c.name) << c.answer.toHex().toStdString();
}

// Whatever route a refused name takes, nothing is written anywhere.
TEST_F(Car_Files_Test, RefusedNamesCreateNoFile)
{
    Defaults();
    ECU_Version = 450;
    ECU_Connected = true;
    // Taken before the first attempt, so the comparison at the end covers every route below.
    const QStringList before = Tree();
    for (const QString& number : {QStringLiteral("../x"), QStringLiteral("a/b"), QStringLiteral("a:b"),
                                  QStringLiteral("."), QStringLiteral("CON"), QString()}) {
        // Emptied on each pass, so a message left by the previous name cannot satisfy the check.
        messages.clear();
        Settings->CFG_File_Name = number + QStringLiteral(".cfg");
        Car_Num_Set = true;
        EXPECT_NE(Configuration_Save_File(), CFG_Save_Result::Saved) << number.toStdString();
        EXPECT_FALSE(messages.isEmpty()) << number.toStdString();
        EXPECT_FALSE(Car_Data_Load_File(number + QStringLiteral(".cfg"))) << number.toStdString();
    }
    // The ECU's name with a control byte is refused and names no file.
    messages.clear();
    Take_Car_Name(QByteArray("\x35,A\x01" "B\xFF\xFF\xFF\xFF\xFFs", 11));
    // The loop left ".cfg" here, so an empty name shows that the refused answer cleared it.
    EXPECT_EQ(Settings->CFG_File_Name, QString());
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::No_File);
    Take_Car_Name(QByteArray("\x35,../x\xFF\xFF\xFF\xFFs", 11));
    EXPECT_EQ(Settings->CFG_File_Name, QString());

    EXPECT_EQ(Tree(), before);
}

}  // namespace
