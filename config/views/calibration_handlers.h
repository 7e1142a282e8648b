#pragma once
// The Calibration page's buttons and switches: Default, Receive, Transmit
// (Save and Load are the Configuration page's own, bound with its files), the
// idle lock and grid boxes, the Map view with its panel and the MAP tables'
// clear buttons, the Trace view with its panel, and map control. The chart's
// drawing, geometry, mouse and keys are the chart's own. The page is reached
// through View_CLB; a control the running program lacks is skipped.

#include <QString>
#include <functional>

// Transmit (also after a mouse edit with Transmit_Now): with Save_Load_Data
// the whole configuration and the calibration after it, else the calibration.
void Button_CLB_TransmittClick();

// The Map button's view: panels, the map-control controls, the top layer by
// the work mode, and (connected) both MAP tables read from the ECU.
void CLB_Map_View();

// Connects the page's controls to their handlers. Once per window; the
// connections go with the controls.
void Bind_Calibration_Handlers();
// Where the map control's questions and messages go ("To count"): called
// with the text of each one just shown; none (the default) leaves them centred.
void Set_Map_Ctrl_Placement(std::function<void(const QString& text)> place);
