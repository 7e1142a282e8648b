#pragma once
// The oscilloscope record stream: while recording, every live-data answer adds
// one sample of eight 16-bit values; each 100 samples go to the record file
// (no header, little-endian words), appended.

#include <QString>
#include <array>
#include <cstdint>

#include "tools/osc_record_file.h"

extern std::array<std::int16_t, OSC_Record_Block> OSC_Record_Buf;
extern int OSC_Record_Count;

// One sample of the live values while the oscilloscope records; a full block
// goes to Settings->OSC_File_Path / OSC_File_Name. A failing write is reported
// once until a write succeeds again; the exchange goes on either way.
void OSC_Record_Sample();

// The folder the record file dialogs open in: the one last chosen while it is
// there, else the record folder under the work folder, made when missing
// (the user is told when it cannot be made).
QString OSC_Dialog_Folder();

// The record buffer emptied and its count 0.
void OSC_Record_Reset();
