#pragma once
// The installer's own flags around its link: which of its small windows is
// open or has been shown. Cleared when its main window is made.

namespace drova {

// The error list follows the ECU's error flags only while its window is open.
extern bool ERR_Window_Open;
// The old-version notice has been shown for the ECU connected: the shortcuts
// that open the configuration and calibration windows do nothing until an
// ECU the installer serves connects.
extern bool OLD_Version_Shown;
// The installation check runs: it takes the answers (the link's step gate)
// and is told when the connection goes.
extern bool Wizard_Running;

void Link_State_Reset();

}  // namespace drova
