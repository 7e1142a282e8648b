#pragma once
// The fixed type tables the user picks from: RPM signal sources, gas injectors,
// lambda sensors, gas-level sensors and MAP sensors, with their lookups.
// The ECU receives a type as its 1-based position, so the order of every list
// is part of the protocol and must not change.

#include <QString>
#include <QStringList>
#include <vector>

// Counted lists: element 0 holds the number of names as decimal text.
extern QStringList RPM_Source_List;
extern QStringList Inject_Type_List;
extern QStringList Liambda_Type_List;

// Refills the three counted lists with their names.
void Type_Lists_Fill();

// 1-based position of an exact (case-sensitive) match, 0 when absent.
int List_Index_Of(const QString& name, const QStringList& list);
// Name at a 1-based index; "Error" for any index outside 1..count.
QString List_Name_Of(int index, const QStringList& list);
// `value` when the list holds it, else `current`: an unlisted name read from a
// file leaves the field as it was.
QString List_Name_From_Key(const QString& value, const QStringList& list, const QString& current);

extern const QString List_Error_Name;  // "Error"

// Injector types.
constexpr int Inject_Type_Count = 18;
constexpr int Inject_Type_Another = 18;  // "ANOTHER": the user's own timing

struct Inject_Type_Row {
    const char* Name;
    bool Has_Timing;  // rows 6..17 store start, start 2, duty and period
    int Start;        // µs
    int Start_2;      // µs
    int Duty;         // PWM words below firmware 4.00
    int Period;
    double Curve_Offset;  // ms, of the default calibration line
};
// Row of a 1-based injector type index, or nullptr outside 1..18.
const Inject_Type_Row* Inject_Type_Row_Of(int index);

// Stores the type's timing below firmware 4.00 and the accelerator into
// Configuration; types without own timing and unknown indexes store nothing.
void Inject_Type_Defaults(int index);

// Which idle-range table a program uses (the installer's allows a lower idle).
enum class Idle_Range_Set { Standard, Narrow };
// Allowed gas injection time at idle, µs. "ANOTHER" and unknown indexes leave
// low and high as the caller set them.
void Inject_Type_Idle_Range(int index, int& low, int& high, Idle_Range_Set set = Idle_Range_Set::Standard);
// Default calibration line of Configuration.Inject_Type:
// gas ms = numerator / petrol range ms x petrol ms + offset ms.
void Inject_Type_Curve_Line(double& numerator, double& offset);

// Lambda types: divisor stored in Liambda_Scale; 0 for an unknown type.
int Liambda_Scale_Of(const QString& type);

// Gas-level sensor types.
struct Level_Sensor_Box_Class {
    QString Name;
    bool Invert = false;
    bool Level_90 = false;
    int Level1 = 0;
    int Level2 = 0;
    int Level3 = 0;
    int Level4 = 0;
    int Level5 = 0;
};
extern std::vector<Level_Sensor_Box_Class> Level_Sensor_Box_List;
extern int Level_Sensor_Box_Count;
extern const QString Level_Type_Software;  // "SOFTWARE"

// Keeps the first n (at most 7) level types; the page's combo box follows
// Level_Sensor_Box_Create_List (config/level_types.h).
void Level_Sensor_Box_Keep_First(int n);
// The names of the level types kept, as a combo box offers them: "SOFTWARE"
// only where the firmware offers it.
QStringList Level_Type_Names(bool software_offered);

int Level_Type_Index_Of(const QString& name);
QString Level_Type_Name_Of(int index);
// `value` when it names a level type, else the current Configuration.Level_Type.
QString Level_Type_From_Key(const QString& value);

// MAP sensor types.
struct MAP_Sensor_Box_Class {
    QString Name;
    int Pressure_1_Bar = 0;  // mV at 1 bar
};
extern std::vector<MAP_Sensor_Box_Class> MAP_Sensor_Box_List;
// Recreates the three MAP types.
void MAP_Sensor_Box_Create_List();
QStringList MAP_Type_Names();
// "MAP 4 Bar" within 1315 ± 30, else "MAP 2.5 Bar" within 1735 ± 30, else "ANOTHER".
QString MAP_Type_Name_For_Pressure(int pressure_1_bar);

// Every list above back to its start value: the full tables, with no page told.
void Type_Tables_Reset();
