#pragma once
// The Configuration page's controls of each parameter code. While a single
// changed value waits to be sent, only the controls of its code stay enabled.
// The page is reached through View_CFG; without a page, or for a control the
// program lacks, nothing happens.
//
// "Enabled" of a control that gates another is the control's own state, as
// the page's logic set it, not whether its page happens to be shown.

#include <QStringList>
#include <cstdint>

#include "link/param_codes.h"

// Enables (on) or disables the controls of one code. A control gated by
// another gets the requested state while that other is enabled and is
// disabled otherwise; a control that applies only under a condition is left
// as it is while the condition does not hold.
void Enable_Parameter_Controls(std::uint8_t code, bool on);
// Every code 65..167 with the same state.
void Enable_All_Parameters(bool on);
// Every code 65..167: code gets on, the others get others.
void Enable_Only_Parameter(std::uint8_t code, bool on, bool others);
// Names of the controls a code switches (gates and conditions aside).
QStringList Parameter_Control_Names(std::uint8_t code);

// The page's states that decide what travels with a changed code.
Change_List_Gates Current_Change_List_Gates();
// A calibration block was taken: CheckBox_CLB_Idling is ticked (its click
// handler runs when that changes its state).
void CLB_Idling_Tick();
