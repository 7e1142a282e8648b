/*
 * Cuts the raw bytes of a language file into parallel lists of keys and texts in one forward pass.
 * Parse_Language_File finds the line ends and passes the lines after the first to Add_Entry, which
 * skips a line or splits it. No state outlives a call.
 */
#include "frame/language_file.h"

namespace {

// The blank and every control byte count as white space when a line is trimmed.
bool Is_White(char c)
{
    return static_cast<unsigned char>(c) <= 0x20;
}

QByteArray Trim(const QByteArray& s)
{
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && Is_White(s[begin]))
        ++begin;
    while (end > begin && Is_White(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

// Only ASCII letters change: a byte above 0x7F is a letter of some code page.
QByteArray Upper_Ascii(QByteArray s)
{
    for (char& c : s) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return s;
}

// Appends to both lists or to neither, which keeps them parallel; a repeated key is appended
// again.
void Add_Entry(const QByteArray& raw, Language_Entries& out)
{
    qsizetype start = 0;
    while (start < raw.size() && Is_White(raw[start]))
        ++start;
    if (start == raw.size() || raw[start] == '{')
        return;
    const QByteArray line = raw.mid(start);
    // "Exit  Quit " gives key "EXIT" and text "Quit"; "Exit" alone gives an empty text.
    const qsizetype blank = line.indexOf(' ');
    out.keys.append(Upper_Ascii(Trim(blank < 0 ? line : line.left(blank))));
    out.texts.append(blank < 0 ? QByteArray() : Trim(line.mid(blank + 1)));
}

}  // namespace

Language_Entries Parse_Language_File(const QByteArray& bytes)
{
    Language_Entries out;
    int line_number = 0;
    qsizetype begin = 0;
    const qsizetype size = bytes.size();
    while (begin < size) {
        qsizetype end = begin;
        while (end < size && bytes[end] != '\r' && bytes[end] != '\n')
            ++end;
        if (++line_number > 1)
            Add_Entry(bytes.mid(begin, end - begin), out);
        // Takes CR LF as one line end; otherwise its LF would count as an empty line.
        if (end < size && bytes[end] == '\r' && end + 1 < size && bytes[end + 1] == '\n')
            ++end;
        begin = end + 1;
    }
    return out;
}
