#pragma once
// What the program would send of the current Configuration, for tests that
// compare an ECU's memory with the record.

#include <cstdint>
#include <optional>

#include "support/fake_ecu_memory.h"

namespace test_support {

// The two data bytes the family's encoder makes of the record now (the
// temperature table read from its file); none when the family has no encoder
// for the code or the encoder refuses.
std::optional<Fake_ECU_Memory::Pair> Record_Pair(std::uint8_t code, std::uint8_t family);

// The ECU's memory takes every parameter the record holds for that firmware:
// configuration codes, the curve's points and the per-cylinder factors. A
// firmware of nine points gets nine rising ones, also from a six-point record.
void Seed_From_Record(Fake_ECU_Memory& memory, int version);

// What an ECU may hold that the page cannot show exactly: pressures between
// two tenths (or hundredths) of a bar, temperature codes between two degrees,
// periods between two rpm, bits above a 10-bit code, bytes between two
// percents, slope bytes of their own, indices no list has, a cylinder count
// four-cylinder firmware does not take, two idle marks on the curve. Codes
// not named get a byte pair of their own that is no round number; the
// curve's petrol times rise. A pair as the ECU keeps it (a word high byte
// first). The curve's slopes are not chosen: Seed_Off_Grid gives them as the
// points make them.
Fake_ECU_Memory::Pair Off_Grid_Pair(std::uint8_t code, std::uint8_t family);
// Every parameter code of the family and firmware (configuration, curve,
// factors) takes its off-grid pair.
void Seed_Off_Grid(Fake_ECU_Memory& memory, int version);

}  // namespace test_support
