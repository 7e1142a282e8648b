#pragma once
// Parameter encoders: one per parameter code (two for the codes whose meaning
// differs between the protocol families). Each turns the current value of its
// Configuration field, curve point or injection factor into the two data bytes
// of the write frame [class, code, byte 2, byte 3, sum]; the ECU answers
// [class, code, sum]. Words go high byte first on every firmware.
//
// The bytes come from Param_Encode, a pure function of the record, the curve,
// the firmware, the inputs below and the bytes kept from the ECU's blocks
// (Keep_Read_Pair); values that do not fit their bytes are
// held at the nearest end of the range, never cut to their low bits. The
// senders (Send_Param_Encoder and the named encoders) add the steps around it:
// the page limiters, the dirty flag and the frame.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

class Configuration_Class;

// Every encoder, by the name the request chain and the scripts call it by.
#define PARAM_ENCODER_NAMES(X)                                                                        \
    X(Send_PG_Temper) X(Send_PG_Pressure) X(Send_PG_RPM) X(Send_GP_Pressure) X(Send_GP_Time)          \
    X(Send_Inject_Type) X(Send_Inject_Range) X(Send_Inject_Start) X(Send_Inject_Duty)                 \
    X(Send_Inject_Period) X(Send_Sup_Press) X(Send_Inject_Accelerator) X(Send_Inf_Diff_Press)         \
    X(Send_Inf_Coll_Press) X(Send_Inf_Temp_Gas) X(Send_Sup_Temp_Gas) X(Send_Period_Save_Map)          \
    X(Send_Liambda_Type) X(Send_Inf_Lambda) X(Send_PG_Time) X(Send_Level_Type) X(Send_Level1)         \
    X(Send_Level2) X(Send_Level3) X(Send_Level4) X(Send_Level5) X(Send_Petrol_Filter)                 \
    X(Send_Pressure_1_Bar) X(Send_SaveMap_TempVap) X(Send_PG_Delay) X(Send_Sup_Coll_Press)            \
    X(Send_Inf_Coll_Press_Big) X(Send_Car_ID)                                                         \
    X(Send_CLB_Slope_0) X(Send_CLB_Slope_1) X(Send_CLB_Slope_2) X(Send_CLB_Slope_3)                   \
    X(Send_CLB_Slope_4) X(Send_CLB_Slope_5) X(Send_CLB_Slope_6) X(Send_CLB_Slope_7)                   \
    X(Send_CLB_Slope_8) X(Send_Gas_Point_0) X(Send_Gas_Point_1) X(Send_Gas_Point_2)                   \
    X(Send_Gas_Point_3) X(Send_Gas_Point_4) X(Send_Gas_Point_5) X(Send_Gas_Point_6)                   \
    X(Send_Gas_Point_7) X(Send_Gas_Point_8) X(Send_Petrol_Point_0) X(Send_Petrol_Point_1)             \
    X(Send_Petrol_Point_2) X(Send_Petrol_Point_3) X(Send_Petrol_Point_4) X(Send_Petrol_Point_5)       \
    X(Send_Petrol_Point_6) X(Send_Petrol_Point_7) X(Send_Petrol_Point_8)                              \
    X(Send_Inject_Factor_1_2) X(Send_Inject_Factor_3_4) X(Send_Inject_Factor_5_6)                     \
    X(Send_RPM_Sensitiv) X(Send_RPM_Filter) X(Send_GP_RPM_Petrol) X(Send_GP_RPM_Gas)                  \
    X(Send_SaveMap_RPM_From) X(Send_SaveMap_RPM_To) X(Send_RPM_CollPress_1) X(Send_RPM_CollPress_2)   \
    X(Send_RPM_CollPress_3) X(Send_Supp_CollPress) X(Send_Infl_CollPress_S0)                          \
    X(Send_Infl_CollPress_S1) X(Send_Infl_CollPress_S2) X(Send_Infl_CollPress_S3)                     \
    X(Send_Infl_CollPress_B0) X(Send_Infl_CollPress_B1) X(Send_Infl_CollPress_B2)                     \
    X(Send_Infl_CollPress_B3) X(Send_Supp_DiffPress) X(Send_Infl_DiffPress_S)                         \
    X(Send_Infl_DiffPress_B) X(Send_Supp_TempGas) X(Send_Infl_TempGas_S) X(Send_Infl_TempGas_B)       \
    X(Send_Supp_Lambda) X(Send_Infl_Lambda) X(Send_Level_Etalon) X(Send_PG_Preheating_ms)             \
    X(Send_GP_TempVap) X(Send_Inject_Peak) X(Send_Inject_AutoTempGas) X(Send_Option_Bits)             \
    X(Send_Lambda_Corr_U) X(Send_Lambda_Corr_H) X(Send_Lambda_Corr_L) X(Send_Inject_Corr)             \
    X(Send_MAZDA_Factor) X(Send_GP_Pressure_High) X(Send_GP_RPM_Petrol_Idle)                          \
    X(Send_Petrol_Filter_Factor)

enum class Param_Encoder_Id : int {
#define ZG_ENCODER_ID(name) name,
    PARAM_ENCODER_NAMES(ZG_ENCODER_ID)
#undef ZG_ENCODER_ID
    Count
};
inline constexpr int Param_Encoder_Count = static_cast<int>(Param_Encoder_Id::Count);

// One (code, byte 2, byte 3) triple: the write frame without class and sum.
struct Param_Triple {
    std::uint8_t Code = 0;
    std::uint8_t B2 = 0;
    std::uint8_t B3 = 0;
    bool operator==(const Param_Triple&) const = default;
};

enum class Encode_Status {
    OK,
    No_Temperature_Table,  // a temperature needs the table file, which could not be read
    // '_' below firmware 2.20 (that firmware has no identifier), or a write
    // that carries the ECU's identifier while it is not known
    No_Car_ID_Frame,
};

// What an encoder reads besides Configuration, the curve, the injection
// factors and the firmware gates.
struct Encode_Inputs {
    // The temperature table; null when the file could not be read.
    const std::vector<std::int16_t>* Temperature_Table = nullptr;
    // An RPM measurement runs (bit 7 of byte 2 of parameter 0x80).
    bool RPM_Measuring = false;
    // '_' carries the identifier the ECU holds (record/ecu_image.h), no frame
    // while it is not known, in place of the record's (Car_ID_Frame_Of_ECU).
    bool Car_ID_Of_ECU = false;
};

// The pure part: the triple of one encoder.
Encode_Status Param_Encode(Param_Encoder_Id id, const Encode_Inputs& in, Param_Triple& out);

// The bytes of an encoder's frame as the ECU holds them, read from one of its
// blocks: kept beside the record with the values they were read as (the
// record's fields and what else the encoder reads, as they are now, after the
// decoder stored them). While those values are unchanged the encoder sends
// these bytes, so a value read and sent back unchanged gives the same bytes
// even where its field is coarser than the wire; an edit encodes anew. Each
// byte is kept on its own (a count beside a factor, an influence beside its
// slope byte). An encoder without such values drops what it kept: the
// configuration identifier (stamped anew for a write), the curve's slopes
// (worked out from the points), the injection factors (held as bytes). The
// measuring bit of 0x80 is the program's request: it is never kept.
// Forget_Read_Bytes (record/read_bytes.h) drops them all.
void Keep_Read_Pair(Param_Encoder_Id id, std::uint8_t b2, std::uint8_t b3, const Encode_Inputs& in);
void Drop_Read_Pair(Param_Encoder_Id id);

// A single parameter read or written: the ECU now holds the fields its bytes
// are made of (record/configuration_record.h, Configuration_Held), and no
// other. Each field where the record differs from what the ECU held counts
// when putting it back would change the bytes. True when a field the ECU
// held changed (nothing while its configuration is not known).
bool Hold_Parameter_Fields(Param_Encoder_Id id, const Encode_Inputs& in);
// The same over held, a copy of what the ECU holds, instead of the image.
bool Hold_Parameter_Fields_Into(Configuration_Class& held, Param_Encoder_Id id, const Encode_Inputs& in);

// The ECU fields (their numbers in CONFIGURATION_ECU_FIELDS) that a write of
// one changed value of code, as the family of the link now sends it (its own
// frame, those that travel with it), would carry as the record holds them
// where the ECU holds other values: each that counts for one of its frames
// as Hold_Parameter_Fields counts it. None while what the ECU holds is not
// known.
std::vector<int> Single_Write_Fields(std::uint8_t code);

// A value written alone (a tool's or a run's, config/param_change.h's
// Parameter_Changed_Forced_Alone) queued a write of its own: the frame that
// carries code next carries the ECU's values beside it, however the main
// window's marks stand then (an earlier write of the same value, chosen
// twice, has taken them). One per write queued; forgotten with the
// connection it was queued on.
void Alone_Write_Queued(std::uint8_t code);
// The user's own edit of code is what goes: no alone write of it waits.
void Alone_Writes_Drop(std::uint8_t code);

// While one of the encoders' frames carries a main window's change
// (record/configuration_record.h, Configuration_Main_Change), the window's
// unsent edits are put aside: the frame carries what the ECU holds besides
// the main window's own change. At its end they are back, and the main
// window's fields the ECU now holds wait no more.
class Main_Change_Frame {
public:
    Main_Change_Frame(const std::vector<Param_Encoder_Id>& ids, const Encode_Inputs& in);
    ~Main_Change_Frame();
    Main_Change_Frame(const Main_Change_Frame&) = delete;
    Main_Change_Frame& operator=(const Main_Change_Frame&) = delete;

private:
    bool carries_ = false;
    bool aside_ = false;
    std::vector<int> in_no_frame_;  // main fields no frame of the family carries
};

// The encoder that serves a code in a family (Class_Chain or Class_Script);
// none for a code the family does not send.
std::optional<Param_Encoder_Id> Param_Encoder_For(std::uint8_t code, std::uint8_t family);
// The family (Class_Chain or Class_Script) sends the encoder's frame.
bool Param_Encoder_Serves(Param_Encoder_Id id, std::uint8_t family);
// The code its frame carries ('O' for the script family's 'P').
std::uint8_t Param_Encoder_Code(Param_Encoder_Id id);
const char* Param_Encoder_Name(Param_Encoder_Id id);
bool Param_Encoder_Needs_Table(Param_Encoder_Id id);
// Sending it marks the configuration as changed since the last save (every
// configuration code and the first slope).
bool Param_Encoder_Marks_Unsaved(Param_Encoder_Id id);
// Marks CFG_Unsaved for a send of the encoder, unless the send gives the ECU
// back what it held (Give_Back_Param_Code, taken by this send).
void Param_Encoder_Mark_Unsaved(Param_Encoder_Id id);

// Steps before the bytes are taken: the page limiter of an influence group,
// the lambda corrector window packing its controls.
void Param_Encoder_Prestep(Param_Encoder_Id id);
// The inputs as they are now; reads the table file only when with_table.
struct Encode_Context {
    std::optional<std::vector<std::int16_t>> Table;
    Encode_Inputs Inputs;
};
Encode_Context Current_Encode_Context(bool with_table);

// What a sender did.
enum class Param_Send {
    Sent,                  // the frame is on its way
    Not_Served,            // the family has no encoder for the code: nothing sent
    No_Temperature_Table,  // refused: nothing sent; the caller stops the transfer and tells the user
    Work_Data_Instead,     // '_' below 2.20: a live-data request went out instead
    Block_Too_Long,        // a block write with more triples than a frame holds: nothing sent
};
// The text that tells the user why nothing was sent; empty when something was.
QString Param_Send_Refusal_Text(Param_Send result);

// The '_' frame with this triple went: its word is the ECU's identifier now.
void Car_ID_Frame_Went(const Param_Triple& t);
// Runs one encoder: prestep, bytes, CFG_Unsaved, the 5-byte frame with class
// Sent_Buf[0] and a 3-byte answer awaited, Send_Frame.
Param_Send Send_Param_Encoder(Param_Encoder_Id id);
// The encoder of a code in a family.
Param_Send Send_Family_Parameter(std::uint8_t code, std::uint8_t family);
// The script family's dispatch (script opcode 6).
Param_Send Send_Parameter(std::uint8_t code);

// The named encoders.
#define ZG_ENCODER_DECL(name) Param_Send name();
PARAM_ENCODER_NAMES(ZG_ENCODER_DECL)
#undef ZG_ENCODER_DECL
