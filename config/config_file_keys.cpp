/*
 * Carries the configuration record into the key store of a car file and back. One table ties each
 * base key to a field and to the rules for reading and writing it; the extended, grid, lambda and
 * error keys are handed to their own units. Lookups answer through shared variables (Key_Value,
 * Key_Int, Key_Bool), which hold good only until the next lookup. Reading depends on its order:
 * the program's identity sets the firmware flags, then the sensor scale is read, then the
 * remaining keys. The car's and owner's strings come in through a reader of their own.
 */
#include "config/config_file_keys.h"

#include <array>

#include "config/car_file_ranges.h"
#include "config/config_file_hooks.h"
#include "config/extended_params_keys.h"
#include "frame/program_profile.h"
#include "record/config_file_state.h"
#include "config/configuration_defaults.h"
#include "record/configuration_record.h"
#include "config/configuration_view.h"
#include "record/type_tables.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "config/rpm_depend.h"
#include "config/rpm_depend_keys.h"
#include "frame/view_steps.h"
#include "link/firmware_gates.h"
#include "link/identification.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/value_codecs.h"

namespace {

using C = Configuration_Class;

// How a base key is read back; Not_Here keys are read by another reader.
enum class Read_Rule { Not_Here, Plain, RPM_Source, Inject_Type, Liambda_Type, Level_Type, Inject_Num, Pressure_1_Bar };
// What the writer does beyond storing the field's text: Program_Name and Comments change the
// value, Preheating_Remark changes the remark, and Car_ID and Inject_Accelerator can leave the row
// out.
enum class Write_Rule { Plain, Program_Name, Preheating_Remark, Car_ID, Inject_Accelerator, Comments };

// One key of the file tied to one field of the record. Exactly one of Text, Number and Flag may be
// set, which the three makers below see to. Value_Text and Read_Row ask for Number and Flag and
// take Text for what is left, so a row with none set would go through a null member pointer.
struct Key_Row {
    const char* Key;
    const char* Remark;
    QString C::*Text = nullptr;
    int C::*Number = nullptr;
    bool C::*Flag = nullptr;
    Read_Rule Read = Read_Rule::Not_Here;
    Write_Rule Write = Write_Rule::Plain;
};

// A text row is Not_Here unless it names a rule, while numbers and flags default to Plain. The
// program's and the car's strings rely on this: they have readers of their own, and a general read
// must not touch them.
constexpr Key_Row Text(const char* key, QString C::*field, const char* remark, Read_Rule read = Read_Rule::Not_Here,
                       Write_Rule write = Write_Rule::Plain)
{
    return Key_Row{key, remark, field, nullptr, nullptr, read, write};
}
constexpr Key_Row Number(const char* key, int C::*field, const char* remark, Read_Rule read = Read_Rule::Plain,
                         Write_Rule write = Write_Rule::Plain)
{
    return Key_Row{key, remark, nullptr, field, nullptr, read, write};
}
constexpr Key_Row Flag(const char* key, bool C::*field, const char* remark, Read_Rule read = Read_Rule::Plain,
                       Write_Rule write = Write_Rule::Plain)
{
    return Key_Row{key, remark, nullptr, nullptr, field, read, write};
}

constexpr auto No = Read_Rule::Not_Here;

// The base keys in the order they are written; the order is the file format.
const std::array<Key_Row, 65> Base_Keys{{
    Text("Program_Name", &C::Program_Name, "Program_Name_Rem", No, Write_Rule::Program_Name),
    Text("Program_Version", &C::Program_Version, "Program_Version_Rem"),
    Text("Program_Date", &C::Program_Date, "Program_Date_Rem"),
    Number("Work_Gas", &C::Work_Gas, "Work_Gas_Rem", No),
    Number("Work_Petrol", &C::Work_Petrol, "Work_Petrol_Rem", No),
    Number("PG_Temper", &C::PG_Temper, "PG_Temper_Rem"),
    Number("PG_Pressure", &C::PG_Pressure, "PG_Pressure_Rem"),
    Number("PG_RPM", &C::PG_RPM, "PG_RPM_Rem"),
    Number("PG_Time", &C::PG_Time, "PG_Time_Rem"),
    Number("PG_Delay", &C::PG_Delay, "PG_Delay_Rem"),
    Flag("PG_Preheating", &C::PG_Preheating, "PG_Preheating_Rem", Read_Rule::Plain, Write_Rule::Preheating_Remark),
    Flag("GP_Buzzer", &C::GP_Buzzer, "GP_Buzzer_Rem"),
    Number("GP_Pressure", &C::GP_Pressure, "GP_Pressure_Rem"),
    Number("GP_Time", &C::GP_Time, "GP_Time_Rem"),
    Flag("GP_RPM_Temp", &C::GP_RPM_Temp, "GP_RPM_Temp_Rem", No),
    Number("GP_RPM_Petrol", &C::GP_RPM_Petrol, "GP_RPM_Petrol_Rem", No),
    Number("GP_RPM_Gas", &C::GP_RPM_Gas, "GP_RPM_Gas_Rem", No),
    Number("Inf_Diff_Press", &C::Inf_Diff_Press, "Inf_Diff_Press_Rem"),
    Number("Sup_Diff_Press", &C::Sup_Diff_Press, "Sup_Diff_Press_Rem"),
    Number("Inf_Coll_Press_Big", &C::Inf_Coll_Press_Big, "Inf_Coll_Press_Big_Rem"),
    Number("Inf_Coll_Press", &C::Inf_Coll_Press, "Inf_Coll_Press_Small_Rem"),
    Number("Sup_Coll_Press", &C::Sup_Coll_Press, "Sup_Coll_Press_Rem"),
    Number("Inf_Temp_Gas", &C::Inf_Temp_Gas, "Inf_Temp_Gas_Rem"),
    Number("Sup_Temp_Gas", &C::Sup_Temp_Gas, "Sup_Temp_Gas_Rem"),
    Number("Inf_Lambda", &C::Inf_Lambda, "Inf_Lambda_Rem"),
    Number("Sup_Lambda", &C::Sup_Lambda, "Sup_Lambda_Rem"),
    Text("RPM_Source", &C::RPM_Source, "RPM_Source_Rem", Read_Rule::RPM_Source),
    Flag("Check_Sensors", &C::Check_Sensors, "Check_Sensors_Rem"),
    Flag("Sensor_OFF", &C::Sensor_OFF, "Sensor_OFF_Rem"),
    Flag("Save_Map", &C::Save_Map, "Save_Map_Rem"),
    Number("Period_Save_Map", &C::Period_Save_Map, "Period_Save_Map_Rem"),
    Number("SaveMap_TempVap", &C::SaveMap_TempVap, "SaveMap_TempVap_Rem"),
    Flag("Polarity_Pulse", &C::Polarity_Pulse, "Polarity_Pulse_Rem"),
    Flag("MonoInject", &C::MonoInject, "MonoInjection_Rem"),
    Flag("NoSequentInject", &C::NoSequentInject, "NoSequentInjection_Rem"),
    Text("Inject_Type", &C::Inject_Type, "Inject_Type_Rem", Read_Rule::Inject_Type),
    Number("Inject_Num", &C::Inject_Num, "Inject_Num_Rem", Read_Rule::Inject_Num),
    Number("Inject_Range", &C::Inject_Range, "Inject_Range_Rem"),
    Number("Inject_Start", &C::Inject_Start, "Inject_Start_Rem"),
    Number("Inject_Duty", &C::Inject_Duty, "Inject_Duty_Rem"),
    Number("Inject_Period", &C::Inject_Period, "Inject_Period_Rem"),
    Number("Inject_Accelerator", &C::Inject_Accelerator, "Inject_Accelerator_Rem", Read_Rule::Plain,
           Write_Rule::Inject_Accelerator),
    Number("Pressure_1_Bar", &C::Pressure_1_Bar, "Pressure_1_Bar_Rem", Read_Rule::Pressure_1_Bar),
    Text("Liambda_Type", &C::Liambda_Type, "Liambda_Type_Rem", Read_Rule::Liambda_Type),
    Flag("Liambda_Sensor", &C::Liambda_Sensor, "Liambda_Sensor_Rem"),
    Text("Level_Type", &C::Level_Type, "Level_Type_Rem", Read_Rule::Level_Type),
    Flag("Level_Invert", &C::Level_Invert, "Level_Invert_Rem"),
    Number("Level_Sensitiv", &C::Level_Sensitiv, "Level_Sensitiv_Rem"),
    Flag("Level_90", &C::Level_90, "Level_90_Rem"),
    Flag("Level_Low", &C::Level_Low, "Level_Low_Rem"),
    Number("Level1", &C::Level1, "Level1_Rem"),
    Number("Level2", &C::Level2, "Level2_Rem"),
    Number("Level3", &C::Level3, "Level3_Rem"),
    Number("Level4", &C::Level4, "Level4_Rem"),
    Number("Level5", &C::Level5, "Level5_Rem"),
    Number("Car_ID", &C::Car_ID, "Car_ID_Rem", No, Write_Rule::Car_ID),
    Text("Car_Model", &C::Car_Model, "Car_Model_Rem"),
    Text("Car_Engine", &C::Car_Engine, "Car_Engine_Rem"),
    Text("Car_Jet", &C::Car_Jet, "Car_Jet_Rem"),
    Text("Date_Mounting", &C::Date_Mounting, "Date_Mounting_Rem"),
    Text("User_Name", &C::User_Name, "User_Name_Rem"),
    Text("User_Phone", &C::User_Phone, "User_Phone_Rem"),
    Text("User_Address", &C::User_Address, "User_Address_Rem"),
    Text("Car_Comments", &C::Car_Comments, "Car_Comments_Rem", No, Write_Rule::Comments),
    Text("Date_Save", &C::Date_Save, "Date_Save_Rem"),
}};

QString Key_Name(const Key_Row& row)
{
    return QString::fromLatin1(row.Key);
}

// The text under which a row's field is stored, taken from the record given and not from the
// global one. It can run a lookup of its own for the program name, so a caller must not count on
// Key_Value afterwards.
QString Value_Text(const Key_Row& row, const Configuration_Class& c)
{
    if (row.Number)
        return QString::number(c.*row.Number);
    if (row.Flag)
        return Bool_Text(c.*row.Flag);
    if (row.Write == Write_Rule::Comments)
        return Car_Comments_To_File(c.*row.Text);
    // The record names the model by its display name ("Kestra" becomes
    // "Kestra 4"). A file that names the same model keeps its name as it
    // spells it; any other gets the display name, which loads as it was saved.
    if (row.Write == Write_Rule::Program_Name) {
        const QString shown = ECU_Display_Name(c.*row.Text);
        // The lookup sees the store as it is before this row is set, so the file's spelling
        // survives only when its old keys are still there. With "Kestra" in the store and "Kestra
        // 4" in the record, both show as "Kestra 4" and "Kestra" is written again.
        if (Key_Find(Key_Name(row)) && ECU_Display_Name(Key_Value) == shown)
            return Key_Value;
        return shown;
    }
    return c.*row.Text;
}

// Moves one key from the store into the global record. A key that is missing, or a number or flag
// that cannot be read, leaves the field as it was, so a file with few keys changes only those
// fields.
void Read_Row(const Key_Row& row)
{
    Configuration_Class& c = Configuration;
    const QString key = Key_Name(row);
    if (row.Flag) {
        if (Key_Read_Bool(key))
            c.*row.Flag = Key_Bool;
        return;
    }
    if (row.Number) {
        if (!Key_Read_Int(key))
            return;
        // The injector number and the sensor scale go through their setters; other numbers are
        // stored after Car_File_Clamp, which gets the member pointer to tell which field the value
        // is for.
        if (row.Read == Read_Rule::Inject_Num)
            Configuration_Set_Inject_Num(Key_Int);
        else if (row.Read == Read_Rule::Pressure_1_Bar)
            Configuration_Set_Pressure_1_Bar(Key_Int);
        else
            c.*row.Number = Car_File_Clamp(row.Number, Key_Int);
        return;
    }
    if (!Key_Find(key))
        return;
    // A type name that is not in its list leaves the field as it was.
    QString& field = c.*row.Text;
    switch (row.Read) {
    case Read_Rule::RPM_Source:
        field = List_Name_From_Key(Key_Value, RPM_Source_List, field);
        break;
    case Read_Rule::Inject_Type:
        field = List_Name_From_Key(Key_Value, Inject_Type_List, field);
        break;
    case Read_Rule::Liambda_Type:
        field = List_Name_From_Key(Key_Value, Liambda_Type_List, field);
        break;
    case Read_Rule::Level_Type:
        field = Level_Type_From_Key(Key_Value);
        break;
    default:
        field = Key_Value;
        break;
    }
}

// False while no configuration window is bound, so the lambda keys are then neither read nor
// written.
bool Lambda_Button_On()
{
    const Configuration_View* view = CFG_View();
    return view && view->Lambda_Button_Enabled();
}

// Unlike Read_Row, a missing key gives an empty text here, so nothing of the previous file stays
// behind.
QString Text_Or_Empty(const QString& key)
{
    return Key_Find(key) ? Key_Value : QString();
}

}  // namespace

// Turns each line break into the pair 0x1D 0x1A, so no CR or LF is left in the value. CR LF counts
// as one break, and so does a CR or LF alone: "a", CR LF, "b", LF gives "a", pair, "b", pair. Text
// already in this form passes unchanged, which matters because the record can hold it converted
// and Value_Text converts again on saving.
QString Car_Comments_To_File(const QString& comments)
{
    // A memo line break is CR LF on Windows, so every break is written as the
    // pair there, whichever form it has here.
    const QString line_break = QString(QChar(0x1D)) + QChar(0x1A);
    QString out;
    out.reserve(comments.size() + 8);
    for (qsizetype i = 0; i < comments.size(); ++i) {
        const QChar c = comments[i];
        if (c == QLatin1Char('\r')) {
            out += line_break;
            if (i + 1 < comments.size() && comments[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += line_break;
        } else {
            out += c;
        }
    }
    return out;
}

// The way back, with LF as the only line break in the result. The pair gives one break and either
// half alone gives one too, so 0x1D 0x1A 0x1A becomes two breaks, not three.
QString Car_Comments_From_File(const QString& stored)
{
    QString text;
    text.reserve(stored.size());
    for (qsizetype i = 0; i < stored.size(); ++i) {
        const QChar c = stored[i];
        if (c == QChar(0x1D)) {
            text += QLatin1Char('\n');
            if (i + 1 < stored.size() && stored[i + 1] == QChar(0x1A))
                ++i;
        } else if (c == QChar(0x1A)) {
            text += QLatin1Char('\n');
        } else {
            text += c;
        }
    }
    return text;
}

// The record keeps the comments in their file form, the same form Configuration_Read_Car_Keys
// brings in from a file. Car_Comments_From_File turns them back into lines.
void Store_Car_Comments(const QString& memo_text)
{
    Configuration.Car_Comments = Car_Comments_To_File(memo_text);
}

void Remove_Error_Entries()
{
    // Runs from the end down, because each removal moves the later entries up by one and an upward
    // walk would skip the entry after it.
    for (qsizetype i = Key_List.size() - 1; i >= 0; --i) {
        const QString& key = Key_List[i];
        const QString value = Value_List.value(i);
        // As written ("Total error 3"), or as the reader splits that key at its blank.
        const bool written = key.startsWith(QLatin1String("Total error "), Qt::CaseInsensitive);
        // The length is tested before the seventh character is looked at. "error 3" has seven
        // characters with a digit last and is removed; a TOTAL entry holding "error log" has a
        // letter there and stays.
        const bool read_back = key.compare(QLatin1String("TOTAL"), Qt::CaseInsensitive) == 0 &&
                               value.startsWith(QLatin1String("error "), Qt::CaseInsensitive) &&
                               value.size() > 6 && value[6].isDigit();
        if (!written && !read_back)
            continue;
        Key_Remove_At(i);
    }
}

// Puts the whole record c into the store, which can be another record than the global one. A null
// grid leaves out the grid's keys. A row that is skipped is not removed: an entry already in the
// store under that key stays as the loop found it.
void Configuration_Write_Keys(const Configuration_Class& c, const RPM_Depend_Grid* grid)
{
    // The identifier is written only when the firmware is at least Firmware_Car_Name and a car
    // number is set.
    const bool with_car_id = ECU_Version >= Firmware_Car_Name && Car_Num_Set;
    const bool with_accelerator = Current_Profile().Writes_Inject_Accelerator;
    for (const Key_Row& row : Base_Keys) {
        if (row.Write == Write_Rule::Car_ID && !with_car_id)
            continue;
        if (row.Write == Write_Rule::Inject_Accelerator && !with_accelerator)
            continue;
        QString remark = Lang_Lookup(QString::fromLatin1(row.Remark));
        if (row.Write == Write_Rule::Preheating_Remark)
            remark += QStringLiteral(" < 5");
        Key_Set(Key_Name(row), Value_Text(row, c), remark);
    }
    CFG_Ext_Write_Keys(c);
    if (RPM_Depend_On && grid)
        RPM_Depend_Write_Keys(*grid);
    if (Lambda_Button_On() && View_Steps.Lambda_Write_Keys)
        View_Steps.Lambda_Write_Keys(c);
    // The error writer numbers its entries from 1 each time; entries of an
    // earlier save with more errors would otherwise stay behind.
    Remove_Error_Entries();
    CFG_Write_Error_Keys();
}

// Writes a single base key from the global record, with the value and remark the full writer would
// give it. The conditions on Car_ID and Inject_Accelerator are not asked here, so they are up to
// the caller. The name must match in case too; one that is not in the table changes nothing and
// gives false.
bool Configuration_Write_Base_Key(const QString& key)
{
    for (const Key_Row& row : Base_Keys) {
        if (Key_Name(row) != key)
            continue;
        QString remark = Lang_Lookup(QString::fromLatin1(row.Remark));
        if (row.Write == Write_Rule::Preheating_Remark)
            remark += QStringLiteral(" < 5");
        Key_Set(key, Value_Text(row, Configuration), remark);
        return true;
    }
    return false;
}

// Tells a car file from any other key file by its keys alone, whatever their values. One base key
// is enough, and so is one point key, so a file that holds nothing but calibration points counts
// as well.
bool Configuration_Store_Has_Known_Key()
{
    for (const Key_Row& row : Base_Keys)
        if (Key_Position(Key_List, Key_Name(row)) >= 0)
            return true;
    for (const QString& key : Key_List)
        if (key.startsWith(QLatin1String("GAS_POINT_")) || key.startsWith(QLatin1String("PETROL_POINT_")))
            return true;
    return false;
}

// Takes the firmware's identity and working hours from the file, but only offline: with an ECU
// connected, its own stay in the record, and the flags set from them stay too.
void Configuration_Read_Program_Keys()
{
    if (ECU_Connected)
        return;
    Configuration_Class& c = Configuration;
    c.Program_Name = Text_Or_Empty(QStringLiteral("Program_Name"));
    c.Program_Version = Text_Or_Empty(QStringLiteral("Program_Version"));
    c.Program_Date = Text_Or_Empty(QStringLiteral("Program_Date"));
    // A file loaded offline sets the page up for the firmware it came from
    // (the gates follow the load). The lambda pair is filed under the names of
    // that firmware's gas feature, so that one flag is needed before the keys
    // are read: with the last file's, a CNG file read after a petrol-only one
    // (or the reverse) would lose the pair.
    Parse_ECU_Version();
    // ECU_Version has to be the loaded file's by now, which is why the strings are stored and
    // parsed first. A version equal to Firmware_Early_Set_Last still takes the early gates.
    const Firmware_Gates gates =
        ECU_Version > Firmware_Early_Set_Last ? Gates_By_Version(ECU_Version) : Early_Firmware_Gates(ECU_Version);
    // Only the two flags that the key readers need are set here. RPM_Depend_Small is optional in
    // the gates: a version that leaves it open keeps the present setting.
    CNG_On = gates.CNG;
    // The grid's size likewise: the small fixed grid of the last file's
    // firmware would cut a larger grid of this one's.
    if (gates.RPM_Depend_Small)
        RPM_Depend_Small = *gates.RPM_Depend_Small;
    // Hours missing from the file become 0 instead of staying at those of the file before.
    c.Work_Gas = Key_Read_Int(QStringLiteral("Work_Gas")) ? Key_Int : 0;
    c.Work_Petrol = Key_Read_Int(QStringLiteral("Work_Petrol")) ? Key_Int : 0;
    Show_Work_Hours();
}

void Configuration_Read_Keys()
{
    // The bytes read from the ECU stay: each stands for the values it was
    // read as, so a file's other value encodes anew, and a load dropped unsent
    // leaves the ECU's own bytes for the next write.
    Configuration_Read_Program_Keys();
    // The sensor scale first: the pressures' ranges depend on it.
    for (const Key_Row& row : Base_Keys)
        if (row.Read == Read_Rule::Pressure_1_Bar)
            Read_Row(row);
    // The sensor scale comes by again in this pass and gets the same number from the same store.
    // The Not_Here rows are left to the program and car readers.
    for (const Key_Row& row : Base_Keys)
        if (row.Read != Read_Rule::Not_Here)
            Read_Row(row);
    CFG_Ext_Read_Keys();
    // The grid's size flag was set by Configuration_Read_Program_Keys, so the grid cannot be read
    // before it.
    RPM_Depend_Read_Keys();
    // The names of the lambda pair depend on CNG_On, so this too must follow the program keys.
    if (Lambda_Button_On())
        Run_Hook(View_Steps.Lambda_Read_Keys);
}

// Reads what belongs to the single car and its owner. A missing text key leaves its field alone,
// so a caller that wants nothing left from the last car clears the strings first; the identifier
// is replaced in every case.
void Configuration_Read_Car_Keys()
{
    Configuration_Class& c = Configuration;
    // An identifier the ECU's word cannot hold is none.
    const bool id_read = Key_Read_Int(QStringLiteral("Car_ID")) && Key_Int >= 0 && Key_Int <= 0xFFFF;
    // 0xFFFF is both the highest number accepted and the mark for no identifier. A file with 70000
    // or -1 gives 0xFFFF, and so does one without the key, while 1200 is kept.
    c.Car_ID = id_read ? Key_Int : 0xFFFF;
    c.Car_ID_Given = true;
    const std::pair<const char*, QString C::*> texts[] = {
        {"Car_Model", &C::Car_Model},         {"Car_Engine", &C::Car_Engine}, {"Car_Jet", &C::Car_Jet},
        {"Date_Save", &C::Date_Save},         {"Date_Mounting", &C::Date_Mounting},
        {"User_Name", &C::User_Name},         {"User_Phone", &C::User_Phone},
        {"User_Address", &C::User_Address},   {"Car_Comments", &C::Car_Comments},
    };
    for (const auto& [key, field] : texts)
        if (Key_Find(QString::fromLatin1(key)))
            c.*field = Key_Value;
}

// The texts a search looks through: those Configuration_Read_Car_Keys reads, without the comments.
// The list is static, so the reference stays good after the return.
const QStringList& Car_Search_Keys()
{
    static const QStringList keys{
        QStringLiteral("Car_Model"), QStringLiteral("Car_Engine"),   QStringLiteral("Car_Jet"),
        QStringLiteral("Date_Save"), QStringLiteral("Date_Mounting"), QStringLiteral("User_Name"),
        QStringLiteral("User_Phone"), QStringLiteral("User_Address"),
    };
    return keys;
}

// Searches the file now in the store, not the record. Only the beginning of a value counts, in any
// case of letters: "tur" finds "Turbo 16V" but not "16V Turbo". An empty text matches as soon as
// one of the keys exists, since every string starts with it.
bool Configuration_Find_Text(const QString& text)
{
    const QString wanted = text.toUpper();
    for (const QString& key : Car_Search_Keys())
        if (Key_Find(key) && Key_Value.toUpper().startsWith(wanted))
            return true;
    return false;
}
