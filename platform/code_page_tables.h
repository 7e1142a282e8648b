#pragma once
// Upper halves of the single-byte code pages; the lower half is ASCII in all.

#include <array>

namespace code_page_tables {

// Character of byte 0x80 + i at index i.
using Upper_Half = std::array<char16_t, 128>;

extern const Upper_Half Windows_1250;
extern const Upper_Half Windows_1251;
extern const Upper_Half Windows_1252;
extern const Upper_Half Windows_1253;
extern const Upper_Half Windows_1254;
extern const Upper_Half Windows_1255;
extern const Upper_Half Windows_1256;
extern const Upper_Half Windows_1257;
extern const Upper_Half Windows_874;

}  // namespace code_page_tables
