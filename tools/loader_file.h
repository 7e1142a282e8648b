#pragma once
// Firmware files for the ECU's boot loader: the device letter, then records
// up to the last byte. Read whole into memory and checked before anything is
// sent; the transfer sends the checked bytes, never the file read again.
//
// Record header byte H:
//   0xF0..0xFF  short record (class 0x80): N = H & 0x0F data bytes, sum byte
//   0x00..0x7F  addressed record (class 0x40): 2 address bytes, L data bytes, sum byte
//   0x80..0xEF  scrambled record (class 0xC0): check byte, L + 2 stored bytes
// with L = H & 0x7F, except that (H & 0x60) == 0x60 means 32 bytes for
// class 0x40 and 64 ('P') or 96 ('T') for class 0xC0; other letters do not
// define those headers.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/regular_file.h"

inline constexpr std::uint8_t Record_Class_Addressed = 0x40;
inline constexpr std::uint8_t Record_Class_Short = 0x80;
inline constexpr std::uint8_t Record_Class_Scrambled = 0xC0;

inline constexpr std::uint8_t Device_Letter_P = 'P';
inline constexpr std::uint8_t Device_Letter_T = 'T';

// What one header byte means for a device letter.
struct Record_Shape {
    std::uint8_t Class = 0;
    int Len = 0;            // N (class 0x80) or L
    int Sent_Bytes = 0;     // bytes of the record in its data frame before any check byte: N, or L + 2
    int File_Bytes = 0;     // bytes after the header byte in the file
    std::uint8_t Frame_Len = 0;  // D: the whole data frame, sum included
};
// Nothing for a header whose length the letter does not define.
std::optional<Record_Shape> Record_Shape_Of(std::uint8_t header, std::uint8_t device);

// One record of a checked file.
struct Firmware_Record {
    int Pos = 0;  // file position of its header byte
    Record_Shape Shape;
};

enum class Firmware_Verdict {
    Good,
    Malformed,      // not a whole firmware file: refused as "Error in file"
    Type_Mismatch,  // another device letter than the boot loader's
    Sum_Error,      // a record's sum differs
};

struct Firmware_Check {
    Firmware_Verdict Verdict = Firmware_Verdict::Malformed;
    std::uint8_t Device_Type = 0;  // the file's first byte
    bool Type_Match = false;
    bool Sum_Error = false;
    // From the info record; empty and 0 without one.
    QString Info_Name;
    QString Info_Date;
    QString Info_Version;
    int File_Version = 0;
    std::vector<Firmware_Record> Records;
};

// Data bytes of the info record: name, 1 byte, date, 2 bytes, version "d.dd".
inline constexpr int Info_Name_Len = 15;
inline constexpr int Info_Date_Len = 10;
inline constexpr int Info_Version_Len = 4;
inline constexpr int Info_Data_Len = Info_Name_Len + 1 + Info_Date_Len + 2 + Info_Version_Len;

// The second address byte of the info record for a letter; nothing for others.
std::optional<std::uint8_t> Info_Address_Of(std::uint8_t device);

// Far more than any boot loader's memory: a larger file is no firmware file.
inline constexpr qint64 Firmware_File_Max_Bytes = 4 * 1024 * 1024;

// The whole firmware file at path, when it is a regular file (links followed)
// of at most Firmware_File_Max_Bytes; a FIFO or a device is refused at once.
File_Read Read_Firmware_File(const QString& path);

// Checks a whole file against the boot loader's device letter. The structure
// is checked by the file's own letter first, so a damaged file is always
// "malformed", whatever letter the boot loader has.
Firmware_Check Check_Firmware_Bytes(const QByteArray& file, std::uint8_t loader_device);

// The plain bytes of a scrambled record. The stored bytes are the plain ones
// XOR-ed with a key stream seeded by the record's check byte:
//   k0 = check XOR 0xA5,  k(i+1) = k(i) * 5 + 0x3B  (mod 256),  plain(i) = stored(i) XOR k(i).
// A sound record's plain bytes sum (mod 256) to its check byte. Only the file
// check uses this; the frames carry the stored bytes.
void Descramble_Record(std::uint8_t check, const std::uint8_t* stored, int count, std::uint8_t* plain);

// 8-bit sum of count bytes.
std::uint8_t Byte_Sum(const std::uint8_t* bytes, int count);
