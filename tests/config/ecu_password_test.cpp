// The ECU password's logic: the key derivation against published vectors,
// the record and owner text, the field limits, the owner display and the
// title, and the remembered-password file that never holds a password.
#include <gtest/gtest.h>

#include <QDate>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <sys/stat.h>

#include "config/ecu_password.h"
#include "config/ecu_password_kdf.h"
#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "frame/key_file.h"
#include "platform/regular_file.h"
#include "support/message_capture.h"
#include "support/password_file.h"
#include "support/qt_wait.h"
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
        // RFC 7914, section 11.
        {"passwd", "salt", 1, 64,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000, 64,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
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

// Whether the password stands in the file's text as a word of its own.
bool Holds_Clear(const QByteArray& bytes, const QString& password)
{
    return test_support::Holds_Clear_Password(bytes, password);
}

// Waits for the file on disk itself: nothing of the work may be left in memory only.
bool File_Until(const QString& path, const std::function<bool(const QByteArray&)>& pred)
{
    return test_support::Wait_Until([&] { return pred(Read_Bytes(path)); }, 60000);
}

// A salt line of the file's own making.
QByteArray Salt_Line(const QByteArray& salt, int iterations)
{
    return Format_Key_Line(QLatin1String(PSW_Salt_Key), PSW_Salt_Value(salt, iterations), QString()).toLatin1() + "\r\n";
}

const QByteArray Some_Salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");

// Whether the file on disk remembers the password, derived here at once.
bool On_Disk(const QString& path, const QString& password)
{
    return PSW_Store_File::Read(path).Remembers(password);
}

// The rounds the stores of most tests here write: the derivation is the same
// at any count, and the product's count costs a noticeable moment a key.
constexpr int Test_Rounds = 50;

// A password's key at one count.
PSW_Keys Keys_At(const QString& password, const QByteArray& salt, int iterations)
{
    return {{iterations, PSW_Store_Key(password, salt, iterations)}};
}

TEST(Password_Store_File, Salt_Lines_Beyond_The_Stores_Own_Work_Are_Refused)
{
    const QString hex = QStringLiteral("00112233445566778899aabbccddeeff");
    const struct {
        QString value;
        PSW_Salt_Check check;
        int iterations;
    } cases[] = {
        {QStringLiteral("12000:") + hex, PSW_Salt_Check::Ok, 12000},
        {QStringLiteral("1:") + hex.toUpper(), PSW_Salt_Check::Ok, 1},
        {QString::number(PSW_Store_Max_Iterations) + QLatin1Char(':') + hex, PSW_Salt_Check::Ok, PSW_Store_Max_Iterations},
        {QString::number(PSW_Store_Max_Iterations + 1) + QLatin1Char(':') + hex, PSW_Salt_Check::Too_Costly, 0},
        {QStringLiteral("10000000:") + hex, PSW_Salt_Check::Too_Costly, 0},
        {QStringLiteral("99999999999999999:") + hex, PSW_Salt_Check::Too_Costly, 0},
        {QStringLiteral("0:") + hex, PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("-12000:") + hex, PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("twelve:") + hex, PSW_Salt_Check::Garbled, 0},
        {QStringLiteral(":") + hex, PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("12000"), PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("12000:") + hex.left(30), PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("12000:") + hex + QStringLiteral("00"), PSW_Salt_Check::Garbled, 0},
        {QStringLiteral("12000:zz") + hex.mid(2), PSW_Salt_Check::Garbled, 0},
    };
    for (const auto& c : cases) {
        QByteArray salt;
        int iterations = 0;
        EXPECT_EQ(PSW_Parse_Salt(c.value, salt, iterations), c.check) << c.value.toStdString();
        EXPECT_EQ(iterations, c.iterations) << c.value.toStdString();
        EXPECT_EQ(salt.size(), c.check == PSW_Salt_Check::Ok ? PSW_Salt_Len : 0) << c.value.toStdString();
    }
    // Near the store's own work factor: a file takes at most three of its derivations a lookup.
    static_assert(PSW_Store_Max_Iterations <= 2 * PSW_Store_Iterations);
    // What the program before per-line counts takes on a salt line.
    static_assert(PSW_Salt_Line_Iterations <= 24000);
}

TEST(Password_Store_File, Each_Line_Says_Its_Rounds_And_A_File_Asking_Too_Many_Is_Refused)
{
    const QByteArray salt = "PBKDF2-SHA256-SALT 12000:00112233445566778899aabbccddeeff {}\r\n";
    const auto line = [](char hex, const char* value) {
        return QByteArray(64, hex) + " " + value + " {r}\r\n";
    };
    const struct {
        const char* what;
        QByteArray bytes;
        QList<int> counts;  // of the lines in order; empty: refused
        const char* says;
    } cases[] = {
        {"a line of the program before: the salt line's count", salt + line('A', "2011.01.01 10:00:00"), {12000}, ""},
        {"a line of its own count", salt + line('A', "2026.01.01 10:00:00 rounds:600000"), {600000}, ""},
        {"both, and the count alone", salt + line('A', "2011.01.01 10:00:00") + line('B', "rounds:600000"),
         {12000, 600000}, ""},
        {"a count not last is none", salt + line('A', "rounds:7 2011.01.01"), {12000}, ""},
        {"at the bound beside the store's own",
         salt + line('A', "v rounds:1200000") + line('B', "v rounds:600000"), {1200000, 600000}, ""},
        {"an old password's line says no count", salt + "1234 v rounds:x {r}\r\n", {12000}, ""},
        {"a count of 0", salt + line('A', "v rounds:0"), {}, "rounds"},
        {"a count that is no number", salt + line('A', "v rounds:6e5"), {}, "rounds"},
        {"a count without a number", salt + line('A', "v rounds:"), {}, "rounds"},
        {"a count too costly", salt + line('A', "v rounds:1200001"), {}, "more than 1200000 rounds"},
        {"a count of many digits", salt + line('A', "v rounds:99999999999999999999"), {}, "more than 1200000 rounds"},
        {"other counts too costly together", salt + line('A', "v") + line('B', "v rounds:1200000"), {},
         "in all"},
    };
    for (const auto& c : cases) {
        const PSW_Store_File file = PSW_Store_File::Parse(c.bytes, QStringLiteral("Passwords.txt"));
        if (c.counts.isEmpty()) {
            EXPECT_FALSE(file.Usable()) << c.what;
            EXPECT_TRUE(file.Error.contains(QLatin1String(c.says))) << c.what << ": " << file.Error.toStdString();
            continue;
        }
        ASSERT_TRUE(file.Usable()) << c.what << ": " << file.Error.toStdString();
        QList<int> counts;
        for (qsizetype i = 1; i < file.Text.Keys.size(); ++i)
            counts.append(file.Line_Iterations(i));
        EXPECT_EQ(counts, c.counts) << c.what;
        // Written back as read.
        EXPECT_EQ(PSW_Store_File::Parse(file.Bytes(), QStringLiteral("Passwords.txt")).Text.Values, file.Text.Values)
            << c.what;
    }

    // A line taking a count of its own keeps the rest of its value; a line of
    // the same password at another count goes.
    PSW_Store_File file = PSW_Store_File::Parse(salt, QStringLiteral("Passwords.txt"));
    const QByteArray bytes = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    ASSERT_EQ(file.Salt, bytes);
    PSW_Keys keys = Keys_At(QStringLiteral("ab12"), bytes, 3);
    ASSERT_TRUE(file.Set(QStringLiteral("ab12"), keys, 3, QStringLiteral("2011.01.01 10:00:00"), QStringLiteral("old")));
    EXPECT_TRUE(file.Has_Key(keys[3], 3));
    EXPECT_FALSE(file.Has_Key(keys[3], 4));
    keys.insert(4, PSW_Store_Key(QStringLiteral("ab12"), bytes, 4));
    EXPECT_TRUE(file.Rekey(QStringLiteral("AB12"), keys, 4));
    EXPECT_FALSE(file.Rekey(QStringLiteral("AB12"), keys, 4));
    EXPECT_EQ(file.Text.Values, (QStringList{QStringLiteral("12000:00112233445566778899aabbccddeeff"),
                                             QStringLiteral("2011.01.01 10:00:00 rounds:4")}));
    EXPECT_EQ(file.Text.Remarks.last(), QStringLiteral("old"));
    EXPECT_EQ(file.Key_Iterations(), QList<int>{4});
    EXPECT_TRUE(file.Remembers(QStringLiteral("aB12")));
    EXPECT_FALSE(file.Remembers(QStringLiteral("ab13")));
}

// The order a lookup derives the counts in: the likeliest find for the work
// first (most lines for the rounds), fewer rounds first between equals.
TEST(Password_Store_File, A_Lookup_Derives_The_Likeliest_Count_For_Its_Work_First)
{
    const QByteArray salt = "PBKDF2-SHA256-SALT 12000:00112233445566778899aabbccddeeff {}\r\n";
    const auto lines = [](char hex, int count, int iterations) {
        QByteArray bytes;
        for (int i = 0; i < count; ++i)
            bytes += QByteArray(62, hex) + QByteArray::number(i, 16).rightJustified(2, '0').toUpper() + " v rounds:"
                     + QByteArray::number(iterations) + " {r}\r\n";
        return bytes;
    };
    const struct {
        const char* what;
        QByteArray bytes;
        QList<int> order;
    } cases[] = {
        {"one line each: fewer rounds first", lines('A', 1, 600000) + lines('B', 1, 12000) + lines('C', 1, 50),
         {50, 12000, 600000}},
        {"many lines of the store's own", lines('A', 1, 12000) + lines('B', 60, 600000), {600000, 12000}},
        {"not so many", lines('A', 1, 12000) + lines('B', 40, 600000), {12000, 600000}},
        {"as likely for the work", lines('A', 1, 1000) + lines('B', 2, 2000), {1000, 2000}},
        {"a line without a count has the salt line's", QByteArray(64, 'D') + " v {r}\r\n" + lines('A', 1, 600000),
         {12000, 600000}},
    };
    for (const auto& c : cases) {
        const PSW_Store_File file = PSW_Store_File::Parse(salt + c.bytes, QStringLiteral("Passwords.txt"));
        ASSERT_TRUE(file.Usable()) << c.what << ": " << file.Error.toStdString();
        EXPECT_EQ(file.Index().Order, c.order) << c.what;
    }
    // Without a salt no count is derived; old lines are the passwords themselves.
    const PSW_Key_Index old = PSW_Store_File::Parse("1234 v {r}\r\n" + lines('A', 1, 50), QStringLiteral("x")).Index();
    EXPECT_TRUE(old.Order.isEmpty());
    EXPECT_EQ(old.Clear, QSet<QString>{QStringLiteral("1234")});
    EXPECT_TRUE(old.Has(QString(62, QLatin1Char('A')) + QStringLiteral("00"), 50));
    EXPECT_FALSE(old.Has(QString(62, QLatin1Char('A')) + QStringLiteral("00"), 12000));
}

TEST(Password_Store_File, Files_Out_Of_Bounds_Are_Refused_And_Never_Overwritten)
{
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/Passwords.txt");
    QByteArray many;
    for (int i = 0; i <= PSW_Store_Max_Entries; ++i)
        many += "K" + QByteArray::number(i) + " v {r}\r\n";
    QByteArray garbage(PSW_Store_Max_Bytes + 1, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char((i * 7919) % 251);
    const struct {
        const char* what;
        QByteArray bytes;
        const char* says;
    } cases[] = {
        {"too large", garbage, "larger than"},
        {"too many entries", many, "more than 1000 entries"},
        {"a salt line asking for 10,000,000 rounds",
         "PBKDF2-SHA256-SALT 10000000:00112233445566778899aabbccddeeff {}\r\n" + QByteArray(64, 'A') + " v {r}\r\n",
         "rounds"},
        {"a garbled salt line", "PBKDF2-SHA256-SALT 12000:0011 {}\r\n1234 v {r}\r\n", "salt line"},
        {"a line asking for 10,000,000 rounds",
         "PBKDF2-SHA256-SALT 12000:00112233445566778899aabbccddeeff {}\r\n" + QByteArray(64, 'A')
             + " v rounds:10000000 {r}\r\n1234 v {r}\r\n",
         "rounds"},
    };
    for (const auto& c : cases) {
        Write_Bytes(path, c.bytes);
        const PSW_Store_File file = PSW_Store_File::Read(path);
        EXPECT_EQ(file.State, PSW_Store_File::Status::Refused) << c.what;
        EXPECT_TRUE(file.Error.contains(path)) << c.what << ": " << file.Error.toStdString();
        EXPECT_TRUE(file.Error.contains(QLatin1String(c.says))) << c.what << ": " << file.Error.toStdString();
        EXPECT_FALSE(file.Has_Clear_Key(QStringLiteral("1234"))) << c.what;
        QString error;
        EXPECT_FALSE(PSW_Store_Write(path, file, &error)) << c.what;
        EXPECT_TRUE(error.contains(path)) << c.what;
        EXPECT_EQ(Read_Bytes(path), c.bytes) << c.what;
    }
    // At the bounds a file is taken.
    QByteArray full;
    for (int i = 0; i < PSW_Store_Max_Entries; ++i)
        full += "K" + QByteArray::number(i) + " v {r}\r\n";
    Write_Bytes(path, full);
    EXPECT_EQ(PSW_Store_File::Read(path).State, PSW_Store_File::Status::Ok);
    EXPECT_EQ(PSW_Store_File::Read(dir.path() + QStringLiteral("/none.txt")).State, PSW_Store_File::Status::Missing);
}

TEST(Password_Store_File, Old_Lines_Take_Their_Derived_Keys_And_Keep_Their_Remarks)
{
    // Lines that are no entry of the file go: a key longer than any password,
    // and a line without a key, whose value would read back as the key "QWERTY".
    PSW_Store_File file = PSW_Store_File::Parse("{remembered passwords}\r\n"
                                                "1234               2011.01.01 10:00:00 {01.01.2011/Petr}\r\n"
                                                "qwerty             2011.01.02 10:00:00 {02.01.2011}\r\n"
                                                "QWERTY             2011.01.03 10:00:00 {03.01.2011}\r\n"
                                                "NINECHARS          2011.01.04 10:00:00 {not a password}\r\n"
                                                "=QWERTY= 2011.01.05 10:00:00 {no key}\r\n",
                                                QStringLiteral("Passwords.txt"));
    ASSERT_TRUE(file.Usable());
    EXPECT_EQ(file.Clear_Keys(), (QStringList{QStringLiteral("1234"), QStringLiteral("QWERTY")}));
    EXPECT_TRUE(file.Has_Clear_Key(QStringLiteral("qWeRtY")));
    EXPECT_FALSE(file.Has_Derived_Keys());
    EXPECT_TRUE(file.Ensure_Salt());
    EXPECT_FALSE(file.Ensure_Salt());
    EXPECT_EQ(file.Salt_Iterations, PSW_Salt_Line_Iterations);
    for (const QString& p : file.Clear_Keys())
        EXPECT_TRUE(file.Rekey(p, Keys_At(p, file.Salt, 2), 2)) << p.toStdString();
    EXPECT_FALSE(file.Rekey(QStringLiteral("1234"), Keys_At(QStringLiteral("1234"), file.Salt, 2), 2));
    EXPECT_EQ(file.Password_Lines(), 2);
    EXPECT_TRUE(file.Clear_Keys().isEmpty());

    const QByteArray bytes = file.Bytes();
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("1234")));
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("qwerty")));
    EXPECT_TRUE(bytes.contains("2011.01.01 10:00:00 rounds:2 {01.01.2011/Petr}"));
    EXPECT_TRUE(bytes.contains("{02.01.2011}"));
    EXPECT_FALSE(bytes.contains("{03.01.2011}"));  // the same password twice: the first line stays
    EXPECT_FALSE(bytes.contains("{not a password}"));
    EXPECT_FALSE(bytes.contains("{no key}"));
    const PSW_Store_File again = PSW_Store_File::Parse(bytes, QStringLiteral("Passwords.txt"));
    EXPECT_EQ(again.Salt, file.Salt);
    EXPECT_TRUE(again.Has_Key(PSW_Store_Key(QStringLiteral("qwerty"), file.Salt, 2), 2));
    EXPECT_TRUE(again.Has_Key(PSW_Store_Key(QStringLiteral("1234"), file.Salt, 2), 2));
    EXPECT_TRUE(again.Has_Derived_Keys());
    EXPECT_TRUE(again.Clear_Keys().isEmpty());

    // The salt line is written as the store writes it, whatever remark it came with.
    const PSW_Store_File remarked = PSW_Store_File::Parse(
        "PBKDF2-SHA256-SALT 12000:00112233445566778899aabbccddeeff {x} y {z\r\n", QStringLiteral("Passwords.txt"));
    ASSERT_TRUE(remarked.Usable());
    const PSW_Store_File rewritten = PSW_Store_File::Parse(remarked.Bytes(), QStringLiteral("Passwords.txt"));
    EXPECT_TRUE(rewritten.Usable()) << rewritten.Error.toStdString();
    EXPECT_EQ(rewritten.Salt, remarked.Salt);
}

// The program's store: read at start-up, slow work off the calling thread,
// answers through the event loop.
class Remembered_Passwords : public ::testing::Test {
protected:
    void TearDown() override { PSW_Remembered_Close(); }
    QString File() const { return dir.path() + QStringLiteral("/Passwords.txt"); }
    static bool Idle() { return test_support::Wait_Until([] { return !PSW_Remembered_Busy(); }, 60000); }

    // The answer, waited for when it is not known at once.
    static std::optional<bool> Find(const QString& password, PSW_Lookup* how = nullptr)
    {
        std::optional<bool> answer;
        const PSW_Lookup now = PSW_Remembered_Find(password, [&](bool found) { answer = found; });
        if (how)
            *how = now;
        if (now != PSW_Lookup::Pending)
            return now == PSW_Lookup::Found;
        test_support::Wait_Until([&] { return answer.has_value(); }, 10000);
        return answer;
    }

    QTemporaryDir dir;
    test_support::Message_Capture capture;
};

TEST_F(Remembered_Passwords, Remember_Without_Keeping_The_Password_And_Answer_From_Memory)
{
    PSW_Remembered_Open(File(), Test_Rounds);
    EXPECT_EQ(Find(QStringLiteral("1234")), false);
    EXPECT_FALSE(QFile::exists(File()));  // a lookup creates nothing

    PSW_Remembered_Add(QStringLiteral("1234"), "2026.12.14 10:00:00", "14.12.2026/Ivan");
    PSW_Remembered_Add(QStringLiteral("Ab c="), "2026.12.14 10:01:00", "14.12.2026");
    // The salt line and both keys written.
    ASSERT_TRUE(File_Until(File(), [](const QByteArray& b) { return Parse_Key_File(b).Keys.size() == 3; }));
    ASSERT_TRUE(Idle());
    const QByteArray bytes = Read_Bytes(File());
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("1234")));
    // Neither whole nor cut at its blank or '=', as an old reader would take it.
    EXPECT_FALSE(bytes.toUpper().contains("AB C="));
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("Ab")));
    EXPECT_TRUE(bytes.contains(PSW_Salt_Key));
    EXPECT_TRUE(bytes.contains("{14.12.2026/Ivan}"));
    EXPECT_TRUE(On_Disk(File(), QStringLiteral("1234")));

    // Keys derived in this run answer at once; letter case does not count,
    // blanks and '=' no longer end the key.
    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("aB C="), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Found);
    EXPECT_EQ(Find(QString(), &how), false);
    EXPECT_EQ(how, PSW_Lookup::Not_Found);

    // Remembering again replaces the line.
    PSW_Remembered_Add(QStringLiteral("1234"), "2026.12.15 10:00:00", "15.12.2026");
    const Key_File_Text text = Parse_Key_File(Read_Bytes(File()));
    EXPECT_EQ(text.Keys.size(), 3);
    const QString rounds = QStringLiteral(" rounds:") + QString::number(Test_Rounds);
    EXPECT_TRUE(text.Values.contains("2026.12.15 10:00:00" + rounds));
    EXPECT_FALSE(text.Values.contains("2026.12.14 10:00:00" + rounds));

    // The next run derives the key of a password off this thread and answers later.
    PSW_Remembered_Open(File(), Test_Rounds);
    EXPECT_EQ(Find(QStringLiteral("1234"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    EXPECT_EQ(Find(QStringLiteral("12345"), &how), false);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    EXPECT_EQ(Find(QStringLiteral("12345"), &how), false);
    EXPECT_EQ(how, PSW_Lookup::Not_Found);  // known by now
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Remembered_Passwords, Each_File_Has_Its_Own_Salt)
{
    QTemporaryDir other;
    const QString other_file = other.path() + QStringLiteral("/Passwords.txt");
    for (const QString& path : {File(), other_file}) {
        PSW_Remembered_Open(path, Test_Rounds);
        PSW_Remembered_Add(QStringLiteral("1234"), "v", "r");
        ASSERT_TRUE(Idle());
    }
    const Key_File_Text a = Parse_Key_File(Read_Bytes(File()));
    const Key_File_Text b = Parse_Key_File(Read_Bytes(other_file));
    ASSERT_EQ(a.Keys.size(), 2);
    ASSERT_EQ(b.Keys.size(), 2);
    EXPECT_NE(a.Values[0], b.Values[0]);
    EXPECT_NE(a.Keys[1], b.Keys[1]);
}

TEST_F(Remembered_Passwords, An_Old_Clear_File_Is_Rewritten_When_Opened)
{
    Write_Bytes(File(), "{remembered passwords}\r\n"
                        "1234               2011.01.01 10:00:00 {01.01.2011/Petr}\r\n"
                        "qwerty             2011.01.02 10:00:00 {02.01.2011}\r\n"
                        "QWERTY             2011.01.03 10:00:00 {03.01.2011}\r\n");
    PSW_Remembered_Open(File());
    // Known at once from the old lines while they are migrated.
    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("QwErTy"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Found);
    // The migration's write: the old lines give way to derived keys.
    ASSERT_TRUE(File_Until(File(), [](const QByteArray& b) {
        const PSW_Store_File on_disk = PSW_Store_File::Parse(b, QStringLiteral("Passwords.txt"));
        return on_disk.Usable() && on_disk.Clear_Keys().isEmpty() && on_disk.Has_Derived_Keys();
    }));
    ASSERT_TRUE(Idle());
    const QByteArray bytes = Read_Bytes(File());
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("1234")));
    EXPECT_FALSE(Holds_Clear(bytes, QStringLiteral("qwerty")));
    // At the store's own rounds.
    EXPECT_TRUE(bytes.contains("2011.01.01 10:00:00 rounds:600000 {01.01.2011/Petr}"));
    EXPECT_FALSE(bytes.contains("{03.01.2011}"));
    EXPECT_EQ(Find(QStringLiteral("1234"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Found);
    PSW_Remembered_Open(File());
    EXPECT_TRUE(!PSW_Remembered_Busy());  // nothing left to migrate
    EXPECT_EQ(Read_Bytes(File()), bytes);
    EXPECT_EQ(Find(QStringLiteral("qwerty")), true);
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

// The hostile files that once froze the link: none costs the calling thread
// a derivation; the oversized and the costly one are told and left as they are.
TEST_F(Remembered_Passwords, Hostile_Files_Are_Refused_Or_Migrated_Off_The_Calling_Thread)
{
    QByteArray clear_lines = Salt_Line(Some_Salt, PSW_Salt_Line_Iterations)
                             + Format_Key_Line(PSW_Store_Key(QStringLiteral("kept"), Some_Salt, PSW_Salt_Line_Iterations),
                                               QStringLiteral("v"), QStringLiteral("r"))
                                   .toLatin1()
                             + "\r\n";
    for (int i = 0; i < 40; ++i)
        clear_lines += "P" + QByteArray::number(i) + " 2011.01.01 10:00:00 {old}\r\n";
    QByteArray garbage(1024 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i % 7 == 0 ? '\n' : 'a' + (i * 31) % 26);
    const QByteArray costly = "PBKDF2-SHA256-SALT 10000000:00112233445566778899aabbccddeeff {}\r\n" + QByteArray(64, 'A')
                              + " 2026.01.01 10:00:00 {01.01.2026/Ivan}\r\n";
    ASSERT_LE(costly.size(), 200);

    // Old lines: migrated in the background; the calling thread only asks.
    Write_Bytes(File(), clear_lines);
    PSW_Remembered_Open(File(), Test_Rounds);
    EXPECT_TRUE(PSW_Remembered_Busy());
    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("p7"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Found);
    EXPECT_EQ(Find(QStringLiteral("kept"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    ASSERT_TRUE(File_Until(File(), [](const QByteArray& b) {
        return PSW_Store_File::Parse(b, QStringLiteral("Passwords.txt")).Clear_Keys().isEmpty();
    }));
    ASSERT_TRUE(Idle());
    const QByteArray migrated = Read_Bytes(File());
    EXPECT_FALSE(migrated.contains("P7 "));
    EXPECT_TRUE(PSW_Store_File::Read(File()).Clear_Keys().isEmpty());
    EXPECT_TRUE(On_Disk(File(), QStringLiteral("P39")));
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();

    for (const QByteArray& bytes : {garbage, costly}) {
        capture.Texts.clear();
        Write_Bytes(File(), bytes);
        PSW_Remembered_Open(File());
        EXPECT_FALSE(PSW_Remembered_Busy());
        EXPECT_EQ(Find(QStringLiteral("1234"), &how), false);
        EXPECT_EQ(how, PSW_Lookup::Not_Found);
        PSW_Remembered_Add(QStringLiteral("1234"), "v", "r");
        EXPECT_FALSE(PSW_Remembered_Busy());
        test_support::Pump_Events(20);
        ASSERT_EQ(capture.Texts.size(), 2) << capture.Texts.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(capture.Texts[0].contains(File())) << capture.Texts[0].toStdString();
        EXPECT_TRUE(capture.Texts[0].contains(QStringLiteral("not used"))) << capture.Texts[0].toStdString();
        EXPECT_TRUE(capture.Texts[1].contains(QStringLiteral("not overwritten"))) << capture.Texts[1].toStdString();
        EXPECT_EQ(Read_Bytes(File()), bytes);
    }
}

// A line that no password of these tests has, at the count given.
QByteArray Other_Line(int n, int iterations)
{
    const QString key = PSW_Store_Key(QStringLiteral("other%1").arg(n), Some_Salt, 1);
    return Format_Key_Line(key, QStringLiteral("2026.01.01 10:00:00 rounds:%1").arg(iterations), QStringLiteral("r"))
               .toLatin1()
           + "\r\n";
}

// As many lines as the file takes, each at rounds of its own (within the
// bound on the rounds of a file in all): a lookup derives a key at each count,
// but the calling thread, which runs the link, takes one answer for it and
// never goes through the lines again for it; finding a password costs it one
// more answer and the write of the password's line at the store's own rounds.
TEST_F(Remembered_Passwords, A_Lookup_Among_A_Thousand_Round_Counts_Costs_The_Calling_Thread_One_Answer)
{
    QByteArray bytes = Salt_Line(Some_Salt, PSW_Salt_Line_Iterations);
    const int lines = PSW_Store_Max_Entries;
    const int found_at = 700;  // the rounds of the line of the password looked for
    for (int i = 1; i <= lines; ++i)
        bytes += i == found_at ? Format_Key_Line(PSW_Store_Key(QStringLiteral("ab12"), Some_Salt, found_at),
                                                 QStringLiteral("2026.01.01 10:00:00 rounds:%1").arg(found_at),
                                                 QStringLiteral("mine"))
                                         .toLatin1()
                                     + "\r\n"
                               : Other_Line(i, i);
    Write_Bytes(File(), bytes);
    PSW_Remembered_Open(File(), Test_Rounds);
    ASSERT_EQ(PSW_Store_File::Read(File()).Key_Iterations().size(), lines);

    PSW_Remembered_Work before = PSW_Remembered_Work_Done();
    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("zz99"), &how), false);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    PSW_Remembered_Work after = PSW_Remembered_Work_Done();
    EXPECT_EQ(after.Hand_Backs - before.Hand_Backs, 1);
    EXPECT_EQ(after.Lines_Walked, before.Lines_Walked);
    EXPECT_EQ(Find(QStringLiteral("zz99"), &how), false);
    EXPECT_EQ(how, PSW_Lookup::Not_Found);  // every count derived: known by now

    before = PSW_Remembered_Work_Done();
    EXPECT_EQ(Find(QStringLiteral("aB12"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    ASSERT_TRUE(Idle());
    after = PSW_Remembered_Work_Done();
    EXPECT_LE(after.Hand_Backs - before.Hand_Backs, 2);
    // Its line changed, the index made again, the file written.
    EXPECT_LE(after.Lines_Walked - before.Lines_Walked, 3 * (lines + 1));
    const PSW_Store_File on_disk = PSW_Store_File::Read(File());
    EXPECT_TRUE(on_disk.Has_Key(PSW_Store_Key(QStringLiteral("ab12"), Some_Salt, Test_Rounds), Test_Rounds));
    EXPECT_EQ(on_disk.Password_Lines(), lines);
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

// The ECU's password found on an old line leaves the file first, not when
// the conversion of the old lines comes to it: the conversion is held, the
// used line is converted all the same and the others are still to come.
TEST_F(Remembered_Passwords, The_Old_Line_Just_Used_Is_Converted_Before_The_Others)
{
    QByteArray bytes = "{remembered passwords}\r\n";
    const int old_lines = 40;
    for (int i = 0; i < old_lines; ++i)
        bytes += "P" + QByteArray::number(i) + " 2011.01.01 10:00:00 {old " + QByteArray::number(i) + "}\r\n";
    Write_Bytes(File(), bytes);
    struct Released {
        ~Released() { PSW_Remembered_Hold_Conversion(false); }
    } released;
    PSW_Remembered_Hold_Conversion(true);
    PSW_Remembered_Open(File(), Test_Rounds);

    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("p37"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Found);
    ASSERT_TRUE(File_Until(File(), [](const QByteArray& b) { return !Holds_Clear(b, QStringLiteral("P37")); }));
    const PSW_Store_File first = PSW_Store_File::Read(File());
    EXPECT_EQ(first.Clear_Keys().size(), old_lines - 1);
    EXPECT_TRUE(first.Remembers(QStringLiteral("p37")));
    EXPECT_TRUE(Read_Bytes(File()).contains("2011.01.01 10:00:00 rounds:50 {old 37}"));
    EXPECT_EQ(Find(QStringLiteral("p37")), true);

    PSW_Remembered_Hold_Conversion(false);
    ASSERT_TRUE(File_Until(File(), [](const QByteArray& b) {
        return PSW_Store_File::Parse(b, QStringLiteral("Passwords.txt")).Clear_Keys().isEmpty();
    }));
    ASSERT_TRUE(Idle());
    const PSW_Store_File all = PSW_Store_File::Read(File());
    EXPECT_EQ(all.Password_Lines(), old_lines);
    for (const char* p : {"P0", "P37", "P39"})
        EXPECT_TRUE(all.Remembers(QLatin1String(p))) << p;
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Remembered_Passwords, A_File_Changed_On_Disk_Is_Read_Again_Before_A_Write)
{
    PSW_Remembered_Open(File(), Test_Rounds);
    PSW_Remembered_Add(QStringLiteral("1111"), "v", "mine");
    ASSERT_TRUE(Idle());
    // Another program on this folder remembers a password meanwhile.
    PSW_Store_File theirs = PSW_Store_File::Read(File());
    theirs.Set(QStringLiteral("2222"), Keys_At(QStringLiteral("2222"), theirs.Salt, Test_Rounds), Test_Rounds,
               QStringLiteral("v"), QStringLiteral("theirs"));
    ASSERT_TRUE(PSW_Store_Write(File(), theirs, nullptr));
    PSW_Remembered_Add(QStringLiteral("3333"), "v", "mine too");
    ASSERT_TRUE(Idle());
    for (const char* p : {"1111", "2222", "3333"})
        EXPECT_TRUE(On_Disk(File(), QLatin1String(p))) << p;

    // Replaced by a file of another salt: what waits is derived again for it.
    QFile::remove(File());
    Write_Bytes(File(), "4444 v {old}\r\n");
    PSW_Remembered_Add(QStringLiteral("5555"), "v", "new");
    ASSERT_TRUE(Idle());
    for (const char* p : {"4444", "5555"})
        EXPECT_TRUE(On_Disk(File(), QLatin1String(p))) << p;
    EXPECT_FALSE(Holds_Clear(Read_Bytes(File()), QStringLiteral("4444")));
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

// A file of the program before this one: one salt line of 12,000 rounds and
// every key derived at it (computed by another PBKDF2: Python's hashlib).
const QByteArray Old_File = "PBKDF2-SHA256-SALT 12000:00112233445566778899aabbccddeeff {}\r\n"
                            "15D91B432E89BEEB498745A30AF7F67B058B582EA8FB9D6904217A418C63FA9F 2011.01.01 10:00:00 "
                            "{01.01.2011/Petr}\r\n"
                            "286FF8434C6E7A9630FB302A953ECE27731377000B174279EF9E6F6D1EAFB973 2011.01.02 10:00:00 "
                            "{02.01.2011}\r\n";

// The line of the file on disk whose remark is this; -1 when none is.
qsizetype Line_Of(const Key_File_Text& text, const QString& remark)
{
    return text.Remarks.indexOf(remark);
}

TEST_F(Remembered_Passwords, New_Lines_Are_Derived_At_600000_Rounds_In_A_File_The_Program_Before_Still_Opens)
{
    PSW_Remembered_Open(File());
    PSW_Remembered_Add(QStringLiteral("1234"), "2026.12.14 10:00:00", "14.12.2026/Ivan");
    ASSERT_TRUE(Idle());
    const Key_File_Text text = Parse_Key_File(Read_Bytes(File()));
    ASSERT_EQ(text.Keys.size(), 2);
    // The salt line asks for the rounds the program before derives its own
    // lines at: it still opens the file (it refuses more than 24,000).
    ASSERT_EQ(text.Keys[0], QLatin1String(PSW_Salt_Key));
    ASSERT_TRUE(text.Values[0].startsWith(QStringLiteral("12000:"))) << text.Values[0].toStdString();
    const QByteArray salt = QByteArray::fromHex(text.Values[0].mid(6).toLatin1());
    ASSERT_EQ(salt.size(), PSW_Salt_Len);
    // The line says its own work: the program before takes its key for one
    // it cannot match, keeps it and never finds the password by it.
    EXPECT_EQ(Shown(text.Keys[1]), Shown(PSW_Store_Key(QStringLiteral("1234"), salt, 600000)));
    EXPECT_EQ(Shown(text.Values[1]), Shown(QStringLiteral("2026.12.14 10:00:00 rounds:600000")));
    EXPECT_EQ(text.Remarks[1], QStringLiteral("14.12.2026/Ivan"));

    PSW_Remembered_Open(File());
    EXPECT_EQ(Find(QStringLiteral("1234")), true);
    EXPECT_EQ(Find(QStringLiteral("4321")), false);
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Remembered_Passwords, An_Old_File_Of_12000_Rounds_Opens_And_A_Password_Found_Moves_To_600000)
{
    Write_Bytes(File(), Old_File);
    PSW_Remembered_Open(File());
    PSW_Lookup how{};
    EXPECT_EQ(Find(QStringLiteral("1234"), &how), true);
    EXPECT_EQ(how, PSW_Lookup::Pending);
    EXPECT_EQ(Find(QStringLiteral("9999")), false);
    ASSERT_TRUE(Idle());

    // Found, its line takes the new work and keeps what it said; the other
    // line stays as the program before wrote it.
    const QByteArray salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    Key_File_Text text = Parse_Key_File(Read_Bytes(File()));
    ASSERT_EQ(text.Keys.size(), 3);
    const qsizetype petr = Line_Of(text, QStringLiteral("01.01.2011/Petr"));
    ASSERT_GE(petr, 0);
    EXPECT_EQ(Shown(text.Keys[petr]), Shown(PSW_Store_Key(QStringLiteral("1234"), salt, 600000)));
    EXPECT_EQ(Shown(text.Values[petr]), Shown(QStringLiteral("2011.01.01 10:00:00 rounds:600000")));
    EXPECT_TRUE(text.Values[0].startsWith(QStringLiteral("12000:")));
    EXPECT_FALSE(Read_Bytes(File()).contains("15D91B432E89BEEB"));
    EXPECT_TRUE(Read_Bytes(File()).contains(Old_File.mid(Old_File.indexOf("286FF8"))));

    // Remembered again: one line, at the new work.
    PSW_Remembered_Add(QStringLiteral("Ab12"), "2026.12.14 10:00:00", "14.12.2026/Ivan");
    ASSERT_TRUE(Idle());
    text = Parse_Key_File(Read_Bytes(File()));
    ASSERT_EQ(text.Keys.size(), 3);
    const qsizetype ivan = Line_Of(text, QStringLiteral("14.12.2026/Ivan"));
    ASSERT_GE(ivan, 0);
    EXPECT_EQ(Shown(text.Keys[ivan]), Shown(PSW_Store_Key(QStringLiteral("AB12"), salt, 600000)));
    EXPECT_EQ(Shown(text.Values[ivan]), Shown(QStringLiteral("2026.12.14 10:00:00 rounds:600000")));
    EXPECT_EQ(Line_Of(text, QStringLiteral("02.01.2011")), -1);

    // The program before remembers "1234" again, at its own rounds: the next
    // find keeps the line of 600,000 and drops that one.
    Write_Bytes(File(), Read_Bytes(File()) + Old_File.mid(Old_File.indexOf("15D91B"), 65) + "2027.01.01 10:00:00 {again}\r\n");
    ASSERT_EQ(Parse_Key_File(Read_Bytes(File())).Keys.size(), 4);
    PSW_Remembered_Open(File());
    EXPECT_EQ(Find(QStringLiteral("1234")), true);
    ASSERT_TRUE(Idle());
    text = Parse_Key_File(Read_Bytes(File()));
    EXPECT_EQ(text.Keys.size(), 3);
    EXPECT_EQ(Line_Of(text, QStringLiteral("again")), -1);
    EXPECT_GE(Line_Of(text, QStringLiteral("01.01.2011/Petr")), 0);

    PSW_Remembered_Open(File());
    for (const char* p : {"1234", "aB12"})
        EXPECT_EQ(Find(QLatin1String(p)), true) << p;
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join(QLatin1Char(' ')).toStdString();
}

TEST_F(Remembered_Passwords, A_Failed_Write_Is_Told)
{
    const QString nowhere = dir.path() + QStringLiteral("/missing/Passwords.txt");
    PSW_Remembered_Open(nowhere, Test_Rounds);
    PSW_Remembered_Add(QStringLiteral("1234"), "v", "r");
    ASSERT_TRUE(Idle());
    test_support::Pump_Events(20);
    ASSERT_EQ(capture.Texts.size(), 1);
    EXPECT_TRUE(capture.Texts[0].contains(nowhere)) << capture.Texts[0].toStdString();

    // A name that is no regular file (a FIFO copied along) is told and never replaced.
    capture.Texts.clear();
    ASSERT_EQ(::mkfifo(File().toLocal8Bit().constData(), 0600), 0);
    PSW_Remembered_Open(File());
    EXPECT_EQ(Find(QStringLiteral("5678")), false);
    PSW_Remembered_Add(QStringLiteral("5678"), "v", "r");
    ASSERT_TRUE(Idle());
    test_support::Wait_Until([&] { return capture.Texts.size() >= 2; }, 5000);
    EXPECT_FALSE(Is_Regular_File(File()));
    ASSERT_EQ(capture.Texts.size(), 2) << capture.Texts.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(capture.Texts[0].contains(QStringLiteral("not a regular file")));
}

}  // namespace
