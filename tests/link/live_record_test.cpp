// The live answer as a record: a table of answers (in the decoder's byte
// order) for the firmware and configuration they come under, against the
// values the record holds. Pure: no port, no live values, no windows.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/live_frame.h"
#include "link/live_record.h"

namespace {

struct Frame {
    Work_Frame_Bytes b{};

    Frame& Byte(int i, int v)
    {
        b.at(static_cast<std::size_t>(i)) = static_cast<std::uint8_t>(v);
        return *this;
    }
    Frame& Word(int i, int v) { return Byte(i, (v >> 8) & 0xFF).Byte(i + 1, v & 0xFF); }
    Frame& Long(int i, std::uint32_t v)
    {
        return Word(i, static_cast<int>(v >> 16)).Word(i + 2, static_cast<int>(v & 0xFFFF));
    }
};

using Flags = std::array<bool, 8>;

struct Record_Case {
    const char* name;
    int version;
    int inject_num;
    bool simulating;
    Frame frame;
    // What the record must hold.
    int work_mode, cpu_mhz;
    bool quartz_error, injector_test;
    int level_mode;
    std::uint32_t level_soft_raw;
    int level_code;  // the low 2 bits of byte 8 and byte 9
    Flags gas_flags;
    Cylinder_Values petrol, gas;
    int pressure_vap, pressure_collector, pressure_differential;
    std::int32_t timing_1;
    int mode_byte_left;  // the mode byte as the decoder leaves it
};

// A warm engine on gas, four cylinders, seeded off any round value.
Frame Old_Layout()
{
    return Frame{}
        .Word(2, 10007)            // 2998 rpm
        .Byte(4, 0x41)             // gas; vaporiser temperature's high bits 01
        .Byte(5, 0x17)
        .Byte(8, 0xB2)             // flags of cylinders 1, 2 and 4; level 10 bits 10
        .Byte(9, 0x05)
        .Word(10, 0x0203)          // vaporiser pressure
        .Word(12, 0x0101)          // manifold pressure
        .Word(20, 2451).Word(22, 2513).Word(24, 2387).Word(26, 2609)
        .Word(28, 3121).Word(30, 3207).Word(32, 3049).Word(34, 3313)
        .Byte(39, 8)               // level mode
        .Long(40, 0xA1B2C3D4)      // software level counter
        .Byte(44, 0x01).Byte(45, 0x86).Byte(46, 0xA3);  // cylinder 1's timing, 24 bits
}

Frame New_Layout()
{
    return Frame{}
        .Word(2, 10007)
        .Byte(4, 0x49)             // gas and the injector test
        .Byte(5, 0x17)
        .Byte(8, 0xFC)             // flags of cylinders 1-6
        .Byte(9, 0x05)
        .Word(10, 0x0203)
        .Word(12, 0x0101)
        .Byte(16, 0x80)            // flag of cylinder 8 only
        .Word(20, 2451).Word(22, 2513).Word(24, 2387).Word(26, 2609)
        .Word(28, 3121).Word(30, 3207).Word(32, 3049).Word(34, 3313)
        .Word(38, 2477).Word(40, 2531)          // petrol 5, 6
        .Word(42, 3157).Word(44, 3233)          // gas 5, 6
        .Long(46, 0x0BADF00D)                   // software level counter
        .Byte(50, 4)                            // level mode
        .Long(52, 0x00012345)                   // cylinder 1's timing
        .Word(78, 2413).Word(80, 2583)          // petrol 7, 8
        .Word(82, 3083).Word(84, 3293);         // gas 7, 8
}

// The pressure sensor of the table: 1315 mV at 1 bar.
constexpr int Sensor_mV = 1315;

const Record_Case Cases[] = {
    {"old_layout_big_endian_words", 302, 4, false, Old_Layout(),
     4, 32, false, false, 8, 0xA1B2C3D4u, 0x205,
     Flags{1, 1, 0, 1, 0, 0, 0, 0},  // bits 4-7 of byte 8 (0xB2): cylinders 1, 2 and 4
     {2451, 2513, 2387, 2609, 0, 0, 0, 0}, {3121, 3207, 3049, 3313, 0, 0, 0, 0},
     191, 96, 95, 0x0186A3, 0x01},
    {"new_layout_eight_cylinders", 400, 8, false, New_Layout(),
     4, 64, false, true, 4, 0x0BADF00Du, 0x005,
     Flags{1, 1, 1, 1, 1, 1, 0, 1},
     {2451, 2513, 2387, 2609, 2477, 2531, 2413, 2583}, {3121, 3207, 3049, 3313, 3157, 3233, 3083, 3293},
     191, 96, 95, 0x00012345, 0x01},
    {"new_layout_seven_cylinders_count_as_six", 610, 7, false, New_Layout(),
     4, 64, false, true, 4, 0x0BADF00Du, 0x005,
     Flags{1, 1, 1, 1, 1, 1, 0, 0},
     {2451, 2513, 2387, 2609, 2477, 2531, 0, 0}, {3121, 3207, 3049, 3313, 3157, 3233, 0, 0},
     191, 96, 95, 0x00012345, 0x01},
    {"new_layout_five_cylinders", 400, 5, false, New_Layout().Byte(8, 0x34),
     4, 64, false, true, 4, 0x0BADF00Du, 0x005,
     Flags{1, 1, 0, 0, 1, 0, 0, 0},  // 0x34: cylinders 1, 2 and bit 2 for cylinder 5
     {2451, 2513, 2387, 2609, 2477, 0, 0, 0}, {3121, 3207, 3049, 3313, 3157, 0, 0, 0},
     191, 96, 95, 0x00012345, 0x01},
    {"manifold_above_vaporiser_clamps_the_difference_to_0", 400, 4, false,
     New_Layout().Word(10, 0x0101).Word(12, 0x0203),
     4, 64, false, true, 4, 0x0BADF00Du, 0x005,
     Flags{1, 1, 1, 1, 0, 0, 0, 0},
     {2451, 2513, 2387, 2609, 0, 0, 0, 0}, {3121, 3207, 3049, 3313, 0, 0, 0, 0},
     96, 191, 0, 0x00012345, 0x01},
    // Before 1.60 the flag is the top bit of each gas time, taken off the time.
    {"gas_flags_in_the_gas_times_before_1_60", 159, 4, false,
     Old_Layout().Word(28, 0x8000 | 3121).Word(32, 0x8000 | 3049),
     4, 32, false, false, 8, 0xA1B2C3D4u, 0x205,
     Flags{1, 0, 1, 0, 0, 0, 0, 0},
     {2451, 2513, 2387, 2609, 0, 0, 0, 0}, {3121, 3207, 3049, 3313, 0, 0, 0, 0},
     191, 96, 95, 0x0186A3, 0x01},
    // The simulator's answers carry the flag bytes whatever firmware was read.
    {"simulated_answers_carry_flag_bytes", 159, 4, true, Old_Layout(),
     4, 32, false, false, 8, 0xA1B2C3D4u, 0x205,
     Flags{1, 1, 0, 1, 0, 0, 0, 0},
     {2451, 2513, 2387, 2609, 0, 0, 0, 0}, {3121, 3207, 3049, 3313, 0, 0, 0, 0},
     191, 96, 95, 0x0186A3, 0x01},
    // Two mode bits name no mode (the last one stays); the 8 MHz quartz bit.
    {"no_single_mode_bit_and_a_quartz_error", 400, 4, false, New_Layout().Byte(4, 0xB2),
     0, 8, true, false, 4, 0x0BADF00Du, 0x005,
     Flags{1, 1, 1, 1, 0, 0, 0, 0},
     {2451, 2513, 2387, 2609, 0, 0, 0, 0}, {3121, 3207, 3049, 3313, 0, 0, 0, 0},
     191, 96, 95, 0x00012345, 0x02},
};

class Live_Record_Table : public ::testing::TestWithParam<Record_Case> {};

TEST_P(Live_Record_Table, Decodes_The_Answer_For_Its_Firmware_And_Configuration)
{
    const Record_Case& c = GetParam();
    Live_Decode_Args args;
    args.ECU_Version = c.version;
    args.Simulating = c.simulating;
    args.Inject_Num = c.inject_num;
    args.Pressure_1_Bar = Sensor_mV;
    const Live_Record r = Live_Record_Decode(c.frame.b, args);

    EXPECT_EQ(r.RPM, 2997);
    EXPECT_EQ(r.Work_Mode, c.work_mode);
    EXPECT_EQ(r.CPU_MHz, c.cpu_mhz);
    EXPECT_EQ(r.Quartz_Error, c.quartz_error);
    EXPECT_EQ(r.Injector_Test, c.injector_test);
    EXPECT_EQ(r.Level_Mode, c.level_mode);
    EXPECT_EQ(r.Level_Soft_Raw, c.level_soft_raw);
    EXPECT_EQ(r.Level_Code, c.level_code);
    EXPECT_EQ(r.Gas_Flags, c.gas_flags);
    EXPECT_EQ(r.Petrol_Time, c.petrol);
    EXPECT_EQ(r.Gas_Time, c.gas);
    EXPECT_EQ(r.PressureVap, c.pressure_vap);
    EXPECT_EQ(r.PressureCollector, c.pressure_collector);
    EXPECT_EQ(r.PressureDifferential, c.pressure_differential);
    EXPECT_EQ(r.Diag_Timing[0], c.timing_1);
    EXPECT_EQ(r.Bytes[Work_Pos::Mode], c.mode_byte_left);
    EXPECT_EQ(r.Bytes[Work_Pos::Gas_1_4] & 0x80, 0) << "no flag left in a gas time";
    // Without a table every temperature reads 0.
    EXPECT_EQ(r.TempVap, 0);
    EXPECT_EQ(r.TempInside, 0);
}

INSTANTIATE_TEST_SUITE_P(Answers, Live_Record_Table, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The temperatures through the table read the codes without their shared
// bits (mode bits on the vaporiser's, gas flags on the inside one's).
TEST(Live_Record, Temperatures_Read_Their_Codes_Through_The_Table)
{
    std::vector<std::int16_t> table(1024);
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = static_cast<std::int16_t>(1000 - 3 * static_cast<int>(code));
    Live_Decode_Args args;
    args.ECU_Version = 400;
    args.Inject_Num = 8;
    args.Temperature_Table = &table;
    const Live_Record r = Live_Record_Decode(
        Frame{}.Byte(4, 0x41).Byte(5, 0x17).Byte(6, 0xC1).Byte(7, 0x5E).Byte(16, 0xC1).Byte(17, 0x04).b, args);
    EXPECT_EQ(r.TempVap, 1000 - 3 * 0x117);
    EXPECT_EQ(r.TempGas, 1000 - 3 * 0x15E);
    EXPECT_EQ(r.TempInside, 1000 - 3 * 0x104);
    EXPECT_EQ(r.Gas_Flags[6], true);
    EXPECT_EQ(r.Gas_Flags[7], true);
}

// The lambda bar: the scale times the voltage, or around 0.8 V for the
// "0,8 - 1,6 V" sensor; a scale from a damaged file stays within an int.
TEST(Live_Record, Lambda_Bar_By_Sensor_Type_And_Scale)
{
    struct Case {
        int code;
        std::int32_t scale;
        bool from_08;
        std::int32_t bar;
    };
    for (const Case c : {Case{410, 3, false, 3 * 200}, Case{410, 3, true, (200 - 80) * 3 * 2},
                         Case{100, 3, true, (48 - 80) * 3 * 2}, Case{1023, 2000000000, false, INT32_MAX},
                         Case{0, 2000000000, true, INT32_MIN}}) {
        Live_Decode_Args args;
        args.ECU_Version = 400;
        args.Liambda_Scale = c.scale;
        args.Liambda_From_08 = c.from_08;
        const Live_Record r = Live_Record_Decode(Frame{}.Word(Work_Pos::Liambda, c.code).b, args);
        EXPECT_EQ(r.Liambda_Bar, c.bar) << c.code << " " << c.scale << " " << c.from_08;
    }
}

// The calibration trace's step: a cylinder's petrol time in tens of µs, in range only.
TEST(Live_Record, Trace_Step_Only_Within_The_Learnt_Range)
{
    Live_Record r;
    r.Petrol_Time = {0, 555, 0, 0, 0, 0, 0, 1009};
    struct Case {
        int cylinder, learn_count, step;
    };
    for (const Case c : {Case{2, 100, 55}, Case{2, 54, 0}, Case{8, 100, 100}, Case{1, 100, 0}, Case{0, 100, 0},
                         Case{9, 100, 0}})
        EXPECT_EQ(Live_Trace_Step(r, c.cylinder, c.learn_count), c.step) << c.cylinder << " " << c.learn_count;
}

}  // namespace
