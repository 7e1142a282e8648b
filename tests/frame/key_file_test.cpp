#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include <algorithm>

#include "frame/key_file.h"
#include "platform/code_page.h"
#include "support/test_files.h"

namespace {

const QString Fixtures = QStringLiteral(KEY_FILE_FIXTURES);

using test_support::Read_Bytes;
using test_support::Write_Bytes;

struct Entry {
    QString key, value, remark;
    bool operator==(const Entry&) const = default;
};

std::vector<Entry> Entries(const Key_File_Text& text)
{
    std::vector<Entry> out;
    for (qsizetype i = 0; i < text.Keys.size(); ++i)
        out.push_back({text.Keys[i], text.Values[i], text.Remarks[i]});
    return out;
}

void PrintTo(const Entry& e, std::ostream* os)
{
    *os << "[" << e.key.toStdString() << "|" << e.value.toStdString() << "|" << e.remark.toStdString() << "]";
}

}  // namespace

TEST(Key_File_Reader, LineRules)
{
    struct Case {
        const char* line;
        std::vector<Entry> expected;
    };
    const Case cases[] = {
        {"Reply_Delay        60 {Reply Delay (ms)}", {{"REPLY_DELAY", "60", "Reply Delay (ms)"}}},
        {"   reply_delay     60      {  Reply Delay (ms)  }", {{"REPLY_DELAY", "60", "Reply Delay (ms)"}}},
        {"Key=5", {{"KEY", "5", " "}}},
        {"Key   5", {{"KEY", "5", " "}}},
        {"Key =5", {{"KEY", "=5", " "}}},
        {"Key=", {{"KEY", " ", " "}}},
        {"Key", {{"KEY", " ", " "}}},
        {"Key     ", {{"KEY", " ", " "}}},
        {"Key                {only a remark}", {{"KEY", "", "only a remark"}}},
        {"Key v {}", {{"KEY", "v", ""}}},
        // A blank or closing brace missing from a hand edit costs no character.
        {"Reply_Delay 60{Reply Delay (ms)}", {{"REPLY_DELAY", "60", "Reply Delay (ms)"}}},
        {"Key value {remark", {{"KEY", "value", "remark"}}},
        {"Key value {", {{"KEY", "value", ""}}},
        {"Key {}", {{"KEY", "", ""}}},
        {"Key {", {{"KEY", "", ""}}},
        // A brace the user typed into a value stays in it: the remark is the last " {...}".
        {"Comments           a {b} c {Comments}", {{"COMMENTS", "a {b} c", "Comments"}}},
        {"Comments           {x} {Comments}", {{"COMMENTS", "{x}", "Comments"}}},
        {"Key 1 {a {b} c", {{"KEY", "1", "a {b} c"}}},
        // A remark with braces of its own keeps them, and the value stays whole.
        {"Reply_Delay        60 {Reply Delay {ms}}", {{"REPLY_DELAY", "60", "Reply Delay {ms}"}}},
        {"Key 5 {{a} and {b}}", {{"KEY", "5", "{a} and {b}"}}},
        {"Comments           a {b {Comments {of the car}}", {{"COMMENTS", "a {b", "Comments {of the car}"}}},
        {"Comments           x} {y {Comments}", {{"COMMENTS", "x} {y", "Comments"}}},
        // No pair for the last brace: the first one starts the remark.
        {"Key 5 {a} b}", {{"KEY", "5", "a} b"}}},
        {"=5", {{"", "5", " "}}},
        {"{a comment", {}},
        {"  [Section]", {}},
        {"\t {indented comment}", {}},
        {"   ", {}},
        {"", {}},
        // A tab ends the key as a blank does, in any mix with blanks.
        {"\t\x01Key\t9", {{"KEY", "9", " "}}},
        {"Gas_Point_3\t\t5500\t{x}", {{"GAS_POINT_3", "5500", "x"}}},
        {"Gas_Point_3 \t 5500", {{"GAS_POINT_3", "5500", " "}}},
        {"Key\t=5", {{"KEY", "=5", " "}}},
    };
    for (const Case& c : cases) {
        const Key_File_Text text = Parse_Key_File(QByteArray(c.line));
        EXPECT_EQ(Entries(text), c.expected) << c.line;
    }
}

TEST(Key_File_Reader, LineEndsAndStepOfEntries)
{
    // LF and CRLF end a line; an entry without a value keeps the rest in step.
    // There a CR alone ends none: it stays in its value (at an end, trimmed).
    const Key_File_Text text = Parse_Key_File("A 1 {x}\nB\nC 3\r\n\r\n{c}\r\nA 4 {y}\r\n[s]\nE 5\r0 {}\r\nF 6\r\r\nD= ");
    const std::vector<Entry> expected{{"A", "1", "x"},     {"B", " ", " "},  {"C", "3", " "}, {"A", "4", "y"},
                                      {"E", "5\r0", ""}, {"F", "6", " "}, {"D", " ", " "}};
    EXPECT_EQ(Entries(text), expected);
    // A file without any LF has its lines ended by CR.
    const Key_File_Text old_mac = Parse_Key_File("A 1 {x}\rB\r\r{c}\r[s]\rD= \r");
    EXPECT_EQ(Entries(old_mac), (std::vector<Entry>{{"A", "1", "x"}, {"B", " ", " "}, {"D", " ", " "}}));
}

namespace {

// The text as UTF-16 of either byte order, with or without its mark.
QByteArray Utf16(const QString& text, bool little, bool mark)
{
    QByteArray out;
    const auto put = [&](char16_t c) {
        const char low = static_cast<char>(c & 0xFF);
        const char high = static_cast<char>(c >> 8);
        out.append(little ? low : high).append(little ? high : low);
    };
    if (mark)
        put(0xFEFF);
    for (const QChar c : text)
        put(c.unicode());
    return out;
}

}  // namespace

// A car file as an editor may leave it, read, saved through the store as a
// save of the program writes what it read (each key it takes set to the value
// it took), and read again: every reader takes each key from one line, the
// save adds no key and loses no value, and a value that no reader should take
// as a number (a CR inside it) never becomes one.
TEST(Key_File_Round_Trip, A_Save_Of_What_Was_Read_Adds_No_Key_And_Loses_No_Value)
{
    const QString cyrillic_file = QString::fromUtf8("Car_Model          Нива {Модель}\r\nGas_Point_3        5500 {}\r\n");
    // A key of the user's own in Cyrillic first: no byte of its first characters is NUL.
    const QString cyrillic_first = QString::fromUtf8("Машина             Нива 21214 {}\r\n") + cyrillic_file;
    const std::pair<QString, QString> own_key{QString::fromUtf8("Машина"), QString::fromUtf8("Нива 21214")};
    struct Case {
        const char* name;
        QByteArray bytes;
        std::vector<std::pair<QString, QString>> taken;  // keys (upper case) and values, in file order
    };
    const std::pair<QString, QString> point_3{"GAS_POINT_3", "5500"};
    const std::pair<QString, QString> point_4{"GAS_POINT_4", "6000"};
    const Case cases[] = {
        {"a tab", "Gas_Point_3\t5500 {}\r\nGas_Point_4        6000 {}\r\n", {point_3, point_4}},
        {"several tabs", "Gas_Point_3\t\t\t5500\t\t{}\r\nGas_Point_4\t6000\r\n", {point_3, point_4}},
        {"a blank and a tab", "Gas_Point_3 \t5500 {}\nGas_Point_4\t 6000 {}\n", {point_3, point_4}},
        {"a CR inside a value", "Gas_Point_3        50\r00 {}\r\nGas_Point_4        6000 {}\r\n",
         {{"GAS_POINT_3", "50\r00"}, point_4}},
        {"a CR inside a value, LF ends", "Gas_Point_3 50\r00\nGas_Point_4 6000\n", {{"GAS_POINT_3", "50\r00"}, point_4}},
        {"CR line ends", "Gas_Point_3 5500 {}\rGas_Point_4 6000 {}\r", {point_3, point_4}},
        {"a duplicated key", "Car_Model          Niva {}\r\nGas_Point_3        5500 {}\r\nCar_Model          Lada {}\r\n",
         {{"CAR_MODEL", "Niva"}, point_3}},
        {"a duplicated key in other letters", "PG_Temper 35 {}\r\npg_temper 40 {}\r\nPG_TEMPER 45 {}\r\n",
         {{"PG_TEMPER", "35"}}},
        {"UTF-16 LE with its mark", Utf16(cyrillic_file, true, true), {{"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
        {"UTF-16 BE with its mark", Utf16(cyrillic_file, false, true), {{"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
        {"UTF-16 LE without a mark", Utf16(cyrillic_file, true, false), {{"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
        {"UTF-16 BE without a mark", Utf16(cyrillic_file, false, false), {{"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
        {"UTF-16 LE without a mark, a Cyrillic first line", Utf16(cyrillic_first, true, false),
         {own_key, {"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
        {"UTF-16 BE without a mark, a Cyrillic first line", Utf16(cyrillic_first, false, false),
         {own_key, {"CAR_MODEL", QString::fromUtf8("Нива")}, point_3}},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("car.cfg");
    const auto taken_now = [](const Case& c, bool after_save) {
        for (const auto& [key, value] : c.taken) {
            SCOPED_TRACE(key.toStdString());
            // The writer turns a line break inside a value into a blank.
            QString expected = value;
            if (after_save)
                expected.replace(QLatin1Char('\r'), QLatin1Char(' '));
            ASSERT_TRUE(Key_Find(key));
            EXPECT_EQ(Key_Value, expected);
            const bool digits = std::all_of(value.begin(), value.end(), [](QChar d) { return d.isDigit(); });
            EXPECT_EQ(Key_Read_Int(key), digits);
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Bytes(path, c.bytes);
        ASSERT_TRUE(Key_File_Open(path));
        taken_now(c, false);
        for (const auto& [key, value] : c.taken)
            Key_Set(key, value, QString());
        ASSERT_TRUE(Key_File_Save(path));

        ASSERT_TRUE(Key_File_Load(path));
        QStringList keys;
        for (const auto& [key, value] : c.taken)
            keys << key;
        EXPECT_EQ(Key_List, keys) << Read_Bytes(path).toStdString();
        taken_now(c, true);
        Key_File_Close();
    }
}

TEST(Key_File_Reader, FixedWidthValues)
{
    const Key_File_Text text = Parse_Key_File("CAR_MODEL   Lada Niva 4x4 {model}\r\nEMPTY\r\n", 6);
    const std::vector<Entry> expected{{"CAR_MODEL", "Lada N", " "}, {"EMPTY", " ", " "}};
    EXPECT_EQ(Entries(text), expected);
}

TEST(Key_File_Reader, CodePages)
{
    const QByteArray cp1251 = Read_Bytes(Fixtures + "/car_cp1251.cfg");
    const Key_File_Text a = Parse_Key_File(cp1251);
    EXPECT_EQ(a.Page, Code_Page::Windows_1251);
    EXPECT_FALSE(a.Bom);
    ASSERT_GE(a.Values.size(), 2);
    EXPECT_EQ(a.Values[1], QString::fromUtf8("Иванов Пётр"));
    EXPECT_EQ(a.Remarks[0], QString::fromUtf8("Модель автомобиля"));

    const Key_File_Text b = Parse_Key_File(Read_Bytes(Fixtures + "/car_utf8_bom.cfg"));
    EXPECT_EQ(b.Page, Code_Page::Utf8);
    EXPECT_TRUE(b.Bom);
    EXPECT_EQ(b.Keys.first(), "CAR_MODEL");  // the mark is not part of the first key
    EXPECT_EQ(b.Values[1], QString::fromUtf8("Иванов Пётр"));

    // Without the mark a file is the single-byte code page, also where its
    // bytes happen to form valid UTF-8: D0 B0 is "Р°", not "а".
    const Key_File_Text c = Parse_Key_File(QByteArray("OWNER \xD0\xB0 {}\r\n"));
    EXPECT_EQ(c.Page, Code_Page::Windows_1251);
    EXPECT_FALSE(c.Bom);
    EXPECT_EQ(c.Values[0], QString::fromUtf8("Р°"));
}

// A value of the code page's characters goes out single-byte and comes back
// as it went, whatever its bytes: every pair of bytes 0x80..0xFF (so every
// two-byte sequence that is valid UTF-8 too), and the three-byte ones.
TEST(Key_File_Store, EveryHighByteOfAValueComesBackFromASingleByteFile)
{
    const auto value_of = [](const QByteArray& bytes) { return Decode_Text(bytes, Code_Page::Windows_1251); };
    int written = 0;
    const auto round_trip = [&](const QByteArray& bytes) {
        Key_File_Text text;
        text.Keys = {QStringLiteral("CAR_MODEL")};
        text.Values = {value_of(bytes)};
        text.Remarks = {QStringLiteral("Model")};
        const QByteArray file = Format_Key_File(text);
        EXPECT_FALSE(file.startsWith("\xEF\xBB\xBF")) << "written single-byte: " << bytes.toHex().toStdString();
        const Key_File_Text back = Parse_Key_File(file);
        ++written;
        return back.Values.size() == 1 && back.Values[0] == text.Values[0] && back.Page == Code_Page::Windows_1251
               && Format_Key_File(back) == file;
    };
    for (int a = 0x80; a <= 0xFF; ++a)
        for (int b = 0x80; b <= 0xFF; ++b) {
            QByteArray bytes;
            bytes.append(static_cast<char>(a)).append(static_cast<char>(b));
            EXPECT_TRUE(round_trip(bytes)) << bytes.toHex().toStdString();
        }
    for (int a = 0xE0; a <= 0xEF; ++a)
        for (int b = 0x80; b <= 0xBF; ++b)
            for (int c = 0x80; c <= 0xBF; c += 7) {
                QByteArray bytes;
                bytes.append(static_cast<char>(a)).append(static_cast<char>(b)).append(static_cast<char>(c));
                EXPECT_TRUE(round_trip(bytes)) << bytes.toHex().toStdString();
            }
    EXPECT_GT(written, 128 * 128);

    // Through the store and the disk, every high byte in one value.
    QTemporaryDir dir;
    const QString path = dir.filePath("car.cfg");
    QByteArray all;
    for (int a = 0x80; a <= 0xFF; ++a)
        all.append(static_cast<char>(a));
    for (const QByteArray& bytes : {all, QByteArray("\xD0\xB0\xC3\xA9 \xE2\x80\x94")}) {
        ASSERT_TRUE(Key_File_Write(path, "CAR_COMMENTS", value_of(bytes), QString::fromUtf8("Примечание")));
        const QByteArray file = Read_Bytes(path);
        EXPECT_TRUE(file.contains(bytes)) << file.toHex().toStdString();
        ASSERT_TRUE(Key_File_Read(path, "Car_Comments"));
        EXPECT_EQ(Key_Value, value_of(bytes));
        EXPECT_EQ(Key_Remark, QString::fromUtf8("Примечание"));
        ASSERT_TRUE(Key_File_Open(path));
        ASSERT_TRUE(Key_File_Save(path));
        EXPECT_EQ(Read_Bytes(path), file);
    }
    // A UTF-8 file keeps its mark, so it reads as UTF-8 again.
    ASSERT_TRUE(Key_File_Write(path, "User_Address", QString::fromUtf8("Łódź"), QString()));
    EXPECT_TRUE(Read_Bytes(path).startsWith("\xEF\xBB\xBF"));
    ASSERT_TRUE(Key_File_Read(path, "User_Address"));
    EXPECT_EQ(Key_Value, QString::fromUtf8("Łódź"));
    ASSERT_TRUE(Key_File_Read(path, "Car_Comments"));
    EXPECT_EQ(Key_Value, value_of("\xD0\xB0\xC3\xA9 \xE2\x80\x94"));
}

TEST(Key_File_Writer, KeyColumn)
{
    struct Case {
        const char* key;
        const char* line;
    };
    const Case cases[] = {
        {"Reply_Delay", "Reply_Delay        60 {Reply Delay (ms)}"},
        {"INJECT_RANGE_FACTOR", "INJECT_RANGE_FACTOR 60 {Reply Delay (ms)}"},
        {"GP_Cut_Off_Mode_Time_ON", "GP_Cut_Off_Mode_Time_ON 60 {Reply Delay (ms)}"},
    };
    for (const Case& c : cases) {
        const QString line = Format_Key_Line(c.key, "60", "Reply Delay (ms)");
        EXPECT_EQ(line, c.line);
        const Key_File_Text back = Parse_Key_File(line.toLatin1());
        ASSERT_EQ(back.Keys.size(), 1);
        EXPECT_EQ(back.Keys[0], QString(c.key).toUpper());
        EXPECT_EQ(back.Values[0], "60");
    }
    EXPECT_EQ(Format_Key_Line("Secret_Key", "", ""), "Secret_Key          {}");
    // A line break in a value must not become a line of its own.
    EXPECT_EQ(Format_Key_Line("A", "1\r\nSECRET_KEY x", "r\n"), "A                  1  SECRET_KEY x {r }");
}

// The reader trims white space around a value; the writer quotes a value with
// white space at an edge, or one that is itself quoted, so every value comes
// back as it was set.
TEST(Key_File_Writer, EveryValueComesBackWhole)
{
    const QString values[] = {
        QStringLiteral(" lead"),
        QStringLiteral("trail "),
        QStringLiteral("  both  "),
        QStringLiteral(" "),
        QStringLiteral("\"quoted\""),
        QStringLiteral("\" quoted blank\" "),
        QStringLiteral("\"\""),
        QStringLiteral("\""),
        QStringLiteral("a \"b\""),
        QStringLiteral("comment") + QChar(0x1D) + QChar(0x1A),
        QChar(0x1A) + QStringLiteral("after a break"),
        QStringLiteral("plain"),
        QStringLiteral(""),
    };
    for (const QString& value : values) {
        const QString line = Format_Key_Line(QStringLiteral("Car_Model"), value, QStringLiteral("Model"));
        const Key_File_Text back = Parse_Key_File(line.toUtf8());
        ASSERT_EQ(back.Values.size(), 1) << line.toStdString();
        EXPECT_EQ(back.Values[0], value) << line.toStdString();
        EXPECT_EQ(back.Remarks[0], QStringLiteral("Model"));
    }
    // A value without edge blanks is written as before.
    EXPECT_EQ(Format_Key_Line("A", "x y", "r"), "A                  x y {r}");
    EXPECT_EQ(Format_Key_Line("A", " x", "r"), "A                  \" x\" {r}");
}

// Whatever braces a value and a remark hold, the value comes back whole; a
// remark comes back too when its braces pair up, and otherwise is written
// with parentheses for them.
TEST(Key_File_Writer, BracesInValuesAndRemarksKeepTheValueWhole)
{
    const QString values[] = {QStringLiteral("5"),      QStringLiteral("a {b"),   QStringLiteral("{x}"),
                              QStringLiteral("x {"),    QStringLiteral("}"),      QStringLiteral("a} {b"),
                              QStringLiteral("{ {"),    QStringLiteral("say \"hi\" {x}"), QStringLiteral(" {y} "),
                              QStringLiteral("")};
    struct Remark {
        QString written;
        QString read;
    };
    const Remark remarks[] = {
        {QStringLiteral("Model"), QStringLiteral("Model")},
        {QStringLiteral("Delay {ms}"), QStringLiteral("Delay {ms}")},
        {QStringLiteral("{a} b {c}"), QStringLiteral("{a} b {c}")},
        {QStringLiteral("{{nested}}"), QStringLiteral("{{nested}}")},
        {QStringLiteral("a {b"), QStringLiteral("a (b")},
        {QStringLiteral("a} b"), QStringLiteral("a) b")},
        {QStringLiteral("}{"), QStringLiteral(")(")},
        {QString(), QString()},
    };
    for (const QString& value : values)
        for (const Remark& r : remarks) {
            const QString line = Format_Key_Line(QStringLiteral("Car_Comments"), value, r.written);
            const Key_File_Text back = Parse_Key_File(line.toUtf8());
            ASSERT_EQ(back.Values.size(), 1) << line.toStdString();
            EXPECT_EQ(back.Values[0], value) << line.toStdString();
            EXPECT_EQ(back.Remarks[0], r.read) << line.toStdString();
        }
}

// A file stays Windows-1251 while every character fits; a text the code page
// cannot hold makes it UTF-8 with a byte-order mark instead of '?'.
TEST(Key_File_Store, TheWriterChoosesTheCodePageThatHoldsEveryText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("car.cfg");
    ASSERT_TRUE(Key_File_Write(path, "User_Name", QString::fromUtf8("Пётр"), QString::fromUtf8("Имя")));
    const QByteArray cp1251 = Read_Bytes(path);
    EXPECT_TRUE(cp1251.startsWith("User_Name          \xCF\xB8\xF2\xF0 {")) << cp1251.toStdString();

    const QString polish = QString::fromUtf8("Łukasz Żółć");
    ASSERT_TRUE(Key_File_Write(path, "User_Address", polish, QString()));
    const QByteArray utf8 = Read_Bytes(path);
    EXPECT_TRUE(utf8.startsWith("\xEF\xBB\xBF")) << utf8.toStdString();
    EXPECT_FALSE(utf8.contains('?'));
    ASSERT_TRUE(Key_File_Load(path));
    ASSERT_TRUE(Key_Find("User_Address"));
    EXPECT_EQ(Key_Value, polish);
    ASSERT_TRUE(Key_Find("User_Name"));
    EXPECT_EQ(Key_Value, QString::fromUtf8("Пётр"));
    Key_File_Close();

    // Bytes Windows-1251 leaves undefined still fit it and come back unchanged.
    const QByteArray odd("KEY                \x98 {}\r\n");
    Write_Bytes(path, odd);
    ASSERT_TRUE(Key_File_Open(path));
    ASSERT_TRUE(Key_File_Save(path));
    EXPECT_EQ(Read_Bytes(path), odd);
}

TEST(Key_File_Store, FindReadAndMisses)
{
    Key_File_Close();
    Key_List = {"REPLY_DELAY", "FLAG", "NAME", "FLAG"};
    Value_List = {"60", "tRuE", " ", "FALSE"};
    Remark_List = {"r", " ", " ", " "};

    ASSERT_TRUE(Key_Find("reply_delay"));
    EXPECT_EQ(Key_Index, 0);
    EXPECT_EQ(Key_Value, "60");
    EXPECT_EQ(Key_Remark, "r");
    EXPECT_FALSE(Key_Find("Reply_Delay "));  // a trailing blank is another key
    EXPECT_EQ(Key_Index, -1);
    EXPECT_EQ(Key_Value, "60");  // a miss leaves the results
    EXPECT_EQ(Key_Remark, "r");

    ASSERT_TRUE(Key_Read_Bool("Flag"));  // the first of two entries
    EXPECT_TRUE(Key_Bool);
    EXPECT_EQ(Key_Value, "TRUE");
    EXPECT_EQ(Key_Index, 1);

    ASSERT_TRUE(Key_Find_Value("true"));
    EXPECT_EQ(Key_Index, 1);
    EXPECT_FALSE(Key_Find_Value("61"));
    EXPECT_EQ(Key_Index, -1);
    Key_File_Close();
}

TEST(Key_File_Store, IntegerAndBoolValues)
{
    struct Int_Case {
        const char* value;
        bool ok;
        int result;
    };
    const Int_Case ints[] = {
        {"60", true, 60},          {"-5", true, -5},         {"+7", true, 7},
        {"0", true, 0},            {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},              {"2147483648", false, 0},
        {"99999999999999999999", false, 0},                  {"12a", false, 0},
        {" ", false, 0},           {"", false, 0},           {"-", false, 0},
        {"1 2", false, 0},         {"0x10", false, 0},
    };
    for (const Int_Case& c : ints) {
        Key_File_Close();
        Key_Set("N", c.value, "");
        Key_Int = 12345;
        EXPECT_EQ(Key_Read_Int("n"), c.ok) << c.value;
        EXPECT_EQ(Key_Int, c.ok ? c.result : 12345) << c.value;
    }

    struct Bool_Case {
        const char* value;
        bool ok;
        bool result;
    };
    const Bool_Case bools[] = {
        {"TRUE", true, true}, {"True", true, true},    {"tRUe", true, true}, {"false", true, false},
        {"FALSE", true, false}, {"1", false, false},   {" ", false, false},  {"", false, false},
        {"Yes", false, false}, {"TRUE1", false, false},
    };
    for (const bool start : {false, true}) {
        for (const Bool_Case& c : bools) {
            Key_File_Close();
            Key_Set("B", c.value, "");
            Key_Bool = start;
            EXPECT_EQ(Key_Read_Bool("B"), c.ok) << c.value;
            EXPECT_EQ(Key_Bool, c.ok ? c.result : start) << c.value;
        }
    }
    Key_File_Close();
    EXPECT_FALSE(Key_Read_Int("N"));  // a closed store holds nothing
}

TEST(Key_File_Store, SetDeleteAndSaveKeepOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("x.cfg");
    Write_Bytes(path, "Port_Name   COM3 {p}\r\nUNKNOWN_KEY 7 {mine}\r\nhint_length 25 {h}\r\nGone 1 {}\r\n");

    ASSERT_TRUE(Key_File_Open(path));
    Key_Set("Hint_Length", "30", "Hint length (char)");  // in place, caller's spelling
    Key_Set("New_Key", "v", "");                          // appended
    EXPECT_TRUE(Key_Delete("GONE"));
    EXPECT_EQ(Key_Index, 3);
    EXPECT_FALSE(Key_Delete("GONE"));
    EXPECT_EQ(Key_Index, -1);
    ASSERT_TRUE(Key_File_Save(path));
    EXPECT_TRUE(Key_List.isEmpty());  // the store is released

    EXPECT_EQ(Read_Bytes(path), QByteArray("Port_Name          COM3 {p}\r\n"
                                           "UNKNOWN_KEY        7 {mine}\r\n"
                                           "Hint_Length        30 {Hint length (char)}\r\n"
                                           "New_Key            v {}\r\n"));

    ASSERT_TRUE(Key_File_Read(path, "unknown_key"));
    EXPECT_EQ(Key_Value, "7");
    EXPECT_EQ(Key_Remark, "mine");
    EXPECT_FALSE(Key_File_Read(path, "absent"));
    EXPECT_FALSE(Key_File_Read(dir.filePath("missing.cfg"), "Port_Name"));
}

// Every key is written as the file spelled it or as the last Key_Set gave
// it; lookups still ignore case, and the store holds them upper-cased.
// Deleting and appending keep keys and spellings together.
TEST(Key_File_Store, EveryKeyIsWrittenAsSpelled)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kept.ini");
    Write_Bytes(path, "Port_Name   COM3 {p}\r\nGone 1 {}\r\nMy_Key 7 {mine}\r\nhint_length 25 {h}\r\n");

    ASSERT_TRUE(Key_File_Open(path));
    EXPECT_EQ(Key_List, (QStringList{"PORT_NAME", "GONE", "MY_KEY", "HINT_LENGTH"}));
    EXPECT_TRUE(Key_Delete("gone"));
    Key_Set("HINT_Length", "30", "h");
    Key_Set("New_Key", "v", "");
    EXPECT_TRUE(Key_Find("my_key") && Key_Value == "7");
    ASSERT_TRUE(Key_File_Save(path));
    EXPECT_EQ(Read_Bytes(path), QByteArray("Port_Name          COM3 {p}\r\n"
                                           "My_Key             7 {mine}\r\n"
                                           "HINT_Length        30 {h}\r\n"
                                           "New_Key            v {}\r\n"));

    // One key written alone leaves the others' spelling as it was.
    ASSERT_TRUE(Key_File_Write(path, "port_name", "COM4", "p"));
    EXPECT_EQ(Read_Bytes(path), QByteArray("port_name          COM4 {p}\r\n"
                                           "My_Key             7 {mine}\r\n"
                                           "HINT_Length        30 {h}\r\n"
                                           "New_Key            v {}\r\n"));
}

TEST(Key_File_Store, CodePageFilesRoundTripByteForByte)
{
    QTemporaryDir dir;
    for (const char* name : {"car_cp1251.cfg", "car_utf8_bom.cfg"}) {
        const QByteArray original = Read_Bytes(Fixtures + "/" + name);
        ASSERT_FALSE(original.isEmpty()) << name;
        const QString path = dir.filePath(name);
        Write_Bytes(path, original);
        ASSERT_TRUE(Key_File_Open(path));
        ASSERT_TRUE(Key_File_Save(path));
        EXPECT_EQ(Read_Bytes(path), original) << name;
    }

    // A value set in a Windows-1251 file is written in that code page.
    const QString path = dir.filePath("car_cp1251.cfg");
    ASSERT_TRUE(Key_File_Write(path, "CAR_ENGINE", QString::fromUtf8("Двигатель"), ""));
    EXPECT_TRUE(Read_Bytes(path).contains(QByteArray("CAR_ENGINE         \xC4\xE2\xE8\xE3\xE0\xF2\xE5\xEB\xFC {}\r\n")));
}

TEST(Key_File_Store, MissingAndEmptyFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("new.ini");
    EXPECT_FALSE(Key_File_Load(path));
    EXPECT_FALSE(Key_File_Open(path));
    ASSERT_TRUE(Key_File_Save(path));  // an empty store writes an empty file
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_TRUE(Read_Bytes(path).isEmpty());

    Write_Bytes(path, "{only a comment}\r\n[Section]\r\n");
    EXPECT_TRUE(Key_File_Load(path));
    EXPECT_TRUE(Key_List.isEmpty());
    Key_File_Close();

    ASSERT_TRUE(Key_File_Write(path, "A", "1", "one"));
    EXPECT_EQ(Read_Bytes(path), QByteArray("A                  1 {one}\r\n"));
}

TEST(Key_File_Store, FailedSaveKeepsFileAndStore)
{
    QTemporaryDir dir;
    // The folder of the target is a plain file: no one can write there.
    const QString blocker = dir.filePath("blocker");
    Write_Bytes(blocker, "x");
    const QString path = blocker + "/settings.ini";
    Key_File_Close();
    Key_Set("A", "1", "");
    Key_File_Error.clear();
    EXPECT_FALSE(Key_File_Save(path));
    EXPECT_FALSE(Key_File_Error.isEmpty());
    EXPECT_EQ(Key_List, QStringList{"A"});  // kept for another try
    EXPECT_FALSE(Key_File_Write(path, "B", "2", ""));
    EXPECT_TRUE(Key_List.isEmpty());  // a single-key write releases the store
    EXPECT_EQ(Read_Bytes(blocker), "x");
}

TEST(Key_File_Store, FailedSaveInReadOnlyFolder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("ZelmarGAS.ini");
    Write_Bytes(path, "Reply_Delay        60 {Reply Delay (ms)}\r\n");
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    if (access(dir.path().toLocal8Bit().constData(), W_OK) == 0) {
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        GTEST_SKIP() << "this user can write into read-only folders";
    }
    ASSERT_TRUE(Key_File_Open(path));
    Key_Set("Reply_Delay", "80", "x");
    EXPECT_FALSE(Key_File_Save(path));
    EXPECT_TRUE(Key_File_Error.contains("ZelmarGAS.ini"));
    EXPECT_EQ(Read_Bytes(path), QByteArray("Reply_Delay        60 {Reply Delay (ms)}\r\n"));
    EXPECT_TRUE(Key_Find("Reply_Delay"));
    EXPECT_EQ(Key_Value, "80");
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(Key_File_Store, UnreadableFileIsNotOverwritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("locked.ini");
    Write_Bytes(path, "A 1 {}\r\n");
    ASSERT_TRUE(QFile::setPermissions(path, QFile::WriteOwner));
    if (access(path.toLocal8Bit().constData(), R_OK) == 0)
        GTEST_SKIP() << "this user can read any file";
    EXPECT_FALSE(Key_File_Open(path));
    Key_Set("B", "2", "");
    EXPECT_FALSE(Key_File_Save(path));
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Read_Bytes(path), "A 1 {}\r\n");
}

TEST(Key_File_Text, StripExt)
{
    const std::pair<const char*, const char*> cases[] = {
        {"car.cfg", "car"},
        {"a.b.cfg", "a.b"},
        {"noext", "noext"},
        {"", ""},
        {"/work/Config/AB123.cfg", "/work/Config/AB123"},
        // Only the last path component counts.
        {"/work/v1.5/AB123", "/work/v1.5/AB123"},
        {"C:\\v1.5\\AB123", "C:\\v1.5\\AB123"},
        {"C:\\v1.5\\AB123.cfg", "C:\\v1.5\\AB123"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Strip_Ext(in), out) << in;
}

TEST(Key_File_Text, SplitPath)
{
    struct Case {
        const char* path;
        bool ok;
        const char* dir;
        const char* name;
    };
    const Case cases[] = {
        {"/work/Config/AB123.cfg", true, "/work/Config", "AB123.cfg"},
        {"C:\\ZelmarGAS\\Config\\AB123.cfg", true, "C:\\ZelmarGAS\\Config", "AB123.cfg"},
        {"/work\\mixed/x.cfg", true, "/work\\mixed", "x.cfg"},
        {"/x.cfg", true, "", "x.cfg"},
        {"/work/", true, "/work", ""},
        {"AB123.cfg", false, "keep", "keep"},
        {"", false, "keep", "keep"},
    };
    for (const Case& c : cases) {
        Split_Dir = "keep";
        Split_Name = "keep";
        EXPECT_EQ(Split_Path(c.path), c.ok) << c.path;
        EXPECT_EQ(Split_Dir, c.dir) << c.path;
        EXPECT_EQ(Split_Name, c.name) << c.path;
    }
}

TEST(Key_File_Text, WrapText)
{
    // 45 characters, 30 per line: two lines of about 22, broken at the first blank from position 22.
    const QString text = "Switching Petrol to Gas at this temperature C";
    ASSERT_EQ(text.size(), 45);
    EXPECT_EQ(Wrap_Text(text, 30), "Switching Petrol to Gas \nat this temperature C");

    struct Case {
        const char* text;
        int length;
        const char* wrapped;
    };
    const Case cases[] = {
        {"short text", 30, "short text"},
        {"", 30, ""},
        {"aaaa bbbb cccc dddd", 5, "aaaa \nbbbb \ncccc \ndddd"},
        {"Averylongwordthatdoesnotbreak at all", 10, "Averylongwordthatdoesnotbreak \nat all"},
        {"ends with blank ", 5, "ends \nwith \nblank "},
        // Lengths below 1 from a hand-edited file neither hang nor crash.
        {"a b c", 0, "a \nb \nc"},
        {"a b c", -7, "a \nb \nc"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap_Text(c.text, c.length), c.wrapped) << c.text;
}

TEST(Key_File_Text, FindFileAnyCase)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("language");
    Write_Bytes(dir.filePath("zelmargas.INI"), "");
    Write_Bytes(dir.filePath("language/RUSSIAN.lng"), "");

    EXPECT_EQ(Find_File_Any_Case(dir.filePath("ZelmarGAS.ini")), dir.filePath("zelmargas.INI"));
    EXPECT_EQ(Find_File_Any_Case(dir.filePath("Language/Russian.lng")), dir.filePath("language/RUSSIAN.lng"));
    EXPECT_EQ(Find_File_Any_Case(dir.filePath("zelmargas.INI")), dir.filePath("zelmargas.INI"));
    EXPECT_EQ(Find_File_Any_Case(dir.filePath("Other.ini")), dir.filePath("Other.ini"));
    EXPECT_EQ(Find_File_Any_Case(dir.filePath("Missing/Other.ini")), dir.filePath("Missing/Other.ini"));
}
