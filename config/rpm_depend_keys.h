#pragma once
// The RPM-dependence grid in the car file, on the key/value store the caller
// has open (frame/key_file.h): "Cols_Number", "Rows_Number", "Cols_<n>" and
// "Rows_<n>" (n from 1), "Cell_<c>_<r>" (c, r from 0, column by column).

// Writes the built grid; keys of a larger grid written before are removed.
void RPM_Depend_Write_Keys();
// The default size, or the file's when it is one the grid can take (never on
// the small fixed grid); RPM_Depend_On; default texts; then every header and
// cell key inside the size that parses, clamped to what the editor allows.
void RPM_Depend_Read_Keys();
