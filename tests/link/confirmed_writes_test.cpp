// What the program holds as the ECU's after a write, in both families: a
// part the ECU answered is confirmed; one whose write the cable cut (the ECU
// silent from a frame of it on, until the link gives up) is unknown until
// the next connection reads it again, and that read owes the car file a save.
#include <gtest/gtest.h>

#include <string>

#include "chain_script_fixture.h"
#include "config/calibration_transmit.h"
#include "record/calibration_curve.h"
#include "record/config_file_state.h"
#include "record/ecu_image.h"

namespace chain_test {
namespace {

struct Cut_Case {
    const char* name;
    std::uint8_t cls;
    const char* version;
    bool curve;          // the curve's write, else one value's ('C', with its identifier)
    std::uint8_t cut_at; // the frame from which the ECU is silent; 0: none
};

class Confirmed_Write : public Exchange_Test, public ::testing::WithParamInterface<Cut_Case> {
protected:
    bool Part_Known() const { return GetParam().curve ? ECU_Held().Curve_Known : ECU_Held().Configuration_Known; }
};

TEST_P(Confirmed_Write, The_Image_Holds_What_The_ECU_Answered_And_Forgets_What_Was_Cut)
{
    const Cut_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    for (std::size_t i = 0; i < CLB_Points_Max; ++i) {
        CLB_Petrol_Point[i] = 1937 + 1013 * static_cast<std::int32_t>(i);
        CLB_Gas_Point[i] = 2411 + 1187 * static_cast<std::int32_t>(i);
    }
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    ASSERT_TRUE(Part_Known());
    CFG_Unsaved = false;

    if (c.cut_at != 0)
        fake.On(c.cls, c.cut_at, [this](const Bytes&) -> std::optional<Bytes> {
            fake.Set_Silent(true);
            return std::nullopt;
        });
    std::size_t from = fake.Received_Count();
    if (c.curve) {
        for (int i = 0; i <= CLB_Last_Index(); ++i)
            CLB_Gas_Point[static_cast<std::size_t>(i)] += 37;
        CLB_Transmit();
    } else {
        Configuration.PG_RPM = Configuration.PG_RPM == 2500 ? 2600 : 2500;
        Pending_Command = 'C';
    }
    const auto written_gas = CLB_Gas_Point;
    const int written_rpm = Configuration.PG_RPM;

    if (c.cut_at == 0) {
        ASSERT_TRUE(Write_Done(from));
        EXPECT_EQ(ECU_Held().Unconfirmed, 0u) << "the ECU answered every frame";
        ASSERT_TRUE(Part_Known());
        if (c.curve) {
            EXPECT_EQ(ECU_Held().Gas, written_gas);
        } else {
            EXPECT_EQ(ECU_Held().Configuration.PG_RPM, written_rpm);
        }
        return;
    }

    ASSERT_TRUE(Wait_Until([] { return !ECU_Connected; }, 20000)) << "the link never gave up";
    EXPECT_FALSE(Part_Known()) << "the ECU may hold either value";
    EXPECT_EQ(ECU_Held().Unconfirmed, 0u);
    const ECU_Image copy = ECU_Image_Copy();
    EXPECT_FALSE(c.curve ? copy.Curve_Known : copy.Configuration_Known) << "a give-back would send it as held";

    from = fake.Received_Count();
    memory.Attach(fake);
    fake.Set_Silent(false);
    ASSERT_TRUE(Wait_Until([] { return ECU_Connected; }, 20000));
    ASSERT_TRUE(test_support::Wait_Until_Polling(fake, 20000));
    ASSERT_TRUE(Part_Known()) << "read again";
    if (c.curve) {
        EXPECT_EQ(ECU_Held().Gas, CLB_Gas_Point) << "as read";
        EXPECT_NE(ECU_Held().Gas, written_gas) << "the cut write never reached the ECU whole";
    } else {
        EXPECT_EQ(ECU_Held().Configuration.PG_RPM, Configuration.PG_RPM) << "as read";
    }
    EXPECT_TRUE(CFG_Unsaved) << "the car file owes a save of what was read";
    CFG_Unsaved = false;
}

INSTANTIATE_TEST_SUITE_P(
    Families, Confirmed_Write,
    ::testing::Values(Cut_Case{"Chain_Curve", Class_Chain, "2.20", true, 0},
                      Cut_Case{"Chain_Curve_Cut_After_Two_Points", Class_Chain, "2.20", true, 'g'},
                      Cut_Case{"Chain_One_Value", Class_Chain, "2.20", false, 0},
                      Cut_Case{"Chain_One_Value_Cut_At_Its_Identifier", Class_Chain, "2.20", false, '_'},
                      Cut_Case{"Script_Curve", Class_Script, "4.30", true, 0},
                      Cut_Case{"Script_Curve_Cut_At_Its_Block", Class_Script, "4.30", true, '3'},
                      Cut_Case{"Script_One_Value", Class_Script, "4.30", false, 0},
                      Cut_Case{"Script_One_Value_Cut_At_Its_Block", Class_Script, "4.30", false, '2'}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace chain_test
