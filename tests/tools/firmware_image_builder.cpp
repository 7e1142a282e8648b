/*
 * Builds firmware image files in memory for the loader's tests, record by record. The constructor
 * writes the device byte; each record method then appends its encoded bytes with a checksum to
 * file_ and the matching type, length and payload to expected_, and returns the builder so that
 * calls chain. Raw and Break_Last_Sum change file_ alone, which makes files that differ from what
 * expected_ says.
 */
#include "firmware_image_builder.h"

namespace loader_test {

namespace {

// Keeps the low byte of the sum: 0xFF + 0x02 gives 0x01, and no bytes give 0.
std::uint8_t Sum(const Bytes& bytes)
{
    unsigned sum = 0;
    for (const std::uint8_t b : bytes)
        sum += b;
    return static_cast<std::uint8_t>(sum);
}

// The two must be different vectors, as insert can't take its range from the vector it grows.
void Append(Bytes& to, const Bytes& from)
{
    to.insert(to.end(), from.begin(), from.end());
}

// Fills up with blanks, but also cuts a text longer than length.
Bytes Padded(const std::string& text, std::size_t length)
{
    Bytes b(text.begin(), text.end());
    b.resize(length, ' ');
    return b;
}

}  // namespace

Firmware_Image_Builder::Firmware_Image_Builder(char device)
{
    file_.push_back(static_cast<std::uint8_t>(device));
}

// The key moves on by itself, whatever the data, so the same XOR run restores the plain bytes.
// With check 0x03, {0x01, 0x02} meets the keys 0xA6 and 0x79 and becomes {0xA7, 0x7B}.
Bytes Firmware_Image_Builder::Scramble(std::uint8_t check, const Bytes& plain)
{
    Bytes stored;
    unsigned key = check ^ 0xA5u;
    for (const std::uint8_t p : plain) {
        stored.push_back(static_cast<std::uint8_t>(p ^ key));
        key = (key * 5 + 0x3B) & 0xFF;
    }
    return stored;
}

// The size shares its byte with the 0xF0 mark, so data may have at most 15 bytes; 4 bytes give
// 0xF4 and an expected length of 7.
Firmware_Image_Builder& Firmware_Image_Builder::Short(const Bytes& data)
{
    file_.push_back(static_cast<std::uint8_t>(0xF0 | data.size()));
    Append(file_, data);
    last_sum_at_ = file_.size();
    file_.push_back(Sum(data));
    expected_.push_back({0x80, static_cast<std::uint8_t>(data.size() + 3), data});
    return *this;
}

// The size byte counts the data alone, while the sum covers the two address bytes too. The long
// form writes 0x60 in place of the size.
Firmware_Image_Builder& Firmware_Image_Builder::Addressed(std::uint8_t a0, std::uint8_t a1, const Bytes& data,
                                                          bool long_form)
{
    file_.push_back(static_cast<std::uint8_t>(long_form ? 0x60 : data.size()));
    Bytes body{a0, a1};
    Append(body, data);
    Append(file_, body);
    last_sum_at_ = file_.size();
    file_.push_back(Sum(body));
    expected_.push_back({0x40, static_cast<std::uint8_t>(data.size() + 5), body});
    return *this;
}

Firmware_Image_Builder& Firmware_Image_Builder::Info(const std::string& name, const std::string& date,
                                                     const std::string& version, bool long_form)
{
    // Fixed columns: 15 + 1 + 10 + 2 = 28 bytes come before the version.
    Bytes data = Padded(name, 15);
    data.push_back(0);
    Append(data, Padded(date, 10));
    Append(data, {0, 0});
    Append(data, Bytes(version.begin(), version.end()));
    const std::uint8_t address = file_[0] == 'T' ? 0xFF : 0xE0;
    return Addressed(0, address, data, long_form);
}

Firmware_Image_Builder& Firmware_Image_Builder::Scrambled(const Bytes& plain, bool long_form)
{
    // plain needs at least two bytes, or this unsigned subtraction wraps. 18 bytes give 16, so the
    // header is 0x90 and the expected length 22.
    const std::size_t len = plain.size() - 2;
    file_.push_back(static_cast<std::uint8_t>(long_form ? 0xE0 : 0x80 | len));
    const std::uint8_t check = Sum(plain);
    last_sum_at_ = file_.size();
    file_.push_back(check);
    const Bytes stored = Scramble(check, plain);
    Append(file_, stored);
    // The check precedes the data in the file but follows it in the expected payload.
    Bytes payload = stored;
    payload.push_back(check);
    expected_.push_back({0xC0, static_cast<std::uint8_t>(len + 6), payload});
    return *this;
}

Firmware_Image_Builder& Firmware_Image_Builder::Raw(const Bytes& bytes)
{
    Append(file_, bytes);
    return *this;
}

Firmware_Image_Builder& Firmware_Image_Builder::Break_Last_Sum()
{
    // Adding one always changes the byte, as 0xFF wraps to 0. It needs a record written before;
    // bytes added by Raw don't move the position.
    file_[last_sum_at_] = static_cast<std::uint8_t>(file_[last_sum_at_] + 1);
    return *this;
}

QByteArray Firmware_Image_Builder::File() const
{
    return QByteArray(reinterpret_cast<const char*>(file_.data()), static_cast<qsizetype>(file_.size()));
}

}  // namespace loader_test
