#pragma once

// Bytes read from the ECU, kept beside the record. Most displays lose
// something of the wire value (pressures in tenths, percents of 1.28 steps,
// periods as rpm, 10-bit codes in 16-bit words, slope bytes that are not
// shown at all), so a value read and sent back unchanged would change in the
// ECU. Each byte is kept under a slot (the parameter encoders use one per
// encoder and byte) with the values it was read as: the record's values the
// encoder makes that byte of. While those are unchanged, the byte read goes
// back; a real edit encodes anew.

#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

void Keep_Read_Byte(int slot, std::uint8_t b, const QStringList& read_as);
void Drop_Read_Byte(int slot);
// The byte kept under slot, while the values are still what it was read as.
std::optional<std::uint8_t> Read_Byte_For(int slot, const QStringList& now);
// A new ECU or record: every kept byte goes.
void Forget_Read_Bytes();
// Whether any byte is kept.
bool Read_Bytes_Kept();

// Every byte kept now, to put back later: a run that overwrites the record
// and then gives the ECU back what it found gives back the same bytes.
struct Read_Bytes_Held;
std::shared_ptr<const Read_Bytes_Held> Read_Bytes_Hold();
// The bytes held replace what is kept (nothing held: nothing is kept).
void Read_Bytes_Put_Back(const std::shared_ptr<const Read_Bytes_Held>& held);
