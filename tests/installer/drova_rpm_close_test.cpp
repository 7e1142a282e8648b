// Drova closed while the RPM settings window's sweep runs (opened from its
// configuration window): the close waits until the ECU has the threshold and
// automatic filter found at the sweep's start again, then the program goes.
#include <gtest/gtest.h>

#include <QTest>

#include "drova_link_fixture.h"
#include "frame/views/pages/cfg_page.h"
#include "installer/views/drova_config_window.h"
#include "installer/views/drova_panels.h"
#include "support/fake_rpm_signal.h"
#include "tools/views/rpm_window.h"
#include "record/config_file_state.h"
#include "support/qt_wait.h"

namespace drova_test {
namespace {

using Pair = test_support::Fake_ECU_Memory::Pair;

constexpr std::uint8_t Threshold_Code = 0x80;
constexpr std::uint8_t Auto_Filter_Code = '\\';

class Drova_Sweep_Close : public Drova_Link_Test {};

TEST_F(Drova_Sweep_Close, Closing_Mid_Sweep_Gives_Back_The_Threshold_And_Filter_Found_At_Start)
{
    const Family family{Class_Script, "6.50"};
    // Waits of a few answers each.
    Write_File(QStringLiteral("Drova.ini"), "Port_Name          " + Port_Path().toUtf8()
                                                + " {}\r\nReply_Delay        5 {}\r\nDelay_Compensation 999 {}\r\n");
    Make_ECU(family);
    const auto engine = test_support::Add_RPM_Signal_Engine(fake, *memory, test_support::Identity_Of(family),
                                                            [](int, int threshold) { return threshold < 250 ? 820 : 900; });
    TForm_DrovaGAS& w = Make_Windows();
    Configuration.RPM_Sensitiv = 204;  // 2.04 V
    Configuration.RPM_AutoFilter = false;
    test_support::Seed_From_Record(*memory, memory->Version());
    ASSERT_TRUE(Start_Connected());
    const std::optional<Pair> found_threshold = memory->Get(Threshold_Code);
    const std::optional<Pair> found_filter = memory->Get(Auto_Filter_Code);
    ASSERT_TRUE(found_threshold && found_filter);
    const int found_sensitiv = Configuration.RPM_Sensitiv;  // as the ECU's code reads back

    QTest::mouseDClick(w.View.Config->Label_Config, Qt::LeftButton);
    ASSERT_TRUE(drova::Config_Window_Open());
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0 && !Read_All_Data && !Transmit_Busy; }, 10000));
    drova::Form_CFG->View.Button_CFG_RPM_set->click();
    ASSERT_TRUE(Form_RPM && Form_RPM->isVisible());
    Form_RPM->Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    // Thresholds of the sweep reached the ECU (this firmware has no automatic
    // filter: the sweep cannot switch it on), and polls followed.
    ASSERT_TRUE(Wait_Until([&] { return memory->Get(Threshold_Code)->B2 & 0x80; }, 30000));
    const std::size_t sweeping = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(sweeping) >= 3; }, 10000));

    w.close();
    EXPECT_FALSE(w.Is_Shut_Down()) << "the close waits for the sweep to give its values back";
    ASSERT_TRUE(Wait_Until([&] { return w.Is_Shut_Down(); }, 30000));
    EXPECT_FALSE(RPM_Form_Running);
    EXPECT_EQ(memory->Get(Threshold_Code), found_threshold);
    EXPECT_EQ(memory->Get(Auto_Filter_Code), found_filter);
    EXPECT_EQ(Configuration.RPM_Sensitiv, found_sensitiv);
}

}  // namespace
}  // namespace drova_test
