#include "frame/key_file.h"

#include <QDir>
#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <limits>

#include "frame/language.h"
#include "platform/regular_file.h"
#include "platform/state_reset.h"

QStringList Key_List;
QStringList Value_List;
QStringList Remark_List;

int Key_Index = -1;
QString Key_Value;
QString Key_Remark;
int Key_Int = 0;
bool Key_Bool = false;
QString Split_Dir;
QString Split_Name;

QString Key_File_Error;
bool Key_File_Unreadable = false;
Code_Page Key_File_Code_Page = Code_Page::Windows_1251;
bool Key_File_Bom = false;

namespace {

const QByteArray Utf8_Bom("\xEF\xBB\xBF");

// Beside Key_List (upper-cased, for the lookups): each key as the file or
// the last Key_Set spelled it, as it is written back.
QStringList Key_Spellings;

// The key of entry i as it is written: its own spelling while the entry still
// is the one read (a caller may have edited Key_List directly), else the key.
QString Written_Key(qsizetype i)
{
    if (i < Key_Spellings.size() && Key_List[i].compare(Key_Spellings[i], Qt::CaseInsensitive) == 0)
        return Key_Spellings[i];
    return Key_List[i];
}

// A file that exists but could not be read when it was opened for update:
// saving the (empty) store over it would throw its contents away.
QString Unreadable_Path;
QString Unreadable_Reason;

// The blank and every control character count as white space, as the files
// were written on Windows; characters like U+00A0 (byte 0xA0) are kept.
// A byte-order mark inside a file (files joined together) counts as white
// space, so it never becomes part of a key and a written file reads back the same.
bool Is_White(QChar c)
{
    return c.unicode() <= 0x20 || c.unicode() == 0xFEFF;
}

// The parser works on views of the decoded text: a line, its key, value and
// remark are cut without copies, and only what is kept becomes a string.
QStringView Trim(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && Is_White(text[begin]))
        ++begin;
    while (end > begin && Is_White(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

// The reader trims white space around a value. A value with white space at
// an edge (a comment ending in a line break, a name typed with a blank) is
// written between double quotes, and so is one that is itself quoted, so that
// the reader takes exactly one pair off.
bool Needs_Quotes(QStringView value)
{
    if (value.isEmpty())
        return false;
    if (Is_White(value.front()) || Is_White(value.back()))
        return true;
    return value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"');
}

QStringView Unquoted(QStringView value)
{
    if (value.size() >= 2 && value.front() == QLatin1Char('"') && value.back() == QLatin1Char('"'))
        return value.sliced(1, value.size() - 2);
    return value;
}

bool Same_Key(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Calls line(view) for each line. A file's lines end with CRLF or LF, or
// (an old Macintosh file, with no LF at all) with CR. In a file of LF ends a
// CR alone ends no line: it stays in its line, so that "50<CR>00" is a value
// that is no number rather than a line "50" and another.
template <typename On_Line>
void For_Each_Line(QStringView text, On_Line line)
{
    const bool cr_ends = !text.contains(QLatin1Char('\n'));
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        qsizetype end = i;
        if (c == QLatin1Char('\r')) {
            if (cr_ends) {
                line(text.sliced(start, i - start));
                start = i + 1;
                continue;
            }
            if (i + 1 >= n || text[i + 1] != QLatin1Char('\n'))
                continue;
            ++i;
        } else if (c != QLatin1Char('\n')) {
            continue;
        }
        line(text.sliced(start, end - start));
        start = i + 1;
    }
    if (start < n)
        line(text.sliced(start));
}

QString Ascii_Upper_Of(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* to = out.data();
    for (const QChar c : text)
        *to++ = (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ? QChar(c.unicode() - 'a' + 'A') : c;
    return out;
}

const QString Blank = QStringLiteral(" ");

// In text that ends in "}", the '{' that pairs with it, counted back over
// the pairs between; -1 when none does.
qsizetype Remark_Brace(QStringView text)
{
    int depth = 0;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i] == QLatin1Char('}')) {
            ++depth;
        } else if (text[i] == QLatin1Char('{') && --depth == 0) {
            return i;
        }
    }
    return -1;
}

// A remark the reader takes back whole: each of its braces in a pair, opened
// before it is closed. Any other is written with parentheses instead, so that
// it can never take a piece of the value (remarks are program texts; values
// are what the user typed and are written as they are).
bool Braces_Paired(QStringView remark)
{
    int depth = 0;
    for (const QChar c : remark) {
        if (c == QLatin1Char('{'))
            ++depth;
        else if (c == QLatin1Char('}') && --depth < 0)
            return false;
    }
    return depth == 0;
}

// One line into key, value and remark; false for lines that hold no entry.
bool Parse_Line(QStringView line, int fixed_width, QString& key, QString& value, QString& remark)
{
    qsizetype begin = 0;
    while (begin < line.size() && Is_White(line[begin]))
        ++begin;
    if (begin == line.size())
        return false;
    if (line[begin] == QLatin1Char('{') || line[begin] == QLatin1Char('['))
        return false;

    // A tab, or any other white space, ends the key as a blank does: a key
    // with a tab in it is one no reader looks for.
    qsizetype sep = begin;
    while (sep < line.size() && !Is_White(line[sep]) && line[sep] != QLatin1Char('='))
        ++sep;
    key = Trim(line.sliced(begin, sep - begin)).toString();
    const QStringView rest = sep < line.size() ? Trim(line.sliced(sep + 1)) : QStringView();

    if (rest.isEmpty()) {
        value = Blank;
        remark = Blank;
        return true;
    }
    if (fixed_width >= 0) {
        value = Trim(rest.left(fixed_width)).toString();
        remark = Blank;
        return true;
    }
    // The writer ends each line with " {remark}". A value may hold braces a
    // user typed (a car comment) and a remark may hold a pair of its own
    // ("Delay {ms}"): in a line that ends in "}" the remark starts at the
    // brace that pairs with that last one. Without a pair, the first brace.
    qsizetype brace = rest.endsWith(QLatin1Char('}')) ? Remark_Brace(rest) : -1;
    if (brace < 0)
        brace = rest.indexOf(QLatin1Char('{'));
    if (brace < 0) {
        value = Unquoted(rest).toString();
        remark = Blank;
        return true;
    }
    // The writer puts a blank before the brace and "}" last. A hand-edited line
    // may lack either; then no character of the value or remark is dropped.
    value = Unquoted(Trim(rest.left(brace))).toString();
    const bool closed = rest.size() > brace + 1 && rest.endsWith(QLatin1Char('}'));
    remark = Trim(rest.sliced(brace + 1, rest.size() - brace - 1 - (closed ? 1 : 0))).toString();
    return true;
}

// Appends text with every line break as a blank: a break inside a value would
// read back as a line of its own.
void Append_One_Line(QString& out, QStringView text)
{
    const qsizetype at = out.size();
    out.append(text);
    QChar* c = out.data() + at;
    for (QChar* end = out.data() + out.size(); c != end; ++c)
        if (*c == QLatin1Char('\r') || *c == QLatin1Char('\n'))
            *c = QLatin1Char(' ');
}

// Appends one entry's line, without its line end.
void Append_Key_Line(QString& out, const QString& key, const QString& value, const QString& remark)
{
    Append_One_Line(out, key);
    // An empty key (a line that began with '=') is written as it was read:
    // blanks before the value would make the value's first word the key.
    if (key.isEmpty())
        out.append(QLatin1Char('='));
    else if (key.size() < Key_Column_Width)
        out.resize(out.size() + Key_Column_Width - key.size(), QLatin1Char(' '));
    else
        out.append(QLatin1Char(' '));
    const qsizetype value_at = out.size();
    Append_One_Line(out, value);
    // Quotes go around the value as it is written, breaks already blanks.
    if (Needs_Quotes(QStringView(out).sliced(value_at))) {
        out.insert(value_at, QLatin1Char('"'));
        out.append(QLatin1Char('"'));
    }
    out.append(QLatin1String(" {"));
    const qsizetype remark_at = out.size();
    // A remark of white space alone reads back as none: written as none, so
    // that a second save writes what the first did.
    if (!Trim(remark).isEmpty())
        Append_One_Line(out, remark);
    if (!Braces_Paired(QStringView(out).sliced(remark_at))) {
        for (QChar* c = out.data() + remark_at, *end = out.data() + out.size(); c != end; ++c) {
            if (*c == QLatin1Char('{'))
                *c = QLatin1Char('(');
            else if (*c == QLatin1Char('}'))
                *c = QLatin1Char(')');
        }
    }
    out.append(QLatin1Char('}'));
}

void Reset_Store()
{
    Key_List.clear();
    Value_List.clear();
    Remark_List.clear();
    Key_Spellings.clear();
    Key_File_Code_Page = Code_Page::Windows_1251;
    Key_File_Bom = false;
    Unreadable_Path.clear();
    Unreadable_Reason.clear();
}

enum class Utf16_Order { None, Little_Endian, Big_Endian };

// UTF-16 by its byte-order mark, or without one where the NUL bytes make it
// plain: text this writer makes (the code page, UTF-8) never holds a NUL, while
// UTF-16 has one in the high byte of every ASCII character (the keys, the
// blanks, the line ends). So one side holding a NUL in at least a quarter of
// the first pairs and the other side next to none is UTF-16, also where the
// first line is Cyrillic and starts with no NUL at all.
Utf16_Order Utf16_Order_Of(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE"))
        return Utf16_Order::Little_Endian;
    if (bytes.startsWith("\xFE\xFF"))
        return Utf16_Order::Big_Endian;
    if (bytes.size() < 4)
        return Utf16_Order::None;
    const qsizetype pairs = std::min<qsizetype>(bytes.size() / 2, 4096);
    qsizetype nul_first = 0;
    qsizetype nul_second = 0;
    for (qsizetype i = 0; i < pairs; ++i) {
        nul_first += bytes[2 * i] == '\0';
        nul_second += bytes[2 * i + 1] == '\0';
    }
    // A character of U+0100, U+0400... has its NUL on the other side: a few may.
    const auto one_sided = [pairs](qsizetype many, qsizetype few) { return 4 * many >= pairs && 16 * few <= many; };
    if (one_sided(nul_second, nul_first))
        return Utf16_Order::Little_Endian;
    if (one_sided(nul_first, nul_second))
        return Utf16_Order::Big_Endian;
    return Utf16_Order::None;
}

// The text of UTF-16 bytes, without the mark; an odd last byte is no character.
QString Decode_Utf16(const QByteArray& bytes, Utf16_Order order)
{
    const bool marked = bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF");
    const qsizetype from = marked ? 2 : 0;
    const qsizetype n = (bytes.size() - from) / 2;
    QString text(n, Qt::Uninitialized);
    QChar* to = text.data();
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.constData()) + from;
    for (qsizetype i = 0; i < n; ++i, b += 2)
        *to++ = QChar(order == Utf16_Order::Little_Endian ? char16_t(b[0] | b[1] << 8) : char16_t(b[0] << 8 | b[1]));
    return text;
}

enum class Read_Result { Ok, Missing, Unreadable };

Read_Result Load_Into_Store(const QString& path, int fixed_width)
{
    Reset_Store();
    const File_Read file = Read_Regular_File(path, Text_File_Max_Bytes);
    Key_File_Unreadable = file.status != File_Read_Status::Missing && !file.Ok();
    if (file.status == File_Read_Status::Missing)
        return Read_Result::Missing;
    if (!file.Ok()) {
        // A FIFO, a device or an oversized file counts as unreadable, so a save never replaces it.
        Key_File_Error = file.error;
        Unreadable_Reason = file.error;
        qWarning().noquote() << file.error;
        return Read_Result::Unreadable;
    }
    Key_File_Text text = Parse_Key_File(file.bytes, fixed_width);
    Key_List = std::move(text.Keys);
    Value_List = std::move(text.Values);
    Remark_List = std::move(text.Remarks);
    Key_Spellings = std::move(text.Spellings);
    Key_File_Code_Page = text.Page;
    Key_File_Bom = text.Bom;
    return Read_Result::Ok;
}

bool Fail_Save(const QString& message)
{
    Key_File_Error = message;
    qWarning().noquote() << message;
    return false;
}

}  // namespace

QString Ascii_Upper(const QString& text)
{
    // Keys are mostly upper case already: then the text itself, not a copy.
    for (const QChar c : text)
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            return Ascii_Upper_Of(text);
    return text;
}

Key_File_Text Parse_Key_File(const QByteArray& bytes, int fixed_width)
{
    Key_File_Text out;
    // The file says how it was written: UTF-8 always carries its byte-order
    // mark (the writer puts one), anything else is the single-byte code page,
    // also where its bytes happen to form valid UTF-8 ("Р°" is D0 B0). A
    // UTF-16 file (an editor's "Unicode") is read as the text it holds and
    // written back as the writer writes any other.
    QString text;
    const Utf16_Order utf16 = Utf16_Order_Of(bytes);
    if (utf16 != Utf16_Order::None) {
        text = Decode_Utf16(bytes, utf16);
    } else {
        out.Bom = bytes.startsWith(Utf8_Bom);
        out.Page = out.Bom ? Code_Page::Utf8 : Code_Page::Windows_1251;
        text = Decode_Text(out.Bom ? bytes.mid(Utf8_Bom.size()) : bytes, out.Page);
    }
    const qsizetype lines = text.count(QLatin1Char('\n')) + 1;
    out.Keys.reserve(lines);
    out.Values.reserve(lines);
    out.Remarks.reserve(lines);
    out.Spellings.reserve(lines);
    QString key, value, remark;
    For_Each_Line(text, [&](QStringView line) {
        if (!Parse_Line(line, fixed_width, key, value, remark))
            return;
        out.Keys.append(Ascii_Upper(key));
        out.Spellings.append(std::move(key));
        out.Values.append(std::move(value));
        out.Remarks.append(std::move(remark));
    });
    return out;
}

QString Format_Key_Line(const QString& key, const QString& value, const QString& remark)
{
    QString line;
    Append_Key_Line(line, key, value, remark);
    return line;
}

QByteArray Format_Key_File(const Key_File_Text& text)
{
    QString lines;
    const qsizetype n = std::min({text.Keys.size(), text.Values.size(), text.Remarks.size()});
    qsizetype length = 0;
    for (qsizetype i = 0; i < n; ++i)
        length += Key_Column_Width + text.Values[i].size() + text.Remarks[i].size() + 8;
    lines.reserve(length);
    for (qsizetype i = 0; i < n; ++i) {
        Append_Key_Line(lines, text.Keys[i], text.Values[i], text.Remarks[i]);
        lines.append(QLatin1String("\r\n"));
    }
    // A single-byte file stays in its code page whenever every character
    // fits. Otherwise it becomes UTF-8, instead of turning what does not fit
    // into '?'. UTF-8 is always written with its byte-order mark: the mark is
    // how the reader tells it from the code page.
    Code_Page page = text.Page;
    if (!Can_Encode(lines, page))
        page = Code_Page::Utf8;
    QByteArray bytes = Encode_Text(lines, page);
    // Single-byte text that happens to begin with the mark's three bytes (a
    // key of three Windows-1251 letters first) would read back as UTF-8: it
    // is written as UTF-8 with its mark.
    if (page != Code_Page::Utf8 && bytes.startsWith(Utf8_Bom)) {
        page = Code_Page::Utf8;
        bytes = Encode_Text(lines, page);
    }
    const bool bom = page == Code_Page::Utf8;
    if (bom && !bytes.isEmpty())
        bytes.prepend(Utf8_Bom);
    return bytes;
}

bool Key_File_Load(const QString& path)
{
    return Load_Into_Store(path, -1) == Read_Result::Ok;
}

bool Key_File_Load_Fixed(const QString& path, int width)
{
    return Load_Into_Store(path, std::max(0, width)) == Read_Result::Ok;
}

bool Key_File_Open(const QString& path)
{
    const Read_Result result = Load_Into_Store(path, -1);
    if (result == Read_Result::Unreadable)
        Unreadable_Path = QFileInfo(path).absoluteFilePath();
    return result == Read_Result::Ok;
}

bool Key_File_Save(const QString& path)
{
    Key_File_Error.clear();
    if (!Unreadable_Path.isEmpty() && QFileInfo(path).absoluteFilePath() == Unreadable_Path)
        return Fail_Save(Lang_Text(QStringLiteral("Msg_File_Unread_Not_Overwritten")).arg(path, Unreadable_Reason).trimmed());

    Key_File_Text text;
    for (qsizetype i = 0; i < Key_List.size(); ++i)
        text.Keys.append(Written_Key(i));
    text.Values = Value_List;
    text.Remarks = Remark_List;
    text.Page = Key_File_Code_Page;
    text.Bom = Key_File_Bom;
    const QByteArray bytes = Format_Key_File(text);

    // The old file stays whole until the new one is complete; a link, FIFO or
    // device at the path is refused, never written through.
    QString error;
    if (!Save_Regular_File(path, bytes, &error))
        return Fail_Save(error);
    Reset_Store();
    return true;
}

void Key_File_Close()
{
    Reset_Store();
}

bool Key_File_Read(const QString& path, const QString& key)
{
    if (!Key_File_Load(path))
        return false;
    const bool found = Key_Find(key);
    Key_File_Close();
    return found;
}

bool Key_File_Write(const QString& path, const QString& key, const QString& value, const QString& remark)
{
    Key_File_Open(path);
    Key_Set(key, value, remark);
    if (Key_File_Save(path))
        return true;
    Key_File_Close();
    return false;
}

qsizetype Key_Position(const QStringList& keys, const QString& key)
{
    // Keys compare without regard to letter case.
    for (qsizetype i = 0; i < keys.size(); ++i)
        if (Same_Key(keys[i], key))
            return i;
    return -1;
}

bool Key_Find(const QString& key)
{
    const qsizetype i = Key_Position(Key_List, key);
    Key_Index = static_cast<int>(i);
    if (i < 0)
        return false;
    Key_Value = Value_List.value(i);
    Key_Remark = Remark_List.value(i);
    return true;
}

bool Key_Find_Value(const QString& text)
{
    for (qsizetype i = 0; i < Value_List.size(); ++i) {
        if (Same_Key(Value_List[i], text)) {
            Key_Index = static_cast<int>(i);
            return true;
        }
    }
    Key_Index = -1;
    return false;
}

bool Key_Read_Int(const QString& key)
{
    if (!Key_Find(key))
        return false;
    // An optional sign and decimal digits, nothing else, within 32 bits.
    const QString& text = Key_Value;
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i == text.size())
        return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
        value = value * 10 + (c.unicode() - '0');
        if (value > static_cast<long long>(std::numeric_limits<int>::max()) + 1)
            return false;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<int>::max() || value < std::numeric_limits<int>::min())
        return false;
    Key_Int = static_cast<int>(value);
    return true;
}

bool Key_Read_Bool(const QString& key)
{
    if (!Key_Find(key))
        return false;
    Key_Value = Ascii_Upper(Key_Value);
    if (Key_Value == QLatin1String("TRUE")) {
        Key_Bool = true;
        return true;
    }
    if (Key_Value == QLatin1String("FALSE")) {
        Key_Bool = false;
        return true;
    }
    return false;
}

bool Key_Readable(const QString& key)
{
    if (key.isEmpty() || Is_White(key.front()) || Is_White(key.back()) || key.front() == QLatin1Char('{') ||
        key.front() == QLatin1Char('['))
        return false;
    for (const QChar c : key)
        if (Is_White(c) || c == QLatin1Char('='))
            return false;
    return true;
}

void Key_Set(const QString& key, const QString& value, const QString& remark)
{
    if (Key_Find(key)) {
        Key_List[Key_Index] = key;
        Value_List[Key_Index] = value;
        Remark_List[Key_Index] = remark;
        if (Key_Index < Key_Spellings.size())
            Key_Spellings[Key_Index] = key;
        // Every reader takes a key's first line: a later one of the same key
        // is one no reader sees, and written back it would stay stale for ever.
        for (qsizetype i = Key_List.size() - 1; i > Key_Index; --i)
            if (Same_Key(Key_List[i], key))
                Key_Remove_At(i);
        return;
    }
    // The spellings stay in step with the keys: entries a caller appended
    // to Key_List itself get their own key as spelling.
    while (Key_Spellings.size() < Key_List.size())
        Key_Spellings.append(Key_List[Key_Spellings.size()]);
    Key_List.append(key);
    Value_List.append(value);
    Remark_List.append(remark);
    Key_Spellings.append(key);
}

void Key_Remove_At(qsizetype i)
{
    if (i < 0 || i >= Key_List.size())
        return;
    Key_List.removeAt(i);
    Value_List.removeAt(i);
    Remark_List.removeAt(i);
    if (i < Key_Spellings.size())
        Key_Spellings.removeAt(i);
}

bool Key_Delete(const QString& key)
{
    // A key a file holds twice goes as a whole: a save after that puts it
    // back in one place, the same place every time.
    Key_Index = -1;
    for (qsizetype i = Key_List.size() - 1; i >= 0; --i) {
        if (Same_Key(Key_List[i], key)) {
            Key_Index = static_cast<int>(i);
            Key_Remove_At(i);
        }
    }
    return Key_Index >= 0;
}

QString Bool_Text(bool flag)
{
    return flag ? QStringLiteral("True") : QStringLiteral("False");
}

QString Strip_Ext(const QString& text)
{
    const qsizetype folder_end = std::max(text.lastIndexOf(QLatin1Char('/')), text.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    return dot > folder_end ? text.left(dot) : text;
}

bool Split_Path(const QString& path)
{
    const qsizetype at = std::max(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    if (at < 0)
        return false;
    Split_Dir = path.left(at);
    Split_Name = path.mid(at + 1);
    return true;
}

QString Wrap_Text(const QString& text, int hint_length)
{
    const qsizetype length = text.size();
    const qsizetype lines = length / std::max(1, hint_length) + 1;
    // A width of 0 would never advance; one character per line is the least.
    const qsizetype width = std::max<qsizetype>(1, length / lines);

    QString out;
    QString rest = text;
    while (rest.size() > width) {
        qsizetype at = width - 1;
        while (at < rest.size() - 1 && rest[at] != QLatin1Char(' '))
            ++at;
        if (at + 1 >= rest.size()) {
            out += rest;
            return out;
        }
        out += rest.left(at + 1) + QLatin1Char('\n');
        rest = rest.mid(at + 1);
    }
    return out + rest;
}

QString Find_File_Any_Case(const QString& path)
{
    // A regular file by that very name (also one kept in memory) is the common case.
    if (path.isEmpty() || Is_Regular_File(path) || QFileInfo::exists(path))
        return path;
    const QFileInfo info(path);
    const QString name = info.fileName();
    const QString parent = info.path();
    if (name.isEmpty() || parent == path)
        return path;
    const QString folder = Find_File_Any_Case(parent);
    const QDir dir(folder);
    const QStringList entries = dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return path;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/key_file", Unit,
    Key_List, Value_List, Remark_List, Key_Index, Key_Value, Key_Remark, Key_Int, Key_Bool, Split_Dir, Split_Name,
    Key_File_Error, Key_File_Unreadable, Key_File_Code_Page, Key_File_Bom, Key_Spellings, Unreadable_Path, Unreadable_Reason);
