/*
 * Builds the identification frames of both ECU families from one ECU_Identity and registers them
 * with the fake as fixed answers. The field order and widths in the two builders are the wire
 * layout, so a change there shifts whatever follows.
 */
#include "support/fake_ecu_identity.h"

#include <cstdlib>

namespace test_support {

namespace {

// Text fields are fixed-width and padded with blanks, as the ECU sends them.
void Put_Text(Bytes& out, const std::string& text, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        out.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : ' ');
}

void Put_24(Bytes& out, std::uint32_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

}  // namespace

int Version_Number(const std::string& text)
{
    const auto dot = text.find('.');
    if (dot == std::string::npos)
        return std::atoi(text.c_str());
    // The part after the dot counts as a whole number: "6.10" gives 610, but "4.5" gives 405, so
    // the text needs two digits there.
    return std::atoi(text.substr(0, dot).c_str()) * 100 + std::atoi(text.substr(dot + 1).c_str());
}

Bytes Chain_Probe_Answer(const ECU_Identity& id)
{
    // 4 + 3 + 3 + 15 + 1 + 10 + 4 = 40 data bytes, 43 with class, command and sum.
    Bytes data{id.block_len_data, id.block_len_cfg, id.block_len_clb, id.block_len_map};
    Put_24(data, id.work_gas);
    Put_24(data, id.work_petrol);
    Put_Text(data, id.name, 15);
    data.push_back(id.protocol_level);
    Put_Text(data, id.date, 10);
    Put_Text(data, id.version, 4);
    return Make_Frame(Class_Chain, '!', data);
}

Bytes Script_ID_Answer(const ECU_Identity& id)
{
    Bytes data{id.protocol_level};
    Put_Text(data, id.name, 16);
    Put_Text(data, id.date, 10);
    Put_Text(data, id.version, 4);
    Put_24(data, id.work_gas);
    Put_24(data, id.work_petrol);
    data.insert(data.end(),
                {id.block_len_data, id.block_len_cfg, id.block_len_clb, id.block_len_cyl, id.block_len_map});
    data.push_back(static_cast<std::uint8_t>(id.gas_accidents));
    if (Version_Number(id.version) >= 400)
        data.push_back(static_cast<std::uint8_t>(id.gas_accidents >> 8));
    return Make_Frame(Class_Script, '0', data);
}

Bytes Script_Probe_Answer(const ECU_Identity& id)
{
    // Taken from the real answer so that both agree: 46 - 3 = 43 below 4.00, 47 - 3 = 44 from
    // 4.00.
    const auto n = Script_ID_Answer(id).size() - 3;
    return Make_Frame(Class_Script, '!', {static_cast<std::uint8_t>(n)});
}

void Identify_As(Fake_ECU& ecu, std::uint8_t cls, const ECU_Identity& id)
{
    ecu.Set_Accepted_Classes({cls});
    if (cls == Class_Chain) {
        // The frame is built here and captured by value; later changes to id do not reach the
        // fake.
        ecu.On(Class_Chain, '!', [answer = Chain_Probe_Answer(id)](const Bytes&) { return answer; });
        return;
    }
    ecu.On(Class_Script, '!', [answer = Script_Probe_Answer(id)](const Bytes&) { return answer; });
    ecu.On(Class_Script, '0', [answer = Script_ID_Answer(id)](const Bytes&) { return answer; });
}

}  // namespace test_support
