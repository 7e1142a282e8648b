// The calibration's buttons as the installer builds them (no live panel)
// against the fake ECU: Transmit sends the curve alone, whatever
// Save_Load_Data says, and Receive reads what the installer's request 5 reads.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QWidget>

#include <algorithm>
#include <map>

#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "config/views/calibration_handlers.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/pages/clb_page.h"
#include "link/chain_script_fixture.h"
#include "link/request_codes.h"

namespace chain_test {
namespace {

// Each test runs once per ECU family, the parameter being the family byte. The page is built on a
// bare widget, and the tests click its buttons and watch the global link state and the fake ECU's
// memory.
class Installer_Calibration_Buttons : public Exchange_Test, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    void SetUp() override
    {
        Exchange_Test::SetUp();
        Set_Current_Profile(Program_Profile::Installer());
        Clb_Page_Create(&sheet, view, false);
        Clb_Page_Place(&sheet, view);
        // The handlers are bound without being given a view, so the global is pointed at this
        // fixture's page first.
        View_CLB = &view;
        Bind_Calibration_Handlers();
    }

    void TearDown() override
    {
        // The view dies with the fixture while these globals outlive it, so the pointer and flags
        // are cleared here, or the next test would start with them.
        View_CLB = nullptr;
        Transmit_CLB_After_CFG = false;
        Controls_Ready = false;
        Set_Current_Profile(Program_Profile::Workshop());
        Exchange_Test::TearDown();
    }

    // A curve the display cannot show exactly, rising as a curve the ECU takes must.
    static void Seed_Curve()
    {
        if (CLB_Petrol_Range == 0)
            CLB_Set_Points_Count(true);
        for (int i = 0; i <= CLB_Last_Index(); ++i) {
            // Both columns rise with i: point 3 gets petrol 1937 + 3 * 1013 = 4976 and gas 2411 +
            // 3 * 1187 = 5972.
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1937 + 1013 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2411 + 1187 * i;
        }
    }

    QWidget sheet;
    Clb_View view;
};

TEST_P(Installer_Calibration_Buttons, Transmit_Sends_The_Curve_Alone_With_Save_Load_Data_On)
{
    const std::uint8_t family = GetParam();
    Fake_ECU_Memory memory(family, Identity_Of(family, family == Class_Chain ? "2.20" : "2.58"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    ASSERT_EQ(view.Panel_CLB, nullptr);
    // Set after the ECU's memory was seeded and the link opened, so the new points can reach the
    // ECU only through the write.
    Seed_Curve();
    Settings->Save_Load_Data = true;
    Controls_Ready = true;
    const auto rpm_filter = memory.Get(0x81);
    // Marks where this write's traffic begins, so frames from connecting are not counted.
    const std::size_t from = fake.Received_Count();

    view.Button_CLB_Transmitt->click();
    EXPECT_FALSE(Transmit_CLB_After_CFG) << "the configuration would go first";
    // The start is awaited first, since a link still idle just after the click could pass for a
    // finished write. Any of the three signs will do, as the request may be queued or already
    // running.
    ASSERT_TRUE(Wait_Until([&] { return Transmit_Busy || Script_Transfer_Open() || Pending_Command != 0; }, 3000));
    ASSERT_TRUE(Write_Done(from));
    for (std::uint8_t code = 'a'; code <= 'r'; ++code) {
        EXPECT_EQ(memory.Get(code), Encoded(code, family)) << char(code);
    }
    if (family == Class_Chain) {
        const auto frames = fake.Received();
        // Only the chain family is checked frame by frame: byte 1 carries the code, and a capital
        // letter there means configuration. Frames too short to have a byte 1 are skipped.
        for (std::size_t i = from; i < frames.size(); ++i)
            if (frames[i].bytes.size() >= 2) {
                EXPECT_FALSE(frames[i].bytes[1] >= 'A' && frames[i].bytes[1] <= 'Z')
                    << "configuration code " << char(frames[i].bytes[1]);
            }
    }
    EXPECT_EQ(memory.Get(0x81), rpm_filter);
}

// Transmit writes the per-cylinder factors along, in either family: as the
// ECU held them, never reset to 100 %.
TEST_P(Installer_Calibration_Buttons, Transmit_Gives_The_ECU_Back_The_Factors_It_Held)
{
    const std::uint8_t family = GetParam();
    Fake_ECU_Memory memory(family, Identity_Of(family, family == Class_Chain ? "2.20" : "2.58"));
    Seed(memory, memory.Version());
    // Four cylinders on this firmware: the factors of cylinders 1 to 4.
    const std::map<std::uint8_t, Pair> factors{{'s', {0x83, 0x77}}, {'t', {0x8C, 0x7D}}};
    // Stored before connecting, so a read on connection finds them. The four bytes all differ, so
    // a swapped pair or cylinder would show.
    for (const auto& [code, pair] : factors)
        memory.Set(code, pair);
    ASSERT_TRUE(Connect_To(memory));
    Seed_Curve();
    Controls_Ready = true;
    const std::size_t from = fake.Received_Count();

    view.Button_CLB_Transmitt->click();
    ASSERT_TRUE(Wait_Until([&] { return Transmit_Busy || Script_Transfer_Open() || Pending_Command != 0; }, 3000));
    ASSERT_TRUE(Write_Done(from));
    const std::vector<std::uint8_t> sent = Commands(family, from);
    if (family == Class_Chain) {
        // Without proof that the factors were sent, the comparison below would also pass if
        // Transmit had left them alone. The chain family sends them under their own code, the
        // other under command '4'.
        EXPECT_NE(std::find(sent.begin(), sent.end(), 's'), sent.end()) << Text_Of(sent);
    } else {
        EXPECT_NE(std::find(sent.begin(), sent.end(), '4'), sent.end()) << Text_Of(sent);
    }
    for (const auto& [code, pair] : factors)
        EXPECT_EQ(memory.Get(code), pair) << char(code);
}

TEST_P(Installer_Calibration_Buttons, Receive_Queues_The_Installers_Read_Whatever_Save_Load_Data_Says)
{
    for (const bool save_load : {false, true}) {
        Settings->Save_Load_Data = save_load;
        Pending_Command = 0;
        // No ECU is attached: the flag alone lets the click queue its request, which is checked at
        // once and cleared before the next pass.
        ECU_Connected = true;
        view.Button_CLB_Receiv->click();
        EXPECT_EQ(Pending_Command, Cmd_Receive_CLB) << save_load;
        Pending_Command = 0;
        ECU_Connected = false;
    }
}

INSTANTIATE_TEST_SUITE_P(Families, Installer_Calibration_Buttons, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace chain_test
