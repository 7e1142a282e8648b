// A configuration's round trip through the ECU in both families: the fake ECU
// holds one, the program reads it, the test edits the record, the program
// writes it back; the ECU then holds what the record says. And the same edits
// reach the ECU as the same bytes in either family where both carry them.
#include <gtest/gtest.h>

#include <QFile>
#include <set>
#include <string>

#include "config/config_file_transmit.h"
#include "record/ecu_image.h"
#include "config/configuration_defaults.h"
#include "link/chain_writes.h"
#include "link/value_codecs.h"
#include "link/param_codes.h"
#include "chain_script_fixture.h"

namespace chain_test {
namespace {

struct Family_Case {
    std::uint8_t cls;
    std::string version;
};

class Round_Trip : public Exchange_Test, public ::testing::WithParamInterface<Family_Case> {
protected:
    // Values every read decodes whole.
    static void Make_Reference()
    {
        Configuration_Class& c = Configuration;
        c.PG_Temper = 35;
        c.PG_RPM = 1500;
        c.GP_Time = 15;
        c.Inject_Start = 1500;
        c.Inject_Duty = 120;
        c.Inject_Period = 250;
        c.Level1 = 300;
        c.Level2 = 400;
        c.Level3 = 500;
        c.Level4 = 600;
        c.Level5 = 700;
        c.Petrol_Filter = 1000;
        c.Pressure_1_Bar = 1500;
        c.PG_Time = 7;
        c.Liambda_Sensor = false;
        c.Save_Map = true;
        c.Car_ID = 0x1234;
        for (int i = 0; i < 9; ++i) {
            CLB_Petrol_Point[static_cast<std::size_t>(i)] = 2000 + 1000 * i;
            CLB_Gas_Point[static_cast<std::size_t>(i)] = 2400 + 1200 * i;
        }
        Inject_Factor = {120, 130, 140, 150, 128, 128};
    }

    // The codes the family's configuration write carries.
    static std::vector<std::uint8_t> Written_Codes(std::uint8_t cls, int version)
    {
        if (cls == Class_Chain)
            return Chain_CFG_Write_Order(version);
        std::vector<std::uint8_t> codes = CFG_Param_Codes(version);
        // With Save_Load_Data the calibration and the factors follow.
        for (const std::uint8_t c : CLB_Param_Codes(CLB_Last_Point))
            codes.push_back(c);
        for (const std::uint8_t c : Cyl_Param_Codes(Configuration.Inject_Num))
            codes.push_back(c);
        return codes;
    }

    // The link again, on the same fake, as after a program start.
    void Restart_Link()
    {
        driver.reset();
        port.reset();
        link_test::Reset_Link_State();
        port = std::make_unique<TComPort>();
        driver = std::make_unique<Link_Driver>(*port, Exchange_Timing());
        Register_Protocol_Families(*driver);
        driver->Bind_Events();
        host.Watch(*driver);
        host.Last_Good = 0;
        fake.Clear_Received();
    }
};

TEST_P(Round_Trip, ECUHoldsWhatTheRecordSaysAfterReadEditWrite)
{
    const Family_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    Make_Reference();
    Seed(memory, memory.Version());
    Configuration_Default();
    CLB_Petrol_Point.fill(0);
    CLB_Gas_Point.fill(0);
    Inject_Factor.fill(Inject_Factor_100);

    ASSERT_TRUE(Connect_To(memory));
    const Configuration_Class& r = Configuration;
    EXPECT_EQ(r.PG_Temper, 35);
    EXPECT_EQ(r.PG_RPM, 1500);
    EXPECT_EQ(r.GP_Time, 15);
    EXPECT_EQ(r.Inject_Start, 1500);
    EXPECT_EQ(r.Inject_Duty, 120);
    EXPECT_EQ(r.Inject_Period, 250);
    EXPECT_EQ((std::vector<int>{r.Level1, r.Level2, r.Level3, r.Level4, r.Level5}),
              (std::vector<int>{300, 400, 500, 600, 700}));
    EXPECT_EQ(r.Petrol_Filter, 1000);
    EXPECT_EQ(r.Pressure_1_Bar, 1500);
    EXPECT_EQ(r.PG_Time, 7);
    EXPECT_FALSE(r.Liambda_Sensor);
    EXPECT_TRUE(r.Save_Map);
    EXPECT_EQ(ECU_Held().Car_ID, 0x1234);
    EXPECT_EQ(CLB_Gas_Point[3], 2400 + 3600);
    EXPECT_EQ(CLB_Petrol_Point[CLB_Last_Point], 2000 + 1000 * CLB_Last_Point);  // the firmware's last point
    EXPECT_EQ(Inject_Factor[3], 150);

    Configuration.PG_RPM = 2500;
    Configuration.PG_Temper = 45;
    Configuration.Inject_Period = 300;
    Configuration.Level3 = 650;
    CLB_Gas_Point[2] = 5000;
    Inject_Factor[1] = 110;
    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));

    for (const std::uint8_t code : Written_Codes(c.cls, memory.Version()))
        EXPECT_EQ(memory.Get(code), Encoded(code, c.cls)) << "code " << int(code) << " '" << char(code) << "'";
}

TEST_P(Round_Trip, MissingTemperatureTableStopsTheWriteAndSaysWhy)
{
    const Family_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    Seed(memory, memory.Version());
    ASSERT_TRUE(Connect_To(memory));
    ASSERT_TRUE(QFile::remove(Table_File_Name));
    const auto before = memory.Pairs();

    const std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));
    EXPECT_TRUE(Form_MsgOK && Form_MsgOK->isVisible() && Form_MsgOK->Label_MsgOK->text() == Temperature_Warning_Text());
    EXPECT_EQ(memory.Pairs(), before);  // nothing half-written
    EXPECT_FALSE(Script_Transfer_Open());
    EXPECT_TRUE(ECU_Connected);
}

INSTANTIATE_TEST_SUITE_P(Families, Round_Trip,
                         ::testing::Values(Family_Case{Class_Chain, "2.20"}, Family_Case{Class_Script, "2.58"}),
                         [](const auto& info) { return info.param.cls == Class_Chain ? "Chain" : "Script"; });

// ---- read, then Transmit: the ECU keeps its own bytes ----

class Read_Then_Transmit : public Round_Trip {
protected:
    // The parameter codes the fake received from frame index from on: single
    // frames of the chain family, the triples of the script family's blocks.
    std::set<std::uint8_t> Codes_Written(std::uint8_t cls, std::size_t from) const
    {
        std::set<std::uint8_t> codes;
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i) {
            const Bytes& f = frames[i].bytes;
            if (f.size() < 5 || f[0] != cls)
                continue;
            if (cls == Class_Script && (f[1] == '2' || f[1] == '3' || f[1] == '4'))
                for (std::size_t k = 2; k + 3 < f.size(); k += 3)
                    codes.insert(f[k]);
            else if (cls == Class_Chain && f.size() == 5)
                codes.insert(f[1]);
        }
        return codes;
    }

};

TEST_P(Read_Then_Transmit, AnUnchangedTransmitGivesTheECUItsOwnBytesAndAnEditItsNewValue)
{
    const Family_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    test_support::Seed_Off_Grid(memory, memory.Version());
    memory.Set(Code_Car_ID, Pair{0x12, 0x34});  // the configuration's identifier
    const auto held = memory.Pairs();
    ASSERT_TRUE(Connect_To(memory));
    // The page shows these values coarser than the ECU holds them.
    EXPECT_EQ(Configuration.PG_Pressure, 3);
    EXPECT_EQ(Configuration.GP_Pressure, 5);

    std::size_t from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));
    const std::vector<std::uint8_t> written = Written_Codes(c.cls, memory.Version());
    const std::set<std::uint8_t> sent = Codes_Written(c.cls, from);
    for (const std::uint8_t code : written) {
        EXPECT_TRUE(sent.count(code)) << "code " << int(code) << " '" << char(code) << "' was not written";
        if (code == Code_Car_ID)
            EXPECT_EQ(memory.Get(code), held.at(code)) << "no car file: the ECU's identifier goes back";
        else
            EXPECT_EQ(memory.Get(code), held.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    }

    // An edit goes out as its new value; what the installer left goes back as read.
    Configuration.PG_Pressure = 4;
    Configuration.Inject_Start += 1;
    from = fake.Received_Count();
    ASSERT_TRUE(Configuration_Send_Start());
    ASSERT_TRUE(Write_Done(from));
    for (const std::uint8_t code : written) {
        if (code == 'B' || code == 'H')
            EXPECT_EQ(memory.Get(code), Encoded(code, c.cls)) << "code " << char(code);
        else
            EXPECT_EQ(memory.Get(code), held.at(code)) << "code " << int(code) << " '" << char(code) << "'";
    }
    EXPECT_NE(memory.Get('B'), held.at('B'));
    EXPECT_EQ(Make_Word(memory.Get('H')->B2, memory.Get('H')->B3),
              Make_Word(held.at('H').B2, held.at('H').B3) + 1);
}

// No car file was loaded or stamped: a single value's write carries the
// identifier the ECU held back to it instead of 00 00.
TEST_P(Read_Then_Transmit, A_Single_Value_Write_Gives_The_ECU_Back_Its_Identifier)
{
    const Family_Case& c = GetParam();
    Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
    test_support::Seed_Off_Grid(memory, memory.Version());
    memory.Set(Code_Car_ID, Pair{0x12, 0x34});
    ASSERT_TRUE(Connect_To(memory));
    ASSERT_FALSE(Car_Num_Set);

    Configuration.PG_RPM = 2500;
    const std::size_t from = fake.Received_Count();
    Pending_Command = 'C';
    ASSERT_TRUE(Wait_Until([&] { return memory.Get('C') == Encoded('C', c.cls); }, 5000));
    ASSERT_TRUE(Write_Done(from));
    const std::set<std::uint8_t> sent = Codes_Written(c.cls, from);
    EXPECT_TRUE(sent.count(Code_Car_ID)) << "the identifier goes with the value";
    EXPECT_EQ(memory.Get(Code_Car_ID), (Pair{0x12, 0x34}));
}

// Below and from 4.00 (words low byte first in the blocks), with and without
// the PMC pressure factor and the CNG lambda pair.
INSTANTIATE_TEST_SUITE_P(Families, Read_Then_Transmit,
                         ::testing::Values(Family_Case{Class_Chain, "2.20"}, Family_Case{Class_Script, "2.58"},
                                           Family_Case{Class_Script, "4.00"}, Family_Case{Class_Script, "4.40"},
                                           Family_Case{Class_Script, "4.52"}),
                         [](const auto& info) {
                             std::string name = info.param.cls == Class_Chain ? "Chain_" : "Script_";
                             for (const char ch : info.param.version)
                                 name += ch == '.' ? '_' : ch;
                             return name;
                         });

using Same_Bytes = Round_Trip;

// The codes both families send with the same encoder.
const std::string Shared = "ABCDEFGHIJRSTUVWXYZ[\\_";

TEST_F(Same_Bytes, SameEditsGiveTheSameBytesInBothFamilies)
{
    std::map<std::uint8_t, std::map<std::uint8_t, Pair>> held;
    bool first = true;
    // 2.56: no PMC yet, so pressures are converted alike.
    for (const Family_Case& c : {Family_Case{Class_Chain, "2.20"}, Family_Case{Class_Script, "2.56"}}) {
        SCOPED_TRACE(int(c.cls));
        if (!first)
            Restart_Link();
        first = false;
        Fake_ECU_Memory memory(c.cls, Identity_Of(c.cls, c.version));
        Configuration_Default();
        Seed(memory, memory.Version());
        ASSERT_TRUE(Connect_To(memory));
        // What the ECU held before differs between the two, so only the write makes them equal.
        for (const char code : Shared)
            memory.Set(static_cast<std::uint8_t>(code), Pair{c.cls, static_cast<std::uint8_t>(code)});
        Configuration.PG_RPM = 2700;
        Configuration.GP_Pressure = 4;
        Configuration.Inject_Start = 1800;
        Configuration.Level2 = 333;
        Configuration.PG_Delay = 12;
        Configuration.SaveMap_TempVap = 60;
        const std::size_t from = fake.Received_Count();
        ASSERT_TRUE(Configuration_Send_Start());
        ASSERT_TRUE(Write_Done(from));
        held[c.cls] = memory.Pairs();
    }
    for (const char code : Shared) {
        const auto u = static_cast<std::uint8_t>(code);
        ASSERT_TRUE(held[Class_Chain].count(u)) << code;
        ASSERT_TRUE(held[Class_Script].count(u)) << code;
        EXPECT_EQ(held[Class_Chain][u], held[Class_Script][u]) << code;
    }
}

}  // namespace
}  // namespace chain_test
