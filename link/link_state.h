#pragma once
// State of the link to the ECU that the rest of the program reads: the
// identified firmware, the gates it opens, the queued user request and the
// connection flags. Written by the link; pages and records only read them,
// except Pending_Command, which handlers set to ask for an exchange.

#include <cstdint>

// Firmware number x*100 + yy of the identified ECU (4.52 is 452); 0 before.
extern int ECU_Version;
// An identified ECU is in the poll cycle.
extern bool ECU_Connected;
// The port component is open on a port.
extern bool Port_Opened;
// The queued user request for the ECU; 0 = none.
extern std::uint8_t Pending_Command;
// 1 petrol, 2 automatic, 4 gas; from the live data.
extern std::uint8_t Work_Mode;
// The new-car wizard is open (not the same as the main window being disabled).
extern bool Wizard_Open;

// Gates set after identification.
extern bool Level_Software_On;  // the "SOFTWARE" level type may be offered
extern bool Save_Map_Packed;    // Period_Save_Map travels packed
extern bool PMC_On;             // PMC, petrol-valve and emergency-gas options
extern bool CNG_On;             // CNG support: lambda pair works on the supply voltage
extern bool RPM_Depend_On;      // the RPM-dependence grid exists

// A received configuration was repaired and must be sent back.
extern bool CFG_Corrected;

// Data lengths of the live-data, configuration, calibration and MAP blocks
// until an identification reports the ECU's own.
extern int Block_Len_Data;
extern int Block_Len_CFG;
extern int Block_Len_CLB;
extern int Block_Len_MAP;
