#pragma once
// The request chain of the chain family (class 0x35): the program decides the
// next request from the command of the reply it has just received, or serves
// the user's request waiting in Pending_Command instead.
//
// A user request waits while a write runs (the reply just received answered a
// frame of the write and the chain builds the next); a request that starts a
// write waits too, until the running write has ended. A request code the
// family has no frame for is refused with a message and the chain goes on:
// it is never left waiting, which would stall the exchange.

#include <cstdint>

// Called for every good reply whose request had class 0x35.
void Reply_Dispatch();
// Builds the request of a Pending_Command code; false when the chain family
// has none for it.
bool Serve_Chain_Command(std::uint8_t code);
// The request codes that start a write with its own transfer state.
bool Is_Write_Start_Command(std::uint8_t code);
// Cmd_Transmit_All in this family: the configuration write, and the
// calibration write when it has ended.
void Chain_Transmit_All_Start();

// The live-data decoder, for every consumed live-data answer of either family.
void Take_Live_Data();
