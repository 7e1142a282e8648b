/*
 * Checks the conversions between code page bytes and QString text, and the two ways a page is
 * chosen: from a charset number and from the bytes themselves. A round trip of every byte value
 * shows that nothing is lost, while the table of fixed letters shows that the mapping is the right
 * one, which a round trip alone cannot tell. The other tests cover characters a page lacks, the
 * UTF-8 byte order mark, and detection with its fallback page. The tests share only constant data,
 * so their order does not matter.
 */
#include "platform/code_page.h"

#include <utility>

#include <gtest/gtest.h>

namespace {

// Utf8 is left out: a lone byte from 0x80 up is not valid UTF-8, so neither one character per byte
// nor the round trip would hold for it.
const Code_Page Single_Byte_Pages[] = {
    Code_Page::Windows_1250, Code_Page::Windows_1251, Code_Page::Windows_1252,
    Code_Page::Windows_1253, Code_Page::Windows_1254, Code_Page::Windows_1255,
    Code_Page::Windows_1256, Code_Page::Windows_1257, Code_Page::Windows_874,
};

// Ascending order makes a byte's value its index, so text[b] below is the decoding of byte b.
QByteArray Every_Byte()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(static_cast<char>(b));
    return bytes;
}

TEST(Code_Page, EveryByteRoundTripsInEveryPage)
{
    const QByteArray bytes = Every_Byte();
    for (Code_Page page : Single_Byte_Pages) {
        SCOPED_TRACE(static_cast<int>(page));
        const QString text = Decode_Text(bytes, page);
        // Stops the test here on a wrong length, because the loop below indexes the text without a
        // check of its own.
        ASSERT_EQ(text.size(), 256);
        for (int b = 0; b < 128; ++b)
            EXPECT_EQ(text[b].unicode(), b);
        EXPECT_EQ(Encode_Text(text, page), bytes);
    }
}

struct Letter_Case {
    Code_Page page;
    unsigned char byte;
    char16_t character;
};

TEST(Code_Page, KnownLetters)
{
    // The euro sign sits at 0x88 in one page and 0x80 in another, so a mixed-up page shows. A byte
    // the page leaves undefined decodes to U+F700 plus its value, 0x81 to U+F781, which lets it be
    // encoded back.
    const Letter_Case cases[] = {
        {Code_Page::Windows_1251, 0xC0, u'\u0410'},  // А
        {Code_Page::Windows_1251, 0xFF, u'\u044F'},  // я
        {Code_Page::Windows_1251, 0xA8, u'\u0401'},  // Ё
        {Code_Page::Windows_1251, 0xB0, u'\u00B0'},  // degree sign
        {Code_Page::Windows_1251, 0x88, u'\u20AC'},  // euro
        {Code_Page::Windows_1252, 0xB0, u'\u00B0'},
        {Code_Page::Windows_1252, 0x80, u'\u20AC'},
        {Code_Page::Windows_1252, 0xE9, u'\u00E9'},  // é
        {Code_Page::Windows_1252, 0x81, u'\uF781'},  // undefined byte
        {Code_Page::Windows_1250, 0x8A, u'\u0160'},  // Š
        {Code_Page::Windows_1253, 0xC1, u'\u0391'},  // Α
        {Code_Page::Windows_1254, 0xD0, u'\u011E'},  // Ğ
        {Code_Page::Windows_1255, 0xE0, u'\u05D0'},  // א
        {Code_Page::Windows_1256, 0xC7, u'\u0627'},  // ا
        {Code_Page::Windows_1257, 0xC0, u'\u0104'},  // Ą
        {Code_Page::Windows_874, 0xA1, u'\u0E01'},   // ก
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.page) << " byte " << int(c.byte));
        const QByteArray byte(1, static_cast<char>(c.byte));
        EXPECT_EQ(Decode_Text(byte, c.page), QString(QChar(c.character)));
        EXPECT_EQ(Encode_Text(QString(QChar(c.character)), c.page), byte);
    }
}

TEST(Code_Page, CharactersAPageCannotHoldBecomeQuestionMarks)
{
    // Cyrillic in Western, a private-use stand-in of a defined byte, an emoji
    // (one character in two UTF-16 units), and a lone surrogate.
    const QString text = QString::fromUtf8("a\u0416b") + QChar(0xF7C0) + QString::fromUtf8("\U0001F600") +
                         QChar(0xD800) + "z";
    // One question mark stands for each character, not for each UTF-16 unit: the emoji gives one,
    // so the three marks before z are U+F7C0, the emoji and the surrogate.
    EXPECT_EQ(Encode_Text(text, Code_Page::Windows_1252), QByteArray("a?b???z"));
    EXPECT_EQ(Encode_Text(QString::fromUtf8("\u0416"), Code_Page::Windows_1251), QByteArray("\xC6"));
}

TEST(Code_Page, Utf8PageDropsTheByteOrderMarkAndKeepsTheRest)
{
    // The literal is split before the C because a hex escape takes every hex digit that follows,
    // and C is one.
    const QByteArray text_bytes("Key=\xD0\x93\xD0\x90\xD0\x97 \xC2\xB0" "C");
    const QString text = Decode_Text("\xEF\xBB\xBF" + text_bytes, Code_Page::Utf8);
    EXPECT_EQ(text, QString::fromUtf8("Key=\u0413\u0410\u0417 \u00B0C"));
    EXPECT_EQ(Encode_Text(text, Code_Page::Utf8), text_bytes);
}

TEST(Code_Page, CharsetNumbers)
{
    // The numbers 2, -1 and 255 have no page of their own here and must fall back to Windows_1251
    // rather than fail.
    const std::pair<int, Code_Page> cases[] = {
        {0, Code_Page::Windows_1252},   {1, Code_Page::Windows_1251},   {161, Code_Page::Windows_1253},
        {162, Code_Page::Windows_1254}, {177, Code_Page::Windows_1255}, {178, Code_Page::Windows_1256},
        {186, Code_Page::Windows_1257}, {204, Code_Page::Windows_1251}, {222, Code_Page::Windows_874},
        {238, Code_Page::Windows_1250}, {2, Code_Page::Windows_1251},   {-1, Code_Page::Windows_1251},
        {255, Code_Page::Windows_1251},
    };
    for (const auto& [charset, page] : cases)
        EXPECT_EQ(Code_Page_For_Charset(charset), page) << charset;
}

struct Utf8_Case {
    const char* name;
    QByteArray bytes;
    bool utf8;
};

TEST(Code_Page, Utf8Detection)
{
    // A leading mark decides alone, even before an invalid byte. Without it, the bytes need at
    // least one multi-byte sequence and no invalid one. Plain ASCII is therefore false, as it
    // gives no evidence either way. F4 90 80 80 would be 0x110000, one past the last code point.
    const Utf8_Case cases[] = {
        {"bom only", QByteArray("\xEF\xBB\xBF"), true},
        {"bom then ascii", QByteArray("\xEF\xBB\xBFKey=1"), true},
        {"bom then invalid", QByteArray("\xEF\xBB\xBF\xFF"), true},
        {"two-byte letters", QByteArray("\xD0\x93\xD0\x90\xD0\x97"), true},
        {"three-byte euro", QByteArray("\xE2\x82\xAC"), true},
        {"four-byte emoji", QByteArray("\xF0\x9F\x98\x80"), true},
        {"highest code point", QByteArray("\xF4\x8F\xBF\xBF"), true},
        {"empty", QByteArray(), false},
        {"pure ascii", QByteArray("Port_Name=COM1\r\n"), false},
        {"cp1251 text", QByteArray("\xC3\xC0\xC7 \xEF\xF0\xE8"), false},
        {"lone continuation", QByteArray("a\x80"), false},
        {"cut-off sequence", QByteArray("\xD0\x93\xD0"), false},
        {"overlong slash", QByteArray("\xC0\xAF"), false},
        {"overlong three-byte", QByteArray("\xE0\x80\xAF"), false},
        {"surrogate", QByteArray("\xED\xA0\x80"), false},
        {"above U+10FFFF", QByteArray("\xF4\x90\x80\x80"), false},
        {"invalid lead F5", QByteArray("\xF5\x80\x80\x80"), false},
        {"valid then invalid", QByteArray("\xD0\x93 \xFE"), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Looks_Like_Utf8(c.bytes), c.utf8) << c.name;
        // Windows_1250 differs from the default fallback, Windows_1251, so this shows that the
        // argument is really used.
        EXPECT_EQ(Detect_Code_Page(c.bytes, Code_Page::Windows_1250),
                  c.utf8 ? Code_Page::Utf8 : Code_Page::Windows_1250)
            << c.name;
    }
    EXPECT_EQ(Detect_Code_Page(QByteArray("plain")), Code_Page::Windows_1251);
}

}  // namespace
