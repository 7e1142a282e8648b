// The new-car wizard on the real main window and a fake ECU, through the real
// port and link: where it starts, what each Next writes into the car's file,
// the overwrite question, the end's transfer and the ECU's confirmation, the
// watchdog's step back and a pulled cable.
#include <gtest/gtest.h>

#include <algorithm>

#include <QGuiApplication>
#include <QScreen>

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>

#include "config/acb_state.h"
#include "config/temporary_runs.h"
#include "config/param_change.h"
#include "config/views/wizard_steps.h"
#include "config/wizard_save.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "link/link_driver.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "support/message_capture.h"
#include "support/fake_rpm_signal.h"
#include "support/top_level.h"
#include "tools/views/inject_detect_window.h"
#include "frame/views/pages/acb_page.h"
#include "tools/views/rpm_window.h"
#include "workshop/wizard_window.h"
#include "wizard_ecu_fixture.h"
#include <QRadioButton>
#include <QCheckBox>

namespace {

using namespace workshop_test;


using test_support::Visible_Top_Level;

class Wizard_ECU : public Wizard_ECU_Test {
protected:
    // Connected with the engine running: the wizard opens at step 2.
    TForm_ZK_Input& Open_Wizard()
    {
        TForm_ZelmarGAS& w = Start_Connected();
        w.Frame.Button_Input->click();
        EXPECT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
        return *Form_ZK_Input;
    }

    QByteArray Car_File(const QString& name) const { return Read(QStringLiteral("Config/") + name); }

    QMessageBox* Overwrite_Question()
    {
        QMessageBox* box = nullptr;
        Wait_Until([&] { return (box = Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question"))); });
        return box;
    }
};

TEST_P(Wizard_ECU, Opens_At_Step_2_With_A_Running_Engine_And_Asks_For_Petrol)
{
    const std::size_t from = fake.Received().size();
    TForm_ZK_Input& z = Open_Wizard();
    EXPECT_EQ(IN_Step, 2);
    EXPECT_TRUE(z.Panel_IN_Car->isVisible());
    EXPECT_TRUE(z.Button_IN_Next->isEnabled());
    EXPECT_FALSE(window->isEnabled());
    EXPECT_TRUE(Wizard_Open);
    EXPECT_EQ(z.Panel_ConnectStatus->Colour(), QColor(0, 255, 0));
    EXPECT_TRUE(Wait_Until(
        [&] { return Received_Since(from, [](const Bytes& f) { return f.size() >= 5 && f[1] == Mode_Command && f[3] == 1; }); },
        5000));
}

// Every Next rewrites the keys of the steps done so far; the file's other
// keys keep their places; Back writes nothing.
TEST_P(Wizard_ECU, Each_Next_Writes_The_Steps_Done_Into_The_Car_File)
{
    Write_File(QStringLiteral("Config/AB123.cfg"), "Zeta_Key           7 {kept}\r\nCar_Model          Old {}\r\n");
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("AB123"));
    z.Edit_Car_Model->setText(QStringLiteral("Vesta"));
    z.Edit_Car_Jet->setText(QStringLiteral("2.5"));
    z.Button_IN_Next->click();
    // The file is there but not this car's: the question first.
    QMessageBox* box = Overwrite_Question();
    ASSERT_TRUE(box);
    EXPECT_EQ(IN_Step, 2);
    box->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(Wait_Until([] { return IN_Step == 3; }));

    QList<QByteArray> lines = Car_File(QStringLiteral("AB123.cfg")).split('\n');
    ASSERT_GE(lines.size(), 5);
    EXPECT_TRUE(lines[0].toUpper().startsWith("ZETA_KEY           7 {KEPT}"));
    EXPECT_TRUE(lines[1].startsWith("Car_Model          Vesta {Car model}"));
    EXPECT_TRUE(Car_File(QStringLiteral("AB123.cfg")).contains("Car_Jet            2.5 {Car jet diameter (mm)}\r\n"));

    z.Edit_User_Name->setText(QStringLiteral("Ivan"));
    z.Button_IN_Next->click();
    ASSERT_EQ(IN_Step, 4);
    const QByteArray after_step_3 = Car_File(QStringLiteral("AB123.cfg"));
    EXPECT_TRUE(after_step_3.contains("User_Name          Ivan {Owner name}\r\n"));
    z.Button_IN_Back->click();
    EXPECT_EQ(IN_Step, 3);
    EXPECT_EQ(Car_File(QStringLiteral("AB123.cfg")), after_step_3);

    Next_To(z, 6);
    EXPECT_FALSE(Car_File(QStringLiteral("AB123.cfg")).contains("LPG_on"));
    Next_To(z, 8);
    const QByteArray file = Car_File(QStringLiteral("AB123.cfg"));
    for (const char* key : {"\r\nRPM_Source ", "\r\nLPG_on ", "\r\nInject_Type "})
        EXPECT_TRUE(file.contains(key)) << key;
    EXPECT_FALSE(file.contains("Polarity_Pulse"));
    EXPECT_TRUE(file.toUpper().startsWith("ZETA_KEY"));
}

// Another car's file stays as it was when the user will not overwrite it.
TEST_P(Wizard_ECU, A_Declined_Overwrite_Writes_Nothing_And_Says_So)
{
    const QByteArray other = "Car_Model          Niva {}\r\nUser_Name          Petr {}\r\n";
    Write_File(QStringLiteral("Config/XY999.cfg"), other);
    TForm_ZK_Input& z = Open_Wizard();
    test_support::Message_Capture told;
    z.Edit_Car_Num->setText(QStringLiteral("xy999"));  // the file in another letter case
    z.Edit_Car_Model->setText(QStringLiteral("Vesta"));
    z.Button_IN_Next->click();
    QMessageBox* box = Overwrite_Question();
    ASSERT_TRUE(box);
    box->button(QMessageBox::No)->click();
    QFileDialog* dialog = nullptr;
    ASSERT_TRUE(Wait_Until([&] { return (dialog = Visible_Top_Level<QFileDialog>(QStringLiteral("SaveDialog_Configuration"))); }));
    dialog->reject();
    ASSERT_TRUE(Wait_Until([&] { return !told.Messages.isEmpty(); }));
    EXPECT_EQ(IN_Step, 2);
    EXPECT_EQ(Car_File(QStringLiteral("XY999.cfg")), other);
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Config/xy999.cfg"))));
}

// A car file that cannot be written is told, and the wizard stays on its step.
TEST_P(Wizard_ECU, A_Failed_Write_Is_Told_And_Keeps_The_Step)
{
    Write_File(QStringLiteral("Config/FAIL1.cfg/inside"), "a folder where the file should be");
    TForm_ZK_Input& z = Open_Wizard();
    test_support::Message_Capture told;
    z.Edit_Car_Num->setText(QStringLiteral("FAIL1"));
    z.Button_IN_Next->click();
    ASSERT_TRUE(Wait_Until([&] { return !told.Messages.isEmpty(); }));
    EXPECT_EQ(IN_Step, 2);
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("Config/FAIL1.cfg"))).isDir());
    // Nothing was written: the number is not shown as the car's current file.
    EXPECT_TRUE(Car_Num_Changed);
    EXPECT_NE(z.Label_Car_File->text(), Lang_Text(QStringLiteral("Error_CurrentWrite")));
}

// The file's own letter case is the same car: showing it again neither
// changes the number nor asks again before the end's transfer.
TEST_P(Wizard_ECU, The_Files_Own_Letter_Case_Is_The_Same_Car_Number)
{
    Write_File(QStringLiteral("Config/ab123.cfg"), "Car_Model          Old {}\r\n");
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("AB123"));
    z.Button_IN_Next->click();
    QMessageBox* box = Overwrite_Question();
    ASSERT_TRUE(box);
    box->button(QMessageBox::Yes)->click();
    ASSERT_TRUE(Wait_Until([] { return IN_Step == 3; }));
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("ab123.cfg"));
    z.IN_Show_Configuration();
    EXPECT_EQ(z.Edit_Car_Num->text(), QStringLiteral("AB123"));
    EXPECT_FALSE(Car_Num_Changed);
    const std::size_t from = fake.Received().size();
    Next_To(z, 13);
    QApplication::processEvents();
    EXPECT_EQ(Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question")), nullptr);
    EXPECT_TRUE(Wait_Until([&] { return Transmit_Busy || fake.Received().size() > from + 3; }));
}

// The RPM source chosen at step 5 goes to the ECU at once, alone: the ECU
// keeps its car name and its configuration until the end's transfer, so
// Cancel finds the ECU's own car again.
TEST_P(Wizard_ECU, The_Source_Of_Step_5_Goes_Alone_And_Cancel_Finds_The_ECUs_Car)
{
    memory.Set_Car_Name("OLD1");
    TForm_ZK_Input& z = Open_Wizard();
    ASSERT_EQ(Configuration.Car_Num, QStringLiteral("OLD1"));
    const Bytes name = memory.Car_Name();
    z.Edit_Car_Num->setText(QStringLiteral("NEW5"));
    Next_To(z, 5);
    ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/NEW5.cfg"))));
    Radio_Group* source = z.Steps->RadioGroup_IN_RPM_Source;
    const int other = source->Item_Index() == 0 ? 1 : 0;
    const std::size_t from = fake.Received_Count();
    source->Button(other)->click();
    const std::optional<Pair> sent = Encoded('E');
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('E') == sent; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !CFG_Unsaved && Polls_Since(from) >= 4; }, 10000));
    EXPECT_EQ(memory.Car_Name(), name);
    EXPECT_EQ(Configuration.Car_Num, QStringLiteral("OLD1"));
    EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == '-'; }));
    if (Cls() == test_support::Class_Chain) {
        EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] == 'A'; }));
    } else {
        int blocks = 0;
        for (std::size_t i = from; i < fake.Received().size(); ++i)
            blocks += fake.Received()[i].bytes.size() >= 2 && fake.Received()[i].bytes[1] == '2';
        EXPECT_EQ(blocks, 1);
    }

    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("OLD1.cfg"); }, 5000));
    EXPECT_EQ(memory.Car_Name(), name);
    EXPECT_EQ(Configuration.Car_Num, QStringLiteral("OLD1"));
}

// A link lost while the overwrite question is open closes the wizard; the
// answer that comes later writes nothing.
TEST_P(Wizard_ECU, A_Question_Left_By_A_Closed_Wizard_Writes_Nothing)
{
    const QByteArray other = "Car_Model          Niva {}\r\n";
    Write_File(QStringLiteral("Config/Q1.cfg"), other);
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("Q1"));
    z.Button_IN_Next->click();
    QMessageBox* box = Overwrite_Question();
    ASSERT_TRUE(box);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([&] { return !z.isVisible(); }, 10000));
    box->button(QMessageBox::Yes)->click();
    QApplication::processEvents();
    EXPECT_EQ(Car_File(QStringLiteral("Q1.cfg")), other);
    EXPECT_FALSE(Car_Num_Set);
    EXPECT_EQ(IN_Step, 2);
}

// A link lost while the end waits for the ECU's save closes the wizard; the
// next opening is not left without Back and Cancel.
TEST_P(Wizard_ECU, Reopened_After_A_Lost_End_It_Can_Be_Left)
{
    TForm_ZK_Input& z = Open_Wizard();
    Next_To(z, 13);
    ASSERT_FALSE(z.Button_IN_Cancel->isEnabled());
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([&] { return !z.isVisible(); }, 10000));
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected && !Read_All_Data; }, 20000));
    window->Frame.Button_Input->click();
    ASSERT_TRUE(z.isVisible());
    EXPECT_TRUE(z.Button_IN_Cancel->isEnabled());
    EXPECT_EQ(z.Button_IN_Back->isEnabled(), IN_Step > 1);
    z.close();
    EXPECT_FALSE(z.isVisible());
}

// While the configuration is written at the end, 'G' opens no car file.
TEST_P(Wizard_ECU, The_Load_Waits_While_The_End_Is_Written)
{
    TForm_ZK_Input& z = Open_Wizard();
    Next_To(z, 13);
    ASSERT_FALSE(z.Button_IN_Cancel->isEnabled());
    z.FormKeyDown(Qt::Key_G);
    QApplication::processEvents();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<QFileDialog*>(w) && w->isVisible(), false) << w->objectName().toStdString();
}

// The end sends the whole configuration and the car name; Back and Cancel
// wait for the ECU's confirmation, which also unlocks the calibration.
TEST_P(Wizard_ECU, The_End_Sends_The_Configuration_And_Waits_For_The_Save)
{
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("CAR13"));
    Configuration.PG_RPM = 1800;
    const std::size_t from = fake.Received().size();
    Next_To(z, 13);
    EXPECT_TRUE(z.Panel_IN_ACB->isVisible());
    EXPECT_FALSE(z.Button_IN_Next->isEnabled());
    EXPECT_FALSE(z.Button_IN_Back->isEnabled());
    EXPECT_FALSE(z.Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(z.Button_IN_Start_ACB->isEnabled());
    EXPECT_TRUE(z.Label_IN_ACB_Wait->isVisibleTo(&z));
    ASSERT_TRUE(Write_Done(from));
    Expect_ECU_Holds_The_Configuration();
    if (Version_Number(GetParam().version) >= 220) {
        EXPECT_TRUE(Wait_Until([&] { return memory.Car_Name() == Bytes{'C', 'A', 'R', '1', '3', 0xFF, 0xFF, 0xFF}; },
                               5000));
    }
    EXPECT_TRUE(QFile::exists(Path(QStringLiteral("Config/CAR13.cfg"))));
    EXPECT_FALSE(z.Button_IN_Back->isEnabled());

    memory.Set_Live(0x10, 0xC0 | 0x10);  // the ECU has saved its data
    ASSERT_TRUE(Wait_Until([&] { return z.Button_IN_Start_ACB->isEnabled(); }, 5000));
    EXPECT_TRUE(z.Button_IN_Back->isEnabled());
    EXPECT_TRUE(z.Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(z.Label_IN_ACB_Wait->isVisibleTo(&z));
}

// After "Run AutoCalibration" the number stays for the next opening, and
// with it its car and owner fields, as when it is typed.
TEST_P(Wizard_ECU, Reopened_After_Run_AutoCalibration_The_Kept_Number_Opens_Its_Fields)
{
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("KEPT2"));
    const std::size_t from = fake.Received_Count();
    Next_To(z, 13);
    ASSERT_TRUE(Write_Done(from));
    memory.Set_Live(0x10, 0xC0 | 0x10);  // the ECU has saved its data
    ASSERT_TRUE(Wait_Until([&] { return z.Button_IN_Start_ACB->isEnabled(); }, 5000));
    z.Button_IN_Start_ACB->click();
    ASSERT_FALSE(z.isVisible());
    Speed_Button* start = window->ACB.Button_ACB_StartStop;
    if (start->Down())
        start->click();  // Stop: the run is not what is tried here
    ASSERT_TRUE(Wait_Until([&] { return !start->Down() && ACB_Running == 0; }, 20000));
    memory.Set_Live(0x10, 0xC0);

    // "Step by step" is back once the run's last transfer is through.
    ASSERT_TRUE(Wait_Until([&] { return window->Frame.Button_Input->isVisibleTo(window.get()); }, 10000));
    window->Frame.Button_Input->click();
    ASSERT_TRUE(z.isVisible());
    ASSERT_EQ(IN_Step, 2);
    EXPECT_EQ(z.Edit_Car_Num->text(), QStringLiteral("KEPT2"));
    EXPECT_TRUE(Car_Num_Set);
    for (QWidget* field : std::initializer_list<QWidget*>{z.Edit_Car_Model, z.Edit_Car_Engine, z.Edit_Car_Jet,
                                                          z.Edit_Date_Mounting_set, z.Edit_User_Name,
                                                          z.Edit_User_Phone, z.Edit_User_Address,
                                                          z.Memo_Car_Comments})
        EXPECT_TRUE(field->isEnabled()) << field->objectName().toStdString();
    EXPECT_FALSE(z.Label_Car_File->isHidden());
    z.Button_IN_Cancel->click();
}

// Without the ECU's word the wait of the end gives Back and Cancel back; the
// refresh after a detection runs on its own timer and neither shortens the
// wait nor keeps them locked.
TEST_P(Wizard_ECU, The_Save_Wait_Gives_Back_And_Cancel_Back_Whatever_The_Detection_Did)
{
    TForm_ZK_Input& z = Open_Wizard();
    Next_To(z, 13);
    ASSERT_TRUE(z.Timer_Wait_Save->Enabled());
    EXPECT_EQ(z.Timer_Wait_Save->Interval(), 10000);
    z.Inject_Detect_Closed();
    ASSERT_TRUE(Wait_Until([&] { return !z.Timer_Detect_Refresh->Enabled(); }));
    EXPECT_FALSE(z.Button_IN_Back->isEnabled());
    EXPECT_FALSE(z.Button_IN_Cancel->isEnabled());
    EXPECT_TRUE(z.Timer_Wait_Save->Enabled());
    EXPECT_EQ(z.Timer_Wait_Save->Interval(), 10000);
    z.Timer_Wait_Save->OnTimer();  // ten seconds on
    EXPECT_FALSE(z.Timer_Wait_Save->Enabled());
    EXPECT_TRUE(z.Button_IN_Back->isEnabled());
    EXPECT_TRUE(z.Button_IN_Cancel->isEnabled());
    EXPECT_FALSE(z.Button_IN_Start_ACB->isEnabled()) << "only the ECU's word unlocks the calibration";
}

// No word from the ECU within the wait: Back and Cancel come back, and the
// page no longer says to wait but that the save was not confirmed and what to
// do, in the chosen language and whole within its label; arriving at the end
// again says to wait again.
TEST_P(Wizard_ECU, An_Unconfirmed_Save_Says_So_And_What_To_Do)
{
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Language"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(WORKSHOP_FIXTURE_DIR "Deutsch.lng"), Path(QStringLiteral("Language/Deutsch.lng"))));
    TForm_ZK_Input& z = Open_Wizard();
    for (const char* language : {"English", "Deutsch"}) {
        SCOPED_TRACE(language);
        Settings->Language = QString::fromLatin1(language);
        const std::size_t from = fake.Received_Count();
        if (IN_Step == IN_Step_Count)
            z.Button_IN_Back->click();
        Next_To(z, IN_Step_Count);
        ASSERT_TRUE(Write_Done(from));
        const QString wait = Lang_Text(QStringLiteral("Label_IN_ACB_Wait"));
        const QString advice = Lang_Text(QStringLiteral("Error_Wizard_Save_Not_Confirmed"));
        ASSERT_NE(advice, Lang_Text(QStringLiteral("Error_Wizard_Car_Kept")));
        EXPECT_EQ(z.Label_IN_ACB_Wait->text(), wait);
        EXPECT_FALSE(z.Button_IN_Cancel->isEnabled());

        z.Timer_Wait_Save->OnTimer();  // the wait is over without the ECU's word
        EXPECT_TRUE(z.Button_IN_Back->isEnabled());
        EXPECT_TRUE(z.Button_IN_Cancel->isEnabled());
        EXPECT_FALSE(z.Button_IN_Start_ACB->isEnabled());
        EXPECT_TRUE(z.Label_IN_ACB_Wait->isVisibleTo(&z));
        EXPECT_EQ(z.Label_IN_ACB_Wait->text(), advice);
        const QLabel* label = z.Label_IN_ACB_Wait;
        EXPECT_LE(label->heightForWidth(label->width()), label->height());
        EXPECT_LE(label->geometry().bottom(), z.GroupBox_IN_ACB->contentsRect().bottom());
    }
}

// An ECU that falls silent at step 5: the watchdog ends the connection, and
// a disconnection closes the wizard before its failure report could step back.
// It is the wizard's Cancel: the car file its Nexts wrote goes again.
TEST_P(Wizard_ECU, A_Silent_ECU_Ends_The_Wizard_As_A_Disconnection)
{
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("SIL5"));
    Next_To(z, 5);
    ASSERT_FALSE(Car_File(QStringLiteral("SIL5.cfg")).isEmpty());
    fake.Set_Silent(true);
    ASSERT_TRUE(Wait_Until([&] { return !z.isVisible(); }, 10000));
    EXPECT_FALSE(Wizard_Open);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Config/SIL5.cfg"))));
}

// The tool windows the wizard's steps open lift the wizard's own buttons,
// not only the page's, when they close.
TEST_P(Wizard_ECU, Closing_A_Tool_Window_Lifts_The_Wizards_Button_That_Opened_It)
{
    TForm_ZK_Input& z = Open_Wizard();
    Next_To(z, 5);
    // Each window opens only where the page's button may (neither on this
    // chain firmware); the page's stands in a disabled main window.
    Speed_Button* set = z.Steps->Button_CFG_RPM_set;
    ASSERT_EQ(set->isEnabled(), window->CFG.Button_CFG_RPM_set->isEnabledTo(window.get()));
    if (set->isEnabled()) {
        set->click();
        ASSERT_TRUE(set->Down());
        ASSERT_TRUE(Form_RPM && Form_RPM->isVisible());
        EXPECT_TRUE(window->CFG.Button_CFG_RPM_set->Down());
        Form_RPM->close();
        EXPECT_FALSE(set->Down());
        EXPECT_FALSE(window->CFG.Button_CFG_RPM_set->Down());
    }

    Next_To(z, 8);
    Speed_Button* detect = z.Steps->Button_Inject_Detect;
    ASSERT_EQ(detect->isEnabled(), window->CFG.Button_Inject_Detect->isEnabledTo(window.get()));
    if (detect->isEnabled()) {
        // Away from the main window's centre, so that the two placements differ.
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        z.move(area.topLeft());
        detect->click();
        ASSERT_TRUE(detect->Down());
        ASSERT_TRUE(Wait_Until([] { return Form_Inject_Detect && Form_Inject_Detect->isVisible(); }, 5000));
        // Over the wizard that opened it, not over the main window behind it, and on the screen.
        const QRect own = Form_Inject_Detect->frameGeometry();
        const QRect wizard = z.frameGeometry();
        EXPECT_TRUE(area.contains(own));
        EXPECT_EQ(own.topLeft(),
                  QPoint(std::clamp(wizard.left() + (wizard.width() - own.width()) / 2, area.left(),
                                    area.right() + 1 - own.width()),
                         std::clamp(wizard.top() + (wizard.height() - own.height()) / 2, area.top(),
                                    area.bottom() + 1 - own.height())));
        EXPECT_NE(own.center(), window->frameGeometry().center());
        Form_Inject_Detect->close();
        EXPECT_FALSE(detect->Down());
        EXPECT_TRUE(z.isVisible());
    }
    EXPECT_EQ(set->isEnabled() && detect->isEnabled(), Cls() == test_support::Class_Script);
}

// Step 5's Set opens the RPM settings window beside the wizard. What the
// window does to the source, threshold, filter and automatic filter, and
// what its close gives back, step 5 shows as the record holds it, so that a
// step of the wizard's own up-down steps from there.
TEST_P(Wizard_ECU, Step_5_Shows_What_The_RPM_Window_Leaves_In_The_Record)
{
    TForm_ZK_Input& z = Open_Wizard();
    Next_To(z, 5);
    Speed_Button* set = z.Steps->Button_CFG_RPM_set;
    if (!set->isEnabled()) {
        EXPECT_EQ(Cls(), test_support::Class_Chain);  // no RPM window on this firmware
        return;
    }
    const auto shows_record = [&](const char* when) {
        SCOPED_TRACE(when);
        const Wizard_Steps_View& v = *z.Steps;
        EXPECT_EQ(v.UpDown_CFG_RPM_Sensitiv->Position(), Configuration.RPM_Sensitiv);
        EXPECT_EQ(v.Edit_CFG_RPM_Sensitiv->text(), window->CFG.Edit_CFG_RPM_Sensitiv->text());
        EXPECT_EQ(v.UpDown_CFG_RPM_Filter->Position(), Configuration.RPM_Filter);
        EXPECT_EQ(v.Edit_CFG_RPM_Filter->text(), window->CFG.Edit_CFG_RPM_Filter->text());
        EXPECT_EQ(v.CheckBox_CFG_RPM_AutoFilter->isChecked(), Configuration.RPM_AutoFilter);
        EXPECT_EQ(v.UpDown_CFG_RPM_Filter->isEnabled(), !Configuration.RPM_AutoFilter);
        EXPECT_EQ(v.RadioGroup_IN_RPM_Source->Item_Index(),
                  static_cast<int>(v.RadioGroup_IN_RPM_Source->Items().indexOf(Configuration.RPM_Source)));
    };
    const int found = Configuration.RPM_Sensitiv;
    set->click();
    ASSERT_TRUE(Form_RPM && Form_RPM->isVisible());
    Form_RPM->CheckBox_RPM_AutoFilter->click();
    Form_RPM->UpDown_RPM_Sensitiv->Step(Up_Down_Button::Up);
    Form_RPM->UpDown_RPM_Sensitiv->Step(Up_Down_Button::Up);
    Form_RPM->UpDown_RPM_Filter->Step(Up_Down_Button::Up);
    ASSERT_NE(Configuration.RPM_Sensitiv, found);
    shows_record("in the window");
    const int other = Form_RPM->ComboBox_RPM_Source->findText(QStringLiteral("1:2")) >= 0
                          && Configuration.RPM_Source != QStringLiteral("1:2")
                          ? Form_RPM->ComboBox_RPM_Source->findText(QStringLiteral("1:2"))
                          : Form_RPM->ComboBox_RPM_Source->findText(QStringLiteral("1:3"));
    ASSERT_GE(other, 0);
    Form_RPM->ComboBox_RPM_Source->setCurrentIndex(other);
    emit Form_RPM->ComboBox_RPM_Source->activated(other);
    shows_record("a source chosen");

    // Closed unsent, the window's edits go back: so does step 5.
    Form_RPM->close();
    ASSERT_EQ(Configuration.RPM_Sensitiv, found);
    shows_record("after the close");
    z.Steps->UpDown_CFG_RPM_Sensitiv->Step(Up_Down_Button::Down);
    EXPECT_LT(Configuration.RPM_Sensitiv, found) << "a step from the value the record holds";
}

// Step 5's Set, then the RPM window's sweep: while its threshold flag and
// automatic filter are in the ECU and the record, Next goes nowhere and says
// why, and the car's file is not written. After the sweep's Stop has put
// back what it found, Next goes on, and the end's transfer, which the ECU is
// told to save, carries the bytes the ECU held before the sweep.
TEST_P(Wizard_ECU, Next_Waits_While_A_Sweep_Holds_Values_Of_Its_Own)
{
    constexpr std::uint8_t threshold_code = 0x80;
    constexpr std::uint8_t filter_code = '\\';
    const auto engine = test_support::Add_RPM_Signal_Engine(fake, memory, Identity_Of(GetParam()),
                                                            [](int, int threshold) { return threshold < 250 ? 820 : 900; });
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Configuration.RPM_Sensitiv = 204;  // 2.04 V
    Configuration.RPM_AutoFilter = false;
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
    const std::optional<Pair> found_threshold = memory.Get(threshold_code);
    const std::optional<Pair> found_filter = memory.Get(filter_code);
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("QQ111"));
    Next_To(z, 5);
    Speed_Button* set = z.Steps->Button_CFG_RPM_set;
    if (!set->isEnabled()) {
        EXPECT_EQ(Cls(), test_support::Class_Chain);  // no RPM window on this firmware
        return;
    }
    set->click();
    ASSERT_TRUE(Form_RPM && Form_RPM->isVisible());
    Form_RPM->Button_RPM_StartStop->click();
    ASSERT_TRUE(Wait_Until(
        [&] { return (memory.Get(threshold_code)->B2 & 0x80) && memory.Get(filter_code) != found_filter; }, 30000));
    const QByteArray file = Car_File(QStringLiteral("QQ111.cfg"));

    {
        test_support::Message_Capture told;
        z.Button_IN_Next->click();
        EXPECT_EQ(IN_Step, 5);
        ASSERT_EQ(told.Texts.size(), 1);
        EXPECT_TRUE(told.Texts[0].contains(QStringLiteral("sweep"))) << told.Texts[0].toStdString();
        EXPECT_EQ(Car_File(QStringLiteral("QQ111.cfg")), file);
    }

    Form_RPM->Button_RPM_StartStop->click();
    ASSERT_TRUE(Wait_Until([] { return !Temporary_Run_Holds() && !Parameter_Write_Waits(); }, 30000));
    ASSERT_EQ(memory.Get(threshold_code), found_threshold);
    Form_RPM->close();
    const std::size_t from = fake.Received_Count();
    Next_To(z, 13);
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get(threshold_code), found_threshold);
    EXPECT_EQ(memory.Get(filter_code), found_filter);
}

// Opened before any ECU answered: the watchdog's failure report reaches the
// wizard, which stays open on step 1 with Back off (it never steps below 1).
TEST_P(Wizard_ECU, The_Watchdog_Leaves_A_Wizard_Waiting_For_The_ECU_On_Step_1)
{
    fake.Set_Silent(true);
    TForm_ZelmarGAS& w = Start(Test_Timing());
    w.Start_Up();
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Button_IN_Back->setEnabled(true);  // as a step above 1 leaves it
    ASSERT_TRUE(Wait_Until([&] { return w.Link->Counters.Watchdog_Firings >= 1; }, 10000));
    EXPECT_TRUE(z.isVisible());
    EXPECT_TRUE(Wizard_Open);
    EXPECT_EQ(IN_Step, 1);
    EXPECT_FALSE(z.Button_IN_Back->isEnabled());
    EXPECT_FALSE(z.Button_IN_Next->isEnabled());
    EXPECT_FALSE(w.isEnabled());
}

TEST_P(Wizard_ECU, A_Pulled_Cable_Closes_The_Wizard_And_Names_No_File)
{
    TForm_ZK_Input& z = Open_Wizard();
    z.Edit_Car_Num->setText(QStringLiteral("PULL1"));
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([&] { return !z.isVisible(); }, 10000));
    EXPECT_FALSE(Wizard_Open);
    EXPECT_TRUE(window->isEnabled());
    EXPECT_FALSE(Car_Num_Set);
    EXPECT_TRUE(z.Edit_Car_Num->text().isEmpty());
    QDirIterator files(work.path(), {QStringLiteral("*.cfg"), QStringLiteral("*.CFG")}, QDir::Files,
                       QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Both, Wizard_ECU,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

}  // namespace
