// The software level sensor's Set and Clear on the workshop's Configuration
// page and a fake ECU of either family, while the page's edits wait for
// Transmit: the write they make carries the ECU's own sensor type and
// sensitivity, not the ones loaded on the page and not yet sent. The chain
// family keeps no reference, so its write is the sensor's frame alone.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>

#include "config/param_change.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"
#include "record/type_tables.h"
#include "support/scripted_dialogs.h"
#include "support/test_files.h"
#include "workshop_ecu_fixture.h"

namespace workshop_test {
namespace {

class Level_Sensor_ECU : public Workshop_ECU_Test {};

// A car file with the software sensor loaded (what the chain family offers
// it by) and not sent; Set, then Clear.
TEST_P(Level_Sensor_ECU, Set_And_Clear_Write_The_ECUs_Own_Sensor_Beside_A_Loaded_Unsent_One)
{
    TForm_ZelmarGAS& w = Start(Test_Timing());
    Configuration.Level_Type = QStringLiteral("RESERVE");
    Configuration.Level_Sensitiv = 40;
    Seed();
    w.Start_Up();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 5000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 10000));
    Show(w);
    ASSERT_TRUE(Wait_Until([&] { return Pending_Command == 0 && Polls_Since(0) >= 2; }, 5000));
    ASSERT_FALSE(Settings->Transmit_Now);
    const auto ecu_sensor = memory.Get('S');
    ASSERT_TRUE(ecu_sensor.has_value());

    ASSERT_TRUE(QDir().mkpath(Path(QStringLiteral("Config"))));
    test_support::Write_Bytes(Path(QStringLiteral("Config/SOFT1.cfg")),
                              "Level_Type         SOFTWARE {}\r\nLevel_Sensitiv     77 {}\r\n");
    Settings->Show_Dialogs = true;
    {
        test_support::Scripted_Dialogs dialogs;
        dialogs.Answer_Path(Path(QStringLiteral("Config/SOFT1.cfg")));
        w.CFG.Button_CFG_Load->click();
        ASSERT_TRUE(Wait_Until([] { return Configuration.Level_Sensitiv == 77; }, 5000));
    }
    ASSERT_EQ(Configuration.Level_Type, Level_Type_Software) << "offered by " << GetParam().version;
    Cfg_View& v = w.CFG;
    ASSERT_EQ(v.ComboBox_CFG_Level_Type->currentText(), Level_Type_Software);
    ASSERT_TRUE(Wait_Until([] { return Pending_Command == 0; }, 5000));
    ASSERT_EQ(memory.Get('S'), ecu_sensor) << "the load wrote nothing";

    const struct {
        const char* what;
        bool set;
    } cases[] = {{"Set", true}, {"Clear", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The page's controls come back once the last write's quiet time is over.
        ASSERT_TRUE(Wait_Until([&] { return v.Button_CFG_LevelSensor_Clr->isEnabled(); }, 10000));
        if (c.set) {
            v.UpDown_CFG_Level_Etalon->Step(Up_Down_Button::Up);
            ASSERT_TRUE(v.Button_CFG_LevelSensor_Set->isEnabled());
            v.Button_CFG_LevelSensor_Set->click();
        } else {
            v.Button_CFG_LevelSensor_Clr->click();
        }
        ASSERT_TRUE(Transmit_Now_Waiting());
        ASSERT_TRUE(Wait_Until([] { return !Transmit_Now_Waiting() && Pending_Command == 0 && !Transmit_Busy; },
                               10000));
        const std::size_t sent = fake.Received_Count();
        ASSERT_TRUE(Wait_Until([&] { return Polls_Since(sent) >= 2; }, 10000));
        EXPECT_EQ(memory.Get('S'), ecu_sensor) << "the page's unsent sensor went to the ECU";
        EXPECT_EQ(Configuration.Level_Type, Level_Type_Software) << "the page keeps what it loaded";
        EXPECT_EQ(Configuration.Level_Sensitiv, 77);
        EXPECT_EQ(v.ComboBox_CFG_Level_Type->currentText(), Level_Type_Software);
    }

    // The page's Transmit sends it.
    const std::size_t from = fake.Received_Count();
    v.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(memory.Get('S'), Encoded('S'));
    EXPECT_NE(memory.Get('S'), ecu_sensor);
}

INSTANTIATE_TEST_SUITE_P(Both, Level_Sensor_ECU,
                         ::testing::Values(Family{Class_Chain, "3.00"}, Family{Class_Script, "4.50"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace workshop_test
