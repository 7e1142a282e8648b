#pragma once
// The RPM-dependence grid an ECU of the script family holds (firmware with
// the grid): its size and its image (column header words in the firmware's
// byte order: high byte first below 4.00, low byte first from 4.00; row
// bytes; cells column by column). It answers '/' with the size and '7' with
// the next chunk of the image, and takes '.' (the size, the write starts) and
// the announced '6' chunks of the written image, whose first two bytes are the
// size again. Built on its own from the ECU's defaults, not from the program's.

#include <cstdint>
#include <mutex>
#include <optional>

#include "support/fake_ecu.h"

namespace test_support {

class Fake_ECU_Grid {
public:
    // The ECU's default grid: 8 x 12 below 4.00, else 13 x 24, cells 1.00.
    explicit Fake_ECU_Grid(int version);

    // The answer to a grid request, or nothing for another command. Called
    // with the memory's lock held.
    std::optional<Bytes> Respond(std::uint8_t cls, const Bytes& frame);
    static bool Is_Chunk(std::uint8_t cmd) { return cmd == '6'; }

    // The size the ECU reports (may be one the program refuses) and the image
    // as it would send it.
    void Set(int cols, int rows, const Bytes& image);
    int Cols() const;
    int Rows() const;
    Bytes Image() const;
    // How many '7' requests were answered.
    int Chunks_Read() const;

    // Header word i of the image, read in the firmware's byte order.
    std::uint16_t Col_Word(int i) const;
    std::uint8_t Cell(int c, int r) const;

private:
    mutable std::mutex mutex_;
    int version_ = 0;
    int cols_ = 0;
    int rows_ = 0;
    Bytes image_;
    std::size_t read_pos_ = 0;
    std::size_t write_pos_ = 0;
    bool writing_ = false;
    int chunks_read_ = 0;
};

}  // namespace test_support
