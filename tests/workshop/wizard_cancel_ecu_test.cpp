// The new-car wizard left by Cancel on the real main window and a fake ECU:
// the settings name the car file they named when the wizard opened, in
// memory and in the settings file, though every Next wrote the new car's;
// the car's files go again unless the ECU already holds the car.
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <set>
#include <tuple>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QSignalSpy>
#include <QTreeWidget>
#include <QTest>

#include "config/param_change.h"
#include "config/views/dtb_window.h"
#include "config/views/wizard_steps.h"
#include "record/config_file_state.h"
#include "config/wizard_save.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/program_shut_down.h"
#include "platform/exit_signals.h"
#include "record/ecu_image.h"
#include "support/ecu_swap_runs.h"
#include "support/log_capture.h"
#include "support/message_capture.h"
#include "support/scripted_dialogs.h"
#include "support/fake_engine.h"
#include "support/record_encoding.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/inject_detect_window.h"
#include "support/top_level.h"
#include "workshop/wizard_window.h"
#include "wizard_ecu_fixture.h"

namespace {

using namespace workshop_test;

class Wizard_Cancel_ECU : public Wizard_ECU_Test {
protected:
    // Connected to an ECU that holds values the page cannot show exactly,
    // through the reads after the connection; nothing left unsaved.
    TForm_ZelmarGAS& Start_Connected_Off_Grid()
    {
        TForm_ZelmarGAS& w = Start(Test_Timing());
        Seed();
        test_support::Seed_Off_Grid(memory, memory.Version());
        CFG_Unsaved = false;
        w.Start_Up();
        EXPECT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
        EXPECT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
        EXPECT_TRUE(
            Wait_Until([&] { return Pending_Command == 0 && !Transmit_Busy && Polls_Since(0) >= 4; }, 10000));
        return w;
    }

    QStringList Clients_Database()
    {
        TForm_DTB form;
        form.FormActivate();
        QStringList rows;
        for (int i = 0; i < form.ListView_DTB->topLevelItemCount(); ++i)
            rows << form.ListView_DTB->topLevelItem(i)->text(0);
        return rows;
    }
};

TEST_P(Wizard_Cancel_ECU, Cancel_Gives_Back_The_Car_File_The_Wizard_Found_Also_After_A_Restart)
{
    memory.Set_Car_Name("OLD1");
    Write_File(QStringLiteral("Config/OLD1.cfg"), "Car_Model          Niva {}\r\n");
    // The workshop worked on OLD1 before: its settings file names it.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        5 {}\r\nCFG_File_Name      OLD1.cfg {}\r\n");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("OLD1.cfg"); }, 5000));
    const QString path = Settings->CFG_File_Path;
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("NEW7"));
    Next_To(z, 4);
    // Each Next wrote the new car's file and named it in the settings file.
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/NEW7.cfg"))));
    ASSERT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("NEW7.cfg"));

    const std::size_t from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OLD1.cfg"));
    EXPECT_EQ(Settings->CFG_File_Path, path);
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("OLD1.cfg"));
    // The ECU's car read again changes none of it.
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 10000));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OLD1.cfg"));
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("OLD1.cfg"));

    // A restart without the ECU finds the old car's file current.
    fake.Pull_Cable();
    Start();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OLD1.cfg"));
}

// A fresh folder whose settings name no file, an ECU that holds car AB123
// (no file of it): a new car QQ111 whose RPM source 1:2 went to the ECU at
// once, then Cancel. Nothing of QQ111 stays, and the ECU's car name, taken
// into memory at the connection, never reaches the settings file.
TEST_P(Wizard_Cancel_ECU, Cancel_Leaves_The_Work_Folder_And_Settings_As_Found)
{
    memory.Set_Car_Name("AB123");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        5 {}\r\nCFG_File_Name      Default {}\r\n");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("AB123.cfg"); }, 5000));
    const QMap<QString, QByteArray> found = Work_Folder();
    const QStringList clients = Clients_Database();

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("QQ111"));
    z.Edit_Car_Model->setText(QStringLiteral("Vesta"));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    Next_To(z, 6);
    // What the fault left behind is there before Cancel.
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/QQ111.cfg"))));
    ASSERT_TRUE(QFileInfo(Path(QStringLiteral("Config/History/QQ111"))).isDir());
    ASSERT_TRUE(Clients_Database().contains(QStringLiteral("QQ111")));

    const std::size_t from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_EQ(Work_Folder(), found);
    EXPECT_EQ(Clients_Database(), clients);
    // The ECU's car read again writes nothing either.
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 10000));
    EXPECT_EQ(Work_Folder(), found);

    fake.Pull_Cable();
    Start();
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("Default"));
    const QMap<QString, QByteArray> restarted = Work_Folder();
    for (auto it = restarted.cbegin(); it != restarted.cend(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("QQ111")) || it.value().contains("QQ111")) << it.key().toStdString();
}

// Cancel at the end once the ECU has confirmed the car: the ECU holds it, so
// its file stays current, and the user is told.
TEST_P(Wizard_Cancel_ECU, Cancel_After_The_End_Was_Sent_Keeps_The_File_And_Says_So)
{
    TForm_ZelmarGAS& w = Start_Connected();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("WW222"));
    const std::size_t from = fake.Received_Count();
    Next_To(z, 13);
    ASSERT_TRUE(Write_Done(from));
    memory.Set_Live(0x10, 0xC0 | 0x10);  // the ECU has saved its data
    ASSERT_TRUE(Wait_Until([&] { return z.Button_IN_Cancel->isEnabled(); }, 5000));
    const QByteArray file = Read(QStringLiteral("Config/WW222.cfg"));
    ASSERT_FALSE(file.isEmpty());

    test_support::Message_Capture told;
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(Read(QStringLiteral("Config/WW222.cfg")), file);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("WW222.cfg"));
    EXPECT_EQ(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("WW222.cfg"));
    ASSERT_EQ(told.Texts.size(), 1);
    EXPECT_TRUE(told.Texts[0].startsWith(Lang_Text(QStringLiteral("Error_Wizard_Car_Kept"))));
    EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("WW222.cfg")));
}

// A file of the typed number existed: overwritten step by step (and saved
// whole after the source went to the ECU), it is given back byte for byte
// when the wizard is closed, and no history copy of the session stays.
TEST_P(Wizard_Cancel_ECU, Closing_Gives_An_Existing_File_Of_That_Number_Back_Unchanged)
{
    const QByteArray old = "zeta_key 7\nCar_Model          Niva {mine}\r\nUser_Name          Petr {}\r\n";
    Write_File(QStringLiteral("Config/EX333.cfg"), old);
    Write_File(QStringLiteral("Config/History/EX333/2020.01/01_10.00.cfg"), old);
    TForm_ZelmarGAS& w = Start_Connected();
    const QMap<QString, QByteArray> found = Work_Folder();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("EX333"));
    z.Edit_Car_Model->setText(QStringLiteral("Vesta"));
    z.Button_IN_Next->click();
    QMessageBox* box = nullptr;
    ASSERT_TRUE(Wait_Until([&] {
        return (box = test_support::Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question")));
    }));
    box->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(Wait_Until([] { return IN_Step == 3; }));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    Next_To(z, 6);
    ASSERT_NE(Read(QStringLiteral("Config/EX333.cfg")), old);

    z.close();  // a close request is Cancel
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(Read(QStringLiteral("Config/EX333.cfg")), old);
    EXPECT_EQ(Work_Folder(), found);
}

// The ECU holds an RPM source and a gas-to-petrol time of its own (1:4,
// 3.7 s); step 5 sends another source at once, and Next saves it. Cancel
// gives the ECU back every byte it held, and the record and the page show
// the ECU's source again.
TEST_P(Wizard_Cancel_ECU, Cancel_Gives_The_ECU_Back_The_RPM_Source_It_Held)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Seed();
    memory.Set('E', {37, 4});
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    ASSERT_EQ(Configuration.RPM_Source, QStringLiteral("1:4"));
    const auto found = memory.Pairs();
    const Bytes name = memory.Car_Name();

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("RS55"));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    Next_To(z, 6);
    ASSERT_NE(memory.Get('E'), found.at('E'));

    const std::size_t from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') == found.at('E'); }, 10000));
    EXPECT_EQ(memory.Pairs(), found);
    EXPECT_EQ(memory.Car_Name(), name);
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    EXPECT_EQ(Configuration.RPM_Source, QStringLiteral("1:4"));
    EXPECT_EQ(Configuration.GP_Time, 37);
    EXPECT_EQ(w.CFG.ComboBox_CFG_RPM_Source->currentText(), QStringLiteral("1:4"));
}

// Number QQ111, its RPM source 1:2 sent at once, Next; then SIGTERM (a
// shutdown or a logout closes the window the same way). The close is the
// wizard's Cancel and waits for the ECU to take back what it held: the ECU
// holds every byte it held, the settings name the file they named, and
// nothing of QQ111 stays on the disk.
TEST_P(Wizard_Cancel_ECU, A_Signal_While_The_Wizard_Is_Open_Is_Its_Cancel_And_Waits_For_The_ECU)
{
    memory.Set_Car_Name("AB123");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        5 {}\r\nCFG_File_Name      Default {}\r\n");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("AB123.cfg"); }, 5000));
    const auto found = memory.Pairs();

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("QQ111"));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    Next_To(z, 6);
    ASSERT_NE(memory.Get('E'), found.at('E'));
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/QQ111.cfg"))));

    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    ASSERT_TRUE(Close_On_Exit_Signals(w));
    Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
    ASSERT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 15000));
    Exit_Signals_Remove();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(memory.Pairs(), found);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
    EXPECT_NE(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("QQ111.cfg"));
    const QMap<QString, QByteArray> left = Work_Folder();
    for (auto it = left.cbegin(); it != left.cend(); ++it)
        EXPECT_FALSE(it.key().contains(QStringLiteral("QQ111")) || it.value().contains("QQ111")) << it.key().toStdString();
}

// Every way out of the wizard before its end.
enum class Way { Cancel, Escape, J, Close };
const Way Ways[] = {Way::Cancel, Way::Escape, Way::J, Way::Close};

// The ECU holds values the page cannot show exactly and a car name of its
// own. Step 5's Transmit (the script family's) writes the whole
// configuration with a new date and identifier, and the car's name; leaving
// the wizard any way gives the ECU back every byte and the name it held,
// marks nothing unsaved and leaves no car file.
TEST_P(Wizard_Cancel_ECU, Leaving_After_Step_5s_Transmit_Gives_The_ECU_Back_Every_Byte_It_Held)
{
    memory.Set_Car_Name("AB123");
    test_support::Message_Capture told;  // the ECU's type indices no list holds
    TForm_ZelmarGAS& w = Start_Connected_Off_Grid();
    const auto found = memory.Pairs();
    const Bytes name = memory.Car_Name();
    const Bytes grid = memory.Grid().Image();
    const bool unsaved = CFG_Unsaved;

    for (const Way way : Ways) {
        SCOPED_TRACE("way " + std::to_string(static_cast<int>(way)));
        w.Frame.Button_Input->click();
        ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
        TForm_ZK_Input& z = *Form_ZK_Input;
        const QString number = QStringLiteral("TX4") + QString::number(static_cast<int>(way));
        z.Edit_Car_Num->setText(number);
        Next_To(z, 5);
        std::size_t from = fake.Received_Count();
        // The chain family's step 5 has no Transmit: nothing but the source goes.
        if (Cls() == test_support::Class_Chain) {
            EXPECT_FALSE(z.Steps->Button_CFG_Transmitt->isEnabled());
        } else {
            z.Steps->Button_CFG_Transmitt->click();
            ASSERT_TRUE(Write_Done(from));
            ASSERT_TRUE(Wait_Until([&] { return memory.Pairs() != found; }, 5000)) << "step 5 wrote nothing";
        }
        Next_To(z, 6);

        from = fake.Received_Count();
        switch (way) {
        case Way::Cancel: z.Button_IN_Cancel->click(); break;
        case Way::Escape: QTest::keyClick(z.windowHandle(), Qt::Key_Escape); break;
        case Way::J:
            z.Button_IN_Next->setFocus();
            QTest::keyClick(z.windowHandle(), Qt::Key_J);
            break;
        case Way::Close: z.close(); break;
        }
        ASSERT_FALSE(z.isVisible());
        EXPECT_TRUE(Wait_Until([&] { return memory.Pairs() == found && memory.Car_Name() == name; }, 15000));
        ASSERT_TRUE(Write_Done(from));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
        for (const auto& [code, pair] : memory.Pairs())
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        EXPECT_EQ(memory.Car_Name(), name);
        EXPECT_EQ(memory.Grid().Image(), grid);
        EXPECT_EQ(CFG_Unsaved, unsaved);
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Config/") + number + QStringLiteral(".cfg"))));
    }
}

// Step 8's detection lets the ECU change its own injection setting (and
// writes the configuration first); Cancel gives the ECU back every byte it
// held when the wizard opened. The chain family's wizard has no detection.
TEST_P(Wizard_Cancel_ECU, Cancel_After_The_Injection_Detection_Gives_The_ECU_Back_Its_Own_Injection)
{
    test_support::Engine_State idle;
    idle.engine_running = true;
    idle.pressure_normal = true;
    idle.rpm = 800;
    const auto engine = test_support::Add_Engine(fake, Cls(), Identity_Of(GetParam()), {}, idle);
    test_support::Message_Capture told;  // the ECU's type indices no list holds
    TForm_ZelmarGAS& w = Start_Connected_Off_Grid();
    const auto found = memory.Pairs();
    const Bytes grid = memory.Grid().Image();
    const bool unsaved = CFG_Unsaved;
    const bool sequential = !Configuration.NoSequentInject;

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("DT77"));
    Next_To(z, 8);
    Speed_Button* detect = z.Steps->Button_Inject_Detect;
    if (Cls() == test_support::Class_Chain) {
        EXPECT_FALSE(detect->isEnabled());
        z.Button_IN_Cancel->click();
        return;
    }
    ASSERT_TRUE(Wait_Until([] { return RPM_Current == 800; }, 5000));
    detect->click();
    ASSERT_TRUE(Wait_Until([] { return Form_Inject_Detect && Form_Inject_Detect->isVisible(); }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return memory.Command_Flags() & 1; }, 10000));
    // The ECU finds the other kind of injection and saves it.
    ECU_Holds([&](Configuration_Class& c) { c.NoSequentInject = sequential; });
    engine->Change([](test_support::Engine_State& s) { s.data_saved = true; });
    ASSERT_TRUE(Wait_Until([&] { return Configuration.NoSequentInject == sequential; }, 15000)) << "read back";
    Form_Inject_Detect->close();
    ASSERT_NE(memory.Pairs(), found);

    const std::size_t from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    EXPECT_TRUE(Wait_Until([&] { return memory.Pairs() == found; }, 15000));
    ASSERT_TRUE(Write_Done(from));
    for (const auto& [code, pair] : memory.Pairs())
        EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    EXPECT_EQ(memory.Grid().Image(), grid);
    EXPECT_EQ(CFG_Unsaved, unsaved);
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    EXPECT_NE(Configuration.NoSequentInject, sequential) << "the record shows what the ECU holds again";
}

// Step 4 starts the car from another car's file: its RPM source and
// gas-to-petrol time go to the ECU at once. Cancel gives the ECU back every
// byte it held (values the page cannot show exactly), and the record shows
// the ECU's values again, none of the file's.
TEST_P(Wizard_Cancel_ECU, Cancel_After_A_File_Of_Step_4_Gives_The_ECU_Back_Every_Byte_It_Held)
{
    memory.Set_Car_Name("AB123");
    test_support::Message_Capture told;  // the ECU's type indices no list holds
    TForm_ZelmarGAS& w = Start_Connected_Off_Grid();
    const auto found = memory.Pairs();
    const QString source = Configuration.RPM_Source;
    ASSERT_NE(source, QStringLiteral("1:2"));
    Write_File(QStringLiteral("Config/FILE4.cfg"),
               "RPM_Source         1:2 {}\r\nGP_Time            20 {}\r\nPG_Temper          45 {}\r\n");

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    Next_To(z, 4);
    test_support::Scripted_Dialogs dialogs;  // after the wizard's own
    dialogs.Answer_Path(Path(QStringLiteral("Config/FILE4.cfg")));
    std::size_t from = fake.Received_Count();
    z.Button_IN_CFG_Load->click();
    ASSERT_EQ(Configuration.RPM_Source, QStringLiteral("1:2"));
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') != found.at('E'); }, 10000)) << "the file's source went";
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3 && Pending_Command == 0; }, 10000));

    from = fake.Received_Count();
    z.Button_IN_Cancel->click();
    ASSERT_FALSE(z.isVisible());
    EXPECT_TRUE(Wait_Until([&] { return memory.Get('E') == found.at('E'); }, 10000));
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4 && Pending_Command == 0; }, 10000));
    for (const auto& [code, pair] : memory.Pairs())
        EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    EXPECT_EQ(Configuration.RPM_Source, source);
    EXPECT_NE(Configuration.PG_Temper, 45) << "the record shows what the ECU holds again";
}

// The cable pulled after step 5's Transmit: the lost link is the wizard's
// Cancel, which cannot give the ECU back what it held now, and says that it
// goes back once the ECU answers again.
TEST_P(Wizard_Cancel_ECU, Losing_The_ECU_Says_It_Gets_Back_What_It_Held_When_It_Answers_Again)
{
    TForm_ZelmarGAS& w = Start_Connected();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("PC88"));
    Next_To(z, 5);
    if (Cls() == test_support::Class_Chain)
        Choose_Source_1_2(z);  // its one write at once
    else {
        const std::size_t from = fake.Received_Count();
        z.Steps->Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
    }
    test_support::Message_Capture told;
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));

    EXPECT_FALSE(z.isVisible());
    ASSERT_EQ(told.Texts.size(), 1) << told.Texts.join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(told.Texts[0].startsWith(Lang_Text(QStringLiteral("Wizard_Link_Lost"))));
    EXPECT_TRUE(told.Texts[0].contains(Lang_Text(QStringLiteral("Wizard_Give_Back_On_Return"))));
    // A Cancel pressed still (the window was there a moment ago) takes nothing back twice.
    z.Button_IN_Cancel->click();
    EXPECT_EQ(told.Texts.size(), 1);
}

// A signal while what the wizard sent waits for the ECU to answer again: the
// close waits for it within its bound, then the log says what the ECU keeps.
TEST_P(Wizard_Cancel_ECU, A_Close_While_The_Give_Back_Waits_For_The_ECU_Says_What_It_Keeps)
{
    Link_Timing timing = Test_Timing();
    timing.Close_Run_Wait = 3000;
    TForm_ZelmarGAS& w = Start(timing);
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("QQ111"));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));

    test_support::Log_Capture log;
    QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
    ASSERT_TRUE(Close_On_Exit_Signals(w));
    Exit_Signal_Handler(SIGTERM);
    EXPECT_FALSE(Wait_Until([&] { return closed.count() == 1; }, 300)) << "the close waits for the ECU";
    ASSERT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 20000));
    Exit_Signals_Remove();
    EXPECT_TRUE(log.Contains(Lang_Text(QStringLiteral("Wizard_Give_Back_Report")).mid(2)))
        << log.Lines.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_ECU,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

// Every way the wizard ends before its end, after the new car QQ111's steps
// were saved and its RPM source 1:2 went to the ECU (and, in the script
// family, step 5's Transmit wrote the whole configuration): its Cancel,
// SIGTERM, and a cable pulled while it is open, with the same ECU back or
// another answering. QQ111's file and history copy go, the settings name the
// file they named before, and the ECU the wizard opened on gets back what it
// held, only it: another ECU is sent nothing, and the user is told. A twin
// (the same name, date and version, its counters on) is another ECU too.
enum class Ending { Cancel, Signal, Cable_Same_ECU, Cable_Other_ECU, Cable_Twin_ECU };

struct Ending_Case {
    const char* name;
    Ending ending;
    bool transmit;  // step 5's Transmit after the source
};

const Ending_Case Endings[] = {
    {"Cancel", Ending::Cancel, false},
    {"Sigterm", Ending::Signal, false},
    {"Cable_Same_ECU_Back", Ending::Cable_Same_ECU, false},
    {"Cable_Other_ECU_Answers", Ending::Cable_Other_ECU, false},
    {"Cable_Twin_ECU_Answers", Ending::Cable_Twin_ECU, false},
};

// The chain family's step 5 has no Transmit.
const Ending_Case Transmit_Endings[] = {
    {"Cable_Same_ECU_Back_After_Transmit", Ending::Cable_Same_ECU, true},
    {"Cable_Twin_ECU_Answers_After_Transmit", Ending::Cable_Twin_ECU, true},
};

class Wizard_Ending_Window : public ::testing::WithParamInterface<std::tuple<Family, Ending_Case>>,
                             public Workshop_ECU_Base {
protected:
    Wizard_Ending_Window() : Workshop_ECU_Base(std::get<0>(GetParam())) {}
};

class Wizard_Left : public Wizard_ECU_Test_On<Wizard_Ending_Window> {
protected:
    // QQ111's files are gone and the settings name AB123's again, in memory
    // and in the settings file.
    void Expect_Car_Taken_Back(bool settings_in_memory)
    {
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Config/QQ111.cfg"))));
        EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("Config/History/QQ111"))));
        if (settings_in_memory) {
            EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("AB123.cfg"));
        }
        EXPECT_NE(Ini_Value(QStringLiteral("CFG_File_Name")), QStringLiteral("QQ111.cfg"));
    }
};

TEST_P(Wizard_Left, Any_Way_Takes_Back_The_Car_Files_The_Settings_And_What_The_ECU_Was_Sent)
{
    const Ending_Case& c = std::get<1>(GetParam());
    memory.Set_Car_Name("AB123");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        5 {}\r\nCFG_File_Name      Default {}\r\n");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("AB123.cfg"); }, 5000));
    const auto found = memory.Pairs();
    const Bytes name = memory.Car_Name();
    const QMap<QString, QByteArray> files = Work_Folder();
    test_support::Message_Capture told;

    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("QQ111"));
    Next_To(z, 5);
    Choose_Source_1_2(z);
    if (c.transmit) {
        const std::size_t from = fake.Received_Count();
        z.Steps->Button_CFG_Transmitt->click();
        ASSERT_TRUE(Write_Done(from));
    }
    const auto sent = memory.Pairs();
    ASSERT_NE(sent.at('E'), found.at('E'));
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/QQ111.cfg"))));
    ASSERT_TRUE(QFileInfo(Path(QStringLiteral("Config/History/QQ111"))).isDir());
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("QQ111.cfg"));

    // Taken back at once while the ECU is away, and said.
    const auto while_away = [&] {
        EXPECT_FALSE(z.isVisible());
        Expect_Car_Taken_Back(true);
        ASSERT_EQ(told.Texts.size(), 1) << told.Texts.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(told.Texts[0].startsWith(Lang_Text(QStringLiteral("Wizard_Link_Lost"))));
        EXPECT_TRUE(told.Texts[0].contains(Lang_Text(QStringLiteral("Wizard_Give_Back_On_Return"))));
        EXPECT_EQ(memory.Pairs(), sent);
    };
    switch (c.ending) {
    case Ending::Cancel:
        z.Button_IN_Cancel->click();
        break;
    case Ending::Signal: {
        QSignalSpy closed(&w, &TForm_ZelmarGAS::Closed);
        ASSERT_TRUE(Close_On_Exit_Signals(w));
        Exit_Signal_Handler(SIGTERM);  // as the kernel would call it
        ASSERT_TRUE(Wait_Until([&] { return closed.count() == 1; }, 15000));
        Exit_Signals_Remove();
        break;
    }
    case Ending::Cable_Same_ECU:
        told.Texts.clear();
        fake.Pull_Cable();
        ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 15000));
        while_away();
        // A new wizard would take the abandoned car's values for the ECU's.
        w.Frame.Button_Input->click();
        EXPECT_FALSE(z.isVisible());
        EXPECT_TRUE(told.Texts.contains(Lang_Text(QStringLiteral("Wizard_Waits_For_Give_Back"))));
        fake.Plug_Cable();
        break;
    case Ending::Cable_Other_ECU:
    case Ending::Cable_Twin_ECU: {
        told.Texts.clear();
        test_support::Other_ECU b = c.ending == Ending::Cable_Twin_ECU
                                        ? test_support::Twin_ECU(memory, std::get<0>(GetParam()))
                                        : test_support::Other_ECU{};
        const auto seeded = b.memory.Pairs();
        const Bytes other_name = b.memory.Car_Name();
        std::size_t plugged = 0;
        ASSERT_TRUE(test_support::Swap_To_Another_ECU(fake, [&] {
            while_away();
            b.memory.Set_Live(0x10, 0xC0);
            b.memory.Attach(fake);
            plugged = fake.Received_Count();
        }));
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(plugged) >= 8 && Pending_Command == 0 && !Transmit_Busy; },
                               15000));
        EXPECT_TRUE(test_support::Parameter_Writes_Since(fake, plugged).empty());
        EXPECT_EQ(b.memory.Pairs(), seeded);
        EXPECT_EQ(b.memory.Car_Name(), other_name);
        EXPECT_EQ(memory.Pairs(), sent) << "the ECU the wizard opened on keeps what it was sent";
        EXPECT_EQ(told.Texts.filter(Lang_Text(QStringLiteral("Msg_Wizard_Other_ECU"))).size(), 1)
            << told.Texts.join(QLatin1Char('\n')).toStdString();
        Expect_Car_Taken_Back(false);
        return;
    }
    }
    EXPECT_FALSE(z.isVisible());
    // The slopes a curve write sends are made of its points.
    std::set<std::uint8_t> slopes;
    for (int point = 0; point < 9 && c.transmit; ++point)
        slopes.insert(test_support::Point_Code(point, 0));
    const auto as_found = [&] {
        for (const auto& [code, pair] : memory.Pairs())
            if (!slopes.contains(code) && pair != found.at(code))
                return false;
        return memory.Car_Name() == name;
    };
    EXPECT_TRUE(Wait_Until(as_found, 40000));
    if (c.ending == Ending::Cable_Same_ECU) {
        // Said once it is back and the ECU was read again.
        const QString back = Lang_Text(QStringLiteral("Wizard_Given_Back_On_Return"));
        EXPECT_TRUE(Wait_Until([&] { return told.Texts.contains(back) && !Parameter_Write_Waits(); }, 15000))
            << told.Texts.join(QLatin1Char('\n')).toStdString();
        // Nothing of the abandoned car reached a file while the ECU held it.
        EXPECT_EQ(Work_Folder(), files);
    }
    for (const auto& [code, pair] : memory.Pairs()) {
        if (!slopes.contains(code)) {
            EXPECT_EQ(pair, found.at(code)) << "code " << int(code) << " '" << char(code) << "'";
        }
    }
    EXPECT_EQ(memory.Car_Name(), name);
    Expect_Car_Taken_Back(true);
}

std::string Ending_Name(const ::testing::TestParamInfo<std::tuple<Family, Ending_Case>>& info)
{
    return std::string(std::get<0>(info.param).cls == test_support::Class_Chain ? "Chain_" : "Script_") +
           std::get<1>(info.param).name;
}

INSTANTIATE_TEST_SUITE_P(Chain, Wizard_Left,
                         ::testing::Combine(::testing::Values(Family{test_support::Class_Chain, "2.24"}),
                                            ::testing::ValuesIn(Endings)),
                         Ending_Name);
INSTANTIATE_TEST_SUITE_P(Script, Wizard_Left,
                         ::testing::Combine(::testing::Values(Family{test_support::Class_Script, "4.52"}),
                                            ::testing::ValuesIn(Endings)),
                         Ending_Name);
INSTANTIATE_TEST_SUITE_P(Script_Transmit, Wizard_Left,
                         ::testing::Combine(::testing::Values(Family{test_support::Class_Script, "4.52"}),
                                            ::testing::ValuesIn(Transmit_Endings)),
                         Ending_Name);

}  // namespace
