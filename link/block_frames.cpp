/*
 * Turns the codes of Param_List into the frames that write a block to the ECU.
 * Prepare_Change_Block builds the list and its frame length, Send_Block_Announce sends that
 * length, and a block sender then packs the list, which must not change in between. The block
 * senders share Send_Block, which has Fill_Param_Block lay down the triples and then adds class,
 * command and lengths. They report to the ECU image only once packing has succeeded.
 */
#include "link/block_frames.h"

#include <QByteArray>

#include <algorithm>
#include <optional>

#include "frame/run_hook.h"
#include "link/config_steps.h"
#include "link/link_state.h"
#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "link/block_decoders.h"
#include "link/colour_values.h"
#include "link/frame_buffers.h"
#include "link/request_builders.h"
#include "link/link_driver.h"
#include "link/live_status.h"
#include "link/param_codes.h"
#include "link/param_neighbours.h"
#include "link/request_codes.h"
#include "link/status_messages.h"
#include "link/value_codecs.h"
#include "platform/code_page.h"
#include "record/ecu_image.h"

namespace {

constexpr std::uint8_t Cmd_Announce = '1';
constexpr std::uint8_t Cmd_CFG_Block = '2';
constexpr std::uint8_t Cmd_CLB_Block = '3';
constexpr std::uint8_t Cmd_Cyl_Block = '4';
constexpr std::uint8_t Cmd_Car_Name_Frame = '-';
constexpr int Short_Answer_Len = 3;
// Tied to the 8 in the return type of Car_Name_Bytes: changing one without the other does not
// compile.
constexpr int Car_Name_Chars = 8;

// A code without a script encoder counts as needing no table, since it only repeats a neighbour's
// triple.
bool Any_Needs_Table(const std::vector<std::uint8_t>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [](std::uint8_t code) {
        const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script);
        return id && Param_Encoder_Needs_Table(*id);
    });
}

void Send_Short(std::uint8_t cmd, std::uint8_t b2, std::uint8_t b3)
{
    Send_Data_2(cmd, b2, b3, Short_Answer_Len);
}

// Packs first, so a refusal returns before either length is set and before anything is sent. Four
// codes give a frame of 3 x 4 + 3 = 15 bytes, with the triples in bytes 2 to 13.
Param_Send Send_Block(std::uint8_t cmd)
{
    const Param_Send packed = Fill_Param_Block();
    if (packed != Param_Send::Sent)
        return packed;
    Receiv_Quantity = Short_Answer_Len;
    Sending_Quantity = static_cast<std::uint8_t>(Block_Frame_Len(Param_Count));
    Sending_Buf[0] = Sent_Buf[0];
    Sending_Buf[1] = cmd;
    Send_Frame();
    return Param_Send::Sent;
}

}  // namespace

Encode_Status Pack_Param_Triples(const std::vector<std::uint8_t>& codes, const Encode_Inputs& in, Param_Triple previous,
                                 std::vector<Param_Triple>& out)
{
    // Collected in a local vector, so out keeps its old content when a temperature code stops the
    // packing halfway.
    std::vector<Param_Triple> triples;
    triples.reserve(codes.size());
    for (const std::uint8_t code : codes) {
        if (const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script)) {
            Param_Triple t;
            const Encode_Status status = Param_Encode(*id, in, t);
            if (status == Encode_Status::No_Temperature_Table)
                return status;
            // '_' below 2.20 has no frame of its own either.
            if (status == Encode_Status::OK)
                previous = t;
        }
        // Runs for every code, encoded or not, which keeps one triple per code. For three codes of
        // which the second has no encoder, the result is first, first, third.
        triples.push_back(previous);
    }
    out = std::move(triples);
    return Encode_Status::OK;
}

Param_Send Fill_Param_Block()
{
    const std::vector<std::uint8_t> codes = Current_Param_List();
    // Checked ahead of the presteps, so a list that is too long is refused before any of them has
    // run.
    if (static_cast<int>(codes.size()) > Block_Triples_Max)
        return Param_Send::Block_Too_Long;
    // All presteps run before the inputs are gathered below, so that what they change can still
    // reach the encoders.
    for (const std::uint8_t code : codes)
        if (const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script))
            Param_Encoder_Prestep(*id);
    Encode_Context context = Current_Encode_Context(Any_Needs_Table(codes));
    // The inputs only point at the table that context owns, so context has to outlive every use of
    // them.
    if (context.Table)
        context.Inputs.Temperature_Table = &*context.Table;

    std::vector<Param_Encoder_Id> ids;
    for (const std::uint8_t code : codes)
        if (const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script))
            ids.push_back(*id);
    // Has to be a named object: it lives until the function returns and so spans the packing and
    // the bookkeeping after it.
    const Main_Change_Frame main_change(ids, context.Inputs);

    context.Inputs.Car_ID_Of_ECU = Car_ID_Frame_Of_ECU();
    std::vector<Param_Triple> triples;
    // Read before the buffer is overwritten. These bytes are used only when the first code, or an
    // unbroken run from it, makes no triple of its own.
    const Param_Triple before{Sending_Buf[1], Sending_Buf[2], Sending_Buf[3]};
    if (Pack_Param_Triples(codes, context.Inputs, before, triples) == Encode_Status::No_Temperature_Table)
        return Param_Send::No_Temperature_Table;
    // A '_' that made no frame of its own repeats the triple before it.
    Param_Triple car_id;
    if (std::ranges::find(codes, Code_Car_ID) != codes.end()) {
        Car_ID_Frame_Sent();
        if (Param_Encode(Param_Encoder_Id::Send_Car_ID, context.Inputs, car_id) == Encode_Status::OK)
            Car_ID_Frame_Went(car_id);
    }

    // The first write to the buffer here, after the last refusal. Bytes 0 and 1 are left to
    // Send_Block; triple n, counted from 0, starts at 2 + 3n, so the third one starts at byte 8.
    int pos = 2;
    for (const Param_Triple& t : triples) {
        Sending_Buf[pos++] = t.Code;
        Sending_Buf[pos++] = t.B2;
        Sending_Buf[pos++] = t.B3;
    }
    // A block that gives a value back carries its neighbours as found too.
    const bool giving_back_code =
        Give_Back_Param_Code != 0 && std::ranges::find(codes, Give_Back_Param_Code) != codes.end();
    // Works once: the first packed block that carries the code uses it up, and the next block
    // counts as an ordinary change again.
    if (giving_back_code)
        Give_Back_Param_Code = 0;
    const bool giving_back = giving_back_code || (Give_Back_Write && Transmit_Busy);
    for (const std::uint8_t code : codes)
        if (const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script)) {
            // Values that are being given back are no new change, so they leave the unsaved mark
            // alone.
            if (!giving_back)
                Param_Encoder_Mark_Unsaved(*id);
            if (Hold_Parameter_Fields(*id, context.Inputs)) {
                ECU_Image_Sent(ECU_Part_Configuration);
                ECU_Image_Going(ECU_Part_Configuration);
            }
        }
    return Param_Send::Sent;
}

Param_Send Send_CFG_Param_Block()
{
    const Param_Send sent = Send_Block(Cmd_CFG_Block);
    if (sent == Param_Send::Sent)
        ECU_Image_Going(ECU_Part_Configuration | ECU_Part_Car_ID);
    return sent;
}

Param_Send Send_CLB_Param_Block()
{
    // Must come before the packing, or points changed since the last calculation would travel with
    // slopes that no longer match them. Gas rising by 120 while petrol rises by 100 gives 1.2.
    Calc_CLB_Slopes();
    const Param_Send sent = Send_Block(Cmd_CLB_Block);
    if (sent == Param_Send::Sent)
        ECU_Image_Going(ECU_Part_Curve);
    return sent;
}

Param_Send Send_Cyl_Param_Block()
{
    // Without the adjustment page the factors go as the record holds them:
    // as the ECU gave them, unless a car file or a window gave others.
    if (Current_Profile().Factors_From_Adjustment)
        Run_Hook(Config_Steps.Collect_Factors);
    const Param_Send sent = Send_Block(Cmd_Cyl_Block);
    // The ECU holds the pairs the block carried, and only those.
    if (sent == Param_Send::Sent)
        for (const std::uint8_t code : Current_Param_List()) {
            // Each code carries two neighbouring factors: the code after Inject_Factor_Code_First
            // is pair 1 and stands for factors 2 and 3. The subtraction is done in int, so a lower
            // code turns negative and is skipped instead of wrapping round.
            const int pair = code - Inject_Factor_Code_First;
            if (pair >= 0 && pair < Inject_Factor_Count / 2) {
                Inject_Factor_Hold(2 * pair, 2);
                ECU_Image_Sent(ECU_Image_Factor_Parts(2 * pair, 2));
                ECU_Image_Going(ECU_Image_Factor_Parts(2 * pair, 2));
            }
        }
    return sent;
}

void Send_Block_Announce()
{
    Add_Status_Message(Colour_Value::Aqua, Lang_Text(QStringLiteral("Error_Transmission")));
    // Sends Block_Quantity as it stands, without comparing it with Param_Count, so it must have
    // been set for the current list beforehand.
    Send_Short(Cmd_Announce, Cmd_Announce, Block_Quantity);
}

std::array<std::uint8_t, 8> Car_Name_Bytes(const QString& car_num)
{
    const QByteArray text = Encode_Text(car_num, Code_Page::Windows_1251);
    std::array<std::uint8_t, Car_Name_Chars> bytes;
    // Filling first means the loop can simply stop at the end of a short name: "AB12" becomes 41
    // 42 31 32 FF FF FF FF.
    bytes.fill(0xFF);
    for (int i = 0; i < Car_Name_Chars && i < text.size(); ++i)
        bytes[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(text[i]);
    return bytes;
}

void Send_Car_Name_Block()
{
    const std::array<std::uint8_t, 8> name = Car_Name_Bytes(Configuration.Car_Num);
    Receiv_Quantity = Short_Answer_Len;
    Sending_Buf[0] = Sent_Buf[0];
    Sending_Buf[1] = Cmd_Car_Name_Frame;
    std::copy(name.begin(), name.end(), Sending_Buf + 2);
    Sending_Quantity = Car_Name_Block_Len;
    Send_Frame();
}

void Send_Command_Flags()
{
    ECU_Data_Saved = false;
    std::uint8_t hi = 0;
    std::uint8_t lo = 0;
    Split_Word(Command_Flags, hi, lo);
    Send_Short(Cmd_Flag_Word, hi, lo);
}

void Build_Change_Param_List()
{
    Set_Param_List(Change_Param_Codes(Pending_Command, Ask_Hook(Config_Steps.Change_Gates, Change_List_Gates{})));
}

void Prepare_Change_Block()
{
    // Comes before the list is built, and the length comes last because it depends on the
    // Param_Count of the new list. The limit keeps the length within what a frame holds; a list
    // beyond it is refused later by Fill_Param_Block.
    Single_Write_Starts(Pending_Command);
    Build_Change_Param_List();
    Block_Quantity = static_cast<std::uint8_t>(Block_Frame_Len(std::min<int>(Param_Count, Block_Triples_Max)));
}
