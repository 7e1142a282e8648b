#pragma once
// Ready-made identification answers for the fake ECU, for protocol tests that
// need a connected ECU of either family without building the bytes by hand.

#include <cstdint>
#include <string>

#include "support/fake_ecu.h"

namespace test_support {

struct ECU_Identity {
    // The chain family has room for 15 characters: its 16th name byte is the
    // protocol level.
    std::string name = "ZArivozo6";
    std::string date = "2014.03.21";  // 10 characters
    std::string version = "6.10";     // x.yy, 4 characters
    std::uint8_t protocol_level = 1;
    std::uint32_t work_gas = 0;       // hours, 24 bits
    std::uint32_t work_petrol = 0;    // hours, 24 bits
    std::uint8_t block_len_data = 50;
    std::uint8_t block_len_cfg = 120;
    std::uint8_t block_len_clb = 60;
    std::uint8_t block_len_cyl = 8;   // the script family only
    std::uint8_t block_len_map = 32;
    std::uint16_t gas_accidents = 0;  // the script family only
};

// The identity's version text x.yy as x * 100 + yy.
int Version_Number(const std::string& text);

// The 43-byte answer of a chain-family ECU to its probe [0x35, '!', '!', '!', sum].
Bytes Chain_Probe_Answer(const ECU_Identity& id);
// The script family's identification [0x17, '0', ...]: 46 bytes below firmware
// 4.00 (one-byte gas-accident counter), 47 from 4.00 (a 16-bit one, low byte first).
Bytes Script_ID_Answer(const ECU_Identity& id);
// The script family's 4-byte probe answer [0x17, '!', n, sum]; n + 3 is the
// length of Script_ID_Answer.
Bytes Script_Probe_Answer(const ECU_Identity& id);

// Makes the fake an ECU of the family of cls (Class_Chain or Class_Script):
// accepts only that class and answers the probe, and for the script family the
// identification request '0'.
void Identify_As(Fake_ECU& ecu, std::uint8_t cls, const ECU_Identity& id);

}  // namespace test_support
