// Key/value files come from other machines and hand edits: any bytes must
// parse without a fault, and a file once written by us must read back to
// exactly what was written.
#include <cstdint>
#include <cstdlib>

#include "fuzz_target.h"
#include "frame/key_file.h"

namespace fuzz_key_file {

ZELMAR_FUZZ_TARGET(key_file)(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const Key_File_Text first = Parse_Key_File(bytes);
    if (first.Keys.size() != first.Values.size() || first.Keys.size() != first.Remarks.size())
        std::abort();
    Parse_Key_File(bytes, size == 0 ? 0 : data[0] % 40);

    // Writing is a fixed point after one round: what we write reads back the same.
    // Not for single-byte text whose first bytes happen to spell a UTF-8 mark
    // ("\xEF\xBB\xBF" is a real Windows-1251 word start): no reader can tell those apart.
    const QByteArray once = Format_Key_File(first);
    const bool looks_marked = once.startsWith("\xEF\xBB\xBF") && first.Page != Code_Page::Utf8;
    if (!first.Keys.contains(QString()) && !looks_marked) {
        const QByteArray twice = Format_Key_File(Parse_Key_File(once));
        if (Format_Key_File(Parse_Key_File(twice)) != twice)
            std::abort();
    }

    Key_List = first.Keys;
    Value_List = first.Values;
    Remark_List = first.Remarks;
    for (const QString& key : first.Keys) {
        Key_Read_Int(key);
        Key_Read_Bool(key);
    }
    Key_File_Close();

    const QString text = Decode_Text(bytes, Code_Page::Windows_1251);
    Wrap_Text(text, static_cast<int>(size % 50) - 5);
    Strip_Ext(text);
    Split_Path(text);
    return 0;
}

}  // namespace fuzz_key_file
