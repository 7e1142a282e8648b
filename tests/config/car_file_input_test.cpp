// What reaches the record from a car file and what leaves it for the file: the
// save after a live-data request, the lambda pair of a file read offline,
// numbers brought into their range, and car numbers the ECU cannot keep.
#include "car_files_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <climits>

#include "config/car_file_ranges.h"
#include "config/car_name.h"
#include "config/config_file_keys.h"
#include "config/config_file_transmit.h"
#include "config/extended_params_keys.h"
#include "link/block_decoders.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "support/log_capture.h"
#include "support/profile_scope.h"
#include "support/qt_wait.h"
#include "support/test_files.h"

namespace {

using test_support::Write_Bytes;
using C = Configuration_Class;

// ---- the car-file step after a live-data request ----

TEST_F(Car_Files_Test, LiveDataRequestSavesTheCarFileAfterTheReplyHandler)
{
    Defaults();
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Configuration.PG_RPM = 2300;
    Car_Num_Set = true;
    CFG_Unsaved = true;
    Request_Work_Data();
    // It may ask the user: inside the reply handler that would be a nested loop.
    EXPECT_FALSE(QFile::exists(Cfg_Path(QStringLiteral("AB123.cfg"))));
    ASSERT_TRUE(test_support::Wait_Until([this] { return QFile::exists(Cfg_Path(QStringLiteral("AB123.cfg"))); }));
    EXPECT_FALSE(CFG_Unsaved);
    EXPECT_TRUE(test_support::Read_Bytes(Cfg_Path(QStringLiteral("AB123.cfg"))).contains("\r\nPG_RPM             2300 {"));

    // Nothing sent since: the next requests leave the file alone.
    QFile::remove(Cfg_Path(QStringLiteral("AB123.cfg")));
    Request_Work_Data_Script();
    test_support::Pump_Events(20);
    EXPECT_FALSE(QFile::exists(Cfg_Path(QStringLiteral("AB123.cfg"))));
}

// The ECU takes the file's name only for a number typed anew whose file
// exists, while each change is sent at once, and then as a write of its own;
// the file is saved in every case.
TEST_F(Car_Files_Test, LiveDataStepNamesTheECUOnlyForANewNumberSentAtOnce)
{
    const struct {
        const char* name;
        int version;
        QString file;
        bool changed;       // Car_Num_Changed
        bool transmit_now;
        bool file_exists;
        std::uint8_t waiting;  // a request already queued
        bool written;          // the car name goes to the ECU
    } cases[] = {
        {"all hold, 2.20", 220, QStringLiteral("AB123.cfg"), true, true, true, 0, true},
        {"all hold, 2.19", 219, QStringLiteral("AB123.cfg"), true, true, true, 0, false},
        {"number not changed", 450, QStringLiteral("AB123.cfg"), false, true, true, 0, false},
        {"Transmit_Now off", 450, QStringLiteral("AB123.cfg"), true, false, true, 0, false},
        {"new file", 450, QStringLiteral("AB123.cfg"), true, true, false, 0, false},
        {"a request waits", 450, QStringLiteral("AB123.cfg"), true, true, true, Cmd_Receive_CFG, false},
        // 0xFF in Windows-1251 ends the name in the ECU: never written.
        {"name the ECU cannot keep", 450, QString::fromUtf8("Xя1.cfg"), true, true, true, 0, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        Defaults();
        capture.Texts.clear();
        ECU_Version = k.version;
        ECU_Connected = true;
        Settings->CFG_File_Name = k.file;
        Settings->Transmit_Now = k.transmit_now;
        QFile::remove(Cfg_Path(k.file));
        if (k.file_exists)
            Write_Bytes(Cfg_Path(k.file), "PG_RPM             1000 {}\r\n");
        Configuration.Car_Num = QStringLiteral("OLD1");
        Pending_Command = k.waiting;
        Transmit_Kind = Cmd_Transmit_CLB;
        Car_Name_Pos = 5;
        Car_Num_Set = true;
        Car_Num_Changed = k.changed;
        CFG_Unsaved = true;
        Configuration_Live_Request_Step();  // no view: the question answers Yes
        EXPECT_EQ(Pending_Command, k.written ? Cmd_Car_Name_Only : k.waiting);
        EXPECT_EQ(Transmit_Kind, Cmd_Transmit_CLB) << "no write follows the name";
        EXPECT_EQ(Configuration.Car_Num, k.written ? Strip_Ext(k.file) : QStringLiteral("OLD1"));
        if (k.written) {
            EXPECT_EQ(Car_Name_Pos, 0);
        }
        EXPECT_FALSE(CFG_Unsaved);
        EXPECT_FALSE(Car_Num_Changed);
        EXPECT_TRUE(QFile::exists(Cfg_Path(k.file)));
    }
    ECU_Connected = false;
}

// With no file chosen there is nothing to save into: the step says nothing,
// however often it runs, and the sent values stay unsaved.
TEST_F(Car_Files_Test, LiveDataStepWithoutAChosenFileIsSilent)
{
    for (const QString& name : {QStringLiteral("Default"), QString()}) {
        Defaults();
        capture.Texts.clear();
        Settings->CFG_File_Name = name;
        Car_Num_Set = true;
        CFG_Unsaved = true;
        for (int poll = 0; poll < 3; ++poll)
            Configuration_Live_Request_Step();
        EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join('\n').toStdString();
        EXPECT_TRUE(CFG_Unsaved);
    }
    EXPECT_TRUE(Tree().filter(QStringLiteral(".cfg"), Qt::CaseInsensitive).isEmpty());
}

// The car's file turned into something that cannot be read: the first save
// after a write is refused and told, the next polls neither try nor tell
// again (each try is one refusal in the log), and once something else is
// there, or another file is chosen, the save owed goes.
TEST_F(Car_Files_Test, LiveDataStepIntoAFileThatCannotBeReadTellsOnceAndStopsTrying)
{
    using test_support::Unreadable_Kind;
    for (const Unreadable_Kind kind :
         {Unreadable_Kind::Folder, Unreadable_Kind::Fifo, Unreadable_Kind::Oversized, Unreadable_Kind::Zero_Link}) {
        SCOPED_TRACE(test_support::Unreadable_Kind_Name(kind));
        Defaults();
        messages.clear();
        const QString path = Cfg_Path(QStringLiteral("AB123.cfg"));
        test_support::Make_Unreadable(path, kind);
        Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
        Car_Num_Set = true;
        Car_Num_Changed = false;
        CFG_Unsaved = true;
        int refusals = 0;
        {
            test_support::Log_Capture log;
            for (int poll = 0; poll < 5; ++poll)
                Configuration_Live_Request_Step();
            for (const QString& line : log.Lines)
                refusals += line.contains(QStringLiteral("not overwritten"));
        }
        EXPECT_EQ(refusals, 1);
        ASSERT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(QStringLiteral("nothing is saved into it"))) << messages[0].toStdString();
        EXPECT_TRUE(CFG_Unsaved);
        EXPECT_TRUE(Car_File_Saves_Held());

        // Readable again: the save owed goes into it.
        QDir(path).removeRecursively();
        QFile::remove(path);
        Write_Bytes(path, "PG_RPM             1000 {}\r\n");
        Configuration_Live_Request_Step();
        EXPECT_FALSE(CFG_Unsaved);
        EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
        EXPECT_TRUE(test_support::Read_Bytes(path).contains("Gas_Point_0"));
        QFile::remove(path);
    }

    // A link is read but never written through: a save that fails for any
    // reason is told once as well.
    Defaults();
    messages.clear();
    Write_Bytes(Cfg_Path(QStringLiteral("Real.cfg")), "PG_RPM             1000 {}\r\n");
    ASSERT_TRUE(QFile::link(Cfg_Path(QStringLiteral("Real.cfg")), Cfg_Path(QStringLiteral("EF789.cfg"))));
    Settings->CFG_File_Name = QStringLiteral("EF789.cfg");
    Car_Num_Set = true;
    CFG_Unsaved = true;
    for (int poll = 0; poll < 5; ++poll)
        Configuration_Live_Request_Step();
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
    EXPECT_TRUE(QFileInfo(Cfg_Path(QStringLiteral("EF789.cfg"))).isSymLink());
    EXPECT_TRUE(CFG_Unsaved);

    // Another file chosen: the hold is the old file's, the new one is saved.
    Defaults();
    messages.clear();
    test_support::Make_Unreadable(Cfg_Path(QStringLiteral("AB123.cfg")), Unreadable_Kind::Fifo);
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Car_Num_Set = true;
    CFG_Unsaved = true;
    Configuration_Live_Request_Step();
    Configuration_Live_Request_Step();
    EXPECT_EQ(messages.size(), 1);
    Settings->CFG_File_Name = QStringLiteral("CD456.cfg");
    Configuration_Live_Request_Step();
    EXPECT_FALSE(CFG_Unsaved);
    EXPECT_TRUE(QFile::exists(Cfg_Path(QStringLiteral("CD456.cfg"))));
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();
}

// A start file in which no key of a car file is found (another kind of text by
// the name) is told once the window shows; the saves after a write leave it as
// it is, and the user's own save, with that word seen, writes it.
TEST_F(Car_Files_Test, AStartFileWithNoKnownKeyIsToldAndOnlyTheUsersSaveGoesOverIt)
{
    Defaults();
    const QString path = Cfg_Path(QStringLiteral("AB123.cfg"));
    const QByteArray text = "Shopping list\r\nmilk 2\r\nbread 1\r\n";
    Write_Bytes(path, text);
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    EXPECT_FALSE(Configuration_Load_Start_File());
    EXPECT_TRUE(messages.isEmpty()) << "told when the window shows";
    Car_File_Tell_Waiting();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
    EXPECT_TRUE(messages[0].contains(QStringLiteral("holds no key of a car file"))) << messages[0].toStdString();

    Car_Num_Set = true;
    Car_Num_Changed = false;
    CFG_Unsaved = true;
    for (int poll = 0; poll < 3; ++poll)
        Configuration_Live_Request_Step();
    EXPECT_EQ(test_support::Read_Bytes(path), text);
    EXPECT_TRUE(CFG_Unsaved);
    EXPECT_EQ(messages.size(), 1) << messages.join('\n').toStdString();

    EXPECT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    EXPECT_TRUE(test_support::Read_Bytes(path).contains("Gas_Point_0"));
    EXPECT_FALSE(Car_File_Saves_Held());
}

// An editor's UTF-16 without a mark whose first line is Cyrillic is read as
// the text it holds, not as Windows-1251; a file chosen for a load in which no
// key of a car file is found is refused and names nothing.
TEST_F(Car_Files_Test, AUtf16StartFileIsReadAndALoadOfAFileWithoutKnownKeysIsRefused)
{
    Defaults();
    const QString text = QString::fromUtf8("Машина             Нива 21214 {}\r\nCar_Model          Нива {}\r\n"
                                           "PG_Temper          37 {}\r\n");
    QByteArray utf16;
    for (const QChar c : text)
        utf16.append(static_cast<char>(c.unicode() & 0xFF)).append(static_cast<char>(c.unicode() >> 8));
    Write_Bytes(Cfg_Path(QStringLiteral("AB123.cfg")), utf16);
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    EXPECT_TRUE(Configuration_Load_Start_File());
    EXPECT_EQ(Configuration.Car_Model, QString::fromUtf8("Нива"));
    EXPECT_EQ(Configuration.PG_Temper, 37);

    const QByteArray list = "Shopping list\r\nmilk 2\r\n";
    Write_Bytes(Cfg_Path(QStringLiteral("List.cfg")), list);
    CFG_Load_Path = Cfg_Path(QStringLiteral("List.cfg"));
    messages.clear();
    EXPECT_FALSE(Configuration_Load_Chosen([] {
        Settings->CFG_File_Name = QStringLiteral("List.cfg");
        return true;
    }));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("holds no key of a car file"))) << messages[0].toStdString();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_EQ(Configuration.PG_Temper, 37);
    EXPECT_EQ(test_support::Read_Bytes(Cfg_Path(QStringLiteral("List.cfg"))), list);
}

TEST_F(Car_Files_Test, LiveDataStepWaitsForTheOverwriteAnswer)
{
    Recording_Car_View view;
    view.answer_now = false;
    Car_File_Set_View(&view);
    Defaults();
    ECU_Version = 450;
    ECU_Connected = true;
    Settings->Transmit_Now = true;
    Write_Bytes(Cfg_Path(QStringLiteral("AB123.cfg")), "PG_RPM             1000 {}\r\n");
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    Configuration.Car_Num = QStringLiteral("OLD1");
    Car_Num_Set = true;
    Car_Num_Changed = true;
    CFG_Unsaved = true;
    Configuration_Live_Request_Step();
    Configuration_Live_Request_Step();  // the next request while the question is open
    EXPECT_EQ(view.questions.size(), 1);
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(test_support::Read_Bytes(Cfg_Path(QStringLiteral("AB123.cfg"))), "PG_RPM             1000 {}\r\n");
    EXPECT_TRUE(CFG_Unsaved);

    view.Answer_Later(Overwrite_Answer{});  // Yes
    EXPECT_FALSE(CFG_Unsaved);
    EXPECT_EQ(Pending_Command, Cmd_Car_Name_Only);
    EXPECT_EQ(Configuration.Car_Num, QStringLiteral("AB123"));
    Car_File_Set_View(nullptr);
    ECU_Connected = false;
}

// ---- the lambda pair of a file read offline ----

TEST_F(Car_Files_Test, OfflineLoadReadsTheLambdaPairOfTheFilesOwnFirmware)
{
    const QByteArray pair_keys = "Supp_Lambda        300 {}\r\nInfl_Lambda        7 {}\r\n"
                                 "Supp_Power         1250 {}\r\nInfl_Power         35 {}\r\n";
    const struct {
        const char* version;
        bool cng_before;  // the previous car's firmware
        int supp;
        int infl;
        bool cng_after;
    } cases[] = {
        {"4.52", false, 1250, 35, true},
        {"4.05", true, 300, 7, false},
        {"2.20", true, 300, 7, false},
    };
    Settings->Save_Load_Data = true;
    for (const auto& k : cases) {
        SCOPED_TRACE(k.version);
        Defaults();
        ECU_Connected = false;
        CNG_On = k.cng_before;
        Write_Bytes(Cfg_Path(QStringLiteral("PAIR.cfg")),
                    "Program_Name       ZKs6 {}\r\nProgram_Version    " + QByteArray(k.version) + " {}\r\n" + pair_keys);
        CFG_Load_Path = Cfg_Path(QStringLiteral("PAIR.cfg"));
        ASSERT_TRUE(Configuration_Load_File());
        EXPECT_EQ(Configuration.Supp_Lambda, k.supp);
        EXPECT_EQ(Configuration.Infl_Lambda, k.infl);
        EXPECT_EQ(CNG_On, k.cng_after);
    }
    CNG_On = false;
}

// ---- numbers brought into their range ----

// Every numeric key a car file holds, with the field it fills.
std::vector<std::pair<QString, int C::*>> Numeric_Keys()
{
    return {
        {"PG_Temper", &C::PG_Temper},         {"PG_Pressure", &C::PG_Pressure},
        {"PG_RPM", &C::PG_RPM},               {"PG_Time", &C::PG_Time},
        {"PG_Delay", &C::PG_Delay},           {"GP_Pressure", &C::GP_Pressure},
        {"GP_Time", &C::GP_Time},             {"GP_RPM_Petrol", &C::GP_RPM_Petrol},
        {"GP_RPM_Gas", &C::GP_RPM_Gas},       {"Inf_Diff_Press", &C::Inf_Diff_Press},
        {"Sup_Diff_Press", &C::Sup_Diff_Press}, {"Inf_Coll_Press_Big", &C::Inf_Coll_Press_Big},
        {"Inf_Coll_Press", &C::Inf_Coll_Press}, {"Sup_Coll_Press", &C::Sup_Coll_Press},
        {"Inf_Temp_Gas", &C::Inf_Temp_Gas},   {"Sup_Temp_Gas", &C::Sup_Temp_Gas},
        {"Inf_Lambda", &C::Inf_Lambda},       {"Sup_Lambda", &C::Sup_Lambda},
        {"Period_Save_Map", &C::Period_Save_Map}, {"SaveMap_TempVap", &C::SaveMap_TempVap},
        {"Inject_Range", &C::Inject_Range},   {"Inject_Start", &C::Inject_Start},
        {"Inject_Duty", &C::Inject_Duty},     {"Inject_Period", &C::Inject_Period},
        {"Inject_Accelerator", &C::Inject_Accelerator}, {"Level_Sensitiv", &C::Level_Sensitiv},
        {"Level1", &C::Level1},               {"Level2", &C::Level2},
        {"Level3", &C::Level3},               {"Level4", &C::Level4},
        {"Level5", &C::Level5},               {"RPM_Sensitiv", &C::RPM_Sensitiv},
        {"RPM_Filter", &C::RPM_Filter},       {"SaveMap_RPM_From", &C::SaveMap_RPM_From},
        {"SaveMap_RPM_To", &C::SaveMap_RPM_To}, {"RPM_CollPress_1", &C::RPM_CollPress_1},
        {"RPM_CollPress_2", &C::RPM_CollPress_2}, {"RPM_CollPress_3", &C::RPM_CollPress_3},
        {"Supp_CollPress", &C::Supp_CollPress}, {"Infl_CollPress_B0", &C::Infl_CollPress_B0},
        {"Infl_CollPress_S0", &C::Infl_CollPress_S0}, {"Infl_CollPress_B1", &C::Infl_CollPress_B1},
        {"Infl_CollPress_S1", &C::Infl_CollPress_S1}, {"Infl_CollPress_B2", &C::Infl_CollPress_B2},
        {"Infl_CollPress_S2", &C::Infl_CollPress_S2}, {"Infl_CollPress_B3", &C::Infl_CollPress_B3},
        {"Infl_CollPress_S3", &C::Infl_CollPress_S3}, {"Supp_DiffPress", &C::Supp_DiffPress},
        {"Infl_DiffPress_B", &C::Infl_DiffPress_B}, {"Infl_DiffPress_S", &C::Infl_DiffPress_S},
        {"Supp_TempGas", &C::Supp_TempGas},   {"Infl_TempGas_B", &C::Infl_TempGas_B},
        {"Infl_TempGas_S", &C::Infl_TempGas_S}, {"Supp_Lambda", &C::Supp_Lambda},
        {"Infl_Lambda", &C::Infl_Lambda},     {"Petrol_Filter", &C::Petrol_Filter},
        {"PG_Preheating_ms", &C::PG_Preheating_ms}, {"GP_TempVap", &C::GP_TempVap},
        {"Inject_AutoTempGas", &C::Inject_AutoTempGas}, {"Inject_Corr_Count", &C::Inject_Corr_Count},
        {"Inject_Corr_Factor", &C::Inject_Corr_Factor}, {"MAZDA_Factor_Inject", &C::MAZDA_Factor_Inject},
        {"GAS_Accident_Count", &C::GAS_Accident_Count}, {"GP_Pressure_High", &C::GP_Pressure_High},
        {"GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle}, {"GP_Cut_Off_Mode_Time", &C::GP_Cut_Off_Mode_Time},
        {"Petrol_Filter_Factor", &C::Petrol_Filter_Factor},
    };
}

// 200.0 degrees less one per code: every temperature a page offers is in it.
std::vector<std::int16_t> Falling_Table()
{
    std::vector<std::int16_t> table;
    for (int i = 0; i < 1024; ++i)
        table.push_back(static_cast<std::int16_t>(2000 - 10 * i));
    return table;
}

TEST_F(Car_Files_Test, EveryNumberOfACarFileIsReadIntoItsRange)
{
    const std::vector<std::int16_t> table = Falling_Table();
    const int values[] = {INT_MAX, INT_MIN, 2147483647 / 10 + 1, 6600, 65536, 256, -1, -300};
    Settings->Save_Load_Data = true;
    ECU_Connected = false;
    for (const auto& [key, field] : Numeric_Keys()) {
        const std::optional<Value_Range> range = Car_File_Range(field);
        ASSERT_TRUE(range) << key.toStdString();
        for (const int value : values) {
            SCOPED_TRACE(key.toStdString() + " " + std::to_string(value));
            Defaults();
            // Firmware 2.58 has CNG: the lambda pair is filed under its power names.
            QByteArray name = key.toLatin1();
            name.replace("Supp_Lambda", "Supp_Power").replace("Infl_Lambda", "Infl_Power");
            Write_Bytes(Cfg_Path(QStringLiteral("RANGE.cfg")),
                        "Program_Version    2.58 {}\r\n" + name + "  " + QByteArray::number(value) + " {}\r\n");
            CFG_Load_Path = Cfg_Path(QStringLiteral("RANGE.cfg"));
            ASSERT_TRUE(Configuration_Load_File());
            const int read = Configuration.*field;
            EXPECT_EQ(read, std::clamp(value, range->Min, range->Max));

            // What the encoders send for the record reads back as the value
            // held: nothing wraps.
            Encode_Inputs in;
            in.Temperature_Table = &table;
            for (const std::uint8_t code : CFG_Param_Codes(ECU_Version)) {
                const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, 0x17);
                if (!id)
                    continue;
                Param_Triple t;
                if (Param_Encode(*id, in, t) != Encode_Status::OK)
                    continue;
                Configuration_Class before = Configuration;
                // Below 4.00 the ECU answers as written, except these words.
                const bool low_first = code >= 0xA0 && code <= 0xA6 && code != 0xA3 && code != 0xA4;
                Decode_Param_Pair(code, low_first ? t.B3 : t.B2, low_first ? t.B2 : t.B3, &table);
                // A codec may round by a step (7000 rpm comes back as 7001);
                // cut to its low bits it would land far away.
                const int sent = Configuration.*field;
                EXPECT_NEAR(sent, read, std::max(2, (range->Max - range->Min) / 50)) << "code " << int(code);
                Configuration = before;
            }
        }
    }
}

TEST_F(Car_Files_Test, AFarTemperatureIsSentAsTheHighestAndAnIdentifierOutsideAWordAsNone)
{
    const std::vector<std::int16_t> table = Falling_Table();
    Encode_Inputs in;
    in.Temperature_Table = &table;
    for (const char* value : {"6600", "2147483647"}) {
        Defaults();
        Write_Bytes(Cfg_Path(QStringLiteral("HOT.cfg")), "PG_Temper          " + QByteArray(value) + " {}\r\nCar_ID             70000 {}\r\n");
        ASSERT_TRUE(Car_Data_Load_File(QStringLiteral("HOT.cfg")));
        EXPECT_EQ(Configuration.Car_ID, 0xFFFF);
        Settings->CFG_File_Name = QStringLiteral("HOT.cfg");
        ASSERT_TRUE(Configuration_Load_Start_File());
        const int highest = Car_File_Range(&C::PG_Temper)->Max;
        EXPECT_EQ(Configuration.PG_Temper, highest);
        Param_Triple t;
        ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_PG_Temper, in, t), Encode_Status::OK);
        Decode_Param_Pair('A', t.B2, t.B3, &table);
        EXPECT_EQ(Configuration.PG_Temper, highest) << value;
    }
}

// A value the ECU holds that the page's control cannot show: the record
// takes it from the ECU, a car file keeps it, and loading gives it back, so
// that it is sent back as the ECU held it.
struct Held_Value {
    const char* Key;
    int C::*Field;
    std::uint8_t Code;
    int Value;
};

const Held_Value Held_Values[] = {
    {"Inject_AutoTempGas", &C::Inject_AutoTempGas, 0x9E, 59},
    {"PG_Temper", &C::PG_Temper, 'A', 120},
    {"GP_TempVap", &C::GP_TempVap, 0x9C, 130},
    {"SaveMap_TempVap", &C::SaveMap_TempVap, '[', 10},
    {"PG_RPM", &C::PG_RPM, 'C', 500},
    {"GP_RPM_Petrol", &C::GP_RPM_Petrol, 0x82, 7500},
    {"GP_RPM_Gas", &C::GP_RPM_Gas, 0x83, 1500},
    {"GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle, 0xA6, 2000},
    {"SaveMap_RPM_From", &C::SaveMap_RPM_From, 0x84, 1000},
    {"RPM_CollPress_3", &C::RPM_CollPress_3, 0x88, 500},
    {"PG_Time", &C::PG_Time, 'R', 60},
    {"GP_Time", &C::GP_Time, 'E', 3},
    {"PG_Delay", &C::PG_Delay, '\\', 90},
    {"Inject_Range", &C::Inject_Range, 'G', 40},
    {"Inject_Start", &C::Inject_Start, 'H', 40000},
    {"Inject_Accelerator", &C::Inject_Accelerator, 'K', 150},
    {"Petrol_Filter", &C::Petrol_Filter, 'Y', 3000},
    {"Level2", &C::Level2, 'U', 2000},
    {"RPM_Filter", &C::RPM_Filter, 0x81, 150},
    {"PG_Pressure", &C::PG_Pressure, 'B', 20},
    {"GP_Pressure", &C::GP_Pressure, 'D', 8},
    {"Infl_CollPress_S0", &C::Infl_CollPress_S0, 0x8A, -99},
    {"PG_Preheating_ms", &C::PG_Preheating_ms, 0x9B, 60},
};

TEST_F(Car_Files_Test, A_Value_The_ECU_Holds_Comes_Back_From_A_Car_File_Whatever_Its_Control_Shows)
{
    // 200.0 degrees falling by a fifth per code: every degree down to -4 has its code.
    std::vector<std::int16_t> table;
    for (int i = 0; i < 1024; ++i)
        table.push_back(static_cast<std::int16_t>(2000 - 2 * i));
    Encode_Inputs in;
    in.Temperature_Table = &table;
    Settings->Save_Load_Data = true;
    ECU_Connected = false;
    for (const auto& program : test_support::Both_Programs()) {
        const test_support::Profile_Scope profile(program.Profile);
        for (const Held_Value& k : Held_Values) {
            SCOPED_TRACE(std::string(program.Name) + " " + k.Key + " " + std::to_string(k.Value));
            Defaults();
            Configuration.Inject_Period = 1120;
            Configuration.*k.Field = k.Value;
            // The premise: the ECU holds the value (its bytes decode to it).
            const std::optional<Param_Encoder_Id> id = Param_Encoder_For(k.Code, 0x17);
            ASSERT_TRUE(id);
            Param_Triple t;
            ASSERT_EQ(Param_Encode(*id, in, t), Encode_Status::OK);
            Configuration.*k.Field = 0;
            const bool low_first = k.Code == 0xA6;
            Decode_Param_Pair(k.Code, low_first ? t.B3 : t.B2, low_first ? t.B2 : t.B3, &table);
            ASSERT_EQ(Configuration.*k.Field, k.Value) << "not a value the ECU holds";

            Settings->CFG_File_Name = QStringLiteral("HELD.cfg");
            ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
            Defaults();
            Configuration.Inject_Period = 1120;
            CFG_Load_Path = Cfg_Path(QStringLiteral("HELD.cfg"));
            ASSERT_TRUE(Configuration_Load_File());
            EXPECT_EQ(Configuration.*k.Field, k.Value);
        }
    }
}

}  // namespace
