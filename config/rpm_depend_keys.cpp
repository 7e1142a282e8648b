/*
 * Saves a grid as keys of the car file and rebuilds RPM_Grid from such keys. Values are stored as
 * texts; a column period or cell byte goes beside its text when the text alone would not pack to
 * what the ECU gave. Reading first builds a default grid, in the file's size unless
 * RPM_Depend_Small is set, then lays the usable keys over it, so a missing or unreadable key
 * leaves the default in place. The view is told once the texts are in.
 */
#include "config/rpm_depend_keys.h"

#include <algorithm>

#include "config/rpm_depend.h"
#include "config/rpm_depend_image.h"
#include "frame/key_file.h"
#include "link/link_state.h"

namespace {

// A grid's keys are read and written a few hundred at a time: built in one
// string, without a format to parse.
void Append_Number(QString& key, int n)
{
    // Recurses for the leading digits first, so 12 appends 1, then 2. n must not be negative: the
    // remainder could then give a character that is no digit.
    if (n >= 10)
        Append_Number(key, n / 10);
    key.append(QLatin1Char(static_cast<char>('0' + n % 10)));
}

// A negative b means no second number; 0 is a real index, since cells count from 0 while columns
// and rows count from 1.
QString Numbered_Key(QLatin1String prefix, int a, int b = -1)
{
    QString key;
    key.reserve(prefix.size() + 8);
    key.append(prefix);
    Append_Number(key, a);
    if (b >= 0) {
        key.append(QLatin1Char('_'));
        Append_Number(key, b);
    }
    return key;
}

QString Col_Key(int n)
{
    return Numbered_Key(QLatin1String("Cols_"), n);
}

QString Row_Key(int n)
{
    return Numbered_Key(QLatin1String("Rows_"), n);
}

QString Cell_Key(int c, int r)
{
    return Numbered_Key(QLatin1String("Cell_"), c, r);
}

QString Col_Period_Key(int n)
{
    return QStringLiteral("Cols_Period_%1").arg(n);
}

QString Cell_Byte_Key(int c, int r)
{
    return QStringLiteral("Cell_Byte_%1_%2").arg(c).arg(r);
}

constexpr int Code_Max = 0xFFFF;
constexpr int Byte_Max = 0xFF;

using Kept = std::vector<std::optional<RPM_Depend_Read_Value>>;

// What a value packs to, and what a raw value is shown as.
struct Exact {
    // Row headers need no such pair: their byte is itself the count of tenths, so the text packs
    // back to it.
    int (*Pack)(int value);
    int (*Shown)(int raw);
    int Raw_Max;
};

const Exact Col_Exact{[](int rpm) -> int { return RPM_Depend_Period_Code(rpm); },
                      [](int code) { return RPM_Depend_RPM_Of_Code(static_cast<std::uint16_t>(code)); }, Code_Max};
const Exact Cell_Exact{[](int hundredths) -> int { return RPM_Depend_Cell_Byte(hundredths); },
                       [](int byte) { return RPM_Depend_Cell_Of_Byte(static_cast<std::uint8_t>(byte)); }, Byte_Max};

// The bytes read for text i, when the text is still theirs and does not pack to them.
std::optional<int> Raw_To_Keep(const Kept& kept, std::size_t i, const QString& text, int decimals, const Exact& exact)
{
    if (i >= kept.size() || !kept[i] || kept[i]->Text != text)
        return std::nullopt;
    const std::optional<int> value = RPM_Depend_Parse(text, decimals);
    // Code 10000 shows 3000 and packs back to 10000, so nothing is kept; code 7000 shows 4285,
    // which packs to 7001, so 7000 is kept.
    if (value && exact.Pack(*value) == kept[i]->Raw)
        return std::nullopt;
    return kept[i]->Raw;
}

// The delete matters as much as the set: a raw value from an earlier save would otherwise stay
// beside a newer text.
void Write_Raw(const QString& key, std::optional<int> raw)
{
    if (raw)
        Key_Set(key, QString::number(*raw), QString());
    else
        Key_Delete(key);
}

// Text i from the file, held to [low, high]; with exact, the bytes kept
// beside it when they stand for exactly the value the file gives.
void Read_Into(std::vector<QString>& texts, Kept& kept, std::size_t i, const QString& key, int decimals, int low,
               int high, const QString& raw_key = {}, const Exact* exact = nullptr)
{
    if (!Key_Find(key))
        return;
    const std::optional<int> v = RPM_Depend_Parse(Key_Value, decimals);
    if (!v)
        return;
    const int held = std::clamp(*v, low, high);
    texts[i] = RPM_Depend_Fixed_Text(held, decimals);
    if (!exact || held != *v || !Key_Read_Int(raw_key))
        return;
    const int raw = Key_Int;
    // The range test comes before Shown, which narrows its argument: 72536 would otherwise wrap to
    // 7000 and be taken for it.
    if (raw < 0 || raw > exact->Raw_Max || exact->Shown(raw) != held)
        return;
    kept.resize(texts.size());
    // Text has to be the reformatted one, because packing and saving compare it with the grid's
    // text before they use Raw.
    kept[i] = RPM_Depend_Read_Value{texts[i], raw};
}

}  // namespace

void RPM_Depend_Write_Keys(const RPM_Depend_Grid& g)
{
    // A grid not yet built leaves the keys already in the file alone.
    if (g.Cols == 0 || g.Rows == 0)
        return;
    Key_Set(QStringLiteral("Cols_Number"), QString::number(g.Cols), QString());
    Key_Set(QStringLiteral("Rows_Number"), QString::number(g.Rows), QString());
    // Runs to the largest size, not the grid's, so saving 8 x 12 over 13 x 24 also removes columns
    // 9 to 13.
    for (int n = 1; n <= RPM_Depend_Cols_Max; ++n) {
        const auto i = static_cast<std::size_t>(n - 1);
        if (n <= g.Cols) {
            Key_Set(Col_Key(n), g.Col_Headers[i], QString());
            Write_Raw(Col_Period_Key(n), Raw_To_Keep(g.Col_Read, i, g.Col_Headers[i], 0, Col_Exact));
        } else {
            Key_Delete(Col_Key(n));
            Key_Delete(Col_Period_Key(n));
        }
    }
    for (int n = 1; n <= RPM_Depend_Rows_Max; ++n) {
        if (n <= g.Rows)
            Key_Set(Row_Key(n), g.Row_Headers[static_cast<std::size_t>(n - 1)], QString());
        else
            Key_Delete(Row_Key(n));
    }
    for (int c = 0; c < RPM_Depend_Cols_Max; ++c)
        for (int r = 0; r < RPM_Depend_Rows_Max; ++r) {
            if (g.Inside(c, r)) {
                const auto i = static_cast<std::size_t>(c * g.Rows + r);
                Key_Set(Cell_Key(c, r), g.Cell(c, r), QString());
                Write_Raw(Cell_Byte_Key(c, r), Raw_To_Keep(g.Cell_Read, i, g.Cell(c, r), 2, Cell_Exact));
            } else {
                Key_Delete(Cell_Key(c, r));
                Key_Delete(Cell_Byte_Key(c, r));
            }
        }
}

void RPM_Depend_Read_Keys()
{
    RPM_Depend_Default_Size();
    if (!RPM_Depend_Small) {
        const int cols = Key_Read_Int(QStringLiteral("Cols_Number")) ? Key_Int : RPM_Depend_Cols;
        const int rows = Key_Read_Int(QStringLiteral("Rows_Number")) ? Key_Int : RPM_Depend_Rows;
        // Checked as int before the narrowing, since 269 would become 13. One bad count drops
        // both, and the default size stays.
        if (RPM_Depend_Size_Valid(cols, rows)) {
            RPM_Depend_Cols = static_cast<std::uint8_t>(cols);
            RPM_Depend_Rows = static_cast<std::uint8_t>(rows);
        }
    }
    RPM_Depend_On = true;
    // Must come before the Read_Into calls, which index the text lists without a check.
    RPM_Depend_Reset();
    RPM_Depend_Grid& g = RPM_Grid;
    for (int n = 1; n <= g.Cols; ++n)
        Read_Into(g.Col_Headers, g.Col_Read, static_cast<std::size_t>(n - 1), Col_Key(n), 0, 0, RPM_Depend_Col_Max,
                  Col_Period_Key(n), &Col_Exact);
    for (int n = 1; n <= g.Rows; ++n)
        Read_Into(g.Row_Headers, g.Row_Read, static_cast<std::size_t>(n - 1), Row_Key(n), 1, 0, RPM_Depend_Row_Max);
    for (int c = 0; c < g.Cols; ++c)
        for (int r = 0; r < g.Rows; ++r)
            Read_Into(g.Cells, g.Cell_Read, static_cast<std::size_t>(c * g.Rows + r), Cell_Key(c, r), 2,
                      RPM_Depend_Cell_Min, RPM_Depend_Cell_Max, Cell_Byte_Key(c, r), &Cell_Exact);
    RPM_Depend_View_Get().Grid_Built();
}
