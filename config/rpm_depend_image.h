#pragma once
// The RPM-dependence grid on the wire. The image written is
//   n, m, n column headers (period codes, 16 bits), m row headers (tenths of
//   a ms), n x m cells (factor x 128) column by column;
// the image read lacks n and m. Header words go high byte first below
// firmware 4.00 and low byte first from 4.00; a column header of 0 as FF FF.
// The script family carries it in chunks of at most 64 bytes: '/' asks the
// size, '7' a chunk; '.' sends the size, '6' an announced chunk.

#include <array>
#include <cstdint>
#include <vector>

#include "config/rpm_depend.h"

inline constexpr int RPM_Depend_Chunk_Max = 64;
inline constexpr int RPM_Depend_Image_Max = 2 + 2 * RPM_Depend_Cols_Max + RPM_Depend_Rows_Max
                                            + RPM_Depend_Cols_Max * RPM_Depend_Rows_Max;

// The transfer image and where the transfer stands in it.
extern std::array<std::uint8_t, RPM_Depend_Image_Max> RPM_Depend_Block;
extern int RPM_Depend_Block_Size;
extern int RPM_Depend_Block_Pos;

// Bytes of the image read (without n and m).
int RPM_Depend_Image_Size(int cols, int rows);

// Cell hundredths <-> byte. Every byte a cell text packs to unpacks to that text.
std::uint8_t RPM_Depend_Cell_Byte(int hundredths);
int RPM_Depend_Cell_Of_Byte(std::uint8_t byte);
// Column header rpm <-> period code: 0 is FFFF, a speed too low for 16 bits
// is held at the slowest period.
std::uint16_t RPM_Depend_Period_Code(int rpm);
int RPM_Depend_RPM_Of_Code(std::uint16_t code);

// The written image of a grid (n and m first). A value whose text is still the
// one read from the ECU goes back as the bytes read.
std::vector<std::uint8_t> RPM_Depend_Pack_Image(const RPM_Depend_Grid& grid, bool high_first);
// A grid of this size from a read image of RPM_Depend_Image_Size bytes.
RPM_Depend_Grid RPM_Depend_Unpack_Image(const std::uint8_t* image, int cols, int rows, bool high_first);

// Header words of the connected firmware go high byte first.
bool RPM_Depend_High_First();

// Actions 68..75 and conditions 209, 210 with the script engine; Unregister
// leaves them doing nothing.
void Register_RPM_Depend_Script();
void Unregister_RPM_Depend_Script();
