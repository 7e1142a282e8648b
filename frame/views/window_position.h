#pragma once
// Where a program's main window opens, by the settings: maximised with
// Full_Screen; else at Position_Top / Position_Left with Auto_Position (a
// position that is no number centres it); else centred on the screen.

class QWidget;

void Set_Main_Window_Position(QWidget& window);

// A window on top of the others or not. Qt recreates the native window when
// a window flag changes, which hides it: a shown window is shown again.
void Set_Stay_On_Top(QWidget* window, bool on);
// The main window on top by Form_Style (after the firmware loader, which
// needs it normal).
void Main_Window_Form_Style();
