// The Errors, Settings and About pages' handlers, driven through the controls
// of a started window of the shared pages: what each option changes at once,
// what reaches the settings file and when, the documents the About page
// opens, and the error list's Clear against a fake ECU of each family.
#include "settings_window_fixture.h"
#include "config/acb_state.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <linux/capability.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "record/configuration_record.h"
#include "frame/english_text.h"
#include "frame/views/history_window.h"
#include "frame/views/main_controls.h"
#include "shell/views/settings_page_handlers.h"
#include "tools/views/loader_window.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_engine.h"
#include "support/message_capture.h"
#include "support/mode_frames.h"
#include "support/mouse_events.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/settings_file_probe.h"
#include "frame/settings.h"

namespace {

using shell_test::Light_Red;
using test_support::Expect_Told_Folder;
using test_support::Message_Capture;
using test_support::Neutral_Host_Window;
using test_support::Opened_Documents;
using test_support::Scripted_Dialogs;
using test_support::Shown_View;
using test_support::Wait_Until;

// Adds nothing to the fixture it derives from. The name groups the plain tests below and is the
// base of the parameterized Diagram and Loader suites, so all of them start their window the same
// way.
class Last_Pages : public shell_test::Settings_Window_Test {};

// ---- Settings page ----

TEST_F(Last_Pages, Each_Stored_Switch_Writes_Its_Setting_At_Once_And_The_File_Only_On_Save)
{
    // Started with no settings text, which leaves the folder without a settings file; the check
    // before Save relies on that.
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    struct Box_Case {
        QCheckBox* box;
        // Points into the live settings instead of holding a copy, so each read through it sees
        // what the handler has just stored.
        const bool* field;
        const char* key;
    };
    const Settings_Class& s = *Settings;
    const Box_Case boxes[] = {
        {v.CheckBox_Show_Dialogs, &s.Show_Dialogs, "Show_Dialogs"},
        {v.CheckBox_Save_Dir, &s.Save_Dir, "Save_Dir"},
        {v.CheckBox_SaveLoadData, &s.Save_Load_Data, "Save_Load_Data"},
        {v.CheckBox_Transmit_Now, &s.Transmit_Now, "Transmit_Now"},
        {v.CheckBox_Search_Port, &s.Search_Port, "Search_Port"},
        {v.CheckBox_UpDate, &s.UpDate, "UpDate"},
        {v.CheckBox_checkPassword, &s.CheckPassword, "CheckPassword"},
        {v.CheckBox_Select_Page, &s.Select_Page, "Select_Page"},
        {v.CheckBox_Save_by_Closed, &s.Save_by_Closed, "Save_by_Closed"},
        {v.CheckBox_Full_Screen, &s.Full_Screen, "Full_Screen"},
        {v.CheckBox_Auto_Position, &s.Auto_Position, "Auto_Position"},
        {v.CheckBox_Form_Style, &s.Form_Style, "Form_Style"},
        {v.CheckBox_Show_Hint, &s.Show_Hint, "Show_Hint"},
        {v.CheckBox_English_Menu, &s.English_Menu, "English_Menu"},
    };
    // Set in code as well as by a click (a box may wait for the ECU's firmware).
    for (const Box_Case& c : boxes) {
        // Taken from the setting and not from the box, so the checks after it also show that box
        // and setting started in agreement.
        const bool before = *c.field;
        // An odd number of toggles leaves the switch opposite to where it began. A field that
        // starts false goes true, false, true, so the later Save has a changed value to write for
        // each row.
        c.box->setChecked(!c.box->isChecked());
        EXPECT_EQ(*c.field, !before) << c.key;
        c.box->setChecked(!c.box->isChecked());
        EXPECT_EQ(*c.field, before) << c.key;
        c.box->setChecked(!c.box->isChecked());
    }
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("ZelmarGAS.ini")))) << "nothing is written before Save";

    // The one step in this test that may create the file; the loop after it compares each key with
    // the value then in memory.
    v.Button_INI_Save->click();
    for (const Box_Case& c : boxes)
        EXPECT_EQ(Ini_Value(QLatin1String(c.key)), *c.field ? QStringLiteral("True") : QStringLiteral("False")) << c.key;
}

TEST_F(Last_Pages, No_More_Show_Is_Written_The_Moment_It_Changes)
{
    Neutral_Host_Window& w = Start_With({});
    // The switch has to start on. Otherwise the click would turn it on and the False expected
    // below would mean nothing.
    ASSERT_TRUE(Settings->Show_New_Car);
    w.STG.CheckBox_New_Car->click();
    EXPECT_FALSE(Settings->Show_New_Car);
    // Save is not pressed in this test, so the key can only have come from the click itself.
    EXPECT_EQ(Ini_Value(QStringLiteral("Show_New_Car")), QStringLiteral("False"));
}

TEST_F(Last_Pages, Stay_On_Top_Follows_Its_Box_And_The_Loader_Always_Lifts_It)
{
    Neutral_Host_Window& w = Start_With({});
    w.STG.CheckBox_Form_Style->click();
    // The flag is read from the window and not from the setting, because the setting alone would
    // not show that the option was applied.
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    w.STG.CheckBox_Form_Style->click();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));

    // Turned on once more, so that the loader button has a flag to lift. The check of the setting
    // afterwards shows that only the window changed and the user's choice was kept.
    w.STG.CheckBox_Form_Style->click();
    w.ABOUT.Button_HEX_Loader->click();
    EXPECT_FALSE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(Settings->Form_Style) << "the setting stays";
}

TEST_F(Last_Pages, Stay_On_Top_From_The_Settings_File_Holds_From_The_Start)
{
    // A settings line is the key, padding, the value and a closing pair of braces, ended by CR LF.
    // The other tests that start from a file use the same form.
    Neutral_Host_Window& w = Start_With("Form_Style         True {}\r\n");
    EXPECT_TRUE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(Last_Pages, A_Click_On_A_Read_Only_Field_Gives_The_Focus_Back_To_Its_Page)
{
    Neutral_Host_Window& w = Start_With({});
    // A widget can only hold the focus in a shown window, so this test needs the window on screen
    // while most others work with it unshown.
    Show(w);
    const struct {
        int page;
        // For the error list this is the viewport, since a text edit receives its mouse events
        // there and not on the outer widget.
        QWidget* field;
        const char* sheet;
    } cases[] = {{5, w.ERR.Memo_ERR_Current->viewport(), "TabSheet_Errors"},
                 {7, w.ABOUT.Edit_About_Ver, "TabSheet_About"},
                 {7, w.ABOUT.Edit_About_Work_Petrol, "TabSheet_About"}};
    for (const auto& c : cases) {
        // The page must be the current one before the click, because a field on a hidden page
        // could not pass the focus on.
        w.Sheets->setCurrentIndex(c.page);
        QTest::mouseClick(c.field, Qt::LeftButton);
        EXPECT_TRUE(Main_Control(QLatin1String(c.sheet))->hasFocus()) << c.sheet;
    }
}

TEST_F(Last_Pages, Save_Position_Is_Enabled_With_Auto_Position_And_Writes_Its_Two_Keys_At_Once)
{
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    // Both the switch and its button are checked in the off state first, so the enabling seen
    // below is the work of the click.
    ASSERT_FALSE(v.CheckBox_Auto_Position->isChecked());
    EXPECT_FALSE(v.Button_Save_Position->isEnabled());
    v.CheckBox_Auto_Position->click();
    ASSERT_TRUE(v.Button_Save_Position->isEnabled());

    // Moved before the button is pressed, since the position stored is the one the window has at
    // that moment.
    w.move(37, 21);
    v.Button_Save_Position->click();
    // Read back from the window instead of expecting 37 and 21, because the platform may place a
    // window elsewhere than asked.
    const QString top = QString::number(w.y()), left = QString::number(w.x());
    EXPECT_EQ(Settings->Position_Top, top);
    EXPECT_EQ(Settings->Position_Left, left);
    EXPECT_EQ(v.Edit_Pos_Top->text(), top);
    EXPECT_EQ(v.Edit_Pos_Left->text(), left);
    EXPECT_EQ(Ini_Value(QStringLiteral("Position_Top")), top);
    EXPECT_EQ(Ini_Value(QStringLiteral("Position_Left")), left);
    // Null means that the key is absent. Writing the two position keys therefore must not write
    // the whole settings along with them.
    EXPECT_TRUE(Ini_Value(QStringLiteral("Auto_Position")).isNull()) << "the switch waits for Save";
}

TEST_F(Last_Pages, Default_Then_Save_Leaves_The_Defaults_And_Keeps_Port_And_Language)
{
    // Most of these values differ from the defaults expected below, such as a reply delay of 85
    // against 60, so a value that Default missed would show. The port, the language and the
    // password switch are expected to come out as they went in.
    Neutral_Host_Window& w = Start_With("Port_Name          /dev/ttyUSB3 {}\r\n"
                                    "Reply_Delay        85 {}\r\n"
                                    "Delay_Compensation 40 {}\r\n"
                                    "Transmit_Now       True {}\r\n"
                                    "Show_Hint          False {}\r\n"
                                    "Full_Screen        False {}\r\n"
                                    "Save_Dir           False {}\r\n"
                                    "Hint_Length        50 {}\r\n"
                                    "GEN_Averaging_Num  35 {}\r\n"
                                    "Language           Deutsch {}\r\n"
                                    "CheckPassword      True {}\r\n");
    const Stg_View& v = w.STG;
    v.Button_INI_Default->click();
    // The control is checked as well as the file later, because Default has to show the new values
    // at once and not only store them.
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 60);
    EXPECT_FALSE(v.CheckBox_Transmit_Now->isChecked());
    EXPECT_EQ(Ini_Value(QStringLiteral("Reply_Delay")), QStringLiteral("85")) << "Default writes nothing";

    v.Button_INI_Save->click();
    // Read from the file after Save. Select_Page was not in the starting text, so its True comes
    // from the defaults and shows that Save also writes keys the old file lacked.
    const std::pair<const char*, const char*> expected[] = {
        {"Port_Name", "/dev/ttyUSB3"}, {"Reply_Delay", "60"},   {"Delay_Compensation", "100"},
        {"Transmit_Now", "False"},     {"Show_Hint", "True"},   {"Full_Screen", "True"},
        {"Save_Dir", "True"},          {"Hint_Length", "30"},   {"GEN_Averaging_Num", "20"},
        {"Language", "Deutsch"},       {"CheckPassword", "True"}, {"Select_Page", "True"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(Ini_Value(QLatin1String(key)), QLatin1String(value)) << key;
}

TEST_F(Last_Pages, Load_Shows_The_Files_Values)
{
    Neutral_Host_Window& w = Start_With("Reply_Delay        60 {}\r\n");
    const Stg_View& v = w.STG;
    // Replaced after the window has started and read the first text, so the values below can only
    // arrive through the Load button.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Reply_Delay        120 {}\r\n"
                                                "Transmit_Now       True {}\r\n"
                                                "Position_Top       77 {}\r\n"
                                                "Priority           Idle {}\r\n");
    v.Button_INI_Load->click();
    EXPECT_EQ(Settings->Reply_Delay, 120);
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 120);
    // 120 is marked with the light red background. The step test below shows the field without it
    // at 60.
    EXPECT_EQ(v.Edit_Reply_Delay->palette().color(QPalette::Base), Light_Red);
    EXPECT_TRUE(v.CheckBox_Transmit_Now->isChecked());
    EXPECT_EQ(v.Edit_Pos_Top->text(), QStringLiteral("77"));
    // Listed values have to reach their box as well as numbers and switches do.
    EXPECT_EQ(v.ComboBox_Priority->currentText(), QStringLiteral("Idle"));
}

TEST_F(Last_Pages, The_Reply_Delay_Steps_Mark_And_Recompute_The_Counted_Waits_Only_On_AutoCalibration)
{
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    // A step pause of 5 s counts 5000 div (Reply_Delay + Delay_Compensation) answers.
    Settings->ACB_Pause_Step[1] = 5000;
    // Zero stands for not computed. With the delays used here a real count is about 30, so any
    // recomputation would be noticed.
    ACB_Step_Pause_Ticks_Of[1] = 0;

    // One step is 5, so the delay goes from 60 to 65 and the field is marked.
    v.UpDown_Reply_Delay->Step(Up_Down_Button::Up);
    EXPECT_EQ(Settings->Reply_Delay, 65);
    EXPECT_EQ(v.Edit_Reply_Delay->palette().color(QPalette::Base), Light_Red);
    // This step changes the other half of the divisor, from 100 to 95. With 65 + 95 = 160 a
    // recomputation would give 31, but the count must stay zero on this page.
    v.UpDown_INI_Delay_Compensation->Step(Up_Down_Button::Down);
    EXPECT_EQ(Settings->Delay_Compensation, 95);
    EXPECT_EQ(ACB_Step_Pause_Ticks_Of[1], 0) << "not on the AutoCalibration page";

    // From here on the same step has a second effect, because the counted waits are recomputed
    // while the AutoCalibration page is shown.
    w.Show_Sheet(Shown_View::Automatic_Calibration);
    v.UpDown_Reply_Delay->Step(Up_Down_Button::Down);
    EXPECT_EQ(Settings->Reply_Delay, 60);
    EXPECT_NE(v.Edit_Reply_Delay->palette().color(QPalette::Base), Light_Red);
    // The delays now add up to 60 + 95 = 155, and the integer division gives 32. With the
    // compensation still at 100 it would give 31, so the result also proves that the earlier step
    // was counted.
    EXPECT_EQ(ACB_Step_Pause_Ticks_Of[1], 5000 / 155);
    // The counts live outside the window, so they are reset here to keep them out of the next
    // test.
    ACB_State_Reset();
}

TEST_F(Last_Pages, A_Listed_Language_Changes_Captions_And_Fonts_At_Once)
{
    // Written before the start, so the language can be listed when the window comes up. The
    // caption is keyed by the check box although it is the label beside it that shows the text.
    Write_File(QStringLiteral("Language/Deutsch.lng"), "ZelmarGAS: Deutsch\r\nCheckBox_Show_Hint    Hinweise zeigen\r\n");
    // Deutsch_N gives the font that goes with that language. The English menu is switched on so
    // that choosing a language has something to turn off.
    Neutral_Host_Window& w = Start_With("English_Menu       True {}\r\nDeutsch_N          DejaVu Serif {}\r\n");
    const Stg_View& v = w.STG;
    ASSERT_EQ(v.Label_Show_Hint->text(), English_Text(QStringLiteral("CheckBox_Show_Hint")));

    // Setting the index in code does not emit textActivated, which Qt reserves for a user's
    // choice, so the test emits it itself on the next line.
    v.ComboBox_Language->setCurrentIndex(1);
    emit v.ComboBox_Language->textActivated(QStringLiteral("Deutsch"));
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_FALSE(Settings->English_Menu) << "a chosen language turns the English menu off";
    EXPECT_FALSE(v.CheckBox_English_Menu->isChecked());
    EXPECT_EQ(v.Label_Show_Hint->text(), QStringLiteral("Hinweise zeigen"));
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("DejaVu Serif"));
    // The window's own font is checked as well, since a stored font name alone would not show that
    // it was applied.
    EXPECT_EQ(w.font().family(), QStringLiteral("DejaVu Serif"));

    // A name that is no listed language keeps the current one.
    v.ComboBox_Language->setEditText(QStringLiteral("../Klingon"));
    // The handler is reached by the signal alone; no key is pressed. The typed text must be
    // replaced by the current language, which the following checks read from setting, box and
    // caption.
    emit v.ComboBox_Language->lineEdit()->returnPressed();
    EXPECT_EQ(Settings->Language, QStringLiteral("Deutsch"));
    EXPECT_EQ(v.ComboBox_Language->currentText(), QStringLiteral("Deutsch"));
    EXPECT_EQ(v.Label_Show_Hint->text(), QStringLiteral("Hinweise zeigen"));
}

TEST_F(Last_Pages, The_Font_Dialog_Sets_The_Languages_Font_At_Once)
{
    Neutral_Host_Window& w = Start_With({});
    Scripted_Dialogs dialogs;
    // One answer serves one dialog. The second click below finds none left and so acts as a
    // cancelled dialog.
    dialogs.Answer_Font(QFont(QStringLiteral("DejaVu Serif")));
    w.STG.Button_Setup_Font->click();
    // Exactly one question proves that the font came through the dialog and was not set some other
    // way.
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(w.font().family(), QStringLiteral("DejaVu Serif"));

    w.STG.Button_Setup_Font->click();  // cancelled: nothing changes
    EXPECT_EQ(Settings->Font_Name, QStringLiteral("DejaVu Serif"));
}

// Capabilities are per thread: without CAP_SYS_NICE in the effective set (and
// with no RLIMIT_NICE allowance) raising the priority is refused, as for a
// workshop user.
class Without_Raising_Priority {
public:
    // Saves the capabilities, the limit and the nice value, and takes away both ways of raising
    // the priority. It changes the running thread and process, so the object should live only as
    // long as the part of a test that needs it.
    Without_Raising_Priority()
    {
        // Made through syscall because the C library offers no wrapper of its own. Version 3 of
        // the interface fills two data elements, hence the array.
        syscall(SYS_capget, &header_, saved_);
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        // Capability numbers below 32 sit in the first element, and CAP_SYS_NICE is one of them.
        // Only the effective bit is cleared; the permitted bit stays, which is what lets the
        // destructor set it again.
        lowered[0].effective &= ~(1u << CAP_SYS_NICE);
        syscall(SYS_capset, &header_, lowered);
        getrlimit(RLIMIT_NICE, &limit_);
        rlimit none = limit_;
        // The lowest nice value allowed is 20 minus this soft limit, so zero allows no raise. The
        // hard limit is left alone, because a process without privileges may raise its soft limit
        // only up to that.
        none.rlim_cur = 0;
        setrlimit(RLIMIT_NICE, &none);
        nice_ = getpriority(PRIO_PROCESS, 0);
    }
    // The rights come back before the nice value, because returning to a lower nice value is
    // itself a raise and would be refused while the restriction holds.
    ~Without_Raising_Priority()
    {
        syscall(SYS_capset, &header_, saved_);
        setrlimit(RLIMIT_NICE, &limit_);
        setpriority(PRIO_PROCESS, 0, nice_);
    }

private:
    // A process id of 0 means the calling thread, so the object has to be destroyed on the thread
    // that created it.
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    rlimit limit_{};
    int nice_ = 0;
};

TEST_F(Last_Pages, Priority_Set_Stores_The_Class_In_Force_And_A_Refusal_Says_Why)
{
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    // Created after the window has started, so that only the clicks below run under the
    // restriction. It is undone when the test body ends, also after a failed assertion.
    const Without_Raising_Priority restricted;
    Message_Capture messages;

    // Choosing a name applies nothing; a name that is none shows the class in force.
    v.ComboBox_Priority->setCurrentText(QStringLiteral("Normal"));
    emit v.ComboBox_Priority->textActivated(QStringLiteral("Normal"));
    EXPECT_TRUE(Ini_Value(QStringLiteral("Priority")).isNull());
    // The mark tells that the chosen name differs from what is in force until the button applies
    // it.
    EXPECT_EQ(v.ComboBox_Priority->palette().color(QPalette::Base), Light_Red);

    // No message may follow, so Normal has to be reachable here without raising the priority.
    v.Button_INI_Priority->click();
    EXPECT_EQ(Settings->Priority, QStringLiteral("Normal"));
    EXPECT_EQ(Ini_Value(QStringLiteral("Priority")), QStringLiteral("Normal"));
    EXPECT_TRUE(messages.Texts.isEmpty()) << messages.Texts.join(QLatin1Char('\n')).toStdString();

    // This class needs a raise, which is refused. The message must give the reason and the class
    // still in force, and both box and setting must end on that class.
    v.ComboBox_Priority->setCurrentText(QStringLiteral("RealTime"));
    v.Button_INI_Priority->click();
    ASSERT_EQ(messages.Texts.size(), 1);
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("permission"))) << messages.Texts[0].toStdString();
    EXPECT_TRUE(messages.Texts[0].contains(QStringLiteral("Normal"))) << messages.Texts[0].toStdString();
    EXPECT_EQ(v.ComboBox_Priority->currentText(), QStringLiteral("Normal"));
    EXPECT_EQ(Settings->Priority, QStringLiteral("Normal"));

    v.ComboBox_Priority->setEditText(QStringLiteral("Fastest"));
    // Emitted by hand, as leaving the field would do it. The unknown name is replaced without a
    // message, while a refused class above brings one.
    emit v.ComboBox_Priority->lineEdit()->editingFinished();
    EXPECT_EQ(v.ComboBox_Priority->currentText(), QStringLiteral("Normal"));
}

TEST_F(Last_Pages, New_File_Name_Makes_The_File_Current_And_The_Car_Number_Follows)
{
    Neutral_Host_Window& w = Start_With({});
    const Stg_View& v = w.STG;
    Scripted_Dialogs dialogs;
    Message_Capture messages;
    const QString cars = Path(QStringLiteral("Cars"));
    // Kept before the click, because the click moves the setting to the chosen folder and the
    // dialog is expected to have opened in the old one.
    const QString start_folder = Settings->CFG_File_Path;

    // The chosen path is taken apart: the folder goes to one setting, AB123.cfg to the other, and
    // the name without its extension becomes the car number.
    dialogs.Answer_Path(cars + QStringLiteral("/AB123.cfg"));
    v.Button_File_Name->click();
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Request.Folder, start_folder);
    EXPECT_TRUE(dialogs.Questions[0].Request.Filter.contains(QStringLiteral("(*.cfg)")));
    EXPECT_EQ(Settings->CFG_File_Path, cars);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_EQ(v.Edit_CFG_File_Path->text(), cars);
    EXPECT_EQ(v.Edit_CFG_File_Name->text(), QStringLiteral("AB123.cfg"));
    EXPECT_TRUE(v.Edit_CFG_File_Path->isEnabled());
    EXPECT_EQ(w.CFG.Edit_Car_Num->text(), QStringLiteral("AB123"));
    // Both keys are in the file although Save was not pressed, so a chosen file is remembered at
    // once.
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Path")), cars);
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("AB123.cfg"));

    // A name that cannot be a car number is refused and nothing changes.
    dialogs.Answer_Path(cars + QStringLiteral("/MUCH_TOO_LONG.cfg"));
    // The second answer is a 13 character name. It brings one message, and the setting and the car
    // number keep the values of the first choice.
    v.Button_File_Name->click();
    EXPECT_EQ(messages.Texts.size(), 1);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_EQ(w.CFG.Edit_Car_Num->text(), QStringLiteral("AB123"));

    // Going back to the default name changes memory and controls only, so until a Save the file
    // still names the earlier choice.
    v.Button_File_Name_Default->click();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("Default"));
    EXPECT_EQ(v.Edit_CFG_File_Name->text(), QStringLiteral("Default"));
    EXPECT_FALSE(v.Edit_CFG_File_Path->isEnabled());
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("AB123.cfg")) << "written with the next Save";
}

TEST_F(Last_Pages, The_Service_Display_Shows_And_Hides_Exactly_Its_Controls)
{
    Neutral_Host_Window& w = Start_With({});
    ASSERT_FALSE(Settings->Service_Display);
    const QStringList names = Main_Control_Names();
    QMap<QString, bool> hidden;
    // isHidden tells whether the control itself was hidden, whatever the state of its page.
    // Controls on pages that are not in front can therefore be compared too.
    for (const QString& name : names)
        hidden[name] = Main_Control(name)->isHidden();

    // Set directly in memory, so nothing is redrawn yet. The Default button then serves as the
    // redraw, and the display flag has to survive it.
    Settings->Service_Display = true;
    w.STG.Button_INI_Default->click();  // shows the settings again
    QStringList changed;
    for (const QString& name : names)
        if (Main_Control(name)->isHidden() != hidden[name])
            changed << name;
    // Both lists are sorted, because the order in which the controls are named does not matter and
    // the comparison is by position.
    changed.sort();
    QStringList expected{
        "CheckBox_Extremum", "Edit_Tx_buf", "Edit_Tx_byte", "Edit_Rx_buf", "Edit_Rx_byte", "Edit_Rx_Error_buf",
        "Edit_Rx_Error_byte", "Label_CFG_Influence_Control", "Edit_CFG_Infl_CollPress", "UpDown_CFG_Infl_CollPress",
        "Button_CFG_Infl_CollPress_Set", "Edit_INI_Delay_Compensation", "UpDown_INI_Delay_Compensation",
        "Label_CFG_Ct", "Edit_CFG_Ct", "Edit_CFG_Ct_Indic", "Label_CFG_St", "Edit_CFG_St", "Edit_CFG_St_Indic",
        "Label_CFG_SaveMap_mls", "Edit_CFG_Period_Save_Map", "UpDown_CFG_Period_Save_Map",
        "Label_CFG_Num_Save_Map", "Edit_CFG_Num_Save_Map", "UpDown_CFG_Num_Save_Map", "CheckBox_CLB_Map_Ctrl",
        "CheckBox_CLB_Map_Ctrl2"};
    expected.sort();
    // Compared as a whole, so a control that changes without being listed fails the test just as a
    // listed one that stays does. A new service control has to be added to the list above.
    EXPECT_EQ(changed, expected);
    // The comparison above proves only a change. This loop proves its direction: hidden before,
    // shown now.
    for (const QString& name : expected)
        EXPECT_FALSE(Main_Control(name)->isHidden()) << name.toStdString();
    EXPECT_TRUE(w.Timer_TT->Enabled());

    // The way back is checked over all names and not only the listed ones, so that nothing else is
    // left hidden or shown.
    Settings->Service_Display = false;
    w.STG.Button_INI_Default->click();
    for (const QString& name : names)
        EXPECT_EQ(Main_Control(name)->isHidden(), hidden[name]) << name.toStdString();
    EXPECT_FALSE(w.Timer_TT->Enabled());
}

// ---- About page ----

struct Diagram_Case {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* what;
    QStringList files;    // in the language folder
    const char* program;  // the ECU's program name
    const char* language;
    const char* opened;   // the file opened, or null: the dialog asks, or with no picture there a message tells
};

class Diagram : public Last_Pages, public ::testing::WithParamInterface<Diagram_Case> {};

TEST_P(Diagram, Opens_The_Picture_Of_The_Program_In_The_Language_Else_English_Else_Asks)
{
    // The files are written after the window has started, so the folder has to be looked up at the
    // time of the click.
    const Diagram_Case& c = GetParam();
    Neutral_Host_Window& w = Start_With({});
    for (const QString& file : c.files)
        Write_File(QStringLiteral("Language/") + file, "jpg");
    Write_File(QStringLiteral("x_Rus.jpg"), "jpg");  // beside the language folder: never reached
    Configuration.Program_Name = QLatin1String(c.program);
    Settings->Language = QLatin1String(c.language);
    Scripted_Dialogs dialogs;
    Opened_Documents opened;
    Message_Capture messages;

    w.ABOUT.Button_About_Diagram->click();
    if (c.opened) {
        // The spelling found on disk is expected, not the one put together from program and
        // language: for KV4 and Russian the any_case row opens kv4_rus.JPG.
        EXPECT_EQ(opened.Paths, QStringList{Language_Dir + QLatin1String(c.opened)});
        EXPECT_TRUE(dialogs.Questions.empty());
        return;
    }
    EXPECT_TRUE(opened.Paths.isEmpty()) << opened.Paths.join(' ').toStdString();
    // Decides which of two outcomes the row must have. The test ignores case, and a folder holding
    // only readme.txt counts as having no picture.
    if (std::none_of(c.files.begin(), c.files.end(), [](const QString& f) { return f.endsWith(".jpg", Qt::CaseInsensitive); })) {
        // Nothing to choose from: no empty dialog, one message with the folder.
        EXPECT_TRUE(dialogs.Questions.empty());
        Expect_Told_Folder(messages, Language_Dir, "Wiring diagrams");
        return;
    }
    EXPECT_TRUE(messages.Texts.isEmpty());
    // The dialog had no answer waiting, so this first question was cancelled and nothing had been
    // opened by then.
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Request.Folder, Language_Dir);
    EXPECT_TRUE(dialogs.Questions[0].Request.Filter.startsWith(QStringLiteral("Scheme (Diagram) files (*.jpg)")));

    // What the user chooses there is opened.
    dialogs.Answer_Path(Path(QStringLiteral("chosen.jpg")));
    w.ABOUT.Button_About_Diagram->click();
    EXPECT_EQ(opened.Paths, QStringList{Path(QStringLiteral("chosen.jpg"))});
}

// In english_fallback the Russian picture belongs to KV6, so KV4 falls back to KV4_Eng.jpg. In
// outside_the_folder the name ../x would lead to the x_Rus.jpg beside the folder, so the dialog
// must ask instead. With English set, a Russian picture is not tried, and another program's
// picture is not taken.
INSTANTIATE_TEST_SUITE_P(
    About, Diagram,
    ::testing::Values(
        Diagram_Case{"language", {"KV4_Rus.jpg", "KV4_Eng.jpg"}, "KV4", "Russian", "KV4_Rus.jpg"},
        Diagram_Case{"any_case", {"kv4_rus.JPG", "KV4_Eng.jpg"}, "KV4", "Russian", "kv4_rus.JPG"},
        Diagram_Case{"english_fallback", {"KV4_Eng.jpg", "KV6_Rus.jpg"}, "KV4", "Russian", "KV4_Eng.jpg"},
        Diagram_Case{"english_only_tries_eng", {"KV4_Rus.jpg"}, "KV4", "English", nullptr},
        Diagram_Case{"none", {}, "KV4", "Russian", nullptr},
        Diagram_Case{"no_picture_in_the_folder", {"readme.txt"}, "KV4", "Russian", nullptr},
        Diagram_Case{"no_ecu_and_no_picture", {}, "", "English", nullptr},
        Diagram_Case{"another_ecus_picture", {"KV6_Eng.jpg"}, "KV4", "English", nullptr},
        Diagram_Case{"outside_the_folder", {"KV4_Eng.jpg"}, "../x", "Russian", nullptr},
        Diagram_Case{"far_outside_the_folder", {"KV4_Eng.jpg"}, "../../x", "Russian", nullptr},
        Diagram_Case{"parent_of_the_folder", {"KV4_Eng.jpg"}, "..", "Russian", nullptr}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(Last_Pages, Help_Asks_In_The_Help_Folder_And_Opens_The_Chosen_File)
{
    Neutral_Host_Window& w = Start_With({});
    // Without a PDF in the folder the dialog would not come up at all, as the next test shows.
    Write_File(QStringLiteral("Help/F1_Eng.pdf"), "pdf");
    Scripted_Dialogs dialogs;
    Opened_Documents opened;
    // The first click checks where the dialog opens and that a cancel opens nothing; the second
    // gives it an answer.
    w.ABOUT.Button_About_Help->click();  // cancelled
    ASSERT_EQ(dialogs.Questions.size(), 1u);
    EXPECT_EQ(dialogs.Questions[0].Request.Folder, Help_Dir);
    EXPECT_TRUE(dialogs.Questions[0].Request.Filter.startsWith(QStringLiteral("Help (Documentation) files (*.pdf)")));
    EXPECT_TRUE(opened.Paths.isEmpty());

    dialogs.Answer_Path(Path(QStringLiteral("Help/F1_Eng.pdf")));
    w.ABOUT.Button_About_Help->click();
    EXPECT_EQ(opened.Paths, QStringList{Path(QStringLiteral("Help/F1_Eng.pdf"))});
}

TEST_F(Last_Pages, Help_And_A_Pages_Help_Without_Their_Files_Say_Where_They_Belong)
{
    Neutral_Host_Window& w = Start_With({});
    Scripted_Dialogs dialogs;
    Opened_Documents opened;
    {
        // No help folder at all: no empty dialog.
        Message_Capture messages;
        // The test has not made the help folder yet. The next block makes it by writing a text
        // file, so the order of the two blocks matters.
        w.ABOUT.Button_About_Help->click();
        EXPECT_TRUE(dialogs.Questions.empty());
        Expect_Told_Folder(messages, Help_Dir, "Help files");
    }
    {
        // A folder without a PDF is no better.
        Write_File(QStringLiteral("Help/notes.txt"), "x");
        // A new capture for each block, so that the message of the first click is not counted for
        // the second.
        Message_Capture messages;
        w.ABOUT.Button_About_Help->click();
        EXPECT_TRUE(dialogs.Questions.empty());
        Expect_Told_Folder(messages, Help_Dir, "Help files");
    }
    // A page's own file.
    test_support::Expect_Page_Help_Told_Then_Opened(opened, Path(QStringLiteral("Help")),
                                                     [] { Open_Page_Help(QStringLiteral("F2_Eng.pdf")); });
    // A page's help goes straight to its named file, so even a missing one must not bring up the
    // dialog.
    EXPECT_TRUE(dialogs.Questions.empty());
}

TEST_F(Last_Pages, A_Document_No_Program_Opens_Is_Reported)
{
    Neutral_Host_Window& w = Start_With({});
    Write_File(QStringLiteral("Language/KV4_Eng.jpg"), "jpg");
    Configuration.Program_Name = QStringLiteral("KV4");
    Settings->Language = QStringLiteral("English");
    // The replacement reports failure for every path, as when no program takes the document. The
    // opener in use before is returned and kept for restoring.
    const Document_Opener previous = Set_Document_Opener([](const QString&) { return false; });
    Message_Capture messages;
    w.ABOUT.Button_About_Diagram->click();
    // Put back before the assertion, because a failed ASSERT leaves the test at once and the
    // failing opener would then stay for the tests after it.
    Set_Document_Opener(previous);
    ASSERT_EQ(messages.Texts.size(), 1);
    // The user sees the path with the platform's own separators, so the expected start is
    // converted in the same way.
    EXPECT_TRUE(messages.Texts[0].startsWith(QDir::toNativeSeparators(Language_Dir + QStringLiteral("KV4_Eng.jpg"))))
        << messages.Texts[0].toStdString();
}

TEST_F(Last_Pages, History_Shows_The_Version_History)
{
    Neutral_Host_Window& w = Start_With({});
    Write_File(QStringLiteral("History.ver"), "3.00 first\r\n");
    w.ABOUT.Button_About_History->click();
    // Checked first, since the lines below use the pointer.
    ASSERT_NE(Form_History, nullptr);
    EXPECT_TRUE(Form_History->isVisible());
    // The window is reached through a global pointer, so it is closed here and does not stay on
    // screen into the next test.
    Form_History->close();
}

struct Loader_Case {
    const char* what;
    // The firmware version times one hundred, so 258 is 2.58. Zero is used for a version that is
    // not known.
    int version;
    bool connected;
    std::uint8_t family;
    int pending;       // Pending_Command after the click
    // Three outcomes in one number: the loader stays closed, opens without a version check (0), or
    // opens with one (1).
    int shown;         // -1 loader not shown, else its version check
};

class Loader : public Last_Pages, public ::testing::WithParamInterface<Loader_Case> {};

TEST_P(Loader, Runs_The_Prelude_Or_Shows_The_Loader_By_Firmware_And_Connection)
{
    const Loader_Case& c = GetParam();
    Neutral_Host_Window& w = Start_With({});
    int shown = -1;
    // The hook replaces the real loader window and notes how it was asked for. It refers to a
    // local variable, so it must be removed before the test returns.
    View_Steps.Loader_Show = [&](bool check_version) { shown = check_version ? 1 : 0; };
    ECU_Version = c.version;
    ECU_Connected = c.connected;
    // The first byte of the send buffer is the family the button's handler goes by.
    Sent_Buf[0] = c.family;
    Pending_Command = 0;

    w.ABOUT.Button_HEX_Loader->click();
    // The two results exclude each other in each row. A connected Script ECU at 258 gets the
    // prelude queued and no loader yet, while a connected Chain ECU at 230 gets the loader at
    // once.
    EXPECT_EQ(Pending_Command, c.pending);
    EXPECT_EQ(shown, c.shown);

    // These are globals that outlive the window. The checks above are EXPECT and not ASSERT, so
    // this reset is reached even when one of them fails.
    Pending_Command = 0;
    ECU_Connected = false;
    ECU_Version = 0;
    View_Steps.Loader_Show = nullptr;
}

// Versions 229 and 230 lie on either side of the limit. A version of zero opens the loader when
// nothing is connected but not while an ECU is, and a remembered version of 452 opens it without
// the check.
INSTANTIATE_TEST_SUITE_P(
    About, Loader,
    ::testing::Values(Loader_Case{"script_connected", 258, true, Class_Script, Cmd_Loader_Prelude, -1},
                      Loader_Case{"chain_connected", 230, true, Class_Chain, 0, 1},
                      Loader_Case{"remembered_new", 452, false, Class_Script, 0, 0},
                      Loader_Case{"never_connected", 0, false, Class_Chain, 0, 0},
                      Loader_Case{"old_connected", 220, true, Class_Chain, 0, -1},
                      Loader_Case{"old_remembered", 229, false, Class_Chain, 0, -1},
                      Loader_Case{"unknown_connected", 0, true, Class_Chain, 0, -1}),
    [](const auto& info) { return std::string(info.param.what); });

// ---- Errors page, against the fake ECU ----

using test_support::Family;
using test_support::Neutral_ECU_Test;

class Errors_Clear : public Neutral_ECU_Test {
protected:
    // Counts from a position in the fake ECU's record, so a test can ignore what was received
    // before its own click. Passing 0 asks about the whole exchange.
    bool Clear_Sent(std::size_t from) const
    {
        // The second byte names the request. The size is tested first, because a frame may be a
        // single byte.
        return Received_Since(from, [](const test_support::Bytes& b) { return b.size() >= 2 && b[1] == '&'; });
    }
};

TEST_P(Errors_Clear, Connected_Sends_The_Clear_And_Writes_The_List_Again)
{
    Neutral_Host_Window& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // A marker the program would not write itself, so its disappearance proves that the list was
    // written again.
    w.ERR.Memo_ERR_Current->setPlainText(QStringLiteral("stale"));
    // Taken before the click, or a clear sent quickly could fall before the starting position and
    // be missed.
    const std::size_t from = fake.Received_Count();
    w.ERR.Button_ERR_Clear->click();
    EXPECT_TRUE(Wait_Until([&] { return Clear_Sent(from); }, 5000));
    EXPECT_TRUE(Wait_Until([&] { return w.ERR.Memo_ERR_Current->toPlainText() != QStringLiteral("stale"); }, 5000));
    // The flag asks for the list to be written and must be down again once that has happened.
    EXPECT_FALSE(Err_Refresh);
}

// A double click whose second press comes after the first clear went out
// is one click: the ECU gets one clear.
TEST_P(Errors_Clear, A_Double_Click_Sends_One_Clear)
{
    Neutral_Host_Window& w = Start_Connected();
    QPushButton* clear = w.ERR.Button_ERR_Clear;
    const std::size_t from = fake.Received_Count();
    // Counts the clears alone, since polls keep arriving the whole time and the total of frames
    // would say nothing.
    const auto count = [&] {
        int n = 0;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            n += frames[i].bytes.size() >= 2 && frames[i].bytes[1] == '&';
        return n;
    };
    const auto mouse = [&](QEvent::Type type) { test_support::Send_Mouse(clear, type); };
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    // The first clear must have gone out before the second press. While it was still waiting, a
    // repeat could vanish into the same pending request and the test would pass for the wrong
    // reason.
    ASSERT_TRUE(Wait_Until([&] { return count() >= 1; }, 5000));
    // Qt reports a double click as press, release, double click, release, so the second press
    // arrives as this event type.
    mouse(QEvent::MouseButtonDblClick);
    mouse(QEvent::MouseButtonRelease);
    const std::size_t after = fake.Received_Count();
    // Three further polls give a wrongly queued second clear the time to reach the ECU before the
    // count is checked.
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 3; }, 5000));
    EXPECT_EQ(count(), 1);
    // A later click is a click again.
    clear->click();
    EXPECT_TRUE(Wait_Until([&] { return count() == 2; }, 5000));
}

TEST_P(Errors_Clear, Disconnected_Sends_Nothing_And_The_Next_Answer_Writes_The_List)
{
    // Prepared but not yet connected: the exchange begins only with Start_Up further down.
    Neutral_Host_Window& w = Start(test_support::Window_Test_Timing());
    ASSERT_FALSE(ECU_Connected);
    // The button waits for a connection; the handler itself (a connection
    // lost between the click and its handling) must queue nothing.
    EXPECT_FALSE(w.ERR.Button_ERR_Clear->isEnabled());
    // Called directly, because a click on a disabled button does not reach its handler.
    Button_ERR_ClearClick();
    EXPECT_EQ(Pending_Command, 0);
    // Although nothing is sent, the list is still marked for writing, and the first answers after
    // connecting have to fulfil that.
    EXPECT_TRUE(Err_Refresh);

    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    // The first complete reading must be over and ordinary polls running, so that a clear left in
    // the queue would have shown by now.
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 3; }, 10000));
    EXPECT_FALSE(Clear_Sent(0));
    EXPECT_FALSE(Err_Refresh);
    EXPECT_FALSE(w.ERR.Memo_ERR_Current->toPlainText().isEmpty());
}

// The reply delay takes effect with the next request.
TEST_P(Errors_Clear, A_Stepped_Reply_Delay_Holds_Each_Request_Back)
{
    Neutral_Host_Window& w = Start_Connected();
    // Sets a known starting point, so that one step up gives exactly 65 whatever the start has
    // loaded.
    Set_Position(w.STG.UpDown_Reply_Delay, 60);
    w.STG.UpDown_Reply_Delay->Step(Up_Down_Button::Up);
    ASSERT_EQ(Settings->Reply_Delay, 65);
    EXPECT_EQ(w.STG.Edit_Reply_Delay->palette().color(QPalette::Base), Light_Red);

    // One request may already wait on the old delay.
    const std::size_t settle = fake.Received_Count();
    // Lets one poll pass, so the measuring below starts with requests that were held back by the
    // new delay.
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(settle) >= 1; }, 5000));
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 5000));
    const auto requests = fake.Received();
    // Copied after the requests, so the answer that came before any copied request is sure to be
    // in this copy.
    const auto answers = fake.Sent();
    int gaps = 0;
    for (std::size_t i = from; i < requests.size(); ++i) {
        // The answer before this request.
        const auto* answer = static_cast<const test_support::Sent_Part*>(nullptr);
        // The parts are in order of time, so the last one that matches is the latest answer before
        // the request.
        for (const auto& part : answers)
            if (part.time < requests[i].time)
                answer = &part;
        ASSERT_NE(answer, nullptr);
        // The cast cuts off fractions, so a gap of 64.9 ms counts as 64 and fails.
        const auto gap = std::chrono::duration_cast<std::chrono::milliseconds>(requests[i].time - answer->time);
        EXPECT_GE(gap.count(), 65) << "request " << i;
        ++gaps;
    }
    // Guards against a loop that measured nothing or too little and would pass without proving the
    // delay.
    EXPECT_GE(gaps, 5);
}

// The loader button double-clicked, its second press after the exchange
// before loading began: the car goes to petrol once and the loader opens once.
class Loader_Button : public Neutral_ECU_Test {};

TEST_P(Loader_Button, A_Double_Click_Runs_The_Exchange_Before_Loading_Once)
{
    Neutral_Host_Window& w = Start_Connected();
    // The exchange ends in this window, and the test later reads its state and presses its exit
    // button.
    ASSERT_TRUE(Form_Loader);
    QPushButton* loader = w.ABOUT.Button_HEX_Loader;
    const std::size_t from = fake.Received_Count();
    const auto mouse = [&](QEvent::Type type) { test_support::Send_Mouse(loader, type); };
    mouse(QEvent::MouseButtonPress);
    mouse(QEvent::MouseButtonRelease);
    // Waits until the ECU has the first mode frame, so the second press falls into an exchange
    // that is already running.
    ASSERT_TRUE(test_support::Modes_Arrive(fake, from, 1));
    mouse(QEvent::MouseButtonDblClick);
    mouse(QEvent::MouseButtonRelease);
    ASSERT_TRUE(Wait_Until([] { return Loader_Mode && Form_Loader->isVisible(); }, 5000));
    // Taken only after the loader is open, when the exchange is complete, so a second change of
    // mode would be among these frames.
    const auto modes = test_support::Mode_Frames_Since(fake, from);
    ASSERT_EQ(modes.size(), 1u);
    EXPECT_EQ(modes.front(), test_support::Petrol_Mode_Bytes);
    // Leaves loader mode through the window's own button, so that the mode does not last into the
    // next test.
    Form_Loader->Button_Loader_Exit->click();
    EXPECT_FALSE(Loader_Mode);
}

// The Script family alone, because it is the one whose loader button runs an exchange before the
// loader opens.
INSTANTIATE_TEST_SUITE_P(Script, Loader_Button, ::testing::Values(Family{test_support::Class_Script, "4.52"}),
                         [](const auto&) { return "Script"; });

// The injector-link errors are listed exactly while the firmware offers the
// link option on the Configuration page.
class Link_Errors : public Neutral_ECU_Test {};

TEST_P(Link_Errors, Are_Listed_While_The_Link_Option_Is_Enabled)
{
    // Of the three firmwares listed below, only Script 2.58 offers the option; both the older
    // Chain and the newer Script version must keep the errors out of the list.
    const bool listed = GetParam().cls == test_support::Class_Script && GetParam().version == "2.58";
    test_support::Engine_State state;
    state.engine_running = true;
    state.pressure_normal = true;
    // 0x0E is binary 1110, so bits 1 to 3 are set and bit 0 is clear.
    state.err_press = 0x0E;  // injector link, gas leak, short circuit
    // Added before connecting, so the errors are already in the first answers.
    const auto engine = test_support::Add_Engine(fake, Cls(), test_support::Identity_Of(GetParam()), {}, state);
    Neutral_Host_Window& w = Start_Connected();
    // The flag and the label's own enabled state have to agree, since the list goes by one and the
    // user sees the other.
    EXPECT_EQ(GP_Link_Enabled, Own_Enabled(w.CFG.Label_CFG_GP_Link));
    EXPECT_EQ(GP_Link_Enabled, listed);

    const QString leak = English_Text(QStringLiteral("Memo_ERR_Press_Leakage_Gas"));
    const auto shown = [&] { return w.ERR.Memo_ERR_Current->toPlainText(); };
    if (listed) {
        // The gas leak text serves as the sign that the list has been written; the other texts are
        // checked once it is there.
        ASSERT_TRUE(Wait_Until([&] { return shown().contains(leak); }, 5000)) << shown().toStdString();
        for (const char* key : {"Memo_ERR_Link_Inject_1", "Memo_ERR_Link_Inject_2", "Memo_ERR_Short_Circuit"})
            EXPECT_TRUE(shown().contains(English_Text(QLatin1String(key)))) << key;
    } else {
        // A missing text proves something only after answers have come in, so three polls are
        // awaited first.
        const std::size_t from = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
        EXPECT_FALSE(shown().contains(leak)) << shown().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Firmware, Link_Errors,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "2.58"},
                                           Family{test_support::Class_Script, "4.05"}),
                         [](const auto& info) {
                             // Gives names such as Chain_220 and Script_258: test names may not
                             // contain a dot, so the one in the version is cut out afterwards.
                             std::string name = (info.param.cls == test_support::Class_Chain ? "Chain_" : "Script_") +
                                                info.param.version;
                             name.erase(name.find('.'), 1);
                             return name;
                         });

// Each error list test runs once for each family, so a failure names the one whose exchange broke.
INSTANTIATE_TEST_SUITE_P(Both, Errors_Clear,
                         ::testing::Values(Family{test_support::Class_Chain, "2.20"},
                                           Family{test_support::Class_Script, "2.58"}),
                         [](const auto& info) {
                             return info.param.cls == test_support::Class_Chain ? "Chain" : "Script";
                         });

}  // namespace
