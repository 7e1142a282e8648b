// Defaults of the extended fields, their car-file keys through the real
// key/value store and a temporary file, and the error-counter entries.
#include "config/car_file_ranges.h"
#include <QLabel>
#include "config/views/firmware_gates_view.h"
#include "frame/program_profile.h"
#include <QTemporaryDir>

#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "config/configuration_extended_defaults.h"
#include "config/extended_params_keys.h"
#include "extended_test_fixture.h"
#include "frame/english_text.h"
#include "frame/key_file.h"
#include "support/test_files.h"

namespace {

using C = Configuration_Class;

// Every extended int and flag, by key (the lambda pair under its LPG names).
const std::pair<const char*, int C::*> Ints[] = {
    {"GP_RPM_Petrol", &C::GP_RPM_Petrol},       {"GP_RPM_Gas", &C::GP_RPM_Gas},
    {"RPM_Sensitiv", &C::RPM_Sensitiv},         {"RPM_Filter", &C::RPM_Filter},
    {"SaveMap_RPM_From", &C::SaveMap_RPM_From}, {"SaveMap_RPM_To", &C::SaveMap_RPM_To},
    {"RPM_CollPress_1", &C::RPM_CollPress_1},   {"RPM_CollPress_2", &C::RPM_CollPress_2},
    {"RPM_CollPress_3", &C::RPM_CollPress_3},   {"Supp_CollPress", &C::Supp_CollPress},
    {"Infl_CollPress_B0", &C::Infl_CollPress_B0}, {"Infl_CollPress_S0", &C::Infl_CollPress_S0},
    {"Infl_CollPress_B1", &C::Infl_CollPress_B1}, {"Infl_CollPress_S1", &C::Infl_CollPress_S1},
    {"Infl_CollPress_B2", &C::Infl_CollPress_B2}, {"Infl_CollPress_S2", &C::Infl_CollPress_S2},
    {"Infl_CollPress_B3", &C::Infl_CollPress_B3}, {"Infl_CollPress_S3", &C::Infl_CollPress_S3},
    {"Supp_DiffPress", &C::Supp_DiffPress},     {"Infl_DiffPress_B", &C::Infl_DiffPress_B},
    {"Infl_DiffPress_S", &C::Infl_DiffPress_S}, {"Supp_TempGas", &C::Supp_TempGas},
    {"Infl_TempGas_B", &C::Infl_TempGas_B},     {"Infl_TempGas_S", &C::Infl_TempGas_S},
    {"Supp_Lambda", &C::Supp_Lambda},           {"Infl_Lambda", &C::Infl_Lambda},
    {"Petrol_Filter", &C::Petrol_Filter},       {"PG_Preheating_ms", &C::PG_Preheating_ms},
    {"GP_TempVap", &C::GP_TempVap},             {"Inject_AutoTempGas", &C::Inject_AutoTempGas},
    {"Inject_Corr_Count", &C::Inject_Corr_Count}, {"Inject_Corr_Factor", &C::Inject_Corr_Factor},
    {"MAZDA_Factor_Inject", &C::MAZDA_Factor_Inject}, {"GAS_Accident_Count", &C::GAS_Accident_Count},
    {"GP_Pressure_High", &C::GP_Pressure_High}, {"GP_RPM_Petrol_Idle", &C::GP_RPM_Petrol_Idle},
    {"GP_Cut_Off_Mode_Time", &C::GP_Cut_Off_Mode_Time}, {"Petrol_Filter_Factor", &C::Petrol_Filter_Factor},
};
// Dump and Fill_Unusual walk both tables, so a field left out here would be neither altered nor
// compared by the round-trip test.
const std::pair<const char*, bool C::*> Flags[] = {
    {"GP_RPM_Temp", &C::GP_RPM_Temp},         {"RPM_AutoFilter", &C::RPM_AutoFilter},
    {"LPG_on", &C::LPG_on},                   {"CNG_Variator", &C::CNG_Variator},
    {"Petrol_Filter_ON", &C::Petrol_Filter_ON}, {"Petrol_Pass_ON", &C::Petrol_Pass_ON},
    {"Inject_Auto", &C::Inject_Auto},         {"Auto_Corr_MAP", &C::Auto_Corr_MAP},
    {"GP_Link", &C::GP_Link},                 {"RPM_Virtual", &C::RPM_Virtual},
    {"Inject_PMC", &C::Inject_PMC},           {"Inject_SC", &C::Inject_SC},
    {"Inject_Corr", &C::Inject_Corr},         {"PG_Petrol_Valve", &C::PG_Petrol_Valve},
    {"PG_GAS_Accident", &C::PG_GAS_Accident}, {"MAZDA_ON_Inject", &C::MAZDA_ON_Inject},
    {"GP_RPM_Petrol_Idle_ON", &C::GP_RPM_Petrol_Idle_ON}, {"GP_Cut_Off_Mode_Time_ON", &C::GP_Cut_Off_Mode_Time_ON},
};

// One "key=value" line per table entry, ints first and flags as 1 or 0. Two configurations can
// then be compared as one string, and a failure shows the lines that differ.
std::string Dump(const Configuration_Class& c)
{
    std::string out;
    for (const auto& [key, field] : Ints)
        out += std::string(key) + "=" + std::to_string(c.*field) + "\n";
    for (const auto& [key, field] : Flags)
        out += std::string(key) + "=" + (c.*field ? "1" : "0") + "\n";
    return out;
}

// Every field away from its default within its range (negative where a field
// may be), the flags flipped.
void Fill_Unusual()
{
    Configuration_Class& c = Configuration;
    // Defaults come first because each int below is compared with its current value and must end
    // up different from it.
    CFG_Ext_Default();
    for (const auto& [key, field] : Flags)
        c.*field = !(c.*field);
    int n = 0;
    for (const auto& [key, field] : Ints) {
        ++n;
        const std::optional<Value_Range> range = Car_File_Range(field);
        // A key without a range would leave nothing to dereference below. The assertion ends only
        // this function; the calling test goes on with its next statement.
        ASSERT_TRUE(range) << key;
        const int span = range->Max - range->Min + 1;
        // The running number n gives neighbouring fields different values, so two swapped keys are
        // likely to show. For a range of -10 to 10 the span is 21: n = 1 gives 37 % 21 = 16 and so
        // 6, while n = 4 gives 148 % 21 = 1 and so -9.
        int value = range->Min + (37 * n) % span;
        // A value that hits the default moves up by one, and from the maximum it wraps to the
        // minimum, so it stays in range. This needs a range of at least two values.
        if (value == c.*field)
            value = range->Min + (value - range->Min + 1) % span;
        c.*field = value;
    }
}

// Order and spelling with CNG_On false. GP_RPM_Temp, GP_RPM_Petrol and GP_RPM_Gas stand in the
// tables above but not here, because CFG_Ext_Write_Keys does not write them.
const QStringList Expected_Order{
    "RPM_Sensitiv",      "RPM_Filter",        "RPM_AutoFilter",    "SaveMap_RPM_From",   "SaveMap_RPM_To",
    "RPM_CollPress_1",   "RPM_CollPress_2",   "RPM_CollPress_3",   "Supp_CollPress",     "Infl_CollPress_B0",
    "Infl_CollPress_S0", "Infl_CollPress_B1", "Infl_CollPress_S1", "Infl_CollPress_B2",  "Infl_CollPress_S2",
    "Infl_CollPress_B3", "Infl_CollPress_S3", "Supp_DiffPress",    "Infl_DiffPress_B",   "Infl_DiffPress_S",
    "Supp_TempGas",      "Infl_TempGas_B",    "Infl_TempGas_S",    "Supp_Lambda",        "Infl_Lambda",
    "LPG_on",            "CNG_Variator",      "Petrol_Filter",     "Petrol_Filter_ON",   "Petrol_Pass_ON",
    "PG_Preheating_ms",  "GP_TempVap",        "Inject_Auto",       "Inject_AutoTempGas", "Auto_Corr_MAP",
    "GP_Link",           "RPM_Virtual",       "Inject_PMC",        "Inject_SC",          "Inject_Corr",
    "Inject_Corr_Count", "Inject_Corr_Factor", "PG_Petrol_Valve",  "PG_GAS_Accident",    "MAZDA_ON_Inject",
    "MAZDA_Factor_Inject", "GAS_Accident_Count", "GP_Pressure_High", "GP_RPM_Petrol_Idle_ON",
    "GP_RPM_Petrol_Idle", "GP_Cut_Off_Mode_Time_ON", "GP_Cut_Off_Mode_Time", "Petrol_Filter_Factor",
};

// Gives each test its own directory and car file, and moves the global Configuration to and from
// that file. Write_File leaves the key store open, Read_File closes it, and TearDown closes it in
// any case, so no keys reach the next test.
class Extended_Keys : public Extended_Test {
protected:
    // Deletes the directory and the files in it when the fixture is destroyed.
    QTemporaryDir dir;
    QString path;

    void SetUp() override
    {
        Extended_Test::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with an
        // unusable path.
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("CAR1.cfg"));
    }
    void TearDown() override
    {
        Key_File_Close();
        View_Steps = {};
        Extended_Test::TearDown();
    }

    // The written file's keys as spelt in the file, in file order.
    QStringList Write_File()
    {
        // Opening a file that exists brings its old content into play, so a test that wants a
        // fresh one removes it first.
        Key_File_Open(path);  // false for a new file, which the save creates
        CFG_Ext_Write_Keys(Configuration);
        EXPECT_TRUE(Key_File_Save(path)) << Key_File_Error.toStdString();
        QStringList keys;
        // The key is the text up to the first space, which works because no extended key contains
        // one; an entry such as "Total error 1" would come out as "Total". The trimmed check drops
        // blank lines and the empty piece after the last line break.
        for (const QByteArray& line : test_support::Read_Bytes(path).split('\n'))
            if (!line.trimmed().isEmpty())
                keys << QString::fromLatin1(line.left(line.indexOf(' ')));
        return keys;
    }
    // Fields are not reset before reading, so a key that is absent leaves what the test put there.
    // Tests rely on this to tell a value that was read from one that was kept.
    void Read_File()
    {
        ASSERT_TRUE(Key_File_Load(path));
        CFG_Ext_Read_Keys();
        Key_File_Close();
    }
};

// The defaults depend on global state at the moment of the call, so CFG_Ext_Default is called
// again after each change. The changes build on each other, and the order of the steps matters.
TEST_F(Extended_Test, DefaultsFollowTheGasFeatureAndTheProgram)
{
    Configuration_Class& c = Configuration;
    // Set before the call so that the last check of this block can show that the defaults do not
    // touch it.
    c.CNG_Variator = true;
    CFG_Ext_Default();
    EXPECT_EQ(c.RPM_Sensitiv, 250);
    EXPECT_EQ(c.GP_RPM_Petrol, 5000);
    EXPECT_EQ(c.Supp_CollPress, 40);
    EXPECT_EQ(c.Infl_CollPress_S3, 20);
    EXPECT_EQ(c.Infl_DiffPress_S, 50);
    EXPECT_EQ(c.Petrol_Filter_Factor, 50);
    EXPECT_EQ(std::make_pair(c.Supp_Lambda, c.Infl_Lambda), std::make_pair(250, 0));
    EXPECT_TRUE(c.LPG_on);
    EXPECT_TRUE(c.Petrol_Filter_ON);
    EXPECT_TRUE(c.CNG_Variator) << "left as it was";

    CNG_On = true;
    CFG_Ext_Default();
    EXPECT_EQ(std::make_pair(c.Supp_Lambda, c.Infl_Lambda), std::make_pair(1400, 50));

    // The installer filters only sequential petrol pulses by default.
    c.MonoInject = true;
    CFG_Ext_Default();
    EXPECT_TRUE(c.Petrol_Filter_ON) << "the workshop ignores the injection kind";
    // MonoInject is still true here, so the profile alone turns the expected result from true to
    // false.
    Set_Current_Profile(Program_Profile::Installer());
    CFG_Ext_Default();
    EXPECT_FALSE(c.Petrol_Filter_ON);
    // Cleared before the other flag is set, so that the next false can come only from
    // NoSequentInject.
    c.MonoInject = false;
    c.NoSequentInject = true;
    CFG_Ext_Default();
    EXPECT_FALSE(c.Petrol_Filter_ON);
    c.NoSequentInject = false;
    CFG_Ext_Default();
    EXPECT_TRUE(c.Petrol_Filter_ON);
}

TEST_F(Extended_Keys, WrittenInTheirOrderWithRemarks)
{
    CFG_Ext_Default();
    EXPECT_EQ(Write_File(), Expected_Order);
    EXPECT_EQ(CFG_Ext_Key_Order(), Expected_Order);
    const Key_File_Text text = Parse_Key_File(test_support::Read_Bytes(path));
    // Keys, Values and Remarks are parallel lists, and the parser gives the keys in upper case, so
    // the lookup must be spelt that way too.
    EXPECT_EQ(text.Values[text.Keys.indexOf("RPM_AUTOFILTER")], QStringLiteral("True"));
    EXPECT_EQ(text.Values[text.Keys.indexOf("RPM_SENSITIV")], QStringLiteral("250"));
    EXPECT_EQ(text.Remarks[text.Keys.indexOf("RPM_SENSITIV")], QStringLiteral("Sensitivity - R.P.M. (/100 = volt)"));

    CNG_On = true;
    QStringList cng = Expected_Order;
    // With CNG_On the pair keeps its two places in the order and only the names change.
    cng.replace(cng.indexOf("Supp_Lambda"), QStringLiteral("Supp_Power"));
    cng.replace(cng.indexOf("Infl_Lambda"), QStringLiteral("Infl_Power"));
    // Without this the second save would start from the file that already holds the Supp_Lambda
    // and Infl_Lambda lines.
    QFile::remove(path);
    EXPECT_EQ(Write_File(), cng);
    const Key_File_Text power = Parse_Key_File(test_support::Read_Bytes(path));
    EXPECT_EQ(power.Remarks[power.Keys.indexOf("SUPP_POWER")], QStringLiteral("Support power (/100 = volt)"));
}

TEST_F(Extended_Keys, EveryKeyRoundTrips)
{
    // Values away from the defaults are needed here: a key lost in writing or reading would come
    // back as its default and show up in the dump.
    Fill_Unusual();
    const std::string written = Dump(Configuration);
    Write_File();
    // The base writer's three keys, as it would add them.
    Key_File_Open(path);
    // CFG_Ext_Read_Keys reads these three although CFG_Ext_Write_Keys does not write them. Without
    // them the fields would return as defaults and the dumps would differ.
    Key_Set("GP_RPM_Temp", Bool_Text(Configuration.GP_RPM_Temp), {});
    Key_Set("GP_RPM_Petrol", QString::number(Configuration.GP_RPM_Petrol), {});
    Key_Set("GP_RPM_Gas", QString::number(Configuration.GP_RPM_Gas), {});
    ASSERT_TRUE(Key_File_Save(path));

    // Wipes the values that were written, so that whatever matches afterwards has come from the
    // file.
    Configuration = Configuration_Class{};
    CFG_Ext_Default();
    Read_File();
    EXPECT_EQ(Dump(Configuration), written);
}

// The pair is saved as Supp_Power and Infl_Power while CNG_On is set. A read without it looks for
// the lambda names, finds none and keeps the fields; a read with it finds 1250 and 35 again.
TEST_F(Extended_Keys, LambdaPairStaysWithTheGasFeatureItWasWrittenUnder)
{
    CNG_On = true;
    Configuration.Supp_Lambda = 1250;
    Configuration.Infl_Lambda = 35;
    Write_File();

    CNG_On = false;
    // These differ from the saved 1250 and 35, so both reads give a clear answer: kept the first
    // time, replaced the second.
    Configuration.Supp_Lambda = 250;
    Configuration.Infl_Lambda = 0;
    Read_File();
    EXPECT_EQ(Configuration.Supp_Lambda, 250);
    EXPECT_EQ(Configuration.Infl_Lambda, 0);

    CNG_On = true;
    Read_File();
    EXPECT_EQ(Configuration.Supp_Lambda, 1250);
    EXPECT_EQ(Configuration.Infl_Lambda, 35);
}

TEST_F(Extended_Keys, MissingOrGarbledKeysLeaveTheirFields)
{
    // One line per case: a number with a trailing letter, a word that is no flag, a flag in lower
    // case, and a number below its range. Petrol_Filter has no line at all and stands for the
    // missing key.
    test_support::Write_Bytes(path, "RPM_Sensitiv       12x {r}\r\n"
                                    "RPM_AutoFilter     maybe {r}\r\n"
                                    "LPG_on             false {r}\r\n"
                                    "Supp_TempGas       -7 {r}\r\n");
    // The fallback values checked below, such as 250 and 1200, are these defaults.
    CFG_Ext_Default();
    Read_File();
    EXPECT_EQ(Configuration.RPM_Sensitiv, 250);
    EXPECT_TRUE(Configuration.RPM_AutoFilter);
    EXPECT_FALSE(Configuration.LPG_on) << "flags are read without regard to letter case";
    EXPECT_EQ(Configuration.Supp_TempGas, 1) << "a value is brought into its range";
    EXPECT_EQ(Configuration.Petrol_Filter, 1200);
}

// ---- error-counter entries ----

struct Error_Case {
    // Becomes part of the test's name, so it must be unique and hold only letters, digits and
    // underscores.
    const char* Name;
    // Bit masks for ErrTemp_Flags and ErrPress_Flags; 0x11 sets the bits 0x10 and 0x01.
    std::uint8_t Temp, Press;
    // KS lets the checksum errors be listed and Link_Label the link errors; with the gate shut,
    // their bits give no entry.
    bool KS, Link_Label;
    // In the order the entries are expected, which is not the order of the bits.
    std::vector<std::pair<const char*, const char*>> Entries;  // text key, remark
};

// Adds the case parameter to the file fixture, so each case runs with its own path and a closed
// store.
class Error_Entries : public Extended_Keys, public ::testing::WithParamInterface<Error_Case> {};

TEST_P(Error_Entries, OneNumberedEntryPerListedError)
{
    const Error_Case& e = GetParam();
    ErrTemp_Flags = e.Temp;
    ErrPress_Flags = e.Press;
    ERR_KS_On = e.KS;
    QWidget sheet;
    Cfg_View view;
    Cfg_Page_Build(&sheet, view);
    View_CFG = &view;
    Enable_GP_Link_Virtual(e.Link_Label);  // the firmware gate of the link option

    // The file does not exist yet, so the store starts empty and the lists hold only what the
    // error writer adds.
    Key_File_Open(path);
    CFG_Write_Error_Keys();
    // Fatal because the loop indexes three lists by the expected count.
    ASSERT_EQ(Key_List.size(), qsizetype(e.Entries.size()));
    for (std::size_t i = 0; i < e.Entries.size(); ++i) {
        // Numbering starts at 1 and runs on without gaps, whatever bits are skipped.
        EXPECT_EQ(Key_List[i], QStringLiteral("Total error %1").arg(i + 1));
        EXPECT_EQ(Value_List[i], English_Text(QLatin1String(e.Entries[i].first))) << i;
        EXPECT_EQ(Remark_List[i], QLatin1String(e.Entries[i].second)) << i;
    }
    View_CFG = nullptr;
}

// Bit 0x02 of the pressure flags yields two entries, one for each Link_Inject text, so 0x1E with
// its four bits lists five, and 0x10 comes ahead of the link errors. Bit 0x80 of the temperature
// flags yields none, alone or beside the checksum bits 0x20, 0x40 and 0x80 of the pressure flags.
INSTANTIATE_TEST_SUITE_P(
    Cases, Error_Entries,
    ::testing::Values(
        Error_Case{"none", 0, 0, true, true, {}},
        Error_Case{"checksum_flag_alone", 0x80, 0, true, true, {}},
        Error_Case{"sensors", 0x11, 0x11, false, false,
                   {{"Memo_ERR_TempVap_Current_1", "ErrTemp 01"},
                    {"Memo_ERR_TempGas_Current_1", "ErrTemp 10"},
                    {"Memo_ERR_PressVap_Current_1", "ErrPress 01"},
                    {"Memo_ERR_PressCol_Current_1", "ErrPress 10"}}},
        Error_Case{"link_errors_counted_on", 0, 0x1E, false, true,
                   {{"Memo_ERR_PressCol_Current_1", "ErrPress 10"},
                    {"Memo_ERR_Link_Inject_1", "ErrPress 02"},
                    {"Memo_ERR_Link_Inject_2", "ErrPress 02"},
                    {"Memo_ERR_Press_Leakage_Gas", "ErrPress 04"},
                    {"Memo_ERR_Short_Circuit", "ErrPress 08"}}},
        Error_Case{"link_errors_without_the_option", 0, 0x0E, false, false, {}},
        Error_Case{"checksums", 0x80, 0xE0, true, false,
                   {{"Memo_ERR_KS_Program", "ErrPress 20"},
                    {"Memo_ERR_KS_Config", "ErrPress 40"},
                    {"Memo_ERR_KS_Calibr", "ErrPress 80"}}},
        Error_Case{"checksums_unknown_to_the_firmware", 0, 0xE0, false, true, {}}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Extended_Keys, EntriesOfAnEarlierSaveAreReplaced)
{
    QWidget sheet;
    Cfg_View view;
    Cfg_Page_Build(&sheet, view);
    View_CFG = &view;
    Enable_GP_Link_Virtual(true);  // the injector-link errors are listed
    // Goes through the full writer on the same path each time, so from the second call on the
    // store is opened on a file that already has error entries.
    auto save = [&] {
        Key_File_Open(path);
        Configuration_Write_Keys(Configuration, &RPM_Grid);
        ASSERT_TRUE(Key_File_Save(path));
    };
    // The entries as the file holds them.
    auto entries = [&] {
        // Read from the raw bytes rather than the store, so entries left behind in the file itself
        // would be noticed.
        QStringList out;
        for (const QByteArray& line : test_support::Read_Bytes(path).split('\n'))
            if (line.startsWith("Total error "))
                out << QString::fromLatin1(line.trimmed());
        return out;
    };

    // Five bits but six entries, because 0x02 counts twice.
    ErrPress_Flags = 0x1F;
    save();
    EXPECT_EQ(entries().size(), 6);
    // One error after six: entries 2 to 6 must vanish, and entry 1 must carry the new text.
    ErrPress_Flags = 0x01;
    save();
    EXPECT_EQ(entries(), QStringList{QStringLiteral(
                             "Total error 1      Vaporizer pressure sensor - fatal error {ErrPress 01}")});
    // With no errors left even the first entry has to go, which overwriting by number alone would
    // not achieve.
    ErrPress_Flags = 0;
    save();
    EXPECT_TRUE(entries().isEmpty());
    // The extended keys went in through the car-file hook.
    EXPECT_TRUE(Parse_Key_File(test_support::Read_Bytes(path)).Keys.contains(QStringLiteral("PETROL_FILTER_FACTOR")));
    View_CFG = nullptr;
}

}  // namespace
