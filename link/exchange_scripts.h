#pragma once
// The exchange-script engine of the script family (class 0x17). A script is a
// list of 32-bit cells: actions that build one request or decode one reply,
// conditions that skip forward or back, and control opcodes. Run_Script
// executes cells until an action has built a request; the next good reply runs
// it again from the following cell.
//
// Built so far: the control opcodes, the connect script (probe,
// identification, connected state, first live data) and the monitoring loop
// that polls the live data, and the one-step requests of the work-mode,
// automatic-mode and clear-errors codes. The remaining actions and conditions
// report a script error until their units exist.

#include <cstdint>

inline constexpr int Script_Buf_Cells = 101;

// Cell 0: byte 0 the stop flag, byte 1 the error-shown flag; scripts from cell 1.
extern std::int32_t Script_Buf[Script_Buf_Cells];
// The current cell; while a reply is awaited, the action that built the request.
extern std::int32_t Script_Pos;

// Built-in scripts by their numbers (the connect script has none).
inline constexpr int Script_Monitoring = 0;
inline constexpr int Script_Work_Mode = 9;
inline constexpr int Script_Automat = 12;
inline constexpr int Script_Clear_Errors = 16;

void Run_Script();
// Writes the connect script from cell 1 and runs it.
void Start_Connect_Script();
// Loads built-in script n from cell 1 (Script_Pos := 1); an unknown number is a script error.
void Load_Script(int n);
// Writes value into cell Script_Pos + 1 and advances Script_Pos.
void Add_Script_Cell(std::int32_t value);

bool Script_Stop_Flag();
void Set_Script_Stop_Flag(bool on);

// The script a Pending_Command code loads; -1 when it loads none.
int Script_Of_Command(std::uint8_t code);
