#pragma once
// What an ECU holds, for protocol tests that read and write its configuration:
// the two data bytes of every parameter code, the car name, the two maps and
// the flag word. Attached to a Fake_ECU it answers every request of its family
// from this memory (identification, live data, block reads, car name, maps)
// and takes every write into it: single parameter frames of either family,
// the script family's announced blocks of (code, byte 2, byte 3) triples and
// car-name block, the chain family's car-name characters.
//
// Blocks are built from the pairs the way the ECU lays them out: the chain
// family's configuration block is the pairs of 'A'..'_' in code order, the
// script family's the pairs of its configuration list; the calibration block
// has a slope, gas and petrol pair per point; the per-cylinder block the
// factors. Pairs are kept as written (words high byte first); a block sends
// its words low byte first from firmware 4.00 (0xA0..0xA2, 0xA5 and 0xA6 on
// every firmware), while pairs of two single bytes keep their order.
//
// The memory is shared with the responders, so it may go before the fake.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "support/fake_ecu.h"
#include "support/fake_ecu_grid.h"
#include "support/fake_ecu_identity.h"
#include "support/fake_ecu_password.h"

namespace test_support {

class Fake_ECU_Memory {
public:
    struct Pair {
        std::uint8_t B2 = 0;
        std::uint8_t B3 = 0;
        bool operator==(const Pair&) const = default;
    };

    explicit Fake_ECU_Memory(std::uint8_t cls, const ECU_Identity& id = {});

    // Makes ecu this ECU: its class, identification, answers and length rule.
    void Attach(Fake_ECU& ecu) const;

    std::uint8_t Class() const;
    // The identity's version text as x * 100 + yy.
    int Version() const;
    const ECU_Identity& Identity() const;

    void Set(std::uint8_t code, Pair value);
    std::optional<Pair> Get(std::uint8_t code) const;
    std::map<std::uint8_t, Pair> Pairs() const;

    // Up to 8 characters, 0xFF after the last.
    void Set_Car_Name(const std::string& name);
    Bytes Car_Name() const;
    void Set_Map(bool gas, const Bytes& cells);
    Bytes Map(bool gas) const;
    // The live data's work mode bits and status bits as the decoder reads them
    // (bytes 4 and 6 in its order); the rest of the engine stands still. For a
    // running engine put a Fake_Engine (support/fake_engine.h) in front.
    void Set_Live(std::uint8_t mode_bits, std::uint8_t status);
    std::uint16_t Command_Flags() const;

    // The next count requests with this command go unanswered (count < 0: all).
    void Drop_Next(std::uint8_t cmd, int count);
    // The block frames taken ('2', '3', '4' and the script family's '-'), in order.
    std::vector<Bytes> Blocks() const;

    // The RPM-dependence grid (script family).
    Fake_ECU_Grid& Grid() const;
    // The password record ('9' read, '8' write).
    Fake_ECU_Password& Password() const;

    // The answers as built from the memory now.
    Bytes CFG_Block() const;
    Bytes CLB_Block() const;
    Bytes Cyl_Block() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// The codes of curve point i (0..8): slope, gas, petrol.
std::uint8_t Point_Code(int point, int which);

}  // namespace test_support
