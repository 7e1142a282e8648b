#pragma once
// The RPM-dependence grid in the car file, on the key/value store the caller
// has open (frame/key_file.h): "Cols_Number", "Rows_Number", "Cols_<n>" and
// "Rows_<n>" (n from 1), "Cell_<c>_<r>" (c, r from 0, column by column), each
// the text the grid shows.
//
// A value read from the ECU whose text does not pack back to the bytes read
// (2499 rpm is period 12001, but "2499" packs to 12004; a cell byte between
// two hundredths) also gets its bytes: "Cols_Period_<n>" (the period code) or
// "Cell_Byte_<c>_<r>". They count only while the text beside them is still the
// one they stand for, so a file edited elsewhere goes by its texts, and a
// reader that does not know them loses nothing but the exact bytes.

struct RPM_Depend_Grid;

// Writes the grid given; keys of a larger grid written before are removed.
void RPM_Depend_Write_Keys(const RPM_Depend_Grid& g);
// The default size, or the file's when it is one the grid can take (never on
// the small fixed grid); RPM_Depend_On; default texts; then every header and
// cell key inside the size that parses, held to what the ECU can take
// (0 .. 8000 rpm, 0.0 .. 25.5 ms, cells 0.00 .. 2.00), with its bytes when
// the file keeps them.
void RPM_Depend_Read_Keys();
