#pragma once
// Temperatures through the table file (the program's name with ".dat" in the
// work folder): 1024 signed 16-bit little-endian entries in tenths of a degree,
// indexed by the sensor's 10-bit code. Every lookup looks at the file (its
// inode, size and times) and reads it again when it changed, so replacing,
// rewriting or removing it takes effect at the next lookup; its loss is told once.

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

// The table file could be opened at the last lookup. Set at start-up.
extern bool Table_File_OK;

inline constexpr int Temperature_Table_Entries = 1024;
// A table file larger than the whole table is refused.
inline constexpr qint64 Temperature_Table_Max_Bytes = 2 * Temperature_Table_Entries;

// The entries of a table file's bytes (an odd last byte is ignored; at most 1024).
std::vector<std::int16_t> Temperature_Table_Parse(const QByteArray& bytes);

// Pure lookups on a table. Entry of the 10-bit code, 0 past the table's end.
int Temperature_Of_Code(const std::vector<std::int16_t>& table, std::uint8_t hi, std::uint8_t lo);
// The code of whole degrees: walking up from index 0 while the distance to
// degrees x 10 does not grow (ties move on); the first local minimum. A short
// table is walked to its last entry; an empty one gives 0.
int Temperature_Code_Of(const std::vector<std::int16_t>& table, int degrees);

// Reads the table file (a regular file of at most Temperature_Table_Max_Bytes;
// anything else counts as missing), keeping Table_File_OK and the temperature controls in
// step with it: the first failure after a success warns once (without
// blocking the exchange) and hides the controls, the next success shows them.
std::optional<std::vector<std::int16_t>> Temperature_Table_Read();

// The whole degrees the decoder can give for a code of the table file, a
// degree to spare either side; none without a readable, non-empty table.
// Quiet: nothing is told and Table_File_OK stays as it is.
std::optional<std::pair<int, int>> Temperature_Table_Degrees();

// Tenths of a degree; 0 without a table.
int Decode_Temperature(std::uint8_t hi, std::uint8_t lo);
// Whole degrees to a table code; without a table hi and lo stay as they are.
void Encode_Temperature(int degrees, std::uint8_t& hi, std::uint8_t& lo);

// The warning's text: the table file's name, "file not found" (or, when
// something by its name could not be read, that it cannot be read),
// "Temperature ERROR".
QString Temperature_Warning_Text();

// Table_File_OK back to its start value (true).
void Temperature_Table_Reset();
