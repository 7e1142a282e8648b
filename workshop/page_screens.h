#pragma once
// Pictures of the program for documentation and review:
//   ZelmarGAS --screenshots <folder>
// writes page_1_General.png .. page_8_About.png and a picture of every view of
// the tour (workshop/window_tour.h) into the folder: at the design size, then
// the main window's views maximised on a screen whose width limits the scale
// (suffix _1280x1024) and on one larger than the largest scale (_largest).
// The program runs in a fresh temporary work folder, so no settings of the
// user change.

#include <QByteArray>
#include <QString>

// The off-screen platform's screens for the pictures (its configfile).
QByteArray Page_Screens_Platform_Config();

// The exit code: 0 when every picture was written.
int Render_Page_Screens(const QString& folder);
