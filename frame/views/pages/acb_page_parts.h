#pragma once
// The parts of the AutoCalibration page, each built by its own file.

#include "frame/views/pages/acb_page.h"

// The calibration sheet and the per-cylinder adjustment sheet of PageControl_ACB.
void Acb_Build_Calibration_Sheet(QWidget* sheet, Acb_View& view);
void Acb_Build_Adjustment_Sheet(QWidget* sheet, Acb_View& view);
// The script panel over the inner pages, hidden until Script is pressed.
void Acb_Build_Script_Panel(QWidget* page, Acb_View& view);
