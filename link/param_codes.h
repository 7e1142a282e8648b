#pragma once
// Parameter codes: the one-byte names of the ECU's parameters on the wire.
// 'A'..'_' and 0x80..0xA7 are configuration values, 'a'..'r' and 'v'..'~' the
// calibration curve (a slope, gas and petrol code per point), 's'..'u' the
// per-cylinder injection factors. The same code selects the encoder, the
// decoder and the page controls of its value.
//
// The ordered code lists fix the layout of the script family's blocks: the
// '$' answer carries one byte pair per list code, and the block writes carry
// one (code, byte 2, byte 3) triple per list code.

#include <cstdint>
#include <vector>

// The list being built, decoded or packed; one list at a time.
inline constexpr int Param_List_Size = 100;
extern std::uint8_t Param_List[Param_List_Size];
extern std::uint8_t Param_Count;
// Read position in Receiv_Buf while the script family's '$' answer is decoded.
extern std::uint8_t Receiv_Pos;
// Length of the next block-write frame, announced by the '1' frame.
extern std::uint8_t Block_Quantity;

// Triples that fit one block frame: 3 x 84 + 3 = 255 bytes.
inline constexpr int Block_Triples_Max = 84;
// The car-name block: class, '-', 8 characters, sum.
inline constexpr std::uint8_t Car_Name_Block_Len = 11;
// Length of a block frame of n triples.
int Block_Frame_Len(int n);

inline constexpr std::uint8_t Code_Car_ID = '_';

bool Is_CFG_Code(std::uint8_t code);
bool Is_CLB_Code(std::uint8_t code);
bool Is_Cyl_Code(std::uint8_t code);

// Codes of curve point i (0..8).
std::uint8_t CLB_Slope_Code(int point);
std::uint8_t CLB_Gas_Code(int point);
std::uint8_t CLB_Petrol_Code(int point);
// What a calibration code names: its point and which of the three values.
enum class CLB_Value { None, Slope, Gas, Petrol };
struct CLB_Code_Meaning {
    CLB_Value Value = CLB_Value::None;
    int Point = -1;
};
CLB_Code_Meaning CLB_Code_Of(std::uint8_t code);

// The lists as pure functions.
// Configuration list of a firmware: empty below 2.00 and from 9.00.
std::vector<std::uint8_t> CFG_Param_Codes(int ecu_version);
// Calibration list: six points when the last point is 5, else nine; then '_'.
std::vector<std::uint8_t> CLB_Param_Codes(int clb_last_point);
// Per-cylinder list: 's', 't', 'u' above four cylinders, then '_'.
std::vector<std::uint8_t> Cyl_Param_Codes(int inject_num);
// States of the page controls that decide what travels with a changed code.
struct Change_List_Gates {
    bool GP_TempVap = false;          // Label_CFG_GP_TempVap enabled
    bool Inject_Auto = false;         // Label_CFG_Inject_Auto enabled
    bool GP_RPM_Petrol_Idle = false;  // CheckBox_CFG_GP_RPM_Petrol_Idle enabled
};
// The changed code, the codes that travel with it, then '_'.
std::vector<std::uint8_t> Change_Param_Codes(std::uint8_t code, const Change_List_Gates& gates);

// Param_List := codes (never more than it holds).
void Set_Param_List(const std::vector<std::uint8_t>& codes);
std::vector<std::uint8_t> Current_Param_List();

// The lists for the current firmware, curve and cylinders into Param_List.
void Build_CFG_Param_List();
void Build_CLB_Param_List();
void Build_Cyl_Param_List();
// Build the list, then Block_Quantity := 3 x Param_Count + 3.
void Prepare_CFG_Block();
void Prepare_CLB_Block();
void Prepare_Cyl_Block();
void Set_Car_Name_Quantity();
