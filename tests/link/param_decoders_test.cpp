// The block decoders: byte pairs by firmware byte order, the fixture blocks of
// both families, the calibration, map and per-cylinder blocks, the refusal of
// a block shorter than what its decoder reads, and encode -> decode round trips.
#include <algorithm>
#include <functional>
#include <set>

#include "config/configuration_defaults.h"
#include "record/ecu_image.h"
#include "config/configuration_view.h"
#include "frame/view_steps.h"
#include "link/block_decoders.h"
#include "link/identification.h"
#include "link/param_encoders.h"
#include "link/value_codecs.h"
#include "record/read_bytes.h"
#include "support/message_capture.h"
#include "support/test_hosts.h"
#include "param_test_fixture.h"
#include "support/chart_view_recorder.h"
#include "support/adjust_view_recorder.h"

namespace {

using param_test::Param_Test;
using param_test::Read_Block;
using param_test::Cut_Block;
using C = Configuration_Class;

struct Decoder_Test : Param_Test {
    Temperature_Table table = param_test::Falling_Table();
    test_support::Recording_Configuration_View page;
    int& show_calls = page.Shows;

    void SetUp() override
    {
        Param_Test::SetUp();
        Configuration_Set_View(&page);
    }
    void TearDown() override
    {
        Configuration_Set_View(nullptr);
        Param_Test::TearDown();
    }
};

// ---- byte pairs ----

struct Pair_Case {
    const char* What;
    std::uint8_t Code;
    int Version;
    std::uint8_t First;
    std::uint8_t Second;
    bool (*Check)();
};

const Pair_Case Pair_Cases[] = {
    {"word high first below 4.00", 'H', 300, 0x12, 0x34, [] { return Configuration.Inject_Start == 0x1234; }},
    {"word low first from 4.00", 'H', 400, 0x12, 0x34, [] { return Configuration.Inject_Start == 0x3412; }},
    {"corrector word low first below 4.00", 0xA0, 300, 0x34, 0x12, [] { return Configuration.Lambda_Corr_U == 0x1234; }},
    {"corrector word low first from 4.00", 0xA2, 450, 0x34, 0x12, [] { return Configuration.Lambda_Corr_L == 0x1234; }},
    {"idle speed low first below 4.00", 0xA6, 300, 0x10, 0x27, [] { return Configuration.GP_RPM_Petrol_Idle == 3000; }},
    {"switch byte never swapped", 'R', 450, 0x07, 0x81,
     [] { return Configuration.PG_Time == 7 && Configuration.Liambda_Sensor && Configuration.PG_Preheating &&
                 !Configuration.MonoInject; }},
    {"128 is 0 on every firmware", 'R', 200, 128, 0x00, [] { return Configuration.PG_Time == 0; }},
    {"delay and gas type", '\\', 450, 128, 0x04,
     [] { return Configuration.PG_Delay == 0 && !Configuration.LPG_on && !Configuration.Auto_Corr_MAP; }},
    {"level word below 4.00", 'T', 300, 0x93, 0xFF,
     [] { return Configuration.Level1 == 1023 && Configuration.Level_Invert && Configuration.GP_Buzzer &&
                 !Configuration.Level_90; }},
    {"level word from 4.00", 'T', 450, 0xFF, 0x93,
     [] { return Configuration.Level1 == 1023 && Configuration.Level_Invert && Configuration.GP_Buzzer; }},
    {"index bytes", 'E', 450, 5, 2,
     [] { return Configuration.GP_Time == 5 && Configuration.RPM_Source == QStringLiteral("1:2"); }},
    {"index out of the list keeps the name", 'E', 450, 5, 9, [] { return Configuration.RPM_Source != List_Error_Name; }},
    {"influence byte never swapped", 0x8A, 450, 0xA7, 37, [] { return Configuration.Infl_CollPress_S0 == -30; }},
    {"lambda influence off", 0x99, 450, 5, 0, [] { return Configuration.Infl_Lambda == 0; }},
    {"lambda influence", 0x99, 450, 64, 0, [] { return Configuration.Infl_Lambda == 50; }},
    {"factor 100 %", 0xA3, 450, 10, 128,
     [] { return Configuration.Inject_Corr_Count == 10 && Configuration.Inject_Corr_Factor == 100; }},
    {"identifier a file gave stays", '_', 300, 0x12, 0x34,
     [] { return ECU_Held().Car_ID == 0x1234 && Configuration.Car_ID == 0x5555; }},
    {"temperature", 'A', 300, 0x00, 0x78, [] { return Configuration.PG_Temper == 30; }},
    {"chain-only code: nothing", 'L', 300, 0x55, 0x55, [] { return Configuration.Inf_Diff_Press == -7; }},
    {"calibration code: nothing", 'b', 300, 0x55, 0x55, [] { return CLB_Gas_Point[0] == 0; }},
};

TEST_F(Decoder_Test, Pairs_By_Code_And_Byte_Order)
{
    const C base = Configuration;
    for (const Pair_Case& k : Pair_Cases) {
        SCOPED_TRACE(k.What);
        Configuration = base;
        Configuration.Car_ID = 0x5555;
        Configuration.Car_ID_Given = true;
        Configuration.Inf_Diff_Press = -7;
        CLB_Gas_Point.fill(0);
        ECU_Version = k.Version;
        Decode_Param_Pair(k.Code, k.First, k.Second, &table);
        EXPECT_TRUE(k.Check());
    }
}

// No file or stamp gave an identifier: the record keeps the ECU's, so that
// a write carries it back and a file saved later matches the ECU.
TEST_F(Decoder_Test, The_Record_Keeps_The_ECUs_Identifier_Until_A_File_Gives_One)
{
    ECU_Version = 300;
    Configuration.Car_ID = 0;
    Configuration.Car_ID_Given = false;
    Decode_Param_Pair('_', 0x12, 0x34, &table);
    EXPECT_EQ(Configuration.Car_ID, 0x1234);
    // Another ECU: its identifier, not the first one's.
    Decode_Param_Pair('_', 0x43, 0x21, &table);
    EXPECT_EQ(Configuration.Car_ID, 0x4321);
    Configuration.Car_ID = 0x5555;
    Configuration.Car_ID_Given = true;
    Decode_Param_Pair('_', 0x12, 0x34, &table);
    EXPECT_EQ(Configuration.Car_ID, 0x5555);
    EXPECT_EQ(ECU_Held().Car_ID, 0x1234);
}

TEST_F(Decoder_Test, Temperature_Keeps_Its_Value_Without_The_Table)
{
    Configuration.PG_Temper = 55;
    Decode_Param_Pair('A', 0x00, 0x78, nullptr);
    EXPECT_EQ(Configuration.PG_Temper, 55);
    // Truncated to the degree: 24.9 is 24, which the encoder sends back as code 7.
    Temperature_Table t(1024, 0);
    t[7] = 249;
    Decode_Param_Pair('A', 0x00, 7, &t);
    EXPECT_EQ(Configuration.PG_Temper, 24);
}

// ---- script-family blocks ----

void Expect_Script_Fixture_Values(int version)
{
    const C& c = Configuration;
    EXPECT_EQ(ECU_Held().Car_ID, 0x1234);
    EXPECT_EQ(c.Pressure_1_Bar, 1315);
    EXPECT_EQ(c.PG_Temper, 30);
    EXPECT_EQ(c.PG_Pressure, 10);
    EXPECT_EQ(c.PG_RPM, 2000);
    EXPECT_EQ(c.PG_Time, 7);
    EXPECT_TRUE(c.Liambda_Sensor);
    EXPECT_EQ(c.PG_Delay, 0);
    EXPECT_FALSE(c.LPG_on);
    EXPECT_EQ(c.GP_Pressure, 8);
    EXPECT_EQ(c.RPM_Source, QStringLiteral("1:2"));
    EXPECT_EQ(c.GP_RPM_Gas, 1800);
    EXPECT_EQ(c.RPM_Sensitiv, 625);
    EXPECT_EQ(c.RPM_Filter, 2);
    EXPECT_EQ(c.Liambda_Type, QStringLiteral("0 - 1 V"));
    EXPECT_EQ(c.SaveMap_TempVap, 40);
    EXPECT_EQ(c.SaveMap_RPM_To, 4000);
    EXPECT_EQ(c.Level1, 752);
    EXPECT_TRUE(c.Level_Invert);
    EXPECT_TRUE(c.GP_Buzzer);
    EXPECT_EQ(c.Level5, 300);
    EXPECT_EQ(c.Inject_Num, 4);
    EXPECT_EQ(c.Inject_Range, 20);
    EXPECT_EQ(c.Inject_Period, 1000);
    EXPECT_EQ(c.RPM_CollPress_3, 4000);
    EXPECT_EQ(c.Supp_CollPress, 100);
    EXPECT_EQ(c.Infl_CollPress_S0, -30);
    EXPECT_EQ(c.Infl_CollPress_S2, 0);
    EXPECT_EQ(c.Infl_CollPress_B3, -3);
    EXPECT_EQ(c.Supp_DiffPress, 50);
    EXPECT_EQ(c.Supp_TempGas, 20);
    EXPECT_EQ(c.Infl_TempGas_S, -20);
    EXPECT_EQ(c.Supp_Lambda, 49);
    EXPECT_EQ(c.Infl_Lambda, 50);
    EXPECT_EQ(c.PG_Preheating_ms, 3);
    EXPECT_EQ(c.GP_TempVap, 50);
    EXPECT_EQ(c.Inject_AutoTempGas, 10);
    EXPECT_TRUE(c.GP_Link);
    EXPECT_TRUE(c.Inject_Corr);
    EXPECT_TRUE(c.GP_Cut_Off_Mode_Time_ON);
    if (version < 450)
        return;
    EXPECT_EQ(c.Inject_Accelerator, 10);
    EXPECT_EQ(c.Lambda_Corr_U, 0xC123);
    EXPECT_EQ(c.Inject_Corr_Factor, 100);
    EXPECT_EQ(c.MAZDA_Factor_Inject, 50);
    EXPECT_EQ(c.GP_Pressure_High, 20);
    EXPECT_EQ(c.GP_RPM_Petrol_Idle, 900);
    EXPECT_EQ(c.Petrol_Filter_Factor, 75);
}

TEST_F(Decoder_Test, Script_Blocks_Of_Both_Byte_Orders)
{
    struct Case {
        const char* File;
        int Version;
    };
    for (const Case k : {Case{"script_cfg_300.hex", 300}, Case{"script_cfg_450.hex", 450}}) {
        SCOPED_TRACE(k.File);
        const std::vector<std::uint8_t> block = Read_Block(QString::fromLatin1(k.File));
        ECU_Version = k.Version;
        ASSERT_EQ(block.size(), static_cast<std::size_t>(Script_CFG_Block_Need(int(CFG_Param_Codes(k.Version).size()))));
        ASSERT_EQ(block.back(), Frame_Sum(block.data(), int(block.size()) - 1));
        Configuration.Inject_Accelerator = -1;
        ASSERT_EQ(Decode_Script_CFG_Block(block.data(), int(block.size()), CFG_Param_Codes(k.Version), &table),
                  Block_Decode::Done);
        Expect_Script_Fixture_Values(k.Version);
        if (k.Version < 441) {
            EXPECT_EQ(Configuration.Inject_Accelerator, -1);  // 'K' is not in that list
        }
    }
}

TEST_F(Decoder_Test, A_Short_Script_Block_Is_Refused_And_Nothing_Changes)
{
    ECU_Version = 450;
    Write_Table();
    Configuration.PG_RPM = 1234;
    Configuration.Lambda_Corr_U = 0x7777;
    ECU_Image_Take_Car_ID(99);
    // The ECU reported a block that ends before the list's last pair.
    Receive(Cut_Block(Read_Block(QStringLiteral("script_cfg_450.hex")), 101));
    Receiv_CFG_Block();
    EXPECT_EQ(Configuration.PG_RPM, 1234);
    EXPECT_EQ(Configuration.Lambda_Corr_U, 0x7777);
    EXPECT_EQ(ECU_Held().Car_ID, 99);
    EXPECT_EQ(show_calls, 0);
    EXPECT_EQ(host.Messages, QStringList{QStringLiteral("1|Error_CFG_Receiv|1")});

    Receive(Read_Block(QStringLiteral("script_cfg_450.hex")));
    Receiv_CFG_Block();
    EXPECT_EQ(Configuration.PG_RPM, 2000);
    EXPECT_EQ(show_calls, 1);
    EXPECT_EQ(Receiv_Pos, 1 + 2 * 63);
}

TEST_F(Decoder_Test, Empty_List_Still_Shows_The_Configuration)
{
    ECU_Version = 900;
    Receive({0x17, '$', 0x3B});
    Receiv_CFG_Block();
    EXPECT_EQ(show_calls, 1);
    EXPECT_TRUE(host.Messages.isEmpty());
}

TEST_F(Decoder_Test, Identifier_Check_After_The_Block)
{
    ECU_Version = 450;
    Write_Table();
    Settings->CFG_File_Path = dir.path();
    Settings->CFG_File_Name = QStringLiteral("AB123.cfg");
    test_support::Write_Bytes(dir.filePath(QStringLiteral("AB123.cfg")), "x");
    struct Case {
        int Car_ID;
        QString File;
        bool Told;
    };
    for (const Case& k : {Case{0x1111, QStringLiteral("AB123.cfg"), true}, Case{0x1234, QStringLiteral("AB123.cfg"), false},
                          Case{0xFFFF, QStringLiteral("AB123.cfg"), false}, Case{0x1111, QStringLiteral("Temp.cfg"), false},
                          Case{0x1111, QStringLiteral("Missing.cfg"), false}, Case{0x1111, QString(), false}}) {
        host.Messages.clear();
        Configuration.Car_ID = k.Car_ID;
        Configuration.Car_ID_Given = true;  // by the file
        Settings->CFG_File_Name = k.File;
        Receive(Read_Block(QStringLiteral("script_cfg_450.hex")));  // the ECU holds 0x1234
        Receiv_CFG_Block();
        EXPECT_EQ(Car_Num_Set, !k.File.isEmpty());
        EXPECT_EQ(host.Messages.contains(QStringLiteral("1|Error_ID|0")), k.Told) << k.Car_ID << k.File.toStdString();
    }
}

// ---- chain-family block ----

TEST_F(Decoder_Test, Chain_Block_By_Its_Byte_Map)
{
    ECU_Version = 220;
    const std::vector<std::uint8_t> block = Read_Block(QStringLiteral("chain_cfg_220.hex"));
    ASSERT_EQ(block.size(), 65u);
    ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table), Block_Decode::Done);
    const C& c = Configuration;
    EXPECT_EQ(c.PG_Temper, 30);
    EXPECT_EQ(c.PG_Pressure, 10);
    EXPECT_EQ(c.GP_Pressure, 8);
    EXPECT_EQ(c.PG_RPM, 2000);
    EXPECT_EQ(c.Inject_Type, List_Name_Of(3, Inject_Type_List));
    EXPECT_EQ(c.Inject_Num, 4);
    EXPECT_EQ(c.Inject_Range, 20);
    EXPECT_EQ(c.Sup_Diff_Press, 12);
    EXPECT_EQ(c.Sup_Coll_Press, 20);  // bytes 58-59 from 2.05
    EXPECT_EQ(c.Inf_Diff_Press, 20);
    EXPECT_EQ(c.Inf_Coll_Press, -10);
    EXPECT_EQ(c.Inf_Temp_Gas, 0);
    EXPECT_EQ(c.Sup_Temp_Gas, 40);
    EXPECT_EQ(c.Liambda_Type, QStringLiteral("0 - 5 V +"));
    EXPECT_EQ(c.Sup_Lambda, 100);
    EXPECT_EQ(c.Inf_Lambda, 50);
    EXPECT_EQ(c.PG_Time, 0);
    EXPECT_TRUE(c.MonoInject);
    EXPECT_EQ(c.Level1, 752);
    EXPECT_TRUE(c.GP_Buzzer);
    EXPECT_EQ(c.Level4, 400);
    EXPECT_EQ(c.Petrol_Filter, 1500);
    EXPECT_EQ(c.SaveMap_TempVap, 40);
    EXPECT_EQ(c.PG_Delay, 3);
    // The switches written with the delay come back beside it from 2.05.
    EXPECT_FALSE(c.LPG_on);
    EXPECT_TRUE(c.Inject_Auto);
    EXPECT_TRUE(c.Auto_Corr_MAP);
    EXPECT_FALSE(c.GP_RPM_Temp);
    EXPECT_FALSE(c.Petrol_Pass_ON);
    EXPECT_EQ(c.Inf_Coll_Press_Big, 30);
    EXPECT_EQ(ECU_Held().Car_ID, 0x4321);
}

TEST_F(Decoder_Test, Chain_Block_Of_Old_Firmware)
{
    // Below 2.05: the support is byte 23, 128 is a time, nothing after byte 57 is needed.
    ECU_Version = 204;
    ECU_Image_Take_Car_ID(7);
    Configuration.Inf_Coll_Press_Big = 11;
    Configuration.LPG_on = true;
    Configuration.Inject_Auto = false;
    const std::vector<std::uint8_t> block = Cut_Block(Read_Block(QStringLiteral("chain_cfg_220.hex")), 58);
    ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table), Block_Decode::Done);
    EXPECT_EQ(Configuration.Sup_Coll_Press, 99);
    EXPECT_EQ(Configuration.PG_Time, 128);
    EXPECT_EQ(Configuration.PG_Delay, 3);
    EXPECT_EQ(Configuration.Inf_Coll_Press_Big, 11);
    EXPECT_EQ(ECU_Held().Car_ID, 7);
    EXPECT_TRUE(Configuration.LPG_on);  // no switch byte before 2.05
    EXPECT_FALSE(Configuration.Inject_Auto);
}

TEST_F(Decoder_Test, Short_Chain_Block_Is_Refused)
{
    struct Case {
        int Version;
        std::size_t Length;
        bool Taken;
    };
    for (const Case& k : {Case{220, 64, false}, Case{220, 65, true}, Case{210, 61, false}, Case{210, 62, true},
                          Case{204, 57, false}, Case{204, 58, true}}) {
        SCOPED_TRACE(std::to_string(k.Version) + " / " + std::to_string(k.Length));
        ECU_Version = k.Version;
        host.Messages.clear();
        show_calls = 0;
        Configuration.PG_RPM = 1234;
        Receive(Cut_Block(Read_Block(QStringLiteral("chain_cfg_220.hex")), k.Length));
        Receiv_CFG_Fixed();
        EXPECT_EQ(Configuration.PG_RPM, k.Taken ? 2000 : 1234);
        EXPECT_EQ(show_calls, k.Taken ? 1 : 0);
        EXPECT_EQ(host.Messages.contains(QStringLiteral("1|Error_CFG_Receiv|1")), !k.Taken);
    }
}

TEST_F(Decoder_Test, Mono_Injection_Disables_Gas_Forcing)
{
    ECU_Version = 220;
    Write_Table();
    Inject_Mode_Changed = 1;
    Receive(Read_Block(QStringLiteral("chain_cfg_220.hex")));
    Receiv_CFG_Fixed();
    EXPECT_EQ(Inject_Mode_Changed, 0);
    EXPECT_TRUE(host.Log.contains(QStringLiteral("Gas_Fors_Enable 0")));
}

// ---- calibration, map and per-cylinder blocks ----

TEST_F(Decoder_Test, Calibration_Block_With_Idle_Mark)
{
    ECU_Version = 450;
    CLB_Last_Point = 8;
    CLB_Idle_Point = 0;
    Receive(Read_Block(QStringLiteral("clb_9_points_450.hex")));
    test_support::Chart_View_Recorder chart;
    CLB_Selected_Point = 3;
    Receiv_CLB_Block();
    EXPECT_EQ(CLB_Petrol_Point[2], 4000);
    EXPECT_EQ(CLB_Gas_Point[2], 4500);
    EXPECT_EQ(CLB_Petrol_Point[8], 25000);
    EXPECT_EQ(CLB_Gas_Point[8], 30000);
    EXPECT_EQ(CLB_Idle_Point, 2);
    EXPECT_DOUBLE_EQ(CLB_Slope[0], 1.0);
    EXPECT_DOUBLE_EQ(CLB_Slope[1], 1000.0 / 1500.0);  // from the points, not the slope words
    EXPECT_EQ(chart.Plots, 1);
    EXPECT_EQ(CLB_Selected_Point, -1);  // the new curve shows without a selection
}

TEST_F(Decoder_Test, Calibration_Block_Without_Mark_And_Short_Block)
{
    ECU_Version = 450;
    CLB_Last_Point = 5;
    CLB_Idle_Point = 4;
    std::vector<std::uint8_t> block = Read_Block(QStringLiteral("clb_9_points_450.hex"));
    block[2 + 6 * 2 + 5] &= 0x7F;  // no mark on point 2
    block = Cut_Block(block, 39);  // six points
    ASSERT_EQ(Decode_CLB_Block(block.data(), int(block.size()), 5), Block_Decode::Done);
    EXPECT_EQ(CLB_Idle_Point, 0);  // the old idle point went with the old curve
    EXPECT_EQ(CLB_Petrol_Point[5], 10000);

    // Nine points asked, six sent: refused, the curve stays.
    CLB_Last_Point = 8;
    CLB_Gas_Point[8] = 777;
    Receive(block);
    Receiv_CLB_Block();
    EXPECT_EQ(CLB_Gas_Point[8], 777);
    EXPECT_EQ(host.Messages, QStringList{QStringLiteral("1|Error_CLB_Receiv|1")});
}

TEST_F(Decoder_Test, Calibration_Words_High_First_Below_4_00)
{
    ECU_Version = 300;
    std::vector<std::uint8_t> block(9, 0);
    block[4] = 0x0B, block[5] = 0xB8;  // gas 3000
    block[6] = 0x83, block[7] = 0xE8;  // petrol 1000 with the mark
    CLB_Idle_Point = 5;
    ASSERT_EQ(Decode_CLB_Block(block.data(), 9, 0), Block_Decode::Done);
    EXPECT_EQ(CLB_Gas_Point[0], 3000);
    EXPECT_EQ(CLB_Petrol_Point[0], 1000);
    EXPECT_EQ(CLB_Idle_Point, 0);
}

TEST_F(Decoder_Test, Map_Answers)
{
    struct Case {
        int Length;
        int Filled;
    };
    for (const Case k : {Case{3, 0}, Case{4, 1}, Case{35, 32}, Case{40, 32}}) {
        SCOPED_TRACE(k.Length);
        MAP_Points_Gas.fill(-1);
        std::vector<std::uint8_t> answer(static_cast<std::size_t>(k.Length), 0xFF);
        Decode_MAP_Answer(answer.data(), k.Length, MAP_Points_Gas);
        for (int i = 0; i < MAP_Points_Count; ++i) {
            const int expected = i >= k.Filled ? -1 : i == 0 ? 0x3F * 128 / 10 : 255 * 128 / 10;
            EXPECT_EQ(MAP_Points_Gas[static_cast<std::size_t>(i)], expected) << i;
        }
    }
    // By work mode.
    MAP_Points_Gas.fill(0);
    MAP_Points_Petrol.fill(0);
    Receive({0x17, '(', 10, 0});
    for (const std::uint8_t mode : {1, 2, 4, 3}) {
        Work_Mode = mode;
        MAP_Points_Gas[0] = MAP_Points_Petrol[0] = 0;
        Receiv_MAP_By_Mode();
        EXPECT_EQ(MAP_Points_Petrol[0], mode == 1 || mode == 2 ? 128 : 0) << int(mode);
        EXPECT_EQ(MAP_Points_Gas[0], mode == 4 ? 128 : 0) << int(mode);
    }
}

TEST_F(Decoder_Test, Per_Cylinder_Block_By_Cylinder_Count)
{
    struct Case {
        int Cylinders;
        int Length;
        std::array<std::uint8_t, 6> Factors;
        bool Refused;
        // The factors the ECU's image knows after it, from cylinder 1: only
        // those the block carried, never the record's beside them.
        int Known;
    };
    const std::vector<std::uint8_t> answer{0x17, '+', 101, 102, 103, 104, 105, 106, 0};
    const Case cases[] = {
        {4, 7, {101, 102, 103, 104, 1, 1}, false, 4},
        {4, 9, {101, 102, 103, 104, 105, 106}, false, 6},  // what the block holds beyond the car's cylinders
        {5, 8, {101, 102, 103, 104, 105, 1}, false, 5},
        {6, 9, {101, 102, 103, 104, 105, 106}, false, 6},
        {8, 9, {101, 102, 103, 104, 105, 106}, false, 6},
        {6, 8, {1, 1, 1, 1, 1, 1}, true, 0},
        {5, 7, {1, 1, 1, 1, 1, 1}, true, 0},
    };
    test_support::Adjust_View_Recorder page;  // cylinder 1's 101 shows as 80 %
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.Cylinders) + " cylinders, " + std::to_string(k.Length) + " bytes");
        Inject_Factor.fill(1);
        ECU_Image_Forget();
        page.position[1] = 0;
        host.Messages.clear();
        Configuration.Inject_Num = k.Cylinders;
        Receive(Cut_Block(answer, static_cast<std::size_t>(k.Length)));
        Receiv_Cyl_Block();
        EXPECT_EQ(Inject_Factor, k.Factors);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(ECU_Held().Factor_Known[static_cast<std::size_t>(i)], i < k.Known) << "factor " << i + 1;
        EXPECT_EQ(page.position[1], k.Refused ? 0 : 80);
        EXPECT_EQ(host.Messages.isEmpty(), !k.Refused);
    }
    // The installer's build keeps the factors read too, every one the block
    // holds: a Transmit gives them back as the ECU held them.
    Set_Current_Profile(Program_Profile::Installer());
    Inject_Factor.fill(1);
    Configuration.Inject_Num = 4;
    Receive(Cut_Block(answer, 9));
    Receiv_Cyl_Block();
    EXPECT_EQ(Inject_Factor, (std::array<std::uint8_t, 6>{101, 102, 103, 104, 105, 106}));
}

TEST_F(Decoder_Test, Curve_Slopes)
{
    CLB_Last_Point = 3;
    CLB_Petrol_Point = {1000, 2000, 2000, 3000, 9, 9, 9, 9, 9};
    CLB_Gas_Point = {1500, 1000, 4000, 4500, 9, 9, 9, 9, 9};
    CLB_Slope.fill(7.0);
    Calc_CLB_Slopes();
    EXPECT_DOUBLE_EQ(CLB_Slope[0], 1.0);
    EXPECT_DOUBLE_EQ(CLB_Slope[1], 0.5);  // a falling gas time counts by its size
    EXPECT_DOUBLE_EQ(CLB_Slope[2], 1.0);  // equal petrol times
    EXPECT_DOUBLE_EQ(CLB_Slope[3], 0.5);
    EXPECT_DOUBLE_EQ(CLB_Slope[4], 7.0);  // beyond the last point: untouched
    CLB_Last_Point = 200;  // damaged: kept within the nine points
    Calc_CLB_Slopes();
}

// ---- round trips: what the encoder sends, the decoder reads back ----

// How the ECU answers a pair it was written high byte first.
enum class Answer { As_Written, Low_First_From_400, Low_First };

struct Round_Trip_Case {
    const char* What;
    std::uint8_t Code;
    int C::*Field;
    std::vector<int> Values;
    Answer Order;
};

TEST_F(Decoder_Test, Encode_Then_Decode_Gives_The_Value_Back)
{
    const Round_Trip_Case cases[] = {
        {"temperature", 'A', &C::PG_Temper, {-20, 0, 30, 99}, Answer::Low_First_From_400},
        {"pressure", 'B', &C::PG_Pressure, {0, 5, 10, 25}, Answer::Low_First_From_400},
        {"small pressure", 0x89, &C::Supp_CollPress, {0, 37, 100, 250}, Answer::Low_First_From_400},
        {"high pressure", 0xA5, &C::GP_Pressure_High, {0, 5, 20}, Answer::Low_First},
        {"engine speed", 'C', &C::PG_RPM, {0, 800, 2000, 4500}, Answer::Low_First_From_400},
        {"range", 'G', &C::Inject_Range, {0, 5, 20, 65}, Answer::Low_First_From_400},
        {"word", 'H', &C::Inject_Start, {0, 3000, 65535}, Answer::Low_First_From_400},
        {"influence", 0x8A, &C::Infl_CollPress_S0, {-99, -30, -1, 0, 1, 33, 99}, Answer::As_Written},
        {"corrector", 0xA1, &C::Lambda_Corr_H, {0, 0x0400, 0xFC00}, Answer::Low_First},
        {"period percent", 'K', &C::Inject_Accelerator, {0, 10, 37, 100}, Answer::Low_First_From_400},
        {"RPM filter", 0x81, &C::RPM_Filter, {0, 1, 2, 40}, Answer::Low_First_From_400},
    };
    Configuration.Supp_CollPress = 100;
    Configuration.Inject_Period = 1000;
    for (const int version : {300, 450}) {
        ECU_Version = version;
        for (const Round_Trip_Case& k : cases) {
            const std::optional<Param_Encoder_Id> id = Param_Encoder_For(k.Code, Class_Script);
            ASSERT_TRUE(id) << k.What;
            for (const int v : k.Values) {
                Configuration.*k.Field = v;
                Encode_Inputs in;
                in.Temperature_Table = &table;
                Param_Triple t;
                ASSERT_EQ(Param_Encode(*id, in, t), Encode_Status::OK);
                Configuration.*k.Field = -12345;
                const bool swap = k.Order == Answer::Low_First ||
                                  (k.Order == Answer::Low_First_From_400 && version >= 400);
                Decode_Param_Pair(k.Code, swap ? t.B3 : t.B2, swap ? t.B2 : t.B3, &table);
                EXPECT_EQ(Configuration.*k.Field, v) << k.What << " " << v << " on " << version;
            }
        }
    }
}

// ---- every byte back: a byte read from the ECU and sent back unchanged ----

// One byte of a parameter as the ECU holds it.
struct Byte_Kind {
    const char* What;
    std::function<void(std::uint8_t)> Decode;  // the byte into the record
    std::function<std::uint8_t()> Encode;      // the byte the encoder sends for the record
    int C::*Field;
    int Value_Min;  // the values the page and the encoder can send
    int Value_Max;
};

std::uint8_t Encoded(Param_Encoder_Id id, bool second)
{
    Param_Triple t;
    EXPECT_EQ(Param_Encode(id, Encode_Inputs{}, t), Encode_Status::OK);
    return second ? t.B3 : t.B2;
}

// Every byte the encoder can send comes back as itself. A byte it can never
// send (no whole percent has it) at least keeps its value: the byte sent for
// it reads back as the same value.
void Expect_Every_Byte_Back(const Byte_Kind& k, std::vector<int> expected_strays)
{
    std::set<int> sendable;
    for (int v = k.Value_Min; v <= k.Value_Max; ++v) {
        Configuration.*k.Field = v;
        sendable.insert(k.Encode());
    }
    std::vector<int> strays;
    for (int b = 0; b <= 255; ++b) {
        k.Decode(static_cast<std::uint8_t>(b));
        const int value = Configuration.*k.Field;
        const std::uint8_t back = k.Encode();
        if (sendable.count(b)) {
            EXPECT_EQ(back, b) << k.What << ": byte " << b << " read as " << value;
            continue;
        }
        strays.push_back(b);
        k.Decode(back);
        EXPECT_EQ(Configuration.*k.Field, value) << k.What << ": byte " << b << " sent back as " << int(back);
    }
    if (!expected_strays.empty()) {
        strays.resize(std::min(strays.size(), expected_strays.size()));
        EXPECT_EQ(strays, expected_strays) << k.What << ": the first bytes no value sends";
    }
}

// Factor and lambda-influence bytes: 1.28 bytes a percent, so no whole
// percent gives every byte back. The field shows the percent, and the byte
// read goes back unchanged while the field still holds it.
struct Kept_Byte_Kind {
    const char* What;
    std::function<void(std::uint8_t)> Decode;
    Param_Encoder_Id Id;
    bool Second;  // the byte is the frame's second data byte
    int C::*Field;
    bool Off_Byte;  // 5 means off (0 %)
};

void Expect_Every_Byte_Kept(const Kept_Byte_Kind& k)
{
    for (int b = 0; b <= 255; ++b) {
        k.Decode(static_cast<std::uint8_t>(b));
        // Factors truncate; the lambda influence adds half a percent first.
        const int shown = !k.Off_Byte ? b * 100 / 128 : b == Influence_Off ? 0 : (b * 100 + 64) / 128;
        EXPECT_EQ(Configuration.*k.Field, shown) << k.What << ": byte " << b;
        EXPECT_EQ(Encoded(k.Id, k.Second), b) << k.What << ": byte " << b << " read as " << shown;
    }
    // An edited value is encoded from its percent (x 1.28, truncated), and
    // going back to the value read sends the byte read again.
    k.Decode(127);
    Configuration.*k.Field = 50;
    EXPECT_EQ(Encoded(k.Id, k.Second), 64) << k.What;
    Configuration.*k.Field = 99;
    EXPECT_EQ(Encoded(k.Id, k.Second), 127) << k.What;
    // A new record forgets the bytes: 99 % is then 126.
    Forget_Read_Bytes();
    EXPECT_EQ(Encoded(k.Id, k.Second), 126) << k.What;
}

TEST_F(Decoder_Test, Every_Factor_And_Lambda_Influence_Byte_Goes_Back_As_Read)
{
    ECU_Version = 450;
    Configuration.Liambda_Type = QStringLiteral("0 - 1 V");
    Configuration.Liambda_Scale = 5;
    Configuration.Sup_Lambda = Configuration.Supp_Lambda = 50;
    const auto script = [](std::uint8_t code, bool second) {
        return [code, second](std::uint8_t b) { Decode_Param_Pair(code, second ? 9 : b, second ? b : 0, nullptr); };
    };
    const Kept_Byte_Kind kinds[] = {
        {"0xA3", script(0xA3, true), Param_Encoder_Id::Send_Inject_Corr, true, &C::Inject_Corr_Factor, false},
        {"0xA4", script(0xA4, true), Param_Encoder_Id::Send_MAZDA_Factor, true, &C::MAZDA_Factor_Inject, false},
        {"0xA7", script(0xA7, true), Param_Encoder_Id::Send_Petrol_Filter_Factor, true, &C::Petrol_Filter_Factor,
         false},
        {"0x99", script(0x99, false), Param_Encoder_Id::Send_Infl_Lambda, false, &C::Infl_Lambda, true},
    };
    for (const Kept_Byte_Kind& k : kinds)
        Expect_Every_Byte_Kept(k);
    // The count byte beside a factor is its own.
    Decode_Param_Pair(0xA3, 9, 127, nullptr);
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inject_Corr, false), 9);

    ECU_Version = 220;
    std::vector<std::uint8_t> block = Read_Block(QStringLiteral("chain_cfg_220.hex"));
    Expect_Every_Byte_Kept({"Q",
                            [&](std::uint8_t b) {
                                block[34] = b;
                                ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table),
                                          Block_Decode::Done);
                            },
                            Param_Encoder_Id::Send_Inf_Lambda, false, &C::Inf_Lambda, true});
}

TEST_F(Decoder_Test, A_Kept_Byte_Belongs_To_Its_Code_And_Goes_With_The_Record)
{
    ECU_Version = 450;
    Decode_Param_Pair(0xA3, 1, 127, nullptr);  // 99 %
    Configuration.MAZDA_Factor_Inject = 99;  // typed, never read
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_MAZDA_Factor, true), 126);
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inject_Corr, true), 127);
    Configuration_Reset();
    Configuration.Inject_Corr_Factor = 99;
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inject_Corr, true), 126);
    Decode_Param_Pair(0xA3, 1, 127, nullptr);
    Configuration_Default();
    Configuration.Inject_Corr_Factor = 99;
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inject_Corr, true), 126);
    // An identification: another ECU may be on the line.
    Decode_Param_Pair(0xA3, 1, 127, nullptr);
    Parse_ECU_Version();
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inject_Corr, true), 126);
}

// An index the type list does not hold would be sent back as index 0 and
// saved as "Error": the field keeps its name, and the answer is told once.
TEST_F(Decoder_Test, A_Type_Index_Outside_Its_List_Keeps_The_Name_And_Is_Told_Once)
{
    test_support::Message_Capture capture;
    C& c = Configuration;
    const auto set_names = [&c] {
        c.RPM_Source = List_Name_Of(2, RPM_Source_List);
        c.Inject_Type = List_Name_Of(3, Inject_Type_List);
        c.Liambda_Type = List_Name_Of(2, Liambda_Type_List);
        c.Level_Type = Level_Type_Name_Of(2);
    };
    const auto expect_names = [&c](const char* what) {
        EXPECT_EQ(c.RPM_Source, List_Name_Of(2, RPM_Source_List)) << what;
        EXPECT_EQ(c.Inject_Type, List_Name_Of(3, Inject_Type_List)) << what;
        EXPECT_EQ(c.Liambda_Type, List_Name_Of(2, Liambda_Type_List)) << what;
        EXPECT_EQ(c.Level_Type, Level_Type_Name_Of(2)) << what;
    };

    ECU_Version = 220;
    std::vector<std::uint8_t> block = Read_Block(QStringLiteral("chain_cfg_220.hex"));
    for (const int i : {11, 12, 32, 38})
        block[static_cast<std::size_t>(i)] = 200;
    set_names();
    std::copy(block.begin(), block.end(), Receiv_Buf);
    Receiv_Quantity = int(block.size());
    Receiv_CFG_Fixed();
    expect_names("chain block");
    EXPECT_EQ(capture.Texts.size(), 1) << capture.Texts.join('\n').toStdString();
    // Sent back unchanged, the ECU keeps its own index; the name the record
    // keeps is sent as its index once nothing read stands for it (a file, a
    // new record).
    Param_Triple t;
    ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_GP_Time, Encode_Inputs{}, t), Encode_Status::OK);
    EXPECT_EQ(t.B3, 200);
    ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_Inject_Type, Encode_Inputs{}, t), Encode_Status::OK);
    EXPECT_EQ(t.B2, 200);
    Forget_Read_Bytes();
    ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_GP_Time, Encode_Inputs{}, t), Encode_Status::OK);
    EXPECT_EQ(t.B3, 2);
    ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_Inject_Type, Encode_Inputs{}, t), Encode_Status::OK);
    EXPECT_EQ(t.B2, 3);

    // The script family, one parameter at a time.
    ECU_Version = 450;
    for (const std::uint8_t code : {std::uint8_t('E'), std::uint8_t('F'), std::uint8_t('O'), std::uint8_t('S')}) {
        capture.Texts.clear();
        const bool index_second = code == 'E' || code == 'O';
        Receiv_Buf[1] = index_second ? 4 : 77;
        Receiv_Buf[2] = index_second ? 77 : 4;
        Receiv_Quantity = 4;
        Receiv_Pos = 2;
        Receiv_Parameter(code);
        expect_names("script");
        EXPECT_EQ(capture.Texts.size(), 1) << char(code);
    }
}

TEST_F(Decoder_Test, Every_Influence_Byte_Comes_Back)
{
    ECU_Version = 450;
    Configuration.Supp_CollPress = 100;  // support code 269
    const Byte_Kind signed_byte{"0x8A", [](std::uint8_t b) { Decode_Param_Pair(0x8A, b, 0, nullptr); },
                                [] { return Encoded(Param_Encoder_Id::Send_Infl_CollPress_S0, false); },
                                &C::Infl_CollPress_S0, -99, 99};
    // Magnitude 1 is below one percent; 0x80 and 0x81 read as 0 here.
    Expect_Every_Byte_Back(signed_byte, {0, 1, 10, 14, 19, 23, 28});

    // The chain family's unsigned field: bit 7 is magnitude, 0x80 is 100 %.
    ECU_Version = 220;
    std::vector<std::uint8_t> block = Read_Block(QStringLiteral("chain_cfg_220.hex"));
    // The support the slope byte needs comes with the block.
    ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table), Block_Decode::Done);
    const Byte_Kind chain{"L",
                          [&](std::uint8_t b) {
                              block[24] = b;
                              ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table),
                                        Block_Decode::Done);
                          },
                          [] { return Encoded(Param_Encoder_Id::Send_Inf_Diff_Press, false); }, &C::Inf_Diff_Press,
                          0, 199};
    Expect_Every_Byte_Back(chain, {0, 1, 10, 14, 19, 23, 28});
    block[24] = 0x80;
    ASSERT_EQ(Decode_Chain_CFG_Block(block.data(), int(block.size()), &table), Block_Decode::Done);
    EXPECT_EQ(Configuration.Inf_Diff_Press, 100);
    EXPECT_EQ(Encoded(Param_Encoder_Id::Send_Inf_Diff_Press, false), 0x80);
}

// Every code of a table, read as whole degrees and sent back: as itself while
// the degree read is unchanged; the degree alone (from a file, a new record)
// as the code the table gives it.
struct Temperature_Kind {
    const char* What;
    std::function<int(int)> Entry;      // tenths of a degree of code i
    std::function<int(int)> Of_Degree;  // the code the degree read from code i goes as, alone
    std::function<int(int)> Degrees;
};

TEST_F(Decoder_Test, Every_Temperature_Code_Comes_Back_And_A_Degree_Alone_Where_The_Table_Allows)
{
    ECU_Version = 450;
    const Temperature_Kind kinds[] = {
        {"a degree a code", [](int i) { return 1500 - 10 * i; }, [](int i) { return i; },
         [](int i) { return 150 - i; }},
        // Entries a tenth short of their degree: the truncated degree would go
        // back as the next code, so the degree above is read.
        {"a tenth short", [](int i) { return 1499 - 10 * i; }, [](int i) { return i; },
         [](int i) { return 150 - i; }},
        {"a tenth short below zero", [](int i) { return 1 - 10 * i; }, [](int i) { return i; },
         [](int i) { return -i; }},
        // Two codes a degree: the half degree reads as the degree toward zero,
        // which alone goes as the code of that whole degree.
        // The last code has no code past it: the degree beyond (-362) comes back to it.
        {"two codes a degree", [](int i) { return 1500 - 5 * i; },
         [](int i) { return i % 2 == 0 || i == 1023 ? i : i < 300 ? i + 1 : i - 1; },
         [](int i) { return i == 1023 ? -362 : (1500 - 5 * i) / 10; }},
    };
    for (const Temperature_Kind& k : kinds) {
        Temperature_Table t(1024);
        for (int i = 0; i < 1024; ++i)
            t[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(k.Entry(i));
        Encode_Inputs in;
        in.Temperature_Table = &t;
        for (int code = 0; code < 1024; ++code) {
            Decode_Param_Pair('A', static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), &t);
            EXPECT_EQ(Configuration.PG_Temper, k.Degrees(code)) << k.What << ": code " << code;
            Param_Triple back;
            ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_PG_Temper, in, back), Encode_Status::OK);
            EXPECT_EQ(Make_Word(back.B2, back.B3), code) << k.What << ": code " << code;
            Forget_Read_Bytes();
            ASSERT_EQ(Param_Encode(Param_Encoder_Id::Send_PG_Temper, in, back), Encode_Status::OK);
            EXPECT_EQ(Make_Word(back.B2, back.B3), k.Of_Degree(code)) << k.What << ": degree of code " << code;
        }
    }
}

}  // namespace
