#pragma once
// Steps 5 to 12 of the new-car wizard: RPM source and filter, gas type,
// injector type, injection kind and polarity, switch-over values, lambda and
// MAP. The wizard window (wizard_window) makes the step panels and calls these;
// the controls and their handlers live here.

#include <QColor>
#include <QWidget>

#include <array>

// The controls of steps 5..12 (names as on the Configuration page where they match).
struct Wizard_Steps_View;

// Makes the controls on the panels of steps 5..12 (panels[0] is step 5) and
// binds their handlers. The view lives as long as the panels.
Wizard_Steps_View* Wizard_Steps_Build(const std::array<QWidget*, 8>& panels);
void Wizard_Steps_Free(Wizard_Steps_View* view);
// RadioGroup_IN_Level, made by the window on its level panel (no step shows
// it): its items and handler are the steps'.
void Wizard_Steps_Bind_Level(Wizard_Steps_View& v, QWidget* level_group);

// Every wizard control from Configuration (the window shows the car data
// itself first). While Wizard_Refresh_Pending (config/wizard_save.h) the
// injection kinds are being filled, not chosen.
void IN_Show_Configuration(Wizard_Steps_View& v);
// Enabled states of the firmware-dependent controls from the main window, and the version gates.
void IN_Copy_Enabled(Wizard_Steps_View& v);
void IN_Copy_Petrol_Options(Wizard_Steps_View& v);
void IN_Show_Defaults(Wizard_Steps_View& v);
// Edit_CFG_RPM_Source: the current engine speed (step 5).
void IN_Show_Current_RPM(Wizard_Steps_View& v, int rpm);
// The polarity "+" sign in the colour (black from firmware 2.00, grey below).
void IN_Draw_Plus_Sign(Wizard_Steps_View& v, const QColor& colour);
