#include "frame/history_text.h"

#include "platform/code_page.h"

QStringList History_Lines(const QByteArray& bytes)
{
    QString text = Decode_Text(bytes, Detect_Code_Page(bytes));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    if (text.isEmpty())
        return {};
    // Lines end in CRLF, LF or CR; the break after the last line ends it.
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    if (text.endsWith(u'\n'))
        text.chop(1);
    return text.split(u'\n');
}
