// Writing everything in one transfer (Cmd_Transmit_All) and what follows a
// car-name change, in both families and with both programs' script books,
// against the fake ECU with a memory; the curve moved as a whole, written
// after its own quiet time.
#include <gtest/gtest.h>

#include <string>

#include "record/calibration_curve.h"
#include "config/calibration_transmit.h"
#include "config/config_file_transmit.h"
#include "config/curve_transmit_wait.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "link/chain_writes.h"
#include "link/param_codes.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "platform/vcl_timer.h"
#include "chain_script_fixture.h"
#include "support/message_capture.h"

namespace chain_test {
namespace {

constexpr const char* Chain_Firmware = "2.20";
// Four cylinders: the curve, then the factors without 'u', then the identifier.
constexpr const char* Chain_CLB_Frames = "abcdefghijklmnopqrst_";

class Transmit_Test : public Exchange_Test {
protected:
    void TearDown() override
    {
        Curve_Transmit_Reset();
        Controls_Ready = false;
        Set_Current_Profile(Program_Profile::Workshop());
        Exchange_Test::TearDown();
    }

    // Connects to an ECU of the family with a curve the display cannot show
    // exactly, and a factor off 100 %.
    bool Connect_Family(Fake_ECU_Memory& memory)
    {
        Seed(memory, memory.Version());
        if (!Connect_To(memory))
            return false;
        for (int i = 0; i < 9; ++i) {
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 1937 + 1013 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2411 + 1187 * i;
        }
        return true;
    }

    // Command bytes the family wrote from index on, polls left out.
    std::string Written(std::uint8_t cls, std::size_t from) const
    {
        std::string out;
        for (const std::uint8_t c : Commands(cls, from))
            if (c != '#')
                out += Text_Of({c});
        return out;
    }

    // The file's name differs from the ECU's car name: the name goes first.
    static void Name_Changed()
    {
        Settings->CFG_File_Name = QStringLiteral("AB.cfg");
        Car_Num_Set = true;
    }
};

struct Name_Case {
    std::string name;
    std::uint8_t family;
    bool installer;
    std::uint8_t kind;    // Cmd_Transmit_CLB or Cmd_Transmit_All
    bool save_load_data;  // the car-name script once went by this instead of the kind
    std::string expected;
};

void PrintTo(const Name_Case& c, std::ostream* os)
{
    *os << c.name;
}

class Transmit_After_Name : public Transmit_Test, public ::testing::WithParamInterface<Name_Case> {};

// After the car name the transfer goes on with what was asked for: the
// calibration with its factors, or everything; never the configuration alone
// in place of the calibration, and never a read in place of the write. The
// installer's calibration write goes without the name.
TEST_P(Transmit_After_Name, GoesOnWithTheKindAskedFor)
{
    const Name_Case& c = GetParam();
    Set_Current_Profile(c.installer ? Program_Profile::Installer() : Program_Profile::Workshop());
    const bool chain = c.family == Class_Chain;
    Fake_ECU_Memory memory(c.family, Identity_Of(c.family, chain ? Chain_Firmware : Script_Firmware));
    ASSERT_TRUE(Connect_Family(memory));
    Settings->Save_Load_Data = c.save_load_data;
    Configuration.PG_RPM = 2350;
    Name_Changed();

    // The installer's calibration write names no car.
    const bool named = !(c.installer && c.kind == Cmd_Transmit_CLB);
    const Bytes name_held = memory.Car_Name();
    const std::size_t from = fake.Received_Count();
    if (c.kind == Cmd_Transmit_All)
        Configuration_Transmit_All();
    else
        CLB_Transmit();
    ASSERT_EQ(Pending_Command, named ? Cmd_Car_Name : c.kind);
    ASSERT_TRUE(Write_Done(from));
    // The chain's calibration write starts when the configuration's has ended.
    ASSERT_TRUE(Wait_Until([&] { return Write_Done(from) && !Transmit_CLB_After_CFG; }, 10000));

    const std::string sent = Written(c.family, from);
    EXPECT_EQ(sent, c.expected);
    EXPECT_EQ(memory.Car_Name(), named ? (Bytes{'A', 'B', 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}) : name_held);
    for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
        EXPECT_EQ(memory.Get(code), Encoded(code, c.family)) << int(code);
    if (c.kind == Cmd_Transmit_All) {
        EXPECT_EQ(memory.Get('C'), Encoded('C', c.family));
    }
    EXPECT_FALSE(Transmit_Busy);
    EXPECT_FALSE(Script_Transfer_Open());
}

std::string Chain_All()
{
    return Text_Of(Chain_CFG_Write_Order(220)) + "_" + Chain_CLB_Frames;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Transmit_After_Name,
    ::testing::Values(
        // The chain writes the nine name frames, then the write of the kind:
        // everything is the configuration and, once it has ended, the
        // calibration (the last frame goes out again to start it).
        Name_Case{"Chain_Workshop_Calibration", Class_Chain, false, Cmd_Transmit_CLB, true,
                  std::string("---------") + Chain_CLB_Frames},
        Name_Case{"Chain_Workshop_All", Class_Chain, false, Cmd_Transmit_All, true, "---------" + Chain_All()},
        Name_Case{"Chain_Installer_Calibration", Class_Chain, true, Cmd_Transmit_CLB, true, Chain_CLB_Frames},
        Name_Case{"Chain_Installer_All", Class_Chain, true, Cmd_Transmit_All, false, "---------" + Chain_All()},
        // The script family: '1' announces, '-' the name, '2' configuration,
        // '3' calibration, '4' factors. The workshop's book writes the
        // configuration too with Save_Load_Data; the installer's goes by the kind.
        Name_Case{"Script_Workshop_Calibration", Class_Script, false, Cmd_Transmit_CLB, false, "1-1314"},
        Name_Case{"Script_Workshop_Calibration_SaveLoad", Class_Script, false, Cmd_Transmit_CLB, true, "1-121314"},
        Name_Case{"Script_Workshop_All", Class_Script, false, Cmd_Transmit_All, false, "1-121314"},
        Name_Case{"Script_Workshop_All_SaveLoad", Class_Script, false, Cmd_Transmit_All, true, "1-121314"},
        Name_Case{"Script_Installer_Calibration", Class_Script, true, Cmd_Transmit_CLB, false, "1314"},
        Name_Case{"Script_Installer_Calibration_SaveLoad", Class_Script, true, Cmd_Transmit_CLB, true, "1314"},
        Name_Case{"Script_Installer_All", Class_Script, true, Cmd_Transmit_All, false, "1-121314"},
        Name_Case{"Script_Installer_All_SaveLoad", Class_Script, true, Cmd_Transmit_All, true, "1-121314"}),
    [](const auto& info) { return info.param.name; });

// Everything without a name change: in the chain family two writes, each
// through to its identifier, with the configuration's values in the ECU.
TEST_F(Transmit_Test, ChainWritesTheConfigurationThenTheCalibration)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, Chain_Firmware));
    ASSERT_TRUE(Connect_Family(memory));
    Configuration.Level3 = 613;

    const std::size_t from = fake.Received_Count();
    Configuration_Transmit_All();
    ASSERT_EQ(Pending_Command, Cmd_Transmit_All);
    ASSERT_TRUE(Wait_Until([&] { return Write_Done(from) && !Transmit_CLB_After_CFG; }, 10000));
    EXPECT_EQ(Written(Class_Chain, from), Chain_All());
    EXPECT_EQ(exchange.Gauge_Done, 2);
    for (const std::uint8_t code : Chain_CFG_Write_Order(220))
        if (code != '_') {
            EXPECT_EQ(memory.Get(code), Encoded(code, Class_Chain)) << char(code);
        }
    EXPECT_EQ(memory.Get('e'), Encoded('e', Class_Chain));
}

// A write of everything that breaks off (no temperature table for the first
// value) leaves no calibration write behind for the next configuration write.
TEST_F(Transmit_Test, BrokenOffWriteLeavesNoCalibrationForTheNextConfiguration)
{
    Fake_ECU_Memory memory(Class_Chain, Identity_Of(Class_Chain, Chain_Firmware));
    ASSERT_TRUE(Connect_Family(memory));
    test_support::Message_Capture told;
    const QString table = Table_File_Name;
    Table_File_Name = dir.filePath(QStringLiteral("missing.dat"));
    std::size_t from = fake.Received_Count();
    Configuration_Transmit_All();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Written(Class_Chain, from), "");
    EXPECT_FALSE(told.Texts.isEmpty());
    EXPECT_FALSE(Transmit_CLB_After_CFG);

    Table_File_Name = table;
    Table_File_OK = true;
    from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));
    ASSERT_TRUE(Wait_Until([&] { return Polls_Since(from) >= 4; }, 3000));
    EXPECT_EQ(Written(Class_Chain, from), Text_Of(Chain_CFG_Write_Order(220)));
}

// The script family with the installer's book: one announced transfer of all
// four blocks, one end of transmission.
TEST_F(Transmit_Test, ScriptWritesAllBlocksInOneTransfer)
{
    Set_Current_Profile(Program_Profile::Installer());
    Fake_ECU_Memory memory(Class_Script, Identity_Of(Class_Script, Script_Firmware));
    ASSERT_TRUE(Connect_Family(memory));
    Configuration.PG_RPM = 2350;

    const std::size_t from = fake.Received_Count();
    Configuration_Transmit_All();
    ASSERT_TRUE(Write_Done(from));
    EXPECT_EQ(Written(Class_Script, from), "121314");
    for (const std::uint8_t code : CFG_Param_Codes(memory.Version()))
        EXPECT_EQ(memory.Get(code), Encoded(code, Class_Script)) << int(code);
    for (const std::uint8_t code : CLB_Param_Codes(CLB_Last_Point))
        EXPECT_EQ(memory.Get(code), Encoded(code, Class_Script)) << int(code);
}

class Curve_Moved : public Transmit_Test, public ::testing::WithParamInterface<std::uint8_t> {};

// The diagram's offset and angle move the whole curve: a series of moves is
// written once, as the calibration, after the quiet time; the parameter
// codes 129 and 130 (the RPM filter and the gas-to-petrol speeds) are never
// asked for, and nothing is written while no ECU is connected.
TEST_P(Curve_Moved, IsWrittenOnceAsTheCalibrationAfterTheQuietTime)
{
    const std::uint8_t family = GetParam();
    Set_Current_Profile(Program_Profile::Installer());
    Fake_ECU_Memory memory(family, Identity_Of(family, family == Class_Chain ? Chain_Firmware : Script_Firmware));
    ASSERT_TRUE(Connect_Family(memory));
    const auto rpm_filter = memory.Get(0x81);
    Controls_Ready = true;

    const std::size_t from = fake.Received_Count();
    bool asked_for_a_parameter = false;
    for (int step = 0; step < 3; ++step) {
        CLB_Gas_Point[0] += 50;
        Curve_Changed();
        EXPECT_TRUE(Curve_Transmit_Waiting());
        test_support::Pump_Events(200, [&] { asked_for_a_parameter |= Pending_Command >= Cmd_Param_First; });
    }
    ASSERT_TRUE(Wait_Until([&] { return Transmit_Busy || Script_Transfer_Open() || Pending_Command != 0; }, 3000));
    ASSERT_TRUE(Write_Done(from));
    EXPECT_FALSE(asked_for_a_parameter);
    EXPECT_EQ(Written(family, from), family == Class_Chain ? std::string(Chain_CLB_Frames) : std::string("1314"));
    EXPECT_EQ(memory.Get('e'), Encoded('e', family));
    EXPECT_EQ(memory.Get(0x81), rpm_filter);

    // Without a connection a move waits for nothing.
    ECU_Connected = false;
    Curve_Changed();
    EXPECT_FALSE(Curve_Transmit_Waiting());
}

INSTANTIATE_TEST_SUITE_P(Families, Curve_Moved, ::testing::Values(Class_Chain, Class_Script),
                         [](const auto& info) { return info.param == Class_Chain ? "Chain" : "Script"; });

}  // namespace
}  // namespace chain_test
