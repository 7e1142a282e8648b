#pragma once
// Pictures of the main window's eight pages, for documentation and review:
//   ZelmarGAS --screenshots <folder>
// writes page_1_General.png .. page_8_About.png into the folder. The program
// runs in a fresh temporary work folder, so no settings of the user change.

#include <QString>

// The exit code: 0 when every picture was written.
int Render_Page_Screens(const QString& folder);
