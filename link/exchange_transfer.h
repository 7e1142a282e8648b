#pragma once
// The end of a write to the ECU in both families: Transfer_Progress after
// every reply of the chain family, End_Of_Transmission as script action 54.
// Both bring back what the write put aside (the status panel, the gas-forcing
// buttons, a paused automatic calibration) and restart Timer_Cut_Off.

#include "link/param_encoders.h"

// After every Reply_Dispatch: while a chain-family write is busy, shows its
// step on the gauge and ends it once its chain has answered its last frame.
// A write whose step fell to 0 was broken off (a live-data request went out
// while it was busy): it is only marked idle.
void Transfer_Progress();
// The chain has answered the last frame of the running write.
void Chain_Write_End();
// Script action 54; written false when a block of the write was refused and
// never went out, so what it was to put back is not in the ECU.
void End_Of_Transmission(bool written = true);

// Tells the user why an encoder or a block writer sent nothing; nothing for
// a send that went out.
void Report_Send_Refusal(Param_Send result);
