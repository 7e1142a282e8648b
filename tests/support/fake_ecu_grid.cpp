/*
 * Plays the ECU's side of the grid exchange over one flat byte image. A read starts with '/',
 * which rewinds the read position, and goes on with '7' chunks; a write starts with '.', which
 * sizes and zeroes the image, and goes on with '6' chunks. Both positions carry over from request
 * to request, so the order matters. The mutex lets a test inspect or replace the grid while the
 * fake's thread answers.
 */
#include "support/fake_ecu_grid.h"

#include <algorithm>
#include <vector>

namespace test_support {

namespace {

std::vector<int> Default_Speeds(bool small)
{
    if (small)
        return {0, 500, 1000, 1500, 2000, 2500, 3000, 4000};
    std::vector<int> v;
    for (int rpm = 0; rpm <= 6000; rpm += 500)
        v.push_back(rpm);
    return v;
}

std::vector<int> Default_Tenths(bool small)
{
    if (small)
        return {0, 10, 20, 30, 40, 50, 70, 90, 120, 150, 180, 220};
    std::vector<int> v;
    for (int t = 0; t <= 230; t += 10)
        v.push_back(t);
    return v;
}

}  // namespace

Fake_ECU_Grid::Fake_ECU_Grid(int version) : version_(version)
{
    const bool small = version < 400;
    const std::vector<int> speeds = Default_Speeds(small);
    const std::vector<int> tenths = Default_Tenths(small);
    cols_ = static_cast<int>(speeds.size());
    rows_ = static_cast<int>(tenths.size());
    for (const int rpm : speeds) {
        // 500 rpm gives 60000 (0xEA60), 6000 gives 5000. Speed 0 cannot be divided by and takes
        // 0xFFFF; a speed from 1 to 457 would not fit into 16 bits.
        const int code = rpm == 0 ? 0xFFFF : 30000000 / rpm;
        const auto hi = static_cast<std::uint8_t>(code >> 8);
        const auto lo = static_cast<std::uint8_t>(code & 0xFF);
        image_.push_back(small ? hi : lo);
        image_.push_back(small ? lo : hi);
    }
    for (const int t : tenths)
        image_.push_back(static_cast<std::uint8_t>(t));
    image_.resize(image_.size() + static_cast<std::size_t>(cols_ * rows_), 128);
}

std::optional<Bytes> Fake_ECU_Grid::Respond(std::uint8_t cls, const Bytes& f)
{
    std::lock_guard lock(mutex_);
    switch (f[1]) {
    case '/':
        read_pos_ = 0;
        return Make_Frame(cls, '/', {static_cast<std::uint8_t>(cols_), static_cast<std::uint8_t>(rows_)});
    case '7': {
        const std::size_t k = f[2];
        Bytes data(k, 0);
        // Bytes past the end of the image stay 0, so the answer still has the k bytes asked for.
        for (std::size_t i = 0; i < k && read_pos_ + i < image_.size(); ++i)
            data[i] = image_[read_pos_ + i];
        read_pos_ += k;
        ++chunks_read_;
        return Make_Frame(cls, '7', data);
    }
    case '.':
        cols_ = f[2];
        rows_ = f[3];
        image_.assign(static_cast<std::size_t>(cols_ * rows_ + 2 * cols_ + rows_), 0);
        write_pos_ = 0;
        writing_ = true;
        return Make_Frame(cls, '.');
    case '6':
        // Without a '.' before it a chunk is acknowledged but not stored. The loop leaves out the
        // sum; for 8 x 12 the chunks carry 126 bytes, of which 124 land in the image.
        if (writing_) {
            // The written image begins with the size, which the ECU keeps apart.
            for (std::size_t i = 2; i + 1 < f.size(); ++i, ++write_pos_)
                if (write_pos_ >= 2 && write_pos_ - 2 < image_.size())
                    image_[write_pos_ - 2] = f[i];
        }
        return Make_Frame(cls, '6');
    default:
        return std::nullopt;
    }
}

void Fake_ECU_Grid::Set(int cols, int rows, const Bytes& image)
{
    std::lock_guard lock(mutex_);
    cols_ = cols;
    rows_ = rows;
    image_ = image;
}

int Fake_ECU_Grid::Cols() const
{
    std::lock_guard lock(mutex_);
    return cols_;
}

int Fake_ECU_Grid::Rows() const
{
    std::lock_guard lock(mutex_);
    return rows_;
}

Bytes Fake_ECU_Grid::Image() const
{
    std::lock_guard lock(mutex_);
    return image_;
}

int Fake_ECU_Grid::Chunks_Read() const
{
    std::lock_guard lock(mutex_);
    return chunks_read_;
}

std::uint16_t Fake_ECU_Grid::Col_Word(int i) const
{
    std::lock_guard lock(mutex_);
    const auto a = image_.at(static_cast<std::size_t>(2 * i));
    const auto b = image_.at(static_cast<std::size_t>(2 * i + 1));
    return static_cast<std::uint16_t>(version_ < 400 ? (a << 8 | b) : (b << 8 | a));
}

std::uint8_t Fake_ECU_Grid::Cell(int c, int r) const
{
    std::lock_guard lock(mutex_);
    // In an 8 x 12 grid cell (1, 0) is at 16 + 12 + 12 = 40. at() throws if the image set is too
    // short for the size.
    return image_.at(static_cast<std::size_t>(2 * cols_ + rows_ + c * rows_ + r));
}

}  // namespace test_support
