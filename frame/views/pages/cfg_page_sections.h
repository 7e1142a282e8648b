#pragma once
// The Configuration page's builder, one pair of functions per group of
// sections: Setup gives the controls what every program shares (ranges, lists,
// pictures, toggle groups), Place puts them where the workshop's page has them.

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTableWidget>

#include "frame/views/image_control.h"
#include "frame/views/pages/cfg_page.h"
#include "platform/views/vcl_controls.h"

// Width of a section group box; the tallest ones fill Panel_CFG_Options.
inline constexpr int Cfg_Group_Width = 425;

// Puts a section group box on the sheet, centred over Panel_CFG_Options.
void Cfg_Place_Section(QGroupBox* group, QWidget* sheet, int width, int height);

void Cfg_Setup_Frame(Cfg_View& v);       // section pictures, panels, grid size, toggles
void Cfg_Setup_Switching(Cfg_View& v);   // sections 1..3
void Cfg_Setup_Engine(Cfg_View& v);      // sections 4..7
void Cfg_Setup_Sensors(Cfg_View& v);     // sections 8..12
void Cfg_Setup_Influences(Cfg_View& v);  // sections 13..15 (16..18 need nothing)

void Cfg_Place_Frame(QWidget* sheet, Cfg_View& v);       // list, options, help, button column
void Cfg_Place_Switching(QWidget* sheet, Cfg_View& v);   // sections 1..3
void Cfg_Place_Engine(QWidget* sheet, Cfg_View& v);      // sections 4..7
void Cfg_Place_Sensors(QWidget* sheet, Cfg_View& v);     // sections 8..12
void Cfg_Place_Influences(QWidget* sheet, Cfg_View& v);  // sections 13..15
void Cfg_Place_Car(QWidget* sheet, Cfg_View& v);         // sections 16..18
void Cfg_Place_Grid(QWidget* sheet, Cfg_View& v);        // the grid panel, over all the others
