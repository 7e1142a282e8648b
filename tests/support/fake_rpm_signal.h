#pragma once
// An idling engine whose speed reading depends on how the ECU is told to read
// the RPM signal: the source (prescaler, parameter 'E') and the sensitivity
// threshold (parameter 0x80) its memory holds when it answers. For the RPM
// settings sweep and the prescaler search.
#include <functional>
#include <memory>

#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/fake_engine.h"

namespace test_support {

// source: 1..6 ("1:1".."1:6"); threshold: hundredths of a volt, as the ECU
// reads its 10-bit code (2500 / 1023 per step). Returns the speed in rpm.
using RPM_Signal = std::function<int(int source, int threshold)>;

// The threshold the ECU reads from the pair it holds (the measuring bit aside).
int Fake_Threshold(Fake_ECU_Memory::Pair pair);

// Puts the engine in front of the memory's live data: '#' is answered with the
// speed that signal gives for the settings held at that moment.
std::shared_ptr<Fake_Engine> Add_RPM_Signal_Engine(Fake_ECU& ecu, const Fake_ECU_Memory& memory,
                                                   const ECU_Identity& id, RPM_Signal signal);

}  // namespace test_support
