#include "link/temperature_table.h"

#include <QFileInfo>
#include <QtDebug>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include <time.h>

#include "frame/key_file.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/work_paths.h"
#include "link/live_data_host.h"
#include "link/value_codecs.h"
#include "platform/state_reset.h"

bool Table_File_OK = true;

std::vector<std::int16_t> Temperature_Table_Parse(const QByteArray& bytes)
{
    const qsizetype count = std::min<qsizetype>(bytes.size() / 2, Temperature_Table_Entries);
    std::vector<std::int16_t> table(static_cast<std::size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        table[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(static_cast<std::uint16_t>(hi << 8 | lo));
    }
    return table;
}

int Temperature_Of_Code(const std::vector<std::int16_t>& table, std::uint8_t hi, std::uint8_t lo)
{
    const auto index = static_cast<std::size_t>(Make_Word(hi, lo) & 0x3FF);
    return index < table.size() ? table[index] : 0;
}

int Temperature_Code_Of(const std::vector<std::int16_t>& table, int degrees)
{
    if (table.empty())
        return 0;
    // Held within the table's 16-bit tenths: a far value must not wrap into a near one.
    const int target = static_cast<int>(std::clamp<long long>(static_cast<long long>(degrees) * 10,
                                                              std::numeric_limits<std::int16_t>::min(),
                                                              std::numeric_limits<std::int16_t>::max()));
    std::size_t i = 0;
    while (i + 1 < table.size() && std::abs(table[i + 1] - target) <= std::abs(table[i] - target))
        ++i;
    return static_cast<int>(i);
}

namespace {

// The last look found something by the table's name that is no table file (a
// FIFO, a link to a device, an oversized file): not "not found".
bool table_unreadable = false;

}  // namespace

QString Temperature_Warning_Text()
{
    const QString name = QFileInfo(Table_File_Name).fileName();
    const QString what = table_unreadable
                             ? Lang_Text_Menu(QStringLiteral("Error_Table_File_Unreadable")).arg(name)
                             : name + QLatin1Char(' ') + Lang_Text_Menu(QStringLiteral("Error_File_not_found"));
    return what + QLatin1Char(' ') + Lang_Text_Menu(QStringLiteral("Error_Temperature"));
}

namespace {

// The table last read, with the stamp its file had before the read. It is
// used while the file keeps that stamp, so a live answer costs a stat, not a
// read. A file modified within the last seconds is read again every time: its
// times are as coarse as the clock tick (two seconds on a FAT stick), so a
// rewrite of the same size right after could keep them.
struct Table_Cache {
    QString path;
    File_Stamp stamp;
    std::vector<std::int16_t> table;
    bool settled = false;
};
Table_Cache Cached_Table;

constexpr qint64 Settled_After_Ns = 3'000'000'000;

bool Stamp_Settled(const File_Stamp& stamp)
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const qint64 now_ns = static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
    return now_ns - stamp.modified_ns > Settled_After_Ns;
}

// The table file's entries, or why it could not be read (the result's
// status and error; its bytes stay empty).
const std::vector<std::int16_t>* Table_Of_File(File_Read& failure)
{
    // The common case, once an answer: the file read before by its very name,
    // unchanged. One look at it, not a search for its name first.
    if (Cached_Table.settled && !Table_File_Name.isEmpty() && Cached_Table.path == Table_File_Name) {
        File_Stamp stamp;
        if (Regular_File_Stamp(Table_File_Name, &stamp) && Cached_Table.stamp == stamp)
            return &Cached_Table.table;
    }
    const QString path = Table_File_Name.isEmpty() ? QString() : Find_File_Any_Case(Table_File_Name);
    File_Stamp stamp;
    const bool stamped = Regular_File_Stamp(path, &stamp);
    if (stamped && Cached_Table.settled && Cached_Table.path == path && Cached_Table.stamp == stamp)
        return &Cached_Table.table;
    Cached_Table = Table_Cache{};
    File_Read file = Read_Regular_File(path, Temperature_Table_Max_Bytes);
    if (!file.Ok()) {
        failure = std::move(file);
        return nullptr;
    }
    Cached_Table = Table_Cache{path, stamp, Temperature_Table_Parse(file.bytes), stamped && Stamp_Settled(stamp)};
    return &Cached_Table.table;
}

// The table, keeping Table_File_OK and the temperature controls in step.
const std::vector<std::int16_t>* Table_Told()
{
    File_Read file;
    const std::vector<std::int16_t>* table = Table_Of_File(file);
    if (!table) {
        if (Table_File_OK) {
            table_unreadable = file.status != File_Read_Status::Missing;
            if (table_unreadable)
                qWarning().noquote() << file.error;
            // Cleared first: whatever the warning sets off must not warn again.
            Table_File_OK = false;
            Live_Host().Temperature_Warning(Temperature_Warning_Text());
            Live_Host().Show_Temperature_Controls(false);
        }
        return nullptr;
    }
    if (!Table_File_OK) {
        Table_File_OK = true;
        table_unreadable = false;
        Live_Host().Show_Temperature_Controls(true);
    }
    return table;
}

}  // namespace

std::optional<std::vector<std::int16_t>> Temperature_Table_Read()
{
    const std::vector<std::int16_t>* table = Table_Told();
    if (!table)
        return std::nullopt;
    return *table;
}

std::optional<std::pair<int, int>> Temperature_Table_Degrees()
{
    File_Read file;
    const std::vector<std::int16_t>* table = Table_Of_File(file);
    if (!table || table->empty())
        return std::nullopt;
    const auto [low, high] = std::minmax_element(table->begin(), table->end());
    return std::pair{*low / 10 - 1, *high / 10 + 1};
}

int Decode_Temperature(std::uint8_t hi, std::uint8_t lo)
{
    const std::vector<std::int16_t>* table = Table_Told();
    return table ? Temperature_Of_Code(*table, hi, lo) : 0;
}

void Encode_Temperature(int degrees, std::uint8_t& hi, std::uint8_t& lo)
{
    const std::vector<std::int16_t>* table = Table_Told();
    if (table)
        Split_Word(Temperature_Code_Of(*table, degrees), hi, lo);
}

void Temperature_Table_Reset()
{
    Table_File_OK = true;
    table_unreadable = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/temperature_table", Unit,
    Table_File_OK, Cached_Table, table_unreadable);
