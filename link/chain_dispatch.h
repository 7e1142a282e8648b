#pragma once
// The request chain of the chain family (class 0x35): the program decides the
// next request from the command of the reply it has just received, or serves
// the user's request waiting in Pending_Command instead.
//
// Built so far: the probe answer (identification, connected state), live-data
// polling, and the work-mode, automatic-mode and clear-errors requests. Any
// other answered command goes back to polling; any other waiting code is
// dropped, so the exchange never stalls on a request not served yet.

#include <cstdint>

// Called for every good reply whose request had class 0x35.
void Reply_Dispatch();
// Builds the request of a Pending_Command code; false when the code has none.
bool Serve_Chain_Command(std::uint8_t code);

// The live-data decoder, for every consumed live-data answer of either family.
void Take_Live_Data();
