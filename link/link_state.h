#pragma once
// State of the link to the ECU that the rest of the program reads: the
// identified firmware, the gates it opens, the queued user request and the
// connection flags. Written by the link; pages and records only read them,
// except Pending_Command, which handlers set to ask for an exchange.

#include <QString>
#include <cstdint>

// Firmware number x*100 + yy of the identified ECU (4.52 is 452); 0 before.
extern int ECU_Version;
// Protocol level from the identification; above 30 this program is older than the ECU.
extern int ECU_Protocol_Level;
// The ECU's display name in double quotes, for titles and hints.
extern QString ECU_Model_Text;
// An identified ECU is in the poll cycle.
extern bool ECU_Connected;
// The port component is open on a port.
extern bool Port_Opened;
// The queued user request for the ECU; 0 = none.
extern std::uint8_t Pending_Command;
// A request made while a write request waited in Pending_Command: it goes
// once the write has been taken (never in its place); 0 = none.
extern std::uint8_t Next_Command;
// A petrol-mode request that must reach the ECU (the end of an automatic run):
// it stays owed until the ECU has answered a petrol-mode frame, and is queued
// again when a connection is made.
extern bool Petrol_Mode_Owed;
// A close has put the petrol frame owed first: while it is owed, no run
// starts a write (a stop program, a give-back) nor forces gas, so the car is
// on petrol, nothing forced, before anything of a run goes back. Set by the
// close for the rest of the program.
extern bool Petrol_First;
// The user's last forcing click sent cylinders to gas and nothing has ended it
// since. Set only by a click: the forcing buttons that mirror the cylinders
// the ECU runs on gas are not forced, and leaving them must not owe petrol.
extern bool Gas_Forced_By_Hand;
// 1 petrol, 2 automatic, 4 gas; from the live data.
extern std::uint8_t Work_Mode;
// The new-car wizard is open (not the same as the main window being disabled).
extern bool Wizard_Open;
// The full read after a connection runs (name, configuration, calibration, maps).
extern bool Read_All_Data;
// The firmware-loader window runs the exchange (the watchdog restarts the loader).
extern bool Loader_Mode;
// The port-search window is shown: probes are counted per port.
extern bool Port_Searching;
// The watchdog's failure report was made and no pop-up has been shown since;
// cleared again when the ECU is connected.
extern bool Connect_Error_Shown;

// Gates set after identification (and after a configuration file with a version).
extern bool Map_Ctrl_Supported;    // map pairs; map number packed in Period_Save_Map
extern bool Save_Map_Packed;       // Period_Save_Map travels packed (same band as Map_Ctrl_Supported)
extern bool Idle_Point_Supported;  // the calibration block marks the idle point with bit 0x80
extern bool RPM_Sensitiv_On;       // RPM sensitivity setting available
extern bool Level_Software_On;     // the "SOFTWARE" level type may be offered
extern bool CNG_On;                // CNG support: lambda pair works on the supply voltage
extern bool RPM_Depend_On;         // the RPM-dependence grid exists
extern bool RPM_Depend_Small;      // the small fixed grid of firmware 2.54 .. 3.99
extern bool ERR_KS_On;             // the ECU reports program/configuration/calibration checksum errors
extern bool PMC_On;                // PMC, petrol-valve and emergency-gas options
extern bool Inject_Detect_On;      // the injection-type detection exists
extern bool GP_Link_Enabled;       // the injector-link option is enabled on the page (its errors are listed)

// Gas-accident counter of the script family's identification.
extern int Gas_Accident_Count;

// A received configuration was repaired and must be sent back.
extern bool CFG_Corrected;

// Data lengths of the live-data, configuration, calibration, per-cylinder and
// MAP blocks: the ECU's own after an identification, defaults until then.
// Bytes, as on the wire, so a reply is never longer than 258 bytes.
extern std::uint8_t Block_Len_Data;
extern std::uint8_t Block_Len_CFG;
extern std::uint8_t Block_Len_CLB;
extern std::uint8_t Block_Len_Cyl;
extern std::uint8_t Block_Len_MAP;

// Every value above back to its start value, as before the first connection.
void Link_State_Reset();
