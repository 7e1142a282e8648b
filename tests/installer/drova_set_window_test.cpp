// Drova's settings window through its picture button, on the fake ECU: the
// shared Settings controls and handlers on a window of their own.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include "drova_link_fixture.h"
#include "frame/key_file.h"
#include "frame/settings.h"
#include "frame/views/pages/osc_page.h"
#include "frame/views/pages/stg_page.h"
#include "installer/views/drova_osc_window.h"
#include "installer/views/drova_set_window.h"
#include "platform/com_port.h"
#include "platform/views/com_setup_dialog.h"
#include "support/test_files.h"

namespace drova_test {
namespace {

class Drova_SET_Test : public Drova_Link_Test {
protected:
    Stg_View& Open_Window()
    {
        window->Click_Picture_Button(Skin_Button::Setting);
        return drova::Form_SET->View;
    }

    QString Ini_Value(const QString& key) const
    {
        if (!Key_File_Read(Path(QStringLiteral("Drova.ini")), key))
            return {};
        return Key_Value;
    }
};

TEST_F(Drova_SET_Test, The_Picture_Button_Opens_The_Installer_Settings_On_The_Shared_Controls)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    EXPECT_TRUE(drova::Form_SET->isVisible());
    EXPECT_EQ(View_STG, &v);
    EXPECT_EQ(v.Edit_Port_Name->text(), Port_Path());
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 5);
    // The workshop's file, page and simulator switches are not the installer's.
    for (const char* lacked : {"GroupBox_Config_Files", "CheckBox_New_Car", "CheckBox_Sim", "CheckBox_Select_Page",
                               "CheckBox_Save_by_Closed", "CheckBox_SaveLoadData"})
        EXPECT_EQ(drova::Form_SET->findChild<QWidget*>(QLatin1String(lacked)), nullptr) << lacked;
    // Every control inside the window, none cut.
    const QRect client = drova::Form_SET->rect();
    for (QWidget* control : drova::Form_SET->findChildren<QWidget*>()) {
        const QString name = control->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")) || !control->isVisibleTo(drova::Form_SET))
            continue;  // a combo box's own parts
        const QRect at(control->mapTo(drova::Form_SET, QPoint(0, 0)), control->size());
        EXPECT_TRUE(client.contains(at)) << control->objectName().toStdString();
    }
}

TEST_F(Drova_SET_Test, Save_Load_And_Default_Round_Trip_The_Settings_File_And_Load_Shows_The_Oscilloscope)
{
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    Stg_View& v = Open_Window();
    Osc_View& osc = drova::Form_OSC->View;

    // A user step stores the delay; Save writes it.
    v.UpDown_Reply_Delay->Step(Up_Down_Button::Up);
    EXPECT_EQ(Settings->Reply_Delay, 10);
    v.CheckBox_Full_Screen->setChecked(!Settings->Full_Screen);
    const bool full_screen = Settings->Full_Screen;
    Settings->OSC_Max_RPM = 3000;
    v.Button_INI_Save->click();
    EXPECT_EQ(Ini_Value(QStringLiteral("Reply_Delay")), QStringLiteral("10"));
    EXPECT_EQ(Ini_Value(QStringLiteral("OSC_Max_RPM")), QStringLiteral("3000"));
    const QByteArray saved = test_support::Read_Bytes(Path(QStringLiteral("Drova.ini")));

    // Default: the settings and the oscilloscope back to the defaults, the file untouched.
    v.Button_INI_Default->click();
    EXPECT_EQ(Settings->Reply_Delay, 60);
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 60);
    EXPECT_EQ(Settings->OSC_Max_RPM, 8000);
    EXPECT_EQ(osc.UpDown_OSC_Scale_RPM->Position(), 8000);
    EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Drova.ini"))), saved);

    // Load: what was saved, on the window and on the oscilloscope.
    v.Button_INI_Load->click();
    EXPECT_EQ(Settings->Reply_Delay, 10);
    EXPECT_EQ(v.UpDown_Reply_Delay->Position(), 10);
    EXPECT_EQ(v.CheckBox_Full_Screen->isChecked(), full_screen);
    EXPECT_EQ(Settings->OSC_Max_RPM, 3000);
    EXPECT_EQ(osc.UpDown_OSC_Scale_RPM->Position(), 3000);
    EXPECT_EQ(test_support::Read_Bytes(Path(QStringLiteral("Drova.ini"))), saved);
}

TEST_F(Drova_SET_Test, Setup_Port_To_A_Second_Port_Reconnects_There)
{
    test_support::Fake_ECU second;
    const QString second_path = QString::fromStdString(second.Port_Path());
    qputenv("ECU_EXTRA_PORTS", (Port_Path() + QLatin1Char(':') + second_path).toUtf8());
    Make_ECU(Family{Class_Script, "6.50"});
    ASSERT_TRUE(Start_Connected());
    memory->Attach(second);
    Stg_View& v = Open_Window();

    v.Button_Setup_Port->click();
    auto* dialog = window->findChild<TComSetupFrm*>();
    ASSERT_NE(dialog, nullptr);
    const int index = dialog->ComboBox_Port->findText(second_path);
    ASSERT_GE(index, 0);
    dialog->ComboBox_Port->setCurrentIndex(index);
    dialog->Button_OK->click();

    EXPECT_EQ(Settings->Port_Name, second_path);
    EXPECT_EQ(v.Edit_Port_Name->text(), second_path);
    EXPECT_EQ(window->ComPort->Port(), second_path);
    const std::size_t first_frames = fake.Received().size();
    EXPECT_TRUE(Wait_Until([&] { return test_support::Polls_Since(second, 0) >= 2; }, 5000));
    EXPECT_LE(fake.Received().size(), first_frames + 1) << "the first port is no longer asked";
    second.Stop_Answering();
}

// Whatever the file held and however the user steps, the up-down shows the
// delay the next request waits.
TEST_F(Drova_SET_Test, The_Reply_Delay_Up_Down_Shows_Only_What_The_Setting_Holds)
{
    Make_ECU(Family{Class_Script, "6.50"});
    for (const char* held : {"0", "1", "62", "998", "999", "1000", "-5", "2147483648", "x"}) {
        SCOPED_TRACE(held);
        Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8() +
                                                    " {}\r\nReply_Delay        " + QByteArray(held) + " {}\r\n");
        Make_Windows();
        ASSERT_TRUE(Start_Connected());
        Stg_View& v = Open_Window();
        const auto shown = [&] {
            EXPECT_EQ(v.UpDown_Reply_Delay->Position(), Settings->Reply_Delay);
            EXPECT_EQ(v.Edit_Reply_Delay->text(), QString::number(Settings->Reply_Delay));
        };
        shown();
        for (Up_Down_Button step : {Up_Down_Button::Up, Up_Down_Button::Up, Up_Down_Button::Down}) {
            v.UpDown_Reply_Delay->Step(step);
            shown();
        }
        v.Button_INI_Default->click();
        shown();
        v.Button_INI_Load->click();
        shown();
    }
}

}  // namespace
}  // namespace drova_test
