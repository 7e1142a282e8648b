#pragma once
// Every request code stored in Pending_Command for the reply dispatcher of the
// running protocol family: the handlers', the wizard's, the tools' and the
// automatic runs'. Codes 65..167 are parameter codes (a single changed value),
// queued through Timer_Transmit_Now.

#include <cstdint>

#include "link/link_state.h"

inline constexpr std::uint8_t Cmd_Next_Work_Mode = 1;       // petrol -> automatic -> gas -> petrol
inline constexpr std::uint8_t Cmd_Transmit_CFG = 2;         // configuration block write
inline constexpr std::uint8_t Cmd_Receive_CFG = 3;          // read the configuration (script family: and the calibration)
inline constexpr std::uint8_t Cmd_Transmit_CLB = 4;         // calibration block write
inline constexpr std::uint8_t Cmd_Receive_CLB = 5;          // read the calibration block
inline constexpr std::uint8_t Cmd_Gas_Fors = 6;             // gas-forcing state of the buttons
inline constexpr std::uint8_t Cmd_Petrol_Mode = 7;          // end gas forcing; carries the injector test flag
inline constexpr std::uint8_t Cmd_Automat_Mode = 8;         // the ECU to automatic mode
inline constexpr std::uint8_t Cmd_Load_CFG_File = 9;        // load the chosen configuration file at the dispatcher
inline constexpr std::uint8_t Cmd_Save_CFG_File = 10;       // save the configuration file at the dispatcher
inline constexpr std::uint8_t Cmd_Receive_MAP = 11;         // read the recorded MAP tables
inline constexpr std::uint8_t Cmd_Clear_MAP_Gas = 12;
inline constexpr std::uint8_t Cmd_Clear_MAP_Petrol = 13;
inline constexpr std::uint8_t Cmd_Clear_Errors = 14;        // the ECU's error counters
inline constexpr std::uint8_t Cmd_Transmit_Factors = 15;    // per-cylinder injection factors
inline constexpr std::uint8_t Cmd_Receive_Factors = 16;     // per-cylinder block
inline constexpr std::uint8_t Cmd_Car_Name = 17;            // configuration with the car name
inline constexpr std::uint8_t Cmd_Receive_Car_Name = 18;    // the ECU's car name, then everything
inline constexpr std::uint8_t Cmd_Car_Name_Only = 19;       // the car name alone, no write after it
inline constexpr std::uint8_t Cmd_RPM_Sensitiv = 20;        // parameter 0x80 (script family only)
inline constexpr std::uint8_t Cmd_Loader_Prelude = 22;      // script exchange before firmware loading
inline constexpr std::uint8_t Cmd_Clear_Curve_Map = 23;     // curve and gas map clear
inline constexpr std::uint8_t Cmd_Inject_Detect = 24;       // the ECU's injection-type detection
inline constexpr std::uint8_t Cmd_RPM_Depend_Write = 25;    // the RPM-dependence grid
inline constexpr std::uint8_t Cmd_Password_Write = 26;
inline constexpr std::uint8_t Cmd_Password_Default = 27;
inline constexpr std::uint8_t Cmd_Command_Flags = 28;       // command flag word (gas-accident counter clear)
// Write everything in one transfer: the configuration, the grid when it
// changed, the calibration and the per-cylinder block (chain family: the
// configuration write, then the calibration write).
inline constexpr std::uint8_t Cmd_Transmit_All = 30;

// The loader window's requests, served at the boot loader's next answer while
// Loader_Mode holds the link (81 is read there, never as a parameter code).
inline constexpr std::uint8_t Cmd_Loader_Start = 33;        // '!': the transfer starts
inline constexpr std::uint8_t Cmd_Loader_Leave = 81;        // 'Q': the window leaves

// First and last single-parameter code.
inline constexpr std::uint8_t Cmd_Param_First = 65;
inline constexpr std::uint8_t Cmd_Param_Last = 167;

// A request that changes what the ECU or a car file holds (and petrol while
// it is owed): once waiting it is never replaced by a later request.
bool Request_Must_Go(std::uint8_t code);

// Stores a request for the ECU. A request is queued only while an ECU is
// connected: one stored without a connection would be served by whatever ECU
// connects next, long after the user asked. A later request replaces a waiting
// one, except one that must go: then it waits its turn in Next_Command; while
// that too holds one that must go, the request is refused and the user told.
bool Queue_Pending_Command(std::uint8_t code);
// Both places hold requests that must go: Queue_Pending_Command would refuse
// the code. A request the program asks again by itself waits untold.
bool Request_Places_Taken(std::uint8_t code);

// The injection-type detection is called off (its window closed, the check or
// the program ending): a request of it still waiting goes unsent, and a
// detection under way waits no longer for the ECU's result: at its next step
// the flag word goes out without the detection bit, and no missing result is
// told.
void Call_Off_Inject_Detect();

// The program's own start of a request that goes now (a write's first step):
// a waiting request that must go is not dropped but goes after it.
void Put_Request_First(std::uint8_t code);

// A request put aside while a transfer built its frame comes back; one that
// must go keeps its place before a request made meanwhile.
void Restore_Put_Aside(std::uint8_t waiting);

// The slot is free again (a request taken): the request that waited its turn
// moves up.
void Next_Command_Move_Up();

// A queued parameter write that gives the ECU back what it held (a cancelled
// wizard's): its send marks nothing unsaved, since the ECU and the car file
// are then as they were. 0: none; it goes with the queue.
extern std::uint8_t Give_Back_Param_Code;
// The running write of the whole configuration gives the ECU back what it
// held (a cancelled wizard's): while it runs its sends mark nothing unsaved.
// Every other write's start clears it.
extern bool Give_Back_Write;

// The queued parameter write the user made as an edit (its code; 0: none).
// Its '_' frame carries the record's identifier, which the edit renewed;
// every other single-value write (a tool's or a run's, a give-back) carries
// the one the ECU holds, and none while that is not known: a car file
// loaded and not sent never gives the ECU its identifier that way.
extern std::uint8_t User_Edit_Param_Code;
// A single-value write starts with its first code: it is the user's edit
// when the code is User_Edit_Param_Code (taken by it).
void Single_Write_Starts(std::uint8_t code);
// The '_' frame about to go carries the identifier the ECU holds: it ends a
// single-value write that is not the user's edit. A block transfer's (a
// Transmit, the give-back of the whole configuration) carries the record's.
bool Car_ID_Frame_Of_ECU();
// The '_' frame went: a later one belongs to another write.
void Car_ID_Frame_Sent();

// Nothing queued goes out any more (the link dropped, the program closing).
inline void Drop_Queued_Requests()
{
    Pending_Command = 0;
    Next_Command = 0;
    Give_Back_Param_Code = 0;
    Give_Back_Write = false;
    User_Edit_Param_Code = 0;
    Car_ID_Frame_Sent();
}

// All cylinders back to petrol, and kept owed until the ECU has answered it:
// one lost with the link goes out when the next connection is made.
inline void Queue_Petrol_Mode_Owed()
{
    Petrol_Mode_Owed = true;
    Queue_Pending_Command(Cmd_Petrol_Mode);
}

// A forcing click of either program: the forcing request while a button of
// the engine's cylinders is down, the petrol-mode request otherwise. Only a
// queued request changes what counts as forced by hand.
inline bool Queue_Gas_Forcing(bool any_down)
{
    // Letting go of what was forced by hand is owed until the ECU has
    // answered it: a request lost with a link that was going reaches the ECU
    // at the next connection, which would otherwise still run on gas.
    if (!any_down && Gas_Forced_By_Hand)
        Petrol_Mode_Owed = true;
    const bool queued = Queue_Pending_Command(any_down ? Cmd_Gas_Fors : Cmd_Petrol_Mode);
    if (queued)
        Gas_Forced_By_Hand = any_down;
    return queued;
}

// What the user forced by hand goes back to petrol, owed until the ECU has
// answered it (an ECU out of reach gets it first at the next connection).
// False when nothing was forced by hand; the program lets its buttons up.
inline bool Release_Gas_Forced_By_Hand()
{
    if (!Gas_Forced_By_Hand)
        return false;
    Gas_Forced_By_Hand = false;
    Queue_Petrol_Mode_Owed();
    return true;
}
