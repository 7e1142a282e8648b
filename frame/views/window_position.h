#pragma once
// Where a program's main window opens, by the settings: maximised with
// Full_Screen; else at Position_Top / Position_Left with Auto_Position (a
// position that is no number centres it); else centred on the screen.

class QWidget;

void Set_Main_Window_Position(QWidget& window);
