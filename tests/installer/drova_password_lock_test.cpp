// An ECU that holds a password this program does not remember, through
// Drova's real window and the fake ECU: until the password is given, Start,
// the diagram, the short configuration, the forcing buttons and the button
// column (but Password and About) are off; given, they are on again.
#include "drova_link_fixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "config/ecu_password.h"
#include "config/ecu_password_remembered.h"
#include "config/ecu_password_store.h"
#include "frame/key_file.h"
#include "config/views/psw_window.h"
#include "installer/views/drova_calibration_window.h"
#include "installer/views/drova_config_window.h"
#include "support/fake_ecu_password.h"

namespace drova_test {
namespace {

using test_support::Fake_ECU_Password;

class Drova_Password_Lock : public Drova_Link_Test {
protected:
    // What a locked ECU keeps from the user, by name.
    std::vector<std::pair<const char*, QWidget*>> Locked_Controls() const
    {
        const Drova_Main_View& v = window->View;
        return {{"Start", v.Label_Btn(Skin_Button::Start)},
                {"Default", v.Label_Btn(Skin_Button::CLB_Default)},
                {"diagram offset", v.Diagram->UpDown_D_Offset},
                {"diagram angle", v.Diagram->UpDown_D_Angl},
                {"injection type", v.Config->ComboBox_Inject_Type},
                {"injector count", v.Config->UpDown_Inject_Num},
                {"virtual RPM", v.Config->Image_CheckBox_Virtual_RPM},
                {"forcing All", v.Injectors->Button_Gas_Inject_All},
                {"forcing 1", v.Injectors->Gas_Inject(1)},
                {"Injection", v.Label_Btn(Skin_Button::Injection)},
                {"Loader", v.Label_Btn(Skin_Button::Loader)},
                {"Setting", v.Label_Btn(Skin_Button::Setting)}};
    }
};

TEST_F(Drova_Password_Lock, A_Locked_ECU_Keeps_Its_Controls_Off_Until_The_Password_Is_Given)
{
    Make_ECU(Family{Class_Script, "4.52"});
    memory->Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    ASSERT_TRUE(Start_Connected());
    ASSERT_TRUE(Map_Ctrl_Supported) << "a firmware the installer serves";
    ASSERT_TRUE(Wait_Until([] { return Form_PSW && Form_PSW->isVisible(); }, 5000));
    ASSERT_FALSE(PSW_Access);

    for (const auto& [name, control] : Locked_Controls())
        EXPECT_FALSE(control->isEnabled()) << name;
    const Drova_Main_View& v = window->View;
    EXPECT_TRUE(v.Label_Btn(Skin_Button::Password)->isEnabled()) << "the password can still be given";
    EXPECT_TRUE(v.Label_Btn(Skin_Button::About)->isEnabled());

    // A forcing key and Start's key act through their controls: nothing goes.
    const std::size_t from = fake.Received_Count();
    QTest::keyClick(window->windowHandle(), Qt::Key_Z);
    QTest::keyClick(window->windowHandle(), Qt::Key_S);
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 2; }, 5000));
    EXPECT_EQ(Commands_Since(from).find('"'), std::string::npos) << Commands_Since(from);
    EXPECT_FALSE(drova::Wizard_Running);
    // Nor do the configuration and calibration windows open, whatever asks.
    drova::Open_Config_Window();
    drova::Open_Calibration_Window();
    EXPECT_FALSE(drova::Config_Window_Open());
    EXPECT_FALSE(drova::Calibration_Window_Open());

    TForm_PSW& p = *Form_PSW;
    p.CheckBox_PSW_Save->setChecked(false);
    p.Edit_PSW_Input->setText(QStringLiteral("1234"));
    p.Button_PSW_Check->click();
    ASSERT_TRUE(PSW_Access);
    for (const auto& [name, control] : Locked_Controls())
        EXPECT_TRUE(control->isEnabled()) << name;

    // A lock that comes while the configuration window is open closes it.
    drova::Open_Config_Window();
    ASSERT_TRUE(drova::Config_Window_Open());
    PSW_Access = false;
    p.Apply_Lock(false);
    EXPECT_FALSE(drova::Config_Window_Open());
    PSW_Access = true;
    p.Apply_Lock(true);
}

// The ECU's password on the last of a thousand remembered lines, each at
// rounds of its own: the lookup runs beside the link, which took one answer
// for it (and one more for the line's move to the store's own rounds), and
// the pages open without the window.
TEST_F(Drova_Password_Lock, A_Password_Among_A_Thousand_Round_Counts_Opens_The_Pages_Beside_The_Link)
{
    const QByteArray salt = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
    const auto line = [&](const QString& password, int iterations) {
        return Format_Key_Line(PSW_Store_Key(password, salt, iterations),
                               QStringLiteral("2026.01.01 10:00:00 rounds:%1").arg(iterations), QStringLiteral("r"))
                   .toLatin1()
               + "\r\n";
    };
    QByteArray bytes =
        Format_Key_Line(QLatin1String(PSW_Salt_Key), PSW_Salt_Value(salt, PSW_Salt_Line_Iterations), {}).toLatin1()
        + "\r\n";
    // Rounds 152 .. 2150, within the bound on rounds in all.
    for (int i = 1; i < PSW_Store_Max_Entries; ++i)
        bytes += Format_Key_Line(PSW_Store_Key(QStringLiteral("other%1").arg(i), salt, 1),
                                 QStringLiteral("rounds:%1").arg(2 * i + 150), QStringLiteral("r"))
                     .toLatin1()
                 + "\r\n";
    bytes += line(QStringLiteral("1234"), 2 * PSW_Store_Max_Entries + 150);
    Write_File(QStringLiteral("Passwords.txt"), bytes);

    Make_ECU(Family{Class_Script, "4.52"});
    memory->Password().Set_Record(Fake_ECU_Password::Record_Of("1234", "14.12.2026/Ivan"));
    ASSERT_TRUE(Start_Connected());
    ASSERT_TRUE(Wait_Until([] { return !PSW_Lookup_Waiting() && PSW_Access; }, 20000));
    EXPECT_FALSE(Form_PSW && Form_PSW->isVisible());
    for (const auto& [name, control] : Locked_Controls())
        EXPECT_TRUE(control->isEnabled()) << name;
    ASSERT_TRUE(Wait_Until([] { return !PSW_Remembered_Busy(); }, 60000));
    EXPECT_LE(PSW_Remembered_Work_Done().Hand_Backs, 2);
    const std::size_t from = fake.Received_Count();
    EXPECT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 3; }, 5000));
    EXPECT_TRUE(PSW_Store_File::Read(Path(QStringLiteral("Passwords.txt")))
                    .Has_Key(PSW_Store_Key(QStringLiteral("1234"), salt, PSW_Store_Iterations), PSW_Store_Iterations));
}

}  // namespace
}  // namespace drova_test
