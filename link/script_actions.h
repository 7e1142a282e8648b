#pragma once
// The actions and conditions of the exchange scripts. An action builds one
// request, decodes one reply or changes a flag; a condition decides whether
// the script skips. The RPM-dependence grid (actions 68..75, conditions 209
// and 210) and the ECU password (actions 79..83, condition 211) belong to
// units of their own, which register their steps here.

#include <cstdint>
#include <functional>

// Runs action 20..199; a number without a meaning is a script error.
void Do_Script_Action(std::int32_t action);
// Whether condition 200..254 holds. known is false for a number without a
// meaning (the caller reports it); such a condition holds.
bool Script_Condition_Holds(std::int32_t condition, bool& known);

// The units of the grid and the password register their steps: actions
// 68..75 and 79..83, conditions 209..211. An action left unregistered does
// nothing; an unregistered 209 holds (the grid is complete), 210 and 211 do
// not (nothing changed, no password feature), so the scripts pass by
// features that are not there. False for a number outside those.
bool Register_Script_Action(std::int32_t action, std::function<void()> step);
bool Register_Script_Condition(std::int32_t condition, std::function<bool()> test);
void Clear_Script_Hooks();

// While set, a write of the configuration or of the curve carries only its
// own part, whatever Save_Load_Data says: a give-back sending each part on
// its own does not send the whole twice.
void Script_Writes_Own_Part_Only(bool on);
