#pragma once
// Injection timing beside the fake engine's live data, as the ECU sends it
// while a timing window asks for it: the engine period and the start of
// cylinders 2..8 after cylinder 1, in µs. Firmware from 4.00 sends each as 32
// bits (two words, high word first, each low byte first) at 52, 56, 60, 64
// (cylinders 1-4), 68, 72 (5-6) and 86, 90 (7-8); older firmware sends the
// first four as 24 bits, high byte first, at 44, 47, 50 and 53 (frame indexes:
// class and command count).

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

#include "support/fake_ecu.h"
#include "support/fake_engine.h"

namespace test_support {

class Fake_Injection_Timing {
public:
    // [0] the period, [1..7] the offsets of cylinders 2..8.
    void Set(const std::array<std::int32_t, 8>& timing);
    std::array<std::int32_t, 8> Get() const;

private:
    mutable std::mutex mutex_;
    std::array<std::int32_t, 8> timing_{};
};

// The engine's answers to '#' with the timing put in. version: x * 100 + yy.
std::shared_ptr<Fake_Injection_Timing> Add_Injection_Timing(Fake_ECU& ecu, std::uint8_t cls, int version,
                                                            std::shared_ptr<Fake_Engine> engine);

}  // namespace test_support
