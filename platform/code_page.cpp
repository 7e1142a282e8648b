/*
 * Converts between bytes and QString through 128-entry tables for the single-byte pages and
 * through Qt for UTF-8, and guesses whether a byte string is UTF-8. Decoding indexes a page's
 * upper half directly; encoding and Can_Encode search a reversed copy of it, sorted by character
 * and built once for all nine pages. The order of Code_Page matters, as its values serve as
 * indexes. Detection reports UTF-8 only on evidence and otherwise leaves the choice to the
 * caller's fallback.
 */
#include "platform/code_page.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

#include "platform/code_page_tables.h"

namespace {

const code_page_tables::Upper_Half& Upper_Half_Of(Code_Page page)
{
    using namespace code_page_tables;
    switch (page) {
    case Code_Page::Windows_1250: return Windows_1250;
    case Code_Page::Windows_1251: return Windows_1251;
    case Code_Page::Windows_1252: return Windows_1252;
    case Code_Page::Windows_1253: return Windows_1253;
    case Code_Page::Windows_1254: return Windows_1254;
    case Code_Page::Windows_1255: return Windows_1255;
    case Code_Page::Windows_1256: return Windows_1256;
    case Code_Page::Windows_1257: return Windows_1257;
    case Code_Page::Windows_874: return Windows_874;
    case Code_Page::Utf8: break;
    }
    return Windows_1251;
}

// Character -> byte for one upper half, sorted by character for binary search.
using Reverse_Table = std::array<std::pair<char16_t, std::uint8_t>, 128>;

Reverse_Table Make_Reverse(const code_page_tables::Upper_Half& half)
{
    Reverse_Table table{};
    for (std::size_t i = 0; i < half.size(); ++i)
        table[i] = {half[i], static_cast<std::uint8_t>(0x80 + i)};
    // Pairs sort by character, then by byte, so if two bytes shared a character the lower byte
    // would come first and be the one Encode_Text picks.
    std::sort(table.begin(), table.end());
    return table;
}

// The single-byte pages come first in Code_Page, Utf8 last.
static_assert(static_cast<int>(Code_Page::Utf8) == 9);

// The page must be a single-byte one: Utf8 has the value 9 and would index past the nine tables,
// so callers return before they get here. The tables are filled at the first call, by one thread
// even when several arrive together.
const Reverse_Table& Reverse_Of(Code_Page page)
{
    static const std::array<Reverse_Table, 9> tables = [] {
        std::array<Reverse_Table, 9> all{};
        for (int i = 0; i < 9; ++i)
            all[i] = Make_Reverse(Upper_Half_Of(static_cast<Code_Page>(i)));
        return all;
    }();
    return tables[static_cast<int>(page)];
}

bool Is_Continuation(unsigned char byte, unsigned char low = 0x80, unsigned char high = 0xBF)
{
    return byte >= low && byte <= high;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF,
// no sequence cut off at the end.
bool Is_Valid_Utf8(const QByteArray& bytes, bool& has_non_ascii)
{
    has_non_ascii = false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char lead = p[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        has_non_ascii = true;
        int length = 0;
        unsigned char low = 0x80, high = 0xBF;  // range of the second byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            // E0 80 80 would be an overlong NUL, so E0 needs at least A0 next; ED A0 80 would be
            // the surrogate U+D800, so ED allows at most 9F.
            if (lead == 0xE0)
                low = 0xA0;
            else if (lead == 0xED)
                high = 0x9F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            if (lead == 0xF0)
                low = 0x90;
            else if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        // The length test has to come first: it keeps p[i + 1] and the loop below inside the
        // buffer. With two bytes left and a lead of E2, 2 < 3 ends the scan.
        if (n - i < length || !Is_Continuation(p[i + 1], low, high))
            return false;
        for (int k = 2; k < length; ++k)
            if (!Is_Continuation(p[i + k]))
                return false;
        i += length;
    }
    return true;
}

}  // namespace

Code_Page Code_Page_For_Charset(int font_charset)
{
    switch (font_charset) {
    case 0: return Code_Page::Windows_1252;
    case 161: return Code_Page::Windows_1253;
    case 162: return Code_Page::Windows_1254;
    case 177: return Code_Page::Windows_1255;
    case 178: return Code_Page::Windows_1256;
    case 186: return Code_Page::Windows_1257;
    case 222: return Code_Page::Windows_874;
    case 238: return Code_Page::Windows_1250;
    default: return Code_Page::Windows_1251;  // 1, 204 and anything unknown
    }
}

QString Decode_Text(const QByteArray& bytes, Code_Page page)
{
    if (page == Code_Page::Utf8)
        return QString::fromUtf8(bytes);
    const auto& half = Upper_Half_Of(page);
    // Each byte becomes exactly one UTF-16 unit, so the length is known beforehand; the loop has
    // to fill every unit, as the string starts uninitialized.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out[i] = byte < 0x80 ? QChar(byte) : QChar(half[byte - 0x80]);
    }
    return text;
}

QByteArray Encode_Text(const QString& text, Code_Page page)
{
    if (page == Code_Page::Utf8)
        return text.toUtf8();
    const auto& reverse = Reverse_Of(page);
    QByteArray bytes;
    bytes.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < 0x80) {
            bytes.append(static_cast<char>(c));
            continue;
        }
        // A surrogate pair is one character: one '?'.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // The stored bytes are all 0x80 or higher, so {c, 0} sorts before any entry for c and the
        // search lands on the first one. After a skipped pair c is still its high half.
        const auto found = std::lower_bound(reverse.begin(), reverse.end(),
                                            std::pair<char16_t, std::uint8_t>{c, 0});
        bytes.append(found != reverse.end() && found->first == c ? static_cast<char>(found->second)
                                                                 : '?');
    }
    return bytes;
}

bool Can_Encode(const QString& text, Code_Page page)
{
    if (page == Code_Page::Utf8)
        return true;
    // Uses the same search as Encode_Text, so true means that no character would be replaced
    // there.
    const auto& reverse = Reverse_Of(page);
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c < 0x80)
            continue;
        const auto found = std::lower_bound(reverse.begin(), reverse.end(),
                                            std::pair<char16_t, std::uint8_t>{c, 0});
        if (found == reverse.end() || found->first != c)
            return false;
    }
    return true;
}

bool Looks_Like_Utf8(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    bool has_non_ascii = false;
    // Pure ASCII, like empty input, returns false, as it reads the same in every page here.
    return Is_Valid_Utf8(bytes, has_non_ascii) && has_non_ascii;
}

Code_Page Detect_Code_Page(const QByteArray& bytes, Code_Page fallback)
{
    return Looks_Like_Utf8(bytes) ? Code_Page::Utf8 : fallback;
}
