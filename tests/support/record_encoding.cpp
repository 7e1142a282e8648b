#include "support/record_encoding.h"

#include <vector>

#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"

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
    ECU_Version = saved;
}

}  // namespace test_support
