#pragma once
// The built-in exchange scripts as cell lists, and which script each request
// code of the script family loads. Each program runs the shared book with its
// profile's Own_Exchange_Scripts in place of the shared ones of the same
// number: the installer writes less with some requests, and shares the rest
// (the bounded injection-type detection among them).

#include <array>
#include <cstdint>
#include <span>

struct Program_Profile;  // frame/program_profile.h

// Control opcodes and the ranges of actions and conditions.
inline constexpr std::int32_t Op_End = 0;
inline constexpr std::int32_t Op_Jump = 1;      // 1, n: to cell n
inline constexpr std::int32_t Op_Skip = 2;      // 2, n: to cell p + n
inline constexpr std::int32_t Op_Loop = 3;      // 3, back, limit, counter
inline constexpr std::int32_t Op_Wait = 4;      // 4, ms: Timer_Wait
inline constexpr std::int32_t Op_Chain = 5;     // 5, n: load script n
inline constexpr std::int32_t Op_Send_Param = 6;  // 6, code: one parameter
inline constexpr std::int32_t First_Action = 20;
inline constexpr std::int32_t Last_Action = 199;
inline constexpr std::int32_t First_Condition = 200;
inline constexpr std::int32_t Last_Condition = 254;

// Scripts a chain (opcode 5) reaches, by their numbers; 3 is none.
inline constexpr int Script_Monitoring = 0;
inline constexpr int Script_Car_Name_Read = 1;
inline constexpr int Script_Read_All = 2;
inline constexpr int Script_Cyl_Read = 4;
inline constexpr int Script_Car_Name_Write = 5;
inline constexpr int Script_CFG_Write = 6;
inline constexpr int Script_CLB_Write = 7;
inline constexpr int Script_Cyl_Write = 8;
inline constexpr int Script_Work_Mode = 9;
inline constexpr int Script_Gas_Fors = 10;
inline constexpr int Script_Petrol_Mode = 11;
inline constexpr int Script_Automat = 12;
inline constexpr int Script_Maps = 13;
inline constexpr int Script_Clear_MAP_Gas = 14;
inline constexpr int Script_Clear_MAP_Petrol = 15;
inline constexpr int Script_Clear_Errors = 16;
inline constexpr int Script_One_Parameter = 17;
inline constexpr int Script_RPM_Sensitiv = 18;
// Scripts only a request loads: 100 plus the request code.
inline constexpr int Script_Car_Name_Only = 119;
inline constexpr int Script_Loader_Prelude = 122;
inline constexpr int Script_Clear_Curve_Map = 123;
inline constexpr int Script_Inject_Detect = 124;
inline constexpr int Script_RPM_Depend_Write = 125;
inline constexpr int Script_Password_Write = 126;
inline constexpr int Script_Password_Data = 127;
inline constexpr int Script_Command_Flags = 128;
inline constexpr int Script_Transmit_All = 130;
inline constexpr int Script_Connect = 200;
// The connect script's reads, after a request that went out while they ran.
inline constexpr int Script_Connect_Reads = 201;

// The cell of the detection script that holds how long it waits for the
// ECU's result (the link's timing, written when the script is loaded).
inline constexpr int Inject_Detect_Wait_Cell = 10;

// One script of a program's own, by its number.
struct Exchange_Script {
    int Number;
    std::span<const std::int32_t> Cells;
};

// The scripts the installer runs in place of the shared ones.
extern const std::array<Exchange_Script, 4> Installer_Exchange_Scripts;

// The cells of a script of the profile's book from cell 1; empty for a number without a script.
std::span<const std::int32_t> Script_Cells(const Program_Profile& profile, int script);
// The same in the book of the program running.
std::span<const std::int32_t> Script_Cells(int script);
// A chain may load it (0..18 without 3).
bool Script_Chainable(int script);
// The script a Pending_Command code loads; -1 when it loads none (9 and 10
// are one-step requests, not scripts).
int Script_Of_Command(std::uint8_t code);
