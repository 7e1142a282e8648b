// The new-car wizard left by Cancel on the real main window and a fake ECU:
// the settings name the car file they named when the wizard opened, in
// memory and in the settings file, though every Next wrote the new car's.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include "record/config_file_state.h"
#include "config/wizard_save.h"
#include "frame/settings.h"
#include "workshop/wizard_window.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;

class Wizard_Cancel_ECU : public Workshop_ECU_Test {};

TEST_P(Wizard_Cancel_ECU, Cancel_Gives_Back_The_Car_File_The_Wizard_Found_Also_After_A_Restart)
{
    memory.Set_Car_Name("OLD1");
    Write_File(QStringLiteral("Config/OLD1.cfg"), "Car_Model          Niva {}\r\n");
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(Wait_Until([] { return Settings->CFG_File_Name == QStringLiteral("OLD1.cfg"); }, 5000));
    const QString path = Settings->CFG_File_Path;
    w.Frame.Button_Input->click();
    ASSERT_TRUE(Form_ZK_Input && Form_ZK_Input->isVisible());
    TForm_ZK_Input& z = *Form_ZK_Input;
    z.Edit_Car_Num->setText(QStringLiteral("NEW7"));
    while (IN_Step < 4) {
        const int from = IN_Step;
        z.Button_IN_Next->click();
        ASSERT_EQ(IN_Step, from + 1);
    }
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

INSTANTIATE_TEST_SUITE_P(Both, Wizard_Cancel_ECU,
                         ::testing::Values(workshop_test::Family{test_support::Class_Chain, "2.24"},
                                           workshop_test::Family{test_support::Class_Script, "4.52"}),
                         [](const auto& info) {
                             return std::string(info.param.cls == test_support::Class_Chain ? "Chain" : "Script");
                         });

}  // namespace
