#pragma once
// What the files of the wizard's configuration steps share.

struct Wizard_Steps_View;

// The radio groups' items from the type lists (none chosen).
void Wizard_Steps_Fill_Lists(Wizard_Steps_View& v);
// Connects every control's handler.
void Wizard_Steps_Bind(Wizard_Steps_View& v);
