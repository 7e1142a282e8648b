// The new-car wizard left by Cancel on the real main window and a fake ECU:
// the settings name the car file they named when the wizard opened, in
// memory and in the settings file, though every Next wrote the new car's;
// the car's files go again unless the ECU already holds the car.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QComboBox>
#include <QTreeWidget>

#include "config/views/dtb_window.h"
#include "config/views/wizard_steps.h"
#include "record/config_file_state.h"
#include "config/wizard_save.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "support/message_capture.h"
#include "support/top_level.h"
#include "workshop/wizard_window.h"
#include "wizard_ecu_fixture.h"

namespace {

using namespace workshop_test;

class Wizard_Cancel_ECU : public Wizard_ECU_Test {
protected:
    // Every file and folder under the work folder but the port's, with its bytes.
    QMap<QString, QByteArray> Work_Folder() const
    {
        QMap<QString, QByteArray> out;
        QDirIterator it(work.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile f(path);
            out.insert(path.mid(work.path().size()),
                       it.fileInfo().isFile() && f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<folder>"));
        }
        return out;
    }

    // Step 5's RPM source 1:2, sent to the ECU at once; waits until the
    // work-data request has saved the whole car file (and its history copy).
    void Choose_Source_1_2(TForm_ZK_Input& z)
    {
        Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
        const int one_two = static_cast<int>(source->Items().indexOf(QStringLiteral("1:2")));
        ASSERT_GE(one_two, 0);
        ASSERT_NE(source->Item_Index(), one_two) << "the fake must hold another source";
        const std::size_t from = fake.Received_Count();
        source->Button(one_two)->click();
        const std::optional<Pair> sent = Encoded('E');
        ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') == sent; }, 5000));
        ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && Polls_Since(from) >= 4; }, 10000));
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

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_ECU,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

}  // namespace
