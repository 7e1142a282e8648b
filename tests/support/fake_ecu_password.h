#pragma once
// The ECU's password record (64 bytes: password, 0xFF after it, then the
// owner text, 0xFF after it), read with '9' and written with an announced
// '8' block of the script family. Part of a Fake_ECU_Memory.

#include <mutex>
#include <optional>
#include <string>

#include "support/fake_ecu.h"

namespace test_support {

class Fake_ECU_Password {
public:
    static constexpr std::size_t Record_Len = 64;

    // The record as the ECU would hold these (single-byte) texts.
    static Bytes Record_Of(const std::string& password, const std::string& owner_text);

    Bytes Record() const;
    void Set_Record(const Bytes& record);
    // The '8' frames taken, whole.
    std::vector<Bytes> Writes() const;

    static bool Handles(std::uint8_t cmd) { return cmd == '8' || cmd == '9'; }
    // The answer to a '9' request or an '8' block of this class.
    std::optional<Bytes> Respond(std::uint8_t cls, const Bytes& frame);

private:
    mutable std::mutex mutex_;
    Bytes record_ = Bytes(Record_Len, 0xFF);
    std::vector<Bytes> writes_;
};

}  // namespace test_support
