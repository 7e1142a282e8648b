#pragma once
// The exchange-script engine of the script family (class 0x17). A script is a
// list of 32-bit cells: actions that build one request or decode one reply,
// conditions that skip forward or back, and control opcodes (jump, skip,
// counted loop, wait, chain to another script, send one parameter).
// Run_Script executes cells until an action has built a request; the next
// good reply runs it again from the following cell. Every user request of the
// family loads the script of its code; scripts end by chaining to the
// monitoring loop (link/script_library.h).
//
// A user request waits while a block transfer is open (from a script's
// announcement '1' to its end of transmission), so an announced block is
// never replaced by another frame. It waits as well while the connect script
// runs: the connect reads always complete before a request goes out. One
// that must go (request_codes.h: a write, the petrol frame owed from the last
// connection) goes first, and the reads follow it whole. An unknown request
// code is dropped and the running script goes on.

#include <cstdint>

inline constexpr int Script_Buf_Cells = 101;

// Cell 0: byte 0 the stop flag, byte 1 the error-shown flag; scripts from cell 1.
extern std::int32_t Script_Buf[Script_Buf_Cells];
// The current cell; while a reply is awaited, the action that built the request.
extern std::int32_t Script_Pos;

// For every good reply of the family, after a time-out of an announcement or
// a block (the driver has stepped Script_Pos back), and from
// Start_Connect_Script. Only a run for a consumed reply restarts the
// watchdog: a dead ECU ends in the watchdog's report, not in endless resends.
void Run_Script();
// The reply time-out of a frame of the family: an announcement ('1') or a
// block ('2'..'4') is built anew, from the announcement; true for any other
// frame, which goes out again as it was.
bool Script_Time_Out(std::uint8_t command);
// Writes the connect script from cell 1 and runs it.
void Start_Connect_Script();
// Opcode 5: loads script n of the numbered scripts a chain reaches
// (Script_Pos := 1); any other number is a script error.
void Load_Script(int n);
// Loads any built-in script (link/script_library.h) from cell 1, the cells
// after it cleared; Script_Pos := 1.
void Load_Script_Cells(int script);
// Writes value into cell Script_Pos + 1 and advances Script_Pos; nothing past
// the last cell.
void Add_Script_Cell(std::int32_t value);

// The condition at Script_Pos with its offset cell.
void Test_Script_Condition();
// The first script error of a run: the OK pop-up with the position and the
// cell's value. Later ones are not shown.
void Report_Script_Error(std::int32_t value);

bool Script_Stop_Flag();
void Set_Script_Stop_Flag(bool on);

// The connect script runs (until it chains to monitoring or another script
// is loaded).
bool Script_Connect_Running();

// A block transfer is open: announced ('1') and not yet ended (action 54).
bool Script_Transfer_Open();
// The injection-type detection's script runs, from its petrol frame to the
// flag word that takes the detection bit back: requests wait for its end.
bool Inject_Detect_Script_Running();
void Set_Script_Transfer_Open(bool open);
// Action 66: the flag word built now (with or without the detection bit).
// One that carried the bit leaves the ECU detecting until a flag word
// without it has gone: a detection cut off by a lost link owes the ECU that
// word, and the first answer of the next connection queues it.
void Flag_Word_Built(bool with_detect_bit);
bool Inject_Detect_Flag_Word_Owed();

// Every cell 0, Script_Pos 0 and no block transfer open, as before the first script.
void Exchange_Scripts_Reset();
