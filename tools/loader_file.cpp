/*
 * Turns the raw bytes of a firmware file into a verdict and a list of record positions and shapes,
 * from which the transfer later cuts its frames. The check walks the file once: each header byte
 * gives a shape, the shape gives the place of the sum and of the next header, and scrambled
 * records are decoded into a scratch buffer just to be summed. Name, date and version are picked
 * up on the way from the info record. Nothing is kept between calls.
 */
#include "tools/loader_file.h"

namespace {

constexpr int Long_Addressed_Len = 32;
constexpr int Long_Scrambled_Len_P = 64;
constexpr int Long_Scrambled_Len_T = 96;

bool Is_Digit(std::uint8_t c)
{
    return c >= '0' && c <= '9';
}

// "d.dd" gives d*100 + dd; anything else nothing.
std::optional<int> Version_Of(const std::uint8_t* v)
{
    // Reads four bytes, so the caller makes sure they exist. "2.35" gives 235.
    if (!Is_Digit(v[0]) || v[1] != '.' || !Is_Digit(v[2]) || !Is_Digit(v[3]))
        return std::nullopt;
    return (v[0] - '0') * 100 + (v[2] - '0') * 10 + (v[3] - '0');
}

Firmware_Check Malformed(std::uint8_t device)
{
    // Starts from a fresh result, so records and info fields gathered before the damage are
    // dropped; the verdict is already Malformed by default.
    Firmware_Check c;
    c.Device_Type = device;
    return c;
}

QString Field_Text(const std::uint8_t* bytes, int count)
{
    return QString::fromLatin1(reinterpret_cast<const char*>(bytes), count);
}

}  // namespace

std::uint8_t Byte_Sum(const std::uint8_t* bytes, int count)
{
    std::uint8_t sum = 0;
    for (int i = 0; i < count; ++i)
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return sum;
}

std::optional<std::uint8_t> Info_Address_Of(std::uint8_t device)
{
    if (device == Device_Letter_P)
        return 0xE0;
    if (device == Device_Letter_T)
        return 0xFF;
    return std::nullopt;
}

std::optional<Record_Shape> Record_Shape_Of(std::uint8_t header, std::uint8_t device)
{
    Record_Shape s;
    // Tested before the long form, because 0xF0..0xFF also have both 0x60 bits set and would
    // otherwise be taken for long scrambled records.
    if (header >= 0xF0) {
        s.Class = Record_Class_Short;
        s.Len = header & 0x0F;
        s.Sent_Bytes = s.Len;
        s.File_Bytes = s.Len + 1;
        s.Frame_Len = static_cast<std::uint8_t>(s.Len + 3);
        return s;
    }
    const bool long_form = (header & 0x60) == 0x60;
    const bool known = device == Device_Letter_P || device == Device_Letter_T;
    if (long_form && !known)
        return std::nullopt;
    if ((header & 0x80) == 0) {
        s.Class = Record_Class_Addressed;
        s.Len = long_form ? Long_Addressed_Len : header & 0x7F;
        s.Sent_Bytes = s.Len + 2;
        s.File_Bytes = s.Len + 3;
        // Two leading frame bytes, the L + 2 record bytes and the frame's sum: header 0x10 has L =
        // 16 and gives a frame of 21 bytes.
        s.Frame_Len = static_cast<std::uint8_t>(s.Len + 5);
        return s;
    }
    s.Class = Record_Class_Scrambled;
    s.Len = long_form ? (device == Device_Letter_P ? Long_Scrambled_Len_P : Long_Scrambled_Len_T) : header & 0x7F;
    s.Sent_Bytes = s.Len + 2;
    s.File_Bytes = s.Len + 3;
    // One more than for an addressed record, because the check byte travels too. Header 0x85 has L
    // = 5: 7 stored bytes, 8 bytes after the header in the file, 11 in the frame.
    s.Frame_Len = static_cast<std::uint8_t>(s.Len + 6);
    return s;
}

void Descramble_Record(std::uint8_t check, const std::uint8_t* stored, int count, std::uint8_t* plain)
{
    // A check byte of 0xA5 makes the first key 0, so the first byte is stored plain; the next keys
    // are 0x3B and 0x62.
    std::uint8_t key = check ^ 0xA5;
    for (int i = 0; i < count; ++i) {
        plain[i] = stored[i] ^ key;
        key = static_cast<std::uint8_t>(key * 5 + 0x3B);
    }
}

Firmware_Check Check_Firmware_Bytes(const QByteArray& file, std::uint8_t loader_device)
{
    Firmware_Check c;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(file.constData());
    const int size = static_cast<int>(file.size());
    if (size < 2)
        return c;  // no device letter, or no record
    c.Device_Type = bytes[0];
    const std::optional<std::uint8_t> info_address = Info_Address_Of(c.Device_Type);

    // Structure and sums, by the file's own letter. A sum error is kept
    // aside: a later record cut short still makes the file malformed.
    std::optional<int> first_bad_sum;
    std::vector<std::uint8_t> plain;
    for (int pos = 1; pos < size;) {
        const std::optional<Record_Shape> shape = Record_Shape_Of(bytes[pos], c.Device_Type);
        // A record may end exactly at the last byte of the file. This bound is what makes the
        // reads from body below stay inside the buffer.
        if (!shape || pos + 1 + shape->File_Bytes > size)
            return Malformed(c.Device_Type);
        const std::uint8_t* body = bytes + pos + 1;
        std::uint8_t sum = 0;
        std::uint8_t expected = 0;
        if (shape->Class == Record_Class_Scrambled) {
            expected = body[0];
            plain.resize(static_cast<std::size_t>(shape->Sent_Bytes));
            Descramble_Record(expected, body + 1, shape->Sent_Bytes, plain.data());
            sum = Byte_Sum(plain.data(), shape->Sent_Bytes);
        } else {
            sum = Byte_Sum(body, shape->Sent_Bytes);
            expected = body[shape->Sent_Bytes];
        }
        if (shape->Class == Record_Class_Addressed && info_address && body[0] == 0 && body[1] == *info_address) {
            // The fields take 15 + 1 + 10 + 2 + 4 = 32 bytes, exactly the length of a long
            // addressed record; a shorter info record would have its version read from beyond its
            // data.
            if (shape->Len < Info_Data_Len)
                return Malformed(c.Device_Type);
            const std::uint8_t* data = body + 2;
            const std::uint8_t* version = data + Info_Name_Len + 1 + Info_Date_Len + 2;
            const std::optional<int> number = Version_Of(version);
            if (!number)
                return Malformed(c.Device_Type);
            c.Info_Name = Field_Text(data, Info_Name_Len);
            c.Info_Date = Field_Text(data + Info_Name_Len + 1, Info_Date_Len);
            c.Info_Version = Field_Text(version, Info_Version_Len);
            // A later info record overwrites the fields of an earlier one.
            c.File_Version = *number;
        }
        if (sum != expected && !first_bad_sum)
            first_bad_sum = pos;
        c.Records.push_back({pos, *shape});
        pos += 1 + shape->File_Bytes;
    }

    // Another device letter outranks a bad sum: the result then leaves Sum_Error false, though the
    // records and info fields are filled in.
    c.Type_Match = c.Device_Type == loader_device;
    if (!c.Type_Match) {
        c.Verdict = Firmware_Verdict::Type_Mismatch;
        return c;
    }
    c.Sum_Error = first_bad_sum.has_value();
    c.Verdict = c.Sum_Error ? Firmware_Verdict::Sum_Error : Firmware_Verdict::Good;
    return c;
}

File_Read Read_Firmware_File(const QString& path)
{
    return Read_Regular_File(path, Firmware_File_Max_Bytes);
}
