/*
 * Gives the main window its object name, fixed size and title.
 */
#include "frame/workshop/main_window.h"

TForm_ZelmarGAS::TForm_ZelmarGAS(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Form_ZelmarGAS"));
    setFixedSize(780, 520);
    setWindowTitle(QStringLiteral("ZelmarGAS  V3.00"));
}
