#pragma once
// Another ECU on the port in the middle of a session, for the tests of the
// runs that give back what they found: the cable comes out, the fake answers
// as another ECU (its own memory, family and firmware, a name of its own),
// and the cable goes back in. Nothing of the first ECU may reach the second.

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "record/configuration_record.h"
#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"

namespace test_support {

// The second ECU: chain firmware 1.70 unless told (it has no reading of its
// factors), seeded from the record as it stands with values of its own
// beside: another switch-over temperature and gas-to-petrol time, a curve
// moved up by 300 µs, factors no one chose, another RPM source and threshold.
struct Other_ECU {
    // change: what else of the record this ECU holds otherwise; block_len_cyl:
    // the length of its per-cylinder block where it says one (the script
    // family from 4.00), 0 for the family's; block_len_clb: the length of its
    // calibration block, 0 for the family's (one too short for its points
    // makes every reading of its curve refused).
    explicit Other_ECU(Family family = {Class_Chain, "1.70"},
                       const std::function<void(Configuration_Class&)>& change = {}, std::uint8_t block_len_cyl = 0,
                       std::uint8_t block_len_clb = 0);
    // Under the identity given (a twin's, say).
    Other_ECU(Family family, const ECU_Identity& id, const std::function<void(Configuration_Class&)>& change = {});
    Family family;
    Fake_ECU_Memory memory;
    // Its factors as seeded, cylinders 1..4.
    static constexpr std::uint8_t Factors[4] = {0x9A, 0x73, 0x88, 0x7B};
};

// A twin of the first ECU, two of one batch: its name, date and version, its
// work counters on by extra minutes (0: equal), and values of its own as
// Other_ECU's with another car identifier and a car name of its own.
Other_ECU Twin_ECU(const Fake_ECU_Memory& first, Family family, std::uint32_t extra = 2);

// The cable out (until the program sees it), then attach() makes the fake the
// other ECU (its memory, and whatever answers beside it, as an engine model),
// the cable back in. True once the program has identified it, connected and
// read it through, and polls again.
bool Swap_To_Another_ECU(Fake_ECU& fake, const std::function<void()>& attach, int timeout_ms = 40000);

// The factor frames (chain 's', 't', 'u'; the script family's '4' block
// triples) received from frame index from on: code and its two bytes.
std::multimap<std::uint8_t, Fake_ECU_Memory::Pair> Factor_Writes_Since(const Fake_ECU& fake, std::size_t from);

// Every parameter write received from frame index from on, in order: the
// single frames of either family and the triples of the script family's
// blocks ('2', '3', '4'); code and its two bytes.
std::vector<std::pair<std::uint8_t, Fake_ECU_Memory::Pair>> Parameter_Writes_Since(const Fake_ECU& fake,
                                                                                   std::size_t from);

}  // namespace test_support
