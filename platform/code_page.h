#pragma once
// Single-byte code page text, as the workshop's files are written on Windows.
// Every byte string survives Decode_Text then Encode_Text unchanged, including
// bytes a code page leaves undefined (they decode to private-use characters).
// Utf8 is the exception: decoding drops a leading byte-order mark (so the
// first key of a file reads right) and turns invalid sequences into U+FFFD.

#include <QByteArray>
#include <QString>

enum class Code_Page {
    Windows_1250,  // Central European
    Windows_1251,  // Cyrillic, the default of our files
    Windows_1252,  // Western
    Windows_1253,  // Greek
    Windows_1254,  // Turkish
    Windows_1255,  // Hebrew
    Windows_1256,  // Arabic
    Windows_1257,  // Baltic
    Windows_874,   // Thai
    Utf8,
};

// The code page that a Windows font character-set number stands for
// (0 ANSI, 1 default, 161 Greek, 162 Turkish, 177 Hebrew, 178 Arabic, 186 Baltic,
// 204 Russian, 222 Thai, 238 East Europe). Unknown numbers and 1 give Windows-1251.
Code_Page Code_Page_For_Charset(int font_charset);

QString Decode_Text(const QByteArray& bytes, Code_Page page);
// Characters the code page cannot hold become '?'.
QByteArray Encode_Text(const QString& text, Code_Page page);
// Every character of the text has a byte of its own in the code page (also
// those that stand for its undefined bytes); always true for Utf8.
bool Can_Encode(const QString& text, Code_Page page);

// True when the bytes start with a UTF-8 byte-order mark, or are valid UTF-8
// and hold at least one non-ASCII byte.
bool Looks_Like_Utf8(const QByteArray& bytes);

// Utf8 when Looks_Like_Utf8, else fallback.
Code_Page Detect_Code_Page(const QByteArray& bytes, Code_Page fallback = Code_Page::Windows_1251);
