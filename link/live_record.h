#pragma once
// One live-data answer ('#') as a value: what its bytes say for the firmware
// and the configuration it was sent under, before anything is averaged or
// shown. Decoding is pure: no port, no globals, no windows.

#include <array>
#include <cstdint>
#include <vector>

#include "link/live_frame.h"

// Per-cylinder values, cylinder 1 in element 0.
using Cylinder_Values = std::array<std::int32_t, 8>;

// What the decoder needs besides the answer's bytes.
struct Live_Decode_Args {
    int ECU_Version = 0;
    // The simulator's answers carry gas-flag bytes whatever firmware was last read.
    bool Simulating = false;
    int Inject_Num = 4;
    // Pressure sensor: mV at 1 bar and the firmware's pressure factor.
    int Pressure_1_Bar = 0;
    double Press_Factor = 1.0;
    // Lambda bar: the scale and whether the sensor is the "0,8 - 1,6 V" one.
    std::int32_t Liambda_Scale = 0;
    bool Liambda_From_08 = false;
    // The temperature table; none: every temperature reads 0.
    const std::vector<std::int16_t>* Temperature_Table = nullptr;
};

struct Live_Record {
    // The answer in the decoder's byte order, the mode byte cut to its low
    // bits and (below firmware 1.60) the gas flags taken off the gas times.
    Work_Frame_Bytes Bytes{};

    int Work_Mode = 0;  // 1 petrol, 2 automatic, 4 gas; 0: no single mode bit
    bool Injector_Test = false;
    bool Quartz_Error = false;  // the CPU runs at 8 MHz
    int CPU_MHz = 0;
    std::uint8_t Level_Mode = 0;
    std::uint8_t Status = 0;
    std::uint8_t Err_Temp = 0;
    std::uint8_t Err_Press = 0;

    std::int32_t RPM = 0;
    std::int32_t TempVap = 0;
    std::int32_t TempGas = 0;
    std::int32_t TempInside = 0;
    std::int32_t PressureVap = 0;
    std::int32_t PressureCollector = 0;
    std::int32_t PressureDifferential = 0;  // never below 0
    std::int32_t Liambda = 0;
    std::int32_t Liambda_Out = 0;
    std::int32_t Liambda_Bar = 0;
    std::int32_t Power = 0;
    std::int32_t Level_Code = 0;
    std::uint32_t Level_Soft_Raw = 0;

    // Cylinders the answer carries for the configured count.
    int Counted = 4;
    std::array<bool, 8> Gas_Flags{};
    Cylinder_Values Petrol_Time{};
    Cylinder_Values Gas_Time{};

    // Injection windows; the gas times beyond Diag_Gas_Count are not sent.
    Cylinder_Values Diag_Petrol_Time{};
    Cylinder_Values Diag_Gas_Time{};
    Cylinder_Values Diag_Timing{};
    int Diag_Gas_Count = 4;
};

// bytes as Work_Frame_Prepare gives them.
Live_Record Live_Record_Decode(const Work_Frame_Bytes& bytes, const Live_Decode_Args& args);

// The calibration trace's step for a cylinder (1..8): the cylinder's petrol
// time in tens of µs, while within 1..learn_count; else 0 (nothing to store).
int Live_Trace_Step(const Live_Record& record, int cylinder, int learn_count);
