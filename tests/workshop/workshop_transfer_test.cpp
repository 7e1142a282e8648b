// Configuration transfers of the workshop program through the real link and
// port against a fake ECU holding a configuration, in both families: the
// Transmit button's write shows its progress on Gauge_Transmit (chain family)
// and leaves the ECU holding the record; a configuration read fills the
// record from the ECU; the exchange reads the window's gas-forcing and map
// buttons; a repaired configuration goes back from 'A'. And everything the
// window binds is unbound when it goes.
#include <gtest/gtest.h>
#include "support/link_test_timing.h"
#include "support/record_encoding.h"

#include <QFile>
#include <QProgressBar>
#include <QAbstractButton>
#include <QPushButton>
#include <QTabWidget>

#include <algorithm>
#include <functional>
#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "record/calibration_curve.h"
#include "config/config_file_hooks.h"
#include "record/config_file_state.h"
#include "config/config_file_transmit.h"
#include "record/configuration_record.h"
#include "config/param_change.h"
#include "frame/views/main_controls.h"
#include "link/request_codes.h"
#include "frame/settings.h"
#include "workshop/main_window.h"
#include "link/block_decoders.h"
#include "link/chain_writes.h"
#include "link/exchange_host.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "main_window_fixture.h"
#include "workshop_ecu_fixture.h"
#include "platform/com_port_error.h"
#include "platform/views/vcl_controls.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/message_capture.h"
#include "support/qt_wait.h"

namespace {

using namespace workshop_test;
// The fake's class bytes, before the link's of the same names.
using test_support::Class_Chain;
using test_support::Class_Script;
using Workshop_Transfer = Workshop_ECU_Test;

TEST_P(Workshop_Transfer, Transmit_Shows_Its_Progress_And_Leaves_The_Record_In_The_ECU)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    QProgressBar* gauge = w.Frame.Gauge_Transmit;
    std::vector<int> shown_steps;
    QObject::connect(gauge, &QProgressBar::valueChanged, [&](int value) {
        if (!gauge->isHidden())
            shown_steps.push_back(value);
    });
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");  // the car name goes first
    w.ACB.PageControl_ACB->setCurrentIndex(1);
    Inject_Mode_Changed = 1;
    Configuration.MonoInject = true;
    Configuration.PG_RPM = 2500;
    Configuration.Level3 = 650;
    Configuration.Inject_Period = 300;
    const std::size_t from = fake.Received_Count();

    Configuration_Transmit();
    const bool chain = Cls() == Class_Chain;
    EXPECT_EQ(!gauge->isHidden(), chain);
    EXPECT_EQ(w.Frame.Button_Input->isHidden(), chain);
    ASSERT_TRUE(Write_Done(from));

    EXPECT_TRUE(Wait_Until([&] { return gauge->isHidden() && !w.Frame.Button_Input->isHidden(); }, 3000));
    if (chain) {
        EXPECT_EQ(gauge->maximum(), 32 + 8);
        ASSERT_FALSE(shown_steps.empty());
        EXPECT_TRUE(std::is_sorted(shown_steps.begin(), shown_steps.end()));
        EXPECT_EQ(shown_steps.back(), gauge->maximum());
        // The chain family's end of a write with mono injection shows the calibration sheet.
        EXPECT_EQ(w.ACB.PageControl_ACB->currentIndex(), 0);
        EXPECT_EQ(Control_Caption(w.ACB.TabSheet_ACB_Adjustment), QString());
    } else {
        EXPECT_TRUE(shown_steps.empty());
        EXPECT_EQ(w.ACB.PageControl_ACB->currentIndex(), 1);
    }
    EXPECT_EQ(Inject_Mode_Changed, 0);
    Expect_ECU_Holds_The_Configuration();
    EXPECT_EQ(memory.Get('C'), Encoded('C'));
    EXPECT_EQ(memory.Car_Name(), (Bytes{'A', 'B', '1', '2', '3', 0xFF, 0xFF, 0xFF}));
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Workshop_Transfer, Receive_Fills_The_Record_From_The_ECU)
{
    Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    ECU_Holds([](Configuration_Class& c) {
        c.PG_RPM = 2700;
        c.Level2 = 333;
        c.Inject_Period = 300;
    });

    ASSERT_TRUE(Queue_Pending_Command(Cmd_Receive_CFG));
    const Configuration_Class& c = Configuration;
    EXPECT_TRUE(Wait_Until([&] { return c.PG_RPM == 2700 && c.Level2 == 333 && c.Inject_Period == 300; }, 5000));
    EXPECT_TRUE(ECU_Connected);
}

TEST_P(Workshop_Transfer, The_Exchange_Reads_The_Gas_Forcing_And_Map_Buttons)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.Inject_Num = 4;
    w.Frame.Button_Gas_Fors1->Set_Down(true);
    w.Frame.Button_Gas_Fors3->Set_Down(true);
    std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Queue_Pending_Command(Cmd_Gas_Fors));
    const auto gas_fors_1_3 = [](const Bytes& f) { return f.size() >= 4 && f[1] == 0x22 && f[2] == 0 && f[3] == 0x54; };
    EXPECT_TRUE(Wait_Until([&] { return Received_Since(from, gas_fors_1_3); }, 3000));

    from = fake.Received_Count();
    w.CLB.Button_CLB_Mapa->Set_Down(true);
    const auto map_read = [](const Bytes& f) { return f.size() >= 2 && (f[1] == '\'' || f[1] == '('); };
    EXPECT_TRUE(Wait_Until([&] { return Received_Since(from, map_read); }, 3000));
    w.CLB.Button_CLB_Mapa->Set_Down(false);
}

// A curve the ECU cannot take (as a car file may bring it) is refused by every
// button that writes the curve, before the first frame, and the user is told
// why: the Configuration page's Transmit with the calibration after it, and
// the Calibration page's Transmit, of the curve alone and of everything.
TEST_P(Workshop_Transfer, A_Curve_The_ECU_Cannot_Take_Is_Refused_Before_Anything_Is_Sent)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    // The ECU holds a curve the display cannot show exactly; petrol point 4 at 5523 us.
    for (int i = 0; i <= CLB_Last_Index(); ++i) {
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1511 + 1003 * i;
        CLB_Gas_Point[static_cast<std::size_t>(i)] = 2237 + 1219 * i;
    }
    Calc_CLB_Slopes();
    Seed();
    const auto petrol = CLB_Petrol_Point;
    const auto gas = CLB_Gas_Point;
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");  // a car name would go first

    struct Bad {
        const char* Name;
        std::function<void()> Make;
        QString Told;
    };
    const Bad bad_curves[] = {
        {"gas too large", [] { CLB_Gas_Point[4] = 40000; }, QStringLiteral("40000")},
        {"petrol not rising", [] { CLB_Petrol_Point[5] = 5000; }, QStringLiteral("5000")},
    };
    struct Path {
        const char* Name;
        bool Save_Load_Data;
        QAbstractButton* Button;
    };
    const Path paths[] = {
        {"Configuration Transmit with the calibration", true, w.CFG.Button_CFG_Transmitt},
        {"Calibration Transmit of the curve", false, w.CLB.Button_CLB_Transmitt},
        {"Calibration Transmit of everything", true, w.CLB.Button_CLB_Transmitt},
    };
    for (const Path& path : paths)
        for (const Bad& bad : bad_curves) {
            SCOPED_TRACE(std::string(path.Name) + ", " + bad.Name);
            CLB_Petrol_Point = petrol;
            CLB_Gas_Point = gas;
            bad.Make();
            Settings->Save_Load_Data = path.Save_Load_Data;
            const std::map<std::uint8_t, Pair> held = memory.Pairs();
            const Bytes name = memory.Car_Name();
            test_support::Message_Capture told;
            const std::size_t from = fake.Received_Count();

            path.Button->click();
            ASSERT_TRUE(Write_Done(from));
            EXPECT_FALSE(Received_Since(from, [](const Bytes& f) { return f.size() >= 2 && f[1] != '#'; }))
                << "nothing but polls";
            EXPECT_EQ(memory.Pairs(), held);
            EXPECT_EQ(memory.Car_Name(), name);
            EXPECT_FALSE(Transmit_CLB_After_CFG);
            ASSERT_EQ(told.Texts.size(), 1) << told.Texts.join('\n').toStdString();
            EXPECT_TRUE(told.Texts[0].contains(bad.Told)) << told.Texts[0].toStdString();
        }
}

INSTANTIATE_TEST_SUITE_P(Both, Workshop_Transfer,
                         ::testing::Values(Family{Class_Chain, "2.20"}, Family{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

using Workshop_Chain_Transfer = Workshop_Transfer;

TEST_P(Workshop_Chain_Transfer, A_Repaired_Configuration_Goes_Back_From_A)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Configuration.PG_RPM = 2200;
    const std::size_t from = fake.Received_Count();
    CFG_Corrected = true;  // as the check of an old firmware's block leaves it
    const auto first_parameter = [](const Bytes& f) { return f.size() >= 2 && f[1] == 'A'; };
    ASSERT_TRUE(Wait_Until([&] { return Received_Since(from, first_parameter); }, 3000));
    ASSERT_TRUE(Write_Done(from));
    EXPECT_FALSE(CFG_Corrected);
    Expect_ECU_Holds_The_Configuration();
    EXPECT_EQ(w.Frame.Gauge_Transmit->value(), w.Frame.Gauge_Transmit->maximum());
}

// The Configuration page's Transmit with the calibration after it, cut off
// by a pulled cable: the calibration was to follow that write only. A later
// write of the configuration alone (a calibration run's, the installation
// check's) carries no curve, neither the one the record holds unsent.
TEST_P(Workshop_Chain_Transfer, A_Write_Cut_Off_By_The_Cable_Leaves_No_Calibration_For_The_Next_Write)
{
    TForm_ZelmarGAS& w = Start_Connected();
    ASSERT_TRUE(ECU_Connected);
    Settings->Save_Load_Data = true;
    const std::uint8_t held_up = CFG_Codes().at(3);
    memory.Drop_Next(held_up, -1);  // the write stops there until the cable goes
    std::size_t from = fake.Received_Count();
    w.CFG.Button_CFG_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return Received_Since(from, [&](const Bytes& f) { return f.size() >= 2 && f[1] == held_up; }); },
                           5000));
    ASSERT_TRUE(Transmit_Busy);
    fake.Pull_Cable();
    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 10000));
    memory.Drop_Next(held_up, 0);
    fake.Plug_Cable();
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 10000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 10000));

    const auto ecu_point = memory.Get(test_support::Point_Code(2, 1));
    ASSERT_TRUE(ecu_point.has_value());
    CLB_Gas_Point[2] += 40;  // a curve edit on the Calibration page, not sent
    from = fake.Received_Count();
    Configuration_Transmit();  // as a calibration run writes the configuration
    ASSERT_TRUE(Write_Done(from));
    const auto curve_frame = [](const Bytes& f) {
        for (int point = 0; point < 9; ++point)
            for (int which = 0; which < 3; ++which)
                if (f.size() >= 2 && f[1] == test_support::Point_Code(point, which))
                    return true;
        return false;
    };
    EXPECT_FALSE(Received_Since(from, curve_frame)) << "the calibration went with a write of the configuration alone";
    EXPECT_EQ(memory.Get(test_support::Point_Code(2, 1)), ecu_point);
    EXPECT_FALSE(Transmit_CLB_After_CFG);
}

INSTANTIATE_TEST_SUITE_P(Chain, Workshop_Chain_Transfer, ::testing::Values(Family{Class_Chain, "2.20"}),
                         [](const auto&) { return "Chain"; });

}  // namespace
