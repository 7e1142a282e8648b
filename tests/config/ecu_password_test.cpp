// The ECU password's logic: the key derivation against published vectors,
// the record and owner text, the field limits, the owner display and the
// title, and the remembered-password file that never holds a password.
#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

#include "config/ecu_password.h"
#include "config/ecu_password_kdf.h"
#include "config/ecu_password_store.h"
#include "frame/key_file.h"
#include "frame/regular_file.h"
#include "support/message_capture.h"
#include "support/test_files.h"

namespace {

using test_support::Read_Bytes;

// Texts of lines show as text when they differ.
std::string Shown(const QString& text)
{
    return '"' + text.toStdString() + '"';
}

using test_support::Write_Bytes;

TEST(PBKDF2_HMAC_SHA256, Matches_Published_Vectors)
{
    struct Case {
        QByteArray password;
        QByteArray salt;
        int iterations;
        int len;
        const char* hex;
    };
    const Case cases[] = {
        {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
        {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
        {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
        // Two blocks, the second cut.
        {"passwordPASSWORDpassword", "saltSALTsaltSALTsaltSALTsaltSALTsalt", 4096, 40,
         "348c89dbcbd32b2f32d814b8116e84cf2b17347ebc1800181c4e2a1fb8dd53e1c635518c7dac47e9"},
        {QByteArray("pass\0word", 9), QByteArray("sa\0lt", 5), 4096, 16, "89b69d0516f829893c696226650a8687"},
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PBKDF2_HMAC_SHA256(c.password, c.salt, c.iterations, c.len).toHex(), QByteArray(c.hex))
            << c.password.toStdString() << " " << c.iterations;
    EXPECT_TRUE(PBKDF2_HMAC_SHA256("p", "s", 0, 32).isEmpty());
    EXPECT_TRUE(PBKDF2_HMAC_SHA256("p", "s", 1, 0).isEmpty());
}

TEST(PSW_Record, Carries_Password_And_Owner_Text_With_FF_After_Each)
{
    const QString owner = QStringLiteral("14.12.2026/Ivan//123///Hi");
    const PSW_Record r = PSW_Build_Record(QStringLiteral("ab12"), owner);
    const std::uint8_t head[] = {'a', 'b', '1', '2', 0xFF, 0xFF, 0xFF, 0xFF, '1', '4', '.'};
    EXPECT_TRUE(std::equal(std::begin(head), std::end(head), r.begin()));
    EXPECT_EQ(r[8 + owner.size()], 0xFF);
    EXPECT_EQ(r[63], 0xFF);

    QString password;
    QString text;
    PSW_Read_Record(r.data(), password, text);
    EXPECT_EQ(password, QStringLiteral("ab12"));
    EXPECT_EQ(text, owner);

    // Cyrillic travels as Windows-1251; a too long text is cut to its fields.
    const PSW_Record cyr = PSW_Build_Record(QStringLiteral("Жук12345X"), QString(70, QLatin1Char('x')));
    EXPECT_EQ(cyr[0], 0xC6);
    EXPECT_EQ(cyr[7], '5');
    EXPECT_EQ(cyr[63], 'x');
    PSW_Read_Record(cyr.data(), password, text);
    EXPECT_EQ(password, QStringLiteral("Жук12345"));
    EXPECT_EQ(text.size(), PSW_Owner_Len);

    // An ECU without a password: all 0xFF.
    PSW_Record none;
    none.fill(0xFF);
    PSW_Read_Record(none.data(), password, text);
    EXPECT_TRUE(password.isEmpty());
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(PSW_Build_Record({}, {}), none);
}

TEST(PSW_Record, Refuses_Characters_It_Cannot_Carry)
{
    const struct {
        const char* text;
        bool allowed;
    } cases[] = {
        {"ab12", true}, {"Жук", true}, {"a b=", true},  {"\xD1\x8F", false},  // я is the byte 0xFF
        {"€", true},    {"ä", false},  {"\xE2\x9C\x93", false}, {"a\tb", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PSW_Text_Allowed(QString::fromUtf8(c.text)), c.allowed) << c.text;
}

TEST(PSW_Owner_Text, Splits_And_Joins_The_Owner_Fields)
{
    const struct {
        const char* text;
        PSW_Owner owner;
    } cases[] = {
        {"14.12.2026/Ivan//123///Hi there", {"14.12.2026", "Ivan", "123", "Hi there"}},
        {"14.12.2026//123", {"14.12.2026", "", "123", ""}},
        {"14.12.2026///a\r\nb", {"14.12.2026", "", "", "a\nb"}},
        // A date of another length: the first ten characters are the date all the same.
        {"2026-12-14X/N", {"2026-12-14", "N", "", ""}},
        {"14.12.2026", {"14.12.2026", "", "", ""}},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PSW_Split_Owner_Text(text), c.owner) << c.text;
        if (!text.startsWith(QLatin1String("2026"))) {
            EXPECT_EQ(PSW_Build_Owner_Text(c.owner, true), text) << c.text;
        }
    }
    const PSW_Owner lines{"14.12.2026", "", "", "  a\nb  "};
    EXPECT_EQ(PSW_Build_Owner_Text(lines, false), QStringLiteral("14.12.2026///a b"));
    EXPECT_EQ(PSW_Date_Text(QDate(2026, 3, 4)), QStringLiteral("04.03.2026"));
}

TEST(PSW_Owner_Text, Field_Limits_Keep_The_Record_Within_Its_56_Bytes)
{
    const QString name(20, QLatin1Char('n'));
    const QString phone(10, QLatin1Char('9'));
    PSW_Owner owner{"14.12.2026", name, phone, ""};
    EXPECT_EQ(PSW_Free_Chars(owner), 13);
    // The comments' separator takes three of those 13.
    EXPECT_EQ(PSW_Field_Max(owner, PSW_Field::Comments), 10);
    owner.Comments = QString(10, QLatin1Char('c'));
    EXPECT_TRUE(PSW_Owner_Fits(owner));
    EXPECT_EQ(PSW_Build_Owner_Text(owner, true).size(), PSW_Owner_Len);
    owner.Comments += QLatin1Char('c');
    EXPECT_FALSE(PSW_Owner_Fits(owner));

    const PSW_Owner empty{"14.12.2026", "", "", ""};
    EXPECT_EQ(PSW_Free_Chars(empty), 46);
    EXPECT_EQ(PSW_Field_Max(empty, PSW_Field::Name), 45);
    EXPECT_EQ(PSW_Field_Max(empty, PSW_Field::Phone), 44);
    EXPECT_EQ(PSW_Field_Max(empty, PSW_Field::Comments), 43);
    // A line break is CR LF in the record: two bytes.
    PSW_Owner broken{"14.12.2026", "", "", QString(21, QLatin1Char('a')) + QLatin1Char('\n') + QString(20, QLatin1Char('b'))};
    EXPECT_EQ(PSW_Free_Chars(broken), 0);
    EXPECT_TRUE(PSW_Owner_Fits(broken));
    broken.Comments += QLatin1Char('b');
    EXPECT_FALSE(PSW_Owner_Fits(broken));
}

TEST(PSW_Owner_Display, Lines_Up_The_Owner_Data_In_45_Columns)
{
    const QStringList captions{"By setting", "Phone", "Setting date", "Comments"};
    const auto pad = [](int n) { return QString(n, QLatin1Char(' ')); };
    // L = 12, V = 10: the values start in column 25.
    EXPECT_EQ(Shown(PSW_Owner_Display(captions, {"14.12.2026", "Ivan", "12345", "Hi"})),
              Shown(pad(12) + "By setting : Ivan" + pad(16) + "\n" + pad(17) + "Phone : 12345" + pad(15) + "\n" + pad(10)
                  + "Setting date : 14.12.2026" + pad(10) + "\n" + pad(14) + "Comments : Hi" + pad(18)));
    // Comments too long for the column: the caption alone, the first line, the rest centred.
    EXPECT_EQ(Shown(PSW_Owner_Display(captions, {"14.12.2026", "", "", "first line that is long enough\nsecond"})),
              Shown(pad(10) + "Setting date : 14.12.2026" + pad(10) + "\n" + pad(14) + "Comments : " + pad(20) + "\n"
                  + "first line that is long enough\n" + pad(20) + "second" + pad(20)));
    // A value too long for columns: caption, " : " and value.
    const QString long_name(40, QLatin1Char('n'));
    EXPECT_EQ(PSW_Owner_Display(captions, {"", long_name, "", ""}), "By setting : " + long_name);
    EXPECT_EQ(PSW_Owner_Display({"", "", "", ""}, {"14.12.2026", "Ivan", "", ""}), QString());
}

TEST(PSW_Title, Carries_The_Owner_After_Fifteen_Blanks)
{
    EXPECT_EQ(PSW_Title_Text("Base", true, "By setting", "Ivan"), "Base" + QString(15, QLatin1Char(' ')) + "By setting - Ivan");
    EXPECT_EQ(PSW_Title_Text("Base", false, "By setting", "Ivan"), QStringLiteral("Base"));
}

class Password_Store : public ::testing::Test {
protected:
    QString File() const { return dir.path() + QStringLiteral("/Passwords.txt"); }
    QTemporaryDir dir;
};

TEST_F(Password_Store, Remembers_Without_Keeping_The_Password)
{
    EXPECT_FALSE(PSW_Store_Find(File(), QStringLiteral("1234")));
    EXPECT_FALSE(QFile::exists(File()));  // a lookup creates nothing

    ASSERT_TRUE(PSW_Store_Remember(File(), QStringLiteral("1234"), "2026.12.14 10:00:00", "14.12.2026/Ivan"));
    ASSERT_TRUE(PSW_Store_Remember(File(), QStringLiteral("Ab c="), "2026.12.14 10:01:00", "14.12.2026"));
    const QByteArray bytes = Read_Bytes(File());
    EXPECT_FALSE(bytes.contains("1234"));
    EXPECT_FALSE(bytes.toUpper().contains("AB C="));
    EXPECT_TRUE(bytes.contains(PSW_Salt_Key));
    EXPECT_TRUE(bytes.contains("{14.12.2026/Ivan}"));

    EXPECT_TRUE(PSW_Store_Find(File(), QStringLiteral("1234")));
    // Letter case does not count; blanks and '=' no longer end the key.
    EXPECT_TRUE(PSW_Store_Find(File(), QStringLiteral("aB C=")));
    EXPECT_FALSE(PSW_Store_Find(File(), QStringLiteral("12345")));
    EXPECT_FALSE(PSW_Store_Find(File(), QString()));

    // Remembering again replaces the line.
    ASSERT_TRUE(PSW_Store_Remember(File(), QStringLiteral("1234"), "2026.12.15 10:00:00", "15.12.2026"));
    const Key_File_Text text = Parse_Key_File(Read_Bytes(File()));
    EXPECT_EQ(text.Keys.size(), 3);
    EXPECT_TRUE(text.Values.contains("2026.12.15 10:00:00"));
    EXPECT_FALSE(text.Values.contains("2026.12.14 10:00:00"));
}

TEST_F(Password_Store, Each_File_Has_Its_Own_Salt)
{
    QTemporaryDir other;
    const QString other_file = other.path() + QStringLiteral("/Passwords.txt");
    ASSERT_TRUE(PSW_Store_Remember(File(), QStringLiteral("1234"), "v", "r"));
    ASSERT_TRUE(PSW_Store_Remember(other_file, QStringLiteral("1234"), "v", "r"));
    const Key_File_Text a = Parse_Key_File(Read_Bytes(File()));
    const Key_File_Text b = Parse_Key_File(Read_Bytes(other_file));
    ASSERT_EQ(a.Keys.size(), 2);
    ASSERT_EQ(b.Keys.size(), 2);
    EXPECT_NE(a.Values[0], b.Values[0]);
    EXPECT_NE(a.Keys[1], b.Keys[1]);
}

TEST_F(Password_Store, An_Old_Clear_File_Is_Matched_And_Rewritten_At_Once)
{
    Write_Bytes(File(), "{remembered passwords}\r\n"
                        "1234               2011.01.01 10:00:00 {01.01.2011/Petr}\r\n"
                        "qwerty             2011.01.02 10:00:00 {02.01.2011}\r\n"
                        "QWERTY             2011.01.03 10:00:00 {03.01.2011}\r\n");
    EXPECT_TRUE(PSW_Store_Find(File(), QStringLiteral("QwErTy")));
    const QByteArray bytes = Read_Bytes(File());
    EXPECT_FALSE(bytes.contains("1234"));
    EXPECT_FALSE(bytes.toUpper().contains("QWERTY"));
    EXPECT_TRUE(bytes.contains("{01.01.2011/Petr}"));
    EXPECT_TRUE(bytes.contains("{02.01.2011}"));
    EXPECT_FALSE(bytes.contains("{03.01.2011}"));  // the same password twice: the first line stays
    EXPECT_TRUE(PSW_Store_Find(File(), QStringLiteral("1234")));
    EXPECT_TRUE(PSW_Store_Find(File(), QStringLiteral("qwerty")));
    EXPECT_EQ(Read_Bytes(File()), bytes);  // nothing left to rewrite
}

TEST_F(Password_Store, A_Failed_Write_Is_Told)
{
    const QString nowhere = dir.path() + QStringLiteral("/missing/Passwords.txt");
    QString error;
    EXPECT_FALSE(PSW_Store_Remember(nowhere, QStringLiteral("1234"), "v", "r", &error));
    EXPECT_TRUE(error.contains(nowhere)) << error.toStdString();

    // A name that is no regular file (a FIFO copied along) is never replaced.
    ASSERT_EQ(::mkfifo(File().toLocal8Bit().constData(), 0600), 0);
    EXPECT_FALSE(PSW_Store_Remember(File(), QStringLiteral("5678"), "v", "r", &error));
    EXPECT_FALSE(Is_Regular_File(File()));
    test_support::Message_Capture capture;
    EXPECT_FALSE(PSW_Store_Find(File(), QStringLiteral("5678")));
    EXPECT_TRUE(capture.Texts.isEmpty());
}

}  // namespace
