// The Configuration page's car files through the workshop's real window:
// Load and Save with and without dialogs (also the Calibration page's buttons
// and the S key), the car number that names the file, the car and owner
// edits, New, Clear, the clients database and the search.
#include "main_window_fixture.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QTreeWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QMap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <QWindow>

#include "config/config_file.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "config/config_search.h"
#include "record/configuration_record.h"
#include "config/views/dtb_window.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/pages/cfg_page.h"
#include "link/link_state.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "record/calibration_curve.h"
#include "support/message_capture.h"
#include "support/program_state.h"
#include "support/top_level.h"
#include "support/qt_wait.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "support/save_dialog_answers.h"
#include "workshop/main_window.h"

namespace {

using test_support::Read_Bytes;
using test_support::Scripted_Dialogs;
using test_support::Wait_Until;

const QDateTime Save_Time(QDate(2011, 1, 1), QTime(9, 3, 56));

class Workshop_Files_Test : public Main_Window_Test {
protected:
    void SetUp() override
    {
        Main_Window_Test::SetUp();
        CAR_Sources.Now = [] { return Save_Time; };
    }
    void TearDown() override
    {
        Main_Window_Test::TearDown();
        CAR_Sources = {};
    }

    // The window with the settings naming file in the work folder's Config folder.
    TForm_ZelmarGAS& Start_With(const QByteArray& file, bool dialogs = false)
    {
        EXPECT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        Write_File(QStringLiteral("ZelmarGAS.ini"),
                   "CFG_File_Path      " + Path(QStringLiteral("Config")).toUtf8() + " {}\r\n"
                   "CFG_File_Name      " + file + " {}\r\n"
                   "Show_Dialogs       " + (dialogs ? "True" : "False") + " {}\r\n"
                   "Save_Dir           False {}\r\nShow_New_Car       True {}\r\n");
        TForm_ZelmarGAS& w = Start();
        w.PageControl_ZelmarGAS->setCurrentIndex(1);
        return w;
    }

    void Car_File(const QString& name, const QByteArray& keys) const
    {
        Write_File(QStringLiteral("Config/") + name, keys);
    }
    QByteArray Car_File_Bytes(const QString& name) const { return Read_Bytes(Path(QStringLiteral("Config/") + name)); }
    // The file holds the key with that value, on a line of its own.
    bool Car_File_Has(const QString& name, const QByteArray& line) const
    {
        const QByteArray bytes = Car_File_Bytes(name);
        return bytes.startsWith(line + " {") || bytes.contains("\r\n" + line + " {");
    }
    // Every entry of the Config folder, folders and files, relative to it.
    QStringList Config_Tree() const { return test_support::Tree_Below(Path(QStringLiteral("Config"))); }

    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->clear();
        QTest::keyClicks(edit, text);
    }
};

// ---- Save and Load with dialogs off ----

TEST_F(Workshop_Files_Test, Save_Writes_The_Car_File_Atomically_With_Its_History_Copy)
{
    TForm_ZelmarGAS& w = Start_With("Default");
    test_support::Message_Capture capture;
    Type(w.CFG.Edit_Car_Num, QStringLiteral("AB123"));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    for (const int rpm : {2600, 2700}) {
        SCOPED_TRACE(rpm);
        Configuration.PG_RPM = rpm;
        w.CFG.Button_CFG_Save->click();
        EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join('\n').toStdString();
        EXPECT_TRUE(Car_File_Has(QStringLiteral("AB123.cfg"), "PG_RPM             " + QByteArray::number(rpm)));
        // Written through a temporary file renamed over the old one: nothing
        // else is left beside it; the dated copy of this minute holds the same bytes.
        EXPECT_EQ(Config_Tree(), (QStringList{"AB123.cfg", "History", "History/AB123", "History/AB123/2011.01",
                                              "History/AB123/2011.01/01_09.03.cfg"}));
        EXPECT_EQ(Car_File_Bytes(QStringLiteral("History/AB123/2011.01/01_09.03.cfg")),
                  Car_File_Bytes(QStringLiteral("AB123.cfg")));
        EXPECT_FALSE(Car_Num_Changed);
    }
}

// The Calibration page's Save and the S key save the same file; L loads it.
TEST_F(Workshop_Files_Test, The_Calibration_Button_And_The_S_Key_Save_Too)
{
    TForm_ZelmarGAS& w = Start_With("KEY1.cfg");
    Show(w);
    Configuration.PG_RPM = 2100;
    w.CLB.Button_CLB_Save->click();
    EXPECT_TRUE(Car_File_Has(QStringLiteral("KEY1.cfg"), "PG_RPM             2100"));

    Configuration.PG_RPM = 2200;
    // No edit has the keyboard, so S is the page's Save.
    if (QWidget* focus = w.focusWidget())
        focus->clearFocus();
    QTest::keyClick(w.windowHandle(), Qt::Key_S);
    EXPECT_TRUE(Car_File_Has(QStringLiteral("KEY1.cfg"), "PG_RPM             2200"));
    Configuration.PG_RPM = 1000;
    QTest::keyClick(w.windowHandle(), Qt::Key_L);
    EXPECT_EQ(Configuration.PG_RPM, 2200);

    // Connected, the save waits for the dispatcher, between two requests.
    ECU_Connected = true;
    Configuration.PG_RPM = 2300;
    w.CFG.Button_CFG_Save->click();
    EXPECT_EQ(Pending_Command, Cmd_Save_CFG_File);
    EXPECT_TRUE(Car_File_Has(QStringLiteral("KEY1.cfg"), "PG_RPM             2200"));
    ECU_Connected = false;
    Pending_Command = 0;
}

// A car file saved without an ECU is read at the next start as it was saved:
// saving again (after Yes to overwriting) writes the same bytes, the nine
// points of the start's curve and the program's name included.
TEST_F(Workshop_Files_Test, A_File_Saved_Offline_Loads_At_The_Next_Start_And_Saves_As_The_Same_Bytes)
{
    const auto save_with_keys = [this](TForm_ZelmarGAS& w) {
        Show(w);
        if (QWidget* focus = w.focusWidget())
            focus->clearFocus();
        QTest::keyClick(w.windowHandle(), Qt::Key_F2);
        ASSERT_EQ(w.PageControl_ZelmarGAS->currentIndex(), 1);
        QTest::keyClick(w.windowHandle(), Qt::Key_S);
        // The number the start filled in names a file that is there: the
        // question opens with the key, and Yes saves.
        if (QMessageBox* question =
                test_support::Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question")))
            question->button(QMessageBox::Yes)->click();
    };
    TForm_ZelmarGAS& first = Start_With("AB123.cfg");
    ASSERT_FALSE(QFileInfo::exists(Path(QStringLiteral("Config/AB123.cfg"))));
    save_with_keys(first);
    const QByteArray saved = Car_File_Bytes(QStringLiteral("AB123.cfg"));
    ASSERT_TRUE(Car_File_Has(QStringLiteral("AB123.cfg"), "Gas_Point_8        25000"));

    Finish();
    test_support::Program_State_Reset();
    TForm_ZelmarGAS& again = Start_With("AB123.cfg");
    EXPECT_EQ(CLB_Last_Point, 8);
    save_with_keys(again);
    EXPECT_EQ(Car_File_Bytes(QStringLiteral("AB123.cfg")), saved);
}

// "Default" is no file: it never shows as a car number, and neither Save nor
// Load does anything but say so, connected or not.
TEST_F(Workshop_Files_Test, Without_A_Chosen_File_Save_And_Load_Say_None_Is_Selected)
{
    TForm_ZelmarGAS& w = Start_With("Default");
    EXPECT_TRUE(w.CFG.Edit_Car_Num->text().isEmpty());
    EXPECT_TRUE(Car_Num_Of_File_Name(QStringLiteral("Default")).isEmpty());
    EXPECT_EQ(Car_Num_Of_File_Name(QStringLiteral("AB1.cfg")), QStringLiteral("AB1"));
    for (const bool connected : {false, true}) {
        SCOPED_TRACE(connected ? "connected" : "offline");
        ECU_Connected = connected;
        test_support::Message_Capture capture;
        w.CFG.Button_CFG_Save->click();
        w.CFG.Button_CFG_Load->click();
        EXPECT_EQ(capture.Messages, (QStringList{"1|Error_CFG_file_not_select|0", "1|Error_CFG_file_not_select|0"}));
        EXPECT_EQ(Pending_Command, 0);
    }
    ECU_Connected = false;
    EXPECT_TRUE(Config_Tree().isEmpty()) << Config_Tree().join(' ').toStdString();
}

TEST_F(Workshop_Files_Test, Load_Reads_The_Current_File)
{
    TForm_ZelmarGAS& w = Start_With("LOAD1.cfg");
    Car_File(QStringLiteral("LOAD1.cfg"), "PG_RPM             3100 {}\r\nCar_Model          Lada {}\r\n");
    w.CFG.Button_CFG_Load->click();
    EXPECT_EQ(Configuration.PG_RPM, 3100);
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Lada"));
    EXPECT_EQ(CFG_Load_Path, Path(QStringLiteral("Config/LOAD1.cfg")));

    Configuration.PG_RPM = 1000;
    w.CLB.Button_CLB_Load->click();
    EXPECT_EQ(Configuration.PG_RPM, 3100);
}

// The emergency-start count of a loaded file is usable, and marked when it
// differs from 0, only while "Gas emergency start" is checked, also when a
// load leaves that box as it was (no click of its own follows).
TEST_F(Workshop_Files_Test, After_A_Load_The_Emergency_Start_Count_Follows_Its_Box)
{
    TForm_ZelmarGAS& w = Start_With("GAS1.cfg");
    const Cfg_View& v = w.CFG;
    for (const bool allowed : {false, false, true, true, false}) {
        SCOPED_TRACE(allowed);
        // Firmware 4.52 keeps the counter.
        Car_File(QStringLiteral("GAS1.cfg"), QByteArrayLiteral("Program_Name       ZKs6 {}\r\n"
                                                                "Program_Version    4.52 {}\r\nPG_GAS_Accident    ")
                                                 + (allowed ? "True" : "False") + " {}\r\nGAS_Accident_Count 3 {}\r\n");
        w.CFG.Button_CFG_Load->click();
        ASSERT_EQ(Configuration.GAS_Accident_Count, 3);
        ASSERT_TRUE(Own_Enabled(v.Label_CFG_GAS_Accident_Current));
        EXPECT_EQ(v.CheckBox_CFG_PG_GAS_Accident->isChecked(), allowed);
        for (const QWidget* control : std::initializer_list<const QWidget*>{
                 v.Label_CFG_GAS_Accident_Count, v.Edit_CFG_GAS_Accident_Count, v.UpDown_CFG_GAS_Accident_Count})
            EXPECT_EQ(Own_Enabled(control), allowed) << control->objectName().toStdString();
        EXPECT_EQ(v.Edit_CFG_GAS_Accident_Count->palette().color(QPalette::Base) == QColor(255, 176, 176), allowed);
    }
}

// ---- the car number names the file ----

TEST_F(Workshop_Files_Test, The_Car_Number_Names_The_File_Or_None)
{
    struct Case {
        const char* typed;
        const char* shown;      // the edit afterwards
        const char* file_name;  // CFG_File_Name afterwards; empty: none
        bool refused;
    };
    const Case cases[] = {
        {"AB123", "AB123", "AB123.cfg", false},
        {"ABCDEFGHI", "ABCDEFGH", "ABCDEFGH.cfg", false},  // cut to what the ECU keeps
        {"", "", "", false},
        {"../x", "../x", "", true},
        {"..", "..", "", true},
        {"CON", "CON", "", true},
        {"nul", "nul", "", true},
        {"COM1", "COM1", "", true},
        {"a:b", "a:b", "", true},
    };
    TForm_ZelmarGAS& w = Start_With("START.cfg");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(w.CFG.Edit_Car_Num, QStringLiteral("OK1"));
        test_support::Message_Capture capture;
        Type(w.CFG.Edit_Car_Num, QString::fromLatin1(c.typed));
        EXPECT_EQ(w.CFG.Edit_Car_Num->text(), QLatin1String(c.shown));
        EXPECT_EQ(Settings->CFG_File_Name, QLatin1String(c.file_name));
        const bool named = *c.file_name != '\0';
        EXPECT_EQ(Car_Num_Set, named);
        EXPECT_EQ(Car_Num_Changed, named);
        // The owner fields go with a car number that names a file.
        EXPECT_EQ(w.CFG.Edit_Car_Model->isEnabled(), named);
        if (c.refused) {
            EXPECT_FALSE(w.CFG.Label_Car_File->isHidden());
            EXPECT_TRUE(w.CFG.Label_Car_File->text().contains(QLatin1String(c.typed)));
        }
        // Typing pops nothing up; Save tells why nothing is saved.
        EXPECT_TRUE(capture.Texts.isEmpty());
        w.CFG.Button_CFG_Save->click();
        if (!named) {
            ASSERT_EQ(capture.Texts.size(), 1);
            if (c.refused)
                EXPECT_TRUE(capture.Texts[0].contains(QLatin1String(c.typed))) << capture.Texts[0].toStdString();
            else
                EXPECT_EQ(capture.Texts[0], QStringLiteral("Error_CFG_file_not_select"));
        }
    }
    // Only the two good numbers ever named a file; nothing left the folder.
    EXPECT_EQ(Config_Tree().filter(QRegularExpression(QStringLiteral("^[^/]*\\.cfg$"))),
              (QStringList{"AB123.cfg", "ABCDEFGH.cfg"}));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("x.cfg"))));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Config/.cfg"))));
}

// ---- Save and Load through the dialogs ----

// A cancelled save dialog writes nothing: Esc, and No to replacing the file
// followed by Cancel, from the Configuration page and the Calibration page.
TEST_F(Workshop_Files_Test, A_Cancelled_Save_Dialog_Changes_No_File)
{
    TForm_ZelmarGAS& w = Start_With("CUR1.cfg", true);
    Configuration.PG_RPM = 2450;
    {
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QStringLiteral("Config/CUR1.cfg")));
        w.CFG.Button_CFG_Save->click();
        ASSERT_EQ(dialogs.Questions.size(), 1u);
        const File_Dialog_Request& asked = dialogs.Questions[0].Request;
        EXPECT_EQ(dialogs.Questions[0].What, Scripted_Dialogs::Asked::Save);
        EXPECT_EQ(asked.Folder, Path(QStringLiteral("Config")));
        EXPECT_EQ(asked.File_Name, QStringLiteral("CUR1.cfg"));
        EXPECT_EQ(asked.Filter, QStringLiteral("configuration files (*.cfg)"));
        EXPECT_TRUE(asked.Confirm_Overwrite);
    }
    ASSERT_TRUE(Car_File_Has(QStringLiteral("CUR1.cfg"), "PG_RPM             2450"));
    const QStringList tree = Config_Tree();
    ASSERT_TRUE(tree.contains(QStringLiteral("History")));
    QMap<QString, QByteArray> saved;
    for (const QString& entry : tree)
        saved[entry] = Car_File_Bytes(entry);
    const auto Unchanged = [&] {
        QMap<QString, QByteArray> now;
        for (const QString& entry : Config_Tree())
            now[entry] = Car_File_Bytes(entry);
        return now == saved;
    };
    // What a save would now write differently.
    Configuration.PG_RPM = 2550;

    for (QAbstractButton* save : {static_cast<QAbstractButton*>(w.CFG.Button_CFG_Save),
                                  static_cast<QAbstractButton*>(w.CLB.Button_CLB_Save)}) {
        SCOPED_TRACE(save->objectName().toStdString());
        {
            SCOPED_TRACE("Esc");
            Scripted_Dialogs dialogs;  // no answer: cancelled
            save->click();
            ASSERT_EQ(dialogs.Questions.size(), 1u);
            EXPECT_TRUE(Unchanged());
            EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("CUR1.cfg"));
        }
        {
            SCOPED_TRACE("No to replacing, then Cancel");
            save->click();  // the window's own dialogs
            test_support::No_To_Replacing_Then_Cancel(Path(QStringLiteral("Config/CUR1.cfg")));
            if (HasFatalFailure())
                return;
            EXPECT_TRUE(Unchanged());
            EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("CUR1.cfg"));
        }
    }

    // With no file chosen the dialog proposes no name, and cancelling it saves nothing.
    Scripted_Dialogs dialogs;
    test_support::Message_Capture capture;
    Type(w.CFG.Edit_Car_Num, QStringLiteral("Q1"));
    w.CFG.Edit_Car_Num->clear();
    w.CFG.Button_CFG_Save->click();
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_TRUE(dialogs.Questions[0].Request.File_Name.isEmpty());
    EXPECT_TRUE(capture.Texts.isEmpty()) << capture.Texts.join('\n').toStdString();
    EXPECT_TRUE(Unchanged());
}

// The file chosen becomes the current one and its number the car number; the
// dialog asked about replacing it, so the save does not ask again.
TEST_F(Workshop_Files_Test, Save_Dialog_Choice_Becomes_The_Current_File)
{
    TForm_ZelmarGAS& w = Start_With("CUR1.cfg", true);
    Settings->Save_Dir = true;
    Car_File(QStringLiteral("OLD7.cfg"), "Foreign_Key        kept {mine}\r\nPG_RPM             1500 {}\r\n");
    Scripted_Dialogs dialogs;
    Type(w.CFG.Edit_Car_Num, QStringLiteral("NEW1"));
    ASSERT_TRUE(Car_Num_Changed);
    Configuration.PG_RPM = 2750;
    dialogs.Answer_Path(Path(QStringLiteral("Config/OLD7.cfg")));
    w.CFG.Button_CFG_Save->click();

    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OLD7.cfg"));
    EXPECT_EQ(w.CFG.Edit_Car_Num->text(), QStringLiteral("OLD7"));
    EXPECT_TRUE(Car_File_Has(QStringLiteral("OLD7.cfg"), "PG_RPM             2750"));
    EXPECT_TRUE(Car_File_Has(QStringLiteral("OLD7.cfg"), "Foreign_Key        kept"));  // as the file spelled it
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Config/NEW1.cfg"))));
    EXPECT_FALSE(Car_Num_Changed);
    EXPECT_FALSE(Overwrite_Question_Open());
    // Save_Dir: the settings file and the Settings page follow at once.
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("OLD7.cfg"));
    EXPECT_EQ(w.STG.Edit_CFG_File_Name->text(), QStringLiteral("OLD7.cfg"));
}

TEST_F(Workshop_Files_Test, A_Refused_Name_Chosen_In_The_Save_Dialog_Saves_Nothing)
{
    TForm_ZelmarGAS& w = Start_With("CUR1.cfg", true);
    Scripted_Dialogs dialogs;
    for (const char* chosen : {"Config/CON.cfg", "Config/TOOLONGNAME.cfg", "Config/..cfg"}) {
        SCOPED_TRACE(chosen);
        test_support::Message_Capture capture;
        dialogs.Answer_Path(Path(QLatin1String(chosen)));
        w.CFG.Button_CFG_Save->click();
        EXPECT_EQ(capture.Texts.size(), 1);
        EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("CUR1.cfg"));
    }
    EXPECT_TRUE(Config_Tree().isEmpty()) << Config_Tree().join(' ').toStdString();
}

TEST_F(Workshop_Files_Test, Load_Dialog_Proposes_The_Current_File_When_It_Is_There)
{
    struct Case {
        const char* current;
        bool temp_exists;
        const char* proposed;
    };
    const Case cases[] = {
        {"HAVE1.cfg", false, "HAVE1.cfg"},
        {"GONE1.cfg", false, ""},
        {"Default", true, ""},
        {"", true, "Temp.cfg"},  // no car number, after a firmware load
        {"", false, ""},
    };
    TForm_ZelmarGAS& w = Start_With("Default", true);
    Car_File(QStringLiteral("HAVE1.cfg"), "PG_RPM             1300 {}\r\n");
    Scripted_Dialogs dialogs;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.current) + (c.temp_exists ? " with Temp.cfg" : ""));
        if (c.temp_exists)
            Car_File(QStringLiteral("Temp.cfg"), "PG_RPM             1400 {}\r\n");
        else
            QFile::remove(Path(QStringLiteral("Config/Temp.cfg")));
        Settings->CFG_File_Name = QLatin1String(c.current);
        const int rpm = Configuration.PG_RPM;
        w.CFG.Button_CFG_Load->click();  // and cancelled: nothing is loaded
        ASSERT_FALSE(dialogs.Questions.empty());
        EXPECT_EQ(dialogs.Questions.back().What, Scripted_Dialogs::Asked::Open);
        EXPECT_EQ(dialogs.Questions.back().Request.File_Name, QLatin1String(c.proposed));
        EXPECT_EQ(Configuration.PG_RPM, rpm);
        EXPECT_EQ(Settings->CFG_File_Name, QLatin1String(c.current));
    }
}

// The car-file dialogs say what they open or save: the language's text of
// their key, English while the language has none.
TEST_F(Workshop_Files_Test, Car_File_Dialogs_Say_What_They_Open_Or_Save_In_The_Chosen_Language)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Language"))));
    Write_File(QStringLiteral("Language/German.lng"),
               QByteArray("German\r\nDialog_CFG_Open Fahrzeugdatei ") + QString::fromUtf8("öffnen").toUtf8() + "\r\n");
    TForm_ZelmarGAS& w = Start_With("Default", true);
    Scripted_Dialogs dialogs;
    const struct {
        const char* language;
        QAbstractButton* button;
        Scripted_Dialogs::Asked::Kind kind;
        QString title;
    } cases[] = {
        {"English", w.CFG.Button_CFG_Load, Scripted_Dialogs::Asked::Open, QStringLiteral("Open a car file")},
        {"English", w.CFG.Button_CFG_Save, Scripted_Dialogs::Asked::Save, QStringLiteral("Save the car file")},
        {"German", w.CFG.Button_CFG_Load, Scripted_Dialogs::Asked::Open, QString::fromUtf8("Fahrzeugdatei öffnen")},
        {"German", w.CFG.Button_CFG_Save, Scripted_Dialogs::Asked::Save, QStringLiteral("Save the car file")},
    };
    Lang_Find_Files();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + std::string(c.kind == Scripted_Dialogs::Asked::Open ? " open" : " save"));
        Settings->Language = QLatin1String(c.language);
        const std::size_t asked = dialogs.Questions.size();
        c.button->click();  // and cancelled
        ASSERT_EQ(dialogs.Questions.size(), asked + 1);
        EXPECT_EQ(dialogs.Questions.back().What, c.kind);
        EXPECT_EQ(dialogs.Questions.back().Request.Title, c.title);
    }
    Settings->Language = QStringLiteral("English");
}

// A dated copy loads as chosen; the car's own file becomes current, so the
// next save goes there and not into the history.
TEST_F(Workshop_Files_Test, A_History_Copy_Loads_And_The_Next_Save_Goes_To_The_Main_File)
{
    TForm_ZelmarGAS& w = Start_With("Default", true);
    Car_File(QStringLiteral("X1.cfg"), "PG_RPM             1000 {}\r\n");
    const QByteArray copy = "PG_RPM             2900 {}\r\nUser_Name          Olga {}\r\n";
    Car_File(QStringLiteral("History/X1/2010.12/24_18.00.cfg"), copy);
    {
        Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QStringLiteral("Config/History/X1/2010.12/24_18.00.cfg")));
        w.CFG.Button_CFG_Load->click();
    }
    EXPECT_EQ(Configuration.PG_RPM, 2900);
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("Olga"));
    EXPECT_EQ(Settings->CFG_File_Path, Path(QStringLiteral("Config")));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("X1.cfg"));

    Settings->Show_Dialogs = false;
    w.CFG.Button_CFG_Save->click();
    EXPECT_TRUE(Car_File_Has(QStringLiteral("X1.cfg"), "PG_RPM             2900"));
    EXPECT_TRUE(Car_File_Has(QStringLiteral("X1.cfg"), "User_Name          Olga"));
    EXPECT_EQ(Car_File_Bytes(QStringLiteral("History/X1/2010.12/24_18.00.cfg")), copy);
    EXPECT_TRUE(QFileInfo::exists(Path(QStringLiteral("Config/History/X1/2011.01/01_09.03.cfg"))));
}

// ---- car and owner data ----

TEST_F(Workshop_Files_Test, Car_Edits_Store_Their_Fields_And_The_Memo_Its_Comments)
{
    TForm_ZelmarGAS& w = Start_With("CAR1.cfg");
    Set_Text(w.CFG.Edit_Car_Num, QStringLiteral("CAR1"));  // the owner fields go with a car number
    const int pending = Pending_Command;
    const std::pair<QLineEdit*, const QString*> fields[] = {
        {w.CFG.Edit_Car_Model, &Configuration.Car_Model},       {w.CFG.Edit_Car_Engine, &Configuration.Car_Engine},
        {w.CFG.Edit_Car_Jet, &Configuration.Car_Jet},           {w.CFG.Edit_Date_Mounting_set, &Configuration.Date_Mounting},
        {w.CFG.Edit_User_Name, &Configuration.User_Name},       {w.CFG.Edit_User_Phone, &Configuration.User_Phone},
        {w.CFG.Edit_User_Address, &Configuration.User_Address},
    };
    for (const auto& [edit, field] : fields) {
        SCOPED_TRACE(edit->objectName().toStdString());
        Type(edit, QStringLiteral("Typed 7"));
        EXPECT_EQ(*field, QStringLiteral("Typed 7"));
    }
    EXPECT_EQ(Pending_Command, pending);  // nothing is sent for them

    w.CFG.Memo_Car_Comments->setPlainText(QStringLiteral("belt changed\nnext at 90000"));
    EXPECT_EQ(Configuration.Car_Comments, QStringLiteral("belt changed\x1D\x1Anext at 90000"));
    w.CFG.Button_CFG_Clear_Comments->click();
    EXPECT_TRUE(w.CFG.Memo_Car_Comments->toPlainText().isEmpty());
    EXPECT_TRUE(Configuration.Car_Comments.isEmpty());

    // New empties the car and owner strings and goes to the car number.
    Show(w);
    w.CFG.GroupBox_IN_Car->show();  // as the help panel shows the section
    w.CFG.Button_CFG_User_New->click();
    for (const auto& [edit, field] : fields)
        EXPECT_TRUE(field->isEmpty()) << edit->objectName().toStdString();
    EXPECT_TRUE(Wait_Until([&] { return w.focusWidget() == w.CFG.Edit_Car_Num; }));
}

TEST_F(Workshop_Files_Test, Enter_And_Down_Go_To_The_Next_Field_Up_To_The_Previous)
{
    TForm_ZelmarGAS& w = Start_With("CAR1.cfg");
    Set_Text(w.CFG.Edit_Car_Num, QStringLiteral("CAR1"));
    Show(w);
    const Cfg_View& v = w.CFG;
    struct Case {
        QLineEdit* from;
        Qt::Key key;
        QLineEdit* to;  // from itself: the key goes nowhere
    };
    const Case cases[] = {
        {v.Edit_Car_Num, Qt::Key_Return, v.Edit_Car_Model},
        {v.Edit_Car_Model, Qt::Key_Down, v.Edit_Car_Engine},
        {v.Edit_Car_Engine, Qt::Key_Enter, v.Edit_Car_Jet},
        {v.Edit_Car_Jet, Qt::Key_Down, v.Edit_Date_Mounting_set},
        {v.Edit_Date_Mounting_set, Qt::Key_Return, v.Edit_Date_Mounting_set},
        {v.Edit_Date_Mounting_set, Qt::Key_Up, v.Edit_Car_Jet},
        {v.Edit_Car_Model, Qt::Key_Up, v.Edit_Car_Num},
        {v.Edit_Car_Num, Qt::Key_Up, v.Edit_Car_Num},
        {v.Edit_User_Name, Qt::Key_Down, v.Edit_User_Phone},
        {v.Edit_User_Phone, Qt::Key_Return, v.Edit_User_Address},
        {v.Edit_User_Address, Qt::Key_Down, v.Edit_User_Address},
        {v.Edit_User_Address, Qt::Key_Up, v.Edit_User_Phone},
        {v.Edit_User_Name, Qt::Key_Up, v.Edit_User_Name},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from->objectName().toStdString() + " key " + std::to_string(c.key));
        // The section is shown by the help panel; the rows are reached as it shows them.
        c.from->window()->activateWindow();
        c.from->parentWidget()->show();
        c.to->parentWidget()->show();
        c.from->setFocus();
        ASSERT_TRUE(Wait_Until([&] { return w.focusWidget() == c.from; }));
        QTest::keyClick(c.from, c.key);
        EXPECT_TRUE(Wait_Until([&] { return w.focusWidget() == c.to; }));
    }
}

TEST_F(Workshop_Files_Test, View_Opens_The_Clients_Database_Which_Goes_With_The_Window)
{
    TForm_ZelmarGAS& w = Start_With("CAR1.cfg");
    Car_File(QStringLiteral("DB1.cfg"), "User_Name          Ivan {}\r\n");
    Car_File(QStringLiteral("DB2.cfg"), "User_Name          Petr {}\r\n");
    w.CFG.Button_CFG_User_View->click();
    ASSERT_NE(Form_DTB, nullptr);
    EXPECT_TRUE(Form_DTB->isVisible());
    EXPECT_EQ(Form_DTB->ListView_DTB->topLevelItemCount(), 2);
    TForm_DTB* first = Form_DTB;
    Form_DTB->close();
    w.CFG.Button_CFG_User_View->click();
    EXPECT_EQ(Form_DTB, first);  // one window for the whole run
    Finish();
    EXPECT_EQ(Form_DTB, nullptr);
}

// ---- search ----

class Workshop_Search_Test : public Workshop_Files_Test {
protected:
    void SetUp() override
    {
        Workshop_Files_Test::SetUp();
        ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        Car_File(QStringLiteral("A1.cfg"), "Car_Model          Niva {}\r\nUser_Name          Abel {}\r\n");
        Car_File(QStringLiteral("B2.cfg"), "Car_Model          Golf {}\r\nUser_Name          Boris {}\r\n"
                                           "User_Address       abbey road {}\r\n");
        Car_File(QStringLiteral("C3.cfg"), "Car_Model          Volvo {}\r\nUser_Name          Clara {}\r\n");
        Car_File(QStringLiteral("LAST.cfg"), "Car_Model          Lada {}\r\nUser_Name          Owner {}\r\n");
    }

    QColor Label_Colour(QLabel* label) const { return label->palette().color(QPalette::WindowText); }
};

TEST_F(Workshop_Search_Test, Find_Highlights_Again_Moves_On_And_Wraps)
{
    TForm_ZelmarGAS& w = Start_With("LAST.cfg");
    const Cfg_View& v = w.CFG;
    v.Button_CFG_User_Find->show();
    v.Button_CFG_User_Find->click();
    ASSERT_TRUE(v.Button_CFG_User_Find->Down());
    EXPECT_FALSE(v.Edit_CFG_User_Find->isHidden());
    EXPECT_TRUE(v.Button_CFG_User_Find_Again->isEnabled());
    EXPECT_FALSE(v.Button_CFG_User_New->isEnabled());

    // "ab" begins a name in A1 and an address in B2, in any letter case.
    Type(v.Edit_CFG_User_Find, QStringLiteral("ab"));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("A1.cfg"));
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("Abel"));
    EXPECT_EQ(Label_Colour(v.Label_User_Name), QColor(0, 0, 255));
    EXPECT_EQ(Label_Colour(v.Label_Car_Model), QColor(0, 0, 0));
    v.Button_CFG_User_Find_Again->click();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("B2.cfg"));
    EXPECT_EQ(Configuration.User_Address, QStringLiteral("abbey road"));
    EXPECT_EQ(Label_Colour(v.Label_User_Address), QColor(0, 0, 255));
    EXPECT_EQ(Label_Colour(v.Label_User_Name), QColor(0, 0, 0));
    v.Button_CFG_User_Find_Again->click();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("A1.cfg"));

    // Nothing found: no file, no car data.
    Type(v.Edit_CFG_User_Find, QStringLiteral("zzz"));
    EXPECT_TRUE(Settings->CFG_File_Name.isEmpty());
    EXPECT_TRUE(Configuration.User_Name.isEmpty());
    EXPECT_FALSE(Find_Found);

    // An emptied search text clears the car data and closes the search.
    Type(v.Edit_CFG_User_Find, QStringLiteral("Vol"));
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Volvo"));
    EXPECT_TRUE(Find_Found);
    v.Edit_CFG_User_Find->clear();
    EXPECT_TRUE(Configuration.Car_Model.isEmpty());
    EXPECT_TRUE(Settings->CFG_File_Name.isEmpty());
    EXPECT_FALSE(Find_Found);
}

// Typed key by key, a car number's start finds its file and fills the car
// and owner fields; a text nothing begins with says so beside the number,
// with no label coloured as if it had matched.
TEST_F(Workshop_Search_Test, Find_Takes_The_Start_Of_A_Car_Number_And_Says_When_Nothing_Matches)
{
    Car_File(QStringLiteral("QQ111.cfg"), "Car_Model          Vesta {}\r\nUser_Name          Ivan {}\r\n");
    Car_File(QStringLiteral("AB123.cfg"), "Car_Model          Opel {}\r\nUser_Phone         555 {}\r\n");
    TForm_ZelmarGAS& w = Start_With("LAST.cfg");
    const Cfg_View& v = w.CFG;
    v.Button_CFG_User_Find->show();
    v.Button_CFG_User_Find->click();
    const struct {
        const char* typed;
        const char* file;  // empty: nothing found
        const char* model;
    } cases[] = {
        {"QQ1", "QQ111.cfg", "Vesta"},
        {"ab1", "AB123.cfg", "Opel"},
        {"XY9", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QString typed = QString::fromLatin1(c.typed);
        Type(v.Edit_CFG_User_Find, typed);
        EXPECT_EQ(Settings->CFG_File_Name, QString::fromLatin1(c.file));
        EXPECT_EQ(v.Edit_Car_Model->text(), QString::fromLatin1(c.model));
        EXPECT_EQ(Find_Found, *c.file != 0);
        const QString not_found = Lang_Text(QStringLiteral("Find_Not_Found")) + QLatin1Char(' ') + typed;
        if (*c.file) {
            EXPECT_EQ(Label_Colour(v.Label_Car_Num), QColor(0, 0, 255));
            EXPECT_NE(v.Label_Car_File->text(), not_found);
        } else {
            EXPECT_FALSE(v.Label_Car_File->isHidden());
            EXPECT_EQ(v.Label_Car_File->text(), not_found);
            EXPECT_EQ(Label_Colour(v.Label_Car_File), QColor(255, 0, 0));
            EXPECT_EQ(Label_Colour(v.Label_Car_Num), QColor(0, 0, 0));
            EXPECT_EQ(Label_Colour(v.Label_Car_Model), QColor(0, 0, 0));
        }
    }
}

// A search by owner is watched in the owner's data, where the car's state
// line is out of sight: a miss says so there too, and a hit takes it away.
TEST_F(Workshop_Search_Test, Find_By_Owner_Says_In_The_Owner_Data_When_Nothing_Matches)
{
    TForm_ZelmarGAS& w = Start_With("LAST.cfg");
    const Cfg_View& v = w.CFG;
    QLabel* miss = v.Label_User_Not_Found;
    ASSERT_NE(miss, nullptr);
    EXPECT_TRUE(v.GroupBox_IN_User->isAncestorOf(miss));
    EXPECT_TRUE(v.GroupBox_IN_User->contentsRect().contains(miss->geometry()));
    EXPECT_TRUE(miss->isHidden());
    v.Button_CFG_User_Find->show();
    v.Button_CFG_User_Find->click();
    const struct {
        const char* typed;
        const char* owner;  // empty: nothing found
    } cases[] = {{"Bor", "Boris"}, {"Nobody", ""}, {"Nobod", ""}, {"Cl", "Clara"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        Type(v.Edit_CFG_User_Find, QString::fromLatin1(c.typed));
        EXPECT_EQ(v.Edit_User_Name->text(), QString::fromLatin1(c.owner));
        if (*c.owner) {
            EXPECT_TRUE(miss->isHidden());
            continue;
        }
        EXPECT_FALSE(miss->isHidden());
        EXPECT_EQ(miss->text(), Lang_Text(QStringLiteral("Find_Not_Found")) + QLatin1Char(' ') + QLatin1String(c.typed));
        EXPECT_EQ(miss->text(), v.Label_Car_File->text());
        EXPECT_EQ(Label_Colour(miss), QColor(255, 0, 0));
    }
}

// Released with no car number (the search found nothing), the file of before
// comes back with its car data; the search text goes and the labels are black.
TEST_F(Workshop_Search_Test, Releasing_Find_With_No_Car_Number_Brings_Back_The_File)
{
    TForm_ZelmarGAS& w = Start_With("LAST.cfg");
    const Cfg_View& v = w.CFG;
    v.Button_CFG_User_Find->show();
    v.Button_CFG_User_Find->click();
    Type(v.Edit_CFG_User_Find, QStringLiteral("Volvo"));
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("C3.cfg"));
    Type(v.Edit_CFG_User_Find, QStringLiteral("nobody"));
    ASSERT_TRUE(Settings->CFG_File_Name.isEmpty());
    Set_Text(v.Edit_Car_Num, QString());  // as the page shows a search without a match

    v.Button_CFG_User_Find->click();
    EXPECT_FALSE(v.Button_CFG_User_Find->Down());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("LAST.cfg"));
    EXPECT_EQ(Configuration.User_Name, QStringLiteral("Owner"));
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Lada"));
    EXPECT_TRUE(v.Edit_CFG_User_Find->text().isEmpty());
    EXPECT_TRUE(v.Edit_CFG_User_Find->isHidden());
    EXPECT_FALSE(v.Button_CFG_User_Find_Again->isEnabled());
    EXPECT_TRUE(v.Button_CFG_User_New->isEnabled());
    EXPECT_EQ(Label_Colour(v.Label_Car_Model), QColor(0, 0, 0));
    EXPECT_FALSE(Find_Found);

    // Released on a found file, that file stays current.
    Set_Text(v.Edit_Car_Num, QStringLiteral("C3"));
    v.Button_CFG_User_Find->click();
    Type(v.Edit_CFG_User_Find, QStringLiteral("Abel"));
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("A1.cfg"));
    v.Button_CFG_User_Find->click();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("A1.cfg"));
}

}  // namespace
