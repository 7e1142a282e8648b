#pragma once
// The record's defaults and creation-time choices, which follow the firmware
// and tell the Configuration page (record/configuration_record.h holds the
// record itself).

// Every field that is not a creation-time choice back to its default (the ECU
// identity only while not connected; car and owner texts are left).
void Configuration_Default();
// Injector timing defaults of the chosen type; Inject_Accelerator := 10.
void Configuration_Default_Inject();
// Creation-time choice of injector, cylinder count, lambda and level types.
void Configuration_Initial_Types();
// Firmware below 4.00 and 5.00..5.99 has four cylinders only and disables the
// count control. A count outside 4..8 (a damaged file or block) is refused and
// the stored count stays (4 when that is invalid too); false for such a count.
bool Configuration_Set_Inject_Num(int n);
