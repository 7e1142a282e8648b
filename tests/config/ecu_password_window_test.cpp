// The ECU password on a window of the shared pages, with a fake ECU of the
// script family through the real port and link: the record read at connect,
// the lock and the check, the remembered passwords that never hold a
// password, Set and Delete with their frames, and a write the ECU never
// answers.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDate>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QKeyEvent>
#include <QTest>
#include <chrono>
#include <QLineEdit>

#include "config/configuration_defaults.h"
#include "config/ecu_password.h"
#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "config/views/psw_window.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "platform/views/vcl_controls.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "support/fake_ecu_password.h"
#include "support/message_capture.h"
#include "support/password_file.h"
#include "support/mouse_events.h"
#include "support/neutral_ecu_fixture.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "platform/vcl_timer.h"

namespace {

using namespace test_support;
using test_support::Class_Script;
using test_support::Fake_ECU_Password;
using test_support::Make_Frame;

// Typed as the keyboard types it, any character.
void Type(QWidget* target, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(target, &press);
    }
}

// Whether the file remembers the password, derived here at once.
bool Remembered_On_Disk(const QString& path, const QString& password)
{
    return PSW_Store_File::Read(path).Remembers(password);
}

bool Store_Idle()
{
    return test_support::Wait_Until([] { return !PSW_Remembered_Busy(); }, 60000);
}

// Questions held open until the test answers them, as a user takes time to.
class Held_Dialogs final : public User_Dialogs {
public:
    Held_Dialogs() { previous_ = Set_Dialogs(this); }
    ~Held_Dialogs() override { Set_Dialogs(previous_); }
    void Open_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override { done(QString()); }
    void Save_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override { done(QString()); }
    void Ask_Yes_No_Cancel(const QString&, const QString&, std::function<void(Dialog_Answer)> done) override
    {
        Held.push_back(std::move(done));
    }
    void Inform(const QString&, const QString&, std::function<void()> done) override { done(); }
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)> done) override { done(std::nullopt); }

    std::vector<std::function<void(Dialog_Answer)>> Held;

private:
    User_Dialogs* previous_ = nullptr;
};

class ECU_Password_Window : public Neutral_ECU_Test {
protected:
    QString Password_File() const { return Path(QStringLiteral("Passwords.txt")); }

    // The record was read (a '9' request went out) and the connect went on to polling.
    bool Record_Read(std::size_t from) const
    {
        return Received_Since(from, [](const Bytes& f) { return f == Make_Frame(Class_Script, '9', {64, 64}); });
    }

    bool Locked() const { return !window->Sheets->isEnabled() && !window->Frame.Button_Input->isEnabled(); }

    // The record the window sends for Set: today's date and the owner fields.
    static Bytes Record_Sent(const std::string& password, const std::string& rest)
    {
        const std::string date = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")).toStdString();
        return Fake_ECU_Password::Record_Of(password, date + rest);
    }

    // The longest pause between two frames the ECU received from `from` on.
    std::chrono::milliseconds Longest_Gap(std::size_t from) const
    {
        const auto frames = fake.Received();
        std::chrono::steady_clock::duration longest{};
        for (std::size_t i = from + 1; i < frames.size(); ++i)
            longest = std::max(longest, frames[i].time - frames[i - 1].time);
        return std::chrono::duration_cast<std::chrono::milliseconds>(longest);
    }

    // Every '8' write waits until the ECU took it.
    bool Writes_Taken(std::size_t n) const
    {
        return Wait_Until([&] { return memory.Password().Writes().size() >= n; }, 8000);
    }
};

TEST_P(ECU_Password_Window, A_Locked_ECU_Opens_With_Its_Password_Which_Is_Then_Remembered_Without_Clear_Text)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan//555"));
    Neutral_Host_Window& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Record_Read(0));
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    TForm_PSW& p = *Form_PSW;
    EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Check"));
    EXPECT_TRUE(Locked());
    EXPECT_TRUE(p.Memo_PSW->toPlainText().contains(QStringLiteral("Ivan")));
    EXPECT_TRUE(p.Memo_PSW->toPlainText().contains(QStringLiteral("14.12.2026")));
    EXPECT_TRUE(w.windowTitle().endsWith(QString(15, QLatin1Char(' ')) + QStringLiteral("By setting - Ivan")))
        << w.windowTitle().toStdString();

    // A wrong password (letter case counts here) keeps the lock and says so.
    for (const char* wrong : {"12345", ""}) {
        p.Edit_PSW_Input->setText(QString::fromLatin1(wrong));
        p.Button_PSW_Check->click();
        EXPECT_TRUE(Locked()) << wrong;
        EXPECT_TRUE(p.Edit_PSW_Input->text().isEmpty());
        EXPECT_TRUE(p.Label_PSW_Input->text().startsWith(QStringLiteral("Invalid password")));
    }
    ASSERT_TRUE(p.CheckBox_PSW_Save->isChecked());
    p.Edit_PSW_Input->setText(QStringLiteral("1234"));
    QTest::keyClick(p.Edit_PSW_Input, Qt::Key_Return);
    EXPECT_FALSE(Locked());
    EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Ok"));
    EXPECT_EQ(p.Edit_PSW_pass1->text(), QStringLiteral("1234"));
    ASSERT_TRUE(Store_Idle());
    const QByteArray remembered = test_support::Read_Bytes(Password_File());
    EXPECT_FALSE(remembered.isEmpty());
    EXPECT_FALSE(test_support::Holds_Clear_Password(remembered, QStringLiteral("1234")));
    EXPECT_TRUE(remembered.contains("{14.12.2026/Ivan//555}"));
    EXPECT_TRUE(Wait_Until([&] { return !p.isVisible(); }, 4000));  // the OK message closes the window

    // The next connect finds it remembered: no lock, no window.
    fake.Clear_Received();
    Start_Connected();
    ASSERT_TRUE(Record_Read(0));
    EXPECT_TRUE(Wait_Until([&] { return !Locked(); }, 5000));
    test_support::Pump_Events(100);
    EXPECT_FALSE(Locked());
    EXPECT_TRUE(PSW_Access);
    EXPECT_FALSE(Form_PSW->isVisible());
    EXPECT_EQ(Form_PSW->Edit_PSW_pass2->text(), QStringLiteral("1234"));
}

TEST_P(ECU_Password_Window, Start_Up_Migrates_An_Old_File_Before_Any_ECU_Connects)
{
    Write_File(QStringLiteral("Passwords.txt"), "1234               2011.01.01 10:00:00 {01.01.2011/Petr}\r\n"
                                                "ab12               2011.01.02 10:00:00 {02.01.2011}\r\n");
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    fake.Pull_Cable();  // no ECU yet
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Store_Idle());
    EXPECT_FALSE(ECU_Connected);
    EXPECT_EQ(fake.Received_Count(), 0u);
    const QByteArray rewritten = test_support::Read_Bytes(Password_File());
    EXPECT_FALSE(test_support::Holds_Clear_Password(rewritten, QStringLiteral("1234")));
    EXPECT_FALSE(test_support::Holds_Clear_Password(rewritten, QStringLiteral("ab12")));
    EXPECT_TRUE(rewritten.contains(PSW_Salt_Key));
    EXPECT_TRUE(rewritten.contains("{01.01.2011/Petr}"));
    EXPECT_TRUE(Remembered_On_Disk(Password_File(), QStringLiteral("ab12")));

    // The ECU comes: its password is still recognised.
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 8000));
    ASSERT_TRUE(Wait_Until([&] { return Record_Read(0) && !PSW_Lookup_Waiting(); }, 8000));
    test_support::Pump_Events(100);
    EXPECT_FALSE(Locked());
    EXPECT_FALSE(Form_PSW->isVisible());
    EXPECT_EQ(Form_PSW->Edit_PSW_pass1->text(), QStringLiteral("1234"));
}

// Files that once froze the link at connection for seconds (old lines, each
// migrated on the reply path) or minutes (a salt line asking 10,000,000
// rounds). The ECU's password is none of theirs, so it is looked up in full.
// The real cost sits in the iteration cap and the store's own tests; here the
// polling only must go on.
TEST_P(ECU_Password_Window, Hostile_Password_Files_Do_Not_Hold_Up_Polling)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    QByteArray clear_lines = Format_Key_Line(QLatin1String(PSW_Salt_Key), PSW_Salt_Value(salt, PSW_Salt_Line_Iterations),
                                             QString())
                                 .toLatin1()
                             + "\r\n"
                             + Format_Key_Line(PSW_Store_Key(QStringLiteral("kept"), salt, PSW_Salt_Line_Iterations),
                                               QStringLiteral("2026.01.01 10:00:00"), QStringLiteral("r"))
                                   .toLatin1()
                             + "\r\n";
    for (int i = 0; i < 200; ++i)
        clear_lines += "P" + QByteArray::number(i) + " 2011.01.01 10:00:00 {old}\r\n";
    QByteArray garbage(1024 * 1024, '\0');
    for (qsizetype i = 0; i < garbage.size(); ++i)
        garbage[i] = char(i % 7 == 0 ? '\n' : 'a' + (i * 31) % 26);
    const QByteArray costly = "PBKDF2-SHA256-SALT 10000000:00112233445566778899aabbccddeeff {}\r\n"
                              + QByteArray(64, 'A') + " 2026.01.01 10:00:00 {01.01.2026/Ivan}\r\n";
    const struct {
        const char* what;
        QByteArray bytes;
        bool refused;
    } cases[] = {
        {"200 old lines", clear_lines, false},
        {"1 MB of garbage", garbage, true},
        {"a salt line asking 10,000,000 rounds", costly, true},
    };
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("9999", "14.12.2026/Ivan"));
    for (const auto& c : cases) {
        Finish();
        Write_File(QStringLiteral("Passwords.txt"), c.bytes);
        fake.Clear_Received();
        Neutral_Host_Window& w = Start(Window_Test_Timing());
        Seed();
        test_support::Message_Capture capture;
        w.Start_Up();
        // At the store's own rounds the 200 old lines take half a minute of a
        // core: the store is opened again at fewer before anything connects.
        PSW_Remembered_Open(Password_File(), 50);
        ASSERT_TRUE(Wait_Until([&] { return Record_Read(0); }, 8000)) << c.what;
        std::size_t from = 0;
        const auto frames = fake.Received();
        while (from < frames.size() && frames[from].bytes != Make_Frame(Class_Script, '9', {64, 64}))
            ++from;
        // Polling goes on; a file whose rounds ran on the GUI thread would
        // stop it for many seconds (the bound leaves a loaded machine room).
        EXPECT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 5; }, 15000)) << c.what;
        EXPECT_LT(Longest_Gap(from).count(), 5000) << c.what;

        EXPECT_TRUE(Wait_Until([] { return Form_PSW->isVisible(); }, 3000)) << c.what;
        EXPECT_TRUE(Locked()) << c.what;
        ASSERT_TRUE(Store_Idle());
        if (c.refused) {
            EXPECT_EQ(test_support::Read_Bytes(Password_File()), c.bytes) << c.what;
            EXPECT_EQ(capture.Texts.filter(Password_File()).size(), 1)
                << c.what << ": " << capture.Texts.join(QLatin1Char(' ')).toStdString();
        } else {
            EXPECT_TRUE(PSW_Store_File::Read(Password_File()).Clear_Keys().isEmpty()) << c.what;
            EXPECT_TRUE(Remembered_On_Disk(Password_File(), QStringLiteral("p42"))) << c.what;
            EXPECT_TRUE(Remembered_On_Disk(Password_File(), QStringLiteral("kept"))) << c.what;
            EXPECT_TRUE(capture.Texts.filter(Password_File()).isEmpty())
                << capture.Texts.join(QLatin1Char(' ')).toStdString();
        }
    }
}

TEST_P(ECU_Password_Window, Without_A_Password_The_Window_Opens_Only_When_Asked_To_Check)
{
    for (const bool check : {false, true}) {
        Finish();  // the window writes its settings as it goes
        const QString settings = Current_Profile().Standard_Names.value(0) + QStringLiteral(".ini");
        Write_File(settings, "Port_Name          " + Port_Path().toUtf8()
                                 + " {}\r\nReply_Delay        5 {}\r\nCheckPassword      "
                                 + (check ? "True" : "False") + " {}\r\n");
        fake.Clear_Received();
        Start_Connected();
        ASSERT_TRUE(Record_Read(0));
        test_support::Pump_Events(100);
        EXPECT_FALSE(Locked()) << check;
        EXPECT_EQ(Form_PSW->isVisible(), check);
        if (check) {
            EXPECT_EQ(Form_PSW->Panel_Shown(), QStringLiteral("Panel_PSW_Warning"));
        }
    }
}

TEST_P(ECU_Password_Window, Set_Sends_The_Record_Built_And_Delete_Sends_The_Date_Only)
{
    Neutral_Host_Window& w = Start_Connected();
    test_support::Scripted_Dialogs dialogs;
    PSW_Show();
    TForm_PSW& p = *Form_PSW;
    ASSERT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Warning"));
    p.Button_PSW_Setting->click();
    EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Set"));
    EXPECT_FALSE(p.Button_PSW_Set->isEnabled());
    p.Edit_PSW_pass1->setText(QStringLiteral("ab12"));
    p.Edit_PSW_pass2->setText(QStringLiteral("ab1"));
    EXPECT_FALSE(p.Button_PSW_Set->isEnabled());
    p.Edit_PSW_pass2->setText(QStringLiteral("ab12"));
    EXPECT_TRUE(p.Button_PSW_Set->isEnabled());
    p.Edit_PSW_Name->setText(QStringLiteral("Ivan"));
    p.Edit_PSW_Phone->setText(QStringLiteral("555"));

    // No answers: nothing is sent.
    p.Button_PSW_Set->click();
    test_support::Pump_Events(200);
    EXPECT_TRUE(memory.Password().Writes().empty());
    EXPECT_EQ(Pending_Command, 0);

    const std::size_t from = fake.Received_Count();
    dialogs.Answer(Dialog_Answer::Yes);
    p.Button_PSW_Set->click();
    EXPECT_EQ(dialogs.Questions.back().Text, QStringLiteral("Are you sure"));
    EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Ok"));
    ASSERT_TRUE(Writes_Taken(1));
    const Bytes record = Record_Sent("ab12", "/Ivan//555");
    EXPECT_EQ(memory.Password().Record(), record);
    Bytes frame = Make_Frame(Class_Script, '8', record);
    EXPECT_EQ(memory.Password().Writes().front(), frame);
    // Announced as a block of 67 bytes, after the ECU went to petrol.
    const auto frames = fake.Received();
    std::vector<std::uint8_t> commands;
    for (std::size_t i = from; i < frames.size(); ++i)
        commands.push_back(frames[i].bytes[1]);
    const auto announce = std::find(commands.begin(), commands.end(), '1');
    ASSERT_NE(announce, commands.end());
    EXPECT_EQ(frames[from + std::size_t(announce - commands.begin())].bytes, Make_Frame(Class_Script, '1', {'1', 67}));
    EXPECT_EQ(*(announce + 1), '8');
    EXPECT_TRUE(Settings->CheckPassword);
    EXPECT_TRUE(w.STG.CheckBox_checkPassword->isChecked());
    ASSERT_TRUE(Write_Done(from));
    // Remembered by the write script itself.
    ASSERT_TRUE(Store_Idle());
    EXPECT_TRUE(Remembered_On_Disk(Password_File(), QStringLiteral("AB12")));

    dialogs.Answer(Dialog_Answer::Yes);
    p.Button_PSW_Clr->click();
    ASSERT_TRUE(Writes_Taken(2));
    EXPECT_EQ(memory.Password().Record(), Record_Sent("", ""));
    EXPECT_TRUE(PSW_Access);
    EXPECT_TRUE(p.Edit_PSW_Name->text().isEmpty());
}

TEST_P(ECU_Password_Window, Silence_At_The_Write_Says_Data_Not_Transmitted)
{
    Start_Connected();
    test_support::Scripted_Dialogs dialogs;
    test_support::Message_Capture capture;
    memory.Drop_Next('8', -1);
    PSW_Show();
    Form_PSW->Button_PSW_Setting->click();
    Form_PSW->Edit_PSW_pass1->setText(QStringLiteral("ab12"));
    Form_PSW->Edit_PSW_pass2->setText(QStringLiteral("ab12"));
    dialogs.Answer(Dialog_Answer::Yes);
    Form_PSW->Button_PSW_Set->click();
    EXPECT_TRUE(Wait_Until([&] { return capture.Texts.contains(QStringLiteral("Error_Data_Transmitt")); }, 10000))
        << capture.Messages.join(QLatin1Char(' ')).toStdString();
}

TEST_P(ECU_Password_Window, A_Lock_Does_Not_Stick_On_The_Next_ECU_Without_The_Feature)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    Show(Start_Connected());
    ASSERT_TRUE(Wait_Until([&] { return Locked(); }, 3000));
    ASSERT_TRUE(window->windowTitle().contains(QStringLiteral("Ivan")));

    Fake_ECU_Memory plain{Class_Script, Identity_Of(Family{Class_Script, "4.20"})};
    test_support::Seed_From_Record(plain, plain.Version());
    plain.Set_Live(0x10, 0xC0);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !Port_Opened; }, 3000));
    plain.Attach(fake);
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected && ECU_Version == 420; }, 8000));
    EXPECT_TRUE(Wait_Until([&] { return !Locked(); }, 3000));
    EXPECT_FALSE(window->windowTitle().contains(QStringLiteral("Ivan")));
}

// The window closed without the password: the lock stays and the program
// is asked for its first page.
TEST_P(ECU_Password_Window, Closing_The_Window_Without_Access_Keeps_The_Lock_And_Shows_The_First_Page)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    Neutral_Host_Window& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    ASSERT_TRUE(Locked());
    w.Show_Sheet(Shown_View::Calibration);
    Form_PSW->close();
    EXPECT_TRUE(w.Frame_Host.General_Shown());
    EXPECT_EQ(w.Sheets->currentWidget(), w.Sheet_General);
    EXPECT_TRUE(Locked());
    EXPECT_FALSE(PSW_Access);
}

// The owner's data and passwords typed on the Set panel and closed without
// Set go with the window: the title and the fields show the ECU's again.
TEST_P(ECU_Password_Window, Closed_Without_Set_The_Owner_And_Passwords_Typed_Go_With_The_Window)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan//555"));
    Neutral_Host_Window& w = Start_Connected();
    Show(w);
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    TForm_PSW& p = *Form_PSW;
    p.Edit_PSW_Input->setText(QStringLiteral("1234"));
    p.Button_PSW_Check->click();
    ASSERT_TRUE(PSW_Access);
    ASSERT_TRUE(Wait_Until([&] { return !p.isVisible(); }, 4000));  // the OK message closes the window
    PSW_Show();
    ASSERT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Set"));
    ASSERT_EQ(p.Edit_PSW_Name->text(), QStringLiteral("Ivan"));
    const std::size_t writes = memory.Password().Writes().size();
    p.Edit_PSW_Name->setText(QStringLiteral("Petr"));
    p.Edit_PSW_Phone->setText(QStringLiteral("777"));
    p.Edit_PSW_pass1->setText(QStringLiteral("zz9"));
    p.Edit_PSW_pass2->setText(QStringLiteral("zz9"));
    ASSERT_TRUE(w.windowTitle().endsWith(QStringLiteral("Petr"))) << w.windowTitle().toStdString();
    p.close();
    EXPECT_EQ(PSW_Owner_Fields.Name, QStringLiteral("Ivan"));
    EXPECT_EQ(PSW_Owner_Fields.Phone, QStringLiteral("555"));
    EXPECT_EQ(PSW_Password, QStringLiteral("1234"));
    EXPECT_TRUE(w.windowTitle().endsWith(QStringLiteral("Ivan"))) << w.windowTitle().toStdString();
    PSW_Show();
    EXPECT_EQ(p.Edit_PSW_Name->text(), QStringLiteral("Ivan"));
    EXPECT_EQ(p.Edit_PSW_pass1->text(), QStringLiteral("1234"));
    EXPECT_EQ(memory.Password().Writes().size(), writes);
    p.close();
}

TEST_P(ECU_Password_Window, Default_Sends_An_Empty_Record_And_The_Factory_Configuration)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    test_support::Scripted_Dialogs dialogs;
    Configuration.PG_RPM = 2500;
    Inject_Factor.fill(100);
    const std::size_t from = fake.Received_Count();
    dialogs.Answer(Dialog_Answer::Yes);
    Form_PSW->Button_PSW_Default->click();
    EXPECT_EQ(Pending_Command, Cmd_Password_Default);
    for (const std::uint8_t factor : Inject_Factor)
        EXPECT_EQ(factor, Inject_Factor_100);
    EXPECT_FALSE(Locked());
    ASSERT_TRUE(Writes_Taken(1));
    EXPECT_EQ(memory.Password().Record(), Bytes(64, 0xFF));
    ASSERT_TRUE(Write_Done(from));
    Configuration_Class defaults = Configuration;
    Configuration_Default();
    EXPECT_EQ(Configuration.PG_RPM, defaults.PG_RPM);
    // The configuration went after the record, in the same write.
    EXPECT_TRUE(Received_Since(from, [](const Bytes& f) { return f.size() > 5 && f[1] == '2'; }));
}

TEST_P(ECU_Password_Window, Fields_Keep_The_Record_Whole_And_Nothing_Goes_Without_A_Connection)
{
    Neutral_Host_Window& w = Start(Window_Test_Timing());
    (void)w;
    test_support::Scripted_Dialogs dialogs;
    PSW_Show();
    TForm_PSW& p = *Form_PSW;
    p.Button_PSW_SettingClick();
    EXPECT_EQ(p.Label_PSW_Date_Set->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    // The password edits take what the record carries only: 'я' is its byte 0xFF.
    Type(p.Edit_PSW_pass1, QStringLiteral("abяä12345678"));
    EXPECT_EQ(p.Edit_PSW_pass1->text(), QStringLiteral("ab123456"));
    EXPECT_TRUE(p.Label_PSW_Cnt->text().endsWith(QStringLiteral(" : 0"))) << p.Label_PSW_Cnt->text().toStdString();

    // Name 20 and phone 10 leave 13, of which the comments' separator takes three.
    p.Edit_PSW_Name->setFocus();
    QTest::keyClicks(p.Edit_PSW_Name, QString(20, QLatin1Char('n')));
    p.Edit_PSW_Phone->setFocus();
    QTest::keyClicks(p.Edit_PSW_Phone, QString(10, QLatin1Char('9')));
    EXPECT_TRUE(p.Label_PSW_Cnt->text().endsWith(QStringLiteral(" : 13"))) << p.Label_PSW_Cnt->text().toStdString();
    p.Memo_PSW_Comm->setPlainText(QString(15, QLatin1Char('c')));
    EXPECT_EQ(p.Memo_PSW_Comm->toPlainText(), QString(10, QLatin1Char('c')));
    EXPECT_EQ(PSW_Build_Owner_Text(PSW_Owner_Fields, true).size(), PSW_Owner_Len);
    EXPECT_TRUE(p.Label_PSW_Cnt->text().endsWith(QStringLiteral(" : 0"))) << p.Label_PSW_Cnt->text().toStdString();
    // A full record leaves no room in a field that is entered empty... nor in a full one.
    p.Edit_PSW_Name->setFocus();
    QTest::keyClicks(p.Edit_PSW_Name, QStringLiteral("x"));
    EXPECT_EQ(p.Edit_PSW_Name->text(), QString(20, QLatin1Char('n')));

    // No ECU: Set, Delete and Default change nothing, queue nothing, and say so
    // without asking first.
    p.Edit_PSW_pass2->setText(p.Edit_PSW_pass1->text());
    ASSERT_TRUE(p.Button_PSW_Set->isEnabled());
    for (QPushButton* button : {p.Button_PSW_Set, p.Button_PSW_Clr, p.Button_PSW_Default}) {
        test_support::Message_Capture capture;
        button->click();
        EXPECT_EQ(Pending_Command, 0) << button->objectName().toStdString();
        EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Set")) << button->objectName().toStdString();
        EXPECT_EQ(capture.Texts.join(QLatin1Char('|')).toStdString(), "PSW_Not_Connected")
            << button->objectName().toStdString();
        EXPECT_FALSE(Lang_Text(QStringLiteral("PSW_Not_Connected")).isEmpty());
    }
    EXPECT_TRUE(dialogs.Questions.empty());
    EXPECT_EQ(p.Edit_PSW_Name->text(), QString(20, QLatin1Char('n')));
    EXPECT_TRUE(PSW_Password.isEmpty());
}

TEST_P(ECU_Password_Window, A_Cable_Pulled_While_Asking_Sends_Nothing_And_Says_So)
{
    memory.Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
    TForm_PSW& p = *Form_PSW;
    ASSERT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Check"));
    Held_Dialogs dialogs;
    p.Button_PSW_Default->click();
    ASSERT_EQ(dialogs.Held.size(), 1u);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 3000));
    const Configuration_Class before = Configuration;
    test_support::Message_Capture capture;
    dialogs.Held.front()(Dialog_Answer::Yes);
    EXPECT_EQ(capture.Texts.join(QLatin1Char('|')).toStdString(), "PSW_Not_Connected");
    EXPECT_EQ(Pending_Command, 0);
    EXPECT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Check"));
    EXPECT_EQ(PSW_Password, QStringLiteral("1234"));
    EXPECT_EQ(Configuration.PG_RPM, before.PG_RPM);
    EXPECT_TRUE(Locked());
}

// The question box belongs to the main window, so the password window takes
// clicks while it is open: a double click, or a click again while the box
// waits, asks once and the ECU gets one write of what was asked.
TEST_P(ECU_Password_Window, A_Double_Click_Or_A_Click_While_Asking_Sends_One_Write)
{
    const struct {
        const char* name;
        bool locked;  // the check panel's Default; else Set from the warning panel
    } cases[] = {{"Set", false}, {"Default", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memory.Password().Set_Record(c.locked ? Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan")
                                              : Bytes(64, 0xFF));
        const std::size_t writes = memory.Password().Writes().size();
        Start_Connected();
        PSW_Show();
        ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 3000));
        TForm_PSW& p = *Form_PSW;
        if (c.locked) {
            ASSERT_TRUE(Wait_Until([&] { return !PSW_Lookup_Waiting() && p.Panel_Shown() == QStringLiteral("Panel_PSW_Check"); }, 5000));
        }
        QPushButton* button = p.Button_PSW_Default;
        if (!c.locked) {
            ASSERT_EQ(p.Panel_Shown(), QStringLiteral("Panel_PSW_Warning"));
            p.Button_PSW_Setting->click();
            p.Edit_PSW_pass1->setText(QStringLiteral("ab12"));
            p.Edit_PSW_pass2->setText(QStringLiteral("ab12"));
            button = p.Button_PSW_Set;
        }
        ASSERT_TRUE(button->isEnabled());
        Held_Dialogs dialogs;
        const auto mouse = [&](QEvent::Type type) { test_support::Send_Mouse(button, type); };
        mouse(QEvent::MouseButtonPress);
        mouse(QEvent::MouseButtonRelease);
        mouse(QEvent::MouseButtonDblClick);
        mouse(QEvent::MouseButtonRelease);
        button->click();  // the box is hidden behind the window: clicked again
        EXPECT_EQ(dialogs.Held.size(), 1u);
        const std::size_t from = fake.Received_Count();
        // Each box the user finds is answered Yes, the next once the ECU took the first.
        for (std::size_t i = 0; i < dialogs.Held.size(); ++i) {
            dialogs.Held[i](Dialog_Answer::Yes);
            ASSERT_TRUE(Writes_Taken(writes + 1));
            ASSERT_TRUE(Write_Done(from));
        }
        const std::size_t after = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(after) >= 3; }, 5000));
        EXPECT_EQ(memory.Password().Writes().size(), writes + 1);
        p.Timer_PSW_OK->Set_Enabled(false);
        p.close();
    }
}

INSTANTIATE_TEST_SUITE_P(Script, ECU_Password_Window, ::testing::Values(Family{Class_Script, "4.52"}),
                         [](const auto&) { return "Script"; });

}  // namespace
