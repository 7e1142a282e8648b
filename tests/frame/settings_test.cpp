#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "frame/english_text.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "support/test_files.h"
#include "frame/work_paths.h"
#include "link/link_driver.h"
#include "link/link_timing.h"
#include "platform/regular_file.h"
#include "platform/shell.h"
#include "support/profile_scope.h"

namespace {

const QString Settings_Fixtures = QStringLiteral(KEY_FILE_FIXTURES);

using test_support::Read_Bytes;
using test_support::Write_Bytes;

// Every field that the settings file stores, as text, for whole-object comparisons.
QStringList Dump(const Settings_Class& s)
{
    QStringList out;
    auto add = [&out](const char* name, const auto& value) {
        if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
            out << QString("%1=%2").arg(name, value);
        else
            out << QString("%1=%2").arg(name).arg(value);
    };
    add("Port_Name", s.Port_Name);
    add("Search_Port", s.Search_Port);
    add("Reply_Delay", s.Reply_Delay);
    add("Delay_Compensation", s.Delay_Compensation);
    add("Save_Dir", s.Save_Dir);
    add("Show_Dialogs", s.Show_Dialogs);
    add("Save_Load_Data", s.Save_Load_Data);
    add("CFG_File_Path", s.CFG_File_Path);
    add("CFG_File_Name", s.CFG_File_Name);
    add("Auto_Position", s.Auto_Position);
    add("Position_Top", s.Position_Top);
    add("Position_Left", s.Position_Left);
    add("Full_Screen", s.Full_Screen);
    add("Transmit_Now", s.Transmit_Now);
    add("Select_Page", s.Select_Page);
    add("Page_Number", s.Page_Number);
    add("Form_Style", s.Form_Style);
    add("Save_by_Closed", s.Save_by_Closed);
    add("Show_Hint", s.Show_Hint);
    add("UpDate", s.UpDate);
    add("Show_New_Car", s.Show_New_Car);
    add("Hint_Length", s.Hint_Length);
    add("Language", s.Language);
    add("English_Menu", s.English_Menu);
    add("Font_Name", s.Font_Name);
    add("Font_Charset", s.Font_Charset);
    add("Priority", s.Priority);
    add("CheckPassword", s.CheckPassword);
    add("GEN_Averaging", s.GEN_Averaging);
    add("GEN_Averaging_Num", s.GEN_Averaging_Num);
    add("PID_Averaging_Num", s.PID_Averaging_Num);
    add("Inject_Gas_Line", s.Inject_Gas_Line);
    add("Inject_Petrol_Line", s.Inject_Petrol_Line);
    add("RPM_Change_Time", s.RPM_Change_Time);
    add("CLB_View_Grid", s.CLB_View_Grid);
    add("Service_Display", s.Service_Display);
    add("Service_Error_Log", s.Service_Error_Log);
    return out;
}

class Settings_File : public ::testing::Test {
protected:
    QTemporaryDir dir;

    void SetUp() override { Start("ZelmarGAS"); }
    void TearDown() override { Set_Current_Profile(Program_Profile::Workshop()); }

    // A fresh run of a program of that name with this work folder.
    void Start(const QString& exe, const QString& command_word = {})
    {
        Work_Paths_Init(dir.path(), "/opt/zelmar/" + exe, command_word);
        Settings_Create();
        Settings_Default();
    }
    QString Ini() const { return dir.filePath("ZelmarGAS.ini"); }
    void Write_Ini(const QByteArray& bytes) { Write_Bytes(Ini(), bytes); }
    void Write_Language(const QString& name, const QByteArray& bytes)
    {
        QDir(dir.path()).mkpath("Language");
        Write_Bytes(dir.filePath("Language/" + name + ".lng"), bytes);
    }
};

}  // namespace

TEST_F(Settings_File, ExitWriteFromDefaultsMatchesGoldenFile)
{
    ASSERT_TRUE(Settings_Exit_Write(0));
    const QByteArray golden = Read_Bytes(Settings_Fixtures + "/settings_defaults.ini");
    ASSERT_FALSE(golden.isEmpty());
    EXPECT_EQ(Read_Bytes(Ini()), golden);
    for (const char* code : {"Bmcool6713", "Kuzngo5286", "Uyqdzh7227"})
        EXPECT_FALSE(Read_Bytes(Ini()).contains(code));
}

TEST_F(Settings_File, GoldenFileReadsBackAsDefaults)
{
    const QStringList defaults = Dump(*Settings);
    Write_Ini(Read_Bytes(Settings_Fixtures + "/settings_defaults.ini"));
    Settings_Class& s = *Settings;
    s.Reply_Delay = 5;
    s.Search_Port = true;
    s.Save_by_Closed = false;
    s.Hint_Length = 12;
    s.Font_Name = "Arial";
    s.Font_Charset = 204;
    s.GEN_Averaging_Num = 3;
    s.CLB_View_Grid = false;
    ASSERT_TRUE(Settings_Load());
    EXPECT_TRUE(Ini_File_Found);
    EXPECT_EQ(Dump(s), defaults);
}

TEST_F(Settings_File, SavedValuesReadBack)
{
    Settings_Class& s = *Settings;
    s.Port_Name = "/dev/ttyUSB1";
    s.Search_Port = true;
    s.Reply_Delay = 85;
    s.Delay_Compensation = 40;
    s.Save_Dir = false;
    s.Show_Dialogs = false;
    s.Save_Load_Data = false;
    s.CFG_File_Path = dir.filePath("Cars");
    s.CFG_File_Name = "AB123.cfg";
    s.Auto_Position = true;
    s.Full_Screen = false;
    s.Transmit_Now = true;
    s.Select_Page = false;
    s.Form_Style = true;
    s.Save_by_Closed = false;
    s.Show_Hint = false;
    s.UpDate = false;
    s.Show_New_Car = false;
    s.Hint_Length = 44;
    s.English_Menu = true;
    s.Font_Name = "DejaVu Sans";
    s.Font_Charset = 0;
    s.CheckPassword = true;
    s.GEN_Averaging = false;
    s.GEN_Averaging_Num = 7;
    s.PID_Averaging_Num = 9;
    s.Inject_Gas_Line = true;
    s.Inject_Petrol_Line = true;
    s.RPM_Change_Time = 1500;
    s.CLB_View_Grid = false;
    ASSERT_TRUE(Settings_Save_All(3));
    ASSERT_TRUE(Settings_Write_Position(120, -40));
    s.Page_Number = 3;
    const QStringList saved = Dump(s);

    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Dump(*Settings), saved);
}

TEST_F(Settings_File, UnknownKeysSurviveSaves)
{
    // Keys of other units and of hand edits, one in Windows-1251 with Cyrillic text.
    const QByteArray own_line = "MY_NOTE            \xCF\xF0\xE8\xEC\xE5\xF7\xE0\xED\xE8\xE5 {\xC7\xE0\xEC\xE5\xF2\xEA\xE0}\r\n";
    Write_Ini("OSC_MAX_BAR        150 {Oscilloscope : scale /100 = bar}\r\n" + own_line +
              "Reply_Delay        75 {Reply Delay (ms)}\r\n");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->OSC_Max_Bar, 150);
    EXPECT_EQ(Settings->Reply_Delay, 75);

    ASSERT_TRUE(Settings_Exit_Write(0));
    const QByteArray after_exit = Read_Bytes(Ini());
    EXPECT_TRUE(after_exit.startsWith("OSC_MAX_BAR        150 {Oscilloscope : scale /100 = bar}\r\n" + own_line +
                                      "Reply_Delay        75 {Reply Delay (ms)}\r\n"));

    ASSERT_TRUE(Settings_Save_All(0));
    EXPECT_TRUE(Read_Bytes(Ini()).contains(own_line));
}

TEST_F(Settings_File, AccessCodesSetServiceFlags)
{
    struct Case {
        const char* secret_key;  // nullptr: no Secret_Key line
        const char* command_word;
        bool display, log;
    };
    const Case cases[] = {
        {"Bmcool6713", "", true, true},
        {"Kuzngo5286_Xwhvab", "", false, true},
        {"Uyqdzh7227_Xqlclb_Wckl", "", false, true},
        {"bmcool6713", "", false, false},
        {"Bmcool6713 ", "", true, true},  // values are trimmed on reading
        {"", "", false, false},
        {nullptr, "Bmcool6713", true, true},
        {nullptr, "Kuzngo5286_Xwhvab", false, true},
        {"", "Uyqdzh7227_Xqlclb_Wckl", false, true},
        {nullptr, "Bmcool671", false, false},
    };
    for (const Case& c : cases) {
        const QByteArray line = c.secret_key ? QByteArray("Secret_Key ") + c.secret_key + " {}\r\n" : QByteArray();
        Write_Ini("Reply_Delay 60 {}\r\n" + line);
        Start("ZelmarGAS", c.command_word);
        ASSERT_TRUE(Settings_Load());
        EXPECT_EQ(Settings->Service_Display, c.display) << (c.secret_key ? c.secret_key : "-") << " " << c.command_word;
        EXPECT_EQ(Settings->Service_Error_Log, c.log) << (c.secret_key ? c.secret_key : "-") << " " << c.command_word;
    }

    // Without a settings file the codes do nothing, not even from the command line.
    QFile::remove(Ini());
    Start("ZelmarGAS", "Bmcool6713");
    EXPECT_FALSE(Settings_Load());
    EXPECT_FALSE(Settings->Service_Display);
    EXPECT_FALSE(Settings->Service_Error_Log);
    EXPECT_TRUE(Settings_Opens_Error_Log_Window("Uyqdzh7227_Xqlclb_Wckl"));
    EXPECT_FALSE(Settings_Opens_Error_Log_Window("Bmcool6713"));
    EXPECT_FALSE(Settings_Opens_Error_Log_Window(""));

    // A program that reads no command line takes the codes from the file only.
    Program_Profile no_command_line = Program_Profile::Workshop();
    no_command_line.Reads_Command_Line = false;
    Set_Current_Profile(no_command_line);
    Write_Ini("Reply_Delay 60 {}\r\n");
    Start("ZelmarGAS", "Bmcool6713");
    ASSERT_TRUE(Settings_Load());
    EXPECT_FALSE(Settings->Service_Display);
}

TEST_F(Settings_File, CodeInFileServesOneRun)
{
    Write_Ini("Secret_Key         Bmcool6713 {}\r\n");
    ASSERT_TRUE(Settings_Load());
    ASSERT_TRUE(Settings->Service_Display);
    ASSERT_TRUE(Settings->Service_Error_Log);

    ASSERT_TRUE(Settings_Exit_Write(0));
    EXPECT_FALSE(Settings->Service_Display);
    EXPECT_FALSE(Settings->Service_Error_Log);
    EXPECT_TRUE(Read_Bytes(Ini()).startsWith("Secret_Key          {}\r\n"));
    ASSERT_TRUE(Key_File_Read(Ini(), "Secret_Key"));
    EXPECT_EQ(Key_Value, "");

    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_FALSE(Settings->Service_Display);
    EXPECT_FALSE(Settings->Service_Error_Log);
}

TEST_F(Settings_File, AccessCodesCanBeReplacedInTheFile)
{
    Write_Ini("Access_Code_1      Workshop-42 {}\r\nAccess_Code_2 {}\r\nSecret_Key         Workshop-42 {}\r\n");
    ASSERT_TRUE(Settings_Load());
    EXPECT_TRUE(Settings->Service_Display);

    Write_Ini("Access_Code_1      Workshop-42 {}\r\nSecret_Key         Bmcool6713 {}\r\n");
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_FALSE(Settings->Service_Display);
    EXPECT_FALSE(Settings->Service_Error_Log);

    // A blank replacement keeps the built-in code, and an empty Secret_Key matches nothing.
    Write_Ini("Access_Code_2 {}\r\nSecret_Key         Kuzngo5286_Xwhvab {}\r\n");
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_TRUE(Settings->Service_Error_Log);
}

TEST_F(Settings_File, NumbersAreHeldWithinTheirRangeWhenRead)
{
    using Field = std::function<int(const Settings_Class&)>;
    struct Case {
        const char* line;
        Field field;
        int expected;
    };
    const Field reply_delay = [](auto& s) { return s.Reply_Delay; };
    const Field compensation = [](auto& s) { return s.Delay_Compensation; };
    const Field page = [](auto& s) { return s.Page_Number; };
    const Field hint = [](auto& s) { return s.Hint_Length; };
    const Field averaging = [](auto& s) { return s.GEN_Averaging_Num; };
    const Field pid = [](auto& s) { return s.PID_Averaging_Num; };
    const Field rpm_time = [](auto& s) { return s.RPM_Change_Time; };
    const Field grid = [](auto& s) { return s.OSC_Step_Grid; };
    const Field charset = [](auto& s) { return s.Font_Charset; };
    const Field max_mls = [](auto& s) { return s.OSC_Max_mls; };
    const Field max_rpm = [](auto& s) { return s.OSC_Max_RPM; };
    const Field max_deg = [](auto& s) { return s.OSC_Max_Deg; };
    const Field max_bar = [](auto& s) { return s.OSC_Max_Bar; };
    const Field pause_1 = [](auto& s) { return s.ACB_Pause_Step[1]; };
    const Field pause_2 = [](auto& s) { return s.ACB_Pause_Step[2]; };
    const Field stabil_2 = [](auto& s) { return s.ACB_Stabil_Step[2]; };
    const Field stabil_3 = [](auto& s) { return s.ACB_Stabil_Step[3]; };
    const Field compare_2 = [](auto& s) { return s.ACB_Compar_Step[2]; };
    const Field compare_4 = [](auto& s) { return s.ACB_Compar_Step[4]; };
    const Field adj_pause = [](auto& s) { return s.ADJ_Pause; };
    const Field adj_stabil = [](auto& s) { return s.ADJ_Stabil_Time; };
    const Case cases[] = {
        {"Reply_Delay 20", reply_delay, 20},
        {"Reply_Delay 0", reply_delay, 1},
        {"Reply_Delay -50", reply_delay, 1},
        {"Reply_Delay 1000", reply_delay, 999},
        {"Reply_Delay 2147483647", reply_delay, 999},
        {"Reply_Delay 99999999999", reply_delay, 999},
        {"Reply_Delay -99999999999", reply_delay, 1},
        {"Reply_Delay 7O", reply_delay, 60},  // no number: the default stays
        {"Reply_Delay +", reply_delay, 60},
        {"Delay_Compensation 40", compensation, 40},
        {"Delay_Compensation 0", compensation, 1},
        {"Delay_Compensation 2147483647", compensation, 999},
        {"Delay_Compensation -2147483648", compensation, 1},
        {"Page_Number 9", page, 7},
        {"Page_Number -1", page, 0},
        {"Page_Number 99999999999", page, 7},
        {"Hint_Length 0", hint, 1},
        {"Hint_Length -5", hint, 1},
        {"Hint_Length 2147483647", hint, 1000},
        {"GEN_Averaging_Num 0", averaging, 1},
        {"GEN_Averaging_Num 500", averaging, 100},
        {"PID_Averaging_Num -3", pid, 1},
        {"PID_Averaging_Num 2147483648", pid, 100},
        {"RPM_Change_Time 960", rpm_time, 960},
        {"RPM_Change_Time 0", rpm_time, 300},
        {"RPM_Change_Time 2147483647", rpm_time, 10000},
        {"OSC_Step_Grid 0", grid, 1},
        {"OSC_Step_Grid 99", grid, 7},
        {"English_C 204", charset, 204},
        {"English_C 999", charset, 255},
        {"English_C -1", charset, 0},
        // The oscilloscope's scales take their default when outside their up-down.
        {"OSC_Max_Bar 150", max_bar, 150},
        {"OSC_Max_Bar 300", max_bar, 200},
        {"OSC_Max_Bar 99999999999", max_bar, 200},
        {"OSC_Max_RPM 400", max_rpm, 8000},
        {"OSC_Max_mls 0", max_mls, 32},
        {"OSC_Max_Deg 1541", max_deg, 1000},
        {"OSC_Max_Deg -2147483648", max_deg, 1000},
        // Step and adjustment times are seconds in the file, milliseconds in memory.
        {"ACB_Pause_Step_2 5", pause_2, 5000},
        {"ACB_Pause_Step_1 2147483647", pause_1, 100000},
        {"ACB_Stabil_Step_2 12", stabil_2, 12000},
        {"ACB_Stabil_Step_3 0", stabil_3, 1000},
        {"ACB_Compar_Step_2 300", compare_2, 300},
        {"ACB_Compar_Step_4 -7", compare_4, 5},
        {"ADJ_Pause 3000000", adj_pause, 100000},
        {"ADJ_Pause -99999999999", adj_pause, 1000},
        {"ADJ_Stabil_Time 20", adj_stabil, 20000},
    };
    for (const Case& c : cases) {
        Write_Ini(QByteArray(c.line) + " {}\r\n");
        Start("ZelmarGAS");
        ASSERT_TRUE(Settings_Load());
        EXPECT_EQ(c.field(*Settings), c.expected) << c.line;
    }

    const std::pair<const char*, const char*> positions[] = {
        {"Position_Top abc\r\nPosition_Left 12px", "0 0"},
        {"Position_Top -20\r\nPosition_Left 300", "-20 300"},
        {"Position_Top -99999999999\r\nPosition_Left 99999999999", "-32768 32767"},
    };
    for (const auto& [lines, expected] : positions) {
        Write_Ini(QByteArray(lines) + "\r\n");
        Start("ZelmarGAS");
        ASSERT_TRUE(Settings_Load());
        EXPECT_EQ(Settings->Position_Top + ' ' + Settings->Position_Left, expected) << lines;
    }
}

TEST_F(Settings_File, TheLongestReplyDelayKeepsTheLinkWithinItsWatchdog)
{
    Write_Ini("Reply_Delay 2147483647 {}\r\nDelay_Compensation 2147483647 {}\r\n");
    ASSERT_TRUE(Settings_Load());
    EXPECT_LT(Send_Delay_Ms() + Reply_Time_Out_Ms, Watchdog_Ms);
    // Waits counted in answers divide by the sum; it stays a small positive number.
    EXPECT_GT(Settings->Reply_Delay + Settings->Delay_Compensation, 0);
    EXPECT_LT(Settings->Reply_Delay + Settings->Delay_Compensation, Watchdog_Ms);
}

TEST_F(Settings_File, ALanguageWithoutItsFileStaysChosenButNamesNoPath)
{
    // No file: the name stays (its texts are English meanwhile) and is written back.
    Write_Ini("Language           Klingon {}\r\nKlingon_N Arial {}\r\n");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->Language, "Klingon");
    EXPECT_EQ(Settings->Font_Name, "Arial");
    EXPECT_EQ(Lang_Text("Port_Name_Rem"), English_Text("Port_Name_Rem"));
    ASSERT_TRUE(Settings_Exit_Write(0));
    ASSERT_TRUE(Key_File_Read(Ini(), "Language"));
    EXPECT_EQ(Key_Value, "Klingon");

    // A name that could be no file's base name is refused; the previous one stays.
    for (const char* name : {"../../etc/passwd", "a\\b", " "}) {
        Write_Ini(QByteArray("Language           ") + name + " {}\r\n");
        Start("ZelmarGAS");
        ASSERT_TRUE(Settings_Load());
        EXPECT_EQ(Settings->Language, "English") << name;
    }

    // A listed language takes its listed spelling, and its file gives the texts.
    Write_Language("Russian", "Russian\r\nPort_Name_Rem \xCF\xEE\xF0\xF2\r\n");
    Write_Ini("Language russian {}\r\nRussian_N Arial {}\r\nRussian_C 204 {}\r\nEnglish_N Tahoma {}\r\n");
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->Language, "Russian");
    EXPECT_EQ(Settings->Font_Name, "Arial");
    EXPECT_EQ(Settings->Font_Charset, 204);
    EXPECT_EQ(Settings_Language_Choices(), (QStringList{"English", "Russian"}));
    EXPECT_EQ(Lang_Text("Port_Name_Rem"), QString::fromUtf8("\xD0\x9F\xD0\xBE\xD1\x80\xD1\x82"));

    // The file goes: the language stays chosen, the texts fall back to English.
    ASSERT_TRUE(Settings_Exit_Write(0));
    QFile::remove(dir.filePath("Language/Russian.lng"));
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->Language, "Russian");
    EXPECT_EQ(Lang_Text("Port_Name_Rem"), English_Text("Port_Name_Rem"));
}

TEST_F(Settings_File, RemarksFollowTheEnglishMenu)
{
    Write_Language("Russian", "Russian\r\nPort_Name_Rem \xCF\xEE\xF0\xF2\r\n");
    Write_Ini("Language Russian {}\r\n");
    ASSERT_TRUE(Settings_Load());
    Settings->Font_Name = "Arial";

    Settings->English_Menu = false;
    ASSERT_TRUE(Settings_Save_All(0));
    QByteArray file = Read_Bytes(Ini());
    EXPECT_TRUE(file.contains("Port_Name          COM1 {\xCF\xEE\xF0\xF2}\r\n"));
    EXPECT_TRUE(file.contains("Russian_N          Arial {Font name}\r\n"));

    QFile::remove(Ini());
    Settings->English_Menu = true;
    ASSERT_TRUE(Settings_Save_All(0));
    EXPECT_EQ(Settings->Language, "Russian");
    file = Read_Bytes(Ini());
    EXPECT_TRUE(file.contains("Port_Name          COM1 {Port Name}\r\n"));
    EXPECT_TRUE(file.contains("Language           Russian {Language}\r\n"));
    // The font is the chosen language's, whatever language the remarks are in.
    EXPECT_TRUE(file.contains("Russian_N          Arial {Font name}\r\n"));
    EXPECT_FALSE(file.toUpper().contains("ENGLISH_N"));
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->Language, "Russian");
    EXPECT_EQ(Settings->Font_Name, "Arial");
}

TEST_F(Settings_File, ExitWithoutSaveByClosedTouchesThreeKeys)
{
    Write_Ini("Reply_Delay        75 {x}\r\nPage_Number        2 {y}\r\nSave_by_Closed     False {z}\r\n");
    ASSERT_TRUE(Settings_Load());
    Settings->Reply_Delay = 90;
    ASSERT_TRUE(Settings_Exit_Write(5));
    EXPECT_EQ(Read_Bytes(Ini()), QByteArray("Reply_Delay        75 {x}\r\n"
                                            "Page_Number        5 {Page number}\r\n"
                                            "Save_by_Closed     False {z}\r\n"
                                            "Language           English {Language}\r\n"
                                            "Secret_Key          {}\r\n"));

    // Neither saving at exit nor keeping the page: Language and Secret_Key only.
    Settings->Select_Page = false;
    Write_Ini("Page_Number        2 {y}\r\n");
    ASSERT_TRUE(Settings_Exit_Write(6));
    EXPECT_EQ(Read_Bytes(Ini()), QByteArray("Page_Number        2 {y}\r\n"
                                            "Language           English {Language}\r\n"
                                            "Secret_Key          {}\r\n"));
}

namespace {

using Settings_At_Close = Settings_File;

}  // namespace

// A close cut short must leave the old file or the new one: one write holds
// everything, the one-run code already emptied. So does every other writing
// sequence.
TEST_F(Settings_At_Close, Is_One_Write_Of_The_Whole_File_With_The_Code_Emptied)
{
    for (const bool save_by_closed : {true, false}) {
        SCOPED_TRACE(save_by_closed ? "save by closed" : "page only");
        Write_Ini("Secret_Key         Bmcool6713 {}\r\nReply_Delay        75 {x}\r\n");
        Start("ZelmarGAS");
        ASSERT_TRUE(Settings_Load());
        ASSERT_TRUE(Settings->Service_Display);
        Settings->Save_by_Closed = save_by_closed;
        Settings->Reply_Delay = 90;

        Memory_Files memory;
        memory.Folder = QDir::cleanPath(dir.path());
        memory.Files[QDir::cleanPath(Ini())] = Read_Bytes(Ini());
        Use_Memory_Files(&memory);
        const bool written = Settings_Exit_Write(3);
        Use_Memory_Files(nullptr);
        ASSERT_TRUE(written);
        EXPECT_EQ(memory.Saves, 1);
        const QByteArray file = memory.Files[QDir::cleanPath(Ini())];
        EXPECT_TRUE(file.contains("Secret_Key          {}\r\n")) << file.toStdString();
        EXPECT_FALSE(file.contains("Bmcool6713"));
        EXPECT_TRUE(file.contains("Page_Number        3 {"));
        EXPECT_TRUE(file.contains("Language           English {Language}\r\n"));
        EXPECT_EQ(file.contains("Reply_Delay        90 {"), save_by_closed);
        EXPECT_FALSE(Settings->Service_Display);
        EXPECT_FALSE(Settings->Service_Error_Log);
    }

    Memory_Files memory;
    memory.Folder = QDir::cleanPath(dir.path());
    Use_Memory_Files(&memory);
    const bool saved = Settings_Save_All(2);
    const bool positioned = Settings_Write_Position(10, 20);
    Use_Memory_Files(nullptr);
    EXPECT_TRUE(saved && positioned);
    EXPECT_EQ(memory.Saves, 2);
}

TEST_F(Settings_File, SavedPageIsThePageShown)
{
    Settings->Select_Page = false;
    Settings->Page_Number = 2;
    ASSERT_TRUE(Settings_Save_All(4));
    ASSERT_TRUE(Key_File_Read(Ini(), "Page_Number"));
    EXPECT_EQ(Key_Value, "4");
}

TEST_F(Settings_File, UnitKeysAreWrittenInsideTheSequence)
{
    ASSERT_TRUE(Settings_Exit_Write(0, [] { Key_Set("OSC_Max_Bar", "150", "unit"); }));
    Start("ZelmarGAS");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->OSC_Max_Bar, 150);
}

TEST_F(Settings_File, FailedSaveIsReportedAndLosesNothing)
{
    // The work folder's place is taken by a plain file: nothing can be written.
    const QString blocked = dir.filePath("blocked");
    Write_Bytes(blocked, "x");
    Work_Paths_Init(blocked, "/opt/zelmar/ZelmarGAS");
    Settings->Reply_Delay = 90;
    Settings->Language = "Russian";
    Settings->English_Menu = true;
    Settings->Service_Display = true;
    Key_File_Error.clear();

    EXPECT_FALSE(Settings_Save_All(0));
    EXPECT_FALSE(Key_File_Error.isEmpty());
    EXPECT_FALSE(Settings_Exit_Write(0));
    EXPECT_FALSE(Key_File_Error.isEmpty());
    EXPECT_EQ(Settings->Reply_Delay, 90);
    EXPECT_EQ(Settings->Language, "Russian");
    EXPECT_TRUE(Settings->English_Menu);
    EXPECT_EQ(Read_Bytes(blocked), "x");
}

TEST_F(Settings_File, FailedSaveInReadOnlyFolderKeepsTheFile)
{
    const QByteArray before = "Reply_Delay        75 {Reply Delay (ms)}\r\n";
    Write_Ini(before);
    ASSERT_TRUE(Settings_Load());
    Settings->Reply_Delay = 90;
    ASSERT_TRUE(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
    const bool writable = access(dir.path().toLocal8Bit().constData(), W_OK) == 0;
    if (!writable) {
        EXPECT_FALSE(Settings_Exit_Write(0));
        EXPECT_TRUE(Key_File_Error.contains("ZelmarGAS.ini"));
        EXPECT_EQ(Read_Bytes(Ini()), before);
        EXPECT_EQ(Settings->Reply_Delay, 90);
    }
    QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (writable)
        GTEST_SKIP() << "this user can write into read-only folders";
}

TEST_F(Settings_File, SettingsFileIsFoundInAnyLetterCase)
{
    Write_Bytes(dir.filePath("zelmargas.INI"), "Reply_Delay        75 {}\r\n");
    ASSERT_TRUE(Settings_Load());
    EXPECT_EQ(Settings->Reply_Delay, 75);
    ASSERT_TRUE(Settings_Exit_Write(0));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"zelmargas.INI"});
    EXPECT_TRUE(Read_Bytes(dir.filePath("zelmargas.INI")).contains("Secret_Key"));
}

TEST_F(Settings_File, BrandingByProgramName)
{
    struct Case {
        const char* exe;
        bool names_in_file;
        const char* first_name;
        bool firm_box;
    };
    const Case cases[] = {
        {"ZelmarGAS", true, "Kestra 4", true},
        {"zelmargas", true, "Kestra 4", true},
        {"ZelmarGAS", false, "Kestra 4", true},
        {"MyShop", true, "Alpha", false},
        {"MyShop", false, "KV4", false},
    };
    for (const Case& c : cases) {
        for (const QString& file : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(file));
        const QByteArray names = c.names_in_file ? "Name_Block_PIC_1 Alpha {}\r\nFirm_Box_Show False {}\r\n" : "";
        Write_Bytes(dir.filePath(QString(c.exe) + ".ini"), "Reply_Delay 60 {}\r\n" + names);
        Work_Paths_Init(dir.path(), QString("/opt/") + c.exe);
        Settings_Init();
        EXPECT_EQ(Settings->Name_Block_PIC_1, c.first_name) << c.exe << c.names_in_file;
        EXPECT_EQ(Settings->Name_Block_PIC_5, c.firm_box ? "ZA rivozo 8" : "ZKs8") << c.exe;
        EXPECT_EQ(Settings->Firm_Box_Show, c.firm_box) << c.exe;
    }
}

// What each program keeps in its settings file: the default script type,
// the switch-panel label, and the keys a save writes.
TEST_F(Settings_File, Program_Differences_In_The_Settings_File)
{
    const struct {
        const Program_Profile& profile;
        const char* standard_name;
        const char* default_script;
        const char* pult_standard;
        const char* pult_branded;
        bool page_number;
        bool pid_averaging;
        bool script_type;
        bool saves_at_every_exit;
    } programs[] = {
        {Program_Profile::Workshop(), "ZelmarGAS", "Default", "", "", true, true, false, false},
        {Program_Profile::Installer(), "DrovaGAS", "Fast calibration", "Zelmar", "Pult 7", false, false, true, true},
    };
    for (const auto& p : programs) {
        SCOPED_TRACE(p.standard_name);
        const test_support::Profile_Scope scope(p.profile);
        for (const QString& file : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(dir.filePath(file));

        // A standard name has the maker's label; another name reads its own.
        Write_Bytes(dir.filePath("Shop.ini"), "Name_Pult          Pult 7 {}\r\n");
        Write_Bytes(dir.filePath(QString(p.standard_name) + ".ini"), "Name_Pult          Pult 7 {}\r\n");
        Work_Paths_Init(dir.path(), QString("/opt/") + p.standard_name);
        Settings_Init();
        EXPECT_EQ(Settings->Name_Pult, p.pult_standard);
        EXPECT_EQ(Settings->ACB_SCR_Type, p.default_script);
        Work_Paths_Init(dir.path(), "/opt/Shop");
        Settings_Init();
        EXPECT_EQ(Settings->Name_Pult, p.pult_branded);

        // A save writes the keys the program keeps, each with its remark.
        const QString ini = dir.filePath("Shop.ini");
        Settings->ACB_SCR_Type = "High R.P.M. calibration";
        ASSERT_TRUE(Settings_Save_All(3));
        const QByteArray saved = Read_Bytes(ini);
        EXPECT_EQ(saved.contains("Page_Number"), p.page_number);
        EXPECT_EQ(saved.contains("PID_Averaging_Num"), p.pid_averaging);
        EXPECT_EQ(saved.contains("ACB_SCR_Type       High R.P.M. calibration {Autocalibration : Script}\r\n"),
                  p.script_type);
        EXPECT_TRUE(saved.contains("CheckPassword      False {Check password (True - ON, False - OFF)}\r\n"));

        // Without Save_by_Closed only the installer writes its settings at exit.
        Write_Bytes(ini, "Save_by_Closed     False {}\r\n");
        ASSERT_TRUE(Settings_Load());
        Settings->Reply_Delay = 90;
        ASSERT_TRUE(Settings_Exit_Write(4));
        const QByteArray exit = Read_Bytes(ini);
        EXPECT_EQ(exit.contains("Reply_Delay        90"), p.saves_at_every_exit);
        EXPECT_EQ(exit.contains("Page_Number        4"), p.page_number);
        EXPECT_TRUE(exit.contains("Secret_Key"));
    }
}

TEST_F(Settings_File, DefaultLeavesPortLanguageAndFont)
{
    Settings_Class& s = *Settings;
    s.Port_Name = "/dev/ttyUSB3";
    s.Language = "Russian";
    s.Font_Name = "Arial";
    s.CheckPassword = true;
    s.Reply_Delay = 90;
    s.ACB_Pause_Step[1] = 7000;
    Settings_Default();
    EXPECT_EQ(s.Port_Name, "/dev/ttyUSB3");
    EXPECT_EQ(s.Language, "Russian");
    EXPECT_EQ(s.Font_Name, "Arial");
    EXPECT_TRUE(s.CheckPassword);
    EXPECT_EQ(s.ACB_Pause_Step[1], 7000);
    EXPECT_EQ(s.Reply_Delay, 60);
    EXPECT_EQ(s.CFG_File_Path, dir.filePath("Config"));
    EXPECT_EQ(s.CFG_File_Name, "ZelmarGAS.cfg");
    EXPECT_EQ(s.OSC_File_Name, "ZelmarGAS.osc");
}

TEST_F(Settings_File, GroupScriptByCylinderCount)
{
    const std::pair<int, const char*> defaults[] = {
        {4, "1+2+3+4"}, {5, "1+2+3+4+5"}, {6, "14+25+36"}, {8, "15+26+37+48"}, {7, "14+25+36"}};
    for (const auto& [count, script] : defaults) {
        Settings->ACB_Cylinders = count;
        Settings_Default_ACB_Script();  // 7 runs as 6
        EXPECT_EQ(Settings->ACB_Script, script) << count;
    }

    Write_Ini("ACB_Script_6 16+25+34 {}\r\nACB_Script_4 12+34 {}\r\n");
    for (const int count : {6, 7}) {
        Settings->ACB_Cylinders = count;
        Settings->ACB_Script.clear();
        ASSERT_TRUE(Settings_Load());
        EXPECT_EQ(Settings->ACB_Script, "16+25+34") << count;
    }

    ASSERT_TRUE(Key_File_Load(Ini()));
    Settings->ACB_Cylinders = 4;
    Settings_Load_ACB_Script(false);
    EXPECT_EQ(Settings->ACB_Script, "12+34");
    Settings->ACB_Cylinders = 8;
    Settings_Load_ACB_Script(true);
    EXPECT_EQ(Settings->ACB_Script, "12345678");
    Key_File_Close();
}

TEST_F(Settings_File, PriorityInForceIsStoredAndWritten)
{
    const int now = Process_Priority_Now();
    if (now < 0)
        GTEST_SKIP() << "the test runs at none of the four priorities";
    Settings->Priority = "Idle";
    // An unknown name changes nothing: the priority in force is stored.
    EXPECT_EQ(Set_Priority("Turbo"), Priority_List[now]);
    EXPECT_EQ(Settings->Priority, Priority_List[now]);
    ASSERT_TRUE(Key_File_Read(Ini(), "Priority"));
    EXPECT_EQ(Key_Value, Priority_List[now]);
    EXPECT_EQ(Get_Priority("x"), Priority_List[now]);
    EXPECT_TRUE(Priority_Marked("Normal"));
    EXPECT_FALSE(Priority_Marked("High"));
}

TEST_F(Settings_File, HintsWrapAtTheHintLength)
{
    Settings->Hint_Length = 5;
    EXPECT_EQ(Wrap_Text("aaaa bbbb cccc dddd"), "aaaa \nbbbb \ncccc \ndddd");
    Settings->Hint_Length = 30;
    EXPECT_EQ(Wrap_Text("aaaa bbbb cccc dddd"), "aaaa bbbb cccc dddd");
}
