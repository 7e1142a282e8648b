#pragma once
// Decoders of the ECU's blocks: the configuration block of both families (the
// script family's is a byte pair per code of the configuration list, the
// chain family's a fixed byte map), the calibration block, the map answers and
// the per-cylinder block.
//
// Each pure decoder takes the whole answer [class, command, data..., sum] and
// its length. Before it changes anything it checks that every byte it reads
// lies before the sum; a shorter answer is refused and every value stays as it
// was. Words of blocks from firmware below 4.00 come high byte first, from
// 4.00 low byte first; single bytes, switch bytes and influence bytes are never
// swapped. Once a configuration or curve block is decoded, the bytes of every
// code it carried are kept for the encoders (Keep_Read_Pair), so that what the
// record shows coarser than the wire goes back as read. The Receiv_ operations
// run them on Receiv_Buf and do the rest (messages, page refresh).
//
// No widgets here: the decoders also build into the fuzz target.

#include <array>
#include <cstdint>
#include <vector>

using Temperature_Table = std::vector<std::int16_t>;

// The map answers, in hundredths of a millisecond (one raw step is 128 µs).
inline constexpr int MAP_Points_Count = 32;
extern std::array<std::int32_t, MAP_Points_Count> MAP_Points_Gas;
extern std::array<std::int32_t, MAP_Points_Count> MAP_Points_Petrol;

enum class Block_Decode {
    Done,
    Short,  // the answer ends before the last byte the decoder reads: nothing changed
};

// A word of a configuration block by the firmware's byte order.
int Block_Word(std::uint8_t first, std::uint8_t second, int ecu_version);

// The script family ('$' answer, pairs in list order). table: the temperature
// table, or null: temperatures then keep their values.
void Decode_Param_Pair(std::uint8_t code, std::uint8_t first, std::uint8_t second, const Temperature_Table* table);
// Answer length that holds the pairs of count codes.
int Script_CFG_Block_Need(int count);
Block_Decode Decode_Script_CFG_Block(const std::uint8_t* reply, int length, const std::vector<std::uint8_t>& codes,
                                    const Temperature_Table* table);

// The chain family ('$' answer, fixed byte map; ECU_Version decides what it holds).
int Chain_CFG_Block_Need(int ecu_version);
Block_Decode Decode_Chain_CFG_Block(const std::uint8_t* reply, int length, const Temperature_Table* table);

// The calibration block ('%'): 6 bytes per point 0..last_point. Fills the
// points and moves CLB_Idle_Point to a marked point; the slope words are not
// read (slopes follow the points, Calc_CLB_Slopes).
int CLB_Block_Need(int last_point);
Block_Decode Decode_CLB_Block(const std::uint8_t* reply, int length, int last_point);

// A map answer: one byte per cell, at most 32; nothing for an answer without data.
void Decode_MAP_Answer(const std::uint8_t* reply, int length, std::array<std::int32_t, MAP_Points_Count>& table);

// The per-cylinder block ('+'): cylinders 1..4 always, 5 above four cylinders,
// 6 from six cylinders on; whatever more it holds is read too.
int Cyl_Block_Need(int inject_num);
Block_Decode Decode_Cyl_Block(const std::uint8_t* reply, int length, int inject_num);

// The curve slopes from the points: slope 0 is 1.0; slope i+1 is
// |gas i+1 - gas i| / (petrol i+1 - petrol i), 1.0 where the petrol times are equal.
void Calc_CLB_Slopes();

// ---- on Receiv_Buf ----
// The byte pair at Receiv_Pos - 1 and Receiv_Pos (nothing when it is not inside the answer).
void Receiv_Parameter(std::uint8_t code);
// '$' of the script family: list, pairs, identifier check, page refresh.
void Receiv_CFG_Block();
// '$' of the chain family.
void Receiv_CFG_Fixed();
void Receiv_CLB_Block();
void Receiv_MAP_Gas();
void Receiv_MAP_Petrol();
// By Work_Mode: 1 or 2 petrol, 4 gas, else nothing.
void Receiv_MAP_By_Mode();
void Receiv_Cyl_Block();

// The identifier check after a configuration block: the ECU holds another
// configuration than the car file chosen ("Error_ID").
bool Car_ID_Differs();
