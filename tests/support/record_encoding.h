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
// configuration codes, the curve's points and the per-cylinder factors.
void Seed_From_Record(Fake_ECU_Memory& memory, int version);

}  // namespace test_support
