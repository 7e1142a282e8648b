/*
 * Holds the single global configuration record and the routines that reset it, give it defaults
 * and guard its cylinder count and pressure reference. Configuration_Default fills the general
 * fields and delegates the injector timing and the later-firmware fields. The results depend on
 * the link state, mainly ECU_Version, Save_Map_Packed and ECU_Connected, so these must be current
 * before a call. Where a page exists, some routines also switch its controls.
 */
#include "config/configuration_record.h"

#include <QLocale>

#include "config/configuration_extended_defaults.h"
#include "config/configuration_types_apply.h"
#include "config/configuration_view.h"
#include "config/rpm_depend.h"
#include "frame/view_steps.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/value_codecs.h"
#include "config/type_tables.h"
#include "platform/state_reset.h"

Configuration_Class Configuration;

namespace {

bool Inject_Num_Valid(int n)
{
    return n >= Inject_Num_Min && n <= Inject_Num_Max;
}

// Firmware below 4.00 and the 5.xx line drive four cylinders only.
bool Four_Cylinder_Firmware()
{
    // Derived from the common limit function, so the version ranges are not repeated here.
    return Inject_Num_Max_For(ECU_Version) == 4;
}

}  // namespace

Change_Notice& Configuration_Notice()
{
    // A local static is built on first use, so a subscriber gets a finished object even while
    // other globals are still being constructed.
    static Change_Notice notice;
    return notice;
}

void Configuration_Changed()
{
    // No other function of this unit calls this directly, so code that changes the record
    // announces it itself.
    Configuration_Notice().Raise();
}

void Configuration_Default()
{
    Configuration_Class& c = Configuration;
    // The bytes remembered from reading no longer describe the record once the defaults replace
    // its values.
    Forget_Read_Bytes();
    // While connected the identity belongs to the ECU.
    if (!ECU_Connected) {
        c.Program_Name = QStringLiteral("Kestra");
        c.Program_Version.clear();
        c.Program_Date.clear();
        c.Work_Gas = 0;
        c.Work_Petrol = 0;
    }
    c.PG_Temper = 40;
    c.PG_Pressure = 3;
    c.PG_RPM = 1000;
    c.PG_Time = 20;
    c.PG_Delay = 5;
    c.PG_Preheating = true;
    c.GP_Buzzer = true;
    c.GP_Pressure = 5;
    c.GP_Time = 10;
    c.Inf_Diff_Press = 30;
    c.Sup_Diff_Press = 10;
    c.Inf_Coll_Press_Big = 20;
    c.Inf_Coll_Press = 20;
    c.Sup_Coll_Press = 4;
    c.Inf_Temp_Gas = 10;
    c.Sup_Temp_Gas = 40;
    c.Inf_Lambda = 0;
    c.Sup_Lambda = 250;
    c.RPM_Source = List_Name_Of(3, RPM_Source_List);
    c.Check_Sensors = true;
    c.Sensor_OFF = false;
    c.Save_Map = false;
    // The same two defaults as in Check_Period_Save_Map: 242 is the packed form, 100 the plain
    // one. Change them together.
    c.Period_Save_Map = Save_Map_Packed ? 242 : 100;
    c.SaveMap_TempVap = 50;
    c.Polarity_Pulse = false;
    c.NoSequentInject = false;
    c.MonoInject = false;
    c.Inject_Range = 32;

    // For the type Inject_Type_Another this writes the timing. For a listed type it sets only the
    // accelerator and the page's controls, which is why the timing is written separately below.
    Configuration_Default_Inject();
    // A listed injector type's own timing: the show keeps what the record holds.
    if (const int type = List_Index_Of(c.Inject_Type, Inject_Type_List); type != Inject_Type_Another) {
        Inject_Type_Timing(type);
        c.Inject_Accelerator = 10;
    }
    c.Pressure_1_Bar = Pressure_1_Bar_Default;
    // Must follow the clearing of NoSequentInject and MonoInject above, because the petrol filter
    // default reads them.
    CFG_Extended_Defaults();
    if (RPM_Depend_On)
        RPM_Depend_Reset();
    Configuration_View* view = CFG_View();
    // The page is tested first; without one the lambda defaults hook is not run.
    if (view && view->Lambda_Button_Enabled())
        Run_Hook(View_Steps.Lambda_Set_Defaults);
}

void Configuration_Default_Inject()
{
    Configuration_Class& c = Configuration;
    if (List_Index_Of(c.Inject_Type, Inject_Type_List) == Inject_Type_Another) {
        c.Inject_Start = 5000;
        c.Inject_Start_2 = 5000;
        // Both give 50 % at 14.29 kHz: a 2 MHz tick below 4.00, 16 MHz from it.
        const bool fast_tick = ECU_Version >= Firmware_Fast_Tick;
        // The period grows eightfold with the tick, 140 to 1120, and 2 MHz / 140 equals 16 MHz /
        // 1120. The duty only doubles, 280 to 560; Inject_Type_Timing uses the same two factors.
        c.Inject_Duty = fast_tick ? 560 : 280;
        c.Inject_Period = fast_tick ? 1120 : 140;
    } else {
        if (Configuration_View* view = CFG_View()) {
            view->Inject_Auto_Controls_Enable(true);
            view->Inject_Auto_Gates();
        }
    }
    c.Inject_Accelerator = 10;
}

void Configuration_Initial_Types()
{
    Configuration_Class& c = Configuration;
    c.Inject_Type = List_Name_Of(1, Inject_Type_List);
    // A request only: on four-cylinder firmware the record gets 4 instead of 6.
    Configuration_Set_Inject_Num(6);
    c.Liambda_Type = List_Name_Of(1, Liambda_Type_List);
    // Derives the lambda scale from the type, so the type must be set first.
    Liambda_Type_Apply();
    c.Liambda_Sensor = true;

    c.Level_Type = Level_Type_Name_Of(1);
    // Taking the front of an empty list is undefined, so without boxes the level thresholds keep
    // their values.
    if (!Level_Sensor_Box_List.empty())
        Level_Box_To_Configuration(Level_Sensor_Box_List.front());
    c.Level_Low = true;
    c.Level_Sensitiv = 64;
    c.Level_Etalon = 1288;
}

bool Configuration_Set_Inject_Num(int n)
{
    // The answer tells whether n itself was in range, not whether it was stored: 6 on
    // four-cylinder firmware stores 4 and still returns true.
    const bool valid = Inject_Num_Valid(n);
    Configuration_View* view = CFG_View();
    if (Four_Cylinder_Firmware()) {
        Configuration.Inject_Num = 4;
        if (view)
            view->Inject_Num_Enable(false);
        return valid;
    }
    // A request of 9 leaves a stored 6 alone, while a stored 0 is replaced by the minimum of 4.
    if (valid)
        Configuration.Inject_Num = n;
    else if (!Inject_Num_Valid(Configuration.Inject_Num))
        Configuration.Inject_Num = Inject_Num_Min;
    if (view)
        view->Inject_Num_Enable(true);
    return valid;
}

bool Configuration_Set_Pressure_1_Bar(int value)
{
    // A refused value leaves the stored pressure reference unchanged.
    if (value < Pressure_1_Bar_Min || value > Pressure_1_Bar_Max)
        return false;
    Configuration.Pressure_1_Bar = value;
    return true;
}

void Configuration_Reset()
{
    // Unlike Configuration_Default this replaces the whole record, so car and owner texts and the
    // creation-time types go as well.
    Configuration = Configuration_Class{};
    Forget_Read_Bytes();
}

QString Work_Hours_Text(int minutes)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // fixed notation has no thousands
    // Dividing by 60.0 keeps the fraction: 90 minutes give 1.5 hours, shown with two decimals and
    // the system's decimal sign.
    return locale.toString(minutes / 60.0, 'f', 2);
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/configuration_record", Unit,
    Configuration);
