// Placeholder for the wizard's configuration steps while they are being built; replaced by the unit itself.
#include "config/views/wizard_steps.h"

struct Wizard_Steps_View {};

Wizard_Steps_View* Wizard_Steps_Build(const std::array<QWidget*, 8>&) { return new Wizard_Steps_View; }
void Wizard_Steps_Free(Wizard_Steps_View* view) { delete view; }
void IN_Show_Configuration(Wizard_Steps_View&) {}
void IN_Copy_Enabled(Wizard_Steps_View&) {}
void IN_Copy_Petrol_Options(Wizard_Steps_View&) {}
void IN_Show_Defaults(Wizard_Steps_View&) {}
void IN_Show_Current_RPM(Wizard_Steps_View&, int) {}
void Wizard_Steps_Bind_Level(Wizard_Steps_View&, QWidget*) {}
void IN_Draw_Plus_Sign(Wizard_Steps_View&, const QColor&) {}
