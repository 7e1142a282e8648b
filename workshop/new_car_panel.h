#pragma once
// The new-car start panel: greets the user with a logo, "New car" and
// "Continue" over a main window made 800 x 200, until one of them is chosen.

#include <QFont>
#include <QImage>
#include <QRectF>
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
// Where the logo's title stands, and its font, in a logo of that size.
QRectF New_Car_Title_Rect(int width, int height);
QFont New_Car_Title_Font(int height);
// The picture of the start panel: Language/<program name>_logo.jpg (any
// letter case) under another program name, when it can be read; else the logo.
QImage New_Car_Picture(const QString& exe_name, const QString& language_dir, int width, int height);
