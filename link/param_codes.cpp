/*
 * Builds the ordered lists of one-byte codes that lay out the ECU's parameter blocks, and
 * translates between calibration codes and curve points. The functions ending in Param_Codes work
 * out a list from their arguments; the Build functions copy one into Param_List and Param_Count,
 * and the Prepare functions also set Block_Quantity to the length of the block frame. Param_List
 * is shared, so each build replaces the list before it. Positions carry meaning: moving or
 * inserting a code shifts every value behind it.
 */
#include "link/param_codes.h"

#include <algorithm>
#include <initializer_list>
#include <utility>
#include <vector>

#include "record/configuration_record.h"
#include "link/firmware_versions.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "platform/state_reset.h"

std::uint8_t Param_List[Param_List_Size] = {};
std::uint8_t Param_Count = 0;
std::uint8_t Receiv_Pos = 0;
std::uint8_t Block_Quantity = 0;

namespace {

using Band = std::pair<int, int>;

// Both ends of a band belong to it: {258, 300} takes 300, while 301 needs another band.
bool In_Bands(int version, std::initializer_list<Band> bands)
{
    return std::any_of(bands.begin(), bands.end(),
                       [version](const Band& b) { return version >= b.first && version <= b.second; });
}

// The configuration list every firmware of 2.00 .. 8.99 starts with.
const std::uint8_t CFG_Base_Codes[] = {
    '_',  'Z',  'A',  'B',  'C',  'R',  '\\', 'D',  'E',  0x82, 0x83, 0x80, 0x81, 'O',  '[',  0x84, 0x85,
    'S',  'T',  'U',  'V',  'W',  'X',  'F',  'G',  'Y',  'H',  'I',  'J',  0x86, 0x87, 0x88, 0x89, 0x8A,
    0x8B, 0x8C, 0x8D, 0x8E, 0x8F, 0x90, 0x91, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99};

// The two lists only refer to their elements, which live as long as the CFG_Groups table they are
// written in. A group built inside a function must not outlive it.
struct CFG_Group {
    std::initializer_list<std::uint8_t> Codes;
    std::initializer_list<Band> Bands;
};

// Appended in this order, each when the firmware lies in one of its bands.
const CFG_Group CFG_Groups[] = {
    {{0x9B}, {{241, 399}, {420, 499}, {520, 599}, {620, 799}, {820, 899}}},
    {{0x9C}, {{243, 399}, {423, 499}, {523, 599}, {623, 799}, {823, 899}}},
    {{0x9D}, {{246, 399}, {426, 499}, {526, 599}, {626, 799}, {826, 899}}},
    {{0x9E}, {{247, 399}, {427, 499}, {527, 599}, {627, 799}, {827, 899}}},
    {{0x9F}, {{253, 399}, {438, 499}, {538, 599}, {638, 799}, {838, 899}}},
    {{'K'}, {{441, 499}, {541, 599}, {641, 799}, {841, 899}}},
    {{0xA0, 0xA1, 0xA2, 0xA3}, {{446, 499}, {546, 599}, {646, 799}, {846, 899}}},
    {{0xA4}, {{258, 300}, {304, 399}, {448, 499}, {548, 599}, {648, 799}, {848, 899}}},
    {{0xA5, 0xA6, 0xA7}, {{450, 499}, {550, 599}, {650, 799}, {850, 899}}},
};

// Capping at 84 triples keeps the length within one byte. Firmware 240 matches no group, so its 49
// base codes give 3 x 49 + 3 = 150; an empty list gives 3.
void Prepare(const std::vector<std::uint8_t>& codes)
{
    Set_Param_List(codes);
    Block_Quantity = static_cast<std::uint8_t>(Block_Frame_Len(std::min<int>(Param_Count, Block_Triples_Max)));
}

}  // namespace

int Block_Frame_Len(int n)
{
    return 3 * n + 3;
}

// Tells the kind of code only; whether a given firmware has the parameter is decided by
// CFG_Param_Codes. '_' is the upper end of the first range, so the car ID counts as a
// configuration code.
bool Is_CFG_Code(std::uint8_t code)
{
    return (code >= 'A' && code <= '_') || (code >= 0x80 && code <= 0xA7);
}

bool Is_CLB_Code(std::uint8_t code)
{
    return CLB_Code_Of(code).Value != CLB_Value::None;
}

bool Is_Cyl_Code(std::uint8_t code)
{
    return code >= 's' && code <= 'u';
}

// Each point takes three codes in a row: slope, gas, petrol. Point 5 ends at 'r', and as 's' to
// 'u' are the cylinder factors, point 6 goes on at 'v' and point 8 takes '|', '}' and '~'. The
// point must lie within 0..8.
std::uint8_t CLB_Slope_Code(int point)
{
    return static_cast<std::uint8_t>(point < 6 ? 'a' + 3 * point : 'v' + 3 * (point - 6));
}

std::uint8_t CLB_Gas_Code(int point)
{
    return static_cast<std::uint8_t>(CLB_Slope_Code(point) + 1);
}

std::uint8_t CLB_Petrol_Code(int point)
{
    return static_cast<std::uint8_t>(CLB_Slope_Code(point) + 2);
}

// The inverse of the three functions above. 'z' is offset 4 from 'v': 4 % 3 = 1 names the gas
// value and 6 + 4 / 3 = 7 the point. Other codes give None and point -1.
CLB_Code_Meaning CLB_Code_Of(std::uint8_t code)
{
    int offset = -1;
    int first_point = 0;
    if (code >= 'a' && code <= 'r') {
        offset = code - 'a';
    } else if (code >= 'v' && code <= '~') {
        offset = code - 'v';
        first_point = 6;
    }
    if (offset < 0)
        return {};
    static constexpr CLB_Value values[] = {CLB_Value::Slope, CLB_Value::Gas, CLB_Value::Petrol};
    return {values[offset % 3], first_point + offset / 3};
}

std::vector<std::uint8_t> CFG_Param_Codes(int ecu_version)
{
    std::vector<std::uint8_t> codes;
    if (ecu_version < Firmware_Param_Lists_First || ecu_version > Firmware_Param_Lists_Last)
        return codes;
    codes.assign(std::begin(CFG_Base_Codes), std::end(CFG_Base_Codes));
    for (const CFG_Group& group : CFG_Groups)
        if (In_Bands(ecu_version, group.Bands))
            codes.insert(codes.end(), group.Codes.begin(), group.Codes.end());
    return codes;
}

// Only a last point of 5 leaves out the second range. The list then has 19 codes, otherwise 28.
std::vector<std::uint8_t> CLB_Param_Codes(int clb_last_point)
{
    std::vector<std::uint8_t> codes;
    for (std::uint8_t c = 'a'; c <= 'r'; ++c)
        codes.push_back(c);
    if (clb_last_point != 5)
        for (std::uint8_t c = 'v'; c <= '~'; ++c)
            codes.push_back(c);
    codes.push_back(Code_Car_ID);
    return codes;
}

std::vector<std::uint8_t> Cyl_Param_Codes(int inject_num)
{
    std::vector<std::uint8_t> codes{'s', 't'};
    if (inject_num > 4)
        codes.push_back('u');
    codes.push_back(Code_Car_ID);
    return codes;
}

// Companions are added one level deep: 0x9F brings '\\' but not the codes '\\' would bring by
// itself. Following them further would never end for pairs such as 'A' and 0x9C, which name each
// other.
std::vector<std::uint8_t> Change_Param_Codes(std::uint8_t code, const Change_List_Gates& gates)
{
    std::vector<std::uint8_t> codes{code};
    auto add = [&codes](std::initializer_list<std::uint8_t> more) { codes.insert(codes.end(), more); };
    auto add_range = [&codes](std::uint8_t first, std::uint8_t last) {
        for (int c = first; c <= last; ++c)
            codes.push_back(static_cast<std::uint8_t>(c));
    };
    switch (code) {
    case 'A':
        if (gates.GP_TempVap)
            add({0x9C});
        break;
    case 'F':
        add({'G', 'H', 'I', 'J'});
        if (gates.Inject_Auto)
            add({0x9D});
        break;
    case 'K':
        add({'L', 'M', ']', '^'});
        break;
    case 'O':
        add({'N'});
        break;
    case 'P':
        add({'Q'});
        break;
    case 'S':
        add({'T', 'U', 'V', 'W', 'X', 0x9A});
        break;
    case '\\':
        add({'R', 'Y'});
        add_range(0x8A, 0x91);
        add({0x96, 0x97});
        break;
    case ']':
        add({'^'});
        break;
    case 0x82:
        add({0x83});
        break;
    case 0x84:
        add({0x85});
        break;
    case 0x86:
        add({0x87, 0x88});
        break;
    case 0x89:
        add_range(0x8A, 0x91);
        break;
    case 0x92:
        add({0x93, 0x94});
        break;
    case 0x95:
        add({0x96, 0x97});
        break;
    case 0x9C:
        add({'A'});
        break;
    case 0x9F:
        add({'\\'});
        if (gates.GP_RPM_Petrol_Idle)
            add({'C', 0xA6});
        break;
    default:
        break;
    }
    codes.push_back(Code_Car_ID);
    return codes;
}

// Codes beyond the 100th are cut off without notice. Bytes behind Param_Count keep their old
// values, so readers must stop at the count.
void Set_Param_List(const std::vector<std::uint8_t>& codes)
{
    const int n = std::min<int>(static_cast<int>(codes.size()), Param_List_Size);
    std::copy_n(codes.begin(), n, Param_List);
    Param_Count = static_cast<std::uint8_t>(n);
}

// Returns a copy, which stays valid when the next build overwrites Param_List.
std::vector<std::uint8_t> Current_Param_List()
{
    return {Param_List, Param_List + Param_Count};
}

void Build_CFG_Param_List()
{
    Set_Param_List(CFG_Param_Codes(ECU_Version));
}

void Build_CLB_Param_List()
{
    Set_Param_List(CLB_Param_Codes(CLB_Last_Point));
}

namespace {

// The per-cylinder block as a write sends it now: a factor pair left out
// (Inject_Factor_Pairs_Left_Out) is not in it.
std::vector<std::uint8_t> Cyl_Codes_Sent()
{
    std::vector<std::uint8_t> codes = Cyl_Param_Codes(Configuration.Inject_Num);
    // Only codes from Inject_Factor_Code_First to 'u' can be dropped. Build_Cyl_Param_List and
    // Prepare_Cyl_Block both use this reduced list, so the frame length matches the codes in it.
    std::erase_if(codes, [](std::uint8_t code) {
        return code >= Inject_Factor_Code_First && code <= 'u' && !Inject_Factor_Code_Sent(code);
    });
    return codes;
}

}  // namespace

void Build_Cyl_Param_List()
{
    Set_Param_List(Cyl_Codes_Sent());
}

void Prepare_CFG_Block()
{
    Prepare(CFG_Param_Codes(ECU_Version));
}

void Prepare_CLB_Block()
{
    Prepare(CLB_Param_Codes(CLB_Last_Point));
}

void Prepare_Cyl_Block()
{
    Prepare(Cyl_Codes_Sent());
}

// The car-name block is not made of triples, so its length is fixed and Param_List is left alone.
void Set_Car_Name_Quantity()
{
    Block_Quantity = Car_Name_Block_Len;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/param_codes", Unit,
    Param_List, Param_Count, Receiv_Pos, Block_Quantity);
