/*
 * Converts oscilloscope samples to and from their 16 bytes, appends blocks of words to a record
 * file and reads samples back by position. Bytes are put together by shifts, so the layout does
 * not depend on the machine's byte order. A reader is opened, positioned with Seek and then read
 * forward; its ended_ flag stops further reads until the next Seek, Open or Close.
 */
#include "tools/osc_record_file.h"

#include "platform/regular_file.h"

// Wraps instead of limiting: 70000 becomes 70000 - 65536 = 4464.
std::int16_t OSC_Low_16(std::int32_t value)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) & 0xFFFFu));
}

QByteArray OSC_Sample_Encode(const OSC_Sample& sample)
{
    QByteArray bytes(OSC_Sample_Bytes, Qt::Uninitialized);
    for (int i = 0; i < OSC_Sample_Words; ++i) {
        const auto w = static_cast<std::uint16_t>(sample[static_cast<std::size_t>(i)]);
        bytes[2 * i] = static_cast<char>(w & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(w >> 8);
    }
    return bytes;
}

OSC_Sample OSC_Sample_Decode(const char* bytes)
{
    OSC_Sample sample{};
    for (int i = 0; i < OSC_Sample_Words; ++i) {
        // Through uint8_t first, since a byte of 0x80 or more in a signed char would spread its
        // sign into the high byte.
        const auto lo = static_cast<std::uint8_t>(bytes[2 * i]);
        const auto hi = static_cast<std::uint8_t>(bytes[2 * i + 1]);
        sample[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(static_cast<std::uint16_t>(lo | (hi << 8)));
    }
    return sample;
}

std::int64_t OSC_Samples_In(std::int64_t size_bytes)
{
    return size_bytes > 0 ? size_bytes / OSC_Sample_Bytes : 0;
}

OSC_Append_Result OSC_Record_Append(const QString& path, const std::int16_t* words, int count, QString& error)
{
    // Only a regular file at the path itself: a FIFO would block the program
    // (and a reader that goes would end it), a device would swallow the record.
    QFile file;
    if (!Append_Regular_File(path, file, &error))
        return OSC_Append_Result::Failed;
    const std::int64_t size = file.size();
    // Checked before the block is added, so the last accepted block may carry the file past the
    // limit.
    if (size / 2 >= OSC_Record_Max_Records)
        return OSC_Append_Result::Full;
    // A size of 37 leaves 5 bytes over and gets 11 zeros, up to 48.
    const auto partial = static_cast<int>(size % OSC_Sample_Bytes);
    QByteArray bytes(partial ? OSC_Sample_Bytes - partial : 0, '\0');
    bytes.reserve(bytes.size() + 2 * count);
    for (int i = 0; i < count; ++i) {
        const auto w = static_cast<std::uint16_t>(words[i]);
        bytes.append(static_cast<char>(w & 0xFF)).append(static_cast<char>(w >> 8));
    }
    // QFile buffers its writes, so a full disk may show only at the flush.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return OSC_Append_Result::Failed;
    }
    return OSC_Append_Result::Written;
}

bool OSC_Record_Reader::Open(const QString& path, QString* error)
{
    Close();
    const File_Read opened = Open_Regular_File(path, OSC_Record_Max_Bytes, file_);
    if (error)
        *error = opened.error;
    return opened.Ok();
}

std::int64_t OSC_Record_Reader::Sample_Count() const
{
    return file_.isOpen() ? OSC_Samples_In(file_.size()) : 0;
}

bool OSC_Record_Reader::Seek(std::int64_t sample)
{
    // A sample equal to Sample_Count() already fails.
    ended_ = !file_.isOpen() || sample < 0 || sample >= Sample_Count() || !file_.seek(sample * OSC_Sample_Bytes);
    return !ended_;
}

std::optional<OSC_Sample> OSC_Record_Reader::Read()
{
    if (ended_ || !file_.isOpen())
        return std::nullopt;
    char bytes[OSC_Sample_Bytes];
    // A partial sample at the tail counts as the end.
    if (file_.read(bytes, OSC_Sample_Bytes) != OSC_Sample_Bytes) {
        ended_ = true;
        return std::nullopt;
    }
    return OSC_Sample_Decode(bytes);
}

void OSC_Record_Reader::Close()
{
    if (file_.isOpen())
        file_.close();
    ended_ = false;
}
