#include "support/fake_ecu_identity.h"

#include <cctype>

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

// The firmware number x.yy -> x * 100 + yy; only "from 4.00" matters here.
bool From_Firmware_400(const std::string& version)
{
    int major = 0;
    for (char c : version) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        major = major * 10 + (c - '0');
    }
    return major >= 4;
}

}  // namespace

Bytes Chain_Probe_Answer(const ECU_Identity& id)
{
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
    if (From_Firmware_400(id.version))
        data.push_back(static_cast<std::uint8_t>(id.gas_accidents >> 8));
    return Make_Frame(Class_Script, '0', data);
}

Bytes Script_Probe_Answer(const ECU_Identity& id)
{
    const auto n = Script_ID_Answer(id).size() - 3;
    return Make_Frame(Class_Script, '!', {static_cast<std::uint8_t>(n)});
}

void Identify_As(Fake_ECU& ecu, std::uint8_t cls, const ECU_Identity& id)
{
    ecu.Set_Accepted_Classes({cls});
    if (cls == Class_Chain) {
        ecu.On(Class_Chain, '!', [answer = Chain_Probe_Answer(id)](const Bytes&) { return answer; });
        return;
    }
    ecu.On(Class_Script, '!', [answer = Script_Probe_Answer(id)](const Bytes&) { return answer; });
    ecu.On(Class_Script, '0', [answer = Script_ID_Answer(id)](const Bytes&) { return answer; });
}

}  // namespace test_support
