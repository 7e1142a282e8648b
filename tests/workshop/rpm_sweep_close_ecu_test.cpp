// The workshop closed by F10 while the RPM settings window's sweep runs, with
// the car's file current and a typed car number whose file exists: the close
// waits for the sweep to give back the threshold and automatic filter found
// at its start, and then the program goes. No car file is written meanwhile,
// and no overwrite question or Save dialog holds the close.
#include <gtest/gtest.h>

#include <QFile>
#include <QMessageBox>
#include <QTest>

#include "config/config_file.h"
#include "config/param_change.h"
#include "frame/views/pages/cfg_page.h"
#include "support/fake_rpm_signal.h"
#include "support/top_level.h"
#include "tools/views/rpm_window.h"
#include "workshop_ecu_fixture.h"

namespace {

using namespace workshop_test;

constexpr std::uint8_t Threshold_Code = 0x80;
constexpr std::uint8_t Auto_Filter_Code = '\\';

class Workshop_Sweep_Close : public Workshop_ECU_Test {};

TEST_P(Workshop_Sweep_Close, F10_Waits_For_The_Values_Found_At_Start_And_Leaves_The_Car_File_Alone)
{
    // Waits of a few answers each.
    Write_File(QStringLiteral("ZelmarGAS.ini"), "Port_Name          " + Port_Path().toUtf8()
                                                    + " {}\r\nReply_Delay        5 {}\r\nDelay_Compensation 999 {}\r\n");
    const auto engine = test_support::Add_RPM_Signal_Engine(fake, memory, Identity_Of(GetParam()),
                                                            [](int, int threshold) { return threshold < 250 ? 820 : 900; });
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Configuration.RPM_Sensitiv = 204;  // 2.04 V
    Configuration.RPM_AutoFilter = false;
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(Wait_Until([&] { return !Read_All_Data && Polls_Since(0) >= 2; }, 10000));
    const std::optional<Pair> found_threshold = memory.Get(Threshold_Code);
    const std::optional<Pair> found_filter = memory.Get(Auto_Filter_Code);
    ASSERT_TRUE(found_threshold && found_filter);
    const int found_sensitiv = Configuration.RPM_Sensitiv;  // as the ECU's code reads back

    // The car's file is current; the number typed names it anew, so a save
    // would ask before overwriting it.
    Settings->CFG_File_Name = QStringLiteral("AB12.cfg");
    Car_Num_Set = true;
    Car_Num_Changed = false;
    ASSERT_EQ(Configuration_Save_File(), CFG_Save_Result::Saved);
    Car_Num_Changed = true;
    CFG_Unsaved = false;
    QFile file(Path(QStringLiteral("Config/AB12.cfg")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray car_file = file.readAll();
    file.close();

    for (QWidget* c = w.CFG.Button_CFG_RPM_set; c; c = c->parentWidget())
        c->setEnabled(true);
    w.CFG.Button_CFG_RPM_set->click();
    ASSERT_TRUE(Form_RPM && Form_RPM->isVisible());
    Form_RPM->Button_RPM_StartStop->click();
    ASSERT_TRUE(RPM_Form_Running);
    // Thresholds of the sweep reached the ECU, and polls followed.
    ASSERT_TRUE(Wait_Until(
        [&] { return (memory.Get(Threshold_Code)->B2 & 0x80) && memory.Get(Auto_Filter_Code) != found_filter; },
        30000));
    const std::size_t sweeping = fake.Received_Count();
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(sweeping) >= 3; }, 10000));

    QTest::keyClick(w.windowHandle(), Qt::Key_F10);
    EXPECT_FALSE(w.Is_Shut_Down()) << "F10 waits for the sweep to give its values back";
    QTest::keyClick(w.windowHandle(), Qt::Key_F10);  // only hurries
    EXPECT_FALSE(w.Is_Shut_Down());
    ASSERT_TRUE(Wait_Until(
        [&] {
            EXPECT_EQ(test_support::Visible_Top_Level<QMessageBox>(QStringLiteral("Overwrite_Question")), nullptr);
            return w.Is_Shut_Down();
        },
        30000));
    EXPECT_TRUE(w.isHidden());
    EXPECT_EQ(memory.Get(Threshold_Code), found_threshold);
    EXPECT_EQ(memory.Get(Auto_Filter_Code), found_filter);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), car_file);
    EXPECT_EQ(Configuration.RPM_Sensitiv, found_sensitiv);
    Car_Num_Set = false;
    Car_Num_Changed = false;
}

INSTANTIATE_TEST_SUITE_P(Script, Workshop_Sweep_Close, ::testing::Values(test_support::Family{test_support::Class_Script, "4.50"}),
                         [](const auto&) { return "Script"; });

}  // namespace
