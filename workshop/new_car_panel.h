#pragma once
// The new-car start panel: greets the user with a logo, "New car" and
// "Continue" over a main window made 800 x 200, until one of them is chosen.

#include <QImage>
#include <QString>

class TForm_ZelmarGAS;

// The main window's size as designed, taken at its creation and given back
// when the panel goes.
extern int IN_Main_Width;
extern int IN_Main_Height;

void IN_Show_New_Car_Panel(TForm_ZelmarGAS& window);
void IN_Hide_New_Car_Panel(TForm_ZelmarGAS& window);

// Our own logo, painted at the size given.
QImage New_Car_Logo(int width, int height);
// The picture of the start panel: Language/<program name>_logo.jpg (any
// letter case) under another program name, when it can be read; else the logo.
QImage New_Car_Picture(const QString& exe_name, const QString& language_dir, int width, int height);
