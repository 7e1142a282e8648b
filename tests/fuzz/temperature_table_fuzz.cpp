// The temperature table file is copied with the program and may be any bytes:
// parsing and every lookup must stay inside the table, and a temperature set
// through the table reads back as the entry its code points at.
#include <QByteArray>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz_target.h"
#include "fuzz_work_folder.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"

namespace fuzz_temperature_table {

ZELMAR_FUZZ_TARGET(temperature_table)(const std::uint8_t* data, std::size_t size)
{
    static Fuzz_Work_Folder fixture("temperature", 5);
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const std::vector<std::int16_t> table = Temperature_Table_Parse(bytes);
    const std::size_t expected = std::min<std::size_t>(size / 2, Temperature_Table_Entries);
    if (table.size() != expected)
        std::abort();
    for (int code = 0; code < 0x10000; code += (code < 2048 ? 1 : 97)) {
        const auto hi = static_cast<std::uint8_t>(code >> 8);
        const auto lo = static_cast<std::uint8_t>(code);
        const int t = Temperature_Of_Code(table, hi, lo);
        const auto index = static_cast<std::size_t>(code & 0x3FF);
        if (t != (index < table.size() ? table[index] : 0))
            std::abort();
    }
    for (int degrees : {-3277, -40, 0, 25, 85, 150, 3276, 6554, -100000, 100000}) {
        const int code = Temperature_Code_Of(table, degrees);
        if (code < 0 || code >= Temperature_Table_Entries || (!table.empty() && static_cast<std::size_t>(code) >= table.size()))
            std::abort();
    }

    // Through the file, as the decoders and encoders read it at every lookup.
    {
        QFile file(Table_File_Name);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    const auto read = Temperature_Table_Read();
    const bool fits = size <= static_cast<std::size_t>(Temperature_Table_Max_Bytes);
    if (read.has_value() != fits || (read && *read != table))
        std::abort();
    for (int degrees = -40; degrees <= 150 && read && !table.empty(); degrees += 19) {
        std::uint8_t hi = 0xAA, lo = 0x55;
        Encode_Temperature(degrees, hi, lo);
        if (Make_Word(hi, lo) >= static_cast<int>(table.size()) ||
            Decode_Temperature(hi, lo) != table[static_cast<std::size_t>(Make_Word(hi, lo))])
            std::abort();
    }
    Temperature_Table_Reset();
    return 0;
}

}  // namespace fuzz_temperature_table
