#pragma once
// Builds firmware files for the tests record by record, with their sums and
// the scrambling worked out here, independently of the program's reader.

#include <QByteArray>
#include <cstdint>
#include <string>
#include <vector>

#include "support/fake_boot_loader.h"

namespace loader_test {

using test_support::Bytes;

// n data bytes from `from` in steps of `step` (mod 256), so that records differ.
inline Bytes Counting(int n, std::uint8_t from = 1, int step = 7)
{
    Bytes b;
    for (int i = 0; i < n; ++i)
        b.push_back(static_cast<std::uint8_t>(from + step * i));
    return b;
}

class Firmware_Image_Builder {
public:
    explicit Firmware_Image_Builder(char device = 'P');

    // Class 0x80: up to 15 data bytes.
    Firmware_Image_Builder& Short(const Bytes& data);
    // Class 0x40 with a header of the data length (below 0x60), or the
    // long form 0x60 for 32 data bytes when long_form.
    Firmware_Image_Builder& Addressed(std::uint8_t a0, std::uint8_t a1, const Bytes& data, bool long_form = false);
    // The info record: name (15), 1 byte, date (10), 2 bytes, version (4), as texts.
    Firmware_Image_Builder& Info(const std::string& name, const std::string& date, const std::string& version,
                                 bool long_form = true);
    // Class 0xC0: plain bytes (L + 2 of them), stored scrambled; the long
    // form 0xE0 takes 66 ('P') or 98 ('T') bytes.
    Firmware_Image_Builder& Scrambled(const Bytes& plain, bool long_form = false);
    // Bytes as they are (broken files).
    Firmware_Image_Builder& Raw(const Bytes& bytes);
    // The last record's sum (or check byte) off by one.
    Firmware_Image_Builder& Break_Last_Sum();

    QByteArray File() const;
    // The records as a boot loader receives them: class, frame length, payload.
    struct Expected {
        std::uint8_t Class;
        std::uint8_t Length;
        Bytes Payload;
    };
    const std::vector<Expected>& Records() const { return expected_; }

    // The stored form of a scrambled record's plain bytes.
    static Bytes Scramble(std::uint8_t check, const Bytes& plain);

private:
    Bytes file_;
    std::size_t last_sum_at_ = 0;
    std::vector<Expected> expected_;
};

}  // namespace loader_test
