#include "config/calibration_keys.h"

#include <algorithm>
#include <optional>

#include "config/calibration_curve_rules.h"
#include "config/calibration_transmit.h"
#include "config/config_file_hooks.h"
#include "record/calibration_curve.h"
#include "config/config_file_keys.h"
#include "record/config_file_state.h"
#include "config/config_file_store.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/block_decoders.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/identification.h"
#include "link/link_state.h"

namespace {

// What the ECU's calibration words carry: a gas time is a whole word, a
// petrol time has its top bit taken by the idle mark. A key outside these
// could not go back to the ECU as written, so it is no usable point.
constexpr int Gas_Point_Max = 0xFFFF;
constexpr int Petrol_Point_Max = 0x7FFF;
// A MAP cell is one byte of the ECU's answer in 128/10 steps.
constexpr int MAP_Cell_Max = 255 * 128 / 10;

QString Gas_Key(int i)
{
    return QStringLiteral("Gas_Point_%1").arg(i);
}
QString Petrol_Key(int i)
{
    return QStringLiteral("Petrol_Point_%1").arg(i);
}
QString MAP_Gas_Key(int n)
{
    return QStringLiteral("MAP_Gas_%1").arg(n);
}
QString MAP_Petrol_Key(int n)
{
    return QStringLiteral("MAP_Petrol_%1").arg(n);
}

bool Read_Within(const QString& key, int max)
{
    return Key_Read_Int(key) && Key_Int >= 0 && Key_Int <= max;
}

void Read_MAP_Table(std::array<std::int32_t, MAP_Points_Count>& table, QString (*key)(int))
{
    for (int n = 1; n <= CLB_MAP_Cells(); ++n)
        table[static_cast<std::size_t>(n - 1)] = Read_Within(key(n), MAP_Cell_Max) ? Key_Int : 0;
}

void Write_MAP_Table(const std::array<std::int32_t, MAP_Points_Count>& table, QString (*key)(int),
                     const QString& remark)
{
    for (int n = 1; n <= CLB_MAP_Cells(); ++n) {
        const QString name = key(n);
        Key_Delete(name);
        const std::int32_t cell = table[static_cast<std::size_t>(n - 1)];
        if (cell != 0)
            Key_Set(name, QString::number(cell), remark);
    }
}

// The point count of the file's curve: that of the firmware the file names,
// else nine when it has a key of a point beyond six; none without point keys.
std::optional<bool> File_Nine_Points()
{
    bool any = false;
    bool beyond_six = false;
    for (int i = 0; i < CLB_Points_Max; ++i) {
        if (Key_Find(Gas_Key(i)) || Key_Find(Petrol_Key(i))) {
            any = true;
            beyond_six = beyond_six || i > CLB_Last_Point_Six;
        }
    }
    if (!any)
        return std::nullopt;
    const int version = Key_Find(QStringLiteral("Program_Version")) ? Parse_Version_Text(Key_Value) : 0;
    if (version <= 0)
        return beyond_six;
    return version > Firmware_Early_Set_Last && Gates_By_Version(version).CNG;
}

// Why the program cannot take a point key the file holds (not a whole
// number, or outside 0 .. max), or empty: a key the file lacks leaves its
// point as it was, a usable one sets it.
QString Read_Point(const QString& key, int max, std::int32_t& point)
{
    if (!Key_Find(key))
        return {};
    const QString text = Key_Value;
    if (Key_Read_Int(key) && Key_Int >= 0 && Key_Int <= max) {
        point = Key_Int;
        return {};
    }
    return Lang_Text(QStringLiteral("Msg_CLB_Point_Key_Bad"))
        .arg(key, text, Microseconds_Text(0), Microseconds_Text(max));
}

// Each point from its own keys; a key that is missing leaves what the point
// held. A key the program cannot take, or points that would make no curve,
// refuse the whole curve: it stays as it was and the reason comes back.
QString Read_Points()
{
    const auto held_gas = CLB_Gas_Point;
    const auto held_petrol = CLB_Petrol_Point;
    QString fault;
    for (int i = 0; i <= CLB_Last_Index() && fault.isEmpty(); ++i) {
        const auto k = static_cast<std::size_t>(i);
        fault = Read_Point(Gas_Key(i), Gas_Point_Max, CLB_Gas_Point[k]);
        if (fault.isEmpty())
            fault = Read_Point(Petrol_Key(i), Petrol_Point_Max, CLB_Petrol_Point[k]);
    }
    if (fault.isEmpty())
        fault = Curve_Rise_Fault();
    if (fault.isEmpty())
        return {};
    CLB_Gas_Point = held_gas;
    CLB_Petrol_Point = held_petrol;
    return Lang_Text(QStringLiteral("Msg_CLB_File_Curve_Bad")).arg(fault);
}

// The curve keys of the open file; why the file's curve was refused, or empty.
// reset: the points were set to the default curve before they were read (a
// curve of another count), so a refused curve leaves the default.
QString Read_Curve_Keys(std::uint8_t held_last, bool* reset = nullptr)
{
    const std::optional<bool> file_nine = File_Nine_Points();
    // A file that names no firmware, with no ECU to say otherwise (saved from
    // the start's nine-point curve, or written by hand), keeps its own count:
    // the gates of "no version" would turn a nine-point curve into six.
    if (file_nine && ECU_Version == 0 && !ECU_Connected)
        CLB_Set_Points_Count(*file_nine);
    const bool nine_in_use = CLB_Last_Point >= CLB_Last_Point_Nine;
    if (!file_nine || *file_nine != nine_in_use) {
        // No curve, or one of another firmware: the default curve. The count
        // stays the firmware's, as the ECU's calibration block carries that many
        // points and a save must load back as the same curve.
        CLB_Set_Points_Count(nine_in_use);
        CLB_Default_Points();
        return {};
    }
    // A point stands for what it held only in a curve of the same count.
    if (CLB_Last_Point != held_last) {
        CLB_Default_Points();
        if (reset)
            *reset = true;
    }
    return Read_Points();
}

}  // namespace

void CLB_Read_Keys(std::optional<std::uint8_t> held_last)
{
    bool reset = false;
    const QString fault = Read_Curve_Keys(held_last.value_or(CLB_Last_Point), &reset);
    // The count changed with the file's firmware: the curve held before is of
    // the other count, and the default curve stands in its place.
    if (!fault.isEmpty())
        Car_File_Tell(fault + QLatin1Char(' ')
                      + Lang_Text(reset ? QStringLiteral("Msg_CLB_Default_In_Use") : QStringLiteral("Msg_CLB_Curve_Kept")));
    if (!ECU_Connected)
        CLB_Read_MAP_Keys();
}

void CLB_Read_MAP_Keys()
{
    Read_MAP_Table(MAP_Points_Gas, MAP_Gas_Key);
    Read_MAP_Table(MAP_Points_Petrol, MAP_Petrol_Key);
}

void CLB_Write_Keys(const std::array<std::int32_t, CLB_Points_Max>& petrol,
                    const std::array<std::int32_t, CLB_Points_Max>& gas)
{
    const QString gas_remark = QLatin1Char(' ') + Lang_Lookup(QStringLiteral("Gas_Point_Rem"));
    const QString petrol_remark = QLatin1Char(' ') + Lang_Lookup(QStringLiteral("Petrol_Point_Rem"));
    for (int i = 0; i < CLB_Points_Max; ++i) {
        const auto k = static_cast<std::size_t>(i);
        Key_Delete(Gas_Key(i));
        if (i <= CLB_Last_Point)
            Key_Set(Gas_Key(i), QString::number(gas[k]), QString::number(i) + gas_remark);
        Key_Delete(Petrol_Key(i));
        if (i <= CLB_Last_Point)
            Key_Set(Petrol_Key(i), QString::number(petrol[k]), QString::number(i) + petrol_remark);
    }
    CLB_Write_MAP_Keys();
}

void CLB_Write_MAP_Keys()
{
    Write_MAP_Table(MAP_Points_Gas, MAP_Gas_Key, Lang_Lookup(QStringLiteral("MAP_Gas_Rem")));
    Write_MAP_Table(MAP_Points_Petrol, MAP_Petrol_Key, Lang_Lookup(QStringLiteral("MAP_Petrol_Rem")));
}

void CLB_Init_Curve()
{
    const bool chosen = Settings != nullptr && !No_CFG_File_Chosen(Settings->CFG_File_Name);
    const QString path = chosen ? Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name) : QString();
    if (chosen && Car_File_Load(path)) {
        // The file names the firmware it was saved from; its gates set the
        // point count the file's curve is read with.
        Configuration_Read_Program_Keys();
        Key_File_Close();
        Check_Version_Gates();
        // What a point missing from the file holds: the start's own curve.
        CLB_Default_Points();
        if (Car_File_Load(path)) {
            const QString fault = Read_Curve_Keys(CLB_Last_Point);
            // Told once the main window shows.
            if (!fault.isEmpty())
                Car_File_Tell_At_Show(fault + QLatin1Char(' ')
                                      + Lang_Text(QStringLiteral("Msg_CLB_Default_Until_Read")).arg(Settings->CFG_File_Name));
            if (!ECU_Connected)
                CLB_Read_MAP_Keys();
            Key_File_Close();
        }
        return;
    }
    CLB_Set_Points_Count(true);
    CLB_Default_Points();
}
