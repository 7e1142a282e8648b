#include "config/rpm_depend_keys.h"

#include "config/rpm_depend.h"
#include "frame/key_file.h"
#include "link/link_state.h"

namespace {

// A grid's keys are read and written a few hundred at a time: built in one
// string, without a format to parse.
void Append_Number(QString& key, int n)
{
    if (n >= 10)
        Append_Number(key, n / 10);
    key.append(QLatin1Char(static_cast<char>('0' + n % 10)));
}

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

// The file's text as the editor would store it, or nothing.
std::optional<QString> Clamped(const QString& key, RPM_Depend_Edit_Kind kind, RPM_Depend_Range range)
{
    if (!Key_Find(key))
        return std::nullopt;
    const int decimals = RPM_Depend_Decimals(kind);
    const std::optional<int> v = RPM_Depend_Parse(Key_Value, decimals);
    if (!v)
        return std::nullopt;
    return RPM_Depend_Fixed_Text(RPM_Depend_Apply_Value(kind, *v, range), decimals);
}

void Read_Into(QString& text, const QString& key, RPM_Depend_Edit_Kind kind, RPM_Depend_Range range)
{
    if (const auto t = Clamped(key, kind, range))
        text = *t;
}

// A header from a file stays within the ends of its count's default axis.
RPM_Depend_Range Axis_Range(const std::vector<int>& axis)
{
    return axis.empty() ? RPM_Depend_Range{} : RPM_Depend_Range{axis.front(), axis.back()};
}

}  // namespace

void RPM_Depend_Write_Keys()
{
    const RPM_Depend_Grid& g = RPM_Grid;
    if (g.Cols == 0 || g.Rows == 0)
        return;
    Key_Set(QStringLiteral("Cols_Number"), QString::number(g.Cols), QString());
    Key_Set(QStringLiteral("Rows_Number"), QString::number(g.Rows), QString());
    for (int n = 1; n <= RPM_Depend_Cols_Max; ++n) {
        if (n <= g.Cols)
            Key_Set(Col_Key(n), g.Col_Headers[static_cast<std::size_t>(n - 1)], QString());
        else
            Key_Delete(Col_Key(n));
    }
    for (int n = 1; n <= RPM_Depend_Rows_Max; ++n) {
        if (n <= g.Rows)
            Key_Set(Row_Key(n), g.Row_Headers[static_cast<std::size_t>(n - 1)], QString());
        else
            Key_Delete(Row_Key(n));
    }
    for (int c = 0; c < RPM_Depend_Cols_Max; ++c)
        for (int r = 0; r < RPM_Depend_Rows_Max; ++r) {
            if (g.Inside(c, r))
                Key_Set(Cell_Key(c, r), g.Cell(c, r), QString());
            else
                Key_Delete(Cell_Key(c, r));
        }
}

void RPM_Depend_Read_Keys()
{
    RPM_Depend_Default_Size();
    if (!RPM_Depend_Small) {
        const int cols = Key_Read_Int(QStringLiteral("Cols_Number")) ? Key_Int : RPM_Depend_Cols;
        const int rows = Key_Read_Int(QStringLiteral("Rows_Number")) ? Key_Int : RPM_Depend_Rows;
        if (RPM_Depend_Size_Valid(cols, rows)) {
            RPM_Depend_Cols = static_cast<std::uint8_t>(cols);
            RPM_Depend_Rows = static_cast<std::uint8_t>(rows);
        }
    }
    RPM_Depend_On = true;
    RPM_Depend_Reset();
    RPM_Depend_Grid& g = RPM_Grid;
    const RPM_Depend_Range cols = Axis_Range(RPM_Depend_Default_Cols(g.Cols));
    const RPM_Depend_Range rows = Axis_Range(RPM_Depend_Default_Rows(g.Rows));
    for (int n = 1; n <= g.Cols; ++n)
        Read_Into(g.Col_Headers[static_cast<std::size_t>(n - 1)], Col_Key(n), RPM_Depend_Edit_Kind::Col_Header, cols);
    for (int n = 1; n <= g.Rows; ++n)
        Read_Into(g.Row_Headers[static_cast<std::size_t>(n - 1)], Row_Key(n), RPM_Depend_Edit_Kind::Row_Header, rows);
    for (int c = 0; c < g.Cols; ++c)
        for (int r = 0; r < g.Rows; ++r)
            Read_Into(g.Cell(c, r), Cell_Key(c, r), RPM_Depend_Edit_Kind::Cells,
                      {RPM_Depend_Cell_Min, RPM_Depend_Cell_Max});
    RPM_Depend_View_Get().Grid_Built();
}
