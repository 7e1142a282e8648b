#pragma once
// What a test of a window on a fake ECU with a memory asks of the fake: the
// ECU seeded from the window's record, what the family's encoder makes of
// the record, the polls and frames since a point, a write done. Both the
// plain window's fixture and a program window's fixture use it.

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <vector>

#include <gtest/gtest.h>

#include "link/chain_writes.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "record/configuration_record.h"
#include "support/ecu_families.h"
#include "support/fake_ecu.h"
#include "support/fake_ecu_memory.h"
#include "support/qt_wait.h"
#include "support/record_encoding.h"

namespace test_support {

// The mode frame's command byte (petrol, gas, forcing).
inline constexpr std::uint8_t Mode_Command = 0x22;

class ECU_Window_Steps {
public:
    using Pair = Fake_ECU_Memory::Pair;

    explicit ECU_Window_Steps(const Family& family) : family_(family), memory{family.cls, Identity_Of(family)} {}

    std::uint8_t Cls() const { return family_.cls; }

    // The ECU holds what the new window's record says, so the read after
    // connecting finds a sound configuration.
    void Seed() { Seed_From_Record(memory, memory.Version()); }

    // The ECU holds the record as change leaves it; the window's record stays as it was.
    void ECU_Holds(const std::function<void(Configuration_Class&)>& change)
    {
        const Configuration_Class before = Configuration;
        change(Configuration);
        for (const std::uint8_t code : CFG_Codes())
            if (const auto pair = Encoded(code))
                memory.Set(code, *pair);
        Configuration = before;
    }

    // The bytes the family's encoder makes of the record now.
    std::optional<Pair> Encoded(std::uint8_t code) const { return Record_Pair(code, Cls()); }

    // The codes of the family's configuration write.
    std::vector<std::uint8_t> CFG_Codes() const
    {
        return Cls() == Class_Chain ? Chain_CFG_Write_Order(ECU_Version) : CFG_Param_Codes(ECU_Version);
    }

    int Polls_Since(std::size_t from) const { return test_support::Polls_Since(fake, from); }

    bool Received_Since(std::size_t from, const std::function<bool(const Bytes&)>& match) const
    {
        const auto frames = fake.Received();
        for (std::size_t i = from; i < frames.size(); ++i)
            if (match(frames[i].bytes))
                return true;
        return false;
    }

    // The running write is through and polling goes on.
    bool Write_Done(std::size_t from)
    {
        return Wait_Until([&] { return !Transmit_Busy && Pending_Command == 0 && Polls_Since(from) >= 2; }, 10000);
    }

    void Expect_ECU_Holds_The_Configuration()
    {
        for (const std::uint8_t code : CFG_Codes()) {
            const std::optional<Pair> expected = Encoded(code);
            if (expected) {
                EXPECT_EQ(memory.Get(code), expected) << "code " << int(code) << " '" << char(code) << "'";
            }
        }
    }

private:
    Family family_;

public:
    Fake_ECU fake;
    Fake_ECU_Memory memory;
};

}  // namespace test_support
