#include "link/script_library.h"

#include "frame/program_profile.h"
#include "link/exchange_commands.h"
#include "link/link_timing.h"

namespace {

// "C n, k" below: condition n and its offset k. Offsets count from the
// condition's own cell; a false condition goes on at cell c + k + 1.

constexpr std::int32_t Connect_Cells[] = {
    21, 22, 23, 200, 4,                  // probe, identification; too new: once more
    21, 22, 23, 211, 3, 81, 83,          // the password record where the ECU has one
    77, 24, 25, 27, 26,                  // "Receiv data", connected, first live data
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    208, 8, 70, 73, 72, 74, 209, -3, 75,  // the grid, chunk by chunk
    28, 78, Op_Chain, 0};
// The reads of the connect script from its first live data, all of them:
// owed by a request that went out while they ran.
constexpr std::int32_t Connect_Reads_Cells[] = {
    25, 27, 26,
    29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40,
    208, 8, 70, 73, 72, 74, 209, -3, 75,
    28, 78, Op_Chain, 0};
constexpr std::int32_t Monitoring_Cells[] = {
    52, 25, 26, 206, 3, 33, 34,  // newly saved data: the calibration again
    201, -7, 41, 42,             // the map view: its map; else live data
    Op_Jump, 1};
constexpr std::int32_t Car_Name_Read_Cells[] = {29, 30, Op_Chain, 2};
constexpr std::int32_t Read_All_Cells[] = {
    77, 29, 30, 31, 32, 208, 8, 70, 73, 72, 74, 209, -3, 75, 33, 34, 78, Op_Chain, 0};
constexpr std::int32_t Cyl_Read_Cells[] = {77, 39, 40, 78, Op_Chain, 0};
constexpr std::int32_t Car_Name_Write_Cells[] = {43, 47, 48, 202, 3, Op_Chain, 6, 53};
// The car name of a saved car file, announced and written, and nothing after it.
constexpr std::int32_t Car_Name_Only_Cells[] = {43, 47, 48, 54, Op_Chain, 0};
constexpr std::int32_t CFG_Write_Cells[] = {
    44, 47, 49, 203, 19,                     // no grid or calibration during an automatic calibration
    208, 9, 210, 7, 69, 68, 47, 71, 209, -4,  // a changed grid
    202, 7, 45, 47, 50, 46, 47, 51,          // with Save_Load_Data the calibration and factors
    54, Op_Chain, 0};
constexpr std::int32_t CLB_Write_Cells[] = {
    45, 47, 50, 203, 19, 46, 47, 51,
    202, 14, 44, 47, 49, 208, 9, 210, 7, 69, 68, 47, 71, 209, -4,
    54, Op_Chain, 0};
constexpr std::int32_t Cyl_Write_Cells[] = {46, 47, 51, 54, Op_Chain, 0};
constexpr std::int32_t Work_Mode_Cells[] = {55, Op_Chain, 0};
constexpr std::int32_t Gas_Fors_Cells[] = {56, Op_Chain, 0};
constexpr std::int32_t Petrol_Mode_Cells[] = {57, Op_Chain, 0};
constexpr std::int32_t Automat_Cells[] = {58, Op_Chain, 0};
constexpr std::int32_t Maps_Cells[] = {35, 36, 37, 38, Op_Chain, 0};
constexpr std::int32_t Clear_MAP_Gas_Cells[] = {59, 36, Op_Chain, 0};
constexpr std::int32_t Clear_MAP_Petrol_Cells[] = {60, 38, Op_Chain, 0};
constexpr std::int32_t Clear_Errors_Cells[] = {61, Op_Chain, 0};
// The changed code's list is built before the script is loaded.
constexpr std::int32_t One_Parameter_Cells[] = {47, 49, 54, Op_Chain, 0};
constexpr std::int32_t RPM_Sensitiv_Cells[] = {63, 62, 64, Op_Chain, 0};
constexpr std::int32_t Command_Flags_Cells[] = {52, 66, Op_Chain, 0};
// The ECU reports its result by saving its data; one that never does (the
// engine not idling) must not hold the exchange for ever: after the wait the
// detection is called off and monitoring goes on.
constexpr std::int32_t Inject_Detect_Cells[] = {
    52, 57, 44, 47, 49, 54,                          // 1: petrol mode, the configuration
    52, 66, Op_Wait, Inject_Detect_Wait_Ms,          // 7: detection flag; the wait begins
    25, 26, 207, 10,                                 // 11: live data; the ECU saved: 15
    67, 66, 31, 32, 33, 34, 150, Op_Chain, 0,        // 15: flag off, read back, the result
    205, -14,                                        // 24: still waiting: live data again
    67, 66, 151, Op_Chain, 0};                       // 26: flag off, no result
static_assert(Inject_Detect_Cells[Inject_Detect_Wait_Cell - 2] == Op_Wait);
constexpr std::int32_t RPM_Depend_Write_Cells[] = {210, 8, 69, 68, 47, 71, 209, -4, 54, Op_Chain, 0};
constexpr std::int32_t Loader_Prelude_Cells[] = {52, 57, 25, 26, Op_Loop, 2, 7, 0, 65};
constexpr std::int32_t Clear_Curve_Map_Cells[] = {52, 59, 36, 45, 47, 50, 54, Op_Chain, 0};
constexpr std::int32_t Password_Write_Cells[] = {57, 79, 47, 80, 82, 54, Op_Chain, 0};
// Everything in one transfer: the configuration, the grid when it changed,
// the calibration and the per-cylinder block, then one end of transmission.
constexpr std::int32_t Transmit_All_Cells[] = {
    44, 47, 49,                               // the configuration
    208, 9, 210, 7, 69, 68, 47, 71, 209, -4,  // a changed grid
    45, 47, 50, 46, 47, 51,                   // the calibration and the factors
    54, Op_Chain, 0};

// The installer's own: its configuration write never takes the calibration
// along (that is Transmit_All), its calibration write always takes the
// factors, its factor read shows no status messages, and the car name goes
// on with the write that was asked for, whatever Save_Load_Data says.
constexpr std::int32_t Installer_CFG_Write_Cells[] = {
    44, 47, 49, 208, 9, 210, 7, 69, 68, 47, 71, 209, -4, 54, Op_Chain, 0};
constexpr std::int32_t Installer_CLB_Write_Cells[] = {45, 47, 50, 46, 47, 51, 54, Op_Chain, 0};
constexpr std::int32_t Installer_Cyl_Read_Cells[] = {39, 40, Op_Chain, 0};
constexpr std::int32_t Installer_Car_Name_Write_Cells[] = {43, 47, 48, 53};

constexpr std::int32_t Password_Data_Cells[] = {
    57, 79, 47, 80, 82, 44, 47, 49, 208, 9, 210, 7, 69, 68, 47, 71, 209, -4,
    45, 47, 50, 46, 47, 51, 54, Op_Chain, 0};

}  // namespace

const std::array<Exchange_Script, 4> Installer_Exchange_Scripts{{
    {Script_CFG_Write, Installer_CFG_Write_Cells},
    {Script_CLB_Write, Installer_CLB_Write_Cells},
    {Script_Cyl_Read, Installer_Cyl_Read_Cells},
    {Script_Car_Name_Write, Installer_Car_Name_Write_Cells},
}};

std::span<const std::int32_t> Script_Cells(int script)
{
    return Script_Cells(Current_Profile(), script);
}

std::span<const std::int32_t> Script_Cells(const Program_Profile& profile, int script)
{
    for (const Exchange_Script& own : profile.Own_Exchange_Scripts)
        if (own.Number == script)
            return own.Cells;
    switch (script) {
    case Script_Monitoring: return Monitoring_Cells;
    case Script_Car_Name_Read: return Car_Name_Read_Cells;
    case Script_Read_All: return Read_All_Cells;
    case Script_Cyl_Read: return Cyl_Read_Cells;
    case Script_Car_Name_Write: return Car_Name_Write_Cells;
    case Script_CFG_Write: return CFG_Write_Cells;
    case Script_CLB_Write: return CLB_Write_Cells;
    case Script_Cyl_Write: return Cyl_Write_Cells;
    case Script_Work_Mode: return Work_Mode_Cells;
    case Script_Gas_Fors: return Gas_Fors_Cells;
    case Script_Petrol_Mode: return Petrol_Mode_Cells;
    case Script_Automat: return Automat_Cells;
    case Script_Maps: return Maps_Cells;
    case Script_Clear_MAP_Gas: return Clear_MAP_Gas_Cells;
    case Script_Clear_MAP_Petrol: return Clear_MAP_Petrol_Cells;
    case Script_Clear_Errors: return Clear_Errors_Cells;
    case Script_One_Parameter: return One_Parameter_Cells;
    case Script_RPM_Sensitiv: return RPM_Sensitiv_Cells;
    case Script_Car_Name_Only: return Car_Name_Only_Cells;
    case Script_Loader_Prelude: return Loader_Prelude_Cells;
    case Script_Clear_Curve_Map: return Clear_Curve_Map_Cells;
    case Script_Inject_Detect: return Inject_Detect_Cells;
    case Script_RPM_Depend_Write: return RPM_Depend_Write_Cells;
    case Script_Password_Write: return Password_Write_Cells;
    case Script_Password_Data: return Password_Data_Cells;
    case Script_Command_Flags: return Command_Flags_Cells;
    case Script_Transmit_All: return Transmit_All_Cells;
    case Script_Connect: return Connect_Cells;
    case Script_Connect_Reads: return Connect_Reads_Cells;
    default: return {};
    }
}

bool Script_Chainable(int script)
{
    return script >= Script_Monitoring && script <= Script_RPM_Sensitiv && script != 3;
}

int Script_Of_Command(std::uint8_t code)
{
    switch (code) {
    case Cmd_Next_Work_Mode: return Script_Work_Mode;
    case Cmd_Transmit_CFG: return Script_CFG_Write;
    case Cmd_Receive_CFG:
    case Cmd_Receive_CLB: return Script_Read_All;
    case Cmd_Transmit_CLB: return Script_CLB_Write;
    case Cmd_Gas_Fors: return Script_Gas_Fors;
    case Cmd_Petrol_Mode: return Script_Petrol_Mode;
    case Cmd_Automat_Mode: return Script_Automat;
    case Cmd_Receive_MAP: return Script_Maps;
    case Cmd_Clear_MAP_Gas: return Script_Clear_MAP_Gas;
    case Cmd_Clear_MAP_Petrol: return Script_Clear_MAP_Petrol;
    case Cmd_Clear_Errors: return Script_Clear_Errors;
    case Cmd_Transmit_Factors: return Script_Cyl_Write;
    case Cmd_Receive_Factors: return Script_Cyl_Read;
    case Cmd_Car_Name: return Script_Car_Name_Write;
    case Cmd_Receive_Car_Name: return Script_Car_Name_Read;
    case Cmd_Car_Name_Only: return Script_Car_Name_Only;
    case Cmd_RPM_Sensitiv: return Script_RPM_Sensitiv;
    case Cmd_Loader_Prelude: return Script_Loader_Prelude;
    case Cmd_Clear_Curve_Map: return Script_Clear_Curve_Map;
    case Cmd_Inject_Detect: return Script_Inject_Detect;
    case Cmd_RPM_Depend_Write: return Script_RPM_Depend_Write;
    case Cmd_Password_Write: return Script_Password_Write;
    case Cmd_Password_Default: return Script_Password_Data;
    case Cmd_Command_Flags: return Script_Command_Flags;
    case Cmd_Transmit_All: return Script_Transmit_All;
    default:
        return code >= Cmd_Param_First && code <= Cmd_Param_Last ? Script_One_Parameter : -1;
    }
}
