#include "link/chain_writes.h"

#include <algorithm>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "link/chain_dispatch.h"
#include "link/exchange_transfer.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "platform/state_reset.h"
#include "record/ecu_image.h"

namespace {

constexpr int Last_Car_Name_Pos = 8;         // the ninth frame closes the name with 0xFF
// A fifth cylinder has its factor in 'u'.
constexpr int Cylinders_In_T = 4;

constexpr std::uint8_t Last_CLB_Code = 'r';

// What the running car-name write goes on with.
std::uint8_t Name_Then_Kind = 0;

// The image's parts a frame of code carries: the configuration's frames
// with the identifier '_' last, the curve's, a factor pair.
unsigned Chain_Parts(std::uint8_t code)
{
    if (code == '_')
        return ECU_Part_Configuration | ECU_Part_Car_ID;
    if (code >= 'A' && code < '_')
        return ECU_Part_Configuration;
    if (code >= 'a' && code <= Last_CLB_Code)
        return ECU_Part_Curve;
    if (code >= 's' && code <= 'u')
        return ECU_Image_Factor_Parts(2 * (code - 's'), 2);
    return 0;
}

Chain_Next Send(std::uint8_t code)
{
    return {Chain_Write_Step::Send, code};
}

constexpr Chain_Next Work_Data{Chain_Write_Step::Work_Data, 0};
constexpr Chain_Next End{Chain_Write_Step::End, 0};

// The code after answered in the configuration order of every firmware
// (the version only decides where the order ends).
std::uint8_t Next_In_Order(std::uint8_t answered)
{
    static const std::vector<std::uint8_t> order = Chain_CFG_Write_Order(Firmware_Car_Name);
    const auto it = std::find(order.begin(), order.end(), answered);
    return it != order.end() && it + 1 != order.end() ? *(it + 1) : 0;
}

bool In(std::uint8_t code, const char* set)
{
    for (const char* c = set; *c; ++c)
        if (static_cast<std::uint8_t>(*c) == code)
            return true;
    return false;
}

// The end of the calibration and factor writes: the identifier from 2.20.
Chain_Next After_Last_Factor(bool busy, int ecu_version)
{
    if (!busy)
        return Work_Data;
    return ecu_version < Firmware_Car_Name ? End : Send('_');
}

// The factor frame after answered ('r' before the first): 's', 't', and 'u'
// for a fifth cylinder while busy, a pair left out skipped; else the end of
// the write.
Chain_Next Next_Factor(std::uint8_t answered, bool busy, int ecu_version, int inject_num, std::uint8_t left_out)
{
    for (int c = std::max<int>(answered + 1, 's'); c <= 'u'; ++c) {
        if (c == 'u' && !(busy && inject_num > Cylinders_In_T))
            break;
        if ((left_out & (1u << (c - 's'))) == 0)
            return Send(static_cast<std::uint8_t>(c));
    }
    return After_Last_Factor(busy, ecu_version);
}

Chain_Next CFG_Next(std::uint8_t answered, bool busy, int v)
{
    switch (answered) {
    case 'M':
        if (busy)
            return Send('O');
        return v < Firmware_Big_Coll_Press ? Work_Data : Send(']');
    case '[':
        if (!busy)
            return Work_Data;
        return v < Firmware_Big_Coll_Press ? End : Send('\\');
    case '^':
        if (v < Firmware_Car_Name)
            return busy ? End : Work_Data;
        return Send('_');
    case '_':
        return busy ? End : Work_Data;
    default:
        break;
    }
    if (busy)
        return Send(Next_In_Order(answered));
    // A single value: these travel with their successor, the others take the identifier.
    if (In(answered, "FGHIKLOPSTUVW]"))
        return Send(Next_In_Order(answered));
    return Send('_');
}

}  // namespace

std::vector<std::uint8_t> Chain_CFG_Write_Order(int ecu_version)
{
    std::vector<std::uint8_t> order;
    for (const char c : "ABCDEFGHIJKLMONPQRSTUVWXYZ[")
        if (c)
            order.push_back(static_cast<std::uint8_t>(c));
    if (ecu_version >= Firmware_Big_Coll_Press)
        order.insert(order.end(), {'\\', ']', '^'});
    if (ecu_version >= Firmware_Car_Name)
        order.push_back('_');
    return order;
}

bool Is_Chain_Write_Code(std::uint8_t code)
{
    return (code >= 'A' && code <= '_') || (code >= 'a' && code <= 'u');
}

Chain_Next Chain_Write_Next(std::uint8_t answered, bool busy, int ecu_version, int inject_num, std::uint8_t left_out)
{
    if (answered >= 'A' && answered <= '_')
        return CFG_Next(answered, busy, ecu_version);
    if (answered >= 'a' && answered < Last_CLB_Code)
        return Send(static_cast<std::uint8_t>(answered + 1));
    if (answered >= Last_CLB_Code && answered <= 'u')
        return Next_Factor(answered, busy, ecu_version, inject_num, left_out);
    return Work_Data;
}

void Chain_Factor_Write_Start()
{
    // As if the calibration's last code had been answered: the factors follow.
    const Chain_Next next = Next_Factor(Last_CLB_Code, true, ECU_Version, Configuration.Inject_Num,
                                        Inject_Factor_Pairs_Left_Out);
    if (next.Step == Chain_Write_Step::Send)
        Send_Chain_Parameter(next.Code);
    else
        Chain_Write_End();
}

void Send_Chain_Parameter(std::uint8_t code)
{
    const Param_Send sent = Send_Family_Parameter(code, Class_Chain);
    // 's', 't' and 'u' carry the factors in pairs.
    if (sent == Param_Send::Sent && code >= 's' && code <= 'u') {
        Inject_Factor_Hold(2 * (code - 's'), 2);
        ECU_Image_Sent(Chain_Parts(code));
    }
    if (sent == Param_Send::Sent)
        ECU_Image_Going(Chain_Parts(code));
    if (sent == Param_Send::Sent || sent == Param_Send::Work_Data_Instead)
        return;
    Report_Send_Refusal(sent);
    Request_Work_Data();
}

void Chain_Write_Answered(std::uint8_t answered)
{
    if (Transmit_Busy)
        ++Transmit_Step;
    const Chain_Next next = Chain_Write_Next(answered, Transmit_Busy, ECU_Version, Configuration.Inject_Num,
                                             Inject_Factor_Pairs_Left_Out);
    // The last frame of a part answered: the ECU holds the part as it went.
    const unsigned parts = Chain_Parts(answered);
    if (next.Step != Chain_Write_Step::Send || (Chain_Parts(next.Code) & parts) == 0)
        ECU_Image_Answered(parts);
    switch (next.Step) {
    case Chain_Write_Step::Send:
        Send_Chain_Parameter(next.Code);
        break;
    case Chain_Write_Step::Work_Data:
        Request_Work_Data();
        break;
    case Chain_Write_Step::End:
        Chain_Write_End();
        break;
    }
}

void Chain_Car_Name_Start()
{
    Name_Then_Kind = Transmit_Kind;
    Write_Car_Name();
}

void Chain_Car_Name_Only_Start()
{
    Name_Then_Kind = 0;
    Write_Car_Name();
}

void Chain_Car_Name_Answered()
{
    ++Transmit_Step;
    if (Car_Name_Pos <= Last_Car_Name_Pos) {
        Write_Car_Name();
        return;
    }
    switch (Name_Then_Kind) {
    case Cmd_Transmit_CFG:
        Send_Chain_Parameter('A');
        break;
    case Cmd_Transmit_CLB:
        Send_Chain_Parameter('a');
        break;
    case Cmd_Transmit_Factors:
        Chain_Factor_Write_Start();
        break;
    case Cmd_Transmit_All:
        Chain_Transmit_All_Start();
        break;
    default:
        Request_CFG_Block();
        break;
    }
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/chain_writes", Unit,
    Name_Then_Kind);
