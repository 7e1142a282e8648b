#include "support/record_encoding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "link/firmware_gates.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "record/calibration_curve.h"

namespace test_support {

std::optional<Fake_ECU_Memory::Pair> Record_Pair(std::uint8_t code, std::uint8_t family)
{
    const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, family);
    if (!id)
        return std::nullopt;
    Encode_Context context = Current_Encode_Context(true);
    context.Inputs.Temperature_Table = context.Table ? &*context.Table : nullptr;
    Param_Triple t;
    if (Param_Encode(*id, context.Inputs, t) != Encode_Status::OK)
        return std::nullopt;
    return Fake_ECU_Memory::Pair{t.B2, t.B3};
}

void Seed_From_Record(Fake_ECU_Memory& memory, int version)
{
    const int saved = ECU_Version;
    ECU_Version = version;
    // An ECU whose firmware uses nine points holds nine rising ones. The
    // record may still hold six (a car file that names no firmware starts on
    // them), and points 6..8 would then reach the ECU as 0 us: the points
    // beyond carry on 1000 us apart at the last point's gas time.
    const auto petrol = CLB_Petrol_Point;
    const auto gas = CLB_Gas_Point;
    const auto slope = CLB_Slope;
    if (Gates_By_Version(version).CNG)
        for (int i = CLB_Last_Index() + 1; i < CLB_Points_Max; ++i) {
            const auto k = static_cast<std::size_t>(i);
            CLB_Petrol_Point[k] = CLB_Petrol_Point[k - 1] + 1000;
            CLB_Gas_Point[k] = CLB_Gas_Point[k - 1];
            CLB_Slope[k] = 0.0;
        }
    std::vector<std::uint8_t> codes;
    for (std::uint8_t c = 'A'; c <= '_'; ++c)
        codes.push_back(c);
    for (const std::uint8_t c : CFG_Param_Codes(version))
        codes.push_back(c);
    for (int point = 0; point < 9; ++point)
        for (int which = 0; which < 3; ++which)
            codes.push_back(Point_Code(point, which));
    for (const std::uint8_t c : {'s', 't', 'u'})
        codes.push_back(c);
    for (const std::uint8_t c : codes)
        if (const auto pair = Record_Pair(c, memory.Class()))
            memory.Set(c, *pair);
    CLB_Petrol_Point = petrol;
    CLB_Gas_Point = gas;
    CLB_Slope = slope;
    ECU_Version = saved;
}

Fake_ECU_Memory::Pair Off_Grid_Pair(std::uint8_t code, std::uint8_t family)
{
    using Pair = Fake_ECU_Memory::Pair;
    static const std::map<std::uint8_t, Pair> chosen = {
        {'A', {0x00, 0x79}},  {'B', {0x00, 0x51}},  {'C', {0x75, 0x31}},  {'D', {0x00, 0x87}},
        {'E', {0x0F, 0x09}},  {'F', {0x03, 0x06}},  {'G', {0x7D, 0x01}},  {'L', {0x41, 0x22}},
        {'M', {0x8A, 0x13}},  {'N', {0x0A, 0x31}},  {'P', {0x05, 0x7D}},  {'Q', {0x7F, 0x33}},
        {'R', {0x00, 0xA5}},  {'S', {0x0C, 0x05}},  {'T', {0x9F, 0x21}},  {'Z', {0x05, 0x24}},
        {'[', {0x01, 0x05}},  {'\\', {0x00, 0x44}}, {']', {0x00, 0x6D}},  {'^', {0x1A, 0x07}},
        {0x80, {0x04, 0x23}}, {0x81, {0x00, 0x37}}, {0x82, {0x15, 0x7D}}, {0x89, {0x00, 0x6C}},
        {0x8A, {0x8A, 0x11}}, {0x92, {0x00, 0x9B}}, {0x95, {0x00, 0x7B}}, {0x98, {0x01, 0x33}},
        {0x99, {0x7F, 0x2A}}, {0x9B, {0x27, 0x11}}, {0x9C, {0x01, 0x05}}, {0x9E, {0x00, 0xC9}},
        {0x9F, {0x00, 0xF0}}, {0xA3, {0x32, 0x7F}}, {0xA4, {0x02, 0x81}}, {0xA5, {0x02, 0x1A}},
        {0xA6, {0x2B, 0x1D}}, {0xA7, {0x14, 0x3F}}, {'s', {0x7F, 0x81}},  {'t', {0x80, 0x85}},
        {'u', {0x7D, 0x83}},
    };
    if (code == 'K')
        return family == Class_Chain ? Pair{0x0A, 0x05} : Pair{0x00, 0x1F};
    if (code == 'O')
        return family == Class_Chain ? Pair{0x28, 0x64} : Pair{0x64, 0x07};
    if (const auto it = chosen.find(code); it != chosen.end())
        return it->second;
    // Petrol times rise from point to point, as an ECU's curve does (the
    // program refuses to send one that does not); points 2 and 4 carry the idle mark.
    if (const CLB_Code_Meaning clb = CLB_Code_Of(code); clb.Value == CLB_Value::Petrol) {
        const int high = 0x0B + 4 * clb.Point;
        const bool idle = clb.Point == 2 || clb.Point == 4;
        return {static_cast<std::uint8_t>((idle ? 0x80 : 0) | high), static_cast<std::uint8_t>(code * 29 + (idle ? 0 : 3))};
    }
    return {static_cast<std::uint8_t>(0x0B + code % 23), static_cast<std::uint8_t>(code * 29 + 3)};
}

void Seed_Off_Grid(Fake_ECU_Memory& memory, int version)
{
    std::vector<std::uint8_t> codes;
    if (memory.Class() == Class_Chain)
        for (std::uint8_t c = 'A'; c <= '_'; ++c)
            codes.push_back(c);
    else
        codes = CFG_Param_Codes(version);
    for (int point = 0; point < 9; ++point)
        for (int which = 0; which < 3; ++which)
            codes.push_back(Point_Code(point, which));
    for (const std::uint8_t c : {'s', 't', 'u'})
        codes.push_back(c);
    for (const std::uint8_t c : codes)
        memory.Set(c, Off_Grid_Pair(c, memory.Class()));
    // The slopes the points give (the program works them out anew for every
    // write): slope x 128 of |gas step| / petrol step, 1.0 where the petrol
    // times are equal and for the first point.
    const auto time = [&](int point, int which) {
        const Fake_ECU_Memory::Pair p = Off_Grid_Pair(Point_Code(point, which), memory.Class());
        return (p.B2 << 8 | p.B3) & 0x7FFF;
    };
    for (int point = 0; point < 9; ++point) {
        double slope = 1.0;
        if (point > 0 && time(point, 2) != time(point - 1, 2))
            slope = std::abs(time(point, 1) - time(point - 1, 1)) / double(time(point, 2) - time(point - 1, 2));
        const int word = std::clamp(static_cast<int>(std::trunc(slope * 128)), 0, 0xFFFF);
        memory.Set(Point_Code(point, 0), {static_cast<std::uint8_t>(word >> 8), static_cast<std::uint8_t>(word & 0xFF)});
    }
}

}  // namespace test_support
