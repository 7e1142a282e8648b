#include "record/configuration_record.h"

#include "platform/state_reset.h"

#include <QLocale>

#include "record/read_bytes.h"

Configuration_Class Configuration;

namespace {

// A field added to the record is either held by the ECU (the list in the
// header) or the car file's alone: the size says one was added.
static_assert(sizeof(Configuration_Class) == 808 || sizeof(void*) != 8,
              "a new field of the record: add it to CONFIGURATION_ECU_FIELDS when the ECU holds it");

bool Record_Held_Known = false;
Configuration_Class Record_Held;

bool Inject_Num_Valid(int n)
{
    return n >= Inject_Num_Min && n <= Inject_Num_Max;
}

}  // namespace

Change_Notice& Configuration_Notice()
{
    static Change_Notice notice;
    return notice;
}

void Configuration_Changed()
{
    Configuration_Notice().Raise();
}

bool Configuration_Store_Inject_Num(int n, bool four_only)
{
    const bool valid = Inject_Num_Valid(n);
    if (four_only) {
        Configuration.Inject_Num = 4;
        return valid;
    }
    if (valid)
        Configuration.Inject_Num = n;
    else if (!Inject_Num_Valid(Configuration.Inject_Num))
        Configuration.Inject_Num = Inject_Num_Min;
    return valid;
}

bool Configuration_Set_Pressure_1_Bar(int value)
{
    if (value < Pressure_1_Bar_Min || value > Pressure_1_Bar_Max)
        return false;
    Configuration.Pressure_1_Bar = value;
    return true;
}

void Configuration_Reset()
{
    Configuration = Configuration_Class{};
    Forget_Read_Bytes();
    Record_Held_Known = false;
}

void Car_Data_Clear()
{
    Configuration_Class& c = Configuration;
    c.Car_Model.clear();
    c.Car_Engine.clear();
    c.Car_Jet.clear();
    c.Date_Mounting.clear();
    c.Date_Save.clear();
    c.User_Name.clear();
    c.User_Phone.clear();
    c.User_Address.clear();
    c.Car_Comments.clear();
}

QString Work_Hours_Text(int minutes)
{
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);  // fixed notation has no thousands
    return locale.toString(minutes / 60.0, 'f', 2);
}

void Configuration_Hold()
{
    Record_Held = Configuration;
    Record_Held_Known = true;
}

bool Configuration_Held_Known()
{
    return Record_Held_Known;
}

Configuration_Class& Configuration_Held()
{
    return Record_Held;
}

bool Configuration_Give_Back()
{
    bool changed = false;
    Configuration_For_Each_ECU_Field([&](auto field) { changed = Configuration_Give_Back_Field(field) || changed; });
    if (changed)
        Configuration_Changed();
    return changed;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("record/configuration_record", Unit, Configuration);
ZELMAR_STATE_START_VALUES("record/configuration_record held", Unit, Record_Held_Known, Record_Held);
