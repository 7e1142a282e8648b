#pragma once
// Another ECU on the port in the middle of a session: the cable comes out of
// one car's ECU and goes into another's, of either family and any firmware
// (chain 2.20 -> chain 1.70, script 4.52 -> chain 1.70, ...). The program
// must identify it as another ECU and give it nothing of the first car's.
//
// Use, in a test of a program's window on the fake ECU:
//     Make_ECU(first_family);                  // the first car's ECU, its memory attached
//     ... connect, start a run, pull the cable (the car's own, or fake.Pull_Cable) ...
//     test_support::Other_ECU other(fake, {Class_Chain, "1.70"});
//     ... plug the cable back: the program probes and finds the other ECU ...
//     EXPECT_EQ(other.Writes(), "");           // nothing written to it
//
// The other ECU holds off-grid values of its own (Seed_Off_Grid) under an
// identity of its own; its live data are an engine idling on petrol. From
// its making on it answers every request of its family in place of the first
// ECU, whose requests of the other family go unanswered, as a real ECU of
// one family leaves the other's.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"

namespace test_support {

class Other_ECU {
public:
    // The fake answers as the other ECU from now on; best made while the
    // cable is out.
    Other_ECU(Fake_ECU& fake, const Family& family);
    // Under the identity given: a twin's of the first ECU (two of one batch,
    // the same name, date and version), with a car name of its own.
    Other_ECU(Fake_ECU& fake, const Family& family, const ECU_Identity& id, const std::string& car_name);
    Other_ECU(const Other_ECU&) = delete;
    Other_ECU& operator=(const Other_ECU&) = delete;

    Fake_ECU_Memory& Memory() { return memory_; }
    const Fake_ECU_Memory& Memory() const { return memory_; }
    // What it holds now, as it holds it.
    std::map<std::uint8_t, Fake_ECU_Memory::Pair> Pairs() const { return memory_.Pairs(); }
    // What it held when it came on the port.
    const std::map<std::uint8_t, Fake_ECU_Memory::Pair>& Pairs_At_Start() const { return at_start_; }

    // The commands of every frame of its family that writes what it keeps
    // (blocks, single parameters), in order, since it came on the port.
    std::string Writes() const;

private:
    Fake_ECU& fake_;
    Fake_ECU_Memory memory_;
    std::size_t from_ = 0;
    std::map<std::uint8_t, Fake_ECU_Memory::Pair> at_start_;
};

// The identity of the other ECU: another name and date than the first's.
ECU_Identity Other_ECU_Identity(const Family& family);

}  // namespace test_support
