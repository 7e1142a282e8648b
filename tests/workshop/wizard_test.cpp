// The new-car start panel and the wizard on the real main window without an
// ECU: the panel's size and logo, "No more show", and the wizard opened
// disconnected, its car number and its close request.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/views/configuration_files.h"
#include "config/views/wizard_steps.h"
#include "config/wizard_save.h"
#include "frame/settings.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "link/link_state.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/qt_wait.h"
#include "workshop/main_window.h"
#include "workshop/new_car_panel.h"
#include "workshop/wizard_window.h"

namespace {

using test_support::Wait_Until;

class Wizard_Test : public Main_Window_Test {
protected:
    TForm_ZelmarGAS& Start_Named(const QString& program, bool panel)
    {
        Write_File(program + QStringLiteral(".ini"),
                   QByteArrayLiteral("Full_Screen        False {}\r\nShow_New_Car       ") + (panel ? "False" : "True")
                       + " {}\r\n");
        Finish();
        window = std::make_unique<TForm_ZelmarGAS>(Path(program));
        return *window;
    }

    QByteArray Read(const QString& name) const
    {
        QFile f(Path(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    TForm_ZK_Input& Open_Wizard(TForm_ZelmarGAS& w)
    {
        w.Frame.Button_Input->click();
        EXPECT_TRUE(Form_ZK_Input != nullptr);
        return *Form_ZK_Input;
    }
};

TEST_F(Wizard_Test, Start_Panel_Takes_Its_Size_And_Continue_Gives_The_Window_Back)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), true);
    EXPECT_EQ(w.size(), QSize(800, 200));
    Show(w);
    EXPECT_TRUE(w.New_Car_Panel_Shown());
    EXPECT_EQ(w.size(), QSize(800, 200));
    EXPECT_EQ(w.Frame.Panel_New_Car->size(), QSize(800, 200));
    EXPECT_EQ(w.Frame.Button_IN_New->geometry(), QRect(35, 70, 350, 60));
    EXPECT_EQ(w.Frame.Button_IN_No_New->geometry(), QRect(415, 70, 350, 60));

    w.Frame.Button_IN_No_New->click();
    EXPECT_FALSE(w.New_Car_Panel_Shown());
    EXPECT_EQ(w.size(), QSize(IN_Main_Width, IN_Main_Height));
    EXPECT_EQ(w.size(), QSize(780, 520));
    EXPECT_TRUE(w.isEnabled());
    EXPECT_FALSE(Wizard_Open);
}

TEST_F(Wizard_Test, No_More_Show_Writes_Its_Key_At_Once)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), true);
    for (const bool on : {true, false}) {
        w.Frame.CheckBox_Show_New_Car->setChecked(on);
        EXPECT_EQ(Ini_Value(QStringLiteral("Show_New_Car")), on ? QStringLiteral("True") : QStringLiteral("False"));
    }
}

// The built-in logo under the standard name; another program name shows
// its own picture from the language folder, its name in any letter case.
TEST_F(Wizard_Test, Start_Panel_Shows_The_Logo_Of_The_Program_Name)
{
    QImage red(40, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Language"))));
    ASSERT_TRUE(red.save(Path(QStringLiteral("Language/GARAGE_logo.JPG")), "JPG"));
    ASSERT_TRUE(red.save(Path(QStringLiteral("Language/ZelmarGAS_logo.jpg")), "JPG"));
    const struct {
        const char* program;
        bool own_picture;
    } cases[] = {{"Garage", true}, {"ZelmarGAS", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        TForm_ZelmarGAS& w = Start_Named(QString::fromLatin1(c.program), true);
        const QImage shown = w.Frame.Image_New_Car->Picture();
        const QColor middle = shown.pixelColor(shown.width() / 2, shown.height() / 2);
        EXPECT_EQ(middle.red() > 200 && middle.green() < 60 && middle.blue() < 60, c.own_picture);
        EXPECT_EQ(shown.size() == QSize(800, 200), !c.own_picture);
    }
}

TEST_F(Wizard_Test, Opened_Disconnected_It_Waits_At_Step_1_Over_A_Disabled_Main_Window)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    Show(w);
    TForm_ZK_Input& z = Open_Wizard(w);
    EXPECT_TRUE(z.isVisible());
    EXPECT_EQ(z.parentWidget(), nullptr);
    EXPECT_EQ(IN_Step, 1);
    EXPECT_TRUE(z.Panel_IN_Connect->isVisible());
    EXPECT_FALSE(z.Button_IN_Next->isEnabled());
    EXPECT_EQ(z.Panel_ConnectStatus->Colour(), QColor(255, 0, 0));
    EXPECT_FALSE(w.isEnabled());
    EXPECT_TRUE(Wizard_Open);
    // The window's layout: the step panel and the three buttons on their row.
    EXPECT_EQ(z.Panel_IN_Connect->size(), QSize(z.IN_Panel_Width, z.IN_Panel_Height));
    EXPECT_EQ(z.Button_IN_Cancel->geometry().right() + 1, z.Panel_ZK_Input->width() - 7);
    EXPECT_EQ(z.Button_IN_Next->y(), z.Panel_ZK_Input->height() - 37);

    // A close request is Cancel while Cancel is enabled, and ignored otherwise.
    z.Button_IN_Cancel->setEnabled(false);
    z.close();
    EXPECT_TRUE(z.isVisible());
    EXPECT_TRUE(Wizard_Open);
    z.Button_IN_Cancel->setEnabled(true);
    z.close();
    EXPECT_FALSE(z.isVisible());
    EXPECT_FALSE(Wizard_Open);
    EXPECT_TRUE(w.isEnabled());
}

// Letter keys act only while no text edit has the focus; the arrows always.
TEST_F(Wizard_Test, Keys_Move_Through_The_Wizard_Unless_A_Text_Is_Typed)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    TForm_ZK_Input& z = Open_Wizard(w);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));
    z.Button_IN_Next->setEnabled(true);
    QTest::keyClick(z.windowHandle(), Qt::Key_L);
    EXPECT_EQ(IN_Step, 2);
    z.Edit_Car_Num->setFocus();
    ASSERT_TRUE(Wait_Until([&] { return z.IN_Edit_Focused(); }));
    QTest::keyClick(z.windowHandle(), Qt::Key_Y);
    EXPECT_EQ(IN_Step, 2);
    QTest::keyClick(z.windowHandle(), Qt::Key_Down);
    EXPECT_TRUE(z.Edit_Car_Model->hasFocus() || !z.Edit_Car_Model->isEnabled());
    QTest::keyClick(z.windowHandle(), Qt::Key_Left);
    EXPECT_EQ(IN_Step, 1);
    z.Button_IN_Cancel->setFocus();
    QTest::keyClick(z.windowHandle(), Qt::Key_J);
    EXPECT_FALSE(z.isVisible());
    EXPECT_FALSE(Wizard_Open);
}

// The car number: cut to 8, never an empty name, its state beside it.
TEST_F(Wizard_Test, Car_Number_Names_The_File_And_Shows_Its_State)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    Write_File(QStringLiteral("Config/old1.cfg"), "Car_Model          Lada {}\r\n");
    TForm_ZK_Input& z = Open_Wizard(w);
    QString last = Settings->CFG_File_Name;
    const struct {
        const char* typed;
        const char* shown;
        const char* file;  // null: the settings' name stays
        const char* state;
        QColor colour;
    } cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH.cfg", "File : new", QColor(0, 0, 255)},
        {"OLD1", "OLD1", "OLD1.cfg", "File : exists", QColor(255, 0, 0)},
        {"", "", nullptr, "", QColor()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        z.Edit_Car_Num->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(z.Edit_Car_Num->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(Car_Num_Set, *c.typed != 0);
        EXPECT_EQ(z.Edit_Car_Model->isEnabled(), *c.typed != 0);
        EXPECT_EQ(Settings->CFG_File_Name, c.file ? QString::fromLatin1(c.file) : last);
        last = Settings->CFG_File_Name;
        EXPECT_EQ(!z.Label_Car_File->isHidden(), *c.state != 0);
        if (*c.state) {
            EXPECT_EQ(z.Label_Car_File->text(), QString::fromLatin1(c.state));
            EXPECT_EQ(z.Label_Car_File->palette().color(QPalette::WindowText), c.colour);
        }
    }
}

// Connected, the plus sign of the polarity step is drawn black from firmware
// 2.00 on and grey below it, where a positive pulse cannot be chosen.
TEST_F(Wizard_Test, The_Plus_Sign_Is_Grey_Below_Firmware_2_00)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    TForm_ZK_Input& z = Open_Wizard(w);
    const struct {
        int version;
        QColor sign;
    } cases[] = {{199, QColor(0x80, 0x80, 0x80)}, {200, QColor(Qt::black)}, {224, QColor(Qt::black)}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        ECU_Connected = true;
        ECU_Version = c.version;
        z.IN_Show_Connect_Status();
        EXPECT_EQ(z.Steps->Image_CFG_Plius->Picture().pixelColor(7, 3), c.sign);
    }
    ECU_Connected = false;
    ECU_Version = 0;
}

// The configuration steps take their texts and hints from the language file
// by their names, as the wizard's own controls do.
TEST_F(Wizard_Test, The_Steps_Take_The_Languages_Texts_And_Hints)
{
    Write_File(QStringLiteral("Language/Deutsch.lng"),
               "ZelmarGAS: Deutsch\r\nForm_ZK_Input   Neues Auto\r\nGroupBox_IN_RPM   Drehzahl\r\n"
               "Label_CFG_PG_Temper   Temperatur\r\nPG_Temper_Hint   Ab dieser Temperatur\r\n");
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Language           Deutsch {}\r\nShow_Hint          True {}\r\n"
                                                "Show_New_Car       True {}\r\n");
    Finish();
    window = std::make_unique<TForm_ZelmarGAS>(Path(QStringLiteral("ZelmarGAS")));
    TForm_ZK_Input& z = Open_Wizard(*window);
    EXPECT_EQ(z.windowTitle(), QStringLiteral("Neues Auto"));
    EXPECT_EQ(z.Steps->GroupBox_IN_RPM->title(), QStringLiteral("Drehzahl"));
    EXPECT_EQ(z.Steps->Label_CFG_PG_Temper->text(), QStringLiteral("Temperatur >"));  // "switch above"
    for (QWidget* control : {static_cast<QWidget*>(z.Steps->Label_CFG_PG_Temper),
                             static_cast<QWidget*>(z.Steps->UpDown_CFG_PG_Temper)}) {
        EXPECT_TRUE(Control_Hint(control).contains(QStringLiteral("Ab dieser Temperatur")));
        EXPECT_TRUE(Control_Show_Hint(control));
    }
}

// Cancel saves nothing and leaves no typed number behind: the settings name
// the file they named before, and a detection closing later shows nothing.
TEST_F(Wizard_Test, Cancel_Leaves_The_File_Name_As_It_Was)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    Write_File(QStringLiteral("Config/OTHER1.cfg"), "Car_Model          Lada {}\r\n");
    Settings->CFG_File_Name = QStringLiteral("MINE.cfg");
    TForm_ZK_Input& z = Open_Wizard(w);
    z.Edit_Car_Num->setText(QStringLiteral("OTHER1"));
    ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("OTHER1.cfg"));
    z.Button_IN_Cancel->click();
    EXPECT_FALSE(z.isVisible());
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("MINE.cfg"));
    EXPECT_FALSE(Car_Num_Set);
    z.Inject_Detect_Closed();
    QTest::qWait(250);
    EXPECT_TRUE(z.Edit_Car_Num->text().isEmpty());
    EXPECT_FALSE(Car_Num_Set);
}

// Unconnected, nothing ever reaches an ECU: however the wizard is left, even
// at the end, the new car's file and the settings file are as they were.
TEST_F(Wizard_Test, Cancel_Without_An_ECU_Takes_Back_What_Was_Written)
{
    enum class Way { Button, Escape, Close };
    const struct {
        Way way;
        int step;
    } cases[] = {{Way::Button, 13}, {Way::Escape, 3}, {Way::Close, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
        const QByteArray ini = Read(QStringLiteral("ZelmarGAS.ini"));
        TForm_ZK_Input& z = Open_Wizard(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));
        z.Button_IN_Next->setEnabled(true);  // as a running engine leaves it
        z.Button_IN_Next->click();
        z.Edit_Car_Num->setText(QStringLiteral("NC1"));
        for (int i = 0; i < IN_Step_Count && IN_Step < c.step; ++i)
            z.Button_IN_Next->click();
        ASSERT_EQ(IN_Step, c.step);
        ASSERT_TRUE(QFile::exists(Path(QStringLiteral("Config/NC1.cfg"))));
        ASSERT_NE(Read(QStringLiteral("ZelmarGAS.ini")), ini);
        ASSERT_TRUE(z.Button_IN_Cancel->isEnabled());
        switch (c.way) {
        case Way::Button: z.Button_IN_Cancel->click(); break;
        case Way::Escape: QTest::keyClick(z.windowHandle(), Qt::Key_Escape); break;
        case Way::Close: z.close(); break;
        }
        EXPECT_FALSE(z.isVisible());
        EXPECT_FALSE(QFile::exists(Path(QStringLiteral("Config/NC1.cfg"))));
        EXPECT_EQ(Read(QStringLiteral("ZelmarGAS.ini")), ini);
        Finish();
    }
}

// The car of the settings' file is on the page; the wizard is left after a
// new car's data and a gas setting were typed, unconnected, so nothing reads
// the record again. The record and the page hold the car found, and a Save of
// the page writes that car's own data into its file, not the abandoned ones.
TEST_F(Wizard_Test, Cancel_Leaves_The_Record_As_Found_And_A_Save_Keeps_The_Old_Car)
{
    enum class Way { Button, Escape, Close };
    for (const Way way : {Way::Button, Way::Escape, Way::Close}) {
        SCOPED_TRACE(static_cast<int>(way));
        Write_File(QStringLiteral("Config/OLD1.cfg"),
                   "Car_Model          Niva {}\r\nUser_Name          Petr {}\r\nPG_Temper          35 {}\r\n");
        Write_File(QStringLiteral("ZelmarGAS.ini"),
                   "Full_Screen        False {}\r\nShow_Dialogs       False {}\r\nCFG_File_Name      OLD1.cfg {}\r\n");
        Finish();
        window = std::make_unique<TForm_ZelmarGAS>(Path(QStringLiteral("ZelmarGAS")));
        TForm_ZelmarGAS& w = *window;
        ASSERT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
        ASSERT_EQ(Configuration.PG_Temper, 35);

        TForm_ZK_Input& z = Open_Wizard(w);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&z));
        z.Button_IN_Next->setEnabled(true);  // as a running engine leaves it
        z.Button_IN_Next->click();
        z.Edit_Car_Num->setText(QStringLiteral("NEW7"));
        z.Edit_Car_Model->setText(QStringLiteral("Vesta"));
        z.Edit_User_Name->setText(QStringLiteral("Ivan"));
        while (IN_Step < 9)
            z.Button_IN_Next->click();
        z.Steps->UpDown_CFG_PG_Temper->Step(Up_Down_Button::Up);
        ASSERT_NE(Configuration.PG_Temper, 35);
        switch (way) {
        case Way::Button: z.Button_IN_Cancel->click(); break;
        case Way::Escape: QTest::keyClick(z.windowHandle(), Qt::Key_Escape); break;
        case Way::Close: z.close(); break;
        }
        ASSERT_FALSE(z.isVisible());
        ASSERT_EQ(Settings->CFG_File_Name, QStringLiteral("OLD1.cfg"));
        EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Niva"));
        EXPECT_EQ(Configuration.User_Name, QStringLiteral("Petr"));
        EXPECT_EQ(Configuration.PG_Temper, 35);
        EXPECT_EQ(w.CFG.Edit_Car_Model->text(), QStringLiteral("Niva"));
        EXPECT_EQ(w.CFG.UpDown_CFG_PG_Temper->Position(), 35);

        Button_CFG_SaveClick();
        const QByteArray saved = Read(QStringLiteral("Config/OLD1.cfg"));
        EXPECT_TRUE(saved.contains("Niva"));
        EXPECT_FALSE(saved.contains("Vesta"));
        EXPECT_FALSE(saved.contains("Ivan"));
    }
}

// Step 7: choosing the type already chosen keeps the values a file gave it;
// another type brings its own. The detection's result shows in step 8 at once.
TEST_F(Wizard_Test, Injector_Choice_And_Detected_Kind_Reach_Their_Steps)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    TForm_ZK_Input& z = Open_Wizard(w);
    Radio_Group* types = z.Steps->RadioGroup_IN_Inject_Gas;
    const int chosen = types->Item_Index();
    ASSERT_GE(chosen, 0);
    const QString type = Configuration.Inject_Type;
    Configuration.Inject_Accelerator = 25;
    types->Button(chosen)->click();
    EXPECT_EQ(Configuration.Inject_Type, type);
    EXPECT_EQ(Configuration.Inject_Accelerator, 25);
    types->Button(chosen == 0 ? 1 : 0)->click();
    EXPECT_NE(Configuration.Inject_Type, type);
    EXPECT_EQ(Configuration.Inject_Accelerator, 10);

    Configuration.NoSequentInject = true;
    Configuration.MonoInject = false;
    z.Inject_Detect_Result();
    EXPECT_TRUE(z.Steps->RadioButton_CFG_NoSequentInjection->isChecked());
    EXPECT_FALSE(z.Steps->RadioButton_CFG_SequentInjection->isChecked());
}

// The number kept after "Run AutoCalibration" still opens its car fields.
TEST_F(Wizard_Test, A_Kept_Car_Number_Opens_Its_Fields_Again)
{
    TForm_ZelmarGAS& w = Start_Named(QStringLiteral("ZelmarGAS"), false);
    TForm_ZK_Input& z = Open_Wizard(w);
    z.Edit_Car_Num->setText(QStringLiteral("KEPT1"));
    ASSERT_TRUE(z.Edit_Car_Model->isEnabled());
    z.Button_IN_Start_ACBClick();
    ASSERT_FALSE(z.isVisible());
    Open_Wizard(w);
    EXPECT_EQ(z.Edit_Car_Num->text(), QStringLiteral("KEPT1"));
    EXPECT_TRUE(z.Edit_Car_Model->isEnabled());
    EXPECT_TRUE(z.Edit_User_Name->isEnabled());
    EXPECT_FALSE(z.Label_Car_File->isHidden());
}

}  // namespace
