/*
 * Checks that a car file keeps a configuration through saving and loading, mostly by filling the
 * shared Configuration record, saving it, wiping it, loading it and comparing. The state is
 * global: the record, the firmware version, the CNG_On flag, the open key list and the paths in
 * Settings and CFG_Load_Path, so each test sets what it relies on before it calls the save or the
 * load. Further tests write files by hand to fix what happens to foreign, missing, unusable and
 * duplicate keys. Several compare whole files byte by byte, so key order, padding and remarks
 * count as much as values.
 */
#include "car_files_fixture.h"
#include <QRegularExpression>
#include <algorithm>

#include "config/calibration_curve_rules.h"
#include "record/calibration_curve.h"
#include "config/extended_params_keys.h"

#include "config/acb_adjust.h"
#include "config/calibration_keys.h"
#include "config/config_file_keys.h"
#include "frame/language.h"
#include "link/firmware_gates.h"
#include "link/identification.h"
#include "link/block_decoders.h"
#include "link/param_encoders.h"
#include "link/value_codecs.h"
#include "link/live_status.h"
#include "support/test_files.h"

namespace {

using test_support::Read_Bytes;
using test_support::Write_Bytes;

// The macro has to expand to a string literal, since QStringLiteral accepts nothing else.
const QString Fixtures = QStringLiteral(CAR_FILES_FIXTURES);

// Every field the base keys carry and this unit reads back (GP_RPM_Temp,
// GP_RPM_Petrol and GP_RPM_Gas belong to the extended reader), one a line.
std::string Dump(const Configuration_Class& c)
{
    QStringList out;
    const std::pair<const char*, int> ints[] = {
        {"Work_Gas", c.Work_Gas},         {"Work_Petrol", c.Work_Petrol},     {"PG_Temper", c.PG_Temper},
        {"PG_Pressure", c.PG_Pressure},   {"PG_RPM", c.PG_RPM},               {"PG_Time", c.PG_Time},
        {"PG_Delay", c.PG_Delay},         {"GP_Pressure", c.GP_Pressure},     {"GP_Time", c.GP_Time},
        {"Inf_Diff_Press", c.Inf_Diff_Press}, {"Sup_Diff_Press", c.Sup_Diff_Press},
        {"Inf_Coll_Press_Big", c.Inf_Coll_Press_Big}, {"Inf_Coll_Press", c.Inf_Coll_Press},
        {"Sup_Coll_Press", c.Sup_Coll_Press}, {"Inf_Temp_Gas", c.Inf_Temp_Gas}, {"Sup_Temp_Gas", c.Sup_Temp_Gas},
        {"Inf_Lambda", c.Inf_Lambda},     {"Sup_Lambda", c.Sup_Lambda},       {"Period_Save_Map", c.Period_Save_Map},
        {"SaveMap_TempVap", c.SaveMap_TempVap}, {"Inject_Num", c.Inject_Num}, {"Inject_Range", c.Inject_Range},
        {"Inject_Start", c.Inject_Start}, {"Inject_Duty", c.Inject_Duty},     {"Inject_Period", c.Inject_Period},
        {"Inject_Accelerator", c.Inject_Accelerator}, {"Pressure_1_Bar", c.Pressure_1_Bar},
        {"Level_Sensitiv", c.Level_Sensitiv}, {"Level1", c.Level1}, {"Level2", c.Level2}, {"Level3", c.Level3},
        {"Level4", c.Level4},             {"Level5", c.Level5},               {"Car_ID", c.Car_ID},
    };
    for (const auto& [name, value] : ints)
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    const std::pair<const char*, bool> flags[] = {
        {"PG_Preheating", c.PG_Preheating}, {"GP_Buzzer", c.GP_Buzzer},       {"Check_Sensors", c.Check_Sensors},
        {"Sensor_OFF", c.Sensor_OFF},       {"Save_Map", c.Save_Map},         {"Polarity_Pulse", c.Polarity_Pulse},
        {"MonoInject", c.MonoInject},       {"NoSequentInject", c.NoSequentInject},
        {"Liambda_Sensor", c.Liambda_Sensor}, {"Level_Invert", c.Level_Invert}, {"Level_90", c.Level_90},
        {"Level_Low", c.Level_Low},
    };
    for (const auto& [name, value] : flags)
        out << QStringLiteral("%1=%2").arg(QLatin1String(name)).arg(value);
    const std::pair<const char*, QString> texts[] = {
        {"Program_Name", c.Program_Name}, {"Program_Version", c.Program_Version}, {"Program_Date", c.Program_Date},
        {"RPM_Source", c.RPM_Source},     {"Inject_Type", c.Inject_Type},   {"Liambda_Type", c.Liambda_Type},
        {"Level_Type", c.Level_Type},     {"Car_Model", c.Car_Model},       {"Car_Engine", c.Car_Engine},
        {"Car_Jet", c.Car_Jet},           {"Date_Mounting", c.Date_Mounting}, {"User_Name", c.User_Name},
        {"User_Phone", c.User_Phone},     {"User_Address", c.User_Address}, {"Car_Comments", c.Car_Comments},
        {"Date_Save", c.Date_Save},
    };
    // Both texts go into one arg() call, so a value that itself holds "%1" or "%2" is not taken
    // for a placeholder, as it would be with chained calls.
    for (const auto& [name, value] : texts)
        out << QStringLiteral("%1=%2").arg(QLatin1String(name), value);
    // One field a line lets a failed comparison point at the field that differs instead of showing
    // two long strings.
    return out.join(QLatin1Char('\n')).toStdString();
}

// A record unlike the defaults in every keyed field, within each field's range
// and negative where a field may be.
void Fill_Unusual(bool cng)
{
    // The global record is changed in place, and fields without a line here keep what they held.
    // Callers that need a known start reset the record first.
    Configuration_Class& c = Configuration;
    c.Program_Name = QStringLiteral("ZKs6");
    c.Program_Version = QStringLiteral("4.52");
    c.Program_Date = QStringLiteral("2011.02.03");
    c.Work_Gas = 1234;
    c.Work_Petrol = 56;
    c.PG_Temper = 7;
    c.PG_Pressure = 7;
    c.PG_RPM = 1300;
    c.PG_Time = 33;
    c.PG_Delay = 9;
    c.PG_Preheating = false;
    c.GP_Buzzer = false;
    c.GP_Pressure = 2;
    c.GP_Time = 17;
    c.Inf_Diff_Press = 25;
    c.Sup_Diff_Press = 12;
    c.Inf_Coll_Press_Big = 35;
    c.Inf_Coll_Press = -40;
    c.Sup_Coll_Press = 6;
    c.Inf_Temp_Gas = 15;
    c.Sup_Temp_Gas = 55;
    c.Inf_Lambda = 5;
    c.Sup_Lambda = 300;
    // List fields take their text from the list itself, because the reader drops a name it does
    // not find there and the field would come back as its default.
    c.RPM_Source = List_Name_Of(2, RPM_Source_List);
    c.Check_Sensors = false;
    c.Sensor_OFF = true;
    c.Save_Map = true;
    c.Period_Save_Map = 242;
    c.SaveMap_TempVap = 45;
    c.Polarity_Pulse = true;
    c.MonoInject = true;
    c.NoSequentInject = true;
    c.Inject_Type = List_Name_Of(Inject_Type_Another, Inject_Type_List);
    c.Inject_Num = 6;
    c.Inject_Range = 24;
    c.Inject_Start = 4100;
    c.Inject_Duty = 560;
    c.Inject_Period = 1120;
    c.Inject_Accelerator = 15;
    c.Pressure_1_Bar = 1735;
    c.Liambda_Type = List_Name_Of(3, Liambda_Type_List);
    c.Liambda_Sensor = false;
    c.Level_Type = Level_Type_Name_Of(3);
    c.Level_Invert = true;
    c.Level_Sensitiv = 80;
    c.Level_90 = true;
    c.Level_Low = false;
    c.Level1 = 100;
    c.Level2 = 200;
    c.Level3 = 300;
    c.Level4 = 400;
    c.Level5 = 1023;
    c.Car_ID = 1904;
    // Braces enclose the remark that follows a value in the file. These three values hold a
    // matched pair, a lone opening one and a leading closing one, so a reader that cut at the
    // first brace would lose text.
    c.Car_Model = QStringLiteral("VW {Golf} IV");
    c.Car_Engine = QStringLiteral("1.6 {");
    c.Car_Jet = QStringLiteral("}2,1");
    c.Date_Mounting = QStringLiteral("01.02.2011");
    c.User_Name = QString::fromUtf8("Иван Петров");
    c.User_Phone = QStringLiteral("+7 (900) 123-45-67");
    c.User_Address = QStringLiteral("Kyiv, 1 {flat 2}");
    // The characters 0x1D 0x1A are what the writer puts in place of a line break. Having them in
    // the record already lets the comment come back exactly as it was; a real line break would
    // return changed.
    c.Car_Comments = QStringLiteral("first {line}") + QChar(0x1D) + QChar(0x1A) + QStringLiteral("second } line");
    c.Date_Save = QStringLiteral("03.02.2011");
    CNG_On = cng;
}

TEST_F(Car_Files_Test, DefaultsWriteTheGoldenFile)
{
    Defaults();
    ECU_Version = 450;
    Car_Num_Set = true;
    // 0xFFFF is the "none" value, the same one the reader gives a file without a Car_ID.
    Configuration.Car_ID = 0xFFFF;
    CLB_Set_Points_Count(true);
    // The curve's points are written to the car file too, so they must hold their defaults for the
    // bytes to match.
    CLB_Default_Points();
    Settings->CFG_File_Name = QStringLiteral("GOLDEN.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QByteArray written = Read_Bytes(Cfg_Path(QStringLiteral("GOLDEN.cfg")));
    const QByteArray golden = Read_Bytes(Fixtures + QStringLiteral("/defaults.cfg"));
    // An empty fixture fails here under its own check and is not mistaken for a difference in the
    // writer's output.
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(written, golden) << written.toStdString();
}

TEST_F(Car_Files_Test, EveryBaseKeyRoundTrips)
{
    // Both values of the flag are tried because some keys change their names with it.
    for (const bool cng : {false, true}) {
        SCOPED_TRACE(cng ? "CNG" : "LPG");
        ECU_Version = 452;
        Fill_Unusual(cng);
        Car_Num_Set = true;
        Settings->CFG_File_Name = QStringLiteral("TRIP.cfg");
        // Taken before the save, so a save that altered the record would show up as well as a bad
        // load.
        const std::string before = Dump(Configuration);
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);

        // The record is wiped and then set to defaults. A key that is not written or not read then
        // shows its default in the dump, which differs from the unusual value saved.
        Configuration = Configuration_Class{};
        Defaults();
        CFG_Load_Path = Cfg_Path(QStringLiteral("TRIP.cfg"));
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(Dump(Configuration), before);
    }
}

// A value read from the ECU goes to the car file as the page shows it; the
// bytes read are no part of the file, so a load sends the value as its own
// encoding, the same as before the ECU's bytes were kept.
TEST_F(Car_Files_Test, ValuesReadFromTheECUTravelAsShownAndLoadEncodedAsBefore)
{
    ECU_Version = 452;
    Configuration.Pressure_1_Bar = Pressure_1_Bar_Default;
    // The two bytes make 0x0051, which the page shows as 3. The encoder below sends the high byte
    // first, so the same value appears there as 0x00, 0x51.
    Decode_Param_Pair('B', 0x51, 0x00, nullptr);  // low byte first: 0.30 bar and a bit
    Decode_Param_Pair(0xA3, 9, 127, nullptr);     // 99 % and a bit
    ASSERT_EQ(Configuration.PG_Pressure, 3);
    ASSERT_EQ(Configuration.Inject_Corr_Factor, 99);
    // Encodes from the current record and returns the second and third bytes of the triple, so the
    // same call before and after the load shows whether the ECU's own bytes are still in use.
    const auto sent = [](Param_Encoder_Id id) {
        Param_Triple t;
        EXPECT_EQ(Param_Encode(id, Encode_Inputs{}, t), Encode_Status::OK);
        return std::pair{t.B2, t.B3};
    };
    // Before the load the bytes go back just as they were read, although 3 and 99 alone would
    // encode differently.
    EXPECT_EQ(sent(Param_Encoder_Id::Send_PG_Pressure), std::pair(std::uint8_t(0x00), std::uint8_t(0x51)));
    EXPECT_EQ(sent(Param_Encoder_Id::Send_Inject_Corr), std::pair(std::uint8_t(9), std::uint8_t(127)));

    Car_Num_Set = true;
    Settings->CFG_File_Name = QStringLiteral("READ.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    CFG_Load_Path = Cfg_Path(QStringLiteral("READ.cfg"));
    ASSERT_TRUE(Configuration_Load_File());
    EXPECT_EQ(Configuration.PG_Pressure, 3);
    EXPECT_EQ(Configuration.Inject_Corr_Factor, 99);
    // The file holds just the shown 3, so the bytes now come from converting that number and the
    // 0x51 read earlier is gone.
    EXPECT_EQ(sent(Param_Encoder_Id::Send_PG_Pressure),
              std::pair(std::uint8_t(0x00), static_cast<std::uint8_t>(Pressure_To_Raw(10, 3))));
    // The last byte falls from 127 to 126: 126 is what 99 encodes to, while 127 was the ECU's own
    // byte that also reads as 99.
    EXPECT_EQ(sent(Param_Encoder_Id::Send_Inject_Corr), std::pair(std::uint8_t(9), std::uint8_t(126)));
}

// The car file as a whole: base and extended keys through one save and one load.
TEST_F(Car_Files_Test, ExtendedKeysTravelWithTheCarFile)
{
    for (const bool cng : {false, true}) {
        SCOPED_TRACE(cng ? "CNG" : "LPG");
        ECU_Version = 452;
        CNG_On = cng;
        Fill_Unusual(cng);
        Configuration_Class& c = Configuration;
        if (!cng) {
            // The lambda pair's names follow the firmware's gas feature: 4.52
            // has it, 4.02 not.
            ECU_Version = 402;
            // The text must change along with the number, because an offline load takes the
            // firmware version from the file's Program_Version.
            c.Program_Version = QStringLiteral("4.02");
        }
        c.RPM_Sensitiv = 155;
        c.Supp_CollPress = 80;
        c.Infl_CollPress_S0 = -15;
        c.Infl_CollPress_B3 = 25;
        c.Supp_Lambda = 30;
        c.Infl_Lambda = 20;
        c.Petrol_Filter_Factor = 7;
        c.GP_RPM_Petrol = 3800;
        Car_Num_Set = true;
        Settings->CFG_File_Name = QStringLiteral("TRIPX.cfg");
        // This has to be a copy. The name c is a reference to the global record, which is wiped
        // before the comparison.
        const Configuration_Class before = c;
        const std::string base_before = Dump(c);
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        const QByteArray file = test_support::Read_Bytes(Cfg_Path(QStringLiteral("TRIPX.cfg")));
        // The leading line break ties the key to the start of a line, so the same letters inside
        // another key or a remark do not count.
        EXPECT_TRUE(file.contains("\r\nInfl_CollPress_S0 "));
        // With CNG the lambda pair is filed as Supp_Power and Infl_Power, so the key must be there
        // in the one pass and absent in the other.
        EXPECT_EQ(file.contains("\r\nSupp_Power "), cng);

        Configuration = Configuration_Class{};
        Defaults();
        CFG_Load_Path = Cfg_Path(QStringLiteral("TRIPX.cfg"));
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(Dump(Configuration), base_before);
        EXPECT_EQ(Configuration.RPM_Sensitiv, before.RPM_Sensitiv);
        EXPECT_EQ(Configuration.Supp_CollPress, before.Supp_CollPress);
        EXPECT_EQ(Configuration.Infl_CollPress_S0, before.Infl_CollPress_S0);
        EXPECT_EQ(Configuration.Infl_CollPress_B3, before.Infl_CollPress_B3);
        EXPECT_EQ(Configuration.Supp_Lambda, before.Supp_Lambda);
        EXPECT_EQ(Configuration.Infl_Lambda, before.Infl_Lambda);
        EXPECT_EQ(Configuration.Petrol_Filter_Factor, before.Petrol_Filter_Factor);
        EXPECT_EQ(Configuration.GP_RPM_Petrol, before.GP_RPM_Petrol);
    }
    // The flag is global and the last pass left it on.
    CNG_On = false;
}

// The program as it starts with the settings naming a car file: the record,
// the firmware gates, the curve and the injection factors as the start-up
// leaves them, from the file when it is there.
void Start_As_The_Program()
{
    Configuration = Configuration_Class{};
    // No version is known at the start, so whatever version is in force later comes from the file.
    ECU_Version = 0;
    Configuration_Default();
    Configuration_Initial_Types();
    Configuration_Load_Start_File();
    Check_Version_Gates();
    CLB_Init_Curve();
    // The factors are reset before the file is tried, so when it is missing they stay at the reset
    // values and do not carry over from an earlier state.
    ADJ_Reset_Factors();
    if (Key_File_Load(Join_Path(Settings->CFG_File_Path, Settings->CFG_File_Name))) {
        ADJ_Read_Factors();
        // The key list is shared, so it is released once the factors have been read.
        Key_File_Close();
    }
}

// A record an ECU of that firmware could hold, every field away from its
// default: base and extended keys, the curve of the firmware's point count
// and both MAP tables.
void Unusual_Record_Of(const char* version, const char* name)
{
    Configuration_Default();
    Configuration_Initial_Types();
    Configuration.Program_Name = QString::fromLatin1(name);
    Configuration.Program_Version = QString::fromLatin1(version);
    // The version text is parsed before the gates are checked, since the gates depend on the
    // parsed number. Fill_Unusual then receives CNG_On as its argument and so leaves the flag as
    // it stood.
    Parse_ECU_Version();
    Check_Version_Gates();
    Fill_Unusual(CNG_On);
    // The name as the identification leaves it: the display name of the model.
    Configuration.Program_Name = QString::fromLatin1(name);
    // Fill_Unusual wrote 4.52 over the version, so it is set and parsed a second time. Without
    // this every state would be saved as a 4.52 file.
    Configuration.Program_Version = QString::fromLatin1(version);
    Parse_ECU_Version();
    // Fill_Unusual stored 6 directly; the setter brings it to what the firmware allows. A load
    // uses the setter too and turns 6 into 4 for firmware such as 5.10, so a raw 6 would make the
    // second file differ from the first.
    Configuration_Set_Inject_Num(6);
    Configuration_Class& c = Configuration;
    c.GP_RPM_Temp = true;
    c.GP_RPM_Petrol = 3800;
    c.GP_RPM_Gas = 3300;
    c.RPM_Sensitiv = 155;
    c.RPM_Filter = 15;
    c.RPM_AutoFilter = false;
    c.SaveMap_RPM_From = 1700;
    c.SaveMap_RPM_To = 3300;
    c.RPM_CollPress_1 = 900;
    c.RPM_CollPress_2 = 1400;
    c.RPM_CollPress_3 = 2800;
    c.Supp_CollPress = 80;
    c.Infl_CollPress_B0 = 25;
    c.Infl_CollPress_S0 = -15;
    c.Infl_CollPress_B1 = 5;
    c.Infl_CollPress_S1 = -5;
    c.Infl_CollPress_B2 = 35;
    c.Infl_CollPress_S2 = 45;
    c.Infl_CollPress_B3 = 25;
    c.Infl_CollPress_S3 = -35;
    c.Supp_DiffPress = 120;
    c.Infl_DiffPress_B = 15;
    c.Infl_DiffPress_S = -25;
    c.Supp_TempGas = 55;
    c.Infl_TempGas_B = 12;
    c.Infl_TempGas_S = -12;
    c.Supp_Lambda = 30;
    c.Infl_Lambda = 20;
    c.LPG_on = false;
    c.CNG_Variator = true;
    c.Petrol_Filter = 1500;
    c.Petrol_Filter_ON = false;
    c.Petrol_Pass_ON = true;
    c.PG_Preheating_ms = 12;
    c.GP_TempVap = 25;
    c.Inject_Auto = false;
    c.Inject_AutoTempGas = 35;
    c.Auto_Corr_MAP = true;
    c.GP_Link = true;
    c.RPM_Virtual = true;
    c.Inject_PMC = true;
    c.Inject_SC = true;
    c.Inject_Corr = true;
    c.Inject_Corr_Count = 60;
    c.Inject_Corr_Factor = 90;
    c.PG_Petrol_Valve = true;
    c.PG_GAS_Accident = false;
    c.MAZDA_ON_Inject = true;
    c.MAZDA_Factor_Inject = 80;
    c.GAS_Accident_Count = 3;
    c.GP_Pressure_High = 35;
    c.GP_RPM_Petrol_Idle_ON = true;
    c.GP_RPM_Petrol_Idle = 1300;
    c.GP_Cut_Off_Mode_Time_ON = true;
    c.GP_Cut_Off_Mode_Time = 25;
    c.Petrol_Filter_Factor = 7;
    // The last index is included, and the loop covers as many points as the firmware's curve has.
    // Point 0 gets 1003 and 1501, point 1 gets 3753 and 4832, so no two points are equal and a
    // swap would show.
    for (int i = 0; i <= CLB_Last_Point; ++i) {
        const auto k = static_cast<std::size_t>(i);
        CLB_Petrol_Point[k] = 1003 + 2750 * i;
        CLB_Gas_Point[k] = 1501 + 3331 * i;
    }
    // Every third cell is filled, with different values in the two tables: cell 0 gets 111 and 97,
    // cell 3 gets 114 and 103. The cells between keep what they held.
    for (std::size_t n = 0; n < MAP_Points_Gas.size(); n += 3) {
        MAP_Points_Gas[n] = static_cast<std::int32_t>(111 + n);
        MAP_Points_Petrol[n] = static_cast<std::int32_t>(97 + 2 * n);
    }
}

// Save, load, save: the second file has the bytes of the first, whether the
// load is the Load button's or the next start's, over the file or beside it.
TEST_F(Car_Files_Test, A_Saved_File_Loads_And_Saves_Again_As_The_Same_Bytes)
{
    const QString every_key_file = Fixtures + QStringLiteral("/every_key.cfg");
    const struct {
        const char* name;
        // Each state is built by its own function, which returns nothing because an ASSERT inside
        // needs that. A failing ASSERT there leaves just that function, and the loop goes on to
        // the save.
        std::function<void()> make;
    } states[] = {
        {"offline defaults", [] { Start_As_The_Program(); }},
        {"chain 2.20", [] { Unusual_Record_Of("2.20", "Kestra 4"); }},
        {"script 2.30", [] { Unusual_Record_Of("2.30", "Kestra 4"); }},
        {"script 2.58", [] { Unusual_Record_Of("2.58", "Kestra 6"); }},
        {"script 4.02", [] { Unusual_Record_Of("4.02", "ZA rivozo 4"); }},
        {"script 4.52 with CNG", [] { Unusual_Record_Of("4.52", "ZA rivozo 6"); }},
        {"script 5.10", [] { Unusual_Record_Of("5.10", "ZA rivozo 8"); }},
        {"script 6.50", [] { Unusual_Record_Of("6.50", "Unknow"); }},
        {"script 8.50", [] { Unusual_Record_Of("8.50", "Kestra 4"); }},
        {"a file with every key, loaded", [&] {
             CFG_Load_Path = every_key_file;
             ASSERT_TRUE(Configuration_Load_File());
         }},
    };
    Settings->Save_Load_Data = true;
    Car_Num_Set = true;
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        // This must come before the state is built. The offline state reads the file if it exists,
        // and a save merges into an existing file, so keys of the previous state would otherwise
        // end up in this one.
        QFile::remove(Cfg_Path(QStringLiteral("TRIP.cfg")));
        Settings->CFG_File_Name = QStringLiteral("TRIP.cfg");
        state.make();
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        const QByteArray first = Read_Bytes(Cfg_Path(QStringLiteral("TRIP.cfg")));

        // The Load button, then a save beside it.
        Unusual_Record_Of("2.58", "Kestra 6");
        // The record was just filled with 2.58 values, so anything the load fails to replace
        // reaches the second file and breaks the comparison.
        CFG_Load_Path = Cfg_Path(QStringLiteral("TRIP.cfg"));
        ASSERT_TRUE(Configuration_Load_File());
        Settings->CFG_File_Name = QStringLiteral("TRIP2.cfg");
        // The second file has to start from nothing as the first did, otherwise the key order of
        // an earlier pass would be kept.
        QFile::remove(Cfg_Path(QStringLiteral("TRIP2.cfg")));
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        EXPECT_EQ(Read_Bytes(Cfg_Path(QStringLiteral("TRIP2.cfg"))).toStdString(), first.toStdString());

        // The next start reads it; the save goes over it.
        Settings->CFG_File_Name = QStringLiteral("TRIP.cfg");
        // The file name is put back first, because the start reads the file that the settings
        // name.
        Start_As_The_Program();
        // This save meets its own keys in the file and has to replace them where they stand,
        // neither appending nor moving any.
        ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        EXPECT_EQ(Read_Bytes(Cfg_Path(QStringLiteral("TRIP.cfg"))).toStdString(), first.toStdString());
    }
    CNG_On = false;
}

TEST_F(Car_Files_Test, CommentLineBreaksStayOnOneLine)
{
    Defaults();
    // Both kinds of line break are used, since each has to become the same pair of characters.
    Configuration.Car_Comments = QStringLiteral("one\r\ntwo\nthree");
    Settings->CFG_File_Name = QStringLiteral("NOTE.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QByteArray bytes = Read_Bytes(Cfg_Path(QStringLiteral("NOTE.cfg")));
    EXPECT_TRUE(bytes.contains(QByteArray("one\x1D\x1Atwo\x1D\x1Athree {Comments}\r\n")));

    // Emptied so that the text checked below can have come from the file and not from the record.
    Configuration.Car_Comments.clear();
    CFG_Load_Path = Cfg_Path(QStringLiteral("NOTE.cfg"));
    ASSERT_TRUE(Configuration_Load_File());
    // The load does not turn the pair back into line breaks; the record keeps the two characters.
    EXPECT_EQ(Configuration.Car_Comments, QStringLiteral("one\x1D\x1Atwo\x1D\x1Athree"));
}

TEST_F(Car_Files_Test, ForeignKeysKeepTheirPlace)
{
    // Known and foreign keys alternate, so a save that moved either kind would change the order
    // checked below.
    Write_Bytes(Cfg_Path(QStringLiteral("OLD.cfg")),
                "Foreign_First      keep me {mine}\r\n"
                "PG_Temper          25 {old remark}\r\n"
                "Foreign_Middle     {x} {y}\r\n"
                "Car_Model          Lada {Car model}\r\n");
    Defaults();
    Configuration.Car_Model = QStringLiteral("Niva");
    Settings->CFG_File_Name = QStringLiteral("OLD.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);

    ASSERT_TRUE(Key_File_Load(Cfg_Path(QStringLiteral("OLD.cfg"))));
    // Indexes up to 10 are read below, so a shorter list has to stop the test here.
    ASSERT_GE(Key_List.size(), 11);
    // The list holds keys in upper case, whatever their spelling in the file, and values without
    // their remarks.
    EXPECT_EQ(Key_List[0], QStringLiteral("FOREIGN_FIRST"));
    EXPECT_EQ(Value_List[0], QStringLiteral("keep me"));
    EXPECT_EQ(Key_List[1], QStringLiteral("PG_TEMPER"));
    // The file's 25 gives way to the default 40 in the same place.
    EXPECT_EQ(Value_List[1], QStringLiteral("40"));
    EXPECT_EQ(Key_List[2], QStringLiteral("FOREIGN_MIDDLE"));
    EXPECT_EQ(Key_List[3], QStringLiteral("CAR_MODEL"));
    EXPECT_EQ(Value_List[3], QStringLiteral("Niva"));
    // Keys the file lacked follow in writing order: the six factors first.
    EXPECT_EQ(Key_List[4], QStringLiteral("ACB_INJECT_FACTOR1"));
    // The six factors take indexes 4 to 9, which puts the first program key at 10.
    EXPECT_EQ(Key_List[10], QStringLiteral("PROGRAM_NAME"));
    EXPECT_EQ(Key_List.count(QStringLiteral("PG_TEMPER")), 1);
    Key_File_Close();
    const QByteArray bytes = Read_Bytes(Cfg_Path(QStringLiteral("OLD.cfg")));
    // Checked on the raw bytes, because a line with two pairs of braces could be split into value
    // and remark in more than one way and come back altered.
    EXPECT_TRUE(bytes.contains("Foreign_Middle     {x} {y}\r\n")) << bytes.toStdString();
}

TEST_F(Car_Files_Test, ErrorEntriesAreReplacedOnEachSave)
{
    Defaults();
    Settings->CFG_File_Name = QStringLiteral("ERR.cfg");
    ErrPress_Flags = 0x11;  // both pressure sensors
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    ErrPress_Flags = 0x01;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    // Saved again with the same flag, since a save that only appended would now leave the entry
    // twice.
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);

    const QByteArray whole = Read_Bytes(Cfg_Path(QStringLiteral("ERR.cfg")));
    // The error entries stand ahead of the calibration's keys, so the file is cut there to check
    // that the entry ends the part before them.
    const QByteArray bytes = whole.left(whole.indexOf("Gas_Point_0 "));  // the calibration's keys follow
    EXPECT_EQ(whole.count("Total error"), 1) << whole.toStdString();
    EXPECT_TRUE(bytes.endsWith("Total error 1      Vaporizer pressure sensor - fatal error {ErrPress 01}\r\n"))
        << bytes.toStdString();
    // With no error left the save must still remove the old entry, even though it has no new one
    // to write.
    ErrPress_Flags = 0;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    EXPECT_FALSE(Read_Bytes(Cfg_Path(QStringLiteral("ERR.cfg"))).contains("Total error"));
}

TEST_F(Car_Files_Test, ReaderKeepsFieldsForMissingOrUnusableValues)
{
    Defaults();
    // A copy taken ahead of the load, so the checks compare with the fields as they stood and not
    // with fixed defaults.
    const Configuration_Class start = Configuration;
    // Each line fails in its own way: no number, a number beyond a 32-bit int, no truth value,
    // names outside their lists, numbers out of range. The oddly spelled "tRuE" is the exception
    // and must be accepted, as letter case does not matter.
    Write_Bytes(Cfg_Path(QStringLiteral("ODD.cfg")),
                "PG_Temper          warm {}\r\n"
                "PG_Pressure        99999999999 {}\r\n"
                "GP_Buzzer          maybe {}\r\n"
                "Sensor_OFF         tRuE {}\r\n"
                "Inject_Type        NO SUCH INJECTOR {}\r\n"
                "RPM_Source         nowhere {}\r\n"
                "Liambda_Type       0 - 9 V {}\r\n"
                "Level_Type         NO LEVEL {}\r\n"
                "Pressure_1_Bar     10 {}\r\n"
                "Inject_Num         12 {}\r\n"
                "GP_RPM_Petrol      6000 {}\r\n");
    CFG_Load_Path = Cfg_Path(QStringLiteral("ODD.cfg"));
    // Unusable values do not make the load fail; each is passed over by itself.
    ASSERT_TRUE(Configuration_Load_File());
    const Configuration_Class& c = Configuration;
    EXPECT_EQ(c.PG_Temper, start.PG_Temper);
    EXPECT_EQ(c.PG_Pressure, start.PG_Pressure);
    EXPECT_EQ(c.GP_Buzzer, start.GP_Buzzer);
    EXPECT_TRUE(c.Sensor_OFF);
    EXPECT_EQ(c.Inject_Type, start.Inject_Type);
    EXPECT_EQ(c.RPM_Source, start.RPM_Source);
    EXPECT_EQ(c.Liambda_Type, start.Liambda_Type);
    EXPECT_EQ(c.Level_Type, start.Level_Type);
    EXPECT_EQ(c.Pressure_1_Bar, start.Pressure_1_Bar);
    EXPECT_EQ(c.Inject_Num, start.Inject_Num);
    EXPECT_EQ(c.GP_RPM_Petrol, 6000);  // taken by the extended keys' reader
    // Missing program keys are emptied or zeroed, a missing Car_ID is "none".
    EXPECT_EQ(c.Program_Name, QString());
    // A missing program key does not keep the old value, unlike the unusable settings above.
    EXPECT_EQ(c.Work_Gas, 0);
    EXPECT_EQ(c.Car_ID, 0xFFFF);
}

TEST_F(Car_Files_Test, CylinderCountGoesThroughItsSetter)
{
    const struct {
        const char* version;
        int cylinders;
    } cases[] = {{"2.50", 4}, {"5.10", 4}, {"4.30", 6}};
    for (const auto& c : cases) {
        // The program keys set the firmware from the file.
        Write_Bytes(Cfg_Path(QStringLiteral("SIX.cfg")),
                    QByteArray("Program_Version    ") + c.version + " {}\r\nInject_Num         6 {}\r\n");
        CFG_Load_Path = Cfg_Path(QStringLiteral("SIX.cfg"));
        // The start value 5 is none of the expected results, so a load that skipped the key would
        // be seen.
        Configuration.Inject_Num = 5;
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(Configuration.Inject_Num, c.cylinders) << c.version;
    }
}

TEST_F(Car_Files_Test, ProgramKeysAreLeftAloneWhileConnected)
{
    Write_Bytes(Cfg_Path(QStringLiteral("P.cfg")), "Program_Name       ZKs4 {}\r\nWork_Gas           7 {}\r\n");
    Configuration.Program_Name = QStringLiteral("Live");
    Configuration.Work_Gas = 99;
    // The firmware version is taken from the file only when no ECU is there.
    Configuration.Program_Version = QStringLiteral("4.50");
    ECU_Version = 450;
    ECU_Connected = true;
    // The list stays open for both reads, so the connection flag is the one thing that differs
    // between them.
    ASSERT_TRUE(Key_File_Load(Cfg_Path(QStringLiteral("P.cfg"))));
    Configuration_Read_Program_Keys();
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("Live"));
    EXPECT_EQ(Configuration.Work_Gas, 99);
    EXPECT_EQ(ECU_Version, 450);
    ECU_Connected = false;
    Configuration_Read_Program_Keys();
    EXPECT_EQ(Configuration.Program_Name, QStringLiteral("ZKs4"));
    EXPECT_EQ(Configuration.Work_Gas, 7);
    EXPECT_EQ(ECU_Version, 0);  // the file has no version
    Key_File_Close();
}

TEST_F(Car_Files_Test, LambdaPairIsReadUnderTheNamesOfTheFilesFirmware)
{
    // Offline, after a file of the other gas feature was open: the pair must
    // come from the keys the file's own firmware writes.
    const struct {
        // Each file carries both pairs of names, and the pair its firmware does not use holds 1
        // and 2. Reading under the wrong names would therefore give 1 instead of 1250 or 125.
        const char* name;
        const char* bytes;
        bool cng_before;
        bool cng_after;
        int supp;
    } cases[] = {
        {"CNG file after a petrol-only one",
         "Program_Version    4.48 {}\r\nSupp_Power         1250 {}\r\nInfl_Power         35 {}\r\n"
         "Supp_Lambda        1 {}\r\nInfl_Lambda        2 {}\r\n",
         false, true, 1250},
        {"petrol-only file after a CNG one",
         "Program_Version    4.02 {}\r\nSupp_Lambda        125 {}\r\nInfl_Lambda        35 {}\r\n"
         "Supp_Power         1 {}\r\nInfl_Power         2 {}\r\n",
         true, false, 125},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Write_Bytes(Cfg_Path(QStringLiteral("L.cfg")), c.bytes);
        ECU_Connected = false;
        // The flag starts opposite to what the file's version calls for, so it must be corrected
        // before the pair is read.
        CNG_On = c.cng_before;
        // Neither start value occurs in the files, so a pair that was not read at all is noticed
        // too.
        Configuration.Supp_Lambda = 250;
        Configuration.Infl_Lambda = 0;
        ASSERT_TRUE(Key_File_Load(Cfg_Path(QStringLiteral("L.cfg"))));
        Configuration_Read_Keys();
        Key_File_Close();
        EXPECT_EQ(CNG_On, c.cng_after);
        EXPECT_EQ(Configuration.Supp_Lambda, c.supp);
        EXPECT_EQ(Configuration.Infl_Lambda, 35);
    }
}

TEST_F(Car_Files_Test, FindTextMatchesTheStartOfCarAndUserValues)
{
    Write_Bytes(Cfg_Path(QStringLiteral("F.cfg")),
                "Car_Model          GOLF {Car model}\r\n"
                "User_Address       Abbey Road {Owner address}\r\n"
                "Car_Comments       golf course {Comments}\r\n");
    ASSERT_TRUE(Car_File_Load(Cfg_Path(QStringLiteral("F.cfg"))));
    // Matching ignores case and is tied to the start of the value: "abbey r" finds "Abbey Road"
    // but "road" does not.
    const struct {
        const char* text;
        bool found;
    } cases[] = {
        {"go", true},      {"GOLF", true},  {"golf ", false},  // longer than the value
        {"abbey r", true}, {"road", false}, {"golf c", false},  // comments are not searched
        {"F", false},                                          // nor the file name
    };
    for (const auto& c : cases)
        EXPECT_EQ(Configuration_Find_Text(QString::fromLatin1(c.text)), c.found) << c.text;
    Key_File_Close();
}

}  // namespace

namespace {

using Car_File_Remarks = Car_Files_Test;

// A remark says what its key holds, never a value: a count in the injector
// count's remark would contradict the file's own value beside it.
TEST_F(Car_File_Remarks, Of_The_Injector_Count_Name_No_Count_In_Either_Program)
{
    for (const Program_Profile* program : {&Program_Profile::Workshop(), &Program_Profile::Installer()}) {
        SCOPED_TRACE(program->Product_Name.toStdString());
        Set_Current_Profile(*program);
        Configuration.Inject_Num = 8;
        const QString path = Cfg_Path(QStringLiteral("EIGHT.cfg"));
        // The keys are written straight to an open key file instead of through a full save. The
        // language texts are loaded around the write because the remarks come from them.
        Key_File_Open(path);
        Lang_Load();
        Configuration_Write_Keys(Configuration, &RPM_Grid);
        Lang_Release();
        ASSERT_TRUE(Key_File_Save(path));
        ASSERT_TRUE(Key_File_Load(path));
        // The read leaves its results in the shared Key_Int and Key_Remark, which the next read
        // would overwrite.
        ASSERT_TRUE(Key_Read_Int(QStringLiteral("Inject_Num")));
        EXPECT_EQ(Key_Int, 8);
        // An empty remark would pass the digit check below without proving anything.
        EXPECT_FALSE(Key_Remark.isEmpty());
        EXPECT_FALSE(Key_Remark.contains(QRegularExpression(QStringLiteral("[0-9]")))) << Key_Remark.toStdString();
        Key_File_Close();
    }
}

}  // namespace

namespace {

using Foreign_Car_File = Car_Files_Test;

// A file another program wrote, saved here for the first time: keys keep
// their spelling, what the save does not write stays as it was, and the
// model's name stays as the file spells it.
TEST_F(Foreign_Car_File, First_Save_Rewrites_Nothing_It_Did_Not_Change)
{
    // None of these keys is one the save writes for a 4.52 file, including the lambda pair, which
    // goes under other names there. The last line has no remark, so the save must not add one.
    const QStringList untouched{
        Format_Key_Line(QStringLiteral("Supp_Lambda"), QStringLiteral("12"), QStringLiteral("theirs")),
        Format_Key_Line(QStringLiteral("Infl_Lambda"), QStringLiteral("3"), QStringLiteral("theirs")),
        Format_Key_Line(QStringLiteral("Their_Own_Key"), QStringLiteral("x y"), QStringLiteral("mine")),
        Format_Key_Line(QStringLiteral("lower_case_key"), QStringLiteral("5"), QString()),
    };
    QByteArray bytes = Format_Key_Line(QStringLiteral("Program_Name"), QStringLiteral("ZArivozo 4"), QStringLiteral("r"))
                           .toLatin1() + "\r\n";
    bytes += Format_Key_Line(QStringLiteral("Program_Version"), QStringLiteral("4.52"), QStringLiteral("r")).toLatin1() + "\r\n";
    for (const QString& line : untouched)
        bytes += line.toLatin1() + "\r\n";
    const QString path = Cfg_Path(QStringLiteral("FOREIGN.cfg"));
    test_support::Write_Bytes(path, bytes);

    CFG_Load_Path = path;
    ASSERT_TRUE(Configuration_Load_File());
    ASSERT_TRUE(CNG_On);  // the lambda pair is filed as Supp_Power and Infl_Power then
    Settings->CFG_File_Name = QStringLiteral("FOREIGN.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QByteArray saved = Read_Bytes(path);
    // Checked up to the opening brace, because the save may put its own remark after the value.
    // The name has to keep the file's "ZArivozo", without the blank that the program's own
    // spelling has.
    EXPECT_TRUE(saved.contains("Program_Name       ZArivozo 4 {")) << saved.toStdString();
    for (const QString& line : untouched)
        EXPECT_TRUE(saved.contains(line.toLatin1() + "\r\n")) << line.toStdString();
    EXPECT_TRUE(saved.contains("Supp_Power         "));
}

}  // namespace

namespace {

using Car_File_With_Duplicate_Keys = Car_Files_Test;

// A 2.20 file in which every key stands twice, the second time in another
// order (two files run together): each save after a load writes the same
// bytes, and so does a save after a save.
TEST_F(Car_File_With_Duplicate_Keys, Saves_The_Same_Bytes_Every_Time)
{
    Configuration.Program_Name = QStringLiteral("Kestra");
    Configuration.Program_Version = QStringLiteral("2.20");
    Parse_ECU_Version();
    Check_Version_Gates();
    CLB_Default_Points();
    // One map cell away from its default brings the map's keys into the comparison.
    MAP_Points_Gas[3] = 512;
    Car_Num_Set = true;
    const QString path = Cfg_Path(QStringLiteral("TWICE.cfg"));
    Settings->CFG_File_Name = QStringLiteral("TWICE.cfg");
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    const QByteArray once = Read_Bytes(path);
    QByteArrayList lines = once.split('\n');  // each still ends in its CR
    // The file ends in a line break, so the split yields an empty last piece, which would become a
    // blank line at the head of the reversed copy.
    lines.removeLast();
    std::reverse(lines.begin(), lines.end());
    // With two lines a and b the file becomes a, b, b, a. Each piece kept its CR, so joining with
    // LF restores the full line ends.
    test_support::Write_Bytes(path, once + lines.join('\n') + '\n');

    const auto load = [&path] {
        CFG_Load_Path = path;
        ASSERT_TRUE(Configuration_Load_File());
    };
    const auto save = [&path] {
        EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
        return Read_Bytes(path);
    };
    load();
    // The first save may tidy up the doubled keys, so its output and not the handmade file is the
    // measure for the later ones.
    const QByteArray first = save();
    EXPECT_EQ(save(), first);
    load();
    // A reload followed by a save must also reach the same bytes, which shows that the values
    // taken from doubled keys are stable.
    EXPECT_EQ(save(), first);
}

}  // namespace
