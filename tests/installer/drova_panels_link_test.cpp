// The diagram panel against the fake ECU: a few offset steps reach the ECU
// as one calibration write that carries the moved curve, in both families,
// and never as a parameter code.
#include <gtest/gtest.h>

#include <QWidget>

#include "record/calibration_curve.h"
#include "record/configuration_record.h"
#include "config/curve_transmit_wait.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "installer/views/drova_panels.h"
#include "link/chain_script_fixture.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"

namespace chain_test {
namespace {

// The family byte is the test parameter. It picks the fake ECU's identity and the encoding the
// written codes are compared with, so one test body covers both families.
class Diagram_Curve_Write : public Exchange_Test, public ::testing::WithParamInterface<std::uint8_t> {
protected:
    void TearDown() override
    {
        // The curve wait, the ready flag and the profile outlive the test object, so they are put
        // back here; a curve still waiting could otherwise be sent during the next test.
        Curve_Transmit_Reset();
        Controls_Ready = false;
        Set_Current_Profile(Program_Profile::Workshop());
        Exchange_Test::TearDown();
    }
};

TEST_P(Diagram_Curve_Write, OffsetStepsSendTheMovedCurveOnce)
{
    const std::uint8_t family = GetParam();
    Set_Current_Profile(Program_Profile::Installer());
    Fake_ECU_Memory memory(family, Identity_Of(family, family == Class_Chain ? "2.20" : "2.58"));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    // A curve the display cannot show exactly.
    if (CLB_Petrol_Range == 0)
        CLB_Set_Points_Count(true);
    // Gas times such as 2411 fall between the display's steps of 10 µs, so a point that was
    // rounded can be told from one left alone.
    for (int i = 0; i <= CLB_Last_Index(); ++i) {
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1937 + 1013 * i;
        CLB_Gas_Point[static_cast<std::size_t>(i)] = 2411 + 1187 * i;
    }
    CLB_Curve_Hold();  // as the ECU holds it: the arrows step from the ECU's curve
    Configuration.Inject_Range = 32;

    QWidget area;
    area.resize(Panel_Diagram_Width, Panel_Diagram_Height);
    Drova_Diagram_Panel diagram = Create_Diagram_Panel(&area);
    Place_Diagram_Panel(diagram);
    Bind_Diagram_Panel(diagram);
    Show_Diagram_Controls();
    Controls_Ready = true;
    const auto rpm_filter = memory.Get(0x81);
    const std::int32_t last = CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())];

    // The codes compared run from 'a' to 'r' and from 'v' to '~'; 's', 't' and 'u' are left out.
    std::vector<std::uint8_t> curve_codes;
    for (std::uint8_t code = 'a'; code <= 'r'; ++code)
        curve_codes.push_back(code);
    for (std::uint8_t code = 'v'; code <= '~'; ++code)
        curve_codes.push_back(code);
    std::vector<std::optional<Fake_ECU_Memory::Pair>> before;
    for (const std::uint8_t code : curve_codes)
        before.push_back(memory.Get(code));
    const std::size_t from = fake.Received_Count();
    bool asked_for_a_parameter = false;
    // The pauses are shorter than the curve's quiet time, so the three steps end in one write.
    // Each pause also samples the pending request, to catch a parameter code that comes and goes.
    for (int step = 0; step < 3; ++step) {
        diagram.UpDown_D_Offset->Step(Up_Down_Button::Up);
        test_support::Pump_Events(150, [&] { asked_for_a_parameter |= Pending_Command >= Cmd_Param_First; });
    }
    // Steps count from the shown value: 2411 shows as 241 tens, three steps of 5 make 256, so the
    // point lands on 2560 and not on 2561.
    EXPECT_EQ(CLB_Gas_Point[0], 2410 + 150);
    EXPECT_EQ(CLB_Gas_Point[static_cast<std::size_t>(CLB_Last_Index())], last);
    // The write starts only after the quiet time, so the test first waits for a sign of it before
    // asking whether it is done.
    ASSERT_TRUE(Wait_Until([&] { return Transmit_Busy || Script_Transfer_Open() || Pending_Command != 0; }, 3000));
    ASSERT_TRUE(Write_Done(from));
    EXPECT_FALSE(asked_for_a_parameter);
    // The ECU holds the moved curve, as the family encodes it.
    std::vector<std::optional<Fake_ECU_Memory::Pair>> after;
    for (const std::uint8_t code : curve_codes) {
        after.push_back(memory.Get(code));
        // Without this check a code missing on both sides would pass, since two empty optionals
        // compare equal.
        ASSERT_TRUE(Encoded(code, family).has_value()) << char(code);
        EXPECT_EQ(memory.Get(code), Encoded(code, family)) << char(code);
    }
    // The loop above would also pass on a memory that held this curve from the start; this rules
    // that out.
    EXPECT_NE(after, before) << "the moved curve was written";
    EXPECT_EQ(memory.Get(0x81), rpm_filter);
}

INSTANTIATE_TEST_SUITE_P(Families, Diagram_Curve_Write, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace chain_test
