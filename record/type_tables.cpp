/*
 * Fills global lists from fixed tables and answers lookups by name or by 1-based index. Counted
 * lists carry their count as text in element 0, so a name's position there is already its index;
 * the injector rows and the level list start at 0 and are shifted by one. A failed lookup gives 0,
 * nullptr, "Error" or the current value, depending on the function. Some functions also read or
 * write the shared Configuration.
 */
#include "record/type_tables.h"

#include "record/configuration_record.h"
#include "platform/state_reset.h"

#include <algorithm>
#include <iterator>

// None of the tables holds this name, so looking it up again gives index 0.
const QString List_Error_Name = QStringLiteral("Error");
// Must stay spelled as the Name of its row in Level_Types, since Level_Type_Names compares the two
// to leave that row out.
const QString Level_Type_Software = QStringLiteral("SOFTWARE");

namespace {

const char* const RPM_Source_Names[] = {"1:1", "1:2", "1:3", "1:4", "1:5", "1:6"};

const char* const Liambda_Type_Names[] = {"0 - 1 V", "0 - 5 V +", "0,8 - 1,6 V"};
// Paired with Liambda_Type_Names by position, so both arrays need the same order and length: "0 -
// 5 V +" is second and gives 1.
const int Liambda_Type_Scales[] = {5, 1, 3};

// Timing below firmware 4.00; from 4.00 Inject_Type_Apply doubles the duty and
// multiplies the period by 8 so that duty cycle and frequency stay the same.
const Inject_Type_Row Inject_Types[Inject_Type_Count] = {
    {"VALTEK 3 Om", false, 0, 0, 0, 0, 2.0},
    {"MATRIX", false, 0, 0, 0, 0, 2.0},
    {"REG", false, 0, 0, 0, 0, 2.0},
    {"MEMBRANE", false, 0, 0, 0, 0, 2.0},
    {"ZAVOLI", false, 0, 0, 0, 0, 2.0},
    {"VALTEK 1 Om", true, 2000, 4000, 120, 100, 1.0},
    {"PLANIjet", true, 3000, 6000, 168, 140, 1.0},
    {"RAIL IG1 3 Om", true, 4000, 6000, 168, 140, 2.0},
    {"KEIHIN", true, 2500, 5000, 80, 66, 1.0},
    {"RAIL IG3 2.8 Om", true, 2800, 5000, 168, 140, 1.5},
    {"Tartarini EVO 07", true, 3000, 6000, 280, 140, 2.0},
    {"VALTEK 34", true, 2500, 5000, 120, 100, 2.0},
    {"CGS", true, 3000, 6000, 120, 100, 1.0},
    {"A.E.B.", true, 3000, 6000, 120, 100, 2.0},
    {"RAIL IG5 3 Om", true, 4000, 6000, 168, 140, 2.0},
    {"DYMCO", true, 2800, 5000, 80, 66, 1.5},
    {"OMVL 3 Om", true, 2800, 5600, 168, 140, 1.8},
    {"ANOTHER", false, 0, 0, 0, 0, 2.0},
};

// Level1 is not always the largest: "0 - 90 Om" rises from 55 to 248, while the other rows fall or
// stay level. Rows at the end are the first to go in Level_Sensor_Box_Keep_First.
const Level_Sensor_Box_Class Level_Types[] = {
    {QStringLiteral("RESERVE"), false, false, 100, 100, 100, 100, 100},
    {QStringLiteral("AEB 1050"), true, false, 806, 512, 306, 213, 47},
    {QStringLiteral("HANA"), true, true, 295, 238, 183, 148, 42},
    {QStringLiteral("90 - 0 Om"), false, true, 248, 184, 147, 104, 55},
    {QStringLiteral("SOFTWARE"), true, false, 850, 680, 510, 340, 170},
    {QStringLiteral("AEB 806"), true, false, 859, 859, 634, 429, 235},
    {QStringLiteral("0 - 90 Om"), false, true, 55, 104, 147, 184, 248},
};
constexpr int Level_Type_Table_Size = int(std::size(Level_Types));

const MAP_Sensor_Box_Class MAP_Types[] = {
    {QStringLiteral("MAP 4 Bar"), 1315},
    {QStringLiteral("MAP 2.5 Bar"), 1735},
    {QStringLiteral("ANOTHER"), 2000},
};

template <size_t N>
QStringList Counted_List(const char* const (&names)[N])
{
    // Three names give four elements, "3" and then the names, so list[1] is the first name.
    QStringList list{QString::number(N)};
    for (const char* name : names)
        list << QString::fromLatin1(name);
    return list;
}

QStringList Inject_Type_Names()
{
    QStringList list{QString::number(Inject_Type_Count)};
    for (const Inject_Type_Row& row : Inject_Types)
        list << QString::fromLatin1(row.Name);
    return list;
}

// The count element bounded by what the list really holds, so a damaged list
// is never read past its end.
int Counted_List_Size(const QStringList& list)
{
    if (list.isEmpty())
        return 0;
    bool ok = false;
    const int count = list.front().toInt(&ok);
    if (!ok || count < 0)
        return 0;
    // The - 1 leaves out the count element: "5", "A", "B" gives 2, while "1", "A", "B" gives 1 and
    // B is not searched.
    return std::min(count, int(list.size()) - 1);
}

bool Within(int value, int centre, int tolerance)
{
    return value >= centre - tolerance && value <= centre + tolerance;
}

}  // namespace

QStringList RPM_Source_List = Counted_List(RPM_Source_Names);
QStringList Inject_Type_List = Inject_Type_Names();
QStringList Liambda_Type_List = Counted_List(Liambda_Type_Names);

// Must stay below Level_Types, as globals set up at run time in one file are initialised in the
// order they are defined.
std::vector<Level_Sensor_Box_Class> Level_Sensor_Box_List(std::begin(Level_Types), std::end(Level_Types));
int Level_Sensor_Box_Count = Level_Type_Table_Size;

std::vector<MAP_Sensor_Box_Class> MAP_Sensor_Box_List(std::begin(MAP_Types), std::end(MAP_Types));

void Type_Lists_Fill()
{
    RPM_Source_List = Counted_List(RPM_Source_Names);
    Inject_Type_List = Inject_Type_Names();
    Liambda_Type_List = Counted_List(Liambda_Type_Names);
}

int List_Index_Of(const QString& name, const QStringList& list)
{
    const int count = Counted_List_Size(list);
    // Starting at 1 keeps the count from matching as a name. Of two equal names the first position
    // wins.
    for (int i = 1; i <= count; ++i)
        if (list[i] == name)
            return i;
    return 0;
}

QString List_Name_Of(int index, const QStringList& list)
{
    if (index < 1 || index > Counted_List_Size(list))
        return List_Error_Name;
    return list[index];
}

QString List_Name_From_Key(const QString& value, const QStringList& list, const QString& current)
{
    return List_Index_Of(value, list) > 0 ? value : current;
}

const Inject_Type_Row* Inject_Type_Row_Of(int index)
{
    if (index < 1 || index > Inject_Type_Count)
        return nullptr;
    return &Inject_Types[index - 1];
}

void Inject_Type_Defaults(int index)
{
    const Inject_Type_Row* row = Inject_Type_Row_Of(index);
    // Rows without timing hold zeros, which would overwrite the user's values; index 18,
    // "ANOTHER", therefore keeps what Configuration has.
    if (!row || !row->Has_Timing)
        return;
    Configuration.Inject_Start = row->Start;
    Configuration.Inject_Start_2 = row->Start_2;
    Configuration.Inject_Duty = row->Duty;
    Configuration.Inject_Period = row->Period;
    // The same for each type with timing, so it is set here and has no column in the table.
    Configuration.Inject_Accelerator = 10;
}

void Inject_Type_Idle_Range(int index, int& low, int& high, Idle_Range_Set set)
{
    const Inject_Type_Row* row = Inject_Type_Row_Of(index);
    if (!row || index == Inject_Type_Another)
        return;
    const QLatin1String name(row->Name);
    // Types are matched by name, not index, so renaming a table row also changes its idle range.
    // "KEIHIN" gets 3800 to 4800 in the Narrow set but 4500 to 5500 in the Standard one.
    if (set == Idle_Range_Set::Narrow
        && (name == QLatin1String("MATRIX") || name == QLatin1String("VALTEK 1 Om")
            || name == QLatin1String("KEIHIN") || name == QLatin1String("RAIL IG3 2.8 Om")
            || name == QLatin1String("DYMCO"))) {
        low = 3800;
        high = 4800;
        return;
    }
    // "OMVL 3 Om" is not among the narrow names, so it gets 4000 to 5500 in both sets.
    low = name == QLatin1String("OMVL 3 Om") ? 4000 : 4500;
    high = 5500;
}

void Inject_Type_Curve_Line(double& numerator, double& offset)
{
    numerator = 23.0;
    const Inject_Type_Row* row = Inject_Type_Row_Of(List_Index_Of(Configuration.Inject_Type, Inject_Type_List));
    // An unlisted type has index 0 and no row, and falls back to 2.0. For "KEIHIN", offset 1.0, a
    // petrol range of 11.5 ms and petrol time of 4 ms give 23 / 11.5 x 4 + 1 = 9 ms of gas.
    offset = row ? row->Curve_Offset : 2.0;
}

int Liambda_Scale_Of(const QString& type)
{
    for (size_t i = 0; i < std::size(Liambda_Type_Names); ++i)
        if (type == QLatin1String(Liambda_Type_Names[i]))
            return Liambda_Type_Scales[i];
    return 0;
}

void Level_Sensor_Box_Keep_First(int n)
{
    // Keeps the end pointer below inside the table: 9 becomes 7 and -1 becomes 0. Copying from the
    // fixed table, not trimming the list, lets a later, larger n bring rows back.
    n = std::clamp(n, 0, Level_Type_Table_Size);
    Level_Sensor_Box_List.assign(std::begin(Level_Types), std::begin(Level_Types) + n);
    Level_Sensor_Box_Count = n;
}

int Level_Type_Index_Of(const QString& name)
{
    // Searches the list as it is now cut: after keeping 5, "AEB 806" gives 0, and
    // Level_Type_From_Key then keeps the current type.
    for (size_t i = 0; i < Level_Sensor_Box_List.size(); ++i)
        if (Level_Sensor_Box_List[i].Name == name)
            return int(i) + 1;
    return 0;
}

QString Level_Type_Name_Of(int index)
{
    if (index < 1 || index > int(Level_Sensor_Box_List.size()))
        return List_Error_Name;
    return Level_Sensor_Box_List[size_t(index) - 1].Name;
}

QString Level_Type_From_Key(const QString& value)
{
    return Level_Type_Index_Of(value) > 0 ? value : Configuration.Level_Type;
}

void MAP_Sensor_Box_Create_List()
{
    MAP_Sensor_Box_List.assign(std::begin(MAP_Types), std::end(MAP_Types));
}

QStringList MAP_Type_Names()
{
    QStringList names;
    for (const MAP_Sensor_Box_Class& box : MAP_Sensor_Box_List)
        names << box.Name;
    return names;
}

QString MAP_Type_Name_For_Pressure(int pressure_1_bar)
{
    // Both ends count, so 1285 to 1345 matches here and 1705 to 1765 below; 1346 is "ANOTHER". The
    // centres repeat the pressures in MAP_Types and must change with them.
    if (Within(pressure_1_bar, 1315, 30))
        return MAP_Types[0].Name;
    if (Within(pressure_1_bar, 1735, 30))
        return MAP_Types[1].Name;
    return MAP_Types[2].Name;
}

void Type_Tables_Reset()
{
    Type_Lists_Fill();
    Level_Sensor_Box_List.assign(std::begin(Level_Types), std::end(Level_Types));
    Level_Sensor_Box_Count = Level_Type_Table_Size;
    MAP_Sensor_Box_List.assign(std::begin(MAP_Types), std::end(MAP_Types));
}

QStringList Level_Type_Names(bool software_offered)
{
    QStringList names;
    // Leaving out "SOFTWARE" moves later names up: "AEB 806" becomes fifth here, though its index
    // is 6. A choice from these names must be turned into an index by name, not by position.
    for (const Level_Sensor_Box_Class& box : Level_Sensor_Box_List)
        if (box.Name != Level_Type_Software || software_offered)
            names << box.Name;
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/type_tables", Unit,
    Level_Sensor_Box_Count);
ZELMAR_STATE_START_VALUES("record/type_tables lists", Unit,
    RPM_Source_List, Inject_Type_List, Liambda_Type_List, Level_Sensor_Box_List, MAP_Sensor_Box_List);
