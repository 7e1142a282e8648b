#include "link/param_encoders.h"

#include <algorithm>
#include <type_traits>
#include <vector>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "frame/language.h"
#include "frame/view_steps.h"
#include "frame/run_hook.h"
#include "link/chain_writes.h"
#include "link/config_steps.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "link/param_codes.h"
#include "link/param_neighbours.h"
#include "link/request_builders.h"
#include "link/request_codes.h"
#include "link/temperature_table.h"
#include "platform/state_reset.h"
#include "record/ecu_image.h"

namespace {

using Id = Param_Encoder_Id;

}  // namespace

namespace {

// Putting the ECU's value of the field back would change the encoder's bytes
// from now: the field counts for that parameter.
template <typename Field>
bool Counts_For(Param_Encoder_Id id, const Encode_Inputs& in, const Param_Triple& now, Field field,
                const Configuration_Class& held = Configuration_Held())
{
    auto mine = Configuration.*field;
    Configuration.*field = held.*field;
    Param_Triple before;
    const Encode_Status status = Param_Encode(id, in, before);
    Configuration.*field = std::move(mine);
    return status != Encode_Status::OK || !(before == now);
}

// The encoder's bytes change with the field's value: a switch flipped, a
// number moved (by a step, and far enough for an encoding coarser than the
// record's), a name made one no list holds.
template <typename Field>
bool Made_Of(Param_Encoder_Id id, const Encode_Inputs& in, const Param_Triple& now, Field field)
{
    using T = std::remove_cvref_t<decltype(Configuration.*field)>;
    std::vector<T> others;
    const T mine = Configuration.*field;
    if constexpr (std::is_same_v<T, bool>)
        others = {!mine};
    else if constexpr (std::is_integral_v<T>)
        others = {static_cast<T>(mine ^ 1), static_cast<T>(static_cast<long long>(mine) + 16),
                  static_cast<T>(static_cast<long long>(mine) - 16)};
    else if constexpr (std::is_same_v<T, QString>)
        others = {mine + QChar(0x1F)};
    bool made = false;
    for (const T& other_value : others) {
        Configuration.*field = other_value;
        Param_Triple other;
        made = made || (Param_Encode(id, in, other) == Encode_Status::OK && !(other == now));
    }
    Configuration.*field = mine;
    return made;
}

}  // namespace

bool Hold_Parameter_Fields_Into(Configuration_Class& held, Param_Encoder_Id id, const Encode_Inputs& in)
{
    Param_Triple now;
    if (Param_Encode(id, in, now) != Encode_Status::OK)
        return false;
    bool changed = false;
    Configuration_For_Each_ECU_Field([&](auto field) {
        if (!(Configuration.*field == held.*field) && Counts_For(id, in, now, field, held)) {
            held.*field = Configuration.*field;
            changed = true;
        }
    });
    return changed;
}

bool Hold_Parameter_Fields(Param_Encoder_Id id, const Encode_Inputs& in)
{
    bool changed = false;
    ECU_Image_Take_Configuration_Fields(
        [&](Configuration_Class& held) { changed = Hold_Parameter_Fields_Into(held, id, in); });
    return changed;
}

namespace {

// The codes a single changed value of code is written with now, '_' aside.
std::vector<std::uint8_t> Single_Write_Codes(std::uint8_t code)
{
    std::vector<std::uint8_t> codes;
    if (Sent_Buf[0] == Class_Script) {
        codes = Change_Param_Codes(code, Ask_Hook(Config_Steps.Change_Gates, Change_List_Gates{}));
    } else if (Sent_Buf[0] == Class_Chain) {
        Chain_Next next{Chain_Write_Step::Send, code};
        // Each code once: a chain that came back to one is through.
        while (next.Step == Chain_Write_Step::Send && std::ranges::find(codes, next.Code) == codes.end()) {
            codes.push_back(next.Code);
            next = Chain_Write_Next(next.Code, false, ECU_Version, Configuration.Inject_Num,
                                    Inject_Factor_Pairs_Left_Out);
        }
    }
    std::erase(codes, Code_Car_ID);
    return codes;
}

}  // namespace

std::vector<int> Single_Write_Fields(std::uint8_t code)
{
    std::vector<int> fields;
    if (!Configuration_Held_Known())
        return fields;
    const Configuration_Class& held = Configuration_Held();
    for (const std::uint8_t each : Single_Write_Codes(code)) {
        const std::optional<Id> id = Param_Encoder_For(each, Sent_Buf[0]);
        if (!id)
            continue;
        Encode_Context context = Current_Encode_Context(Param_Encoder_Needs_Table(*id));
        if (context.Table)
            context.Inputs.Temperature_Table = &*context.Table;
        Param_Triple now;
        if (Param_Encode(*id, context.Inputs, now) != Encode_Status::OK)
            continue;
        Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
            if (!(Configuration.*field == held.*field) && std::ranges::find(fields, i) == fields.end() &&
                Counts_For(*id, context.Inputs, now, field))
                fields.push_back(i);
        });
    }
    return fields;
}

namespace {

// No frame of the family is made of the field (one that cannot be made
// without the temperature table is not asked).
template <typename Field>
bool In_No_Frame(std::uint8_t family, const Encode_Inputs& in, Field field)
{
    for (int i = 0; i < Param_Encoder_Count; ++i) {
        const Id id = static_cast<Id>(i);
        Param_Triple now;
        if (Param_Encoder_Serves(id, family) && Param_Encode(id, in, now) == Encode_Status::OK &&
            Made_Of(id, in, now, field))
            return false;
    }
    return true;
}

// A main window's change waits in a field the encoder's bytes are made of.
bool Carries_Main_Change(Param_Encoder_Id id, const Encode_Inputs& in)
{
    Param_Triple now;
    if (Param_Encode(id, in, now) != Encode_Status::OK)
        return false;
    const Configuration_Class& held = Configuration_Held();
    bool carries = false;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (carries || !Configuration_Main_Field(i))
            return;
        // A field taken as the ECU holds it counts when the bytes are made of it.
        carries = Configuration.*field == held.*field ? Made_Of(id, in, now, field) : Counts_For(id, in, now, field);
    });
    return carries;
}

// The main window's fields that no frame of the family carries (the chain
// family keeps no level reference): the frame written for such a change
// carries the ECU's own values, and the field counts as sent with it.
std::vector<int> Main_Change_In_No_Frame(const Encode_Inputs& in)
{
    std::vector<int> fields;
    if (Sent_Buf[0] != Class_Chain && Sent_Buf[0] != Class_Script)
        return fields;
    Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
        if (Configuration_Main_Field(i) && In_No_Frame(Sent_Buf[0], in, field))
            fields.push_back(i);
    });
    return fields;
}

}  // namespace

namespace {

struct Alone_Write {
    std::uint8_t Code = 0;
    long Connection = 0;
};
std::vector<Alone_Write> Alone_Writes;

long Connection_Now()
{
    return ECU_Link ? ECU_Link->Counters.Connections : 0;
}

// Takes the alone write of one of the codes, if one waits on this connection.
bool Alone_Write_Take(const std::vector<Param_Encoder_Id>& ids)
{
    std::erase_if(Alone_Writes, [](const Alone_Write& w) { return w.Connection != Connection_Now(); });
    for (const Param_Encoder_Id id : ids) {
        const auto it = std::ranges::find(Alone_Writes, Param_Encoder_Code(id), &Alone_Write::Code);
        if (it != Alone_Writes.end()) {
            Alone_Writes.erase(it);
            return true;
        }
    }
    return false;
}

}  // namespace

ZELMAR_STATE_RESET("link/param_encoders alone writes", Unit, [] { Alone_Writes.clear(); });

void Alone_Write_Queued(std::uint8_t code)
{
    Alone_Writes.push_back({code, Connection_Now()});
}

void Alone_Writes_Drop(std::uint8_t code)
{
    std::erase_if(Alone_Writes, [code](const Alone_Write& w) { return w.Code == code; });
}

Main_Change_Frame::Main_Change_Frame(const std::vector<Param_Encoder_Id>& ids, const Encode_Inputs& in)
{
    const bool alone = Alone_Write_Take(ids);
    if (!Configuration_Held_Known() || (!alone && !Configuration_Main_Fields_Waiting()))
        return;
    carries_ = alone;
    for (const Param_Encoder_Id id : ids)
        carries_ = carries_ || Carries_Main_Change(id, in);
    in_no_frame_ = Main_Change_In_No_Frame(in);
    carries_ = carries_ || !in_no_frame_.empty();
    if (carries_)
        aside_ = Configuration_Set_Aside_Edits();
}

Main_Change_Frame::~Main_Change_Frame()
{
    if (aside_)
        Configuration_Edits_Back();
    // What no frame carries is as the change left it from now on.
    ECU_Image_Take_Configuration_Fields([&](Configuration_Class& held) {
        Configuration_For_Each_ECU_Field_Numbered([&](int i, auto field) {
            if (std::find(in_no_frame_.begin(), in_no_frame_.end(), i) != in_no_frame_.end())
                held.*field = Configuration.*field;
        });
    });
    if (carries_)
        Configuration_Main_Fields_Sent();
}

void Param_Encoder_Prestep(Param_Encoder_Id id)
{
    const std::uint8_t code = Param_Encoder_Code(id);
    // The influences are limited to what their slope byte allows, so the
    // value sent is the limited one.
    if (code >= 0x8A && code <= 0x99)
        Run_Config_Step(Config_Steps.Limit_Influences, code);
    // A window's own Transmit carries what the open corrector shows; no
    // other write (a main window's change, a give-back) carries it unsent.
    else if (code == 0xA0 && Transmit_Busy && !Give_Back_Write && !Configuration_Main_Write_Open() &&
             Ask_Hook(View_Steps.Lambda_Window_Open, false))
        Run_Hook(View_Steps.Lambda_Build_Corrector);
}

Encode_Context Current_Encode_Context(bool with_table)
{
    Encode_Context context;
    if (with_table)
        context.Table = Temperature_Table_Read();
    context.Inputs.RPM_Measuring = Ask_Hook(View_Steps.RPM_Measuring, false);
    return context;
}

QString Param_Send_Refusal_Text(Param_Send result)
{
    switch (result) {
    case Param_Send::No_Temperature_Table:
        return Temperature_Warning_Text();
    case Param_Send::Block_Too_Long:
        return Lang_Text(QStringLiteral("Error_Data_Transmitt"));
    default:
        return {};
    }
}

void Param_Encoder_Mark_Unsaved(Param_Encoder_Id id)
{
    if (Give_Back_Write && Transmit_Busy)
        return;
    if (Give_Back_Param_Code != 0 && Param_Encoder_Code(id) == Give_Back_Param_Code) {
        // The identifier's frame that ends a single value's write (where the
        // firmware keeps a car name) is the give-back's too.
        const bool car_id_follows = Give_Back_Param_Code != Code_Car_ID && ECU_Version >= Firmware_Car_Name;
        Give_Back_Param_Code = car_id_follows ? Code_Car_ID : 0;
        return;
    }
    if (Param_Encoder_Marks_Unsaved(id))
        CFG_Unsaved = true;
}

void Car_ID_Frame_Went(const Param_Triple& t)
{
    ECU_Image_Take_Car_ID((static_cast<std::int32_t>(t.B2) << 8) | t.B3);
    ECU_Image_Sent(ECU_Part_Car_ID);
    ECU_Image_Going(ECU_Part_Car_ID);
}

Param_Send Send_Param_Encoder(Param_Encoder_Id id)
{
    Param_Encoder_Prestep(id);
    Encode_Context context = Current_Encode_Context(Param_Encoder_Needs_Table(id));
    if (context.Table)
        context.Inputs.Temperature_Table = &*context.Table;
    const bool car_id = id == Param_Encoder_Id::Send_Car_ID;
    if (car_id)
        context.Inputs.Car_ID_Of_ECU = Car_ID_Frame_Of_ECU();
    const Main_Change_Frame main_change({id}, context.Inputs);
    Param_Triple t;
    const Encode_Status status = Param_Encode(id, context.Inputs, t);
    if (status == Encode_Status::No_Temperature_Table)
        return Param_Send::No_Temperature_Table;
    Param_Encoder_Mark_Unsaved(id);
    if (car_id)
        Car_ID_Frame_Sent();
    if (status == Encode_Status::No_Car_ID_Frame) {
        Request_Work_Data();
        return Param_Send::Work_Data_Instead;
    }
    if (car_id)
        Car_ID_Frame_Went(t);
    if (Hold_Parameter_Fields(id, context.Inputs)) {
        ECU_Image_Sent(ECU_Part_Configuration);
        ECU_Image_Going(ECU_Part_Configuration);
    }
    Send_Data_2(t.Code, t.B2, t.B3, 3);
    return Param_Send::Sent;
}

Param_Send Send_Family_Parameter(std::uint8_t code, std::uint8_t family)
{
    const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, family);
    return id ? Send_Param_Encoder(*id) : Param_Send::Not_Served;
}

Param_Send Send_Parameter(std::uint8_t code)
{
    return Send_Family_Parameter(code, Class_Script);
}

#define ZG_ENCODER_DEF(name) \
    Param_Send name() { return Send_Param_Encoder(Param_Encoder_Id::name); }
PARAM_ENCODER_NAMES(ZG_ENCODER_DEF)
#undef ZG_ENCODER_DEF
