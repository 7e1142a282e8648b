#pragma once
// The one record of the ECU configuration that the whole program edits, shows,
// stores and sends. A field's name is also its configuration-file key (except
// Inject_Start_2, Liambda_Scale, Level_Etalon and Car_Num). Fields naming a type
// hold the type's name; the ECU gets its 1-based position in the type list.
// A new record is all zeros and empty texts; defaults come from
// Configuration_Default and Configuration_Initial_Types.

#include <QString>
#include <cstdint>
#include <type_traits>

#include "record/change_notice.h"

class Configuration_Class {
public:
    // Identity of the connected ECU.
    QString Program_Name;
    QString Program_Version;  // "x.yy"
    QString Program_Date;
    int Work_Gas = 0;         // minutes
    int Work_Petrol = 0;      // minutes

    // Petrol-to-gas switch.
    int PG_Temper = 0;        // °C
    int PG_Pressure = 0;      // 0.1 bar
    int PG_RPM = 0;
    int PG_Time = 0;          // 0.1 s
    int PG_Delay = 0;         // s
    bool PG_Preheating = false;
    int PG_Preheating_ms = 0;
    bool PG_Petrol_Valve = false;
    bool PG_GAS_Accident = false;
    int GAS_Accident_Count = 0;

    // Gas-to-petrol switch.
    bool GP_Buzzer = false;
    int GP_TempVap = 0;       // °C
    int GP_Pressure = 0;      // 0.1 bar
    int GP_Pressure_High = 0; // 0.1 bar
    bool GP_Link = false;
    int GP_Time = 0;          // 0.1 s
    bool GP_RPM_Temp = false;
    int GP_RPM_Petrol = 0;
    int GP_RPM_Gas = 0;
    bool GP_RPM_Petrol_Idle_ON = false;
    int GP_RPM_Petrol_Idle = 0;
    bool GP_Cut_Off_Mode_Time_ON = false;
    int GP_Cut_Off_Mode_Time = 0;

    // Chain-family corrections (hundredths; supports in their sensor units).
    int Inf_Diff_Press = 0;
    int Sup_Diff_Press = 0;
    int Inf_Coll_Press_Big = 0;
    int Inf_Coll_Press = 0;   // signed
    int Sup_Coll_Press = 0;
    int Inf_Temp_Gas = 0;
    int Sup_Temp_Gas = 0;
    int Inf_Lambda = 0;
    int Sup_Lambda = 0;

    // RPM signal.
    QString RPM_Source;       // a name of RPM_Source_List
    int RPM_Sensitiv = 0;     // 0.01 V
    int RPM_Filter = 0;       // 0.1 ms
    bool RPM_AutoFilter = false;
    bool RPM_Virtual = false;

    bool Check_Sensors = false;  // true: dynamic, false: at ignition on
    bool Sensor_OFF = false;

    // MAP recording.
    bool Save_Map = false;
    bool Auto_Corr_MAP = false;
    int Period_Save_Map = 0;  // packed firmware: low 4 bits period / 100, next 4 bits map count
    int SaveMap_TempVap = 0;
    int SaveMap_RPM_From = 0;
    int SaveMap_RPM_To = 0;

    // Petrol signal.
    bool Polarity_Pulse = false;
    bool NoSequentInject = false;
    bool MonoInject = false;
    int Petrol_Filter = 0;    // µs
    bool Petrol_Filter_ON = false;
    int Petrol_Filter_Factor = 0;
    bool Petrol_Pass_ON = false;
    bool MAZDA_ON_Inject = false;
    int MAZDA_Factor_Inject = 0;

    // Gas injectors.
    QString Inject_Type;      // a name of Inject_Type_List
    int Inject_Num = 0;       // 4..8
    int Inject_Range = 0;     // ms
    int Inject_Start = 0;     // µs
    int Inject_Start_2 = 0;   // µs
    int Inject_Duty = 0;      // PWM words
    int Inject_Period = 0;
    bool Inject_PMC = false;
    bool Inject_SC = false;
    int Inject_Accelerator = 0;  // percent
    bool Inject_Auto = false;
    int Inject_AutoTempGas = 0;
    bool Inject_Corr = false;
    int Inject_Corr_Count = 0;
    int Inject_Corr_Factor = 0;

    // Sensors.
    int Pressure_1_Bar = 0;   // MAP sensor output at 1 bar, mV
    QString Liambda_Type;     // a name of Liambda_Type_List
    bool Liambda_Sensor = false;
    int Liambda_Scale = 0;    // divisor of the lambda type
    int Lambda_Corr_U = 0;    // lambda corrector words (low 16 bits used)
    int Lambda_Corr_H = 0;
    int Lambda_Corr_L = 0;
    QString Level_Type;       // a name of Level_Sensor_Box_List
    bool Level_Invert = false;
    int Level_Sensitiv = 0;
    bool Level_90 = false;
    bool Level_Low = false;
    int Level1 = 0;           // 10-bit sensor codes of the five LED steps
    int Level2 = 0;
    int Level3 = 0;
    int Level4 = 0;
    int Level5 = 0;
    bool LPG_on = false;      // false: CNG
    bool CNG_Variator = false;

    // Script-family corrections.
    int RPM_CollPress_1 = 0;
    int RPM_CollPress_2 = 0;
    int RPM_CollPress_3 = 0;
    int Supp_DiffPress = 0;   // 0.01 bar
    int Infl_DiffPress_B = 0;
    int Infl_DiffPress_S = 0;
    int Supp_CollPress = 0;   // 0.01 bar
    int Infl_CollPress_B0 = 0;
    int Infl_CollPress_S0 = 0;
    int Infl_CollPress_B1 = 0;
    int Infl_CollPress_S1 = 0;
    int Infl_CollPress_B2 = 0;
    int Infl_CollPress_S2 = 0;
    int Infl_CollPress_B3 = 0;
    int Infl_CollPress_S3 = 0;
    int Supp_TempGas = 0;     // °C
    int Infl_TempGas_B = 0;
    int Infl_TempGas_S = 0;
    int Supp_Lambda = 0;      // key Supp_Power while CNG_On
    int Infl_Lambda = 0;      // key Infl_Power while CNG_On

    uint16_t Level_Etalon = 0;  // reference of the "SOFTWARE" level sensor

    // Car and owner.
    int Car_ID = 0;           // 16-bit identifier; 0xFFFF = none
    bool Car_ID_Given = false;  // by a file or a stamp; until then Car_ID follows the ECU's
    QString Car_Num;          // file name without extension, up to 8 characters
    QString Car_Model;
    QString Car_Engine;
    QString Car_Jet;
    QString Date_Save;
    QString Date_Mounting;
    QString User_Name;
    QString User_Phone;
    QString User_Address;
    QString Car_Comments;     // CR stored as 0x1D, LF as 0x1A
};

extern Configuration_Class Configuration;

// Range of the cylinder count, the MAP sensor output at 1 bar.
constexpr int Inject_Num_Min = 4;
constexpr int Inject_Num_Max = 8;
constexpr int Pressure_1_Bar_Min = 500;
constexpr int Pressure_1_Bar_Max = 3000;
constexpr int Pressure_1_Bar_Default = 1315;

// The cylinder count from a file or the ECU. While the firmware has four
// cylinders only (four_only) the count is 4. A count outside 4..8 (a damaged
// file or block) is refused and the stored count stays (4 when that is
// invalid too); false for such a count. The page's control follows
// Configuration_Set_Inject_Num (config/configuration_defaults.h).
bool Configuration_Store_Inject_Num(int n, bool four_only);
// The MAP sensor output at 1 bar from a file or the ECU: a value outside
// 500..3000 is refused and the stored value stays. Returns whether it was stored.
bool Configuration_Set_Pressure_1_Bar(int value);

// The record says once that it changed: after every read from the ECU, load
// from a car file and write to the ECU. Whatever shows it subscribes in the
// program's start-up, so no path has to know which views to refresh.
Change_Notice& Configuration_Notice();
void Configuration_Changed();

// The fields the ECU holds: every parameter, not the identity and work
// counters it reports, the configuration's identifier, nor the car and user
// strings of the car file.
#define CONFIGURATION_ECU_FIELDS(X)                                                                            \
    X(PG_Temper) X(PG_Pressure) X(PG_RPM) X(PG_Time) X(PG_Delay) X(PG_Preheating) X(PG_Preheating_ms)         \
    X(PG_Petrol_Valve) X(PG_GAS_Accident) X(GAS_Accident_Count) X(GP_Buzzer) X(GP_TempVap) X(GP_Pressure)    \
    X(GP_Pressure_High) X(GP_Link) X(GP_Time) X(GP_RPM_Temp) X(GP_RPM_Petrol) X(GP_RPM_Gas)                  \
    X(GP_RPM_Petrol_Idle_ON) X(GP_RPM_Petrol_Idle) X(GP_Cut_Off_Mode_Time_ON) X(GP_Cut_Off_Mode_Time)         \
    X(Inf_Diff_Press) X(Sup_Diff_Press) X(Inf_Coll_Press_Big) X(Inf_Coll_Press) X(Sup_Coll_Press)            \
    X(Inf_Temp_Gas) X(Sup_Temp_Gas) X(Inf_Lambda) X(Sup_Lambda) X(RPM_Source) X(RPM_Sensitiv) X(RPM_Filter)  \
    X(RPM_AutoFilter) X(RPM_Virtual) X(Check_Sensors) X(Sensor_OFF) X(Save_Map) X(Auto_Corr_MAP)             \
    X(Period_Save_Map) X(SaveMap_TempVap) X(SaveMap_RPM_From) X(SaveMap_RPM_To) X(Polarity_Pulse)           \
    X(NoSequentInject) X(MonoInject) X(Petrol_Filter) X(Petrol_Filter_ON) X(Petrol_Filter_Factor)           \
    X(Petrol_Pass_ON) X(MAZDA_ON_Inject) X(MAZDA_Factor_Inject) X(Inject_Type) X(Inject_Num)                \
    X(Inject_Range) X(Inject_Start) X(Inject_Start_2) X(Inject_Duty) X(Inject_Period) X(Inject_PMC)          \
    X(Inject_SC) X(Inject_Accelerator) X(Inject_Auto) X(Inject_AutoTempGas) X(Inject_Corr)                   \
    X(Inject_Corr_Count) X(Inject_Corr_Factor) X(Pressure_1_Bar) X(Liambda_Type) X(Liambda_Sensor)           \
    X(Liambda_Scale) X(Lambda_Corr_U) X(Lambda_Corr_H) X(Lambda_Corr_L) X(Level_Type) X(Level_Invert)        \
    X(Level_Sensitiv) X(Level_90) X(Level_Low) X(Level1) X(Level2) X(Level3) X(Level4) X(Level5) X(LPG_on)   \
    X(CNG_Variator) X(RPM_CollPress_1) X(RPM_CollPress_2) X(RPM_CollPress_3) X(Supp_DiffPress)               \
    X(Infl_DiffPress_B) X(Infl_DiffPress_S) X(Supp_CollPress) X(Infl_CollPress_B0) X(Infl_CollPress_S0)      \
    X(Infl_CollPress_B1) X(Infl_CollPress_S1) X(Infl_CollPress_B2) X(Infl_CollPress_S2)                      \
    X(Infl_CollPress_B3) X(Infl_CollPress_S3) X(Supp_TempGas) X(Infl_TempGas_B) X(Infl_TempGas_S)            \
    X(Supp_Lambda) X(Infl_Lambda) X(Level_Etalon)

// f(&Configuration_Class::field) for each field of CONFIGURATION_ECU_FIELDS.
template <typename F>
void Configuration_For_Each_ECU_Field(F&& f)
{
#define ZG_ECU_FIELD(name) f(&Configuration_Class::name);
    CONFIGURATION_ECU_FIELDS(ZG_ECU_FIELD)
#undef ZG_ECU_FIELD
}

// What the ECU holds. An edit lives in its window until it is sent: the
// record as the ECU holds it is taken whole at every read of the configuration
// block and at the start of every write of it, and field by field whenever a
// single parameter is read or written (link/param_encoders). A window closed
// unsent gives its edits back, so that no later write (a main window's
// parameter, a step of the diagram, a check) carries them; a main window's
// change still waiting to be sent stays. A hold takes the record whole: no
// main window's change waits any more.
void Configuration_Hold();
// The hold of a read of the configuration block, decoded over the record that
// was before. While a main window's change waits its quiet time for its write
// (change_waits), a read that lands first (a window opened just before) would
// undo it and the write would carry the ECU's old value: the change's fields
// keep it, the rest is the ECU's, and the write still carries it.
void Configuration_Hold_Read(const Configuration_Class& before, bool change_waits);
bool Configuration_Held_Known();
// Read only: a change goes through the image (ECU_Image_Take_Configuration_Fields).
const Configuration_Class& Configuration_Held();
// Every ECU field back to what the ECU holds, with the change notice when
// any changed; true when one did. Nothing before the ECU's record is known.
bool Configuration_Give_Back();
// One field back, without the notice; true when it changed.
template <typename T>
bool Configuration_Give_Back_Field(T Configuration_Class::*field)
{
    if (!Configuration_Held_Known() || Configuration.*field == Configuration_Held().*field)
        return false;
    Configuration.*field = Configuration_Held().*field;
    return true;
}

// The ECU fields by number, in the order of CONFIGURATION_ECU_FIELDS.
#define ZG_ECU_FIELD_COUNT(name) +1
inline constexpr int Configuration_ECU_Field_Count = 0 CONFIGURATION_ECU_FIELDS(ZG_ECU_FIELD_COUNT);
#undef ZG_ECU_FIELD_COUNT
// f(index, &Configuration_Class::field) for each ECU field.
template <typename F>
void Configuration_For_Each_ECU_Field_Numbered(F&& f)
{
    int index = 0;
    Configuration_For_Each_ECU_Field([&](auto field) { f(index++, field); });
}

// A change the main window makes with its own controls while a window keeps
// unsent edits in the record. It acts on what the ECU holds (and the main
// window's changes still on their way): a step or a toggle goes from the
// ECU's value, never from a window's edit. When it ends the windows' edits
// are back beside it, and the fields it changed are the main window's: a
// write that carries one of them sends what the ECU holds plus the main
// window's fields only, and the window's edits stay in the record, unsent,
// for the window's own Transmit or close. Scopes nest; the outermost counts.
class Configuration_Main_Change {
public:
    Configuration_Main_Change();
    ~Configuration_Main_Change();
    Configuration_Main_Change(const Configuration_Main_Change&) = delete;
    Configuration_Main_Change& operator=(const Configuration_Main_Change&) = delete;
};
bool Configuration_Main_Change_Open();
bool Configuration_Main_Fields_Waiting();
// A main window's change is made and not yet sent in this field.
bool Configuration_Main_Field(int index);
// The fields sent by a main window's write that the ECU now holds are no
// longer waiting.
void Configuration_Main_Fields_Sent();
// Inside a main window's change: the field is the change's even when its
// value stays (a reference written again as it is), so the write carries the
// ECU's own values of the window's edits beside it.
void Configuration_Main_Take_Field(int index);
// An edit already on its way to the ECU (sent at once, its write waiting or
// queued) counts as a main window's change from now: a write that carries a
// main window's change carries it too, never the ECU's value in its place.
void Configuration_Main_Field_On_Its_Way(int index);
template <typename T>
void Configuration_Main_Take(T Configuration_Class::*taken)
{
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if constexpr (std::is_same_v<decltype(field), T Configuration_Class::*>)
            if (field == taken)
                Configuration_Main_Take_Field(i);
    });
}

// The window's edits (every ECU field the record holds other than the ECU,
// except the main window's changes) put aside: the record holds the ECU's
// value there until Configuration_Edits_Back puts each back where the record
// still holds the ECU's. One set aside at a time; true when any was.
bool Configuration_Set_Aside_Edits();
bool Configuration_Edits_Back();
bool Configuration_Edits_Aside();
// A main window's write of everything runs: from Configuration_Set_Aside_Edits
// to Configuration_Edits_Back, whether or not an edit was put aside. What a
// window keeps outside the record (the lambda corrector's controls) stays out.
bool Configuration_Main_Write_Open();

// Empties the car and user strings.
void Car_Data_Clear();

// The record back to a default-made Configuration_Class.
void Configuration_Reset();

// An ECU work counter (minutes) as it is shown wherever it appears: hours with
// two decimals and the system's decimal separator.
QString Work_Hours_Text(int minutes);
