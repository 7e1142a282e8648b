#pragma once
// Controls of the General page (F1), built once in core code and placed by each
// program's window on its own sheet. A control one program lacks stays null.
//
// Engine speed large at the top left with the per-cylinder petrol and gas
// panels below it (their rows are built by the program for the cylinder
// count); temperatures, pressures and voltages in three bands on the right.

#include <vector>

#include "frame/views/pages/control_names.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QSlider;
class QWidget;
class Image_Control;
class Panel_Control;
class Speed_Button;
class Up_Down;

// X(Kind, Name) for every control of the page, in creation order.
#define GEN_PAGE_CONTROLS(X)                         \
    X(QLabel, Label_GEN_RPM)                         \
    X(Image_Control, Image_GEN_RPM)                  \
    X(Speed_Button, Button_GEN_Inject)               \
    X(QCheckBox, CheckBox_Extremum)                  \
    X(QLabel, Label_GEN_PETROL)                      \
    X(Panel_Control, Panel_GEN_Petrol_Injectors)     \
    X(QLabel, Label_GEN_GAS)                         \
    X(Panel_Control, Panel_GEN_Gas_Injectors)        \
    X(QCheckBox, CheckBox_GEN_Averaging)             \
    X(QLabel, Label_GEN_Averaging)                   \
    X(QLineEdit, Edit_GEN_Averaging)                 \
    X(Up_Down, UpDown_GEN_Averaging)                 \
    X(QCheckBox, CheckBox_GEN_Inject_Set)            \
    X(QLabel, Label_GEN_Inject_Set)                  \
    X(QLabel, Label_GEN_Temp)                        \
    X(QLabel, Label_GEN_TempVap)                     \
    X(Image_Control, Image_GEN_TempVap)              \
    X(QLabel, Label_GEN_TempGas)                     \
    X(Image_Control, Image_GEN_TempGas)              \
    X(QLabel, Label_GEN_TempInside)                  \
    X(Image_Control, Image_GEN_TempInside)           \
    X(QLabel, Label_GEN_Pressure)                    \
    X(QLabel, Label_GEN_PressureVap)                 \
    X(Image_Control, Image_GEN_PressureVap)          \
    X(QLabel, Label_GEN_PressureCollector)           \
    X(Image_Control, Image_GEN_PressureCollector)    \
    X(QLabel, Label_GEN_PressureDifferent)           \
    X(Image_Control, Image_GEN_PressureDifferential) \
    X(QLabel, Label_GEN_Voltage)                     \
    X(QLabel, Label_GEN_Power)                       \
    X(Image_Control, Image_GEN_Power)                \
    X(QLabel, Label_GEN_Liambda)                     \
    X(Image_Control, Image_GEN_Liambda)              \
    X(QSlider, TrackBar_GEN_Liambda)                 \
    X(QLabel, Label_GEN_Lean)                        \
    X(QLabel, Label_GEN_Rich)

struct Gen_View {
    GEN_PAGE_CONTROLS(ZG_VIEW_MEMBER)
};

// Creates the page's controls as children of sheet, names them and fills view.
void Gen_Page_Build(QWidget* sheet, Gen_View& view);
// Kind and name of every control of the page.
const std::vector<Control_Name>& Gen_Page_Names();

// The page as the running program shows it; null until a window places it.
extern Gen_View* View_GEN;
