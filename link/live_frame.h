#pragma once
// The live-data answer '#' as the decoder reads it: indexes of Receiv_Buf
// (class and command first, data from index 2) and the byte order of firmware
// from 4.00, which sends every 16-bit value low byte first.

#include <array>
#include <cstdint>

// Indexes of the largest layout; data past the received answer reads as 0.
inline constexpr int Work_Frame_Size = 96;
using Work_Frame_Bytes = std::array<std::uint8_t, Work_Frame_Size>;

namespace Work_Pos {
inline constexpr int Period = 2;        // 2-3 engine period code
inline constexpr int Mode = 4;          // work mode, injector test, quartz, vaporizer temperature high bits
inline constexpr int TempVap = 4;       // 4-5
inline constexpr int Status = 6;        // status bits, gas temperature high bits
inline constexpr int TempGas = 6;       // 6-7
inline constexpr int Level = 8;         // 8-9; byte 8 also gas flags of cylinders 1-6
inline constexpr int PressureVap = 10;
inline constexpr int PressureCollector = 12;
inline constexpr int Liambda = 14;
inline constexpr int TempInside = 16;   // 16-17; byte 16 also gas flags of cylinders 7-8
inline constexpr int Power = 18;
inline constexpr int Petrol_1_4 = 20;   // four words
inline constexpr int Gas_1_4 = 28;      // four words
inline constexpr int ErrTemp = 36;
inline constexpr int ErrPress = 37;
// Below firmware 4.00.
inline constexpr int Old_Level_Mode = 39;
inline constexpr int Old_Level_Count = 40;  // 40-43
inline constexpr int Old_Timing = 44;       // four 24-bit values
// From firmware 4.00.
inline constexpr int Petrol_5_6 = 38;
inline constexpr int Gas_5_6 = 42;
inline constexpr int Level_Count = 46;      // 46-49
inline constexpr int Level_Mode = 50;
inline constexpr int Timing_1_4 = 52;       // four 32-bit values
inline constexpr int Timing_5_6 = 68;
inline constexpr int Liambda_Out = 76;
inline constexpr int Petrol_7_8 = 78;
inline constexpr int Gas_7_8 = 82;
inline constexpr int Timing_7_8 = 86;
}  // namespace Work_Pos

// Number of indexes of the frame that hold received data: the data bytes that
// arrived, never the sum byte and never more than the block length announces.
int Work_Frame_Data_End(int length, int block_len_data);

// Puts the answer into the decoder's byte order, in place: from firmware 4.00
// every complete pair (2,3), (4,5) ... of received data is exchanged; an odd
// last data byte stays. Returns a copy of indexes 0..95 with everything past
// the received data 0, so that a short answer never shows an earlier one's values.
Work_Frame_Bytes Work_Frame_Prepare(std::uint8_t* frame, int length, int block_len_data, int ecu_version);
