// The simulator's core: the frame the bars write, the gas times it computes
// from the petrol times, the correction factors, the sweep, and the frame as
// the live-data decoder reads it.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QLocale>
#include <QTemporaryDir>

#include <cmath>
#include <functional>

#include "record/configuration_record.h"
#include "frame/work_paths.h"
#include "link/block_decoders.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_data_host.h"
#include "link/live_status.h"
#include "link/param_neighbours.h"
#include "link/simulator.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "support/test_files.h"

namespace {

// The simulator's check box is on.
class Sim_Host : public Live_Data_Host {
public:
    bool Sim_Checked() override { return true; }
};

// Curve of nine points: slope 1.2 up to 2000 µs, then 1.0, 1.1 ...
constexpr std::array<std::int32_t, 9> Curve_Petrol{0, 2000, 4000, 6000, 8000, 10000, 12000, 14000, 16000};
// Paired with the petrol points by index. From 4000 on, each segment adds 2200 gas for 2000
// petrol, a slope of 1.1, and the tests below also extend that last slope past 16000.
constexpr std::array<std::int32_t, 9> Curve_Gas{0, 2400, 4400, 6600, 8800, 11000, 13200, 15400, 17600};

// The simulator works on global state: the configuration, the curve, the frame in Sim_Buf and the
// decoded values. SetUp therefore builds a known state before each test, and a test changes just
// the settings it is about.
class Simulator : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(work.isValid());
        // The expected texts below have a decimal point, so the default locale must not depend on
        // the machine that runs the tests.
        QLocale::setDefault(QLocale::c());
        saved_table = Table_File_Name;
        Configuration_Reset();
        Configuration.Inject_Num = 6;
        Configuration.Inject_Range = 20;
        Configuration.Pressure_1_Bar = 1000;  // 204.6 codes a bar
        Configuration.Liambda_Scale = 1;
        Value_Codecs_Reset();
        Link_State_Reset();
        // Mode 4 puts 0x40 into the high byte of the vaporizer temperature, which the first test
        // expects in that word.
        Work_Mode = 4;
        Live_Data_Reset();
        Simulator_Reset();
        Sim_Default_Data();
        Param_Neighbours_Reset();
        CLB_Petrol_Point = Curve_Petrol;
        CLB_Gas_Point = Curve_Gas;
        // The slopes are derived from the two point arrays, so this has to follow their
        // assignment.
        Calc_CLB_Slopes();
        // Code c reads (2c - 400) tenths of a degree: code 450 is 50.0 °C.
        QByteArray table;
        // Each entry is two bytes, low byte first, unlike the words of the frame. Code 0 gives
        // -400, which is 0xFE70 and goes out as 0x70, 0xFE.
        for (int code = 0; code < Temperature_Table_Entries; ++code) {
            const auto v = static_cast<std::int16_t>(code * 2 - 400);
            table.append(static_cast<char>(v & 0xFF)).append(static_cast<char>((v >> 8) & 0xFF));
        }
        // The table goes into the temporary folder, so a real one is neither read nor overwritten.
        // The name is set and the file written before the table is reset.
        Table_File_Name = work.filePath(QStringLiteral("ZelmarGAS.dat"));
        test_support::Write_Bytes(Table_File_Name, table);
        Temperature_Table_Reset();
        Set_Live_Data_Host(&host);
    }

    void TearDown() override
    {
        // The host is a member of this fixture. The global pointer has to be cleared here, or it
        // would point to a destroyed object after the test.
        Set_Live_Data_Host(nullptr);
        Configuration_Reset();
        Link_State_Reset();
        Table_File_Name = saved_table;
        QLocale::setDefault(QLocale::system());
    }

    int Byte(int i) const { return Sim_Buf[static_cast<std::size_t>(i)]; }
    // Reads two frame bytes, high byte first: 10000 is stored as 0x27, 0x10 and comes back as 39 x
    // 256 + 16.
    int Word(int i) const { return Byte(i) * 256 + Byte(i + 1); }

    QTemporaryDir work;
    Sim_Host host;
    QString saved_table;
};

TEST_F(Simulator, Each_Bar_Writes_Its_Word_High_Byte_First)
{
    struct Case {
        const char* What;
        std::function<void()> Write;
        int Pos;
        int Expected;
    };
    // The cases share one frame, and each checks the word it has just written. Both pressure bars
    // take the vaporizer and the manifold value, but the word checked is the bar's own: 700 at 10,
    // 300 at 12. Petrol 5 and 6 lie apart from petrol 3, at 38 and 40.
    const Case cases[] = {
        {"RPM", [] { Sim_RPM_Write(10000); }, 2, 10000},
        {"vaporizer temperature", [] { Sim_T_Vap_Write(0x2AB); }, 4, 0x2AB | 0x4000},
        {"inside temperature", [] { Sim_T_Inside_Write(0x123); }, 16, 0x123},
        {"power", [] { Sim_Power_Write(600); }, 18, 600},
        {"lambda by its scale", [] { Configuration.Liambda_Scale = 2; Sim_Liambda_Write(512); }, 14, 256},
        {"petrol 3", [] { Sim_Fors_Write(3, 12345); }, 24, 12345},
        {"petrol 5", [] { Sim_Fors_Write(5, 5000); }, 38, 5000},
        {"petrol 6", [] { Sim_Fors_Write(6, 6000); }, 40, 6000},
        {"vaporizer pressure", [] { Sim_PressVap_Write(700, 300); }, 10, 700},
        {"manifold pressure", [] { Sim_PressCollect_Write(700, 300); }, 12, 300},
    };
    for (const Case& c : cases) {
        c.Write();
        EXPECT_EQ(Word(c.Pos), c.Expected) << c.What;
    }
}

TEST_F(Simulator, Work_Mode_Enters_The_Vaporizer_Temperature_Byte)
{
    // Modes 1, 2 and 4 appear as the mode shifted left by four. Mode 3 gives no bits at all, not
    // 0x30, so a plain shift would fail here.
    const std::pair<std::uint8_t, int> modes[] = {{1, 0x10}, {2, 0x20}, {4, 0x40}, {3, 0x00}};
    for (const auto& [mode, bits] : modes) {
        Work_Mode = mode;
        Sim_T_Vap_Write(0x155);
        EXPECT_EQ(Byte(4), 0x01 | bits) << int(mode);
    }
}

// The bar holds a period, not a speed: its largest value reads as 0 rpm with the engine stopped,
// and 10000 reads as 3000 rpm. Bit 0x80 of byte 6 carries the running state to the decoder.
TEST_F(Simulator, Engine_Running_Bit_Follows_The_RPM_Bar)
{
    Sim_RPM_Write(Sim_Range::RPM_Max);
    EXPECT_EQ(Byte(6) & 0x80, 0);
    Sim_Update_Frame();
    EXPECT_EQ(RPM_Current, 0);
    EXPECT_FALSE(Engine_Running);

    Sim_RPM_Write(10000);
    EXPECT_EQ(Byte(6) & 0x80, 0x80);
    Sim_Update_Frame();
    EXPECT_EQ(RPM_Current, 3000);
    EXPECT_TRUE(Engine_Running);

    // At its fastest the RPM bar says running; the gas-temperature bar's
    // rule wants the period strictly inside the range.
    Sim_RPM_Write(Sim_Range::RPM_Min);
    EXPECT_EQ(Byte(6) & 0x80, 0x80);
    Sim_T_Gas_Write(450);
    EXPECT_EQ(Byte(6) & 0x80, 0);
}

TEST_F(Simulator, Gas_Time_Follows_The_Curve_And_Stays_In_Range)
{
    struct Case {
        int Petrol;
        double Factor_Temp;
        bool Sensor_Off;
        int Gas;
    };
    // The curve value is multiplied by the factors, then held between 0 and Inject_Range x 1000.
    // For example 2000 gives 2400, times 0.5 is 1200; 20000 gives 17600 + 4000 x 1.1 = 22000, cut
    // to 20000. The limit has to apply before the conversion to an integer, since 1e300 fits in
    // none.
    const Case cases[] = {
        {2000, 1.0, false, 2400},    // on a point: that point's gas time
        {3000, 1.0, false, 3400},    // between points: interpolated
        {16000, 1.0, false, 17600},  // the last point
        {18000, 1.0, false, 19800},  // beyond it the last segment goes on
        {20000, 1.0, false, 20000},  // 22000 is more than Inject_Range allows
        {2000, 0.5, false, 1200},
        {2000, 0.5, true, 2400},     // sensors off: only the lambda factor counts
        {2000, -1.0, false, 0},      // never negative
        {2000, 1e300, false, 20000}, // a huge factor is the limit, not an overflow
    };
    for (const Case& c : cases) {
        Sim_Factor_Temp = c.Factor_Temp;
        Configuration.Sensor_OFF = c.Sensor_Off;
        EXPECT_EQ(Sim_Gas_Time(c.Petrol), c.Gas) << c.Petrol << " x " << c.Factor_Temp;
    }
    // The last case left the sensors on, so the factor counts: 17600 x 100 is 1760000, and even
    // the range's 200000 is too much for 16 bits. The result stops at 65000.
    Configuration.Inject_Range = 200;  // more than a frame word holds
    Sim_Factor_Temp = 100;
    EXPECT_EQ(Sim_Gas_Time(16000), 65000);
}

TEST_F(Simulator, Frame_Update_Decodes_All_Six_Cylinders_And_Petrol_Mode_Has_No_Gas)
{
    Block_Len_Data = 36;  // an ECU's short live-data block: cylinders 5 and 6 lie beyond it
    const int petrol[Sim_Cylinders] = {2000, 3000, 4000, 5000, 6000, 7000};
    for (int c = 1; c <= Sim_Cylinders; ++c)
        Sim_Fors_Write(c, petrol[c - 1]);
    Sim_Update_Frame();
    // The update decodes all six cylinders although the set length ends before the last two, and
    // it must leave the ECU's own block length as it was.
    EXPECT_EQ(Block_Len_Data, 36);
    for (int c = 1; c <= Sim_Cylinders; ++c) {
        const auto k = static_cast<std::size_t>(c - 1);
        EXPECT_EQ(Petrol_Time[k], petrol[c - 1]) << c;
        EXPECT_EQ(Gas_Time[k], Sim_Gas_Time(petrol[c - 1])) << c;
        EXPECT_TRUE(Gas_Flags[k]) << c;
    }
    EXPECT_EQ(Gas_Time[0], 2400);

    Work_Mode = 1;
    // The new mode enters the frame with the vaporizer temperature, as 0x10 in byte 4, so this
    // write has to come before the update that decodes the frame.
    Sim_T_Vap_Write(0);
    Sim_Update_Frame();
    EXPECT_EQ(Work_Mode, 1);
    for (int c = 1; c <= Sim_Cylinders; ++c)
        EXPECT_EQ(Word(Sim_Gas_Pos(c)), 0) << c;
    EXPECT_EQ(Gas_Time_Avg, 0);
}

TEST_F(Simulator, Factors_Of_Temperature_Lambda_And_Pressures)
{
    Configuration.Sup_Temp_Gas = 40;
    Configuration.Inf_Temp_Gas = 100;
    Sim_T_Gas_Write(450);  // 50 °C: (50 - 40) x 10 / 40 + 1
    EXPECT_DOUBLE_EQ(Sim_Factor_Temp, 3.5);

    // Here c is 50 x 2 div 10. The reading of 4 lies (10 - 4) / 10 = 0.6 below it, which gives the
    // factor 1.6.
    Configuration.Sup_Lambda = 50;  // c = 10
    Configuration.Inf_Lambda = 100;
    Sim_Liambda_Write(10);  // code 10 reads 0.04 V
    EXPECT_EQ(Liambda_Current, 4);
    EXPECT_DOUBLE_EQ(Sim_Factor_Lambda, 1.6);

    Configuration.GP_Pressure = 5;  // 0.5 bar
    Configuration.Sup_Diff_Press = 10;
    Configuration.Inf_Diff_Press = 50;
    Configuration.Sup_Coll_Press = 10;
    Configuration.Inf_Coll_Press = 20;
    // The manifold factor uses this decoded value, not the 200 codes written next: (100 - 50) x
    // 2.0 / 100 + 1 = 2.0. The differential does come from the written codes, (600 - 200) / 204.6
    // = 1.96 bar. It is above the 0.5 bar of GP_Pressure, so bit 0x40 is set.
    PressureCollector_Current = 50;
    Sim_PressCollect_Write(600, 200);  // 400 codes: 1.96 bar
    EXPECT_EQ(PressureDifferential_Current, 196);
    EXPECT_EQ(Byte(6) & 0x40, 0x40);
    EXPECT_DOUBLE_EQ(Sim_Factor_Press, (100 - 196) * 5.0 / 100 + 1);
    EXPECT_DOUBLE_EQ(Sim_Factor_Manifold, 2.0);

    // Below the manifold: low pressure, the factor stays.
    const double press = Sim_Factor_Press;
    Sim_PressVap_Write(100, 200);
    EXPECT_EQ(Byte(6) & 0x40, 0);
    EXPECT_DOUBLE_EQ(Sim_Factor_Press, press);
    // Above it, but not above the switch-over pressure.
    Sim_PressVap_Write(250, 200);
    // 50 codes are about 0.24 bar, less than the 0.5 bar needed.
    EXPECT_EQ(Byte(6) & 0x40, 0);
}

TEST_F(Simulator, Zero_Supports_And_Scales_Leave_The_Factors_Alone)
{
    Sim_Factor_Temp = Sim_Factor_Lambda = Sim_Factor_Press = Sim_Factor_Manifold = 1.0;
    Configuration.Sup_Temp_Gas = 0;
    Configuration.Inf_Temp_Gas = 100;
    // The supports are divisors in the factors. This one is not zero itself but becomes zero in
    // the integer division, so the check has to look at the derived value.
    Configuration.Sup_Lambda = 4;  // 4 x 2 div 10 = 0
    Configuration.Liambda_Scale = 0;
    Configuration.GP_Pressure = 0;
    Sim_T_Gas_Write(450);
    Sim_Liambda_Write(800);
    Sim_PressCollect_Write(600, 200);
    EXPECT_EQ(Word(14), 0);
    for (double f : {Sim_Factor_Temp, Sim_Factor_Lambda, Sim_Factor_Press, Sim_Factor_Manifold})
        EXPECT_DOUBLE_EQ(f, 1.0);
    Sim_Fors_Write(1, 4000);
    Sim_Update_Frame();
    // 4400 is the bare curve value for 4000, so no factor has changed the result.
    EXPECT_EQ(Gas_Time[0], 4400);
}

TEST_F(Simulator, Default_Puts_The_Bars_On_The_Supports)
{
    Configuration.Sup_Temp_Gas = 30;
    Configuration.Sup_Coll_Press = 10;
    Configuration.Sup_Diff_Press = 10;
    // The factor and the sweep direction start out wrong on purpose, to show that the defaults put
    // both back.
    Sim_Factor_Temp = 7;
    Sim_Sweep_Up = 0;
    const Sim_Default_Positions p = Sim_Default_Data();
    EXPECT_EQ(p.T_Vap, 450);  // 50 °C
    EXPECT_EQ(p.T_Gas, 350);  // 30 °C
    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    Split_Word(p.PressVap, hi, lo);
    // The vaporizer bar stands at manifold support plus differential support, 1.0 + 1.0 bar, so
    // the difference lies on its own support too. Decoded pressures are in hundredths of a bar.
    EXPECT_EQ(Decode_Pressure(hi, lo), 200);
    Split_Word(p.PressCollect, hi, lo);
    EXPECT_EQ(Decode_Pressure(hi, lo), 100);
    EXPECT_EQ(p.Petrol, 0);
    EXPECT_DOUBLE_EQ(Sim_Factor_Temp, 1.0);
    EXPECT_EQ(Sim_Sweep_Up, 1);
}

TEST_F(Simulator, Sweep_Rises_Turns_And_Falls_Back)
{
    int position = 0;
    // 200 steps of 100 just reach the top, and the direction turns in the same step that arrives
    // there. The next call already goes down.
    for (int tick = 0; tick < 200; ++tick)
        position = Sim_Sweep_Next(position, 100, true);
    EXPECT_EQ(position, Sim_Range::Petrol_Max);
    EXPECT_EQ(Sim_Sweep_Up, 0);
    EXPECT_EQ(Sim_Sweep_Next(position, 100, true), 19900);
    position = 300;
    position = Sim_Sweep_Next(position, 100, true);
    position = Sim_Sweep_Next(position, 100, true);
    EXPECT_EQ(position, 100);
    position = Sim_Sweep_Next(position, 150, true);  // below 0: set to 0, rises again
    EXPECT_EQ(position, 0);
    EXPECT_EQ(Sim_Sweep_Up, 1);
    EXPECT_EQ(Sim_Sweep_Next(position, 100, true), 100);

    // Without "Back" the bar starts from 0 again once it is at the top.
    EXPECT_EQ(Sim_Sweep_Next(19950, 100, false), Sim_Range::Petrol_Max);
    EXPECT_EQ(Sim_Sweep_Next(Sim_Range::Petrol_Max, 100, false), 0);
}

TEST_F(Simulator, First_Frame_After_A_New_Firmware_Is_Swapped_Then_Version_160)
{
    ECU_Version = 400;  // left from an earlier connection
    Sim_RPM_Write(10000);
    Sim_Update_Frame();
    // The frame holds 10000 as 0x27, 0x10. The version left over makes the first update read the
    // bytes in reverse order; that update then sets version 160, and the second one reads the same
    // frame correctly.
    EXPECT_EQ(RPM_Current, Decode_RPM(0x10, 0x27));
    EXPECT_EQ(ECU_Version, 160);
    Sim_Update_Frame();
    EXPECT_EQ(RPM_Current, 3000);
}

TEST_F(Simulator, Values_Are_Shown_Short)
{
    struct Case {
        double Value;
        int Digits;
        const char* Text;
    };
    // The second number counts significant digits, not decimals: 1.964 with 3 becomes 1.96.
    // Trailing zeros and a bare decimal point are dropped.
    const Case cases[] = {
        {3000, 4, "3000"}, {50, 4, "50"}, {-40.5, 4, "-40.5"}, {2.5, 3, "2.5"},
        {1.964, 3, "1.96"}, {0.05, 4, "0.05"}, {12.5, 4, "12.5"}, {0, 4, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sim_Number_Text(c.Value, c.Digits), QLatin1String(c.Text)) << c.Value;

    Sim_RPM_Write(10000);
    Sim_T_Vap_Write(450);
    Sim_Fors_Write(1, 2500);
    EXPECT_EQ(Sim_RPM_Text(), QStringLiteral("3000"));
    EXPECT_EQ(Sim_T_Vap_Text(), QStringLiteral("50"));
    EXPECT_EQ(Sim_Petrol_Text(2500), QStringLiteral("2.5"));
    Sim_PressVap_Write(409, 0);
    // The difference is 409 - 205 = 204 codes, about 0.997 bar, and is shown as 1.
    Sim_PressCollect_Write(409, 205);
    EXPECT_EQ(Sim_PressVap_Text(), QStringLiteral("2"));
    EXPECT_EQ(Sim_PressCollect_Text(), QStringLiteral("1"));
    EXPECT_EQ(Sim_PressDiff_Text(), QStringLiteral("1"));
}

}  // namespace
