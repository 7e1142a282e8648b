#include "link/block_decoders.h"

#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "record/config_file_state.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"
#include "record/type_tables.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/run_hook.h"
#include "frame/settings.h"
#include "frame/user_message.h"
#include "link/chain_writes.h"
#include "link/config_steps.h"
#include "link/firmware_gates.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data_host.h"
#include "link/param_codes.h"
#include "link/param_encoders.h"
#include "link/param_neighbours.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"
#include "record/calibration_curve.h"
#include "platform/state_reset.h"

std::array<std::int32_t, MAP_Points_Count> MAP_Points_Gas{};
std::array<std::int32_t, MAP_Points_Count> MAP_Points_Petrol{};

namespace {

using C = Configuration_Class;

// Below 2.05 a time of 0 had no marker; from 2.05 the ECU sends 0 as 128.
constexpr std::uint8_t Zero_Time_Byte = 128;
constexpr int Idle_Mark_Bit = 0x8000;
constexpr std::uint8_t Map_Top_Bits = 0xC0;
// The error message of a refused configuration or calibration block.
const QString Error_CFG_Receiv = QStringLiteral("Error_CFG_Receiv");
const QString Error_CLB_Receiv = QStringLiteral("Error_CLB_Receiv");
// A car file that is only a scratch copy: no identifier check against it.
const QString Temp_CFG_File = QStringLiteral("Temp.cfg");

struct Pair {
    std::uint8_t First;   // the byte that came first: byte 2 of the write frame
    std::uint8_t Second;  // byte 3
    std::uint8_t Hi;      // of a word, by the byte order of the block
    std::uint8_t Lo;
    int Word() const { return Make_Word(Hi, Lo); }
};

// The cylinder count as the firmware allows it; the page's control follows.
void Take_Inject_Num(int n)
{
    const bool four_only = Inject_Num_Max_For(ECU_Version) == 4;
    Configuration_Store_Inject_Num(n, four_only);
    Run_Config_Step(Config_Steps.Inject_Num_Gate, four_only);
}

Pair Pair_Of(std::uint8_t first, std::uint8_t second, bool low_first)
{
    return low_first ? Pair{first, second, second, first} : Pair{first, second, first, second};
}

// Whole degrees of a temperature code, truncated toward zero. Where the entry
// lies just short of the next degree away from zero (24.9 -> 24) the encoder
// may send that degree back as another code; then the next degree is taken
// when it gives this code back. Codes that share a degree with a neighbour
// cannot all come back: the encoder sends one of them for that degree.
int Degrees_Of(const Temperature_Table& table, std::uint8_t hi, std::uint8_t lo)
{
    const int tenths = Temperature_Of_Code(table, hi, lo);
    const int degrees = tenths / 10;
    const int code = Make_Word(hi, lo) & 0x3FF;
    if (tenths % 10 == 0 || Temperature_Code_Of(table, degrees) == code)
        return degrees;
    const int next = tenths < 0 ? degrees - 1 : degrees + 1;
    return Temperature_Code_Of(table, next) == code ? next : degrees;
}

// The lambda influence byte of the voltage sensors; 5 switches it off. Read
// as trunc((byte / 128 + 0.005) x 100), in whole numbers.
int Lambda_Influence_Of(std::uint8_t b)
{
    return b == Influence_Off ? 0 : (100 * b + 64) / 128;
}

// An influence byte of the chain family's block, without sign; 5 is off.
int Chain_Influence_Of(std::uint8_t b)
{
    return b == Influence_Off ? 0 : (b * 100) / 128;
}

int Time_Of(std::uint8_t b, bool zero_marker)
{
    return (zero_marker && b == Zero_Time_Byte) ? 0 : b;
}

void Take_R_Switches(std::uint8_t b)
{
    C& c = Configuration;
    c.Liambda_Sensor = b & 0x01;
    c.Save_Map = b & 0x02;
    c.MonoInject = b & 0x04;
    c.Check_Sensors = b & 0x08;
    c.Sensor_OFF = b & 0x10;
    c.NoSequentInject = b & 0x20;
    c.Polarity_Pulse = b & 0x40;
    c.PG_Preheating = b & 0x80;
}

void Take_Delay_Switches(std::uint8_t b)
{
    C& c = Configuration;
    c.GP_RPM_Temp = b & 0x01;
    c.RPM_AutoFilter = b & 0x02;
    c.LPG_on = !(b & 0x04);
    c.CNG_Variator = b & 0x08;
    c.Petrol_Filter_ON = b & 0x10;
    c.Petrol_Pass_ON = b & 0x20;
    c.Inject_Auto = b & 0x40;
    c.Auto_Corr_MAP = b & 0x80;
}

// Level1 is a 10-bit code; the top bits of its high byte carry four switches.
void Take_Level1(std::uint8_t flags, std::uint8_t low)
{
    C& c = Configuration;
    c.Level1 = (flags & 0x03) * 256 + low;
    c.Level_Invert = flags & 0x10;
    c.Level_90 = flags & 0x20;
    c.Level_Low = flags & 0x40;
    c.GP_Buzzer = flags & 0x80;
}

// The ECU's identifier. The record takes it while no file or stamp gave one,
// so that a single value's write carries it back instead of wiping it.
void Take_ECU_Car_ID(int id)
{
    ECU_Image_Take_Car_ID(id);
    ECU_Image_Read(ECU_Part_Car_ID);
    if (!Configuration.Car_ID_Given)
        Configuration.Car_ID = id;
}

// ---- decoders of the script family's pairs, by kind ----

using Decode_Fn = void (*)(const Pair&, const Temperature_Table*);

template <int C::*F>
void Word(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = p.Word();
}

template <int C::*F>
void Word_Div_1000(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = p.Word() / 1000;
}

template <int C::*F>
void Temperature(const Pair& p, const Temperature_Table* table)
{
    if (table)
        Configuration.*F = Degrees_Of(*table, p.Hi, p.Lo);
}

template <int C::*F>
void Pressure_Div_10(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = Decode_Pressure(p.Hi, p.Lo) / 10;
}

template <int C::*F>
void Pressure(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = Decode_Pressure(p.Hi, p.Lo);
}

template <int C::*F>
void RPM(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = Decode_RPM(p.Hi, p.Lo);
}

template <int C::*F>
void Influence(const Pair& p, const Temperature_Table*)
{
    Configuration.*F = Decode_Influence(p.First);
}

// Type names of the ECU's indices. An index the list does not hold keeps the
// field's name (it would otherwise be sent back as index 0 or saved as
// "Error"); the reply handler tells the user once per answer.
QStringList unknown_types;

void Take_Type_Name(QString& field, const QString& name, const char* what, int index)
{
    if (name != List_Error_Name) {
        field = name;
        return;
    }
    unknown_types << QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(index);
}

void Take_List_Type(QString& field, int index, const QStringList& list, const char* what)
{
    Take_Type_Name(field, List_Name_Of(index, list), what, index);
}

void Take_Level_Type(int index)
{
    Take_Type_Name(Configuration.Level_Type, Level_Type_Name_Of(index), "level sensor", index);
}

template <int C::*Count, int C::*Factor>
void Count_Factor(const Pair& p, const Temperature_Table*)
{
    Configuration.*Count = p.First;
    Configuration.*Factor = Decode_Percent_Byte(p.Second);
}

void Pair_GP_Time(const Pair& p, const Temperature_Table*)
{
    Configuration.GP_Time = p.First;
    Take_List_Type(Configuration.RPM_Source, p.Second, RPM_Source_List, "RPM source");
}

void Pair_Inject_Type(const Pair& p, const Temperature_Table*)
{
    Take_List_Type(Configuration.Inject_Type, p.First, Inject_Type_List, "injector");
    Take_Inject_Num(p.Second);
}

void Pair_Inject_Accelerator(const Pair& p, const Temperature_Table*)
{
    Configuration.Inject_Accelerator = Decode_Period_Percent(p.Hi, p.Lo);
}

void Pair_Period_Save_Map(const Pair& p, const Temperature_Table*)
{
    Configuration.Period_Save_Map = p.First;
    Take_List_Type(Configuration.Liambda_Type, p.Second, Liambda_Type_List, "lambda sensor");
}

void Pair_PG_Time(const Pair& p, const Temperature_Table*)
{
    Configuration.PG_Time = Time_Of(p.First, true);
    Take_R_Switches(p.Second);
}

void Pair_Level_Type(const Pair& p, const Temperature_Table*)
{
    Take_Level_Type(p.First);
    Configuration.Level_Sensitiv = p.Second;
}

void Pair_Level1(const Pair& p, const Temperature_Table*)
{
    Take_Level1(p.Hi, p.Lo);
}

void Pair_Pressure_1_Bar(const Pair& p, const Temperature_Table*)
{
    Configuration_Set_Pressure_1_Bar(p.Word());
}

void Pair_PG_Delay(const Pair& p, const Temperature_Table*)
{
    Configuration.PG_Delay = Time_Of(p.First, true);
    Take_Delay_Switches(p.Second);
}

void Pair_Car_ID(const Pair& p, const Temperature_Table*)
{
    Take_ECU_Car_ID(p.Word());
}

void Pair_RPM_Sensitiv(const Pair& p, const Temperature_Table*)
{
    Configuration.RPM_Sensitiv = Decode_RPM_Sensitiv(p.Hi, p.Lo);
}

void Pair_RPM_Filter(const Pair& p, const Temperature_Table*)
{
    Configuration.RPM_Filter = Decode_RPM_Filter(p.Hi, p.Lo);
}

void Pair_Supp_Lambda(const Pair& p, const Temperature_Table*)
{
    Configuration.Supp_Lambda = CNG_On ? Decode_Power(p.Hi, p.Lo) : Decode_Voltage(p.Hi, p.Lo);
}

void Pair_Infl_Lambda(const Pair& p, const Temperature_Table*)
{
    // With CNG the byte is an influence byte with its sign (as it was sent).
    Configuration.Infl_Lambda = CNG_On ? Decode_Influence(p.First) : Lambda_Influence_Of(p.First);
}

void Pair_Level_Etalon(const Pair& p, const Temperature_Table*)
{
    Configuration.Level_Etalon = static_cast<std::uint16_t>(p.Word());
}

void Pair_Option_Bits(const Pair& p, const Temperature_Table*)
{
    C& c = Configuration;
    c.GP_Link = p.First & 0x01;
    c.RPM_Virtual = p.First & 0x02;
    c.Inject_PMC = p.First & 0x04;
    c.Inject_SC = p.First & 0x08;
    c.Inject_Corr = p.First & 0x10;
    c.PG_Petrol_Valve = p.First & 0x20;
    c.PG_GAS_Accident = p.First & 0x40;
    c.MAZDA_ON_Inject = p.First & 0x80;
    c.GP_RPM_Petrol_Idle_ON = p.Second & 0x01;
    c.GP_Cut_Off_Mode_Time_ON = p.Second & 0x02;
}

enum class Pair_Kind {
    Word,            // one value, by the firmware's byte order
    Word_Low_First,  // its second byte is its high byte on every firmware
    Bytes,           // two single bytes (values, switches, influence and slope): never swapped
};

struct Decoder_Row {
    std::uint8_t Code;
    Decode_Fn Decode;
    Pair_Kind Kind = Pair_Kind::Word;
    bool Reads_Table = false;
};

constexpr Pair_Kind Word_Pair = Pair_Kind::Word;
constexpr Pair_Kind Low_First = Pair_Kind::Word_Low_First;
constexpr Pair_Kind Byte_Pair = Pair_Kind::Bytes;

// The codes the script family's '$' answer can carry. The chain-only codes,
// the calibration and the per-cylinder codes have no decoder here.
const Decoder_Row Rows[] = {
    {'A', Temperature<&C::PG_Temper>, Word_Pair, true},
    {'B', Pressure_Div_10<&C::PG_Pressure>},
    {'C', RPM<&C::PG_RPM>},
    {'D', Pressure_Div_10<&C::GP_Pressure>},
    {'E', Pair_GP_Time, Byte_Pair},
    {'F', Pair_Inject_Type, Byte_Pair},
    {'G', Word_Div_1000<&C::Inject_Range>},
    {'H', Word<&C::Inject_Start>},
    {'I', Word<&C::Inject_Duty>},
    {'J', Word<&C::Inject_Period>},
    {'K', Pair_Inject_Accelerator},
    {'O', Pair_Period_Save_Map, Byte_Pair},
    {'R', Pair_PG_Time, Byte_Pair},
    {'S', Pair_Level_Type, Byte_Pair},
    {'T', Pair_Level1},
    {'U', Word<&C::Level2>},
    {'V', Word<&C::Level3>},
    {'W', Word<&C::Level4>},
    {'X', Word<&C::Level5>},
    {'Y', Word<&C::Petrol_Filter>},
    {'Z', Pair_Pressure_1_Bar},
    {'[', Temperature<&C::SaveMap_TempVap>, Word_Pair, true},
    {'\\', Pair_PG_Delay, Byte_Pair},
    {'_', Pair_Car_ID},
    {0x80, Pair_RPM_Sensitiv},
    {0x81, Pair_RPM_Filter},
    {0x82, RPM<&C::GP_RPM_Petrol>},
    {0x83, RPM<&C::GP_RPM_Gas>},
    {0x84, RPM<&C::SaveMap_RPM_From>},
    {0x85, RPM<&C::SaveMap_RPM_To>},
    {0x86, RPM<&C::RPM_CollPress_1>},
    {0x87, RPM<&C::RPM_CollPress_2>},
    {0x88, RPM<&C::RPM_CollPress_3>},
    {0x89, Pressure<&C::Supp_CollPress>},
    {0x8A, Influence<&C::Infl_CollPress_S0>, Byte_Pair},
    {0x8B, Influence<&C::Infl_CollPress_S1>, Byte_Pair},
    {0x8C, Influence<&C::Infl_CollPress_S2>, Byte_Pair},
    {0x8D, Influence<&C::Infl_CollPress_S3>, Byte_Pair},
    {0x8E, Influence<&C::Infl_CollPress_B0>, Byte_Pair},
    {0x8F, Influence<&C::Infl_CollPress_B1>, Byte_Pair},
    {0x90, Influence<&C::Infl_CollPress_B2>, Byte_Pair},
    {0x91, Influence<&C::Infl_CollPress_B3>, Byte_Pair},
    {0x92, Pressure<&C::Supp_DiffPress>},
    {0x93, Influence<&C::Infl_DiffPress_S>, Byte_Pair},
    {0x94, Influence<&C::Infl_DiffPress_B>, Byte_Pair},
    {0x95, Temperature<&C::Supp_TempGas>, Word_Pair, true},
    {0x96, Influence<&C::Infl_TempGas_S>, Byte_Pair},
    {0x97, Influence<&C::Infl_TempGas_B>, Byte_Pair},
    {0x98, Pair_Supp_Lambda},
    {0x99, Pair_Infl_Lambda, Byte_Pair},
    {0x9A, Pair_Level_Etalon},
    {0x9B, Word_Div_1000<&C::PG_Preheating_ms>},
    {0x9C, Temperature<&C::GP_TempVap>, Word_Pair, true},
    {0x9D, Word<&C::Inject_Start_2>},
    {0x9E, Temperature<&C::Inject_AutoTempGas>, Word_Pair, true},
    {0x9F, Pair_Option_Bits, Byte_Pair},
    {0xA0, Word<&C::Lambda_Corr_U>, Low_First},
    {0xA1, Word<&C::Lambda_Corr_H>, Low_First},
    {0xA2, Word<&C::Lambda_Corr_L>, Low_First},
    {0xA3, Count_Factor<&C::Inject_Corr_Count, &C::Inject_Corr_Factor>, Byte_Pair},
    {0xA4, Count_Factor<&C::GAS_Accident_Count, &C::MAZDA_Factor_Inject>, Byte_Pair},
    {0xA5, Pressure_Div_10<&C::GP_Pressure_High>, Low_First},
    {0xA6, RPM<&C::GP_RPM_Petrol_Idle>, Low_First},
    {0xA7, Count_Factor<&C::GP_Cut_Off_Mode_Time, &C::Petrol_Filter_Factor>, Byte_Pair},
};

const Decoder_Row* Row_Of(std::uint8_t code)
{
    for (const Decoder_Row& row : Rows)
        if (row.Code == code)
            return &row;
    return nullptr;
}

bool Any_Reads_Table(const std::vector<std::uint8_t>& codes)
{
    return std::any_of(codes.begin(), codes.end(), [](std::uint8_t code) {
        const Decoder_Row* row = Row_Of(code);
        return row && row->Reads_Table;
    });
}

// Length of Receiv_Buf's answer as the frame layer accepted it.
int Answer_Length()
{
    return std::clamp(Receiv_Quantity, 0, Receiv_Buf_Size);
}

void Refuse_Block(const QString& key)
{
    Show_Msg_OK(true, key, 1);
}

// Runs one answer's decoding; type indices it did not know are told once.
template <typename F>
auto Telling_Unknown_Types(F&& decode)
{
    unknown_types.clear();
    const auto result = decode();
    if (!unknown_types.isEmpty()) {
        Show_Msg_OK(false,
                    Lang_Text(QStringLiteral("Msg_Unknown_Type"))
                        .arg(unknown_types.join(QStringLiteral(", "))),
                    1);
        unknown_types.clear();
    }
    return result;
}

// A main window's change waits its quiet time: a read that lands first
// keeps it for its write. Never the reads of a connection: a change made
// before it goes to no ECU that connects after.
bool Main_Change_Waits()
{
    return !Read_All_Data && Ask_Hook(Config_Steps.Transmit_Now_Waiting, false);
}

bool Diagram_Step_Waits()
{
    return !Read_All_Data && Ask_Hook(Config_Steps.Curve_Transmit_Waiting, false);
}

// Steps 3 to 6 after a configuration block (3 and 4 only with the identifier),
// decoded over the record that was before.
void After_CFG_Block(bool with_identifier, const Configuration_Class& before)
{
    if (with_identifier) {
        Car_Num_Set = Settings && !Settings->CFG_File_Name.isEmpty();
        if (Car_ID_Differs())
            Show_Msg_OK(true, QStringLiteral("Error_ID"), 0);
    }
    // The record is what the ECU holds: a window's edit closed unsent goes back to it.
    Configuration_Hold_Read(before, Main_Change_Waits());
    // The bound page shows the record through the notice, with every other view.
    Configuration_Changed();
    if (Configuration.MonoInject) {
        Inject_Mode_Changed = 0;
        Live_Host().Gas_Fors_Enable(false);
    }
}

// ---- the bytes read, kept for the encoders ----

// A pair as the write frame carries it: a word high byte first, two single
// bytes in their order.
struct Read_Pair {
    std::uint8_t Code;
    std::uint8_t B2;
    std::uint8_t B3;
};

Read_Pair Wire_Pair(std::uint8_t code, const Pair& p, Pair_Kind kind)
{
    return kind == Pair_Kind::Bytes ? Read_Pair{code, p.First, p.Second} : Read_Pair{code, p.Hi, p.Lo};
}

// After a block is decoded whole, so that every value its encoder also reads
// (the sensor scale, a support, the other points) is the one read.
void Keep_Read_Pairs(const std::vector<Read_Pair>& pairs, std::uint8_t family, const Temperature_Table* table)
{
    Encode_Inputs in;
    in.Temperature_Table = table;
    for (const Read_Pair& p : pairs) {
        const std::optional<Param_Encoder_Id> id = Param_Encoder_For(p.Code, family);
        if (!id)
            continue;
        // Without the table the temperature kept its value: the bytes do not stand for it.
        if (Param_Encoder_Needs_Table(*id) && !table)
            Drop_Read_Pair(*id);
        else
            Keep_Read_Pair(*id, p.B2, p.B3, in);
    }
}

std::optional<Read_Pair> Decode_One_Pair(std::uint8_t code, std::uint8_t first, std::uint8_t second,
                                         const Temperature_Table* table)
{
    const Decoder_Row* row = Row_Of(code);
    if (!row)
        return std::nullopt;
    const bool low_first = row->Kind == Pair_Kind::Word_Low_First || ECU_Version >= Firmware_Low_Byte_First;
    const Pair p = Pair_Of(first, second, low_first);
    row->Decode(p, table);
    return Wire_Pair(code, p, row->Kind);
}

// Codes of the chain family's block whose two bytes are values of their own.
bool Chain_Bytes(std::uint8_t code)
{
    return std::string_view("EFKLMNOPQRS\\^").find(static_cast<char>(code)) != std::string_view::npos;
}

}  // namespace

int Block_Word(std::uint8_t first, std::uint8_t second, int ecu_version)
{
    return ecu_version >= Firmware_Low_Byte_First ? Make_Word(second, first) : Make_Word(first, second);
}

void Decode_Param_Pair(std::uint8_t code, std::uint8_t first, std::uint8_t second, const Temperature_Table* table)
{
    if (const std::optional<Read_Pair> read = Decode_One_Pair(code, first, second, table)) {
        Keep_Read_Pairs({*read}, Class_Script, table);
        if (const std::optional<Param_Encoder_Id> id = Param_Encoder_For(code, Class_Script)) {
            Encode_Inputs in;
            in.Temperature_Table = table;
            Hold_Parameter_Fields(*id, in);
        }
    }
}

int Script_CFG_Block_Need(int count)
{
    return 2 * count + 3;
}

Block_Decode Decode_Script_CFG_Block(const std::uint8_t* reply, int length, const std::vector<std::uint8_t>& codes,
                                    const Temperature_Table* table)
{
    const int count = static_cast<int>(codes.size());
    if (length < Script_CFG_Block_Need(count))
        return Block_Decode::Short;
    std::vector<Read_Pair> read;
    for (int k = 0; k < count; ++k)
        if (const auto pair = Decode_One_Pair(codes[static_cast<std::size_t>(k)], reply[2 * k + 2], reply[2 * k + 3],
                                              table))
            read.push_back(*pair);
    Keep_Read_Pairs(read, Class_Script, table);
    return Block_Decode::Done;
}

int Chain_CFG_Block_Need(int ecu_version)
{
    // The last byte read, then the sum: the identifier from 2.20, the pressure
    // support from 2.05, else the delay byte (byte 60 is taken when present).
    const int last = ecu_version >= Firmware_Car_Name ? 63 : ecu_version >= Firmware_Big_Coll_Press ? 60 : 56;
    return last + 2;
}

Block_Decode Decode_Chain_CFG_Block(const std::uint8_t* b, int length, const Temperature_Table* table)
{
    const int version = ECU_Version;
    if (length < Chain_CFG_Block_Need(version))
        return Block_Decode::Short;
    const bool low_first = version >= Firmware_Low_Byte_First;
    const bool zero_marker = version >= Firmware_Zero_Markers;
    const auto pair = [&](int i) { return Pair_Of(b[i], b[i + 1], low_first); };
    C& c = Configuration;

    Temperature<&C::PG_Temper>(pair(2), table);
    RPM<&C::PG_RPM>(pair(6), nullptr);
    c.GP_Time = b[10];
    Take_List_Type(c.RPM_Source, b[11], RPM_Source_List, "RPM source");
    Take_List_Type(c.Inject_Type, b[12], Inject_Type_List, "injector");
    Take_Inject_Num(b[13]);
    c.Inject_Range = pair(14).Word() / 1000;
    c.Inject_Start = pair(16).Word();
    c.Inject_Duty = pair(18).Word();
    c.Inject_Period = pair(20).Word();
    c.Sup_Diff_Press = b[22];
    if (version < Firmware_Big_Coll_Press)
        c.Sup_Coll_Press = b[23];
    c.Inf_Diff_Press = Chain_Influence_Of(b[24]);
    const int coll = Chain_Influence_Of(b[26] & 0x7F);
    c.Inf_Coll_Press = (b[26] & 0x80) ? -coll : coll;
    c.Inf_Temp_Gas = Chain_Influence_Of(b[28]);
    c.Sup_Temp_Gas = b[30];
    c.Period_Save_Map = b[31];
    Take_List_Type(c.Liambda_Type, b[32], Liambda_Type_List, "lambda sensor");
    c.Sup_Lambda = b[33] * 2;
    c.Inf_Lambda = Lambda_Influence_Of(b[34]);
    c.PG_Time = Time_Of(b[36], zero_marker);
    Take_R_Switches(b[37]);
    Take_Level_Type(b[38]);
    c.Level_Sensitiv = b[39];
    const Pair level1 = pair(40);
    Take_Level1(level1.Hi, level1.Lo);
    c.Level2 = pair(42).Word();
    c.Level3 = pair(44).Word();
    c.Level4 = pair(46).Word();
    c.Level5 = pair(48).Word();
    c.Petrol_Filter = pair(50).Word();
    Configuration_Set_Pressure_1_Bar(pair(52).Word());
    Temperature<&C::SaveMap_TempVap>(pair(54), table);
    c.PG_Delay = Time_Of(b[56], zero_marker);
    // From 2.05 the ECU keeps the switches it is sent with the delay and gives
    // them back here: shown as read, so that what the page shows is what a
    // write sends back.
    if (version >= Firmware_Big_Coll_Press)
        Take_Delay_Switches(b[57]);
    // The pressures need the sensor scale of bytes 52-53.
    Pressure_Div_10<&C::PG_Pressure>(pair(4), nullptr);
    Pressure_Div_10<&C::GP_Pressure>(pair(8), nullptr);
    if (version >= Firmware_Big_Coll_Press)
        Pressure_Div_10<&C::Sup_Coll_Press>(pair(58), nullptr);
    if (length >= 62)
        c.Inf_Coll_Press_Big = Chain_Influence_Of(b[60]);
    if (version >= Firmware_Car_Name)
        Take_ECU_Car_ID(pair(62).Word());

    // The pairs of the codes a configuration write sends, where the block
    // holds both bytes before its sum.
    std::vector<Read_Pair> read;
    for (const std::uint8_t code : Chain_CFG_Write_Order(version)) {
        const int i = 2 + 2 * (code - 'A');
        if (i + 1 < length - 1)
            read.push_back(Wire_Pair(code, pair(i), Chain_Bytes(code) ? Pair_Kind::Bytes : Pair_Kind::Word));
    }
    Keep_Read_Pairs(read, Class_Chain, table);
    return Block_Decode::Done;
}

int CLB_Block_Need(int last_point)
{
    return 6 * std::clamp(last_point, 0, CLB_Points_Max - 1) + 9;
}

Block_Decode Decode_CLB_Block(const std::uint8_t* reply, int length, int last_point)
{
    if (length < CLB_Block_Need(last_point))
        return Block_Decode::Short;
    const int last = std::clamp(last_point, 0, CLB_Points_Max - 1);
    const bool low_first = ECU_Version >= Firmware_Low_Byte_First;
    // A curve without a mark has no idle point: an old one must not stay.
    CLB_Idle_Point = 0;
    for (int i = 0; i <= last; ++i) {
        const std::uint8_t* p = reply + 2 + 6 * i;
        const int gas = Pair_Of(p[2], p[3], low_first).Word();
        const int petrol = Pair_Of(p[4], p[5], low_first).Word();
        CLB_Gas_Point[static_cast<std::size_t>(i)] = gas;
        CLB_Petrol_Point[static_cast<std::size_t>(i)] = petrol & ~Idle_Mark_Bit;
        if (petrol & Idle_Mark_Bit)
            CLB_Idle_Point = static_cast<std::uint8_t>(i);
    }
    // The points' words go back as read (idle marks the curve cannot show
    // included) while the points are unchanged; the slopes are always worked
    // out anew from the points.
    std::vector<Read_Pair> read;
    for (int i = 0; i < CLB_Points_Max; ++i) {
        const std::uint8_t codes[] = {CLB_Gas_Code(i), CLB_Petrol_Code(i)};
        for (int k = 0; k < 2; ++k) {
            if (i > last) {
                if (const auto id = Param_Encoder_For(codes[k], Class_Script))
                    Drop_Read_Pair(*id);
                continue;
            }
            const std::uint8_t* p = reply + 2 + 6 * i + 2 + 2 * k;
            read.push_back(Wire_Pair(codes[k], Pair_Of(p[0], p[1], low_first), Pair_Kind::Word));
        }
    }
    Keep_Read_Pairs(read, Class_Script, nullptr);
    return Block_Decode::Done;
}

void Decode_MAP_Answer(const std::uint8_t* reply, int length, std::array<std::int32_t, MAP_Points_Count>& table)
{
    if (length < 4)
        return;
    const int count = std::min(length - 3, MAP_Points_Count);
    for (int i = 0; i < count; ++i) {
        std::uint8_t b = reply[2 + i];
        // The top bits of the first byte are no part of its time.
        if (i == 0)
            b &= static_cast<std::uint8_t>(~Map_Top_Bits);
        table[static_cast<std::size_t>(i)] = b * 128 / 10;
    }
}

int Cyl_Block_Need(int inject_num)
{
    const int last = inject_num >= 6 ? 7 : inject_num > 4 ? 6 : 5;
    return last + 2;
}

Block_Decode Decode_Cyl_Block(const std::uint8_t* reply, int length, int inject_num)
{
    if (length < Cyl_Block_Need(inject_num))
        return Block_Decode::Short;
    // Every factor the block holds before its sum, also those of cylinders
    // the car lacks: they go back in the same pairs and must come back as
    // the ECU held them. Eight cylinders share the six factors.
    for (int i = 0; i < Inject_Factor_Count && 2 + i < length - 1; ++i)
        Inject_Factor[static_cast<std::size_t>(i)] = reply[2 + i];
    return Block_Decode::Done;
}

void Calc_CLB_Slopes()
{
    const int last = std::clamp<int>(CLB_Last_Point, 0, CLB_Points_Max - 1);
    CLB_Slope[0] = 1.0;
    for (int i = 0; i < last; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const double d_petrol = static_cast<double>(CLB_Petrol_Point[k + 1]) - CLB_Petrol_Point[k];
        const double d_gas = std::abs(static_cast<double>(CLB_Gas_Point[k + 1]) - CLB_Gas_Point[k]);
        CLB_Slope[k + 1] = d_petrol == 0 ? 1.0 : d_gas / d_petrol;
    }
}

void Receiv_Parameter(std::uint8_t code)
{
    const int pos = Receiv_Pos;
    // Both bytes must lie before the sum.
    if (pos < 1 || pos > Answer_Length() - 2)
        return;
    const Decoder_Row* row = Row_Of(code);
    std::optional<Temperature_Table> table;
    if (row && row->Reads_Table)
        table = Temperature_Table_Read();
    Telling_Unknown_Types([&] {
        Decode_Param_Pair(code, Receiv_Buf[pos - 1], Receiv_Buf[pos], table ? &*table : nullptr);
        return true;
    });
}

void Receiv_CFG_Block()
{
    const Configuration_Class before = Configuration;
    Receiv_Pos = 1;
    Build_CFG_Param_List();
    const std::vector<std::uint8_t> codes = Current_Param_List();
    std::optional<Temperature_Table> table;
    if (Any_Reads_Table(codes))
        table = Temperature_Table_Read();
    if (Telling_Unknown_Types([&] {
            return Decode_Script_CFG_Block(Receiv_Buf, Answer_Length(), codes, table ? &*table : nullptr);
        }) == Block_Decode::Short) {
        Refuse_Block(Error_CFG_Receiv);
        return;
    }
    Receiv_Pos = static_cast<std::uint8_t>(1 + 2 * codes.size());
    After_CFG_Block(true, before);
}

void Receiv_CFG_Fixed()
{
    const Configuration_Class before = Configuration;
    const std::optional<Temperature_Table> table = Temperature_Table_Read();
    if (Telling_Unknown_Types([&] { return Decode_Chain_CFG_Block(Receiv_Buf, Answer_Length(), table ? &*table : nullptr); }) ==
        Block_Decode::Short) {
        Refuse_Block(Error_CFG_Receiv);
        return;
    }
    if (ECU_Version < Firmware_CFG_Block_In_Range && Current_Profile().Check_Old_Chain_Block)
        Run_Hook(Config_Steps.Check_Configuration);
    if (ECU_Version < Firmware_Car_Name)
        Car_Data_Clear();
    After_CFG_Block(ECU_Version >= Firmware_Car_Name, before);
}

void Receiv_CLB_Block()
{
    const auto petrol = CLB_Petrol_Point;
    const auto gas = CLB_Gas_Point;
    const std::uint8_t idle = CLB_Idle_Point;
    if (Decode_CLB_Block(Receiv_Buf, Answer_Length(), CLB_Last_Point) == Block_Decode::Short) {
        Refuse_Block(Error_CLB_Receiv);
        return;
    }
    CLB_Curve_Hold_Read(petrol, gas, idle, Diagram_Step_Waits());
    Calc_CLB_Slopes();
    Run_Hook(Config_Steps.After_CLB_Block);
    CLB_Curve_Changed();
}

void Receiv_MAP_Gas()
{
    Decode_MAP_Answer(Receiv_Buf, Answer_Length(), MAP_Points_Gas);
}

void Receiv_MAP_Petrol()
{
    Decode_MAP_Answer(Receiv_Buf, Answer_Length(), MAP_Points_Petrol);
}

void Receiv_MAP_By_Mode()
{
    if (Work_Mode == 1 || Work_Mode == 2)
        Receiv_MAP_Petrol();
    else if (Work_Mode == 4)
        Receiv_MAP_Gas();
}

void Receiv_Cyl_Block()
{
    if (!Current_Profile().Decode_Cyl_Block)
        return;
    if (Decode_Cyl_Block(Receiv_Buf, Answer_Length(), Configuration.Inject_Num) == Block_Decode::Short) {
        Refuse_Block(Error_CFG_Receiv);
        return;
    }
    // The ECU holds the factors the block carried; one it left out is not
    // known, whatever the record shows for it.
    Inject_Factor_Hold(0, std::clamp(Answer_Length() - 3, 0, Inject_Factor_Count));
    ECU_Image_Read(ECU_Part_Factors);
    Run_Hook(Config_Steps.Show_Factors);
}

bool Car_ID_Differs()
{
    const auto set = [](int id) { return id != 0 && id != 0xFFFF; };
    const ECU_Image& ecu = ECU_Held();
    if (!set(Configuration.Car_ID) || !ecu.Car_ID_Known || !set(ecu.Car_ID) || !Car_Num_Set ||
        Configuration.Car_ID == ecu.Car_ID)
        return false;
    if (!Settings || Settings->CFG_File_Name == Temp_CFG_File)
        return false;
    QString path = Settings->CFG_File_Path;
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return QFileInfo(Find_File_Any_Case(path + Settings->CFG_File_Name)).isFile();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/block_decoders", Unit,
    MAP_Points_Gas, MAP_Points_Petrol, unknown_types);
