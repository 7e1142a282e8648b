#pragma once
// The oscilloscope record stream: while recording, every live-data answer adds
// one sample of eight 16-bit values; each 100 samples go to the record file
// (no header, little-endian words), appended.

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int OSC_Sample_Words = 8;
inline constexpr int OSC_Record_Block = 800;  // 100 samples
// A file that holds this many 2-byte records takes no more.
inline constexpr std::int64_t OSC_Record_Max_Records = 0x7FFFFFF0;

extern std::array<std::int16_t, OSC_Record_Block> OSC_Record_Buf;
extern int OSC_Record_Count;

enum class OSC_Append_Result { Written, Full, Failed };

// Appends the words to the file (created when missing; never truncated).
// error gets the reason of a failure.
OSC_Append_Result OSC_Record_Append(const QString& path, const std::int16_t* words, int count, QString& error);

// One sample of the live values while the oscilloscope records; a full block
// goes to Settings->OSC_File_Path / OSC_File_Name. A failing write is reported
// once until a write succeeds again; the exchange goes on either way.
void OSC_Record_Sample();

// The record buffer emptied and its count 0.
void OSC_Record_Reset();
