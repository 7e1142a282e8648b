/*
 * Resolves a text key to its built-in English text. English_Text asks the current profile's common
 * table first, through a hash index, and falls back to scanning the small window tables only when
 * the key is not there. Table() loads and caches the common tables by path under a mutex, so a
 * profile with another path gets a table of its own.
 */
#include "frame/english_text.h"

#include <QFile>
#include <QHash>
#include <QLatin1String>
#include <QMutex>
#include <QtGlobal>

#include <map>

#include "frame/dtb_default_text.h"
#include "frame/psw_default_text.h"
#include "frame/program_profile.h"
#include "frame/drive_default_text.h"
#include "frame/lambda_default_text.h"
#include "frame/loader_default_text.h"
#include "frame/rpm_scaler_default_text.h"

namespace {

constexpr Window_Text_Table window_tables[] = {
    {"DTB", &DTB_Default_Text, &DTB_Default_Pairs},
    {"Drive", &Drive_Default_Text, &Drive_Default_Pairs},
    {"RPM_Scaler", &RPM_Scaler_Default_Text, &RPM_Scaler_Default_Pairs},
    {"Loader", &Loader_Default_Text, &Loader_Default_Pairs},
    {"PSW", &PSW_Default_Text, &PSW_Default_Pairs},
    {"Lambda", &Lambda_Default_Text, &Lambda_Default_Pairs},
};

struct Common_Table {
    std::vector<English_Entry> rows;
    // Holds positions, not pointers, so it stays right while rows grows and when the table is
    // moved.
    QHash<QString, int> index;  // key -> first row holding it
};

// "key<TAB>text" lines; '#' starts a comment line. A text keeps its blanks.
Common_Table Parse_Table(const QByteArray& data)
{
    Common_Table table;
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);  // the file may be checked out with CRLF
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        const qsizetype tab = line.indexOf('\t');
        English_Entry row;
        row.key = QString::fromUtf8(tab < 0 ? line : line.left(tab));
        // Only the first tab separates: "A<TAB>B<TAB>C" gives key "A" and text "B<TAB>C". A line
        // without a tab still makes a row, whose empty text English_Text returns without asking
        // the window tables.
        row.text = tab < 0 ? QString() : QString::fromUtf8(line.mid(tab + 1));
        // A key that stands twice is found at its first row, as in a chain of comparisons.
        if (!table.index.contains(row.key))
            table.index.insert(row.key, static_cast<int>(table.rows.size()));
        table.rows.push_back(std::move(row));
    }
    return table;
}

// Each program's table is read once, at its first text.
const Common_Table& Table()
{
    static QMutex lock;
    static std::map<QString, Common_Table> tables;
    const QString& path = Current_Profile().English_Table;
    const QMutexLocker locker(&lock);
    auto found = tables.find(path);
    if (found == tables.end()) {
        Common_Table table;
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            table = Parse_Table(file.readAll());
        else
            qWarning("Built-in English texts are missing from the program (%s)", qUtf8Printable(path));
        // A file that fails to open is cached as an empty table, so it is warned about once and
        // not tried again. The returned reference outlives the lock because map nodes stay put on
        // later insertions and no entry is erased.
        found = tables.emplace(path, std::move(table)).first;
    }
    return found->second;
}

}  // namespace

void Find_Default_Text(std::span<const Default_Text_Pair> pairs, const QString& key, QString& result)
{
    for (const Default_Text_Pair& pair : pairs) {
        if (key == QLatin1String(pair.key)) {
            result = QString::fromUtf8(pair.text);
            return;
        }
    }
}

QString English_Text(const QString& key)
{
    const Common_Table& table = Table();
    const auto found = table.index.constFind(key);
    if (found != table.index.constEnd())
        return table.rows[static_cast<std::size_t>(*found)].text;
    // The loop does not stop at a hit, so a key held by two window tables ends with the later
    // one's text.
    QString result;
    for (const Window_Text_Table& window : window_tables)
        window.lookup(key, result);
    return result;
}

const std::vector<English_Entry>& English_Table()
{
    return Table().rows;
}

std::span<const Window_Text_Table> Window_Text_Tables()
{
    return window_tables;
}
