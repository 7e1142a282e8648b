// The version-history file is shipped text that a workshop may replace or
// edit: any bytes give lines without line breaks in them, and those lines
// written back as UTF-8 with CRLF read as the same lines.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "frame/history_text.h"
#include "platform/code_page.h"

namespace fuzz_history {

ZELMAR_FUZZ_TARGET(history)(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = History_Lines(bytes);
    if (size == 0 && !lines.isEmpty())
        std::abort();
    for (const QString& line : lines)
        if (line.contains(u'\r') || line.contains(u'\n'))
            std::abort();

    // Every read drops a leading mark, and a file may carry more than one: a
    // first line that still starts with one reads back without it.
    if (!lines.isEmpty() && lines.first().startsWith(QChar(0xFEFF)))
        return 0;
    QByteArray written("\xEF\xBB\xBF");
    for (const QString& line : lines)
        written += Encode_Text(line, Code_Page::Utf8) + "\r\n";
    if (History_Lines(written) != lines)
        std::abort();
    return 0;
}

}  // namespace fuzz_history
