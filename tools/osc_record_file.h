#pragma once
// Oscilloscope record files (".osc"): no header, a run of 16-byte samples,
// each eight signed little-endian 16-bit words in file order: engine speed,
// gas time, petrol time, vaporizer temperature, gas temperature, differential
// pressure, lambda, manifold pressure. Other installations read these files,
// so the layout never changes.

#include <QFile>
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

inline constexpr int OSC_Sample_Words = 8;
inline constexpr int OSC_Sample_Bytes = 2 * OSC_Sample_Words;
inline constexpr int OSC_Record_Block = 800;  // 100 samples
// A file that holds this many 2-byte records takes no more.
inline constexpr std::int64_t OSC_Record_Max_Records = 0x7FFFFFF0;
// The largest file the writer can leave (a full one with its last block); a
// larger one is no record file and is not read.
inline constexpr std::int64_t OSC_Record_Max_Bytes = 2 * OSC_Record_Max_Records + 2 * OSC_Record_Block + OSC_Sample_Bytes;

// Word positions in a sample.
enum OSC_File_Word : int {
    OSC_Word_RPM,
    OSC_Word_Gas,
    OSC_Word_Petrol,
    OSC_Word_TempVap,
    OSC_Word_TempGas,
    OSC_Word_Differential,
    OSC_Word_Liambda,
    OSC_Word_Collector,
};

using OSC_Sample = std::array<std::int16_t, OSC_Sample_Words>;

// The low 16 bits of a value, as the file keeps it.
std::int16_t OSC_Low_16(std::int32_t value);
// One sample as its 16 bytes, and back (bytes points at 16 readable bytes).
QByteArray OSC_Sample_Encode(const OSC_Sample& sample);
OSC_Sample OSC_Sample_Decode(const char* bytes);

enum class OSC_Append_Result { Written, Full, Failed };

// Appends the words to the file (created when missing; never truncated). A file
// whose size is not a whole number of samples (an interrupted copy, a foreign
// tool) first gets zeros up to the next sample, so every new sample stays
// aligned. Only a regular file at path itself is written: a link, FIFO or
// device there fails at once (frame/regular_file.h). error gets the reason of
// a failure.
OSC_Append_Result OSC_Record_Append(const QString& path, const std::int16_t* words, int count, QString& error);

// Whole samples in a file of size bytes.
std::int64_t OSC_Samples_In(std::int64_t size_bytes);

// Reads samples of one file from a position on. A file that went away or got
// shorter since it was chosen simply ends: every read after its end gives nothing.
class OSC_Record_Reader {
public:
    // False when the file cannot be opened or is no regular file of at most
    // OSC_Record_Max_Bytes (links followed); error then says why.
    bool Open(const QString& path, QString* error = nullptr);
    bool Is_Open() const { return file_.isOpen(); }
    std::int64_t Sample_Count() const;
    // Positions at a sample; false (and ended) past the end of the file.
    bool Seek(std::int64_t sample);
    // The next whole sample; nothing once the file has ended.
    std::optional<OSC_Sample> Read();
    void Close();

private:
    QFile file_;
    bool ended_ = false;
};
