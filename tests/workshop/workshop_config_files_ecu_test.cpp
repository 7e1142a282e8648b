// Load and Save while the workshop's window talks to an ECU (the fake, on a
// pseudo-terminal, either family): the button only queues the step, and the
// dispatcher saves or loads after the next answer, between two requests.
#include <gtest/gtest.h>

#include <QDir>
#include <QTabWidget>

#include "link/request_codes.h"
#include "main_window_fixture.h"
#include "platform/views/vcl_controls.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;
using test_support::Class_Chain;
using test_support::Class_Script;

class Workshop_Files_ECU : public Workshop_ECU_Test {
protected:
    TForm_ZelmarGAS& Start_On_Page()
    {
        TForm_ZelmarGAS& w = Start_Connected();
        EXPECT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
        Settings->CFG_File_Path = Path(QStringLiteral("Config"));
        Settings->CFG_File_Name = QStringLiteral("LIVE1.cfg");
        Settings->Save_Dir = false;
        w.PageControl_ZelmarGAS->setCurrentIndex(1);
        return w;
    }
    QByteArray Live_File() const { return test_support::Read_Bytes(Path(QStringLiteral("Config/LIVE1.cfg"))); }
};

TEST_P(Workshop_Files_ECU, Save_And_Load_Wait_For_The_Next_Answer)
{
    TForm_ZelmarGAS& w = Start_On_Page();
    ASSERT_TRUE(ECU_Connected);
    Settings->Show_Dialogs = false;
    Configuration.PG_RPM = 2650;
    w.CFG.Button_CFG_Save->click();
    EXPECT_EQ(Pending_Command, Cmd_Save_CFG_File);
    ASSERT_TRUE(Wait_Until([&] { return Live_File().contains("\r\nPG_RPM             2650 {"); }, 5000));

    // Through the open dialog, the chosen file loads after the next answer too.
    test_support::Write_Bytes(Path(QStringLiteral("Config/OTHER1.cfg")), "Car_Model          Lada {}\r\nPG_RPM             2850 {}\r\n");
    Settings->Show_Dialogs = true;
    test_support::Scripted_Dialogs dialogs;
    dialogs.Answer_Path(Path(QStringLiteral("Config/OTHER1.cfg")));
    w.CFG.Button_CFG_Load->click();
    EXPECT_EQ(Pending_Command, Cmd_Load_CFG_File);
    EXPECT_EQ(Settings->CFG_File_Name, QStringLiteral("OTHER1.cfg"));
    ASSERT_TRUE(Wait_Until([] { return Configuration.PG_RPM == 2850; }, 5000));
    EXPECT_EQ(Configuration.Car_Model, QStringLiteral("Lada"));
    EXPECT_TRUE(ECU_Connected);
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Files_ECU,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "4.52"}),
                         [](const auto& info) { return std::string(info.param.cls == Class_Chain ? "Chain" : "Script"); });

}  // namespace
